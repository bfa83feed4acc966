#include "platform/core/EngineDetail.h"

namespace cw {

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

}  // namespace cw
