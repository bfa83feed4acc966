#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class CarLaps;
class GameObject;
class RaceTimer;

// The ghost of a time trial: the player's best lap on this track, driven again beside the
// player as a see-through car without a collider. While the player drives, each lap's
// transform samples are kept; a lap faster than the stored best replaces it in the saved game
// (its samples under "GhostLap<track>", its time in milliseconds under "GhostLapTime<track>").
// Each lap the player begins, the ghost begins the best lap with it. Outside time trials it
// does nothing.
class GhostLap : public Component {
 public:
  struct Sample {
    float time = 0.0f;  // seconds into the lap
    Vector3 position;
    Quaternion rotation;
  };

  GameObject* model = nullptr;  // the see-through car, shown while the ghost drives
  RaceTimer* timer = nullptr;   // the race clock: the first lap begins when it starts
  float sampleEvery = 0.1f;     // seconds of game clock between samples

  static constexpr std::size_t kMaxSamples = 20000;

  void Start() override;
  // After every Update, so a lap the tracker counted this frame begins this frame.
  void LateUpdate() override;

  static std::string SamplesKey(const std::string& track) { return "GhostLap" + track; }
  static std::string TimeKey(const std::string& track) { return "GhostLapTime" + track; }
  static std::string Encode(const std::vector<Sample>& samples);
  // Refuses text that is not samples in time order, leaving nothing half read.
  static std::optional<std::vector<Sample>> Decode(const std::string& text);
  // Where the ghost stands `time` seconds into its lap, between the two samples around it.
  static Sample At(const std::vector<Sample>& samples, float time);

  static void Reflect(TypeBuilder<GhostLap>& t);

 private:
  void BeginLap(double now);
  void EndLap(double now);
  // A sample every `sampleEvery`, and always the one at the line (`last`).
  void Record(double now, bool last);
  void Show(double now);
  // The stored lap time is no shorter than the stored samples' lap.
  bool TimeFits(const std::vector<Sample>& samples) const;
  static constexpr int kTimeSlackMs = 2;  // the time is cut to whole milliseconds

  GameObject* player_ = nullptr;
  CarLaps* laps_ = nullptr;
  bool active_ = false;
  bool racing_ = false;
  int lap_ = 0;
  double lapStart_ = 0.0;
  std::vector<Sample> current_;
  std::vector<Sample> best_;
  std::string track_;
};

}  // namespace cw
