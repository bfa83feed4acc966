/*
 * Checks the effect components on the Effects scene, and the dragging of a disc on DiscStage, by
 * showing objects, sending messages or keys and reading what changes. Time is the engine's own: a
 * test marks engine.time(), RunUntil steps frames to an offset from that mark, and the margins
 * allow for components that act on whole frames. Objects that act on being shown start inactive,
 * so a test can set fields first and then start them with SetActive. Heard returns the sounds
 * played since it was last read, so each reading also starts a new count.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "effects/AnimSpeed1.h"
#include "effects/ArrowPanelAnimation.h"
#include "effects/CaptureNormals.h"
#include "effects/CarCamAround.h"
#include "effects/CenterMe.h"
#include "effects/DebugInfo.h"
#include "effects/DrawWaypointGizmos_Script.h"
#include "effects/LightFlicker.h"
#include "effects/LightFlickerS.h"
#include "effects/Punch.h"
#include "effects/Script.h"
#include "effects/SetScrollSpeed.h"
#include "effects/TRex.h"
#include "effects/TypeWritter.h"
#include "packages/touch/TouchSteeringWheel.h"
#include "platform/base/Log.h"
#include "platform/base/Math.h"
#include "platform/components/Animation.h"
#include "platform/components/Animator.h"
#include "platform/components/AudioSource.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/Camera.h"
#include "platform/components/Light.h"
#include "platform/components/MeshRenderer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Label.h"
#include "state/MessageNames.h"
#include "support/GameTest.h"

namespace cw {
namespace {

// The fixture "Effects": one object per component, those that act when shown left inactive.
class EffectsTest : public test_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine.SetSceneSource(&loader);
    std::string error;
    ASSERT_TRUE(engine.LoadSceneNow("Effects", &error)) << error;
    // Taken after the load, so lines logged while loading do not enter the counts.
    since = Log::NextLineNumber();
  }
  GameObject* At(const char* path) { return engine.FindPath(path); }
  Label* LabelOf(const char* path) { return At(path)->GetComponent<Label>(); }
  // Runs until `seconds` after the mark, at the engine's fixed frames.
  void RunUntil(double mark, double seconds) {
    while (engine.time() < mark + seconds - 1e-6) engine.Frame();
  }

  // Outlives the engine that points to it, since members are destroyed in reverse order.
  SceneLoader loader{{CW_TEST_FIXTURES "/effects"}};
  Engine engine;
  std::size_t since = 0;
};

// ---- the stored selection

TEST_F(EffectsTest, CenterMeStoresTheFirstCarWhenNothingWasEverSelected) {
  ASSERT_FALSE(Prefs::HasKey("SelectedIndex"));
  GameObject* carousel = At("Carousel");
  // A decoy: with nothing stored the component must replace it with 0, not save it as the
  // selection.
  carousel->GetComponent<CenterMe>()->Selected = 5;
  carousel->SetActive(true);
  EXPECT_TRUE(Prefs::HasKey("SelectedIndex"));
  EXPECT_EQ(Prefs::GetInt("SelectedIndex"), 0);
  EXPECT_EQ(carousel->GetComponent<CenterMe>()->Selected, 0);
}

TEST_F(EffectsTest, CenterMeReadsTheStoredSelectionEachTimeItIsShownAndNeverWritesOverIt) {
  Prefs::SetInt("SelectedIndex", 3);
  GameObject* carousel = At("Carousel");
  auto* center = carousel->GetComponent<CenterMe>();
  carousel->SetActive(true);
  EXPECT_EQ(center->Selected, 3);
  // The garage stores another car while the carousel is away; it shows that one next time.
  carousel->SetActive(false);
  Prefs::SetInt("SelectedIndex", 4);
  carousel->SetActive(true);
  EXPECT_EQ(center->Selected, 4);
  // Reading the selection must not write it back, or the garage's choice could be lost to the
  // carousel's older one.
  EXPECT_EQ(Prefs::GetInt("SelectedIndex"), 4);
}

// ---- typing

TEST_F(EffectsTest, TypeWritterTypesOneLetterPerPauseWithAClickEach) {
  GameObject* typed = At("Typed");
  auto* source = typed->GetComponent<AudioSource>();
  typed->SetActive(true);
  engine.Frame();  // Start runs: the first letter at once
  double start = engine.time();
  EXPECT_EQ(LabelOf("Typed")->text, "a");
  // The pause is 0.2 s, so the text is checked just before and just after each letter is due.
  RunUntil(start, 0.19);
  EXPECT_EQ(LabelOf("Typed")->text, "a");
  RunUntil(start, 0.21);
  EXPECT_EQ(LabelOf("Typed")->text, "ab");
  // Each wait resumes on the first frame past its mark, so the third letter may come a frame
  // after 0.4 s.
  RunUntil(start, 0.38);
  EXPECT_EQ(LabelOf("Typed")->text, "ab");
  RunUntil(start, 0.44);
  EXPECT_EQ(LabelOf("Typed")->text, "abc");
  // Well past the last letter, to show that typing stops and neither letters nor clicks repeat.
  RunUntil(start, 2.0);
  EXPECT_EQ(LabelOf("Typed")->text, "abc");
  std::vector<OneShot> clicks = Heard(source);
  ASSERT_EQ(clicks.size(), 3u);
  for (const OneShot& click : clicks) EXPECT_EQ(click.clip.id, "audio/click");
}

TEST_F(EffectsTest, TypeWritterWithAnEmptyTextLeavesTheLabelAloneSilently) {
  GameObject* typed = At("Empty Typed");
  typed->SetActive(true);
  engine.RunFor(1.0);
  // The label keeps the text it had in the scene; an empty text must not clear it.
  EXPECT_EQ(LabelOf("Empty Typed")->text, "Ready");
  EXPECT_TRUE(Heard(typed->GetComponent<AudioSource>()).empty());
  EXPECT_EQ(Log::Count("TypeWritter", since), 0u);
}

// The letters are taken when typing starts: a new text set halfway changes nothing of this
// run, while a label rewritten halfway gets the remaining letters after its new text.
TEST_F(EffectsTest, TypeWritterKeepsTheLettersItStartedWithWhenTheTextIsReplacedMidway) {
  GameObject* typed = At("Typed");
  typed->SetActive(true);
  engine.Frame();
  double start = engine.time();
  typed->GetComponent<TypeWritter>()->myText = "xyz";
  RunUntil(start, 0.21);
  EXPECT_EQ(LabelOf("Typed")->text, "ab");
  LabelOf("Typed")->text = "Go: ";
  RunUntil(start, 1.0);
  // "a" and "b" were typed before the label was rewritten, so only "c" is left. Each letter is
  // added to what the label holds at that moment.
  EXPECT_EQ(LabelOf("Typed")->text, "Go: c");
}

TEST_F(EffectsTest, TypeWritterPacesALetterOutsideTheBasicPlaneAsTwoUnits) {
  GameObject* typed = At("Typed");
  // The flag is one character but two UTF-16 units, so it takes two pauses: it appears whole at 0
  // s and "!" follows after 0.4 s instead of 0.2 s.
  typed->GetComponent<TypeWritter>()->myText = "\xF0\x9F\x8F\x81!";  // chequered flag, "!"
  typed->SetActive(true);
  engine.Frame();
  double start = engine.time();
  EXPECT_EQ(LabelOf("Typed")->text, "\xF0\x9F\x8F\x81");
  RunUntil(start, 0.21);
  EXPECT_EQ(LabelOf("Typed")->text, "\xF0\x9F\x8F\x81");
  RunUntil(start, 0.38);
  EXPECT_EQ(LabelOf("Typed")->text, "\xF0\x9F\x8F\x81");
  RunUntil(start, 0.44);
  EXPECT_EQ(LabelOf("Typed")->text, "\xF0\x9F\x8F\x81!");
}

// ---- clips

TEST_F(EffectsTest, AnimSpeed1PlaysItsClipAfterItsDelayEachTimeItIsShown) {
  GameObject* piece = At("Menu Piece");
  auto* animation = piece->GetComponent<Animation>();
  double start = engine.time();
  piece->SetActive(true);
  // The delay is 0.5 s; the checks at 0.45 and 0.55 s close in on it.
  RunUntil(start, 0.45);
  EXPECT_FALSE(animation->IsPlaying("Slide"));
  RunUntil(start, 0.55);
  EXPECT_TRUE(animation->IsPlaying("Slide"));
  // Hidden while the clip is playing, so the second showing must drop that run and start the delay
  // from zero.
  piece->SetActive(false);
  start = engine.time();
  piece->SetActive(true);
  RunUntil(start, 0.45);
  EXPECT_FALSE(animation->IsPlaying("Slide")) << "shown again, it waits its delay again";
}

// A 2 s clip at speed 1 runs back in 1 s; the object hides once 2 s have passed.
TEST_F(EffectsTest, AnimSpeed1RunsItsClipBackAtDoubleSpeedAndHidesAfterTheClipsLength) {
  GameObject* piece = At("Menu Piece");
  piece->SetActive(true);
  // Covers the 0.5 s delay and the whole 2 s clip, so the piece rests at the clip's end before it
  // is sent back.
  RunUntil(engine.time(), 3.0);
  auto* animation = piece->GetComponent<Animation>();
  double start = engine.time();
  piece->SendMessage(msg::ReverseAnim);
  EXPECT_FLOAT_EQ(animation->State("Slide")->speed, -2.0f);
  RunUntil(start, 0.5);
  // Half a second at speed -2 undoes one of the clip's two seconds, which leaves the piece
  // halfway, at 50. It moves about 100 units a second here, so the tolerance of 4 is worth 0.04 s
  // of frame timing.
  EXPECT_NEAR(piece->transform().localPosition.x, 50.0f, 4.0f);
  // The piece is back at its start after 1 s but stays shown: hiding waits for the clip's own
  // length, not for the faster run back.
  RunUntil(start, 1.1);
  EXPECT_NEAR(piece->transform().localPosition.x, 0.0f, 1e-3f);
  EXPECT_TRUE(piece->activeSelf());
  RunUntil(start, 1.95);
  EXPECT_TRUE(piece->activeSelf());
  RunUntil(start, 2.05);
  EXPECT_FALSE(piece->activeSelf());
}

TEST_F(EffectsTest, DownAnimSlidesTheBarDownAndGoUpBringsItBack) {
  GameObject* bar = At("Bottom Bar");
  auto* animation = bar->GetComponent<Animation>();
  bar->SendMessage(msg::GoDown);
  engine.RunFor(0.6);
  EXPECT_NEAR(bar->transform().localPosition.y, -80.0f, 1e-3f);
  bar->SendMessage(msg::GoUp);
  // The clip starts within the message, before any frame has run.
  EXPECT_TRUE(animation->IsPlaying("BottomBar"));
  engine.RunFor(0.6);
  EXPECT_NEAR(bar->transform().localPosition.y, 0.0f, 1e-3f);
}

// ---- the walking figure

TEST_F(EffectsTest, TRexWalksItsPathThenRoarsAndIdlesByTurns) {
  GameObject* walker = At("Walker");
  auto* path = walker->GetComponent<Animation>();
  auto* figure = At("Walker/Figure")->GetComponent<Animation>();
  auto* source = walker->GetComponent<AudioSource>();
  double start = engine.time();
  walker->SetActive(true);
  engine.Frame();
  EXPECT_TRUE(path->IsPlaying("Path"));
  EXPECT_TRUE(figure->IsPlaying("moveF"));
  EXPECT_EQ(figure->State("moveF")->wrapMode, WrapMode::Loop);
  RunUntil(start, 0.95);
  EXPECT_TRUE(Heard(source).empty());
  // The path covers 10 units in its one second, so 0.95 s puts the figure at about 9.5.
  EXPECT_NEAR(walker->transform().localPosition.z, 9.5f, 0.3f);
  // 1 s: the walk is over, the first roar.
  RunUntil(start, 1.05);
  EXPECT_EQ(Heard(source).size(), 1u);
  // 1.5 s: the idle clip, looping; 2 s: the roar again; 2.5 s: a random idle clip.
  RunUntil(start, 1.8);
  EXPECT_EQ(figure->State("Idle")->wrapMode, WrapMode::Loop);
  EXPECT_GT(figure->State("Idle")->weight(), 0.5f);
  RunUntil(start, 2.1);
  // The first roar was already taken by the reading above, so one sound here means one new roar.
  EXPECT_EQ(Heard(source).size(), 1u) << "the second roar";
  RunUntil(start, 2.7);
  EXPECT_GT(figure->State("Look")->weight(), 0.5f);
  // Look lasts 0.4 s: the next roar comes at 2.9 s, then another look, and so on.
  RunUntil(start, 3.0);
  EXPECT_EQ(Heard(source).size(), 1u);
  RunUntil(start, 5.7);
  // From 2.9 s on, a roar of 0.5 s and a look of 0.4 s make a turn of 0.9 s. The roars after 3.0 s
  // therefore fall at 3.8, 4.7 and 5.6 s, which makes three by 5.7 s.
  EXPECT_EQ(Heard(source).size(), 3u);
  EXPECT_EQ(Log::Count("has no receiver", since), 0u);
}

TEST_F(EffectsTest, TRexShownAgainStartsItsWalkFromTheBeginning) {
  GameObject* walker = At("Walker");
  walker->SetActive(true);
  engine.RunFor(3.0);
  walker->SetActive(false);
  // The result is dropped on purpose: reading it clears the roars of the first walk, so the last
  // check hears only the second.
  Heard(walker->GetComponent<AudioSource>());
  walker->SetActive(true);
  engine.RunFor(0.5);
  // Half of the one-second path again; a walk resumed from where it was hidden would be elsewhere.
  EXPECT_NEAR(walker->transform().localPosition.z, 5.0f, 0.4f);
  EXPECT_TRUE(Heard(walker->GetComponent<AudioSource>()).empty());
}

// A collider leaving the trigger raises "DoPunch"; the first frame in the hit lowers it.
TEST_F(EffectsTest, PunchRaisesItsFlagOnTheWayOutAndLowersItOnceTheHitPlays) {
  GameObject* puncher = At("Puncher");
  auto* punch = puncher->GetComponent<Punch>();
  auto* animator = puncher->GetComponent<Animator>();
  EXPECT_EQ(punch->anim, animator);
  EXPECT_EQ(punch->hitState, Animator::StringToHash("Base Layer.Hit"));
  engine.Frame();
  // Called by hand with the object's own collider, so the test needs no physics step to make
  // something leave the trigger.
  punch->OnTriggerExit(*puncher->GetComponent<BoxCollider>());
  EXPECT_TRUE(animator->GetBool("DoPunch"));
  engine.Frame();  // the machine goes into the hit after this frame's updates
  EXPECT_EQ(animator->currentStateFullPath(), "Base Layer.Hit");
  // The component's update ran before the machine changed state, so it has not seen the hit yet
  // and the flag is still up. The next frame's update lowers it.
  EXPECT_TRUE(animator->GetBool("DoPunch"));
  engine.Frame();
  EXPECT_FALSE(animator->GetBool("DoPunch"));
}

// ---- lights

TEST_F(EffectsTest, LightFlickerDrawsItsBrightnessAndWaitsWithinItsBounds) {
  auto* light = At("Lamp")->GetComponent<Light>();
  std::set<float> seen;
  int changes = 0;
  // No real brightness is negative, so the first reading counts as a change.
  float last = -1.0f;
  double start = engine.time();
  while (engine.time() < start + 3.0) {
    engine.Frame();
    // The lamp's built brightness is 2, and the draw scales it by 0.4 to 1.0, giving 0.8 to 2.0.
    EXPECT_GE(light->intensity, 2.0f * 0.4f - 1e-5f);
    EXPECT_LE(light->intensity, 2.0f * 1.0f + 1e-5f);
    if (light->intensity != last) ++changes;
    last = light->intensity;
    seen.insert(light->intensity);
  }
  // Waits of 0.06 to 0.1 s (the default bounds come the wrong way round): 30 to 50 draws in
  // 3 s, each kept to whole frames.
  EXPECT_GE(changes, 28);
  EXPECT_LE(changes, 51);
  // Many different values show that each draw comes from the whole range and not from a few fixed
  // steps.
  EXPECT_GT(seen.size(), 20u);
}

TEST_F(EffectsTest, LightFlickerSStaysBetweenItsBoundsAndFollowsThePlaceAndTime) {
  float low = 10.0f, high = 0.0f;
  // Sixteen places with 400 moments each, from 0 to about 5.2 s, sample the curve widely enough to
  // come near both of its ends.
  for (float x : {-50.0f, 0.0f, 3.0f, 17.5f})
    for (float y : {-2.0f, 0.0f, 1.0f, 9.0f})
      for (int i = 0; i < 400; ++i) {
        float v = LightFlickerS::IntensityAt(x, y, i * 0.013f);
        low = std::min(low, v);
        high = std::max(high, v);
      }
  EXPECT_GE(low, 1.5f);
  EXPECT_LE(high, 1.85f);
  // The bounds alone would also pass for a constant brightness; these two checks ask that the
  // curve nearly reaches each end.
  EXPECT_LT(low, 1.52f);
  EXPECT_GT(high, 1.83f);
  engine.RunFor(0.5);
  // The Breather stands at x 3, y 1 in the scene, so its light must equal the formula at that
  // place and the current time.
  EXPECT_FLOAT_EQ(At("Breather")->GetComponent<Light>()->intensity,
                  LightFlickerS::IntensityAt(3.0f, 1.0f, Time::time()));
}

// ---- mechanical pieces

TEST_F(EffectsTest, SpinnersTurnAtTheirRates) {
  engine.Frame();  // past the random start angle
  Quaternion spinStart = At("Spin")->transform().localRotation;
  Quaternion spinSStart = At("SpinS")->transform().localRotation;
  float turntableStart = At("Turntable")->transform().eulerAngles().y;
  double t0 = engine.time();
  engine.RunFor(1.0);
  // The run ends on a whole frame, so the expected turn uses the time that really passed instead
  // of exactly one second.
  float dt = static_cast<float>(engine.time() - t0);
  // Measures the angle of the rotation between two poses, whatever its axis, so the test need not
  // know which way a piece spins.
  auto turned = [](Quaternion from, Quaternion to) {
    return glm::degrees(glm::angle(glm::inverse(from) * to));
  };
  EXPECT_NEAR(turned(spinStart, At("Spin")->transform().localRotation), 90.0f * dt, 0.5f);
  EXPECT_NEAR(turned(spinSStart, At("SpinS")->transform().localRotation), 45.0f * dt, 0.5f);
  EXPECT_NEAR(At("Turntable")->transform().eulerAngles().y - turntableStart, 5.0f * dt, 0.05f);
  EXPECT_NEAR(At("Turntable")->transform().eulerAngles().x, 0.0f, 1e-3f);
}

TEST_F(EffectsTest, RotateStartsAtARandomAngleWithinOneSecondsTurn) {
  std::set<int> starts;
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(engine.LoadSceneNow("Effects"));
    engine.Frame();
    float yaw = At("Spin")->transform().eulerAngles().y;
    // By the time the yaw can be read, the first frame has already turned the piece on from its
    // random start, so the upper limit allows for that.
    float firstFrame = 90.0f * engine.deltaTime();
    EXPECT_LE(yaw, 90.0f + firstFrame + 0.01f);
    starts.insert(static_cast<int>(yaw));
  }
  // Six starts in the same whole degree out of 90 would be a chance of about one in six billion.
  EXPECT_GT(starts.size(), 1u);
}

TEST_F(EffectsTest, CarCamAroundSettlesLowAndCirclesItsCarAtThirtyDegreesASecond) {
  GameObject* cam = At("Orbit Camera");
  Vector3 car = At("Car")->transform().position();
  // Both the height and the place ease in, the place behind the height: give them time.
  engine.RunFor(20.0);
  auto bearing = [&] {
    Vector3 d = cam->transform().position() - car;
    // Zero along +z and growing towards +x, in degrees from -180 to 180.
    return glm::degrees(std::atan2(d.x, d.z));
  };
  Vector3 at = cam->transform().position();
  EXPECT_NEAR(at.y, 1.25f, 0.05f);
  EXPECT_NEAR(glm::length(Vector2(at.x - car.x, at.z - car.z)), 5.0f, 0.3f);
  Vector3 look = glm::normalize(car - at);
  // A dot product above 0.999 means the view is within about 2.6 degrees of the car.
  EXPECT_GT(glm::dot(cam->transform().forward(), look), 0.999f);
  float before = bearing();
  engine.RunFor(1.0);
  // Folds the difference into -180 to 180, since the bearing jumps there: from 170 to -160 the
  // plain difference is -330, which folds to the true 30.
  float turned = std::remainder(bearing() - before, 360.0f);
  EXPECT_NEAR(std::abs(turned), 30.0f, 1.5f);
}

TEST_F(EffectsTest, ScrollingMaterialsFollowTheirTimers) {
  engine.RunFor(1.0);
  // Counted from the scene's load and not from a mark, because the timers have been running since
  // then.
  float dt = static_cast<float>(engine.time());
  auto* scroller = At("Scroller")->GetComponent<SetScrollSpeed>();
  EXPECT_NEAR(scroller->timer, -0.5f * dt, 1e-4f);
  EXPECT_FLOAT_EQ(At("Scroller")->GetComponent<MeshRenderer>()->GetFloat("_EnvTimer"),
                  scroller->timer);
  auto* arrows = At("Arrows")->GetComponent<MeshRenderer>();
  // The y offset is set by hand to show that the scrolling writes x alone and carries y along
  // unchanged.
  arrows->SetTextureOffset("_MainTex", {arrows->GetTextureOffset("_MainTex").x, 0.25f});
  engine.RunFor(0.5);
  Vector2 offset = arrows->GetTextureOffset("_MainTex");
  // The offset is not wrapped into 0 to 1: after 1.5 s in all it stands at about -3.
  EXPECT_NEAR(offset.x, -2.0f * static_cast<float>(engine.time()), 0.05f);
  EXPECT_FLOAT_EQ(offset.y, 0.25f);
  // Arrows that do not run must not write the offset at all, not even as zero.
  EXPECT_FALSE(At("Idle Arrows")->GetComponent<MeshRenderer>()->HasProperty("_MainTex"));
}

TEST_F(EffectsTest, ChangeCubemapHandsItsPictureToTheMaterialWhenShown) {
  GameObject* chrome = At("Chrome");
  EXPECT_TRUE(chrome->GetComponent<MeshRenderer>()->GetTexture("_Cube").empty());
  chrome->SetActive(true);
  EXPECT_EQ(chrome->GetComponent<MeshRenderer>()->GetTexture("_Cube").id, "texture/sky");
}

TEST_F(EffectsTest, ResetChildClearsItsObjectAwayOnResetNow) {
  engine.FindPath("Roadblock")->SendMessage(msg::ResetNow);
  // The object is gone by the end of the next frame, and its child goes with it.
  engine.Frame();
  EXPECT_EQ(engine.FindPath("Roadblock"), nullptr);
  EXPECT_EQ(engine.FindPath("Roadblock/Cone"), nullptr);
}

TEST_F(EffectsTest, DebugInfoWritesTheWheelsStateEachFrame) {
  // The angle loses its fraction towards zero: 90.7 gives 90 where rounding would give 91, and
  // -45.2 gives -45 where rounding down would give -46.
  EXPECT_EQ(DebugInfo::Line(0.5f, 90.7f, true), "Input value: 0.5 Angle value: 90 Pressed: True");
  EXPECT_EQ(DebugInfo::Line(-0.25f, -45.2f, false),
            "Input value: -0.25 Angle value: -45 Pressed: False");
  auto* wheel = At("Wheel")->GetComponent<TouchSteeringWheel>();
  engine.Frame();
  EXPECT_EQ(LabelOf("DebugLine")->text, "Input value: 0 Angle value: 0 Pressed: False");
  (void)wheel;
}

// ---- debug overlays

TEST_F(EffectsTest, WaypointGizmosShowASphereAtEveryWaypointWithoutTouchingTheWaypoints) {
  GameObject* container = At("WayPoint Container");
  auto* gizmos = container->GetComponent<DrawWaypointGizmos_Script>();
  engine.Frame();
  EXPECT_EQ(gizmos->gizmos, nullptr) << "hidden until asked for";
  // A press, a frame and a release make one switch; without the release the second press below
  // would not count as a new one.
  engine.input().SetKey("F3", true);
  engine.Frame();
  engine.input().SetKey("F3", false);
  engine.Frame();
  ASSERT_TRUE(gizmos->visible);
  ASSERT_NE(gizmos->gizmos, nullptr);
  std::vector<Vector3> want = {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {15, 0, 10}};
  const auto& markers = gizmos->gizmos->children();
  ASSERT_EQ(markers.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(markers[i]->transform().position(), want[i]) << i;
    EXPECT_NE(markers[i]->GetComponent<MeshRenderer>(), nullptr);
  }
  // The markers hang under an object of their own, so the container still has its two children and
  // W1 its one. Markers placed among the waypoints would be taken for waypoints.
  EXPECT_EQ(container->children().size(), 2u);
  EXPECT_EQ(container->FindChild("W1")->children().size(), 1u);
  engine.input().SetKey("F3", true);
  engine.Frame();
  // Switching off hides the markers but keeps them.
  EXPECT_FALSE(gizmos->gizmos->activeSelf());
}

TEST_F(EffectsTest, CaptureNormalsSwitchesItsCamerasNormalsViewByKeyOrField) {
  auto* camera = At("Viewer")->GetComponent<Camera>();
  auto* capture = At("Viewer")->GetComponent<CaptureNormals>();
  engine.Frame();
  EXPECT_FALSE(camera->showNormals);
  engine.input().SetKey("F4", true);
  engine.Frame();
  EXPECT_TRUE(camera->showNormals);
  EXPECT_FALSE(capture->mat.empty());
  // F4 is still held down here, so this also shows that a held key does not switch the view back
  // on in the next frame.
  capture->visible = false;
  engine.Frame();
  EXPECT_FALSE(camera->showNormals);
}

// ---- dragging the disc

class DiscTest : public test_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine.SetSceneSource(&loader);
    // Fixes the middle of the screen at (640, 400), the point the disc test measures from.
    engine.SetScreenSize(1280, 800);
    PhysicsWorld::Install(engine);
    std::string error;
    ASSERT_TRUE(engine.LoadSceneNow("DiscStage", &error)) << error;
    engine.Frame();
  }
  // Holds the pointer at a screen point (top left origin) for one frame.
  void Hold(float x, float y) {
    engine.input().SetPointer({x, y}, true);
    engine.Frame();
  }
  // Euler angles may come back as 270 for -90, so the tests compare turns through std::remainder.
  float DiscYaw() { return engine.FindPath("Disc")->transform().eulerAngles().y; }

  SceneLoader loader{{CW_TEST_FIXTURES "/effects"}};
  Engine engine;
};

// The camera looks straight down from 10 m: 70 pixels a metre about the middle of the screen.
TEST_F(DiscTest, APressOverNothingTakesItsOffsetsOnTheFirstFrameThatMeetsTheDisc) {
  Hold(10, 10);  // beside the disc: nothing under the pointer
  auto* script = engine.FindPath("Dragger")->GetComponent<Script>();
  // The button is down, but the drag has not begun: it starts when the pointer first meets the
  // disc.
  EXPECT_TRUE(script->mouseIsUp);
  Hold(640 + 140, 400);  // onto the disc, 2 m to its right
  EXPECT_FALSE(script->mouseIsUp);
  // The grip's offset is the pointer's bearing less the disc's yaw: 90 to the right, less 0. Later
  // turns are measured from it, which is why the disc stays still on this frame.
  EXPECT_NEAR(script->dummyOffset, 90.0f, 1.0f);
  EXPECT_NEAR(DiscYaw(), 0.0f, 1e-3f) << "the disc does not jump";
  Hold(640, 400 - 140);  // a quarter turn back round, 2 m ahead
  // Straight ahead is bearing 0, and 0 less the offset of 90 gives -90.
  EXPECT_NEAR(std::remainder(DiscYaw() - (-90.0f), 360.0f), 0.0f, 1.5f);
  // Released at the point where it was last held, so letting go adds no turn.
  engine.input().SetPointer({640, 260}, false);
  engine.Frame();
  EXPECT_TRUE(script->mouseIsUp);
  // A new press starts from where the disc was left.
  Hold(640 + 140, 400);
  Hold(640, 400 + 140);
  // The new grip at bearing 90 keeps the yaw of -90, and moving down to bearing 180 adds a quarter
  // turn, which brings the disc back to 0.
  EXPECT_NEAR(std::remainder(DiscYaw() - (-90.0f + 90.0f), 360.0f), 0.0f, 1.5f);
}

}  // namespace
}  // namespace cw
