/*
 * Records a race so that it can be run again: the input of its frames plus the state it began
 * from. Awake chooses the mode by pending_, which PlayAgain and PlayFile fill for the director of
 * the scene they load; if it is empty, the race is recorded. Playback swaps the settings store,
 * the process-wide fields and the autopilot flag for the recorded ones, and OnDestroy puts the
 * real ones back through EndPlayback. For a recorded race OnDestroy saves the recording instead,
 * unless PlayAgain has already done so.
 */
#include "race/ReplayDirector.h"

#include <filesystem>
#include <utility>

#include "packages/vehicle/AIDriver.h"
#include "platform/base/GameVersion.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticFields.h"
#include "platform/input/InputPlayer.h"
#include "platform/scene/FieldJson.h"
#include "platform/store/SettingsStore.h"

namespace cw {

namespace {

// These kinds point at objects of a running scene, which a saved value cannot bring back, so
// snapshots leave them out.
bool IsReference(FieldKind kind) {
  return kind == FieldKind::Object || kind == FieldKind::Component ||
         kind == FieldKind::ObjectList || kind == FieldKind::ComponentList;
}

// The copy lives in memory, so what the replayed race saves goes there and not into the player's
// settings.
std::unique_ptr<SettingsStore> StoreHolding(const std::vector<SettingsStore::Entry>& entries) {
  auto store = SettingsStore::InMemory();
  for (const SettingsStore::Entry& e : entries) {
    switch (e.kind) {
      case SettingsStore::Kind::Int:
        store->SetInt(e.key, e.intValue);
        break;
      case SettingsStore::Kind::Float:
        store->SetFloat(e.key, e.floatValue);
        break;
      case SettingsStore::Kind::String:
        store->SetString(e.key, e.stringValue);
        break;
    }
  }
  store->Commit();
  return store;
}

}  // namespace

void ReplayDirector::Reflect(TypeBuilder<ReplayDirector>& t) {
  t.Field("replayCamera", &ReplayDirector::replayCamera)
      .Field("replayBadge", &ReplayDirector::replayBadge)
      .Field("isPlayback", &ReplayDirector::isPlayback);
}

// The recording lies in the settings file's folder. A store without a path gives an empty string,
// which callers take to mean that there is no file.
std::string ReplayDirector::ReplayPath() {
  const std::string& store = Prefs::Store().path();
  if (store.empty()) return {};
  return (std::filesystem::path(store).parent_path() / kFileName).string();
}

bool ReplayDirector::PlaysBack() {
  GameObject* holder = GameObject::Find(kObjectName);
  auto* director = holder ? holder->GetComponent<ReplayDirector>() : nullptr;
  return director && director->isPlayback;
}

void ReplayDirector::Awake() {
  if (pending_) {
    // pending_ is emptied before playback begins, which both tells PlayFile that the replay was
    // taken and lets the next scene record again.
    ReplayData replay = std::move(*pending_);
    pending_.reset();
    BeginPlayback(std::move(replay));
  } else {
    BeginRecording();
  }
}

void ReplayDirector::BeginRecording() {
  Engine* engine = gameObject()->engine();
  // The starting state is copied before the recorder starts, since the same input can give the
  // same race only from the same random numbers, clock, fields and settings.
  data_.gameVersion = kGameVersion;
  data_.scene = engine->sceneName();
  data_.randomState = Random::SaveState();
  data_.clock = engine->clockState();
  data_.autopilot = AIDriver::autopilot;
  data_.screenWidth = engine->screenWidth();
  data_.screenHeight = engine->screenHeight();
  data_.fields = SnapshotFields();
  data_.store = Prefs::Store().Dump();
  recorder_ = std::make_unique<InputRecorder>(ReplayFile::kMaxFrames);
  recorder_->Start(*engine);
  if (replayCamera) replayCamera->SetActive(false);
  if (replayBadge) replayBadge->SetActive(false);
}

void ReplayDirector::BeginPlayback(ReplayData replay) {
  Engine* engine = gameObject()->engine();
  isPlayback = true;
  data_ = std::move(replay);
  // The real values are noted before they are replaced, here and for the fields and the autopilot
  // below; EndPlayback has no other source for them.
  realStore_ = &Prefs::Store();
  sandbox_ = StoreHolding(data_.store);
  Prefs::Use(sandbox_.get());
  realFields_ = SnapshotFields();
  RestoreFields(data_.fields);
  realAutopilot_ = AIDriver::autopilot;
  AIDriver::autopilot = data_.autopilot;
  Random::LoadState(data_.randomState);
  engine->RestoreClock(data_.clock);
  MatchScreen(*engine);
  player_ = std::make_unique<InputPlayer>(data_.frames);
  player_->Start(*engine);
  if (replayCamera) replayCamera->SetActive(true);
  if (replayBadge) replayBadge->SetActive(true);
  Log::Info("replaying the race on " + data_.scene + " (" + std::to_string(data_.frames.size()) +
            " frames)");
}

// Taps land where they landed only on a screen of the size the race had: a headless run takes
// that size for the replay; a window says when it differs.
void ReplayDirector::MatchScreen(Engine& engine) {
  realScreen_ = {engine.screenWidth(), engine.screenHeight()};
  if (realScreen_ == std::pair{data_.screenWidth, data_.screenHeight}) return;
  if (engine.options().headless) {
    engine.SetScreenSize(data_.screenWidth, data_.screenHeight);
    return;
  }
  Log::Warning("replay: the race was played on a " + std::to_string(data_.screenWidth) + " x " +
               std::to_string(data_.screenHeight) + " screen and this one is " +
               std::to_string(realScreen_.first) + " x " + std::to_string(realScreen_.second) +
               ": its taps may land elsewhere");
}

void ReplayDirector::Update() {
  // Gone in the frame of the last recorded input, so what waits for it stands exactly where
  // the recording ended.
  if (player_ && player_->played() >= player_->length() && replayBadge && replayBadge->activeSelf())
    replayBadge->SetActive(false);
}

void ReplayDirector::EndPlayback() {
  if (player_) player_->Stop();
  Engine* engine = gameObject()->engine();
  if (engine && engine->options().headless && realScreen_.first > 0)
    engine->SetScreenSize(realScreen_.first, realScreen_.second);
  player_.reset();
  // The real store goes back before sandbox_ is destroyed, or Prefs would be left using a dead
  // store.
  Prefs::Use(realStore_);
  RestoreFields(realFields_);
  AIDriver::autopilot = realAutopilot_;
  sandbox_.reset();
  isPlayback = false;
}

void ReplayDirector::OnDestroy() {
  if (sandbox_) {
    EndPlayback();
    return;
  }
  std::string error;
  // SaveRecording also returns false, with no text, when there is nothing left to save; that is
  // not logged.
  if (!SaveRecording(&error) && !error.empty()) Log::Error(error);
}

// Works once for a recording. saved_ is set before the file is written, so a failed write is not
// tried again; without a path the frames just stay in data_, which counts as success.
bool ReplayDirector::SaveRecording(std::string* error) {
  if (!recorder_ || saved_) return false;
  recorder_->Stop();
  data_.frames = recorder_->TakeFrames();
  saved_ = true;
  std::string path = ReplayPath();
  if (path.empty()) return true;
  return ReplayFile::WriteFile(path, data_, error);
}

bool ReplayDirector::PlayAgain(std::string* error) {
  if (recorder_ && !saved_) {
    // When the call comes from inside a frame, that unfinished frame is left out of the recording.
    if (gameObject()->engine()->inFrame()) recorder_->DropCurrentFrame();
    std::string why;
    if (!SaveRecording(&why)) Log::Error(why);
  }
  // The replay plays what reads back from the file, so a file the game would refuse is
  // refused here too; a run without a data folder plays its recording as written.
  std::string path = isPlayback ? std::string() : ReplayPath();
  // During a replay the path is empty as well, so that data_, the race on show, is played again
  // and not whatever the file holds.
  std::optional<ReplayData> replay =
      path.empty() ? ReplayFile::Read(ReplayFile::Write(data_), kGameVersion, error)
                   : ReplayFile::ReadFile(path, kGameVersion, error);
  if (!replay) return false;
  Engine* engine = gameObject()->engine();
  if (!engine->LoadScene(replay->scene)) {
    if (error) *error = "replay refused: there is no track " + replay->scene;
    return false;
  }
  // Set only after LoadScene accepts the track, so a refusal leaves nothing for a later scene to
  // take. It counts on the new scene's Awake coming after this line.
  pending_ = std::make_unique<ReplayData>(std::move(*replay));
  return true;
}

bool ReplayDirector::PlayFile(Engine& engine, const std::string& path, std::string* error) {
  std::optional<ReplayData> replay = ReplayFile::ReadFile(path, kGameVersion, error);
  if (!replay) return false;
  if (!engine.sceneSource() || !engine.sceneSource()->Exists(replay->scene)) {
    if (error) *error = "replay refused: this game has no track " + replay->scene;
    return false;
  }
  // LoadSceneNow wakes the new scene before it returns, so here the replay must be waiting first.
  pending_ = std::make_unique<ReplayData>(std::move(*replay));
  std::string why;
  if (!engine.LoadSceneNow(pending_->scene, &why)) {
    pending_.reset();
    if (error) *error = "replay refused: " + why;
    return false;
  }
  // Still there after the load: no director woke up in that scene to take it.
  if (pending_) {
    pending_.reset();
    if (error) *error = "replay refused: " + path + " names a scene that is not a race track";
    return false;
  }
  return true;
}

// Null unless input is being played back; ReplayCamera then captures the input itself.
const InputFrame* ReplayDirector::liveInput() const {
  return player_ && player_->playing() ? &player_->live() : nullptr;
}

nlohmann::json ReplayDirector::SnapshotFields() {
  nlohmann::json out = nlohmann::json::object();
  for (const std::string& name : StaticFields::Names()) {
    const FieldInfo* field = StaticFields::Find(name);
    if (field && !IsReference(field->kind)) out[name] = FieldToJson(*field, nullptr);
  }
  return out;
}

// Fields not named in the snapshot keep their values. A name that is not registered is passed over
// silently, and a value that cannot be set is logged without stopping the rest.
void ReplayDirector::RestoreFields(const nlohmann::json& fields) {
  if (!fields.is_object()) return;
  auto none = [](const std::string& path, std::string* error) -> GameObject* {
    *error = "no object for " + path;
    return nullptr;
  };
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    const FieldInfo* field = StaticFields::Find(it.key());
    std::string error;
    if (!field || IsReference(field->kind)) continue;
    if (!FieldFromJson(*field, nullptr, it.value(), none, &error))
      Log::Warning("replay: process-wide field " + it.key() + " not set: " + error);
  }
}

}  // namespace cw
