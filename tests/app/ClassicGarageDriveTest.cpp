#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/DriveProgram.h"
#include "support/TempFolder.h"

namespace {

using nlohmann::json;

// Where the classic garage's controls are at 1280 x 800, where design space and screen agree.
constexpr const char* kNextCar = R"({"cmd":"tap","x":1205,"y":345})";
constexpr const char* kPreviousCar = R"({"cmd":"tap","x":75,"y":345})";
constexpr const char* kBuyOrSelect = R"({"cmd":"tap","x":1050,"y":718})";

// A script whose answers that matter are read back by name rather than by position.
class Script {
 public:
  Script& Add(std::vector<std::string> commands) {
    lines_.insert(lines_.end(), commands.begin(), commands.end());
    return *this;
  }
  Script& Ask(const std::string& name, std::string command) {
    asked_[name] = lines_.size();
    lines_.push_back(std::move(command));
    return *this;
  }
  const std::vector<std::string>& lines() const { return lines_; }
  std::size_t At(const std::string& name) const { return asked_.at(name); }

 private:
  std::vector<std::string> lines_;
  std::map<std::string, std::size_t> asked_;
};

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

struct Answers {
  std::vector<json> all;
  const json& operator()(const Script& s, const std::string& name) const {
    return all.at(s.At(name));
  }
};

Answers DriveScript(const Script& s, const char* folderName) {
  cw::test_support::TempFolder folder{folderName};
  auto run = cw::test_support::Drive(s.lines(), folder.path(), "--headless --seed 3");
  Answers a;
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.answers.size(), s.lines().size());
  for (std::size_t i = 0; i < run.answers.size() && i < s.lines().size(); ++i) {
    a.all.push_back(json::parse(run.answers[i], nullptr, false));
    EXPECT_EQ(a.all.back()["ok"], true) << s.lines()[i] << " -> " << run.answers[i];
  }
  a.all.resize(s.lines().size());
  return a;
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

}  // namespace
