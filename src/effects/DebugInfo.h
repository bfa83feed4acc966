#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class Label;
class TouchSteeringWheel;

// A line for tuning the on-screen wheel: its value, angle and whether a finger holds it.
class DebugInfo : public Component {
 public:
  Label* debugLabel = nullptr;
  TouchSteeringWheel* steeringWheelController = nullptr;

  void Update() override;
  static std::string Line(float value, float angle, bool pressed);

  static void Reflect(TypeBuilder<DebugInfo>& t);
};

}  // namespace cw
