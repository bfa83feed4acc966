#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/DriveProgram.h"
#include "support/TempFolder.h"

namespace {

using nlohmann::json;

std::string PrefGet(const std::string& key, const std::string& kind) {
  return R"({"cmd":"pref.get","key":")" + key + R"(","kind":")" + kind + R"("})";
}

std::string Click(const std::string& path) {
  return R"({"cmd":"click","path":")" + path + R"("})";
}

// From a fresh installation into the garage by the main menu's entry, a car bought, a part
// bought and fitted, a colour and an upgrade chosen, back to the menu and into a race driven by
// the autopilot: the race car is the car bought, in its paint, with its parts and its raised top
// speed.
TEST(GarageDrive, WhatIsBoughtInTheGarageRacesOnTheTrack) {
  cw::test_support::TempFolder folder{"cw-garage-drive"};
  const std::string spec = "Canvas/Specs/Specs3";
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
  auto run = cw::test_support::Drive(script, folder.path(), "--headless --seed 3 --autopilot");
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.answers.size(), script.size());
  std::vector<json> a;
  for (std::size_t i = 0; i < script.size(); ++i) {
    a.push_back(json::parse(run.answers[i], nullptr, false));
    EXPECT_EQ(a[i]["ok"], true) << script[i] << " -> " << run.answers[i];
  }
  EXPECT_EQ(a[13]["value"], "Unlocked");
  EXPECT_EQ(a[14]["present"], false);
  EXPECT_EQ(a[17]["value"], "Locked");
  EXPECT_EQ(a[19]["value"], 15000);
  EXPECT_EQ(a[20]["value"], "Unlocked");
  EXPECT_EQ(a[22]["value"], 15000);
  EXPECT_EQ(a[25]["self"], true);
  EXPECT_EQ(a[26]["value"], "you need 10000 more coins to buy this car");
  EXPECT_EQ(a[27]["value"], 15000);
  EXPECT_EQ(a[28]["value"], "Locked");
  EXPECT_EQ(a[40]["value"], 15000 - 900 - 800);
  EXPECT_EQ(a[41]["value"], 1);
  EXPECT_EQ(a[42]["value"], "UnLocked");
  EXPECT_EQ(a[46]["value"], 1);
  EXPECT_EQ(a[51]["value"], 171.0);
  EXPECT_EQ(a[52]["value"], 15000 - 900 - 800 - 750);
  EXPECT_EQ(a[54]["value"], 3);
  EXPECT_EQ(a[61]["paths"], json::array({"PlayerCars/Ridgeback"}));
  EXPECT_EQ(a[62]["value"], 171.0);
  // Palette entry 1 is the red every car offers.
  const std::string red = "color=0.75,0.08,0.06";
  EXPECT_NE(a[63]["value"][0].get<std::string>().find(red), std::string::npos) << a[63];
  EXPECT_NE(a[64]["value"][0].get<std::string>().find(red), std::string::npos) << a[64];
  EXPECT_EQ(a[65]["hierarchy"], true);
  EXPECT_EQ(a[66]["hierarchy"], true);
  EXPECT_EQ(a[67]["hierarchy"], false);
  // The autopilot drives the car bought away from the grid.
  json before = a[68]["value"], after = a[70]["value"];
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
  EXPECT_EQ(b[3]["value"], 3);
  EXPECT_EQ(b[4]["value"], "Ridgeback");
  EXPECT_EQ(b[6]["paths"], json::array({"PlayerCars/Ridgeback"}));
  EXPECT_EQ(b[7]["hierarchy"], true);
}

}  // namespace
