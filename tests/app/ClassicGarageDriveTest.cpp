#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/NamedScript.h"

namespace {

using nlohmann::json;

// Where the classic garage's controls are at 1280 x 800, where design space and screen agree.
constexpr const char* kNextCar = R"({"cmd":"tap","x":1205,"y":345})";
constexpr const char* kPreviousCar = R"({"cmd":"tap","x":75,"y":345})";
constexpr const char* kBuyOrSelect = R"({"cmd":"tap","x":1050,"y":718})";
constexpr const char* kNextColor = R"({"cmd":"tap","x":831,"y":590})";
const char* const kCars[] = {"SpeedBolt", "Copperhead", "Tidewater",  "Ridgeback",
                             "Emberline", "Nightjar",   "Quillstorm", "Halcyon"};

using Script = cw::test_support::NamedScript;
using Answers = cw::test_support::NamedAnswers;

std::string PrefGet(const std::string& key, const char* kind) {
  return R"({"cmd":"pref.get","key":")" + key + R"(","kind":")" + kind + R"("})";
}
std::string PrefSetInt(const std::string& key, int value) {
  return R"({"cmd":"pref.set","key":")" + key + R"(","kind":"int","value":)" +
         std::to_string(value) + "}";
}
std::string Active(const std::string& car) {
  return R"({"cmd":"active","path":"Cars/)" + car + R"("})";
}

// From launch to the classic garage by clicks: the splash, the racing name a fresh
// installation asks for, the main menu's Classic Garage entry and the loading screen.
Script ToGarage() {
  Script s;
  s.Add({R"({"cmd":"until","scene":"Splash","timeout":6})", R"({"cmd":"advance","seconds":1.1})",
         R"({"cmd":"click","path":"Canvas/Continue"})",
         R"({"cmd":"until","scene":"NewMenu","timeout":5})"});
  s.Add(cw::test_support::EnterRacingName("Vela"));
  s.Add({R"({"cmd":"click","path":"Canvas/Entries/LegacyGarage"})",
         R"({"cmd":"until","scene":"Menu","timeout":6})", R"({"cmd":"step","frames":1})"});
  return s;
}

Answers DriveScript(const Script& s, const char* folderName) {
  return cw::test_support::DriveNamed(s, folderName);
}

// One saved game: too few credits buy nothing, enough buy the car once, and the bought car is
// selected for the race and carried to the main menu; a car the other garage unlocked is owned
// here too.
TEST(ClassicGarageDrive, BuysOnceSellsNothingShortAndSelectsOnTheSameSavedGame) {
  Script s = ToGarage();
  s.Ask("start", R"({"cmd":"get","path":"Cars","component":"CarPager","field":"Index"})");
  s.Add({PrefSetInt("Money", 1500), kNextCar});
  s.Ask("shown", Active("Copperhead"));
  // The price exactly is not enough on this screen.
  s.Add({kBuyOrSelect});
  s.Ask("moneyShort", PrefGet("Money", "int"));
  s.Ask("stateShort", PrefGet("Copperhead", "string"));
  s.Add({PrefSetInt("Money", 4000), kBuyOrSelect});
  s.Ask("moneyPaid", PrefGet("Money", "int"));
  s.Ask("statePaid", PrefGet("Copperhead", "string"));
  s.Ask("wallet",
        R"({"cmd":"get","path":"Canvas/TopBar/Money","component":"Label","field":"text"})");
  s.Ask("firstCar", PrefGet("1stCar", "string"));
  // The same tap now lands on the select button of the car just bought.
  s.Add({kBuyOrSelect, R"({"cmd":"until","scene":"NewMenu","timeout":2})"});
  s.Ask("moneyAfter", PrefGet("Money", "int"));
  s.Ask("carName", R"({"cmd":"static.get","name":"GameManager.CarName"})");
  s.Ask("playerIndex", R"({"cmd":"static.get","name":"CarActivator.PlayerIndex"})");
  s.Ask("selected", PrefGet("SelectedIndex", "int"));
  s.Ask("color", PrefGet("Copperhead_Color", "int"));
  s.Ask("hasCar", PrefGet("HasCar", "int"));
  // What the other garage stores for a car it sold is ownership here.
  s.Add({R"({"cmd":"pref.set","key":"Ridgeback","kind":"string","value":"Unlocked"})",
         R"({"cmd":"click","path":"Canvas/Entries/LegacyGarage"})",
         R"({"cmd":"until","scene":"Menu","timeout":6})", R"({"cmd":"step","frames":1})", kNextCar,
         kNextCar, kNextCar});
  s.Ask("ridgeback",
        R"({"cmd":"get","path":"Cars/Ridgeback","component":"CarLocked","field":"locked"})");
  // The page turns inside a GUI pass; the car now shown draws from the next one.
  s.Add({R"({"cmd":"step","frames":1})"});
  s.Ask("gui", R"({"cmd":"gui"})");
  Answers a = DriveScript(s, "cw-classic-garage-buy");
  ASSERT_EQ(a.all.size(), s.lines().size());
  EXPECT_EQ(a(s, "start")["value"], 0) << "a fresh installation shows car 0 first";
  EXPECT_EQ(a(s, "shown")["self"], true);
  EXPECT_EQ(a(s, "moneyShort")["value"], 1500);
  EXPECT_EQ(a(s, "stateShort")["value"], "Locked");
  EXPECT_EQ(a(s, "moneyPaid")["value"], 2500);
  EXPECT_EQ(a(s, "statePaid")["value"], "Unlocked");
  EXPECT_EQ(a(s, "wallet")["value"], "2500");
  EXPECT_EQ(a(s, "firstCar")["value"], "Done");
  EXPECT_EQ(a(s, "moneyAfter")["value"], 2500) << "paid once";
  EXPECT_EQ(a(s, "carName")["value"], "Copperhead");
  EXPECT_EQ(a(s, "playerIndex")["value"], 1);
  EXPECT_EQ(a(s, "selected")["present"], false) << "this screen leaves SelectedIndex alone";
  EXPECT_EQ(a(s, "color")["value"], 0);
  EXPECT_EQ(a(s, "color")["present"], true);
  EXPECT_EQ(a(s, "hasCar")["value"], 1);
  EXPECT_EQ(a(s, "ridgeback")["value"], false);
  bool selectDrawn = false;
  for (const json& d : a(s, "gui")["draws"]) selectDrawn = selectDrawn || d["text"] == "Select";
  EXPECT_TRUE(selectDrawn) << "an owned car shows its select button, not its price";
}

// The pager wraps: back from the first car shows the last, on from the last shows the first,
// and only ever one car at a time.
TEST(ClassicGarageDrive, PagingPastBothEndsWraps) {
  Script s = ToGarage();
  s.Add({kPreviousCar});
  s.Ask("last", Active("Halcyon"));
  s.Ask("firstHidden", Active("SpeedBolt"));
  s.Ask("lastIndex", R"({"cmd":"get","path":"Cars","component":"CarPager","field":"Index"})");
  s.Add({kNextCar});
  s.Ask("first", Active("SpeedBolt"));
  s.Ask("lastHidden", Active("Halcyon"));
  s.Add({kNextCar, kNextCar});
  s.Ask("third", R"({"cmd":"get","path":"Cars","component":"CarPager","field":"Index"})");
  s.Ask("thirdCar", Active("Tidewater"));
  s.Ask("clicks", R"({"cmd":"audio","path":"Main Camera"})");
  Answers a = DriveScript(s, "cw-classic-garage-pages");
  ASSERT_EQ(a.all.size(), s.lines().size());
  EXPECT_EQ(a(s, "last")["self"], true);
  EXPECT_EQ(a(s, "firstHidden")["self"], false);
  EXPECT_EQ(a(s, "lastIndex")["value"], 7);
  EXPECT_EQ(a(s, "first")["self"], true);
  EXPECT_EQ(a(s, "lastHidden")["self"], false);
  EXPECT_EQ(a(s, "third")["value"], 2);
  EXPECT_EQ(a(s, "thirdCar")["self"], true);
  std::size_t clicks = 0;
  for (const json& source : a(s, "clicks")["sources"])
    for (const json& shot : source["oneShots"]) clicks += shot["clip"] == "audio/click" ? 1 : 0;
  EXPECT_EQ(clicks, 4u) << "every arrow clicks";
}

// The classic garage paints from each car's own palette, the one its race model draws from, so
// the index it stores is the colour raced: white chosen here races white.
TEST(ClassicGarageDrive, AColourChosenHereIsTheColourRaced) {
  Script s = ToGarage();
  for (const char* car : kCars)
    s.Ask(std::string("classic ") + car, R"({"cmd":"get","path":"Cars/)" + std::string(car) +
                                             R"(","component":"CarLocked","field":"Colors"})");
  // White is entry 4: four steps on from the stock paint.
  s.Add({kNextColor, kNextColor, kNextColor, kNextColor});
  s.Ask("index",
        R"({"cmd":"get","path":"Cars/SpeedBolt","component":"CarLocked","field":"ColorIndex"})");
  s.Add({kBuyOrSelect, R"({"cmd":"until","scene":"NewMenu","timeout":4})"});
  s.Ask("stored", PrefGet("SpeedBolt_Color", "int"));
  s.Add({R"({"cmd":"pref.set","key":"InstructionShown","kind":"string","value":"Done"})",
         R"({"cmd":"click","path":"Canvas/Tracks/TestLoop"})",
         R"({"cmd":"until","scene":"Level","timeout":6})"});
  for (const char* car : kCars)
    s.Ask(std::string("race ") + car, R"({"cmd":"get","path":"PlayerCars/)" + std::string(car) +
                                          R"(","component":"SetGetColor","field":"Colors"})");
  s.Ask(
      "raced",
      R"({"cmd":"get","path":"PlayerCars/SpeedBolt/Body","component":"MeshRenderer","field":"materials"})");
  Answers a = DriveScript(s, "cw-classic-garage-paint");
  ASSERT_EQ(a.all.size(), s.lines().size());
  for (const char* car : kCars) {
    const json& classic = a(s, std::string("classic ") + car)["value"];
    EXPECT_EQ(classic, a(s, std::string("race ") + car)["value"]) << car;
    EXPECT_EQ(classic.size(), 8u) << car;
  }
  EXPECT_EQ(a(s, "index")["value"], 4);
  EXPECT_EQ(a(s, "stored")["value"], 4);
  const json& white = a(s, "classic SpeedBolt")["value"][4];
  EXPECT_EQ(white, json::array({0.92, 0.92, 0.92, 1.0}));
  const std::string material = a(s, "raced")["value"][0].get<std::string>();
  EXPECT_NE(material.find("color=0.92,0.92,0.92"), std::string::npos) << material;
}

// A drag across the car turns it, and it stays turned when the finger lifts.
TEST(ClassicGarageDrive, ADragTurnsTheCarOnShow) {
  Script s = ToGarage();
  const std::string turn =
      R"({"cmd":"get","path":"Cars","component":"Transform","field":"localEulerAngles"})";
  s.Ask("before", turn);
  s.Add({R"({"cmd":"pointer","x":640,"y":300,"down":true})", R"({"cmd":"step","frames":3})",
         R"({"cmd":"pointer","x":440,"y":300})", R"({"cmd":"step","frames":5})"});
  s.Ask("dragged", turn);
  s.Add({R"({"cmd":"pointer","x":440,"y":300,"down":false})", R"({"cmd":"step","frames":3})"});
  s.Ask("after", turn);
  Answers a = DriveScript(s, "cw-classic-garage-drag");
  ASSERT_EQ(a.all.size(), s.lines().size());
  EXPECT_NEAR(a(s, "before")["value"][1].get<double>(), 0.0, 1e-3);
  EXPECT_GT(std::abs(a(s, "dragged")["value"][1].get<double>()), 20.0) << a(s, "dragged");
  EXPECT_EQ(a(s, "after")["value"], a(s, "dragged")["value"]);
}

}  // namespace
