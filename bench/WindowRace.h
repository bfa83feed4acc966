#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/GameRegistry.h"
#include "packages/vehicle/AIDriver.h"
#include "platform/base/Random.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/SettingsStore.h"
#include "platform/window/Window.h"
#include "state/GameManager.h"

namespace cw::bench {

// A scene of the game in a real window for the frame benchmarks: every component registered, a
// saved game in memory (set keys in it between construction and Open), a mission under the
// autopilot from seed 7, and a window without vsync or sound at its default quality. Each frame
// pumps the window's events, runs one 1/60 s frame and presents it.
class WindowRace {
 public:
  WindowRace() : store_(SettingsStore::InMemory()) { Prefs::Use(store_.get()); }
  ~WindowRace() {
    AIDriver::autopilot = false;
    window_.reset();
    Prefs::Use(nullptr);
  }

  // Skips the benchmark with its reason (no display, no window, a scene that does not load)
  // and returns false when the run cannot go on.
  bool Open(benchmark::State& state, const std::string& scene) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
      state.SkipWithError("no DISPLAY: run under xvfb-run");
      return false;
    }
    RegisterGameComponents();
    GameManager::GameType = GameManager::kMission;
    AIDriver::autopilot = true;
    Engine::Options options;
    options.headless = false;
    engine_ = std::make_unique<Engine>(options);
    Random::InitState(7);
    WindowOptions w;
    w.vsync = false;
    w.audio = false;
    window_ = Window::Open(w);
    if (!window_) {
      state.SkipWithError("no window opened");
      return false;
    }
    engine_->SetPresent([this] { window_->Present(*engine_); });
    engine_->SetSceneSource(&loader_);
    PhysicsWorld::Install(*engine_);
    std::string error;
    if (!engine_->LoadSceneNow(scene, &error)) {
      state.SkipWithError(error.c_str());
      return false;
    }
    return true;
  }

  void Frame() {
    window_->PumpEvents(*engine_);
    engine_->Frame(1.0 / 60.0);
  }

  Engine& engine() { return *engine_; }
  Window& window() { return *window_; }

 private:
  SceneLoader loader_{{CW_BUILTIN_ASSETS}};
  std::unique_ptr<SettingsStore> store_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<Window> window_;
};

// The value at a share (0.5: the median, 0.99: the 99th percentile) of a run of times.
inline double Percentile(std::vector<double> v, double share) {
  std::sort(v.begin(), v.end());
  std::size_t i = static_cast<std::size_t>(share * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

}  // namespace cw::bench
