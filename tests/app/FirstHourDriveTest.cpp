#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/store/SettingsStore.h"
#include "support/DriveSession.h"
#include "support/KeepShot.h"
#include "support/Legibility.h"
#include "support/LoopbackServer.h"
#include "support/PngReader.h"
#include "support/ShotPixels.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using cw::test_support::DriveSession;
using nlohmann::json;

constexpr int kWidth = 1280, kHeight = 800;
constexpr double kRaceClock = 8;

using cw::test_support::HaveDisplay;

// The one setting a player has no control for: where the versus screen looks for an opponent.
// Written into the saved game before the first launch, through the engine's own store, so that
// the probe reaches a server of the test's own; everything else the run does, it does by input.
bool StoreVersusProbe(const fs::path& data, const std::string& url) {
  std::unique_ptr<cw::SettingsStore> store =
      cw::SettingsStore::Open(cw::SettingsStore::FileIn(data.string()));
  if (!store) return false;
  store->SetString("VersusProbeUrl", url);
  return store->Commit();
}

// A player's first hour, step by step, as taps, clicks and keys on the real program: each step
// stops the run with its own name when the game does not let it go on, and every screen it
// passes is checked for text that is cut off or does not stand out (in a window, against a
// screenshot kept under the build's screenshot folder).
class FirstHour {
 public:
  struct Options {
    fs::path data;
    std::optional<fs::path> assets;
    bool window = false;
  };
  explicit FirstHour(Options options) : o_(std::move(options)) {}

  // The whole hour: the empty string when every step went on, else why it stopped.
  std::string Run() {
    Launch();
    for (const auto& [name, step] : Steps()) {
      step_ = name;
      if (!step()) return failure_;
    }
    return failure_;
  }
  const std::vector<std::string>& legibility() const { return legibility_; }
  int money(const std::string& when) const { return money_.at(when); }
  bool HasMoney(const std::string& when) const { return money_.count(when) > 0; }
  int exitCode() const { return exitCode_; }
  const std::string& secondResult() const { return secondResult_; }
  double upgradedSpeed() const { return upgradedSpeed_; }

 private:
  using Steps_t = std::vector<std::pair<std::string, std::function<bool()>>>;

  void Launch() {
    std::vector<std::string> flags = {"--seed", "7", "--autopilot"};
    if (!o_.window) flags.insert(flags.begin(), "--headless");
    if (o_.assets) flags.insert(flags.end(), {"--assets", o_.assets->string()});
    session_ = std::make_unique<DriveSession>(o_.data, flags);
  }

  bool Fail(const std::string& why) {
    if (failure_.empty())
      failure_ = "the step '" + step_ + "' could not go on: " + why + LastErrors();
    return false;
  }
  // The game's last error lines, which say why a screen did not come.
  std::string LastErrors() const {
    std::ifstream log(session_->stderrPath());
    std::vector<std::string> errors;
    for (std::string line; std::getline(log, line);)
      if (line.rfind("[error]", 0) == 0) errors.push_back(line);
    std::string out;
    for (std::size_t i = errors.size() > 3 ? errors.size() - 3 : 0; i < errors.size(); ++i)
      out += "\n  " + errors[i];
    return out;
  }
  // One command; a refusal stops the step.
  bool Do(const json& command, json* answer = nullptr) {
    json a = session_->Ask(command);
    if (answer) *answer = a;
    if (a.value("ok", false)) return true;
    return Fail(command.dump() + " -> " + a.dump());
  }
  bool Click(const std::string& path) { return Do({{"cmd", "click"}, {"path", path}}); }
  bool Tap(int x, int y) { return Do({{"cmd", "tap"}, {"x", x}, {"y", y}}); }
  bool Steps(int frames) { return Do({{"cmd", "step"}, {"frames", frames}}); }
  bool Advance(double seconds) { return Do({{"cmd", "advance"}, {"seconds", seconds}}); }
  bool UntilScene(const std::string& scene, double timeout) {
    return Do({{"cmd", "until"}, {"scene", scene}, {"timeout", timeout}});
  }
  bool UntilShown(const std::string& path, double timeout) {
    return Do({{"cmd", "until"}, {"path", path}, {"active", true}, {"timeout", timeout}});
  }
  bool Shown(const std::string& path) {
    json a;
    if (!Do({{"cmd", "active"}, {"path", path}}, &a)) return false;
    return a.value("hierarchy", false) ? true : Fail(path + " is not on the screen");
  }
  bool Pref(const std::string& key, const std::string& kind, json* value) {
    json a;
    if (!Do({{"cmd", "pref.get"}, {"key", key}, {"kind", kind}}, &a)) return false;
    *value = a["value"];
    return true;
  }
  bool Money(const std::string& when) {
    json v;
    if (!Pref("Money", "int", &v)) return false;
    money_[when] = v.is_number() ? v.get<int>() : 0;
    return true;
  }

