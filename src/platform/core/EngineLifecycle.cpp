/*
 * Takes components through attaching, awakening, enabling, starting, frame hooks, disabling and
 * destruction. Flags on the component record how far it has come, and the loops test them again
 * after callbacks, since a callback may switch off or destroy what is being walked. Destroying is
 * split in two: requests only queue, and FlushDestroys later runs the callbacks, drops the
 * pointers held elsewhere and then frees the memory. The hook lists and the start queue hold plain
 * pointers, so that order must be kept.
 */
#include "platform/core/EngineDetail.h"

namespace cw {

// ---------------------------------------------------------------- lifecycle

void Engine::Attach(GameObject& object) {
  // Call this once per object: a second call would enter its components in the hook lists twice.
  // Components are numbered before those of the children, so a parent starts ahead of its subtree.
  object.engine_ = this;
  for (const auto& c : object.components_) AttachComponent(*c);
  for (const auto& child : object.children_) Attach(*child);
}

// Only components whose hooks_ has a hook's bit enter that hook's list, so hooks_ must be filled
// in before this call.
void Engine::AttachComponent(Component& component) {
  component.order_ = nextOrder_++;
  for (unsigned bit : {kHookUpdate, kHookFixedUpdate, kHookLateUpdate, kHookOnGUI})
    if (component.hooks_ & bit) hookLists_[HookIndex(bit)].push_back(&component);
}

void Engine::Activate(GameObject& object) {
  // Awake and OnEnable may switch the object off again or destroy it; stop as soon as they do.
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    if (!object.activeInHierarchy()) return;
    Component& c = *object.components_[i];
    if (c.destroyed_) continue;
    // Awaken runs once in a component's life; Enable runs at each activation. Awake may change all
    // three conditions on the next line, so they are read after it.
    if (!c.awakened_) Awaken(c);
    if (c.enabled_ && object.activeInHierarchy() && !c.destroyed_) Enable(c);
  }
  for (std::size_t i = 0; i < object.children_.size(); ++i) {
    if (!object.activeInHierarchy()) return;
    GameObject& child = *object.children_[i];
    if (child.activeSelf_) Activate(child);
  }
}

// Children that are switched off themselves were already disabled, so their branches are skipped.
void Engine::Deactivate(GameObject& object) {
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    StopRoutinesOf(c);
    Disable(c);
  }
  for (std::size_t i = 0; i < object.children_.size(); ++i) {
    GameObject& child = *object.children_[i];
    if (child.activeSelf_) Deactivate(child);
  }
}

void Engine::Awaken(Component& component) {
  // Set before the call, so that an Awake which leads back into Activate does not awaken the
  // component again.
  component.awakened_ = true;
  Guarded(component, "Awake", [&] { component.Awake(); });
}

// live_ makes Enable and Disable a pair: repeated calls do nothing, so OnEnable and OnDisable
// alternate. Start is only queued here and runs in RunPendingStarts.
void Engine::Enable(Component& component) {
  if (component.live_) return;
  component.live_ = true;
  Guarded(component, "OnEnable", [&] { component.OnEnable(); });
  QueueStart(component);
}

void Engine::Disable(Component& component) {
  if (!component.live_) return;
  component.live_ = false;
  Guarded(component, "OnDisable", [&] { component.OnDisable(); });
}

void Engine::QueueStart(Component& component) {
  if (component.started_ || component.startQueued_) return;
  component.startQueued_ = true;
  startQueue_.push_back(&component);
}

// Runs Start once per component, in attach order. The sort reads every entry, so the queue must
// hold no nulls on entry; the erase at the end sees to that.
void Engine::RunPendingStarts() {
  std::stable_sort(startQueue_.begin(), startQueue_.end(),
                   [](const Component* a, const Component* b) { return a->order_ < b->order_; });
  // Indexed, with the size read each time, because a Start may enable further components and grow
  // the queue. Those run in this same pass, after the sorted ones.
  for (std::size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i];
    if (!c || c->destroyed_) {
      startQueue_[i] = nullptr;
      continue;
    }
    // The entry and startQueued_ both stay, so enabling the component again does not queue it
    // twice.
    if (!c->live_) continue;  // waits until it is enabled again
    // The flags change before the call, so a Start that disables and enables its own component
    // cannot queue a second Start.
    c->started_ = true;
    c->startQueued_ = false;
    startQueue_[i] = nullptr;
    Guarded(*c, "Start", [&] { c->Start(); });
  }
  std::erase(startQueue_, nullptr);
}

