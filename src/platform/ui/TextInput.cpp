/*
 * Edits a Label's text in place from the frame's keyboard input and draws a caret after it. Tap
 * leads to Focus, and Update then feeds typed characters through Type and EraseLast, which both
 * reach the text through BeginEdit. Prompt and hint live in that same label text, so
 * showingPrompt_ together with IsPlaceholder tells them from typed text. Update refreshes that
 * state whether or not the input is focused.
 */
#include "platform/ui/TextInput.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineMessages.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Label.h"

namespace cw {

namespace {

bool IsContinuationByte(char c) {
  // UTF-8 bytes after the first of a character have the form 10xxxxxx; counting the others counts
  // characters, so "é" is two bytes but one character.
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::size_t CountCharacters(const std::string& s) {
  std::size_t n = 0;
  for (char c : s)
    if (!IsContinuationByte(c)) ++n;
  return n;
}

}  // namespace

void TextInput::Reflect(TypeBuilder<TextInput>& t) {
  t.Field("label", &TextInput::label)
      .Required()
      .Field("prompt", &TextInput::prompt)
      .Field("characterLimit", &TextInput::characterLimit)
      .Field("submitButton", &TextInput::submitButton);
  ReflectLayout(t);
}

std::string TextInput::value() const {
  // Both tests are needed: the flag can be stale when the game has just put its own text in the
  // label, and the comparison then lets that text through.
  if (!label || (showingPrompt_ && IsPlaceholder(label->text))) return std::string();
  return label->text;
}

bool TextInput::Focus() {
  if (!Reachable()) return false;
  if (!label) {
    ReportMissing(*this, "label to type into");
    return false;
  }
  if (const Engine* engine = gameObject()->engine()) {
    for (const auto& root : engine->roots())
      for (TextInput* other : root->GetComponentsInChildren<TextInput>(true))
        if (other != this) other->Blur();
  }
  focused_ = true;
  return true;
}

void TextInput::Awake() {
  ShowPromptIfEmpty();
}

void TextInput::Update() {
  if (!label) return;
  Engine* engine = gameObject()->engine();
  if (focused_ && engine) {
    Input& input = engine->input();
    bool submit = false;
    Type(input.inputString(), &submit);
    if (!submit && input.GetKeyDown("Backspace")) EraseLast();
    if (input.GetKeyDown("Return") || input.GetKeyDown("Keypad Enter")) submit = true;
    if (submit) {
      // State is settled before anything outside runs: handlers read an empty value() rather than
      // the prompt, and one that calls Focus() again keeps the focus, since nothing here resets it
      // afterwards.
      focused_ = false;
      ShowPromptIfEmpty();
      gameObject()->SendMessage(msg::OnSubmit, false);
      if (submitButton) submitButton->Click();
      return;
    }
  }
  // The game may empty the label at any time (a reset form); the prompt comes back then.
  ShowPromptIfEmpty();
}

void TextInput::ShowHint(const std::string& text) {
  if (!label) return ReportMissing(*this, "label to show a hint in");
  hint_ = text;
  label->text = text;
  showingPrompt_ = true;
}

bool TextInput::IsPlaceholder(const std::string& text) const {
  return text == prompt || (!hint_.empty() && text == hint_);
}

void TextInput::ShowPromptIfEmpty() {
  if (!label) return;
  if (label->text.empty()) label->text = prompt;
  // A label authored with the prompt as its text is untouched as well; a hint stays a hint
  // until the player types over it or the game puts other text there.
  showingPrompt_ = label->text == prompt || (showingPrompt_ && IsPlaceholder(label->text));
}

std::string& TextInput::BeginEdit() {
  // Callers must have a label; Update checks it first. The flag drops here, and ShowPromptIfEmpty
  // sets it again if the text is left empty.
  if (showingPrompt_ && IsPlaceholder(label->text)) label->text.clear();
  showingPrompt_ = false;
  return label->text;
}

void TextInput::Type(const std::string& typed, bool* submit) {
  for (std::size_t i = 0; i < typed.size();) {
    unsigned char lead = static_cast<unsigned char>(typed[i]);
    std::size_t end = i + 1;
    while (end < typed.size() && IsContinuationByte(typed[end])) ++end;
    if (lead == '\r' || lead == '\n') {
      // What follows the Return belongs to no edit: the input is no longer focused.
      *submit = true;
      return;
    }
    if (lead == '\b') {
      EraseLast();
    } else if (lead >= 0x20 && lead != 0x7F) {
      std::string& text = BeginEdit();
      // Counted after BeginEdit, so a placeholder does not use up the limit. With a limit of 3,
      // "né" takes three bytes but still leaves room for one more character.
      if (characterLimit <= 0 || CountCharacters(text) < static_cast<std::size_t>(characterLimit))
        text.append(typed, i, end - i);
    }
    i = end;
  }
}

void TextInput::EraseLast() {
  // On a placeholder BeginEdit has already emptied the text, and both steps below do nothing.
  std::string& text = BeginEdit();
  // One character, however many bytes it took: never leave half a UTF-8 sequence behind.
  while (!text.empty() && IsContinuationByte(text.back())) text.pop_back();
  if (!text.empty()) text.pop_back();
}

Rect TextInput::HitRect(int screenWidth, int screenHeight) const {
  if ((rect.width <= 0.0f || rect.height <= 0.0f) && label)
    return label->ScreenRect(screenWidth, screenHeight);
  return ScreenRect(screenWidth, screenHeight);
}

void TextInput::Describe(DrawList& out, const DrawContext& context) const {
  if (!focused_ || !label) return;
  const Theme::CaretLook& caret = context.look().caret;
  // With 0.5 blink seconds, realtime 0.7 gives 1, odd, so hidden; 1.2 gives 2, so shown.
  if (caret.blinkSeconds > 0 && static_cast<int>(context.realtime / caret.blinkSeconds) % 2 != 0)
    return;
  Rect r = label->ScreenRect(context.screenWidth, context.screenHeight);
  int size = label->PixelSize(context);
  float w = static_cast<float>(context.TextWidth(value(), size));
  float h = static_cast<float>(size);
  // Where the label's text sits: the same placement the text itself gets.
  Vector2 f = UiLayout::AnchorFraction(label->alignment);
  // A 50-pixel text centred in a label at x 100, 200 wide, starts at 175, so the caret stands at
  // 226.
  Vector2 at{r.x + (r.width - w) * f.x, r.y + (r.height - h) * f.y};
  out.Quad({at.x + w + 1, at.y, std::max(1.0f, h * caret.width), h * caret.height}, "texture/white",
           label->color);
}

void TextInput::Tap(Vector2, int, int) {
  Focus();
}

}  // namespace cw
