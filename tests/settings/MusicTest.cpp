#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/LoadLevel.h"
#include "platform/base/Random.h"
#include "platform/components/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/SettingsStore.h"
#include "settings/AudioOffset.h"
#include "settings/MusicManager.h"
#include "settings/PlayFX.h"
#include "settings/QualityManager.h"
#include "state/MessageNames.h"
#include "state/ProgressKeys.h"
#include "support/GameTest.h"

namespace cw {
namespace {

class MusicTest : public test_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine.SetSceneSource(&loader);
    PhysicsWorld::Install(engine);
  }
  void TearDown() override {
    AudioSource::mutedGroups = {};
    GameTest::TearDown();
  }
  AudioSource* Music() {
    GameObject* o = engine.Find("Music Manager");
    return o ? o->GetComponent<AudioSource>() : nullptr;
  }
  void Until(const std::string& scene) {
    for (int i = 0; i < 600 && engine.sceneName() != scene; ++i) engine.Frame();
    ASSERT_EQ(engine.sceneName(), scene);
  }

  SceneLoader loader{{CW_BUILTIN_ASSETS}};
  Engine engine;
};

// One music from the logo on: through the splash, the menu, the loading hub and a track it is
// the same source playing on, never started again; loud in menus, quiet on the track. The
// object that keeps it keeps the screen awake too.
TEST_F(MusicTest, TheMusicPlaysOnAcrossScenesLoudInMenusQuietInRaces) {
  Prefs::SetString(ProgressKeys::InstructionShown, "Done");
  Screen::SetNeverSleep(false);
  ASSERT_TRUE(engine.LoadSceneNow("Logo"));
  EXPECT_TRUE(Screen::neverSleep());
  AudioSource* music = Music();
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(music->group, QualityManager::kMusicGroup);
  EXPECT_FLOAT_EQ(music->volume, MusicManager::kHigh);
  Until("Splash");  // the splash brings a music of its own, which must not start over this one
  EXPECT_EQ(Music(), music);
  engine.Frame();
  EXPECT_EQ(engine.FindObjectsOfType<MusicManager>().size(), 1u);
  float before = music->time();
  engine.RunFrames(3);
  EXPECT_GT(music->time(), before) << "not started again";

  LoadLevel::LevelName = "Track1";
  ASSERT_TRUE(engine.LoadScene("Loading"));
  Until("Loading");
  EXPECT_EQ(Music(), music);
  EXPECT_FLOAT_EQ(music->volume, MusicManager::kHigh);
  Until("Track1");
  EXPECT_EQ(Music(), music);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_FLOAT_EQ(music->volume, MusicManager::kLow);
  LoadLevel::LevelName = "NewMenu";
  ASSERT_TRUE(engine.LoadScene("Loading"));
  Until("Loading");
  EXPECT_FLOAT_EQ(music->volume, MusicManager::kHigh);
  Until("NewMenu");
  EXPECT_EQ(Music(), music);
  EXPECT_FLOAT_EQ(music->volume, MusicManager::kHigh);
}

// Music left off in an earlier launch is silent from the first frame of the first scene with
// music, while it plays on underneath for when it is switched on again.
TEST_F(MusicTest, MusicMutedBeforeTheFirstSceneWithMusicIsNeverHeard) {
  Prefs::SetInt(ProgressKeys::MusicMuted, 1);
  ASSERT_TRUE(engine.LoadSceneNow("Logo"));
  AudioSource* music = Music();
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(music->audibleVolume(), 0.0f);
  EXPECT_FALSE(AudioSource::GroupMuted(QualityManager::kEffectsGroup));
  QualityManager::SetMusicMuted(false);
  EXPECT_FLOAT_EQ(music->audibleVolume(), MusicManager::kHigh);
}

// A track entered without the menu has no music to lower, and says so only as information.
TEST_F(MusicTest, ATrackWithoutTheMusicHasNothingToLower) {
  ASSERT_TRUE(engine.LoadSceneNow("Track1"));
  EXPECT_EQ(Music(), nullptr);
}

// Interface sounds are one-shots: a second click does not cut the first, and a crash is
// quieter.
TEST_F(MusicTest, InterfaceSoundsPlayAsOneShots) {
  GameObject* o = engine.CreateObject("GUI");
  auto* source = o->AddComponent<AudioSource>();
  auto* fx = o->AddComponent<PlayFX>();
  fx->click = Asset{"audio/click"};
  fx->buy = Asset{"audio/purchase"};
  fx->crash = Asset{"audio/crash"};
  o->SendMessage(msg::Click);
  o->SendMessage(msg::Click);
  o->SendMessage(msg::Buy);
  fx->Crash();
  auto heard = Heard(source);
  ASSERT_EQ(heard.size(), 4u);
  EXPECT_EQ(heard[0].clip.id, "audio/click");
  EXPECT_EQ(heard[1].clip.id, "audio/click");
  EXPECT_EQ(heard[2].clip.id, "audio/purchase");
  EXPECT_FLOAT_EQ(heard[2].volumeScale, 1.0f);
  EXPECT_EQ(heard[3].clip.id, "audio/crash");
  EXPECT_FLOAT_EQ(heard[3].volumeScale, PlayFX::kCrashVolume);
  EXPECT_FALSE(source->isPlaying()) << "one-shots leave the source's own clip alone";
}

// Two offsets seeded in the same millisecond wait alike; every delay is within 0..1.5 s, and
// the shared generator is not reseeded, so a seeded run stays the same.
TEST_F(MusicTest, AudioOffsetsWaitFromTheirOwnGenerator) {
  EXPECT_EQ(AudioOffset::DelayFor(417), AudioOffset::DelayFor(417));
  bool differ = false;
  for (std::uint32_t ms = 0; ms < 1000; ++ms) {
    float d = AudioOffset::DelayFor(ms);
    EXPECT_GE(d, 0.0f);
    EXPECT_LE(d, AudioOffset::kMaxDelay);
    differ = differ || d != AudioOffset::DelayFor(0);
  }
  EXPECT_TRUE(differ);

  Random::InitState(99);
  float expected = Random::value();
  Random::InitState(99);
  GameObject* o = engine.CreateObject("Crowd");
  auto* loop = o->AddComponent<AudioSource>();
  loop->clip = Asset{"audio/engine"};
  loop->loop = true;
  o->AddComponent<AudioOffset>();
  engine.RunFor(AudioOffset::kMaxDelay + 0.1);
  EXPECT_TRUE(loop->isPlaying());
  EXPECT_EQ(Random::value(), expected);
}

}  // namespace
}  // namespace cw
