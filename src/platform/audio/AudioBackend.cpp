/*
 * Mirrors the state of the scene's AudioSources onto OpenAL sources once a frame. Sync() first
 * applies the global pause, then walks the active objects and lets Follow() compare each source
 * with what it said last frame, and last deletes the voices that were not met and the one-shots
 * that ended. Follow() hands new one-shots to PlayOneShot(), and both get their sound from
 * Buffer(), which builds a clip at its first use. The same bookkeeping runs without a device; only
 * the AL calls are left out.
 */
#include "platform/audio/AudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/audio/Synth.h"
#include "platform/base/Log.h"
#include "platform/components/AudioClips.h"
#include "platform/components/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace cw {

namespace {

// OpenAL refuses a pitch of 0; a source slowed to nothing is as good as held.
constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 4.0f;

}  // namespace

struct AudioBackend::Impl {
  Options options;
  // After Open() the device and the context are either both set or both null, so live() needs to
  // test only one.
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  // Clip id to AL buffer. Without a device the value is 0, but the entry still marks the clip as
  // built.
  std::unordered_map<std::string, ALuint> buffers;
  std::set<std::string> warned;

  // What one AudioSource looked like at the last Follow(), kept because AL must be told of changes
  // such as a start or a new clip, and the source only tells its present state.
  struct Held {
    ALuint source = 0;
    std::string clip;
    bool wasPlaying = false;  // what the AudioSource said last frame
    bool wasPaused = false;
    float lastTime = 0.0f;
    std::uint64_t seen = 0;
    std::uint64_t oneShotCursor = 0;
  };
  // Keyed by address, so an entry must be gone before another AudioSource can live at the same
  // place; Forget() sees to that.
  std::unordered_map<const AudioSource*, Held> voices;

  struct Shot {
    ALuint source = 0;
    std::uint64_t started = 0;
  };
  std::vector<Shot> shots;
  int oneShotsStarted = 0;
  std::uint64_t frame = 0;
  bool heldForPause = false;
  float listenerGain = 1.0f;

  // Sources go before buffers, because OpenAL will not delete a buffer that a source still uses.
  // The context must be let go before it is destroyed, and destroyed before its device is closed.
  ~Impl() {
    if (!context) return;
    for (auto& [src, held] : voices) alDeleteSources(1, &held.source);
    for (Shot& s : shots) alDeleteSources(1, &s.source);
    for (auto& [id, buffer] : buffers) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
  }

  bool live() const { return context != nullptr; }