void Engine::RunHook(unsigned hook) {
  std::vector<Component*>& list = hookLists_[HookIndex(hook)];
  // A hook may add components and grow the list, so no iterator is kept. A newcomer is passed over
  // until its Start has run.
  for (std::size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    if (!c || c->destroyed_ || !c->live_ || !c->started_) continue;
    switch (hook) {
      case kHookUpdate:
        Guarded(*c, "Update", [&] { c->Update(); });
        break;
      case kHookFixedUpdate:
        Guarded(*c, "FixedUpdate", [&] { c->FixedUpdate(); });
        break;
      case kHookLateUpdate:
        Guarded(*c, "LateUpdate", [&] { c->LateUpdate(); });
        break;
      default:
        break;
    }
  }
}

void Engine::RunGui() {
  // A copy is walked, so components added during OnGUI wait for the next pass. With depths 5, 0, 5
  // the order becomes 0, then the two fives in list order.
  std::vector<Component*> order;
  for (Component* c : hookLists_[kHookIndexGui])
    if (c && !c->destroyed_ && c->live_ && c->started_) order.push_back(c);
  // Lower depth is nearer the player and gets the pointer first, as in the common engines; the
  // depth a component set in its last pass decides.
  std::stable_sort(order.begin(), order.end(), [this](const Component* a, const Component* b) {
    return gui_->DepthOf(a) < gui_->DepthOf(b);
  });
  gui_->BeginPass(screenWidth_, screenHeight_, *input_);
  for (Component* c : order) {
    // Checked again because an earlier OnGUI in this pass may have disabled or destroyed this
    // component.
    if (c->destroyed_ || !c->live_) continue;
    gui_->BeginComponent(c);
    Guarded(*c, "OnGUI", [&] { c->OnGUI(); });
    gui_->EndComponent(c);
  }
  gui_->EndPass();
}

// ---------------------------------------------------------------- destruction

void Engine::TearDown(GameObject& object) {
  // Works in two passes: the whole subtree is disabled before the first OnDestroy runs. Nothing is
  // freed here.
  std::vector<GameObject*> subtree;
  CollectSubtree(object, subtree);
  GameObject::StructureChanged();
  for (GameObject* o : subtree) {
    // From here on SetActive changes only the flag and no longer calls Activate or Deactivate.
    o->destroyPending_ = true;
    for (const auto& c : o->components_) {
      StopRoutinesOf(*c);
      Disable(*c);
    }
  }
  for (GameObject* o : subtree) {
    for (const auto& c : o->components_) {
      if (c->destroyed_) continue;
      c->destroyed_ = true;
      GameObject::StructureChanged();
      // A component that was never awakened gets no OnDestroy.
      if (c->awakened_) Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
      // Stops routines a second time, as OnDestroy may have started new ones.
      StopRoutinesOf(*c);
    }
  }
}

// Takes ownership of objects already torn down and runs no OnDestroy itself. The memory goes last,
// so the listeners still receive valid pointers.
void Engine::FreeObjects(std::vector<std::unique_ptr<GameObject>> objects) {
  if (objects.empty()) return;
  std::vector<GameObject*> dying;
  for (auto& o : objects) CollectSubtree(*o, dying);
  for (GameObject* o : dying) {
    for (const auto& c : o->components_) {
      c->destroyed_ = true;
      GameObject::StructureChanged();
      gui_->Forget(c.get());
    }
  }
  CompactHookLists();
  ClearReferencesTo(dying, {});
  for (GameObject* o : dying)
    for (auto& listener : freedListeners_) listener(o);
  objects.clear();
}

