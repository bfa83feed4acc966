#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/base/Math.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "support/GameTest.h"

namespace cw {
namespace {

// The hub as shipped, laid out on the screens the game is played on.
class MenuLayoutTest : public test_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine.SetSceneSource(&loader);
    std::string error;
    ASSERT_TRUE(engine.LoadSceneNow("NewMenu", &error)) << error;
  }
  static void Labels(const GameObject& o, std::vector<const Label*>& out) {
    for (const auto& c : o.components())
      if (auto* label = dynamic_cast<const Label*>(c.get())) out.push_back(label);
    for (const auto& child : o.children()) Labels(*child, out);
  }
  static bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
  }

  SceneLoader loader{{CW_BUILTIN_ASSETS}};
  Engine engine;
};

// The update notice says its news once: a second label of the same words drew over the first,
// and showed through under the quick race screen.
TEST_F(MenuLayoutTest, TheUpdateNoticeSaysItsNewsOnce) {
  GameObject* notice = engine.FindPath("Canvas/WeekendUpdate");
  ASSERT_NE(notice, nullptr);
  std::vector<const Label*> labels;
  Labels(*notice, labels);
  int news = 0;
  for (const Label* label : labels) news += label->text.find("New this week") != std::string::npos;
  EXPECT_EQ(news, 1);
}

// The hub's own back button beside the settings screen stays clear of the screen's card, on a
// wide, a tall and the reference screen.
TEST_F(MenuLayoutTest, TheSettingsBackButtonStaysClearOfTheSettingsCard) {
  GameObject* back = engine.FindPath("Canvas/SettingsBack");
  GameObject* card = engine.FindPath("Canvas/Settings/Panel");
  ASSERT_TRUE(back && card);
  auto* backImage = back->GetComponent<Image>();
  auto* cardImage = card->GetComponent<Image>();
  ASSERT_TRUE(backImage && cardImage);
  for (auto [w, h] : {std::pair{1280, 800}, std::pair{2400, 1080}, std::pair{1080, 2400}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    Rect b = backImage->ScreenRect(w, h), c = cardImage->ScreenRect(w, h);
    EXPECT_FALSE(Overlap(b, c));
    EXPECT_GE(b.x, 0.0f);
    EXPECT_LE(b.y + b.height, static_cast<float>(h));
  }
}

}  // namespace
}  // namespace cw
