#pragma once

#include <cstdint>
#include <string>

namespace cw {

// The hand-over fields: chosen in the menus, read on the track, kept across scene loads and
// never saved. They live in the state layer so that every subsystem can write them; the classes
// their dotted names mention (LoadLevel, CarActivator, GetRank) expose them under those names.
struct HandOver {
  static inline std::string LevelName;         // "LoadLevel.LevelName"
  static inline std::int32_t PlayerIndex = 0;  // "CarActivator.PlayerIndex"
  static inline std::int32_t EnemyIndex = 0;   // "CarActivator.EnemyIndex"
  static inline std::int32_t EnemyRank = 0;    // "GetRank.EnemyRank"

  // Makes the fields readable and writable by their dotted names.
  static void RegisterStatics();
};

}  // namespace cw
