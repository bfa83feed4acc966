/*
 * Builds the game's sound clips from arithmetic instead of recordings. Each generator fills a
 * Buffer of samples, taking time as the index divided by kRate or placing notes with Note, and
 * returns it through Finish; the engine and the two music clips pass true there, the rest false.
 * RegisterGameSounds ties each generator to a clip name and then calls RegisterPoliceSounds.
 */
#include "state/GameSounds.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/audio/Synth.h"
#include "state/PoliceSounds.h"

namespace cw {

namespace {

using namespace synth;

ClipData Engine() {
  // One second of whole-hertz partials repeats exactly; the player's pitch sets the revs.
  Buffer b = Silence(1.0);
  Noise noise(7);
  Buffer rumble(b.size());
  for (double& v : rumble) v = noise.Next();
  // Filtered twice round, so the filter's state where the loop ends is where it starts.
  double state = 0;
  // The first pass only settles the filter and leaves the noise unchanged; the second filters the
  // same noise and writes it back. Each sample keeps 0.92 of the old state, so after 100 samples
  // about 0.0002 of the starting value is left.
  for (int pass = 0; pass < 2; ++pass)
    for (double& v : rumble) {
      state += 0.08 * (v - state);
      if (pass == 1) v = state;
    }
  for (std::size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double firing = 0.75 + 0.25 * std::sin(kTau * 20.0 * t);
    double v = 0;
    // Twelve harmonics from 40 to 480 Hz, each scaled by 1/k; the k * 0.7 offsets keep them from
    // all starting at zero together.
    for (int k = 1; k <= 12; ++k) v += std::sin(kTau * 40.0 * k * t + k * 0.7) / k;
    b[i] = firing * v + 0.6 * rumble[i];
  }
  return Finish(b, true, 0.7);
}

ClipData Click() {
  Buffer b = Silence(0.06);
  for (std::size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    b[i] = std::exp(-t * 120.0) * std::sin(kTau * 1800.0 * t) * Envelope(t, 0.06, 0.0005, 0.01);
  }
  return Finish(b, false, 0.6);
}

ClipData Purchase() {
  Buffer b = Silence(0.9);
  // Partials at 2.76 and 5.4 times the base are not whole multiples, which gives a metallic ring.
  auto bell = [](double p) {
    return std::sin(p) + 0.4 * std::sin(2.76 * p) + 0.2 * std::sin(5.4 * p);
  };
  Note(b, 0.0, 0.35, Midi(88), 0.7, bell, 0.002, 0.3);
  Note(b, 0.12, 0.75, Midi(95), 0.8, bell, 0.002, 0.6);
  Noise noise(3);
  for (std::size_t i = 0; i < static_cast<std::size_t>(0.3 * kRate); ++i) {
    double t = static_cast<double>(i) / kRate;
    b[i] += 0.15 * noise.Next() * std::exp(-t * 25.0);
  }
  return Finish(b, false);
}

ClipData Crash() {
  Buffer b = Silence(1.2);
  Noise noise(11);
  double low = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    low += 0.25 * (noise.Next() - low);
    double crunch = low * std::exp(-t * 4.0) * (1.0 + 0.5 * std::sin(kTau * 13.0 * t));
    // The thump fades at 9 per second against the crunch's 4, so it marks the impact and the noise
    // carries the tail.
    double thump = std::sin(kTau * 55.0 * t) * std::exp(-t * 9.0);
    b[i] = (crunch + 0.8 * thump) * Envelope(t, 1.2, 0.001, 0.2);
  }
  return Finish(b, false, 0.9);
}

ClipData Nitro() {
  Buffer b = Silence(1.1);
  Noise noise(5);
  BandPass bp;
  for (std::size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    // Rises from 300 to 2800 Hz over 0.6 s, then holds; at 0.3 s it is 1550 Hz.
    double sweep = 300.0 + 2500.0 * std::min(1.0, t / 0.6);
    b[i] = bp.Run(noise.Next(), sweep, 2.0) * Envelope(t, 1.1, 0.08, 0.6);
  }
  return Finish(b, false);
}

ClipData Pickup() {
  Buffer b = Silence(0.46);
  const double notes[] = {84, 88, 91};
  // Notes start 0.08 s apart and last 0.12 s, so they overlap; the last runs 0.28 s and ends at
  // 0.44 s, inside the 0.46 s buffer.
  for (int i = 0; i < 3; ++i)
    Note(b, i * 0.08, 0.12 + (i == 2 ? 0.16 : 0.0), Midi(notes[i]), 0.6, SoftSquare, 0.002, 0.05);
  return Finish(b, false, 0.6);
}

ClipData Beep(double freq, double length) {
  Buffer b = Silence(length);
  Note(b, 0.0, length, freq, 1.0, Sine, 0.005, 0.04);
  return Finish(b, false, 0.6);
}

ClipData FinalLap() {
  // The lengths below add up to 1.6 s, so the buffer leaves 0.1 s at the end; keep it longer than
  // the tune when changing notes.
  Buffer b = Silence(1.7);
  const std::pair<double, double> tune[] = {{79, 0.15}, {84, 0.15}, {88, 0.15},
                                            {91, 0.3},  {88, 0.15}, {91, 0.7}};
  double at = 0;
  for (const auto& [note, length] : tune) {
    Note(b, at, length, Midi(note), 0.7, Triangle, 0.005, 0.06);
    Note(b, at, length, Midi(note - 12), 0.25, SoftSquare, 0.005, 0.06);
    at += length;
  }
  return Finish(b, false);
}

ClipData PoliceRadio() {
  Buffer b = Silence(1.5);
  Noise noise(21);
  BandPass bp;
  for (std::size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    // Static through a radio's narrow band, broken into bursts of "speech".
    double speech = 0.5 + 0.5 * std::sin(kTau * 4.0 * t) * std::sin(kTau * 7.0 * t);
    // speech runs from 0 to 1, so the factor in brackets stays between 0.35 and 1.35 and the
    // static never falls silent between bursts.
    b[i] = bp.Run(noise.Next(), 1600.0, 3.0) * (0.35 + speech) * Envelope(t, 1.5, 0.01, 0.1);
  }
  // The squelch chirps that open and close the channel.
  Note(b, 0.0, 0.08, 1400, 0.4, Sine, 0.002, 0.02);
  Note(b, 1.38, 0.1, 1000, 0.4, Sine, 0.002, 0.02);
  return Finish(b, false, 0.7);
}

// Four bars of four beats, chords Am F C G; loops because every note dies within its bar.
ClipData MenuMusic() {
  const double beat = 0.5;
  Buffer b = Silence(16 * beat);
  const int roots[4] = {57, 53, 48, 55};
  // Semitones from root to third: 3 makes the A chord minor, 4 the others major.
  const int thirds[4] = {3, 4, 4, 4};
  for (int bar = 0; bar < 4; ++bar) {
    double start = bar * 4 * beat;
    int r = roots[bar];
    for (int n : {0, thirds[bar], 7})
      Note(b, start, 4 * beat, Midi(r + 12 + n), 0.18, Triangle, 0.3, 0.6);
    Note(b, start, 2 * beat, Midi(r - 12), 0.4, Sine, 0.01, 0.2);
    Note(b, start + 2 * beat, 2 * beat, Midi(r - 12), 0.35, Sine, 0.01, 0.2);
    const int arp[8] = {0, 7, 12, 7, thirds[bar] + 12, 7, 12, 19};
    for (int i = 0; i < 8; ++i)
      Note(b, start + i * beat * 0.5, beat * 0.45, Midi(r + 24 + arp[i]), 0.12, SoftSquare, 0.003,
           0.08);
  }
  return Finish(b, true, 0.6);
}

// Twenty beats at 150 a minute: driving bass, kick, hats and a lead line.
ClipData RaceMusic() {
  const double beat = 0.4;
  Buffer b = Silence(20 * beat);
  Noise noise(9);
  const int roots[5] = {45, 45, 41, 43, 40};
  for (int bar = 0; bar < 5; ++bar) {
    for (int i = 0; i < 8; ++i) {
      double t = (bar * 4 + i * 0.5) * beat;
      Note(b, t, beat * 0.45, Midi(roots[bar] - 12 + (i % 2 ? 12 : 0)), 0.35, SoftSquare, 0.003,
           0.05);
      Hat(b, t + beat * 0.25, 0.12, noise);
    }
    for (int k = 0; k < 4; ++k) Kick(b, (bar * 4 + k) * beat, 0.7);
    // The lead starts one note later in each bar: 12, 15, 19, 17 in the first, 15, 19, 17, 12 in
    // the second.
    const int lead[4] = {12, 15, 19, 17};
    for (int k = 0; k < 4; ++k)
      Note(b, (bar * 4 + k) * beat, beat * 0.9, Midi(roots[bar] + 12 + lead[(k + bar) % 4]), 0.16,
           Triangle, 0.01, 0.1);
  }
  return Finish(b, true, 0.65);
}

}  // namespace

void RegisterGameSounds() {
  RegisterClip("engine", Engine);
  RegisterClip("click", Click);
  RegisterClip("purchase", Purchase);
  RegisterClip("crash", Crash);
  RegisterClip("nitro", Nitro);
  RegisterClip("pickup", Pickup);
  // Beep takes arguments, so a lambda fixes them; "go" is an octave above "beep" and longer.
  RegisterClip("beep", [] { return Beep(880.0, 0.25); });
  RegisterClip("go", [] { return Beep(1760.0, 0.6); });
  RegisterClip("final-lap", FinalLap);
  RegisterClip("police-radio", PoliceRadio);
  RegisterClip("menu-music", MenuMusic);
  RegisterClip("race-music", RaceMusic);
  RegisterPoliceSounds();
}

}  // namespace cw
