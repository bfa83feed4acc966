#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "app/GameRegistry.h"
#include "effects/ArrowPanelAnimation.h"
#include "effects/LightFlicker.h"
#include "effects/LightFlickerS.h"
#include "effects/SetScrollSpeed.h"
#include "effects/TrackLamps.h"
#include "platform/audio/Synth.h"
#include "platform/base/Math.h"
#include "platform/base/Random.h"
#include "platform/components/Animation.h"
#include "platform/components/AudioSource.h"
#include "platform/components/Light.h"
#include "platform/components/MeshRenderer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/SettingsStore.h"
#include "state/GameManager.h"
#include "support/WindowTest.h"

namespace cw {
namespace {

// The decoration as the game's own scenes place it, on the real assets.
class DecorationPlacementTest : public test_support::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (!Opened()) return;
    RegisterGameComponents();
    GameManager::ResetForNewLaunch();
    Prefs::Use(store.get());
    Prefs::SetString("InstructionShown", "Done");
    engine_->SetSceneSource(&loader);
    PhysicsWorld::Install(*engine_);
  }
  void TearDown() override {
    WindowTest::TearDown();
    Prefs::Use(nullptr);
  }
  void Load(const std::string& scene) {
    std::string error;
    ASSERT_TRUE(engine_->LoadSceneNow(scene, &error)) << error;
  }
  void Frame() {
    window_->PumpEvents(*engine_);
    engine_->Frame();
  }
  void Run(double seconds) {
    double end = engine_->time() + seconds;
    while (engine_->time() < end) Frame();
  }
  void Shot(const std::string& file) {
    std::string error;
    EXPECT_TRUE(window_->Screenshot(*engine_, file, &error)) << error;
  }

  std::unique_ptr<SettingsStore> store = SettingsStore::InMemory();
  SceneLoader loader{{CW_BUILTIN_ASSETS}};
};

struct LampRange {
  float low = 1e9f, high = -1e9f;
  void Add(float v) {
    low = std::min(low, v);
    high = std::max(high, v);
  }
};

// On each night track every street lamp the track builder made is brought to life: most breathe
// between 1.5 and 1.85, the odd one sputters below the brightness it was built with; each one
// visibly changes over a second and a half of frames.
TEST_F(DecorationPlacementTest, TheNightTracksLampsBreatheAndSputter) {
  if (!Opened()) return;
  GameManager::GameType = GameManager::kMission;
  for (const char* scene : {"NewLevel", "Dunes"}) {
    SCOPED_TRACE(scene);
    Load(scene);
    Frame();
    auto* lamps = engine_->FindPath("TrackLamps")->GetComponent<TrackLamps>();
    ASSERT_NE(lamps, nullptr);
    EXPECT_GT(lamps->breathing, 0);
    EXPECT_GT(lamps->sputtering, 0);
    std::map<Light*, LampRange> seen;
    for (int i = 0; i < 90; ++i) {
      Frame();
      for (Light* light : engine_->FindObjectsOfType<Light>())
        if (light->gameObject()->name() == "Head") seen[light].Add(light->intensity);
    }
    int breathing = 0, sputtering = 0;
    for (auto& [light, range] : seen) {
      EXPECT_GT(range.high - range.low, 0.01f);
      if (light->gameObject()->GetComponent<LightFlickerS>()) {
        ++breathing;
        EXPECT_GE(range.low, 1.5f);
        EXPECT_LE(range.high, 1.85f);
      } else {
        ASSERT_NE(light->gameObject()->GetComponent<LightFlicker>(), nullptr);
        ++sputtering;
        EXPECT_GE(range.low, 1.6f * 0.4f - 1e-4f);
        EXPECT_LE(range.high, 1.6f + 1e-4f);
      }
    }
    EXPECT_EQ(breathing, lamps->breathing);
    EXPECT_EQ(sputtering, lamps->sputtering);
    if (std::string(scene) == "NewLevel") {
      Run(6.0);  // past the intro flight: the lamps along the grid
      Shot("placement-lamps-NewLevel.png");
    }
  }
}

// The lamps draw from the decoration's own generator: a night track run with its lamps alive
// leaves the game's shared generator exactly where the same run without them does.
TEST_F(DecorationPlacementTest, LampsLeaveTheSharedGeneratorAlone) {
  if (!Opened()) return;
  GameManager::GameType = GameManager::kMission;
  auto run = [&](bool lampsAlive) {
    Random::InitState(11);
    Load("NewLevel");
    engine_->FindPath("TrackLamps")->SetActive(lampsAlive);
    Run(2.0);
    EXPECT_EQ(engine_->FindObjectsOfType<LightFlicker>().empty(), !lampsAlive);
    return Random::SaveState();
  };
  std::string dark = run(false);
  std::string alive = run(true);
  // The whole state is long: say only whether it moved.
  EXPECT_TRUE(alive == dark) << "the lamps drew from the shared generator";
}

