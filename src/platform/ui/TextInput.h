#pragma once

#include <string>

#include "platform/ui/Widget.h"

namespace cw {

class Button;
class Label;

// Lets the player type into a Label. The label is the storage, so text the game puts there
// (a saved name, say) is what the player goes on editing. While the text is empty the label
// shows the prompt instead; value() never reports the prompt as typed text.
//
// A tap focuses the input (and takes focus from any other); while focused, typed characters
// are appended, Backspace removes the last character, Return ends editing, sends "OnSubmit"
// to the input's object and presses `submitButton`, so Return confirms a form as its OK
// button would. A tap anywhere else, or the input being disabled, ends editing without
// "OnSubmit".
class TextInput : public Widget {
 public:
  Label* label = nullptr;
  std::string prompt = "Tap here to type";
  // Most characters (not bytes) the player may type; 0 for no limit.
  int characterLimit = 0;
  // The button Return presses; none leaves Return to "OnSubmit" alone.
  Button* submitButton = nullptr;

  std::string value() const;
  bool focused() const { return focused_; }
  // Returns whether the input now has the focus.
  bool Focus();
  void Blur() { focused_ = false; }
  // Shows `text` in the field as the prompt is shown (a request the game puts there, say):
  // it is no typed text, the first character typed replaces it and Backspace clears it
  // whole, so the player can never be left editing the request itself.
  void ShowHint(const std::string& text);

  void Awake() override;
  void Update() override;
  void OnDisable() override { Blur(); }

  bool TakesTaps() const override { return true; }
  // Its own rectangle, or the label's when the input was given none.
  Rect HitRect(int screenWidth, int screenHeight) const override;
  void Tap(Vector2 screenPoint, int screenWidth, int screenHeight) override;
  // While focused, the theme's blinking caret after the typed text, in the label's colour.
  // The label draws the text itself.
  void Describe(DrawList& out, const DrawContext& context) const override;

  static void Reflect(TypeBuilder<TextInput>& t);

 private:
  void ShowPromptIfEmpty();
  bool IsPlaceholder(const std::string& text) const;
  // The text being edited, with the prompt taken out.
  std::string& BeginEdit();
  void Type(const std::string& typed, bool* submit);
  void EraseLast();

  bool focused_ = false;
  bool showingPrompt_ = false;
  // The request the game put into the field instead of the prompt; empty when none.
  std::string hint_;
};

}  // namespace cw
