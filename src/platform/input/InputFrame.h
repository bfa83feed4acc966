#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/Math.h"

namespace cw {

struct Touch {
  enum class Phase { Began, Moved, Stationary, Ended, Canceled };
  int fingerId = 0;
  Vector2 position;  // screen pixels, origin bottom left as in the common engines
  Vector2 deltaPosition;
  Phase phase = Phase::Began;

  bool operator==(const Touch&) const = default;
};

// Everything the input layer hands the game in one frame, with the frame's real duration: what
// a replay records and plays back. Two frames that compare equal drive the game alike.
struct InputFrame {
  double frameTime = 0.0;  // the unscaled seconds the frame ran
  std::set<std::string> held, pressed, released;
  std::map<std::string, float> axes;  // the axes held by a controller or the driver
  Vector2 pointer{0, 0};
  Vector2 pointerDelta{0, 0};
  Vector2 pressAt{0, 0};
  bool pointerDown = false;
  bool pointerPressed = false;
  bool pointerReleased = false;
  std::vector<Touch> touches;
  bool touchesFed = false;
  Vector3 acceleration{0, 0, -1};
  std::string typed;
  int screenHeight = 800;

  bool operator==(const InputFrame&) const = default;

  nlohmann::json ToJson() const;
  // Fails with a line naming the member that is missing or of the wrong kind.
  static bool FromJson(const nlohmann::json& in, InputFrame* out, std::string* error);
};

}  // namespace cw
