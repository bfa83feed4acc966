#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/Asset.h"
#include "platform/core/StaticFields.h"

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// The opponent's picture on the versus card: the picture the shared index names, shown on the
// Image of its object each time it is shown. Nothing writes the index, so the first picture
// is the one shown.
class EnemyPicLoader : public Component {
 public:
  std::vector<Asset> Textures;
  static inline ProcessField<std::int32_t> EnemyIndex{"EnemyPicLoader.EnemyIndex", 0};

  void OnEnable() override;

  static void Reflect(TypeBuilder<EnemyPicLoader>& t);
};

}  // namespace cw
