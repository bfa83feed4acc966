#include "platform/store/WalFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <fstream>
#include <optional>
#include <vector>

namespace cw {
namespace {

// The file formats are SQLite's documented ones: a 100-byte database header, and a log of a
// 32-byte header followed by frames of a 24-byte header and one page each.
constexpr std::size_t kDbHeaderSize = 100;
constexpr std::size_t kWalHeaderSize = 32;
constexpr std::size_t kFrameHeaderSize = 24;
constexpr std::uint32_t kWalMagic = 0x377f0682;  // the low bit picks the checksum byte order
constexpr std::uint32_t kWalVersion = 3007000;
// Where SQLite's Unix layer takes its locks: the byte every connection holds while it has the
// shared-memory file open, and the range of the database file's own locks.
constexpr off_t kShmOpenByte = 128;
constexpr off_t kDbLocksStart = 0x40000000;
constexpr off_t kDbLocksLength = 512;

std::uint32_t BigEndian(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

std::uint32_t LittleEndian(const unsigned char* p) {
  return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) |
         std::uint32_t{p[0]};
}

// The header fields the store compares: where a database keeps its page size and its marks.
struct Header {
  std::uint32_t pageSize = 0;
  std::uint32_t userVersion = 0;
  std::uint32_t applicationId = 0;
};

std::optional<Header> ParseHeader(const unsigned char* page) {
  if (std::memcmp(page, "SQLite format 3", 16) != 0) return std::nullopt;
  Header header;
  header.pageSize = (std::uint32_t{page[16]} << 8) | page[17];
  if (header.pageSize == 1) header.pageSize = 65536;
  header.userVersion = BigEndian(page + 60);
  header.applicationId = BigEndian(page + 68);
  return header;
}

std::optional<Header> ReadDatabaseHeader(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::array<unsigned char, kDbHeaderSize> bytes{};
  if (!in.read(reinterpret_cast<char*>(bytes.data()), bytes.size())) return std::nullopt;
  return ParseHeader(bytes.data());
}

// The running checksum SQLite keeps over the log: pairs of 32-bit words in the byte order the
// log's magic number names.
class Checksum {
 public:
  explicit Checksum(bool bigEndian) : bigEndian_(bigEndian) {}
  void Add(const unsigned char* bytes, std::size_t size) {
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
      s1_ += Word(bytes + i) + s2_;
      s2_ += Word(bytes + i + 4) + s1_;
    }
  }
  bool Matches(const unsigned char* stored) const {
    return BigEndian(stored) == s1_ && BigEndian(stored + 4) == s2_;
  }

 private:
  std::uint32_t Word(const unsigned char* p) const {
    return bigEndian_ ? BigEndian(p) : LittleEndian(p);
  }
  bool bigEndian_;
  std::uint32_t s1_ = 0;
  std::uint32_t s2_ = 0;
};

// What SQLite would take from a log: its page size, how many transactions it would apply and
// the header page as the last of them leaves it.
struct LogContents {
  std::uint32_t pageSize = 0;
  int commits = 0;
  std::optional<Header> committedHeader;
  bool committedHeaderPage = false;  // a header page is among the committed frames
};

std::optional<LogContents> ReadLog(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::array<unsigned char, kWalHeaderSize> header{};
  if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return std::nullopt;
  std::uint32_t magic = BigEndian(header.data());
  if ((magic & ~1u) != kWalMagic || BigEndian(header.data() + 4) != kWalVersion)
    return std::nullopt;
  LogContents log;
  log.pageSize = BigEndian(header.data() + 8);
  if (log.pageSize < 512 || log.pageSize > 65536 || (log.pageSize & (log.pageSize - 1)) != 0)
    return std::nullopt;
  Checksum sum((magic & 1u) != 0);
  sum.Add(header.data(), 24);
  if (!sum.Matches(header.data() + 24)) return std::nullopt;

  std::vector<unsigned char> frame(kFrameHeaderSize + log.pageSize);
  std::optional<Header> latestHeader;
  bool headerPageSeen = false;
  while (
      in.read(reinterpret_cast<char*>(frame.data()), static_cast<std::streamsize>(frame.size()))) {
    // A frame of an older generation of the log, or a torn one, ends what SQLite reads.
    if (std::memcmp(frame.data() + 8, header.data() + 16, 8) != 0) break;
    sum.Add(frame.data(), 8);
    sum.Add(frame.data() + kFrameHeaderSize, log.pageSize);
    if (!sum.Matches(frame.data() + 16)) break;
    if (BigEndian(frame.data()) == 1) {
      latestHeader = ParseHeader(frame.data() + kFrameHeaderSize);
      headerPageSeen = true;
    }
    if (BigEndian(frame.data() + 4) != 0) {  // the database size after a commit: a commit frame
      ++log.commits;
      log.committedHeader = latestHeader;
      log.committedHeaderPage = headerPageSeen;
    }
  }
  return log;
}

// Whether a process other than this one holds a lock that overlaps the given bytes.
bool LockedElsewhere(const std::string& path, off_t start, off_t length) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct flock probe {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  probe.l_start = start;
  probe.l_len = length;
  bool locked = fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
  close(fd);
  return locked;
}

}  // namespace

std::string WalFile::ForeignReason(const std::string& database, std::uint32_t applicationId) {
  std::optional<Header> ours = ReadDatabaseHeader(database);
  if (!ours || ours->applicationId != applicationId) return {};
  std::optional<LogContents> log = ReadLog(database + "-wal");
  if (!log || log->commits == 0) return {};
  if (log->pageSize != ours->pageSize)
    return "its pages are " + std::to_string(log->pageSize) + " bytes, the saved game's " +
           std::to_string(ours->pageSize);
  // The store rewrites its header page in every transaction, so its own log always has one.
  if (!log->committedHeaderPage) return "it holds no header page of the saved game";
  if (!log->committedHeader || log->committedHeader->applicationId != applicationId)
    return "it belongs to a database of another program";
  if (log->committedHeader->userVersion != ours->userVersion)
    return "it belongs to another saved game";
  return {};
}

bool WalFile::HasCommits(const std::string& database) {
  std::optional<LogContents> log = ReadLog(database + "-wal");
  return log && log->commits > 0;
}

bool WalFile::InUse(const std::string& database) {
  return LockedElsewhere(database + "-shm", kShmOpenByte, 1) ||
         LockedElsewhere(database, kDbLocksStart, kDbLocksLength);
}

}  // namespace cw
