/*
 * Exercises SettingsStore with files in temporary folders and in memory: values and their kinds,
 * commits, opening, recovery from damaged files, the default folder, and the Prefs front end.
 * Writes stay pending in a store until Commit, so tests open the file through another store to see
 * what was saved. Entries built by Make go in through Put and are checked by ExpectHolds. Tests
 * that expect errors mark the log first and count the error lines added since.
 */
#include "platform/store/SettingsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "support/TempFolder.h"

namespace cw {
namespace {

namespace fs = std::filesystem;
using Kind = SettingsStore::Kind;

using TempFolder = cw::test_support::TempFolder;

// Callers take the mark from Log::NextLineNumber just before the step under test, so errors from
// the setup are not counted.
std::vector<std::string> ErrorLinesSince(std::size_t mark) {
  std::vector<std::string> errors;
  for (const LogLine& line : Log::Since(mark))
    if (line.level == LogLevel::Error) errors.push_back(line.text);
  return errors;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> AsideFiles(const fs::path& folder) {
  std::vector<fs::path> found;
  // The prefix also matches -wal and -shm files moved aside with a database, so a caller that
  // wants the databases alone must filter them out.
  for (const auto& item : fs::directory_iterator(folder))
    if (item.path().filename().string().starts_with("saves.db.corrupt-")) found.push_back(item);
  return found;
}

// The value's type picks the overload and so the kind. A float needs its suffix: 0.1 is a double,
// which converts equally well to int and float, and the call would not compile.
SettingsStore::Entry Make(const std::string& key, int value) {
  SettingsStore::Entry entry;
  entry.key = key;
  entry.kind = Kind::Int;
  entry.intValue = value;
  return entry;
}

SettingsStore::Entry Make(const std::string& key, float value) {
  SettingsStore::Entry entry;
  entry.key = key;
  entry.kind = Kind::Float;
  entry.floatValue = value;
  return entry;
}

SettingsStore::Entry Make(const std::string& key, const std::string& value) {
  SettingsStore::Entry entry;
  entry.key = key;
  entry.kind = Kind::String;
  entry.stringValue = value;
  return entry;
}

void Put(SettingsStore& store, const SettingsStore::Entry& entry) {
  switch (entry.kind) {
    case Kind::Int:
      store.SetInt(entry.key, entry.intValue);
      break;
    case Kind::Float:
      store.SetFloat(entry.key, entry.floatValue);
      break;
    case Kind::String:
      store.SetString(entry.key, entry.stringValue);
      break;
  }
}

// Checks the value through the getter of its own kind, and that the other two read as defaults.
void ExpectHolds(const SettingsStore& store, const SettingsStore::Entry& entry) {
  SCOPED_TRACE("key \"" + entry.key + "\"");
  EXPECT_TRUE(store.HasKey(entry.key));
  switch (entry.kind) {
    case Kind::Int:
      EXPECT_EQ(store.GetInt(entry.key), entry.intValue);
      break;
    case Kind::Float:
      // NaN is unequal to itself, so EXPECT_EQ would fail on a value read back correctly.
      if (std::isnan(entry.floatValue)) {
        EXPECT_TRUE(std::isnan(store.GetFloat(entry.key)));
      } else {
        EXPECT_EQ(store.GetFloat(entry.key), entry.floatValue);
      }
      break;
    case Kind::String:
      EXPECT_EQ(store.GetString(entry.key), entry.stringValue);
      break;
  }
  if (entry.kind != Kind::Int) {
    EXPECT_EQ(store.GetInt(entry.key), 0);
  }
  if (entry.kind != Kind::Float) {
    EXPECT_EQ(store.GetFloat(entry.key), 0.0f);
  }
  if (entry.kind != Kind::String) {
    EXPECT_EQ(store.GetString(entry.key), "");
  }
}

const std::vector<SettingsStore::Entry>& ValueCases() {
  // Keys must be distinct: a test expects Dump to hold as many entries as this list, fifteen. The
  // string with an inner NUL is given its length of 3, since a plain literal would stop at "a".
  static const std::vector<SettingsStore::Entry> cases = {
      Make("int.zero", 0),
      Make("int.negative", -1),
      Make("int.max", std::numeric_limits<int>::max()),
      Make("int.min", std::numeric_limits<int>::min()),
      Make("float.tenth", 0.1f),  // not exact in binary: catches a float/double mix-up
      Make("float.denormal", std::numeric_limits<float>::denorm_min()),
      Make("float.max", std::numeric_limits<float>::max()),
      Make("float.infinity", -std::numeric_limits<float>::infinity()),
      Make("float.nan", std::numeric_limits<float>::quiet_NaN()),
      Make("string.empty", std::string()),
      Make("string.utf8", std::string("K\xC3\xB6nig \xE2\x9C\x93")),
      Make("string.inner-nul", std::string("a\0b", 3)),
      Make("string.long", std::string(100000, 'x')),
      Make("string.quote", std::string("'); DROP TABLE prefs; --")),
      Make("", 7),
  };
  return cases;
}

TEST(SettingsStoreValues, EveryKindReadsBackBeforeCommitAndAfterReopen) {
  TempFolder folder;
  {
    auto store = SettingsStore::Open(folder.File());
    ASSERT_NE(store, nullptr);
    for (const auto& entry : ValueCases()) Put(*store, entry);
    for (const auto& entry : ValueCases()) ExpectHolds(*store, entry);
    ASSERT_TRUE(store->Commit());
  }
  auto reopened = SettingsStore::Open(folder.File());
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->Dump().size(), ValueCases().size());
  for (const auto& entry : ValueCases()) ExpectHolds(*reopened, entry);
}

TEST(SettingsStoreValues, MissingKeyReadsDefaults) {
  TempFolder folder;
  auto onDisk = SettingsStore::Open(folder.File());
  ASSERT_NE(onDisk, nullptr);
  auto inMemory = SettingsStore::InMemory();
  for (SettingsStore* store : {onDisk.get(), inMemory.get()}) {
    // One stored key keeps both stores from being empty, and "presen" below shows that a key must
    // match whole, not as a prefix.
    store->SetInt("present", 1);
    EXPECT_FALSE(store->HasKey("absent"));
    EXPECT_FALSE(store->HasKey("presen"));
    EXPECT_EQ(store->GetInt("absent"), 0);
    EXPECT_EQ(store->GetFloat("absent"), 0.0f);
    EXPECT_EQ(store->GetString("absent"), "");
  }
}

TEST(SettingsStoreValues, SetOfAnotherKindReplacesTheKind) {
  TempFolder folder;
  {
    auto store = SettingsStore::Open(folder.File());
    ASSERT_NE(store, nullptr);
    store->SetInt("volume", 5);
    ASSERT_TRUE(store->Commit());
    // The int 5 is already committed when the float and then the string replace it as pending
    // writes; the last write decides the kind.
    store->SetFloat("volume", 0.5f);
    store->SetString("volume", "loud");
    ExpectHolds(*store, Make("volume", std::string("loud")));
    ASSERT_TRUE(store->Commit());
  }
  auto reopened = SettingsStore::Open(folder.File());
  ASSERT_NE(reopened, nullptr);
  ASSERT_EQ(reopened->Dump().size(), 1u);
  EXPECT_EQ(reopened->Dump()[0].kind, Kind::String);
  ExpectHolds(*reopened, Make("volume", std::string("loud")));
}

TEST(SettingsStoreValues, DumpListsCommittedAndPendingEntriesSortedByKey) {
  TempFolder folder;
  auto store = SettingsStore::Open(folder.File());
  ASSERT_NE(store, nullptr);
  store->SetInt("b", 1);
  store->SetInt("a1", 2);
  ASSERT_TRUE(store->Commit());
  store->SetString("B", "x");
  store->SetFloat("ab", 1.5f);
  store->SetInt("a", 3);
  // The pending 4 hides the committed 1, and Dump lists "b" once.
  store->SetInt("b", 4);

  std::vector<std::string> keys;
  for (const auto& entry : store->Dump()) keys.push_back(entry.key);
  // Byte order: "B" (0x42) sorts before "a" (0x61), a key sorts before a longer one that begins
  // with it, and "a1" comes before "ab" because '1' is 0x31 and 'b' is 0x62.
  EXPECT_EQ(keys, (std::vector<std::string>{"B", "a", "a1", "ab", "b"}));
  EXPECT_EQ(store->Dump().back().intValue, 4);
}

TEST(SettingsStoreCommit, NothingReachesTheFileBeforeCommitAndEverythingAfter) {
  TempFolder folder;
  auto writer = SettingsStore::Open(folder.File());
  ASSERT_NE(writer, nullptr);
  EXPECT_FALSE(writer->HasPending());
  EXPECT_TRUE(writer->Commit());

  writer->SetInt("laps", 3);
  writer->SetString("car", "copper");
  EXPECT_TRUE(writer->HasPending());
  EXPECT_EQ(writer->GetInt("laps"), 3);

  // The writer is still open with two writes pending, and a second store on the same file must not
  // see them.
  auto before = SettingsStore::Open(folder.File());
  ASSERT_NE(before, nullptr);
  EXPECT_TRUE(before->Dump().empty());

  ASSERT_TRUE(writer->Commit());
  EXPECT_FALSE(writer->HasPending());
  auto after = SettingsStore::Open(folder.File());
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->GetInt("laps"), 3);
  EXPECT_EQ(after->GetString("car"), "copper");
}

// Lets the next writes grow no file past `bytes`, so that SQLite fails partway through writing
// a transaction the way it would on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    // Exceeding the limit raises SIGXFSZ, whose default action ends the process. It is ignored
    // before the limit drops, so that a write fails with an error instead.
    previousHandler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    // Only the soft limit is lowered; with the hard limit untouched, an unprivileged process can
    // raise it again in the destructor.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    // The limit goes back first, so the old handler is not active while the low limit still holds.
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, previousHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  sighandler_t previousHandler_ = SIG_DFL;
};

