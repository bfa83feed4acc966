#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <string>

#include "platform/store/SettingsStore.h"

namespace cw::test_support {

// A fresh folder under the system's temporary folder, removed with everything in it at the end
// of the test. The name carries the process, a serial and a random part, so tests running in
// parallel processes never share one.
class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix = "cw") {
    static std::atomic<int> serial{0};
    std::random_device entropy;
    path_ = std::filesystem::temp_directory_path() /
            (prefix + "-" + std::to_string(getpid()) + "-" + std::to_string(serial++) + "-" +
             std::to_string(entropy()));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  // The saved-game file the store keeps in this folder.
  std::string File() const { return SettingsStore::FileIn(path_.string()); }

 private:
  std::filesystem::path path_;
};

}  // namespace cw::test_support
