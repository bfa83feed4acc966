#pragma once

#include <string>
#include <vector>

#include "platform/components/AnimationClip.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// The playback of one clip on an Animation: where it stands, how fast and which way it runs,
// and how much of the pose it gives while it fades.
class AnimationState {
 public:
  explicit AnimationState(const AnimationClip& clip)
      : wrapMode(clip.wrapMode), name_(clip.name), length_(clip.length) {}

  // Seconds per second of game clock; negative runs the clip backwards.
  float speed = 1.0f;
  // Starts as the clip's own; a game may set it before playing ("play this once").
  WrapMode wrapMode;

  const std::string& name() const { return name_; }
  float length() const { return length_; }
  // Seconds into the clip. For Loop and PingPong it keeps counting past the length.
  float time() const { return time_; }
  // Putting a state somewhere makes the next evaluation show it there before it runs on.
  void SetTime(float seconds);
  // time / length (0 for a clip of no length).
  float normalizedTime() const { return length_ > 0.0f ? time_ / length_ : 0.0f; }
  void SetNormalizedTime(float value) { SetTime(value * length_); }
  // Playing (fading out counts as playing until the fade is over).
  bool enabled() const { return enabled_; }
  // Its share of the pose, 0..1.
  float weight() const { return weight_; }

 private:
  friend class Animation;
  std::string name_;
  float length_ = 0.0f;
  float time_ = 0.0f;
  bool enabled_ = false;
  bool placed_ = false;  // SetTime or a start since the last evaluation: show it there first
  float weight_ = 0.0f;
  float fadeTarget_ = 1.0f;
  float fadeRate_ = 0.0f;  // weight per second towards the target; 0: no fade
};

// The clip player: plays clips of the object's local transform on the game clock (a time scale
// of 0 freezes it), one at a time or cross-fading from one to another. Evaluated after every
// Update and routine of the frame, so a clip started anywhere in the frame is shown from where
// it stands in that frame.
class Animation : public Component {
 public:
  std::vector<AnimationClip> clips;
  // Plays `clip` each time the component is enabled (an object activated again starts it over).
  bool playAutomatically = true;
  std::string clip;  // the default clip's name

  // Plays the clip at full weight and stops every other. A clip that is already playing goes on
  // from where it is; a stopped one starts where it stands (the start, unless it was put
  // elsewhere). False, with a warning, when there is no such clip.
  bool Play();
  bool Play(const std::string& name);
  // Fades the clip in and every other playing clip out over `fadeLength` seconds.
  bool CrossFade(const std::string& name, float fadeLength = 0.3f);
  // Stops and rewinds; the object keeps the pose it was last given.
  void Stop();
  void Stop(const std::string& name);
  bool IsPlaying(const std::string& name) const;
  bool isPlaying() const;
  // The state of a clip, nullptr when there is none of that name. Valid until `clips` changes.
  AnimationState* State(const std::string& name);
  AnimationState* operator[](const std::string& name) { return State(name); }
  const AnimationClip* GetClip(const std::string& name) const;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  static void Reflect(TypeBuilder<Animation>& t);

 private:
  void SyncStates() const;
  AnimationState* Find(const std::string& name, const char* operation);
  void Advance(AnimationState& state, float deltaTime, std::vector<AnimationState*>& ended);
  void Apply();
  void Refresh();
  void PlayDefaultMessage() { Play(); }
  void StopMessage() { Stop(); }
  void OnClipsWritten();
  void OnIsPlayingWritten();

  mutable std::vector<AnimationState> states_;  // one per clip, in the order of `clips`
  // What the registered field `isPlaying` shows; always isPlaying() outside a write.
  bool isPlayingField_ = false;
};

}  // namespace cw
