#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Random.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace cw {

class SettingsStore;
struct MethodArgument;
class Input;
class FrameTap;
class Gui;

// The objects of one scene, built but not yet live.
struct SceneContents {
  std::string name;
  std::vector<std::unique_ptr<GameObject>> roots;
};

// Where scenes and prefabs come from (the scene-file loader in the program, a table of
// builders in tests). Build() must be safe to call from the background loading thread.
class SceneSource {
 public:
  virtual ~SceneSource() = default;
  virtual bool Exists(const std::string& scene) const = 0;
  virtual std::unique_ptr<SceneContents> Build(const std::string& scene,
                                               std::string* error) const = 0;
  // The objects of a prefab under one root, for Instantiate.
  virtual std::unique_ptr<GameObject> BuildPrefab(const std::string& prefab,
                                                  std::string* error) const {
    (void)prefab;
    if (error) *error = "this scene source has no prefabs";
    return nullptr;
  }
};

// A background scene load. Done once the scene is built (or failed); the switch to it
// happens at the end of the frame after that.
class AsyncOperation {
 public:
  explicit AsyncOperation(std::string scene) : scene_(std::move(scene)) {}
  bool isDone() const { return done_.load(); }
  bool failed() const { return failed_.load(); }
  float progress() const { return isDone() ? 1.0f : 0.0f; }
  const std::string& sceneName() const { return scene_; }

 private:
  friend class Engine;
  friend struct SceneManager;
  std::string scene_;
  // The builder thread sets built_; done_ flips only at the end of a frame, on the main
  // thread, so that what waits on it resumes on the same frame in every repeatable run.
  std::atomic<bool> built_{false};
  std::atomic<bool> done_{false};
  std::atomic<bool> failed_{false};
};

class Engine {
 public:
  struct Options {
    double frameTime = 1.0 / 60.0;  // headless frames; the window passes real frame times
    int screenWidth = 1280;
    int screenHeight = 800;
    std::uint32_t seed = 0;  // 0: seeded from the clock
    bool headless = true;
    // Background loads are waited for at the end of the frame after the request, so the
    // switch falls on the same frame in every run: headless and driven runs want that; a
    // player in the window wants the old scene to go on until the build is done.
    bool awaitLoads = true;
  };

  explicit Engine(Options options);
  Engine() : Engine(Options{}) {}
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine that the process-wide facades (Time, SceneManager, GameObject::Find ...) speak
  // to: the one most recently constructed and still alive.
  static Engine* Current();

  const Options& options() const { return options_; }

  // ---- scenes
  void SetSceneSource(const SceneSource* source) { source_ = source; }
  const SceneSource* sceneSource() const { return source_; }
  // Replaces the current scene at the end of this frame. A name with no scene is logged and
  // changes nothing.
  bool LoadScene(const std::string& scene);
  // Builds the scene on a background thread while this one keeps running. The operation is
  // the engine's and stays valid for the engine's lifetime (routines wait on it by pointer).
  const AsyncOperation* LoadSceneAsync(const std::string& scene);
  // Builds and switches at once, between frames (program start, driver "load").
  bool LoadSceneNow(const std::string& scene, std::string* error = nullptr);
  // Makes already-built objects the current scene at once (tests build scenes in code).
  void SwitchTo(std::unique_ptr<SceneContents> contents);
  const std::string& sceneName() const { return sceneName_; }
  // The scene the current one replaced ("" before the second scene): where a screen that
  // cannot go on sends the player back to.
  const std::string& previousSceneName() const { return previousSceneName_; }
  // How many scene switches have happened: what a backend baked from one scene (the
  // navigation mesh) knows by this when it is out of date.
  std::uint64_t sceneLoads() const { return sceneLoads_; }
  void DontDestroyOnLoad(GameObject* object);
  std::unique_ptr<GameObject> BuildPrefab(const std::string& prefab, std::string* error);
  // A prefab instanced live at the scene root (or under `parent`).
  GameObject* Instantiate(const std::string& prefab, GameObject* parent = nullptr);

