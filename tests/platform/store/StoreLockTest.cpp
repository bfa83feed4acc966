// The saved game shared with other programs, on the real program: another program's write lock
// at the moment the game is told to stop, and a second copy of the game on the same data
// folder.

#include "platform/store/StoreLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/store/SettingsStore.h"
#include "support/ChildProgram.h"
#include "support/TempFolder.h"

namespace cw {
namespace {

using nlohmann::json;
using test_support::ChildProgram;
using test_support::TempFolder;

std::vector<std::string> DriveArguments(const TempFolder& data) {
  return {"--drive", "--headless", "--data", data.str(), "--assets", CW_TEST_FIXTURES "/driver",
          "--scene", "Start"};
}

// Another program with the saved game open, as the standard tool has it.
class OtherWriter {
 public:
  explicit OtherWriter(const std::string& file) { sqlite3_open(file.c_str(), &db_); }
  ~OtherWriter() { sqlite3_close(db_); }
  OtherWriter(const OtherWriter&) = delete;
  OtherWriter& operator=(const OtherWriter&) = delete;
  bool Run(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
  }

 private:
  sqlite3* db_ = nullptr;
};

TEST(StoreLock, AStopWhileAnotherProgramHoldsTheLockKeepsTheWriteOrSaysItDidNot) {
  struct Case {
    const char* name;
    bool releasedSoon;  // the other program lets go a second after the signal, or never
    int exitCode;
    const char* says;  // on standard error; "" for nothing about lost changes
  };
  const Case cases[] = {
      {"lock let go within the store's last wait", true, 0, ""},
      {"lock held past the store's last wait", false, 3, "dropping 1 change not saved"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder data;
    ChildProgram game(DriveArguments(data));
    ASSERT_TRUE(game.started());
    ASSERT_EQ(game.Ask(R"({"cmd":"pref.set","key":"Seen","kind":"int","value":1})")["ok"], true);
    OtherWriter other(data.File());
    ASSERT_TRUE(other.Run("BEGIN IMMEDIATE"));
    json answer = game.Ask(R"({"cmd":"pref.set","key":"Won","kind":"int","value":1})");
    ASSERT_TRUE(answer.contains("store")) << answer.dump();
    EXPECT_NE(answer["store"]["cause"].get<std::string>().find("another program is writing"),
              std::string::npos);

    kill(game.pid(), SIGTERM);
    if (c.releasedSoon) {
      std::this_thread::sleep_for(std::chrono::seconds(1));
      ASSERT_TRUE(other.Run("ROLLBACK"));
    }
    int code = game.Wait(/*closeInput=*/false);
    if (!c.releasedSoon) {
      ASSERT_TRUE(other.Run("ROLLBACK"));
    }
    EXPECT_EQ(code, c.exitCode) << game.errors();
    if (*c.says) {
      EXPECT_NE(game.errors().find(c.says), std::string::npos) << game.errors();
    } else {
      EXPECT_EQ(game.errors().find("not saved"), std::string::npos) << game.errors();
    }

    auto store = SettingsStore::Open(data.File());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("Seen"), 1);
    EXPECT_EQ(store->HasKey("Won"), c.releasedSoon);
  }
}

TEST(StoreLock, ASecondCopyOfTheGameSaysInEveryAnswerThatItSavesNothing) {
  TempFolder data;
  ChildProgram first(DriveArguments(data));
  json set = first.Ask(R"({"cmd":"pref.set","key":"Money","kind":"int","value":1000})");
  EXPECT_EQ(set, json::parse(R"({"ok":true})"));

  ChildProgram second(DriveArguments(data));
  json read = second.Ask(R"({"cmd":"pref.get","key":"Money","kind":"int"})");
  EXPECT_EQ(read["value"], 1000);
  ASSERT_TRUE(read.contains("store")) << read.dump();
  EXPECT_EQ(read["store"]["saving"], false);
  EXPECT_NE(read["store"]["cause"].get<std::string>().find("another copy of the game (process"),
            std::string::npos)
      << read.dump();
  json spent = second.Ask(R"({"cmd":"pref.set","key":"Money","kind":"int","value":1})");
  EXPECT_EQ(spent["store"]["unsaved"], 1) << spent.dump();

  // The first copy saves as ever; the second ends saying what it could not save.
  EXPECT_EQ(first.Ask(R"({"cmd":"pref.set","key":"Money","kind":"int","value":400})"),
            json::parse(R"({"ok":true})"));
  EXPECT_EQ(second.Wait(), 3) << second.errors();
  EXPECT_NE(second.errors().find("dropping 1 change not saved"), std::string::npos)
      << second.errors();
  EXPECT_EQ(first.Wait(), 0) << first.errors();

  auto store = SettingsStore::Open(data.File());
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("Money"), 400);
}

// The claim is the system's lock: it ends with the process however the process ends, and the
// next copy takes it.
TEST(StoreLock, TheClaimEndsWithItsHolder) {
  TempFolder data;
  std::string heldBy;
  {
    std::unique_ptr<StoreLock> lock = StoreLock::Take(data.File(), &heldBy);
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(StoreLock::Take(data.File(), &heldBy), nullptr);
    EXPECT_EQ(heldBy, "process " + std::to_string(getpid()));
  }
  EXPECT_NE(StoreLock::Take(data.File(), &heldBy), nullptr);
  EXPECT_EQ(heldBy, "");
  // A killed holder leaves its file behind, and no claim.
  ChildProgram game(DriveArguments(data));
  ASSERT_EQ(game.Ask(R"({"cmd":"pref.set","key":"Seen","kind":"int","value":1})")["ok"], true);
  EXPECT_EQ(StoreLock::Take(data.File(), &heldBy), nullptr);
  EXPECT_EQ(heldBy, "process " + std::to_string(game.pid()));
  kill(game.pid(), SIGKILL);
  game.Wait();
  EXPECT_NE(StoreLock::Take(data.File(), &heldBy), nullptr);
}

}  // namespace
}  // namespace cw
