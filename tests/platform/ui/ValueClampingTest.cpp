/*
 * Writes in-range, out-of-range, infinite and NaN numbers to a sprite's fill amount and a slider's
 * value, and compares what reads back with one shared table. Each number goes in by the setter and
 * then by the registered field, where the raw number is stored first and the changed hook has to
 * bring it into range. A watcher component on the slider's object counts change messages, which
 * separates real changes from writes that clamping or repetition turns into nothing.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineComponents.h"
#include "platform/core/EngineMessages.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"

namespace cw {
namespace {

class SliderWatcher : public Component {
 public:
  int changes = 0;
  void OnSliderChange() { ++changes; }
  static void Reflect(TypeBuilder<SliderWatcher>& t) {
    t.Message(msg::OnSliderChange, &SliderWatcher::OnSliderChange);
  }
};

// Writes a registered field the way the scene loader and the driver do: through its address,
// then its changed hook.
void WriteFloatField(Component& c, const std::string& name, float value) {
  const FieldInfo* f = c.type()->FindField(name);
  ASSERT_NE(f, nullptr) << name;
  *static_cast<float*>(f->address(&c)) = value;
  // The store above bypasses the setter, so clamping and notifying can only happen in this hook. A
  // field without one keeps the number as written.
  if (f->changed) f->changed(&c);
}

float ReadFloatField(Component& c, const std::string& name) {
  return *static_cast<float*>(c.type()->FindField(name)->address(&c));
}

struct ClampCase {
  float written, stored;
};

// NaN compares false with everything, so a clamp built from plain comparisons can let it through;
// here it must end as 0.
const ClampCase kClampCases[] = {
    {0.25f, 0.25f},
    {0.0f, 0.0f},
    {1.0f, 1.0f},
    {-0.5f, 0.0f},
    {1.5f, 1.0f},
    {std::numeric_limits<float>::infinity(), 1.0f},
    {-std::numeric_limits<float>::infinity(), 0.0f},
    {std::numeric_limits<float>::quiet_NaN(), 0.0f},
};

class ValueClampingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineComponents();
    TypeRegistry::Add<SliderWatcher>("ValueClampingTestWatcher");
  }
  Engine engine;
};

TEST_F(ValueClampingTest, FillAmountStaysWithinZeroAndOneHoweverItIsSet) {
  auto* sprite = engine.CreateObject("Bar")->AddComponent<Sprite>();
  for (const ClampCase& c : kClampCases) {
    SCOPED_TRACE(c.written);
    sprite->SetFillAmount(c.written);
    EXPECT_EQ(sprite->fillAmount(), c.stored);
    // Moves the value off the expected result, so a field write that did nothing cannot pass on
    // what the setter left behind.
    sprite->SetFillAmount(0.5f);
    WriteFloatField(*sprite, "fillAmount", c.written);
    EXPECT_EQ(sprite->fillAmount(), c.stored);
    EXPECT_EQ(ReadFloatField(*sprite, "fillAmount"), c.stored);
  }
}

TEST_F(ValueClampingTest, SliderValueStaysWithinZeroAndOneHoweverItIsSet) {
  auto* slider = engine.CreateObject("Volume")->AddComponent<Slider>();
  for (const ClampCase& c : kClampCases) {
    SCOPED_TRACE(c.written);
    slider->SetValue(c.written);
    EXPECT_EQ(slider->value(), c.stored);
    slider->SetValue(0.5f);
    WriteFloatField(*slider, "value", c.written);
    EXPECT_EQ(slider->value(), c.stored);
  }
}

TEST_F(ValueClampingTest, SliderNotifiesOnlyRealChangesFromCodeAndFromTheField) {
  GameObject* object = engine.CreateObject("Volume");
  auto* slider = object->AddComponent<Slider>();
  auto* watcher = object->AddComponent<SliderWatcher>();
  slider->SetValue(1.0f);
  EXPECT_EQ(watcher->changes, 1);
  // Already at the top: clamping makes these no change at all.
  slider->SetValue(3.0f);
  // The raw 2 overwrites the field before the hook runs, so the old value of 1 has to be known
  // from elsewhere for this to count as no change.
  WriteFloatField(*slider, "value", 2.0f);
  EXPECT_EQ(watcher->changes, 1);
  WriteFloatField(*slider, "value", 0.25f);
  EXPECT_EQ(watcher->changes, 2);
  slider->SetValue(0.25f);
  EXPECT_EQ(watcher->changes, 2);
}

TEST_F(ValueClampingTest, AnUnhandledSliderChangeIsNoError) {
  auto* slider = engine.CreateObject("Lonely")->AddComponent<Slider>();
  // Taken before the change, so lines logged during setup are not examined.
  std::size_t mark = Log::NextLineNumber();
  slider->SetValue(0.75f);
  for (const LogLine& line : Log::Since(mark)) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

}  // namespace
}  // namespace cw
