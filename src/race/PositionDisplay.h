#pragma once

#include <string>
#include <vector>

#include "platform/base/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class Image;
class Label;

enum class PositionDisplayKind { Image, Text };

template <>
const std::vector<std::string>& EnumNames<PositionDisplayKind>::Get();

// The position display: writes the tracker's race position of the car it sits on into a label
// ("1", or "1st" with the ending) or shows one picture per position.
class PositionDisplay : public Component {
 public:
  PositionDisplayKind index = PositionDisplayKind::Text;
  Image* positionImage = nullptr;
  std::vector<Asset> raceSprites;
  Label* textUI = nullptr;
  bool textEndingEnabled = true;
  bool spriteElementsExpand = false;  // layout state of the scene editor; unused here
  int spriteElementsSize = 1;         // likewise

  void Update() override;

  // The ordinal ending of a place written in decimal: "1" -> "st", "12" -> "th".
  static std::string Ending(const std::string& n);

  static void Reflect(TypeBuilder<PositionDisplay>& t);
};

}  // namespace cw
