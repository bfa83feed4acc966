#include "platform/core/Engine.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <unordered_set>

#include "platform/base/FrameTap.h"
#include "platform/base/Log.h"
#include "platform/base/StopRequest.h"
#include "platform/core/StaticFields.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Gui.h"

namespace cw {

namespace {

Engine* gCurrent = nullptr;
bool gNeverSleep = false;

constexpr int kHookIndexUpdate = 0;
constexpr int kHookIndexFixed = 1;
constexpr int kHookIndexLate = 2;
constexpr int kHookIndexGui = 3;

int HookIndex(unsigned bit) {
  switch (bit) {
    case kHookUpdate:
      return kHookIndexUpdate;
    case kHookFixedUpdate:
      return kHookIndexFixed;
    case kHookLateUpdate:
      return kHookIndexLate;
    default:
      return kHookIndexGui;
  }
}

// A hook that throws is reported and the frame goes on: one broken component must not take
// the game down.
template <class F>
void Guarded(Component& c, const char* hook, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error(std::string(hook) + " of " + c.typeName() + " failed: " + e.what());
  } catch (...) {
    Log::Error(std::string(hook) + " of " + c.typeName() + " failed");
  }
}

void CollectSubtree(GameObject& o, std::vector<GameObject*>& out) {
  out.push_back(&o);
  for (const auto& c : o.children()) CollectSubtree(*c, out);
}

}  // namespace

struct Engine::RoutineSlot {
  RoutineId id = 0;
  Component* owner = nullptr;
  Routine::Handle handle;
  bool running = false;
  bool dead = false;
};

struct Engine::PendingLoad {
  AsyncOperation* operation = nullptr;
  std::uint64_t requestedFrame = 0;
  std::thread thread;
  std::unique_ptr<SceneContents> result;
  std::string error;
};

Engine::Engine(Options options) : options_(options) {
  screenWidth_ = options.screenWidth;
  screenHeight_ = options.screenHeight;
  input_ = std::make_unique<Input>();
  input_->SetScreenHeight(screenHeight_);
  gui_ = std::make_unique<Gui>();
  if (options.seed != 0) Random::InitState(options.seed);
  previous_ = gCurrent;
  gCurrent = this;
}

Engine::~Engine() {
  for (auto& load : loads_)
    if (load->thread.joinable()) load->thread.join();
  loads_.clear();
  std::vector<std::unique_ptr<GameObject>> all = std::move(roots_);
  roots_.clear();
  for (auto& r : all) TearDown(*r);
  FreeObjects(std::move(all));
  for (auto& slot : routines_)
    if (!slot->dead && slot->handle) slot->handle.destroy();
  routines_.clear();
  if (gCurrent == this) gCurrent = previous_;
}

Engine* Engine::Current() {
  return gCurrent;
}

void Engine::SetScreenSize(int width, int height) {
  screenWidth_ = width > 0 ? width : 1;
  screenHeight_ = height > 0 ? height : 1;
  input_->SetScreenHeight(screenHeight_);
}

void Engine::SetQualityLevel(int level) {
  if (level == 2) level = 1;
  qualityLevel_ = level < 0 ? 0 : (level > 3 ? 3 : level);
}

// ---------------------------------------------------------------- scenes

bool Engine::LoadScene(const std::string& scene) {
  if (!source_ || !source_->Exists(scene)) {
    Log::Error("Scene '" + scene + "' couldn't be loaded: there is no scene of that name");
    return false;
  }
  directLoad_ = scene;
  return true;
}

const AsyncOperation* Engine::LoadSceneAsync(const std::string& scene) {
  operations_.push_back(std::make_unique<AsyncOperation>(scene));
  AsyncOperation* op = operations_.back().get();
  if (!source_ || !source_->Exists(scene)) {
    Log::Error("Scene '" + scene + "' couldn't be loaded: there is no scene of that name");
    op->failed_ = true;
    op->done_ = true;
    return op;
  }
  auto load = std::make_unique<PendingLoad>();
  load->operation = op;
  load->requestedFrame = frameCount_;
  PendingLoad* raw = load.get();
  const SceneSource* source = source_;
  load->thread = std::thread([raw, source, scene] {
    raw->result = source->Build(scene, &raw->error);
    if (!raw->result) raw->operation->failed_ = true;
    raw->operation->built_ = true;
  });
  loads_.push_back(std::move(load));
  return op;
}

