#include "state/PoliceSounds.h"

#include <cmath>
#include <cstdint>

#include "platform/audio/Synth.h"

namespace cw {

namespace {

using namespace synth;

// Two seconds of wail: the pitch sweeps up and down once along a sine, so the phase and the
// sweep both end where they began and the loop has no seam.
ClipData Siren() {
  Buffer b = Silence(2.0);
  double phase = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double freq = 950.0 - 350.0 * std::cos(kTau * 0.5 * t);
    phase += kTau * freq / kRate;
    b[i] = 0.7 * SoftSquare(std::fmod(phase, kTau)) + 0.3 * std::sin(2.0 * phase);
  }
  return Finish(b, true, 0.6);
}

// A voice on a police radio: narrow-band static broken into syllables at `rate` a second,
// opened and closed by the squelch's chirps at `chirp` hertz.
ClipData Radio(std::uint32_t seed, double length, double rate, double band, double chirp) {
  Buffer b = Silence(length);
  Noise noise(seed);
  BandPass bp;
  for (std::size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double syllable = 0.5 + 0.5 * std::sin(kTau * rate * t) * std::sin(kTau * (rate * 1.7) * t);
    b[i] = bp.Run(noise.Next(), band, 3.0) * (0.3 + syllable) * Envelope(t, length, 0.01, 0.1);
  }
  Note(b, 0.0, 0.08, chirp, 0.4, Sine, 0.002, 0.02);
  Note(b, length - 0.12, 0.1, chirp * 0.7, 0.4, Sine, 0.002, 0.02);
  return Finish(b, false, 0.7);
}

// A call for a roadblock: the radio's alert tones, then the voice.
ClipData Call(std::uint32_t seed, double high, double low) {
  ClipData voice = Radio(seed, 1.6, 3.5, 1500.0, high);
  Buffer b = Silence(2.3);
  for (int k = 0; k < 3; ++k) Note(b, k * 0.18, 0.14, k % 2 ? low : high, 0.5, Sine, 0.004, 0.03);
  for (std::size_t i = 0; i < voice.samples.size(); ++i)
    b[i + static_cast<std::size_t>(0.6 * kRate)] += voice.samples[i] / 32768.0;
  return Finish(b, false, 0.75);
}

}  // namespace

void RegisterPoliceSounds() {
  RegisterClip("police-siren", Siren);
  RegisterClip("police-chatter-1", [] { return Radio(31, 1.8, 4.0, 1600.0, 1400.0); });
  RegisterClip("police-chatter-2", [] { return Radio(37, 2.4, 3.2, 1400.0, 1250.0); });
  RegisterClip("police-chatter-3", [] { return Radio(41, 1.4, 5.0, 1800.0, 1500.0); });
  RegisterClip("police-roadblock", [] { return Call(43, 1300.0, 900.0); });
  RegisterClip("police-low-roadblock", [] { return Call(47, 1100.0, 750.0); });
  RegisterClip("police-second-call", [] { return Radio(53, 2.0, 3.8, 1700.0, 1350.0); });
}

}  // namespace cw
