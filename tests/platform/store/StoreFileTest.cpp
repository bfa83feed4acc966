#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/store/SettingsStore.h"
#include "support/TempFolder.h"

namespace cw {
namespace {

// The saved game is a plain database: the standard command-line tool reads every key, with
// its kind and value, while the game has it open.
TEST(StoreFile, TheStandardToolReadsTheSavedGame) {
  if (std::system("command -v sqlite3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "no sqlite3";
  test_support::TempFolder folder{"cw-store-file"};
  std::unique_ptr<SettingsStore> store = SettingsStore::Open(folder.File());
  ASSERT_TRUE(store);
  store->SetInt("Money", 7500);
  store->SetFloat("Sensitivity", 0.5f);
  store->SetString("SpeedBoltRim0", "UnLocked");
  ASSERT_TRUE(store->Commit());

  std::string command = "sqlite3 -separator '|' '" + folder.File() +
                        "' 'select key, kind, value from prefs order by key'";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
  EXPECT_EQ(pclose(pipe), 0);
  EXPECT_EQ(out, "Money|int|7500\nSensitivity|float|0.5\nSpeedBoltRim0|string|UnLocked\n");
}

}  // namespace
}  // namespace cw
