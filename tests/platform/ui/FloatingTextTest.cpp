#include <gtest/gtest.h>

#include <memory>
#include <string>
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineComponents.h"
#include "platform/core/EngineMessages.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/FloatingText.h"
#include "platform/ui/Label.h"

namespace cw {
namespace {

class FloatingTextTest : public ::testing::Test {
 protected:
  void SetUp() override { Prefs::Use(store.get()); }
  void TearDown() override { Prefs::Use(nullptr); }
  std::unique_ptr<SettingsStore> store = SettingsStore::InMemory();
};

TEST_F(FloatingTextTest, FiguresAddUpOnTheLabelAndCountEvenWithoutOne) {
  RegisterEngineComponents();
  Engine engine;
  GameObject* object = engine.CreateObject("Style");
  auto* points = object->AddComponent<FloatingText>();
  std::size_t mark = Log::NextLineNumber();
  points->AddFigure(40);
  EXPECT_EQ(Log::Count("has no StyleLabel", mark), 1u);
  points->StyleLabel = engine.CreateObject("Total")->AddComponent<Label>();
  // The driver and other components add figures by message with the points as argument.
  object->SendMessage(msg::AddFigure, -15);
  EXPECT_EQ(points->TotalPoints, 25);
  EXPECT_EQ(points->StyleLabel->text, "25");
  EXPECT_EQ(Prefs::GetInt(FloatingText::kStoredTotal), 25);
}

// A figure counts when it goes, not when it comes; figures of different lives go each in turn,
// and the newest few are what is drawn.
TEST_F(FloatingTextTest, FiguresJoinTheTotalWhenTheyGo) {
  RegisterEngineComponents();
  Engine engine;
  GameObject* object = engine.CreateObject("Style");
  auto* points = object->AddComponent<FloatingText>();
  points->StyleLabel = object->AddComponent<Label>();
  points->rect = {490, 180, 300, 120};
  points->TotalPoints = 10;  // a scene may start the total elsewhere
  for (int i = 1; i <= 6; ++i) points->AddText(std::to_string(i), i, Color{0, 1, 0, 1}, 1.0f);
  EXPECT_EQ(points->popped(), "+6");
  EXPECT_EQ(points->TotalPoints, 10);
  DrawList list;
  points->Describe(list, DrawContext{1280, 800, 1.0f});
  EXPECT_EQ(list.items().size(), FloatingText::kFiguresShown);
  engine.RunFor(1.1);
  EXPECT_EQ(points->figuresUp(), 0u);
  EXPECT_EQ(points->TotalPoints, 10 + 21);
  EXPECT_EQ(points->StyleLabel->text, "31");
  EXPECT_EQ(Prefs::GetInt(FloatingText::kStoredTotal), 31);
}

}  // namespace
}  // namespace cw
