/*
 * Records the input a scripted engine run delivers, plays it into a second engine and expects a
 * component there to see exactly the same values. A component notes input and clock on each
 * update, and those notes from both runs are compared. The recorder lives outside the first
 * engine's block, so its frames can feed the player after that engine is gone. The other tests
 * cover dropping a frame, the recorder's limit, and putting back the clock and the random
 * generator.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Random.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/input/InputPlayer.h"
#include "platform/input/InputRecorder.h"

namespace cw {
namespace {

// What a game component saw each frame: enough of the input and the clock to tell two runs
// apart.
struct Seen {
  bool upHeld, upPressed, upReleased, pointerDown;
  float horizontal;
  Vector2 pointer;
  std::string typed;
  float frameDelta;
  double clock;
  // Compares the floats and doubles exactly, with no tolerance, so a replayed clock that drifts in
  // its last bit already counts as different.
  bool operator==(const Seen&) const = default;
};

class Watcher : public Component {
 public:
  std::vector<Seen> seen;
  // Appends one entry per call, so comparing two whole vectors also catches an update that is
  // missing or extra.
  void Update() override {
    Input& in = gameObject()->engine()->input();
    seen.push_back({in.GetKey("Up"), in.GetKeyDown("Up"), in.GetKeyUp("Up"), in.GetMouseButton(0),
                    in.GetAxis("Horizontal"), in.pointerPosition(), in.inputString(),
                    Time::unscaledDeltaTime(), gameObject()->engine()->time()});
  }
  static void Reflect(TypeBuilder<Watcher>&) {}
};

// The same events at the same frames, whatever feeds them.
void Feed(Engine& engine, int frame) {
  Input& in = engine.input();
  if (frame == 1) in.SetKey("Up", true);
  if (frame == 2) in.SetAxis("Horizontal", -0.5f);
  if (frame == 3) in.SetPointer({40, 60}, true);
  if (frame == 4) in.TypeText("go");
  if (frame == 5) in.SetPointer({48, 61}, false);
  if (frame == 6) in.SetKey("Up", false);
  if (frame == 7) in.ReleaseAxis("Horizontal");
}

// Uneven on purpose for the comparison: the replay is driven at a steady 1/60, so equal deltas can
// only come from the recorded times. Nine frames, 0 to 8, leave the first and last without an
// event from Feed.
const std::vector<double> kFrameTimes = {0.016, 0.021, 0.013, 0.05, 0.016, 0.017, 0.4, 0.016, 0.02};

class InputReplayTest : public ::testing::Test {
 protected:
  // googletest runs this once, before the suite's first test, so Watcher is registered a single
  // time for all of them.
  static void SetUpTestSuite() { TypeRegistry::Add<Watcher>("InputReplayWatcher"); }
};

TEST_F(InputReplayTest, APlayedRecordingFeedsTheGameWhatTheRecordedFramesDelivered) {
  InputRecorder recorder(1000);
  std::vector<Seen> original;
  {
    Engine engine;
    Watcher* watcher = engine.CreateObject("w")->AddComponent<Watcher>();
    recorder.Start(engine);
    for (std::size_t f = 0; f < kFrameTimes.size(); ++f) {
      // Events go in before the frame runs, so those for index f belong to the frame timed by
      // kFrameTimes[f].
      Feed(engine, static_cast<int>(f));
      engine.Frame(kFrameTimes[f]);
    }
    recorder.Stop();
    original = watcher->seen;
  }
  ASSERT_EQ(recorder.frames().size(), kFrameTimes.size());

  Engine engine;
  Watcher* watcher = engine.CreateObject("w")->AddComponent<Watcher>();
  InputPlayer player(recorder.frames());
  player.Start(engine);
  // The player's own keys meanwhile and a steady 1/60 s reach the game not at all.
  engine.input().SetKey("Down", true);
  for (std::size_t f = 0; f < kFrameTimes.size(); ++f) {
    // The recording holds Up in frames 1 to 5 and lets go at 6. This real press is never released
    // during playback, so if it leaked through, Up would still read as held in frames 6 to 8.
    if (f == 2) engine.input().SetKey("Up", true);
    engine.Frame(1.0 / 60.0);
    EXPECT_TRUE(player.live().held.count("Down")) << f;
  }
  EXPECT_TRUE(watcher->seen == original);
  EXPECT_EQ(player.played(), kFrameTimes.size());

  // Past the last frame the game reads the real keys again: Down held since the start, Up
  // since the third frame; nothing replayed is still held.
  engine.Frame(1.0 / 60.0);
  // Playback is over only once a frame beyond the recorded nine has been asked for, which is why
  // the tenth call comes before this check.
  EXPECT_FALSE(player.playing());
  EXPECT_EQ(engine.frameTap(), nullptr);
  EXPECT_TRUE(engine.input().GetKey("Down"));
  EXPECT_TRUE(engine.input().GetKey("Up"));
  EXPECT_EQ(engine.input().GetAxis("Horizontal"), 0.0f);
  engine.input().SetKey("Up", false);
  engine.Frame(1.0 / 60.0);
  EXPECT_TRUE(engine.input().GetKeyUp("Up"));
}

TEST_F(InputReplayTest, TheRecordingEndsBeforeTheFrameThatEndedItAndKeepsToItsLimit) {
  Engine engine;
  InputRecorder recorder(3);
  recorder.Start(engine);
  engine.input().SetKey("Space", true);
  engine.Frame();
  engine.Frame();
  // Two frames have run and one is taken back. The one that stays carries the press of Space,
  // which was set before the first frame.
  recorder.DropCurrentFrame();
  recorder.Stop();
  ASSERT_EQ(recorder.frames().size(), 1u);
  EXPECT_TRUE(recorder.frames()[0].pressed.count("Space"));
  EXPECT_EQ(engine.frameTap(), nullptr);

  recorder.Start(engine);
  // Ten frames against a limit of 3: the count stops at 3 while the engine runs on.
  for (int i = 0; i < 10; ++i) engine.Frame();
  EXPECT_EQ(recorder.frames().size(), 3u);
}

TEST_F(InputReplayTest, TheClockAndTheGeneratorGoBackToWhereTheyStood) {
  Engine engine;
  engine.RunFrames(7);
  engine.SetTimeScale(0.5f);
  engine.Frame(0.013);
  Engine::ClockState then = engine.clockState();
  Random::InitState(99);
  // Moves the generator off its seed, so the saved state is one that seeding with 99 again would
  // not reproduce.
  Random::Range(0, 10);
  std::string state = Random::SaveState();
  std::vector<int> draws;
  for (int i = 0; i < 5; ++i) draws.push_back(Random::Range(0, 1000000));
  // Moves the clock on, and the next line changes its scale, so the restore has a real difference
  // to undo in both.
  engine.RunFrames(30);
  engine.SetTimeScale(1.0f);

  engine.RestoreClock(then);
  EXPECT_EQ(engine.clockState(), then);
  EXPECT_EQ(engine.timeScale(), 0.5f);
  ASSERT_TRUE(Random::LoadState(state));
  for (int expected : draws) EXPECT_EQ(Random::Range(0, 1000000), expected);

  // Text that is no generator state leaves the generator alone.
  std::string before = Random::SaveState();
  // Starts with a valid number, so a loader that stored values while still parsing would already
  // have changed the generator.
  EXPECT_FALSE(Random::LoadState("12 not a state"));
  EXPECT_FALSE(Random::LoadState(""));
  EXPECT_EQ(Random::SaveState(), before);
}

}  // namespace
}  // namespace cw
