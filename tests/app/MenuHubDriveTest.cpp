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
using nlohmann::json;

// A script written step by step; each step remembers where its answer will be.
class Script {
 public:
  // The returned index is the command's position in the script and also the position of its
  // answer, because the program gives one answer per command. Adding a step in the middle moves
  // the later indexes along by itself, which the hand-numbered scripts further down do not do.
  std::size_t Add(const std::string& command) {
    lines.push_back(command);
    return lines.size() - 1;
  }
  // Returns no index: commands added in bulk are checked only by the loop over "ok", so a step
  // whose answer matters goes through the single form.
  void Add(const std::vector<std::string>& commands) {
    lines.insert(lines.end(), commands.begin(), commands.end());
  }
  // The path is pasted into the JSON text without escaping, so it must hold no quotes or
  // backslashes.
  std::size_t Click(const std::string& path) {
    return Add(R"({"cmd":"click","path":")" + path + R"("})");
  }
  std::size_t Active(const std::string& path) {
    return Add(R"({"cmd":"active","path":")" + path + R"("})");
  }
  std::vector<std::string> lines;
};

// An index past the end gives an answer with "ok" false, so a run that stopped early fails its
// expectations instead of reading outside the vector. The last argument of parse turns exceptions
// off; malformed text becomes a discarded value.
json At(const DriveRun& run, std::size_t i) {
  if (i >= run.answers.size()) return {{"ok", false}, {"error", "no answer"}};
  return json::parse(run.answers[i], nullptr, false);
}

// A missing "self" counts as not shown. An EXPECT_FALSE on this would therefore also pass for a
// command that failed, which is why the tests first require "ok" from every answer.
bool Shown(const DriveRun& run, std::size_t i) {
  return At(run, i).value("self", false);
}

const char* const kBar = "Canvas/Entries/BottomBar";

