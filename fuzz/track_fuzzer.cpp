// Reads the input as a track file and, when it is one the game could be given (within the
// sizes below), builds it into a race scene as the game does: the fixtures' race scene with
// its TrackBuilder pointed at the input, the game's prefabs for the rows, checkpoints and
// pickups, one frame run. The bounds keep each input to a fraction of a second; tracks past
// them are the reader's to refuse, and are only parsed here.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "FuzzScratch.h"
#include "app/GameRegistry.h"
#include "packages/track/TrackData.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/SettingsStore.h"
#include "state/GameManager.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxPoints = 256;
constexpr float kMaxCoordinate = 1.0e4f;
constexpr float kMaxLapMetres = 20000.0f;
constexpr float kMaxMetres = 100.0f;
constexpr float kMinSceneryEvery = 2.0f;
constexpr int kMaxRows = 1000;
constexpr std::size_t kMaxSpots = 256;

bool Within(float v, float lo, float hi) {
  return std::isfinite(v) && v >= lo && v <= hi;
}

bool Buildable(const cw::TrackData& t) {
  if (t.centre.size() > kMaxPoints || t.pickups.size() > kMaxSpots || t.places.size() > kMaxSpots ||
      t.scenery.size() > kMaxSpots)
    return false;
  float lap = 0.0f;
  for (std::size_t i = 0; i < t.centre.size(); ++i) {
    const cw::Vector3& p = t.centre[i];
    for (float c : {p.x, p.y, p.z})
      if (!Within(c, -kMaxCoordinate, kMaxCoordinate)) return false;
    lap += glm::length(t.centre[(i + 1) % t.centre.size()] - p);
  }
  if (!Within(lap, 0.0f, kMaxLapMetres)) return false;
  if (!Within(t.width, 0.0f, kMaxMetres) || !Within(t.barrierHeight, -kMaxMetres, kMaxMetres) ||
      !Within(t.barrierDistance, -kMaxMetres, kMaxMetres))
    return false;
  if (t.sensorRows < 0 || t.sensorRows > kMaxRows || t.checkpoints < 0 || t.checkpoints > kMaxRows)
    return false;
  for (const cw::SceneryRule& s : t.scenery)
    if (!Within(s.every, kMinSceneryEvery, kMaxLapMetres) ||
        !Within(s.distance, -kMaxMetres, kMaxMetres))
      return false;
  return true;
}

fs::path gFolder;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  cw::Log::SetEchoToStderr(false);
  cw::RegisterEngineComponents();
  cw::RegisterGameComponents();
  gFolder = cw::fuzz::ProcessScratchFolder("track");
  fs::create_directories(gFolder / "scenes");
  fs::create_directories(gFolder / "tracks");
  // The fixtures' race scene, its builder pointed at the fuzzed track.
  std::string scene = ReadFile(CW_FUZZ_FIXTURES "/tracks/builder/scenes/Square.json");
  const std::string from = "\"track\": \"Square\"";
  if (auto at = scene.find(from); at != std::string::npos)
    scene.replace(at, from.size(), "\"track\": \"Fuzzed\"");
  std::ofstream(gFolder / "scenes" / "FuzzedRace.json") << scene;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  cw::TrackData track;
  std::string error;
  if (!cw::TrackData::Parse("Fuzzed.json", text, &track, &error) || !Buildable(track)) return 0;
  {
    std::ofstream out(gFolder / "tracks" / "Fuzzed.json", std::ios::binary | std::ios::trunc);
    out << text;
  }
  cw::GameManager::ResetForNewLaunch();
  std::unique_ptr<cw::SettingsStore> store = cw::SettingsStore::InMemory();
  cw::Prefs::Use(store.get());
  {
    cw::SceneLoader loader({gFolder.string(), CW_FUZZ_ASSETS});
    cw::Engine::Options options;
    options.headless = true;
    options.awaitLoads = true;
    options.seed = 1;
    auto engine = std::make_unique<cw::Engine>(options);
    cw::PhysicsWorld::Install(*engine);
    cw::Random::InitState(1);
    engine->SetSceneSource(&loader);
    if (engine->LoadSceneNow("FuzzedRace")) engine->Frame();
    engine.reset();
  }
  cw::Prefs::Use(nullptr);
  cw::Log::Clear();
  return 0;
}