  void Open() {
    device = alcOpenDevice(options.device.empty() ? nullptr : options.device.c_str());
    if (!device) {
      Log::Warning("No audio device" +
                   (options.device.empty() ? std::string() : " '" + options.device + "'") +
                   " could be opened; the game plays silently");
      return;
    }
    context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
      Log::Warning("The audio device would not take a context; the game plays silently");
      if (context) alcDestroyContext(context);
      alcCloseDevice(device);
      context = nullptr;
      device = nullptr;
      return;
    }
    alDistanceModel(AL_NONE);
  }

  // Synthesizes a clip once and answers from the map afterwards. An unknown clip is stored too, as
  // the short silence the synthesizer gives for it.
  ALuint Buffer(const std::string& clip) {
    auto it = buffers.find(clip);
    if (it != buffers.end()) return it->second;
    bool known = true;
    ClipData data = SynthesizeClip(clip, &known);
    if (!known && warned.insert(clip).second)
      Log::Warning("Audio clip '" + clip + "' is not one the game can make; it stays silent");
    // The sources' own clocks must run out when the sound does.
    AudioClips::SetLength(Asset{clip}, data.seconds());
    ALuint buffer = 0;
    if (live()) {
      alGenBuffers(1, &buffer);
      alBufferData(buffer, AL_FORMAT_MONO16, data.samples.data(),
                   static_cast<ALsizei>(data.samples.size() * sizeof(std::int16_t)),
                   data.sampleRate);
    }
    buffers[clip] = buffer;
    return buffer;
  }

  ALuint NewSource() {
    ALuint s = 0;
    alGenSources(1, &s);
    // Every sound is heard as it is, wherever its object stands: the game's sounds are
    // engine notes, music and interface cues, not placed in the world.
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(s, AL_POSITION, 0, 0, 0);
    return s;
  }

  // OpenAL refuses a negative gain, so it is held at 0.
  static float Gain(const AudioSource& a, float scale = 1.0f) {
    return std::max(0.0f, a.audibleVolume() * scale);
  }

  void Follow(AudioSource& a) {
    Held& h = voices[&a];
    h.seen = frame;
    bool playing = a.isPlaying(), paused = a.isPaused();
    // Three ways to tell a fresh start: it plays now but neither played nor was paused before, its
    // clock ran backwards, or its clip changed. For example, a clip without loop at 1.2 s last
    // frame and 0.0 s now was played again. A loop is left out of the clock test because wrapping
    // round also sets its time back. Coming out of a pause is no restart, thanks to wasPaused.
    bool restarted = (playing && !h.wasPlaying && !h.wasPaused) ||
                     (playing && !a.loop && a.time() + 1e-4f < h.lastTime) ||
                     (playing && a.clip.id != h.clip);
    if (live()) {
      if (!h.source) h.source = NewSource();
      alSourcef(h.source, AL_GAIN, Gain(a));
      alSourcef(h.source, AL_PITCH, std::clamp(a.pitch, kMinPitch, kMaxPitch));
      alSourcei(h.source, AL_LOOPING, a.loop ? AL_TRUE : AL_FALSE);
      if (a.clip.id != h.clip) {
        // A source that plays or is paused refuses another buffer, so it is stopped first. Buffer
        // 0 takes the old clip off.
        alSourceStop(h.source);
        alSourcei(h.source, AL_BUFFER, a.clip.empty() ? 0 : static_cast<ALint>(Buffer(a.clip.id)));
      }
      ALint state = AL_INITIAL;
      alGetSourcei(h.source, AL_SOURCE_STATE, &state);
      if (playing && !heldForPause) {
        if (restarted) {
          alSourceRewind(h.source);
          alSourcePlay(h.source);
        } else if (state == AL_PAUSED) {
          // Play resumes a paused source where it was held, but would start a playing one from the
          // beginning, hence the test of the state.
          alSourcePlay(h.source);
        }
      } else if (paused || (playing && heldForPause)) {
        if (state == AL_PLAYING) alSourcePause(h.source);
      } else if (state == AL_PLAYING || state == AL_PAUSED) {
        alSourceStop(h.source);
      }
    } else if (a.clip.id != h.clip && !a.clip.empty()) {
      // Built even in silence, since Buffer() also sets the clip length that the source's clock
      // runs by.
      Buffer(a.clip.id);
    }
    h.clip = a.clip.id;
    h.wasPlaying = playing;
    h.wasPaused = paused;
    h.lastTime = a.time();

    for (const OneShot& shot : a.OneShotsSince(&h.oneShotCursor)) PlayOneShot(a, shot);
  }

  void PlayOneShot(const AudioSource& a, const OneShot& shot) {
    // Counted, and its clip built, before the early return, so these figures do not depend on a
    // device or a pause. A one-shot that arrives during the global pause is dropped, not kept for
    // later.
    ++oneShotsStarted;
    ALuint buffer = Buffer(shot.clip.id);
    if (!live() || heldForPause) return;
    // Shots that have ended make room first, so a sounding one is cut only when the limit is
    // really reached.
    ReapShots();
    // A limit below 1 counts as 1, so the list is never empty when its oldest entry is looked up.
    // With a limit of 16 and 16 sounding, one is cut and the new one makes 16 again.
    if (static_cast<int>(shots.size()) >= std::max(options.maxOneShots, 1)) {
      auto oldest = std::min_element(shots.begin(), shots.end(), [](const Shot& x, const Shot& y) {
        return x.started < y.started;
      });
      alDeleteSources(1, &oldest->source);
      shots.erase(oldest);
    }
    Shot s;
    s.source = NewSource();
    // A running number instead of a time: the lowest is the oldest, even among shots of the same
    // frame.
    s.started = static_cast<std::uint64_t>(oneShotsStarted);
    alSourcei(s.source, AL_BUFFER, static_cast<ALint>(buffer));
    // Volume and pitch are set once here; later changes to the AudioSource do not reach a shot
    // under way.
    alSourcef(s.source, AL_GAIN, Gain(a, shot.volumeScale));
    alSourcef(s.source, AL_PITCH, std::clamp(a.pitch, kMinPitch, kMaxPitch));
    alSourcePlay(s.source);
    shots.push_back(s);
  }

  void ReapShots() {
    for (auto it = shots.begin(); it != shots.end();) {
      ALint state = AL_STOPPED;
      alGetSourcei(it->source, AL_SOURCE_STATE, &state);
      if (state == AL_STOPPED) {
        alDeleteSources(1, &it->source);
        it = shots.erase(it);
      } else {
        ++it;
      }
    }
  }

  // Acts only when the pause begins or ends, because playing the shots again every frame would
  // keep restarting them. Clip voices are not touched here; Follow() pauses and resumes them by
  // heldForPause.
  void HoldForPause(bool hold) {
    if (hold == heldForPause) return;
    heldForPause = hold;
    listenerGain = hold ? 0.0f : 1.0f;
    if (!live()) return;
    alListenerf(AL_GAIN, listenerGain);
    for (Shot& s : shots) {
      if (hold) {
        alSourcePause(s.source);
      } else {
        alSourcePlay(s.source);
      }
    }
  }

  void Sync(Engine& engine) {
    ++frame;
    // AL calls work on whichever context is current, so each entry point that makes them selects
    // its own first.
    if (live()) alcMakeContextCurrent(context);
    // Must come before the walk, since Follow() and PlayOneShot() read heldForPause.
    HoldForPause(AudioSource::globalPaused());
    for (const auto& root : engine.roots()) {
      root->VisitActive([&](const GameObject& o) {
        for (AudioSource* a : o.GetComponents<AudioSource>())
          if (a->isActiveAndEnabled()) Follow(*a);
      });
    }
    // Sources whose component or object went away, or went inactive, fall silent.
    for (auto it = voices.begin(); it != voices.end();) {
      // Follow() stamped the voices it met with this frame's number; an older stamp means the
      // source was not met.
      if (it->second.seen == frame) {
        ++it;
        continue;
      }
      if (live() && it->second.source) alDeleteSources(1, &it->second.source);
      it = voices.erase(it);
    }
    if (live()) ReapShots();
  }
};