// From the splash of a fresh installation: the name, the update notice, then every panel of
// the menu opened and closed again by clicks, each time back to where it was opened from.
TEST(MenuHubDrive, ClicksReachEveryPanelAndComeBack) {
  TempFolder data{"cw-menu-hub"};
  Script s;
  s.Add({R"({"cmd":"load","scene":"Splash"})", R"({"cmd":"advance","seconds":1.1})",
         R"({"cmd":"click","path":"Canvas/Continue"})",
         R"({"cmd":"until","scene":"NewMenu","timeout":5})"});
  const std::size_t barBeforeName = s.Active(kBar);
  s.Add(cw::test_support::EnterRacingName("Nova 9"));
  const std::size_t notice = s.Active("Canvas/WeekendUpdate");
  const std::size_t barUnderNotice = s.Active(kBar);
  s.Click("Canvas/WeekendUpdate/OK");
  const std::size_t stored = s.Add(R"({"cmd":"pref.get","key":"Update1","kind":"string"})");
  const std::size_t bar = s.Active(kBar), exit = s.Active("Canvas/Entries/ExitButton"),
                    specs = s.Active("Canvas/Entries/Specs"),
                    top = s.Active("Canvas/Entries/HubTop");
  const std::size_t name = s.Add(
      R"({"cmd":"get","path":"Canvas/Entries/Specs/Name","component":"Label","field":"text"})");

  // The side menu: the first tap of an installation only records that it may open; the
  // second opens it over the bars, and it closes again.
  s.Click("Canvas/Entries/HubTop/MenuButton");
  const std::size_t firstStatus = s.Add(R"({"cmd":"pref.get","key":"MenuStatus","kind":"string"})");
  const std::size_t sideAfterFirst = s.Active("Canvas/SideMenu"), barAfterFirst = s.Active(kBar);
  s.Click("Canvas/Entries/HubTop/MenuButton");
  const std::size_t side = s.Active("Canvas/SideMenu"), barUnderSide = s.Active(kBar);
  s.Click("Canvas/SideClose");
  const std::size_t sideAfter = s.Active("Canvas/SideMenu"), barAfterSide = s.Active(kBar);
  // The second tab and back to the first.
  s.Click(std::string(kBar) + "/TabMore");
  const std::size_t links = s.Active("Canvas/Entries/Links"), tracks = s.Active("Canvas/Tracks");
  // The help prompt from the second tab.
  s.Click("Canvas/Entries/Links/Help");
  const std::size_t help = s.Active("Canvas/HelpPrompt");
  s.Click("Canvas/HelpPrompt/OK");
  const std::size_t helpAfter = s.Active("Canvas/HelpPrompt");
  s.Click(std::string(kBar) + "/TabTracks");
  const std::size_t tracksAgain = s.Active("Canvas/Tracks"),
                    linksAgain = s.Active("Canvas/Entries/Links");
  // The exit prompt, answered "No".
  s.Click("Canvas/Entries/ExitButton");
  const std::size_t exitPrompt = s.Active("Canvas/ExitPrompt");
  s.Click("Canvas/ExitPrompt/No");
  const std::size_t exitAfter = s.Active("Canvas/ExitPrompt");
  // Settings: the bottom bar gives way to the settings screen's back button.
  s.Click(std::string(kBar) + "/Settings");
  const std::size_t back = s.Active("Canvas/SettingsBack"), barUnderSettings = s.Active(kBar);
  s.Click("Canvas/SettingsBack");
  const std::size_t barAfterSettings = s.Active(kBar), backAfter = s.Active("Canvas/SettingsBack");
  // Quick race and versus screens, opened from the second tab: back on the first tab.
  s.Click(std::string(kBar) + "/TabMore");
  s.Click("Canvas/Entries/QuickRace");
  const std::size_t quick = s.Active("Canvas/QuickRace");
  s.Click("Canvas/QuickRace/Main/Back");
  const std::size_t afterQuick = s.Active(kBar), tracksAfterQuick = s.Active("Canvas/Tracks"),
                    linksAfterQuick = s.Active("Canvas/Entries/Links");
  s.Click("Canvas/Entries/Versus");
  const std::size_t versus = s.Active("Canvas/Versus");
  s.Click("Canvas/Versus/Back");
  const std::size_t afterVersus = s.Active(kBar);
  // The career screen, and its way back: the menu opens on its bars at once.
  s.Click("Canvas/Entries/Career");
  s.Add(R"({"cmd":"until","scene":"Career","timeout":5})");
  s.Click("Canvas/Back");
  s.Add(R"({"cmd":"until","scene":"NewMenu","timeout":5})");
  const std::size_t barAfterCareer = s.Active(kBar),
                    noticeAfterCareer = s.Active("Canvas/WeekendUpdate");
  // Both garages go through the loading scene.
  s.Click("Canvas/Entries/LegacyGarage");
  s.Add(R"({"cmd":"until","scene":"Menu","timeout":5})");
  s.Add(R"({"cmd":"load","scene":"NewMenu"})");
  s.Click("Canvas/Entries/Garage");
  const std::size_t garage = s.Add(R"({"cmd":"static.get","name":"LoadLevel.LevelName"})");
  s.Add(R"({"cmd":"until","scene":"Loading","timeout":1})");
  const std::size_t loading = s.Add(R"({"cmd":"scene"})");

  DriveRun run = Drive(s.lines, data.path(), "--headless --seed 4");
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.answers.size(), s.lines.size());
  for (std::size_t i = 0; i < s.lines.size(); ++i)
    EXPECT_EQ(At(run, i)["ok"], true) << s.lines[i] << " -> " << run.answers[i];
  EXPECT_FALSE(Shown(run, barBeforeName));
  EXPECT_TRUE(Shown(run, notice));
  EXPECT_FALSE(Shown(run, barUnderNotice)) << "the bars wait for the notice";
  EXPECT_EQ(At(run, stored)["value"], "Shown");
  for (std::size_t up : {bar, exit, specs, top}) EXPECT_TRUE(Shown(run, up)) << s.lines[up];
  EXPECT_EQ(At(run, name)["value"], "Nova 9");
  EXPECT_EQ(At(run, firstStatus)["value"], "false");
  EXPECT_FALSE(Shown(run, sideAfterFirst)) << "the first tap opens nothing";
  EXPECT_TRUE(Shown(run, barAfterFirst));
  EXPECT_TRUE(Shown(run, side));
  EXPECT_FALSE(Shown(run, barUnderSide));
  EXPECT_FALSE(Shown(run, sideAfter));
  EXPECT_TRUE(Shown(run, barAfterSide));
  EXPECT_TRUE(Shown(run, links));
  EXPECT_FALSE(Shown(run, tracks));
  EXPECT_TRUE(Shown(run, help));
  EXPECT_FALSE(Shown(run, helpAfter));
  EXPECT_TRUE(Shown(run, tracksAgain));
  EXPECT_FALSE(Shown(run, linksAgain));
  EXPECT_TRUE(Shown(run, exitPrompt));
  EXPECT_FALSE(Shown(run, exitAfter));
  EXPECT_TRUE(Shown(run, back));
  EXPECT_FALSE(Shown(run, barUnderSettings));
  EXPECT_TRUE(Shown(run, barAfterSettings));
  EXPECT_FALSE(Shown(run, backAfter));
  EXPECT_TRUE(Shown(run, quick));
  EXPECT_TRUE(Shown(run, afterQuick));
  EXPECT_TRUE(Shown(run, tracksAfterQuick));
  EXPECT_FALSE(Shown(run, linksAfterQuick)) << "one tab panel at a time";
  EXPECT_TRUE(Shown(run, versus));
  EXPECT_TRUE(Shown(run, afterVersus));
  EXPECT_TRUE(Shown(run, barAfterCareer));
  EXPECT_FALSE(Shown(run, noticeAfterCareer));
  EXPECT_EQ(At(run, garage)["value"], "Garage");
  EXPECT_EQ(At(run, loading)["value"], "Loading");
}

