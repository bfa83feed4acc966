#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class FloatingText;

// Drift points over the player's car: on a wheel of the player's car, each "AddDriftScore" from
// the wheel's DriftCounter pops up the wheel's running score scaled by the frame's length, in
// green, on the HUD's floating text, which adds each figure's whole number to its running
// total when the figure goes.
class AddScore : public Component {
 public:
  static constexpr float kShowSeconds = 1.5f;

  FloatingText* hudtext = nullptr;
  std::int32_t StylePoints = 0;  // not used by the drift pop-up

  void AddDriftScore(int score);
  // How a figure reads on the HUD: whole numbers plain, others to one decimal.
  static std::string Figure(float points);

  static void Reflect(TypeBuilder<AddScore>& t);
};

}  // namespace cw
