// The saved game's file itself in ways the other store tests leave out: cut short at any
// length by a disk that lost its tail, and a database of another program put in its place.
// Either way the game starts with the last good copy's progress, says so, keeps
// the file it could not use aside untouched, and saves again.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/store/SettingsStore.h"
#include "support/FaultVfs.h"
#include "support/TempFolder.h"

namespace cw {
namespace {

namespace fs = std::filesystem;
using test_support::TempFolder;

constexpr int kKeys = 300;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Enough progress to fill several pages, committed, then a start that keeps the good copy.
void MakeSavedGame(const TempFolder& folder) {
  {
    auto store = SettingsStore::Open(folder.File());
    ASSERT_NE(store, nullptr);
    for (int i = 0; i < kKeys; ++i) store->SetString("key" + std::to_string(i), "progress");
    ASSERT_TRUE(store->Commit());
  }
  ASSERT_NE(SettingsStore::Open(folder.File()), nullptr);
  ASSERT_TRUE(fs::exists(folder.File() + ".good"));
  ASSERT_FALSE(fs::exists(folder.File() + "-wal"));
}

std::vector<fs::path> SetAside(const TempFolder& folder) {
  std::vector<fs::path> aside;
  for (const auto& item : fs::directory_iterator(folder.path())) {
    std::string name = item.path().filename().string();
    bool log = name.ends_with("-wal") || name.ends_with("-shm");
    if (!log && (name.find(".corrupt-") != std::string::npos ||
                 name.find(".foreign-") != std::string::npos))
      aside.push_back(item.path());
  }
  return aside;
}

void ExpectStartsFromTheGoodCopy(const TempFolder& folder, const std::string& unusable,
                                 const std::string& what) {
  std::size_t mark = Log::NextLineNumber();
  auto store = SettingsStore::Open(folder.File());
  ASSERT_NE(store, nullptr) << what;
  for (int i = 0; i < kKeys; ++i)
    ASSERT_EQ(store->GetString("key" + std::to_string(i)), "progress") << what << " key" << i;
  // One error that names the unusable file and where it went, one warning on what was restored.
  std::vector<LogLine> said;
  for (const LogLine& line : Log::Since(mark))
    if (line.level != LogLevel::Info) said.push_back(line);
  ASSERT_EQ(said.size(), 2u) << what;
  EXPECT_EQ(said[0].level, LogLevel::Error) << what;
  EXPECT_NE(said[0].text.find("is not a readable store"), std::string::npos) << said[0].text;
  EXPECT_NE(said[1].text.find("restored the saved game"), std::string::npos) << said[1].text;
  std::vector<fs::path> aside = SetAside(folder);
  ASSERT_EQ(aside.size(), 1u) << what;
  std::string kept = ReadBytes(aside[0]);
  auto differ = std::mismatch(kept.begin(), kept.end(), unusable.begin(), unusable.end());
  EXPECT_TRUE(kept == unusable) << what << ": the unusable file was changed at byte "
                                << (differ.first - kept.begin()) << " of " << kept.size();
  store->SetString("after", "saved");
  EXPECT_TRUE(store->Commit()) << what;
  store.reset();
  auto again = SettingsStore::Open(folder.File());
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetString("after"), "saved") << what;
}

TEST(StoreFiles, ASavedGameCutShortStartsFromTheGoodCopy) {
  TempFolder probe;
  MakeSavedGame(probe);
  const std::size_t size = fs::file_size(probe.File());
  ASSERT_GT(size, 4096u * 3);
  // In the header, right after it, inside the first page, at page ends, one byte short.
  for (std::size_t keep : {std::size_t{50}, std::size_t{100}, std::size_t{1000}, std::size_t{4096},
                           size / 2, size - 4096, size - 1}) {
    TempFolder folder;
    MakeSavedGame(folder);
    fs::resize_file(folder.File(), keep);
    ExpectStartsFromTheGoodCopy(folder, ReadBytes(folder.File()),
                                "cut to " + std::to_string(keep) + " bytes");
  }
}

TEST(StoreFiles, AnotherProgramsDatabaseInThePlaceOfTheSavedGameIsSetAside) {
  const char* schemas[] = {
      "CREATE TABLE notes(id INTEGER PRIMARY KEY, text); INSERT INTO notes VALUES(1, 'hello');",
      // A table of the same name whose rows mean something else.
      "CREATE TABLE prefs(name, colour, size); INSERT INTO prefs VALUES('a', 'red', 3);",
  };
  for (const char* schema : schemas) {
    TempFolder folder;
    MakeSavedGame(folder);
    fs::remove(folder.File());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(folder.File().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, schema, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    ExpectStartsFromTheGoodCopy(folder, ReadBytes(folder.File()), schema);
  }
}

// Files that do not open at all (mode 000 for a user who is not root): the game plays on, says
// why, and leaves them exactly as they are, so the progress is all there once they open again.
TEST(StoreFiles, UnreadableFilesArePlayedOnWithoutAndLeftAsTheyAre) {
  TempFolder folder;
  MakeSavedGame(folder);
  const std::string before = ReadBytes(folder.File());
  const std::string goodBefore = ReadBytes(folder.File() + ".good");
  std::size_t mark = Log::NextLineNumber();
  {
    test_support::ScopedFaults faults(folder.str(), test_support::FaultVfs::kUnreadableFiles);
    SettingsStore::Options options;
    options.vfs = test_support::FaultVfs::Name();
    auto store = SettingsStore::Open(folder.File(), options);
    ASSERT_NE(store, nullptr);
    store->SetString("during", "played");
    EXPECT_EQ(store->GetString("during"), "played");
    EXPECT_FALSE(store->Commit());
    EXPECT_FALSE(store->saveStatus().saving);
    EXPECT_NE(store->saveStatus().cause.find("Permission denied"), std::string::npos)
        << store->saveStatus().cause;
  }
  std::vector<LogLine> said;
  for (const LogLine& line : Log::Since(mark))
    if (line.level == LogLevel::Error) said.push_back(line);
  ASSERT_FALSE(said.empty());
  EXPECT_NE(said[0].text.find("progress cannot be saved"), std::string::npos) << said[0].text;
  EXPECT_EQ(ReadBytes(folder.File()), before);
  EXPECT_EQ(ReadBytes(folder.File() + ".good"), goodBefore);
  EXPECT_TRUE(SetAside(folder).empty());
  auto again = SettingsStore::Open(folder.File());
  ASSERT_NE(again, nullptr);
  for (int i = 0; i < kKeys; ++i)
    EXPECT_EQ(again->GetString("key" + std::to_string(i)), "progress") << "key" << i;
}

}  // namespace
}  // namespace cw