TEST(SettingsStoreCommit, FailedCommitWritesNoneOfItsChangesAndKeepsThemPending) {
  TempFolder folder;
  auto store = SettingsStore::Open(folder.File());
  ASSERT_NE(store, nullptr);
  store->SetInt("before", 1);
  ASSERT_TRUE(store->Commit());

  // Far more than fits under the limit below, so part of the transaction does reach the file.
  store->SetInt("before", 2);
  // 300 values of 1000 bytes make 300,000 bytes, against the 12,288 of extra room that the limit
  // below leaves.
  for (int i = 0; i < 300; ++i)
    store->SetString("bulk" + std::to_string(i), std::string(1000, 'z'));
  std::size_t mark = Log::NextLineNumber();
  bool committed = true;
  {
    // The room is counted from the current size of the write-ahead log, plus 3 x 4096 bytes. That
    // log is there because the store is still open after its first commit. The limit covers the
    // whole process and ends with this block, so the later retry can write.
    FileSizeLimit limit(fs::file_size(folder.File() + "-wal") + 3 * 4096);
    committed = store->Commit();
  }
  EXPECT_FALSE(committed);
  EXPECT_EQ(ErrorLinesSince(mark).size(), 1u);
  EXPECT_TRUE(store->HasPending());
  // Reads still answer from the pending writes, while the file opened below holds the old value 1.
  EXPECT_EQ(store->GetInt("before"), 2);
  EXPECT_EQ(store->GetString("bulk299"), std::string(1000, 'z'));

  {
    auto onDisk = SettingsStore::Open(folder.File());
    ASSERT_NE(onDisk, nullptr);
    EXPECT_EQ(onDisk->GetInt("before"), 1);
    EXPECT_EQ(onDisk->Dump().size(), 1u);
  }

  // No value is set again before this retry: the 301 entries found afterwards, "before" and 300
  // bulk keys, come from the writes kept pending.
  ASSERT_TRUE(store->Commit());
  EXPECT_FALSE(store->HasPending());
  auto onDisk = SettingsStore::Open(folder.File());
  ASSERT_NE(onDisk, nullptr);
  EXPECT_EQ(onDisk->GetInt("before"), 2);
  EXPECT_EQ(onDisk->Dump().size(), 301u);
}

