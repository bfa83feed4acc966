/*
 * Checks which track files TrackData::Parse reads and which it refuses, and that a centre line can
 * be walked at any distance. Small helpers wrap JSON text around a valid square of centre points.
 * The table in Faults uses them to build broken files, and one parameterised body parses each and
 * compares the message and its place. Two more tests hold the other side, files that must read.
 * The last tests skip the parser and hand control points straight to CentreLine, so they can use
 * values that Parse refuses.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "packages/track/CentreLine.h"
#include "packages/track/TrackData.h"
#include "packages/track/TrackLimits.h"

namespace cw {
namespace {

namespace limits = track_limits;

const std::string kBuiltIn = std::string(CW_TEST_FIXTURES) + "/../../assets";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A track that reads, with `extra` members after its centre line.
std::string Track(const std::string& extra = "") {
  // The raw string leaves the outer object open and the brace is added last. With nothing extra
  // the comma is dropped too, as JSON allows none before a closing brace. The square has sides of
  // 90 m, so a lap is roughly 360 m.
  return R"({"centre": [[0, 0, 0], [0, 0, 90], [90, 0, 90], [90, 0, 0]])" +
         (extra.empty() ? "" : ", " + extra) + "}";
}

// `count` copies of `item`, comma-separated.
std::string Repeat(const std::string& item, std::size_t count) {
  // The separator goes in front of each item but the first, so three copies of A give "A, A, A"
  // and a count of 0 gives an empty string.
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out += (i ? ", " : "") + item;
  return out;
}

// A ring of control points.
std::string Ring(float radius, int points) {
  std::string out;
  for (int i = 0; i < points; ++i) {
    // Sine goes to x and cosine to z, so the ring starts at +z and runs towards +x. The last point
    // stops one step short of the first, because the centre line joins its ends itself: 24 points
    // are 15 degrees apart and the last is at 345.
    float a = i * 2.0f * math::kPi / points;
    out += (i ? ", [" : "[") + std::to_string(radius * std::sin(a)) + ", 0, " +
           std::to_string(radius * std::cos(a)) + "]";
  }
  return R"({"centre": [)" + out + "]}";
}

// "line:column" of the first `mark` in `text`.
std::string PlaceOf(const std::string& text, const std::string& mark) {
  // The mark has to occur in the text, since its offset ends the loop. Line and column both count
  // from 1: in the TwoCommas text the mark is the second comma, the 13th character of the third
  // line, which gives "3:13".
  std::size_t at = text.find(mark);
  int line = 1;
  std::size_t start = 0;
  for (std::size_t i = 0; i < at; ++i)
    if (text[i] == '\n') line = line + 1, start = i + 1;
  return std::to_string(line) + ":" + std::to_string(at - start + 1);
}

// ---------------------------------------------------------------- files that are refused

struct BadTrack {
  // Also becomes the end of the test's name, so it must be unique in the table and hold only
  // letters, digits or underscores.
  const char* name;
  std::string text;
  std::string error;
  std::string mark;  // where the error points (its first occurrence), "" to leave unchecked
};

// GoogleTest finds this overload by its argument type and prints the name; without it a failing
// row would be shown as the raw bytes of the struct.
void PrintTo(const BadTrack& c, std::ostream* out) {
  *out << c.name;
}

class BadTrackFile : public ::testing::TestWithParam<BadTrack> {};

TEST_P(BadTrackFile, IsRefusedWithOneErrorNamingTheFilePlaceKeyAndLimit) {
  const BadTrack& c = GetParam();
  TrackData data;
  std::string error;
  EXPECT_FALSE(TrackData::Parse("t.json", c.text, &data, &error));
  EXPECT_NE(error.find(c.error), std::string::npos) << error;
  // Searching backwards from position 0 can only match at the very start, so this is a starts-with
  // test: the message must open with the file's name.
  EXPECT_EQ(error.rfind("t.json:", 0), 0u) << error;
  if (!c.mark.empty()) {
    EXPECT_EQ(error.rfind("t.json:" + PlaceOf(c.text, c.mark) + ": ", 0), 0u) << error;
  }
  // A bad value is quoted, never copied out whole.
  EXPECT_LT(error.size(), 200u) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

// In HugeFile the surplus is blanks after a valid track, so nothing but the size is wrong. In
// TooDeep the outer object is already level 1, so the 128th of the 129 brackets opens level 129,
// and the mark, two brackets before the text, lands on that one.
std::vector<BadTrack> Faults() {
  // One bracket past the bound; the error points at the first one too many.
  const std::string deep = "\"title\": " + std::string(limits::kMaxDepth + 1, '[') + "\"deep\"" +
                           std::string(limits::kMaxDepth + 1, ']');
  // 18446744073709551616 is 2^64, one more than an unsigned 64-bit integer holds; 4294967296 is
  // 2^32, which would wrap to 0 in 32 bits and pass for a valid seed. 1e39 is beyond a float,
  // while 3e38 still fits one and only breaks the coordinate limit. The ring of radius 50000 keeps
  // its points within that limit but runs about 314159 m, so the message is matched on its first
  // digits.
  return {
      // What the file says wrong.
      {"Misspelt", Track(R"("lpas": 2)"), "track: unknown key \"lpas\"", "\"lpas\""},
      {"TwoPoints", R"({"centre": [[0,0,0],[0,0,9]]})", "at least three points", "\"centre\""},
      {"PointOfTwo", R"({"centre": [[0,0,0],[0,0,9],[9,0]]})", "list of [x, y, z], found [9,0]",
       "[9,0]"},
      {"NoWidth", Track(R"("width": 0)"), "\"width\" must be above 0", "\"width\""},
      {"HalfALap", Track(R"("laps": 1.5)"), "\"laps\" must be a whole number, found 1.5",
       "\"laps\""},
      {"Dusk", Track(R"("time": "dusk")"), "\"time\" is day or night, not \"dusk\"", "\"time\""},
      {"PickupPastTheLap", Track(R"("pickups": [{"at": 1.5}])"),
       "pickups[0]: \"at\" is 1.5, past the limit: \"at\" is a share of the lap, 0 to 1", "\"at\""},
      {"NamelessPlace", Track(R"("places": [{"at": 0.5}])"), "places[0] needs a \"name\"",
       "{\"at\""},
      {"Castle", Track(R"("scenery": [{"kind": "castle"}])"),
       "scenery[0]: \"kind\" is one of tree, building, lamp, rock, stand, not \"castle\"",
       "\"kind\""},
      {"TooShortForTheRoad", R"({"centre": [[0,0,0],[0,0,1],[1,0,1]]})",
       "the centre line is too short for a road", "\"centre\""},

      // The syntax, with the line and column of where it breaks.
      {"Truncated", R"({"centre": [[0,0,0],[0,0,9],[9,0,9]],)", "not valid JSON", ""},
      {"TwoCommas", "{\n  \"centre\": [[0,0,0],[0,0,90],[90,0,90]],\n  \"laps\": 2,,\n}",
       "not valid JSON: syntax error while parsing object key", ",\n}"},
      {"NotANumber", Track(R"("width": NaN)"), "not valid JSON", "NaN"},
      {"PastADouble", Track(R"("width": 1e400)"), "not valid JSON: number overflow", ""},
      {"KeyTwice", Track(R"("laps": 2, "laps": 3)"), "track: the key \"laps\" appears twice",
       "\"laps\": 3"},
      {"TooDeep", Track(deep), "nested deeper than 128 levels", "[[\"deep\""},
      {"LongTitle", Track("\"title\": \"" + std::string(5000, 'x') + "\""),
       "title: a string of 5000 characters, the limit is 200", "\"title\""},
      {"LongValueQuotedShort", Track("\"surface\": [" + Repeat("\"asphalt\"", 500) + "]"),
       "\"surface\" must be a string, found [\"asphalt\",\"asphalt\",\"asphalt\",\"aspha...",
       "\"surface\""},
      {"HugeFile", Track() + std::string(limits::kMaxFileBytes, ' '),
       "the file is " + std::to_string(Track().size() + limits::kMaxFileBytes) +
           " bytes, the limit is 1048576",
       ""},

      // Numbers that do not fit, and the findings of runs on hostile files.
      {"CoordinatesNearTheFloatLimit", R"({"centre": [[0,0,0],[0,0,90],[3e38,0,3e38]]})",
       "centre[2]: x is 3e+38, past the limit of 100000 m either side of 0", "[3e38"},
      {"LapsBelowSixtyFourBits", Track(R"("laps": -99999999999999999999)"),
       "track: \"laps\" is -1e+20, past the limit: from 0 to 1000", "\"laps\""},
      {"CheckpointsPastSixtyFourBits", Track(R"("checkpoints": 18446744073709551616)"),
       "\"checkpoints\" is 1.8446744073709552e+19, past the limit: from 0 to 1000", ""},
      {"SeedBelowSixtyFourBits", Track(R"("seed": -9223372036854775809)"),
       "\"seed\" is -9.223372036854776e+18, past the limit: from -2147483648 to 2147483647", ""},
      {"SeedPastAnInt", Track(R"("seed": 4294967296)"),
       "\"seed\" is 4294967296, past the limit: from -2147483648 to 2147483647", ""},
      {"WidthPastAFloat", Track(R"("width": 1e39)"),
       "\"width\" is 1e+39, past the limit: from 0 to 100", "\"width\""},
      {"ScenerySpacedAMillionthOfAMetre", Track(R"("scenery": [{"kind": "tree", "every": 1e-06}])"),
       "scenery[0]: \"every\" is 1e-06, past the limit: at least 0.5 m apart", "\"every\""},
      {"SceneryNotSpacedAtAll", Track(R"("scenery": [{"kind": "rock", "every": 0}])"),
       "\"every\" is 0, past the limit: at least 0.5 m apart", "\"every\""},
      {"SceneryAtATinyDistanceAndSpacing",
       Track(R"("scenery": [{"kind": "lamp", "every": 1e-30, "distance": 1e-30}])"),
       "\"every\" is 1e-30, past the limit: at least 0.5 m apart", "\"every\""},
      {"SceneryFarOut", Track(R"("scenery": [{"kind": "lamp", "distance": 1e30}])"),
       "\"distance\" is 1e+30, past the limit: from -1000 to 1000", "\"distance\""},
      {"ACentreLineScaledAThousandTimes", Ring(50000.0f, 24),
       "track: \"centre\" makes a lap of 314", "\"centre\""},
      {"OneCoordinateAt1e8", R"({"centre": [[0,0,0],[0,0,90],[100000000,0,90]]})",
       "centre[2]: x is 100000000, past the limit of 100000 m", "[100000000"},
      {"OneCoordinateAt4e9", R"({"centre": [[0,0,0],[0,4e9,90],[90,0,90]]})",
       "centre[1]: y is 4000000000.0, past the limit of 100000 m", "[0,4e9"},
      {"AHundredThousandCheckpoints", Track(R"("checkpoints": 100000)"),
       "\"checkpoints\" is 100000, past the limit: from 0 to 1000", "\"checkpoints\""},
      {"AllTheCheckpointsAnIntHolds", Track(R"("checkpoints": 2147483647)"),
       "\"checkpoints\" is 2147483647, past the limit: from 0 to 1000", "\"checkpoints\""},
      {"TenMillionSensorRows", Track(R"("sensorRows": 10000000)"),
       "\"sensorRows\" is 10000000, past the limit: from 0 to 1000", "\"sensorRows\""},

      // Counts past their limits.
      {"TooManyPoints", R"({"centre": [)" + Repeat("[1, 2, 3]", 2001) + "]}",
       "track: \"centre\" has 2001 points, past the limit of 2000", "\"centre\""},
      {"TooManyPickups", Track("\"pickups\": [" + Repeat(R"({"at": 0.5})", 1001) + "]"),
       "track: \"pickups\" has 1001 entries, past the limit of 1000", "\"pickups\""},
      {"TooManyPlaces", Track("\"places\": [" + Repeat(R"({"name": "A"})", 1001) + "]"),
       "track: \"places\" has 1001 entries, past the limit of 1000", "\"places\""},
      {"TooManySceneryRules", Track("\"scenery\": [" + Repeat(R"({"kind": "rock"})", 65) + "]"),
       "track: \"scenery\" has 65 entries, past the limit of 64", "\"scenery\""},
      {"TooMuchScenery",
       Track("\"scenery\": [" + Repeat(R"({"kind": "rock", "every": 0.5})", 10) + "]"),
       "items along the lap, past the limit of 5000", "\"scenery\""},
  };
}

INSTANTIATE_TEST_SUITE_P(Faults, BadTrackFile, ::testing::ValuesIn(Faults()),
                         [](const auto& test) { return std::string(test.param.name); });

// The limits are not a squeeze: a file at every one of them at once still reads.
TEST(TrackData, AFileAtTheLimitsStillReads) {
  // A small square in the far corner, its first point given over and over.
  const std::string corner = "[99910, -100000, 99910]";
  // 1997 copies of the corner and three more points make the 2000 allowed, around a 90 m square
  // that reaches 100000 on x and z. The lap stays near 360 m, so one scenery rule at 0.5 m asks
  // for about 720 items, where ten of them in TooMuchScenery go past 5000.
  std::string text =
      R"({"centre": [)" + Repeat(corner, limits::kMaxCentrePoints - 3) +
      R"(, [99910, -100000, 100000], [100000, -100000, 100000], [100000, -100000, 99910]])" +
      R"(, "laps": 1000, "checkpoints": 1000, "sensorRows": 1000, "width": 100,)" +
      R"( "barrierHeight": 100, "barrierDistance": 100, "seed": -2147483648,)" +
      R"( "pickups": [{"at": 1, "offset": -1000}], "title": ")" +
      std::string(limits::kMaxTextLength, 't') +
      R"(", "scenery": [{"kind": "tree", "every": 0.5, "distance": 1000}]})";
  TrackData data;
  std::string error;
  ASSERT_TRUE(TrackData::Parse("t.json", text, &data, &error)) << error;
  EXPECT_EQ(data.centre.size(), limits::kMaxCentrePoints);
  EXPECT_EQ(data.laps, 1000);
  EXPECT_EQ(data.checkpoints, 1000);
  // The seed is written as -2147483648 and read back unsigned: modulo 2^32 that is 4294967296 -
  // 2147483648 = 2147483648.
  EXPECT_EQ(data.seed, 2147483648u);
  EXPECT_EQ(data.title.size(), limits::kMaxTextLength);
}

TEST(TrackData, EveryBuiltInTrackReads) {
  for (const char* name : {"Meadow", "Docks", "Dunes", "TestLoop"}) {
    TrackData data;
    std::string error;
    std::string file = kBuiltIn + "/tracks/" + name + ".json";
    EXPECT_TRUE(TrackData::Parse(file, ReadFile(file), &data, &error)) << name << ": " << error;
    EXPECT_EQ(data.laps, 2) << name;
  }
}

// ---------------------------------------------------------------- the centre line

TEST(CentreLine, ACircleIsWalkedInEvenStepsAndWrapsRound) {
  std::vector<Vector3> controls;
  for (int i = 0; i < 24; ++i) {
    float a = i * 15.0f * math::kDeg2Rad;
    controls.push_back({50.0f * std::sin(a), 0.0f, 50.0f * std::cos(a)});
  }
  CentreLine line(controls, 3.0f);
  EXPECT_NEAR(line.length(), 2.0f * math::kPi * 50.0f, 1.0f);
  EXPECT_NEAR(CentreLine::Measure(controls), line.length(), 1e-3f);
  const auto& p = line.points();
  // The remainder pairs the last point with the first, so the seam is held to the same spacing.
  // The spacing is compared with step() and not with the 3 m asked for: 314.2 / 3 is about 104.7,
  // so an even walk cannot close on exactly 3.
  for (std::size_t i = 0; i < p.size(); ++i)
    EXPECT_NEAR(glm::distance(p[i], p[(i + 1) % p.size()]), line.step(), 0.05f) << i;
  EXPECT_NEAR(glm::distance(line.PointAt(-1.0f), line.PointAt(line.length() - 1.0f)), 0.0f, 1e-3f);
  // Driven clockwise seen from above: at the top of the circle the road runs along +x and
  // its right is towards the centre.
  EXPECT_NEAR(line.DirectionAt(0.0f).x, 1.0f, 1e-3f);
  EXPECT_NEAR(line.RightAt(0.0f).z, -1.0f, 1e-3f);
}

// Whatever the controls and the distance, the line answers with a point of its own (the
// sanitizer build catches a read outside it), walks a bounded number of points, and a line
// that does not fit a float is no line at all.
TEST(CentreLine, AnyControlsAndAnyDistanceGiveAPointOfTheLine) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    std::vector<Vector3> controls;
    bool walkable;
  };
  // What separates the far cases is the squared distance. 3e38 fits a float but its square does
  // not, so no length can be had; 4e9 squares to 1.6e19, which fits, so that line is walkable
  // although Parse would refuse its coordinates. Three equal points give no length to walk.
  const std::vector<Case> cases = {
      {"near the float limit", {{0, 0, 0}, {0, 0, 90}, {3e38f, 0, 3e38f}}, false},
      {"infinite", {{0, 0, 0}, {0, 0, 90}, {inf, 0, 90}}, false},
      {"no number", {{0, 0, 0}, {nan, 0, 90}, {90, 0, 90}}, false},
      {"one point thrice", {{5, 0, 5}, {5, 0, 5}, {5, 0, 5}}, false},
      {"4e9 away", {{0, 0, 0}, {0, 0, 90}, {4e9f, 0, 90}}, true},
      {"a square", {{0, 0, 0}, {0, 0, 90}, {90, 0, 90}, {90, 0, 0}}, true},
  };
  for (const Case& c : cases) {
    CentreLine line(c.controls, 3.0f);
    EXPECT_EQ(!line.points().empty(), c.walkable) << c.name;
    // The line reaching 4e9 m out and back would need more than two billion points at 3 m apart,
    // so the cap has to hold the count down.
    EXPECT_LE(line.points().size(), static_cast<std::size_t>(limits::kMaxLinePoints)) << c.name;
    // The distances cover both ends, a hair below the full length where rounding may land on the
    // end, both signs, and infinity and not-a-number, for which a remainder gives no usable
    // position.
    for (float d : {0.0f, -1.0f, 1.5f, line.length(), line.length() * 0.9999999f, 1e30f, -1e30f,
                    3e38f, inf, -inf, nan}) {
      // Asked before the skip below, so that the lines with no points are queried too; only their
      // answers go unchecked.
      Vector3 p = line.PointAt(d);
      Vector3 ahead = line.DirectionAt(d);
      Vector3 right = line.RightAt(d);
      if (!c.walkable) continue;
      EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.z)) << c.name << " at " << d;
      EXPECT_NEAR(glm::length(ahead), 1.0f, 1e-3f) << c.name << " at " << d;
      EXPECT_NEAR(glm::length(right), 1.0f, 1e-3f) << c.name << " at " << d;
    }
  }
}

}  // namespace
}  // namespace cw
