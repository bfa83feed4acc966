/*
 * Synthesises the roars as sample buffers instead of loading recordings. One generator makes both
 * clips, which differ in base pitch and noise seed.
 */
#include "effects/FigureSounds.h"

#include <cmath>

#include "platform/audio/Synth.h"

namespace cw {

namespace {

using namespace synth;

// A growl: a low buzz that rises and sinks, roughened by band-passed noise.
ClipData Roar(double base, std::uint32_t seed) {
  const double length = 1.4;
  Buffer b = Silence(length);
  Noise noise(seed);
  BandPass rasp;
  double phase = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double pitch = base * (1.0 + 0.35 * std::sin(kTau * 0.45 * t)) * (1.0 + 0.04 * noise.Next());
    // Adding up the phase keeps the wave continuous while the pitch moves. With base 70 the swing
    // alone peaks at 94.5 after about 0.56 s, then ends below 70.
    phase += kTau * pitch / kRate;
    double buzz = SoftSquare(std::fmod(phase, kTau)) * 0.6 + Triangle(std::fmod(phase * 0.5, kTau));
    double grit = rasp.Run(noise.Next(), pitch * 3.0, 1.5);
    b[i] = (buzz * 0.7 + grit * 1.2) * Envelope(t, length, 0.12, 0.5);
  }
  return Finish(b, false, 0.85);
}

}  // namespace

void RegisterFigureSounds() {
  RegisterClip("roar-low", [] { return Roar(70.0, 31); });
  RegisterClip("roar-high", [] { return Roar(110.0, 47); });
}

}  // namespace cw
