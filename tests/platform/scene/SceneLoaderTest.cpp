/*
 * Checks how JSON scene and prefab files become object trees, using small component classes
 * written for the purpose and fixture folders on disk. The fixture registers those classes before
 * a test body runs, because scene files name components by their registered type string. A test
 * then builds a scene or prefab through SceneLoader, finds objects by slash-separated path, and
 * compares their values and pointers with what the file says. Failing input goes through a table
 * in which a row gives a scene and the parts its error message must contain. The last tests build
 * from two threads at once and hand the loader to an Engine, where a failed load must leave the
 * running scene in place.
 */
#include "platform/scene/SceneLoader.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"

namespace cw {
namespace {

// Carries no data and no Reflect, so it serves purely as something to point at: the class a typed
// component reference looks for, and the neighbour that LoaderPartner requires.
class LoaderTarget : public Component {};

// Offers one field for each kind of value the tests load: a number, text, an object reference, two
// component references of different classes and a list of objects.
class LoaderProbe : public Component {
 public:
  int count = 0;
  // Differs from an empty string so that a test can tell a title the file left out from one that
  // was loaded.
  std::string title = "unset";
  GameObject* target = nullptr;
  LoaderProbe* peer = nullptr;
  LoaderTarget* goal = nullptr;
  std::vector<GameObject*> targets;
  // Left out of Reflect on purpose of counting: it changes through Awake, not through a scene
  // file, so it shows how often the engine woke the component.
  int awakened = 0;

  void Awake() override { ++awakened; }

  // The strings are the keys used in scene files and in error text, and they are case sensitive:
  // the fault table feeds "Count" and expects a suggestion of "count".
  static void Reflect(TypeBuilder<LoaderProbe>& t) {
    t.Field("count", &LoaderProbe::count)
        .Field("title", &LoaderProbe::title)
        .Field("target", &LoaderProbe::target)
        .Field("peer", &LoaderProbe::peer)
        .Field("goal", &LoaderProbe::goal)
        .Field("targets", &LoaderProbe::targets);
  }
};

// A class that cannot work without its target, its goal and its label.
class LoaderNeedy : public Component {
 public:
  // The pointers start null and the label empty, so a value seen later must have come from a file
  // or an override.
  GameObject* target = nullptr;
  LoaderTarget* goal = nullptr;
  std::string label;
  int spare = 0;
  static void Reflect(TypeBuilder<LoaderNeedy>& t) {
    // Required() marks the field named just before it in the chain, so its position matters. The
    // last field, spare, has no such call and may be left out.
    t.Field("target", &LoaderNeedy::target)
        .Required()
        .Field("goal", &LoaderNeedy::goal)
        .Required()
        .Field("label", &LoaderNeedy::label)
        .Required()
        .Field("spare", &LoaderNeedy::spare);
  }
};

// A class that works on a LoaderTarget beside it on its own object.
class LoaderPartner : public Component {
 public:
  // The requirement is on the class, not on a field, so an error about it names LoaderPartner
  // alone, without a dot and a field name.
  static void Reflect(TypeBuilder<LoaderPartner>& t) { t.Requires<LoaderTarget>(); }
};

// Game code that fails while its scene is built on the loading thread.
class LoaderThrower : public Component {
 public:
  int fuse = 0;
  // Passed to Field as the third argument, so it runs when the loader sets fuse. The exception
  // therefore starts inside the load, and its text has to reach the load's error message.
  void Lit() { throw std::runtime_error("fuse lit"); }
  static void Reflect(TypeBuilder<LoaderThrower>& t) {
    t.Field("fuse", &LoaderThrower::fuse, &LoaderThrower::Lit);
  }
};

void RegisterProbes() {
  // SetUp calls this before each test, but a static local is initialised once per process, so the
  // types are added a single time however many tests run.
  static const bool registered = [] {
    TypeRegistry::Add<LoaderThrower>("LoaderThrower");
    TypeRegistry::Add<LoaderTarget>("LoaderTarget");
    TypeRegistry::Add<LoaderProbe>("LoaderProbe");
    TypeRegistry::Add<LoaderNeedy>("LoaderNeedy");
    TypeRegistry::Add<LoaderPartner>("LoaderPartner");
    return true;
  }();
  (void)registered;
}

// CW_TEST_FIXTURES has to be defined by the build. The result has no trailing slash, which matters
// where tests append "/scenes/Garage.json" and compare whole paths.
std::string Fixture(const std::string& name) {
  return std::string(CW_TEST_FIXTURES) + "/loader/" + name;
}

// Splits at the first slash and hands the rest to FindChild: "Canvas/Specs2/Icon" looks for a root
// "Canvas", then for "Specs2/Icon" below it. The first root with a matching name decides the
// result; a later root of the same name is not tried. The returned pointer is borrowed from the
// scene and is valid only while the scene lives.
GameObject* At(const SceneContents& scene, const std::string& path) {
  auto slash = path.find('/');
  std::string head = path.substr(0, slash);
  for (const auto& root : scene.roots) {
    if (root->name() != head) continue;
    // Without a slash, find gives npos, substr has already taken the whole path as the head, and
    // the root itself is the answer.
    return slash == std::string::npos ? root.get() : root->FindChild(path.substr(slash + 1));
  }
  return nullptr;
}

// Null can mean two things here: nothing stands at the path, or the object there has no
// LoaderProbe.
LoaderProbe* ProbeAt(const SceneContents& scene, const std::string& path) {
  GameObject* o = At(scene, path);
  return o ? o->GetComponent<LoaderProbe>() : nullptr;
}

class SceneLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterProbes(); }

