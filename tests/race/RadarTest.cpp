/*
 * Checks the radar by what it draws: a test places tagged cars and a radar in an empty engine,
 * runs a frame and reads the rectangles of the last GUI pass. The first tests cover the disc's
 * size and place, the next ones which cars get a dot and where it lands. The last fixture loads
 * the real tracks instead and runs them through the countdown before looking. Cars and radar
 * fields have to be in place before the first frame, because the radar starts on it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "packages/racepos/RaceTracker.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/FieldJson.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Label.h"
#include "race/RaceCarController.h"
#include "race/Radar.h"
#include "state/GameManager.h"
#include "state/ProgressKeys.h"
#include "support/GameTest.h"

namespace cw {
namespace {

// Each test gets its own engine, so objects and screen size do not carry over from one to the
// next.
class RadarTest : public test_support::GameTest {
 protected:
  // The yaw is in degrees about the vertical axis: 0 faces +z, 90 faces +x.
  GameObject* Car(const char* name, const char* tag, Vector3 position, float yaw = 0.0f) {
    GameObject* car = engine.CreateObject(name);
    car->SetTag(tag);
    car->transform().localPosition = position;
    car->transform().localRotation = math::Euler({0, yaw, 0});
    return car;
  }
  // The fields are set after AddComponent but before any frame runs, so the radar starts with
  // them. Disc and dot get different texture ids, which is how Blips() and Disc() tell the draws
  // apart.
  Radar* MakeRadar(radarLocationValues location = radarLocationValues::bottomLeft) {
    auto* radar = engine.CreateObject("Radar")->AddComponent<Radar>();
    radar->radarLocation = location;
    radar->radarBG = Asset{"texture/disc"};
    radar->blip = Asset{"texture/dot"};
    return radar;
  }
  // The dots of the last GUI pass, after the disc.
  std::vector<Rect> Blips(const std::string& texture = "texture/dot") {
    std::vector<Rect> out;
    for (const GuiDraw& d : engine.gui().lastPass())
      if (d.texture.id == texture) out.push_back(d.rect);
    return out;
  }
  // Also serves as a check: calling it fails the test when the disc was not drawn, even if the
  // result is ignored.
  Rect Disc() {
    for (const GuiDraw& d : engine.gui().lastPass())
      if (d.texture.id == "texture/disc") return d.rect;
    ADD_FAILURE() << "no radar disc drawn";
    return {};
  }

  Engine engine;
};

// ---- size and place

struct PlaceCase {
  // Sizes and centres are in pixels, with y growing downwards from the top of the screen.
  int width, height;
  radarLocationValues location;
  Vector2 centre;
  float size;
};

class RadarPlace : public RadarTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(RadarPlace, SizeIsAShareOfTheWidthAndTheCentreFollowsTheLocation) {
  const PlaceCase& c = GetParam();
  engine.SetScreenSize(c.width, c.height);
  Car("Player", "Player", {0, 0, 0});
  Radar* radar = MakeRadar(c.location);
  engine.Frame();
  EXPECT_FLOAT_EQ(radar->mapWidth, c.size);
  EXPECT_FLOAT_EQ(radar->mapHeight, c.size);
  EXPECT_FLOAT_EQ(radar->mapCenter().x, c.centre.x);
  EXPECT_FLOAT_EQ(radar->mapCenter().y, c.centre.y);
  Rect disc = Disc();
  // The disc is drawn from its corner, half its size left of and above the centre.
  EXPECT_FLOAT_EQ(disc.x, c.centre.x - c.size / 2);
  EXPECT_FLOAT_EQ(disc.y, c.centre.y - c.size / 2);
  EXPECT_FLOAT_EQ(disc.width, c.size);
  EXPECT_FLOAT_EQ(disc.height, c.size);
}

using L = radarLocationValues;
// Edge locations sit half a disc inside the screen: 1280 - 106 = 1174 at the right, 800 - 106 =
// 694 at the bottom. For the odd sizes, 1366 x 15 % + 20 = 224.9 is kept as it is, while half of
// 767 becomes 383.
INSTANTIATE_TEST_SUITE_P(
    Screens, RadarPlace,
    ::testing::Values(
        // 1280 wide: 15 % is 192 pixels, 212 with the margin; a half is 106.
        PlaceCase{1280, 800, L::topLeft, {106, 106}, 212},
        PlaceCase{1280, 800, L::topCenter, {640, 106}, 212},
        PlaceCase{1280, 800, L::topRight, {1174, 106}, 212},
        PlaceCase{1280, 800, L::middleLeft, {106, 400}, 212},
        PlaceCase{1280, 800, L::middleCenter, {640, 400}, 212},
        PlaceCase{1280, 800, L::middleRight, {1174, 400}, 212},
        PlaceCase{1280, 800, L::bottomLeft, {106, 694}, 212},
        PlaceCase{1280, 800, L::bottomCenter, {640, 694}, 212},
        PlaceCase{1280, 800, L::bottomRight, {1174, 694}, 212},
        // The share of an odd product keeps its fraction; the screen's halves do not.
        PlaceCase{1366, 767, L::middleCenter, {683, 383}, 224.9f},
        PlaceCase{1281, 801, L::bottomRight, {1281 - 106.075f, 801 - 106.075f}, 212.15f}));

TEST_F(RadarTest, ACustomCentreStandsWhateverTheScreen) {
  Car("Player", "Player", {0, 0, 0});
  Radar* radar = MakeRadar(radarLocationValues::custom);
  radar->mapCenterCustom = {100, 100};
  for (Vector2 screen : {Vector2(1280, 800), Vector2(640, 480), Vector2(2400, 1080)}) {
    engine.SetScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
    // Called directly, before the radar has had a frame, so each screen size is tried without a
    // restart.
    radar->setMapLocation();
    EXPECT_EQ(radar->mapCenter(), Vector2(100, 100)) << screen.x;
  }
  engine.Frame();  // started on the last screen: 2400 x 15 % + 20 = 380 across
  Rect disc = Disc();
  // The left edge is at -90: a custom centre is not pushed back to keep the disc on the screen.
  EXPECT_FLOAT_EQ(disc.x, 100 - 190);
  EXPECT_FLOAT_EQ(disc.width, 380);
}

TEST_F(RadarTest, ALocationOutsideTheListLeavesTheCentreWhereItWas) {
  Car("Player", "Player", {0, 0, 0});
  Radar* radar = MakeRadar(radarLocationValues::topRight);
  engine.Frame();
  // The first frame has already placed the centre at the top right. An unknown value must match no
  // location and so leave that centre alone.
  radar->radarLocation = static_cast<radarLocationValues>(42);
  radar->setMapLocation();
  EXPECT_EQ(radar->mapCenter(), Vector2(1174, 106));
}

TEST_F(RadarTest, SceneFilesNameTheLocation) {
  // No asset folders are needed, as the scene comes from the text below.
  SceneLoader loader{{}};
  std::string error;
  auto contents = loader.BuildFromText("Radar", R"({"objects": [
    {"name": "Radar", "components": [{"type": "Radar", "radarLocation": "custom",
      "mapCenterCustom": [100, 100]}]},
    {"name": "Top", "components": [{"type": "Radar", "radarLocation": "topCenter"}]},
    {"name": "Default", "components": [{"type": "Radar"}]}
  ]})",
                                       "radar.json", &error);
  // Has to be fatal, because the contents are moved into the engine next.
  ASSERT_TRUE(contents) << error;
  engine.SwitchTo(std::move(contents));
  // The location is read back through the registered field, so the test covers the names in both
  // directions: text to value on loading, value to text here. The object that omits the field
  // shows the default.
  const FieldInfo* field = TypeRegistry::Find("Radar")->FindField("radarLocation");
  ASSERT_NE(field, nullptr);
  struct Case {
    const char* object;
    const char* location;
  };
  for (Case c : {Case{"Radar", "custom"}, Case{"Top", "topCenter"}, Case{"Default", "bottomLeft"}})
    EXPECT_EQ(FieldToJson(*field, engine.Find(c.object)->GetComponent<Radar>()), c.location);
  // Every other field with its default.
  auto* fresh = engine.Find("Default")->GetComponent<Radar>();
  EXPECT_FLOAT_EQ(fresh->mapScale, 0.3f);
  EXPECT_EQ(fresh->mapSizePercent, 15);
  EXPECT_EQ(fresh->enemyTag, "Enemy");
  EXPECT_FLOAT_EQ(fresh->native_width, 1280);
  EXPECT_FLOAT_EQ(fresh->native_height, 800);
}

// ---- the dots

TEST_F(RadarTest, ARivalOnThePlayersSpotIsDrawnAtTheCentreRaisedTenPixels) {
  // The odd heading must not matter, since a rival at distance zero has no direction to turn.
  Car("Player", "Player", {30, 2, -40}, 123);
  Car("Rival", "Enemy", {30, 2, -40});
  Radar* radar = MakeRadar();
  engine.Frame();
  std::vector<Rect> blips = Blips();
  ASSERT_EQ(blips.size(), 1u);
  // It is the dot's corner, not its middle, that lies on the centre, so no half width of 4 is
  // taken off.
  EXPECT_FLOAT_EQ(blips[0].x, radar->mapCenter().x);
  EXPECT_FLOAT_EQ(blips[0].y, radar->mapCenter().y - 10);
  EXPECT_FLOAT_EQ(blips[0].width, 8);
  EXPECT_FLOAT_EQ(blips[0].height, 8);
}

// Range: half the radar across over the scale, 106 / 0.3 world units on a 1280-wide screen;
// the distance counts the height.
TEST_F(RadarTest, ARivalExactlyAtRangeIsDrawnAndFartherIsNot) {
  Car("Player", "Player", {0, 0, 0});
  GameObject* rival = Car("Rival", "Enemy", {0, 0, 0});
  Radar* radar = MakeRadar();
  engine.Frame();
  // Taken from the radar after its first frame, when mapWidth has been worked out: 212 x 0.5 / 0.3
  // is about 353.3.
  float range = radar->mapWidth * 0.5f / radar->mapScale;
  struct Case {
    const char* what;
    Vector3 at;
    bool drawn;
  };
  // The limit itself still counts as in range. The last case is 200 away on the ground, but with
  // 300 of height the distance is about 360.6, which is too far.
  const Case cases[] = {
      {"ahead at range", {0, 0, range}, true},
      {"ahead 0.001 farther", {0, 0, range + 0.001f}, false},
      {"to the side at range", {-range, 0, 0}, true},
      {"above at range", {0, range, 0}, true},
      {"near on the ground but high up", {0, 300, 200}, false},
  };
  for (const Case& c : cases) {
    rival->transform().localPosition = c.at;
    engine.Frame();
    EXPECT_EQ(Blips().size(), c.drawn ? 1u : 0u) << c.what;
  }
  // Drawn at its full distance, height included: 50 units straight ahead and up.
  rival->transform().localPosition = {0, 30, 40};
  engine.Frame();
  // The distance is 50 from 30 up and 40 ahead, which gives 15 pixels at scale 0.3. With the raise
  // of 10 the dot sits 25 above the centre; the ground distance alone would give 22.
  ASSERT_EQ(Blips().size(), 1u);
  EXPECT_NEAR(Blips()[0].x, radar->mapCenter().x, 1e-3f);
  EXPECT_NEAR(Blips()[0].y, radar->mapCenter().y - 0.3f * 50 - 10, 1e-3f);
}

// One rival seen from a car at a given heading. At scale 0.3 a rival 100 units away lies 30 pixels
// from the centre, and "up" is a negative y.
struct DirectionCase {
  const char* what;
  float yaw;
  Vector3 rival;   // the player stands at the origin
  Vector2 offset;  // of the dot's corner from the radar's centre, before the raise
};

class RadarDirection : public RadarTest, public ::testing::WithParamInterface<DirectionCase> {};

// What lies ahead of the car is up on the radar, what lies to its right is right.
TEST_P(RadarDirection, TheDotTurnsWithThePlayersHeading) {
  const DirectionCase& c = GetParam();
  Car("Player", "Player", {0, 0, 0}, c.yaw);
  Car("Rival", "Enemy", c.rival);
  Radar* radar = MakeRadar();
  engine.Frame();
  std::vector<Rect> blips = Blips();
  ASSERT_EQ(blips.size(), 1u);
  EXPECT_NEAR(blips[0].x - radar->mapCenter().x, c.offset.x, 1e-3f);
  // The raise is taken out here, so the table can hold plain offsets that mirror each other ahead
  // and behind.
  EXPECT_NEAR(blips[0].y - (radar->mapCenter().y - 10), c.offset.y, 1e-3f);
}

// The turned cases separate the car's heading from the world's axes: the rival at +x is to the
// right at yaw 0, but straight ahead at yaw 90.
INSTANTIATE_TEST_SUITE_P(
    Headings, RadarDirection,
    ::testing::Values(DirectionCase{"ahead", 0, {0, 0, 100}, {0, -30}},
                      DirectionCase{"right", 0, {100, 0, 0}, {30, 0}},
                      DirectionCase{"behind", 0, {0, 0, -100}, {0, 30}},
                      DirectionCase{"left", 0, {-100, 0, 0}, {-30, 0}},
                      DirectionCase{"ahead of a car facing +x", 90, {100, 0, 0}, {0, -30}},
                      DirectionCase{"left of a car facing +x", 90, {0, 0, 100}, {-30, 0}},
                      DirectionCase{"ahead of a car facing -z", 180, {0, 0, -100}, {0, -30}}));

TEST_F(RadarTest, OnlyActiveCarsWithTheRadarsTagAreDotted) {
  Car("Player", "Player", {0, 0, 0});
  Car("Rival", "Enemy", {0, 0, 20});
  GameObject* parked = Car("Parked", "Enemy", {0, 0, 40});
  // Carries the right tag and is well within range, so being inactive is all that can keep it off
  // the radar.
  parked->SetActive(false);
  Car("Police", "Police", {20, 0, 0});
  Radar* radar = MakeRadar();
  engine.Frame();
  EXPECT_EQ(Blips().size(), 1u);
  // Changing the tag on a running radar must show on the next frame, so the cars cannot be looked
  // up once at the start and kept. The police car, 20 units to the right, lands 6 pixels right of
  // the centre.
  radar->enemyTag = "Police";
  engine.Frame();
  std::vector<Rect> blips = Blips();
  ASSERT_EQ(blips.size(), 1u);
  EXPECT_GT(blips[0].x, radar->mapCenter().x) << "the police car to the right";
}

TEST_F(RadarTest, WithoutAPlayerTheDiscIsDrawnAloneAndTheStartSaysSo) {
  Car("Rival", "Enemy", {0, 0, 20});
  // Marks the place in the log, so that lines written before this test's radar existed are not
  // counted.
  std::size_t since = Log::NextLineNumber();
  MakeRadar();
  // Two frames but one message expected: the complaint belongs to the start and must not repeat
  // with each frame.
  engine.RunFrames(2);
  EXPECT_EQ(Log::Count("no object tagged Player", since), 1u);
  EXPECT_TRUE(Blips().empty());
  Disc();
}

// ---- on a track

class RadarOnTrackTest : public RadarTest {
 protected:
  // Scene source and physics have to be in place before a test loads a track. The stored key makes
  // this a later race, without the help screen.
  void SetUp() override {
    RadarTest::SetUp();
    engine.SetSceneSource(&loader);
    PhysicsWorld::Install(engine);
    Prefs::SetString(ProgressKeys::InstructionShown, ProgressKeys::Done);  // a later race
  }
  // Through the intro flight and the countdown, until the player's car has control: the HUD
  // the radar is part of comes up during the countdown.
  void RunToTheGo() {
    // One frame lets the car start and be held; only then does the wait for control mean anything.
    engine.Frame();
    auto* car = engine.FindWithTag("Player")->GetComponent<RaceCarController>();
    ASSERT_FALSE(car->canControl) << "the start holds the car until the go step";
    // 1200 frames are 20 s at 60 frames a second, so a countdown that never ends fails the
    // assertion below instead of looping for good.
    for (int frame = 0; frame < 1200 && !car->canControl; ++frame) engine.Frame();
    ASSERT_TRUE(car->canControl);
  }
  SceneLoader loader{{CW_BUILTIN_ASSETS}};
};

TEST_F(RadarOnTrackTest, EveryTrackHasTheRadarBottomLeftAcrossAShareOfTheScreen) {
  // One engine loads the four tracks in turn, so each radar must find the player of its own scene
  // and not one from the track before.
  for (const char* scene : {"Track1", "NewLevel", "Dunes", "Level"}) {
    SCOPED_TRACE(scene);
    ASSERT_TRUE(engine.LoadSceneNow(scene));
    // A fatal failure inside the helper only leaves the helper, so the caller has to check for it
    // and stop too.
    ASSERT_NO_FATAL_FAILURE(RunToTheGo());
    GameObject* object = engine.FindPath("Canvas/TopBar/Radar");
    ASSERT_NE(object, nullptr);
    auto* radar = object->GetComponent<Radar>();
    ASSERT_NE(radar, nullptr);
    EXPECT_EQ(radar->centerObject, engine.FindWithTag("Player"));
    EXPECT_EQ(radar->radarLocation, radarLocationValues::bottomLeft);
    // The screen is left at its default size, so these are the figures of the 1280 x 800 bottom
    // left case.
    EXPECT_FLOAT_EQ(radar->mapWidth, 212);
    EXPECT_EQ(radar->mapCenter(), Vector2(106, 694));
    EXPECT_FALSE(radar->radarBG.empty());
    EXPECT_FALSE(radar->blip.empty());
  }
}

// A time trial ranks the player alone: a rival on the track that drives away ahead does not
// change the "1", while the radar still dots it, for it is an active car tagged "Enemy".
TEST_F(RadarOnTrackTest, InATimeTrialThePlayerAloneIsRankedAndLeads) {
  // Set before the load, because the mode decides whether the track brings a rival.
  GameManager::GameType = GameManager::kTimeTrial;
  ASSERT_TRUE(engine.LoadSceneNow("Track1"));
  // A time trial brings no rival of its own: one is put on the grid before anything starts.
  ASSERT_NE(engine.FindPath("RivalCars/SpeedBolt"), nullptr);
  // Switched on before the first frame, so the rival goes through the countdown like a regular
  // starter.
  engine.FindPath("RivalCars/SpeedBolt")->SetActive(true);
  ASSERT_NO_FATAL_FAILURE(RunToTheGo());
  auto* tracker = engine.FindPath("RacePositions")->GetComponent<RaceTracker>();
  auto* position = engine.FindPath("Canvas/TopBar/Position")->GetComponent<Label>();
  auto* radar = engine.FindPath("Canvas/TopBar/Radar")->GetComponent<Radar>();
  GameObject* rival = engine.FindWithTag("Enemy");
  for (int second = 0; second < 8; ++second) {
    engine.RunFor(1.0);
    // Checked every second, so that a rival joining the ranking later in the race is caught as
    // well.
    ASSERT_EQ(tracker->cars.size(), 1u);
    EXPECT_EQ(position->text, "1") << "after " << second + 1 << " s";
  }
  float apart = glm::distance(rival->transform().position(),
                              engine.FindWithTag("Player")->transform().position());
  // Driven off, but still within the radar's 353 units.
  ASSERT_GT(apart, 40.0f);
  // Both limits guard the dot check below: the rival must have moved well away, yet still be near
  // enough to be drawn.
  ASSERT_LT(apart, radar->mapWidth * 0.5f / radar->mapScale);
  // The track's radar has its own dot texture, so its id is passed instead of the default used
  // with MakeRadar().
  EXPECT_EQ(Blips(radar->blip.id).size(), 1u);
  // With the rival parked the dot must vanish on the next frame, which shows that the single dot
  // was the rival's.
  rival->SetActive(false);
  engine.Frame();
  EXPECT_TRUE(Blips(radar->blip.id).empty());
}

}  // namespace
}  // namespace cw
