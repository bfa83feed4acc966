/*
 * Writes a filled-in replay to bytes and to disk, reads it back and compares field by field, then
 * damages the bytes in many ways and expects a refusal that names the reason. The file is a text
 * head, ending in a line with the body's size and checksum, followed by a JSON body. Damage inside
 * the JSON is therefore wrapped in a freshly computed head, or the checksum would refuse it first.
 * The damaged cases are made by searching the written text, so they depend on the sample's values.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/Random.h"
#include "platform/input/ReplayFile.h"
#include "support/TempFolder.h"

namespace cw {
namespace {

ReplayData Sample() {
  ReplayData r;
  r.gameVersion = "7.1.0";
  r.scene = "Dunes";
  // Reseeds the shared generator on each call, so two samples carry the same randomState and can
  // be compared.
  Random::InitState(3);
  r.randomState = Random::SaveState();
  r.clock = {12.25, 12.24, 0.0099999, 12.5, 1.0f};
  r.autopilot = true;
  r.screenWidth = 1024;
  r.screenHeight = 600;
  r.fields = {{"GameManager.GameType", "Mission"}, {"CarActivator.PlayerIndex", 2}};
  // The value slots an entry's kind does not use stay zero or empty, and ExpectSame compares those
  // too.
  r.store = {{"Money", SettingsStore::Kind::Int, 250, 0.0f, ""},
             {"Speed", SettingsStore::Kind::Float, 0, 0.1f, ""},
             {"InstructionShown", SettingsStore::Kind::String, 0, 0.0f, "Done"}};
  InputFrame still;
  still.frameTime = 1.0 / 60.0;
  InputFrame press = still;
  press.held = {"Up"};
  press.pressed = {"Up"};
  // 0.3f has no exact binary form, so the written text needs enough digits to lead back to the
  // same float.
  press.axes = {{"Horizontal", 0.3f}};
  press.pointer = {101.5f, 7.25f};
  press.pointerDelta = {1.5f, -0.25f};
  press.pointerDown = true;
  // This phase appears in the body as "phase":1, the text BadFiles looks for.
  press.touches = {{3, {10, 20}, {0.5f, 0}, Touch::Phase::Moved}};
  press.touchesFed = true;
  press.acceleration = {0.2f, -0.1f, -0.97f};
  press.typed = "Nova";
  InputFrame held = press;
  held.pressed.clear();
  held.frameTime = 0.0171;
  // Equal neighbours are stored as runs, here 2, 1, 3 and 1 frames long. BadFiles finds the first
  // run by its "[[2,", so the two leading still frames must stay.
  r.frames = {still, still, press, held, held, held, still};
  return r;
}

void ExpectSame(const ReplayData& a, const ReplayData& b) {
  EXPECT_EQ(a.gameVersion, b.gameVersion);
  EXPECT_EQ(a.scene, b.scene);
  EXPECT_EQ(a.randomState, b.randomState);
  EXPECT_EQ(a.clock, b.clock);
  EXPECT_EQ(a.autopilot, b.autopilot);
  EXPECT_EQ(a.screenWidth, b.screenWidth);
  EXPECT_EQ(a.screenHeight, b.screenHeight);
  EXPECT_EQ(a.fields, b.fields);
  // Guards the indexing below. A fatal failure leaves only this helper, so the frames go
  // uncompared but the calling test carries on.
  ASSERT_EQ(a.store.size(), b.store.size());
  for (std::size_t i = 0; i < a.store.size(); ++i) {
    EXPECT_EQ(a.store[i].key, b.store[i].key);
    EXPECT_EQ(a.store[i].kind, b.store[i].kind);
    EXPECT_EQ(a.store[i].intValue, b.store[i].intValue);
    EXPECT_EQ(a.store[i].floatValue, b.store[i].floatValue);
    EXPECT_EQ(a.store[i].stringValue, b.store[i].stringValue);
  }
  EXPECT_TRUE(a.frames == b.frames);
}

// Everything a replay holds comes back bit for bit: a float off in its last place would send
// the replayed car elsewhere.
TEST(ReplayFile, WhatIsWrittenReadsBackExactly) {
  ReplayData written = Sample();
  std::string error;
  auto read = ReplayFile::Read(ReplayFile::Write(written), "7.1.0", &error);
  ASSERT_TRUE(read) << error;
  ExpectSame(written, *read);
}

// Returns a file whose head names the given version and whose size and checksum fit the given
// body. The body "[1,2]", for instance, follows a line starting "body 5 ".
std::string WithHead(const std::string& version, const std::string& body) {
  ReplayData r = Sample();
  r.gameVersion = version;
  std::string file = ReplayFile::Write(r);
  std::size_t head = file.find("body ");
  char crc[16];
  // The same checksum the writer computes, so only the body's content is at fault.
  std::string fixed = ReplayFile::Write(r).substr(0, head);
  std::uint32_t c = 0xFFFFFFFFu;
  // Bytes are taken as unsigned because a negative char would widen with ones and disturb the
  // upper 24 bits of c. An empty body skips the loop and gives 00000000.
  for (unsigned char b : body) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  // Pads to eight digits, so a checksum with leading zeros keeps its width.
  std::snprintf(crc, sizeof crc, "%08x", c ^ 0xFFFFFFFFu);
  return fixed + "body " + std::to_string(body.size()) + " " + crc + "\n" + body;
}

struct BadFile {
  const char* what;
  std::string bytes;
  const char* reason;  // a part of the message a person reads
};

std::vector<BadFile> BadFiles() {
  std::string good = ReplayFile::Write(Sample());
  std::string flipped = good;
  // Flips one bit and keeps the length, so the size check passes and the checksum has to catch it.
  flipped[flipped.size() - 10] ^= 0x20;
  ReplayData older = Sample();
  older.gameVersion = "7.0.3";
  std::string otherFormat = good;
  otherFormat.replace(otherFormat.find("format 1"), 8, "format 2");
  // Takes what follows the newline that closes the "body " line, which is the JSON alone.
  std::string body = good.substr(good.find('\n', good.find("body ")) + 1);
  std::string noScene = body;
  noScene.replace(noScene.find("\"Dunes\""), 7, "\"\"");
  std::string zeroRun = body;
  zeroRun.replace(zeroRun.find("[[2,"), 4, "[[0,");
  std::string badRandom = body;
  // The 10 skips the key, colon and opening quote, so the replacement covers just the text up to
  // the closing quote.
  std::size_t state = badRandom.find("\"random\":\"") + 10;
  badRandom.replace(state, badRandom.find('"', state) - state, "1 2 3");
  std::string badTouch = body;
  badTouch.replace(badTouch.find("\"phase\":1"), 9, "\"phase\":9");
  // A damaged field that nests far past any reader's bound: copying it once overflowed the
  // stack.
  std::string deepFields = body;
  // Goes in as the first member, with a comma before the existing ones. The brackets balance, so
  // the JSON is well formed and only its depth is at fault.
  deepFields.insert(deepFields.find("\"fields\":{") + 10,
                    "\"deep\":" + std::string(20000, '[') + std::string(20000, ']') + ",");
  // A press far past a float's range: kept as a float it turned infinite and did not write back.
  std::string farPress = body;
  std::size_t press = farPress.find("\"pressAt\":[") + 11;
  farPress.replace(press, farPress.find(',', press) - press, "1e71");
  std::string hugeSpeed = body;
  std::size_t speed = hugeSpeed.find("\"float\":") + 8;
  // 1e300 fits a double but not a float, whose largest value is about 3.4e38, so the number parses
  // and has to be refused when it is narrowed.
  hugeSpeed.replace(speed, hugeSpeed.find('}', speed) - speed, "1e300");
  std::string fastClock = body;
  fastClock.replace(fastClock.find("\"timeScale\":1.0"), 15, "\"timeScale\":1e300");
  // Cases passed as raw bytes fail on the head, the length or the checksum. Those built by
  // WithHead get past these and fail on what the body says.
  return {
      {"empty", "", "not a replay file"},
      {"a picture", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR", "not a replay file"},
      {"a saved game", "SQLite format 3", "not a replay file"},
      {"another version", ReplayFile::Write(older), "version 7.0.3"},
      {"another format", otherFormat, "format 2"},
      {"cut in the head", good.substr(0, 30), "head is damaged"},
      {"cut in the body", good.substr(0, good.size() - 40), "cut short"},
      {"a byte changed", flipped, "checksum"},
      {"bytes after the end", good + "x", "after its end"},
      {"a body that is no JSON", WithHead("7.1.0", "{\"scene\":"), "not readable"},
      {"a body without a track", WithHead("7.1.0", noScene), "no track"},
      {"a run of no frames", WithHead("7.1.0", zeroRun), "count of 0"},
      {"a touch in no phase", WithHead("7.1.0", badTouch), "phase"},
      {"a generator state that is none", WithHead("7.1.0", badRandom), "generator state"},
      {"a body that is a list", WithHead("7.1.0", "[1,2]"), "not an object"},
      {"a press past a float", WithHead("7.1.0", farPress), "'pressAt' is not 2 finite numbers"},
      {"a stored float past a float", WithHead("7.1.0", hugeSpeed), "saved game is bad"},
      {"a time scale past a float", WithHead("7.1.0", fastClock), "clock"},
      {"fields nested 20,000 deep", WithHead("7.1.0", deepFields), "nest deeper than 128 levels"},
  };
}

TEST(ReplayFile, FilesThatAreNotThisGamesReplaysAreRefusedWithTheReason) {
  for (const BadFile& bad : BadFiles()) {
    // Fresh for each case, so a message left by the one before cannot satisfy the checks.
    std::string error;
    auto read = ReplayFile::Read(bad.bytes, "7.1.0", &error);
    EXPECT_FALSE(read) << bad.what;
    EXPECT_NE(error.find("replay refused: "), std::string::npos) << bad.what << ": " << error;
    EXPECT_NE(error.find(bad.reason), std::string::npos) << bad.what << ": " << error;
  }
}

TEST(ReplayFile, EveryCutOfAGoodFileIsRefused) {
  std::string good = ReplayFile::Write(Sample());
  // Runs from no bytes to all but the last; the full length is left out because that file is good.
  for (std::size_t cut = 0; cut < good.size(); ++cut) {
    std::string error;
    EXPECT_FALSE(ReplayFile::Read(good.substr(0, cut), "7.1.0", &error)) << "cut at " << cut;
    EXPECT_FALSE(error.empty());
  }
}

TEST(ReplayFile, AFileOnDiskIsReplacedWholeAndAMissingOneIsRefused) {
  test_support::TempFolder folder{"cw-replay-file"};
  // The "replays" folder is not created here, so the first write must succeed without finding it
  // there.
  std::string path = (folder / "replays" / "last.cwreplay").string();
  std::string error;
  EXPECT_FALSE(ReplayFile::ReadFile(path, "7.1.0", &error));
  EXPECT_NE(error.find("no readable replay file"), std::string::npos) << error;

  ReplayData first = Sample();
  ASSERT_TRUE(ReplayFile::WriteFile(path, first, &error)) << error;
  ReplayData second = Sample();
  // The scene is the one difference between the two, so it shows which write the file on disk
  // holds.
  second.scene = "Track1";
  ASSERT_TRUE(ReplayFile::WriteFile(path, second, &error)) << error;
  auto read = ReplayFile::ReadFile(path, "7.1.0", &error);
  ASSERT_TRUE(read) << error;
  ExpectSame(second, *read);
  // The name with ".new" added must be gone after a successful write, and after the failed one
  // below as well.
  EXPECT_FALSE(std::filesystem::exists(path + ".new"));

  // A folder where the file should be: the write fails with a reason and leaves nothing.
  std::string blocked = (folder / "blocked").string();
  // The inner folder keeps the blocked path from being empty, so it cannot simply be removed or
  // replaced by a file.
  std::filesystem::create_directories(std::filesystem::path(blocked) / "inside");
  EXPECT_FALSE(ReplayFile::WriteFile(blocked, first, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(std::filesystem::exists(blocked + ".new"));
}

}  // namespace
}  // namespace cw