  // The screen under `root` as it stands: its texts inside the screen and, in a window, standing
  // out of what is behind them in a screenshot named after the screen.
  bool Screen(const std::string& name, const std::string& root, bool gui = false) {
    if (!Shown(root)) return false;
    auto ask = [this](const json& c) { return session_->Ask(c); };
    std::vector<cw::test_support::ShownText> texts =
        cw::test_support::ShownTexts(ask, root, kWidth, kHeight, gui);
    if (texts.empty()) legibility_.push_back(name + ": no text found under " + root);
    for (const std::string& p : cw::test_support::LayoutProblems(texts, kWidth, kHeight))
      legibility_.push_back(name + ": " + p);
    if (!o_.window) return true;
    fs::path shot = o_.data / "first-hour" / (name + ".png");
    fs::create_directories(shot.parent_path());
    if (!Do({{"cmd", "screenshot"}, {"file", shot.string()}})) return false;
    std::string why;
    auto image = cw::testpng::DecodeFile(shot, &why);
    if (!image) return Fail("the screenshot " + shot.string() + " could not be read: " + why);
    for (const std::string& p : cw::test_support::ContrastProblems(texts, *image))
      legibility_.push_back(name + ": " + p);
    std::error_code ec;
    fs::path kept = fs::path(CW_SHOTS_DIR) / "first-hour";
    fs::create_directories(kept, ec);
    fs::copy_file(shot, kept / shot.filename(), fs::copy_options::overwrite_existing, ec);
    return true;
  }

  bool Clock(double rate) { return !o_.window || Do({{"cmd", "timescale"}, {"value", rate}}); }

  // Waits out the loading screen towards a track the game picks itself.
  bool PastLoading() {
    for (int tries = 0; tries < 60; ++tries) {
      json a;
      if (!Do({{"cmd", "scene"}}, &a)) return false;
      if (a["value"] != "Loading") return true;
      if (!Steps(10)) return false;
    }
    return Fail("the loading screen never ended");
  }

  // A race from its first frame to the finish screen, the autopilot at the wheel; the finish
  // screen's Menu leads back to the main menu, from a career race by the career screen.
  bool Race(const std::string& name, const std::string& scene, bool firstRace,
            bool career = false) {
    if (scene.empty() ? !PastLoading() : !UntilScene(scene, 10)) return false;
    if (firstRace) {
      if (!UntilShown("Canvas/Instructions", 10) ||
          !Screen(name + "-instructions", "Canvas/Instructions") ||
          !Click("Canvas/Instructions/Close"))
        return false;
    }
    // A window draws every frame of the race for real, which under the sanitizers takes minutes
    // a race; from the race's first view to its finish the window run lets the driver's clock
    // run eight game frames to each drawn one (the car still drives itself, nothing of the game
    // is set), and puts it back for the screens. Headless runs keep the plain clock.
    if (!UntilShown("Canvas/TopBar", 15) || !Clock(kRaceClock) || !Advance(6) ||
        !Screen(name + "-racing", "Canvas/TopBar"))
      return false;
    if (!UntilShown("Canvas/Finish", 240) || !Clock(1) || !Steps(2) ||
        !Screen(name + "-finish", "Canvas/Finish"))
      return false;
    json result;
    if (!Pref("WinStatus", "string", &result)) return false;
    lastResult_ = result.is_string() ? result.get<std::string>() : "";
    if (!Click("Canvas/Finish/Menu")) return false;
    if (career && (!UntilScene("Career", 10) || !Advance(1) ||
                   !Screen(name + "-career-again", "Canvas") || !Click("Canvas/Back")))
      return false;
    return UntilScene("NewMenu", 10) && Steps(2);
  }

