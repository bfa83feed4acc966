/*
 * Plays the game through JSON commands, from the garage to the track, and checks the JSON answers
 * about objects, labels, stored preferences and positions. The long first test finds its answers
 * by position in the script, so the numbers beside its commands must stay true when a command is
 * added or removed. The garage menu tests name their questions through NamedScript and look the
 * answers up once the script has run. The music test talks to a live session instead, because the
 * paths in one answer become its next questions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/DriveProgram.h"
#include "support/DriveSession.h"
#include "support/NamedScript.h"
#include "support/TempFolder.h"

namespace {

using nlohmann::json;

// The raw string pieces close and reopen around the arguments: PrefGet("Money", "int") gives
// {"cmd":"pref.get","key":"Money","kind":"int"}. Nothing is escaped, so a key or kind holding a
// quote or a backslash would break the JSON.
std::string PrefGet(const std::string& key, const std::string& kind) {
  return R"({"cmd":"pref.get","key":")" + key + R"(","kind":")" + kind + R"("})";
}

// The target is named by its object path and not by a place on the screen. The path goes in
// unescaped, as in PrefGet.
std::string Click(const std::string& path) {
  return R"({"cmd":"click","path":")" + path + R"("})";
}

// From a fresh installation into the garage by the main menu's entry, a car bought, a part
// bought and fitted, a colour and an upgrade chosen, back to the menu and into a race driven by
// the autopilot: the race car is the car bought, in its paint, with its parts and its raised top
// speed.
TEST(GarageDrive, WhatIsBoughtInTheGarageRacesOnTheTrack) {
  // Both launches of this test use this folder, which is how the second finds what the first
  // bought; it has to outlive them both.
  cw::test_support::TempFolder folder{"cw-garage-drive"};
  const std::string spec = "Canvas/Specs/Specs3";
  // Join strings the pieces into one flat script. The numbers in it count on EnterRacingName
  // giving exactly four commands: four before it and four of its own put InstructionShown at 8 and
  // the click on Garage at 10.
  const std::vector<std::string> script = cw::test_support::Join(
      {{
           R"({"cmd":"until","scene":"Splash","timeout":6})",
           R"({"cmd":"advance","seconds":1.1})",
           Click("Canvas/Continue"),
           R"({"cmd":"until","scene":"NewMenu","timeout":5})",
       },
       cw::test_support::EnterRacingName("Garage Ace"),
       {
           R"({"cmd":"pref.set","key":"InstructionShown","kind":"string","value":"Done"})",
           R"({"cmd":"pref.set","key":"Money","kind":"int","value":20000})",
           Click("Canvas/Entries/Garage"),  // 10
           R"({"cmd":"until","scene":"Loading","timeout":1})",
           R"({"cmd":"until","scene":"Garage","timeout":5})",
           PrefGet("SpeedBolt", "string"),   // 13
           PrefGet("Copperhead", "string"),  // 14: never shown yet
           Click("Canvas/BottomBar/Cars"),
           Click("Canvas/Cars/Car3"),
           PrefGet("Ridgeback", "string"),  // 17
           Click(spec + "/BuyMenu/Buy"),
           PrefGet("Money", "int"),         // 19
           PrefGet("Ridgeback", "string"),  // 20
           R"({"cmd":"call","path":")" + spec +
               R"(","component":"CarLockedNew","method":"BuyOrSelect"})",
           PrefGet("Money", "int"),  // 22: paid once
           Click("Canvas/Cars/Car7"),
           Click("Canvas/Specs/Specs7/BuyMenu/Buy"),
           R"({"cmd":"active","path":"Canvas/Specs/Specs7/Prompt"})",  // 25
           R"({"cmd":"get","path":"Canvas/Specs/Specs7/Prompt","component":"Label","field":"text"})",
           PrefGet("Money", "int"),       // 27
           PrefGet("Halcyon", "string"),  // 28
           Click("Canvas/Specs/Specs7/Prompt/OK"),
           Click("Canvas/Cars/Car3"),
           Click("Canvas/Back"),  // the car list left on the car bought
           Click("Canvas/BottomBar/Custom"),
           Click("Canvas/Custom/Kits"),
           Click("Canvas/Kits/Part1"),
           Click(spec + "/KitBuy1/Buy"),
           Click("Canvas/Back"),
           Click("Canvas/Custom/Rims"),
           Click("Canvas/Rims/Part2"),
           Click(spec + "/RimBuy2/Buy"),
           PrefGet("Money", "int"),                 // 40
           PrefGet("RidgebackSelectedKit", "int"),  // 41
           PrefGet("RidgebackKit1", "string"),      // 42
           Click("Canvas/Back"),
           Click("Canvas/Custom/Paint"),
           Click("Canvas/Paint/Swatch1"),
           PrefGet("Ridgeback_Color", "int"),  // 46
           Click("Canvas/Back"),
           Click("Canvas/Back"),
           Click("Canvas/BottomBar/Upgrades"),
           Click(spec + "/Upgrades/isSpeed/Buy"),
           PrefGet("Ridgeback_Speed", "float"),  // 51
           PrefGet("Money", "int"),              // 52
           Click(spec + "/Upgrades/Back"),
           PrefGet("SelectedIndex", "int"),  // 54
           Click("Canvas/Exit"),
           R"({"cmd":"until","scene":"Loading","timeout":1})",
           R"({"cmd":"until","scene":"NewMenu","timeout":5})",
           Click("Canvas/Tracks/TestLoop"),
           R"({"cmd":"until","scene":"Loading","timeout":1})",
           R"({"cmd":"until","scene":"Level","timeout":5})",
           R"({"cmd":"find","tag":"Player"})",  // 61
           R"({"cmd":"get","path":"PlayerCars/Ridgeback","component":"RaceCarController","field":"maxspeed"})",
           R"({"cmd":"get","path":"PlayerCars/Ridgeback/Body","component":"MeshRenderer","field":"materials"})",
           R"({"cmd":"get","path":"PlayerCars/Ridgeback/Kits/Kit1/Lip","component":"MeshRenderer","field":"materials"})",
           R"({"cmd":"active","path":"PlayerCars/Ridgeback/Kits/Kit1"})",     // 65
           R"({"cmd":"active","path":"PlayerCars/Ridgeback/FL/Rims/Rim2"})",  // 66
           R"({"cmd":"active","path":"PlayerCars/Ridgeback/FL/Rims/Rim0"})",  // 67
           R"({"cmd":"get","path":"PlayerCars/Ridgeback","component":"Transform","field":"position"})",
           R"({"cmd":"advance","seconds":16})",
           R"({"cmd":"get","path":"PlayerCars/Ridgeback","component":"Transform","field":"position"})",
       }});
  // The script is complete before the launch, so no command can depend on an earlier answer. The
  // autopilot flag matters for the end of it: no command there steers or accelerates, yet the car
  // has to leave the grid.
  auto run = cw::test_support::Drive(script, folder.path(), "--headless --seed 3 --autopilot");
  ASSERT_EQ(run.exitCode, 0);
  // Answer i is read as the reply to command i, which holds only with one answer for each command.
  // This has to stop the test, since the loop below would index past the end of a shorter list.
  ASSERT_EQ(run.answers.size(), script.size());
  std::vector<json> a;
  for (std::size_t i = 0; i < script.size(); ++i) {
    a.push_back(json::parse(run.answers[i], nullptr, false));
    EXPECT_EQ(a[i]["ok"], true) << script[i] << " -> " << run.answers[i];
  }
  EXPECT_EQ(a[13]["value"], "Unlocked");
  // A car that has not been on show has no stored state at all, which is different from being
  // stored as Locked.
  EXPECT_EQ(a[14]["present"], false);
  EXPECT_EQ(a[17]["value"], "Locked");
  // 20000 in the wallet less 5000 for the car.
  EXPECT_EQ(a[19]["value"], 15000);
  EXPECT_EQ(a[20]["value"], "Unlocked");
  // BuyOrSelect is called directly on a car that is now owned. A second charge would leave 10000
  // here.
  EXPECT_EQ(a[22]["value"], 15000);
  EXPECT_EQ(a[25]["self"], true);
  // The message gives the gap and not the price: 25000 for the car less the 15000 left in the
  // wallet.
  EXPECT_EQ(a[26]["value"], "you need 10000 more coins to buy this car");
  EXPECT_EQ(a[27]["value"], 15000);
  EXPECT_EQ(a[28]["value"], "Locked");
  // 900 for the kit and 800 for the rims, which leaves 13300.
  EXPECT_EQ(a[40]["value"], 15000 - 900 - 800);
  EXPECT_EQ(a[41]["value"], 1);
  // A part is stored as UnLocked with a capital L, a car as Unlocked. The comparison minds the
  // case, so the two spellings must not be evened out.
  EXPECT_EQ(a[42]["value"], "UnLocked");
  EXPECT_EQ(a[46]["value"], 1);
  // One speed upgrade raises the car from 166 to 171, and the race car's controller must show the
  // same figure further down.
  EXPECT_EQ(a[51]["value"], 171.0);
  EXPECT_EQ(a[52]["value"], 15000 - 900 - 800 - 750);
  // Car7 was looked at after the purchase, but it was refused, so the stored selection is still
  // the index of Car3.
  EXPECT_EQ(a[54]["value"], 3);
  // The whole list is compared, so a second car tagged Player in the level would fail this as
  // well.
  EXPECT_EQ(a[61]["paths"], json::array({"PlayerCars/Ridgeback"}));
  EXPECT_EQ(a[62]["value"], 171.0);
  // Palette entry 1 is the red every car offers.
  const std::string red = "color=0.75,0.08,0.06";
  // The material is answered as text, so the colour is searched for inside it. The kit's lip is
  // checked next to the body because a fitted part has to take the car's paint too.
  EXPECT_NE(a[63]["value"][0].get<std::string>().find(red), std::string::npos) << a[63];
  EXPECT_NE(a[64]["value"][0].get<std::string>().find(red), std::string::npos) << a[64];
  EXPECT_EQ(a[65]["hierarchy"], true);
  // The chosen rim must replace the first one: Rim2 shown and Rim0 still on would mean two rims in
  // one wheel. The FL wheel is the one asked.
  EXPECT_EQ(a[66]["hierarchy"], true);
  EXPECT_EQ(a[67]["hierarchy"], false);
  // The autopilot drives the car bought away from the grid.
  json before = a[68]["value"], after = a[70]["value"];
  // Entries 0 and 2 are x and z, so height does not count and a car that merely drops or bounces
  // has not moved. The squared distance is held against 20 squared, which saves the root.
  double dx = after[0].get<double>() - before[0].get<double>();
  double dz = after[2].get<double>() - before[2].get<double>();
  EXPECT_GT(dx * dx + dz * dz, 20.0 * 20.0) << before << " -> " << after;

  // A later launch: the garage opens on the stored selection, which selects it for the race.
  const std::vector<std::string> later = {
      R"({"cmd":"load","scene":"Garage"})",
      R"({"cmd":"active","path":"Canvas/Specs/Specs3"})",
      R"({"cmd":"active","path":"Showroom/Upright/Ridgeback/Kits/Kit1"})",
      R"({"cmd":"static.get","name":"CarActivator.PlayerIndex"})",
      R"({"cmd":"static.get","name":"GameManager.CarName"})",
      R"({"cmd":"load","scene":"Level"})",
      R"({"cmd":"find","tag":"Player"})",
      R"({"cmd":"active","path":"PlayerCars/Ridgeback/FL/Rims/Rim2"})",
  };
  // A new process on the same folder: whatever it knows about the car has to come from the stored
  // data. No autopilot is needed, as nothing is driven here.
  auto again = cw::test_support::Drive(later, folder.path(), "--headless --seed 4");
  ASSERT_EQ(again.exitCode, 0);
  ASSERT_EQ(again.answers.size(), later.size());
  std::vector<json> b;
  for (std::size_t i = 0; i < later.size(); ++i) {
    b.push_back(json::parse(again.answers[i], nullptr, false));
    EXPECT_EQ(b[i]["ok"], true) << later[i] << " -> " << again.answers[i];
  }
  EXPECT_EQ(b[1]["hierarchy"], true);
  EXPECT_EQ(b[2]["hierarchy"], true);
  // Nothing was clicked in this launch, so loading the garage alone must have set the index and
  // the name. The level loaded after it relies on them.
  EXPECT_EQ(b[3]["value"], 3);
  EXPECT_EQ(b[4]["value"], "Ridgeback");
  EXPECT_EQ(b[6]["paths"], json::array({"PlayerCars/Ridgeback"}));
  EXPECT_EQ(b[7]["hierarchy"], true);
}

// ---- the garage's menus, on the shipped scene

using cw::test_support::NamedScript;

// The answer carries two flags. The tests read self where the object's own switch is the point,
// and hierarchy where a parent may be what hides it, as with a button on a hidden bar.
std::string Active(const std::string& path) {
  return R"({"cmd":"active","path":")" + path + R"("})";
}
// Switches the object on directly, past the menu that would normally open it, so that a test can
// reach a panel the player is kept from.
std::string Activate(const std::string& path) {
  return R"({"cmd":"activate","path":")" + path + R"(","value":true})";
}
std::string Get(const std::string& path, const std::string& component, const std::string& field) {
  return R"({"cmd":"get","path":")" + path + R"(","component":")" + component + R"(","field":")" +
         field + R"("})";
}
// The number goes in without quotes: PrefSetInt("Money", 500) ends in "value":500}.
std::string PrefSetInt(const std::string& key, int value) {
  return R"({"cmd":"pref.set","key":")" + key + R"(","kind":"int","value":)" +
         std::to_string(value) + "}";
}
const char* const kOpenGarage = R"({"cmd":"load","scene":"Garage"})";
// Long enough for an offer's clip to run out: the price test finds the offer in its place, and
// later gone, after this wait.
const char* const kSettle = R"({"cmd":"advance","seconds":0.5})";

// A car only looked at in the car list takes no part and no upgrade, even with its panels
// forced open; bought, the same part sells.
TEST(GarageDrive, APartAndAnUpgradeAreRefusedForACarNotOwned) {
  const std::string spec = "Canvas/Specs/Specs3";
  NamedScript s;
  s.Add({PrefSetInt("Money", 20000), kOpenGarage, Click("Canvas/BottomBar/Cars"),
         Click("Canvas/Cars/Car3")});
  s.Ask("customise", Active("Canvas/BottomBar/Custom"));
  // The customisation entry is out of reach while the car list is open, so the parts panel is
  // forced on to try the part all the same.
  s.Add({Activate("Canvas/Kits"), Click("Canvas/Kits/Part1")});
  s.Ask("preview", Active("Showroom/Upright/Ridgeback/Kits/Kit1"));
  s.Ask("offer", Active(spec + "/KitBuy1"));
  // The offer did not come up by itself, so it is forced on too; the refusal then has to come from
  // the purchase and not from a hidden button.
  s.Add({Activate(spec + "/KitBuy1"), Click(spec + "/KitBuy1/Buy")});
  s.Ask("moneyPart", PrefGet("Money", "int"));
  s.Ask("part", PrefGet("RidgebackKit1", "string"));
  s.Ask("fitted", PrefGet("RidgebackSelectedKit", "int"));
  s.Add({Activate(spec + "/Upgrades"), Click(spec + "/Upgrades/isSpeed/Buy")});
  s.Ask("moneyUpgrade", PrefGet("Money", "int"));
  s.Ask("level", PrefGet("Ridgeback_SpeedCounter", "int"));
  s.Ask("rating", PrefGet("Ridgeback_Speed", "float"));
  s.Ask("log", R"({"cmd":"log"})");
  // The same clicks on the same part after the car is paid for. This shows that ownership made the
  // difference, and not a wrong path or an empty wallet.
  s.Add({Click(spec + "/BuyMenu/Buy"), kSettle, Click("Canvas/Kits/Part1"),
         Click(spec + "/KitBuy1/Buy")});
  s.Ask("moneyOwned", PrefGet("Money", "int"));
  s.Ask("partOwned", PrefGet("RidgebackKit1", "string"));
  auto a = cw::test_support::DriveNamed(s, "cw-garage-not-owned");
  ASSERT_EQ(a.all.size(), s.lines().size());
  EXPECT_EQ(a(s, "customise")["hierarchy"], false) << "the car list hides the customisation";
  EXPECT_EQ(a(s, "preview")["self"], false);
  EXPECT_EQ(a(s, "offer")["self"], false);
  EXPECT_EQ(a(s, "moneyPart")["value"], 20000);
  // The part has a stored state, but no kit was ever fitted, so the selection below is absent and
  // not zero.
  EXPECT_EQ(a(s, "part")["value"], "Locked");
  EXPECT_EQ(a(s, "fitted")["present"], false);
  EXPECT_EQ(a(s, "moneyUpgrade")["value"], 20000);
  EXPECT_EQ(a(s, "level")["value"], 0);
  // The rating without any upgrade; one step would have made it 171.
  EXPECT_EQ(a(s, "rating")["value"], 166.0);
  std::string log = a(s, "log")["lines"].dump();
  EXPECT_NE(log.find("CarLockedNew Ridgeback: the car is not owned; no Kit for it"),
            std::string::npos);
  EXPECT_NE(log.find("UpgradeCar Ridgeback: the car is not owned; no upgrade sold"),
            std::string::npos);
  // 5000 for the car and 900 for the part leave 14100, so the two refused attempts cost nothing.
  EXPECT_EQ(a(s, "moneyOwned")["value"], 20000 - 5000 - 900);
  EXPECT_EQ(a(s, "partOwned")["value"], "UnLocked");
}

// Back from a browsed car shows the stored one again; back from a part panel or the paint goes
// to the customisation menu, and from there to the main panel with the camera home.
TEST(GarageDrive, TheBackButtonWalksBackThroughTheCustomisationMenuToTheStoredCar) {
  NamedScript s;
  s.Add({PrefSetInt("Money", 5000), kOpenGarage});
  // Taken before any menu has moved the camera, to be compared with the position at the end.
  s.Ask("home", Get("CamRig/Main Camera", "Transform", "localPosition"));
  // Car2 is bought and Car6 only looked at, so the car on show and the stored car differ when Back
  // is pressed.
  s.Add({Click("Canvas/BottomBar/Cars"), Click("Canvas/Cars/Car2"),
         Click("Canvas/Specs/Specs2/BuyMenu/Buy"), Click("Canvas/Cars/Car6")});
  s.Ask("browsed", Active("Showroom/Upright/Quillstorm"));
  s.Add({Click("Canvas/Back")});
  s.Ask("storedModel", Active("Showroom/Upright/Tidewater"));
  s.Ask("storedCard", Active("Canvas/Specs/Specs2"));
  s.Ask("browsedCard", Active("Canvas/Specs/Specs6"));
  s.Ask("carList", Active("Canvas/Cars"));
  s.Ask("mainAfterCars", Active("Canvas/BottomBar"));
  s.Ask("yourCar", Get("Canvas/BottomBar/CarName", "Label", "text"));
  s.Ask("playerIndex", R"({"cmd":"static.get","name":"CarActivator.PlayerIndex"})");
  // The part is picked but not bought, which leaves Back a preview and an offer to clear away.
  s.Add(
      {Click("Canvas/BottomBar/Custom"), Click("Canvas/Custom/Kits"), Click("Canvas/Kits/Part0")});
  s.Ask("kitPreview", Active("Showroom/Upright/Tidewater/Kits/Kit0"));
  s.Add({Click("Canvas/Back")});
  s.Ask("customAfterKits", Active("Canvas/Custom"));
  s.Ask("kits", Active("Canvas/Kits"));
  s.Ask("kitAfter", Active("Showroom/Upright/Tidewater/Kits/Kit0"));
  s.Ask("offerAfter", Active("Canvas/Specs/Specs2/KitBuy0"));
  // The customisation menu is one level down, so the Back button must still be there for the
  // second step.
  s.Ask("backUp", Active("Canvas/Back"));
  s.Add({Click("Canvas/Custom/Paint"), Click("Canvas/Back")});
  s.Ask("customAfterPaint", Active("Canvas/Custom"));
  s.Ask("paint", Active("Canvas/Paint"));
  // This Back leaves the customisation menu itself. The camera needs time to travel home before
  // its position is asked.
  s.Add({Click("Canvas/Back"), R"({"cmd":"advance","seconds":1.5})"});
  s.Ask("main", Active("Canvas/BottomBar"));
  s.Ask("custom", Active("Canvas/Custom"));
  s.Ask("back", Active("Canvas/Back"));
  s.Ask("exit", Active("Canvas/Exit"));
  s.Ask("camera", Get("CamRig/Main Camera", "Transform", "localPosition"));
  auto a = cw::test_support::DriveNamed(s, "cw-garage-back");
  ASSERT_EQ(a.all.size(), s.lines().size());
  EXPECT_EQ(a(s, "browsed")["self"], true);
  EXPECT_EQ(a(s, "storedModel")["self"], true);
  EXPECT_EQ(a(s, "storedCard")["self"], true);
  EXPECT_EQ(a(s, "browsedCard")["self"], false);
  EXPECT_EQ(a(s, "carList")["self"], false);
  EXPECT_EQ(a(s, "mainAfterCars")["self"], true);
  EXPECT_EQ(a(s, "yourCar")["value"], "Tidewater");
  EXPECT_EQ(a(s, "playerIndex")["value"], 2);
  EXPECT_EQ(a(s, "kitPreview")["self"], true);
  EXPECT_EQ(a(s, "customAfterKits")["self"], true);
  EXPECT_EQ(a(s, "kits")["self"], false);
  EXPECT_EQ(a(s, "kitAfter")["self"], false) << "the preview undone";
  EXPECT_EQ(a(s, "offerAfter")["self"], false);
  EXPECT_EQ(a(s, "backUp")["self"], true);
  EXPECT_EQ(a(s, "customAfterPaint")["self"], true);
  EXPECT_EQ(a(s, "paint")["self"], false);
  EXPECT_EQ(a(s, "main")["self"], true);
  EXPECT_EQ(a(s, "custom")["self"], false);
  EXPECT_EQ(a(s, "back")["self"], false);
  EXPECT_EQ(a(s, "exit")["self"], true);
  const json& home = a(s, "home")["value"];
  const json& camera = a(s, "camera")["value"];
  // The camera gets back by moving, so each coordinate may be off by a thousandth.
  for (int k = 0; k < 3; ++k)
    EXPECT_NEAR(camera[k].get<double>(), home[k].get<double>(), 1e-3) << camera << " " << home;
}

// The price is part of the offer: a locked car's card shows it, the card of a car owned does
// not; the offer comes in and leaves by its clip.
TEST(GarageDrive, AnOwnedCarsCardShowsNoPrice) {
  const std::string spec = "Canvas/Specs/Specs1";
  NamedScript s;
  // The wallet holds exactly the price of Car1, which also covers the boundary: the last coin has
  // to be enough.
  s.Add({PrefSetInt("Money", 1500), kOpenGarage});
  s.Ask("freeCard", Active("Canvas/Specs/Specs0/BuyMenu/Price"));
  // Two frames are few enough to catch the offer on its way in.
  s.Add(
      {Click("Canvas/BottomBar/Cars"), Click("Canvas/Cars/Car1"), R"({"cmd":"step","frames":2})"});
  s.Ask("coming", Get(spec + "/BuyMenu/Buy", "Button", "rect"));
  s.Add({kSettle});
  s.Ask("come", Get(spec + "/BuyMenu/Buy", "Button", "rect"));
  s.Ask("lockedCard", Active(spec + "/BuyMenu/Price"));
  s.Ask("price", Get(spec + "/BuyMenu/Price", "Label", "text"));
  // Three frames after the purchase the offer must still be there, already moving down; a menu
  // switched off at once would fail here.
  s.Add({Click(spec + "/BuyMenu/Buy"), R"({"cmd":"step","frames":3})"});
  s.Ask("leaving", Active(spec + "/BuyMenu"));
  s.Ask("leavingRect", Get(spec + "/BuyMenu/Buy", "Button", "rect"));
  s.Add({kSettle});
  s.Ask("ownedCard", Active(spec + "/BuyMenu/Price"));
  // The card is left and opened again, because an offer hidden after the sale could come back when
  // the car is next shown.
  s.Add({Click("Canvas/Back"), Click("Canvas/BottomBar/Cars"), Click("Canvas/Cars/Car1")});
  s.Ask("againCard", Active(spec + "/BuyMenu"));
  auto a = cw::test_support::DriveNamed(s, "cw-garage-price");
  ASSERT_EQ(a.all.size(), s.lines().size());
  EXPECT_EQ(a(s, "freeCard")["hierarchy"], false);
  // Left, top, width and height of the button at rest. The top edge counts downwards, so a value
  // above 320 means the button is lower than its place.
  const json laidOut = json::array({916.0, 320.0, 324.0, 60.0});
  EXPECT_EQ(a(s, "come")["value"], laidOut);
  EXPECT_GT(a(s, "coming")["value"][1].get<double>(), 320.0) << "still coming in from below";
  EXPECT_EQ(a(s, "lockedCard")["hierarchy"], true);
  EXPECT_EQ(a(s, "price")["value"], "1500 credits");
  EXPECT_EQ(a(s, "leaving")["self"], true) << "the offer leaves by its clip";
  EXPECT_GT(a(s, "leavingRect")["value"][1].get<double>(), 320.0);
  EXPECT_EQ(a(s, "ownedCard")["hierarchy"], false);
  EXPECT_EQ(a(s, "againCard")["self"], false);
}

// A tap on an upgrade the wallet cannot pay for is heard and says how much is missing; the
// menu opened again starts without the message.
TEST(GarageDrive, AnUpgradeTooDearIsHeardAndSaysWhatIsMissing) {
  const std::string up = "Canvas/Specs/Specs0/Upgrades";
  NamedScript s;
  // The upgrade costs 750, so a wallet of 500 falls 250 short.
  s.Add({PrefSetInt("Money", 500), kOpenGarage, Click("Canvas/BottomBar/Upgrades")});
  // Asked before the tap, so that the beep found afterwards can be put down to it.
  s.Ask("quiet", R"({"cmd":"audio","path":")" + up + R"(/isSpeed/Buy"})");
  s.Ask("hidden", Active(up + "/Short"));
  s.Add({Click(up + "/isSpeed/Buy")});
  s.Ask("heard", R"({"cmd":"audio","path":")" + up + R"(/isSpeed/Buy"})");
  s.Ask("shown", Active(up + "/Short"));
  s.Ask("text", Get(up + "/Short", "Label", "text"));
  s.Ask("money", PrefGet("Money", "int"));
  // Closing and opening the menu is what has to clear the message; no wait or purchase helps it
  // along.
  s.Add({Click(up + "/Back"), Click("Canvas/BottomBar/Upgrades")});
  s.Ask("again", Active(up + "/Short"));
  auto a = cw::test_support::DriveNamed(s, "cw-garage-too-dear");
  ASSERT_EQ(a.all.size(), s.lines().size());
  // Gathers the clip names of the one-shots from all sources in an audio answer, so an empty list
  // means that nothing was heard.
  auto clips = [](const json& audio) {
    std::vector<std::string> out;
    for (const json& source : audio["sources"])
      for (const json& shot : source["oneShots"]) out.push_back(shot["clip"]);
    return out;
  };
  EXPECT_TRUE(clips(a(s, "quiet")).empty());
  EXPECT_EQ(a(s, "hidden")["self"], false);
  // The list is compared as a whole: one tap gives one beep, neither two nor another sound.
  EXPECT_EQ(clips(a(s, "heard")), std::vector<std::string>{"audio/beep"});
  EXPECT_EQ(a(s, "shown")["self"], true);
  EXPECT_EQ(a(s, "text")["value"], "You need 250 more coins for this upgrade");
  EXPECT_EQ(a(s, "money")["value"], 500);
  EXPECT_EQ(a(s, "again")["self"], false);
}

// From the launch on, every scene plays the one music of the launch: no scene brings a second
// source of its own (one outside the music group would go on with the music switched off).
TEST(GarageDrive, EveryScenePlaysOneMusicSource) {
  cw::test_support::TempFolder folder{"cw-one-music"};
  cw::test_support::DriveSession game(folder.path(), {"--headless", "--seed", "2"});
  auto ask = [&game](const std::string& command) { return game.Ask(command); };
  ASSERT_EQ(ask(R"({"cmd":"until","scene":"Splash","timeout":6})")["ok"], true);
  // The splash's own music object stands down in the frame it arrives; a load in that same
  // frame would replace the scene under its pending removal.
  ask(R"({"cmd":"step","frames":1})");
  // Splash is loaded a second time on purpose, so its own music object meets the music already
  // playing. The session goes on from scene to scene, so a source left over from one would show up
  // in the next.
  for (const char* scene : {"Splash", "NewMenu", "Garage", "Menu", "Career", "Track1", "NewLevel",
                            "Dunes", "Level", "FreeRoam", "TestScreen", "Loading", "Logo"}) {
    json loaded = ask(R"({"cmd":"load","scene":")" + std::string(scene) + R"("})");
    ASSERT_EQ(loaded["ok"], true) << scene << ": " << loaded;
    // Gives the objects of the new scene time to start, and a surplus music source time to go,
    // before they are counted.
    ask(R"({"cmd":"step","frames":2})");
    json found = ask(R"({"cmd":"find","component":"AudioSource"})");
    std::vector<std::string> music;
    for (const json& path : found["paths"]) {
      // dump() writes the path as a JSON string with its quotes and escapes, which is why the
      // command has no quotes of its own around it.
      json audio = ask(R"({"cmd":"audio","path":)" + path.dump() + "}");
      for (const json& source : audio["sources"]) {
        // A key that is missing or holds null counts as empty text, where a plain get would throw.
        auto text = [&source](const char* key) {
          return source.contains(key) && source[key].is_string() ? source[key].get<std::string>()
                                                                 : std::string();
        };
        std::string clip = text("clip"), group = text("group");
        // Either sign is enough, so a music clip played outside the music group is still counted
        // and cannot slip past the check.
        bool isMusic = group == "music" || clip.find("music") != std::string::npos;
        if (isMusic && source.value("playing", false))
          music.push_back(path.get<std::string>() + " " + clip + " " + group);
      }
    }
    // None fails as well as two: the music has to go on through each load.
    ASSERT_EQ(music.size(), 1u) << scene << ": " << json(music);
    // An entry reads path, clip, group. The space in front lets the group's name match, but not
    // the word inside a clip such as audio/music.
    EXPECT_NE(music[0].find(" music"), std::string::npos) << scene << ": " << music[0];
  }
  // The exit code shows that the session also ended cleanly after all the loads.
  EXPECT_EQ(game.Finish(), 0);
}

}  // namespace
