/*
 * Turns a ReplayData into a file with a text head and a JSON body, and back. Write puts the magic
 * line, format, game version, body length and CRC in front of the body; Read checks them in that
 * order and parses the body only once the checksum agrees. The body readers fill a fresh
 * ReplayData and stop at the first value that is missing or out of range, which refuses the whole
 * replay with a reason. WriteFile goes through a temporary file, and ReadFile limits how much it
 * loads before handing the bytes to Read.
 */
#include "platform/input/ReplayFile.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <system_error>

#include "platform/base/JsonText.h"
#include "platform/base/Random.h"

namespace cw {

namespace {

using nlohmann::json;

constexpr std::string_view kMagic = "copperwave replay\n";

// The common reflected CRC-32, starting from all ones and inverted at the end, so "123456789"
// gives cbf43926. The table is built once, on the first call.
std::uint32_t Crc32(std::string_view bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      // Eight steps, one per bit: the low bit is shifted out, and the polynomial is mixed in when
      // that bit was 1.
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xFFu] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

// The name of the second member carries the kind, and EntryFromJson chooses by it.
json EntryToJson(const SettingsStore::Entry& e) {
  switch (e.kind) {
    case SettingsStore::Kind::Int:
      return {{"key", e.key}, {"int", e.intValue}};
    case SettingsStore::Kind::Float:
      return {{"key", e.key}, {"float", e.floatValue}};
    case SettingsStore::Kind::String:
      // Strings share the return after the switch, which also gives the function a result on every
      // path.
      break;
  }
  return {{"key", e.key}, {"string", e.stringValue}};
}

bool EntryFromJson(const json& in, SettingsStore::Entry* out) {
  // Exactly two members are allowed: the key and one value. An entry with both "int" and "float"
  // has three and is refused.
  if (!in.is_object() || in.size() != 2 || !in.contains("key") || !in["key"].is_string())
    return false;
  out->key = in["key"].get<std::string>();
  if (in.contains("int") && in["int"].is_number_integer()) {
    std::int64_t v = in["int"].get<std::int64_t>();
    // Checked at 64 bits before narrowing, so 3000000000 is refused rather than wrapped into an
    // int.
    if (v < INT32_MIN || v > INT32_MAX) return false;
    out->kind = SettingsStore::Kind::Int;
    out->intValue = static_cast<int>(v);
    return true;
  }
  // A stored float past a float's range would turn infinite and not write back.
  if (in.contains("float") && in["float"].is_number() && std::isfinite(in["float"].get<double>()) &&
      std::abs(in["float"].get<double>()) <= std::numeric_limits<float>::max()) {
    out->kind = SettingsStore::Kind::Float;
    out->floatValue = in["float"].get<float>();
    return true;
  }
  if (in.contains("string") && in["string"].is_string()) {
    out->kind = SettingsStore::Kind::String;
    out->stringValue = in["string"].get<std::string>();
    return true;
  }
  return false;
}

// Runs of equal frames are written once with their count: most of a race is a held key.
json FramesToJson(const std::vector<InputFrame>& frames) {
  json runs = json::array();
  // Frames A, A, A, B become [[3, A], [1, B]]. Equality includes the frame time, so a held key
  // forms a run only while the durations match too.
  for (std::size_t i = 0; i < frames.size();) {
    std::size_t j = i + 1;
    while (j < frames.size() && frames[j] == frames[i]) ++j;
    runs.push_back(json::array({j - i, frames[i].ToJson()}));
    i = j;
  }
  return runs;
}

bool FramesFromJson(const json& runs, std::vector<InputFrame>* out, std::string* error) {
  if (!runs.is_array()) {
    *error = "'frames' is not a list";
    return false;
  }
  for (const json& run : runs) {
    // The count is compared with the room left, which avoids a sum that could overflow; as each
    // run is held to it, the subtraction cannot wrap. With 10 places left, a run of 11 is refused
    // before any frame is inserted. A negative count fails the unsigned test.
    if (!run.is_array() || run.size() != 2 || !run[0].is_number_unsigned() ||
        run[0].get<std::uint64_t>() == 0 ||
        run[0].get<std::uint64_t>() > ReplayFile::kMaxFrames - out->size()) {
      *error = "a run of frames has no count, a count of 0 or more frames than a replay holds";
      return false;
    }
    InputFrame frame;
    if (!InputFrame::FromJson(run[1], &frame, error)) return false;
    // Expands the run into that many separate copies, undoing FramesToJson.
    out->insert(out->end(), run[0].get<std::size_t>(), frame);
  }
  return true;
}

json ClockToJson(const Engine::ClockState& c) {
  return {{"time", c.time},
          {"fixedTime", c.fixedTime},
          {"accumulator", c.fixedAccumulator},
          {"realtime", c.realtime},
          {"timeScale", c.timeScale}};
}

bool ClockFromJson(const json& in, Engine::ClockState* out) {
  if (!in.is_object()) return false;
  double values[5];
  // The order must match the initialiser of the clock state below, which takes the values by
  // position.
  const char* keys[5] = {"time", "fixedTime", "accumulator", "realtime", "timeScale"};
  for (int i = 0; i < 5; ++i) {
    auto it = in.find(keys[i]);
    if (it == in.end() || !it->is_number() || !std::isfinite(it->get<double>()) ||
        it->get<double>() < 0)
      return false;
    values[i] = it->get<double>();
  }
  // The time scale is a float in the engine: past its range it would turn infinite.
  if (values[4] > std::numeric_limits<float>::max()) return false;
  *out = {values[0], values[1], values[2], values[3], static_cast<float>(values[4])};
  return true;
}

json BodyToJson(const ReplayData& r) {
  // An explicit array keeps an empty store a list, which ReadBody insists on; a default json value
  // would be written as null.
  json store = json::array();
  for (const SettingsStore::Entry& e : r.store) store.push_back(EntryToJson(e));
  return {{"scene", r.scene},
          {"random", r.randomState},
          {"clock", ClockToJson(r.clock)},
          {"autopilot", r.autopilot},
          {"screen", json::array({r.screenWidth, r.screenHeight})},
          {"fields", r.fields},
          {"store", store},
          {"frames", FramesToJson(r.frames)}};
}

// Always returns false, so a reader can set its reason and leave in one statement. The pointer
// must not be null; Read passes a local string.
bool Fail(std::string* error, const std::string& why) {
  *error = why;
  return false;
}

bool ReadScalars(const json& body, ReplayData* r, std::string* error) {
  auto text = [&](const char* key, std::string* out) {
    // The test for the key has to come first: `[]` on a const json object requires the key to
    // exist.
    if (!body.contains(key) || !body[key].is_string()) return false;
    *out = body[key].get<std::string>();
    return true;
  };
  if (!text("scene", &r->scene) || r->scene.empty())
    return Fail(error, "the replay names no track scene");
  if (!text("random", &r->randomState) || !Random::IsState(r->randomState))
    return Fail(error, "the replay has no readable generator state");
  if (!body.contains("clock") || !ClockFromJson(body["clock"], &r->clock))
    return Fail(error, "the replay's clock is missing or out of range");
  if (!body.contains("autopilot") || !body["autopilot"].is_boolean())
    return Fail(error, "the replay does not say whether the autopilot drove");
  r->autopilot = body["autopilot"].get<bool>();
  const json* screen = body.contains("screen") ? &body["screen"] : nullptr;
  // The tests run from the outside in, so each access relies on the ones before it. Both sides
  // must lie in 1 to 100000 and are compared at 64 bits, so 4294967297 is refused rather than
  // narrowed to 1.
  if (!screen || !screen->is_array() || screen->size() != 2 || !(*screen)[0].is_number_integer() ||
      !(*screen)[1].is_number_integer() || (*screen)[0].get<std::int64_t>() <= 0 ||
      (*screen)[1].get<std::int64_t>() <= 0 || (*screen)[0].get<std::int64_t>() > 100000 ||
      (*screen)[1].get<std::int64_t>() > 100000)
    return Fail(error, "the replay's screen size is missing or out of range");
  r->screenWidth = (*screen)[0].get<int>();
  r->screenHeight = (*screen)[1].get<int>();
  return true;
}

// Entries and frames are appended, so the target must start out empty. On failure it is left
// partly filled, and Read discards it.
bool ReadBody(const json& body, ReplayData* r, std::string* error) {
  if (!body.is_object()) return Fail(error, "the replay's body is not an object");
  if (!ReadScalars(body, r, error)) return false;
  if (!body.contains("fields") || !body["fields"].is_object())
    return Fail(error, "the replay's process-wide fields are missing");
  // Only the kind is checked here; the members are kept as they came.
  r->fields = body["fields"];
  if (!body.contains("store") || !body["store"].is_array())
    return Fail(error, "the replay's saved game is missing");
  for (const json& e : body["store"]) {
    SettingsStore::Entry entry;
    if (!EntryFromJson(e, &entry)) return Fail(error, "an entry of the replay's saved game is bad");
    r->store.push_back(std::move(entry));
  }
  if (!body.contains("frames")) return Fail(error, "the replay has no frames");
  return FramesFromJson(body["frames"], &r->frames, error);
}

// "<word> <value>\n" at `at`, moving past it.
bool HeadLine(std::string_view bytes, std::size_t* at, std::string_view word, std::string* value) {
  // For the word "game", the line "game 1.2" gives "1.2", while "games 1.2" fails at the space.
  // The size test comes first so that the character after the word exists. Both outputs stay
  // unchanged on failure.
  std::size_t end = bytes.find('\n', *at);
  if (end == std::string_view::npos || end - *at > 256) return false;
  std::string_view line = bytes.substr(*at, end - *at);
  if (line.size() <= word.size() || line.substr(0, word.size()) != word || line[word.size()] != ' ')
    return false;
  *value = std::string(line.substr(word.size() + 1));
  *at = end + 1;
  return true;
}

}  // namespace

std::string ReplayFile::Write(const ReplayData& replay) {
  // dump throws when a string in the replay is not valid UTF-8.
  std::string body = BodyToJson(replay).dump();
  char checksum[16];
  std::snprintf(checksum, sizeof checksum, "%08x", Crc32(body));
  std::string out(kMagic);
  out += "format " + std::to_string(kFormat) + "\n";
  // The version must hold no newline and, with "game " in front, fit HeadLine's 256 bytes, or the
  // file will not read back.
  out += "game " + replay.gameVersion + "\n";
  // The length counts the body's bytes as dumped. Nothing may follow the body, because Read wants
  // it to end exactly there.
  out += "body " + std::to_string(body.size()) + " " + checksum + "\n";
  return out + body;
}

std::optional<ReplayData> ReplayFile::Read(std::string_view bytes, std::string_view gameVersion,
                                           std::string* error) {
  std::string why;
  // The caller's error may be null, so it is tested here, while the body readers write to `why`.
  auto refuse = [&](const std::string& reason) -> std::optional<ReplayData> {
    if (error) *error = "replay refused: " + reason;
    return std::nullopt;
  };
  if (bytes.size() > kMaxBytes) return refuse("the file is larger than a replay can be");
  // On input shorter than the magic, substr gives a shorter view that simply compares unequal.
  if (bytes.substr(0, kMagic.size()) != kMagic)
    return refuse("this is not a replay file of this game");
  std::size_t at = kMagic.size();
  std::string format, version, body;
  if (!HeadLine(bytes, &at, "format", &format)) return refuse("the file's head is damaged");
  // Compared before the other head lines are read, since another format could arrange them
  // differently. The comparison is by text, so a leading zero is refused.
  if (format != std::to_string(kFormat))
    return refuse("the file is in replay format " + format + "; this game reads format " +
                  std::to_string(kFormat));
  if (!HeadLine(bytes, &at, "game", &version)) return refuse("the file's head is damaged");
  if (version != gameVersion)
    return refuse("it was recorded by game version " + version + ", and this is version " +
                  std::string(gameVersion) + ": the race would not play out the same");
  if (!HeadLine(bytes, &at, "body", &body)) return refuse("the file's head is damaged");
  unsigned long long length = 0;
  unsigned checksum = 0;
  char extra = 0;
  // A result of 2 means a length and a checksum with nothing after them; a trailing character
  // would fill `extra` and make it 3. The limit of 29 is the 20 digits of the largest 64-bit
  // number, a space and 8 hex digits.
  if (std::sscanf(body.c_str(), "%llu %8x%c", &length, &checksum, &extra) != 2 || body.size() > 29)
    return refuse("the file's head is damaged");
  // `at` never passes the end, so the subtraction cannot wrap, and comparing the remainder avoids
  // adding a huge length to `at`.
  if (bytes.size() - at < length)
    return refuse("the file is cut short (" + std::to_string(bytes.size() - at) + " of " +
                  std::to_string(length) + " bytes)");
  if (bytes.size() - at > length) return refuse("the file has bytes after its end");
  std::string_view text = bytes.substr(at);
  if (Crc32(text) != checksum) return refuse("the file is damaged (its checksum does not match)");
  json parsed;
  if (JsonText::Result read = JsonText::Parse(text, &parsed); !read.ok())
    return refuse("the file's body is not readable: " + read.Why());
  ReplayData replay;
  replay.gameVersion = version;
  if (!ReadBody(parsed, &replay, &why)) return refuse(why);
  return replay;
}

bool ReplayFile::WriteFile(const std::string& path, const ReplayData& replay, std::string* error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path target(path);
  // An error here is not reported on its own; if the folder is missing, opening the temporary file
  // fails below.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  // Kept beside the target so that the rename stays within one file system. A failed write then
  // leaves an existing replay as it was.
  std::string temporary = path + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    std::string bytes = Write(replay);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushed before the test so that errors in buffered writes show up in the stream's state.
    out.flush();
    if (!out) {
      if (error) *error = "cannot write the replay file " + temporary;
      fs::remove(temporary, ec);
      return false;
    }
  }
  // The block above has closed the stream by now, so the complete file is what gets renamed.
  fs::rename(temporary, target, ec);
  if (ec) {
    // The message is taken before the clean-up, because remove overwrites `ec`.
    if (error) *error = "cannot put the replay file in place at " + path + ": " + ec.message();
    fs::remove(temporary, ec);
    return false;
  }
  return true;
}

std::optional<ReplayData> ReplayFile::ReadFile(const std::string& path,
                                               std::string_view gameVersion, std::string* error) {
  // Opening a pipe or a device waits for a writer, perhaps for ever: only a file is read.
  std::error_code ec;
  std::filesystem::file_status status = std::filesystem::status(path, ec);
  // A path that does not exist passes this test and gets the "no readable replay file" reason
  // below.
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    if (error) *error = "replay refused: " + path + " is not a regular file";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "replay refused: there is no readable replay file at " + path;
    return std::nullopt;
  }
  std::string bytes;
  char buffer[65536];
  // The last, short read fails but still has bytes, hence the gcount test: 70000 bytes arrive as
  // 65536 and then 4464.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    // Stops at most one buffer past the limit; Read then refuses the bytes for their size.
    if (bytes.size() > kMaxBytes) break;
  }
  // Reaching the end sets only the eof and fail bits, so `bad` singles out a real read error.
  if (in.bad()) {
    if (error) *error = "replay refused: reading " + path + " failed";
    return std::nullopt;
  }
  return Read(bytes, gameVersion, error);
}

}  // namespace cw