  bool Mission(const std::string& name, const std::string& season, const std::string& mission,
               const std::string& track, bool firstRace, bool pauseAndRestart) {
    if (!Click("Canvas/Entries/Career") || !UntilScene("Career", 8) || !Advance(1) ||
        !Screen(name + "-career", "Canvas"))
      return false;
    if (!Click("Canvas/Missions/" + season + "/" + mission) || !Steps(2) ||
        !Screen(name + "-offer", "Canvas/Reward") || !Click("Canvas/Reward/Race"))
      return false;
    if (pauseAndRestart) {
      if (!UntilScene(track, 10) || !UntilShown("Canvas/TopBar", 15) || !Advance(3) ||
          !Click("Canvas/TopBar/Pause") || !Steps(2) || !Screen("pause", "Canvas/Pause") ||
          !Click("Canvas/Pause/Restart") || !UntilScene("Loading", 2))
        return false;
    }
    return Race(name, track, firstRace, true);
  }

  Steps_t Steps() {
    return {
        {"logo",
         [this] {
           json a;
           if (!Do({{"cmd", "scene"}}, &a)) return false;
           if (a["value"] != "Logo") return Fail("the program opened on " + a.dump());
           // Past the fade-in.
           return Advance(2.5) && Screen("logo", "Canvas");
         }},
        {"splash",
         [this] {
           return UntilScene("Splash", 8) && Advance(1.2) && Screen("splash", "Canvas") &&
                  Click("Canvas/Continue") && UntilScene("NewMenu", 5) && Steps(2);
         }},
        {"name entry",
         [this] {
           return Screen("name-entry", "Canvas/NameEntry") && Tap(640, 558) &&
                  Do({{"cmd", "type"}, {"text", "Nova 9"}}) && Steps(2) &&
                  Screen("name-typed", "Canvas/NameEntry") && Tap(640, 670) && Steps(2);
         }},
        {"week's notice",
         [this] {
           return Screen("weekly-notice", "Canvas/WeekendUpdate") &&
                  Click("Canvas/WeekendUpdate/OK") && Steps(2);
         }},
        {"main menu", [this] { return Screen("main-menu", "Canvas/Entries") && Money("start"); }},
        {"settings",
         [this] {
           return Click("Canvas/Entries/BottomBar/Settings") && Steps(2) &&
                  Screen("settings", "Canvas/Settings") && Tap(221, 240) &&
                  Click("Canvas/Settings/Graphics/Low") && Steps(2) &&
                  Screen("settings-changed", "Canvas/Settings") && Click("Canvas/Settings/Back") &&
                  Steps(2);
         }},
        {"first mission",
         [this] {
           if (!Mission("mission-1", "Season1", "Mission0", "Track1", true, false)) return false;
           if (lastResult_ != "Win") return Fail("the first mission ended '" + lastResult_ + "'");
           return Money("first prize") && Screen("menu-after-prize", "Canvas/Entries");
         }},
        {"second mission, paused and restarted",
         [this] {
           if (!Mission("mission-2", "Season2", "Mission1", "NewLevel", false, true)) return false;
           secondResult_ = lastResult_;
           return Money("second mission");
         }},
        {"quick race screen",
         [this] {
           return Click("Canvas/Entries/QuickRace") && Steps(2) &&
                  Screen("quick-race", "Canvas/QuickRace");
         }},
        {"quick race",
         [this] {
           return Click("Canvas/QuickRace/Main/Carousel/Race") && UntilScene("Loading", 2) &&
                  Race("quick", "Track1", false);
         }},
        {"versus",
         [this] {
           return Click("Canvas/Entries/Versus") && Steps(2) &&
                  Screen("versus-search", "Canvas/Versus") &&
                  UntilShown("Canvas/Versus/RaceButton", 40) &&
                  Screen("versus-found", "Canvas/Versus") && Click("Canvas/Versus/RaceButton") &&
                  UntilScene("Loading", 2) && Race("versus", "", false);
         }},
        {"cop chase",
         [this] {
           // On the quick race screen's track list: the cop chase toggle, then the night track's
           // card.
           if (!Click("Canvas/Entries/QuickRace") || !Steps(2) ||
               !Click("Canvas/QuickRace/Main/TracksTab") || !Steps(1) || !Tap(970, 726) ||
               !Steps(1))
             return false;
           json cop;
           if (!Do({{"cmd", "static.get"}, {"name", "GameManager.isCop"}}, &cop)) return false;
           if (cop["value"] != true) return Fail("the cop chase toggle did not turn the chase on");
           return Screen("cop-chase-chosen", "Canvas/QuickRace") && Tap(970, 330) &&
                  Click("Canvas/QuickRace/Main/Tracks/RaceButton") &&
                  Race("cop-chase", "NewLevel", false);
         }},
        {"free coins video",
         [this] {
           if (!Money("before video") || !Click("Canvas/Entries/FreeCoins") || !Steps(2) ||
               !Screen("free-coins", "Canvas/VideoPopUp") || !Click("Canvas/VideoPopUp/Watch") ||
               !Steps(2) || !Do({{"cmd", "ads"}, {"event", "reward"}}) || !Steps(30))
             return false;
           return Money("after video") && Screen("menu-after-video", "Canvas/Entries");
         }},
        {"another quick race",
         [this] {
           // One more win on the meadow: a first hour's prizes reach the first upgrade's price.
           // The cop chase toggle is still on from the chase: off again, and the meadow's card.
           json cop;
           if (!Click("Canvas/Entries/QuickRace") || !Steps(2) ||
               !Click("Canvas/QuickRace/Main/TracksTab") || !Steps(1) ||
               !Do({{"cmd", "static.get"}, {"name", "GameManager.isCop"}}, &cop))
             return false;
           if (cop["value"] == true && (!Tap(970, 726) || !Steps(1))) return false;
           return Tap(970, 266) && Click("Canvas/QuickRace/Main/Tracks/RaceButton") &&
                  Race("quick-again", "Track1", false) && Money("another quick race");
         }},
        {"garage",
         [this] {
           // The car a fresh installation drives, in a paint of the palette and with its first
           // top-speed upgrade, bought with what the races paid.
           json paint;
           if (!Click("Canvas/Entries/Garage") || !UntilScene("Garage", 8) || !Steps(2) ||
               !Screen("garage", "Canvas") || !Click("Canvas/BottomBar/Custom") || !Steps(2) ||
               !Click("Canvas/Custom/Paint") || !Steps(2) ||
               !Screen("garage-paint", "Canvas/Paint") || !Click("Canvas/Paint/Swatch1") ||
               !Steps(2) || !Pref("SpeedBolt_Color", "int", &paint) || !Click("Canvas/Back") ||
               !Steps(1) || !Click("Canvas/Back"))
             return false;
           if (paint != 1) return Fail("the paint chosen was stored as " + paint.dump());
           const std::string upgrades = "Canvas/Specs/Specs0/Upgrades";
           json speed;
           if (!Money("before upgrade") || !Click("Canvas/BottomBar/Upgrades") || !Steps(2) ||
               !Screen("garage-upgrades", upgrades) || !Click(upgrades + "/isSpeed/Buy") ||
               !Steps(2) || !Money("after upgrade") || !Pref("SpeedBolt_Speed", "float", &speed) ||
               !Click(upgrades + "/Back"))
             return false;
           upgradedSpeed_ = speed.is_number() ? speed.get<double>() : 0.0;
           return Click("Canvas/Exit") && UntilScene("NewMenu", 8) && Steps(2);
         }},
        {"second launch",
         [this] {
           exitCode_ = session_->Finish();
           if (exitCode_ != 0)
             return Fail("the first launch ended with " + std::to_string(exitCode_));
           Launch();
           return UntilScene("Splash", 8) && Advance(1.2) && Click("Canvas/Continue") &&
                  UntilScene("NewMenu", 5) && Steps(2) &&
                  Screen("menu-second-launch", "Canvas/Entries");
         }},
        {"settings kept",
         [this] {
           json controls, quality;
           if (!Pref("Controls", "string", &controls) || !Pref("Quality", "string", &quality))
             return false;
           if (controls != "Tilt" || quality != "Low")
             return Fail("the settings came back as " + controls.dump() + ", " + quality.dump());
           return Click("Canvas/Entries/BottomBar/Settings") && Steps(2) &&
                  Screen("settings-second-launch", "Canvas/Settings") &&
                  Click("Canvas/Settings/Back") && Steps(2);
         }},
        {"classic garage",
         [this] {
           return Click("Canvas/Entries/LegacyGarage") && UntilScene("Menu", 6) && Steps(2) &&
                  Screen("classic-garage", "Canvas", true) && Tap(1050, 718) &&
                  UntilScene("NewMenu", 5) && Steps(2);
         }},
        {"exit prompt",
         [this] {
           if (!Click("Canvas/Entries/ExitButton") || !Steps(1) ||
               !Screen("exit-prompt", "Canvas/ExitPrompt") || !Tap(505, 370))
             return false;
           json after = session_->Ask({{"cmd", "step"}, {"frames", 1}});
           if (after.value("ok", false)) return Fail("the program still answers after Yes");
           exitCode_ = session_->Finish();
           if (exitCode_ != 0)
             return Fail("Yes ended the program with " + std::to_string(exitCode_));
           return true;
         }},
    };
  }

