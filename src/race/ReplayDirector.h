#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/InputPlayer.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/ReplayFile.h"

namespace cw {

class GameObject;
class Label;

// The first object of every track: records the race from the scene's first frame (where the
// generator, the clock, the process-wide fields and the saved game stood, then every frame's
// input) and writes it to the data folder when the race ends or the track is left. When a
// replay was asked for, it plays the recorded race back instead, exactly, against a copy of
// the saved game that is thrown away afterwards, and shows the free replay camera.
class ReplayDirector : public Component {
 public:
  // The replay camera's object, active only while a replay plays.
  GameObject* replayCamera = nullptr;
  // Shown while a replay plays ("REPLAY").
  GameObject* replayBadge = nullptr;
  bool isPlayback = false;

  static constexpr const char* kFileName = "replays/last.cwreplay";
  static constexpr const char* kObjectName = "Replay";

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Ends the recording (a frame that asks is not part of it), saves it and plays the
  // race again from its start. A recording that does not read back is refused with the
  // reason in `error`, and nothing else changes.
  bool PlayAgain(std::string* error);
  // Plays a replay file: the track it names is loaded and replayed. Refused files change
  // nothing.
  static bool PlayFile(Engine& engine, const std::string& path, std::string* error);
  // Where this run keeps its replay: beside the saved game; empty for a store without a file.
  static std::string ReplayPath();
  // Whether the track's director (the object named "Replay") is playing a race back. What
  // belongs to play, not playback (the interstitials), asks this first.
  static bool PlaysBack();
  // What the player's own keys and pointer do while a replay plays (nullptr when none plays).
  const InputFrame* liveInput() const;

  static void Reflect(TypeBuilder<ReplayDirector>& t);

 private:
  void BeginRecording();
  void BeginPlayback(ReplayData replay);
  void EndPlayback();
  void MatchScreen(Engine& engine);
  bool SaveRecording(std::string* error);
  static nlohmann::json SnapshotFields();
  static void RestoreFields(const nlohmann::json& fields);

  // The replay the next track load plays, set by PlayAgain or PlayFile.
  static inline std::unique_ptr<ReplayData> pending_;

  ReplayData data_;
  std::unique_ptr<InputRecorder> recorder_;
  bool saved_ = false;
  std::unique_ptr<InputPlayer> player_;
  std::unique_ptr<SettingsStore> sandbox_;
  SettingsStore* realStore_ = nullptr;
  nlohmann::json realFields_;
  bool realAutopilot_ = false;
  std::pair<int, int> realScreen_{0, 0};
};

}  // namespace cw
