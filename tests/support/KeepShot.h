#pragma once

#include <filesystem>
#include <system_error>

namespace cw::test_support {

// Copies a window test's screenshot into the build's screenshot folder, where it outlives the
// test's temporary folder for a person (or CI's artefacts) to look at. Missing shots are left to
// the test's own checks.
inline void KeepShot(const std::filesystem::path& shot) {
  std::error_code ec;
  std::filesystem::create_directories(CW_SHOTS_DIR, ec);
  std::filesystem::copy_file(shot, std::filesystem::path(CW_SHOTS_DIR) / shot.filename(),
                             std::filesystem::copy_options::overwrite_existing, ec);
}

}  // namespace cw::test_support