  // For scenes that must load. It uses EXPECT because the ASSERT macros need a function returning
  // void, so callers make their own ASSERT_NE before they dereference the result. The loader is
  // local and gone on return, so the scene must stand without it.
  std::unique_ptr<SceneContents> Load(const std::vector<std::string>& cases,
                                      const std::string& scene) {
    std::vector<std::string> folders;
    for (const std::string& c : cases) folders.push_back(Fixture(c));
    SceneLoader loader(folders);
    std::string error;
    auto built = loader.Build(scene, &error);
    EXPECT_NE(built, nullptr) << error;
    // A successful build must also leave the error text empty, so a caller cannot mistake a
    // leftover message for a failure.
    EXPECT_EQ(error, "");
    return built;
  }
};

// ------------------------------------------------------------------ objects

TEST_F(SceneLoaderTest, ObjectsTakeTheirDefaults) {
  auto scene = Load({"basic"}, "Basics");
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->name, "Basics");
  GameObject* bare = At(*scene, "Bare");
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->tag(), "Untagged");
  EXPECT_TRUE(bare->activeSelf());
  EXPECT_EQ(bare->transform().localPosition, Vector3(0, 0, 0));
  EXPECT_EQ(bare->transform().localRotation, math::Identity());
  EXPECT_EQ(bare->transform().localScale, Vector3(1, 1, 1));
  EXPECT_TRUE(bare->components().empty());
  EXPECT_EQ(bare->childCount(), 0u);
  // A field the file leaves out keeps the value the code gives it.
  EXPECT_EQ(ProbeAt(*scene, "Dashboard")->title, "unset");
  // Building does not attach objects to an engine; that happens when a scene goes live, which a
  // later test covers.
  EXPECT_EQ(scene->roots[0]->engine(), nullptr);
}

TEST_F(SceneLoaderTest, EveryObjectKeyIsRead) {
  auto scene = Load({"basic"}, "Basics");
  ASSERT_NE(scene, nullptr);
  GameObject* car = At(*scene, "Car");
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->tag(), "Player");
  EXPECT_FALSE(car->activeSelf());
  EXPECT_EQ(car->transform().localPosition, Vector3(1, 2, 3));
  EXPECT_EQ(car->transform().localScale, Vector3(2, 2, 2));
  // Rotation is checked by the direction it produces, which is easier to read than four quaternion
  // parts. The tolerance allows for rounding in the trigonometry.
  Vector3 forward = car->transform().forward();
  EXPECT_NEAR(forward.x, 1.0f, 1e-5);
  EXPECT_NEAR(forward.z, 0.0f, 1e-5);
  // ASSERT rather than EXPECT, because the next lines index into the list and would read past its
  // end if it were shorter.
  ASSERT_EQ(car->components().size(), 2u);
  EXPECT_EQ(car->components()[0]->typeName(), "LoaderProbe");
  EXPECT_EQ(car->components()[1]->typeName(), "LoaderTarget");
  auto* probe = car->GetComponent<LoaderProbe>();
  EXPECT_EQ(probe->count, 12);
  EXPECT_EQ(probe->title, "Viper");
  // The enabled flag belongs to the component and is separate from the object's active flag
  // checked above.
  EXPECT_FALSE(probe->enabled());
  // Children keep file order, twins included.
  ASSERT_EQ(car->childCount(), 2u);
  EXPECT_EQ(car->child(0)->name(), "Wheel");
  EXPECT_EQ(car->child(1)->name(), "Wheel");
  EXPECT_EQ(car->child(0)->parent(), car);
  Quaternion roll = car->child(0)->transform().localRotation;
  // A turn of 90 degrees about z has sin(45°) in z and cos(45°) in w, and both are 0.7071068.
  EXPECT_NEAR(roll.z, 0.7071068f, 1e-6);
  EXPECT_NEAR(roll.w, 0.7071068f, 1e-6);
}

