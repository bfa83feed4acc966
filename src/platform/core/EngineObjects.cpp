/*
 * Creates objects, takes requests to destroy them and looks them up by name, path or tag. Lookups
 * walk the tree depth first from roots_ and pass over objects marked for destruction, so an object
 * disappears from them as soon as Destroy is called, though its memory stays until the queue is
 * flushed.
 */
#include "platform/core/EngineDetail.h"

namespace cw {

// ---------------------------------------------------------------- objects

GameObject* Engine::CreateObject(const std::string& name, GameObject* parent) {
  auto object = std::make_unique<GameObject>(name);
  return parent ? parent->AddChild(std::move(object)) : AddRoot(std::move(object));
}

GameObject* Engine::AddRoot(std::unique_ptr<GameObject> object) {
  GameObject* raw = object.get();
  raw->parent_ = nullptr;
  Attach(*raw);
  // The object joins roots_ before it is activated, so its Awake can already find it. Attach comes
  // earlier still, because activation needs the engine pointer and the order numbers.
  roots_.push_back(std::move(object));
  GameObject::StructureChanged();
  if (raw->activeSelf_) Activate(*raw);
  return raw;
}

void Engine::Destroy(GameObject* object) {
  if (!object || object->destroyPending_) return;
  object->destroyPending_ = true;
  GameObject::StructureChanged();
  destroyQueue_.push_back(object);
}

// destroyed_ is not set until the flush, so the component goes on running until then.
void Engine::Destroy(Component* component) {
  if (!component || component->destroyed_) return;
  componentDestroyQueue_.push_back(component);
}

namespace {
GameObject* FindActive(const std::vector<std::unique_ptr<GameObject>>& list,
                       const std::function<bool(const GameObject&)>& match) {
  for (const auto& o : list) {
    // An inactive object hides its whole branch, so a match is active in the hierarchy without a
    // walk up its parents.
    if (o->isDestroyed() || !o->activeSelf()) continue;
    if (match(*o)) return o.get();
    if (GameObject* found = FindActive(o->children(), match)) return found;
  }
  return nullptr;
}

void FindAllActive(const std::vector<std::unique_ptr<GameObject>>& list,
                   const std::function<bool(const GameObject&)>& match,
                   std::vector<GameObject*>& out) {
  for (const auto& o : list) {
    if (o->isDestroyed() || !o->activeSelf()) continue;
    if (match(*o)) out.push_back(o.get());
    FindAllActive(o->children(), match, out);
  }
}

// Siblings may share a name, so a failed branch is not the end: for "A/B" with two objects A, the
// second is tried when the first has no B. Activity is not checked here.
GameObject* FindByPath(const std::vector<std::unique_ptr<GameObject>>& list,
                       std::string_view path) {
  auto slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (const auto& o : list) {
    if (o->isDestroyed() || o->name() != head) continue;
    if (slash == std::string_view::npos) return o.get();
    if (GameObject* found = FindByPath(o->children(), path.substr(slash + 1))) return found;
  }
  return nullptr;
}
}  // namespace

GameObject* Engine::Find(std::string_view name) const {
  // A path is resolved through inactive objects too, so activity is checked on the result.
  if (name.find('/') != std::string_view::npos) {
    GameObject* o = FindPath(name);
    return o && o->activeInHierarchy() ? o : nullptr;
  }
  return FindActive(roots_, [&](const GameObject& o) { return o.name() == name; });
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
  return FindActive(roots_, [&](const GameObject& o) { return o.tag() == tag; });
}

std::vector<GameObject*> Engine::FindAllWithTag(std::string_view tag) const {
  // Kept per tag until any object's tag, activity, place or life changes: a HUD that looks its
  // cars up every frame walks a whole track's objects only when something changed.
  std::uint64_t version = GameObject::StructureVersion();
  auto it = tagFinds_.find(tag);
  // Adding, moving or destroying an object raises the version, so a kept list with pointers to
  // freed objects is not returned.
  if (it != tagFinds_.end() && it->second.version == version) return it->second.objects;
  std::vector<GameObject*> out;
  FindAllActive(
      roots_, [&](const GameObject& o) { return o.tag() == tag; }, out);
  // Stored under the version read before the walk: if another change comes in meanwhile, the next
  // call sees a newer number and walks again.
  tagFinds_[std::string(tag)] = TagFind{version, out};
  return out;
}

GameObject* Engine::FindPath(std::string_view path) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (path.empty()) return nullptr;
  return FindByPath(roots_, path);
}

}  // namespace cw
