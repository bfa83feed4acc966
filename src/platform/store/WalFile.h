#pragma once

#include <cstdint>
#include <string>

namespace cw {

// Reads a database's write-ahead log the way SQLite does when it recovers one, without
// applying it. SQLite applies any log that is consistent in itself to whatever file carries the
// matching name, so a log left by another database would write that database's pages into ours;
// this is how the store tells such a log apart before it opens the file.
class WalFile {
 public:
  // Why the "-wal" beside `database` is not that database's own, or "" when it is, when there
  // is none or nothing in it would be applied, or when the database carries no mark to compare
  // against. `applicationId` is the mark the database's header holds; a log of the same store
  // holds, in its last committed transaction, a header page with the same mark and the same
  // user version.
  static std::string ForeignReason(const std::string& database, std::uint32_t applicationId);

  // Whether the log beside `database` holds at least one committed transaction.
  static bool HasCommits(const std::string& database);

  // Whether another process has `database` open (it holds one of SQLite's locks on the file or
  // on its shared-memory file): a log in use is that process's own and is left alone.
  static bool InUse(const std::string& database);
};

}  // namespace cw
