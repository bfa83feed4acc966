/*
 * Checks the order in which component hooks run as scenes go live, frames pass and objects are
 * activated, deactivated or destroyed, and how messages and routines follow the same states.
 * Recording components append entries to one shared list, which the tests compare in full, so it
 * has to be cleared before each step under test. Objects are built outside the engine and handed
 * over as a scene, after which the tests fetch them back from the engine by path. The routine
 * tests read a stage counter instead of the list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

namespace cw {
namespace {

constexpr MessageName<void> Ping{"Ping"};
constexpr MessageName<int> PingInt{"PingInt"};
// No component here handles this one, so a send of it finds no receiver.
constexpr MessageName<void> Nobody{"Nobody"};

std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

// Records every hook it sees under its object's name.
class Recorder : public Component {
 public:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Ping() { Note("Ping"); }
  void PingInt(int v) { Note("PingInt " + std::to_string(v)); }
  static void Reflect(TypeBuilder<Recorder>& t) {
    // Inside the class the plain names mean the methods, so the message constants need the
    // namespace in front.
    t.Message(cw::Ping, &Recorder::Ping).Message(cw::PingInt, &Recorder::PingInt);
  }

 private:
  // Entries read like "A1.Start". The name comes from the owning object, so a hook can only be
  // noted once the component is attached.
  void Note(const std::string& what) { Events().push_back(gameObject()->name() + "." + what); }
};

// Overrides no hook and registers no message, so beside a Recorder it must add nothing to the
// list.
class Passive : public Component {};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TypeRegistry::Add<Recorder>("Recorder");
    TypeRegistry::Add<Passive>("Passive");
    // The list is static and outlives each test; entries left by an earlier one would spoil the
    // exact comparisons.
    Events().clear();
  }

  // The object belongs to no engine yet, so adding a component records nothing even when the
  // object is active. Hooks begin when the scene is handed over.
  std::unique_ptr<GameObject> Make(const std::string& name, bool active = true) {
    auto o = std::make_unique<GameObject>(name);
    o->SetActive(active);
    o->AddComponent(TypeRegistry::Create(*TypeRegistry::Find("Recorder")));
    return o;
  }

  std::unique_ptr<SceneContents> Scene(std::vector<std::unique_ptr<GameObject>> roots) {
    auto s = std::make_unique<SceneContents>();
    s->name = "Test";
    s->roots = std::move(roots);
    return s;
  }

  Engine engine;
};

TEST_F(LifecycleTest, SceneGoesLiveInFileOrderParentsFirstAndStartsBeforeFirstUpdate) {
  auto a = Make("A");
  a->AddChild(Make("A1"));
  auto b = Make("B");
  std::vector<std::unique_ptr<GameObject>> roots;
  roots.push_back(std::move(a));
  roots.push_back(std::move(b));
  engine.SwitchTo(Scene(std::move(roots)));
  // Awake and OnEnable run as a pair for each component, and a child follows its parent before the
  // next root has its turn. Start is not part of going live.
  EXPECT_EQ(Events(), (std::vector<std::string>{"A.Awake", "A.OnEnable", "A1.Awake", "A1.OnEnable",
                                                "B.Awake", "B.OnEnable"}));
  Events().clear();
  engine.Frame();
  // The frame works in passes: every Start, then every Update, then every LateUpdate. A
  // component's first Update can therefore count on the Start of all the others in the scene
  // having run.
  EXPECT_EQ(Events(), (std::vector<std::string>{"A.Start", "A1.Start", "B.Start", "A.Update",
                                                "A1.Update", "B.Update", "A.LateUpdate",
                                                "A1.LateUpdate", "B.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectsAwakenOnFirstActivation) {
  std::vector<std::unique_ptr<GameObject>> roots;
  roots.push_back(Make("Hidden", false));
  engine.SwitchTo(Scene(std::move(roots)));
  EXPECT_TRUE(Events().empty());
  GameObject* hidden = engine.FindPath("Hidden");
  hidden->SetActive(true);
  EXPECT_EQ(Events(), (std::vector<std::string>{"Hidden.Awake", "Hidden.OnEnable"}));
  Events().clear();
  hidden->SetActive(false);
  hidden->SetActive(true);
  // Awake belongs to the first activation alone; later ones bring just OnEnable.
  EXPECT_EQ(Events(), (std::vector<std::string>{"Hidden.OnDisable", "Hidden.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtFrameEndWithChildren) {
  auto a = Make("A");
  a->AddChild(Make("A1"));
  std::vector<std::unique_ptr<GameObject>> roots;
  roots.push_back(std::move(a));
  engine.SwitchTo(Scene(std::move(roots)));
  engine.Frame();
  Events().clear();
  GameObject* obj = engine.FindPath("A");
  Destroy(obj);
  EXPECT_TRUE(Events().empty());
  // Find stops returning the object at once, although its hooks still run for the rest of the
  // coming frame.
  EXPECT_EQ(engine.Find("A"), nullptr);
  engine.Frame();
  // The frame still runs for it; the teardown comes at the end.
  EXPECT_EQ(Events(), (std::vector<std::string>{"A.Update", "A1.Update", "A.LateUpdate",
                                                "A1.LateUpdate", "A.OnDisable", "A1.OnDisable",
                                                "A.OnDestroy", "A1.OnDestroy"}));
  EXPECT_TRUE(engine.roots().empty());
}

TEST_F(LifecycleTest, MessagesReachEveryComponentOfTheTargetOnly) {
  // Make already gives A one Recorder and the next line adds a second, so each delivered message
  // is noted twice. The child has a Recorder too and must stay silent.
  auto a = Make("A");
  a->AddComponent(TypeRegistry::Create(*TypeRegistry::Find("Recorder")));
  a->AddComponent(TypeRegistry::Create(*TypeRegistry::Find("Passive")));
  a->AddChild(Make("Child"));
  std::vector<std::unique_ptr<GameObject>> roots;
  roots.push_back(std::move(a));
  engine.SwitchTo(Scene(std::move(roots)));
  Events().clear();
  GameObject* target = engine.FindPath("A");
  // Disabling one of the two must not keep messages from it: both entries are expected below. The
  // list is cleared again because disabling records an OnDisable.
  target->GetComponent<Recorder>()->SetEnabled(false);
  Events().clear();
  std::size_t mark = Log::NextLineNumber();
  target->SendMessage(PingInt, 3);
  EXPECT_EQ(Events(), (std::vector<std::string>{"A.PingInt 3", "A.PingInt 3"}));
  target->SendMessage(Nobody);
  EXPECT_EQ(Log::Count("SendMessage Nobody has no receiver!", mark), 1u);
  // The false says that a receiver is not required, so the count stays at the one line logged by
  // the send before.
  target->SendMessage(Nobody, false);
  EXPECT_EQ(Log::Count("SendMessage Nobody has no receiver!", mark), 1u);
  Events().clear();
  target->SetActive(false);
  Events().clear();
  target->SendMessage(Ping, false);
  // Unlike a disabled component, an inactive object receives nothing, even though its Recorders
  // handle this message.
  EXPECT_TRUE(Events().empty());
}

class Waiter : public Component {
 public:
  // Shows how far the routine has got: 1 when it begins, 2 after a second of scaled time, 3 one
  // frame later.
  int stage = 0;
  void Start() override { StartRoutine(Run()); }
  Routine Run() {
    stage = 1;
    co_await WaitForSeconds{1.0};
    stage = 2;
    co_await NextFrame{};
    stage = 3;
  }
};

TEST_F(LifecycleTest, RoutineWaitsOnScaledClockAndFreezesAtTimeScaleZero) {
  TypeRegistry::Add<Waiter>("Waiter");
  std::vector<std::unique_ptr<GameObject>> roots;
  auto o = std::make_unique<GameObject>("W");
  o->AddComponent(TypeRegistry::Create(*TypeRegistry::Find("Waiter")));
  roots.push_back(std::move(o));
  engine.SwitchTo(Scene(std::move(roots)));
  Waiter* w = engine.FindPath("W")->GetComponent<Waiter>();
  engine.Frame();
  EXPECT_EQ(w->stage, 1);
  engine.SetTimeScale(0);
  // At normal speed 200 frames would be 3.3 s, far beyond the one-second wait.
  engine.RunFrames(200);
  EXPECT_EQ(w->stage, 1);
  engine.SetTimeScale(1);
  engine.RunFor(0.95);
  EXPECT_EQ(w->stage, 1);
  int frames = 0;
  // The clock stands near 0.967 and the wait ends near 1.017, so about three frames are needed.
  // The limit of ten keeps a wait that never ends from hanging the test.
  while (w->stage == 1 && frames < 10) {
    engine.Frame();
    ++frames;
  }
  EXPECT_EQ(w->stage, 2);
  // The wait began in the first frame's Start (clock 1/60) and ends on the first frame whose
  // clock reaches the mark; the 200 frozen frames added nothing.
  EXPECT_NEAR(engine.time(), 1.0 + 1.0 / 60.0, 1e-6);
  engine.Frame();
  EXPECT_EQ(w->stage, 3);
  EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(LifecycleTest, RoutineEndsOnDeactivationNotOnDisable) {
  TypeRegistry::Add<Waiter>("Waiter");
  std::vector<std::unique_ptr<GameObject>> roots;
  auto o = std::make_unique<GameObject>("W");
  o->AddComponent(TypeRegistry::Create(*TypeRegistry::Find("Waiter")));
  roots.push_back(std::move(o));
  engine.SwitchTo(Scene(std::move(roots)));
  Waiter* w = engine.FindPath("W")->GetComponent<Waiter>();
  engine.Frame();
  w->SetEnabled(false);
  // Long enough for the wait and the frame after it, so the first routine is over before a second
  // one is started and counted below.
  engine.RunFor(1.1);
  EXPECT_GE(w->stage, 2);
  w->SetEnabled(true);
  // The body runs at once up to its first wait, which sets stage back to 1 before the object is
  // deactivated.
  w->StartRoutine(w->Run());
  EXPECT_EQ(engine.routineCount(), 1u);
  w->gameObject()->SetActive(false);
  EXPECT_EQ(engine.routineCount(), 0u);
  w->gameObject()->SetActive(true);
  engine.RunFor(2);
  // Two seconds would have taken a surviving routine to stage 3, and so would a repeated Start.
  // Reactivation therefore neither resumes the old routine nor starts a new one.
  EXPECT_EQ(w->stage, 1);
}

}  // namespace
}  // namespace cw
