#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "platform/scene/SceneLoader.h"
#include "support/GameTest.h"

namespace cw {
namespace {

namespace fs = std::filesystem;

class AssetFilesTest : public test_support::GameTest {
 protected:
  SceneLoader loader{{CW_BUILTIN_ASSETS}};
};

// The prefabs that some scene or prefab file places with a prefab entry: those are built where
// they are placed and may point at the scene around them. The others are instanced on their own
// at run time (the track builder's pickups and sensor rows) and must build alone.
std::set<std::string> PlacedPrefabs() {
  std::set<std::string> placed;
  const std::regex entry(R"re("prefab"\s*:\s*"([^"]+)")re");
  for (const char* folder : {"scenes", "prefabs"}) {
    for (const auto& file : fs::directory_iterator(fs::path(CW_BUILTIN_ASSETS) / folder)) {
      std::ifstream in(file.path());
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      for (std::sregex_iterator it(text.begin(), text.end(), entry), end; it != end; ++it)
        placed.insert((*it)[1]);
    }
  }
  return placed;
}

// Every scene the game ships builds with the classes the game registers, required fields and
// the prefabs it places included; every prefab that is instanced alone builds alone.
TEST_F(AssetFilesTest, EverySceneAndPrefabTheGameShipsBuilds) {
  int scenes = 0, prefabs = 0;
  for (const auto& file : fs::directory_iterator(fs::path(CW_BUILTIN_ASSETS) / "scenes")) {
    std::string name = file.path().stem().string();
    SCOPED_TRACE(name);
    std::string error;
    EXPECT_NE(loader.Build(name, &error), nullptr) << error;
    ++scenes;
  }
  const std::set<std::string> placed = PlacedPrefabs();
  for (const auto& file : fs::directory_iterator(fs::path(CW_BUILTIN_ASSETS) / "prefabs")) {
    std::string name = file.path().stem().string();
    if (placed.count(name)) continue;
    SCOPED_TRACE(name);
    std::string error;
    EXPECT_NE(loader.BuildPrefab(name, &error), nullptr) << error;
    ++prefabs;
  }
  EXPECT_GT(scenes, 0);
  EXPECT_GT(prefabs, 0);
}

}  // namespace
}  // namespace cw