  // ---- objects
  GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);
  // Adds already-built objects to the live scene, as a scene load would.
  GameObject* AddRoot(std::unique_ptr<GameObject> object);
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  GameObject* Find(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
  // "Canvas/Garage/BuyMenu" from the scene root, inactive objects included; objects that
  // survive scene loads are found by their bare names as well.
  GameObject* FindPath(std::string_view path) const;
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    for (const auto& r : roots_)
      for (T* t : r->GetComponentsInChildren<T>(false)) out.push_back(t);
    return out;
  }
  template <class T>
  T* FindObjectOfType() const {
    auto all = FindObjectsOfType<T>();
    return all.empty() ? nullptr : all.front();
  }

  // ---- messages
  // Delivered at once to every component of the target (enabled or not) whose class handles
  // the message. Returns whether anything received it; no receiver and required logs the error.
  bool SendMessage(GameObject* target, const MessageName<void>& message, bool required = true) {
    return Deliver(target, message.Id(), message.name(), std::nullopt, required);
  }
  bool SendMessage(GameObject* target, const MessageName<int>& message, int argument,
                   bool required = true) {
    return Deliver(target, message.Id(), message.name(), argument, required);
  }
  // An integer for a message that carries none, or none for one that carries one.
  bool SendMessage(GameObject*, const MessageName<void>&, int, bool = true) = delete;
  bool SendMessage(GameObject*, const MessageName<int>&, bool = true) = delete;
  // A message named by outside input (the driver, a scene file). When the name was declared,
  // an argument that does not fit it is refused: logged, told in `refused`, and not sent.
  bool SendMessageByName(GameObject* target, std::string_view message, std::optional<int> argument,
                         bool required = true, std::string* refused = nullptr);
  // One component's message handler, or else its operation of that name, for the driver's
  // "call". False when it has neither, or when the operation takes another kind of argument
  // than given (`refused` says why); a query's answer goes to `answer`.
  bool CallHandler(Component& component, std::string_view name, const MethodArgument& argument,
                   std::optional<bool>* answer = nullptr, std::string* refused = nullptr);

  // ---- routines
  RoutineId StartRoutine(Component& owner, Routine routine);
  void StopRoutine(RoutineId id);
  void StopRoutinesOf(const Component& owner);
  bool RoutineRunning(RoutineId id) const;
  std::size_t routineCount() const;

  // ---- the frame
  void Frame();                             // one frame of options().frameTime
  void Frame(double unscaledDeltaSeconds);  // one frame of the given real duration
  int RunFrames(int count);
  // Runs frames until `seconds` of game clock have passed (or `maxFrames` ran: the guard for
  // a time scale of 0). Returns the frames run.
  int RunFor(double seconds, int maxFrames = 1000000);
  // Whether a frame is running now (a tap's handler) rather than between frames (the driver).
  bool inFrame() const { return inFrame_; }
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // ---- time
  double time() const { return time_; }
  float deltaTime() const { return deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  void SetFixedDeltaTime(float seconds) { fixedDeltaTime_ = seconds; }
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  std::uint64_t frameCount() const { return frameCount_; }
  double realtimeSinceStartup() const { return realtime_; }
  double fixedTime() const { return fixedTime_; }
  // The clock as a replay needs it put back: where the game clock, the fixed steps and the
  // time scale stand.
  struct ClockState {
    double time = 0.0;
    double fixedTime = 0.0;
    double fixedAccumulator = 0.0;
    double realtime = 0.0;
    float timeScale = 1.0f;
    bool operator==(const ClockState&) const = default;
  };
  ClockState clockState() const;
  void RestoreClock(const ClockState& clock);

  // ---- services
  Input& input() { return *input_; }
  Gui& gui() { return *gui_; }
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  void SetScreenSize(int width, int height);
  // The graphics quality the game asks for: its levels 0, 1 and 3 (2 reads as 1, others are
  // kept within 0..3). -1, the start, leaves the window at the level it opened with. The
  // window applies a change before it draws the next frame; headless runs only keep it.
  int qualityLevel() const { return qualityLevel_; }
  void SetQualityLevel(int level);
  // The backends plug in here: physics after each FixedUpdate pass; presenting after the GUI
  // pass, where the window draws the 3D world, the widgets and the recorded GUI pass in that
  // order, so what is on screen is layered as the frame order says.
  void SetPhysicsStep(std::function<void(float)> step) { physicsStep_ = std::move(step); }
  void SetPresent(std::function<void()> present) { present_ = std::move(present); }
  // Runs after the GUI pass, before presenting: the retained widgets take the pointer release
  // that no immediate-mode button claimed.
  void SetPostGui(std::function<void()> postGui) { postGui_ = std::move(postGui); }
  // A replay's recorder or player (nullptr for none); the caller keeps it alive while set.
  void SetFrameTap(FrameTap* tap) { frameTap_ = tap; }
  FrameTap* frameTap() const { return frameTap_; }
  // Called for every object that is freed, so that backends drop what they keep for it.
  void AddObjectFreedListener(std::function<void(GameObject*)> listener) {
    freedListeners_.push_back(std::move(listener));
  }

  // Commits the settings store's writes of this frame; run at the end of every frame, before
  // a scene switch and at quit.
  void CommitStore();

 private:
  friend class GameObject;
  friend class Component;

  bool Deliver(GameObject* target, int messageId, std::string_view message,
               std::optional<int> argument, bool required);

  struct RoutineSlot;
  struct PendingLoad;

  void Attach(GameObject& object);
  void AttachComponent(Component& component);
  void Activate(GameObject& object);
  void Deactivate(GameObject& object);
  void Awaken(Component& component);
  void Enable(Component& component);
  void Disable(Component& component);
  void QueueStart(Component& component);
  void RunPendingStarts();
  void RunHook(unsigned hook);
  void RunRoutines();
  void RunGui();
  void EndOfFrame();
  void FlushDestroys();
  void FreeObjects(std::vector<std::unique_ptr<GameObject>> objects);
  void TearDown(GameObject& object);
  // Nulls every registered reference field of the surviving objects that points at what dies.
  void ClearReferencesTo(const std::vector<GameObject*>& dying,
                         const std::vector<const Component*>& dyingComponents);
  void CompactHookLists();
  void ReplaceScene(std::unique_ptr<SceneContents> contents);
  bool ResumeReady(RoutineSlot& slot);

  Options options_;
  const SceneSource* source_ = nullptr;
  std::string sceneName_;
  std::string previousSceneName_;
  std::uint64_t sceneLoads_ = 0;
  std::vector<std::unique_ptr<GameObject>> roots_;
  struct TagFind {
    std::uint64_t version = 0;
    std::vector<GameObject*> objects;
  };
  mutable std::map<std::string, TagFind, std::less<>> tagFinds_;
  std::vector<std::unique_ptr<PendingLoad>> loads_;
  std::vector<std::unique_ptr<AsyncOperation>> operations_;
  std::unique_ptr<SceneContents> nextScene_;
  std::string directLoad_;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  std::vector<Component*> startQueue_;
  std::vector<Component*> hookLists_[4];
  bool hookListsDirty_ = false;
  std::vector<std::unique_ptr<RoutineSlot>> routines_;
  RoutineId nextRoutineId_ = 1;
  std::uint64_t nextOrder_ = 1;

  double time_ = 0.0;
  double fixedTime_ = 0.0;
  double realtime_ = 0.0;
  double fixedAccumulator_ = 0.0;
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  float fixedDeltaTime_ = 0.02f;
  float timeScale_ = 1.0f;
  std::uint64_t frameCount_ = 0;
  bool inFrame_ = false;
  bool quitRequested_ = false;
  int screenWidth_ = 1280;
  int screenHeight_ = 800;
  int qualityLevel_ = -1;

  std::unique_ptr<Input> input_;
  std::unique_ptr<Gui> gui_;
  std::function<void(float)> physicsStep_;
  std::function<void()> present_;
  std::function<void()> postGui_;
  FrameTap* frameTap_ = nullptr;
  std::vector<std::function<void(GameObject*)>> freedListeners_;
  Engine* previous_ = nullptr;
};

// Process-wide facades in the style of the common engines; each speaks to Engine::Current().
struct Time {
  static float time();
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static float timeScale();
  static void SetTimeScale(float scale);
  static std::uint64_t frameCount();
  static float realtimeSinceStartup();
};

struct SceneManager {
  static bool LoadScene(const std::string& scene);
  static const AsyncOperation* LoadSceneAsync(const std::string& scene);
  static std::string ActiveSceneName();
  static std::string PreviousSceneName();
  static void DontDestroyOnLoad(GameObject* object);
};

struct Screen {
  static int width();
  static int height();
  // Keeping the screen awake; the window keeps its screen saver off while this is set.
  static void SetNeverSleep(bool neverSleep);
  static bool neverSleep();
};

// The graphics quality level of the current engine (see Engine::SetQualityLevel).
struct QualityLevel {
  static int Get();
  static void Set(int level);
};

struct Application {
  static void Quit();
};

// Destroys at the end of the frame.
void Destroy(GameObject* object);
void Destroy(Component* component);

}  // namespace cw
