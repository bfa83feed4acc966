#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace cw::fuzz {

// A folder of this fuzzing process's own for the files an input becomes, removed when the
// process ends. Memory-backed when the system has it: the store syncs its file at every commit,
// and a disk would otherwise set the pace.
inline std::filesystem::path ProcessScratchFolder(const std::string& harness) {
  namespace fs = std::filesystem;
  static fs::path folder;
  std::error_code ec;
  fs::path base =
      fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
  folder = base / ("cw-" + harness + "-fuzz-" + std::to_string(getpid()));
  std::atexit([] {
    std::error_code error;
    fs::remove_all(folder, error);
  });
  return folder;
}

}  // namespace cw::fuzz
