#pragma once

#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

enum class LightType { Directional, Point };

template <>
const std::vector<std::string>& EnumNames<LightType>::Get();

// A directional light shines along its object's forward axis from infinitely far; a point
// light shines from its object's position and fades out at `range`.
class Light : public Component {
 public:
  LightType type = LightType::Directional;
  Color color = Color::White();
  float intensity = 1.0f;
  float range = 10.0f;

  static void Reflect(TypeBuilder<Light>& t);
};

}  // namespace cw
