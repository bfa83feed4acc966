#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameRegistry.h"
#include "packages/racepos/CarLaps.h"
#include "packages/racepos/CarPosition.h"
#include "packages/racepos/PositionSensor.h"
#include "packages/racepos/RaceTracker.h"
#include "packages/track/CentreLine.h"
#include "packages/track/TrackBuilder.h"
#include "packages/track/TrackData.h"
#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SceneLoader.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/Camera.h"
#include "platform/components/Light.h"
#include "platform/components/MeshCollider.h"
#include "platform/components/MeshRenderer.h"
#include "platform/render/MeshBuilder.h"
#include "race/CarCheckpoint.h"
#include "race/CollectNos.h"
#include "race/NosManager.h"
#include "race/RaceRegistry.h"

namespace cw {
namespace {

const std::string kFolder = std::string(CW_TEST_FIXTURES) + "/tracks/builder";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

float Flat(Vector3 v) {
  return glm::length(Vector2(v.x, v.z));
}

// ---------------------------------------------------------------- the track file

struct BadTrack {
  const char* text;
  const char* error;
};

class BadTrackFile : public ::testing::TestWithParam<BadTrack> {};

TEST_P(BadTrackFile, IsRefusedWithTheReason) {
  TrackData data;
  std::string error;
  EXPECT_FALSE(TrackData::Parse(GetParam().text, &data, &error));
  EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BadTrackFile,
    ::testing::Values(
        BadTrack{R"({"centre": [[0,0,0],[0,0,9],[9,0,9]], "lpas": 2})", "unknown key \"lpas\""},
        BadTrack{R"({"centre": [[0,0,0],[0,0,9]]})", "at least three points"},
        BadTrack{R"({"centre": [[0,0,0],[0,0,9],[9,0]]})", "list of [x, y, z]"},
        BadTrack{R"({"centre": [[0,0,0],[0,0,9],[9,0,9]], "width": 0})", "\"width\""},
        BadTrack{R"({"centre": [[0,0,0],[0,0,9],[9,0,9]], "laps": 1.5})", "whole number"},
        BadTrack{R"({"centre": [[0,0,0],[0,0,9],[9,0,9]], "time": "dusk"})", "day or night"},
        BadTrack{R"({"centre": [[0,0,0],[0,0,9],[9,0,9]], "pickups": [{"at": 1.5}]})",
                 "share of the lap"},
        BadTrack{R"({"centre": [[0,0,0],[0,0,9],[9,0,9]], "places": [{"at": 0.5}]})",
                 "needs a \"name\""},
        BadTrack{R"({"centre": [[0,0,0],[0,0,9],[9,0,9]], "scenery": [{"kind": "castle"}]})",
                 "\"kind\" is one of"},
        BadTrack{R"({"centre": [[0,0,0],[0,0,9],[9,0,9]],)", "not valid JSON"}));

TEST(TrackData, EveryBuiltInTrackReads) {
  for (const char* name : {"Meadow", "Docks", "Dunes", "TestLoop"}) {
    TrackData data;
    std::string error;
    EXPECT_TRUE(TrackData::Parse(
        ReadFile(std::string(CW_BUILTIN_ASSETS) + "/tracks/" + name + ".json"), &data, &error))
        << name << ": " << error;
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
  const auto& p = line.points();
  for (std::size_t i = 0; i < p.size(); ++i)
    EXPECT_NEAR(glm::distance(p[i], p[(i + 1) % p.size()]), line.step(), 0.05f) << i;
  EXPECT_NEAR(glm::distance(line.PointAt(-1.0f), line.PointAt(line.length() - 1.0f)), 0.0f, 1e-3f);
  // Driven clockwise seen from above: at the top of the circle the road runs along +x and
  // its right is towards the centre.
  EXPECT_NEAR(line.DirectionAt(0.0f).x, 1.0f, 1e-3f);
  EXPECT_NEAR(line.RightAt(0.0f).z, -1.0f, 1e-3f);
}

// ---------------------------------------------------------------- the builder

class TrackBuilderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterEngineComponents();
    RegisterGameComponents();
    RegisterRaceComponents();
  }
  void SetUp() override { engine.SetSceneSource(&loader); }

