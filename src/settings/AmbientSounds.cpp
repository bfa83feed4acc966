#include "settings/AmbientSounds.h"

#include <cmath>

#include "platform/audio/Synth.h"

namespace cw {

namespace {

using namespace synth;

// Four seconds of a warm night: a soft wind of band-passed noise whose rise and fall repeats
// exactly, under crickets chirping in pairs; every chirp dies within the loop.
ClipData NightAmbience() {
  const double length = 4.0;
  Buffer b = Silence(length);
  Noise noise(53);
  BandPass wind;
  Buffer air(b.size());
  for (double& v : air) v = noise.Next();
  // Filtered twice round, so the filter's state where the loop ends is where it starts.
  for (int pass = 0; pass < 2; ++pass)
    for (std::size_t i = 0; i < b.size(); ++i) {
      double t = static_cast<double>(i) / kRate;
      double gust = 0.6 + 0.4 * std::sin(kTau * t / length);
      double v = wind.Run(air[i], 380.0, 0.8);
      if (pass == 1) b[i] = v * 0.5 * gust;
    }
  for (double start : {0.3, 0.9, 1.6, 2.2, 2.9, 3.4}) {
    for (int k = 0; k < 3; ++k) Note(b, start + k * 0.045, 0.03, 4200.0, 0.18, Sine, 0.003, 0.015);
  }
  return Finish(b, true, 0.5);
}

}  // namespace

void RegisterAmbientSounds() {
  RegisterClip("night-ambience", NightAmbience);
}

}  // namespace cw
