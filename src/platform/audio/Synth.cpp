/*
 * Keeps a list of named recipes and runs the matching one when a clip is asked for. The synth
 * functions are what recipes are built from: Silence() sizes a buffer, Note(), Kick() and Hat()
 * add into it, and Finish() scales the sum to 16 bits. Levels in between may therefore pass 1. The
 * recipe list is shared and has no lock.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/base/Asset.h"

namespace cw {

namespace {

struct Entry {
  std::string name;
  ClipRecipe make;
};

std::vector<Entry>& Recipes() {
  // Built at the first call, so a clip may be registered while other globals are still being set
  // up.
  static std::vector<Entry> recipes;
  return recipes;
}

}  // namespace

void RegisterClip(const std::string& name, ClipRecipe recipe) {
  for (Entry& e : Recipes()) {
    if (e.name != name) continue;
    // A replaced recipe keeps its place in the order of ClipNames().
    e.make = std::move(recipe);
    return;
  }
  Recipes().push_back({name, std::move(recipe)});
}

std::vector<std::string> ClipNames() {
  std::vector<std::string> out;
  for (const Entry& e : Recipes()) out.push_back(e.name);
  return out;
}

ClipData SynthesizeClip(const std::string& assetId, bool* known) {
  std::string name = Asset{assetId}.name();
  if (auto q = name.find('?'); q != std::string::npos) name.resize(q);
  for (const Entry& e : Recipes()) {
    // A name registered with an empty function counts as unknown.
    if (e.name != name || !e.make) continue;
    if (known) *known = true;
    return e.make();
  }
  if (known) *known = false;
  ClipData silent;
  silent.sampleRate = synth::kRate;
  silent.samples.assign(synth::kRate / 10, 0);
  return silent;
}

namespace synth {

Buffer Silence(double seconds) {
  return Buffer(static_cast<std::size_t>(seconds * kRate), 0.0);
}

double Midi(double note) {
  // Twelve notes double the frequency: note 81 gives 440 * 2^(12/12) = 880 Hz.
  return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

double Noise::Next() {
  // The state wraps at 32 bits by unsigned arithmetic. The top 24 bits are used, as the low bits
  // of such a generator repeat soonest.
  state_ = state_ * 1664525u + 1013904223u;
  return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
}

double Envelope(double t, double length, double attack, double release) {
  if (t < 0 || t >= length) return 0.0;
  double a = attack > 0 ? std::min(1.0, t / attack) : 1.0;
  // With length 1, attack 0.1 and release 0.2, both t = 0.05 and t = 0.9 give 0.5.
  double r = release > 0 ? std::min(1.0, (length - t) / release) : 1.0;
  return a * r;
}

double Sine(double phase) {
  return std::sin(phase);
}

double Triangle(double phase) {
  // The arcsine stays within a quarter turn either way, so the factor 2/pi brings it to -1..1.
  return 2.0 / 3.14159265358979 * std::asin(std::sin(phase));
}

double SoftSquare(double phase) {
  return std::tanh(3.0 * std::sin(phase));
}

void Note(Buffer& b, double start, double length, double freq, double gain, const Wave& wave,
          double attack, double release) {
  std::size_t from = static_cast<std::size_t>(start * kRate);
  std::size_t count = static_cast<std::size_t>(length * kRate);
  // A note that runs past the end of the buffer is cut there; the buffer does not grow.
  for (std::size_t i = 0; i < count && from + i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    b[from + i] += gain * Envelope(t, length, attack, release) * wave(kTau * freq * t);
  }
}

void Kick(Buffer& b, double start, double gain) {
  std::size_t from = static_cast<std::size_t>(start * kRate);
  double phase = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(0.25 * kRate) && from + i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    // The pitch falls from 150 Hz towards 50 Hz, so the phase is summed step by step; frequency
    // times time would bend it wrongly.
    phase += kTau * (50.0 + 100.0 * std::exp(-t * 30.0)) / kRate;
    b[from + i] += gain * std::exp(-t * 14.0) * std::sin(phase) * Envelope(t, 0.25, 0.002, 0.02);
  }
}

void Hat(Buffer& b, double start, double gain, Noise& noise) {
  std::size_t from = static_cast<std::size_t>(start * kRate);
  double last = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(0.05 * kRate) && from + i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double n = noise.Next();
    b[from + i] += gain * std::exp(-t * 80.0) * (n - last);  // a crude high pass: hiss, no thump
    last = n;
  }
}

// low and band carry over from call to call, so each sound needs its own filter, fed in sample
// order. The frequency is capped at 4410 Hz, a fifth of kRate.
double BandPass::Run(double in, double freq, double q) {
  double f = 2.0 * std::sin(3.14159265358979 * std::min(freq, kRate * 0.2) / kRate);
  low += f * band;
  double high = in - low - band / q;
  band += f * high;
  return band;
}

ClipData Finish(const Buffer& b, bool seamless, double peak) {
  double max = 0;
  for (double v : b) max = std::max(max, std::abs(v));
  // An all-zero buffer stays silent instead of dividing by zero. A loudest value of 2.0 with peak
  // 0.8 gives a scale of 0.4.
  double scale = max > 0 ? peak / max : 0.0;
  ClipData c;
  c.sampleRate = kRate;
  c.seamless = seamless;
  c.samples.reserve(b.size());
  for (double v : b)
    c.samples.push_back(
        static_cast<std::int16_t>(std::lround(std::clamp(v * scale, -1.0, 1.0) * 32767.0)));
  return c;
}

}  // namespace synth

}  // namespace cw
