/*
 * Checks the conversion between JSON values and the reflected fields of a component, in both
 * directions. A probe component registers fields of many kinds, and a small tree of objects with a
 * resolver stands in for a scene, so that references have something to point at. Tables of good
 * values are read in, written out and read in again; tables of bad ones must give a telling error
 * and leave the field untouched. The probe type has to be registered before objects are built from
 * it, which the fixture sees to.
 */
#include "platform/scene/FieldJson.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"

namespace cw {
namespace {

// The values run 0, 1, 2 without gaps and index the list of names given further down, so the two
// must keep the same order.
enum class LoaderFieldMode { Off, Slow, Fast };

// Has no fields. It serves as a component that is not a probe, to stand before one or in place of
// one.
class LoaderFieldOther : public Component {};

// One field of every kind the registry knows.
class LoaderFieldProbe : public Component {
 public:
  bool flag = false;
  int count = 7;
  float speed = 1.5f;
  std::string title = "none";
  Vector2 size{0, 0};
  Vector3 offset{0, 0, 0};
  Quaternion turn = math::Identity();
  Color tint;
  Rect area;
  Asset icon;
  LoaderFieldMode mode = LoaderFieldMode::Slow;
  GameObject* target = nullptr;
  LoaderFieldProbe* peer = nullptr;
  std::vector<bool> flags;
  std::vector<int> counts;
  std::vector<float> speeds;
  std::vector<std::string> titles;
  std::vector<Vector3> points;
  std::vector<Color> tints;
  std::vector<Rect> areas;
  std::vector<Asset> icons;
  std::vector<GameObject*> targets;
  std::vector<LoaderFieldProbe*> peers;
  // Left out of Reflect, so JSON cannot set it; it moves only when the hook registered with
  // "count" runs.
  int countChanges = 0;

  void CountChanged() { ++countChanges; }

  // The names given here are the ones looked up by the tests. "count" alone passes a third
  // argument, the method to run after the field has been written.
  static void Reflect(TypeBuilder<LoaderFieldProbe>& t) {
    t.Field("flag", &LoaderFieldProbe::flag)
        .Field("count", &LoaderFieldProbe::count, &LoaderFieldProbe::CountChanged)
        .Field("speed", &LoaderFieldProbe::speed)
        .Field("title", &LoaderFieldProbe::title)
        .Field("size", &LoaderFieldProbe::size)
        .Field("offset", &LoaderFieldProbe::offset)
        .Field("turn", &LoaderFieldProbe::turn)
        .Field("tint", &LoaderFieldProbe::tint)
        .Field("area", &LoaderFieldProbe::area)
        .Field("icon", &LoaderFieldProbe::icon)
        .Field("mode", &LoaderFieldProbe::mode)
        .Field("target", &LoaderFieldProbe::target)
        .Field("peer", &LoaderFieldProbe::peer)
        .Field("flags", &LoaderFieldProbe::flags)
        .Field("counts", &LoaderFieldProbe::counts)
        .Field("speeds", &LoaderFieldProbe::speeds)
        .Field("titles", &LoaderFieldProbe::titles)
        .Field("points", &LoaderFieldProbe::points)
        .Field("tints", &LoaderFieldProbe::tints)
        .Field("areas", &LoaderFieldProbe::areas)
        .Field("icons", &LoaderFieldProbe::icons)
        .Field("targets", &LoaderFieldProbe::targets)
        .Field("peers", &LoaderFieldProbe::peers);
  }
};

}  // namespace

// The specialisation stands in cw itself, because a template may be specialised only in a
// namespace that encloses it, and the unnamed one does not. Hence the break in the unnamed
// namespace around it.
template <>
const std::vector<std::string>& EnumNames<LoaderFieldMode>::Get() {
  // A name's place in the list is its value: "Fast" is 2 and 0 is written back as "Off". With
  // three names, 3 and -1 are out of range and refused.
  static const std::vector<std::string> names = {"Off", "Slow", "Fast"};
  return names;
}

namespace {

using nlohmann::json;

// Registers both types on the first call and returns the same reference afterwards, since a static
// local is set up once. Fixtures call it for each test without registering twice. The second type
// goes in along with the first because SetUp looks it up by name.
const TypeInfo& ProbeType() {
  static const TypeInfo& info = [&]() -> const TypeInfo& {
    TypeRegistry::Add<LoaderFieldOther>("LoaderFieldOther");
    return TypeRegistry::Add<LoaderFieldProbe>("LoaderFieldProbe");
  }();
  return info;
}

// A: a probe; A/B: another component first, then a probe; C: no probe at all.
class FieldJsonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const TypeInfo& type = ProbeType();
    a = std::make_unique<GameObject>("A");
    // The cast holds because the component was just created from the probe's own type.
    probe = static_cast<LoaderFieldProbe*>(a->AddComponent(TypeRegistry::Create(type)));
    auto b = std::make_unique<GameObject>("B");
    // Comes before the probe on purpose: a lookup that took the first component of B, whatever its
    // class, would find this one and fail the "peer" cases.
    b->AddComponent(TypeRegistry::Create(*TypeRegistry::Find("LoaderFieldOther")));
    bProbe = static_cast<LoaderFieldProbe*>(b->AddComponent(TypeRegistry::Create(type)));
    a->AddChild(std::move(b));
    c = std::make_unique<GameObject>("C");
    c->AddComponent(TypeRegistry::Create(*TypeRegistry::Find("LoaderFieldOther")));
    // Plays the part of a scene's path lookup. "A" and "C" are the two roots, and a path such as
    // "A/B" is cut after the prefix and "B" looked for under A. Any other path fills the error and
    // gives null, which the bad reference cases rely on.
    resolve = [this](const std::string& path, std::string* error) -> GameObject* {
      if (path == "A") return a.get();
      if (path == "C") return c.get();
      if (GameObject* found = path.rfind("A/", 0) == 0 ? a->FindChild(path.substr(2)) : nullptr)
        return found;
      *error = "no object at \"" + path + "\"";
      return nullptr;
    };
  }