TEST(SettingsStoreCommit, InMemoryStoreCommitsWithoutAFile) {
  auto store = SettingsStore::InMemory();
  store->SetInt("laps", 3);
  EXPECT_TRUE(store->HasPending());
  EXPECT_TRUE(store->Commit());
  EXPECT_FALSE(store->HasPending());
  EXPECT_EQ(store->GetInt("laps"), 3);
  EXPECT_EQ(store->path(), "");
}

TEST(SettingsStoreOpen, CreatesMissingFolders) {
  TempFolder folder;
  std::string file = (folder.path() / "a" / "b" / "saves.db").string();
  auto store = SettingsStore::Open(file);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->path(), file);
  store->SetInt("x", 1);
  EXPECT_TRUE(store->Commit());
  EXPECT_TRUE(fs::exists(file));
}

TEST(SettingsStoreOpen, ReturnsNullWithOneErrorWhenNoStoreCanBeOpened) {
  struct Case {
    const char* name;
    void (*prepare)(const fs::path& folder);
    const char* relativePath;
    const char* inTheWay;
  };
  // The path needs "plain" to be a folder, but it is a file, so neither a folder nor a database
  // can be made under it.
  const Case cases[] = {
      {"parent is a file", [](const fs::path& f) { WriteBytes((f / "plain").string(), "x"); },
       "plain/saves.db", "plain"},
      // A folder where the file should be is moved aside: StoreFaultsTest.
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    c.prepare(folder.path());
    std::size_t mark = Log::NextLineNumber();
    EXPECT_EQ(SettingsStore::Open((folder.path() / c.relativePath).string()), nullptr);
    EXPECT_EQ(ErrorLinesSince(mark).size(), 1u);
    // Something we could not open is not proof of damage: it stays where it is.
    EXPECT_TRUE(AsideFiles(folder.path()).empty());
    EXPECT_TRUE(fs::exists(folder.path() / c.inTheWay));
  }
}

