#pragma once

namespace cw {

// Adds the driver's `apps` command (docs/driver.md): `installed` and `absent` name an
// application identifier to declare on or off this machine for the installed-app probe; the
// answer lists every identifier probed so far.
void AddAppsDriverCommand();

}  // namespace cw