TEST_F(SceneLoaderTest, ReferencesResolveAgainstTheFinishedScene) {
  auto scene = Load({"basic"}, "Basics");
  ASSERT_NE(scene, nullptr);
  GameObject* car = At(*scene, "Car");
  LoaderProbe* dash = ProbeAt(*scene, "Dashboard");
  // A path with twins names the first.
  EXPECT_EQ(dash->target, car->child(0));
  EXPECT_EQ(dash->peer, car->GetComponent<LoaderProbe>());
  // Without "component", the first component of the field's class, skipping others.
  EXPECT_EQ(dash->goal, car->GetComponent<LoaderTarget>());
  // The null entry must keep its place in the middle: dropping it would shift Dashboard from index
  // 2 to 1. The last entry also shows that an object may refer to itself.
  EXPECT_EQ(dash->targets,
            (std::vector<GameObject*>{At(*scene, "Bare"), nullptr, At(*scene, "Dashboard")}));
  // Forward references work: Dashboard comes after Car in the file.
  EXPECT_EQ(car->GetComponent<LoaderProbe>()->target, At(*scene, "Dashboard"));
  // The second Wheel cannot be named by a path, since its twin comes first, so the test reaches it
  // by index. It still has its own component with its own reference.
  EXPECT_EQ(car->child(1)->GetComponent<LoaderProbe>()->target, car);
}

// ------------------------------------------------------------------ prefabs

TEST_F(SceneLoaderTest, PrefabInstancesTakeTheirOverrides) {
  auto scene = Load({"prefabs"}, "Garage");
  ASSERT_NE(scene, nullptr);
  // Untouched instance: the prefab's own values, and the nested prefab's override from Panel.
  LoaderProbe* specs1 = ProbeAt(*scene, "Canvas/Specs1");
  ASSERT_NE(specs1, nullptr);
  EXPECT_EQ(specs1->count, 1);
  EXPECT_TRUE(specs1->enabled());
  EXPECT_EQ(ProbeAt(*scene, "Canvas/Specs1/Icon")->title, "icon");
  EXPECT_EQ(ProbeAt(*scene, "Canvas/Specs1/Badge/Star")->title, "from panel");
  EXPECT_EQ(ProbeAt(*scene, "Canvas/Specs1/Badge/Star")->count, 5);

  // Specs2 comes from the same prefab as Specs1, so the pairs of values show that overrides stay
  // with one instance: the root count is 3 against 1, the Icon title "Viper" against "icon", the
  // Star count 9 against 5.
  GameObject* specs2 = At(*scene, "Canvas/Specs2");
  ASSERT_NE(specs2, nullptr);
  EXPECT_EQ(specs2->tag(), "Shop");
  EXPECT_FALSE(specs2->activeSelf());
  EXPECT_EQ(specs2->transform().localPosition, Vector3(0, 2, 0));
  EXPECT_EQ(ProbeAt(*scene, "Canvas/Specs2")->count, 3);
  EXPECT_FALSE(ProbeAt(*scene, "Canvas/Specs2")->enabled());
  EXPECT_EQ(ProbeAt(*scene, "Canvas/Specs2/Icon")->title, "Viper");
  // Two prefab levels down, through a path.
  EXPECT_EQ(ProbeAt(*scene, "Canvas/Specs2/Badge/Star")->count, 9);
  EXPECT_EQ(At(*scene, "Canvas/Specs2/Badge")->transform().localScale, Vector3(2, 2, 2));
  // An overridden reference replaces the prefab's own one.
  EXPECT_EQ(ProbeAt(*scene, "Canvas/Specs2/Icon")->target, At(*scene, "Canvas/Specs1"));

  // A variant's name gives way to the instance's, its own overrides stay.
  GameObject* gold = At(*scene, "Canvas/Gold");
  ASSERT_NE(gold, nullptr);
  EXPECT_EQ(gold->tag(), "Gold");
  EXPECT_EQ(ProbeAt(*scene, "Canvas/Gold")->count, 100);
  EXPECT_EQ(At(*scene, "Canvas/GoldPanel"), nullptr);

  // Scene references can reach inside prefab instances, here to an object in one instance and to a
  // component two levels down in another. They use the instance names, not the prefab names.
  LoaderProbe* pointer = ProbeAt(*scene, "Pointer");
  EXPECT_EQ(pointer->target, At(*scene, "Canvas/Specs2/Icon"));
  EXPECT_EQ(pointer->peer, ProbeAt(*scene, "Canvas/Gold/Badge/Star"));
}