bool Engine::LoadSceneNow(const std::string& scene, std::string* error) {
  std::string why;
  std::unique_ptr<SceneContents> contents;
  if (!source_ || !source_->Exists(scene)) {
    why = "Scene '" + scene + "' couldn't be loaded: there is no scene of that name";
  } else {
    contents = source_->Build(scene, &why);
  }
  if (!contents) {
    Log::Error(why);
    if (error) *error = why;
    return false;
  }
  if (inFrame_) {
    nextScene_ = std::move(contents);
  } else {
    ReplaceScene(std::move(contents));
  }
  return true;
}

void Engine::SwitchTo(std::unique_ptr<SceneContents> contents) {
  if (!contents) return;
  if (inFrame_) {
    nextScene_ = std::move(contents);
    return;
  }
  ReplaceScene(std::move(contents));
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  if (object->parent_) object->SetParent(nullptr);
  object->persistent_ = true;
}

std::unique_ptr<GameObject> Engine::BuildPrefab(const std::string& prefab, std::string* error) {
  if (!source_) {
    if (error) *error = "no scene source to build prefab '" + prefab + "' from";
    return nullptr;
  }
  return source_->BuildPrefab(prefab, error);
}

GameObject* Engine::Instantiate(const std::string& prefab, GameObject* parent) {
  std::string error;
  std::unique_ptr<GameObject> built = BuildPrefab(prefab, &error);
  if (!built) {
    Log::Error("Instantiate " + prefab + ": " + error);
    return nullptr;
  }
  return parent ? parent->AddChild(std::move(built)) : AddRoot(std::move(built));
}

void Engine::ReplaceScene(std::unique_ptr<SceneContents> contents) {
  // Destroys queued by the old scene run now, while what they name is still alive; the switch
  // below frees the rest of it.
  FlushDestroys();
  CommitStore();
  std::vector<std::unique_ptr<GameObject>> dying;
  std::vector<std::unique_ptr<GameObject>> staying;
  for (auto& r : roots_) (r->persistent_ ? staying : dying).push_back(std::move(r));
  roots_ = std::move(staying);
  GameObject::StructureChanged();
  for (auto& r : dying) TearDown(*r);
  FreeObjects(std::move(dying));
  directLoad_.clear();

  // What the old scene drew in its last GUI pass is gone with it.
  gui_->ClearLastPass();
  previousSceneName_ = std::move(sceneName_);
  sceneName_ = contents->name;
  ++sceneLoads_;
  std::vector<GameObject*> added;
  for (auto& r : contents->roots) {
    r->parent_ = nullptr;
    Attach(*r);
    added.push_back(r.get());
    roots_.push_back(std::move(r));
  }
  GameObject::StructureChanged();
  for (GameObject* r : added)
    if (r->activeSelf_ && !r->destroyPending_) Activate(*r);
  CommitStore();
}

// ---------------------------------------------------------------- objects

GameObject* Engine::CreateObject(const std::string& name, GameObject* parent) {
  auto object = std::make_unique<GameObject>(name);
  return parent ? parent->AddChild(std::move(object)) : AddRoot(std::move(object));
}

