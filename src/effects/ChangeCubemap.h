#pragma once

#include "platform/base/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// Gives its material the surroundings picture to reflect each time it is shown.
class ChangeCubemap : public Component {
 public:
  Asset cubemap;

  void OnEnable() override;

  static void Reflect(TypeBuilder<ChangeCubemap>& t);
};

}  // namespace cw
