/*
 * Runs one fixed script against a looping pair of program launches, first headless and then in a
 * window, and expects the same audio answers from both. The script reads a source as it plays,
 * changes and pauses it, reads it again, then resumes it for a last reading. Answers are matched
 * to commands by position.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/DriveProgram.h"
#include "support/TempFolder.h"

namespace {

using cw::test_support::Drive;
using cw::test_support::DriveRun;
using cw::test_support::TempFolder;
using nlohmann::json;

// Positions matter: the `audio` queries at 1, 6 and 8 are the answers read below, so an inserted
// command shifts those indexes.
const std::vector<std::string> kScript = {
    R"({"cmd":"step","frames":3})",
    R"({"cmd":"audio","path":"Engine"})",
    R"({"cmd":"set","path":"Engine","component":"AudioSource","field":"pitch","value":0.5})",
    R"({"cmd":"set","path":"Engine","component":"AudioSource","field":"mute","value":true})",
    R"({"cmd":"call","path":"Engine","component":"AudioSource","method":"Pause"})",
    R"({"cmd":"step","frames":2})",
    R"({"cmd":"audio","path":"Engine"})",
    R"({"cmd":"call","path":"Engine","component":"AudioSource","method":"UnPause"})",
    R"({"cmd":"audio","path":"Engine"})",
};

// Both lookups use at(), so a missing answer or an empty source list throws instead of reading out
// of bounds.
json Source(const DriveRun& run, std::size_t answer) {
  return json::parse(run.answers.at(answer))["sources"].at(0);
}

// The mode only labels failures. Pitch goes from 1.25 to the 0.5 the script sets, and that change
// and the mute must still read back while the source is paused.
void ExpectAudioStates(const DriveRun& run, const char* mode) {
  ASSERT_EQ(run.exitCode, 0) << mode;
  ASSERT_EQ(run.answers.size(), kScript.size()) << mode;
  json playing = Source(run, 1);
  EXPECT_EQ(playing["playing"], true) << mode;
  EXPECT_EQ(playing["paused"], false) << mode;
  EXPECT_EQ(playing["clip"], "audio/engine") << mode;
  EXPECT_EQ(playing["volume"], 0.6) << mode;
  EXPECT_EQ(playing["pitch"], 1.25) << mode;
  EXPECT_EQ(playing["mute"], false) << mode;
  json paused = Source(run, 6);
  EXPECT_EQ(paused["playing"], false) << mode;
  EXPECT_EQ(paused["paused"], true) << mode;
  EXPECT_EQ(paused["pitch"], 0.5) << mode;
  EXPECT_EQ(paused["mute"], true) << mode;
  EXPECT_EQ(Source(run, 8)["playing"], true) << mode;
  // Pausing a single source must not show up as the global pause.
  EXPECT_EQ(json::parse(run.answers[8])["globalPause"], false) << mode;
}

TEST(AudioDrive, SourceStateReadsAlikeWithAndWithoutAWindow) {
  TempFolder headless{"cw-audio-headless"};
  std::string assets =
      std::string(" --assets ") + CW_TEST_FIXTURES + "/window --scene AudioFixture";
  DriveRun unseen = Drive(kScript, headless.path(), "--headless --seed 3" + assets);
  ExpectAudioStates(unseen, "headless");
  const char* display = std::getenv("DISPLAY");
  // The skip comes after the headless half, whose checks have run by then even where no display
  // exists.
  if (!display || !*display) GTEST_SKIP() << "no DISPLAY: the window half needs xvfb-run";
  TempFolder windowed{"cw-audio-window"};
  DriveRun shown = Drive(kScript, windowed.path(), "--seed 3" + assets);
  ExpectAudioStates(shown, "window");
  // Compares the raw answer lines, so a difference in a field not checked above fails too.
  EXPECT_EQ(shown.answers, unseen.answers);
}

}  // namespace
