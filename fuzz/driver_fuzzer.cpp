// Feeds driver command lines to one headless engine, as `copperwave --drive --headless` would
// get them: every input is a fresh run (a new engine on the driver fixtures' start scene, an
// empty in-memory store), its lines answered one by one. The frame budget keeps each command
// short, so the fuzzer spends its time on the lines rather than on frames.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "app/GameRegistry.h"
#include "packages/vehicle/AIDriver.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineComponents.h"
#include "platform/driver/Driver.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UiInput.h"
#include "state/GameManager.h"

namespace {

constexpr int kFrameBudget = 120;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  cw::Log::SetEchoToStderr(false);
  cw::RegisterEngineComponents();
  cw::RegisterGameComponents();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const cw::SceneLoader loader({CW_FUZZ_FIXTURES "/driver", CW_FUZZ_ASSETS});
  cw::GameManager::ResetForNewLaunch();
  cw::AIDriver::autopilot = false;
  std::unique_ptr<cw::SettingsStore> store = cw::SettingsStore::InMemory();
  cw::Prefs::Use(store.get());
  {
    cw::Engine::Options options;
    options.headless = true;
    options.awaitLoads = true;
    options.seed = 1;
    auto engine = std::make_unique<cw::Engine>(options);
    cw::PhysicsWorld::Install(*engine);
    cw::Random::InitState(1);
    engine->SetSceneSource(&loader);
    cw::UiInput::Install(*engine);
    if (engine->LoadSceneNow("Start")) {
      cw::Driver::Settings settings;
      settings.frameBudget = kFrameBudget;
      cw::Driver driver(*engine, std::move(settings));
      std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
      std::ostringstream out;
      driver.Run(in, out);
    }
    engine.reset();
  }
  cw::Prefs::Use(nullptr);
  cw::Log::Clear();
  return 0;
}
