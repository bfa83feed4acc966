#include <gtest/gtest.h>

#include <string>

#include "platform/components/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "settings/QualityManager.h"
#include "settings/SensitivitySlider.h"
#include "settings/ToggleE.h"
#include "state/ProgressKeys.h"
#include "support/GameTest.h"

namespace cw {
namespace {

// The main menu's settings screen, opened from its entry button.
class SettingsScreenTest : public test_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine.SetSceneSource(&loader);
  }
  void TearDown() override {
    AudioSource::mutedGroups = {};
    GameTest::TearDown();
  }

  // A returning player's menu: named, the week's notice already seen, so the hub's bars are up.
  void Open() {
    Prefs::SetString(ProgressKeys::PlayerName, "Nova");
    Prefs::SetString(ProgressKeys::DefaultUpdateVer, "Shown");
    ASSERT_TRUE(engine.LoadSceneNow("NewMenu"));
    engine.Frame();
    ASSERT_FALSE(At("Canvas/Settings")->activeSelf()) << "closed until asked for";
    ASSERT_TRUE(Click("Canvas/Entries/BottomBar/Settings"));
    ASSERT_TRUE(At("Canvas/Settings")->activeInHierarchy());
  }

  GameObject* At(const std::string& path) {
    GameObject* o = engine.FindPath(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  bool Click(const std::string& path) { return At(path)->GetComponent<Button>()->Click(); }
  ToggleE* Switch(const std::string& name) {
    for (const char* group : {"Graphics", "Sound"}) {
      GameObject* o = engine.FindPath(std::string("Canvas/Settings/") + group + "/" + name);
      if (o) return o->GetComponent<ToggleE>();
    }
    ADD_FAILURE() << "no switch " << name;
    return nullptr;
  }
  bool Shows(const std::string& name) {
    ToggleE* t = Switch(name);
    EXPECT_EQ(t->gameObject()->GetComponent<Image>()->texture,
              t->Checked ? t->CheckedMat : t->UncheckedMat)
        << name << " wears the look of its state";
    EXPECT_NE(t->Checked, t->Unchecked);
    return t->Checked;
  }
  Slider* SensitivityBar() {
    return At("Canvas/Settings/Sensitivity/Slider")->GetComponent<Slider>();
  }

  SceneLoader loader{{CW_BUILTIN_ASSETS}};
  Engine engine;
};

struct QualityCase {
  const char* before;  // the quality in force when the screen opens
  const char* clicked;
  const char* after;
};

class QualityClick : public SettingsScreenTest,
                     public ::testing::WithParamInterface<QualityCase> {};

// A checked quality steps down (Low wraps to High), an unchecked one is chosen; exactly the
// chosen one shows checked, the choice is stored and the engine's level follows at once.
TEST_P(QualityClick, ChoosesStoresAndAppliesTheQuality) {
  const QualityCase& c = GetParam();
  QualityManager::Choose(c.before);
  Open();
  EXPECT_TRUE(Shows(c.before));
  ASSERT_TRUE(Click(std::string("Canvas/Settings/Graphics/") + c.clicked));
  EXPECT_EQ(QualityManager::Quality, c.after);
  EXPECT_EQ(Prefs::GetString(ProgressKeys::Quality), c.after);
  EXPECT_EQ(engine.qualityLevel(), QualityManager::LevelFor(c.after));
  for (const char* q : {"High", "Medium", "Low"})
    EXPECT_EQ(Shows(q), std::string(q) == c.after) << q;
}

INSTANTIATE_TEST_SUITE_P(
    Screen, QualityClick,
    ::testing::Values(QualityCase{"High", "High", "Medium"}, QualityCase{"Medium", "Medium", "Low"},
                      QualityCase{"Low", "Low", "High"}, QualityCase{"High", "Medium", "Medium"},
                      QualityCase{"Medium", "Low", "Low"}, QualityCase{"Low", "High", "High"}));

// With nothing chosen the screen marks the engine's default level and leaves it alone.
TEST_F(SettingsScreenTest, WithNoQualityChosenTheEnginesLevelStays) {
  Open();
  EXPECT_EQ(engine.qualityLevel(), -1);
  EXPECT_TRUE(Shows("Medium"));
  EXPECT_FALSE(Shows("High"));
  EXPECT_FALSE(Shows("Low"));
  EXPECT_FALSE(Prefs::HasKey(ProgressKeys::Quality));
}

// The sound switches mute and unmute the music and the interface sounds separately, store the
// choice, and show it again when the screen opens after a restart.
TEST_F(SettingsScreenTest, MusicAndEffectsAreMutedSeparatelyAndShownAfterARestart) {
  Open();
  EXPECT_TRUE(Shows("Music"));
  EXPECT_TRUE(Shows("Effects"));
  ASSERT_TRUE(Click("Canvas/Settings/Sound/Music"));
  EXPECT_TRUE(AudioSource::GroupMuted(QualityManager::kMusicGroup));
  EXPECT_FALSE(AudioSource::GroupMuted(QualityManager::kEffectsGroup));
  EXPECT_FALSE(Shows("Music"));
  ASSERT_TRUE(Click("Canvas/Settings/Sound/Effects"));
  EXPECT_TRUE(AudioSource::GroupMuted(QualityManager::kEffectsGroup));
  EXPECT_EQ(Prefs::GetInt(ProgressKeys::MusicMuted), 1);
  EXPECT_EQ(Prefs::GetInt(ProgressKeys::EffectsMuted), 1);
  ASSERT_TRUE(Click("Canvas/Settings/Sound/Effects"));
  EXPECT_FALSE(AudioSource::GroupMuted(QualityManager::kEffectsGroup));
  EXPECT_EQ(Prefs::GetInt(ProgressKeys::EffectsMuted), 0);

  // A new launch: the process forgets, the store remembers.
  GameManager::ResetForNewLaunch();
  ASSERT_FALSE(AudioSource::GroupMuted(QualityManager::kMusicGroup));
  Prefs::SetString(ProgressKeys::Quality, "Low");
  ASSERT_TRUE(engine.LoadSceneNow("Loading"));  // a scene with a QualityManager
  EXPECT_TRUE(AudioSource::GroupMuted(QualityManager::kMusicGroup));
  EXPECT_EQ(QualityManager::Quality, "Low");
  EXPECT_EQ(engine.qualityLevel(), 0);
  Open();
  EXPECT_FALSE(Shows("Music"));
  EXPECT_TRUE(Shows("Effects"));
  EXPECT_TRUE(Shows("Low"));
}

// Every control clicks: the sound goes out as a one-shot on the control's own object, and is
// heard at nothing while the effects are muted.
TEST_F(SettingsScreenTest, EveryControlClicks) {
  Open();
  ASSERT_TRUE(Click("Canvas/Settings/Sensitivity/More"));
  auto* more = At("Canvas/Settings/Sensitivity/More")->GetComponent<AudioSource>();
  auto heard = Heard(more);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].clip.id, "audio/click");
  auto* tilt = At("Canvas/Settings/Steering/Tilt");
  ASSERT_TRUE(tilt->GetComponent<Toggle>()->Click());
  EXPECT_EQ(Heard(tilt->GetComponent<AudioSource>()).size(), 1u);
  ASSERT_TRUE(Click("Canvas/Settings/Sound/Effects"));
  EXPECT_EQ(tilt->GetComponent<AudioSource>()->audibleVolume(), 0.0f);
  ASSERT_TRUE(Click("Canvas/Settings/Back"));
  EXPECT_FALSE(At("Canvas/Settings")->activeSelf());
}