  // The fixture scene, with `from` replaced by `to` in its text.
  bool LoadSquare(const std::string& from = "", const std::string& to = "") {
    std::string text = ReadFile(kFolder + "/scenes/Square.json");
    if (!from.empty()) text.replace(text.find(from), from.size(), to);
    std::string error;
    auto contents = loader.BuildFromText("Square", text, "Square.json", &error);
    EXPECT_TRUE(contents) << error;
    if (!contents) return false;
    engine.SwitchTo(std::move(contents));
    builder = engine.FindPath("Track")->GetComponent<TrackBuilder>();
    return builder && builder->built();
  }

  std::vector<GameObject*> ChildrenOf(const std::string& path) {
    std::vector<GameObject*> out;
    for (const auto& c : engine.FindPath(path)->children()) out.push_back(c.get());
    return out;
  }

  // How far `p` lies ahead of the start line along the racing direction.
  float AheadOfStart(Vector3 p) const {
    float d = builder->DistanceAt(0.0f);
    return glm::dot(p - builder->line()->PointAt(d), builder->line()->DirectionAt(d));
  }

  SceneLoader loader{{kFolder, CW_BUILTIN_ASSETS}};
  Engine engine;
  TrackBuilder* builder = nullptr;
};

TEST_F(TrackBuilderTest, TheRoadCollidesWhereItIsDrawn) {
  ASSERT_TRUE(LoadSquare());
  GameObject* road = engine.FindPath("Track/Road");
  MeshData drawn = BuildMesh(road->GetComponent<MeshRenderer>()->mesh.id);
  const std::vector<Vector3>& solid = road->GetComponent<MeshCollider>()->triangles();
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
  for (std::size_t k = 0; k < rows.size(); ++k) EXPECT_EQ(rows[k]->name(), std::to_string(k + 1));
  EXPECT_NEAR(AheadOfStart(rows.front()->transform().position()), 0.0f, 0.01f);

  GameObject* car = engine.FindPath("PlayerCars/Car");
  tracker->AddCar(car->GetComponent<CarPosition>());
  const CentreLine& line = *builder->line();
  // Along the right-hand edge of the road, where a row's middle post does not reach.
  float d = builder->DistanceAt(0.0f) - TrackBuilder::kGridBack;
  for (; d < builder->DistanceAt(0.0f) + 2.0f * line.length() + 5.0f; d += 1.5f) {
    car->transform().SetPosition(line.PointAt(d) + line.RightAt(d) * 4.5f);
    engine.Frame();
  }
  EXPECT_TRUE(car->GetComponent<CarLaps>()->finished);
  EXPECT_EQ(car->GetComponent<CarPosition>()->sensorsPassed, 1 + 2 * 8);
  EXPECT_EQ(tracker->laps, 2);
}

TEST_F(TrackBuilderTest, TheGridStandsBehindTheLineSideBySideFacingTheRace) {
  ASSERT_TRUE(LoadSquare());
  Transform& player = engine.FindPath("PlayerCars")->transform();
  Transform& rival = engine.FindPath("RivalCars")->transform();
  for (Transform* t : {&player, &rival}) {
    // Behind the line by about the grid's distance; the road bends there, so not exactly.
    EXPECT_LT(AheadOfStart(t->position()), -0.8f * TrackBuilder::kGridBack);
    EXPECT_GT(AheadOfStart(t->position()), -1.1f * TrackBuilder::kGridBack);
    EXPECT_GT(glm::dot(t->forward(), builder->line()->DirectionAt(builder->DistanceAt(0.0f))),
              0.9f);
  }
  EXPECT_GT(Flat(player.position() - rival.position()), 4.0f);
  EXPECT_LT(glm::dot(player.position() - rival.position(), player.right()), 0.0f);
}

TEST_F(TrackBuilderTest, PickupsAndCheckpointsAreHandedToWhoKeepsThem) {
  ASSERT_TRUE(LoadSquare());
  auto* manager = engine.FindPath("NosManager")->GetComponent<NosManager>();
  EXPECT_EQ(manager->nosChilds, ChildrenOf("Track/Nitro"));
  ASSERT_EQ(manager->nosChilds.size(), 3u);
  for (GameObject* pickup : manager->nosChilds) {
    auto* collect = pickup->GetComponent<CollectNos>();
    ASSERT_NE(collect, nullptr);
    EXPECT_EQ(collect->nosManager, manager);
    EXPECT_EQ(collect->myEffect, pickup->FindChild("Effect"));
  }
  // The second pickup lies 2 m right of the middle, half a lap on.
  const CentreLine& line = *builder->line();
  float half = builder->DistanceAt(0.5f);
  EXPECT_NEAR(glm::distance(manager->nosChilds[1]->transform().position(),
                            line.PointAt(half) + line.RightAt(half) * 2.0f),
              0.0f, 0.01f);

  auto* counter = engine.FindPath("PlayerCars/Car")->GetComponent<CarCheckpoint>();
  EXPECT_EQ(counter->checkPointArray, ChildrenOf("Track/Checkpoints"));
  EXPECT_EQ(counter->checkPointArray.size(), 4u);
  EXPECT_NE(engine.FindPath("Track/Places/Zone A"), nullptr);
}

TEST_F(TrackBuilderTest, AHandOverToAFieldThatIsNotThereIsLoggedAndTheTrackStillBuilds) {
  std::size_t since = Log::NextLineNumber();
  ASSERT_TRUE(LoadSquare("\"nosChilds\"", "\"nosChild\""));
  EXPECT_TRUE(engine.FindPath("NosManager")->GetComponent<NosManager>()->nosChilds.empty());
  EXPECT_EQ(Log::Count("has no list of objects \"nosChild\"", since), 1u);
  EXPECT_EQ(ChildrenOf("Track/Nitro").size(), 3u);
}

TEST_F(TrackBuilderTest, ATrackThatCannotBeReadBuildsNothing) {
  for (const char* track : {"Broken", "Nowhere"}) {
    std::size_t since = Log::NextLineNumber();
    LoadSquare("\"track\": \"Square\"", std::string("\"track\": \"") + track + "\"");
    EXPECT_FALSE(builder->built()) << track;
    EXPECT_TRUE(engine.FindPath("Track")->children().empty()) << track;
    EXPECT_EQ(Log::Count(track == std::string("Broken") ? "unknown key \"lpas\"" : "no track file",
                         since),
              1u);
  }
}

class HairpinTest : public TrackBuilderTest {
 protected:
  void SetUp() override {
    TrackBuilderTest::SetUp();
    ASSERT_TRUE(LoadSquare("\"track\": \"Square\"", "\"track\": \"Hairpin\""));
  }
};

TEST_F(HairpinTest, SceneryKeepsOffTheRoadWhereTwoStretchesRunClose) {
  const TrackData& data = builder->data();
  float keepOut = data.width * 0.5f + data.barrierDistance;
  std::vector<GameObject*> scenery = ChildrenOf("Track/Scenery");
  ASSERT_FALSE(scenery.empty());
  for (GameObject* thing : scenery)
    EXPECT_GT(builder->line()->DistanceTo(thing->transform().position()), keepOut) << thing->name();
}

TEST_F(HairpinTest, TheStartLineIsWhereTheTrackSaysAndTheNightIsDark) {
  // The line a quarter of the lap on: half-way up the first straight.
  EXPECT_NEAR(glm::distance(engine.FindPath("RacePositions/1")->transform().position(),
                            builder->line()->PointAt(0.25f * builder->line()->length())),
              0.0f, 0.01f);
  Camera* camera = engine.FindPath("Main Camera")->GetComponent<Camera>();
  EXPECT_LT(camera->clearColor.r + camera->clearColor.g + camera->clearColor.b, 0.3f);
  bool lit = false;
  for (GameObject* thing : ChildrenOf("Track/Scenery"))
    if (GameObject* head = thing->FindChild("Head")) lit |= head->GetComponent<Light>() != nullptr;
  EXPECT_TRUE(lit);
}

TEST_F(TrackBuilderTest, ATrackIsBuiltTheSameEveryTimeAndLeavesTheSharedRandomAlone) {
  Random::InitState(99);
  ASSERT_TRUE(LoadSquare("\"track\": \"Square\"", "\"track\": \"Hairpin\""));
  float drawn = Random::value();
  std::vector<Vector3> first;
  for (GameObject* thing : ChildrenOf("Track/Scenery"))
    first.push_back(thing->transform().position());

  Engine again;
  again.SetSceneSource(&loader);
  Random::InitState(99);
  std::string error;
  std::string text = ReadFile(kFolder + "/scenes/Square.json");
  text.replace(text.find("\"track\": \"Square\""), 17, "\"track\": \"Hairpin\"");
  again.SwitchTo(loader.BuildFromText("Square", text, "Square.json", &error));
  EXPECT_EQ(Random::value(), drawn);
  std::vector<Vector3> second;
  for (const auto& thing : again.FindPath("Track/Scenery")->children())
    second.push_back(thing->transform().position());
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace cw
