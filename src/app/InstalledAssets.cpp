#include "app/InstalledAssets.h"

#include <system_error>

namespace cw {

namespace {
// Where the install puts the assets, as seen from the folder of the program; set by the build
// from its install folders.
#ifdef CW_INSTALLED_ASSETS
constexpr const char* kFromProgram = CW_INSTALLED_ASSETS;
#else
constexpr const char* kFromProgram = "../share/copperwave/assets";
#endif
}  // namespace

std::string InstalledAssetsFolder(const std::filesystem::path& executable) {
  if (executable.empty()) return "";
  std::error_code ec;
  std::filesystem::path folder = executable.parent_path() / kFromProgram;
  // A folder that holds scenes is assets; anything else at that place is not ours.
  if (!std::filesystem::is_directory(folder / "scenes", ec)) return "";
  std::filesystem::path canonical = std::filesystem::weakly_canonical(folder, ec);
  return ec ? folder.lexically_normal().string() : canonical.string();
}

std::filesystem::path RunningExecutable() {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : self;
}

}  // namespace cw