// Link buttons record what they would open; a scheme other than http or https is refused.
TEST(MenuHubDrive, LinkButtonsRecordTheirAddressesAndRefuseOtherSchemes) {
  TempFolder data{"cw-menu-links"};
  // The stored name and notice value let the menu open without its prompts. The Dunes link is
  // clicked on both sides of the "apps" command: the first click records a web address, the second
  // the installed app. The Website button is then given two other addresses in turn, each followed
  // by a click.
  const std::vector<std::string> script = {
      R"({"cmd":"pref.set","key":"PlayerName","kind":"string","value":"Nova"})",
      R"({"cmd":"pref.set","key":"Update1","kind":"string","value":"Shown"})",
      R"({"cmd":"load","scene":"NewMenu"})",
      R"({"cmd":"click","path":"Canvas/Entries/BottomBar/TabMore"})",
      R"({"cmd":"click","path":"Canvas/Entries/Links/Website"})",
      R"({"cmd":"click","path":"Canvas/Entries/Links/Dunes"})",
      R"({"cmd":"apps","installed":"com.quillstone.copperwave7dunes"})",
      R"({"cmd":"click","path":"Canvas/Entries/Links/Dunes"})",
      R"({"cmd":"set","path":"Canvas/Entries/Links/Website","component":"OpenURL","field":"myURL","value":"file:///etc/passwd"})",
      R"({"cmd":"click","path":"Canvas/Entries/Links/Website"})",
      R"x({"cmd":"set","path":"Canvas/Entries/Links/Website","component":"OpenURL","field":"myURL","value":"javascript:alert(1)"})x",
      R"({"cmd":"click","path":"Canvas/Entries/Links/Website"})",
      R"({"cmd":"opened"})",
      R"({"cmd":"log"})",
  };
  DriveRun run = Drive(script, data.path(), "--headless --seed 4");
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.answers.size(), script.size());
  for (std::size_t i = 0; i < script.size(); ++i)
    EXPECT_EQ(At(run, i)["ok"], true) << script[i] << " -> " << run.answers[i];
  // The x in the raw string's delimiter is needed because the text contains alert(1)", whose
  // closing bracket and quote would end a plain raw string. The rows are in click order, and
  // refused addresses are listed too.
  const json expected = json::parse(R"x([
    {"kind":"address","target":"https://copperwave-racer.example/","outcome":"recorded"},
    {"kind":"address","target":"https://apps.copperwave-racer.example/copperwave7dunes","outcome":"recorded"},
    {"kind":"app","target":"com.quillstone.copperwave7dunes","outcome":"recorded"},
    {"kind":"address","target":"file:///etc/passwd","outcome":"refused"},
    {"kind":"address","target":"javascript:alert(1)","outcome":"refused"}])x");
  // Counting from 0, the script's "opened" command is number 12 and "log" is number 13; a command
  // inserted earlier moves both.
  EXPECT_EQ(At(run, 12)["opened"], expected);
  int refusals = 0;
  // Kept in a named variable because the loop below refers to an element inside it; looping
  // directly over a temporary's element would leave that reference dangling.
  const json log = At(run, 13);
  // Each line is searched in its dumped form, and the comparison adds 1 or 0 to the count.
  for (const json& line : log["lines"])
    refusals += line.dump().find("refused to open the address") != std::string::npos;
  EXPECT_EQ(refusals, 2);
}

