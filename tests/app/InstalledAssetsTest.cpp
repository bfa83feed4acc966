#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/InstalledAssets.h"
#include "support/TempFolder.h"

namespace cw {
namespace {

namespace fs = std::filesystem;

// An installed prefix: the program in bin, and (when `withScenes`) the assets in share.
fs::path MakePrefix(const fs::path& root, bool withScenes) {
  fs::create_directories(root / "bin");
  std::ofstream(root / "bin" / "copperwave") << "";
  fs::create_directories(root / "share" / "copperwave" / "assets");
  if (withScenes) fs::create_directories(root / "share" / "copperwave" / "assets" / "scenes");
  return root / "bin" / "copperwave";
}

TEST(InstalledAssets, AreFoundBesideTheProgramOnlyWhenTheyHoldScenes) {
  test_support::TempFolder folder{"cw-installed-assets"};
  const fs::path installed = MakePrefix(folder.path() / "usr", true);
  const fs::path bare = MakePrefix(folder.path() / "opt", false);
  EXPECT_EQ(InstalledAssetsFolder(installed),
            fs::canonical(folder.path() / "usr" / "share" / "copperwave" / "assets").string());
  EXPECT_EQ(InstalledAssetsFolder(bare), "") << "an assets folder without scenes is not ours";
  EXPECT_EQ(InstalledAssetsFolder(folder.path() / "elsewhere" / "copperwave"), "");
  EXPECT_EQ(InstalledAssetsFolder(fs::path()), "");
}

// The flag's folders come first; the environment replaces what the program would find itself,
// and a program run from its build folder falls back to the source tree's assets.
TEST(InstalledAssets, TheFlagAndTheEnvironmentStillComeFirst) {
  Options options;
  options.assetFolders = {"/tmp/mine"};
  const char* before = std::getenv("COPPERWAVE_ASSETS");
  const std::string saved = before ? before : "";
  ::setenv("COPPERWAVE_ASSETS", "/tmp/theirs", 1);
  EXPECT_EQ(AssetFolders(options), (std::vector<std::string>{"/tmp/mine", "/tmp/theirs"}));
  ::unsetenv("COPPERWAVE_ASSETS");
  EXPECT_EQ(AssetFolders(options), (std::vector<std::string>{"/tmp/mine", CW_BUILTIN_ASSETS}));
  if (before) ::setenv("COPPERWAVE_ASSETS", saved.c_str(), 1);
  EXPECT_FALSE(RunningExecutable().empty());
}

}  // namespace
}  // namespace cw