  Options o_;
  std::unique_ptr<DriveSession> session_;
  std::string step_, failure_, lastResult_, secondResult_;
  std::vector<std::string> legibility_;
  std::map<std::string, int> money_;
  int exitCode_ = -1;
  double upgradedSpeed_ = 0.0;
};

void ExpectAFullHour(bool window) {
  cw::test_support::LoopbackServer server(cw::test_support::LoopbackServer::Mode::Answer);
  ASSERT_GT(server.port(), 0);
  cw::test_support::TempFolder data{window ? "cw-first-hour-window" : "cw-first-hour"};
  ASSERT_TRUE(StoreVersusProbe(data.path(), server.url()));
  FirstHour hour({data.path(), std::nullopt, window});
  std::string failure = hour.Run();
  ASSERT_EQ(failure, "");
  for (const std::string& problem : hour.legibility()) ADD_FAILURE() << problem;
  EXPECT_EQ(hour.exitCode(), 0);
  EXPECT_GE(server.accepted(), 1) << "the versus probe went to the stored address";
  // A fresh wallet, the first season final's 800 credits, the video's 20 exactly once.
  EXPECT_EQ(hour.money("first prize") - hour.money("start"), 800);
  EXPECT_EQ(hour.money("after video") - hour.money("before video"), 20);
  // The first speed upgrade costs 750, paid from the prizes; the paint is free.
  EXPECT_GE(hour.money("before upgrade"), 750);
  EXPECT_EQ(hour.money("before upgrade") - hour.money("after upgrade"), 750);
  EXPECT_GT(hour.upgradedSpeed(), 0.0);
  for (const char* when : {"start", "first prize", "second mission", "before video", "after video",
                           "another quick race", "before upgrade", "after upgrade"})
    std::cout << when << ": " << hour.money(when) << " credits\n";
}

