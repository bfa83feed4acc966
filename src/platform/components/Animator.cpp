/*
 * Runs a state machine of one layer and converts its transition list to and from JSON. Each
 * LateUpdate adds the frame's time to the state's clock, asks Holds about the transitions in list
 * order and passes the first usable one to Enter, which restarts the clock and refreshes the text
 * shown as `currentState`. The state is an index into `states`, and parameter values sit in a list
 * parallel to `parameters`, so a registered write to either list resets what was counted by
 * position. Parameters are found by the hash of their name, whichever overload is called.
 */
#include "platform/components/Animator.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/scene/FieldJson.h"

namespace cw {

using nlohmann::json;

namespace {

constexpr const char* kAny = "Any";

std::string OwnerPath(const Component& c) {
  return c.gameObject() ? c.gameObject()->path() : std::string("?");
}

bool Refuse(std::string* error, const std::string& what) {
  if (error) *error = what;
  return false;
}

// Seconds leave as the shortest decimal that reads back to the same float, as every field does.
json Seconds(float value) {
  // The address function hands back the slot it is given, so a loose float can pass through
  // FieldToJson as if it were a component's field.
  static const FieldInfo raw = [] {
    FieldInfo f;
    f.name = "after";
    f.kind = FieldKind::Float;
    f.address = [](void* slot) { return slot; };
    return f;
  }();
  return FieldToJson(raw, &value);
}

// Strips one leading '!': "!Open" gives "Open", "Open" stays as it is, and a lone "!" gives an
// empty name, which ReadMember refuses.
std::string ParameterOf(const AnimatorTransition& t) {
  return !t.when.empty() && t.when[0] == '!' ? t.when.substr(1) : t.when;
}

bool ReadName(const json& value, const char* key, std::string* out, std::string* error) {
  if (!value.is_string() || value.get<std::string>().empty())
    return Refuse(error,
                  std::string("\"") + key + "\" is a non-empty string, found " + value.dump());
  *out = value.get<std::string>();
  return true;
}

bool ReadMember(const std::string& key, const json& value, AnimatorTransition* t,
                std::string* error) {
  if (key == "from") return ReadName(value, "from", &t->from, error);
  if (key == "to") return ReadName(value, "to", &t->to, error);
  if (key == "when") {
    if (!ReadName(value, "when", &t->when, error)) return false;
    if (ParameterOf(*t).empty()) return Refuse(error, "\"when\" names a bool parameter");
    return true;
  }
  if (key == "after") {
    // The type is tested first because get<double> throws on a non-number. The range is tested as
    // a double, before the cast, since 1e39 does not fit a float.
    if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0.0 ||
        value.get<double>() > std::numeric_limits<float>::max())
      return Refuse(error, "\"after\" is seconds, 0 or more, found " + value.dump());
    t->after = static_cast<float>(value.get<double>());
    return true;
  }
  return Refuse(error, "unknown key \"" + key + "\" (a transition takes from, to, when, after)");
}

bool ReadTransition(const json& in, AnimatorTransition* t, std::string* error) {
  if (!in.is_object())
    return Refuse(error, "a transition is { \"from\", \"to\", \"when\", \"after\" }");
  for (auto it = in.begin(); it != in.end(); ++it)
    if (!ReadMember(it.key(), *it, t, error)) return false;
  // Checked after the loop because members may come in any order. Empty means absent here, as
  // ReadName lets no empty string through.
  if (t->from.empty() || t->to.empty())
    return Refuse(error, "a transition needs \"from\" and \"to\"");
  if (t->to == kAny) return Refuse(error, "\"Any\" can only be where a transition starts");
  // Without either it would be taken on every frame: a machine that never rests.
  if (t->when.empty() && t->after <= 0.0f)
    return Refuse(error, "a transition needs \"when\" (a bool parameter) or \"after\" (seconds)");
  return true;
}

}  // namespace

void TransitionsToJson(const std::vector<AnimatorTransition>& transitions, json* out) {
  *out = json::array();
  for (const AnimatorTransition& t : transitions) {
    json entry = {{"from", t.from}, {"to", t.to}};
    // An empty `when` must be left out, since ReadName would refuse it on reading; a zero `after`
    // is simply the default.
    if (!t.when.empty()) entry["when"] = t.when;
    if (t.after > 0.0f) entry["after"] = Seconds(t.after);
    out->push_back(std::move(entry));
  }
}

// Entries are appended to what the list already holds, and those read before a bad one stay in it.
bool TransitionsFromJson(const json& in, std::vector<AnimatorTransition>* transitions,
                         std::string* error) {
  if (!in.is_array()) return Refuse(error, "expected a list of transitions, found " + in.dump());
  for (std::size_t i = 0; i < in.size(); ++i) {
    AnimatorTransition t;
    std::string why;
    if (!ReadTransition(in[i], &t, &why))
      return Refuse(error, "transition " + std::to_string(i) + ": " + why);
    transitions->push_back(std::move(t));
  }
  return true;
}

void Animator::Reflect(TypeBuilder<Animator>& t) {
  t.Field("states", &Animator::states, &Animator::OnStatesWritten)
      .Field("parameters", &Animator::parameters, &Animator::OnParametersWritten)
      .CustomField("transitions", &Animator::transitions, &TransitionsToJson, &TransitionsFromJson)
      .Field("currentState", &Animator::currentStateField_, &Animator::OnCurrentStateWritten);
}

