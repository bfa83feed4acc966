#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/StaticFields.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// A one-shot as the source played it: fire and forget, on top of whatever the source plays.
struct OneShot {
  Asset clip;
  float volumeScale = 1.0f;
  // Numbered across the whole process, so a reader's cursor stays right even when a new
  // source takes the place of an old one.
  std::uint64_t serial = 0;
  bool operator==(const OneShot& other) const {
    return clip == other.clip && volumeScale == other.volumeScale;
  }
};

// A sound emitter. It keeps the state of its playback itself (playing, paused, position), so
// that headless runs, the driver and the OpenAL backend all see the same thing; the backend
// follows this state rather than the other way round.
class AudioSource : public Component {
 public:
  // The one-shot log keeps this many of the latest entries for a reader that never comes.
  static constexpr std::size_t kOneShotLogLimit = 64;

  Asset clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool mute = false;
  bool loop = false;
  bool playOnAwake = false;
  // The mixing group the source belongs to; a muted group is heard at volume 0 (one-shots
  // too) while every source keeps its own volume and mute.
  std::string group = "effects";

  // The groups muted for the whole process (names as the game gives its sources).
  static inline ProcessField<std::vector<std::string>> mutedGroups{"AudioSource.mutedGroups", {}};
  static void SetGroupMuted(std::string_view group, bool muted);
  static bool GroupMuted(std::string_view group);
  // What the speakers get: 0 when the source or its group is muted, else the volume.
  float audibleVolume() const;

  // Starts the clip from the beginning (again, when it was playing).
  void Play();
  void Stop();
  // Holds the position; UnPause goes on from there.
  void Pause();
  void UnPause();
  void PlayOneShot(const Asset& oneShot, float volumeScale = 1.0f);
  // Playing and not paused. The process-wide pause does not change it: the sound is only held.
  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return playing_ && paused_; }
  // Seconds into the clip.
  float time() const { return time_; }
  // The one-shots played after the reader's cursor, oldest first; moves the cursor past them.
  // Each reader (the audio backend, the driver) keeps its own cursor, so all see every one.
  std::vector<OneShot> OneShotsSince(std::uint64_t* cursor) const;

  // Holds every source in the process (a pause menu) without touching their own state.
  static void SetGlobalPause(bool paused);
  static bool globalPaused();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  static void Reflect(TypeBuilder<AudioSource>& t);

 private:
  bool playing_ = false;
  bool paused_ = false;
  float time_ = 0.0f;
  std::vector<OneShot> oneShots_;
};

}  // namespace cw
