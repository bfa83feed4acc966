#pragma once

namespace cw {

// Registers every component of the garage (and, first, the state layer's). Idempotent.
void RegisterGarageComponents();

}  // namespace cw