// "Yes" on the exit prompt ends the program at once with exit code 0; the commands after it
// are never answered, and what was stored before is there at the next start.
TEST(MenuHubDrive, TheExitPromptsYesEndsTheProgramWithTheStoreCommitted) {
  TempFolder data{"cw-menu-exit"};
  const std::vector<std::string> script = {
      R"({"cmd":"pref.set","key":"PlayerName","kind":"string","value":"Nova"})",
      R"({"cmd":"pref.set","key":"Update1","kind":"string","value":"Shown"})",
      R"({"cmd":"load","scene":"NewMenu"})",
      R"({"cmd":"click","path":"Canvas/Entries/ExitButton"})",
      R"({"cmd":"tap","x":505,"y":370})",  // "Yes", as a player's tap
      R"({"cmd":"step","frames":1})",
      R"({"cmd":"scene"})",
  };
  DriveRun run = Drive(script, data.path(), "--headless --seed 4");
  EXPECT_EQ(run.exitCode, 0);
  // Of the seven commands, numbers 0 to 4 are answered, the tap on "Yes" being the last. The step
  // and the scene query after it get nothing.
  ASSERT_EQ(run.answers.size(), 5u) << "nothing is answered after the program quit";
  EXPECT_EQ(At(run, 4)["ok"], true);
  // A second run on the same data folder reads the value back, so it must have reached the disk
  // before the first run ended.
  DriveRun again = Drive({R"({"cmd":"pref.get","key":"Update1","kind":"string"})"}, data.path(),
                         "--headless --seed 4");
  ASSERT_EQ(again.exitCode, 0);
  EXPECT_EQ(At(again, 0)["value"], "Shown");
}

