// Opens a saved game made of the input's files, as the game opens saves.db at start: the store
// itself, the write-ahead log SQLite keeps beside it and the last good copy. The input is the
// three files one after another, each behind the next with a line "--wal--" or "--good--"
// ("saves.db bytes\n--wal--\nlog bytes\n--good--\ncopy bytes"); any of them may be left out.
// The store reads the log's header and frames itself before SQLite may apply it, falls back
// to the good copy and sets aside what it cannot use; then every key is read, one is written
// and the store is opened again. Any fault must come back as a warning, never a crash.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzScratch.h"
#include "platform/base/Log.h"
#include "platform/store/SettingsStore.h"
#include "platform/store/StoreConnection.h"
#include "platform/store/WalFile.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kWalMark = "\n--wal--\n";
constexpr std::string_view kGoodMark = "\n--good--\n";

fs::path gFolder;

// Cuts `input` at `mark`: what follows the mark goes to `rest`, and whether there was one.
bool Cut(std::string_view* input, std::string_view mark, std::string_view* rest) {
  std::size_t at = input->find(mark);
  if (at == std::string_view::npos) return false;
  *rest = input->substr(at + mark.size());
  *input = input->substr(0, at);
  return true;
}

void Write(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void Exercise(const std::string& path) {
  std::unique_ptr<cw::SettingsStore> store = cw::SettingsStore::Open(path);
  if (!store) return;
  for (const cw::SettingsStore::Entry& e : store->Dump()) {
    store->GetInt(e.key);
    store->GetFloat(e.key);
    store->GetString(e.key);
  }
  store->SetInt("Money", store->GetInt("Money") / 2 + 1);
  store->Commit();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  cw::Log::SetEchoToStderr(false);
  gFolder = cw::fuzz::ProcessScratchFolder("storefiles");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::error_code ec;
  fs::remove_all(gFolder, ec);
  fs::create_directories(gFolder, ec);
  const std::string path = cw::SettingsStore::FileIn(gFolder.string());
  std::string_view store(reinterpret_cast<const char*>(data), size);
  std::string_view good, wal;
  bool hasGood = Cut(&store, kGoodMark, &good);
  bool hasWal = Cut(&store, kWalMark, &wal);
  Write(path, store);
  if (hasWal) Write(path + "-wal", wal);
  if (hasGood) Write(path + ".good", good);
  // What the store asks of the log before it opens the file, on its own.
  cw::WalFile::ForeignReason(path, cw::StoreConnection::kApplicationId);
  cw::WalFile::HasCommits(path);
  Exercise(path);
  // Once more: the first open may have moved a bad file aside, restored the good copy or
  // taken the log in.
  Exercise(path);
  cw::Log::Clear();
  return 0;
}
