#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// A lamp that breathes smoothly between 1.5 and 1.85, each lamp out of step with the next by
// where it stands.
class LightFlickerS : public Component {
 public:
  void Update() override;
  static float IntensityAt(float x, float y, float seconds);

  static void Reflect(TypeBuilder<LightFlickerS>& t);
};

}  // namespace cw