// 32-bit FNV-1a: short, stable across runs and platforms.
int Animator::StringToHash(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (char c : name) {
    // Where char is signed, a byte above 0x7F would be sign-extended without this cast and give
    // another hash.
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return static_cast<int>(hash);
}

// ------------------------------------------------------------------ parameters

int Animator::ParameterIndex(int nameHash) const {
  // With two parameters of the same name or hash, the first one is found.
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (StringToHash(parameters[i]) == nameHash) return static_cast<int>(i);
  return -1;
}

// Looks the name up itself only so that the warning can show it; the overload below would know
// just the number.
void Animator::SetBool(const std::string& name, bool value) {
  int index = ParameterIndex(StringToHash(name));
  if (index < 0) {
    Log::Warning("Animator on " + OwnerPath(*this) + ": there is no parameter \"" + name + "\"");
    return;
  }
  SetBool(StringToHash(name), value);
}

void Animator::SetBool(int nameHash, bool value) {
  int index = ParameterIndex(nameHash);
  if (index < 0) {
    Log::Warning("Animator on " + OwnerPath(*this) + ": there is no parameter of hash " +
                 std::to_string(nameHash));
    return;
  }
  // `parameters` can be filled from code without the write hook, which leaves values_ too short.
  // The added slots start false.
  if (values_.size() < parameters.size()) values_.resize(parameters.size(), false);
  values_[index] = value;
}

bool Animator::GetBool(const std::string& name) const {
  return GetBool(StringToHash(name));
}

bool Animator::GetBool(int nameHash) const {
  int index = ParameterIndex(nameHash);
  // A parameter nobody has set may have no slot yet; it reads false, like an unknown one.
  return index >= 0 && static_cast<std::size_t>(index) < values_.size() && values_[index];
}

// ------------------------------------------------------------------ states

const std::string& Animator::currentStateName() const {
  // A static, because the function returns a reference that must outlive the call.
  static const std::string none;
  return current_ < states.size() ? states[current_] : none;
}

std::string Animator::currentStateFullPath() const {
  return states.empty() ? std::string() : std::string(kLayerName) + "." + currentStateName();
}

int Animator::currentStateFullPathHash() const {
  return states.empty() ? 0 : StringToHash(currentStateFullPath());
}

int Animator::currentStateShortNameHash() const {
  return states.empty() ? 0 : StringToHash(currentStateName());
}

bool Animator::Holds(const AnimatorTransition& t) const {
  // "Any" is barred when its target is already current; otherwise a condition that stays true
  // would re-enter the state each frame and keep its clock at 0. A transition that names the same
  // state at both ends is allowed and restarts the clock.
  if (t.from == kAny ? t.to == currentStateName() : t.from != currentStateName()) return false;
  if (stateTime_ < t.after) return false;
  if (t.when.empty()) return true;
  // "!Open" wants false, so it holds while Open is false. An unknown parameter reads false too, so
  // its negated form holds.
  bool wanted = t.when[0] != '!';
  return GetBool(ParameterOf(t)) == wanted;
}

// The index is not checked: 0 is passed even when `states` is empty, and currentStateName copes
// with that.
void Animator::Enter(std::size_t state) {
  current_ = state;
  stateTime_ = 0.0f;
  Refresh();
}

void Animator::Awake() {
  // Names the machine cannot use are the scene's mistake; say so once, where it is.
  auto known = [this](const std::string& name) {
    for (const std::string& s : states)
      if (s == name) return true;
    return false;
  };
  for (const AnimatorTransition& t : transitions) {
    for (const std::string* name : {&t.from, &t.to}) {
      if (*name != kAny && !known(*name))
        Log::Warning("Animator on " + OwnerPath(*this) + ": a transition names no state \"" +
                     *name + "\"");
    }
    if (!t.when.empty() && ParameterIndex(StringToHash(ParameterOf(t))) < 0)
      Log::Warning("Animator on " + OwnerPath(*this) + ": a transition names no parameter \"" +
                   ParameterOf(t) + "\"");
  }
  // States set from code do not run the write hook, so the shown path may still be empty at this
  // point.
  Refresh();
}

void Animator::LateUpdate() {
  const Engine* engine = gameObject() ? gameObject()->engine() : nullptr;
  // Added before the tests, so this frame counts: with `after` 0.5, a clock at 0.49 and a frame of
  // 0.02 give 0.51 and the transition holds.
  stateTime_ += engine ? engine->deltaTime() : 0.0f;
  for (const AnimatorTransition& t : transitions) {
    if (!Holds(t)) continue;
    for (std::size_t i = 0; i < states.size(); ++i) {
      // If no state bears the target's name, the loop runs out and the next transition gets its
      // chance.
      if (states[i] != t.to) continue;
      Enter(i);
      return;
    }
  }
}

void Animator::OnDisable() {
  Reset();
}

void Animator::Reset() {
  values_.assign(parameters.size(), false);
  Enter(0);
}

// ------------------------------------------------------------------ fields

void Animator::Refresh() {
  currentStateField_ = currentStateFullPath();
}

void Animator::OnStatesWritten() {
  // The old index could point at a different state, or past the end, in the new list.
  Enter(0);
}

void Animator::OnParametersWritten() {
  values_.assign(parameters.size(), false);
}

void Animator::OnCurrentStateWritten() {
  // Writing back the path already shown passes silently; a different text is warned about and then
  // overwritten by Refresh.
  if (currentStateField_ != currentStateFullPath())
    Log::Warning("Animator.currentState is read only: it follows the transitions");
  Refresh();
}

}  // namespace cw
