#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/base/Math.h"

namespace cw {

// What a clip does when its time runs past either end.
enum class WrapMode {
  Once,          // stops at the end (the last pose stays) and rewinds to the start
  Loop,          // starts over
  PingPong,      // runs back and forth
  ClampForever,  // holds the last pose and goes on playing
};

const char* WrapModeName(WrapMode mode);
std::optional<WrapMode> WrapModeFromName(std::string_view name);

// One moment of a clip. Each channel is optional: a key that leaves one out does not take part
// in that channel, so a clip can move an object without touching its rotation.
struct AnimationKey {
  float time = 0.0f;
  std::optional<Vector3> position;
  std::optional<Quaternion> rotation;
  std::optional<Vector3> scale;
};

// A pose of the channels a clip animates; channels the clip has no key for are left out.
struct AnimationPose {
  std::optional<Vector3> position;
  std::optional<Quaternion> rotation;
  std::optional<Vector3> scale;
};

// A clip of an object's local transform: keys in time order, interpolated linearly (rotations
// along the shorter arc). Scene files write it as
// { "name", "length", "wrapMode", "keys": [{ "time", "position", "rotation", "scale" }] }.
struct AnimationClip {
  std::string name;
  float length = 0.0f;  // seconds
  WrapMode wrapMode = WrapMode::Once;
  std::vector<AnimationKey> keys;

  // The pose at a time inside the clip (clamped to the first and last keys).
  AnimationPose Sample(float time) const;
};

// Where in the clip a playing time falls under a wrap mode: clamped for Once and ClampForever,
// wrapped for Loop, folded for PingPong. A clip of no length always samples at 0.
float WrapTime(float time, float length, WrapMode mode);

// The JSON form of the registered field `Animation.clips`. Reading refuses, with an error that
// names the clip and the key, anything a clip cannot mean: an unknown wrap mode, a negative
// length, keys out of time order or outside the clip, a repeated clip name, unknown keys.
void ClipsToJson(const std::vector<AnimationClip>& clips, nlohmann::json* out);
bool ClipsFromJson(const nlohmann::json& in, std::vector<AnimationClip>* clips, std::string* error);

}  // namespace cw
