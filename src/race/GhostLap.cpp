/*
 * Records the player's car lap by lap and drives a model along the best lap. Start loads the
 * stored lap and decides whether the component is active; LateUpdate then waits for the race
 * clock, closes and opens laps as the tracker's count changes, and samples the car and moves the
 * model each frame. Both laps are timed from lapStart_, so recording and replay share one zero.
 * EndLap runs before BeginLap, so a new best is already the ghost of the next lap.
 */
#include "race/GhostLap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "packages/racepos/CarLaps.h"
#include "packages/vehicle/SceneNames.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/store/SettingsStore.h"
#include "race/RaceTimer.h"
#include "state/GameManager.h"

namespace cw {

void GhostLap::Reflect(TypeBuilder<GhostLap>& t) {
  t.Field("model", &GhostLap::model)
      .Field("timer", &GhostLap::timer)
      .Field("sampleEvery", &GhostLap::sampleEvery);
}

std::string GhostLap::Encode(const std::vector<Sample>& samples) {
  std::string out;
  // Large enough: a float printed with nine digits takes at most 15 characters, so a line needs 8
  // * 15 + 7 spaces + newline + terminator = 129.
  char line[256];
  for (const Sample& s : samples) {
    // Nine digits bring every float back as it was.
    std::snprintf(line, sizeof line, "%.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g\n", s.time,
                  s.position.x, s.position.y, s.position.z, s.rotation.x, s.rotation.y,
                  s.rotation.z, s.rotation.w);
    out += line;
  }
  return out;
}

std::optional<std::vector<GhostLap::Sample>> GhostLap::Decode(const std::string& text) {
  std::vector<Sample> samples;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    Sample s;
    char extra = 0;
    // The trailing %c catches leftovers: a ninth item makes the count 9, a short or empty line
    // makes it less than 8, and both are refused.
    if (std::sscanf(line.c_str(), "%f %f %f %f %f %f %f %f %c", &s.time, &s.position.x,
                    &s.position.y, &s.position.z, &s.rotation.x, &s.rotation.y, &s.rotation.z,
                    &s.rotation.w, &extra) != 8)
      return std::nullopt;
    // The length check covers all four rotation parts, and its lower bound keeps a near-zero
    // quaternion away from normalize.
    bool finite = std::isfinite(s.time) && std::isfinite(s.position.x) &&
                  std::isfinite(s.position.y) && std::isfinite(s.position.z) &&
                  std::isfinite(glm::length(s.rotation)) && glm::length(s.rotation) > 0.5f;
    // Equal times are accepted, only a step back is refused: the binary search in At needs this
    // order.
    if (!finite || (!samples.empty() && s.time < samples.back().time) ||
        samples.size() >= kMaxSamples)
      return std::nullopt;
    s.rotation = glm::normalize(s.rotation);
    samples.push_back(s);
  }
  if (samples.empty()) return std::nullopt;
  return samples;
}

GhostLap::Sample GhostLap::At(const std::vector<Sample>& samples, float time) {
  if (samples.empty()) return {};
  // Finds the first sample strictly later than time. Between samples at 0.1 s and 0.2 s, a time of
  // 0.15 gives k = 0.5, halfway.
  auto after = std::upper_bound(samples.begin(), samples.end(), time,
                                [](float t, const Sample& s) { return t < s.time; });
  // Outside the recorded span the ghost stands at the nearest end.
  if (after == samples.begin()) return samples.front();
  if (after == samples.end()) return samples.back();
  const Sample& a = *(after - 1);
  const Sample& b = *after;
  float span = b.time - a.time;
  float k = span > 0 ? (time - a.time) / span : 1.0f;
  return {time, a.position + (b.position - a.position) * k, glm::slerp(a.rotation, b.rotation, k)};
}

