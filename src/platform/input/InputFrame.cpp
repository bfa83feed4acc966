/*
 * Converts an InputFrame to JSON and back. ToJson writes the whole frame, and FromJson runs a
 * chain of small readers that check kind and range, where the first failure leaves its reason in
 * the error text and ends the reading. The result is built in a local frame and moved out only at
 * the end, so refused input leaves the caller's frame untouched. The error pointer is written
 * without a check and must not be null.
 */
#include "platform/input/InputFrame.h"

#include <cmath>
#include <limits>

namespace cw {

namespace {

using nlohmann::json;

json Pair(Vector2 v) {
  return json::array({v.x, v.y});
}

// Writes the output only on success; a number that is present but infinite counts as a failure
// like a missing one.
bool ReadNumber(const json& in, const char* key, double* out, std::string* error) {
  auto it = in.find(key);
  if (it == in.end() || !it->is_number() || !std::isfinite(it->get<double>())) {
    *error = std::string("input frame: '") + key + "' is not a finite number";
    return false;
  }
  *out = it->get<double>();
  return true;
}

// A number the frame keeps as a float: a larger one would turn infinite and not write back.
bool ReadFloat(const json& v, float* out) {
  if (!v.is_number()) return false;
  double d = v.get<double>();
  // The range is checked while the value is still a double: 1e39 is finite there but above the
  // float maximum of about 3.4e38, so it is refused.
  if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max()) return false;
  *out = static_cast<float>(d);
  return true;
}

// The length must match exactly, so three numbers for a pair are refused. The output needs room
// for `size` floats and may be partly filled on failure.
bool ReadVector(const json& in, const char* key, std::size_t size, float* out, std::string* error) {
  auto it = in.find(key);
  bool ok = it != in.end() && it->is_array() && it->size() == size;
  // Testing `ok` first keeps the iterator from being dereferenced when the key is missing.
  for (std::size_t i = 0; ok && i < size; ++i) {
    ok = ReadFloat((*it)[i], &out[i]);
  }
  if (!ok)
    *error = std::string("input frame: '") + key + "' is not " + std::to_string(size) +
             " finite numbers";
  return ok;
}

bool ReadFlag(const json& in, const char* key, bool* out, std::string* error) {
  auto it = in.find(key);
  if (it == in.end() || !it->is_boolean()) {
    *error = std::string("input frame: '") + key + "' is not true or false";
    return false;
  }
  *out = it->get<bool>();
  return true;
}

// Repeated names collapse in the set. Names read before a bad element stay in the output, which is
// harmless because FromJson drops its local frame on failure.
bool ReadNames(const json& in, const char* key, std::set<std::string>* out, std::string* error) {
  auto it = in.find(key);
  bool ok = it != in.end() && it->is_array();
  for (std::size_t i = 0; ok && i < it->size(); ++i) {
    ok = (*it)[i].is_string();
    if (ok) out->insert((*it)[i].get<std::string>());
  }
  if (!ok) *error = std::string("input frame: '") + key + "' is not a list of key names";
  return ok;
}

bool ReadAxes(const json& in, std::map<std::string, float>* out, std::string* error) {
  auto it = in.find("axes");
  bool ok = it != in.end() && it->is_object();
  if (ok) {
    for (auto a = it->begin(); ok && a != it->end(); ++a) {
      float value = 0.0f;
      ok = ReadFloat(a.value(), &value);
      if (ok) (*out)[a.key()] = value;
    }
  }
  if (!ok) *error = "input frame: 'axes' is not a table of finite numbers";
  return ok;
}

bool ReadTouch(const json& in, Touch* out, std::string* error) {
  if (!in.is_object()) {
    *error = "input frame: a touch is not an object";
    return false;
  }
  // Both are read as doubles so that the range check comes before the casts; converting a double
  // that does not fit an int is undefined.
  double id = 0, phase = 0;
  float position[2], delta[2];
  if (!ReadNumber(in, "finger", &id, error) || !ReadNumber(in, "phase", &phase, error) ||
      !ReadVector(in, "position", 2, position, error) || !ReadVector(in, "delta", 2, delta, error))
    return false;
  // Phases run from 0 (Began) to 4 (Canceled), and a finger within a billion either way fits a
  // 32-bit int. Fractions pass and are cut by the cast, so 2.7 becomes phase 2.
  if (phase < 0 || phase > static_cast<double>(Touch::Phase::Canceled) || id < -1e9 || id > 1e9) {
    *error = "input frame: a touch's phase or finger is out of range";
    return false;
  }
  out->fingerId = static_cast<int>(id);
  out->phase = static_cast<Touch::Phase>(static_cast<int>(phase));
  out->position = {position[0], position[1]};
  out->deltaPosition = {delta[0], delta[1]};
  return true;
}

}  // namespace

