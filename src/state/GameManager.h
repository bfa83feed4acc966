#pragma once

#include <cstdint>
#include <string>

namespace cw {

// The session: how the race being set up or run was chosen. Class-wide fields only; they live
// as long as the process, survive every scene change and are never saved or cleared between
// races, so a writer that leaves a field alone leaves the previous choice in force.
class GameManager {
 public:
  static inline std::string GameType;  // "Mission", "Multiplayer", "TimeTrial" or none
  static inline std::string EnemyName;
  static inline bool isBoss = false;
  static inline std::int32_t MissionPrize = 0;
  static inline std::string CarName;
  static inline bool isCop = false;
  static inline std::int32_t XP = 0;

  // The race modes every comparison in the game is made against, exactly and case-sensitively.
  static constexpr const char* kMission = "Mission";
  static constexpr const char* kMultiplayer = "Multiplayer";
  static constexpr const char* kTimeTrial = "TimeTrial";

  // "Mission" and "Multiplayer": a rival is raced, ranked and beaten or not.
  static bool IsContest() { return GameType == kMission || GameType == kMultiplayer; }
  static bool IsTimeTrial() { return GameType == kTimeTrial; }

  // Back to the values of a fresh launch (tests run many launches in one process).
  static void ResetForNewLaunch();
  // Makes the fields readable and writable by their dotted names.
  static void RegisterStatics();
};

}  // namespace cw
