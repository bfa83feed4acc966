#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace cw {

// Shows one tip, drawn afresh each time the loading screen comes up.
class TipsLoader : public Component {
 public:
  std::vector<std::string> Tips;

  void OnEnable() override;

  static void Reflect(TypeBuilder<TipsLoader>& t);
};

}  // namespace cw