AudioBackend::AudioBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

AudioBackend::~AudioBackend() = default;

std::unique_ptr<AudioBackend> AudioBackend::Open(const Options& options) {
  auto impl = std::make_unique<Impl>();
  impl->options = options;
  impl->Open();
  return std::unique_ptr<AudioBackend>(new AudioBackend(std::move(impl)));
}

void AudioBackend::Sync(Engine& engine) {
  impl_->Sync(engine);
}

void AudioBackend::Forget(const GameObject& object) {
  for (const auto& c : object.components()) {
    // The cast gives null for other components, and null is never a key, so they are skipped like
    // sources without a voice.
    auto it = impl_->voices.find(dynamic_cast<const AudioSource*>(c.get()));
    if (it == impl_->voices.end()) continue;
    if (impl_->live() && it->second.source) {
      alcMakeContextCurrent(impl_->context);
      alDeleteSources(1, &it->second.source);
    }
    impl_->voices.erase(it);
  }
}

bool AudioBackend::silent() const {
  return !impl_->live();
}

// Without a device only exists and clip are filled in; the rest keeps its defaults.
AudioBackend::Voice AudioBackend::VoiceOf(const AudioSource& source) const {
  Voice v;
  auto it = impl_->voices.find(&source);
  if (it == impl_->voices.end()) return v;
  v.exists = true;
  v.clip = it->second.clip;
  if (!impl_->live()) return v;
  alcMakeContextCurrent(impl_->context);
  ALuint s = it->second.source;
  ALint state = AL_INITIAL, looping = AL_FALSE;
  alGetSourcei(s, AL_SOURCE_STATE, &state);
  alGetSourcei(s, AL_LOOPING, &looping);
  alGetSourcef(s, AL_GAIN, &v.gain);
  alGetSourcef(s, AL_PITCH, &v.pitch);
  v.playing = state == AL_PLAYING;
  v.paused = state == AL_PAUSED;
  v.looping = looping == AL_TRUE;
  return v;
}

AudioBackend::Stats AudioBackend::stats() const {
  Stats s;
  s.voices = static_cast<int>(impl_->voices.size());
  s.oneShotsStarted = impl_->oneShotsStarted;
  // Counts clip ids asked for, including unknown ones and those built without a device.
  s.clipsBuilt = static_cast<int>(impl_->buffers.size());
  s.listenerGain = impl_->listenerGain;
  if (impl_->live()) {
    alcMakeContextCurrent(impl_->context);
    for (const auto& shot : impl_->shots) {
      ALint state = AL_STOPPED;
      alGetSourcei(shot.source, AL_SOURCE_STATE, &state);
      // Shots held by the global pause still count as playing.
      if (state == AL_PLAYING || state == AL_PAUSED) ++s.oneShotsPlaying;
    }
  }
  return s;
}

}  // namespace cw
