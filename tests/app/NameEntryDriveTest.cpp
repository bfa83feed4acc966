#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/DriveProgram.h"
#include "support/TempFolder.h"

namespace {

using cw::test_support::Drive;
using cw::test_support::DriveRun;
using cw::test_support::TempFolder;

// A missing answer becomes a failed one, while malformed JSON throws and fails the test.
nlohmann::json Answer(const DriveRun& run, std::size_t i) {
  if (i >= run.answers.size()) return {{"ok", false}, {"error", "no answer"}};
  return nlohmann::json::parse(run.answers[i]);
}

// A fresh installation: through the splash to the menu, which asks for a name; a tap on the
// field, typed characters and a tap on OK store it. The next launch goes straight to the menu.
TEST(NameEntryDrive, AFreshInstallationAsksOnceAndKeepsTheTypedName) {
  TempFolder data{"cw-name"};
  const std::vector<std::string> first = {
      R"({"cmd":"screen","width":1280,"height":800})",
      R"({"cmd":"load","scene":"Splash"})",
      R"({"cmd":"advance","seconds":1.1})",
      R"({"cmd":"click","path":"Canvas/Continue"})",
      R"({"cmd":"until","scene":"NewMenu","timeout":5})",
      R"({"cmd":"active","path":"Canvas/NameEntry"})",
      R"({"cmd":"tap","x":640,"y":670})",  // OK on the untouched field
      R"({"cmd":"pref.get","key":"PlayerName","kind":"string"})",
      R"({"cmd":"get","path":"Canvas/NameEntry/Field","component":"Label","field":"text"})",
      // The player types over the warning.
      R"({"cmd":"tap","x":640,"y":558})",  // the field
      R"({"cmd":"type","text":"Nova 7"})",
      R"({"cmd":"step","frames":2})",
      R"({"cmd":"key","name":"Backspace"})",
      R"({"cmd":"step","frames":2})",
      R"({"cmd":"type","text":"9"})",
      R"({"cmd":"step","frames":1})",
      R"({"cmd":"tap","x":640,"y":670})",
      R"({"cmd":"pref.get","key":"PlayerName","kind":"string"})",
      R"({"cmd":"active","path":"Canvas/WeekendUpdate"})",
      R"({"cmd":"active","path":"Canvas/NameEntry"})",
  };
  DriveRun run = Drive(first, data.path(), "--headless --seed 3");
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.answers.size(), first.size());
  for (std::size_t i = 0; i < first.size(); ++i)
    EXPECT_EQ(Answer(run, i)["ok"], true) << first[i] << " -> " << run.answers[i];
  EXPECT_EQ(Answer(run, 5)["hierarchy"], true);
  EXPECT_EQ(Answer(run, 7)["present"], false);
  EXPECT_EQ(Answer(run, 8)["value"], "Please type your name first");
  EXPECT_EQ(Answer(run, 17)["value"], "Nova 9");
  EXPECT_EQ(Answer(run, 18)["self"], true);
  EXPECT_EQ(Answer(run, 19)["self"], false);

  const std::vector<std::string> second = {
      R"({"cmd":"load","scene":"NewMenu"})",
      R"({"cmd":"find","name":"NameEntry","includeInactive":true})",
      R"({"cmd":"pref.get","key":"PlayerName","kind":"string"})",
  };
  DriveRun again = Drive(second, data.path(), "--headless --seed 3");
  ASSERT_EQ(again.exitCode, 0);
  EXPECT_EQ(Answer(again, 1)["paths"], nlohmann::json::array());
  EXPECT_EQ(Answer(again, 2)["value"], "Nova 9");
}

std::string Cmd(const std::string& body) {
  return "{" + body + "}";
}
std::string ActiveAt(const std::string& path) {
  return Cmd(R"("cmd":"active","path":")" + path + R"(")");
}
std::string ClickAt(const std::string& path) {
  return Cmd(R"("cmd":"click","path":")" + path + R"(")");
}
std::string Key(const char* name, bool down) {
  return Cmd(R"("cmd":"key","name":")" + std::string(name) + R"(","down":)" +
             (down ? "true" : "false"));
}
const char* const kFieldText =
    R"({"cmd":"get","path":"Canvas/NameEntry/Field","component":"Label","field":"text"})";
