#pragma once

namespace cw {

// Registers the garage's components, after the state layer.
void RegisterGarageComponents();

}  // namespace cw
