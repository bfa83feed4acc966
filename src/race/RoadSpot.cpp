/*
 * Places an object beside the built track once, in Awake, by turning a lap share plus metres into
 * a point and a heading on the centre line.
 */
#include "race/RoadSpot.h"

#include "packages/track/TrackBuilder.h"
#include "platform/base/Math.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace cw {

void RoadSpot::Reflect(TypeBuilder<RoadSpot>& t) {
  t.Field("at", &RoadSpot::at)
      .Field("along", &RoadSpot::along)
      .Field("offset", &RoadSpot::offset)
      .Field("lift", &RoadSpot::lift)
      .Field("turn", &RoadSpot::turn);
}

void RoadSpot::Awake() {
  Engine* engine = gameObject()->engine();
  auto* builder = engine ? engine->FindObjectOfType<TrackBuilder>() : nullptr;
  // The track must already be built when this wakes; otherwise the transform is left untouched.
  if (!builder || !builder->built() || !builder->line()) {
    ReportMissing(*this, "built track to stand on", LogLevel::Warning);
    return;
  }
  const CentreLine& line = *builder->line();
  // Only the lap share is clamped to 0..1; the metres are added afterwards, so they may be
  // negative.
  float distance = builder->DistanceAt(math::Clamp01(at)) + along;
  Vector3 position =
      line.PointAt(distance) + line.RightAt(distance) * offset + Vector3(0.0f, lift, 0.0f);
  Quaternion along = math::LookRotation(line.DirectionAt(distance), {0.0f, 1.0f, 0.0f});
  transform()->SetPosition(position);
  transform()->SetRotation(along * math::AngleAxis(turn, {0.0f, 1.0f, 0.0f}));
}

}  // namespace cw
