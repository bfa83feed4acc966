#pragma once

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace cw {

// Something put on the track for a while (a roadblock) that clears itself away on "ResetNow".
class ResetChild : public Component {
 public:
  void ResetNow();

  static void Reflect(TypeBuilder<ResetChild>& t);
};

}  // namespace cw
