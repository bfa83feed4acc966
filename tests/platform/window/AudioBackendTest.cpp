#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/Log.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/Synth.h"
#include "platform/components/AudioClips.h"
#include "platform/components/AudioSource.h"

namespace cw {
namespace {

// OpenAL Soft's null output: every call works and sources play in real time, unheard.
class AudioBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("ALSOFT_DRIVERS", "null", 0);
    RegisterEngineComponents();
    engine_ = std::make_unique<Engine>();
    audio_ = AudioBackend::Open();
    ASSERT_FALSE(audio_->silent()) << "the null output did not open";
  }

  void TearDown() override {
    AudioSource::SetGlobalPause(false);
    audio_.reset();
    engine_.reset();
  }

  AudioSource* Source(const std::string& clip, bool loop = false) {
    auto* s = engine_->CreateObject("Speaker")->AddComponent<AudioSource>();
    s->clip = Asset{clip};
    s->loop = loop;
    return s;
  }

  void Frame() {
    engine_->Frame();
    audio_->Sync(*engine_);
  }

  std::unique_ptr<Engine> engine_;
  std::unique_ptr<AudioBackend> audio_;
};

TEST_F(AudioBackendTest, OneShotsPlayBesideTheClipWithoutCuttingIt) {
  AudioSource* engineSound = Source("audio/engine", true);
  engineSound->Play();
  Frame();
  engineSound->PlayOneShot(Asset{"audio/final-lap"});
  engineSound->PlayOneShot(Asset{"audio/final-lap"}, 0.5f);
  Frame();
  AudioBackend::Voice v = audio_->VoiceOf(*engineSound);
  EXPECT_TRUE(v.playing);
  EXPECT_EQ(v.clip, "audio/engine");
  EXPECT_EQ(audio_->stats().oneShotsPlaying, 2);
  EXPECT_EQ(audio_->stats().oneShotsStarted, 2);
}

TEST_F(AudioBackendTest, OneShotsPastTheLimitCutTheOldest) {
  audio_ = AudioBackend::Open({"", 2});
  AudioSource* s = Source("audio/click");
  for (int i = 0; i < 3; ++i) s->PlayOneShot(Asset{"audio/race-music"});
  Frame();
  EXPECT_EQ(audio_->stats().oneShotsPlaying, 2);
  EXPECT_EQ(audio_->stats().oneShotsStarted, 3);
}

// What the source says is what its AL source does, including the values OpenAL would
// refuse (a pitch of 0 or below).
TEST_F(AudioBackendTest, VolumePitchMuteAndLoopFollowTheSource) {
  struct Case {
    const char* name;
    float volume, pitch;
    bool mute, loop;
    float gain, alPitch;
  };
  const Case cases[] = {
      {"plain", 1, 1, false, true, 1, 1},
      {"quieter and higher", 0.25f, 1.8f, false, true, 0.25f, 1.8f},
      {"muted keeps its volume", 0.7f, 1, true, false, 0, 1},
      {"stalled engine", 1, 0, false, true, 1, 0.01f},
      {"backwards pitch", 1, -2, false, true, 1, 0.01f},
  };
  AudioSource* s = Source("audio/engine", true);
  s->Play();
  for (const Case& c : cases) {
    s->volume = c.volume;
    s->pitch = c.pitch;
    s->mute = c.mute;
    s->loop = c.loop;
    Frame();
    AudioBackend::Voice v = audio_->VoiceOf(*s);
    EXPECT_NEAR(v.gain, c.gain, 1e-4f) << c.name;
    EXPECT_NEAR(v.pitch, c.alPitch, 1e-4f) << c.name;
    EXPECT_EQ(v.looping, c.loop) << c.name;
  }
}

TEST_F(AudioBackendTest, PauseAndTheGlobalPauseHoldTheSound) {
  AudioSource* s = Source("audio/menu-music", true);
  s->Play();
  Frame();
  ASSERT_TRUE(audio_->VoiceOf(*s).playing);

  s->Pause();
  Frame();
  EXPECT_TRUE(audio_->VoiceOf(*s).paused);
  s->UnPause();
  Frame();
  EXPECT_TRUE(audio_->VoiceOf(*s).playing);

  AudioSource::SetGlobalPause(true);
  Frame();
  EXPECT_TRUE(audio_->VoiceOf(*s).paused);
  EXPECT_EQ(audio_->stats().listenerGain, 0.0f);
  EXPECT_TRUE(s->isPlaying()) << "the global pause must not change the source's own state";
  AudioSource::SetGlobalPause(false);
  Frame();
  EXPECT_TRUE(audio_->VoiceOf(*s).playing);
  EXPECT_EQ(audio_->stats().listenerGain, 1.0f);
}

