#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace cw {

// A control that goes to its scene through the loading hub.
class LoadViaLoading : public Component {
 public:
  std::string LevelName;

  void OnClick();

  static void Reflect(TypeBuilder<LoadViaLoading>& t);
};

}  // namespace cw