  const FieldInfo& Field(const std::string& name) {
    const FieldInfo* f = ProbeType().FindField(name);
    EXPECT_NE(f, nullptr) << name;
    return *f;
  }

  // These own the whole tree, B being a child of A. The raw pointers below point into it and are
  // good as long as `a` lives.
  std::unique_ptr<GameObject> a, c;
  LoaderFieldProbe* probe = nullptr;
  LoaderFieldProbe* bProbe = nullptr;
  ObjectResolver resolve;
};

struct RoundTrip {
  const char* field;
  const char* input;
  const char* output;  // the JSON FieldToJson gives back
};

TEST_F(FieldJsonTest, EveryKindReadsAndWritesBack) {
  // Several inputs are accepted in more than one form but written in one: an asset or reference
  // may be an object or a bare string and comes back as the string, and a colour of three channels
  // gains an alpha of 1. A quaternion is written x, y, z, w and brought to unit length, so [0, 0,
  // 0, 2] returns as [0, 0, 0, 1].
  const RoundTrip cases[] = {
      {"flag", "true", "true"},
      {"count", "-42", "-42"},
      {"count", "2.0", "2"},
      {"speed", "0.25", "0.25"},
      {"speed", "3", "3.0"},
      {"speed", "0.1", "0.1"},  // written as the shortest decimal, not the widened double
      {"title", "\"Viper\"", "\"Viper\""},
      {"size", "[1, -2]", "[1.0, -2.0]"},
      {"offset", "[1, 2.5, -3]", "[1.0, 2.5, -3.0]"},
      {"turn", "[0, 0, 0, 1]", "[0.0, 0.0, 0.0, 1.0]"},
      {"turn", "[0, 0, 0, 2]", "[0.0, 0.0, 0.0, 1.0]"},
      {"tint", "[1, 0.5, 0, 0.25]", "[1.0, 0.5, 0.0, 0.25]"},
      {"tint", "[1, 0.5, 0]", "[1.0, 0.5, 0.0, 1.0]"},
      {"area", "[10, 20, 300, 40]", "[10.0, 20.0, 300.0, 40.0]"},
      {"icon", "{\"asset\": \"texture/Road\"}", "\"texture/Road\""},
      {"icon", "\"texture/Road\"", "\"texture/Road\""},
      {"icon", "null", "null"},
      {"mode", "\"Fast\"", "\"Fast\""},
      {"mode", "0", "\"Off\""},
      {"target", "{\"ref\": \"A/B\"}", "\"A/B\""},
      {"target", "\"A\"", "\"A\""},
      {"target", "{\"ref\": \"A\", \"component\": \"Transform\"}", "\"A\""},
      {"target", "null", "null"},
      {"peer", "{\"ref\": \"A/B\", \"component\": \"LoaderFieldProbe\"}", "\"A/B\""},
      // Without "component": the first component of the field's class, not the first one.
      {"peer", "{\"ref\": \"A/B\"}", "\"A/B\""},
      {"peer", "{\"ref\": null}", "null"},
      {"flags", "[true, false, true]", "[true, false, true]"},
      {"counts", "[1, 2, 3]", "[1, 2, 3]"},
      {"counts", "[]", "[]"},
      {"speeds", "[0.5, 2]", "[0.5, 2.0]"},
      {"titles", "[\"a\", \"\"]", "[\"a\", \"\"]"},
      {"points", "[[1, 2, 3]]", "[[1.0, 2.0, 3.0]]"},
      {"tints", "[[0, 0, 0], [1, 1, 1, 0]]", "[[0.0, 0.0, 0.0, 1.0], [1.0, 1.0, 1.0, 0.0]]"},
      {"areas", "[[0, 0, 1, 1]]", "[[0.0, 0.0, 1.0, 1.0]]"},
      {"icons", "[{\"asset\": \"clip/Horn\"}, null]", "[\"clip/Horn\", null]"},
      {"targets", "[{\"ref\": \"A\"}, null, \"C\"]", "[\"A\", null, \"C\"]"},
      {"peers", "[{\"ref\": \"A\"}, {\"ref\": \"A/B\"}]", "[\"A\", \"A/B\"]"},
  };
  // One probe goes through the whole table, so each field ends with the value of its last row.
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.input);
    const FieldInfo& field = Field(c.field);
    std::string error;
    ASSERT_TRUE(FieldFromJson(field, probe, json::parse(c.input), resolve, &error)) << error;
    // Parsed values are compared, not text, so spacing does not count and numbers are equal by
    // value. That still catches 0.1: the float widened to a double is about 0.1000000015, which
    // differs from the parsed 0.1.
    EXPECT_EQ(FieldToJson(field, probe), json::parse(c.output));
    // What comes out goes back in unchanged: the driver relies on it.
    json out = FieldToJson(field, probe);
    ASSERT_TRUE(FieldFromJson(field, probe, out, resolve, &error)) << error;
    EXPECT_EQ(FieldToJson(field, probe), out);
  }
  // The last "peer" row was a null reference, which must have cleared the pointer left by the row
  // before.
  EXPECT_EQ(probe->peer, nullptr);
  ASSERT_EQ(probe->peers.size(), 2u);
  // The JSON holds just paths, so the pointers are checked too: "A" must lead to the probe itself
  // and "A/B" to the one behind another component.
  EXPECT_EQ(probe->peers[0], probe);
  EXPECT_EQ(probe->peers[1], bProbe);
}

