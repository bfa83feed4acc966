/*
 * Checks when a click on a button is passed on, and which tint the button shows. A click travels
 * as a message to the components on the button's own object, where a counting component records
 * its arrival. Both the result of the click and that count are compared, so a click reported as
 * sent but never delivered fails too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineComponents.h"
#include "platform/core/EngineMessages.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Button.h"

namespace cw {
namespace {

class ClickCounter : public Component {
 public:
  int clicks = 0;
  void OnClick() { ++clicks; }
  // Binding the message here lets the button reach the method without knowing this type.
  static void Reflect(TypeBuilder<ClickCounter>& t) {
    t.Message(msg::OnClick, &ClickCounter::OnClick);
  }
};

class ButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineComponents();
    TypeRegistry::Add<ClickCounter>("ButtonTestClickCounter");
  }
  Engine engine;
};

struct ClickCase {
  const char* what;
  bool isEnabled, componentEnabled, objectActive, parentActive;
  bool sent;
};

TEST_F(ButtonTest, ClickReachesTheObjectOnlyWhileEnabledAndActive) {
  // Each row after the first turns off one condition. In the last the object itself stays active
  // and only its parent is off, yet Click must return false and the count stay 0.
  const ClickCase cases[] = {
      {"enabled and active", true, true, true, true, true},
      {"isEnabled off", false, true, true, true, false},
      {"component disabled", true, false, true, true, false},
      {"object inactive", true, true, false, true, false},
      {"parent inactive", true, true, true, false, false},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* parent = engine.CreateObject("Panel");
    GameObject* object = engine.CreateObject("Buy", parent);
    auto* button = object->AddComponent<Button>();
    auto* counter = object->AddComponent<ClickCounter>();
    button->isEnabled = c.isEnabled;
    button->SetEnabled(c.componentEnabled);
    object->SetActive(c.objectActive);
    parent->SetActive(c.parentActive);
    EXPECT_EQ(button->Click(), c.sent);
    EXPECT_EQ(counter->clicks, c.sent ? 1 : 0);
  }
}

TEST_F(ButtonTest, AClickNobodyHandlesIsNoError) {
  auto* button = engine.CreateObject("Decor")->AddComponent<Button>();
  // Taken before the click, so only lines logged from here on are checked.
  std::size_t mark = Log::NextLineNumber();
  EXPECT_TRUE(button->Click());
  for (const LogLine& line : Log::Since(mark)) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST_F(ButtonTest, TintShowsDisabledWheneverAClickWouldBeRefused) {
  auto* button = engine.CreateObject("Buy")->AddComponent<Button>();
  EXPECT_EQ(button->TintFor(true), button->pressedColor);
  // Being inactive must outweigh being pressed: the same argument now gives the disabled colour.
  button->gameObject()->SetActive(false);
  EXPECT_EQ(button->TintFor(true), button->disabledColor);
}

}  // namespace
}  // namespace cw
