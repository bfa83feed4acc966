#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// The garage carousel's centring: reads which car is selected each time it is shown, storing
// the first car's index when nothing was ever selected.
class CenterMe : public Component {
 public:
  std::vector<GameObject*> Cars;
  int Selected = 0;

  void OnEnable() override;

  static void Reflect(TypeBuilder<CenterMe>& t);
};

}  // namespace cw