GameObject* Engine::AddRoot(std::unique_ptr<GameObject> object) {
  GameObject* raw = object.get();
  raw->parent_ = nullptr;
  Attach(*raw);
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

void Engine::Destroy(Component* component) {
  if (!component || component->destroyed_) return;
  componentDestroyQueue_.push_back(component);
}

namespace {
GameObject* FindActive(const std::vector<std::unique_ptr<GameObject>>& list,
                       const std::function<bool(const GameObject&)>& match) {
  for (const auto& o : list) {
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
  if (it != tagFinds_.end() && it->second.version == version) return it->second.objects;
  std::vector<GameObject*> out;
  FindAllActive(
      roots_, [&](const GameObject& o) { return o.tag() == tag; }, out);
  tagFinds_[std::string(tag)] = TagFind{version, out};
  return out;
}

GameObject* Engine::FindPath(std::string_view path) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (path.empty()) return nullptr;
  return FindByPath(roots_, path);
}

// ---------------------------------------------------------------- lifecycle

void Engine::Attach(GameObject& object) {
  object.engine_ = this;
  for (const auto& c : object.components_) AttachComponent(*c);
  for (const auto& child : object.children_) Attach(*child);
}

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
    if (!c.awakened_) Awaken(c);
    if (c.enabled_ && object.activeInHierarchy() && !c.destroyed_) Enable(c);
  }
  for (std::size_t i = 0; i < object.children_.size(); ++i) {
    if (!object.activeInHierarchy()) return;
    GameObject& child = *object.children_[i];
    if (child.activeSelf_) Activate(child);
  }
}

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
  component.awakened_ = true;
  Guarded(component, "Awake", [&] { component.Awake(); });
}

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

void Engine::RunPendingStarts() {
  std::stable_sort(startQueue_.begin(), startQueue_.end(),
                   [](const Component* a, const Component* b) { return a->order_ < b->order_; });
  for (std::size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i];
    if (!c || c->destroyed_) {
      startQueue_[i] = nullptr;
      continue;
    }
    if (!c->live_) continue;  // waits until it is enabled again
    c->started_ = true;
    c->startQueued_ = false;
    startQueue_[i] = nullptr;
    Guarded(*c, "Start", [&] { c->Start(); });
  }
  std::erase(startQueue_, nullptr);
}

void Engine::RunHook(unsigned hook) {
  std::vector<Component*>& list = hookLists_[HookIndex(hook)];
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
    if (c->destroyed_ || !c->live_) continue;
    gui_->BeginComponent(c);
    Guarded(*c, "OnGUI", [&] { c->OnGUI(); });
    gui_->EndComponent(c);
  }
  gui_->EndPass();
}

// ---------------------------------------------------------------- destruction

void Engine::TearDown(GameObject& object) {
  std::vector<GameObject*> subtree;
  CollectSubtree(object, subtree);
  GameObject::StructureChanged();
  for (GameObject* o : subtree) {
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
      if (c->awakened_) Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
      StopRoutinesOf(*c);
    }
  }
}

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
        for (GameObject*& ref : *static_cast<std::vector<GameObject*>*>(slot))
          if (deadObjects.count(ref)) ref = nullptr;
        break;
      case FieldKind::Component:
        if (deadComponents.count(f.readRef(slot))) f.writeRef(slot, nullptr);
        break;
      case FieldKind::ComponentList: {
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

void Engine::CompactHookLists() {
  for (auto& list : hookLists_)
    std::erase_if(list, [](const Component* c) { return c == nullptr || c->destroyed_; });
  std::erase_if(startQueue_, [](const Component* c) { return c == nullptr || c->destroyed_; });
}

void Engine::FlushDestroys() {
  // OnDestroy may destroy more; keep going until nothing is queued.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    std::vector<Component*> components = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (Component* c : components) {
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
      bool coveredByAncestor = false;
      for (GameObject* p = o->parent_; p; p = p->parent_)
        if (queued.count(p)) coveredByAncestor = true;
      if (coveredByAncestor) continue;
      TearDown(*o);
      auto& owner = o->parent_ ? o->parent_->children_ : roots_;
      auto it =
          std::find_if(owner.begin(), owner.end(), [o](const auto& p) { return p.get() == o; });
      if (it == owner.end()) continue;
      freed.push_back(std::move(*it));
      owner.erase(it);
      GameObject::StructureChanged();
    }
    FreeObjects(std::move(freed));
  }
}

// ---------------------------------------------------------------- messages

bool Engine::Deliver(GameObject* target, int id, std::string_view message,
                     std::optional<int> argument, bool required) {
  bool received = false;
  if (target && target->activeInHierarchy() && !target->destroyPending_) {
    for (std::size_t i = 0; id >= 0 && i < target->components_.size(); ++i) {
      Component& c = *target->components_[i];
      if (c.destroyed_ || !c.type_) continue;
      if (const MessageHandler* h = c.type_->FindHandler(id)) {
        received = true;
        Guarded(c, "message handler", [&] { h->call(c, argument); });
      }
    }
  }
  if (!received && required)
    Log::Error("SendMessage " + std::string(message) + " has no receiver!");
  return received;
}

