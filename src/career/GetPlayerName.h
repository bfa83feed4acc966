#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class Label;

// A name on the versus card, filled each time it is shown: the player's own, or an opponent's
// drawn afresh from the list.
class GetPlayerName : public Component {
 public:
  Label* myLable = nullptr;
  bool isPlayer = false;
  std::vector<std::string> PlayerNames;

  static constexpr const char* kUnnamedPlayer = "Copperwave Racer";

  void OnEnable() override;

  static void Reflect(TypeBuilder<GetPlayerName>& t);
};

}  // namespace cw