TEST(SettingsStoreOpen, GoodCopyIsTakenAtOpenNotAtCommit) {
  TempFolder folder;
  {
    auto store = SettingsStore::Open(folder.File());
    ASSERT_NE(store, nullptr);
    store->SetInt("x", 1);
    ASSERT_TRUE(store->Commit());
  }
  auto store = SettingsStore::Open(folder.File());
  ASSERT_NE(store, nullptr);
  // The second Open copied the file while x was 1; this write and its commit must leave that copy
  // alone.
  store->SetInt("x", 2);
  ASSERT_TRUE(store->Commit());

  // Opened through a copy so that looking does not refresh the file being looked at.
  std::string probe = (folder.path() / "probe.db").string();
  fs::copy_file(folder.File() + ".good", probe);
  auto good = SettingsStore::Open(probe);
  ASSERT_NE(good, nullptr);
  EXPECT_EQ(good->GetInt("x"), 1);
}

struct Damage {
  const char* name;
  bool damagePages;  // else the whole file is garbage
  bool keepGoodCopy;
  // A restore is expected when the good copy is kept and this is false; otherwise the store starts
  // empty.
  bool damageGoodCopy;
  bool staleWal;
};

// A page-sized run of a byte that is no valid b-tree page type.
std::string Garbage(std::size_t size) {
  return std::string(size, '\xA5');
}

TEST(SettingsStoreRecovery, UnreadableFileIsMovedAsideAndTheGameGoesOn) {
  const Damage cases[] = {
      {"garbage file, good copy", false, true, false, true},
      {"damaged pages, good copy", true, true, false, false},
      {"garbage file, no good copy", false, false, false, false},
      {"garbage file, damaged good copy", false, true, true, false},
  };
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    std::string file = folder.File();
    {
      auto store = SettingsStore::Open(file);
      ASSERT_NE(store, nullptr);
      for (int i = 0; i < 200; ++i) store->SetInt("k" + std::to_string(i), i);
      ASSERT_TRUE(store->Commit());
    }
    // The temporary store closes at the end of this statement. Closing the last connection lets
    // SQLite fold the write-ahead log into the main file and delete the log.
    ASSERT_NE(SettingsStore::Open(file), nullptr);  // takes the good copy of what was committed
    // Pages left in the log could stand in for damaged ones in the main file and hide the damage.
    ASSERT_FALSE(fs::exists(file + "-wal"));

    if (c.damagePages) {
      // Opening for both reading and writing keeps the contents; out alone would truncate the
      // file.
      std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
      // The first 4096 bytes, with SQLite's header, stay intact, so the file still begins like a
      // database and the damage lies further in.
      io.seekp(4096);
      io << Garbage(fs::file_size(file) - 4096);
    } else {
      WriteBytes(file, "not a saved game at all " + Garbage(5000));
    }
    if (!c.keepGoodCopy) fs::remove(file + ".good");
    if (c.damageGoodCopy) WriteBytes(file + ".good", Garbage(8192));
    // This log belongs to no usable database: it must move aside with the damaged file and not be
    // applied to the restored one.
    if (c.staleWal) WriteBytes(file + "-wal", Garbage(5000));
    std::string damaged = ReadBytes(file);

    std::size_t mark = Log::NextLineNumber();
    auto store = SettingsStore::Open(file);
    ASSERT_NE(store, nullptr);

    std::vector<fs::path> aside = AsideFiles(folder.path());
    // Leaves the main file alone in the list, so the count below does not depend on its companion
    // files.
    std::erase_if(aside, [](const fs::path& p) {
      return p.string().ends_with("-wal") || p.string().ends_with("-shm");
    });
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0].string()), damaged);
    if (c.staleWal) {
      EXPECT_EQ(ReadBytes(aside[0].string() + "-wal"), Garbage(5000));
    }

    std::vector<std::string> errors = ErrorLinesSince(mark);
    ASSERT_EQ(errors.size(), 1u);
    // The single error line must name both the original path and the place where the damaged file
    // went.
    EXPECT_NE(errors[0].find(file), std::string::npos);
    EXPECT_NE(errors[0].find(aside[0].string()), std::string::npos);

    bool restored = c.keepGoodCopy && !c.damageGoodCopy;
    // 200 entries, k0 to k199, were committed before the damage, and the good copy was taken after
    // that commit.
    EXPECT_EQ(store->Dump().size(), restored ? 200u : 0u);
    if (restored) {
      EXPECT_EQ(store->GetInt("k199"), 199);
    }

    store->SetString("after", "recovered");
    EXPECT_TRUE(store->Commit());
    // Closes the store first, so the next one reads what reached the file.
    store.reset();
    // A new mark, because the error logged by the recovery must not count against this ordinary
    // open.
    mark = Log::NextLineNumber();
    auto reopened = SettingsStore::Open(file);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetString("after"), "recovered");
    EXPECT_TRUE(ErrorLinesSince(mark).empty());
  }
}