// Sets reference fields that point at dying objects or components to null, in the scene and in the
// static fields. It walks all the roots, inactive objects included, so callers gather a batch
// first.
void Engine::ClearReferencesTo(const std::vector<GameObject*>& dying,
                               const std::vector<const Component*>& dyingComponents) {
  std::unordered_set<const GameObject*> deadObjects(dying.begin(), dying.end());
  std::unordered_set<const Component*> deadComponents(dyingComponents.begin(),
                                                      dyingComponents.end());
  for (GameObject* o : dying)
    for (const auto& c : o->components_) deadComponents.insert(c.get());
  auto clear = [&](const FieldInfo& f, void* slot) {
    switch (f.kind) {
      case FieldKind::Object: {
        auto& ref = *static_cast<GameObject**>(slot);
        if (deadObjects.count(ref)) ref = nullptr;
        break;
      }
      case FieldKind::ObjectList:
        // Entries become null but are not removed, so the list keeps its length and the other
        // entries their index.
        for (GameObject*& ref : *static_cast<std::vector<GameObject*>*>(slot))
          if (deadObjects.count(ref)) ref = nullptr;
        break;
      case FieldKind::Component:
        if (deadComponents.count(f.readRef(slot))) f.writeRef(slot, nullptr);
        break;
      case FieldKind::ComponentList: {
        // The typed list is read into a copy of base pointers, and is written back only if an
        // entry changed.
        std::vector<Component*> refs = f.readRefs(slot);
        bool changed = false;
        for (Component*& ref : refs)
          if (deadComponents.count(ref)) ref = nullptr, changed = true;
        if (changed) f.writeRefs(slot, refs);
        break;
      }
      default:
        break;
    }
  };
  auto visit = [&](auto& self, GameObject& o) -> void {
    // A dying branch is skipped whole, since its own fields vanish with it.
    if (deadObjects.count(&o)) return;
    for (const auto& c : o.components_) {
      if (!c->type_) continue;
      for (const FieldInfo& f : c->type_->fields) clear(f, f.address(c.get()));
    }
    for (const auto& child : o.children_) self(self, *child);
  };
  for (const auto& r : roots_) visit(visit, *r);
  // The process-wide fields outlive every scene, so they must not keep what it destroyed.
  StaticFields::ForEachReference(clear);
}

// Must run before components are freed. It shifts the entries, so running it inside the loop of
// RunHook would make that loop miss components.
void Engine::CompactHookLists() {
  for (auto& list : hookLists_)
    std::erase_if(list, [](const Component* c) { return c == nullptr || c->destroyed_; });
  std::erase_if(startQueue_, [](const Component* c) { return c == nullptr || c->destroyed_; });
}

void Engine::FlushDestroys() {
  // OnDestroy may destroy more; keep going until nothing is queued.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    // The queue is moved out, so requests made by callbacks collect in the member for the next
    // round. Components go before objects, while their owners still exist.
    std::vector<Component*> components = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (Component* c : components) {
      // Destroy can queue the same component twice; the second entry stops here.
      if (c->destroyed_) continue;
      StopRoutinesOf(*c);
      Disable(*c);
      c->destroyed_ = true;
      GameObject::StructureChanged();
      if (c->awakened_) Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
      gui_->Forget(c);
    }
    CompactHookLists();
    // One pass over the scene's reference fields for all of this round's components.
    std::vector<std::unique_ptr<Component>> doomed;
    for (Component* c : components) {
      GameObject* owner = c->gameObject_;
      auto it = std::find_if(owner->components_.begin(), owner->components_.end(),
                             [c](const auto& p) { return p.get() == c; });
      // For a component queued twice the second search finds nothing. Reading it is still valid,
      // because doomed owns it until the references are cleared.
      if (it == owner->components_.end()) continue;
      doomed.push_back(std::move(*it));
      owner->components_.erase(it);
    }
    if (!doomed.empty()) {
      std::vector<const Component*> dying;
      for (const auto& c : doomed) dying.push_back(c.get());
      ClearReferencesTo({}, dying);
    }
    doomed.clear();

    std::vector<GameObject*> objects = std::move(destroyQueue_);
    destroyQueue_.clear();
    std::unordered_set<GameObject*> queued(objects.begin(), objects.end());
    std::vector<std::unique_ptr<GameObject>> freed;
    for (GameObject* o : objects) {
      // If A and its descendant A/B are both queued, B is skipped, because tearing down and
      // freeing A covers it.
      bool coveredByAncestor = false;
      for (GameObject* p = o->parent_; p; p = p->parent_)
        if (queued.count(p)) coveredByAncestor = true;
      if (coveredByAncestor) continue;
      // OnDestroy runs while the object still has its place in the hierarchy; it is detached
      // afterwards.
      TearDown(*o);
      auto& owner = o->parent_ ? o->parent_->children_ : roots_;
      auto it =
          std::find_if(owner.begin(), owner.end(), [o](const auto& p) { return p.get() == o; });
      if (it == owner.end()) continue;
      freed.push_back(std::move(*it));
      owner.erase(it);
      GameObject::StructureChanged();
    }
    // All objects of the round are freed together, so the scene's fields are walked once for them.
    FreeObjects(std::move(freed));
  }
}

}  // namespace cw