TEST_F(SceneLoaderTest, DotPathsRunFromTheInstanceTheyAreWrittenIn) {
  auto scene = Load({"prefabs"}, "Garage");
  ASSERT_NE(scene, nullptr);
  // The loop variable is a std::string, not the literal's char pointer, because panel + "/Icon"
  // would not compile with two pointers. One plain instance and one variant must give the same
  // results.
  for (const std::string panel : {"Canvas/Specs1", "Canvas/Gold"}) {
    SCOPED_TRACE(panel);
    LoaderProbe* root = ProbeAt(*scene, panel);
    EXPECT_EQ(root->target, At(*scene, panel + "/Icon"));
    EXPECT_EQ(root->peer, ProbeAt(*scene, panel + "/Badge/Star"));
    EXPECT_EQ(ProbeAt(*scene, panel + "/Badge")->target, At(*scene, panel + "/Badge/Star"));
    // "./" inside Badge is Badge's instance, not the Panel around it.
    EXPECT_EQ(ProbeAt(*scene, panel + "/Badge/Star")->target, At(*scene, panel + "/Badge"));
  }
  // Icon stays outside the loop because the two instances differ here: the plain one points at the
  // panel root, while the variant redirects it to Badge.
  EXPECT_EQ(ProbeAt(*scene, "Canvas/Specs1/Icon")->target, At(*scene, "Canvas/Specs1"));
  // The variant's "./" is the variant's root, which is the instance.
  EXPECT_EQ(ProbeAt(*scene, "Canvas/Gold/Icon")->target, At(*scene, "Canvas/Gold/Badge"));
}

TEST_F(SceneLoaderTest, PrefabBuildsOnItsOwnUnderItsRootName) {
  // No scene is involved, so the reference from Icon to Badge has to resolve within the prefab's
  // own tree. The root keeps the prefab's name because no instance renames it.
  SceneLoader loader({Fixture("prefabs")});
  std::string error;
  std::unique_ptr<GameObject> gold = loader.BuildPrefab("GoldPanel", &error);
  ASSERT_NE(gold, nullptr) << error;
  EXPECT_EQ(gold->name(), "GoldPanel");
  EXPECT_EQ(gold->parent(), nullptr);
  EXPECT_EQ(gold->GetComponent<LoaderProbe>()->count, 100);
  EXPECT_EQ(gold->FindChild("Icon")->GetComponent<LoaderProbe>()->target, gold->FindChild("Badge"));
  // The same error string is used again, so the failed call must write its own message into it.
  EXPECT_EQ(loader.BuildPrefab("Nothing", &error), nullptr);
  EXPECT_NE(error.find("prefab \"Nothing\" not found"), std::string::npos) << error;
}