// Each night track hums with its own loop: silent when the race scene opens, playing the
// synthesised night air within a second and a half, a clip of its own that loops seamlessly.
TEST_F(DecorationPlacementTest, TheNightTracksAmbienceStartsWithinItsDelay) {
  if (!Opened()) return;
  GameManager::GameType = GameManager::kMission;
  for (const char* scene : {"NewLevel", "Dunes"}) {
    SCOPED_TRACE(scene);
    Load(scene);
    GameObject* ambience = engine_->FindPath("NightAmbience");
    ASSERT_NE(ambience, nullptr);
    auto* source = ambience->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    Frame();
    EXPECT_TRUE(source->loop);
    double start = engine_->time();
    while (!source->isPlaying() && engine_->time() < start + 2.0) Frame();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_LE(engine_->time() - start, 1.5 + 0.05);
  }
  bool known = false;
  ClipData clip = SynthesizeClip("audio/night-ambience", &known);
  EXPECT_TRUE(known);
  EXPECT_TRUE(clip.seamless);
  EXPECT_NEAR(clip.seconds(), 4.0f, 0.01f);
  // Sound all through: no stretch of a tenth of a second falls silent.
  const std::size_t tenth = static_cast<std::size_t>(clip.sampleRate / 10);
  for (std::size_t i = 0; i + tenth <= clip.samples.size(); i += tenth) {
    int loudest = 0;
    for (std::size_t j = i; j < i + tenth; ++j)
      loudest = std::max(loudest, std::abs(clip.samples[j]));
    EXPECT_GT(loudest, 300) << "at sample " << i;
  }
}

// The career screen's title flourishes once, a moment after the screen opens: its clip plays
// from 0.3 s for 0.8 s and the underline shows only meanwhile.
TEST_F(DecorationPlacementTest, TheCareerTitleFlourishesOnceAfterItsDelay) {
  if (!Opened()) return;
  Load("Career");
  auto* animation = engine_->FindPath("Canvas/Title")->GetComponent<Animation>();
  GameObject* line = engine_->FindPath("Canvas/TitleLine");
  ASSERT_TRUE(animation && line);
  double start = engine_->time();
  Run(0.2);
  EXPECT_FALSE(animation->IsPlaying("TitleIn"));
  EXPECT_FALSE(line->activeSelf());
  Run(0.3);
  EXPECT_TRUE(animation->IsPlaying("TitleIn"));
  Frame();
  EXPECT_TRUE(line->activeSelf());
  Shot("placement-career-title.png");
  while (engine_->time() < start + 1.4) Frame();
  EXPECT_FALSE(animation->IsPlaying("TitleIn"));
  EXPECT_FALSE(line->activeSelf());
}

// The loading screen's spinners: the rim and the nut turn, the lights strip runs to the right
// and its material's timer counts up, frame after frame.
TEST_F(DecorationPlacementTest, TheLoadingScreensSpinnersTurnAndScroll) {
  if (!Opened()) return;
  Load("Loading");
  Frame();
  GameObject* rim = engine_->FindPath("LoadingSpinners/Rim");
  GameObject* nut = engine_->FindPath("LoadingSpinners/Nut");
  GameObject* strip = engine_->FindPath("LoadingSpinners/Arrows");
  ASSERT_TRUE(rim && nut && strip);
  Quaternion rim0 = rim->transform().localRotation, nut0 = nut->transform().localRotation;
  float strip0 = strip->GetComponent<MeshRenderer>()->GetTextureOffset("_MainTex").x;
  float timer0 = strip->GetComponent<MeshRenderer>()->GetFloat("_EnvTimer");
  double t0 = engine_->time();
  Run(0.5);
  float dt = static_cast<float>(engine_->time() - t0);
  auto turned = [](Quaternion from, Quaternion to) {
    return glm::degrees(glm::angle(glm::inverse(from) * to));
  };
  EXPECT_NEAR(turned(rim0, rim->transform().localRotation), 140.0f * dt, 1.0f);
  EXPECT_GT(turned(nut0, nut->transform().localRotation), 20.0f);
  EXPECT_NEAR(strip->GetComponent<MeshRenderer>()->GetTextureOffset("_MainTex").x - strip0,
              0.6f * dt, 0.05f);
  EXPECT_NEAR(strip->GetComponent<MeshRenderer>()->GetFloat("_EnvTimer") - timer0, 0.8f * dt,
              0.02f);
  EXPECT_NEAR(strip->GetComponent<SetScrollSpeed>()->timer,
              strip->GetComponent<MeshRenderer>()->GetFloat("_EnvTimer"), 1e-6f);
  Shot("placement-loading-spinners.png");
}

}  // namespace
}  // namespace cw
