#pragma once

#include <atomic>
#include <cstdint>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Message.h"
#include "platform/core/Transform.h"

namespace cw {

class Engine;

class GameObject {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) {
    tag_ = std::move(tag);
    StructureChanged();
  }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  // Activation awakens (the first time) and enables the objects that become active at once;
  // deactivation disables them at once and ends their routines.
  void SetActive(bool value);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  GameObject* parent() const { return parent_; }
  GameObject* root();
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  std::size_t childCount() const { return children_.size(); }
  GameObject* child(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
  }
  // Appends a child; when this object is live the child becomes live at once.
  GameObject* AddChild(std::unique_ptr<GameObject> child);
  // Moves this object under another parent (nullptr: to the scene root), keeping its local
  // transform.
  void SetParent(GameObject* newParent);
  // A descendant by relative path "A/B/C".
  GameObject* FindChild(std::string_view path) const;
  // The path from the scene root, "Canvas/Garage/Back".
  std::string path() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  Component* AddComponent(std::unique_ptr<Component> component);
  template <class T>
  T* AddComponent() {
    return static_cast<T*>(AddComponent(std::unique_ptr<Component>(new T())));
  }
  Component* GetComponent(std::string_view typeName) const;
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    return out;
  }
  // Depth first, this object first; inactive objects only when asked for.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& c : children_)
      if (T* t = c->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }

  // Depth first, this object before its children, skipping destroyed and inactive branches:
  // the order in which the scene's objects draw, sound and stack.
  template <class F>
  void VisitActive(F&& visit) const {
    if (destroyPending_ || !activeSelf_) return;
    visit(*this);
    for (const auto& c : children_) c->VisitActive(visit);
  }

  // Declared messages to the components of this object (see Engine::SendMessage).
  void SendMessage(const MessageName<void>& message, bool required = true);
  void SendMessage(const MessageName<int>& message, int argument, bool required = true);
  void SendMessage(const MessageName<void>&, int, bool = true) = delete;
  void SendMessage(const MessageName<int>&, bool = true) = delete;
  // A message named by a scene file, checked when it is sent (see Engine::SendMessageByName).
  void SendMessageByName(std::string_view message, std::optional<int> argument = std::nullopt,
                         bool required = true);

  Engine* engine() const { return engine_; }
  bool isDestroyed() const { return destroyPending_; }

  // Process-wide finds on the running engine's scene (active objects only).
  // Grows whenever any object anywhere changes its tag, its activity, its place in a hierarchy,
  // its components or its life (added, destroyed): finds that depend only on those can be kept
  // until then.
  static std::uint64_t StructureVersion() {
    return structureVersion_.load(std::memory_order_acquire);
  }
  static void StructureChanged() { structureVersion_.fetch_add(1, std::memory_order_acq_rel); }

  static GameObject* Find(std::string_view name);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

 private:
  friend class Engine;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (const auto& c : children_) c->CollectInChildren(out, includeInactive);
  }

  std::string name_;
  static inline std::atomic<std::uint64_t> structureVersion_{1};
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  GameObject* parent_ = nullptr;
  Transform transform_{this};
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Engine* engine_ = nullptr;
  bool destroyPending_ = false;
  bool persistent_ = false;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

}  // namespace cw
