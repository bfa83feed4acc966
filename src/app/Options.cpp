/*
 * Turns the command-line arguments into an Options value or one line of error text. ParseOptions
 * walks the arguments once: flags listed in kValueFlags take a value, which ApplyValue checks and
 * stores, and the rest go to ApplySwitch. The first bad argument ends the walk with the earlier
 * ones already applied, so a caller must drop the options on failure. A repeated flag overwrites
 * its value, except --assets, which collects.
 */
#include "app/Options.h"

#include <charconv>
#include <limits>

namespace cw {

namespace {

// Larger than any screen, small enough that width * height cannot overflow an int.
constexpr int kMaxScreenSide = 16384;

// Accepts only a plain decimal number that fills the whole text and lies within min and max; `out`
// stays untouched otherwise.
template <class T>
bool ReadNumber(const std::string& text, T min, T max, T* out) {
  T value{};
  const char* end = text.data() + text.size();
  auto [stop, ec] = std::from_chars(text.data(), end, value);
  // The stop check refuses trailing text: "7x" parses as 7 but stops before the end. Numbers too
  // large for T arrive as an error in ec.
  if (ec != std::errc() || stop != end || value < min || value > max) return false;
  *out = value;
  return true;
}

// An argument as an error line quotes it. Control characters (a newline pasted into a script,
// a terminal escape) are written as \xNN, so that the message stays the one line it promises
// and shows what was really there.
std::string Shown(const std::string& text) {
  std::string out;
  for (char c : text) {
    // Without the cast, bytes above 0x7f would be negative where char is signed, and UTF-8 text
    // would be escaped as control characters.
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      const char* digits = "0123456789abcdef";
      out += {'\\', 'x', digits[byte >> 4], digits[byte & 0xf]};
    } else {
      out += c;
    }
  }
  return out;
}

struct ValueFlag {
  const char* name;
  const char* what;  // names the value in errors: "--data needs a folder"
};

// A flag added here also needs its own branch in ApplyValue, whose last branch treats what is left
// as a screen side.
constexpr ValueFlag kValueFlags[] = {
    {"--data", "a folder"}, {"--assets", "a folder"}, {"--seed", "a number"},
    {"--scene", "a name"},  {"--width", "a number"},  {"--height", "a number"},
    {"--replay", "a file"},
};

const ValueFlag* FindValueFlag(const std::string& name) {
  for (const ValueFlag& f : kValueFlags)
    if (name == f.name) return &f;
  return nullptr;
}

bool ApplyValue(const std::string& flag, const std::string& value, Options* options,
                std::string* error) {
  if (flag == "--data") {
    options->dataFolder = value;
  } else if (flag == "--assets") {
    options->assetFolders.push_back(value);
  } else if (flag == "--scene") {
    options->scene = value;
  } else if (flag == "--replay") {
    options->replay = value;
  } else if (flag == "--seed") {
    std::uint32_t seed = 0;
    if (!ReadNumber<std::uint32_t>(value, 0, std::numeric_limits<std::uint32_t>::max(), &seed)) {
      *error = "--seed takes a whole number from 0 to 4294967295, not '" + Shown(value) + "'";
      return false;
    }
    options->seed = seed;
  } else {
    // Only --width and --height get this far.
    int side = 0;
    if (!ReadNumber<int>(value, 1, kMaxScreenSide, &side)) {
      *error = flag + " takes a number of pixels from 1 to " + std::to_string(kMaxScreenSide) +
               ", not '" + Shown(value) + "'";
      return false;
    }
    (flag == "--width" ? options->width : options->height) = side;
  }
  return true;
}

// Returns false for a name it does not know, and leaves the options alone then.
bool ApplySwitch(const std::string& flag, Options* options) {
  if (flag == "--headless") {
    options->headless = true;
  } else if (flag == "--drive") {
    options->drive = true;
  } else if (flag == "--autopilot") {
    options->autopilot = true;
  } else if (flag == "--fullscreen") {
    options->fullscreen = true;
  } else if (flag == "--frames-stats") {
    options->framesStats = true;
  } else if (flag == "--help" || flag == "-h") {
    options->help = true;
  } else {
    return false;
  }
  return true;
}

}  // namespace

bool ParseOptions(const std::vector<std::string>& arguments, Options* options, std::string* error) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    std::string flag = argument;
    // Unset means no "=" was found, while "--seed=" gives an empty value; the two lead to
    // different errors.
    std::optional<std::string> value;
    // Both "--seed 7" and "--seed=7", as scripts write either.
    if (auto eq = argument.find('='); argument.rfind("--", 0) == 0 && eq != std::string::npos) {
      flag = argument.substr(0, eq);
      // Only the first "=" splits, so "--data=a=b" names the folder "a=b".
      value = argument.substr(eq + 1);
    }
    if (const ValueFlag* f = FindValueFlag(flag)) {
      if (!value) {
        if (i + 1 >= arguments.size()) {
          *error = flag + " needs " + f->what;
          return false;
        }
        // The next argument is taken as it stands, even with a leading dash, and the increment
        // keeps the loop from reading it again as a flag.
        value = arguments[++i];
      }
      if (value->empty()) {
        *error = flag + " needs " + f->what + ", not an empty value";
        return false;
      }
      if (!ApplyValue(flag, *value, options, error)) return false;
      continue;
    }
    if (value) {
      // Called to tell a known switch from an unknown one: "--headless=1" takes no value,
      // "--foo=1" is an unknown option. The switch it sets does not matter, since parsing fails
      // either way.
      if (ApplySwitch(flag, options)) {
        *error = flag + " takes no value";
        return false;
      }
      *error = "unknown option '" + Shown(flag) + "'";
      return false;
    }
    if (!ApplySwitch(flag, options)) {
      *error = argument.rfind("-", 0) == 0 ? "unknown option '" + Shown(argument) + "'"
                                           : "unexpected argument '" + Shown(argument) + "'";
      return false;
    }
  }
  return true;
}

std::string Usage() {
  return "usage: copperwave [--headless] [--drive] [--data DIR] [--assets DIR]... [--seed N]\n"
         "                  [--scene NAME] [--replay FILE] [--autopilot] [--width W --height H] "
         "[--fullscreen]\n"
         "                  [--frames-stats] [--help]\n"
         "\n"
         "  --headless      no window, silent audio, fixed 1/60 s frames (repeatable runs)\n"
         "  --drive         read automation commands, one JSON line each, from standard input\n"
         "  --data DIR      the folder of the saved game (default: $COPPERWAVE_DATA, else\n"
         "                  $XDG_DATA_HOME/copperwave, else ~/.local/share/copperwave)\n"
         "  --assets DIR    a folder of scenes, prefabs and tracks searched before the built-in\n"
         "                  one ($COPPERWAVE_ASSETS replaces the built-in); may be repeated\n"
         "  --seed N        seed the shared random generator\n"
         "  --scene NAME    start in that scene instead of the logo\n"
         "  --replay FILE   play a recorded race again (a file the game refuses changes nothing)\n"
         "  --autopilot     the computer drives the player's car\n"
         "  --width W, --height H, --fullscreen\n"
         "                  the window's size and mode (the screen size also applies headless)\n"
         "  --frames-stats  report frame-time statistics at exit\n"
         "  --help          this text\n";
}

}  // namespace cw
