#pragma once

namespace cw {

// Registers the career screens' components, after the state layer.
void RegisterCareerComponents();

}  // namespace cw
