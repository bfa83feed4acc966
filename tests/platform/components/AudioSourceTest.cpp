/*
 * Drives audio playback one engine frame at a time and checks the position, state and volume that
 * a source reports. Expected positions are frame counts times a sixtieth of a second, so the
 * engine's default step has to match that figure. The fixture gives one clip a length of two
 * seconds and leaves the other undescribed, and its helper configures a source before the source
 * goes live. Clip lengths, the global pause and the muted groups are shared by the whole process,
 * which is why each test ends by resetting them.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/components/AudioClips.h"
#include "platform/components/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineComponents.h"

namespace cw {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineComponents();
    // Two seconds are 120 frames at pitch 1, which the end and wrap-around cases count on. The
    // horn gets no length here, so it reports the default.
    AudioClips::SetLength(kEngine, 2.0f);
  }
  void TearDown() override {
    // Both are process-wide: a failed test must not leave the next one paused.
    AudioSource::SetGlobalPause(false);
    AudioSource::mutedGroups = {};
    AudioClips::Clear();
  }

  AudioSource* Make(const Asset& clip, bool playOnAwake = false) {
    GameObject* o = engine.CreateObject("Car");
    // The component is added while its object is inactive, so clip and playOnAwake are already set
    // when the activation below may start it. A source made with playOnAwake is expected to be
    // playing as soon as this returns.
    o->SetActive(false);
    auto* source = o->AddComponent<AudioSource>();
    source->clip = clip;
    source->playOnAwake = playOnAwake;
    o->SetActive(true);
    return source;
  }

  const Asset kEngine{"audio/engine"};
  const Asset kHorn{"audio/horn"};
  Engine engine;
};

TEST_F(AudioSourceTest, PlaybackAdvancesWithPitchAndStopsAtTheClipsEnd) {
  AudioSource* source = Make(kEngine);
  source->pitch = 2.0f;
  source->Play();
  engine.RunFrames(30);
  EXPECT_TRUE(source->isPlaying());
  // 30 frames are half a second of real time, and pitch 2 doubles that to 1.0 s of the clip.
  EXPECT_NEAR(source->time(), 30 * kFrame * 2.0, 1e-4);
  // At pitch 2 the clip ends after 60 frames. Running 61 in total puts the end clearly behind, so
  // rounding in the summed steps cannot decide the result.
  engine.RunFrames(31);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceTest, ALoopingClipWrapsAround) {
  AudioSource* source = Make(kEngine);
  source->loop = true;
  source->Play();
  engine.RunFrames(150);  // 2.5 s of a 2 s clip
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.5, 1e-3);
}

TEST_F(AudioSourceTest, AClipNobodyDescribedLastsOneSecond) {
  AudioSource* source = Make(Asset{"audio/unknown"});
  source->Play();
  // 59 frames are 0.983 s and the two after them make 1.017 s, so the checks straddle the
  // one-second end without landing on it.
  engine.RunFrames(59);
  EXPECT_TRUE(source->isPlaying());
  engine.RunFrames(2);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheClipWithoutCuttingIt) {
  AudioSource* source = Make(kEngine);
  source->Play();
  engine.RunFrames(6);
  float before = source->time();
  source->PlayOneShot(kHorn, 0.5f);
  source->PlayOneShot(kHorn);
  engine.Frame();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_GT(source->time(), before);
  // Each reader owns a cursor. A call returns the one-shots logged since that cursor and moves it
  // on, so a repeated call with the same one comes back empty.
  std::uint64_t backend = 0, driver = 0;
  EXPECT_EQ(source->OneShotsSince(&backend), (std::vector<OneShot>{{kHorn, 0.5f}, {kHorn, 1.0f}}));
  EXPECT_TRUE(source->OneShotsSince(&backend).empty());
  // A second reader still sees them all; a later one-shot reaches both.
  EXPECT_EQ(source->OneShotsSince(&driver).size(), 2u);
  source->PlayOneShot(kHorn, 0.25f);
  EXPECT_EQ(source->OneShotsSince(&backend), (std::vector<OneShot>{{kHorn, 0.25f}}));
  EXPECT_EQ(source->OneShotsSince(&driver), (std::vector<OneShot>{{kHorn, 0.25f}}));
}

TEST_F(AudioSourceTest, AnUnreadOneShotLogKeepsOnlyTheLatest) {
  AudioSource* source = Make(kEngine);
  // The volume scale doubles as a serial number. Five more than the limit are logged, so numbers 0
  // to 4 are dropped, the oldest left is 5 and the newest is the limit plus 4. A cursor at zero
  // still gets whatever remains.
  for (std::size_t i = 0; i < AudioSource::kOneShotLogLimit + 5; ++i)
    source->PlayOneShot(kHorn, static_cast<float>(i));
  std::uint64_t cursor = 0;
  std::vector<OneShot> log = source->OneShotsSince(&cursor);
  ASSERT_EQ(log.size(), AudioSource::kOneShotLogLimit);
  EXPECT_EQ(log.front().volumeScale, 5.0f);
  EXPECT_EQ(log.back().volumeScale, static_cast<float>(AudioSource::kOneShotLogLimit + 4));
}

TEST_F(AudioSourceTest, AOneShotWithoutAClipIsAnError) {
  AudioSource* source = Make(kEngine);
  std::size_t mark = Log::NextLineNumber();
  source->PlayOneShot(Asset{});
  EXPECT_EQ(Log::Count("PlayOneShot", mark), 1u);
  std::uint64_t cursor = 0;
  EXPECT_TRUE(source->OneShotsSince(&cursor).empty());
}

TEST_F(AudioSourceTest, GlobalPauseHoldsThePositionButNotTheState) {
  AudioSource* source = Make(kEngine);
  source->Play();
  engine.RunFrames(12);
  float held = source->time();
  AudioSource::SetGlobalPause(true);
  // Ten seconds, five times the clip's length, so any time leaking through the pause would show.
  engine.RunFrames(600);
  EXPECT_EQ(source->time(), held);
  EXPECT_TRUE(source->isPlaying());
  AudioSource::SetGlobalPause(false);
  engine.Frame();
  // Paused time is not made up afterwards: the first frame after the release moves the position by
  // a single frame.
  EXPECT_NEAR(source->time(), held + kFrame, 1e-5);
}

TEST_F(AudioSourceTest, PauseResumesWherePlayRestarts) {
  AudioSource* source = Make(kEngine);
  source->Play();
  engine.RunFrames(30);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(source->isPaused());
  engine.RunFrames(30);
  source->UnPause();
  // The 30 frames spent paused add nothing, so the position is still 30 / 60 = 0.5 s.
  EXPECT_NEAR(source->time(), 0.5, 1e-4);
  source->Play();
  EXPECT_EQ(source->time(), 0.0f);
  // Pausing what is not playing leaves nothing to resume.
  source->Stop();
  source->Pause();
  source->UnPause();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, TheGameClockDoesNotSlowTheSound) {
  AudioSource* source = Make(kEngine);
  source->Play();
  engine.SetTimeScale(0.0f);
  engine.RunFrames(30);
  // With a time scale of zero the game clock stands still, yet 30 frames move the sound by 0.5 s:
  // playback goes by unscaled frame time.
  EXPECT_NEAR(source->time(), 0.5, 1e-4);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWithTheObjectAndStopsWithIt) {
  AudioSource* source = Make(kEngine, true);
  EXPECT_TRUE(source->isPlaying());
  source->gameObject()->SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  // Every activation starts playback anew, not just the first one, and it starts from zero rather
  // than from where the sound was cut off.
  source->gameObject()->SetActive(true);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);
  // A source with nothing to play stays quiet rather than complaining at every activation.
  std::size_t mark = Log::NextLineNumber();
  AudioSource* empty = Make(Asset{}, true);
  EXPECT_FALSE(empty->isPlaying());
  EXPECT_TRUE(Log::Since(mark).empty());
}

TEST_F(AudioSourceTest, ClipLengthsThatWouldBreakPlaybackAreRefused) {
  // NaN is listed because it fails every ordered comparison: a check that only refused lengths at
  // or below zero would let it in.
  const float bad[] = {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()};
  for (float seconds : bad) {
    SCOPED_TRACE(seconds);
    EXPECT_FALSE(AudioClips::SetLength(kHorn, seconds));
    EXPECT_EQ(AudioClips::Length(kHorn), AudioClips::kDefaultLength);
  }
}

// A muted group silences its sources, one-shots included, without touching their own volume
// or mute, and without stopping them: unmuted, they are heard where they have got to.
TEST_F(AudioSourceTest, AMutedGroupIsHeardAtNothingWhileItsSourcesPlayOn) {
  AudioSource* music = Make(kEngine, true);
  music->group = "music";
  music->volume = 0.8f;
  AudioSource* click = Make(kEngine);
  EXPECT_EQ(click->group, "effects") << "the default group";
  AudioSource::SetGroupMuted("music", true);
  // Muting twice must leave one entry, so that the single unmute further down is enough to bring
  // the group back.
  AudioSource::SetGroupMuted("music", true);
  EXPECT_EQ(AudioSource::mutedGroups.get(), std::vector<std::string>{"music"});
  engine.RunFrames(30);
  EXPECT_TRUE(music->isPlaying());
  // 30 frames put the music near 0.5 s, which shows that it advanced while muted.
  EXPECT_GT(music->time(), 0.4f);
  EXPECT_EQ(music->audibleVolume(), 0.0f);
  EXPECT_FLOAT_EQ(music->volume, 0.8f);
  EXPECT_FALSE(music->mute);
  EXPECT_FLOAT_EQ(click->audibleVolume(), 1.0f) << "another group is not touched";
  AudioSource::SetGroupMuted("music", false);
  EXPECT_FLOAT_EQ(music->audibleVolume(), 0.8f);
  music->mute = true;
  EXPECT_EQ(music->audibleVolume(), 0.0f) << "the source's own mute still counts";
}

}  // namespace
}  // namespace cw
