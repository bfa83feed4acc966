#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/base/Log.h"
#include "platform/core/Routine.h"

namespace cw {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct TypeInfo;
class Engine;

// The per-frame hooks a class may override; only classes that do are visited for them.
enum HookBits : unsigned {
  kHookUpdate = 1u << 0,
  kHookFixedUpdate = 1u << 1,
  kHookLateUpdate = 1u << 2,
  kHookOnGUI = 1u << 3,
};

using RoutineId = std::uint64_t;

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const { return live_; }
  const TypeInfo* type() const { return type_; }
  const std::string& typeName() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnGUI() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(Collision&) {}

  // What a component that builds when it wakes (a track's road, barriers and scenery) will
  // add to its scene, so that the loader holds it to the scene's limits before anything is
  // built. Asked once its fields are all written.
  struct Builds {
    std::size_t objects = 0;
    std::size_t components = 0;
  };
  virtual Builds WillBuild() const { return {}; }

  // Runs the routine at once up to its first wait; it then belongs to this component and ends
  // when the component is destroyed or its object becomes inactive.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  template <class T>
  T* GetComponent() const;

 private:
  friend class Engine;
  friend class GameObject;
  friend class TypeRegistry;
  friend struct ComponentAccess;

  GameObject* gameObject_ = nullptr;
  const TypeInfo* type_ = nullptr;
  unsigned hooks_ = 0;
  std::uint64_t order_ = 0;  // creation order: Start runs in it
  bool enabled_ = true;
  bool awakened_ = false;
  bool live_ = false;  // OnEnable has run with no OnDisable after it
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyed_ = false;
};

// The one wording for a component that lacks something it needs: "<Class> on <Object/Path>
// has no <what>", the class by its registered name. `what` may go on to say what for.
void ReportMissing(const Component& component, std::string_view what,
                   LogLevel level = LogLevel::Error);

// Which per-frame hooks a class overrides: naming an inherited member gives the base class's
// member-pointer type, an override gives the class's own.
template <class C>
constexpr unsigned HooksOf() {
  unsigned bits = 0;
  if constexpr (!std::is_same_v<decltype(&C::Update), void (Component::*)()>) bits |= kHookUpdate;
  if constexpr (!std::is_same_v<decltype(&C::FixedUpdate), void (Component::*)()>)
    bits |= kHookFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&C::LateUpdate), void (Component::*)()>)
    bits |= kHookLateUpdate;
  if constexpr (!std::is_same_v<decltype(&C::OnGUI), void (Component::*)()>) bits |= kHookOnGUI;
  return bits;
}

}  // namespace cw