// Sets the three variables for one case and puts back what was there.
class ScopedEnvironment {
 public:
  ScopedEnvironment() {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      // nullopt records an unset variable, apart from one set to an empty string.
      saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  ~ScopedEnvironment() {
    // saved_ was filled in the order of kNames, so one index serves both.
    for (std::size_t i = 0; i < saved_.size(); ++i) Set(kNames[i], saved_[i]);
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  static void Set(const char* name, const std::optional<std::string>& value) {
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }

  static constexpr const char* kNames[] = {"COPPERWAVE_DATA", "XDG_DATA_HOME", "HOME"};

 private:
  std::vector<std::optional<std::string>> saved_;
};

TEST(SettingsStoreFolder, DefaultFolderFollowsTheEnvironment) {
  struct Case {
    // nullopt leaves a variable unset and "" sets it empty; the cases expect both to be passed
    // over, from COPPERWAVE_DATA to XDG_DATA_HOME to HOME. The first is used as it stands: "/d"
    // stays "/d", while "/x" becomes "/x/copperwave".
    std::optional<std::string> data, xdg, home;
    std::string expected;
  };
  const Case cases[] = {
      {"/d", "/x", "/h", "/d"},
      {"", "/x", "/h", "/x/copperwave"},
      {std::nullopt, "/x", "/h", "/x/copperwave"},
      {std::nullopt, "", "/h", "/h/.local/share/copperwave"},
      {std::nullopt, std::nullopt, "/h", "/h/.local/share/copperwave"},
      // The XDG rules have a relative path ignored, rather than taken from wherever the game
      // was started.
      {std::nullopt, "share", "/h", "/h/.local/share/copperwave"},
      {std::nullopt, "./x", std::nullopt, ""},
      // No home: nowhere to save, rather than a file at the top of the disk.
      {std::nullopt, std::nullopt, std::nullopt, ""},
      {std::nullopt, std::nullopt, "", ""},
  };
  ScopedEnvironment restore;
  for (const Case& c : cases) {
    SCOPED_TRACE("expecting \"" + c.expected + "\"");
    ScopedEnvironment::Set("COPPERWAVE_DATA", c.data);
    ScopedEnvironment::Set("XDG_DATA_HOME", c.xdg);
    ScopedEnvironment::Set("HOME", c.home);
    EXPECT_EQ(SettingsStore::DefaultFolder(), c.expected);
  }
  EXPECT_EQ(SettingsStore::FileIn("/d"), "/d/saves.db");
}

TEST(Prefs, ServesTheInstalledStoreAndFallsBackToTheProcessStore) {
  Prefs::Use(nullptr);
  Prefs::SetInt("prefs-test.fallback", 11);
  // Kept to show that the same fallback object returns once the installed store is removed.
  SettingsStore& fallback = Prefs::Store();

  auto installed = SettingsStore::InMemory();
  Prefs::Use(installed.get());
  EXPECT_EQ(&Prefs::Store(), installed.get());
  // The installed store replaces the fallback: a key missing from it is not looked up there.
  EXPECT_FALSE(Prefs::HasKey("prefs-test.fallback"));
  Prefs::SetString("prefs-test.name", "copper");
  EXPECT_EQ(installed->GetString("prefs-test.name"), "copper");

  // Prefs was given a plain pointer, so the store is taken out before `installed` is destroyed.
  Prefs::Use(nullptr);
  EXPECT_EQ(&Prefs::Store(), &fallback);
  EXPECT_EQ(Prefs::GetInt("prefs-test.fallback"), 11);
  EXPECT_FALSE(Prefs::HasKey("prefs-test.name"));
}

}  // namespace
}  // namespace cw
