#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeRegistry.h"

namespace {

using cw::Component;
using cw::Engine;
using cw::GameObject;

// Most of a scene: data holders and references, no per-frame hook.
class Passive : public Component {
 public:
  int value = 0;
};

// The few components that do something every frame.
class Ticking : public Component {
 public:
  int ticks = 0;
  void Update() override { benchmark::DoNotOptimize(++ticks); }
};

constexpr cw::MessageName<int> HitMessage{"Hit"};

class Receiver : public Component {
 public:
  int hits = 0;
  void Hit(int amount) { benchmark::DoNotOptimize(hits += amount); }
  static void Reflect(cw::TypeBuilder<Receiver>& t) { t.Message(HitMessage, &Receiver::Hit); }
};

class Waiter : public Component {
 public:
  int resumes = 0;
  cw::Routine EveryFrame() {
    while (true) {
      ++resumes;
      co_await cw::NextFrame{};
    }
  }
};

void RegisterOnce() {
  static const bool registered = [] {
    cw::TypeRegistry::Add<Passive>("BenchPassive");
    cw::TypeRegistry::Add<Ticking>("BenchTicking");
    cw::TypeRegistry::Add<Receiver>("BenchReceiver");
    cw::TypeRegistry::Add<Waiter>("BenchWaiter");
    return true;
  }();
  (void)registered;
}

// A menu-sized scene: 1,000 objects in groups of 20 under 50 roots, one in 20 ticking.
void BM_FrameOf1000Objects(benchmark::State& state) {
  RegisterOnce();
  Engine engine;
  for (int group = 0; group < 50; ++group) {
    GameObject* root = engine.CreateObject("Group" + std::to_string(group));
    root->AddComponent<Passive>();
    for (int i = 1; i < 20; ++i) {
      GameObject* o = engine.CreateObject("Item" + std::to_string(i), root);
      if (i == 1) {
        o->AddComponent<Ticking>();
      } else {
        o->AddComponent<Passive>();
      }
    }
  }
  Ticking* sample = engine.FindPath("Group0/Item1")->GetComponent<Ticking>();
  for (auto _ : state) engine.Frame();
  if (sample->ticks < static_cast<int>(state.iterations()))
    state.SkipWithError("the ticking components did not run every frame");
}
BENCHMARK(BM_FrameOf1000Objects)->MinTime(0.2);

// A declared message to an object with three components, all of which handle it.
void BM_SendMessageToThreeComponents(benchmark::State& state) {
  RegisterOnce();
  Engine engine;
  GameObject* target = engine.CreateObject("Car");
  for (int i = 0; i < 3; ++i) target->AddComponent<Receiver>();
  for (auto _ : state) benchmark::DoNotOptimize(engine.SendMessage(target, HitMessage, 1));
}
BENCHMARK(BM_SendMessageToThreeComponents)->MinTime(0.2);

// One routine that waits a frame, resumed once per iteration; the frame around it is empty.
void BM_RoutineWaitOneFrame(benchmark::State& state) {
  RegisterOnce();
  Engine engine;
  auto* waiter = engine.CreateObject("Waiter")->AddComponent<Waiter>();
  waiter->StartRoutine(waiter->EveryFrame());
  for (auto _ : state) engine.Frame();
  if (waiter->resumes < static_cast<int>(state.iterations()))
    state.SkipWithError("the routine was not resumed every frame");
}
BENCHMARK(BM_RoutineWaitOneFrame)->MinTime(0.2);

}  // namespace