TEST_F(SceneLoaderTest, FoldersAreSearchedInOrder) {
  SceneLoader loader({Fixture("override"), Fixture("prefabs")});
  EXPECT_TRUE(loader.Exists("Garage"));
  EXPECT_FALSE(loader.Exists("Nowhere"));
  // Both folders hold a Garage scene and the earlier folder wins. Panel is not found in the first
  // folder, so the search goes on to the second.
  EXPECT_EQ(loader.FileFor("scenes", "Garage"), Fixture("override") + "/scenes/Garage.json");
  EXPECT_EQ(loader.FileFor("prefabs", "Panel"), Fixture("prefabs") + "/prefabs/Panel.json");
  // Joined to a folder, this name would lead back to the existing Garage.json, yet it yields an
  // empty path: a name with a path in it is not looked up.
  EXPECT_EQ(loader.FileFor("scenes", "../scenes/Garage"), "");
  std::string error;
  auto scene = loader.Build("Garage", &error);
  ASSERT_NE(scene, nullptr) << error;
  ASSERT_EQ(scene->roots.size(), 2u);
  EXPECT_EQ(scene->roots[0]->name(), "Replacement");
  // The earlier folder's scene still finds its prefab in a later folder.
  EXPECT_EQ(ProbeAt(*scene, "Borrowed/Icon")->target, At(*scene, "Borrowed"));
}

// ------------------------------------------------------------------ errors

struct Broken {
  // Shown by SCOPED_TRACE when a check fails, to tell which row it was.
  const char* label;
  const char* text;  // nullptr: build the scene named `scene` from the fixture folder
  // Used where text is null; rows that carry their own text leave it empty.
  const char* scene;
  const char* file;    // the end of the file name the error starts with
  int line;            // 0: no line expected
  // The path from the root, written with slashes. An object without a name appears by its
  // position, counted from 0: "Root/<object 1>" is the second child of Root.
  const char* object;  // "" where the fault is in no object
  // For component data this is class and field joined by a dot, for an override the key as written
  // in "set", and for object data the JSON key. An empty string skips the check.
  const char* field;
  // A fragment that must occur somewhere in the message, so wording around it may change freely.
  const char* says;
};

