#pragma once

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// One post of a numbered row laid across the road. A car passes the post when, between two
// frames, it crosses the short line through the post square to the post's forward, moving
// forward: a geometric test rather than a trigger, so that the same drive always counts the
// same rows on the same frame.
class PositionSensor : public Component {
 public:
  float thisPosition = 0.0f;
  float lastPosition = 0.0f;
  float nextPosition = 0.0f;
  bool isFirst = false;  // the row of the start and finish line
  bool isLast = false;   // the row just before it
  // How much of the line the post covers, centred on it.
  float width = 6.0f;

  // Whether the move `from` -> `to` crosses this post's line in the racing direction. Heights
  // are ignored: tracks do not pass over themselves.
  bool Crossed(Vector3 from, Vector3 to) const;

  static void Reflect(TypeBuilder<PositionSensor>& t);
};

}  // namespace cw
