#include "app/App.h"

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "app/GameRegistry.h"
#include "packages/vehicle/AIDriver.h"
#include "platform/Driver.h"
#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SceneLoader.h"
#include "platform/SettingsStore.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/UiInput.h"
#include "platform/window/WindowPresenter.h"

namespace cw {

namespace {

constexpr double kFrameTime = 1.0 / 60.0;
// Behind by more than this, real-time pacing starts afresh instead of racing to catch up.
constexpr double kMaxLagSeconds = 0.25;

// Raised by SIGINT and SIGTERM; the loops and the driver look at it between frames.
std::atomic<bool> gStopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the stop flag is set from a signal");

void OnStopSignal(int) {
  gStopRequested.store(true);
}

// Catches SIGINT and SIGTERM for the length of a run and puts the old handlers back after it.
// Without SA_RESTART, so that a driver blocked reading its input wakes up and ends the run.
class StopSignals {
 public:
  StopSignals() {
    gStopRequested.store(false);
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGINT, &action, &oldInt_);
    sigaction(SIGTERM, &action, &oldTerm_);
    // A reader that goes away must not kill the program before it commits the store.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &oldPipe_);
  }
  ~StopSignals() {
    sigaction(SIGINT, &oldInt_, nullptr);
    sigaction(SIGTERM, &oldTerm_, nullptr);
    sigaction(SIGPIPE, &oldPipe_, nullptr);
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

 private:
  struct sigaction oldInt_ {};
  struct sigaction oldTerm_ {};
  struct sigaction oldPipe_ {};
};

// The real time each Engine::Frame call took, for --frames-stats.
// Real time per frame (the frame's work and presenting it, sleeping excluded), reported as
// the median and the 99th percentile: a shared machine's noise moves the mean, not these.
class FrameStats {
 public:
  template <class F>
  void Time(F&& frame) {
    auto start = std::chrono::steady_clock::now();
    frame();
    seconds_.push_back(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  void Report() const {
    if (seconds_.empty()) {
      Log::Info("frame statistics: no frames ran");
      return;
    }
    std::vector<double> sorted = seconds_;
    std::sort(sorted.begin(), sorted.end());
    auto at = [&](double q) {
      auto index = static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1) + 0.5);
      return sorted[index] * 1000.0;
    };
    char text[160];
    std::snprintf(text, sizeof text,
                  "frame statistics: %zu frames, median %.3f ms, 99th percentile %.3f ms",
                  sorted.size(), at(0.5), at(0.99));
    Log::Info(text);
  }

 private:
  std::vector<double> seconds_;
};

// The window, unless the run is headless. Without a display the window backend has logged
// the one line that points to --headless; the program then stops rather than run unseen.
std::unique_ptr<Presenter> OpenPresenter(const Options& options, bool* failed) {
  *failed = false;
  if (options.headless) return nullptr;
  WindowOptions window;
  window.width = options.width.value_or(window.width);
  window.height = options.height.value_or(window.height);
  window.fullscreen = options.fullscreen;
  std::unique_ptr<Presenter> presenter = WindowPresenter::Open(window);
  *failed = presenter == nullptr;
  return presenter;
}

// The store says in one line what is wrong with the saved game and plays on with what it could
// read; only a data folder that cannot be made at all leaves the run without a file.
std::unique_ptr<SettingsStore> OpenStore(const Options& options) {
  std::string folder = DataFolder(options);
  std::unique_ptr<SettingsStore> store = SettingsStore::Open(SettingsStore::FileIn(folder));
  if (!store) store = SettingsStore::InMemory();
  return store;
}

std::uint32_t ChooseSeed(const Options& options) {
  if (options.seed) return *options.seed;
  std::random_device device;
  std::uint32_t seed = device();
  Log::Info("random seed " + std::to_string(seed) + " (repeat the run with --seed " +
            std::to_string(seed) + ")");
  return seed;
}

// Headless without the driver, or with a window: frames at the screen's pace until the game
// quits, the window closes or a signal arrives.
void RunRealTime(Engine& engine, Presenter* presenter, FrameStats& stats) {
  using Clock = std::chrono::steady_clock;
  const auto period = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(engine.options().frameTime));
  const auto maxLag =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kMaxLagSeconds));
  Log::Info(presenter ? "running in the window" : "running headless in real time");
  auto last = Clock::now();
  auto next = last;
  while (!engine.quitRequested() && !gStopRequested.load()) {
    if (presenter && !presenter->PumpEvents(engine)) break;
    auto now = Clock::now();
    double real = std::chrono::duration<double>(now - last).count();
    last = now;
    // Headless frames keep the fixed frame time so that a run is the same at any pace.
    stats.Time([&] { presenter ? engine.Frame(real) : engine.Frame(); });
    next += period;
    now = Clock::now();
    if (now > next + maxLag) {
      next = now;
    } else {
      std::this_thread::sleep_until(next);
    }
  }
}

}  // namespace

