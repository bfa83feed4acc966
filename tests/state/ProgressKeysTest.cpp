/*
 * Pins the exact text of the keys under which progress is stored, and the value type that can be
 * told from a key alone. Saved values are found by these strings, so a changed suffix would leave
 * existing progress unread. One table composes keys from names; the other goes back from a key to
 * its kind.
 */
#include <gtest/gtest.h>

#include "state/ProgressKeys.h"

namespace cw {
namespace {

using Family = ProgressKeys::PartFamily;
using Kind = ProgressKeys::Kind;

TEST(ProgressKeys, ComposedKeysAreTheNameAndSuffixWithNoSeparator) {
  struct Case {
    std::string key;
    std::string expected;
  };
  // The patterns are uneven and must stay so: parts join without an underscore, only the RPM key
  // ends in _New1, and car state and win record are the bare name.
  const Case cases[] = {
      {ProgressKeys::CarColor("SpeedBolt"), "SpeedBolt_Color"},
      {ProgressKeys::Part("SpeedBolt", Family::Rim, 2), "SpeedBoltRim2"},
      {ProgressKeys::Part("Viper", Family::Kit, 0), "ViperKit0"},
      {ProgressKeys::Part("Viper", Family::Spoiler, 10), "ViperSpoiler10"},
      {ProgressKeys::Part("Viper", Family::Tire, 3), "ViperTire3"},
      {ProgressKeys::SelectedPart("Viper", Family::Tire), "ViperSelectedTire"},
      {ProgressKeys::Speed("Viper"), "Viper_Speed"},
      {ProgressKeys::RPM("Viper"), "Viper_RPM_New1"},
      {ProgressKeys::SpeedPrice("Viper"), "Viper_SpeedPrice"},
      {ProgressKeys::RPMPrice("Viper"), "Viper_RPMPrice"},
      {ProgressKeys::SpeedCounter("Viper"), "Viper_SpeedCounter"},
      {ProgressKeys::RPMCounter("Viper"), "Viper_RPMCounter"},
      {ProgressKeys::CarState("Viper"), "Viper"},
      {ProgressKeys::WinRecord("Razor Kane"), "Razor Kane"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.key, c.expected);
}

// The capital L matters: a value written with one word does not equal the other when compared as
// text.
TEST(ProgressKeys, LockWordsDifferByOneCapital) {
  EXPECT_STREQ(ProgressKeys::Unlocked, "Unlocked");
  EXPECT_STREQ(ProgressKeys::PartUnlocked, "UnLocked");
  EXPECT_STRNE(ProgressKeys::Unlocked, ProgressKeys::PartUnlocked);
}

TEST(ProgressKeys, EveryKeyHasOneKind) {
  struct Case {
    std::string key;
    bool known;
    Kind kind;
  };
  const Case cases[] = {
      {"Money", true, Kind::Int},
      {"Sensitivity", true, Kind::Float},
      {"Controls", true, Kind::String},
      {"Update1", true, Kind::String},
      {"1stCar", true, Kind::String},
      {"SpeedBolt_Speed", true, Kind::Float},
      {"SpeedBolt_RPM_New1", true, Kind::Float},
      {"SpeedBolt_Color", true, Kind::Int},
      {"SpeedBoltSelectedRim", true, Kind::Int},
      {"SpeedBolt_RPMCounter", true, Kind::Int},
      {"SpeedBoltRim2", true, Kind::String},
      {"SpeedBoltSpoiler12", true, Kind::String},
      // A leading zero is no index the game writes; a bare car or rival name is not
      // recognisable from the key alone.
      {"SpeedBoltRim02", false, Kind::Int},
      {"SpeedBolt", false, Kind::Int},
  };
  for (const Case& c : cases) {
    // Compared only when the key is recognised, so the kind given for unknown keys in the table is
    // just a filler.
    Kind kind = Kind::Int;
    EXPECT_EQ(ProgressKeys::KindOf(c.key, &kind), c.known) << c.key;
    if (c.known) {
      EXPECT_EQ(kind, c.kind) << c.key;
    }
  }
}

}  // namespace
}  // namespace cw