json InputFrame::ToJson() const {
  // Starting from an explicit array makes a frame without touches write an empty list rather than
  // null, which FromJson would refuse.
  json touchList = json::array();
  for (const Touch& t : touches)
    touchList.push_back({{"finger", t.fingerId},
                         {"phase", static_cast<int>(t.phase)},
                         {"position", Pair(t.position)},
                         {"delta", Pair(t.deltaPosition)}});
  // These keys must stay in step with FromJson. Some differ from the member names: "tilt" is the
  // acceleration, and "wentDown" and "wentUp" are the pointer's edges.
  return {{"dt", frameTime},
          {"held", held},
          {"pressed", pressed},
          {"released", released},
          {"axes", axes},
          {"pointer", Pair(pointer)},
          {"pointerDelta", Pair(pointerDelta)},
          {"pressAt", Pair(pressAt)},
          {"down", pointerDown},
          {"wentDown", pointerPressed},
          {"wentUp", pointerReleased},
          {"touches", touchList},
          {"touchesFed", touchesFed},
          {"tilt", json::array({acceleration.x, acceleration.y, acceleration.z})},
          {"typed", typed},
          {"screenHeight", screenHeight}};
}

bool InputFrame::FromJson(const json& in, InputFrame* out, std::string* error) {
  if (!in.is_object()) {
    *error = "input frame: not an object";
    return false;
  }
  InputFrame f;
  double screenHeight = 0;
  float pointer[2], delta[2], pressAt[2], tilt[3];
  // The chain stops at the first failure, so the arrays above may still be uninitialised; they are
  // used only after `ok` has been tested.
  bool ok =
      ReadNumber(in, "dt", &f.frameTime, error) && ReadNames(in, "held", &f.held, error) &&
      ReadNames(in, "pressed", &f.pressed, error) &&
      ReadNames(in, "released", &f.released, error) && ReadAxes(in, &f.axes, error) &&
      ReadVector(in, "pointer", 2, pointer, error) &&
      ReadVector(in, "pointerDelta", 2, delta, error) &&
      ReadVector(in, "pressAt", 2, pressAt, error) && ReadFlag(in, "down", &f.pointerDown, error) &&
      ReadFlag(in, "wentDown", &f.pointerPressed, error) &&
      ReadFlag(in, "wentUp", &f.pointerReleased, error) &&
      ReadFlag(in, "touchesFed", &f.touchesFed, error) && ReadVector(in, "tilt", 3, tilt, error) &&
      ReadNumber(in, "screenHeight", &screenHeight, error);
  if (!ok) return false;
  // The upper bound on the height also makes the later cast to int fit. A frame may last from 0 to
  // 3600 seconds.
  if (f.frameTime < 0 || f.frameTime > 3600 || screenHeight < 0 || screenHeight > 1e6) {
    *error = "input frame: the frame time or the screen height is out of range";
    return false;
  }
  auto typed = in.find("typed");
  auto touchList = in.find("touches");
  if (typed == in.end() || !typed->is_string() || touchList == in.end() || !touchList->is_array()) {
    *error = "input frame: 'typed' is not a text or 'touches' is not a list";
    return false;
  }
  f.typed = typed->get<std::string>();
  for (const json& t : *touchList) {
    Touch touch;
    // One bad touch refuses the whole frame.
    if (!ReadTouch(t, &touch, error)) return false;
    f.touches.push_back(touch);
  }
  f.pointer = {pointer[0], pointer[1]};
  f.pointerDelta = {delta[0], delta[1]};
  f.pressAt = {pressAt[0], pressAt[1]};
  f.acceleration = {tilt[0], tilt[1], tilt[2]};
  f.screenHeight = static_cast<int>(screenHeight);
  *out = std::move(f);
  return true;
}

}  // namespace cw
