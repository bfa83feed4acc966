/*
 * Checks the nitro loop of pickup, bar and button without a race scene. One Sprite's fill amount
 * is the shared state: a collected pickup raises it through the manager, and the button reads it
 * once per frame to decide whether boosting is allowed, drains it while boosting and switches off
 * when it runs low. Switching on and off reaches the car as messages, which a probe on the object
 * tagged Player records. Trigger entries and clicks are called directly, so no physics contact or
 * pointer input is involved.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/GameRegistry.h"
#include "platform/components/AudioSource.h"
#include "platform/components/BoxCollider.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineComponents.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Sprite.h"
#include "race/CollectNos.h"
#include "race/NosButton.h"
#include "race/NosManager.h"
#include "race/RaceRegistry.h"
#include "state/MessageNames.h"
#include "support/GameTest.h"

namespace cw {
namespace {

// Hears the nitro messages the button sends to the player's car.
class NitroProbe : public Component {
 public:
  // In order of arrival, so a test can also tell a missing or doubled switch.
  std::vector<std::string> heard;
  void On() { heard.push_back(msg::boosting.name()); }
  void Off() { heard.push_back(msg::Noboosting.name()); }
  static void Reflect(TypeBuilder<NitroProbe>& t) {
    t.Message(msg::boosting, &NitroProbe::On).Message(msg::Noboosting, &NitroProbe::Off);
  }
};

class NitroTest : public test_support::GameTest {
 protected:
  static void SetUpTestSuite() {
    GameTest::SetUpTestSuite();
    TypeRegistry::Add<NitroProbe>("NitroProbe");
  }

  void SetUp() override {
    GameTest::SetUp();
    GameObject* car = engine.CreateObject("PlayerCarModel");
    // Pickups do not accept this tag: they want PlayerCar on the entering collider, which Body()
    // provides.
    car->SetTag("Player");
    probe = car->AddComponent<NitroProbe>();

    GameObject* ui = engine.CreateObject("Nitro");
    bar = ui->AddComponent<Sprite>();
    buttonAudio = ui->AddComponent<AudioSource>();
    button = ui->AddComponent<NosButton>();
    // The same Sprite goes to the manager below, so a pickup's gain is what the button spends.
    button->fillBar = bar;
    button->boostSound = kBoost;
    button->boostSoundNA = kEmpty;

    GameObject* managerObject = engine.CreateObject("NosManager");
    managerAudio = managerObject->AddComponent<AudioSource>();
    manager = managerObject->AddComponent<NosManager>();
    manager->NosBar = bar;
    manager->NosSound = kPickup;
  }

  // A pickup on the road with its glow, known to the manager.
  CollectNos* AddPickup(const std::string& name) {
    GameObject* pickup = engine.CreateObject(name);
    GameObject* glow = engine.CreateObject("Effect", pickup);
    auto* box = pickup->AddComponent<BoxCollider>();
    box->isTrigger = true;
    auto* collect = pickup->AddComponent<CollectNos>();
    collect->myEffect = glow;
    collect->nosManager = manager;
    manager->nosChilds.push_back(pickup);
    return collect;
  }

  // A car body driving through a pickup.
  Collider& Body(const std::string& tag) {
    GameObject* body = engine.CreateObject("Body " + tag);
    body->SetTag(tag);
    return *body->AddComponent<BoxCollider>();
  }

  // Without the frame, isAvailable would still reflect the old fill, and a click right after would
  // be judged by it.
  void SetFill(float fill) {
    bar->SetFillAmount(fill);
    engine.Frame();  // the button reads the bar once per frame
  }

  const Asset kBoost{"audio/nitro"};
  const Asset kEmpty{"audio/click"};
  const Asset kPickup{"audio/pickup"};
  Engine engine;
  NitroProbe* probe = nullptr;
  Sprite* bar = nullptr;
  AudioSource* buttonAudio = nullptr;
  NosButton* button = nullptr;
  AudioSource* managerAudio = nullptr;
  NosManager* manager = nullptr;
};

// ---- availability

TEST_F(NitroTest, ABarAtExactlyTheThresholdIsNotEnough) {
  SetFill(0.11f);
  EXPECT_FALSE(button->isAvailable);
  button->OnClick();
  // The refusal is heard as a one-shot at full volume, while the boost sound is played as the
  // source's clip; only the latter shows in isPlaying.
  EXPECT_EQ(Heard(buttonAudio), (std::vector<OneShot>{{kEmpty, 1.0f}}));
  EXPECT_FALSE(buttonAudio->isPlaying());
  EXPECT_FALSE(button->isBoosting);
  EXPECT_TRUE(probe->heard.empty());
}

TEST_F(NitroTest, JustAboveTheThresholdSwitchesNitroOn) {
  SetFill(0.1101f);
  button->OnClick();
  EXPECT_TRUE(button->isBoosting);
  EXPECT_EQ(buttonAudio->clip, kBoost);
  EXPECT_TRUE(buttonAudio->isPlaying());
  EXPECT_EQ(probe->heard, (std::vector<std::string>{msg::boosting.name()}));
}

// ---- draining

TEST_F(NitroTest, AFullBarDrainsAQuarterASecondAndSwitchesItselfOffBelowTheThreshold) {
  SetFill(1.0f);
  button->OnClick();
  engine.RunFor(2.0);
  EXPECT_NEAR(bar->fillAmount(), 0.5f, 1e-4f);
  EXPECT_TRUE(button->isBoosting);

  // 0.5 - 0.25 * 93/60 is still above 0.11; one frame more is below.
  engine.RunFrames(93);
  // 93 frames drain 0.3875 and leave 0.1125; the 94th leaves about 0.1083, which is under 0.11.
  EXPECT_TRUE(button->isBoosting);
  engine.Frame();
  EXPECT_FALSE(button->isBoosting);
  EXPECT_FALSE(button->isAvailable);
  // The bar may end below the threshold by up to one frame's drain, 0.25 / 60 or about 0.0042,
  // which the tolerance covers.
  EXPECT_NEAR(bar->fillAmount(), 0.11f, 0.005f);
  EXPECT_EQ(probe->heard, (std::vector<std::string>{msg::boosting.name(), msg::Noboosting.name()}));

  // What is left can never be spent without a pickup.
  engine.RunFor(1.0);
  button->OnClick();
  EXPECT_FALSE(button->isBoosting);
  EXPECT_EQ(Heard(buttonAudio), (std::vector<OneShot>{{kEmpty, 1.0f}}));
}

TEST_F(NitroTest, ASecondClickSwitchesOffEarlyAndKeepsTheRest) {
  SetFill(1.0f);
  button->OnClick();
  engine.RunFor(1.0);
  button->OnClick();
  EXPECT_FALSE(button->isBoosting);
  EXPECT_FALSE(buttonAudio->isPlaying());
  float kept = bar->fillAmount();
  EXPECT_NEAR(kept, 0.75f, 1e-3f);
  engine.RunFor(1.0);
  EXPECT_EQ(bar->fillAmount(), kept);
  EXPECT_EQ(probe->heard, (std::vector<std::string>{msg::boosting.name(), msg::Noboosting.name()}));
}

TEST_F(NitroTest, APausedGameDrainsNothing) {
  SetFill(1.0f);
  button->OnClick();
  engine.SetTimeScale(0.0f);
  // At normal speed these 120 frames would drain half the bar.
  engine.RunFrames(120);
  EXPECT_EQ(bar->fillAmount(), 1.0f);
  EXPECT_TRUE(button->isBoosting);
}

// ---- pickups

TEST_F(NitroTest, APickupNeverFillsTheBarBeyondFull) {
  CollectNos* pickup = AddPickup("Pickup");
  SetFill(0.9f);
  // 0.9 + 0.25 would be 1.15; both the bar and the manager's NosValue have to end at the capped
  // 1.0.
  pickup->OnTriggerEnter(Body("PlayerCar"));
  EXPECT_EQ(bar->fillAmount(), 1.0f);
  EXPECT_EQ(manager->NosValue, 1.0f);
  EXPECT_EQ(Heard(managerAudio), (std::vector<OneShot>{{kPickup, 1.0f}}));
}

TEST_F(NitroTest, APickupCollectedWhileBoostingExtendsTheBoost) {
  CollectNos* pickup = AddPickup("Pickup");
  SetFill(0.2f);
  button->OnClick();
  engine.RunFor(0.2);  // 0.15 left
  // 0.15 + 0.25 gives 0.4. Without the gain, the 0.15 would reach the threshold after about 0.16
  // s; with it, one more second leaves about 0.15 and the boost still runs.
  pickup->OnTriggerEnter(Body("PlayerCar"));
  EXPECT_NEAR(bar->fillAmount(), 0.4f, 2e-3f);
  engine.RunFor(1.0);
  EXPECT_TRUE(button->isBoosting);
}

TEST_F(NitroTest, APickupPaysOnceUntilTheManagerBringsItBack) {
  CollectNos* pickup = AddPickup("Pickup");
  GameObject* glow = pickup->myEffect;
  Collider& car = Body("PlayerCar");
  SetFill(0.0f);
  pickup->OnTriggerEnter(car);
  // Called directly, so the disabled collider cannot stop it: the pickup itself has to refuse, or
  // the bar would read 0.5.
  pickup->OnTriggerEnter(car);  // a second pass on the same lap
  EXPECT_EQ(bar->fillAmount(), 0.25f);
  EXPECT_FALSE(glow->activeSelf());
  EXPECT_FALSE(pickup->GetComponent<BoxCollider>()->enabled());

  // Switches glow and collider on again and lets the pickup pay once more, while the fill already
  // gained stays: 0.25 + 0.25 is 0.5.
  manager->ResetAll();
  EXPECT_TRUE(glow->activeSelf());
  EXPECT_TRUE(pickup->GetComponent<BoxCollider>()->enabled());
  pickup->OnTriggerEnter(car);
  EXPECT_EQ(bar->fillAmount(), 0.5f);
}

TEST_F(NitroTest, OnlyTheCollidersTaggedPlayerCarCollect) {
  CollectNos* pickup = AddPickup("Pickup");
  SetFill(0.0f);
  // Player is the tag of the car's root object in SetUp, and it is not enough to collect.
  for (const char* tag : {"Enemy", "Player", "Untagged"}) {
    pickup->OnTriggerEnter(Body(tag));
    EXPECT_EQ(bar->fillAmount(), 0.0f) << tag;
    EXPECT_TRUE(pickup->myEffect->activeSelf()) << tag;
  }
}

}  // namespace
}  // namespace cw
