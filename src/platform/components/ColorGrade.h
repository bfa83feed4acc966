#pragma once

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// The look of the finished 3D picture: a bloom of its bright parts, contrast, saturation, a
// tint and a darkened rim. One per scene (the first active one counts); decoration only,
// applied at the quality levels that allow it.
class ColorGrade : public Component {
 public:
  float bloom = 0.6f;      // how much of the glow is added
  float threshold = 0.6f;  // brightness above which a part glows, 0..1
  float contrast = 1.08f;
  float saturation = 1.15f;
  Color tint = Color::White();
  float vignette = 0.3f;  // how dark the corners get, 0..1

  static void Reflect(TypeBuilder<ColorGrade>& t);
};

}  // namespace cw
