#pragma once

#include "platform/Asset.h"
#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace cw {

// Gives its material the surroundings picture to reflect each time it is shown.
class ChangeCubemap : public Component {
 public:
  Asset cubemap;

  void OnEnable() override;

  static void Reflect(TypeBuilder<ChangeCubemap>& t);
};

}  // namespace cw
