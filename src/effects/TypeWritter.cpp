/*
 * Splits the text into UTF-8 pieces, then appends them to the label one by one from a routine
 * begun in Start, with a sound and a pause after each.
 */
#include "effects/TypeWritter.h"

#include <cstddef>
#include <vector>

#include "platform/components/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Label.h"

namespace cw {

namespace {

// One piece of the text per 16-bit unit: a letter outside the basic plane takes two units, so
// its second piece is empty and only paces the typing.
std::vector<std::string> Units(const std::string& text) {
  std::vector<std::string> units;
  std::size_t i = 0;
  while (i < text.size()) {
    auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length in bytes: 0xC3 means 2. A stray continuation byte counts as
    // one piece, so the loop always advances.
    std::size_t length = lead < 0x80    ? 1
                         : lead >= 0xF0 ? 4
                         : lead >= 0xE0 ? 3
                         : lead >= 0xC0 ? 2
                                        : 1;
    // A character cut off at the end of the text is shortened to the bytes that remain.
    if (i + length > text.size()) length = text.size() - i;
    units.push_back(text.substr(i, length));
    if (length == 4) units.emplace_back();
    i += length;
  }
  return units;
}

}  // namespace

void TypeWritter::Reflect(TypeBuilder<TypeWritter>& t) {
  t.Field("letterPause", &TypeWritter::letterPause)
      .Field("sound", &TypeWritter::sound)
      .Field("myText", &TypeWritter::myText)
      .Method("TypeText", &TypeWritter::TypeText);
}

void TypeWritter::Start() {
  StartRoutine(TypeText());
}

Routine TypeWritter::TypeText() {
  auto* label = GetComponent<Label>();
  // A missing label is only reported when there is text; the sounds and pauses still run.
  if (!label && !myText.empty()) ReportMissing(*this, "Label", LogLevel::Warning);
  std::vector<std::string> letters = Units(myText);
  for (const std::string& letter : letters) {
    if (label) label->text += letter;
    if (!sound.empty()) {
      if (auto* source = GetComponent<AudioSource>()) {
        source->PlayOneShot(sound);
      } else {
        ReportMissing(*this, "AudioSource", LogLevel::Warning);
      }
    }
    // Read anew for each piece, so a changed letterPause takes effect from the next pause.
    float pause = letterPause;
    co_await WaitForSeconds{pause};
  }
}

}  // namespace cw
