#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// A move between two states. It is taken when its condition holds: `when` names a bool
// parameter that must be true ("!Name": false) and `after` is the least time, in seconds of
// game clock, spent in the state it leaves. "Any" as `from` leaves any state but `to` itself.
struct AnimatorTransition {
  std::string from;
  std::string to;
  std::string when;
  float after = 0.0f;
};

// The scene-file form of `Animator.transitions`: [{ "from", "to", "when", "after" }]. A
// transition needs `from`, `to` and at least one of `when` and `after`.
void TransitionsToJson(const std::vector<AnimatorTransition>& transitions, nlohmann::json* out);
bool TransitionsFromJson(const nlohmann::json& in, std::vector<AnimatorTransition>* transitions,
                         std::string* error);

// A state machine of one layer ("Base Layer") driven by bool parameters. It starts in its first
// state; after every Update and routine of the frame it takes at most one transition, the first
// in list order whose condition holds. Disabling it puts it back to its first state with every
// parameter false, as a fresh one.
class Animator : public Component {
 public:
  static constexpr const char* kLayerName = "Base Layer";

  std::vector<std::string> states;
  std::vector<std::string> parameters;  // bool parameters
  std::vector<AnimatorTransition> transitions;

  // The same name always gives the same number, in every run.
  static int StringToHash(std::string_view name);

  // An unknown parameter is a warning and changes nothing (and reads false).
  void SetBool(const std::string& name, bool value);
  void SetBool(int nameHash, bool value);
  bool GetBool(const std::string& name) const;
  bool GetBool(int nameHash) const;

  // The current state of the layer: "" (and hash 0) when there are no states.
  const std::string& currentStateName() const;
  std::string currentStateFullPath() const;  // "Base Layer.<name>"
  int currentStateFullPathHash() const;
  int currentStateShortNameHash() const;
  // Seconds of game clock since the state was entered.
  float currentStateTime() const { return stateTime_; }
  bool IsInState(const std::string& name) const { return currentStateName() == name; }

  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;

  static void Reflect(TypeBuilder<Animator>& t);

 private:
  int ParameterIndex(int nameHash) const;
  bool Holds(const AnimatorTransition& t) const;
  void Enter(std::size_t state);
  void Reset();
  void Refresh();
  void OnStatesWritten();
  void OnParametersWritten();
  void OnCurrentStateWritten();

  std::size_t current_ = 0;
  float stateTime_ = 0.0f;
  std::vector<bool> values_;  // by parameter index
  // What the registered field `currentState` shows: the full path, read only.
  std::string currentStateField_;
};

}  // namespace cw