const char* const kStoredName = R"({"cmd":"pref.get","key":"PlayerName","kind":"string"})";

// Until a name is given the name entry is all there is: every entry, track, the free coins
// and the side-menu button are out of reach for clicks and taps alike (a tap where Career and
// Free coins stand beside the panel starts nothing), and Escape asks nothing either.
TEST(NameEntryDrive, NothingButTheNameEntryIsReachableUntilANameIsGiven) {
  TempFolder data{"cw-name-gate"};
  const std::vector<std::string> controls = {
      "Canvas/Entries/Career",       "Canvas/Entries/QuickRace",
      "Canvas/Entries/Versus",       "Canvas/Entries/Garage",
      "Canvas/Entries/LegacyGarage", "Canvas/Entries/FreeRoam",
      "Canvas/Entries/FreeCoins",    "Canvas/Entries/HubTop/MenuButton",
      "Canvas/Entries/ExitButton",   "Canvas/Entries/BottomBar/Settings",
      "Canvas/Tracks/MeadowRing",    "Canvas/Tracks/TestLoop"};
  std::vector<std::string> script = {R"({"cmd":"screen","width":1280,"height":800})",
                                     R"({"cmd":"load","scene":"NewMenu"})"};
  for (const std::string& c : controls) script.push_back(ClickAt(c));
  const std::size_t taps = script.size();
  script.insert(script.end(), {
                                  R"({"cmd":"tap","x":60,"y":635})",    // where Career stands
                                  R"({"cmd":"tap","x":1220,"y":635})",  // where Free Roam stands
                                  R"({"cmd":"tap","x":154,"y":48})",    // where Free coins stands
                                  Key("Escape", true),
                                  R"({"cmd":"step","frames":2})",
                                  Key("Escape", false),
                                  R"({"cmd":"step","frames":30})",
                                  R"({"cmd":"scene"})",
                                  ActiveAt("Canvas/VideoPopUp"),
                                  ActiveAt("Canvas/ExitPrompt"),
                                  ActiveAt("Canvas/NameEntry"),
                                  ActiveAt("Canvas/Title"),
                              });
  DriveRun run = Drive(script, data.path(), "--headless --seed 3");
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.answers.size(), script.size());
  for (std::size_t i = 0; i < controls.size(); ++i) {
    nlohmann::json a = Answer(run, 2 + i);
    EXPECT_EQ(a["ok"], false) << controls[i] << " took a click: " << run.answers[2 + i];
    EXPECT_NE(a.value("error", "").find("inactive"), std::string::npos) << run.answers[2 + i];
  }
  for (std::size_t i = taps; i < script.size(); ++i)
    EXPECT_EQ(Answer(run, i)["ok"], true) << script[i] << " -> " << run.answers[i];
  const std::size_t end = script.size();
  EXPECT_EQ(Answer(run, end - 5)["value"], "NewMenu");
  EXPECT_EQ(Answer(run, end - 4)["hierarchy"], false) << "no video offer under the panel";
  EXPECT_EQ(Answer(run, end - 3)["hierarchy"], false) << "no exit prompt";
  EXPECT_EQ(Answer(run, end - 2)["hierarchy"], true);
  EXPECT_EQ(Answer(run, end - 1)["hierarchy"], true);
}

