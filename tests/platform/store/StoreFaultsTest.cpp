// One file, on one fault layer under SQLite. What the saved game survives: a damaged, missing or
// foreign file, a folder or file that cannot be written, another program's write lock, a full disk,
// a second copy of the game. Read-only folders and most full disks are acted out by a file layer
// under SQLite (support/FaultVfs), since the tests run as root and filling a real disk is slow and
// shared; one full disk is a small memory file system of the test's own.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/driver/Driver.h"
#include "platform/store/SettingsStore.h"
#include "support/FaultVfs.h"
#include "support/TempFolder.h"

namespace cw {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using test_support::FaultVfs;
using test_support::ScopedFaults;
using test_support::TempFolder;

constexpr int kSavedKeys = 11;
constexpr std::chrono::seconds kRetry{5};

// A clock moved by hand, so that "trying again every few seconds" takes no real time.
struct FakeClock {
  Clock::time_point now = Clock::time_point() + std::chrono::hours(1);
};

SettingsStore::Options Through(FakeClock& clock) {
  SettingsStore::Options options;
  options.vfs = FaultVfs::Name();
  options.retryEvery = kRetry;
  options.clock = [&clock] { return clock.now; };
  return options;
}

std::string Key(int i) {
  return "key" + std::to_string(i);
}

// The player's progress as a finished run leaves it: the store closed cleanly, and a good copy
// taken by a later start.
void MakeSavedGame(const TempFolder& folder) {
  {
    auto store = SettingsStore::Open(folder.File());
    ASSERT_NE(store, nullptr);
    for (int i = 0; i < kSavedKeys; ++i) store->SetInt(Key(i), 100 + i);
    ASSERT_TRUE(store->Commit());
  }
  ASSERT_NE(SettingsStore::Open(folder.File()), nullptr);
  ASSERT_TRUE(fs::exists(folder.File() + ".good"));
}

void ExpectSavedGame(const SettingsStore& store) {
  for (int i = 0; i < kSavedKeys; ++i) EXPECT_EQ(store.GetInt(Key(i)), 100 + i) << Key(i);
}

// The warning and error lines since `mark`.
std::vector<LogLine> Complaints(std::size_t mark) {
  std::vector<LogLine> found;
  for (const LogLine& line : Log::Since(mark))
    if (line.level != LogLevel::Info) found.push_back(line);
  return found;
}

std::string Joined(const std::vector<LogLine>& lines) {
  std::string text;
  for (const LogLine& line : lines) text += "\n  " + line.text;
  return text;
}

bool AnyFileLike(const TempFolder& folder, const std::string& start) {
  for (const auto& item : fs::directory_iterator(folder.path()))
    if (item.path().filename().string().starts_with(start)) return true;
  return false;
}

// Runs statements on a database of its own, as another program would.
class OtherConnection {
 public:
  explicit OtherConnection(const std::string& file) { sqlite3_open(file.c_str(), &db_); }
  ~OtherConnection() { sqlite3_close(db_); }
  OtherConnection(const OtherConnection&) = delete;
  OtherConnection& operator=(const OtherConnection&) = delete;
  bool Run(const std::string& sql) {
    return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  int Count(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    int count = -1;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
      count = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    return count;
  }
  // Closing then leaves the log as it is, as a killed program does.
  void LeaveLog() { sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr); }

