/*
 * Runs an engine from construction to teardown, swaps its scenes, and backs the static facades.
 * LoadScene just notes a name, LoadSceneAsync builds on a thread, and LoadSceneNow builds on the
 * spot. ReplaceScene does the actual switch; LoadSceneNow and SwitchTo park the contents in
 * nextScene_ if a frame is running. The facades work on gCurrent, which a new engine takes over
 * and gives back when it dies, and fall back to fixed values without one.
 */
#include "platform/core/EngineDetail.h"

namespace cw {

Engine::Engine(Options options) : options_(options) {
  screenWidth_ = options.screenWidth;
  screenHeight_ = options.screenHeight;
  input_ = std::make_unique<Input>();
  input_->SetScreenHeight(screenHeight_);
  gui_ = std::make_unique<Gui>();
  // A seed of 0 leaves the random state as it is.
  if (options.seed != 0) Random::InitState(options.seed);
  // Remembered so that engines can nest: the destructor makes the outer one current again.
  previous_ = gCurrent;
  gCurrent = this;
}

Engine::~Engine() {
  // The build threads write into these loads and their operations, so they must end before either
  // is freed.
  for (auto& load : loads_)
    if (load->thread.joinable()) load->thread.join();
  loads_.clear();
  // The roots are moved out first, so roots_ is already empty while the objects are torn down.
  std::vector<std::unique_ptr<GameObject>> all = std::move(roots_);
  roots_.clear();
  for (auto& r : all) TearDown(*r);
  FreeObjects(std::move(all));
  // A coroutine handle does not free its frame by itself, so frames still held are destroyed by
  // hand.
  for (auto& slot : routines_)
    if (!slot->dead && slot->handle) slot->handle.destroy();
  routines_.clear();
  if (gCurrent == this) gCurrent = previous_;
}

Engine* Engine::Current() {
  return gCurrent;
}

void Engine::SetScreenSize(int width, int height) {
  // A size of zero or less becomes 1, which keeps later divisions by the screen size defined.
  screenWidth_ = width > 0 ? width : 1;
  screenHeight_ = height > 0 ? height : 1;
  input_->SetScreenHeight(screenHeight_);
}

void Engine::SetQualityLevel(int level) {
  // Level 2 counts as 1 and the rest is clamped to 0..3: -1 gives 0, 2 gives 1 and 7 gives 3.
  if (level == 2) level = 1;
  qualityLevel_ = level < 0 ? 0 : (level > 3 ? 3 : level);
}

// ---------------------------------------------------------------- scenes

bool Engine::LoadScene(const std::string& scene) {
  if (!source_ || !source_->Exists(scene)) {
    Log::Error("Scene '" + scene + "' couldn't be loaded: there is no scene of that name");
    return false;
  }
  // Nothing is built yet. A second call before the switch replaces the name.
  directLoad_ = scene;
  return true;
}

const AsyncOperation* Engine::LoadSceneAsync(const std::string& scene) {
  // The operation is held by pointer, so the address given to the caller stays put when the list
  // grows.
  operations_.push_back(std::make_unique<AsyncOperation>(scene));
  AsyncOperation* op = operations_.back().get();
  if (!source_ || !source_->Exists(scene)) {
    Log::Error("Scene '" + scene + "' couldn't be loaded: there is no scene of that name");
    op->failed_ = true;
    op->done_ = true;
    // A missing scene gives an operation that is already done and failed, so a caller waiting on
    // it does not hang.
    return op;
  }
  auto load = std::make_unique<PendingLoad>();
  load->operation = op;
  load->requestedFrame = frameCount_;
  PendingLoad* raw = load.get();
  const SceneSource* source = source_;
  // The thread gets the raw pointer and a copy of the name, because this function returns before
  // the build ends. It builds the contents but leaves the live scene alone.
  load->thread = std::thread([raw, source, scene] {
    raw->result = source->Build(scene, &raw->error);
    if (!raw->result) raw->operation->failed_ = true;
    // Comes last, after the result and the failure flag are written.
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
  // Switching now would free objects whose hooks may still be running, so the contents wait. True
  // therefore means built, not yet switched.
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
  // ReplaceScene looks for the persistent mark on roots, so a child has to become a root to be
  // kept.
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
  // The parent or the root list takes ownership; the caller gets a plain pointer.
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
  // The whole set is torn down before any of it is freed, so objects of the old scene can still
  // reach each other meanwhile.
  for (auto& r : dying) TearDown(*r);
  FreeObjects(std::move(dying));
  // Drops a LoadScene request still waiting from before the switch.
  directLoad_.clear();

  // What the old scene drew in its last GUI pass is gone with it.
  gui_->ClearLastPass();
  // Must come before the new name is stored, or the old one would be lost.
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
  // Activation starts once all the new roots are attached, so the first to wake can find the
  // others. It walks its own list because waking code may add roots, and skips a root that an
  // earlier one has already marked for destruction.
  for (GameObject* r : added)
    if (r->activeSelf_ && !r->destroyPending_) Activate(*r);
  CommitStore();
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
  // Without an engine this is 0.02, or 50 steps a second.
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
  // Lies outside the levels 0..3, so it can't be mistaken for a real one.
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
  // Kept outside the engine, so it can be set before one exists and outlasts it.
  gNeverSleep = neverSleep;
}
bool Screen::neverSleep() {
  return gNeverSleep;
}

void Application::Quit() {
  if (gCurrent) gCurrent->Quit();
}

void Destroy(GameObject* object) {
  // Goes to the engine the object belongs to, which need not be the current one. An object without
  // an engine is left as it is.
  if (object && object->engine()) object->engine()->Destroy(object);
}
void Destroy(Component* component) {
  if (component && component->gameObject() && component->gameObject()->engine())
    component->gameObject()->engine()->Destroy(component);
}

}  // namespace cw
