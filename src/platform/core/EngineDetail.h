#pragma once

// What the engine's own files share behind Engine (its frame loop, scenes, objects, messages and
// routines are spread over Engine*.cpp): the current engine, the hook order, the guard around
// game code and the engine's private records. Private to the core room.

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

namespace engine_detail {

inline Engine* gCurrent = nullptr;
inline bool gNeverSleep = false;

constexpr int kHookIndexUpdate = 0;
constexpr int kHookIndexFixed = 1;
constexpr int kHookIndexLate = 2;
constexpr int kHookIndexGui = 3;

inline int HookIndex(unsigned bit) {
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
inline void Guarded(Component& c, const char* hook, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error(std::string(hook) + " of " + c.typeName() + " failed: " + e.what());
  } catch (...) {
    Log::Error(std::string(hook) + " of " + c.typeName() + " failed");
  }
}

inline void CollectSubtree(GameObject& o, std::vector<GameObject*>& out) {
  out.push_back(&o);
  for (const auto& c : o.children()) CollectSubtree(*c, out);
}

}  // namespace engine_detail

using namespace engine_detail;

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

}  // namespace cw
