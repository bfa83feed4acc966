/*
 * Every frame the rank of the car on the same object becomes either a texture or a piece of text,
 * whichever index selects. The rank counts from 0, so it picks the sprite directly and gets 1
 * added for the label. When something needed is missing, the update ends early and the display
 * keeps what it last showed.
 */
#include "race/PositionDisplay.h"

#include <string>

#include "packages/racepos/CarPosition.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace cw {

template <>
const std::vector<std::string>& EnumNames<PositionDisplayKind>::Get() {
  // In the order of the enum's values, Image then Text; the list is built once, so the returned
  // reference stays valid.
  static const std::vector<std::string> names = {"Image", "Text"};
  return names;
}

// "st", "nd", "rd" or "th", read from the decimal text as the display always has.
std::string PositionDisplay::Ending(const std::string& n) {
  if (n.empty()) return "";
  char last = n.back();
  if (last == '1') return "st";
  if (n.size() >= 2) {
    // The last two digits are looked at before a final 2 or 3: "12" and "112" give "th", while
    // "22" falls through to "nd".
    std::string lastTwo = n.substr(n.size() - 2);
    if (lastTwo == "12" || lastTwo == "13") return "th";
  }
  if (last == '2') return "nd";
  if (last == '3') return "rd";
  return "th";
}

void PositionDisplay::Reflect(TypeBuilder<PositionDisplay>& t) {
  t.Field("index", &PositionDisplay::index)
      .Field("positionImage", &PositionDisplay::positionImage)
      .Field("raceSprites", &PositionDisplay::raceSprites)
      .Field("textUI", &PositionDisplay::textUI)
      .Field("textEndingEnabled", &PositionDisplay::textEndingEnabled)
      .Field("spriteElementsExpand", &PositionDisplay::spriteElementsExpand)
      .Field("spriteElementsSize", &PositionDisplay::spriteElementsSize);
}

void PositionDisplay::Update() {
  // Looked up afresh every frame: the component may arrive after this display does.
  const auto* car = GetComponent<CarPosition>();
  if (!car) {
    ReportMissing(*this, "CarPosition beside it");
    return;
  }
  if (index == PositionDisplayKind::Image) {
    // Asks for a sprite for every ranked car, not just this one: five cars with four sprites is an
    // error even for the leader. The position tests keep the index below within the list.
    if (static_cast<int>(raceSprites.size()) < car->carCount || car->position < 0 ||
        car->position >= static_cast<int>(raceSprites.size())) {
      Log::Error("PositionDisplay on " + gameObject()->name() +
                 " has fewer raceSprites than ranked cars");
      return;
    }
    if (!positionImage) {
      ReportMissing(*this, "positionImage");
      return;
    }
    positionImage->texture = raceSprites[car->position];
    return;
  }
  if (!textUI) {
    ReportMissing(*this, "textUI");
    return;
  }
  std::string n = std::to_string(car->position + 1);
  textUI->text = textEndingEnabled ? n + Ending(n) : n;
}

}  // namespace cw
