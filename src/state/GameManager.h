#pragma once

#include <cstdint>
#include <string>

#include "platform/core/StaticFields.h"

namespace cw {

// The session: how the race being set up or run was chosen. Class-wide fields only; they live
// as long as the process, survive every scene change and are never saved or cleared between
// races, so a writer that leaves a field alone leaves the previous choice in force.
class GameManager {
 public:
  // "Mission", "Multiplayer", "TimeTrial" or none
  static inline ProcessField<std::string> GameType{"GameManager.GameType", ""};
  static inline ProcessField<std::string> EnemyName{"GameManager.EnemyName", ""};
  static inline ProcessField<bool> isBoss{"GameManager.isBoss", false};
  static inline ProcessField<std::int32_t> MissionPrize{"GameManager.MissionPrize", 0};
  static inline ProcessField<std::string> CarName{"GameManager.CarName", ""};
  static inline ProcessField<bool> isCop{"GameManager.isCop", false};
  static inline ProcessField<std::int32_t> XP{"GameManager.XP", 0};

  // The race modes every comparison in the game is made against, exactly and case-sensitively.
  static constexpr const char* kMission = "Mission";
  static constexpr const char* kMultiplayer = "Multiplayer";
  static constexpr const char* kTimeTrial = "TimeTrial";

  // "Mission" and "Multiplayer": a rival is raced, ranked and beaten or not.
  static bool IsContest() { return GameType == kMission || GameType == kMultiplayer; }
  static bool IsTimeTrial() { return GameType == kTimeTrial; }

  // Every process-wide field back to its default, as a fresh launch has them (tests run many
  // launches in one process).
  static void ResetForNewLaunch() { StaticFields::ResetAll(); }
};

}  // namespace cw
