#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// Shows one tip, drawn afresh each time the loading screen comes up.
class TipsLoader : public Component {
 public:
  std::vector<std::string> Tips;

  void OnEnable() override;

  static void Reflect(TypeBuilder<TipsLoader>& t);
};

}  // namespace cw