TEST_F(FieldJsonTest, EulerRotationsApplyZThenXThenY) {
  std::string error;
  // Three numbers are taken as angles in degrees about x, y and z, while four are a quaternion.
  // The result must agree with math::Euler component by component, sign included, although a
  // quaternion and its negative turn things alike.
  ASSERT_TRUE(FieldFromJson(Field("turn"), probe, json::parse("[30, 90, 10]"), resolve, &error));
  Quaternion expected = math::Euler({30, 90, 10});
  EXPECT_NEAR(probe->turn.x, expected.x, 1e-6);
  EXPECT_NEAR(probe->turn.y, expected.y, 1e-6);
  EXPECT_NEAR(probe->turn.z, expected.z, 1e-6);
  EXPECT_NEAR(probe->turn.w, expected.w, 1e-6);
  // A yaw of 90 turns +z (forward) onto +x.
  ASSERT_TRUE(FieldFromJson(Field("turn"), probe, json::parse("[0, 90, 0]"), resolve, &error));
  // Checks the sense of the turn by itself, without leaning on math::Euler as the lines above do.
  Vector3 forward = probe->turn * Vector3(0, 0, 1);
  EXPECT_NEAR(forward.x, 1.0f, 1e-6);
  EXPECT_NEAR(forward.z, 0.0f, 1e-6);
}

