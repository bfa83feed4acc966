/*
 * Checks how an installed app is detected: from .desktop files in the XDG data folders, or from
 * declared answers when the engine is headless. The fixture points XDG_DATA_HOME and XDG_DATA_DIRS
 * at fresh temporary folders, and WriteEntry places entries there while a test runs. Lookups go
 * through the static InstalledApps interface, whose state would outlive a test, so it is reset
 * before and after each one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/services/InstalledApps.h"
#include "support/TempFolder.h"

namespace cw {
namespace {

constexpr const char* kSibling = "com.quillstone.copperwave7dunes";

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    // Copied before setenv, which may overwrite the storage that getenv's pointer refers to.
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

void WriteEntry(const std::filesystem::path& folder, const std::string& identifier) {
  std::filesystem::create_directories(folder / "applications");
  // The temporary stream closes at the end of the statement, so the entry is written out before
  // the next lookup.
  std::ofstream(folder / "applications" / (identifier + ".desktop")) << "[Desktop Entry]\n";
}

class InstalledAppsTest : public ::testing::Test {
 protected:
  void SetUp() override { InstalledApps::Reset(); }
  void TearDown() override { InstalledApps::Reset(); }

  test_support::TempFolder home{"cw-apps-home"};
  test_support::TempFolder shared{"cw-apps-dirs"};
  test_support::TempFolder other{"cw-apps-other"};
  ScopedEnv dataHome{"XDG_DATA_HOME", home.path().string()};
  // Members are built in order and destroyed in reverse, so the folders exist before the variables
  // name them. `shared` comes second in the list, so finding an entry there takes a search past
  // the first folder.
  ScopedEnv dataDirs{"XDG_DATA_DIRS", other.path().string() + ":" + shared.path().string()};
};

TEST_F(InstalledAppsTest, ADesktopEntryInAnyApplicationFolderCounts) {
  EXPECT_FALSE(InstalledApps::HasDesktopEntry(kSibling));
  WriteEntry(shared.path(), kSibling);
  EXPECT_TRUE(InstalledApps::HasDesktopEntry(kSibling));
  EXPECT_FALSE(InstalledApps::HasDesktopEntry("com.quillstone.other"));
  WriteEntry(home.path(), "com.quillstone.other");
  EXPECT_TRUE(InstalledApps::HasDesktopEntry("com.quillstone.other"));
}

TEST_F(InstalledAppsTest, AnIdentifierCannotReachOutsideTheFolders) {
  WriteEntry(shared.path(), kSibling);
  // This path would lead back to the entry just written, so a false answer cannot come from a
  // missing file.
  EXPECT_FALSE(InstalledApps::HasDesktopEntry("../applications/" + std::string(kSibling)));
  EXPECT_FALSE(InstalledApps::HasDesktopEntry(""));
}

// Found by fuzzing: the system cuts a file name at a NUL byte, so "Known\0;" asked about the
// plain file "Known" beside the entry "Known.desktop" and found it.
TEST_F(InstalledAppsTest, AnIdentifierWithANulByteNamesNoOtherFile) {
  WriteEntry(home.path(), "Known");
  std::ofstream(home.path() / "applications" / "Known") << "not a desktop entry\n";
  EXPECT_TRUE(InstalledApps::HasDesktopEntry("Known"));
  // The explicit length keeps what follows the NUL: five letters, the NUL and ';' make 7.
  EXPECT_FALSE(InstalledApps::HasDesktopEntry(std::string("Known\0;", 7)));
  EXPECT_FALSE(InstalledApps::HasDesktopEntry(std::string("Known\0", 6)));
  EXPECT_FALSE(InstalledApps::HasDesktopEntry(std::string("Known\0.desktop", 14)));
}

TEST_F(InstalledAppsTest, AHeadlessRunIgnoresTheFoldersAndAnswersWhatWasDeclared) {
  Engine engine;  // headless by default
  WriteEntry(shared.path(), kSibling);
  EXPECT_FALSE(InstalledApps::IsInstalled(kSibling));
  InstalledApps::Declare(kSibling, true);
  EXPECT_TRUE(InstalledApps::IsInstalled(kSibling));
  InstalledApps::Declare(kSibling, false);
  EXPECT_FALSE(InstalledApps::IsInstalled(kSibling));
  // Three IsInstalled calls leave three probes, repeats included; the Declare calls add none.
  EXPECT_EQ(InstalledApps::Probes(), (std::vector<std::string>{kSibling, kSibling, kSibling}));
}

TEST_F(InstalledAppsTest, AWindowRunLooksAtTheFolders) {
  Engine::Options options;
  options.headless = false;
  Engine engine(options);
  EXPECT_FALSE(InstalledApps::IsInstalled(kSibling));
  WriteEntry(home.path(), kSibling);
  EXPECT_TRUE(InstalledApps::IsInstalled(kSibling));
}

}  // namespace
}  // namespace cw
