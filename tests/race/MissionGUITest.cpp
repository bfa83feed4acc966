/*
 * Checks when and where the mission briefing text is drawn, by running the "Briefing" fixture
 * scene and reading the labels of the last GUI pass. SetUp loads the scene and finds the panel,
 * whose activation starts the slide-in; the tests then advance the engine's clock and ask Text()
 * what was drawn. The show flag and the drawn label are checked separately, because the flag can
 * change a pass before the label goes and can be set while nothing is drawn.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/components/Animation.h"
#include "platform/components/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Gui.h"
#include "platform/ui/GuiSkins.h"
#include "race/MissionGUI.h"
#include "support/GameTest.h"

namespace cw {
namespace {

constexpr double kSlideIn = 0.6;  // the fixture's "MissionLeft"
const Rect kLabelR{340, 250, 600, 240};

class MissionGUITest : public test_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine.SetSceneSource(&loader);
    ASSERT_TRUE(engine.LoadSceneNow("Briefing"));
    panel = engine.FindPath("Career/MissionPanel");
    ASSERT_NE(panel, nullptr);
    briefing = panel->GetComponent<MissionGUI>();
    ASSERT_NE(briefing, nullptr);
  }

  // The briefing text in the last GUI pass, or null.
  const GuiDraw* Text() {
    // A label counts only if its text equals the component's current text, so other labels in the
    // pass are skipped. Tests call this again after the clock has moved.
    for (const GuiDraw& d : engine.gui().lastPass())
      if (d.kind == GuiDraw::Kind::Label && d.text == briefing->textToDisplay) return &d;
    return nullptr;
  }
  void Reactivate() {
    // Off and on without a frame between, so the panel's own activation handling has to restart
    // the wait.
    panel->SetActive(false);
    panel->SetActive(true);
  }

  // Declared before the engine so that it is destroyed after it: the engine is given the loader's
  // address in SetUp.
  SceneLoader loader{{CW_TEST_FIXTURES "/briefing", CW_BUILTIN_ASSETS}};
  Engine engine;
  GameObject* panel = nullptr;
  MissionGUI* briefing = nullptr;
};

TEST_F(MissionGUITest, TheTextComesOnceThePanelHasSlidIn) {
  engine.RunFor(kSlideIn - 0.1);
  EXPECT_EQ(Text(), nullptr);
  EXPECT_FALSE(briefing->show);
  engine.RunFor(0.15);
  const GuiDraw* text = Text();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->style, "briefing") << "custom style 3 of the skin";
  EXPECT_EQ(text->fontSize, 30);
  EXPECT_EQ(text->alignment, TextAnchor::MiddleCenter);
  EXPECT_EQ(text->texture.id, "texture/panel?color=night&radius=18&border=3&borderColor=copper");

  // Each activation hides it again for a whole slide-in.
  Reactivate();
  engine.Frame();
  EXPECT_EQ(Text(), nullptr);
  engine.RunFor(kSlideIn - 0.1);
  EXPECT_EQ(Text(), nullptr);
  engine.RunFor(0.15);
  EXPECT_NE(Text(), nullptr);
}

// The design space stretches over the screen, each axis on its own.
TEST_F(MissionGUITest, TheTextRectangleScalesWithTheScreen) {
  struct Case {
    int width, height;
    Rect expected;
  };
  // Design space is 1280 by 800. At 2560 by 800 only x and width double: 340 becomes 680 and 600
  // becomes 1200, while y stays 250 and the height 240.
  const Case cases[] = {
      {1280, 800, kLabelR},
      {2560, 1600, {680, 500, 1200, 480}},
      {2560, 800, {680, 250, 1200, 240}},
  };
  engine.RunFor(kSlideIn + 0.05);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    engine.SetScreenSize(c.width, c.height);
    engine.Frame();
    const GuiDraw* text = Text();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->rect, kLabelR) << "drawn in design space";
    EXPECT_EQ(text->screenRect, c.expected);
  }
}

TEST_F(MissionGUITest, DeactivatingThePanelDuringTheSlideInCancelsTheWait) {
  engine.RunFor(kSlideIn / 2);
  Reactivate();
  // By the end of this run 0.7 s have passed since the first activation, but only 0.4 s since the
  // second.
  engine.RunFor(kSlideIn / 2 + 0.1);  // past the end of the first wait
  EXPECT_EQ(Text(), nullptr);
  engine.RunFor(kSlideIn / 2);  // one full slide-in after the second activation
  EXPECT_NE(Text(), nullptr);
}

TEST_F(MissionGUITest, TheSlideOutHidesTheTextUntilTheNextActivationHasWaited) {
  engine.RunFor(kSlideIn + 0.05);
  ASSERT_NE(Text(), nullptr);
  ASSERT_TRUE(panel->GetComponent<Animation>()->Play("MissionRight"));
  engine.Frame();  // this pass still draws, and sees the clip playing
  EXPECT_FALSE(briefing->show);
  engine.Frame();
  EXPECT_EQ(Text(), nullptr);
  engine.RunFor(2.0);  // the clip is over; the text stays hidden
  EXPECT_EQ(Text(), nullptr);

  Reactivate();
  engine.RunFor(kSlideIn - 0.1);
  EXPECT_EQ(Text(), nullptr);
  engine.RunFor(0.15);
  EXPECT_NE(Text(), nullptr);
}

TEST_F(MissionGUITest, AMissingSkinIsOneErrorLineAndNoText) {
  std::size_t mark = Log::NextLineNumber();
  briefing->mySkin = Asset{"skin/NoSuchSkin"};
  engine.RunFor(kSlideIn + 0.5);
  EXPECT_TRUE(briefing->show);
  EXPECT_EQ(Text(), nullptr);
  // One line for the half second of passes after the slide-in, so the failure is not logged per
  // pass.
  EXPECT_EQ(Log::Count("no skin file for 'skin/NoSuchSkin'", mark), 1u);
}

TEST_F(MissionGUITest, TheTypingOperationTypesOnlyWhileTheTextIsShown) {
  auto* audio = panel->GetComponent<AudioSource>();
  briefing->StartRoutine(briefing->DisplayText("Go!"));
  // This second also outlasts the slide-in, which is why show is true for the next attempt.
  engine.RunFor(1.0);
  EXPECT_EQ(briefing->typed(), "") << "hidden during the slide-in: skipped";
  EXPECT_TRUE(Heard(audio).empty());

  ASSERT_TRUE(briefing->show);
  briefing->StartRoutine(briefing->DisplayText("Go!"));
  engine.RunFor(1.0);
  EXPECT_EQ(briefing->typed(), "Go!");
  std::vector<OneShot> shots = Heard(audio);
  ASSERT_EQ(shots.size(), 3u);
  for (const OneShot& shot : shots) {
    EXPECT_EQ(shot.clip.id, "audio/click");
    EXPECT_FLOAT_EQ(shot.volumeScale, 0.3f);
  }
}

}  // namespace
}  // namespace cw