void GhostLap::Start() {
  // Comes before the mode check, so the model is hidden in other modes too.
  if (model) model->SetActive(false);
  if (!GameManager::IsTimeTrial()) return;
  player_ = GameObject::FindWithTag(kPlayerTag);
  laps_ = player_ ? player_->GetComponent<CarLaps>() : nullptr;
  if (!laps_ || !timer) {
    Log::Warning("GhostLap on " + gameObject()->name() +
                 ": no player's car with laps or no race clock; no ghost this race");
    return;
  }
  track_ = gameObject()->engine()->sceneName();
  // With neither key no lap has been kept yet, which deserves no warning. One key is enough to
  // try, and TimeFits refuses samples that have no time.
  if (Prefs::HasKey(SamplesKey(track_)) || Prefs::HasKey(TimeKey(track_))) {
    auto stored = Decode(Prefs::GetString(SamplesKey(track_)));
    if (stored && TimeFits(*stored))
      best_ = std::move(*stored);
    else
      Log::Warning("the stored ghost lap of " + track_ + " is unreadable; a new one is kept");
  }
  // Set only once player_, laps_ and timer are known to be there; LateUpdate uses them unchecked.
  active_ = true;
}

void GhostLap::LateUpdate() {
  if (!active_) return;
  double now = gameObject()->engine()->time();
  if (!racing_) {
    if (!timer->start || laps_->finished) return;
    racing_ = true;
    lap_ = laps_->currentLap;
    BeginLap(now);
  }
  // The finish is tested beside the lap number, so the last lap is closed even if currentLap does
  // not change.
  if (laps_->finished || laps_->currentLap != lap_) {
    EndLap(now);
    if (laps_->finished) {
      racing_ = false;
      active_ = false;
      if (model) model->SetActive(false);
      return;
    }
    lap_ = laps_->currentLap;
    BeginLap(now);
  }
  // After BeginLap current_ is empty, so this takes the new lap's first sample at time 0.
  Record(now, false);
  Show(now);
}

void GhostLap::BeginLap(double now) {
  lapStart_ = now;
  current_.clear();
  if (model) model->SetActive(!best_.empty());
}

void GhostLap::Record(double now, bool last) {
  float t = static_cast<float>(now - lapStart_);
  // Spacing counts from the last kept sample: with 0.1 s and frames 0.04 s apart, samples fall at
  // 0, 0.12 and 0.24.
  if (!last && !current_.empty() && t < current_.back().time + sampleEvery) return;
  // At 0.1 s apart the limit is about 2000 s of driving. Decode refuses more, so a saved lap stays
  // readable.
  if (current_.size() >= kMaxSamples) return;
  const Transform& car = player_->transform();
  current_.push_back({t, car.position(), car.rotation()});
}

void GhostLap::EndLap(double now) {
  Record(now, true);
  if (current_.size() < 2) return;
  auto ms = static_cast<int>((now - lapStart_) * 1000.0);
  // Without a readable best lap there is nothing to beat, whatever time is stored with it.
  bool faster = best_.empty() || ms < Prefs::GetInt(TimeKey(track_));
  // A lap equal in whole milliseconds leaves the older one in place.
  if (!faster) return;
  Prefs::SetString(SamplesKey(track_), Encode(current_));
  Prefs::SetInt(TimeKey(track_), ms);
  best_ = current_;
}

bool GhostLap::TimeFits(const std::vector<Sample>& samples) const {
  if (!Prefs::HasKey(TimeKey(track_))) return false;
  // The last sample is taken at the line, so the lap lasted at least that long; a damaged
  // time (1 ms) would otherwise be a best that no lap ever beats.
  double last = static_cast<double>(samples.back().time) * 1000.0;
  // A lap of 61.2349 s is stored as 61234 ms while its last sample says about 61234.9, so the
  // slack is needed for a sound pair to pass.
  return Prefs::GetInt(TimeKey(track_)) + kTimeSlackMs >= last;
}

void GhostLap::Show(double now) {
  if (!model || best_.empty()) return;
  float t = static_cast<float>(now - lapStart_);
  // Past the end of its lap the ghost has crossed the line: it waits there.
  Sample at = At(best_, t);
  model->transform().SetPosition(at.position);
  model->transform().SetRotation(at.rotation);
}

}  // namespace cw
