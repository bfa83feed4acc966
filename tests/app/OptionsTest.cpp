/*
 * Checks the command-line parser with two tables, one of accepted argument lists and one of
 * rejected ones. An accepted row carries a function that edits a default Options into the expected
 * result, and the two are compared as a whole, so a flag that also disturbs another compared field
 * fails its row. A rejected row carries a piece of the error text that must come back. Both loops
 * start each row with a fresh Options and error string, so no row depends on the one before it.
 */
#include "app/Options.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace cw {
namespace {

struct GoodCase {
  std::vector<std::string> arguments;
  std::function<void(Options&)> expect;  // what differs from the defaults
};

TEST(Options, AcceptedCommandLinesGiveTheseOptions) {
  const GoodCase cases[] = {
      {{}, [](Options&) {}},
      {{"--headless", "--drive"},
       [](Options& o) {
         o.headless = true;
         o.drive = true;
       }},
      {{"--assets", "first", "--assets=second"},
       [](Options& o) {
         // Repeated asset folders add up in the order given, in both spellings of the flag, while
         // a repeated --scene below keeps only its last value.
         o.assetFolders = {"first", "second"};
       }},
      // 0 is a seed like any other, not "no seed".
      {{"--seed", "0"}, [](Options& o) { o.seed = 0u; }},
      {{"--seed=4294967295"}, [](Options& o) { o.seed = 4294967295u; }},
      {{"--data", "/tmp/cw data"}, [](Options& o) { o.dataFolder = "/tmp/cw data"; }},
      {{"--scene", "Garage", "--scene", "Race"}, [](Options& o) { o.scene = "Race"; }},
      {{"--width", "800", "--height=600", "--fullscreen", "--frames-stats", "--autopilot"},
       [](Options& o) {
         o.width = 800;
         o.height = 600;
         o.fullscreen = true;
         o.framesStats = true;
         o.autopilot = true;
       }},
      // A value that looks like a flag is still the value the flag asked for.
      {{"--scene", "--drive"}, [](Options& o) { o.scene = "--drive"; }},
      {{"-h"}, [](Options& o) { o.help = true; }},
  };
  for (const GoodCase& c : cases) {
    Options expected;
    c.expect(expected);
    Options parsed;
    std::string error;
    // EXPECT rather than ASSERT, so one failing row does not hide the results of the rows after
    // it.
    EXPECT_TRUE(ParseOptions(c.arguments, &parsed, &error)) << error;
    EXPECT_TRUE(parsed == expected) << ::testing::PrintToString(c.arguments);
  }
}

struct BadCase {
  std::vector<std::string> arguments;
  // Looked for anywhere in the error, so the wording around it may change without breaking the
  // row.
  const char* fragment;
};

TEST(Options, RejectedCommandLinesSayWhatWasWrong) {
  // The seed rows begin one past the accepted maximum: 4294967295 fits 32 unsigned bits,
  // 4294967296 does not. In the expected texts a doubled backslash stands for the visible
  // characters, so a tab must come back as the four characters \x09.
  const BadCase cases[] = {
      {{"--fly"}, "unknown option '--fly'"},
      {{"--fly=high"}, "unknown option '--fly'"},
      {{"race"}, "unexpected argument 'race'"},
      {{"--data"}, "--data needs a folder"},
      {{"--headless", "--scene"}, "--scene needs a name"},
      {{"--data="}, "empty"},
      {{"--seed", "-1"}, "--seed takes a whole number"},
      {{"--seed", "4294967296"}, "--seed takes a whole number"},
      {{"--seed", "7x"}, "'7x'"},
      {{"--width", "0"}, "--width takes a number of pixels"},
      {{"--height", "99999"}, "--height takes a number of pixels"},
      {{"--headless=yes"}, "--headless takes no value"},
      // Numbers that do not fit, or are not whole numbers of the plain decimal kind.
      {{"--seed", "99999999999999999999999"}, "--seed takes a whole number"},
      {{"--seed", "1e3"}, "'1e3'"},
      {{"--seed", "+7"}, "'+7'"},
      {{"--seed", " 7"}, "' 7'"},
      {{"--seed", "0x10"}, "'0x10'"},
      {{"--width", "abc"}, "--width takes a number of pixels"},
      {{"--width", "-800"}, "'-800'"},
      {{"--width", "800.5"}, "'800.5'"},
      {{"--height", "2147483648"}, "--height takes a number of pixels"},
      {{"--height", "nan"}, "'nan'"},
      // Control characters quoted escaped, so the error stays one line (found by fuzzing).
      {{"--autopilot", "-h", std::string("--s\xd1\n", 5)}, "unknown option '--s\xd1\\x0a'"},
      {{"--seed", "7\n8"}, "not '7\\x0a8'"},
      {{"--fly=\x1b[2J"}, "unknown option '--fly'"},
      {{"--fl\ty=1"}, "unknown option '--fl\\x09y'"},
      {{"ra\rce"}, "unexpected argument 'ra\\x0dce'"},
      {{"--width", "8\x7f"}, "not '8\\x7f'"},
  };
  for (const BadCase& c : cases) {
    Options parsed;
    std::string error;
    EXPECT_FALSE(ParseOptions(c.arguments, &parsed, &error))
        << ::testing::PrintToString(c.arguments);
    EXPECT_NE(error.find(c.fragment), std::string::npos)
        << ::testing::PrintToString(c.arguments) << " -> " << error;
    // Holds for the whole table, not just the rows with control characters: a raw line feed from
    // an argument would split the error in two.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace cw