TEST(FirstHourDrive, APlayersFirstHourHeadlessGoesOnAtEveryStep) {
  ExpectAFullHour(false);
}

TEST(FirstHourDrive, APlayersFirstHourInAWindowIsLegibleOnEveryScreen) {
  if (!HaveDisplay()) GTEST_SKIP() << "no DISPLAY: run the tests under xvfb-run";
  ExpectAFullHour(true);
}

// Takes the object named `name`, or placed from the prefab of that name, out of the children of
// the object at `parent` (a path of names from a scene's roots); false when there is none.
bool RemoveChild(nlohmann::ordered_json& scene, const std::vector<std::string>& parent,
                 const std::string& name) {
  nlohmann::ordered_json* objects = &scene["objects"];
  for (const std::string& step : parent) {
    nlohmann::ordered_json* next = nullptr;
    for (nlohmann::ordered_json& o : *objects)
      if (o.value("name", "") == step) next = &o["children"];
    if (!next) return false;
    objects = next;
  }
  for (auto it = objects->begin(); it != objects->end(); ++it)
    if (it->value("name", "") == name || it->value("prefab", "") == name) {
      objects->erase(it);
      return true;
    }
  return false;
}

// Drops every reference to the object at `path` or under it, as an edit that takes a panel out
// leaves the buttons that opened it: the scene still loads, the buttons lead nowhere.
void DropReferences(nlohmann::ordered_json& node, const std::string& path) {
  if (node.is_array()) {
    for (nlohmann::ordered_json& item : node) DropReferences(item, path);
    return;
  }
  if (!node.is_object()) return;
  for (auto it = node.begin(); it != node.end();) {
    const nlohmann::ordered_json& v = it.value();
    std::string ref = v.is_object() ? v.value("ref", "") : "";
    if (ref == path || ref.rfind(path + "/", 0) == 0) {
      it = node.erase(it);
    } else {
      DropReferences(it.value(), path);
      ++it;
    }
  }
}

