#pragma once

#include <cstdint>
#include <string>

#include "platform/core/StaticFields.h"

namespace cw {

// The hand-over fields: chosen in the menus, read on the track, kept across scene loads and
// never saved. They live in the state layer so that every subsystem can write them; the classes
// their dotted names mention (LoadLevel, CarActivator, GetRank) expose them under those names.
struct HandOver {
  static inline ProcessField<std::string> LevelName{"LoadLevel.LevelName", ""};
  static inline ProcessField<std::int32_t> PlayerIndex{"CarActivator.PlayerIndex", 0};
  static inline ProcessField<std::int32_t> EnemyIndex{"CarActivator.EnemyIndex", 0};
  static inline ProcessField<std::int32_t> EnemyRank{"GetRank.EnemyRank", 0};
};

}  // namespace cw