 private:
  sqlite3* db_ = nullptr;
};

// How many keys the good copy holds, read without touching it.
int GoodCopyKeys(const TempFolder& folder) {
  OtherConnection good("file:" + folder.File() + ".good?immutable=1");
  return good.Count("SELECT count(*) FROM prefs");
}

void CopyLog(const std::string& from, const std::string& to) {
  fs::copy_file(from + "-wal", to + "-wal", fs::copy_options::overwrite_existing);
  if (fs::exists(from + "-shm"))
    fs::copy_file(from + "-shm", to + "-shm", fs::copy_options::overwrite_existing);
}

// Leaves the log of another copy of the game, with a key of its own, beside the saved game.
void PlantLogOfAnotherSavedGame(const TempFolder& folder) {
  TempFolder other;
  auto store = SettingsStore::Open(other.File());
  ASSERT_NE(store, nullptr);
  store->SetInt("foreign", 1);
  for (int i = 0; i < kSavedKeys; ++i) store->SetInt(Key(i), -1);
  ASSERT_TRUE(store->Commit());
  CopyLog(other.File(), folder.File());
}

// Leaves the log of another program's database, written in full in its log.
void PlantLogOfAnotherProgram(const TempFolder& folder) {
  TempFolder other;
  OtherConnection db(other.File());
  db.LeaveLog();
  ASSERT_TRUE(
      db.Run("PRAGMA journal_mode=WAL; CREATE TABLE prefs(key TEXT PRIMARY KEY, kind, "
             "value); INSERT INTO prefs VALUES('foreign', 'int', 1)"));
  CopyLog(other.File(), folder.File());
}

// The subtle one: a log of another program's database that holds only a data page, which SQLite
// would lay over the saved game's own table.
void PlantLogWithoutHeaderPage(const TempFolder& folder) {
  TempFolder other;
  {
    OtherConnection db(other.File());
    ASSERT_TRUE(
        db.Run("PRAGMA journal_mode=WAL; CREATE TABLE prefs(key TEXT PRIMARY KEY, kind, "
               "value); INSERT INTO prefs VALUES('foreign', 'int', 1)"));
  }
  OtherConnection db(other.File());
  db.LeaveLog();
  ASSERT_TRUE(db.Run("UPDATE prefs SET value = 2"));
  CopyLog(other.File(), folder.File());
}

void ExpectLogSetAside(const TempFolder& folder) {
  EXPECT_TRUE(AnyFileLike(folder, "saves.db-wal.foreign-"));
}

struct StartCase {
  const char* name;
  void (*arrange)(const TempFolder& folder);  // done to the files before the game starts
  unsigned faults;                            // acted out by the file layer until healed
  bool saving;                                // whether saving works from the start
  LogLevel level;                             // of the one line that tells what happened
  const char* says;                           // the part of that line that names the cause
  void (*heal)(const TempFolder& folder);     // takes the cause away (with the faults)
  void (*check)(const TempFolder& folder);    // anything else the case must show
};

TEST(StoreFaults, TheGameStartsWithThePlayersProgressAndSavesOnceItCan) {
  using F = FaultVfs;
  const StartCase cases[] = {
      {"zero-length file", [](const TempFolder& f) { std::ofstream(f.File(), std::ios::trunc); },
       F::kNone, true, LogLevel::Warning, "saves.db is empty; restored", nullptr, nullptr},
      {"missing file beside its good copy", [](const TempFolder& f) { fs::remove(f.File()); },
       F::kNone, true, LogLevel::Warning, "saves.db is missing; restored", nullptr, nullptr},
      // What the player played with lands even when the files it was read from are gone.
      {"read-only folder, then every file lost", nullptr, F::kReadOnlyFolder, false,
       LogLevel::Error, "the data folder",
       [](const TempFolder& f) {
         for (const char* end : {"", "-wal", "-shm", ".good"}) fs::remove(f.File() + end);
       },
       nullptr},
      {"read-only folder", nullptr, F::kReadOnlyFolder, false, LogLevel::Error, "the data folder",
       nullptr, nullptr},
      {"read-only mount", nullptr, F::kReadOnlyFolder | F::kReadOnlyFiles, false, LogLevel::Error,
       "the data folder", nullptr, nullptr},
      {"read-only file", nullptr, F::kReadOnlyFiles, false, LogLevel::Error,
       "saves.db is read-only", nullptr, nullptr},
      {"full disk", nullptr, F::kDiskFull, false, LogLevel::Error, "no space left on the device",
       nullptr, nullptr},
      {"log of another saved game", PlantLogOfAnotherSavedGame, F::kNone, true, LogLevel::Warning,
       "another saved game", nullptr, ExpectLogSetAside},
      {"log of another program's database", PlantLogOfAnotherProgram, F::kNone, true,
       LogLevel::Warning, "not this saved game's log", nullptr, ExpectLogSetAside},
      {"log holding only a data page", PlantLogWithoutHeaderPage, F::kNone, true, LogLevel::Warning,
       "not this saved game's log", nullptr, ExpectLogSetAside},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    MakeSavedGame(folder);
    if (c.arrange) c.arrange(folder);
    FakeClock clock;
    std::size_t mark = Log::NextLineNumber();
    std::unique_ptr<SettingsStore> store;
    {
      ScopedFaults faults(folder.str(), c.faults);
      store = SettingsStore::Open(folder.File(), Through(clock));
      ASSERT_NE(store, nullptr);
      ExpectSavedGame(*store);
      EXPECT_FALSE(store->HasKey("foreign"));
      EXPECT_EQ(store->Dump().size(), static_cast<std::size_t>(kSavedKeys));

      std::vector<LogLine> said = Complaints(mark);
      ASSERT_EQ(said.size(), 1u) << Joined(said);
      EXPECT_EQ(said[0].level, c.level);
      EXPECT_NE(said[0].text.find(c.says), std::string::npos) << said[0].text;
      EXPECT_EQ(said[0].text.find("disk I/O error"), std::string::npos) << said[0].text;
      EXPECT_EQ(store->saveStatus().saving, c.saving);
      if (!c.saving) {
        EXPECT_NE(store->saveStatus().cause.find(c.says), std::string::npos);
      }
      if (c.check) c.check(folder);
      // Nothing any of these starts did may cost the good copy a key.
      EXPECT_EQ(GoodCopyKeys(folder), kSavedKeys);

      // Play goes on, what it writes reads back, and the log says no more about it.
      store->SetInt("won", 1);
      for (int frame = 0; frame < 4; ++frame) {
        EXPECT_EQ(store->Commit(), c.saving) << "frame " << frame;
        clock.now += kRetry;
      }
      EXPECT_EQ(store->GetInt("won"), 1);
      EXPECT_EQ(Complaints(mark).size(), 1u) << Joined(Complaints(mark));
    }

    if (c.heal) c.heal(folder);
    clock.now += kRetry;
    EXPECT_TRUE(store->Commit());
    EXPECT_TRUE(store->saveStatus().saving);
    EXPECT_EQ(store->saveStatus().unsaved, 0u);
    store.reset();
    auto reopened = SettingsStore::Open(folder.File());
    ASSERT_NE(reopened, nullptr);
    ExpectSavedGame(*reopened);
    EXPECT_EQ(reopened->GetInt("won"), 1);
    EXPECT_EQ(reopened->Dump().size(), static_cast<std::size_t>(kSavedKeys + 1));
    EXPECT_FALSE(AnyFileLike(folder, "saves.db.corrupt-"));
  }
}

// A run killed before its last commits reached the file leaves them in the log; in a folder
// that has since become read-only the shared-memory file cannot be made, and the store does
// without it rather than without the log.
TEST(StoreFaults, AKilledRunsLogInAReadOnlyFolderIsReadAndSavedTo) {
  TempFolder folder;
  MakeSavedGame(folder);
  TempFolder snapshot;
  {
    auto store = SettingsStore::Open(folder.File());
    ASSERT_NE(store, nullptr);
    store->SetInt("lastRace", 7);
    ASSERT_TRUE(store->Commit());
    for (const char* file : {"saves.db", "saves.db-wal"})
      fs::copy_file(folder / file, snapshot / file);
  }
  for (const char* file : {"saves.db", "saves.db-wal"})
    fs::copy_file(snapshot / file, folder / file, fs::copy_options::overwrite_existing);
  ASSERT_FALSE(fs::exists(folder.File() + "-shm"));

  FakeClock clock;
  std::size_t mark = Log::NextLineNumber();
  ScopedFaults faults(folder.str(), FaultVfs::kReadOnlyFolder);
  auto store = SettingsStore::Open(folder.File(), Through(clock));
  ASSERT_NE(store, nullptr);
  ExpectSavedGame(*store);
  EXPECT_EQ(store->GetInt("lastRace"), 7);
  std::vector<LogLine> said = Complaints(mark);
  ASSERT_EQ(said.size(), 1u) << Joined(said);
  EXPECT_NE(said[0].text.find("shared-memory file"), std::string::npos) << said[0].text;
  EXPECT_NE(said[0].text.find("is read-only"), std::string::npos) << said[0].text;
  store->SetInt("won", 1);
  EXPECT_TRUE(store->Commit());
  EXPECT_TRUE(store->saveStatus().saving);
  store.reset();
  FaultVfs::Clear();
  auto reopened = SettingsStore::Open(folder.File());
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->GetInt("lastRace"), 7);
  EXPECT_EQ(reopened->GetInt("won"), 1);
}