TEST_F(SceneLoaderTest, EachFaultStopsTheLoadWithOneErrorThatLocatesIt) {
  const Broken cases[] = {
      {"bad JSON", R"({
  "objects": [
    { "name": "A", }
  ]
})",
       "", "table.json", 3, "A", "", "invalid JSON"},
      {"file cut short", nullptr, "Truncated", "errors/scenes/Truncated.json", 4, "A", "",
       "invalid JSON"},
      {"duplicate key", R"({
  "objects": [
    { "name": "A",
      "name": "B" }
  ]
})",
       "", "table.json", 4, "A", "name", "appears twice"},
      {"unknown type", R"({
  "objects": [
    { "name": "Root", "children": [
      { "name": "Child",
        "components": [{ "type": "LoaderNope" }] }
    ] }
  ]
})",
       "", "table.json", 5, "Root/Child", "type", "unknown component type \"LoaderNope\""},
      {"unknown field", R"({
  "objects": [
    { "name": "Root",
      "components": [{ "type": "LoaderProbe", "Count": 3 }] }
  ]
})",
       "", "table.json", 4, "Root", "LoaderProbe.Count", "did you mean \"count\""},
      {"wrong kind", R"({
  "objects": [
    { "name": "Root", "components": [{ "type": "LoaderProbe",
        "title": "fine",
        "count": "three" }] }
  ]
})",
       "", "table.json", 5, "Root", "LoaderProbe.count", "expected int, found string"},
      {"dangling reference", R"({
  "objects": [
    { "name": "Root", "components": [{ "type": "LoaderProbe",
        "target": { "ref": "Root/Nobody" } }] }
  ]
})",
       "", "table.json", 4, "Root", "LoaderProbe.target", "no object at \"Root/Nobody\""},
      {"no such component", R"({
  "objects": [
    { "name": "Root", "components": [{ "type": "LoaderProbe",
        "peer": { "ref": "Root", "component": "LoaderTarget" } }] }
  ]
})",
       "", "table.json", 4, "Root", "LoaderProbe.peer", "has no LoaderTarget component"},
      {"dot path in a scene", R"({
  "objects": [
    { "name": "Root", "components": [{ "type": "LoaderProbe", "target": { "ref": "./" } }] }
  ]
})",
       "", "table.json", 3, "Root", "LoaderProbe.target", "only has a meaning inside a prefab"},
      {"missing prefab", R"({
  "objects": [
    { "name": "Root", "children": [
      { "prefab": "Ghost", "name": "Spooky" }
    ] }
  ]
})",
       "", "table.json", 4, "Root/Spooky", "prefab", "prefab \"Ghost\" not found"},
      {"prefab cycle", R"({
  "objects": [ { "prefab": "CycleA", "name": "Loop" } ]
})",
       "", "errors/prefabs/CycleB.json", 6, "Loop/CycleB/Again", "prefab",
       "prefab cycle: CycleA -> CycleB -> CycleA"},
      {"object without a name", R"({
  "objects": [
    { "name": "Root", "children": [ { "name": "Fine" }, { "tag": "Player" } ] }
  ]
})",
       "", "table.json", 3, "Root/<object 1>", "name", "missing"},
      {"name holding a slash", R"({ "objects": [ { "name": "A/B" } ] })", "", "table.json", 1,
       "<object 0>", "name", "cannot hold \"/\""},
      {"unknown object key", R"({ "objects": [ { "name": "A", "component": [] } ] })", "",
       "table.json", 1, "A", "component", "unknown key"},
      {"override on a missing child", R"({
  "objects": [
    { "prefab": "Panel", "name": "P",
      "set": { "Nope:LoaderProbe.count": 1 } }
  ]
})",
       "", "table.json", 4, "P", "Nope:LoaderProbe.count", "no child \"Nope\""},
      {"override of the wrong kind", R"({
  "objects": [
    { "prefab": "Panel", "name": "P",
      "set": { "Icon:LoaderProbe.count": [1] } }
  ]
})",
       "", "table.json", 4, "P/Icon", "Icon:LoaderProbe.count", "expected int"},
      {"override with a dangling reference", R"({
  "objects": [
    { "prefab": "Panel", "name": "P",
      "set": { "LoaderProbe.target": { "ref": "P/Gone" } } }
  ]
})",
       "", "table.json", 4, "P", "LoaderProbe.target", "no object at \"P/Gone\""},
      {"dot path in a scene's override", R"({
  "objects": [
    { "prefab": "Panel", "name": "P",
      "set": { "LoaderProbe.target": { "ref": "./Icon" } } }
  ]
})",
       "", "table.json", 4, "P", "LoaderProbe.target", "write the path from the scene root"},
      {"fault inside a prefab file", R"({
  "objects": [
    { "prefab": "BadField", "name": "Holder" }
  ]
})",
       "", "errors/prefabs/BadField.json", 8, "Holder/Inner", "LoaderProbe.count",
       "instanced at table.json:3"},
      {"prefab that is not JSON", R"({ "objects": [ { "prefab": "Broken" } ] })", "",
       "errors/prefabs/Broken.json", 6, "", "", "invalid JSON"},
      {"syntax error deep inside", R"({
  "objects": [
    { "name": "Root", "children": [
      { "tag": "x", "children": [ { "name": "Leaf", "transform": { "position": [0 0 0] } } ] }
    ] }
  ]
})",
       "", "table.json", 4, "Root/<object 0>/Leaf", "", "invalid JSON"},
      {"prefab with two roots", R"({ "objects": [ { "prefab": "TwoRoots" } ] })", "",
       "errors/prefabs/TwoRoots.json", 2, "", "objects", "exactly one root object"},
      {"transform of the wrong shape", R"({
  "objects": [ { "name": "A", "transform": { "scale": [1, 1] } } ]
})",
       "", "table.json", 2, "A", "transform.scale", "expected vector3"},
      {"file that is no scene", R"([ { "name": "A" } ])", "", "table.json", 1, "", "",
       "{\"objects\": [...]}"},
      {"required reference left out", R"({
  "objects": [
    { "name": "Root", "components": [ { "type": "LoaderTarget" },
      { "type": "LoaderNeedy", "target": "Root", "label": "x" } ] }
  ]
})",
       "", "table.json", 4, "Root", "LoaderNeedy.goal",
       "missing, and LoaderNeedy cannot work without it (a required field)"},
      {"required reference set to null", R"({
  "objects": [
    { "name": "Root", "components": [ { "type": "LoaderTarget" },
      { "type": "LoaderNeedy", "goal": "Root", "label": "x",
        "target": null } ] }
  ]
})",
       "", "table.json", 5, "Root", "LoaderNeedy.target", "null, and LoaderNeedy cannot work"},
      {"required value left out", R"({
  "objects": [
    { "name": "Root", "components": [ { "type": "LoaderTarget" },
      { "type": "LoaderNeedy", "goal": "Root", "target": "Root", "spare": 2 } ] }
  ]
})",
       "", "table.json", 4, "Root", "LoaderNeedy.label", "missing, and LoaderNeedy"},
      {"component needed beside another left out", R"({
  "objects": [
    { "name": "Root", "children": [
      { "name": "Lone", "components": [ { "type": "LoaderPartner" } ] } ] }
  ]
})",
       "", "table.json", 4, "Root/Lone", "LoaderPartner",
       "needs LoaderTarget on the same object, and it has none"},
      {"required field the prefab leaves to a scene that does not set it", R"({
  "objects": [
    { "prefab": "Needy", "name": "P" }
  ]
})",
       "", "prefabs/prefabs/Needy.json", 6, "P", "LoaderNeedy.goal",
       "missing, and LoaderNeedy cannot work without it (a required field) (in prefab \"Needy\" "
       "instanced at table.json:3)"},
  };
  // Both folders are needed: rows take faulty prefabs such as CycleA from the first and sound ones
  // such as Panel from the second. No row may name a missing prefab that either folder could
  // supply.
  SceneLoader loader({Fixture("errors"), Fixture("prefabs")});
  for (const Broken& c : cases) {
    SCOPED_TRACE(c.label);
    // Declared inside the loop so that one row's message cannot satisfy the checks of the next.
    std::string error;
    // Text rows are built under the name "Table" and report "table.json" as their file, which is
    // just a label here, since the content is passed in directly.
    std::unique_ptr<SceneContents> built =
        c.text ? loader.BuildFromText("Table", c.text, "table.json", &error)
               : loader.Build(c.scene, &error);
    EXPECT_EQ(built, nullptr);
    std::string where = std::string(c.file) + (c.line ? ":" + std::to_string(c.line) : "") + ":";
    EXPECT_NE(error.find(where), std::string::npos) << error;
    // An empty expectation skips the check; it does not demand that the message names no object.
    if (*c.object) {
      EXPECT_NE(error.find("object \"" + std::string(c.object) + "\""), std::string::npos) << error;
    }
    if (*c.field) {
      EXPECT_NE(error.find("field \"" + std::string(c.field) + "\""), std::string::npos) << error;
    }
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    // A message must fit on one line, even when it quotes a chain of prefabs or the place that
    // instanced one.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

// LoaderPartner is listed first, so its LoaderTarget does not exist yet when the loader reads it.
// A check made at that moment would refuse a valid object; it has to wait for the rest of the
// list.
TEST_F(SceneLoaderTest, AComponentNeededBesideAnotherMayStandBeforeOrAfterIt) {
  SceneLoader loader({Fixture("errors")});
  std::string error;
  EXPECT_NE(loader.BuildFromText("Table", R"({
  "objects": [ { "name": "Pair", "components": [
    { "type": "LoaderPartner" }, { "type": "LoaderTarget" } ] } ]
})",
                                 "table.json", &error),
            nullptr)
      << error;
}

