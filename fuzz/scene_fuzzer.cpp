// Builds a scene from the input text as the scene loader builds a scene file, with every
// component type of the game registered and the game's own prefabs at hand, then throws it
// away. Any fault must come back as an error, never a crash.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/GameRegistry.h"
#include "platform/base/Log.h"
#include "platform/core/EngineComponents.h"
#include "platform/scene/SceneLoader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  cw::Log::SetEchoToStderr(false);
  cw::RegisterEngineComponents();
  cw::RegisterGameComponents();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const cw::SceneLoader loader({CW_FUZZ_ASSETS});
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  std::unique_ptr<cw::SceneContents> scene =
      loader.BuildFromText("Fuzzed", text, "scenes/Fuzzed.json", &error);
  scene.reset();
  cw::Log::Clear();
  return 0;
}
