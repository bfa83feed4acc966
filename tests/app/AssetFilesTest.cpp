#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/SceneLoader.h"
#include "support/GameTest.h"

namespace cw {
namespace {

namespace fs = std::filesystem;

class AssetFilesTest : public test_support::GameTest {
 protected:
  SceneLoader loader{{CW_BUILTIN_ASSETS}};
};

// Every scene the game ships builds with the classes the game registers, required fields
// included, and so does every prefab on its own.
TEST_F(AssetFilesTest, EverySceneAndPrefabTheGameShipsBuilds) {
  int scenes = 0, prefabs = 0;
  for (const auto& file : fs::directory_iterator(fs::path(CW_BUILTIN_ASSETS) / "scenes")) {
    std::string name = file.path().stem().string();
    SCOPED_TRACE(name);
    std::string error;
    EXPECT_NE(loader.Build(name, &error), nullptr) << error;
    ++scenes;
  }
  for (const auto& file : fs::directory_iterator(fs::path(CW_BUILTIN_ASSETS) / "prefabs")) {
    std::string name = file.path().stem().string();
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
