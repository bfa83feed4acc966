#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineComponents.h"
#include "platform/core/EngineMessages.h"
#include "platform/ui/FloatingText.h"
#include "platform/ui/Label.h"

namespace cw {
namespace {

TEST(FloatingTextTest, FiguresAddUpOnTheLabelAndCountEvenWithoutOne) {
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
}

}  // namespace
}  // namespace cw
