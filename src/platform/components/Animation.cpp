/*
 * Plays animation clips onto the owner's local transform. Play, CrossFade and Stop only edit the
 * per-clip states; LateUpdate then advances the enabled ones, blends their sampled poses into the
 * transform and rewinds those that ended. states_ matches clips index by index, so SyncStates has
 * to run before states_ is used once clips may have changed. Refresh follows these changes to keep
 * the registered isPlaying field in step.
 */
#include "platform/components/Animation.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineMessages.h"
#include "platform/core/GameObject.h"

namespace cw {

namespace {

std::string OwnerPath(const Component& c) {
  return c.gameObject() ? c.gameObject()->path() : std::string("?");
}

// Blends the channel's contributions by weight. Where the weights add up to less than one, the
// rest is the value the transform holds now, so a clip fading in starts from wherever the
// object stood rather than from nowhere.
template <class T, class Mix>
T Blend(const std::vector<std::pair<T, float>>& parts, T current, Mix mix) {
  // A running average: each part is mixed in by its share of the weight gathered so far. Weights
  // 0.5, 0.25 and 0.25 mix at 0.25 / 0.75 = 1/3 and then 0.25 / 1 = 1/4, which leaves the first
  // part its 0.5. `parts` must not be empty and its weights must be positive; Apply sees to both.
  float total = 0.0f;
  for (const auto& part : parts) total += part.second;
  T value = parts.front().first;
  float gathered = parts.front().second;
  for (std::size_t i = 1; i < parts.size(); ++i) {
    gathered += parts[i].second;
    value = mix(value, parts[i].first, parts[i].second / gathered);
  }
  if (total < 1.0f) value = mix(current, value, total);
  return value;
}

Vector3 MixVector(const Vector3& a, const Vector3& b, float u) {
  return a + (b - a) * u;
}

Quaternion MixRotation(const Quaternion& a, const Quaternion& b, float u) {
  // slerp takes the shorter way round, and normalizing keeps rounding from building up over
  // repeated mixes.
  return glm::normalize(glm::slerp(a, b, u));
}

}  // namespace

void AnimationState::SetTime(float seconds) {
  time_ = seconds;
  placed_ = true;
}

void Animation::Reflect(TypeBuilder<Animation>& t) {
  t.CustomField("clips", &Animation::clips, &ClipsToJson, &ClipsFromJson,
                &Animation::OnClipsWritten)
      .Field("playAutomatically", &Animation::playAutomatically)
      .Field("clip", &Animation::clip)
      .Field("isPlaying", &Animation::isPlayingField_, &Animation::OnIsPlayingWritten)
      .Message(msg::Play, &Animation::PlayDefaultMessage)
      .Message(msg::Stop, &Animation::StopMessage);
}

// ------------------------------------------------------------------ states

void Animation::SyncStates() const {
  // States are matched to clips by name, so a playing clip keeps its time, weight, speed and
  // wrapMode when the list is reordered or others are removed. A rebuild replaces the vector's
  // storage, so pointers to states taken earlier no longer hold. Even const queries such as
  // isPlaying() can cause one.
  bool same = states_.size() == clips.size();
  for (std::size_t i = 0; same && i < clips.size(); ++i) same = states_[i].name_ == clips[i].name;
  if (!same) {
    std::vector<AnimationState> fresh;
    fresh.reserve(clips.size());
    for (const AnimationClip& c : clips) {
      auto old = std::find_if(states_.begin(), states_.end(),
                              [&](const AnimationState& s) { return s.name_ == c.name; });
      fresh.push_back(old != states_.end() ? *old : AnimationState(c));
    }
    states_ = std::move(fresh);
  }
  // Copied on every call, because a clip's length can change while its name stays the same.
  for (std::size_t i = 0; i < clips.size(); ++i) states_[i].length_ = clips[i].length;
}

AnimationState* Animation::State(const std::string& name) {
  SyncStates();
  for (AnimationState& s : states_)
    if (s.name_ == name) return &s;
  return nullptr;
}

const AnimationClip* Animation::GetClip(const std::string& name) const {
  for (const AnimationClip& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

AnimationState* Animation::Find(const std::string& name, const char* operation) {
  AnimationState* state = State(name);
  if (!state) {
    Log::Warning(std::string("Animation.") + operation + " on " + OwnerPath(*this) +
                 ": there is no clip \"" + name + "\"");
  }
  return state;
}

// ------------------------------------------------------------------ operations

bool Animation::Play() {
  if (clip.empty()) {
    Log::Warning("Animation.Play on " + OwnerPath(*this) + ": there is no default clip");
    return false;
  }
  return Play(clip);
}

bool Animation::Play(const std::string& name) {
  AnimationState* state = Find(name, "Play");
  if (!state) return false;
  for (AnimationState& other : states_) {
    if (&other == state || !other.enabled_) continue;
    other.enabled_ = false;
    other.time_ = 0.0f;
    other.weight_ = 0.0f;
  }
  // Only a stopped clip is marked as placed; marking a running one would hold it still for a
  // frame.
  if (!state->enabled_) state->placed_ = true;
  state->enabled_ = true;
  state->weight_ = 1.0f;
  // Cancels a fade under way. Otherwise a clip that was fading out would go on sinking to zero
  // after being played.
  state->fadeTarget_ = 1.0f;
  state->fadeRate_ = 0.0f;
  Refresh();
  return true;
}

bool Animation::CrossFade(const std::string& name, float fadeLength) {
  // Written as a negation so that NaN also takes the plain Play path, and the divisions below
  // never see zero.
  if (!(fadeLength > 0.0f)) return Play(name);
  AnimationState* state = Find(name, "CrossFade");
  if (!state) return false;
  for (AnimationState& other : states_) {
    if (&other == state || !other.enabled_) continue;
    other.fadeTarget_ = 0.0f;
    // The rate covers a full sweep from 1 to 0: a fadeLength of 0.5 gives 2 per second, so a clip
    // already down at 0.5 is gone after 0.25 seconds.
    other.fadeRate_ = 1.0f / fadeLength;
  }
  // A clip that is still fading out keeps its time and weight; only the direction of its fade
  // turns round.
  if (!state->enabled_) {
    state->enabled_ = true;
    state->placed_ = true;
    state->weight_ = 0.0f;
  }
  state->fadeTarget_ = 1.0f;
  state->fadeRate_ = 1.0f / fadeLength;
  Refresh();
  return true;
}

void Animation::Stop() {
  SyncStates();
  // The fade fields may stay as they are, since Play and CrossFade set both before a state runs
  // again.
  for (AnimationState& s : states_) {
    s.enabled_ = false;
    s.time_ = 0.0f;
    s.weight_ = 0.0f;
  }
  Refresh();
}

void Animation::Stop(const std::string& name) {
  if (AnimationState* s = Find(name, "Stop")) {
    s->enabled_ = false;
    s->time_ = 0.0f;
    s->weight_ = 0.0f;
  }
  Refresh();
}

bool Animation::IsPlaying(const std::string& name) const {
  SyncStates();
  for (const AnimationState& s : states_)
    if (s.name_ == name) return s.enabled_;
  return false;
}

bool Animation::isPlaying() const {
  SyncStates();
  return std::any_of(states_.begin(), states_.end(),
                     [](const AnimationState& s) { return s.enabled_; });
}

// ------------------------------------------------------------------ the frame

void Animation::OnEnable() {
  if (playAutomatically && !clip.empty()) Play(clip);
}

void Animation::OnDisable() {
  // The rewind is what makes automatic play start from the beginning at the next OnEnable.
  Stop();
}

void Animation::LateUpdate() {
  SyncStates();
  const Engine* engine = gameObject() ? gameObject()->engine() : nullptr;
  float dt = engine ? engine->deltaTime() : 0.0f;
  // These point into states_, so nothing between here and the loop that rewinds them may rebuild
  // that vector.
  std::vector<AnimationState*> ended;
  for (AnimationState& s : states_)
    if (s.enabled_) Advance(s, dt, ended);
  Apply();
  // A clip that played once has shown its last pose; now it stops and rewinds.
  for (AnimationState* s : ended) {
    s->enabled_ = false;
    s->time_ = 0.0f;
    s->weight_ = 0.0f;
  }
  Refresh();
}

void Animation::Advance(AnimationState& s, float dt, std::vector<AnimationState*>& ended) {
  // A placed state skips one time step but not its fade: with a rate of 2 and a dt of 0.1, the
  // first evaluation already shows weight 0.2.
  if (s.placed_) {
    s.placed_ = false;
  } else {
    s.time_ += dt * s.speed;
  }
  if (s.fadeRate_ > 0.0f) {
    float step = s.fadeRate_ * dt;
    // min and max land exactly on the target instead of overshooting, which is why the equality
    // test below can be relied on.
    s.weight_ = s.weight_ < s.fadeTarget_ ? std::min(s.weight_ + step, s.fadeTarget_)
                                          : std::max(s.weight_ - step, s.fadeTarget_);
    if (s.weight_ == s.fadeTarget_) s.fadeRate_ = 0.0f;
    // Faded out: it is over, and rewinds as a stopped clip does.
    if (s.weight_ <= 0.0f && s.fadeTarget_ <= 0.0f) ended.push_back(&s);
  }
  if (s.wrapMode == WrapMode::Once || s.wrapMode == WrapMode::ClampForever) {
    // The direction decides which end counts. A Once clip with negative speed that starts at time
    // 0 ends at its first evaluation, so put it at its length with SetTime before playing it.
    bool pastEnd = s.speed >= 0.0f ? s.time_ >= s.length_ : s.time_ <= 0.0f;
    // The inner max keeps the bounds in order for a negative length, as std::clamp requires.
    s.time_ = std::clamp(s.time_, 0.0f, std::max(s.length_, 0.0f));
    if (pastEnd && s.wrapMode == WrapMode::Once &&
        std::find(ended.begin(), ended.end(), &s) == ended.end())
      ended.push_back(&s);
  }
}

void Animation::Apply() {
  std::vector<std::pair<Vector3, float>> positions;
  std::vector<std::pair<Quaternion, float>> rotations;
  std::vector<std::pair<Vector3, float>> scales;
  for (std::size_t i = 0; i < states_.size(); ++i) {
    const AnimationState& s = states_[i];
    // Leaving out zero weights keeps Blend from dividing by zero.
    if (!s.enabled_ || s.weight_ <= 0.0f) continue;
    const AnimationClip& c = clips[i];
    if (c.keys.empty()) continue;
    AnimationPose pose = c.Sample(WrapTime(s.time_, s.length_, s.wrapMode));
    if (pose.position) positions.emplace_back(*pose.position, s.weight_);
    if (pose.rotation) rotations.emplace_back(*pose.rotation, s.weight_);
    if (pose.scale) scales.emplace_back(*pose.scale, s.weight_);
  }
  Transform* t = transform();
  if (!t) return;
  // Each channel is blended by its own total. A clip that animates only rotation adds nothing to
  // the position weights, and a channel that no playing clip animates is left untouched.
  if (!positions.empty()) t->localPosition = Blend(positions, t->localPosition, MixVector);
  if (!rotations.empty()) t->localRotation = Blend(rotations, t->localRotation, MixRotation);
  if (!scales.empty()) t->localScale = Blend(scales, t->localScale, MixVector);
}

// ------------------------------------------------------------------ fields

void Animation::Refresh() {
  isPlayingField_ = isPlaying();
}

void Animation::OnClipsWritten() {
  SyncStates();
  Refresh();
}

void Animation::OnIsPlayingWritten() {
  // Writing the value the field already has passes quietly; either way Refresh puts the real value
  // back.
  if (isPlayingField_ != isPlaying())
    Log::Warning("Animation.isPlaying is read only: use Play and Stop");
  Refresh();
}

}  // namespace cw
