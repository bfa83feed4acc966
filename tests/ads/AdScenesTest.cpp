#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/AdManager.h"
#include "packages/ads/AdService.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SceneLoader.h"
#include "platform/physics/PhysicsWorld.h"
#include "state/MessageNames.h"
#include "support/GameTest.h"

namespace cw {
namespace {

class AdScenesTest : public test_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine.SetSceneSource(&loader);
    PhysicsWorld::Install(engine);
  }

  SceneLoader loader{{CW_BUILTIN_ASSETS}};
  Engine engine;
};

// Every scene with a break for an ad has the object the finish and pause screens send
// "ShowBanner" to, and the menu has it too, so the consent step runs at start-up.
TEST_F(AdScenesTest, EveryTrackAndTheMenuHaveTheInterstitialObjectReadyForShowBanner) {
  for (const char* scene : {"NewMenu", "Track1", "NewLevel", "Dunes", "Level"}) {
    SCOPED_TRACE(scene);
    AdService& ads = AdService::Install(std::make_unique<HeadlessAdBackend>());
    ads.AttachTo(engine);
    ASSERT_TRUE(engine.LoadSceneNow(scene));
    GameObject* object = engine.Find("Interstitial Ad");
    ASSERT_NE(object, nullptr);
    ASSERT_EQ(object->parent(), nullptr) << "a root, found by name";
    auto* manager = object->GetComponent<AdManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(manager->isTest) << "the game ships with its live unit";
    for (int i = 0; i < 10; ++i) engine.Frame();
    ASSERT_EQ(ads.loads().size(), 1u);
    EXPECT_EQ(ads.loads()[0].adUnit, "copperwave-interstitial-1");
    EXPECT_EQ(manager->TestID, "copperwave-interstitial-test");
    object->SendMessage(msg::ShowBanner);
    EXPECT_EQ(ads.showing(), AdFormat::Interstitial);
  }
}

}  // namespace
}  // namespace cw
