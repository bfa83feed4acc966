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
  const Case cases[] = {{"Left Shift", true, 1},
                        {"Controller x", true, 1},
                        {"Space", true, 0},
                        {"Left Shift", false, 0}};
  for (const Case& c : cases) {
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
    engine.RunFrames(5);  // held: still one press
    engine.input().SetKey(c.key, false);
    engine.Frame();
    EXPECT_EQ(counter->clicks, c.clicks) << c.key << (c.isEnabled ? "" : " disabled");
  }
}

}  // namespace
}  // namespace cw
