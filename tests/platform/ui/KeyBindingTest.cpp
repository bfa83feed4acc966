/*
 * Checks that a key bound to a button clicks it as a tap would. Button, KeyBinding and a click
 * counter share one object: the binding watches its keys and presses the button, which sends
 * OnClick to the counter. The cases cover keys outside the list, disabled buttons, held keys and
 * buttons with another one on top.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/EngineComponents.h"
#include "platform/core/EngineMessages.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyBinding.h"

namespace cw {
namespace {

class KeyClickCounter : public Component {
 public:
  int clicks = 0;
  void OnClick() { ++clicks; }
  static void Reflect(TypeBuilder<KeyClickCounter>& t) {
    t.Message(msg::OnClick, &KeyClickCounter::OnClick);
  }
};

TEST(KeyBinding, ABoundKeyPressesTheButtonOncePerPressWhileItIsEnabled) {
  RegisterEngineComponents();
  TypeRegistry::Add<KeyClickCounter>("KeyClickCounter");
  struct Case {
    const char* key;
    bool isEnabled;
    int clicks;
  };
  // Either key in the list works alone. Space is not in the list, and the last case uses a bound
  // key on a disabled button; both must give no click.
  const Case cases[] = {{"Left Shift", true, 1},
                        {"Controller x", true, 1},
                        {"Space", true, 0},
                        {"Left Shift", false, 0}};
  for (const Case& c : cases) {
    // A fresh engine for each case, so no key state or object carries over.
    Engine engine;
    GameObject* o = engine.CreateObject("Nitro");
    auto* button =
        static_cast<Button*>(o->AddComponent(TypeRegistry::Create(*TypeRegistry::Find("Button"))));
    auto* binding = static_cast<KeyBinding*>(
        o->AddComponent(TypeRegistry::Create(*TypeRegistry::Find("KeyBinding"))));
    auto* counter = static_cast<KeyClickCounter*>(
        o->AddComponent(TypeRegistry::Create(*TypeRegistry::Find("KeyClickCounter"))));
    binding->keys = {"Left Shift", "Controller x"};
    button->isEnabled = c.isEnabled;
    engine.Frame();
    engine.input().SetKey(c.key, true);
    // The key stays down for five frames, and a binding that acted on the key being down, not on
    // its going down, would count several clicks.
    engine.RunFrames(5);  // held: still one press
    engine.input().SetKey(c.key, false);
    engine.Frame();
    EXPECT_EQ(counter->clicks, c.clicks) << c.key << (c.isEnabled ? "" : " disabled");
  }
}

// A binding that asks for an uncovered button presses it only while nothing that takes taps
// stands over it; one that does not ask presses it under a cover too.
TEST(KeyBinding, AnUncoveredOnlyBindingLetsACoverOverTheButtonKeepTheKey) {
  RegisterEngineComponents();
  TypeRegistry::Add<KeyClickCounter>("KeyClickCounter");
  for (const bool onlyUncovered : {true, false}) {
    Engine engine;
    GameObject* o = engine.CreateObject("Exit");
    auto* button = o->AddComponent<Button>();
    button->rect = {100, 100, 200, 60};
    auto* binding = o->AddComponent<KeyBinding>();
    binding->keys = {"Escape"};
    binding->onlyUncovered = onlyUncovered;
    auto* counter = o->AddComponent<KeyClickCounter>();
    GameObject* cover = engine.CreateObject("Prompt");  // later in the scene: on top
    // Contains the whole of the Exit button, which spans 100..300 x 100..160. It has no binding,
    // so it can cover the button but does not answer the key itself.
    cover->AddComponent<Button>()->rect = {0, 0, 1280, 800};
    auto press = [&] {
      engine.input().SetKey("Escape", true);
      engine.Frame();
      engine.input().SetKey("Escape", false);
      engine.Frame();
    };
    press();
    // The counter runs on through both presses. With onlyUncovered the counts go 0, then 1 once
    // the cover is hidden; without it they go 1, then 2.
    EXPECT_EQ(counter->clicks, onlyUncovered ? 0 : 1) << onlyUncovered;
    cover->SetActive(false);
    press();
    EXPECT_EQ(counter->clicks, onlyUncovered ? 1 : 2) << onlyUncovered;
  }
}

}  // namespace
}  // namespace cw
