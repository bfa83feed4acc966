/*
 * Checks a text input that edits the text of a Label. Typed characters and keys enter through the
 * engine's input and take effect when a frame runs, provided the input has focus. The tests keep
 * apart what the label shows and what value() returns, since a prompt or a hint may stand in the
 * label while the value is empty. Submitting is followed through the OnSubmit message and the
 * click of an optional button.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineComponents.h"
#include "platform/core/EngineMessages.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextInput.h"

namespace cw {
namespace {

class SubmitWatcher : public Component {
 public:
  int submits = 0;
  std::string seen;
  void OnSubmit() {
    ++submits;
    // Reads the value while the message is being handled, so seen shows what a listener gets at
    // that moment. There is no null check, so this component must sit on the same object as the
    // TextInput.
    seen = GetComponent<TextInput>()->value();
  }
  static void Reflect(TypeBuilder<SubmitWatcher>& t) {
    t.Message(msg::OnSubmit, &SubmitWatcher::OnSubmit);
  }
};

class ClickCounter : public Component {
 public:
  int clicks = 0;
  void OnClick() { ++clicks; }
  static void Reflect(TypeBuilder<ClickCounter>& t) {
    t.Message(msg::OnClick, &ClickCounter::OnClick);
  }
};

class TextInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineComponents();
    TypeRegistry::Add<SubmitWatcher>("TextInputTestSubmitWatcher");
    TypeRegistry::Add<ClickCounter>("TextInputTestClickCounter");
  }

  // A label and its input on one object, as the name screen has them.
  TextInput* Make(const std::string& name, const std::string& labelText = "") {
    GameObject* object = engine.CreateObject(name);
    // The object is inactive while it is put together, so the input already has its label when
    // SetActive(true) runs. The prompt can then be checked right after Make, without a frame.
    object->SetActive(false);
    auto* label = object->AddComponent<Label>();
    label->text = labelText;
    auto* input = object->AddComponent<TextInput>();
    input->label = label;
    object->SetActive(true);
    return input;
  }

  void Type(const std::string& text) {
    engine.input().TypeText(text);
    engine.Frame();
  }

  // The key goes down and up before a frame runs, and two frames follow to deal with both changes.
  // One call counts as one stroke: two calls with Backspace erase "ab".
  void Press(const std::string& key) {
    engine.input().SetKey(key, true);
    engine.input().SetKey(key, false);
    engine.Frame();
    engine.Frame();
  }

  Engine engine;
};

TEST_F(TextInputTest, AnEmptyLabelShowsThePromptWhichIsNeverTheValue) {
  TextInput* input = Make("Name");
  EXPECT_EQ(input->label->text, "Tap here to type");
  EXPECT_EQ(input->value(), "");
  ASSERT_TRUE(input->Focus());
  Type("Al");
  EXPECT_EQ(input->label->text, "Al");
  EXPECT_EQ(input->value(), "Al");
}

TEST_F(TextInputTest, APrefilledLabelIsEditedNotReplaced) {
  TextInput* input = Make("Name", "Ann");
  EXPECT_EQ(input->value(), "Ann");
  input->Focus();
  // Typing goes on at the end of the existing text: "Ann" and "e" give "Anne".
  Type("e");
  EXPECT_EQ(input->value(), "Anne");
}

TEST_F(TextInputTest, ErasingEverythingBringsThePromptBack) {
  TextInput* input = Make("Name");
  input->Focus();
  Type("ab");
  Press("Backspace");
  Press("Backspace");
  EXPECT_EQ(input->value(), "");
  EXPECT_EQ(input->label->text, "Tap here to type");
  // Erasing the prompt itself erases nothing typed.
  Press("Backspace");
  EXPECT_EQ(input->label->text, "Tap here to type");
  Type("z");
  EXPECT_EQ(input->value(), "z");
}

TEST_F(TextInputTest, CharactersCountWholeNotByByte) {
  TextInput* input = Make("Name");
  // Three characters fit, which here are four bytes, so the "!" is dropped. The Backspace below
  // must then remove both bytes of the last character, or half of it would stay in the text.
  input->characterLimit = 3;
  input->Focus();
  Type("Zo\xC3\xAB!");  // "Zoë!": four characters, five bytes
  EXPECT_EQ(input->value(), "Zo\xC3\xAB");
  Press("Backspace");
  EXPECT_EQ(input->value(), "Zo");
}

TEST_F(TextInputTest, ControlCharactersTypedAreNotText) {
  TextInput* input = Make("Name");
  input->Focus();
  // The literal is split because a hex escape takes in as many hex digits as follow, and "c" is
  // one. Tab and 0x7F are dropped without touching the "b" before them, while \b erases the "c",
  // which leaves "abd".
  Type(
      "a\tb\x7F"
      "c\bd");
  EXPECT_EQ(input->value(), "abd");
}

TEST_F(TextInputTest, ReturnSubmitsOnceAndEndsEditing) {
  TextInput* input = Make("Name");
  auto* watcher = input->gameObject()->AddComponent<SubmitWatcher>();
  input->Focus();
  // The newline submits "Max" and ends editing in the middle of the typed text, so the rest of the
  // same string is lost.
  Type("Max\nignored");
  EXPECT_EQ(watcher->submits, 1);
  EXPECT_EQ(watcher->seen, "Max");
  EXPECT_FALSE(input->focused());
  Type("more");
  EXPECT_EQ(input->value(), "Max");
  // Submitting took the focus away, so the Return key needs it back to submit a second time.
  input->Focus();
  Press("Return");
  EXPECT_EQ(watcher->submits, 2);
}

TEST_F(TextInputTest, OnlyTheFocusedInputTakesTyping) {
  TextInput* first = Make("First");
  TextInput* second = Make("Second");
  first->Focus();
  second->Focus();
  EXPECT_FALSE(first->focused());
  Type("x");
  EXPECT_EQ(first->value(), "");
  EXPECT_EQ(second->value(), "x");
  second->SetEnabled(false);
  EXPECT_FALSE(second->focused());
}

TEST_F(TextInputTest, FocusWithoutALabelIsAnErrorNotACrash) {
  auto* input = engine.CreateObject("Broken")->AddComponent<TextInput>();
  // Counts only lines logged from here on, so earlier messages do not matter.
  std::size_t mark = Log::NextLineNumber();
  EXPECT_FALSE(input->Focus());
  EXPECT_EQ(Log::Count("has no label", mark), 1u);
  Type("abc");
  EXPECT_EQ(input->value(), "");
}

TEST_F(TextInputTest, ALabelTheGameEmptiesShowsThePromptAgain) {
  TextInput* input = Make("Name", "Old");
  input->label->text.clear();
  // The label was changed behind the input's back; the input notices on its next frame and puts
  // the prompt back.
  engine.Frame();
  EXPECT_EQ(input->label->text, "Tap here to type");
  EXPECT_EQ(input->value(), "");
}

// A hint stands where the prompt would: never the value, replaced by the first character
// typed, cleared whole by Backspace; what was typed past it is all the value there is.
TEST_F(TextInputTest, AHintIsReplacedByTypingAndClearedWholeByBackspace) {
  TextInput* input = Make("Name");
  input->ShowHint("Please type your name first");
  engine.Frame();
  EXPECT_EQ(input->value(), "");
  input->Focus();
  Type("Jo");
  EXPECT_EQ(input->label->text, "Jo");

  // The hint takes the place of the typed "Jo", which is gone from the value too: after one
  // Backspace the value is empty.
  input->ShowHint("Please type your name first");
  Press("Backspace");
  EXPECT_EQ(input->label->text, "Tap here to type") << "no piece of the hint is left";
  EXPECT_EQ(input->value(), "");

  // Text the game puts there afterwards is text to edit again.
  input->ShowHint("Too short");
  input->label->text = "Bea";
  engine.Frame();
  // The input still has the focus it got before "Jo" was typed, so this goes straight onto "Bea".
  Type("t");
  EXPECT_EQ(input->value(), "Beat");
}

// Return presses the form's button, after "OnSubmit"; a button that cannot take the press
// (disabled) is not pressed.
TEST_F(TextInputTest, ReturnPressesTheSubmitButton) {
  TextInput* input = Make("Name");
  auto* watcher = input->gameObject()->AddComponent<SubmitWatcher>();
  GameObject* ok = engine.CreateObject("OK");
  auto* button = ok->AddComponent<Button>();
  auto* presses = ok->AddComponent<ClickCounter>();
  input->submitButton = button;
  input->Focus();
  Type("Max");
  Press("Return");
  EXPECT_EQ(watcher->submits, 1);
  EXPECT_EQ(presses->clicks, 1);
  // A disabled button blocks its own click but not the submit: the watcher goes to 2 while the
  // clicks stay at 1.
  button->isEnabled = false;
  input->Focus();
  Press("Return");
  EXPECT_EQ(watcher->submits, 2);
  EXPECT_EQ(presses->clicks, 1);
}

}  // namespace
}  // namespace cw