TEST(StoreFaults, SavingWaitsWhileTheCauseLastsWithoutTryingAtEveryFrame) {
  TempFolder folder;
  MakeSavedGame(folder);
  FakeClock clock;
  std::unique_ptr<SettingsStore> store;
  {
    ScopedFaults faults(folder.str(), FaultVfs::kReadOnlyFolder);
    store = SettingsStore::Open(folder.File(), Through(clock));
    ASSERT_NE(store, nullptr);
    store->SetInt("won", 1);
    EXPECT_FALSE(store->Commit());  // the one try at once
  }
  // The folder can be written again, but the store looks only when the time has come.
  EXPECT_FALSE(store->Commit());
  clock.now += kRetry - std::chrono::milliseconds(1);
  EXPECT_FALSE(store->Commit());
  clock.now += std::chrono::milliseconds(1);
  EXPECT_TRUE(store->Commit());
}

TEST(StoreFaults, AnotherWritersLockDoesNotHoldUpTheFrame) {
  TempFolder folder;
  MakeSavedGame(folder);
  FakeClock clock;
  auto store = SettingsStore::Open(folder.File(), Through(clock));
  ASSERT_NE(store, nullptr);
  OtherConnection other(folder.File());
  ASSERT_TRUE(other.Run("BEGIN IMMEDIATE"));

  std::size_t mark = Log::NextLineNumber();
  auto start = Clock::now();
  for (int frame = 0; frame < 5; ++frame) {
    store->SetInt("lap", frame);
    EXPECT_FALSE(store->Commit()) << "frame " << frame;
  }
  // Not a speed goal: a commit that waited for the lock would take the whole wait of two
  // seconds at each of these frames.
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(store->GetInt("lap"), 4);
  std::vector<LogLine> said = Complaints(mark);
  ASSERT_EQ(said.size(), 1u) << Joined(said);
  EXPECT_NE(said[0].text.find("another program is writing to"), std::string::npos);
  EXPECT_FALSE(store->saveStatus().saving);

  // The next frame after the lock goes commits, without waiting for a retry interval.
  ASSERT_TRUE(other.Run("ROLLBACK"));
  EXPECT_TRUE(store->Commit());
  EXPECT_TRUE(store->saveStatus().saving);
  store.reset();
  auto reopened = SettingsStore::Open(folder.File());
  ASSERT_NE(reopened, nullptr);
  ExpectSavedGame(*reopened);
  EXPECT_EQ(reopened->GetInt("lap"), 4);
}

