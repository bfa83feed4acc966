/*
 * Rewrites a label on every update with the steering wheel's current state, and does nothing until
 * both pointers are set.
 */
#include "effects/DebugInfo.h"

#include <charconv>

#include "packages/touch/TouchSteeringWheel.h"
#include "platform/ui/Label.h"

namespace cw {

namespace {

// The shortest text that reads back as the same float.
std::string Shortest(float value) {
  char buffer[32];
  // Writes no terminating zero, so the returned end pointer marks the text's length; 32 characters
  // hold any float in this form.
  auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

}  // namespace

void DebugInfo::Reflect(TypeBuilder<DebugInfo>& t) {
  t.Field("debugLabel", &DebugInfo::debugLabel)
      .Field("steeringWheelController", &DebugInfo::steeringWheelController);
}

std::string DebugInfo::Line(float value, float angle, bool pressed) {
  // The angle is cut toward zero, so -12.7 shows as -12.
  return "Input value: " + Shortest(value) +
         " Angle value: " + std::to_string(static_cast<int>(angle)) +
         " Pressed: " + (pressed ? "True" : "False");
}

void DebugInfo::Update() {
  if (!debugLabel || !steeringWheelController) return;
  debugLabel->text = Line(steeringWheelController->value, steeringWheelController->angle,
                          steeringWheelController->held());
}

}  // namespace cw
