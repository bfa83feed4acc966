#include "app/App.h"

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

#include "ads/HouseCreatives.h"
#include "app/FrameStats.h"
#include "app/GameRegistry.h"
#include "app/InstalledAssets.h"
#include "app/StopSignals.h"
#include "packages/ads/AdService.h"
#include "packages/ads/HouseAdBackend.h"
#include "packages/vehicle/AIDriver.h"
#include "platform/base/GameVersion.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/base/StopRequest.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineComponents.h"
#include "platform/driver/Driver.h"
#include "platform/input/ReplayFile.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneLoader.h"
#include "platform/services/SystemOpener.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UiInput.h"
#include "platform/window/WindowPresenter.h"
#include "race/ReplayDirector.h"

namespace cw {

namespace {

constexpr double kFrameTime = 1.0 / 60.0;
// Behind by more than this, real-time pacing starts afresh instead of racing to catch up.
constexpr double kMaxLagSeconds = 0.25;

// From a stop signal to the end of the process at the latest, whatever the game is doing: the
// time a run takes to end, plus the wait of the store's last commit for another program's lock.
constexpr std::chrono::milliseconds kStopGrace =
    std::chrono::milliseconds{800} + SettingsStore::kLastLockWait;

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
// read; only a run without a data folder, or with one that cannot be made, has no file, and
// its store says so in every driver answer.
std::unique_ptr<SettingsStore> OpenStore(const Options& options) {
  std::string folder = DataFolder(options);
  if (folder.empty()) {
    std::string cause =
        "there is no data folder (HOME is not set; give --data DIR or set "
        "COPPERWAVE_DATA)";
    Log::Error("settings store: progress cannot be saved: " + cause + "; playing on in memory");
    return SettingsStore::Unsaved(cause);
  }
  std::unique_ptr<SettingsStore> store = SettingsStore::Open(SettingsStore::FileIn(folder));
  if (!store) store = SettingsStore::Unsaved("the data folder " + folder + " cannot be made");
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
  while (!engine.quitRequested() && !StopRequest::Raised()) {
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

// The player's window serves the game's own ads; headless and driven runs keep the headless
// backend, whose every answer a test or a script decides (the driver's `ads` command can put
// the house backend in place for a screenshot). Each run starts with a fresh service.
void InstallAdService(Engine& engine, bool windowed, const Options& options) {
  std::unique_ptr<AdBackend> backend;
  if (windowed && !options.drive) {
    backend = std::make_unique<HouseAdBackend>(HouseCreatives());
  } else {
    backend = std::make_unique<HeadlessAdBackend>();
  }
  AdService::Install(std::move(backend)).AttachTo(engine);
}

}  // namespace

std::vector<std::string> AssetFolders(const Options& options) {
  std::vector<std::string> folders = options.assetFolders;
  const char* elsewhere = std::getenv("COPPERWAVE_ASSETS");
  if (elsewhere && *elsewhere) {
    folders.push_back(elsewhere);
    return folders;
  }
  // An installed program finds its own assets; one run from its build folder, the source tree's.
  std::string installed = InstalledAssetsFolder(RunningExecutable());
  folders.push_back(installed.empty() ? std::string(CW_BUILTIN_ASSETS) : installed);
  return folders;
}

std::string DataFolder(const Options& options) {
  return options.dataFolder.empty() ? SettingsStore::DefaultFolder() : options.dataFolder;
}

int RunApp(const Options& options, std::istream& commands, std::ostream& answers) {
  StopSignals signals(kStopGrace, kExitOk, kExitUnsaved);
  RegisterEngineComponents();
  RegisterGameComponents();
  // A replay file the game refuses is refused before anything is opened or made.
  if (!options.replay.empty()) {
    std::string refused;
    if (!ReplayFile::ReadFile(options.replay, kGameVersion, &refused)) {
      std::fprintf(stderr, "copperwave: %s\n", refused.c_str());
      return kExitStartFailed;
    }
  }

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

  InstallAdService(*engine, presenter != nullptr, options);
  // Only a player's window hands links and apps to the desktop; headless and driven runs
  // record them for the driver's `opened` command.
  SystemOpener::SetRecordOnly(presenter == nullptr || options.drive);

  SceneLoader loader(AssetFolders(options));
  engine->SetSceneSource(&loader);
  Presenter* shown = presenter.get();
  // The widgets take taps in every mode, so that the game decides the same with or without a
  // window.
  UiInput::Install(*engine);
  if (shown) engine->SetPresent([shown, &running = *engine] { shown->Present(running); });

  int exitCode = kExitOk;
  FrameStats stats(options.framesStats);
  // LoadSceneNow has logged the reason to standard error already.
  std::string replayError;
  if (!options.replay.empty() && !ReplayDirector::PlayFile(*engine, options.replay, &replayError)) {
    std::fprintf(stderr, "copperwave: %s\n", replayError.c_str());
    exitCode = kExitStartFailed;
  } else if (options.replay.empty() && !engine->LoadSceneNow(options.scene)) {
    exitCode = kExitStartFailed;
  } else if (options.drive) {
    Driver::Settings settings;
    settings.presenter = shown;
    settings.stop = &StopRequest::Flag();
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
  // A change that never reached the file is the one loss the player is not told of in the
  // game: the exit code says it too.
  if (!store->CommitLast() && exitCode == kExitOk) exitCode = kExitUnsaved;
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