TEST_F(AudioBackendTest, ASourceThatGoesAwayFallsSilent) {
  AudioSource* kept = Source("audio/race-music", true);
  AudioSource* hidden = Source("audio/race-music", true);
  AudioSource* destroyed = Source("audio/race-music", true);
  for (AudioSource* s : {kept, hidden, destroyed}) s->Play();
  Frame();
  ASSERT_EQ(audio_->stats().voices, 3);
  hidden->gameObject()->SetActive(false);
  Destroy(destroyed->gameObject());
  Frame();
  Frame();
  EXPECT_EQ(audio_->stats().voices, 1);
  EXPECT_TRUE(audio_->VoiceOf(*kept).playing);
  EXPECT_FALSE(audio_->VoiceOf(*hidden).exists);
}

TEST_F(AudioBackendTest, ClipsTellTheSourcesHowLongTheyLast) {
  AudioClips::Forget(Asset{"audio/click"});
  AudioSource* s = Source("audio/click");
  s->Play();
  Frame();
  EXPECT_NEAR(AudioClips::Length(Asset{"audio/click"}), SynthesizeClip("audio/click").seconds(),
              1e-4f);
}

TEST(AudioSilentTest, WithoutADeviceEverythingKeepsWorking) {
  RegisterEngineComponents();
  Engine engine;
  std::size_t since = Log::NextLineNumber();
  auto audio = AudioBackend::Open({"no such device", 16});
  EXPECT_TRUE(audio->silent());
  EXPECT_EQ(Log::Count("plays silently", since), 1u);
  auto* s = engine.CreateObject("Speaker")->AddComponent<AudioSource>();
  s->clip = Asset{"audio/engine"};
  s->loop = true;
  s->Play();
  s->PlayOneShot(Asset{"audio/click"});
  for (int i = 0; i < 3; ++i) {
    engine.Frame();
    audio->Sync(engine);
  }
  EXPECT_TRUE(s->isPlaying());
  EXPECT_TRUE(audio->VoiceOf(*s).exists);
  EXPECT_FALSE(audio->VoiceOf(*s).playing);
  EXPECT_EQ(audio->stats().oneShotsStarted, 1);
}

TEST(AudioSilentTest, AnUnknownClipIsReportedOnceAndStaysSilent) {
  RegisterEngineComponents();
  Engine engine;
  auto audio = AudioBackend::Open({"no such device", 16});
  std::size_t since = Log::NextLineNumber();
  auto* s = engine.CreateObject("Speaker")->AddComponent<AudioSource>();
  s->clip = Asset{"audio/no-such-sound"};
  s->Play();
  for (int i = 0; i < 3; ++i) {
    s->PlayOneShot(Asset{"audio/no-such-sound"});
    engine.Frame();
    audio->Sync(engine);
  }
  EXPECT_EQ(Log::Count("no-such-sound", since), 1u);
}

// Made sounds: loud enough to hear, never clipped, loops that wrap without a click and
// one-shots that end in silence rather than a cut.
TEST(SynthTest, EveryClipIsCleanAtItsEdges) {
  for (const std::string& name : ClipNames()) {
    bool known = false;
    ClipData c = SynthesizeClip("audio/" + name, &known);
    ASSERT_TRUE(known) << name;
    ASSERT_GT(c.samples.size(), 100u) << name;
    int peak = 0, step = 0;
    for (std::size_t i = 0; i < c.samples.size(); ++i) {
      peak = std::max(peak, std::abs(static_cast<int>(c.samples[i])));
      if (i > 0) step = std::max(step, std::abs(c.samples[i] - c.samples[i - 1]));
    }
    EXPECT_GT(peak, 8000) << name << " is too quiet";
    EXPECT_LT(peak, 32767) << name << " is clipped";
    int wrap = std::abs(c.samples.front() - c.samples.back());
    if (c.seamless) {
      EXPECT_LE(wrap, step) << name << " jumps where the loop wraps";
    } else {
      EXPECT_LT(std::abs(c.samples.back()), 330) << name << " is cut off while sounding";
    }
  }
}

TEST(SynthTest, UnknownNamesAreSilence) {
  bool known = true;
  ClipData c = SynthesizeClip("audio/no-such-sound", &known);
  EXPECT_FALSE(known);
  for (std::int16_t v : c.samples) ASSERT_EQ(v, 0);
  EXPECT_TRUE(SynthesizeClip("audio/engine").seamless);
}

}  // namespace
}  // namespace cw
