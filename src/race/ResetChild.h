#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// On a group that is taken off the track as a whole (a police group at the second lap): the
// message "ResetNow" removes its object, children and all.
class ResetChild : public Component {
 public:
  void ResetNow();

  static void Reflect(TypeBuilder<ResetChild>& t);
};

}  // namespace cw
