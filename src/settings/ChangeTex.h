#pragma once

#include <vector>

#include "platform/base/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// Shows whether a game controller is there: the picture on its object (the renderer's main
// texture, or an Image's texture) becomes textures[1] on OnMoga and textures[0] on OffMoga.
class ChangeTex : public Component {
 public:
  std::vector<Asset> textures;  // 0: no controller, 1: a controller

  void OnMoga();
  void OffMoga();

  static void Reflect(TypeBuilder<ChangeTex>& t);

 private:
  void Show(std::size_t index);
};

}  // namespace cw
