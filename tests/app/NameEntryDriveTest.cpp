/*
 * Plays a first launch and a second one against the same data folder to show that the racing name
 * is asked for once and then kept. The input is sent as taps, typed text and key presses, with
 * queries between them whose answers are checked by position after the run. The second launch
 * depends on what the first one stored.
 */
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
  // Backspace takes the 7 off "Nova 7" and the typed 9 makes "Nova 9", so the stored name proves
  // both typing and deleting. Frames are stepped between these inputs and before the final tap on
  // OK.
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
      // The player clears the warning out of the field.
      R"({"cmd":"set","path":"Canvas/NameEntry/Field","component":"Label","field":"text","value":""})",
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
  // Nothing may be stored by OK on the untouched field; the query still answers "ok" for an absent
  // key.
  EXPECT_EQ(Answer(run, 7)["present"], false);
  EXPECT_EQ(Answer(run, 8)["value"], "Please type your name first");
  EXPECT_EQ(Answer(run, 18)["value"], "Nova 9");
  EXPECT_EQ(Answer(run, 19)["self"], true);
  EXPECT_EQ(Answer(run, 20)["self"], false);

  const std::vector<std::string> second = {
      R"({"cmd":"load","scene":"NewMenu"})",
      R"({"cmd":"find","name":"NameEntry","includeInactive":true})",
      R"({"cmd":"pref.get","key":"PlayerName","kind":"string"})",
  };
  DriveRun again = Drive(second, data.path(), "--headless --seed 3");
  ASSERT_EQ(again.exitCode, 0);
  // The search includes inactive objects, so an empty list means the panel is not merely hidden.
  EXPECT_EQ(Answer(again, 1)["paths"], nlohmann::json::array());
  EXPECT_EQ(Answer(again, 2)["value"], "Nova 9");
}

}  // namespace
