#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace cw {

// A sound made in code: 16-bit mono PCM.
struct ClipData {
  std::vector<std::int16_t> samples;
  int sampleRate = 22050;
  // Made to be looped: its last sample runs into its first without a jump.
  bool seamless = false;
  float seconds() const {
    return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate)
                          : 0.0f;
  }
};

// Makes one clip, the same samples every time it runs.
using ClipRecipe = std::function<ClipData()>;

// Makes the clip of an asset name, "audio/NAME", from the recipe registered under NAME
// (anything after a '?' is ignored). Unknown names give a short silence and `known` false.
ClipData SynthesizeClip(const std::string& assetId, bool* known = nullptr);

// Registers the recipe of the clip NAME (without the "audio/" kind); a second registration of
// a name replaces the first. The engine knows no clip of its own: the game brings them all.
void RegisterClip(const std::string& name, ClipRecipe recipe);

// The names SynthesizeClip() knows, without the "audio/" kind, in the order they came.
std::vector<std::string> ClipNames();

// Building blocks for recipes: a buffer of doubles at kRate, filled note by note and turned
// into a clip by Finish().
namespace synth {

inline constexpr int kRate = 22050;
inline constexpr double kTau = 6.283185307179586;

using Buffer = std::vector<double>;
using Wave = std::function<double(double)>;  // one period over a phase of 0..kTau

Buffer Silence(double seconds);
// The frequency of a MIDI note number (69 is A at 440 Hz).
double Midi(double note);

// A repeatable noise source: every build of a clip is the same clip.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed) {}
  double Next();  // -1..1

 private:
  std::uint32_t state_;
};

// Rises over `attack`, falls to nothing over `release` at the end of `length`.
double Envelope(double t, double length, double attack, double release);
double Sine(double phase);
double Triangle(double phase);
// A softened square: bright without the harsh aliasing of a hard one.
double SoftSquare(double phase);

// Adds a note into the buffer at `start` seconds.
void Note(Buffer& b, double start, double length, double freq, double gain, const Wave& wave,
          double attack = 0.005, double release = 0.05);
// A bass drum: a falling sine thump.
void Kick(Buffer& b, double start, double gain);
// A closed hi-hat: a short burst of high-passed noise.
void Hat(Buffer& b, double start, double gain, Noise& noise);

// A state-variable band pass, for whooshes and static.
struct BandPass {
  double low = 0, band = 0;
  double Run(double in, double freq, double q);
};

// Scales the buffer so its loudest sample is `peak` and turns it into 16-bit samples.
ClipData Finish(const Buffer& b, bool seamless, double peak = 0.8);

}  // namespace synth

}  // namespace cw
