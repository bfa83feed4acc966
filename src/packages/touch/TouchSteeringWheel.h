#pragma once

#include "packages/touch/TouchControl.h"
#include "platform/base/Asset.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// An on-screen steering wheel: a finger that comes down on the wheel turns it by as much as
// it travels round the hub, up to maxAngle either way; let go, it springs back to the middle
// at returnSpeed. Turning clockwise is to the right. The output is value, -1 (full lock left)
// to 1 (full lock right).
class TouchSteeringWheel : public TouchControl {
 public:
  Asset texture;  // the wheel's picture; empty: a ring with spokes drawn in color
  Color color = {1.0f, 1.0f, 1.0f, 0.6f};
  Color heldColor = {1.0f, 1.0f, 1.0f, 0.9f};
  Color markColor = {1.0f, 0.55f, 0.2f, 1.0f};  // the mark at the top of the rim
  float maxAngle = 180.0f;                      // degrees of turn at full lock
  float returnSpeed = 720.0f;                   // degrees a second back to the middle
  // Near the hub a finger's angle jumps with every pixel: inside this share of the radius it
  // turns nothing.
  float deadZone = 0.2f;
  float angle = 0.0f;  // degrees, clockwise; written every frame
  float value = 0.0f;  // angle / maxAngle, the output

  void Update() override;
  void Describe(DrawList& out, const DrawContext& context) const override;

  static void Reflect(TypeBuilder<TouchSteeringWheel>& t);

 protected:
  // The wheel is round: only a finger on the disc within the rectangle takes it.
  bool Catches(Vector2 point, const Rect& screen) const override;
  void Pressed(Vector2 point, const Rect& screen) override;
  void Dragged(Vector2 point, const Rect& screen) override;
  void Idle(float seconds) override;

 private:
  void DescribeLook(DrawList& out, const Rect& r, Color tint) const;

  float lastFingerAngle_ = 0.0f;
  bool haveFingerAngle_ = false;
};

}  // namespace cw
