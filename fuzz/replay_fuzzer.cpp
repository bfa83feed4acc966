// Reads a replay file as the game reads one before it plays it (the finish screen's Replay,
// --replay FILE), and writes what it read and reads that again, which must give the same.
//
// An input that starts as a replay file does ("copperwave replay") is the file byte for byte.
// Any other input is taken as the body of a file whose head is right for it (its length and
// checksum), so that the fuzzer reaches the reading of the race and its frames and not only
// the head's checks.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/base/GameVersion.h"
#include "platform/input/ReplayFile.h"

namespace {

constexpr std::string_view kMagic = "copperwave replay\n";

std::uint32_t Crc32(std::string_view bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    crc ^= b;
    for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
  }
  return crc ^ 0xFFFFFFFFu;
}

std::string WithHead(std::string_view body) {
  char checksum[16];
  std::snprintf(checksum, sizeof checksum, "%08x", Crc32(body));
  return std::string(kMagic) + "format " + std::to_string(cw::ReplayFile::kFormat) + "\ngame " +
         cw::kGameVersion + "\nbody " + std::to_string(body.size()) + " " + checksum + "\n" +
         std::string(body);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string file =
      input.substr(0, kMagic.size()) == kMagic ? std::string(input) : WithHead(input);
  std::string error;
  auto replay = cw::ReplayFile::Read(file, cw::kGameVersion, &error);
  if (!replay) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  std::string again = cw::ReplayFile::Write(*replay);
  auto reread = cw::ReplayFile::Read(again, cw::kGameVersion, &error);
  if (!reread || cw::ReplayFile::Write(*reread) != again) std::abort();
  return 0;
}
