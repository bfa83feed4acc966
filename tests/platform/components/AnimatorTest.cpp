/*
 * Drives an Animator as a small state machine: tests set bool parameters, run frames and check
 * which state it is in. Make builds the object from lists of states, parameters and transitions,
 * and Puncher gives the two-state example several tests share. Setting a parameter moves nothing
 * by itself; transitions are tried once per frame, and waits count game time spent in the current
 * state. The remaining tests cover names that do not exist and the JSON form of the fields.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/components/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineComponents.h"
#include "platform/scene/FieldJson.h"

namespace cw {
namespace {

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterEngineComponents(); }

  // The lists are filled in while the object is inactive, since activation picks the first state
  // and checks the names in the transitions.
  Animator* Make(std::vector<std::string> states, std::vector<std::string> parameters,
                 std::vector<AnimatorTransition> transitions) {
    GameObject* o = engine.CreateObject("Figure");
    o->SetActive(false);
    auto* animator = o->AddComponent<Animator>();
    animator->states = std::move(states);
    animator->parameters = std::move(parameters);
    animator->transitions = std::move(transitions);
    o->SetActive(true);
    return animator;
  }
  // Idle -> Hit on DoPunch; back to Idle once DoPunch is off and Hit has lasted 0.5 s.
  Animator* Puncher() {
    // The four values are from, to, when and after. A leading "!" in when asks for the parameter
    // to be false.
    return Make({"Idle", "Hit"}, {"DoPunch"},
                {{"Idle", "Hit", "DoPunch", 0.0f}, {"Hit", "Idle", "!DoPunch", 0.5f}});
  }

  Engine engine;
};

TEST_F(AnimatorTest, ItStartsInTheFirstStateAndNamesItByItsFullPath) {
  Animator* a = Puncher();
  EXPECT_EQ(a->currentStateName(), "Idle");
  EXPECT_EQ(a->currentStateFullPath(), "Base Layer.Idle");
  EXPECT_EQ(a->currentStateFullPathHash(), Animator::StringToHash("Base Layer.Idle"));
  EXPECT_EQ(a->currentStateShortNameHash(), Animator::StringToHash("Idle"));
  EXPECT_NE(Animator::StringToHash("Base Layer.Idle"), Animator::StringToHash("Base Layer.Hit"));
  // The hash depends on the characters, not on where the string is stored, so a text put together
  // at run time matches a literal.
  EXPECT_EQ(Animator::StringToHash("DoPunch"), Animator::StringToHash(std::string("Do") + "Punch"));
}

TEST_F(AnimatorTest, ABoolParameterMovesItAlongItsTransitions) {
  Animator* a = Puncher();
  engine.RunFrames(10);
  EXPECT_TRUE(a->IsInState("Idle"));
  // Parameters can be reached by hash or by name; the value set here by hash is read by name on
  // the next line.
  a->SetBool(Animator::StringToHash("DoPunch"), true);
  EXPECT_TRUE(a->GetBool("DoPunch"));
  EXPECT_TRUE(a->IsInState("Idle"));  // evaluated in the frame, not in the call
  engine.Frame();
  EXPECT_EQ(a->currentStateFullPathHash(), Animator::StringToHash("Base Layer.Hit"));
  // Hit waits for both: the bool off and half a second in the state.
  a->SetBool("DoPunch", false);
  // Time in Hit starts at 0 in the frame that enters it. 29 frames give 0.483 s, short of the 0.5
  // s wait; two more give 0.517 s.
  engine.RunFrames(29);
  EXPECT_TRUE(a->IsInState("Hit"));
  engine.RunFrames(2);
  EXPECT_TRUE(a->IsInState("Idle"));
}

TEST_F(AnimatorTest, OneTransitionAFrameInListOrderAndAnyLeavesEveryOtherState) {
  // "Go" stays true throughout and opens three transitions, so a second move within one frame
  // would show as C instead of B.
  Animator* a = Make({"A", "B", "C", "Fall"}, {"Go", "Trip"},
                     {{"A", "B", "Go", 0.0f},
                      {"A", "C", "Go", 0.0f},
                      {"B", "C", "Go", 0.0f},
                      {"Any", "Fall", "Trip", 0.0f}});
  a->SetBool("Go", true);
  engine.Frame();
  EXPECT_TRUE(a->IsInState("B"));  // the first that held, and only one move
  engine.Frame();
  EXPECT_TRUE(a->IsInState("C"));
  a->SetBool("Trip", true);
  engine.Frame();
  EXPECT_TRUE(a->IsInState("Fall"));
  engine.RunFrames(3);  // "Any" never re-enters the state it leads to
  EXPECT_TRUE(a->IsInState("Fall"));
  // Entering a state sets its time to 0, so three full frames here prove that Fall was not entered
  // again while "Trip" stayed true.
  EXPECT_NEAR(a->currentStateTime(), 3.0f / 60.0f, 1e-5f);
}

TEST_F(AnimatorTest, WaitsRunOnTheGameClockAndDisablingStartsItAfresh) {
  // An empty when leaves the wait as the sole condition. No transition uses "Angry"; it is there
  // to see what disabling does to a parameter.
  Animator* a = Make({"Walk", "Roar"}, {"Angry"}, {{"Walk", "Roar", "", 1.0f}});
  a->SetBool("Angry", true);
  engine.SetTimeScale(0.0f);
  // 120 frames would be 2 s at normal speed, twice the wait, so the state would have changed if
  // the time scale were ignored.
  engine.RunFrames(120);
  EXPECT_TRUE(a->IsInState("Walk"));
  engine.SetTimeScale(1.0f);
  engine.RunFrames(61);
  EXPECT_TRUE(a->IsInState("Roar"));
  a->SetEnabled(false);
  // The reset happens in the call itself: back to the first state with the parameters false,
  // without waiting for a frame.
  EXPECT_TRUE(a->IsInState("Walk"));
  EXPECT_FALSE(a->GetBool("Angry"));
}

TEST_F(AnimatorTest, UnknownParametersAreWarnedAboutAndReadFalse) {
  // Taken before Make, because the warnings about the transition come out while the object is
  // being activated.
  std::size_t since = Log::NextLineNumber();
  Animator* a = Make({"Idle"}, {"DoPunch"}, {{"Idle", "Nowhere", "Ghost", 0.0f}});
  EXPECT_EQ(Log::Count("names no state \"Nowhere\"", since), 1u);
  EXPECT_EQ(Log::Count("names no parameter \"Ghost\"", since), 1u);
  a->SetBool("Ghost", true);
  EXPECT_EQ(Log::Count("there is no parameter \"Ghost\"", since), 1u);
  EXPECT_FALSE(a->GetBool("Ghost"));
  engine.Frame();
  // The faulty transition stays in the list but is not taken, and the animator carries on in its
  // first state.
  EXPECT_TRUE(a->IsInState("Idle"));
}

TEST_F(AnimatorTest, TheCurrentStateCanBeReadAsAFieldButNotWritten) {
  Animator* a = Puncher();
  const FieldInfo* field = TypeRegistry::Of<Animator>()->FindField("currentState");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(FieldToJson(*field, a), "Base Layer.Idle");
  std::size_t since = Log::NextLineNumber();
  std::string error;
  // The write is accepted without an error, so loading does not stop on this field, but the state
  // is left as it was.
  ASSERT_TRUE(FieldFromJson(*field, a, "Base Layer.Hit", nullptr, &error)) << error;
  EXPECT_EQ(Log::Count("currentState is read only", since), 1u);
  EXPECT_EQ(FieldToJson(*field, a), "Base Layer.Idle");
  a->SetBool("DoPunch", true);
  engine.Frame();
  EXPECT_EQ(FieldToJson(*field, a), "Base Layer.Hit");

  const FieldInfo* transitions = TypeRegistry::Of<Animator>()->FindField("transitions");
  ASSERT_NE(transitions, nullptr);
  nlohmann::json written = FieldToJson(*transitions, a);
  // The comparison can be exact, because 0.5 is the same number as a float and as a double.
  EXPECT_EQ(
      written[1],
      nlohmann::json({{"from", "Hit"}, {"to", "Idle"}, {"when", "!DoPunch"}, {"after", 0.5}}));
}

}  // namespace
}  // namespace cw
