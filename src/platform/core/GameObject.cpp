/*
 * Holds an object's place in the tree, its active flag and its components, and tells the engine
 * when a change makes it live or not. Changes of activity or parent compare activeInHierarchy
 * before and after, and call the engine only when the result differs. While engine_ is null the
 * tree can be built without callbacks; they come once it is attached. Structural changes raise a
 * shared version that outdates kept finds.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

// Releases components and children but sends no OnDestroy; the engine does that in TearDown
// beforehand.
GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  // Under an inactive parent both readings are false, so only the flag changes; the child is
  // activated later, when the parent's activation reaches it.
  bool wasActive = activeInHierarchy();
  activeSelf_ = value;
  // Raised before the callbacks, so that finds made in Awake or OnEnable do not use an outdated
  // list.
  StructureChanged();
  if (!engine_ || destroyPending_) return;
  bool isActive = activeInHierarchy();
  if (!wasActive && isActive) engine_->Activate(*this);
  if (wasActive && !isActive) engine_->Deactivate(*this);
}

GameObject* GameObject::root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

GameObject* GameObject::AddChild(std::unique_ptr<GameObject> child) {
  GameObject* raw = child.get();
  raw->parent_ = this;
  children_.push_back(std::move(child));
  StructureChanged();
  if (engine_) {
    // Attach covers the child's whole subtree and must come before Activate, which may queue
    // starts that are sorted by the numbers given here. Without an engine, the later Attach of an
    // ancestor reaches this child.
    engine_->Attach(*raw);
    if (raw->activeInHierarchy()) engine_->Activate(*raw);
  }
  return raw;
}

void GameObject::SetParent(GameObject* newParent) {
  if (newParent == parent_) return;
  // Walks up from the new parent. Meeting this object, which includes being its own parent, would
  // close a loop and make the walks over parent_ endless.
  for (GameObject* p = newParent; p; p = p->parent_) {
    if (p == this) {
      Log::Error("SetParent: " + name_ + " cannot become a child of its own descendant");
      return;
    }
  }
  // The owner is the vector whose unique_ptr keeps this object alive: the parent's children, or
  // the engine's roots.
  std::vector<std::unique_ptr<GameObject>>* owner = nullptr;
  if (parent_) {
    owner = &parent_->children_;
  } else if (engine_) {
    owner = &engine_->roots_;
  }
  if (!owner) {
    Log::Error("SetParent: " + name_ + " is not part of a scene");
    return;
  }
  auto it =
      std::find_if(owner->begin(), owner->end(), [this](const auto& p) { return p.get() == this; });
  if (it == owner->end()) return;
  // The object keeps where it stands in the world, as a reparenting player would expect.
  Vector3 worldPosition = transform_.position();
  Quaternion worldRotation = transform_.rotation();
  bool wasActive = activeInHierarchy();
  // Ownership is taken out before the erase; otherwise erasing the entry would destroy this object
  // in the middle of its own method.
  std::unique_ptr<GameObject> self = std::move(*it);
  owner->erase(it);
  parent_ = newParent;
  if (newParent) {
    newParent->children_.push_back(std::move(self));
  } else {
    engine_->roots_.push_back(std::move(self));
  }
  StructureChanged();
  // Set only after parent_ has changed, so that the saved world values are applied under the new
  // parent.
  transform_.SetPosition(worldPosition);
  transform_.SetRotation(worldRotation);
  bool isActive = activeInHierarchy();
  if (engine_ && !wasActive && isActive) engine_->Activate(*this);
  if (engine_ && wasActive && !isActive) engine_->Deactivate(*this);
}

// Finds inactive children as well, and tries the next child of the same name when the rest of the
// path fails in one.
GameObject* GameObject::FindChild(std::string_view path) const {
  if (path.empty()) return nullptr;
  auto slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (const auto& c : children_) {
    if (c->name_ != head || c->destroyPending_) continue;
    if (slash == std::string_view::npos) return c.get();
    if (GameObject* found = c->FindChild(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

std::string GameObject::path() const {
  return parent_ ? parent_->path() + "/" + name_ : name_;
}

// Takes ownership and returns a pointer that stays valid when components_ grows, as the component
// itself does not move.
Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->gameObject_ = this;
  if (!raw->type_) {
    // Looked up by the dynamic type, so a component passed as a base pointer gets its concrete
    // class. hooks_ must be set before AttachComponent reads it; for an unregistered class it
    // keeps its value.
    raw->type_ = TypeRegistry::Find(typeid(*raw));
    if (raw->type_) raw->hooks_ = raw->type_->hooks;
  }
  components_.push_back(std::move(component));
  StructureChanged();
  if (engine_) {
    engine_->AttachComponent(*raw);
    if (activeInHierarchy()) {
      if (!raw->awakened_) engine_->Awaken(*raw);
      // Awake may have switched the object off, so activity is read again. Start is queued by
      // Enable and does not run here.
      if (raw->enabled_ && activeInHierarchy()) engine_->Enable(*raw);
    }
  }
  return raw;
}

// Compares registered names, so a component without type_ is not found this way. The first match
// in the order of adding wins.
Component* GameObject::GetComponent(std::string_view typeName) const {
  for (const auto& c : components_)
    if (!c->destroyed_ && c->type_ && c->type_->name == typeName) return c.get();
  return nullptr;
}

void GameObject::SendMessage(const MessageName<void>& message, bool required) {
  // An object outside an engine has no receivers: a required message is logged as an error, an
  // optional one is dropped silently.
  if (engine_) {
    engine_->SendMessage(this, message, required);
  } else if (required) {
    Log::Error(std::string("SendMessage ") + message.name() + " has no receiver!");
  }
}

void GameObject::SendMessage(const MessageName<int>& message, int argument, bool required) {
  if (engine_) {
    engine_->SendMessage(this, message, argument, required);
  } else if (required) {
    Log::Error(std::string("SendMessage ") + message.name() + " has no receiver!");
  }
}

void GameObject::SendMessageByName(std::string_view message, std::optional<int> argument,
                                   bool required) {
  if (engine_) {
    engine_->SendMessageByName(this, message, argument, required);
  } else if (required) {
    Log::Error("SendMessage " + std::string(message) + " has no receiver!");
  }
}

GameObject* GameObject::Find(std::string_view name) {
  // Without a current engine the static finds return null or an empty list.
  Engine* e = Engine::Current();
  return e ? e->Find(name) : nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  Engine* e = Engine::Current();
  return e ? e->FindWithTag(tag) : nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  Engine* e = Engine::Current();
  return e ? e->FindAllWithTag(tag) : std::vector<GameObject*>{};
}

}  // namespace cw
