/*
 * Mirrors the playing state of one animation clip onto a marker object.
 */
#include "career/PlayingMarker.h"

#include "platform/components/Animation.h"
#include "platform/core/GameObject.h"

namespace cw {

void PlayingMarker::Reflect(TypeBuilder<PlayingMarker>& t) {
  t.Field("Clip", &PlayingMarker::Clip).Field("Marker", &PlayingMarker::Marker).Required();
}

void PlayingMarker::Update() {
  auto* animation = GetComponent<Animation>();
  const bool playing = animation && animation->IsPlaying(Clip);
  // known_ forces the first update through, since shown_ starts false whatever the marker's real
  // state is. Afterwards SetActive is called only on a change.
  if (known_ && playing == shown_) return;
  known_ = true;
  shown_ = playing;
  if (Marker) Marker->SetActive(playing);
}

}  // namespace cw
