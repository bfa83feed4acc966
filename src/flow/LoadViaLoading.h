#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// A control that goes to its scene through the loading hub.
class LoadViaLoading : public Component {
 public:
  std::string LevelName;

  void OnClick();

  static void Reflect(TypeBuilder<LoadViaLoading>& t);
};

}  // namespace cw
