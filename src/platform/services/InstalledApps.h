#pragma once

#include <string>
#include <vector>

namespace cw {

// Whether another application is on this machine, asked by its identifier. On the desktop an
// application with identifier X is the desktop entry "X.desktop" in the XDG application
// folders. Headless and driven runs look at no folder: they record every probe, and an
// application counts as installed there only once it is declared (by a test or the driver's
// `apps` command), so a run gives the same answer on every machine.
class InstalledApps {
 public:
  static bool IsInstalled(const std::string& identifier);
  // Whether the desktop entry exists in $XDG_DATA_HOME/applications (~/.local/share when
  // unset) or in an applications folder under one of $XDG_DATA_DIRS (/usr/local/share and
  // /usr/share when unset).
  static bool HasDesktopEntry(const std::string& identifier);
  // The first of those entries' full path, or "" when there is none.
  static std::string DesktopEntryPath(const std::string& identifier);

  static void Declare(const std::string& identifier, bool installed);
  // The identifiers asked about since the last Reset, in order.
  static const std::vector<std::string>& Probes();
  static void Reset();
};

}  // namespace cw
