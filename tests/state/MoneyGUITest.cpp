/*
 * Runs a frame with a MoneyGUI on screen and inspects the draws recorded in the last GUI pass:
 * their order, rectangles, scaling and text. Money and Rank are static, not part of the panel
 * built in SetUp, so the test that expects noughts depends on both being 0 when it starts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Gui.h"
#include "state/MoneyGUI.h"
#include "support/GameTest.h"

namespace cw {
namespace {

class MoneyGUITest : public test_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine.SetSceneSource(&loader);
    GameObject* o = engine.CreateObject("Wallet");
    // Kept inactive until every asset and rectangle is set, so the component is not switched on
    // half filled.
    o->SetActive(false);
    panel = o->AddComponent<MoneyGUI>();
    panel->Holder = Asset{"texture/panel?color=night"};
    panel->RankIcon = Asset{"texture/icon/star?color=yellow"};
    panel->MoneyIcon = Asset{"texture/icon/coin?color=copper"};
    panel->mySkin = Asset{"skin/Briefing"};
    // Rectangles are x, y, width, height in layout units. All six differ, so a draw that used
    // another element's rectangle would be noticed.
    panel->MoneyTexR = {80, 40, 260, 100};
    panel->RankTexR = {400, 40, 260, 100};
    panel->RankIconR = {410, 50, 80, 80};
    panel->RankLabelR = {500, 50, 150, 80};
    panel->MoneyIconR = {90, 50, 80, 80};
    panel->MoneyLabelR = {100, 50, 200, 80};
    o->SetActive(true);
  }

  SceneLoader loader{{CW_BUILTIN_ASSETS}};
  Engine engine;
  MoneyGUI* panel = nullptr;
};

TEST_F(MoneyGUITest, DrawsPlatesIconsAndFiguresInOrderStretchedPerAxis) {
  engine.SetScreenSize(1920, 1080);
  MoneyGUI::Money = 1500;
  MoneyGUI::Rank = 4;
  engine.Frame();
  const std::vector<GuiDraw>& pass = engine.gui().lastPass();
  ASSERT_EQ(pass.size(), 6u);
  using K = GuiDraw::Kind;
  // The order is money plate, rank plate, rank icon, rank figure, money icon, money figure. Both
  // plates come before the icons and figures that lie over them.
  const K kinds[] = {K::Texture, K::Texture, K::Texture, K::Label, K::Texture, K::Label};
  const Rect rects[] = {panel->MoneyTexR,  panel->RankTexR,   panel->RankIconR,
                        panel->RankLabelR, panel->MoneyIconR, panel->MoneyLabelR};
  for (std::size_t i = 0; i < pass.size(); ++i) {
    EXPECT_EQ(pass[i].kind, kinds[i]) << i;
    // This is the rectangle as laid out, before stretching; screenRect below holds the stretched
    // one.
    EXPECT_EQ(pass[i].rect, rects[i]) << i;
    if (kinds[i] == K::Texture) {
      EXPECT_EQ(pass[i].scaleMode, ScaleMode::ScaleToFit) << i;
    }
  }
  // Both plates are drawn with the one Holder texture.
  EXPECT_EQ(pass[0].texture, pass[1].texture);
  EXPECT_EQ(pass[3].text, "4");
  EXPECT_EQ(pass[5].text, "1500");
  EXPECT_EQ(pass[5].style, "missionLocked") << "custom style 2 of the skin";
  const Rect& onScreen = pass[5].screenRect;
  // Each axis has its own factor, here 1.5 across and 1.35 down, as for a 1280 by 800 layout on a
  // 1920 by 1080 screen. From {100, 50, 200, 80} that gives 100 * 1.5 = 150, 50 * 1.35 = 67.5, 200
  // * 1.5 = 300 and 80 * 1.35 = 108.
  EXPECT_FLOAT_EQ(onScreen.x, 150.0f);
  EXPECT_FLOAT_EQ(onScreen.y, 67.5f);
  EXPECT_FLOAT_EQ(onScreen.width, 300.0f);
  EXPECT_FLOAT_EQ(onScreen.height, 108.0f);
}

TEST_F(MoneyGUITest, NothingSetsTheFiguresSoAFreshLaunchShowsNoughts) {
  engine.Frame();
  const std::vector<GuiDraw>& pass = engine.gui().lastPass();
  // Zero is drawn like any other figure: no element is left out when there is nothing to count.
  ASSERT_EQ(pass.size(), 6u);
  EXPECT_EQ(pass[3].text, "0");
  EXPECT_EQ(pass[5].text, "0");
}

}  // namespace
}  // namespace cw
