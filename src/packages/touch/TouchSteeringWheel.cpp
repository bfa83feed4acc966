/*
 * Turns a finger's movement round the hub into a wheel angle, and that angle into value. The base
 * Update calls Pressed, Dragged or Idle, which move the angle; this class's Update then limits it
 * and derives value, so the order of the two matters. Steering adds up differences between
 * successive finger angles, so it makes no difference where on the wheel the finger lands.
 * Describe rotates the drawing about the wheel's centre by the resulting angle.
 */
#include "packages/touch/TouchSteeringWheel.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/ui/DrawList.h"

namespace cw {

namespace {

Vector2 Centre(const Rect& r) {
  return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

float Radius(const Rect& r) {
  return std::min(r.width, r.height) * 0.5f;
}

// The shortest turn from one angle to another, in -180..180.
float Turn(float from, float to) {
  // From 170 to -170 the raw difference is -340, which becomes 20: a finger crossing the point
  // where atan2 jumps keeps turning the wheel the same way.
  float d = std::fmod(to - from, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return d;
}

}  // namespace

void TouchSteeringWheel::Reflect(TypeBuilder<TouchSteeringWheel>& t) {
  t.Field("texture", &TouchSteeringWheel::texture)
      .Field("color", &TouchSteeringWheel::color)
      .Field("heldColor", &TouchSteeringWheel::heldColor)
      .Field("markColor", &TouchSteeringWheel::markColor)
      .Field("maxAngle", &TouchSteeringWheel::maxAngle)
      .Field("returnSpeed", &TouchSteeringWheel::returnSpeed)
      .Field("deadZone", &TouchSteeringWheel::deadZone)
      .Field("angle", &TouchSteeringWheel::angle)
      .Field("value", &TouchSteeringWheel::value);
  ReflectLayout(t);
}

void TouchSteeringWheel::Update() {
  TouchControl::Update();
  // A negative maxAngle counts as 0, since clamp needs its low bound no higher than its high one;
  // a lock of 0 gives value 0 rather than a division by zero.
  float lock = std::max(maxAngle, 0.0f);
  angle = std::clamp(angle, -lock, lock);
  value = lock > 0.0f ? angle / lock : 0.0f;
}

bool TouchSteeringWheel::Catches(Vector2 point, const Rect& screen) const {
  return glm::distance(point, Centre(screen)) <= Radius(screen);
}

void TouchSteeringWheel::Pressed(Vector2 point, const Rect& screen) {
  // Forgets the last grip, so the first Dragged only records the finger's angle and leaves the
  // wheel unturned.
  haveFingerAngle_ = false;
  Dragged(point, screen);
}

void TouchSteeringWheel::Dragged(Vector2 point, const Rect& screen) {
  Vector2 d = point - Centre(screen);
  if (glm::length(d) < deadZone * Radius(screen)) {
    // Taken up afresh once the finger leaves the hub, so that it does not jump.
    haveFingerAngle_ = false;
    return;
  }
  // Screen y runs down, so this angle grows clockwise.
  float fingerAngle = std::atan2(d.y, d.x) * math::kRad2Deg;
  if (haveFingerAngle_) {
    float lock = std::max(maxAngle, 0.0f);
    angle = std::clamp(angle + Turn(lastFingerAngle_, fingerAngle), -lock, lock);
  }
  // Stored even at full lock, so turning back answers at once: at a lock of 180, a finger that
  // goes 30 too far and then 10 back gives 170.
  lastFingerAngle_ = fingerAngle;
  haveFingerAngle_ = true;
}

void TouchSteeringWheel::Idle(float seconds) {
  // At 720 degrees a second, a frame of 0.02 seconds gives a step of 14.4 degrees; the limits at 0
  // stop the wheel from swinging past the middle.
  float step = std::max(returnSpeed, 0.0f) * seconds;
  angle = angle > 0.0f ? std::max(0.0f, angle - step) : std::min(0.0f, angle + step);
}

void TouchSteeringWheel::Describe(DrawList& out, const DrawContext& context) const {
  Rect r = ScreenRect(context.screenWidth, context.screenHeight);
  Vector2 c = Centre(r);
  // Read from right to left: the centre goes to the origin, the turn is made there, and the centre
  // goes back.
  Matrix4 turn = glm::translate(Matrix4(1.0f), Vector3(c, 0.0f)) *
                 glm::rotate(Matrix4(1.0f), angle * math::kDeg2Rad, Vector3(0, 0, 1)) *
                 glm::translate(Matrix4(1.0f), Vector3(-c, 0.0f));
  out.SetMatrix(turn);
  Color tint = held() ? heldColor : color;
  if (texture.empty()) {
    DescribeLook(out, r, tint);
  } else {
    out.Image(r, texture.id, tint, QuadFit::Fit);
  }
  out.SetMatrix(Matrix4(1.0f));
}

// A rim, three spokes and a hub, and a mark at the top of the rim that shows the turn.
void TouchSteeringWheel::DescribeLook(DrawList& out, const Rect& r, Color tint) const {
  Vector2 c = Centre(r);
  float radius = Radius(r);
  Rect square = {c.x - radius, c.y - radius, radius * 2.0f, radius * 2.0f};
  // The ring texture's rim runs from 0.56 to 0.8 of the half size.
  out.Quad(square, "texture/ring?size=256", tint);
  // The spokes reach to 0.62, past the rim's inner edge at 0.56, so no gap shows between them.
  float spoke = radius * 0.14f, reach = radius * 0.62f;
  out.Quad({c.x - reach, c.y - spoke * 0.5f, reach * 2.0f, spoke}, "texture/white", tint);
  out.Quad({c.x - spoke * 0.5f, c.y, spoke, reach}, "texture/white", tint);
  float hub = radius * 0.26f;
  out.Quad({c.x - hub, c.y - hub, hub * 2.0f, hub * 2.0f}, "texture/circle?size=64", tint);
  float markWidth = radius * 0.12f;
  // Starts at 0.8 of the radius and runs 0.24 inwards to 0.56, exactly the rim's thickness.
  out.Quad({c.x - markWidth * 0.5f, c.y - radius * 0.8f, markWidth, radius * 0.24f},
           "texture/white", markColor);
}

}  // namespace cw