bool Engine::SendMessageByName(GameObject* target, std::string_view message,
                               std::optional<int> argument, bool required, std::string* refused) {
  std::optional<MessageArg> declared = TypeRegistry::MessageArgOf(message);
  if (declared && (*declared == MessageArg::Int) != argument.has_value()) {
    std::string why = "message " + std::string(message) + " carries " + MessageArgName(*declared) +
                      ", but the send has " +
                      (argument ? "the integer " + std::to_string(*argument) : "none");
    Log::Error(why);
    if (refused) *refused = why;
    return false;
  }
  return Deliver(target, TypeRegistry::MessageId(message), message, argument, required);
}

bool Engine::CallHandler(Component& component, std::string_view name,
                         const MethodArgument& argument, std::optional<bool>* answer,
                         std::string* refused) {
  if (!component.type_) return false;
  if (const MessageHandler* h = component.type_->FindHandler(TypeRegistry::MessageId(name))) {
    Guarded(component, "message handler", [&] { h->call(component, argument.number); });
    return true;
  }
  const MethodHandler* m = component.type_->FindMethod(name);
  if (!m) return false;
  using Takes = MethodHandler::Takes;
  const char* wants = m->takes == Takes::Number ? "a whole number 'arg'"
                      : m->takes == Takes::Text ? "a 'text'"
                                                : "nothing";
  bool fits = (m->takes == Takes::Number || !argument.number) &&
              (m->takes == Takes::Text || !argument.text);
  if (!fits) {
    if (refused) *refused = std::string(name) + " takes " + wants;
    return false;
  }
  std::optional<bool> result;
  Guarded(component, "operation", [&] { result = m->call(component, argument); });
  if (answer) *answer = result;
  return true;
}

// ---------------------------------------------------------------- routines

RoutineId Engine::StartRoutine(Component& owner, Routine routine) {
  Routine::Handle handle = routine.Release();
  if (!handle) return 0;
  if (!owner.gameObject_ || !owner.gameObject_->activeInHierarchy() || owner.destroyed_) {
    Log::Warning("Routine couldn't be started because the object of " + owner.typeName() +
                 " is inactive");
    handle.destroy();
    return 0;
  }
  auto slot = std::make_unique<RoutineSlot>();
  slot->id = nextRoutineId_++;
  slot->owner = &owner;
  slot->handle = handle;
  RoutineSlot* raw = slot.get();
  routines_.push_back(std::move(slot));
  raw->running = true;
  handle.resume();
  raw->running = false;
  if (raw->dead || handle.done()) {
    raw->dead = true;
    handle.destroy();
    raw->handle = {};
    return 0;
  }
  return raw->id;
}

void Engine::StopRoutine(RoutineId id) {
  for (auto& slot : routines_) {
    if (slot->id != id || slot->dead) continue;
    slot->dead = true;
    if (!slot->running && slot->handle) {
      slot->handle.destroy();
      slot->handle = {};
    }
  }
}

void Engine::StopRoutinesOf(const Component& owner) {
  for (auto& slot : routines_) {
    if (slot->owner != &owner || slot->dead) continue;
    slot->dead = true;
    if (!slot->running && slot->handle) {
      slot->handle.destroy();
      slot->handle = {};
    }
  }
}

bool Engine::RoutineRunning(RoutineId id) const {
  for (const auto& slot : routines_)
    if (slot->id == id) return !slot->dead;
  return false;
}

std::size_t Engine::routineCount() const {
  return static_cast<std::size_t>(
      std::count_if(routines_.begin(), routines_.end(), [](const auto& s) { return !s->dead; }));
}

