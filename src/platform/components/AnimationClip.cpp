/*
 * Reads and writes lists of clips as JSON and samples a clip's pose at a given time. ClipsFromJson
 * works down through clip, member and key readers, and an error gains its place on the way back
 * up, so the message names the clip, the key and the member. Reading guarantees unique non-empty
 * names and keys in time order within the clip's length; sampling relies on that order. In
 * playback, WrapTime first folds the running time into the clip and AnimationClip::Sample then
 * evaluates the result.
 */
#include "platform/components/AnimationClip.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <set>
#include <type_traits>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/scene/FieldJson.h"

namespace cw {

using nlohmann::json;

namespace {

// WrapModeFromName searches this list, so a new mode has to be added here as well as in
// WrapModeName and in the error text of ReadWrapMode.
constexpr WrapMode kWrapModes[] = {WrapMode::Once, WrapMode::Loop, WrapMode::PingPong,
                                   WrapMode::ClampForever};

// Numbers, vectors and rotations read and write exactly as every other field does (Euler
// degrees or a quaternion, the shortest decimal back), through the loader's one translation.
const FieldInfo& RawField(FieldKind kind) {
  // Descriptors for bare values: `address` returns the slot itself, so the field translation works
  // directly on a local variable instead of on a member of some component.
  static const FieldInfo fields[] = {[] {
                                       FieldInfo f;
                                       f.name = "float";
                                       f.kind = FieldKind::Float;
                                       f.address = [](void* slot) { return slot; };
                                       return f;
                                     }(),
                                     [] {
                                       FieldInfo f;
                                       f.name = "vector3";
                                       f.kind = FieldKind::Vector3;
                                       f.address = [](void* slot) { return slot; };
                                       return f;
                                     }(),
                                     [] {
                                       FieldInfo f;
                                       f.name = "rotation";
                                       f.kind = FieldKind::Quaternion;
                                       f.address = [](void* slot) { return slot; };
                                       return f;
                                     }()};
  // Any kind other than Float and Quaternion gets the Vector3 entry, so another kind needs its own
  // entry and its own case here.
  if (kind == FieldKind::Float) return fields[0];
  return kind == FieldKind::Quaternion ? fields[2] : fields[1];
}

template <class T>
bool ReadRaw(FieldKind kind, const json& in, std::optional<T>* out, std::string* error) {
  // Parsing into a local leaves *out as it was on failure, so a key's optional channel is set only
  // by a value that was read in full.
  T value{};
  if (!FieldFromJson(RawField(kind), &value, in, nullptr, error)) return false;
  *out = value;
  return true;
}

template <class T>
json WriteRaw(FieldKind kind, const T& value) {
  // `address` takes a non-const pointer, so the const value goes through a copy.
  T copy = value;
  return FieldToJson(RawField(kind), &copy);
}

// Returning false lets a caller report and fail in one statement. `error` may be null.
bool Refuse(std::string* error, const std::string& what) {
  if (error) *error = what;
  return false;
}

// The shortest decimal that reads back to the same float: 0.5, 1, -1.25.
std::string Number(float v) {
  // to_chars writes no terminator, so the string is built from the range up to `end`.
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return ec == std::errc() ? std::string(buffer, end) : std::to_string(v);
}

// The range is tested on the double, before narrowing: 1e39 is a valid JSON number but exceeds the
// largest float, about 3.4e38. A negative time has already been stored in *out when it is refused,
// so callers must not use the value after a failure.
bool ReadSeconds(const json& in, const char* what, float* out, std::string* error) {
  // Past the largest float the time would read as infinite, and be written back as no number.
  if (!in.is_number() || !std::isfinite(in.get<double>()) ||
      std::abs(in.get<double>()) > std::numeric_limits<float>::max())
    return Refuse(error, std::string(what) + " is a number of seconds, found " + in.dump());
  *out = static_cast<float>(in.get<double>());
  if (*out < 0.0f) return Refuse(error, std::string(what) + " " + Number(*out) + " is negative");
  return true;
}

bool ReadKey(const json& in, AnimationKey* key, std::string* error) {
  if (!in.is_object())
    return Refuse(error, "a key is { \"time\", \"position\", \"rotation\", \"scale\" }");
  bool hasTime = false;
  // Walking the members, rather than looking up the known ones, is what catches a misspelt name.
  // Every channel is optional, and one that is absent stays empty in the key.
  for (auto it = in.begin(); it != in.end(); ++it) {
    std::string why;
    bool ok = true;
    if (it.key() == "time") {
      ok = ReadSeconds(*it, "time", &key->time, &why);
      // Presence needs its own flag because 0 is a valid time.
      hasTime = true;
    } else if (it.key() == "position") {
      ok = ReadRaw(FieldKind::Vector3, *it, &key->position, &why);
    } else if (it.key() == "rotation") {
      ok = ReadRaw(FieldKind::Quaternion, *it, &key->rotation, &why);
    } else if (it.key() == "scale") {
      ok = ReadRaw(FieldKind::Vector3, *it, &key->scale, &why);
    } else {
      return Refuse(
          error, "unknown key \"" + it.key() + "\" (a key takes time, position, rotation, scale)");
    }
    if (!ok) return Refuse(error, it.key() + ": " + why);
  }
  if (!hasTime) return Refuse(error, "a key needs a \"time\"");
  return true;
}

bool ReadKeys(const json& in, AnimationClip* clip, std::string* error) {
  if (!in.is_array()) return Refuse(error, "\"keys\" is a list of keys, found " + in.dump());
  for (std::size_t i = 0; i < in.size(); ++i) {
    AnimationKey key;
    std::string why;
    if (!ReadKey(in[i], &key, &why)) return Refuse(error, "key " + std::to_string(i) + ": " + why);
    // Equal times are allowed and make a jump: with two keys at time 1, sampling runs towards the
    // first of them and shows the second from time 1 on.
    if (!clip->keys.empty() && key.time < clip->keys.back().time) {
      return Refuse(error, "key " + std::to_string(i) + ": time " + Number(key.time) +
                               " comes before the time of the key before it (" +
                               Number(clip->keys.back().time) + "); keys run in time order");
    }
    clip->keys.push_back(key);
  }
  return true;
}

bool ReadWrapMode(const json& in, WrapMode* out, std::string* error) {
  std::optional<WrapMode> mode;
  // A value that is not a string leaves `mode` empty and gets the same message as an unknown name.
  if (in.is_string()) mode = WrapModeFromName(in.get<std::string>());
  if (mode) {
    *out = *mode;
    return true;
  }
  return Refuse(error,
                "unknown wrapMode " + in.dump() + " (one of Once, Loop, PingPong, ClampForever)");
}

bool ReadClipMember(const std::string& name, const json& value, AnimationClip* clip,
                    std::string* error) {
  if (name == "name") {
    if (!value.is_string() || value.get<std::string>().empty())
      return Refuse(error, "\"name\" is a non-empty string, found " + value.dump());
    clip->name = value.get<std::string>();
    return true;
  }
  if (name == "length") return ReadSeconds(value, "length", &clip->length, error);
  if (name == "wrapMode") return ReadWrapMode(value, &clip->wrapMode, error);
  if (name == "keys") return ReadKeys(value, clip, error);
  return Refuse(error, "unknown key \"" + name + "\" (a clip takes name, length, wrapMode, keys)");
}

bool ReadClip(const json& in, AnimationClip* clip, std::string* error) {
  if (!in.is_object())
    return Refuse(error, "a clip is { \"name\", \"length\", \"wrapMode\", \"keys\" }");
  for (auto it = in.begin(); it != in.end(); ++it)
    if (!ReadClipMember(it.key(), *it, clip, error)) return false;
  if (clip->name.empty()) return Refuse(error, "a clip needs a \"name\"");
  // Tested by presence, since a length of 0 is accepted.
  if (!in.contains("length")) return Refuse(error, "a clip needs a \"length\"");
  // This check has to wait until all members are read: nlohmann::json walks an object in sorted
  // name order, so "keys" arrives before "length". A key exactly at the length is accepted.
  for (std::size_t i = 0; i < clip->keys.size(); ++i) {
    if (clip->keys[i].time > clip->length) {
      return Refuse(error, "key " + std::to_string(i) + ": time " + Number(clip->keys[i].time) +
                               " lies past the clip's length " + Number(clip->length));
    }
  }
  return true;
}

// The keys of one channel around a time: the last at or before it and the first after it.
template <class Get>
auto SampleChannel(const std::vector<AnimationKey>& keys, float time, Get get)
    -> std::remove_cvref_t<decltype(*get(keys.front()))> {
  using Value = std::remove_cvref_t<decltype(*get(keys.front()))>;
  // Keys without this channel are skipped, so a neighbour may lie several keys away. The search
  // stops at the first later key, which is right only for keys in time order. At least one key
  // must hold the channel, or `after` would be null below; Sample checks this first.
  const AnimationKey* before = nullptr;
  const AnimationKey* after = nullptr;
  for (const AnimationKey& k : keys) {
    if (!get(k)) continue;
    if (k.time <= time) {
      before = &k;
    } else {
      after = &k;
      break;
    }
  }
  // Outside the channel's keys the nearest value is held: the first key's before it, the last
  // key's after it.
  if (!before) return *get(*after);
  if (!after || after->time <= before->time) return *get(*before);
  // For keys at times 0 and 2 with values 10 and 20, time 0.5 gives u = 0.25 and the value 12.5.
  float u = (time - before->time) / (after->time - before->time);
  const Value& a = *get(*before);
  const Value& b = *get(*after);
  if constexpr (std::is_same_v<Value, Quaternion>) {
    // Rotations turn along the arc between the keys and stay unit length; vectors are mixed in a
    // straight line.
    return glm::normalize(glm::slerp(a, b, u));
  } else {
    return a + (b - a) * u;
  }
}

}  // namespace

const char* WrapModeName(WrapMode mode) {
  switch (mode) {
    case WrapMode::Once:
      return "Once";
    case WrapMode::Loop:
      return "Loop";
    case WrapMode::PingPong:
      return "PingPong";
    case WrapMode::ClampForever:
      return "ClampForever";
  }
  // Reached only by a value outside the enumeration.
  return "Once";
}

std::optional<WrapMode> WrapModeFromName(std::string_view name) {
  // The comparison is exact, including case, and uses the same names that ClipsToJson writes.
  for (WrapMode mode : kWrapModes)
    if (name == WrapModeName(mode)) return mode;
  return std::nullopt;
}

AnimationPose AnimationClip::Sample(float time) const {
  AnimationPose pose;
  // A channel that no key holds stays empty in the pose, which tells Animation::Apply to leave
  // that part of the transform alone. The test also meets SampleChannel's need for at least one
  // key with the channel.
  auto has = [this](auto member) {
    for (const AnimationKey& k : keys)
      if (k.*member) return true;
    return false;
  };
  if (has(&AnimationKey::position))
    pose.position = SampleChannel(
        keys, time, [](const AnimationKey& k) { return k.position ? &*k.position : nullptr; });
  if (has(&AnimationKey::rotation))
    pose.rotation = SampleChannel(
        keys, time, [](const AnimationKey& k) { return k.rotation ? &*k.rotation : nullptr; });
  if (has(&AnimationKey::scale))
    pose.scale = SampleChannel(keys, time,
                               [](const AnimationKey& k) { return k.scale ? &*k.scale : nullptr; });
  return pose;
}

float WrapTime(float time, float length, WrapMode mode) {
  // Catches zero, negative and NaN lengths before any division.
  if (!(length > 0.0f)) return 0.0f;
  switch (mode) {
    case WrapMode::Loop:
      // floor, unlike fmod, brings negative times into range too, as when a clip runs backwards:
      // with length 2, time -0.5 becomes 1.5. A time exactly at the length gives 0, the start.
      return time - length * std::floor(time / length);
    case WrapMode::PingPong: {
      // The period is twice the length, and its second half runs back. With length 2, time 3 gives
      // u = 3 and then 4 - 3 = 1.
      float u = time - 2.0f * length * std::floor(time / (2.0f * length));
      return u <= length ? u : 2.0f * length - u;
    }
    case WrapMode::Once:
    case WrapMode::ClampForever:
      break;
  }
  return std::clamp(time, 0.0f, length);
}

void ClipsToJson(const std::vector<AnimationClip>& clips, json* out) {
  *out = json::array();
  for (const AnimationClip& clip : clips) {
    json keys = json::array();
    for (const AnimationKey& k : clip.keys) {
      json key = {{"time", WriteRaw(FieldKind::Float, k.time)}};
      // Only the channels a key holds are written, so reading the list back does not turn a
      // missing channel into a default value that would then be animated.
      if (k.position) key["position"] = WriteRaw(FieldKind::Vector3, *k.position);
      if (k.rotation) key["rotation"] = WriteRaw(FieldKind::Quaternion, *k.rotation);
      if (k.scale) key["scale"] = WriteRaw(FieldKind::Vector3, *k.scale);
      keys.push_back(std::move(key));
    }
    out->push_back({{"name", clip.name},
                    {"length", WriteRaw(FieldKind::Float, clip.length)},
                    {"wrapMode", WrapModeName(clip.wrapMode)},
                    {"keys", std::move(keys)}});
  }
}

bool ClipsFromJson(const json& in, std::vector<AnimationClip>* clips, std::string* error) {
  if (!in.is_array()) return Refuse(error, "expected a list of clips, found " + in.dump());
  // Names must be unique because Animation finds its states and clips by name.
  std::set<std::string> names;
  for (std::size_t i = 0; i < in.size(); ++i) {
    AnimationClip clip;
    std::string why;
    std::string where = "clip " + std::to_string(i);
    // The name is picked out before the clip is checked, so that errors in the clip's other
    // members can mention it.
    if (in[i].is_object() && in[i].contains("name") && in[i]["name"].is_string())
      where += " \"" + in[i]["name"].get<std::string>() + "\"";
    if (!ReadClip(in[i], &clip, &why)) return Refuse(error, where + ": " + why);
    if (!names.insert(clip.name).second)
      return Refuse(error, where + ": another clip already has the name \"" + clip.name + "\"");
    // Clips are appended one by one without clearing the list first, so those before a bad clip
    // are already in it when the call returns false.
    clips->push_back(std::move(clip));
  }
  return true;
}

}  // namespace cw