TEST(StoreFaults, AFullDiskMidSessionLosesNothingAndSavesWhenThereIsRoomAgain) {
  TempFolder folder;
  MakeSavedGame(folder);
  FakeClock clock;
  std::uintmax_t room = 1 << 20;
  SettingsStore::Options options = Through(clock);
  options.room = [&room](const std::string&) { return room; };
  auto store = SettingsStore::Open(folder.File(), options);
  ASSERT_NE(store, nullptr);
  store->SetInt("before", 1);
  ASSERT_TRUE(store->Commit());

  std::size_t mark = Log::NextLineNumber();
  {
    ScopedFaults full(folder.str(), FaultVfs::kDiskFull);
    room = 0;
    // More than the log has room for, so the commit has to grow it.
    for (int i = 0; i < 40; ++i)
      store->SetString("replay" + std::to_string(i), std::string(2000, 'r'));
    EXPECT_FALSE(store->Commit());
    for (int frame = 0; frame < 4; ++frame) {
      store->SetInt("lap", frame);
      EXPECT_FALSE(store->Commit()) << "frame " << frame;
      clock.now += kRetry;
    }
    std::vector<LogLine> said = Complaints(mark);
    ASSERT_EQ(said.size(), 1u) << Joined(said);
    EXPECT_EQ(said[0].level, LogLevel::Error);
    EXPECT_NE(said[0].text.find("no space left on the device for " + folder.File()),
              std::string::npos)
        << said[0].text;
    EXPECT_EQ(store->GetString("replay39"), std::string(2000, 'r'));
    EXPECT_EQ(store->GetInt("lap"), 3);
    EXPECT_EQ(store->saveStatus().unsaved, 41u);
  }
  // The player makes room: the very next commit saves, with no wait for the next retry.
  room = 1 << 20;
  EXPECT_TRUE(store->Commit());
  EXPECT_EQ(Log::Count("saving to " + folder.File() + " again", mark), 1u);
  store.reset();
  auto reopened = SettingsStore::Open(folder.File());
  ASSERT_NE(reopened, nullptr);
  ExpectSavedGame(*reopened);
  EXPECT_EQ(reopened->GetInt("before"), 1);
  EXPECT_EQ(reopened->GetInt("lap"), 3);
  EXPECT_EQ(reopened->GetString("replay0"), std::string(2000, 'r'));
}