bool Engine::ResumeReady(RoutineSlot& slot) {
  const RoutineWait& wait = slot.handle.promise().wait;
  if (frameCount_ <= wait.suspendedFrame) return false;
  switch (wait.kind) {
    case RoutineWait::Kind::None:
    case RoutineWait::Kind::NextFrame:
      return true;
    case RoutineWait::Kind::Seconds:
      return time_ + 1e-9 >= wait.resumeAt;
    case RoutineWait::Kind::Until: {
      bool ready = false;
      try {
        ready = !wait.condition || wait.condition();
      } catch (...) {
        Log::Error("a routine's wait condition failed");
        ready = true;
      }
      return ready;
    }
    case RoutineWait::Kind::Operation:
      return !wait.operation || wait.operation->isDone();
    case RoutineWait::Kind::Routine:
      return !RoutineRunning(wait.routine);
  }
  return true;
}

void Engine::RunRoutines() {
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    RoutineSlot* slot = routines_[i].get();
    if (slot->dead || !slot->handle || slot->running) continue;
    if (!ResumeReady(*slot)) continue;
    slot->running = true;
    slot->handle.resume();
    slot->running = false;
    if (slot->dead || slot->handle.done()) {
      slot->dead = true;
      slot->handle.destroy();
      slot->handle = {};
    }
  }
  std::erase_if(routines_, [](const auto& s) { return s->dead && !s->running; });
}

// ---------------------------------------------------------------- the frame

void Engine::Frame() {
  Frame(options_.frameTime);
}

Engine::ClockState Engine::clockState() const {
  return {time_, fixedTime_, fixedAccumulator_, realtime_, timeScale_};
}

void Engine::RestoreClock(const ClockState& clock) {
  time_ = clock.time;
  fixedTime_ = clock.fixedTime;
  fixedAccumulator_ = clock.fixedAccumulator;
  realtime_ = clock.realtime;
  SetTimeScale(clock.timeScale);
}

void Engine::Frame(double unscaledDeltaSeconds) {
  if (frameTap_) frameTap_->BeforeFrame(*input_, &unscaledDeltaSeconds);
  inFrame_ = true;
  ++frameCount_;
  unscaledDeltaTime_ = static_cast<float>(unscaledDeltaSeconds);
  realtime_ += unscaledDeltaSeconds;
  // A long stall (a breakpoint, a slow load) must not turn into a jump of the game clock.
  double clamped = std::min(unscaledDeltaSeconds, 1.0 / 3.0);
  double scaled = clamped * timeScale_;
  deltaTime_ = static_cast<float>(scaled);
  time_ += scaled;

  input_->BeginFrame();
  if (frameTap_) frameTap_->AfterInput(*input_, unscaledDeltaSeconds);
  RunPendingStarts();

  fixedAccumulator_ += scaled;
  float frameDelta = deltaTime_;
  int steps = 0;
  while (fixedAccumulator_ + 1e-9 >= fixedDeltaTime_ && fixedDeltaTime_ > 0 && steps < 16) {
    fixedAccumulator_ -= fixedDeltaTime_;
    fixedTime_ += fixedDeltaTime_;
    deltaTime_ = fixedDeltaTime_;
    RunHook(kHookFixedUpdate);
    if (physicsStep_) physicsStep_(fixedDeltaTime_);
    ++steps;
  }
  if (steps == 16) fixedAccumulator_ = 0;
  deltaTime_ = frameDelta;

  RunHook(kHookUpdate);
  RunRoutines();
  RunHook(kHookLateUpdate);
  RunGui();
  if (postGui_) postGui_();
  if (present_) present_();
  EndOfFrame();
  inFrame_ = false;
}