// A dead end planted in a copy of the game's assets: the quick race screen is gone from the
// main menu, its entry still there. The same hour must stop there, saying which step could not
// go on, and not before.
TEST(FirstHourDrive, AButtonWhoseScreenIsGoneStopsTheHourAtThatStep) {
  cw::test_support::TempFolder assets{"cw-first-hour-assets"};
  cw::test_support::TempFolder data{"cw-first-hour-dead-end"};
  const fs::path source = fs::path(CW_TEST_FIXTURES) / ".." / ".." / "assets";
  fs::copy(source, assets.path(),
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  const fs::path menu = assets.path() / "scenes" / "NewMenu.json";
  // In the order the file has it: a scene reads its keys in order.
  nlohmann::ordered_json scene;
  {
    std::ifstream in(menu);
    scene = nlohmann::ordered_json::parse(in, nullptr, false);
  }
  ASSERT_TRUE(RemoveChild(scene, {"Canvas"}, "QuickRaceScreen"))
      << "the menu has no quick race screen";
  DropReferences(scene, "Canvas/QuickRace");
  {
    std::ofstream out(menu);
    out << scene.dump(2);
  }
  cw::test_support::LoopbackServer server(cw::test_support::LoopbackServer::Mode::Answer);
  ASSERT_TRUE(StoreVersusProbe(data.path(), server.url()));
  FirstHour hour({data.path(), assets.path(), false});
  std::string failure = hour.Run();
  EXPECT_EQ(failure.rfind("the step 'quick race screen' could not go on: ", 0), 0u) << failure;
  EXPECT_NE(failure.find("Canvas/QuickRace"), std::string::npos) << failure;
  EXPECT_TRUE(hour.HasMoney("second mission")) << "the steps before it went on";
}

}  // namespace
