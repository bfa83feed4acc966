/*
 * Sends JSON commands to the game program in headless runs and checks the JSON answers that come
 * back. A whole script goes to Drive in one go and the answers return together, so a test cannot
 * choose a command by an earlier answer; it pairs each answer with its command by position.
 * RunSteps does that pairing from a table of expected outcomes, while the tests that look inside
 * nested answers call Drive themselves and pick answers by index. Call builds the "call" commands
 * for both kinds. Each run gets its own temporary folder, and the steps within a run build on one
 * another, so their order matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/DriveProgram.h"
#include "support/TempFolder.h"

// What the driver reaches on the shipped scenes besides messages: lists of wheels the cars
// keep for themselves, and operations that no message runs (a button's action, a step of a
// sequence, a query), with what they take checked before they run.

namespace {

using cw::test_support::Drive;
using cw::test_support::DriveRun;
using cw::test_support::TempFolder;
using nlohmann::json;

// One command with the outcome expected of it. A refusal is an expectation too: ok is false, field
// is "error" and value holds the exact message.
struct Step {
  std::string command;
  bool ok;
  std::string field;  // a field of the answer to compare, or ""
  // Compared only when field is named; steps that leave field empty pass nullptr here.
  json value;
};

// Plays the steps in one run and compares answer i with step i. The name labels failures and
// becomes part of the folder's name, so it has to suit a file name.
void RunSteps(const std::string& name, const std::vector<Step>& steps, const std::string& flags) {
  SCOPED_TRACE(name);
  TempFolder folder{"cw-driver-reach-" + name};
  std::vector<std::string> script;
  for (const Step& s : steps) script.push_back(s.command);
  DriveRun run = Drive(script, folder.path(), flags);
  ASSERT_EQ(run.exitCode, 0);
  // The loop below indexes answers by step, so a run that stopped early has to end here. A fatal
  // assertion leaves only this helper; the calling test carries on after it.
  ASSERT_EQ(run.answers.size(), steps.size());
  for (std::size_t i = 0; i < steps.size(); ++i) {
    json answer = json::parse(run.answers[i]);
    // Not fatal, so one wrong answer still lets the later steps report theirs. A key absent from
    // the answer reads as null and shows up as a mismatch.
    EXPECT_EQ(answer["ok"], steps[i].ok) << steps[i].command << " -> " << run.answers[i];
    if (!steps[i].field.empty()) {
      EXPECT_EQ(answer[steps[i].field], steps[i].value) << steps[i].command;
    }
  }
}

// The text in `more` is pasted in before the closing brace, so it must bring its own leading
// comma: `,"arg":3` after the method slowVelocity ends the command with
// `"method":"slowVelocity","arg":3}`. Nothing is escaped, so a quote or backslash in an argument
// would break the JSON.
std::string Call(const std::string& path, const std::string& component, const std::string& method,
                 const std::string& more = "") {
  return R"({"cmd":"call","path":")" + path + R"(","component":")" + component + R"(","method":")" +
         method + "\"" + more + "}";
}

// JSON arrays compare in order, so the wheel lists must match by position as well as by content:
// the ArcadeCar list runs front left, rear left, front right, rear right.
TEST(DriverReachDrive, TheFreeRoamCarsWheelListsReadAndItsStepsRun) {
  RunSteps(
      "freeroam",
      {{R"({"cmd":"load","scene":"FreeRoam"})", true, "", nullptr},
       {R"({"cmd":"step","frames":2})", true, "", nullptr},
       {R"({"cmd":"get","path":"ArcadeCar","component":"PlayerCar","field":"wheelTransform"})",
        true, "value",
        json::array(
            {"ArcadeCar/FLPivot/FL", "ArcadeCar/RL", "ArcadeCar/FRPivot/FR", "ArcadeCar/RR"})},
       {R"({"cmd":"get","path":"RcLand","component":"WheelsRotation","field":"wheels"})", true,
        "value",
        json::array(
            {"RcLand/vehicle_rcLand_wheel_frontLeft", "RcLand/vehicle_rcLand_wheel_frontRight",
             "RcLand/vehicle_rcLand_wheel_rearLeft", "RcLand/vehicle_rcLand_wheel_rearRight"})},
       {R"({"cmd":"get","path":"ArcadeCar","component":"PlayerCar","field":"carTransform"})", true,
        "value", "ArcadeCar"},
       {Call("ArcadeCar", "PlayerCar", "slowVelocity"), true, "", nullptr},
       {Call("ArcadeCar", "PlayerCar", "carPhysicsUpdate"), true, "", nullptr},
       // An operation that takes nothing is given nothing.
       {Call("ArcadeCar", "PlayerCar", "slowVelocity", R"(,"arg":3)"), false, "error",
        "PlayerCar.slowVelocity takes nothing"},
       {Call("ArcadeCar", "PlayerCar", "fly"), false, "error", "PlayerCar has no handler 'fly'"}},
      "--headless");
}

// The clock's `start` field is read after each call, true after StartNow and a second of play,
// then false after StopTimer. The crash sound needs a second run, because its answer is nested
// deeper than a Step can compare.
TEST(DriverReachDrive, ATracksClockStartsAndTheSettingsCrashSoundPlaysByCall) {
  const std::string tilt = "Canvas/Pause/Settings/Steering/Tilt";
  RunSteps(
      "track",
      {{R"({"cmd":"pref.set","key":"InstructionShown","kind":"string","value":"Done"})", true, "",
        nullptr},
       {R"({"cmd":"load","scene":"Track1"})", true, "", nullptr},
       {Call("Canvas/TopBar/Clock", "RaceTimer", "StartNow"), true, "", nullptr},
       {R"({"cmd":"advance","seconds":1})", true, "", nullptr},
       {R"({"cmd":"get","path":"Canvas/TopBar/Clock","component":"RaceTimer","field":"start"})",
        true, "value", true},
       {Call("Canvas/TopBar/Clock", "RaceTimer", "StopTimer"), true, "", nullptr},
       {R"({"cmd":"get","path":"Canvas/TopBar/Clock","component":"RaceTimer","field":"start"})",
        true, "value", false}},
      "--headless");
  // The crash is one one-shot on the button's own source.
  TempFolder folder{"cw-driver-reach-crash"};
  // The order counts: the clip is set before Crash is called, and the audio is read after it.
  // Counting from 0, Crash is command 5 and the reading that follows it is command 6, the index
  // used below; a command added earlier shifts both.
  std::vector<std::string> script = {
      R"({"cmd":"load","scene":"Track1"})",
      R"({"cmd":"activate","path":"Canvas/Pause","value":true})",
      R"({"cmd":"activate","path":"Canvas/Pause/Settings","value":true})",
      // The settings leave the crash sound unset; any clip shows the call plays it.
      R"({"cmd":"set","path":")" + tilt +
          R"(","component":"PlayFX","field":"crash",)"
          R"("value":"audio/click"})",
      R"({"cmd":"audio","path":")" + tilt + R"("})", Call(tilt, "PlayFX", "Crash"),
      R"({"cmd":"audio","path":")" + tilt + R"("})"};
  DriveRun run = Drive(script, folder.path(), "--headless");
  ASSERT_EQ(run.answers.size(), script.size());
  json after = json::parse(run.answers[6]);
  ASSERT_EQ(after["ok"], true) << run.answers[6];
  // Fatal, since the next line takes the first source.
  ASSERT_EQ(after["sources"].size(), 1u) << run.answers[6];
  const json& shots = after["sources"][0]["oneShots"];
  ASSERT_EQ(shots.size(), 1u) << run.answers[6];
  EXPECT_EQ(shots[0]["clip"], "audio/click") << run.answers[6];
  // A tolerance rather than equality: 0.3 held in single precision widens to about 0.30000001,
  // which passes, while 0.31 would not.
  EXPECT_NEAR(shots[0]["volumeScale"].get<double>(), 0.3, 1e-6) << run.answers[6];
}

// The interstitial's own load, which only its consent step and "ShowBanner" start in the game.
TEST(DriverReachDrive, TheInterstitialLoadsWhenItsLoadIsCalled) {
  TempFolder folder{"cw-driver-reach-ads"};
  // The "ads" answers at indexes 2 and 5 stand on either side of the LoadAd call at index 3, with
  // two frames stepped before the second reading.
  std::vector<std::string> script = {R"({"cmd":"load","scene":"Track1"})",
                                     R"({"cmd":"step","frames":3})",
                                     R"({"cmd":"ads"})",
                                     Call("Interstitial Ad", "AdManager", "LoadAd"),
                                     R"({"cmd":"step","frames":2})",
                                     R"({"cmd":"ads"})"};
  DriveRun run = Drive(script, folder.path(), "--headless");
  ASSERT_EQ(run.answers.size(), script.size());
  json before = json::parse(run.answers[2]), after = json::parse(run.answers[5]);
  ASSERT_EQ(json::parse(run.answers[3])["ok"], true) << run.answers[3];
  // Compared with the earlier count rather than a fixed number, so loads already listed do not
  // matter: with two before, three are expected after.
  EXPECT_EQ(after["loads"].size(), before["loads"].size() + 1) << run.answers[5];
}

// The same IsAppInstalled call is made twice with only the "apps" command between them changed, so
// the answer must turn from false to true. A number in place of the text is refused by name. The
// garage is loaded last because the dunes link belongs to the menu scene.
TEST(DriverReachDrive, TheGaragesViewBackMovesTheCameraAndTheSiblingProbeAnswers) {
  const std::string dunes = "Canvas/Entries/Links/Dunes";
  const std::string sibling = R"(,"text":"com.quillstone.copperwave7dunes")";
  RunSteps("menu",
           {{R"({"cmd":"pref.set","key":"PlayerName","kind":"string","value":"Tilda"})", true, "",
             nullptr},
            {R"({"cmd":"load","scene":"NewMenu"})", true, "", nullptr},
            {R"({"cmd":"apps","absent":"com.quillstone.copperwave7dunes"})", true, "", nullptr},
            {Call(dunes, "OpenAppOnClick", "IsAppInstalled", sibling), true, "value", false},
            {R"({"cmd":"apps","installed":"com.quillstone.copperwave7dunes"})", true, "", nullptr},
            {Call(dunes, "OpenAppOnClick", "IsAppInstalled", sibling), true, "value", true},
            {Call(dunes, "OpenAppOnClick", "IsAppInstalled", R"(,"arg":1)"), false, "error",
             "OpenAppOnClick.IsAppInstalled takes a 'text'"},
            {R"({"cmd":"load","scene":"Garage"})", true, "", nullptr},
            {R"({"cmd":"step","frames":2})", true, "", nullptr},
            {Call("Canvas/ViewBack/Done", "BackFromView", "MoveCam"), true, "", nullptr}},
           "--headless");
}

}  // namespace