void Engine::EndOfFrame() {
  FlushDestroys();
  for (std::size_t i = 0; i < loads_.size();) {
    PendingLoad& load = *loads_[i];
    // Repeatable runs must decide the same way every time, whatever the threads do: there a
    // load is waited for at the end of the frame after the one that asked for it, so the old
    // scene runs on for that frame and the switch falls on the same frame in every run.
    if (options_.awaitLoads) {
      if (frameCount_ <= load.requestedFrame) {
        ++i;
        continue;
      }
      if (load.thread.joinable()) load.thread.join();
    }
    if (!load.operation->built_) {
      ++i;
      continue;
    }
    if (load.thread.joinable()) load.thread.join();
    load.operation->done_ = true;
    if (load.result) {
      nextScene_ = std::move(load.result);
    } else {
      Log::Error(load.error.empty() ? "Scene '" + load.operation->sceneName() + "' failed to load"
                                    : load.error);
    }
    loads_.erase(loads_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  if (!directLoad_.empty()) {
    std::string scene = std::move(directLoad_);
    directLoad_.clear();
    std::string error;
    std::unique_ptr<SceneContents> built = source_ ? source_->Build(scene, &error) : nullptr;
    if (built) {
      nextScene_ = std::move(built);
    } else {
      Log::Error(error.empty() ? "Scene '" + scene + "' failed to load" : error);
    }
  }
  if (nextScene_) {
    std::unique_ptr<SceneContents> next = std::move(nextScene_);
    ReplaceScene(std::move(next));
  }
  CommitStore();
}

int Engine::RunFrames(int count) {
  int ran = 0;
  for (; ran < count && !quitRequested_ && !StopRequest::Raised(); ++ran) Frame();
  return ran;
}

int Engine::RunFor(double seconds, int maxFrames) {
  double end = time_ + seconds;
  int ran = 0;
  while (time_ + 1e-9 < end && ran < maxFrames && !quitRequested_ && !StopRequest::Raised()) {
    Frame();
    ++ran;
  }
  return ran;
}

void Engine::CommitStore() {
  SettingsStore& store = Prefs::Store();
  if (store.HasPending()) store.Commit();
}

// ---------------------------------------------------------------- facades

float Time::time() {
  return gCurrent ? static_cast<float>(gCurrent->time()) : 0.0f;
}
float Time::deltaTime() {
  return gCurrent ? gCurrent->deltaTime() : 0.0f;
}
float Time::unscaledDeltaTime() {
  return gCurrent ? gCurrent->unscaledDeltaTime() : 0.0f;
}
float Time::fixedDeltaTime() {
  return gCurrent ? gCurrent->fixedDeltaTime() : 0.02f;
}
float Time::timeScale() {
  return gCurrent ? gCurrent->timeScale() : 1.0f;
}
void Time::SetTimeScale(float scale) {
  if (gCurrent) gCurrent->SetTimeScale(scale);
}
std::uint64_t Time::frameCount() {
  return gCurrent ? gCurrent->frameCount() : 0;
}
float Time::realtimeSinceStartup() {
  return gCurrent ? static_cast<float>(gCurrent->realtimeSinceStartup()) : 0.0f;
}

bool SceneManager::LoadScene(const std::string& scene) {
  return gCurrent && gCurrent->LoadScene(scene);
}
const AsyncOperation* SceneManager::LoadSceneAsync(const std::string& scene) {
  if (gCurrent) return gCurrent->LoadSceneAsync(scene);
  // Without an engine nothing can load; a finished, failed operation lets a waiter go on.
  static AsyncOperation none("");
  none.failed_ = true;
  none.done_ = true;
  return &none;
}
std::string SceneManager::ActiveSceneName() {
  return gCurrent ? gCurrent->sceneName() : "";
}
std::string SceneManager::PreviousSceneName() {
  return gCurrent ? gCurrent->previousSceneName() : "";
}
void SceneManager::DontDestroyOnLoad(GameObject* object) {
  if (gCurrent) gCurrent->DontDestroyOnLoad(object);
}

int QualityLevel::Get() {
  return gCurrent ? gCurrent->qualityLevel() : -1;
}

void QualityLevel::Set(int level) {
  if (gCurrent) gCurrent->SetQualityLevel(level);
}

int Screen::width() {
  return gCurrent ? gCurrent->screenWidth() : 1280;
}
int Screen::height() {
  return gCurrent ? gCurrent->screenHeight() : 800;
}
void Screen::SetNeverSleep(bool neverSleep) {
  gNeverSleep = neverSleep;
}
bool Screen::neverSleep() {
  return gNeverSleep;
}

void Application::Quit() {
  if (gCurrent) gCurrent->Quit();
}

void Destroy(GameObject* object) {
  if (object && object->engine()) object->engine()->Destroy(object);
}
void Destroy(Component* component) {
  if (component && component->gameObject() && component->gameObject()->engine())
    component->gameObject()->engine()->Destroy(component);
}

}  // namespace cw