// A real full disk: a small memory file system mounted for the test (the tests run as root;
// where mounting is refused, the test is skipped and the file layer's acted-out full disk above
// stands in).
class SmallDisk {
 public:
  explicit SmallDisk(const TempFolder& under) : path_((under / "disk").string()) {
    fs::create_directory(path_);
    std::string command = "mount -t tmpfs -o size=512k cw-small-disk '" + path_ + "' 2>/dev/null";
    mounted_ = std::system(command.c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) std::system(("umount '" + path_ + "'").c_str());
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  std::string File() const { return SettingsStore::FileIn(path_); }
  // Fills what room is left with one file, which ThrowAwayFiller() removes again.
  void Fill() {
    std::ofstream filler(path_ + "/filler", std::ios::binary);
    std::string block(4096, 'f');
    while (filler.write(block.data(), block.size()) && filler.flush()) {
    }
  }
  void ThrowAwayFiller() { fs::remove(path_ + "/filler"); }

 private:
  std::string path_;
  bool mounted_ = false;
};

TEST(StoreFaults, OnARealFullDiskTheFileIsNamedAndSavingResumesOnceThereIsRoom) {
  TempFolder folder;
  SmallDisk disk(folder);
  if (!disk.mounted()) GTEST_SKIP() << "mounting a small file system was refused";
  auto store = SettingsStore::Open(disk.File());
  ASSERT_NE(store, nullptr);
  store->SetInt("Money", 900);
  ASSERT_TRUE(store->Commit());

  disk.Fill();
  std::size_t mark = Log::NextLineNumber();
  store->SetInt("Money", 150);
  for (int i = 0; i < 40; ++i)
    store->SetString("replay" + std::to_string(i), std::string(4000, 'r'));
  EXPECT_FALSE(store->Commit());
  store->SetInt("lap", 2);
  EXPECT_FALSE(store->Commit());
  std::vector<LogLine> said = Complaints(mark);
  ASSERT_EQ(said.size(), 1u) << Joined(said);
  EXPECT_NE(said[0].text.find("no space left on the device for " + disk.File()), std::string::npos)
      << said[0].text;
  EXPECT_FALSE(store->saveStatus().saving);
  EXPECT_EQ(store->saveStatus().unsaved, 42u);
  EXPECT_EQ(store->GetInt("Money"), 150);

  // Room made is seen at the next commit, well inside the five seconds of the steady retry.
  disk.ThrowAwayFiller();
  EXPECT_TRUE(store->Commit());
  EXPECT_TRUE(store->saveStatus().saving);
  EXPECT_EQ(Log::Count("saving to " + disk.File() + " again", mark), 1u);
  store.reset();
  auto reopened = SettingsStore::Open(disk.File());
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->GetInt("Money"), 150);
  EXPECT_EQ(reopened->GetInt("lap"), 2);
  EXPECT_EQ(reopened->GetString("replay39"), std::string(4000, 'r'));
}

