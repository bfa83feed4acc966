#pragma once

#include <string>
#include <vector>

namespace cw {

// The one catalogue of the saved game: every settings-store key the game reads or writes, and
// the composition of the per-car, per-part and per-rival keys. Components name keys only
// through here.
class ProgressKeys {
 public:
  enum class Kind { Int, Float, String };
  enum class PartFamily { Kit, Rim, Tire, Spoiler };

  // Wallet and profile.
  static constexpr const char* Money = "Money";
  static constexpr const char* XP = "XP";
  static constexpr const char* PlayerName = "PlayerName";
  static constexpr const char* Rank = "Rank";
  static constexpr const char* MyScore = "MyScore";
  static constexpr const char* CurrentPoints = "CurrentPoints";
  // Car selection.
  static constexpr const char* SelectedIndex = "SelectedIndex";
  static constexpr const char* HasCar = "HasCar";
  // Progress and results.
  static constexpr const char* Mission = "Mission";
  static constexpr const char* DragMission = "DragMission";
  static constexpr const char* WinStatus = "WinStatus";
  static constexpr const char* MissionTime = "MissionTime";
  static constexpr const char* TrialTime = "TrialTime";
  // Settings.
  static constexpr const char* Controls = "Controls";
  static constexpr const char* Sensitivity = "Sensitivity";
  // The versus panel's network probe address, when set in place of the scene's own.
  static constexpr const char* VersusProbeUrl = "VersusProbeUrl";
  // The graphics quality ("High", "Medium", "Low") and the two sound switches (1 muted, 0
  // or missing heard), kept so that a restart looks and sounds as the player left it.
  static constexpr const char* Quality = "Quality";
  static constexpr const char* MusicMuted = "MusicMuted";
  static constexpr const char* EffectsMuted = "EffectsMuted";
  // One-shot flags and menu state.
  static constexpr const char* InstructionShown = "InstructionShown";
  static constexpr const char* MenuStatus = "MenuStatus";
  static constexpr const char* DefaultUpdateVer = "Update1";
  static constexpr const char* FirstCar = "1stCar";
  static constexpr const char* McLarenBought = "McLarenBought";

  // Stored words. The car and part lock words differ by one capital letter, and every reader
  // compares exactly.
  static constexpr const char* Locked = "Locked";
  static constexpr const char* Unlocked = "Unlocked";      // a car's state
  static constexpr const char* PartUnlocked = "UnLocked";  // a part's state
  static constexpr const char* Win = "Win";
  static constexpr const char* Failed = "Failed";
  static constexpr const char* Tilt = "Tilt";
  static constexpr const char* Buttons = "Buttons";
  static constexpr const char* Wheel = "Wheel";
  static constexpr const char* High = "High";
  static constexpr const char* Medium = "Medium";
  static constexpr const char* Low = "Low";
  static constexpr const char* True = "true";
  static constexpr const char* False = "false";
  static constexpr const char* Done = "Done";
  static constexpr const char* Shown = "Shown";

  // Per-car keys: the car's name followed directly by the suffix.
  static std::string CarState(const std::string& carName) { return carName; }
  static std::string CarColor(const std::string& carName) { return carName + "_Color"; }
  static std::string Speed(const std::string& carName) { return carName + "_Speed"; }
  static std::string RPM(const std::string& carName) { return carName + "_RPM_New1"; }
  static std::string SpeedPrice(const std::string& carName) { return carName + "_SpeedPrice"; }
  static std::string RPMPrice(const std::string& carName) { return carName + "_RPMPrice"; }
  static std::string SpeedCounter(const std::string& carName) { return carName + "_SpeedCounter"; }
  static std::string RPMCounter(const std::string& carName) { return carName + "_RPMCounter"; }
  // Per-part keys: the car's name, the family word and the index in decimal.
  static const char* FamilyWord(PartFamily family);
  static std::string Part(const std::string& carName, PartFamily family, int index);
  static std::string SelectedPart(const std::string& carName, PartFamily family);
  // Per-rival keys: the rival's name is the key of its win record.
  static std::string WinRecord(const std::string& enemyName) { return enemyName; }

  // The kind a key is always written with, for fixed keys and for composed ones; false when
  // the key is none of the game's.
  static bool KindOf(const std::string& key, Kind* kind);
  // Every fixed key with its kind, for checks and tools.
  struct FixedKey {
    const char* key;
    Kind kind;
  };
  static const std::vector<FixedKey>& FixedKeys();
};

}  // namespace cw
