#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/input/InputFrame.h"
#include "platform/store/SettingsStore.h"

namespace cw {

// One recorded race: where it started (scene, generator, clock, process-wide fields, the saved
// game as it stood) and what the input layer delivered every frame after. Played back from
// that start with those frames, the game decides exactly as it did.
struct ReplayData {
  std::string gameVersion;
  std::string scene;
  std::string randomState;
  Engine::ClockState clock;
  bool autopilot = false;
  int screenWidth = 1280;
  int screenHeight = 800;
  nlohmann::json fields = nlohmann::json::object();  // dotted name -> value
  std::vector<SettingsStore::Entry> store;
  std::vector<InputFrame> frames;
};

// The replay file: a short text head (what it is, the format, the game version, the body's
// length and checksum) and a JSON body. Anything else is refused whole with one line for a
// person; nothing half-read is ever returned.
class ReplayFile {
 public:
  static constexpr int kFormat = 1;
  static constexpr std::size_t kMaxBytes = 64u << 20;
  // An hour of frames at 60 a second.
  static constexpr std::size_t kMaxFrames = 60u * 60u * 60u;

  static std::string Write(const ReplayData& replay);
  // Refuses a file of another game version than `gameVersion`, of another format, truncated,
  // damaged or not a replay at all.
  static std::optional<ReplayData> Read(std::string_view bytes, std::string_view gameVersion,
                                        std::string* error);

  // Written beside and renamed into place, so a crash leaves the old file or the new one.
  static bool WriteFile(const std::string& path, const ReplayData& replay, std::string* error);
  static std::optional<ReplayData> ReadFile(const std::string& path, std::string_view gameVersion,
                                            std::string* error);
};

}  // namespace cw
