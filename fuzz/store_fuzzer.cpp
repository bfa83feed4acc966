// Opens a saved game made from the input with the settings store, as the game opens saves.db
// at start, then reads every key in every kind, writes, commits and opens it again.
//
// An input that starts with SQLite's file header is the database file itself, byte for byte.
// Any other input is rows for the store's table, one a line, "key|kind|value", the value's
// first character giving its SQLite type (i integer, f real, s text, b blob, anything else
// null), so that the fuzzer reaches the reading of stored values and not only the file format.
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "FuzzScratch.h"
#include "platform/base/Log.h"
#include "platform/store/SettingsStore.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kHeader{"SQLite format 3\0", 16};

fs::path gFolder;

void BindValue(sqlite3_stmt* insert, std::string_view value) {
  std::string rest(value.empty() ? std::string_view() : value.substr(1));
  switch (value.empty() ? 'n' : value.front()) {
    case 'i':
      sqlite3_bind_int64(insert, 3, std::strtoll(rest.c_str(), nullptr, 10));
      break;
    case 'f':
      sqlite3_bind_double(insert, 3, std::strtod(rest.c_str(), nullptr));
      break;
    case 's':
      sqlite3_bind_text(insert, 3, rest.data(), static_cast<int>(rest.size()), SQLITE_TRANSIENT);
      break;
    case 'b':
      sqlite3_bind_blob(insert, 3, rest.data(), static_cast<int>(rest.size()), SQLITE_TRANSIENT);
      break;
    default:
      sqlite3_bind_null(insert, 3);
  }
}

// A database with the store's table (without its checks, as another tool might write it).
void WriteRows(const std::string& path, const std::string& rows) {
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
    sqlite3_close(db);
    return;
  }
  sqlite3_exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT, value); BEGIN", nullptr,
               nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs VALUES(?1, ?2, ?3)", -1, &insert, nullptr);
  std::istringstream lines(rows);
  std::string line;
  while (insert && std::getline(lines, line)) {
    std::string_view row(line);
    auto first = row.find('|');
    auto second = first == std::string_view::npos ? first : row.find('|', first + 1);
    if (second == std::string_view::npos) continue;
    std::string_view key = row.substr(0, first);
    std::string_view kind = row.substr(first + 1, second - first - 1);
    sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, kind.data(), static_cast<int>(kind.size()), SQLITE_TRANSIENT);
    BindValue(insert, row.substr(second + 1));
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

void Exercise(const std::string& path) {
  std::unique_ptr<cw::SettingsStore> store = cw::SettingsStore::Open(path);
  if (!store) return;
  for (const cw::SettingsStore::Entry& e : store->Dump()) {
    store->GetInt(e.key);
    store->GetFloat(e.key);
    store->GetString(e.key);
    store->HasKey(e.key);
  }
  store->SetInt("Money", store->GetInt("Money") / 2 + 1);
  store->SetString("LastTrack", store->GetString("LastTrack") + "x");
  store->Commit();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  cw::Log::SetEchoToStderr(false);
  gFolder = cw::fuzz::ProcessScratchFolder("store");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::error_code ec;
  fs::remove_all(gFolder, ec);
  fs::create_directories(gFolder, ec);
  const std::string path = cw::SettingsStore::FileIn(gFolder.string());
  std::string_view input(reinterpret_cast<const char*>(data), size);
  if (input.substr(0, kHeader.size()) == kHeader) {
    std::ofstream(path, std::ios::binary) << input;
  } else {
    WriteRows(path, std::string(input));
  }
  Exercise(path);
  // Once more: the first open may have moved a bad file aside or kept a good copy.
  Exercise(path);
  cw::Log::Clear();
  return 0;
}