// Return in the field confirms as OK does: on the untouched field it brings the warning, on a
// typed name it stores it, opens the update notice and gives the menu back.
TEST(NameEntryDrive, ReturnInTheFieldConfirmsTheName) {
  TempFolder data{"cw-name-return"};
  const std::vector<std::string> script = {
      R"({"cmd":"screen","width":1280,"height":800})",
      R"({"cmd":"load","scene":"NewMenu"})",
      R"({"cmd":"tap","x":640,"y":558})",  // the field, left untouched
      Key("Return", true),
      R"({"cmd":"step","frames":1})",
      Key("Return", false),
      kFieldText,   // 6
      kStoredName,  // 7
      R"({"cmd":"tap","x":640,"y":558})",
      R"({"cmd":"type","text":"Kestrel"})",
      R"({"cmd":"step","frames":1})",
      Key("Return", true),
      R"({"cmd":"step","frames":1})",
      Key("Return", false),
      kStoredName,                           // 14
      ActiveAt("Canvas/NameEntry"),          // 15
      ActiveAt("Canvas/WeekendUpdate"),      // 16
      ActiveAt("Canvas/Entries/Career"),     // 17
      ActiveAt("Canvas/Tracks/TestLoop"),    // 18
      ActiveAt("Canvas/Entries/FreeCoins"),  // 19
      ClickAt("Canvas/WeekendUpdate/OK"),
      R"({"cmd":"get","path":"Canvas/Entries/Specs/Name","component":"Label","field":"text"})",
  };
  DriveRun run = Drive(script, data.path(), "--headless --seed 3");
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.answers.size(), script.size());
  for (std::size_t i = 0; i < script.size(); ++i)
    EXPECT_EQ(Answer(run, i)["ok"], true) << script[i] << " -> " << run.answers[i];
  EXPECT_EQ(Answer(run, 6)["value"], "Please type your name first");
  EXPECT_EQ(Answer(run, 7)["present"], false);
  EXPECT_EQ(Answer(run, 14)["value"], "Kestrel");
  EXPECT_EQ(Answer(run, 15)["hierarchy"], false);
  EXPECT_EQ(Answer(run, 16)["hierarchy"], true);
  for (std::size_t i : {17u, 18u, 19u}) EXPECT_EQ(Answer(run, i)["hierarchy"], true) << script[i];
  EXPECT_EQ(Answer(run, 21)["value"], "Kestrel");
}

// The warning in the field is a request, not text: typing goes on past it whatever its length,
// Backspace clears it whole (so no piece of it can be stored as a name), and a name longer
// than any short field limit is stored as typed.
TEST(NameEntryDrive, TheWarningNeitherBlocksTypingNorBecomesTheName) {
  TempFolder data{"cw-name-warning"};
  const std::string longName = "Captain Copperwave The Third";  // 28 characters
  const std::vector<std::string> script = {
      R"({"cmd":"screen","width":1280,"height":800})",
      R"({"cmd":"load","scene":"NewMenu"})",
      R"({"cmd":"tap","x":640,"y":670})",  // OK on the untouched field: the warning
      R"({"cmd":"tap","x":640,"y":558})",
      Key("Backspace", true),
      R"({"cmd":"step","frames":1})",
      Key("Backspace", false),
      kFieldText,                          // 7: the warning is gone whole
      R"({"cmd":"tap","x":640,"y":670})",  // OK again: the warning, nothing stored
      kStoredName,                         // 9
      kFieldText,                          // 10
      R"({"cmd":"tap","x":640,"y":558})",
      R"({"cmd":"type","text":")" + longName + R"("})",
      R"({"cmd":"step","frames":1})",
      kFieldText,  // 14
      R"({"cmd":"tap","x":640,"y":670})",
      kStoredName,  // 16
  };
  DriveRun run = Drive(script, data.path(), "--headless --seed 3");
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.answers.size(), script.size());
  for (std::size_t i = 0; i < script.size(); ++i)
    EXPECT_EQ(Answer(run, i)["ok"], true) << script[i] << " -> " << run.answers[i];
  EXPECT_EQ(Answer(run, 7)["value"], "Tap here to type");
  EXPECT_EQ(Answer(run, 9)["present"], false);
  EXPECT_EQ(Answer(run, 10)["value"], "Please type your name first");
  EXPECT_EQ(Answer(run, 14)["value"], longName);
  EXPECT_EQ(Answer(run, 16)["value"], longName);
}

}  // namespace
