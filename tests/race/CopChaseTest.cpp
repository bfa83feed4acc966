/*
 * Plays the police side of a race without physics: the manager that brings out groups and zones
 * lap by lap, the zones that message it, contact reports, the menu toggle and the police cars.
 * Tests set GameManager::isCop, call LoadTrack, then change the lap label, send messages or call
 * trigger and collision handlers by hand, and look at active flags, surviving objects and radio
 * clips. The fixtures for zones and police cars build on the manager's fixture. Reading the radio
 * uses up what was heard, so the order of Radio() calls matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "packages/vehicle/VehicleController.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/components/AudioSource.h"
#include "platform/components/BoxCollider.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toggle.h"
#include "race/CollisionCheck.h"
#include "race/CopCar.h"
#include "race/EnableCopMode.h"
#include "race/EnableCops.h"
#include "race/ResetChild.h"
#include "race/msgToCopManager.h"
#include "state/GameManager.h"
#include "state/MessageNames.h"
#include "support/GameTest.h"

namespace cw {
namespace {

// Stands where a rival car's root would be: counts the "Collided" reports it is sent.
class CollidedProbe : public Component {
 public:
  int heard = 0;
  void Collided() { ++heard; }
  // Binds the message name to the method, which is how a message sent to the object reaches the
  // counter.
  static void Reflect(TypeBuilder<CollidedProbe>& t) {
    t.Message(msg::Collided, &CollidedProbe::Collided);
  }
};

const Asset kChatterA{"audio/police-chatter-1"};
const Asset kChatterB{"audio/police-chatter-2"};
const Asset kLow{"audio/police-low-roadblock"};
const Asset kBlock{"audio/police-roadblock"};
const Asset kSecond{"audio/police-second-call"};

// A track's cop manager with two police groups and two zones for each of three sets, every
// group and zone inactive as a scene has them; the lap display starts at "1/2".
class CopChaseTest : public test_support::GameTest {
 protected:
  static void SetUpTestSuite() {
    GameTest::SetUpTestSuite();
    // The registry is shared by the process and this runs again for the fixtures derived from this
    // one, so the name is added only if it is not there yet.
    if (!TypeRegistry::Find("CollidedProbe")) TypeRegistry::Add<CollidedProbe>("CollidedProbe");
  }

  // Builds the manager; its creation is the track's load.
  void LoadTrack() {
    GameObject* lapObject = engine.CreateObject("Lap");
    lap = lapObject->AddComponent<Label>();
    lap->text = "1/2";
    managerObject = engine.CreateObject("CopManager");
    // Kept inactive while it is wired, so that EnableCops wakes with its label, clips and lists
    // filled in. Activating it at the end stands for the load, so GameManager::isCop must be set
    // before LoadTrack is called.
    managerObject->SetActive(false);
    radio = managerObject->AddComponent<AudioSource>();
    cops = managerObject->AddComponent<EnableCops>();
    cops->LapUI = lap;
    cops->FirstChatter = {kChatterA, kChatterB};
    cops->LowRoadBlock = kLow;
    cops->RoadBlock = kBlock;
    cops->SecChatter = kSecond;
    for (int k = 0; k < 2; ++k) {
      cops->CopCases.push_back(Group("Lap1Group" + std::to_string(k)));
      cops->TriggerGo.push_back(Hidden("Lap1Zone" + std::to_string(k)));
      cops->Lap2Cases.push_back(Group("Lap2Group" + std::to_string(k)));
      cops->Lap2TriggerGo.push_back(Hidden("Lap2Zone" + std::to_string(k)));
      cops->Lap3Cases.push_back(Group("Lap3Group" + std::to_string(k)));
      cops->Lap3TriggerGo.push_back(Hidden("Lap3Zone" + std::to_string(k)));
    }
    managerObject->SetActive(true);
  }

  // Created without a parent, so the object appears among the engine's roots, where Exists looks
  // for it.
  GameObject* Hidden(const std::string& name) {
    GameObject* object = engine.CreateObject(name);
    object->SetActive(false);
    return object;
  }
  GameObject* Group(const std::string& name) {
    GameObject* group = Hidden(name);
    // Groups carry ResetChild and zones do not; the tests expect a reset to remove the groups and
    // leave the zones standing.
    group->AddComponent<ResetChild>();
    return group;
  }

  static bool AllActive(const std::vector<GameObject*>& objects) {
    // An empty list also counts as all active, and as none active below, so these checks mean
    // something only because LoadTrack fills the lists.
    for (GameObject* o : objects)
      if (!o->activeSelf()) return false;
    return true;
  }
  static bool NoneActive(const std::vector<GameObject*>& objects) {
    for (GameObject* o : objects)
      if (o->activeSelf()) return false;
    return true;
  }
  bool Exists(const std::string& name) const {
    // Inactive roots are found too, so false means that the object was destroyed and not merely
    // hidden. Children are not searched.
    for (const auto& root : engine.roots())
      if (root->name() == name) return true;
    return false;
  }
  // The radio clips heard since the last look, by name.
  std::vector<std::string> Radio() {
    std::vector<std::string> clips;
    for (const OneShot& shot : Heard(radio)) clips.push_back(shot.clip.id);
    return clips;
  }

  Engine engine;
  Label* lap = nullptr;
  GameObject* managerObject = nullptr;
  AudioSource* radio = nullptr;
  EnableCops* cops = nullptr;
};

// ---- the manager out of cop mode

TEST_F(CopChaseTest, OutOfCopModeTheTrackCarriesNoPoliceNoZonesAndNoChatter) {
  LoadTrack();
  // Twelve seconds goes past the ten-second chatter delay, so silence at the end shows that no
  // call was scheduled at the load.
  engine.RunFor(12.0);
  lap->text = "2/2";
  engine.RunFor(12.0);
  for (const auto* set : {&cops->CopCases, &cops->TriggerGo, &cops->Lap2Cases, &cops->Lap2TriggerGo,
                          &cops->Lap3Cases, &cops->Lap3TriggerGo})
    EXPECT_TRUE(NoneActive(*set));
  // Still there although inactive: out of cop mode the lap change does not destroy the first lap's
  // groups.
  EXPECT_TRUE(Exists("Lap1Group0"));
  EXPECT_FALSE(cops->ResetIt);
  EXPECT_TRUE(Radio().empty());
}

// ---- the manager in cop mode

TEST_F(CopChaseTest, TheFirstLapsSetIsOutFromTheLoadAndTheOthersAreNot) {
  GameManager::isCop = true;
  LoadTrack();
  EXPECT_TRUE(AllActive(cops->CopCases));
  EXPECT_TRUE(AllActive(cops->TriggerGo));
  EXPECT_TRUE(NoneActive(cops->Lap2Cases));
  EXPECT_TRUE(NoneActive(cops->Lap2TriggerGo));
  EXPECT_TRUE(NoneActive(cops->Lap3Cases));
  EXPECT_TRUE(NoneActive(cops->Lap3TriggerGo));
}

TEST_F(CopChaseTest, TheFirstChatterIsHeardTenSecondsAfterTheLoad) {
  GameManager::isCop = true;
  // A fixed seed makes the draw between the two clips repeatable, though the check accepts either
  // of them.
  Random::InitState(3);
  LoadTrack();
  // Looks 0.1 s before the delay ends and 0.1 s after it: silent at 9.9 s, one clip by 10.1 s. The
  // later 20 s show that the call does not repeat.
  engine.RunFor(EnableCops::kFirstChatterDelay - 0.1);
  EXPECT_TRUE(Radio().empty());
  engine.RunFor(0.2);
  std::vector<std::string> heard = Radio();
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_TRUE(heard[0] == kChatterA.id || heard[0] == kChatterB.id) << heard[0];
  engine.RunFor(20.0);
  EXPECT_TRUE(Radio().empty());
}

TEST_F(CopChaseTest, TheSecondLapSwapsTheSetsOnceWithOneChatter) {
  GameManager::isCop = true;
  LoadTrack();
  engine.RunFor(11.0);
  // Throws away the load's chatter, heard at ten seconds, so that the count below sees only the
  // clip of the swap.
  Radio();
  lap->text = "2/2";
  engine.Frame();
  EXPECT_TRUE(cops->ResetIt);
  EXPECT_EQ(Radio().size(), 1u);
  EXPECT_TRUE(AllActive(cops->Lap2Cases));
  EXPECT_TRUE(AllActive(cops->Lap2TriggerGo));
  EXPECT_TRUE(NoneActive(cops->Lap3Cases));
  // The first lap's groups are gone by the end of the frame; its zones are left to fire.
  EXPECT_FALSE(Exists("Lap1Group0"));
  EXPECT_FALSE(Exists("Lap1Group1"));
  EXPECT_TRUE(Exists("Lap1Zone0"));
  // The display reads "2/2" for the whole lap: nothing more happens.
  engine.RunFrames(600);
  // A swap repeated on any of those 600 frames would have left a clip here.
  EXPECT_TRUE(Radio().empty());
  EXPECT_TRUE(AllActive(cops->Lap2Cases));
}

TEST_F(CopChaseTest, AFirstLapGroupAlreadyGoneIsSkippedAtTheSwap) {
  GameManager::isCop = true;
  LoadTrack();
  // Group 0 is gone before the lap changes, so the swap has to step over it and still remove group
  // 1 and bring out the second set.
  engine.Destroy(cops->CopCases[0]);
  engine.Frame();
  lap->text = "2/2";
  engine.Frame();
  EXPECT_FALSE(Exists("Lap1Group1"));
  EXPECT_TRUE(AllActive(cops->Lap2Cases));
}

// Each operation a zone can name, by its message.
TEST_F(CopChaseTest, EveryOperationAZoneCanNameDoesItsOneThing) {
  GameManager::isCop = true;
  LoadTrack();
  Radio();
  struct Case {
    const char* message;
    std::vector<std::string> clips;
  };
  const Case radioCases[] = {{"LowRoadBlocks", {kLow.id}},
                             {"RequestRoadBlock", {kBlock.id}},
                             {"SecChatterCall", {kSecond.id}}};
  for (const Case& c : radioCases) {
    // Takes the operation as text, as a zone's Msg field does, so these names must match the
    // registered messages letter for letter.
    managerObject->SendMessageByName(c.message);
    EXPECT_EQ(Radio(), c.clips) << c.message;
  }
  managerObject->SendMessageByName("NewChatter");
  // Plays at once. Only the count is checked, because the clip is drawn from the two in
  // FirstChatter.
  EXPECT_EQ(Radio().size(), 1u);
  // This one schedules instead of playing, so the radio stays silent until the delay has passed.
  // No frame has run since the load, so the load's own call is still pending and both come due in
  // the same stretch.
  managerObject->SendMessageByName("Chatter");
  EXPECT_TRUE(Radio().empty());
  engine.RunFor(EnableCops::kFirstChatterDelay + 0.1);
  EXPECT_EQ(Radio().size(), 2u);  // the load's chatter and this one

  // The message alone brings out the third set; the lap display still reads "1/2".
  managerObject->SendMessageByName("LapTree");
  EXPECT_TRUE(AllActive(cops->Lap3Cases));
  EXPECT_TRUE(AllActive(cops->Lap3TriggerGo));
  managerObject->SendMessageByName("LapTwo");
  managerObject->SendMessageByName("LapTwoReset");
  // The groups are removed by the end of this frame, so looking for them any earlier would still
  // find them.
  engine.Frame();
  EXPECT_FALSE(Exists("Lap2Group0"));
  EXPECT_TRUE(Exists("Lap2Zone0"));
  managerObject->SendMessageByName("ResetCops");
  engine.Frame();
  EXPECT_FALSE(Exists("Lap1Group0"));
  // The first lap's reset must not reach into the third set, which is out at this point.
  EXPECT_TRUE(Exists("Lap3Group0"));
}

// ---- trigger zones

class CopZoneTest : public CopChaseTest {
 protected:
  void SetUp() override {
    CopChaseTest::SetUp();
    GameManager::isCop = true;
    LoadTrack();
    // Clears the record after the load, so that a clip heard during these short tests comes from
    // the zone and not from the manager's start.
    Radio();
    zoneObject = engine.CreateObject("Zone");
    zone = zoneObject->AddComponent<msgToCopManager>();
    zone->copManager = managerObject;
    zone->Msg = "RequestRoadBlock";
  }
  Collider& Body(const std::string& name, const std::string& tag) {
    GameObject* body = engine.CreateObject(name);
    // The tag goes on the object that holds the collider, since that is the one handed to the
    // zone.
    body->SetTag(tag);
    return *body->AddComponent<BoxCollider>();
  }

  GameObject* zoneObject = nullptr;
  msgToCopManager* zone = nullptr;
};

TEST_F(CopZoneTest, ThePlayersCarFiresTheZoneOnceAndTheZoneGoesASecondLater) {
  Collider& cabin = Body("Cabin", "PlayerCar");
  zone->OnTriggerEnter(cabin);
  EXPECT_EQ(Radio(), (std::vector<std::string>{kBlock.id}));
  zone->OnTriggerEnter(cabin);  // still inside, or another collider of the car
  EXPECT_TRUE(Radio().empty());
  // Checks 0.1 s before the linger ends and 0.1 s after it, counted from the firing: the zone is
  // there at 0.9 s and gone by 1.1 s.
  engine.RunFor(msgToCopManager::kLingerAfterFiring - 0.1);
  EXPECT_TRUE(Exists("Zone"));
  engine.RunFor(0.2);
  EXPECT_FALSE(Exists("Zone"));
}

TEST_F(CopZoneTest, RivalsPoliceAndTheCarsBodyPassThroughUnnoticed) {
  // "Player" and "PlayerCar" are different tags and only the second fires a zone, so a car's body
  // can cross without using the zone up.
  for (const char* tag : {"Enemy", "Police", "Player", "Untagged"}) {
    zone->OnTriggerEnter(Body(std::string("Body") + tag, tag));
    EXPECT_TRUE(Radio().empty()) << tag;
  }
  // Longer than the linger after a firing, so a zone that had started its removal would be gone by
  // now.
  engine.RunFor(3.0);
  EXPECT_TRUE(Exists("Zone"));
  EXPECT_FALSE(zone->fired());
}

TEST_F(CopZoneTest, AMessageTheManagerDoesNotKnowIsOneErrorLineAndNothingElse) {
  zone->Msg = "CallTheNavy";
  // Remembers where the log stands, so that only lines written by this contact are counted.
  std::size_t since = Log::NextLineNumber();
  zone->OnTriggerEnter(Body("Cabin", "PlayerCar"));
  EXPECT_EQ(Log::Count("SendMessage CallTheNavy has no receiver!", since), 1u);
  EXPECT_TRUE(Radio().empty());
  EXPECT_TRUE(NoneActive(cops->Lap2Cases));
}

// ---- contact reports

TEST_F(CopChaseTest, ATouchWithACarTaggedEnemyReachesThatCarsRoot) {
  GameObject* police = engine.CreateObject("Police");
  auto* check = police->AddComponent<CollisionCheck>();
  GameObject* rival = engine.CreateObject("Rival");
  auto* rivalProbe = rival->AddComponent<CollidedProbe>();
  // The tag is on the child and the probe on its parent, so a count of 1 shows that the report
  // climbs from the touched part to the root. The wall has a probe but no "Enemy" tag, so its 0
  // shows that the tag decides.
  GameObject* bumper = engine.CreateObject("Bumper", rival);
  bumper->SetTag("Enemy");
  auto* bumperBox = bumper->AddComponent<BoxCollider>();
  GameObject* wall = engine.CreateObject("Wall");
  auto* wallProbe = wall->AddComponent<CollidedProbe>();
  auto* wallBox = wall->AddComponent<BoxCollider>();

  // Holds the other side of the contact, its collider and its object, as the handler would get it
  // for a real touch.
  Collision withRival{bumperBox, bumper};
  check->OnCollisionEnter(withRival);
  Collision withWall{wallBox, wall};
  check->OnCollisionEnter(withWall);
  EXPECT_EQ(rivalProbe->heard, 1);
  EXPECT_EQ(wallProbe->heard, 0);
}

// ---- the menu toggle

TEST_F(CopChaseTest, TheToggleTurnsCopModeOverAndShowsTheSessionWhenShown) {
  GameObject* object = engine.CreateObject("CopMode");
  // Inactive until myToggle is set, so that the first activation can already copy the session's
  // flag into the toggle.
  object->SetActive(false);
  auto* toggle = object->AddComponent<Toggle>();
  auto* mode = object->AddComponent<EnableCopMode>();
  mode->myToggle = toggle;
  GameManager::isCop = true;
  object->SetActive(true);
  EXPECT_TRUE(toggle->value());

  // One click turns both the toggle and the session flag over; the second click brings both back
  // to true.
  ASSERT_TRUE(toggle->Click());
  EXPECT_FALSE(GameManager::isCop);
  EXPECT_FALSE(toggle->value());
  ASSERT_TRUE(toggle->Click());
  EXPECT_TRUE(GameManager::isCop);
  EXPECT_TRUE(toggle->value());

  // Changed elsewhere while the panel was hidden: shown again, it shows the session.
  object->SetActive(false);
  GameManager::isCop = false;
  object->SetActive(true);
  // The toggle last showed true, so false proves that it takes its value from the session and does
  // not keep its own.
  EXPECT_FALSE(toggle->value());
}

// ---- police cars

class CopCarTest : public CopChaseTest {
 protected:
  void SetUp() override {
    CopChaseTest::SetUp();
    GameObject* playerObject = engine.CreateObject("Player");
    playerObject->SetTag("Player");
    player = playerObject->AddComponent<VehicleController>();
    player->maxspeed = 200.0f;
    // The tests set canControl and the position themselves, so the car must not take driving input
    // as well.
    player->playerInput = false;
  }
  // Builds a patrol, or a roadblock car when parked is true. It stays inactive until its flashers,
  // siren and controller are in place, because CopCar wakes on activation. The controller and
  // siren are left in the fixture's fields, so a second call would replace the first car's.
  CopCar* Police(Vector3 at, bool parked) {
    GameObject* object = engine.CreateObject("Police");
    object->transform().SetPosition(at);
    object->SetActive(false);
    police = object->AddComponent<VehicleController>();
    police->playerInput = false;
    police->maxspeed = 100.0f;
    GameObject* red = engine.CreateObject("Red", object);
    GameObject* blue = engine.CreateObject("Blue", object);
    GameObject* sirenObject = engine.CreateObject("Siren", object);
    siren = sirenObject->AddComponent<AudioSource>();
    siren->loop = true;
    siren->clip = Asset{"audio/police-siren"};
    auto* cop = object->AddComponent<CopCar>();
    cop->flashers = {red, blue};
    cop->flashRate = 4.0f;
    cop->siren = siren;
    cop->parked = parked;
    object->SetActive(true);
    return cop;
  }

  VehicleController* player = nullptr;
  VehicleController* police = nullptr;
  AudioSource* siren = nullptr;
};

TEST_F(CopCarTest, TheLightBarFlashesInTurnOnTheGameClock) {
  CopCar* cop = Police({0, 0, 200}, true);
  // At a flashRate of 4 a light holds for a quarter of a second. Time times 4, cut to a whole
  // number, picks flasher 0 when even and flasher 1 when odd: 0.24 gives 0.96, cut to 0, while
  // 10.3 gives 41.2, cut to 41, which is odd.
  const struct {
    double time;
    int lit;
  } cases[] = {{0.0, 0}, {0.24, 0}, {0.25, 1}, {0.49, 1}, {0.5, 0}, {10.3, 1}};
  for (const auto& c : cases) EXPECT_EQ(cop->LitAt(c.time), c.lit) << c.time;
  engine.Frame();
  int lit = cop->LitAt(engine.time());
  EXPECT_EQ(cop->flashers[0]->activeSelf(), lit == 0);
  EXPECT_EQ(cop->flashers[1]->activeSelf(), lit == 1);
  // One phase at this rate, so the other light must be lit now, whichever was lit before.
  engine.RunFor(0.25);
  EXPECT_NE(cop->LitAt(engine.time()), lit);
  EXPECT_EQ(cop->flashers[0]->activeSelf(), lit != 0);
}

TEST_F(CopCarTest, APatrolWaitsForThePlayerUnderWayAndNearThenChasesWithTheSiren) {
  CopCar* cop = Police({0, 0, 100}, false);
  engine.Frame();
  // A waiting patrol has no control of its car; the chase is what turns it on.
  EXPECT_FALSE(police->canControl);
  // Near, but the race has not handed out control yet (the intro flight).
  player->canControl = false;
  player->transform()->SetPosition({0, 0, 80});
  engine.RunFrames(10);
  EXPECT_FALSE(cop->chasing());
  // Under way, but too far.
  player->canControl = true;
  // One unit beyond wakeDistance here and one unit inside it below, so the pair pins the limit
  // down whatever its value is.
  player->transform()->SetPosition({0, 0, 100 - cop->wakeDistance - 1});
  engine.RunFrames(10);
  EXPECT_FALSE(cop->chasing());
  EXPECT_FALSE(siren->isPlaying());
  // Within reach.
  player->transform()->SetPosition({0, 0, 100 - cop->wakeDistance + 1});
  engine.Frame();
  EXPECT_TRUE(cop->chasing());
  EXPECT_TRUE(police->canControl);
  // The patrol's top speed follows the player's, 200 times speedShare, and replaces the 100 it was
  // built with.
  EXPECT_FLOAT_EQ(police->maxspeed, 200.0f * cop->speedShare);
  EXPECT_TRUE(siren->isPlaying());
}

TEST_F(CopCarTest, ARoadblockCarOnlyFlashes) {
  CopCar* cop = Police({0, 0, 10}, true);
  player->canControl = true;
  // Two units away with control handed out, so it is the parked flag that holds this car still and
  // silent.
  player->transform()->SetPosition({0, 0, 8});
  engine.RunFrames(30);
  EXPECT_FALSE(cop->chasing());
  EXPECT_FALSE(police->canControl);
  EXPECT_FALSE(siren->isPlaying());
}

}  // namespace
}  // namespace cw
