/*
 * Builds small scenes from JSON text, lets the TrackBuilder in them lay out a track, and checks
 * the objects that result. The fixture turns the edited text of one scene into contents through
 * the loader, hands them to the engine and keeps a pointer to the live builder. The tests then
 * find the built pieces by path and measure them against the centre line, the track data and the
 * components that were handed lists of them. Component types must be registered before any text
 * naming them is loaded. Other tests feed in bad tracks, too many builders or a repeated build,
 * and check errors, limits and determinism.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "packages/racepos/CarLaps.h"
#include "packages/racepos/CarPosition.h"
#include "packages/racepos/PositionSensor.h"
#include "packages/racepos/RaceTracker.h"
#include "packages/track/CentreLine.h"
#include "packages/track/TrackBuilder.h"
#include "packages/track/TrackData.h"
#include "packages/track/TrackPackage.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/Camera.h"
#include "platform/components/Light.h"
#include "platform/components/MeshCollider.h"
#include "platform/components/MeshRenderer.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineComponents.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/MeshBuilder.h"
#include "platform/scene/SceneLoader.h"
#include "support/TempFolder.h"

namespace cw {
namespace {

const std::string kFolder = std::string(CW_TEST_FIXTURES) + "/tracks/package";
// The game's own tracks: data only, read through the package like any other track file.
const std::string kBuiltIn = std::string(CW_TEST_FIXTURES) + "/../../assets";

// A file that cannot be opened gives an empty string and no error here, so a wrong path shows up
// later, when the text is searched or parsed.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Length in the ground plane: y is dropped, so a difference in height between two points adds
// nothing to the distance.
float Flat(Vector3 v) {
  return glm::length(Vector2(v.x, v.z));
}

// Stand-ins for what a game hands the built pieces to: a keeper of the pickups, a pickup that
// points back at it, and a counter of the checkpoints.
class Keeper : public Component {
 public:
  // Filled from outside through the reflected name "items", which a scene's hand-over has to spell
  // exactly. The pointers are borrowed from the scene and not owned.
  std::vector<GameObject*> items;
  static void Reflect(TypeBuilder<Keeper>& t) { t.Field("items", &Keeper::items); }
};

// Holds one reference of each kind a prefab instance has to get right: `keeper` leads out to an
// object of the scene, `shine` to a child inside the same instance.
class Probe : public Component {
 public:
  Keeper* keeper = nullptr;
  GameObject* shine = nullptr;
  static void Reflect(TypeBuilder<Probe>& t) {
    t.Field("keeper", &Probe::keeper).Field("shine", &Probe::shine);
  }
};

// What a game's sensor-row prefab does: numbers the row's posts by the row's name and hands
// them to the tracker the row was built under.
class Row : public Component {
 public:
  // The row must already have its numeric name and its parent when it awakes: std::stof throws on
  // a name that does not start with a number, and the tracker is looked up on the parent.
  void Awake() override {
    auto* tracker = gameObject()->parent()->GetComponent<RaceTracker>();
    for (const auto& post : gameObject()->children()) {
      auto* sensor = post->GetComponent<PositionSensor>();
      float number = std::stof(gameObject()->name());
      sensor->thisPosition = number;
      // No wrapping is done at the ends of the ring: in a ring of eight, row 1 gets 0 as its last
      // position and row 8 gets 9 as its next.
      sensor->lastPosition = number - 1.0f;
      sensor->nextPosition = number + 1.0f;
      tracker->AddSensor(sensor);
    }
  }
};

class GateCounter : public Component {
 public:
  std::vector<GameObject*> gates;
  static void Reflect(TypeBuilder<GateCounter>& t) { t.Field("gates", &GateCounter::gates); }
};

// Objects below `root` and the components on them, `root` itself left out.
Component::Builds Below(const GameObject& root) {
  // Adds up depth first: each child counts as one object plus whatever lies below it. A root with
  // one child of two components, which itself has a child of one component, gives 2 objects and 3
  // components.
  Component::Builds found;
  for (const auto& child : root.children()) {
    Component::Builds inner = Below(*child);
    found.objects += 1 + inner.objects;
    found.components += child->components().size() + inner.components;
  }
  return found;
}

class TrackBuilderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterEngineComponents();
    RegisterTrackPackage();
    TypeRegistry::Add<Keeper>("TrackTestKeeper");
    TypeRegistry::Add<Probe>("TrackTestProbe");
    TypeRegistry::Add<GateCounter>("TrackTestGateCounter");
    TypeRegistry::Add<Row>("TrackTestRow");
  }
  // The engine is given the loader's address, not a copy. Tests that need other folders set a
  // loader of their own over this one.
  void SetUp() override { engine.SetSceneSource(&loader); }

  // The fixture scene, with `from` replaced by `to` in its text.
  bool LoadSquare(const std::string& from = "", const std::string& to = "") {
    std::string text = ReadFile(kFolder + "/scenes/Square.json");
    // The first match is replaced and no other. If `from` does not occur in the text, find returns
    // npos and replace throws, so a changed fixture cannot silently turn an edited case into the
    // plain one.
    if (!from.empty()) text.replace(text.find(from), from.size(), to);
    std::string error;
    auto contents = loader.BuildFromText("Square", text, "Square.json", &error);
    // EXPECT and an early return stand in for ASSERT, which GoogleTest allows only in functions
    // returning void. Callers wrap the bool in ASSERT_TRUE to stop there.
    EXPECT_TRUE(contents) << error;
    if (!contents) return false;
    engine.SwitchTo(std::move(contents));
    // Fetched after the switch, because the component belongs to the contents that have just
    // become the running scene.
    builder = engine.FindPath("Track")->GetComponent<TrackBuilder>();
    return builder && builder->built();
  }
  bool LoadHairpin() { return LoadSquare("\"track\": \"Square\"", "\"track\": \"Hairpin\""); }

  // Keeps the order of the children, which the tests rely on for driving order, grid order and
  // comparison with handed-over lists. The path must exist, as the result of FindPath is used
  // unchecked.
  std::vector<GameObject*> ChildrenOf(const std::string& path) {
    std::vector<GameObject*> out;
    for (const auto& c : engine.FindPath(path)->children()) out.push_back(c.get());
    return out;
  }

  // How far `p` lies ahead of the start line along the racing direction.
  float AheadOfStart(Vector3 p) const {
    // DistanceAt turns a fraction of a lap, counted from the start line, into a distance along the
    // centre line. The offset from there is projected on the direction at the line, so points
    // behind give negative values, and on a bend the result is less than the distance driven.
    float d = builder->DistanceAt(0.0f);
    return glm::dot(p - builder->line()->PointAt(d), builder->line()->DirectionAt(d));
  }

  // Declared ahead of the engine, so it is destroyed after the engine that was given its address.
  SceneLoader loader{{kFolder}};
  Engine engine;
  // Points into the scene LoadSquare loaded last. A test that switches scenes itself has to fetch
  // it again.
  TrackBuilder* builder = nullptr;
};

TEST_F(TrackBuilderTest, TheRoadCollidesWhereItIsDrawn) {
  ASSERT_TRUE(LoadSquare());
  GameObject* road = engine.FindPath("Track/Road");
  MeshData drawn = BuildMesh(road->GetComponent<MeshRenderer>()->mesh.id);
  const std::vector<Vector3>& solid = road->GetComponent<MeshCollider>()->triangles();
  // The collider keeps three plain corners per triangle, while the mesh shares vertices through
  // indices. Equal counts let one loop walk both lists, and the positions must then match exactly,
  // not just within a tolerance.
  ASSERT_EQ(solid.size(), drawn.indices.size());
  ASSERT_FALSE(solid.empty());
  for (std::size_t i = 0; i < solid.size(); ++i)
    EXPECT_EQ(solid[i], drawn.vertices[drawn.indices[i]].position) << i;
}

TEST_F(TrackBuilderTest, WaypointsRingTheTrackInDrivingOrderFacingTheRacingDirection) {
  ASSERT_TRUE(LoadSquare());
  std::vector<GameObject*> ring = ChildrenOf("Track/WayPoint Container");
  ASSERT_GE(ring.size(), 8u);
  EXPECT_NEAR(AheadOfStart(ring.front()->transform().position()), 0.0f, 0.01f);
  // The modulo closes the ring, so the gap from the last waypoint back to the first is held to the
  // same limits. A dot product above 0.9 allows about 25 degrees between a waypoint's facing and
  // the way to the next one.
  for (std::size_t i = 0; i < ring.size(); ++i) {
    Vector3 here = ring[i]->transform().position();
    Vector3 next = ring[(i + 1) % ring.size()]->transform().position();
    EXPECT_LT(glm::distance(here, next), TrackBuilder::kWaypointSpacing * 1.2f) << i;
    EXPECT_GT(glm::dot(glm::normalize(next - here), ring[i]->transform().forward()), 0.9f) << i;
  }
}

TEST_F(TrackBuilderTest, ACarFollowingTheRoadPassesEveryRowAndFinishesItsLaps) {
  ASSERT_TRUE(LoadSquare());
  auto* tracker = engine.FindPath("RacePositions")->GetComponent<RaceTracker>();
  std::vector<GameObject*> rows = ChildrenOf("RacePositions");
  ASSERT_EQ(rows.size(), 8u);
  for (std::size_t k = 0; k < rows.size(); ++k) {
    EXPECT_EQ(rows[k]->name(), std::to_string(k + 1));
    EXPECT_EQ(rows[k]->tag(), "Sensor Row") << "an instance of the row prefab";
  }
  EXPECT_NEAR(AheadOfStart(rows.front()->transform().position()), 0.0f, 0.01f);

  GameObject* car = engine.FindPath("Cars/Car");
  // The car is registered by hand once the scene is up, so the rows have joined the tracker by
  // then.
  tracker->AddCar(car->GetComponent<CarPosition>());
  const CentreLine& line = *builder->line();
  // Along the right-hand edge of the road, where a row's middle post does not reach.
  float d = builder->DistanceAt(0.0f) - TrackBuilder::kGridBack;
  // The drive starts behind the line and ends 5 m past it after two full laps, which makes three
  // crossings of row 1: the start and the two lap ends. Each frame moves the car 1.5 m, and the
  // rows must catch the crossing between two such positions.
  for (; d < builder->DistanceAt(0.0f) + 2.0f * line.length() + 5.0f; d += 1.5f) {
    car->transform().SetPosition(line.PointAt(d) + line.RightAt(d) * 4.5f);
    engine.Frame();
  }
  EXPECT_TRUE(car->GetComponent<CarLaps>()->finished);
  // One pass for the crossing that starts the race, then eight rows for each of two laps: 17.
  EXPECT_EQ(car->GetComponent<CarPosition>()->sensorsPassed, 1 + 2 * 8);
  EXPECT_EQ(tracker->laps, 2);
}

TEST_F(TrackBuilderTest, TheGridHasASlotPerNameInRowsBehindTheLineAndPutsTheHoldersOnIt) {
  ASSERT_TRUE(LoadSquare());
  std::vector<GameObject*> slots = ChildrenOf("Track/Grid");
  ASSERT_EQ(slots.size(), 3u);
  // Named by the scene, "Slot k" where the name is left empty; tagged where a tag is given.
  EXPECT_EQ(slots[0]->name(), "Pole");
  EXPECT_EQ(slots[1]->name(), "Slot 2");
  EXPECT_EQ(slots[2]->name(), "Third");
  EXPECT_EQ(slots[0]->tag(), "Front Row");
  EXPECT_EQ(slots[1]->tag(), "Front Row");
  EXPECT_EQ(slots[2]->tag(), "Untagged");

  Transform& lead = engine.FindPath("Lead")->transform();
  Transform& chase = engine.FindPath("Chase")->transform();
  // Lead and Chase are objects of the scene, not of the track, so standing on the first two slots
  // shows that the builder moved them there.
  EXPECT_NEAR(glm::distance(lead.position(), slots[0]->transform().position()), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::distance(chase.position(), slots[1]->transform().position()), 0.0f, 1e-3f);
  Vector3 ahead = builder->line()->DirectionAt(builder->DistanceAt(0.0f));
  for (Transform* t : {&lead, &chase}) {
    // Behind the line by about the grid's distance; the road bends there, so not exactly.
    EXPECT_LT(AheadOfStart(t->position()), -0.8f * TrackBuilder::kGridBack);
    EXPECT_GT(AheadOfStart(t->position()), -1.1f * TrackBuilder::kGridBack);
    EXPECT_GT(glm::dot(t->forward(), ahead), 0.9f);
  }
  // Side by side, the first on the left.
  EXPECT_GT(Flat(lead.position() - chase.position()), 4.0f);
  // Lead minus chase points from chase to lead. A negative dot with lead's right-hand direction
  // therefore means lead stands on the left.
  EXPECT_LT(glm::dot(lead.position() - chase.position(), lead.right()), 0.0f);
  // The third starts the next row, behind the first.
  Vector3 third = slots[2]->transform().position();
  EXPECT_LT(AheadOfStart(third), AheadOfStart(lead.position()) - 0.8f * TrackBuilder::kGridRowGap);
  EXPECT_LT(Flat(third - lead.position()), TrackBuilder::kGridRowGap * 1.2f);
}

TEST_F(TrackBuilderTest, PickupsAndCheckpointsAreHandedToWhoKeepsThem) {
  ASSERT_TRUE(LoadSquare());
  auto* keeper = engine.FindPath("Keeper")->GetComponent<Keeper>();
  // No group named by the scene: the package's own name.
  EXPECT_EQ(keeper->items, ChildrenOf("Track/Pickups"));
  ASSERT_EQ(keeper->items.size(), 3u);
  for (std::size_t k = 0; k < keeper->items.size(); ++k) {
    GameObject* pickup = keeper->items[k];
    EXPECT_EQ(pickup->name(), "Pickup " + std::to_string(k));
    auto* probe = pickup->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->keeper, keeper);
    // Each instance must point at its own Shine child. A reference left on the prefab's child or
    // on another pickup's would fail here.
    EXPECT_EQ(probe->shine, pickup->FindChild("Shine"));
    // The prefab's own trigger is kept as it is.
    EXPECT_EQ(pickup->GetComponent<BoxCollider>()->size, Vector3(7.0f, 2.5f, 3.0f));
  }
  // The second pickup lies 2 m right of the middle, half a lap on.
  const CentreLine& line = *builder->line();
  // Half a lap is counted from the start line, not from the first point of the centre line, since
  // the two may differ.
  float half = builder->DistanceAt(0.5f);
  EXPECT_NEAR(glm::distance(keeper->items[1]->transform().position(),
                            line.PointAt(half) + line.RightAt(half) * 2.0f),
              0.0f, 0.01f);

  auto* counter = engine.FindPath("Cars/Car")->GetComponent<GateCounter>();
  EXPECT_EQ(counter->gates, ChildrenOf("Track/Checkpoints"));
  ASSERT_EQ(counter->gates.size(), 4u);
  // Each gate spans the road and both barrier distances, whatever size the prefab gave it.
  const TrackData& data = builder->data();
  // A road 10 m wide with barriers 1.5 m off each edge would need gates 13 m across.
  for (GameObject* gate : counter->gates)
    EXPECT_EQ(gate->GetComponent<BoxCollider>()->size.x, data.width + 2.0f * data.barrierDistance);
  EXPECT_NE(engine.FindPath("Track/Places/Zone A"), nullptr);
}

TEST_F(TrackBuilderTest, ThePickupsGroupIsTheScenesToName) {
  // The replacement repeats the pickupPrefab entry with its comma and adds the group name behind
  // it, which keeps the JSON valid.
  ASSERT_TRUE(LoadSquare("\"pickupPrefab\": \"Canister\",",
                         "\"pickupPrefab\": \"Canister\", \"pickupsGroup\": \"Bonus\","));
  EXPECT_EQ(engine.FindPath("Track/Pickups"), nullptr);
  EXPECT_EQ(engine.FindPath("Keeper")->GetComponent<Keeper>()->items, ChildrenOf("Track/Bonus"));
}

TEST_F(TrackBuilderTest, AHandOverToAFieldThatIsNotThereIsLoggedAndTheTrackStillBuilds) {
  // Taken before the load, so the count below sees just the lines this load writes.
  std::size_t since = Log::NextLineNumber();
  ASSERT_TRUE(LoadSquare("\"items\"", "\"item\""));
  EXPECT_TRUE(engine.FindPath("Keeper")->GetComponent<Keeper>()->items.empty());
  EXPECT_EQ(Log::Count("has no list of objects \"item\"", since), 1u);
  EXPECT_EQ(ChildrenOf("Track/Pickups").size(), 3u);
}

TEST_F(TrackBuilderTest, ATrackThatCannotBeReadFailsTheSceneLoadAndTheRunningSceneStays) {
  test_support::TempFolder folder("track-scenes");
  std::filesystem::create_directories(folder / "scenes");
  std::string square = ReadFile(kFolder + "/scenes/Square.json");
  struct Case {
    const char* track;
    const char* error;
  };
  // Writes one scene file per bad track into the temporary folder. The 8 characters replaced are
  // the word Square with its two quotes, at the first place it stands in the text.
  for (Case c : {Case{"Broken", "Broken.json:1:83: track: unknown key \"lpas\""},
                 Case{"Nowhere", "no track file for \"Nowhere\""}}) {
    std::string text = square;
    text.replace(text.find("\"Square\""), 8, std::string("\"") + c.track + "\"");
    std::ofstream(folder / "scenes" / (std::string(c.track) + ".json")) << text;
  }
  // The temporary folder supplies the bad scenes, and the fixture folder behind it the rest, such
  // as the Plain scene.
  SceneLoader withBadOnes({folder.str(), kFolder});
  engine.SetSceneSource(&withBadOnes);
  for (Case c : {Case{"Broken", "Broken.json:1:83: track: unknown key \"lpas\""},
                 Case{"Nowhere", "no track file for \"Nowhere\""}}) {
    // Each case starts from a freshly loaded Plain scene, so that a failed load has a running
    // scene to leave alone.
    ASSERT_TRUE(engine.LoadSceneNow("Plain"));
    std::string error;
    EXPECT_FALSE(engine.LoadSceneNow(c.track, &error)) << c.track;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    std::string field =
        std::string(c.track) + ".json:6: object \"Track\": field \"TrackBuilder.track\"";
    EXPECT_NE(error.find(field), std::string::npos) << "names the scene's field: " << error;
    EXPECT_EQ(engine.sceneName(), "Plain") << c.track;

    // Asked for in the middle of a run, in the background or at the end of the frame.
    std::size_t since = Log::NextLineNumber();
    const AsyncOperation* load = engine.LoadSceneAsync(c.track);
    // The cap of 600 frames ends the wait even if the load never completes, so the test fails
    // instead of hanging.
    for (int i = 0; i < 600 && !load->isDone(); ++i) engine.Frame();
    EXPECT_TRUE(load->failed()) << c.track;
    // LoadScene returns true although the track is bad, because it just queues the request. The
    // failure comes in the frame that follows.
    ASSERT_TRUE(engine.LoadScene(c.track));
    engine.Frame();
    // One message from the background load and one from the queued load. The direct LoadSceneNow
    // above failed before `since` was taken and is not counted.
    EXPECT_EQ(Log::Count(c.error, since), 2u) << c.track;
    EXPECT_EQ(engine.sceneName(), "Plain") << c.track;
    EXPECT_NE(engine.FindPath("Before"), nullptr);
  }
}

TEST_F(TrackBuilderTest, EveryBuiltInTrackBuildsWithThePackagesOwnNames) {
  SceneLoader both({kFolder, kBuiltIn});
  engine.SetSceneSource(&both);
  for (const char* name : {"Meadow", "Docks", "Dunes", "TestLoop"}) {
    // Only the track and its tracker: no prefab, no hand-over, no grid.
    std::string text = R"({ "objects": [
      { "name": "Track", "components": [ { "type": "TrackBuilder", "track": ")" +
                       std::string(name) + R"(",
        "tracker": { "ref": "RacePositions", "component": "RaceTracker" } } ] },
      { "name": "RacePositions", "components": [ { "type": "RaceTracker" } ] } ] })";
    std::size_t since = Log::NextLineNumber();
    std::string error;
    auto contents = both.BuildFromText(name, text, std::string(name) + ".json", &error);
    ASSERT_TRUE(contents) << name << ": " << error;
    engine.SwitchTo(std::move(contents));
    // The switch has replaced the scene of the previous track, so the builder is looked up anew
    // for each name.
    builder = engine.FindPath("Track")->GetComponent<TrackBuilder>();
    ASSERT_TRUE(builder->built()) << name;
    EXPECT_EQ(Log::Count("[error]", since), 0u) << name;
    const TrackData& data = builder->data();
    EXPECT_EQ(data.laps, 2) << name;
    EXPECT_EQ(ChildrenOf("Track/Pickups").size(), data.pickups.size()) << name;
    EXPECT_EQ(ChildrenOf("Track/Pickups").front()->name(), "Pickup 0") << name;
    EXPECT_EQ(ChildrenOf("Track/Checkpoints").size(), static_cast<std::size_t>(data.checkpoints));
    EXPECT_TRUE(ChildrenOf("Track/Grid").empty()) << name;
    EXPECT_FALSE(ChildrenOf("Track/Scenery").empty()) << name;
    EXPECT_GE(ChildrenOf("RacePositions").size(), 6u) << name;
    // What the loader counted against the scene's limits is no less than what was built.
    Component::Builds counted = builder->WillBuild();
    // The sensor rows hang under the tracker's object and not under the track, so both trees are
    // added up. Their roots are left out because they come from the scene text, not from the
    // builder.
    Component::Builds track = Below(*engine.FindPath("Track"));
    Component::Builds rows = Below(*engine.FindPath("RacePositions"));
    EXPECT_GE(counted.objects, track.objects + rows.objects) << name;
    EXPECT_GE(counted.components, track.components + rows.components) << name;
  }
}

TEST_F(TrackBuilderTest, AThousandBuildersInASmallFileAreRefusedBeforeAnythingIsBuilt) {
  std::string objects;
  for (int i = 0; i < 1000; ++i) {
    // Each builder goes on a line of its own. Inside an object no comma is followed by a newline,
    // so cutting at the first such pair further down leaves just T0.
    objects += std::string(i ? ",\n" : "") + R"({"name":"T)" + std::to_string(i) +
               R"(","components":[{"type":"TrackBuilder","track":"Square"}]})";
  }
  std::string error;
  auto contents =
      loader.BuildFromText("Many", "{\"objects\":[\n" + objects + "]}", "Many.json", &error);
  // The refusal comes from BuildFromText itself, before any contents exist that could be switched
  // to.
  EXPECT_EQ(contents, nullptr);
  // The first builder past the limit is named, at its line.
  EXPECT_NE(error.find("Many.json:"), std::string::npos) << error;
  EXPECT_NE(error.find("field \"TrackBuilder\": builds"), std::string::npos) << error;
  EXPECT_NE(error.find("more than 20000 objects"), std::string::npos) << error;
  // One of them is well inside the limits and builds.
  contents = loader.BuildFromText(
      "One", "{\"objects\":[" + objects.substr(0, objects.find(",\n")) + "]}", "One.json", &error);
  ASSERT_NE(contents, nullptr) << error;
  engine.SwitchTo(std::move(contents));
  EXPECT_TRUE(engine.FindPath("T0")->GetComponent<TrackBuilder>()->built());
}

TEST_F(TrackBuilderTest, SceneryKeepsOffTheRoadWhereTwoStretchesRunClose) {
  ASSERT_TRUE(LoadHairpin());
  const TrackData& data = builder->data();
  // Half the road's width plus the gap to the barrier, measured from the centre line: a 10 m road
  // with barriers 2 m off keeps scenery more than 7 m away. The distance is taken to the whole
  // line, so a piece set beside one stretch must clear the neighbouring stretch too.
  float keepOut = data.width * 0.5f + data.barrierDistance;
  std::vector<GameObject*> scenery = ChildrenOf("Track/Scenery");
  ASSERT_FALSE(scenery.empty());
  for (GameObject* thing : scenery)
    EXPECT_GT(builder->line()->DistanceTo(thing->transform().position()), keepOut) << thing->name();
}

TEST_F(TrackBuilderTest, TheStartLineIsWhereTheTrackSaysAndTheNightIsDark) {
  ASSERT_TRUE(LoadHairpin());
  // The line a quarter of the lap on: half-way up the first straight.
  EXPECT_NEAR(glm::distance(engine.FindPath("RacePositions/1")->transform().position(),
                            builder->line()->PointAt(0.25f * builder->line()->length())),
              0.0f, 0.01f);
  Camera* camera = engine.FindPath("Main Camera")->GetComponent<Camera>();
  // The three channels together stay below 0.3, an average under 0.1 each.
  EXPECT_LT(camera->clearColor.r + camera->clearColor.g + camera->clearColor.b, 0.3f);
  bool lit = false;
  // One lit lamp is enough: scenery without a Head child is passed over, and a Head without a
  // Light leaves the result as it was.
  for (GameObject* thing : ChildrenOf("Track/Scenery"))
    if (GameObject* head = thing->FindChild("Head")) lit |= head->GetComponent<Light>() != nullptr;
  EXPECT_TRUE(lit);
}

TEST_F(TrackBuilderTest, ATrackIsBuiltTheSameEveryTimeAndLeavesTheSharedRandomAlone) {
  // Both builds start from seed 99, and one number is drawn after each. Equal numbers mean the
  // shared generator stood at the same point after both.
  Random::InitState(99);
  ASSERT_TRUE(LoadHairpin());
  float drawn = Random::value();
  std::vector<Vector3> first;
  for (GameObject* thing : ChildrenOf("Track/Scenery"))
    first.push_back(thing->transform().position());

  // A second engine builds the track from scratch while the first still holds its scene, so the
  // two results share no objects.
  Engine again;
  again.SetSceneSource(&loader);
  Random::InitState(99);
  std::string error;
  std::string text = ReadFile(kFolder + "/scenes/Square.json");
  // The 17 characters are the whole key and value as the scene spells them, the same swap
  // LoadHairpin makes for the fixture's own engine.
  text.replace(text.find("\"track\": \"Square\""), 17, "\"track\": \"Hairpin\"");
  again.SwitchTo(loader.BuildFromText("Square", text, "Square.json", &error));
  EXPECT_EQ(Random::value(), drawn);
  std::vector<Vector3> second;
  for (const auto& thing : again.FindPath("Track/Scenery")->children())
    second.push_back(thing->transform().position());
  // Compares count, order and exact coordinates, so even a rounding difference between the two
  // builds would fail.
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace cw
