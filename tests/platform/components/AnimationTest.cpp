/*
 * Drives Animation components frame by frame and checks the pose they leave on the local
 * transform. Make builds an object with given clips in the fixture's engine; a test then plays,
 * fades or stops clips, runs frames and reads the x position, which the Ramp and Hold clips make a
 * direct measure of clip time or blend weight. The first frame after a start shows the clip where
 * it stands, and each later one adds 1/60 s at normal time scale, so the frame counts in the tests
 * follow from that. The last test covers writing clips to JSON and reading them back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/Log.h"
#include "platform/components/Animation.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineComponents.h"
#include "platform/core/EngineMessages.h"
#include "platform/scene/FieldJson.h"

namespace cw {
namespace {

// Wide enough for the rounding of many added frame steps, yet well below 1/60, about 0.0167, so a
// Ramp that is one frame off still fails.
constexpr float kTolerance = 1e-3f;

void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what = "") {
  EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
}

// The same rotation whichever sign the quaternion carries.
void ExpectSameRotation(Quaternion actual, Quaternion expected, const std::string& what = "") {
  // Equal rotations give a dot product of 1 or -1, hence the absolute value.
  EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, 1e-4f) << what;
}

// A channel left out stays nullopt, which means the key says nothing about it, not that it is
// zero.
AnimationKey Key(float time, std::optional<Vector3> position,
                 std::optional<Quaternion> rotation = std::nullopt,
                 std::optional<Vector3> scale = std::nullopt) {
  return AnimationKey{time, position, rotation, scale};
}

// x runs with the clip's time from 0 to 2: the pose says where in the clip it stands.
AnimationClip Ramp(const std::string& name, WrapMode mode) {
  // Two seconds long with x equal to time at speed 1, so an expected x can be read straight off
  // the clock.
  return AnimationClip{name, 2.0f, mode, {Key(0, Vector3(0, 0, 0)), Key(2, Vector3(2, 0, 0))}};
}

// A clip that holds the object at one x.
AnimationClip Hold(const std::string& name, float x) {
  // With x constant, the x of two blended Hold clips depends on their weights alone, wherever each
  // clip stands in its time.
  return AnimationClip{
      name, 1.0f, WrapMode::Loop, {Key(0, Vector3(x, 0, 0)), Key(1, Vector3(x, 0, 0))}};
}

class AnimationTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterEngineComponents(); }

  // The object is inactive while its fields are filled in, because activation is what starts a
  // default clip. Added to an active object, the component would come to life before it had clips.
  // The engine owns the result; callers just borrow the pointer.
  Animation* Make(std::vector<AnimationClip> clips, const std::string& defaultClip = "",
                  bool playAutomatically = false) {
    GameObject* o = engine.CreateObject("Rig");
    o->SetActive(false);
    auto* animation = o->AddComponent<Animation>();
    animation->clips = std::move(clips);
    animation->clip = defaultClip;
    animation->playAutomatically = playAutomatically;
    o->SetActive(true);
    return animation;
  }
  static float X(const Animation* a) { return a->transform()->localPosition.x; }

  Engine engine;
};

TEST_F(AnimationTest, AClipGivesItsKeysAndInterpolatesBetweenThemPerChannel) {
  // Position has three keys, rotation two, scale one: each channel keeps to its own keys.
  AnimationClip clip{"Path",
                     2.0f,
                     WrapMode::Once,
                     {Key(0, Vector3(0, 0, 0), math::Identity()), Key(1, Vector3(10, 0, 0)),
                      Key(2, Vector3(10, 4, 0), math::Euler({0, 90, 0}), Vector3(2, 2, 2))}};
  struct Case {
    float time;
    Vector3 position;
    float yaw;
  };
  // At 0.5 s the position is half way between keys 0 and 1, x = 5. The middle key has no rotation,
  // so yaw runs straight from key 0 to key 2: 90 * 0.5 / 2 = 22.5. Times before the first key or
  // after the last hold the nearest pose.
  const Case cases[] = {
      {-1.0f, {0, 0, 0}, 0},  {0.0f, {0, 0, 0}, 0},      {0.5f, {5, 0, 0}, 22.5f},
      {1.0f, {10, 0, 0}, 45}, {1.5f, {10, 2, 0}, 67.5f}, {2.0f, {10, 4, 0}, 90},
      {3.0f, {10, 4, 0}, 90},
  };
  for (const Case& c : cases) {
    std::string at = "t=" + std::to_string(c.time);
    AnimationPose pose = clip.Sample(c.time);
    ASSERT_TRUE(pose.position && pose.rotation && pose.scale) << at;
    ExpectNear(*pose.position, c.position, at);
    ExpectSameRotation(*pose.rotation, math::Euler({0, c.yaw, 0}), at);
    // A single key sets its channel for the whole clip, so the scale is 2 even at times before
    // that key.
    ExpectNear(*pose.scale, {2, 2, 2}, at);
  }
  AnimationClip moveOnly = Ramp("Ramp", WrapMode::Once);
  // A channel without keys comes back empty, which is what lets a playing clip leave it alone.
  EXPECT_FALSE(moveOnly.Sample(1.0f).rotation);
  EXPECT_FALSE(moveOnly.Sample(1.0f).scale);
}

TEST_F(AnimationTest, PlayingMovesTheLocalTransformOnTheGameClockAndLeavesOtherChannels) {
  Animation* a = Make({Ramp("Ramp", WrapMode::Once)});
  Transform* t = a->transform();
  // A rotation the clip has no keys for; it must still be there after the clip has moved the
  // object.
  t->localRotation = math::Euler({0, 30, 0});
  ASSERT_TRUE(a->Play("Ramp"));
  engine.Frame();  // shown where it starts
  EXPECT_NEAR(X(a), 0.0f, kTolerance);
  engine.RunFrames(30);
  EXPECT_NEAR(X(a), 0.5f, kTolerance);
  EXPECT_NEAR(a->State("Ramp")->time(), 0.5f, kTolerance);
  ExpectSameRotation(t->localRotation, math::Euler({0, 30, 0}));
  EXPECT_TRUE(a->IsPlaying("Ramp"));
  EXPECT_TRUE(a->isPlaying());
}

TEST_F(AnimationTest, WrapModesDecideWhatHappensAtAndPastTheEnd) {
  struct Case {
    WrapMode mode;
    float putAt;
    float x;
    bool playing;
    float timeAfter;
  };
  // Worked for a length of 2: Loop at 2.5 shows 2.5 - 2 = 0.5; PingPong at 2.5 is on its way back,
  // 4 - 2.5 = 1.5, and at 4.5 has begun a new round of 4 s, so 0.5. Both let the time run on
  // unwrapped, while ClampForever holds it at 2.
  const Case cases[] = {
      {WrapMode::Once, 2.0f, 2.0f, false, 0.0f},  // the last pose stays, the clip rewinds
      {WrapMode::Once, 2.5f, 2.0f, false, 0.0f},
      {WrapMode::ClampForever, 2.0f, 2.0f, true, 2.0f},
      {WrapMode::ClampForever, 2.5f, 2.0f, true, 2.0f},
      {WrapMode::Loop, 2.0f, 0.0f, true, 2.0f},
      {WrapMode::Loop, 2.5f, 0.5f, true, 2.5f},
      {WrapMode::PingPong, 2.0f, 2.0f, true, 2.0f},
      {WrapMode::PingPong, 2.5f, 1.5f, true, 2.5f},
      {WrapMode::PingPong, 4.5f, 0.5f, true, 4.5f},
  };
  for (const Case& c : cases) {
    std::string label = std::string(WrapModeName(c.mode)) + " at " + std::to_string(c.putAt);
    Animation* a = Make({Ramp("Ramp", c.mode)});
    a->Play("Ramp");
    // Set between Play and the first frame, which adds no time, so the pose is that of exactly
    // this moment.
    a->State("Ramp")->SetTime(c.putAt);
    engine.Frame();
    EXPECT_NEAR(X(a), c.x, kTolerance) << label;
    EXPECT_EQ(a->IsPlaying("Ramp"), c.playing) << label;
    EXPECT_NEAR(a->State("Ramp")->time(), c.timeAfter, kTolerance) << label;
    // Each case makes its own object in the shared engine, so the finished one is removed before
    // the next.
    Destroy(a->gameObject());
  }
}

TEST_F(AnimationTest, AClipPlayedOnceEndsOnTheFrameItsTimeRunsOut) {
  Animation* a = Make({Ramp("Ramp", WrapMode::Once)});
  a->Play("Ramp");
  engine.Frame();
  engine.RunFrames(119);  // 1.983 s
  EXPECT_TRUE(a->IsPlaying("Ramp"));
  // 121 steps come to 2.017 s. Going one frame beyond the exact end keeps the test clear of
  // rounding in the summed time.
  engine.RunFrames(2);
  EXPECT_FALSE(a->IsPlaying("Ramp"));
  EXPECT_FALSE(a->isPlaying());
  EXPECT_NEAR(X(a), 2.0f, kTolerance);
  // Played again, it starts over.
  a->Play("Ramp");
  engine.Frame();
  EXPECT_NEAR(X(a), 0.0f, kTolerance);
}

TEST_F(AnimationTest, SpeedAndNormalizedTimeRunAClipFasterOrBackwardsFromItsEnd) {
  Animation* a = Make({Ramp("Ramp", WrapMode::Once)});
  AnimationState* s = a->State("Ramp");
  ASSERT_NE(s, nullptr);
  EXPECT_FLOAT_EQ(s->length(), 2.0f);
  // The speed multiplies the clock: 30 frames are 0.5 s of game time but 1 s of the clip.
  s->speed = 2.0f;
  a->Play("Ramp");
  engine.Frame();
  engine.RunFrames(30);
  EXPECT_NEAR(s->time(), 1.0f, kTolerance);
  EXPECT_NEAR(s->normalizedTime(), 0.5f, kTolerance);
  EXPECT_NEAR(X(a), 1.0f, kTolerance);

  // Written, the normalised time is where the next frame shows the clip.
  s->speed = 1.0f;
  s->SetNormalizedTime(0.25f);
  EXPECT_NEAR(s->time(), 0.5f, kTolerance);
  engine.Frame();
  EXPECT_NEAR(X(a), 0.5f, kTolerance);

  // The rewind a menu uses: from the end at speed -1 the clip runs back to its start.
  a->Stop();
  // Play does not rewind a stopped clip, so a time written after Stop is where it starts. The clip
  // begins at its very end and still plays, because at a negative speed the end to reach is 0.
  s->SetNormalizedTime(1.0f);
  s->speed = -1.0f;
  a->Play("Ramp");
  engine.Frame();
  EXPECT_NEAR(X(a), 2.0f, kTolerance);
  engine.RunFrames(60);
  EXPECT_NEAR(X(a), 1.0f, kTolerance);
  EXPECT_TRUE(a->IsPlaying("Ramp"));
  // 121 steps back from 2 s pass the start; the clip stops there and leaves the pose of its first
  // key.
  engine.RunFrames(61);
  EXPECT_FALSE(a->IsPlaying("Ramp"));
  EXPECT_NEAR(X(a), 0.0f, kTolerance);
}

TEST_F(AnimationTest, PlayStopsTheOthersAndGoesOnWithAClipAlreadyPlaying) {
  Animation* a = Make({Ramp("A", WrapMode::Loop), Ramp("B", WrapMode::Loop)});
  a->Play("A");
  engine.Frame();
  engine.RunFrames(30);
  a->Play("A");  // no rewind
  // This frame advances the clip, since the repeated Play was no new start: 30 steps before and
  // one here make 31/60 s.
  engine.Frame();
  EXPECT_NEAR(a->State("A")->time(), 31.0f / 60.0f, kTolerance);
  a->Play("B");
  EXPECT_FALSE(a->IsPlaying("A"));
  // The clip that was replaced is rewound within the call, before another frame runs.
  EXPECT_EQ(a->State("A")->time(), 0.0f);
  EXPECT_TRUE(a->IsPlaying("B"));

  // Marks the place in the log, so the count below takes in just what this test causes from here
  // on.
  std::size_t since = Log::NextLineNumber();
  EXPECT_FALSE(a->Play("Nope"));
  EXPECT_EQ(Log::Count("no clip \"Nope\"", since), 1u);
  // A name that is not found changes nothing: the call fails before it stops the current clip.
  EXPECT_TRUE(a->IsPlaying("B"));
}

TEST_F(AnimationTest, CrossFadeBlendsThePosesByWeightAndStopsTheClipFadedOut) {
  Animation* a = Make({Hold("Left", 0.0f), Hold("Right", 10.0f)});
  a->Play("Left");
  engine.Frame();
  // Unlike a clip's time, the fade advances from the first frame after the call: 15 frames are
  // 0.25 s of 0.5 s, so both weights are 0.5 and x = 0 * 0.5 + 10 * 0.5 = 5.
  ASSERT_TRUE(a->CrossFade("Right", 0.5f));
  engine.RunFrames(15);  // half way
  EXPECT_NEAR(a->State("Right")->weight(), 0.5f, kTolerance);
  EXPECT_NEAR(a->State("Left")->weight(), 0.5f, kTolerance);
  EXPECT_NEAR(X(a), 5.0f, 0.01f);
  EXPECT_TRUE(a->IsPlaying("Left"));
  engine.RunFrames(6);  // 0.35 s: Right weighs 0.7
  EXPECT_NEAR(X(a), 7.0f, 0.01f);
  // 30 frames in all complete the 0.5 s fade. Left is stopped at that point, not merely left at
  // weight 0.
  engine.RunFrames(9);
  EXPECT_NEAR(X(a), 10.0f, kTolerance);
  EXPECT_FALSE(a->IsPlaying("Left"));
  EXPECT_TRUE(a->IsPlaying("Right"));
  EXPECT_FLOAT_EQ(a->State("Right")->weight(), 1.0f);
}

TEST_F(AnimationTest, ATimeScaleOfZeroFreezesClipsAndFades) {
  Animation* a = Make({Ramp("Ramp", WrapMode::Loop), Hold("Far", 10.0f)});
  a->Play("Ramp");
  engine.Frame();
  engine.RunFrames(30);
  a->CrossFade("Far", 1.0f);
  // One frame gets the fade under way, so there is a blend of two clips to freeze and not just a
  // single pose.
  engine.Frame();
  float x = X(a);
  float time = a->State("Ramp")->time();
  float weight = a->State("Far")->weight();
  engine.SetTimeScale(0.0f);
  engine.RunFrames(120);
  EXPECT_FLOAT_EQ(X(a), x);
  EXPECT_FLOAT_EQ(a->State("Ramp")->time(), time);
  EXPECT_FLOAT_EQ(a->State("Far")->weight(), weight);
  EXPECT_TRUE(a->IsPlaying("Ramp"));
  engine.SetTimeScale(1.0f);
  engine.RunFrames(6);
  EXPECT_GT(a->State("Far")->weight(), weight);
}

TEST_F(AnimationTest, TheDefaultClipPlaysEachTimeTheObjectIsActivated) {
  Animation* a = Make({Ramp("Intro", WrapMode::Once), Hold("Other", 5.0f)}, "Intro", true);
  // True before any frame has run: activation inside Make starts the clip at once.
  EXPECT_TRUE(a->IsPlaying("Intro"));
  engine.Frame();
  engine.RunFrames(30);
  // Deactivating stops the clip for good, so the next activation starts from 0 and does not resume
  // at 0.5 s.
  a->gameObject()->SetActive(false);
  EXPECT_FALSE(a->isPlaying());
  a->gameObject()->SetActive(true);
  EXPECT_TRUE(a->IsPlaying("Intro"));
  EXPECT_EQ(a->State("Intro")->time(), 0.0f);
  engine.Frame();
  EXPECT_NEAR(X(a), 0.0f, kTolerance);
}

TEST_F(AnimationTest, PlayAndStopMessagesWorkTheDefaultClip) {
  Animation* a = Make({Ramp("Intro", WrapMode::Loop)}, "Intro");
  EXPECT_FALSE(a->isPlaying());
  EXPECT_TRUE(engine.SendMessage(a->gameObject(), msg::Play));
  EXPECT_TRUE(a->IsPlaying("Intro"));
  EXPECT_TRUE(engine.SendMessage(a->gameObject(), msg::Stop));
  EXPECT_FALSE(a->isPlaying());

  std::size_t since = Log::NextLineNumber();
  // The default clip is looked up when Play is called, so clearing the name takes effect at once,
  // though the clip itself is still in the list.
  a->clip.clear();
  EXPECT_FALSE(a->Play());
  EXPECT_EQ(Log::Count("no default clip", since), 1u);
}

TEST_F(AnimationTest, ClipsReadBackAsWrittenAndIsPlayingCannotBeWritten) {
  // The keys leave out different channels on purpose: the written form has to keep an absent
  // channel absent, or reading it back would add keys that were never there.
  Animation* a = Make({AnimationClip{"Spin",
                                     1.5f,
                                     WrapMode::PingPong,
                                     {Key(0, std::nullopt, math::Euler({0, 0, 0})),
                                      Key(0.75f, Vector3(1, 2, 3), std::nullopt, Vector3(2, 1, 1)),
                                      Key(1.5f, std::nullopt, math::Euler({0, 180, 0}))}},
                       Ramp("Ramp", WrapMode::Once)});
  const TypeInfo* type = TypeRegistry::Of<Animation>();
  const FieldInfo* clips = type->FindField("clips");
  ASSERT_NE(clips, nullptr);
  nlohmann::json written = FieldToJson(*clips, a);
  EXPECT_EQ(written[0]["wrapMode"], "PingPong");
  EXPECT_EQ(written[0]["keys"][1]["time"], 0.75);
  EXPECT_FALSE(written[0]["keys"][1].contains("rotation"));

  // This component is already active and has no clips, so reading the field must also provide the
  // playback states that State returns.
  Animation* copy = Make({});
  std::string error;
  ASSERT_TRUE(FieldFromJson(*clips, copy, written, nullptr, &error)) << error;
  EXPECT_EQ(FieldToJson(*clips, copy), written);
  ASSERT_NE(copy->State("Spin"), nullptr);
  EXPECT_EQ(copy->State("Spin")->wrapMode, WrapMode::PingPong);

  const FieldInfo* playing = type->FindField("isPlaying");
  ASSERT_NE(playing, nullptr);
  copy->Play("Spin");
  EXPECT_EQ(FieldToJson(*playing, copy), true);
  std::size_t since = Log::NextLineNumber();
  // Writing a read-only field counts as success and just logs a line, so reading a saved object
  // that contains it does not fail. The value false is dropped and the clip plays on.
  ASSERT_TRUE(FieldFromJson(*playing, copy, false, nullptr, &error));
  EXPECT_EQ(Log::Count("isPlaying is read only", since), 1u);
  EXPECT_TRUE(copy->isPlaying());
  EXPECT_EQ(FieldToJson(*playing, copy), true);
}

}  // namespace
}  // namespace cw
