#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// Keeps its object across scene loads and the screen awake. A scene visited again would
// bring a second copy; the copy that arrives later removes itself, so there is only ever one.
class DontDestry : public Component {
 public:
  void Awake() override;
  void OnDestroy() override;

  static void Reflect(TypeBuilder<DontDestry>& t);
};

}  // namespace cw
