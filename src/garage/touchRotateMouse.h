#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// Turns its object from the vertical input axis, and from pointer drags: while the primary
// button is held, the rotation's y component is set from how far the pointer went up and left
// of where the press began, over `divider` pixels (the rotation is then made whole again).
class touchRotateMouse : public Component {
 public:
  std::int32_t Speed = 0;
  std::int32_t ReferencePointX = 0;
  std::int32_t ReferencePointY = 0;
  std::int32_t divider = 100;

  void FixedUpdate() override;
  // The y component a drag from the reference point to (x, y) sets.
  float DragY(float x, float y) const;

  static void Reflect(TypeBuilder<touchRotateMouse>& t);
};

}  // namespace cw
