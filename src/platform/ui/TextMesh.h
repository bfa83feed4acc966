#pragma once

#include <string>

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// Text standing in the 3D world at its object's transform; size is the height of a line in
// world units.
class TextMesh : public Component {
 public:
  std::string text;
  Color color = Color::White();
  float size = 1.0f;

  static void Reflect(TypeBuilder<TextMesh>& t);
};

}  // namespace cw