// Double taps on a control that closes a panel: the second tap lands on the menu under it,
// where nothing answers, so no offer opens and no race starts.
TEST(MenuHubDrive, AClosingControlTappedTwiceQuicklyOpensNothingUnderIt) {
  TempFolder data{"cw-menu-double"};
  const std::vector<std::string> script = {
      R"({"cmd":"pref.set","key":"PlayerName","kind":"string","value":"Nova"})",
      R"({"cmd":"pref.set","key":"Update1","kind":"string","value":"Shown"})",
      R"({"cmd":"screen","width":1280,"height":800})",
      R"({"cmd":"load","scene":"NewMenu"})",
      R"({"cmd":"tap","x":375,"y":48})",  // the side-menu button: allowed, then opened
      R"({"cmd":"tap","x":375,"y":48})",
      R"({"cmd":"active","path":"Canvas/SideMenu"})",
      R"({"cmd":"tap","x":230,"y":182})",  // "Close", twice
      R"({"cmd":"tap","x":230,"y":182})",
      R"({"cmd":"active","path":"Canvas/SideMenu"})",
      R"({"cmd":"tap","x":1090,"y":746})",  // "Exit"
      R"({"cmd":"active","path":"Canvas/ExitPrompt"})",
      R"({"cmd":"tap","x":775,"y":370})",  // "No", twice
      R"({"cmd":"tap","x":775,"y":370})",
      R"({"cmd":"active","path":"Canvas/ExitPrompt"})",
      R"({"cmd":"tap","x":440,"y":746})",  // "More", then "How to play"
      R"({"cmd":"tap","x":1020,"y":530})",
      R"({"cmd":"active","path":"Canvas/HelpPrompt"})",
      R"({"cmd":"tap","x":640,"y":370})",  // "OK", twice
      R"({"cmd":"tap","x":640,"y":370})",
      R"({"cmd":"active","path":"Canvas/HelpPrompt"})",
      R"({"cmd":"active","path":"Canvas/VideoPopUp"})",
      R"({"cmd":"active","path":"Canvas/Entries/BottomBar"})",
      R"({"cmd":"step","frames":3})",
      R"({"cmd":"scene"})",
  };
  DriveRun run = Drive(script, data.path(), "--headless --seed 4");
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.answers.size(), script.size());
  for (std::size_t i = 0; i < script.size(); ++i)
    EXPECT_EQ(At(run, i)["ok"], true) << script[i] << " -> " << run.answers[i];
  for (std::size_t opened : {6u, 11u, 17u}) EXPECT_TRUE(Shown(run, opened)) << script[opened];
  for (std::size_t closed : {9u, 14u, 20u, 21u}) EXPECT_FALSE(Shown(run, closed)) << script[closed];
  EXPECT_TRUE(Shown(run, 22));
  EXPECT_EQ(At(run, 24)["value"], "NewMenu");
}

// A named player's hub: Escape (a phone's back key arrives as Escape) asks the exit prompt,
// as the Exit button does; "No" closes it and the game goes on. While a prompt stands over the
// menu (how to play), Escape asks nothing underneath it.
TEST(MenuHubDrive, EscapeOnTheHubAsksTheExitPrompt) {
  TempFolder data{"cw-hub-escape"};
  const std::vector<std::string> script = {
      R"({"cmd":"pref.set","key":"PlayerName","kind":"string","value":"Nova"})",
      R"({"cmd":"pref.set","key":"Update1","kind":"string","value":"Shown"})",
      R"({"cmd":"load","scene":"NewMenu"})",
      R"({"cmd":"active","path":"Canvas/ExitPrompt"})",  // 3
      R"({"cmd":"key","name":"Escape","down":true})",
      R"({"cmd":"step","frames":1})",
      R"({"cmd":"key","name":"Escape","down":false})",
      R"({"cmd":"active","path":"Canvas/ExitPrompt"})",  // 7
      R"({"cmd":"click","path":"Canvas/ExitPrompt/No"})",
      R"({"cmd":"active","path":"Canvas/ExitPrompt"})",  // 9
      R"({"cmd":"scene"})",                              // 10
      R"({"cmd":"click","path":"Canvas/Entries/BottomBar/TabMore"})",
      R"({"cmd":"click","path":"Canvas/Entries/Links/Help"})",
      R"({"cmd":"key","name":"Escape","down":true})",
      R"({"cmd":"step","frames":1})",
      R"({"cmd":"key","name":"Escape","down":false})",
      R"({"cmd":"active","path":"Canvas/ExitPrompt"})",  // 16
      R"({"cmd":"active","path":"Canvas/HelpPrompt"})",  // 17
  };
  DriveRun run = Drive(script, data.path(), "--headless --seed 3");
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.answers.size(), script.size());
  for (std::size_t i = 0; i < script.size(); ++i)
    EXPECT_EQ(At(run, i)["ok"], true) << script[i] << " -> " << run.answers[i];
  EXPECT_EQ(At(run, 3)["self"], false);
  EXPECT_EQ(At(run, 7)["self"], true);
  EXPECT_EQ(At(run, 9)["self"], false);
  EXPECT_EQ(At(run, 10)["value"], "NewMenu");
  EXPECT_EQ(At(run, 16)["self"], false) << "nothing asked under the help prompt";
  EXPECT_EQ(At(run, 17)["self"], true);
}

}  // namespace
