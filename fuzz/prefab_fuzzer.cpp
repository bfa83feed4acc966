// Reads the input as prefab files and builds the first as the game instances a prefab, with
// every component type registered and the game's own prefabs at hand. The input is up to four
// files, each after the first behind a line "----": prefabs/Fuzzed.json, then Fuzzed1 to
// Fuzzed3, so that the fuzzer reaches prefabs inside prefabs, overrides of their fields and
// cycles between files. Any fault must come back as an error, never a crash.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzScratch.h"
#include "app/GameRegistry.h"
#include "platform/base/Log.h"
#include "platform/core/EngineComponents.h"
#include "platform/core/GameObject.h"
#include "platform/scene/SceneLoader.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 4;
constexpr std::string_view kSeparator = "\n----\n";

fs::path gFolder;

std::string FileName(int i) {
  return "Fuzzed" + (i == 0 ? std::string() : std::to_string(i)) + ".json";
}

void WriteFiles(std::string_view input) {
  for (int i = 0; i < kFiles; ++i) {
    std::error_code ec;
    fs::path file = gFolder / "prefabs" / FileName(i);
    if (input.data() == nullptr) {
      fs::remove(file, ec);
      continue;
    }
    std::size_t cut = input.find(kSeparator);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << input.substr(0, cut);
    input =
        cut == std::string_view::npos ? std::string_view() : input.substr(cut + kSeparator.size());
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  cw::Log::SetEchoToStderr(false);
  cw::RegisterEngineComponents();
  cw::RegisterGameComponents();
  gFolder = cw::fuzz::ProcessScratchFolder("prefab");
  fs::create_directories(gFolder / "prefabs");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  WriteFiles(std::string_view(reinterpret_cast<const char*>(data), size));
  cw::SceneLoader loader({gFolder.string(), CW_FUZZ_ASSETS});
  std::string error;
  std::unique_ptr<cw::GameObject> root = loader.BuildPrefab("Fuzzed", &error);
  if (!root && error.empty()) std::abort();
  root.reset();
  cw::Log::Clear();
  return 0;
}
