/*
 * Checks toggles that stand alone and toggles that share a group number, where turning one on
 * turns its mates off. Group 0 means no group. Values are changed by Click, by SetValue and by
 * writing through the reflected field, and a counter on the same object records the OnClick
 * messages.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/EngineComponents.h"
#include "platform/core/EngineMessages.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Toggle.h"

namespace cw {
namespace {

class ToggleClicks : public Component {
 public:
  int clicks = 0;
  void OnClick() { ++clicks; }
  static void Reflect(TypeBuilder<ToggleClicks>& t) {
    t.Message(msg::OnClick, &ToggleClicks::OnClick);
  }
};

class ToggleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineComponents();
    TypeRegistry::Add<ToggleClicks>("ToggleTestClicks");
  }
  // The group is set before the value, so a toggle that starts on is already in its own group when
  // it is turned on.
  Toggle* Make(const char* name, int group, bool on, GameObject* parent = nullptr) {
    auto* t = engine.CreateObject(name, parent)->AddComponent<Toggle>();
    t->group = group;
    t->SetValue(on);
    return t;
  }
  Engine engine;
};

TEST_F(ToggleTest, TurningOneOnTurnsItsGroupOffIncludingHiddenMates) {
  GameObject* hiddenPanel = engine.CreateObject("Advanced");
  Toggle* low = Make("Low", 1, false);
  Toggle* high = Make("High", 1, true, hiddenPanel);
  Toggle* other = Make("Music", 2, true);
  Toggle* loose = Make("Vibrate", 0, true);
  // Hides "High" through its parent. It must still be turned off, or two toggles of group 1 would
  // be on when the panel is shown again.
  hiddenPanel->SetActive(false);
  ASSERT_TRUE(low->Click());
  EXPECT_TRUE(low->value());
  EXPECT_FALSE(high->value());
  EXPECT_TRUE(other->value());
  EXPECT_TRUE(loose->value());
}

TEST_F(ToggleTest, ClickingFlipsExceptTheChosenOneOfAGroup) {
  struct Case {
    const char* what;
    int group;
    bool before, after;
  } cases[] = {
      {"ungrouped on", 0, true, false},
      {"ungrouped off", 0, false, true},
      {"grouped on stays on", 3, true, true},
      {"grouped off", 3, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Toggle* t = Make("T", c.group, c.before);
    auto* clicks = t->gameObject()->AddComponent<ToggleClicks>();
    EXPECT_TRUE(t->Click());
    EXPECT_EQ(t->value(), c.after);
    // The message is sent even when the click changes nothing, as for the grouped toggle that
    // stays on.
    EXPECT_EQ(clicks->clicks, 1);
    // Two cases use group 3, so a toggle left over from one would be a mate in the next.
    engine.Destroy(t->gameObject());
    engine.Frame();
  }
}

TEST_F(ToggleTest, UngroupedTogglesLeaveEachOtherAlone) {
  Toggle* a = Make("A", 0, true);
  Toggle* b = Make("B", 0, false);
  b->Click();
  EXPECT_TRUE(a->value());
  EXPECT_TRUE(b->value());
}

TEST_F(ToggleTest, AValueWrittenThroughTheFieldKeepsTheGroupRule) {
  Toggle* a = Make("A", 4, true);
  Toggle* b = Make("B", 4, false);
  // Writing through the address sets the bare bool and does nothing more. The changed callback,
  // called after the write, is what turns the mates off, so the two steps belong together in this
  // order.
  const FieldInfo* f = b->type()->FindField("value");
  ASSERT_NE(f, nullptr);
  Component& owner = *b;
  *static_cast<bool*>(f->address(&owner)) = true;
  f->changed(&owner);
  EXPECT_TRUE(b->value());
  EXPECT_FALSE(a->value());
}

TEST_F(ToggleTest, AnUnreachableToggleIgnoresClicks) {
  Toggle* t = Make("T", 0, false);
  auto* clicks = t->gameObject()->AddComponent<ToggleClicks>();
  t->SetEnabled(false);
  EXPECT_FALSE(t->Click());
  // Enabled again so that the inactive object is the one reason the next click is refused.
  t->SetEnabled(true);
  t->gameObject()->SetActive(false);
  EXPECT_FALSE(t->Click());
  EXPECT_FALSE(t->value());
  EXPECT_EQ(clicks->clicks, 0);
}

}  // namespace
}  // namespace cw
