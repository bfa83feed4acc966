/*
 * Loads animation data through SceneLoader and checks both outcomes: a scene that plays, and an
 * error that says where the text is wrong. The first test takes a scene from the fixture folder
 * into a live engine, compares the clips and transitions with what is expected, then runs frames
 * to see the intro clip move its object and end. The second builds small scene texts in memory,
 * each with one fault, and expects no scene and a message with position, object, field and reason.
 * Component types are registered before each test, because the loader meets them by name in the
 * text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/components/Animation.h"
#include "platform/components/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineComponents.h"
#include "platform/scene/SceneLoader.h"

namespace cw {
namespace {

// CW_TEST_FIXTURES has to be a string literal supplied by the build; the loader gets the folder
// and finds the scene by its name in there.
std::string Fixture() {
  return std::string(CW_TEST_FIXTURES) + "/animation";
}

class AnimationLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterEngineComponents(); }
};

TEST_F(AnimationLoaderTest, ASceneFileBringsClipsThatPlayWhenTheSceneGoesLive) {
  // Declared before the engine, so the loader is destroyed after it: the engine holds its address
  // through SetSceneSource.
  SceneLoader loader({Fixture()});
  Engine engine;
  engine.SetSceneSource(&loader);
  std::string error;
  ASSERT_TRUE(engine.LoadSceneNow("Animated", &error)) << error;

  auto* intro = engine.FindPath("IntroCamera")->GetComponent<Animation>();
  ASSERT_NE(intro, nullptr);
  ASSERT_EQ(intro->clips.size(), 1u);
  const AnimationClip& cam = intro->clips[0];
  EXPECT_EQ(cam.name, "CamAnim");
  EXPECT_FLOAT_EQ(cam.length, 2.0f);
  EXPECT_EQ(cam.wrapMode, WrapMode::Once);
  ASSERT_EQ(cam.keys.size(), 3u);
  EXPECT_FALSE(cam.keys[1].rotation);  // the middle key leaves rotation to the others
  ASSERT_TRUE(cam.keys[2].rotation);
  // A quaternion and its negative are the same rotation, so the dot product of equal rotations is
  // 1 or -1; the absolute value accepts both.
  EXPECT_NEAR(std::abs(glm::dot(*cam.keys[2].rotation, math::Euler({0, 90, 0}))), 1.0f, 1e-5f);

  auto* briefing = engine.FindPath("Briefing")->GetComponent<Animation>();
  ASSERT_NE(briefing, nullptr);
  EXPECT_EQ(briefing->GetClip("MissionRight")->wrapMode, WrapMode::Once);  // the default
  EXPECT_EQ(briefing->GetClip("Pulse")->wrapMode, WrapMode::PingPong);
  // Having clips is not enough to start them: this component stays still after the load, while the
  // intro below is already playing.
  EXPECT_FALSE(briefing->isPlaying());

  // The intro flight plays by itself: half way through it the camera is at the middle key.
  EXPECT_TRUE(intro->IsPlaying("CamAnim"));
  engine.RunFrames(61);  // the first frame shows the start, each further one is 1/60 s on
  Vector3 p = intro->transform()->localPosition;
  EXPECT_NEAR(p.x, 10.0f, 1e-3f);
  EXPECT_NEAR(p.z, -10.0f, 1e-3f);
  // That makes 122 frames and 121 steps, about 2.017 s, just past the clip's length of 2 s. A Once
  // clip then stops, and the object keeps the pose of the last key.
  engine.RunFrames(61);
  EXPECT_FALSE(intro->isPlaying());
  EXPECT_NEAR(intro->transform()->localPosition.y, 2.0f, 1e-3f);

  auto* dinosaur = engine.FindPath("Dinosaur")->GetComponent<Animator>();
  ASSERT_NE(dinosaur, nullptr);
  ASSERT_EQ(dinosaur->transitions.size(), 2u);
  EXPECT_EQ(dinosaur->transitions[1].when, "!DoPunch");
  EXPECT_FLOAT_EQ(dinosaur->transitions[1].after, 0.25f);
  EXPECT_EQ(dinosaur->currentStateFullPath(), "Base Layer.Idle");
}

TEST_F(AnimationLoaderTest, ClipsAndTransitionsThatMeanNothingStopTheLoadWithAClearError) {
  // One faulty component. The field has the form "Type.field" and serves twice: its first half
  // goes into the scene text as the component's type, and the whole is looked for in the error.
  struct Broken {
    const char* label;
    const char* component;  // the entry after "type"
    const char* field;
    const char* says;
  };
  // Messages number clips, keys and transitions from 0: of two clips with one name, the second is
  // the one refused, as clip 1. Some cases give just the end of the message, since it is searched
  // for as a part.
  const Broken cases[] = {
      {"unknown wrap mode", R"("clips": [{ "name": "Spin", "length": 1, "wrapMode": "Forever" }])",
       "Animation.clips",
       "clip 0 \"Spin\": unknown wrapMode \"Forever\" (one of Once, Loop, PingPong, ClampForever)"},
      {"keys out of order",
       R"("clips": [{ "name": "Spin", "length": 2, "keys": [{ "time": 1 }, { "time": 0.5 }] }])",
       "Animation.clips",
       "clip 0 \"Spin\": key 1: time 0.5 comes before the time of the key before it (1)"},
      {"negative length", R"("clips": [{ "name": "Spin", "length": -1 }])", "Animation.clips",
       "clip 0 \"Spin\": length -1 is negative"},
      {"key past the end",
       R"("clips": [{ "name": "Spin", "length": 1, "keys": [{ "time": 1.5 }] }])",
       "Animation.clips", "key 0: time 1.5 lies past the clip's length 1"},
      {"key without a time", R"("clips": [{ "name": "Spin", "length": 1, "keys": [{ }] }])",
       "Animation.clips", "key 0: a key needs a \"time\""},
      {"bad position",
       R"("clips": [{ "name": "S", "length": 1, "keys": [{ "time": 0, "position": [1, 2] }] }])",
       "Animation.clips", "key 0: position: expected vector3"},
      {"unknown key of a clip", R"("clips": [{ "name": "Spin", "length": 1, "loop": true }])",
       "Animation.clips", "unknown key \"loop\""},
      {"two clips of one name",
       R"("clips": [{ "name": "Spin", "length": 1 }, { "name": "Spin", "length": 2 }])",
       "Animation.clips", "clip 1 \"Spin\": another clip already has the name \"Spin\""},
      {"clip without a length", R"("clips": [{ "name": "Spin" }])", "Animation.clips",
       "a clip needs a \"length\""},
      // Past the largest float: read as infinite, a clip could not be written back (found by
      // fuzzing).
      {"length past any float", R"("clips": [{ "name": "Spin", "length": 1e300 }])",
       "Animation.clips", "length is a number of seconds, found 1e+300"},
      {"key time past any float",
       R"("clips": [{ "name": "Spin", "length": 1, "keys": [{ "time": 1e39 }] }])",
       "Animation.clips", "key 0: time: time is a number of seconds, found 1e+39"},
      {"transition without a condition", R"("transitions": [{ "from": "A", "to": "B" }])",
       "Animator.transitions", "transition 0: a transition needs \"when\""},
      {"transition to Any", R"("transitions": [{ "from": "A", "to": "Any", "when": "X" }])",
       "Animator.transitions", "\"Any\" can only be where a transition starts"},
      {"negative wait", R"("transitions": [{ "from": "A", "to": "B", "after": -1 }])",
       "Animator.transitions", "\"after\" is seconds, 0 or more"},
      {"wait past any float", R"("transitions": [{ "from": "A", "to": "B", "after": 1e300 }])",
       "Animator.transitions", "\"after\" is seconds, 0 or more, found 1e+300"},
  };
  SceneLoader loader({Fixture()});
  for (const Broken& c : cases) {
    SCOPED_TRACE(c.label);
    std::string type = std::string(c.field).substr(0, std::string(c.field).find('.'));
    std::string text = R"({
  "objects": [
    { "name": "Rig", "components": [
      { "type": ")" + type +
                       R"(",
        )" + c.component +
                       R"( } ] }
  ]
})";
    std::string error;
    // A null result alone would also come from an unrelated fault, so the checks below pin the
    // error to the intended place and cause.
    EXPECT_EQ(loader.BuildFromText("Table", text, "table.json", &error), nullptr);
    EXPECT_NE(error.find("table.json:5:"), std::string::npos) << error;
    EXPECT_NE(error.find("object \"Rig\""), std::string::npos) << error;
    EXPECT_NE(error.find("field \"" + std::string(c.field) + "\""), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace cw
