#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// Shows the selected car's model and panel when created, for scenes that only display the
// current choice.
class SelectedEnabler : public Component {
 public:
  std::vector<GameObject*> CarInUse;
  std::int32_t CarToSelect = 0;
  std::vector<GameObject*> CarSpecs;

  void Awake() override;

  static void Reflect(TypeBuilder<SelectedEnabler>& t);
};

}  // namespace cw
