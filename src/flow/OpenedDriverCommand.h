#pragma once

namespace cw {

// Adds the driver's `opened` command (docs/driver.md): every web address and application the
// game asked the system to open, in order, with what came of it.
void AddOpenedDriverCommand();

}  // namespace cw