std::vector<std::string> AssetFolders(const Options& options) {
  std::vector<std::string> folders = options.assetFolders;
  const char* elsewhere = std::getenv("COPPERWAVE_ASSETS");
  folders.push_back(elsewhere && *elsewhere ? elsewhere : CW_BUILTIN_ASSETS);
  return folders;
}

std::string DataFolder(const Options& options) {
  return options.dataFolder.empty() ? SettingsStore::DefaultFolder() : options.dataFolder;
}

int RunApp(const Options& options, std::istream& commands, std::ostream& answers) {
  StopSignals signals;
  RegisterEngineComponents();
  RegisterGameComponents();

  std::unique_ptr<SettingsStore> store = OpenStore(options);
  Prefs::Use(store.get());
  bool windowFailed = false;
  std::unique_ptr<Presenter> presenter = OpenPresenter(options, &windowFailed);
  if (windowFailed) {
    Prefs::Use(nullptr);
    return kExitStartFailed;
  }

  Engine::Options engineOptions;
  engineOptions.frameTime = kFrameTime;
  engineOptions.headless = presenter == nullptr;
  engineOptions.awaitLoads = engineOptions.headless || options.drive;
  engineOptions.screenWidth = options.width.value_or(engineOptions.screenWidth);
  engineOptions.screenHeight = options.height.value_or(engineOptions.screenHeight);
  std::uint32_t seed = ChooseSeed(options);
  engineOptions.seed = seed;
  auto engine = std::make_unique<Engine>(engineOptions);
  PhysicsWorld::Install(*engine);
  AIDriver::autopilot = options.autopilot;
  // The engine leaves the generator alone for a seed of 0; --seed 0 is a seed like any other.
  Random::InitState(seed);

  SceneLoader loader(AssetFolders(options));
  engine->SetSceneSource(&loader);
  Presenter* shown = presenter.get();
  // The widgets take taps in every mode, so that the game decides the same with or without a
  // window.
  UiInput::Install(*engine);
  if (shown) engine->SetPresent([shown, &running = *engine] { shown->Present(running); });

  int exitCode = kExitOk;
  FrameStats stats;
  // LoadSceneNow has logged the reason to standard error already.
  if (!engine->LoadSceneNow(options.scene)) {
    exitCode = kExitStartFailed;
  } else if (options.drive) {
    Driver::Settings settings;
    settings.presenter = shown;
    settings.stop = &gStopRequested;
    settings.runFrame = [shown, &stats](Engine& e) {
      if (shown && !shown->PumpEvents(e)) {
        e.Quit();
        return;
      }
      stats.Time([&] { e.Frame(); });
    };
    Driver driver(*engine, std::move(settings));
    driver.Run(commands, answers);
  } else {
    RunRealTime(*engine, shown, stats);
  }

  engine->CommitStore();
  // Components that save in OnDestroy write during the teardown; that lands too.
  engine.reset();
  if (store->HasPending()) store->Commit();
  Prefs::Use(nullptr);
  if (options.framesStats) stats.Report();
  return exitCode;
}

int ProgramMain(int argc, char** argv) {
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + std::max(argc, 0));
  Options options;
  std::string error;
  if (!ParseOptions(arguments, &options, &error)) {
    std::fprintf(stderr, "copperwave: %s (see --help)\n", error.c_str());
    return kExitBadArguments;
  }
  if (options.help) {
    std::fputs(Usage().c_str(), stdout);
    return kExitOk;
  }
  return RunApp(options, std::cin, std::cout);
}

}  // namespace cw