// The same prefab fails in the fault table, where the scene sets nothing. Here the override
// supplies goal, so a required field has to be judged after overrides are applied.
TEST_F(SceneLoaderTest, ARequiredFieldMayComeFromTheSceneThatPlacesThePrefab) {
  SceneLoader loader({Fixture("prefabs")});
  std::string error;
  // A plain string works as a short form of { "ref": ... }. Since goal is a component field, "P"
  // resolves to the LoaderTarget on P, while the same kind of string in an object field gives the
  // object.
  auto scene = loader.BuildFromText("Table", R"({
  "objects": [
    { "prefab": "Needy", "name": "P", "set": { "LoaderNeedy.goal": "P" } }
  ]
})",
                                    "table.json", &error);
  ASSERT_NE(scene, nullptr) << error;
  GameObject* p = At(*scene, "P");
  auto* needy = p->GetComponent<LoaderNeedy>();
  EXPECT_EQ(needy->target, p);
  EXPECT_EQ(needy->goal, p->GetComponent<LoaderTarget>());
  EXPECT_EQ(needy->label, "from the prefab");
  // Built on its own for code to instance, the prefab leaves the rest to that code.
  std::unique_ptr<GameObject> lone = loader.BuildPrefab("Needy", &error);
  ASSERT_NE(lone, nullptr) << error;
  // The gap a scene build would refuse is allowed here and stays visible as null.
  EXPECT_EQ(lone->GetComponent<LoaderNeedy>()->goal, nullptr);
}

