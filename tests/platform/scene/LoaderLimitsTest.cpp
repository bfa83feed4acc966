/*
 * Holds the scene loader to its limits on depth, length, count, number range and file size.
 * Oversized or broken scenes are generated as text and fed to the loader directly or through
 * prefabs written to a temporary folder; each must yield no scene and one short error that says
 * where and why. Other tests go up to the limits and must load, ending with a full wall of boxes
 * that rays are shot at. The small builders at the top produce that text, and the expected error
 * columns are worked out from the same pieces.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Limits.h"
#include "platform/components/BoxCollider.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineComponents.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneLoader.h"
#include "support/TempFolder.h"

namespace cw {
namespace {

// Offers one field for each kind of value the limits touch: a whole number, a float, a string and
// a list. Its names appear in the generated JSON.
class LimitProbe : public Component {
 public:
  int count = 0;
  float speed = 0.0f;
  std::string title;
  std::vector<float> speeds;
  static void Reflect(TypeBuilder<LimitProbe>& t) {
    t.Field("count", &LimitProbe::count)
        .Field("speed", &LimitProbe::speed)
        .Field("title", &LimitProbe::title)
        .Field("speeds", &LimitProbe::speeds);
  }
};

// The separator goes before each piece but the first, so Repeat("1", 3, ",") is "1,1,1", and zero
// times gives an empty string. The reserve counts one separator too many, which does no harm and
// saves regrowing strings of megabytes.
std::string Repeat(const std::string& piece, std::size_t times, const std::string& between = "") {
  std::string out;
  out.reserve((piece.size() + between.size()) * times);
  for (std::size_t i = 0; i < times; ++i) out += (i ? between : "") + piece;
  return out;
}

// The start of a scene whose one object "A" carries one LimitProbe; a field follows.
const std::string kProbe = R"({"objects":[{"name":"A","components":[{"type":"LimitProbe",)";

// The value is pasted in as it is, not quoted or checked, so that NaN or 1e999 can be put where
// JSON forbids them. Strings must bring their own quotes. The closing text matches the five
// containers that the prefix leaves open.
std::string ProbeWith(const std::string& field, const std::string& value) {
  return kProbe + "\"" + field + "\":" + value + "}]}]}";
}

// The list is likewise pasted unchecked between the brackets of the named key, on a single object
// "A".
std::string ObjectWith(const std::string& key, const std::string& list) {
  return R"({"objects":[{"name":"A",")" + key + "\":[" + list + "]}]}";
}

// Nested(2, "[", "]") is "[[0]]". For objects the opening piece carries the key as well.
std::string Nested(std::size_t depth, const std::string& open, const std::string& close) {
  return Repeat(open, depth) + "0" + Repeat(close, depth);
}

// "file:line:column:" of the container that opens one level past the limit, `before` being
// the text up to the value and `levels` the containers already open there.
std::string PastTheDepth(const std::string& file, const std::string& before, int levels,
                         int width) {
  // With a limit of 128 and 5 containers open, 123 more fit, each `width` characters wide, and the
  // next one is the fault. It starts right behind them, and 1 is added because columns count from
  // 1. The generated text has no line breaks, so the line is 1.
  std::size_t column = before.size() + (limits::kJsonDepth - levels) * width + 1;
  return file + ":1:" + std::to_string(column) + ":";
}

void Write(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  // The temporary stream is closed at the end of this statement, so the file is complete before a
  // loader opens it.
  std::ofstream(path) << text;
}

class LoaderLimitsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterEngineComponents();
    // A static local, so the type is registered once per run of the program even if the suite is
    // set up again.
    static const bool registered = [] {
      TypeRegistry::Add<LimitProbe>("LimitProbe");
      return true;
    }();
    (void)registered;
  }

  void SetUp() override {
    // A prefab whose one field nests far too deep.
    Write(folder / "prefabs/Deep.json",
          R"({"objects":[{"name":"Deep","components":[{"type":"LimitProbe","speeds":)" +
              Nested(100000, "[", "]") + "}]}]}");
    // Three levels of thirty: 27,000 objects from a file of a few lines.
    Write(folder / "prefabs/Leaf30.json",
          R"({"objects":[{"name":"L","children":[)" + Repeat(R"({"name":"x"})", 30, ",") + "]}]}");
    Write(folder / "prefabs/Row30.json", R"({"objects":[{"name":"R","children":[)" +
                                             Repeat(R"({"prefab":"Leaf30"})", 30, ",") + "]}]}");
    // Each of the 30 rows holds 30 leaves of 30 objects, which makes 27,000 before the objects
    // around them are counted. No single file comes near the limit, so only a count kept across
    // prefabs can catch it.
    Write(folder / "prefabs/Grid30.json", R"({"objects":[{"name":"G","children":[)" +
                                              Repeat(R"({"prefab":"Row30"})", 30, ",") + "]}]}");
    // A chain of prefabs, each holding the next.
    for (int i = 0; i < 20; ++i) {
      // The last link, Chain19, holds nothing. Chain0 is level 1, so Chain15 is the sixteenth, and
      // the reference to Chain16 inside it is the one past the limit. That is why the error is
      // expected in Chain15.
      std::string inner = i + 1 < 20 ? R"({"prefab":"Chain)" + std::to_string(i + 1) + "\"}" : "";
      Write(folder / ("prefabs/Chain" + std::to_string(i) + ".json"),
            R"({"objects":[{"name":"C","children":[)" + inner + "]}]}");
    }
  }

  test_support::TempFolder folder{"cw-limits"};
};

struct Refused {
  const char* label;
  // A function and not a string, so each text, some of them megabytes long, is built only when its
  // case runs and dropped after it.
  std::function<std::string()> text;
  std::string where;  // where the error starts: "file:line:" or "file:line:column:"
  std::string says;
  // One line a person reads: the bad value is quoted short, never whole.
  std::size_t longest = 400;
};

TEST_F(LoaderLimitsTest, EachBadInputIsRefusedWithOneClearError) {
  // Four hundred digits go beyond the largest double, about 1.8e308. The error is expected to show
  // the first 60 and then dots.
  const std::string digits400 = Repeat("1", 400);
  const Refused cases[] = {
      {"array nested 100,000 deep in a field",
       [] { return ProbeWith("speeds", Nested(100000, "[", "]")); },
       PastTheDepth("table.json", kProbe + "\"speeds\":", 5, 1),
       "arrays and objects nest deeper than 128 levels"},
      {"object nested 100,000 deep in a field",
       [] { return ProbeWith("title", Nested(100000, "{\"a\":", "}")); },
       PastTheDepth("table.json", kProbe + "\"title\":", 5, 5), "nest deeper than 128 levels"},
      {"deep nesting inside a prefab",
       [] { return std::string(R"({"objects":[{"prefab":"Deep"}]})"); },
       "prefabs/Deep.json:1:", "nest deeper than 128 levels (prefab \"Deep\" instanced at"},
      {"a number beyond a double", [] { return ProbeWith("speed", "1e999"); },
       "table.json:1:", "number out of range: 1e999"},
      {"a negative number beyond a double", [] { return ProbeWith("count", "-1E400"); },
       "table.json:1:", "number out of range: -1E400"},
      {"a 400-digit integer", [&] { return ProbeWith("count", digits400); },
       "table.json:1:", "number out of range: " + std::string(60, '1') + "..."},
      {"NaN", [] { return ProbeWith("speed", "NaN"); }, "table.json:1:", "no NaN or Infinity"},
      {"nan", [] { return ProbeWith("speed", "nan"); }, "table.json:1:", "no NaN or Infinity"},
      {"Infinity", [] { return ProbeWith("speed", "Infinity"); },
       "table.json:1:", "no NaN or Infinity"},
      {"-Infinity", [] { return ProbeWith("speed", "-Infinity"); },
       "table.json:1:", "no NaN or Infinity"},
      {"inf inside a list", [] { return ProbeWith("speeds", "[1, inf]"); },
       "table.json:1:", "no NaN or Infinity"},
      {"an int past 32 bits", [] { return ProbeWith("count", "3000000000"); }, "table.json:1:",
       "expected int, found number 3000000000 (a whole number in the range of a 32-bit int)"},
      {"an int below 32 bits", [] { return ProbeWith("count", "-3000000000"); },
       "table.json:1:", "32-bit"},
      {"an int written as a huge float", [] { return ProbeWith("count", "1e30"); },
       "table.json:1:", "32-bit"},
      {"a float past a float", [] { return ProbeWith("speed", "1e39"); },
       "table.json:1:", "the range of a float"},
      {"a string past 64 KiB", [] { return ProbeWith("title", "\"" + Repeat("x", 70000) + "\""); },
       "table.json:1:", "a string of 70000 bytes, more than the limit of 65536"},
      {"a key past 64 KiB", [] { return ProbeWith(Repeat("k", 70000), "1"); },
       "table.json:1:", "a string of 70000 bytes"},
      {"100,000 components on one object",
       [] { return ObjectWith("components", Repeat(R"({"type":"LimitProbe"})", 100000, ",")); },
       "table.json:1:", "more than 20000 components on one object, the limit"},
      {"100,000 objects",
       [] { return "{\"objects\":[" + Repeat(R"({"name":"A"})", 100000, ",") + "]}"; },
       "table.json:1:", "more than 20000 objects in one file, the limit"},
      {"100,000 children",
       [] { return ObjectWith("children", Repeat(R"({"name":"c"})", 100000, ",")); },
       "table.json:1:", "more than 20000 objects in one file, the limit"},
      {"25,000 objects, 2,500 under each of ten",
       [] {
         // Ten groups of 2,501 make 25,010 objects, though no list in the file is longer than
         // 2,500. The limit therefore has to count over the whole file and not list by list.
         std::string group =
             R"({"name":"G","children":[)" + Repeat(R"({"name":"c"})", 2500, ",") + "]}";
         return "{\"objects\":[" + Repeat(group, 10, ",") + "]}";
       },
       "table.json:1:", "more than 20000 objects in one file, the limit"},
      {"a list of 100,000 items",
       [] { return ProbeWith("speeds", "[" + Repeat("1", 100000, ",") + "]"); },
       "table.json:1:", "more than 65536 items in one array, the limit"},
      {"an object of 100,000 keys",
       [] {
         std::string keys;
         // The keys are numbered so that they differ; repeated ones could fold into a single
         // entry.
         for (int i = 0; i < 100000; ++i) keys += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":0";
         return ProbeWith("title", "{" + keys + "}");
       },
       "table.json:1:", "more than 65536 keys in one object, the limit"},
      {"100,000 components in one scene",
       [] {
         // Each object holds exactly the 20,000 components allowed on one, so that limit stays
         // quiet. Six of them make 120,000, past the 100,000 for a file.
         std::string object = R"({"name":"A","components":[)" +
                              Repeat(R"({"type":"LimitProbe"})", 20000, ",") + "]}";
         return "{\"objects\":[" + Repeat(object, 6, ",") + "]}";
       },
       "table.json:1:", "more than 100000 components in one file, the limit"},
      {"27,000 objects from nested prefabs",
       [] { return std::string(R"({"objects":[{"prefab":"Grid30"}]})"); }, "prefabs/Leaf30.json:1:",
       "more than 20000 objects, the limit for one scene with its prefabs"},
      {"prefabs nested 20 deep", [] { return std::string(R"({"objects":[{"prefab":"Chain0"}]})"); },
       "prefabs/Chain15.json:1:", "prefabs nest deeper than 16 levels",
       // It names each of the sixteen instancings around the fault.
       16 * 120},
      {"a file past 16 MiB",
       [] { return ProbeWith("title", "\"x\"" + std::string(17u << 20, ' ')); },
       "table.json: ", "more than the limit of 16777216 for one file"},
      {"a long value quoted short",
       [] { return ProbeWith("count", "[" + Repeat("0.25", 5000, ",") + "]"); },
       "table.json:1:", "expected int, found array [0.25,0.25,"},
      {"a rotation of no length",
       [] {
         return std::string(R"({"objects":[{"name":"A",)"
                            "\n"
                            R"("transform":{"rotation":[0,0,0,0]}}]})");
       },
       "table.json:2:", "a rotation cannot have zero length"},
      {"a deep value quoted short", [] { return ProbeWith("count", Nested(120, "[", "]")); },
       "table.json:1:", "found array [[[[[[[[[["},
  };
  // One loader serves the whole table, so a refusal must also leave it fit to judge the next text.
  SceneLoader loader({folder.str()});
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.label);
    std::string error;
    std::unique_ptr<SceneContents> built =
        loader.BuildFromText("Table", c.text(), "table.json", &error);
    EXPECT_EQ(built, nullptr);
    // Both fragments are searched for anywhere in the message. Failures print just its first 400
    // characters, in case the message itself is the thing that grew too long.
    EXPECT_NE(error.find(c.where), std::string::npos) << error.substr(0, 400);
    EXPECT_NE(error.find(c.says), std::string::npos) << error.substr(0, 400);
    // A line break copied from the input would split the report, so the message must be a single
    // line.
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_LT(error.size(), c.longest) << error.substr(0, 400);
  }
}

TEST_F(LoaderLimitsTest, APrefabBuiltOnItsOwnIsHeldToTheSameLimits) {
  SceneLoader loader({folder.str()});
  std::string error;
  // No scene surrounds the prefab here, so the depth and the object count must be checked on this
  // path as well.
  EXPECT_EQ(loader.BuildPrefab("Deep", &error), nullptr);
  EXPECT_NE(error.find("prefabs/Deep.json:1:"), std::string::npos) << error;
  EXPECT_NE(error.find("nest deeper than 128 levels"), std::string::npos) << error;
  EXPECT_EQ(loader.BuildPrefab("Grid30", &error), nullptr);
  EXPECT_NE(error.find("more than 20000 objects"), std::string::npos) << error;
}

TEST_F(LoaderLimitsTest, ParseErrorsGiveTheLineAndTheColumn) {
  SceneLoader loader({});
  std::string error;
  // On the third line the N of NaN is character 27: four spaces, then the object up to and
  // including "tag" and its colon and space take 26. The error must also name the object it was
  // reading.
  std::string text = "{\n  \"objects\": [\n    { \"name\": \"A\", \"tag\": NaN }\n  ]\n}";
  EXPECT_EQ(loader.BuildFromText("Table", text, "table.json", &error), nullptr);
  EXPECT_NE(error.find("table.json:3:27: object \"A\": invalid JSON"), std::string::npos) << error;
  // The column counts characters: the two-byte é before the fault is one column.
  text = "{\"objects\":[{\"name\":\"é\",\"tag\":1e999}]}";
  EXPECT_EQ(loader.BuildFromText("Table", text, "table.json", &error), nullptr);
  // The number 1e999 fills columns 31 to 35, and the error points at its last character. Counting
  // bytes would give 36, because é takes two in UTF-8.
  EXPECT_NE(error.find("table.json:1:35:"), std::string::npos) << error;
}

TEST_F(LoaderLimitsTest, TheLargestSceneTheLimitsAllowStillLoads) {
  // The root and its children make the most objects one scene may hold.
  std::string children = Repeat(R"({"name":"c"})", limits::kObjectsPerScene - 1, ",");
  std::string text = R"({"objects":[{"name":"A","children":[)" + children + "]}]}";
  SceneLoader loader({});
  std::string error;
  std::unique_ptr<SceneContents> built = loader.BuildFromText("Table", text, "table.json", &error);
  ASSERT_NE(built, nullptr) << error;
  EXPECT_EQ(built->roots[0]->childCount(), limits::kObjectsPerScene - 1);
  // Exactly as many items as one array may hold, so a comparison that is off by one would refuse
  // it.
  std::string list = ProbeWith("speeds", "[" + Repeat("1", limits::kListLength, ",") + "]");
  built = loader.BuildFromText("Table", list, "table.json", &error);
  ASSERT_NE(built, nullptr) << error;
  EXPECT_EQ(built->roots[0]->GetComponent<LimitProbe>()->speeds.size(), limits::kListLength);
  // Five containers are already open, so 122 more with the limit at 128 reach 127, still inside.
  // The text fails all the same, but for its kind: a title cannot be an array.
  std::string deep = ProbeWith("title", Nested(limits::kJsonDepth - 6, "[", "]"));
  EXPECT_EQ(loader.BuildFromText("Table", deep, "table.json", &error), nullptr);
  // Within the depth, the value is simply of the wrong kind.
  EXPECT_NE(error.find("expected string, found array [[["), std::string::npos) << error;
}

// A wall of boxes on one object, as generated collision might be.
TEST_F(LoaderLimitsTest, TwentyThousandBoxesOnOneObjectLoadAndStandWhereTheFileSays) {
  // Equal to the most components one object may carry, so the file passes the limit without a
  // place to spare.
  const int count = 20000;
  std::string boxes;
  for (int i = 0; i < count; ++i) {
    // Box i is centred at x = i, y = 0.5 and is 1 wide and 1 high. The row stands edge to edge
    // with its top at y 1, and a ray down at x = i meets the middle of its box, clear of the
    // seams.
    boxes += std::string(i ? "," : "") + R"({"type":"BoxCollider","center":[)" + std::to_string(i) +
             R"(,0.5,0],"size":[1,1,0.2]})";
  }
  Write(folder / "scenes/Wall.json", ObjectWith("components", boxes));
  SceneLoader loader({folder.str()});
  Engine::Options options;
  options.frameTime = 0.02;
  Engine engine(options);
  // The world is installed before the scene is loaded, the order the fixtures of the physics tests
  // keep too.
  PhysicsWorld& world = PhysicsWorld::Install(engine);
  engine.SetSceneSource(&loader);
  std::string error;
  ASSERT_TRUE(engine.LoadSceneNow("Wall", &error)) << error;
  // One frame runs after loading and before the colliders are counted and shot at.
  engine.Frame();
  GameObject* wall = engine.FindPath("A");
  ASSERT_NE(wall, nullptr);
  // The boxes are the only entries in this list, and it is taken to follow the order of the file.
  // That lets the loop below treat index i as the box at x = i.
  ASSERT_EQ(wall->components().size(), static_cast<std::size_t>(count));
  EXPECT_EQ(world.colliderCount(), static_cast<std::size_t>(count));
  // The first two, one from the middle and the last: a box shifted or mixed up with a neighbour
  // would show without shooting 20,000 rays.
  for (int i : {0, 1, 12345, count - 1}) {
    SCOPED_TRACE(i);
    RaycastHit hit;
    ASSERT_TRUE(
        world.Raycast(Vector3(static_cast<float>(i), 10.0f, 0.0f), Vector3(0, -1, 0), 20.0f, &hit));
    // Compares the collider itself and not its object, since all the boxes share one object and
    // its name would prove nothing.
    EXPECT_EQ(hit.collider, wall->components()[static_cast<std::size_t>(i)].get());
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f);
  }
}

}  // namespace
}  // namespace cw
