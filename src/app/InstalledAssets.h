#pragma once

#include <filesystem>
#include <string>

namespace cw {

// An installed game keeps its assets beside its program, in the same prefix:
// <prefix>/bin/copperwave and <prefix>/share/copperwave/assets. The folder, found from the
// program's own path, or "" when it is not there (a program run from its build folder).
std::string InstalledAssetsFolder(const std::filesystem::path& executable);

// The running program's own path, or an empty path when the system does not say.
std::filesystem::path RunningExecutable();

}  // namespace cw
