// Asks whether an application is installed, as the game asks for the applications its offers
// name: the input's first line is $XDG_DATA_HOME, its second $XDG_DATA_DIRS (folders after a
// ':'), the rest the application's identifier. $HOME is a scratch folder whose
// .local/share/applications (the data home when the first line is empty) holds the desktop
// entry "Known.desktop" beside the plain files "Known" and "Known.txt". An identifier is
// installed only when a folder holds its own desktop entry, so one that cannot be a file name of
// its own (empty, with a '/' or a NUL in it) must never be found: a file that is not
// "<identifier>.desktop" would be answering for it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "FuzzScratch.h"
#include "platform/services/InstalledApps.h"

namespace {

namespace fs = std::filesystem;

fs::path gFolder;

std::string_view Line(std::string_view* input) {
  std::size_t end = input->find('\n');
  std::string_view line = input->substr(0, end);
  *input = end == std::string_view::npos ? std::string_view() : input->substr(end + 1);
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gFolder = cw::fuzz::ProcessScratchFolder("desktop");
  const fs::path applications = gFolder / ".local" / "share" / "applications";
  fs::create_directories(applications);
  for (const char* file : {"Known.desktop", "Known", "Known.txt"})
    std::ofstream(applications / file) << "[Desktop Entry]\nName=Known\n";
  setenv("HOME", gFolder.c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string home(Line(&input));
  std::string dirs(Line(&input));
  std::string identifier(input);
  setenv("XDG_DATA_HOME", home.c_str(), 1);
  setenv("XDG_DATA_DIRS", dirs.c_str(), 1);
  bool found = cw::InstalledApps::HasDesktopEntry(identifier);
  if (found && (identifier.empty() || identifier.find('/') != std::string::npos ||
                identifier.find('\0') != std::string::npos))
    std::abort();
  return 0;
}
