#pragma once

#include <memory>
#include <string>

namespace cw {

class Engine;
class AudioSource;
class GameObject;

// Plays the scene's AudioSources through OpenAL Soft. The sources keep their own state (the
// game decides identically with or without sound); once a frame Sync() makes the speakers
// follow it: one AL source per AudioSource for its clip, with its pitch, volume, mute and
// loop; each one-shot on a short-lived extra source so that it never cuts the clip; the
// global pause holds every AL source and takes the listener's gain to nothing. With no audio
// device everything still works, silently.
class AudioBackend {
 public:
  struct Options {
    // A device by name; empty for the system's default.
    std::string device;
    // The most one-shots that sound at once; the oldest is cut for a new one past this.
    int maxOneShots = 16;
  };

  // Never fails: without a device the backend is silent (see silent()).
  static std::unique_ptr<AudioBackend> Open(const Options& options);
  static std::unique_ptr<AudioBackend> Open() { return Open(Options{}); }
  ~AudioBackend();
  AudioBackend(const AudioBackend&) = delete;
  AudioBackend& operator=(const AudioBackend&) = delete;

  void Sync(Engine& engine);
  // Drops the voices of an object that is being freed, before its memory can be reused by a
  // new source that would otherwise inherit them.
  void Forget(const GameObject& object);
  bool silent() const;

  // What the speakers do for one AudioSource, as OpenAL reports it.
  struct Voice {
    bool exists = false;  // the backend holds an AL source for it
    bool playing = false;
    bool paused = false;
    bool looping = false;
    float gain = 0.0f;
    float pitch = 1.0f;
    std::string clip;
  };
  Voice VoiceOf(const AudioSource& source) const;

  struct Stats {
    int voices = 0;           // AL sources held for AudioSources
    int oneShotsPlaying = 0;  // extra sources still sounding
    int oneShotsStarted = 0;  // since the backend opened
    int clipsBuilt = 0;
    float listenerGain = 1.0f;
  };
  Stats stats() const;

 private:
  struct Impl;
  explicit AudioBackend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace cw