// A fresh slider shows and stores the middle; the steps stop at the ends, and the stored value
// follows every step.
TEST_F(SettingsScreenTest, TheSensitivityStepsStopAtTheEnds) {
  Open();
  EXPECT_FLOAT_EQ(SensitivityBar()->value(), 0.5f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat(ProgressKeys::Sensitivity), 0.5f);
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(Click("Canvas/Settings/Sensitivity/Less"));
  EXPECT_EQ(SensitivityBar()->value(), 0.0f);
  EXPECT_EQ(Prefs::GetFloat(ProgressKeys::Sensitivity), 0.0f);
  ASSERT_TRUE(Click("Canvas/Settings/Sensitivity/More"));
  EXPECT_NEAR(Prefs::GetFloat(ProgressKeys::Sensitivity), 0.1f, 1e-6f);
  for (int i = 0; i < 12; ++i) ASSERT_TRUE(Click("Canvas/Settings/Sensitivity/More"));
  EXPECT_EQ(SensitivityBar()->value(), 1.0f);
  EXPECT_EQ(Prefs::GetFloat(ProgressKeys::Sensitivity), 1.0f);
  // Closed by its own Back, the menu's bar is up again by the next frame; opened again, the
  // screen shows what was stored.
  ASSERT_TRUE(Click("Canvas/Settings/Back"));
  engine.Frame();
  EXPECT_TRUE(At("Canvas/Entries/BottomBar")->activeSelf());
  EXPECT_FALSE(At("Canvas/SettingsBack")->activeSelf());
  Prefs::SetFloat(ProgressKeys::Sensitivity, 0.3f);
  ASSERT_TRUE(Click("Canvas/Entries/BottomBar/Settings"));
  EXPECT_FLOAT_EQ(SensitivityBar()->value(), 0.3f);
}

TEST(SensitivityGain, NeitherEndLeavesTheCarUnableToSteer) {
  EXPECT_FLOAT_EQ(SensitivitySlider::SteerGain(0.0f), 0.5f);
  EXPECT_FLOAT_EQ(SensitivitySlider::SteerGain(0.5f), 1.0f);
  EXPECT_FLOAT_EQ(SensitivitySlider::SteerGain(1.0f), 2.0f);
  EXPECT_FLOAT_EQ(SensitivitySlider::SteerGain(-3.0f), 0.5f);
  EXPECT_FLOAT_EQ(SensitivitySlider::SteerGain(9.0f), 2.0f);
}

}  // namespace
}  // namespace cw
