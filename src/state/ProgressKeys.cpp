/*
 * Composes the per-part keys and works back from a finished key to the kind of value it holds.
 * Part and SelectedPart share the words of FamilyWord; KindOf tries the fixed table, then the
 * suffixes, then the part pattern. The suffixes and family words are spelled out again there, so a
 * new family or suffix has to be added in both places.
 */
#include "state/ProgressKeys.h"

#include <array>
#include <string_view>

namespace cw {

const char* ProgressKeys::FamilyWord(PartFamily family) {
  switch (family) {
    case PartFamily::Kit:
      return "Kit";
    case PartFamily::Rim:
      return "Rim";
    case PartFamily::Tire:
      return "Tire";
    case PartFamily::Spoiler:
      return "Spoiler";
  }
  // Reached only by a value outside the enum, such as one cast from an integer.
  return "Kit";
}

std::string ProgressKeys::Part(const std::string& carName, PartFamily family, int index) {
  // A car named "Falcon" with Rim and 3 gives "FalconRim3".
  return carName + FamilyWord(family) + std::to_string(index);
}

std::string ProgressKeys::SelectedPart(const std::string& carName, PartFamily family) {
  return carName + "Selected" + FamilyWord(family);
}

const std::vector<ProgressKeys::FixedKey>& ProgressKeys::FixedKeys() {
  // Built on the first call and kept, so the returned reference stays valid.
  static const std::vector<FixedKey> keys = {
      {Money, Kind::Int},         {XP, Kind::Int},
      {PlayerName, Kind::String}, {Rank, Kind::Int},
      {MyScore, Kind::Int},       {CurrentPoints, Kind::Int},
      {SelectedIndex, Kind::Int}, {HasCar, Kind::Int},
      {Mission, Kind::Int},       {DragMission, Kind::Int},
      {WinStatus, Kind::String},  {MissionTime, Kind::Int},
      {TrialTime, Kind::Int},     {Controls, Kind::String},
      {Sensitivity, Kind::Float}, {InstructionShown, Kind::String},
      {MenuStatus, Kind::String}, {DefaultUpdateVer, Kind::String},
      {FirstCar, Kind::String},   {McLarenBought, Kind::String},
      {Quality, Kind::String},    {MusicMuted, Kind::Int},
      {EffectsMuted, Kind::Int},
  };
  return keys;
}

namespace {

bool EndsWith(std::string_view s, std::string_view suffix) {
  // The strict comparison demands at least one character before the suffix: "_Color" alone has no
  // car name and does not match.
  return s.size() > suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// "<CarName><Family><n>": the family word followed by a decimal index without leading zeros.
bool IsPartKey(std::string_view key) {
  // For "FalconRim12" this counts 2 digits, which leaves the number "12" and the stem "FalconRim".
  std::size_t digits = 0;
  while (digits < key.size() && key[key.size() - 1 - digits] >= '0' &&
         key[key.size() - 1 - digits] <= '9')
    ++digits;
  if (digits == 0) return false;
  std::string_view number = key.substr(key.size() - digits);
  // "0" passes but "03" does not, since Part never writes a leading zero.
  if (number.size() > 1 && number.front() == '0') return false;
  std::string_view stem = key.substr(0, key.size() - digits);
  for (const char* word : {"Kit", "Rim", "Tire", "Spoiler"})
    if (EndsWith(stem, word)) return true;
  return false;
}

}  // namespace

bool ProgressKeys::KindOf(const std::string& key, Kind* kind) {
  // Callers may pass null to ask just whether a key is known; without a match *kind stays
  // untouched.
  auto answer = [kind](Kind k) {
    if (kind) *kind = k;
    return true;
  };
  for (const FixedKey& f : FixedKeys())
    if (key == f.key) return answer(f.kind);
  if (EndsWith(key, "_Speed") || EndsWith(key, "_RPM_New1")) return answer(Kind::Float);
  // Selected-part keys end in the family word with no digits, so IsPartKey would refuse them; they
  // hold an Int, while numbered part keys hold a String.
  for (const char* suffix : {"_Color", "_SpeedPrice", "_RPMPrice", "_SpeedCounter", "_RPMCounter",
                             "SelectedKit", "SelectedRim", "SelectedTire", "SelectedSpoiler"})
    if (EndsWith(key, suffix)) return answer(Kind::Int);
  if (IsPartKey(key)) return answer(Kind::String);
  // Car states, win records and update notices are bare names: any other key the game writes
  // is one of those strings.
  return false;
}

}  // namespace cw