TEST(StoreFaults, AFolderWhereTheSavedGameShouldBeIsMovedAsideAndSavingGoesOn) {
  struct Case {
    const char* name;
    bool goodCopy;
    const char* says;  // the second line, on what the game plays on with
    std::size_t keys;
  };
  const Case cases[] = {
      {"beside its good copy", true, "saves.db was a folder; restored the saved game from",
       kSavedKeys},
      {"without a good copy", false, "was a folder and there is no good copy", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    MakeSavedGame(folder);
    if (!c.goodCopy) fs::remove(folder.File() + ".good");
    for (const char* end : {"", "-wal", "-shm"}) fs::remove(folder.File() + end);
    fs::create_directory(folder.File());
    std::ofstream(folder.File() + "/notes.txt") << "the player's own";

    std::size_t mark = Log::NextLineNumber();
    auto store = SettingsStore::Open(folder.File());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->Dump().size(), c.keys);
    if (c.goodCopy) ExpectSavedGame(*store);
    std::vector<LogLine> said = Complaints(mark);
    ASSERT_EQ(said.size(), 2u) << Joined(said);
    EXPECT_EQ(said[0].level, LogLevel::Error);
    EXPECT_NE(said[0].text.find("saves.db is not a readable store (it is a folder); moved it to " +
                                folder.File() + ".corrupt-"),
              std::string::npos)
        << said[0].text;
    EXPECT_NE(said[1].text.find(c.says), std::string::npos) << said[1].text;
    EXPECT_TRUE(store->saveStatus().saving);

    // The folder went aside whole, with what was in it.
    std::vector<fs::path> aside;
    for (const auto& item : fs::directory_iterator(folder.path()))
      if (item.path().filename().string().starts_with("saves.db.corrupt-")) aside.push_back(item);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(fs::exists(aside[0] / "notes.txt"));

    store->SetInt("won", 1);
    EXPECT_TRUE(store->Commit());
    store.reset();
    mark = Log::NextLineNumber();
    auto reopened = SettingsStore::Open(folder.File());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetInt("won"), 1);
    if (c.goodCopy) ExpectSavedGame(*reopened);
    EXPECT_TRUE(Complaints(mark).empty()) << Joined(Complaints(mark));
  }
}

// The file deleted while the game runs, and a folder made in its name: the next commit sees
// it, sets the folder aside and writes the whole session to the file that takes the name, so
// nothing committed to the lost file since the good copy was taken is lost with it.
TEST(StoreFaults, AFolderThatTakesTheSavedGamesPlaceMidSessionGoesAsideAtTheNextCommit) {
  TempFolder folder;
  MakeSavedGame(folder);
  auto store = SettingsStore::Open(folder.File());
  ASSERT_NE(store, nullptr);
  store->SetInt("Money", 350);
  ASSERT_TRUE(store->Commit());
  for (const char* end : {"", "-wal", "-shm"}) fs::remove(folder.File() + end);
  fs::create_directory(folder.File());

  std::size_t mark = Log::NextLineNumber();
  store->SetInt("won", 1);
  EXPECT_TRUE(store->Commit());
  EXPECT_TRUE(store->saveStatus().saving) << store->saveStatus().cause;
  EXPECT_EQ(Log::Count("was moved or deleted while the game ran", mark), 1u);
  EXPECT_TRUE(AnyFileLike(folder, "saves.db.corrupt-"));
  store.reset();
  auto reopened = SettingsStore::Open(folder.File());
  ASSERT_NE(reopened, nullptr);
  ExpectSavedGame(*reopened);
  EXPECT_EQ(reopened->GetInt("Money"), 350);
  EXPECT_EQ(reopened->GetInt("won"), 1);
}