// The file is never opened, so the message has no line to point at and has to name the scene
// instead.
TEST_F(SceneLoaderTest, MissingSceneIsAnErrorNamingIt) {
  SceneLoader loader({Fixture("basic")});
  std::string error;
  EXPECT_EQ(loader.Build("Nowhere", &error), nullptr);
  EXPECT_NE(error.find("scene \"Nowhere\" not found"), std::string::npos) << error;
}

TEST_F(SceneLoaderTest, ComponentCodeThatThrowsFailsTheLoadOnly) {
  // No folders are needed, because the text refers to no prefab and no other file.
  SceneLoader loader({});
  std::string error;
  auto built = loader.BuildFromText(
      "Table",
      R"({ "objects": [ { "name": "A", "components": [{ "type": "LoaderThrower", "fuse": 1 }] } ] })",
      "table.json", &error);
  EXPECT_EQ(built, nullptr);
  // The exception is caught inside the build and reported like a fault in the file, with file,
  // line, object and field. If it escaped, it would end this test, and on a loading thread it
  // would end the process.
  EXPECT_NE(error.find("table.json:1: object \"A\": field \"LoaderThrower.fuse\""),
            std::string::npos)
      << error;
  EXPECT_NE(error.find("fuse lit"), std::string::npos) << error;
}

// ------------------------------------------------------------------ threads and the engine

TEST_F(SceneLoaderTest, BuildsOnABackgroundThread) {
  // One loader serves both threads, so building must not disturb state the other build is using.
  // Results and error strings are separate per thread, and SetUp has filled the type registry
  // before either starts.
  SceneLoader loader({Fixture("prefabs")});
  std::unique_ptr<SceneContents> first, second;
  std::string firstError, secondError;
  std::thread a([&] { first = loader.Build("Garage", &firstError); });
  std::thread b([&] { second = loader.Build("Garage", &secondError); });
  // Both joins come before the first ASSERT: a failed ASSERT returns at once, and destroying a
  // thread that is still joinable terminates the program. Joining also makes the results visible
  // to this thread.
  a.join();
  b.join();
  ASSERT_NE(first, nullptr) << firstError;
  ASSERT_NE(second, nullptr) << secondError;
  // Comparing within each scene shows that references did not cross over to the objects of the
  // other build.
  EXPECT_EQ(ProbeAt(*first, "Pointer")->target, At(*first, "Canvas/Specs2/Icon"));
  EXPECT_EQ(ProbeAt(*second, "Pointer")->target, At(*second, "Canvas/Specs2/Icon"));
}

TEST_F(SceneLoaderTest, LoadedSceneGoesLiveAndAFailedOneLeavesItRunning) {
  // The engine receives a plain pointer to the loader, so the loader is declared first and
  // destroyed last.
  SceneLoader loader({Fixture("errors"), Fixture("prefabs")});
  Engine engine;
  engine.SetSceneSource(&loader);
  std::string error;
  ASSERT_TRUE(engine.LoadSceneNow("Garage", &error)) << error;
  auto* pointer = engine.FindPath("Pointer")->GetComponent<LoaderProbe>();
  // Exactly one, so going live must neither skip Awake nor run it twice.
  EXPECT_EQ(pointer->awakened, 1);
  EXPECT_EQ(pointer->target, engine.FindPath("Canvas/Specs2/Icon"));
  // Specs2 is inactive: its components wait for their first activation.
  EXPECT_EQ(engine.FindPath("Canvas/Specs2")->GetComponent<LoaderProbe>()->awakened, 0);

  // The broken file has to be noticed before the running scene is given up, since the checks below
  // expect Garage to be still there.
  EXPECT_FALSE(engine.LoadSceneNow("Truncated", &error));
  EXPECT_NE(error.find("Truncated.json:4"), std::string::npos) << error;
  EXPECT_EQ(engine.sceneName(), "Garage");
  // The same address as before the failed load: the old component was kept, not destroyed and
  // built again.
  EXPECT_EQ(engine.FindPath("Pointer")->GetComponent<LoaderProbe>(), pointer);
}

}  // namespace
}  // namespace cw
