/*
 * Turns the start and end of a boost into a moving camera distance. Two messages flip boost and
 * boostBack, and each LateUpdate reads those flags to change TPSDistance, ready for the next
 * placing of the view.
 */
#include "race/CarCamera.h"

#include "platform/base/Log.h"
#include "platform/components/AudioSource.h"
#include "platform/components/Camera.h"
#include "platform/core/GameObject.h"
#include "state/MessageNames.h"

namespace cw {

void CarCamera::Reflect(TypeBuilder<CarCamera>& t) {
  t.Inherit<ChaseCamera>()
      .Field("boost", &CarCamera::boost)
      .Field("boostBack", &CarCamera::boostBack)
      .Message(msg::BoostingEffect, &CarCamera::BoostingEffect)
      .Message(msg::NoBoostingEffect, &CarCamera::NoBoostingEffect);
}

void CarCamera::BoostingEffect() {
  boost = true;
  // The whoosh plays on the camera's own object, which may sit below this rig's root.
  Camera* camera = gameObject()->GetComponentInChildren<Camera>();
  AudioSource* sound = camera ? camera->gameObject()->GetComponent<AudioSource>() : nullptr;
  if (!sound) {
    Log::Warning("BoostingEffect on " + gameObject()->path() + ": no AudioSource on the camera");
    return;
  }
  sound->Play();
}

Routine CarCamera::NoBoostingEffect() {
  boost = false;
  boostBack = true;
  co_await WaitForSeconds{2.0};
  boostBack = false;
  // The easing covers only part of the gap each frame and never quite arrives, so the distance is
  // set exactly here.
  TPSDistance = kRestDistance;
}

void CarCamera::EaseDistance() {
  // Each frame takes 2% of what is left, whatever the frame time: from 6.12 the first boosted
  // frame adds 0.06, giving 6.18.
  if (boost) TPSDistance += (kBoostDistance - TPSDistance) * 0.02f;
  if (boostBack) TPSDistance += (kRestDistance - TPSDistance) * 0.02f;
}

void CarCamera::LateUpdate() {
  ChaseCamera::LateUpdate();
  EaseDistance();
}

}  // namespace cw