// Two copies of the game on one data folder would each spend from the wallet they read at
// their start, and the later writer would undo the other's purchases: the second copy reads the
// saved game, saves nothing for as long as it runs, and never takes over.
TEST(StoreFaults, ASecondCopyOfTheGameOnTheSameSavedGameSavesNothing) {
  TempFolder folder;
  MakeSavedGame(folder);
  auto first = SettingsStore::Open(folder.File());
  ASSERT_NE(first, nullptr);
  first->SetInt("Money", 1000);
  ASSERT_TRUE(first->Commit());

  std::size_t mark = Log::NextLineNumber();
  auto second = SettingsStore::Open(folder.File());
  ASSERT_NE(second, nullptr);
  ExpectSavedGame(*second);
  EXPECT_EQ(second->GetInt("Money"), 1000);
  std::vector<LogLine> said = Complaints(mark);
  ASSERT_EQ(said.size(), 1u) << Joined(said);
  EXPECT_EQ(said[0].level, LogLevel::Error);
  std::string holder = "another copy of the game (process " + std::to_string(getpid()) +
                       ") is using " + folder.File();
  EXPECT_NE(said[0].text.find(holder), std::string::npos) << said[0].text;
  EXPECT_FALSE(second->saveStatus().saving);
  EXPECT_NE(second->saveStatus().cause.find(holder), std::string::npos);

  // Both spend; only the first copy's purchase is saved, even after it has ended.
  second->SetInt("Money", 200);
  EXPECT_FALSE(second->Commit());
  first->SetInt("Money", 400);
  EXPECT_TRUE(first->Commit());
  first.reset();
  EXPECT_FALSE(second->Commit());
  EXPECT_EQ(second->saveStatus().unsaved, 1u);
  mark = Log::NextLineNumber();
  EXPECT_FALSE(second->CommitLast());
  EXPECT_EQ(Log::Count("dropping 1 change not saved to " + folder.File(), mark), 1u);
  second.reset();

  auto reopened = SettingsStore::Open(folder.File());
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->GetInt("Money"), 400);
  EXPECT_TRUE(reopened->saveStatus().saving);
}

TEST(StoreFaults, TheGoodCopyIsNeverReplacedByAStoreThatHoldsLess) {
  struct Case {
    const char* name;
    const char* deletion;
    int keysAfterOpen;  // a store with no keys is the copy's again; one with some keeps them
    const char* says;
  };
  const Case cases[] = {
      {"every key gone", "DELETE FROM prefs", kSavedKeys, "holds no keys; restored"},
      {"some keys gone", "DELETE FROM prefs WHERE key IN ('key0', 'key1')", kSavedKeys - 2,
       "fewer than the 11"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    MakeSavedGame(folder);
    ASSERT_TRUE(OtherConnection(folder.File()).Run(c.deletion));
    std::size_t mark = Log::NextLineNumber();
    auto store = SettingsStore::Open(folder.File());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->Dump().size(), static_cast<std::size_t>(c.keysAfterOpen));
    std::vector<LogLine> said = Complaints(mark);
    ASSERT_EQ(said.size(), 1u) << Joined(said);
    EXPECT_NE(said[0].text.find(c.says), std::string::npos) << said[0].text;
    EXPECT_EQ(GoodCopyKeys(folder), kSavedKeys);
  }
}

TEST(StoreFaults, TheDriversAnswerSaysWhenAWriteCouldNotBeSaved) {
  using nlohmann::json;
  TempFolder folder;
  MakeSavedGame(folder);
  FakeClock clock;
  auto store = SettingsStore::Open(folder.File(), Through(clock));
  ASSERT_NE(store, nullptr);
  Prefs::Use(store.get());
  {
    Engine engine;
    Driver driver(engine);
    json saved =
        json::parse(driver.Handle(R"({"cmd":"pref.set","key":"Money","kind":"int","value":5})"));
    EXPECT_EQ(saved, json::parse(R"({"ok":true})"));
    {
      ScopedFaults full(folder.str(), FaultVfs::kDiskFull);
      std::string replay(20000, 'r');
      json answer = json::parse(driver.Handle(
          R"({"cmd":"pref.set","key":"Replay","kind":"string","value":")" + replay + R"("})"));
      EXPECT_EQ(answer["ok"], true);
      ASSERT_TRUE(answer.contains("store")) << answer.dump();
      EXPECT_EQ(answer["store"]["saving"], false);
      EXPECT_NE(answer["store"]["cause"].get<std::string>().find("no space left"),
                std::string::npos);
      EXPECT_EQ(answer["store"]["unsaved"], 1);
      json read =
          json::parse(driver.Handle(R"({"cmd":"pref.get","key":"Replay","kind":"string"})"));
      EXPECT_EQ(read["value"], replay);
    }
    clock.now += kRetry;
    json later = json::parse(driver.Handle(R"({"cmd":"pref.get","key":"Money","kind":"int"})"));
    EXPECT_EQ(later, json::parse(R"({"ok":true,"value":5,"present":true})"));
  }
  Prefs::Use(nullptr);
  store.reset();
  auto reopened = SettingsStore::Open(folder.File());
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->GetString("Replay"), std::string(20000, 'r'));
}

}  // namespace
}  // namespace cw
