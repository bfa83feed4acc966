/*
 * Drives AudioSource components through engine frames and checks the voices, one-shot counts and
 * gains that the audio backend reports for them. Requests made on a source reach the backend when
 * Sync runs after the engine frame, so expectations are read after that step. The fixture uses a
 * null output, while the silent tests name a device that cannot open and expect the sources to
 * carry on regardless. The last tests need no backend and check clip synthesis directly. Clip
 * recipes and the global pause are shared between tests, not held by an engine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/Synth.h"
#include "platform/base/Log.h"
#include "platform/components/AudioClips.h"
#include "platform/components/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineComponents.h"

namespace cw {
namespace {

// The engine knows no clip of its own; these stand in for a game's: a loop, a blip, a tune and
// a long piece of music.
void RegisterTestClips() {
  using namespace synth;
  // Recipes are registered by bare name but requested with the "audio/" prefix. One second at 40
  // Hz is exactly 40 cycles, so the end of the buffer meets its start without a jump.
  RegisterClip("test-loop", [] {
    Buffer b = Silence(1.0);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = std::sin(kTau * 40.0 * i / kRate);
    return Finish(b, true, 0.7);
  });
  RegisterClip("test-blip", [] {
    Buffer b = Silence(0.06);
    Note(b, 0.0, 0.06, 1800.0, 1.0, Sine, 0.0005, 0.01);
    return Finish(b, false, 0.6);
  });
  RegisterClip("test-tune", [] {
    Buffer b = Silence(1.7);
    for (int i = 0; i < 4; ++i) Note(b, i * 0.4, 0.4, Midi(79 + 3 * i), 0.7, Triangle);
    return Finish(b, false);
  });
  // The last of the 16 notes starts at 7.5 s and ends at 7.95 s, inside the buffer. Eight seconds
  // also outlasts the few frames a test runs, so the clip is still sounding when it is checked.
  RegisterClip("test-music", [] {
    Buffer b = Silence(8.0);
    for (int i = 0; i < 16; ++i) Note(b, i * 0.5, 0.45, Midi(57 + (i % 4) * 2), 0.3, SoftSquare);
    return Finish(b, true, 0.6);
  });
}

// OpenAL Soft's null output: every call works and sources play in real time, unheard.
class AudioBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The final 0 keeps a driver already chosen in the environment. The variable has to be set
    // before the backend opens, because OpenAL Soft reads it when it initialises.
    setenv("ALSOFT_DRIVERS", "null", 0);
    RegisterEngineComponents();
    RegisterTestClips();
    engine_ = std::make_unique<Engine>();
    audio_ = AudioBackend::Open();
    ASSERT_FALSE(audio_->silent()) << "the null output did not open";
  }

  void TearDown() override {
    // The pause is static and would otherwise carry over into the next test if this one stopped
    // early.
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
    // The engine goes first, so Sync sees the state this frame left behind.
    engine_->Frame();
    audio_->Sync(*engine_);
  }

  std::unique_ptr<Engine> engine_;
  std::unique_ptr<AudioBackend> audio_;
};

TEST_F(AudioBackendTest, OneShotsPlayBesideTheClipWithoutCuttingIt) {
  AudioSource* engineSound = Source("audio/test-loop", true);
  engineSound->Play();
  Frame();
  engineSound->PlayOneShot(Asset{"audio/test-tune"});
  engineSound->PlayOneShot(Asset{"audio/test-tune"}, 0.5f);
  Frame();
  // VoiceOf describes the source's own clip; one-shots show up only in the stats. The tune lasts
  // 1.7 s and the null output runs in real time, so both are still playing here.
  AudioBackend::Voice v = audio_->VoiceOf(*engineSound);
  EXPECT_TRUE(v.playing);
  EXPECT_EQ(v.clip, "audio/test-loop");
  EXPECT_EQ(audio_->stats().oneShotsPlaying, 2);
  EXPECT_EQ(audio_->stats().oneShotsStarted, 2);
}

TEST_F(AudioBackendTest, OneShotsPastTheLimitCutTheOldest) {
  // Replaces the fixture's backend with one that allows two one-shots. The source's own clip is
  // never played, so three requests give three started and two still playing.
  audio_ = AudioBackend::Open({"", 2});
  AudioSource* s = Source("audio/test-blip");
  for (int i = 0; i < 3; ++i) s->PlayOneShot(Asset{"audio/test-music"});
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
    // What the AL source should report, as opposed to the settings above. Mute turns a volume of
    // 0.7 into a gain of 0, and pitches of 0 and -2 both end at 0.01.
    float gain, alPitch;
  };
  const Case cases[] = {
      {"plain", 1, 1, false, true, 1, 1},
      {"quieter and higher", 0.25f, 1.8f, false, true, 0.25f, 1.8f},
      {"muted keeps its volume", 0.7f, 1, true, false, 0, 1},
      {"stalled engine", 1, 0, false, true, 1, 0.01f},
      {"backwards pitch", 1, -2, false, true, 1, 0.01f},
  };
  AudioSource* s = Source("audio/test-loop", true);
  s->Play();
  // One source runs through all the rows, so each row also checks that the previous one is undone:
  // after the muted row, the gain has to return to 1.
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
  AudioSource* s = Source("audio/test-music", true);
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
  AudioSource* kept = Source("audio/test-music", true);
  AudioSource* hidden = Source("audio/test-music", true);
  AudioSource* destroyed = Source("audio/test-music", true);
  for (AudioSource* s : {kept, hidden, destroyed}) s->Play();
  Frame();
  ASSERT_EQ(audio_->stats().voices, 3);
  hidden->gameObject()->SetActive(false);
  Destroy(destroyed->gameObject());
  // The voices are checked only after two frames, so this test does not require them to be gone
  // after the first. The destroyed pointer is not used again.
  Frame();
  Frame();
  EXPECT_EQ(audio_->stats().voices, 1);
  EXPECT_TRUE(audio_->VoiceOf(*kept).playing);
  EXPECT_FALSE(audio_->VoiceOf(*hidden).exists);
}

TEST_F(AudioBackendTest, ClipsTellTheSourcesHowLongTheyLast) {
  // Lengths are kept outside any engine, so an earlier test may have left this one known.
  // Forgetting it makes the check depend on this test's own Sync.
  AudioClips::Forget(Asset{"audio/test-blip"});
  AudioSource* s = Source("audio/test-blip");
  s->Play();
  Frame();
  EXPECT_NEAR(AudioClips::Length(Asset{"audio/test-blip"}),
              SynthesizeClip("audio/test-blip").seconds(), 1e-4f);
}

TEST(AudioSilentTest, WithoutADeviceEverythingKeepsWorking) {
  RegisterEngineComponents();
  RegisterTestClips();
  Engine engine;
  // Taken before Open, because opening is what logs the message counted below.
  std::size_t since = Log::NextLineNumber();
  auto audio = AudioBackend::Open({"no such device", 16});
  EXPECT_TRUE(audio->silent());
  EXPECT_EQ(Log::Count("plays silently", since), 1u);
  auto* s = engine.CreateObject("Speaker")->AddComponent<AudioSource>();
  s->clip = Asset{"audio/test-loop"};
  s->loop = true;
  s->Play();
  s->PlayOneShot(Asset{"audio/test-blip"});
  for (int i = 0; i < 3; ++i) {
    engine.Frame();
    audio->Sync(engine);
  }
  // The source still counts as playing and its voice exists, yet the voice itself is not playing.
  // One-shots are counted as started even without a device.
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
  // The clip and three one-shots all ask for the missing name over three frames, and the log may
  // mention it once in total.
  for (int i = 0; i < 3; ++i) {
    s->PlayOneShot(Asset{"audio/no-such-sound"});
    engine.Frame();
    audio->Sync(engine);
  }
  EXPECT_EQ(Log::Count("no-such-sound", since), 1u);
}

TEST(SynthTest, UnknownNamesAreSilence) {
  // Starts as the opposite of the expected answer, so the call has to write it.
  bool known = true;
  ClipData c = SynthesizeClip("audio/no-such-sound", &known);
  EXPECT_FALSE(known);
  ASSERT_FALSE(c.samples.empty());
  for (std::int16_t v : c.samples) ASSERT_EQ(v, 0);
}

// A game registers its recipes by name; the synthesiser makes them on request, the same
// samples every time, and a second registration under a name replaces the first.
TEST(SynthTest, RegisteredRecipesAreMadeByName) {
  RegisterTestClips();
  auto tone = [](double freq) {
    // The frequency is captured by value because the recipe runs after this function has returned.
    return [freq] {
      synth::Buffer b = synth::Silence(0.2);
      synth::Note(b, 0.0, 0.2, freq, 1.0, synth::Sine);
      return synth::Finish(b, false);
    };
  };
  RegisterClip("test-tone", tone(440.0));
  std::vector<std::string> names = ClipNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "test-tone"), names.end());
  bool known = false;
  ClipData a = SynthesizeClip("audio/test-tone", &known);
  EXPECT_TRUE(known);
  // The part after the question mark does not change the samples.
  EXPECT_EQ(a.samples, SynthesizeClip("audio/test-tone?variant=2").samples);
  EXPECT_EQ(a.sampleRate, synth::kRate);
  EXPECT_EQ(static_cast<int>(a.samples.size()), synth::kRate / 5);

  RegisterClip("test-tone", tone(880.0));
  EXPECT_EQ(ClipNames().size(), names.size());
  EXPECT_NE(SynthesizeClip("audio/test-tone").samples, a.samples);
  EXPECT_TRUE(SynthesizeClip("audio/test-loop").seamless);
}

// Finish scales the loudest sample to the peak asked for, without clipping.
TEST(SynthTest, FinishScalesToThePeak) {
  synth::Buffer b = {0.0, 2.0, -4.0, 1.0};
  ClipData c = synth::Finish(b, false, 0.5);
  // The loudest magnitude, 4, maps to half of full scale, 16384, so one unit is worth 4096: 2
  // becomes 8192 and 1 becomes 4096.
  EXPECT_EQ(c.samples, (std::vector<std::int16_t>{0, 8192, -16384, 4096}));
  // Silence has a peak of zero, so scaling by the peak must not divide by it.
  ClipData quiet = synth::Finish(synth::Silence(0.01), true);
  EXPECT_TRUE(quiet.seamless);
  for (std::int16_t v : quiet.samples) ASSERT_EQ(v, 0);
}

}  // namespace
}  // namespace cw
