#pragma once

#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// Soft dark patches under every active object with one of `tags` (cars), lying in the
// object's own ground plane. Decoration only: drawn by the renderer at the quality levels
// that allow it, nothing in the world touches them.
class BlobShadows : public Component {
 public:
  std::vector<std::string> tags;
  Vector2 size{2.3f, 4.9f};  // across and along the object, metres
  float height = 0.03f;      // above the object's origin, along its up
  float opacity = 0.6f;

  static void Reflect(TypeBuilder<BlobShadows>& t);
};

}  // namespace cw
