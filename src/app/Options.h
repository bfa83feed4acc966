#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cw {

// What the command line asked for. Empty strings and unset values mean "the default", which the
// program resolves (the data folder from the environment, the built-in assets, the logo scene).
struct Options {
  bool headless = false;
  bool drive = false;
  bool autopilot = false;
  bool fullscreen = false;
  bool framesStats = false;
  bool help = false;
  std::string dataFolder;
  std::vector<std::string> assetFolders;  // in the order given, searched before the built-in
  std::optional<std::uint32_t> seed;
  std::string scene = "Logo";
  std::string replay;  // a replay file to play instead of the scene
  std::optional<int> width;
  std::optional<int> height;

  bool operator==(const Options&) const = default;
};

// Reads the arguments after the program name. On a bad argument returns false with one line
// that says what was wrong (without the program name or a newline).
bool ParseOptions(const std::vector<std::string>& arguments, Options* options, std::string* error);

std::string Usage();

}  // namespace cw