// Components far from unit length, typed or damaged, keep their direction: squaring a huge
// one overflowed to an infinite length and the rotation came out as all zeros.
TEST_F(FieldJsonTest, QuaternionsOfAnySizeBecomeTheUnitRotationTheyPointAt) {
  struct Case {
    const char* input;
    Quaternion expected;  // (w, x, y, z)
  };
  // The JSON puts w last and the constructor puts it first, so [1e20, 0, 0, 0] is pure x and
  // becomes Quaternion(0, 1, 0, 0). 3e38 is near the top of a float, and 1e-30 squared falls below
  // the smallest one, so both ends of the range are tried. The sign is kept: -3e38 in w gives -1.
  const Case cases[] = {
      {"[1e20, 0, 0, 0]", Quaternion(0, 1, 0, 0)},
      {"[0, 0, 0, -3e38]", Quaternion(-1, 0, 0, 0)},
      {"[3e38, 3e38, 3e38, 3e38]", Quaternion(0.5f, 0.5f, 0.5f, 0.5f)},
      {"[1e-30, 1e-30, 0, 0]", Quaternion(0, 0.70710678f, 0.70710678f, 0)},
      {"[0, 0, 2, 0]", Quaternion(0, 0, 0, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    std::string error;
    ASSERT_TRUE(FieldFromJson(Field("turn"), probe, json::parse(c.input), resolve, &error))
        << error;
    EXPECT_NEAR(probe->turn.w, c.expected.w, 1e-6);
    EXPECT_NEAR(probe->turn.x, c.expected.x, 1e-6);
    EXPECT_NEAR(probe->turn.y, c.expected.y, 1e-6);
    EXPECT_NEAR(probe->turn.z, c.expected.z, 1e-6);
  }
}

struct BadValue {
  const char* field;
  const char* input;
  const char* says;  // a fragment the error must hold
};

TEST_F(FieldJsonTest, WrongValuesAreRefusedAndLeaveTheFieldAsItWas) {
  // Kinds are not converted into each other: 1 is no bool, "3" no int and true no int. A whole
  // number must fit the field, a list names the item at fault counting from 0, and a reference can
  // fail at the path, at the component or at its class. Each fragment is only a part of the
  // message, so the wording around it may change.
  const BadValue cases[] = {
      {"flag", "1", "expected bool"},
      {"flag", "\"true\"", "found string \"true\""},
      {"count", "1.5", "expected int, found number 1.5"},
      {"count", "true", "expected int"},
      {"count", "3000000000", "32-bit"},
      {"count", "\"3\"", "expected int"},
      {"speed", "\"fast\"", "expected float"},
      {"speed", "1e300", "expected float"},
      {"title", "5", "expected string"},
      {"size", "[1]", "expected vector2"},
      {"offset", "[1, 2, \"3\"]", "expected vector3"},
      {"offset", "{\"x\": 1}", "found object"},
      {"turn", "[0, 0, 0, 0]", "zero length"},
      {"turn", "[1, 2]", "expected quaternion"},
      {"tint", "[255, 128, 0]", "channels run from 0 to 1"},
      {"tint", "\"red\"", "expected colour"},
      {"area", "[0, 0, 1]", "expected rectangle"},
      {"icon", "\"Road\"", "kind/name"},
      {"icon", "{\"asset\": 3}", "expected asset"},
      {"icon", "{\"asset\": \"a/b\", \"extra\": 1}", "expected asset"},
      {"mode", "\"Medium\"", "one of Off, Slow, Fast"},
      {"mode", "3", "expected enumeration"},
      {"mode", "-1", "expected enumeration"},
      {"target", "{\"ref\": \"Nowhere\"}", "no object at \"Nowhere\""},
      {"target", "{\"path\": \"A\"}", "expected object reference"},
      {"target", "{\"ref\": 5}", "expected object reference"},
      {"target", "{\"ref\": \"A\", \"component\": \"LoaderFieldOther\"}",
       "has no LoaderFieldOther"},
      {"target", "7", "expected object reference"},
      {"peer", "{\"ref\": \"C\"}", "has no LoaderFieldProbe component"},
      {"peer", "{\"ref\": \"C\", \"component\": \"LoaderFieldOther\"}",
       "is not a LoaderFieldProbe"},
      {"peer", "{\"ref\": \"A\", \"component\": \"Transform\"}", "Transform is not a component"},
      {"counts", "[1, 1.5]", "item 1: expected int"},
      {"counts", "3", "expected list of ints"},
      {"flags", "[true, 0]", "item 1: expected bool"},
      {"tints", "[[2, 0, 0]]", "item 0"},
      {"targets", "[\"A\", \"Lost\"]", "item 1: no object at \"Lost\""},
      {"peers", "[\"C\"]", "item 0"},
  };
  for (const BadValue& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.input);
    const FieldInfo& field = Field(c.field);
    // Taken anew for each row, so the comparison below shows that this one refusal changed
    // nothing, whatever the field held.
    json before = FieldToJson(field, probe);
    std::string error;
    EXPECT_FALSE(FieldFromJson(field, probe, json::parse(c.input), resolve, &error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_EQ(FieldToJson(field, probe), before);
  }
  // Several rows aimed at "count", and as each was refused, its hook must not have run.
  EXPECT_EQ(probe->countChanges, 0);
}

TEST_F(FieldJsonTest, ChangedHookRunsAfterEachGoodWriteOnly) {
  std::string error;
  ASSERT_TRUE(FieldFromJson(Field("count"), probe, json(3), resolve, &error));
  // The refused string sits between two good writes: the hook must count 2 and not 3, and the
  // field must end at 4.
  EXPECT_FALSE(FieldFromJson(Field("count"), probe, json("x"), resolve, &error));
  ASSERT_TRUE(FieldFromJson(Field("count"), probe, json(4), resolve, &error));
  EXPECT_EQ(probe->countChanges, 2);
  EXPECT_EQ(probe->count, 4);
}

TEST_F(FieldJsonTest, EnabledIsAFieldOfEveryComponent) {
  // Reflect does not list "enabled", so finding it here shows that it comes with the component
  // type itself.
  const FieldInfo* enabled = ProbeType().FindField("enabled");
  ASSERT_NE(enabled, nullptr);
  std::string error;
  ASSERT_TRUE(FieldFromJson(*enabled, probe, json(false), resolve, &error)) << error;
  EXPECT_FALSE(probe->enabled());
  EXPECT_EQ(FieldToJson(*enabled, probe), json(false));
  // The write went through a field description shared by both probes, and must have touched only
  // the one passed in.
  EXPECT_TRUE(bProbe->enabled());
}

TEST_F(FieldJsonTest, ReferencesNeedAResolver) {
  std::string error;
  EXPECT_FALSE(
      FieldFromJson(Field("target"), probe, json::parse("{\"ref\": \"A\"}"), nullptr, &error));
  // The message has to quote the path that could not be followed, so that the reader can find the
  // reference.
  EXPECT_NE(error.find("\"A\""), std::string::npos) << error;
  // No reference needs no resolver.
  EXPECT_TRUE(FieldFromJson(Field("target"), probe, json(nullptr), nullptr, &error)) << error;
}

}  // namespace
}  // namespace cw
