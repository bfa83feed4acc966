#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/DriveProgram.h"
#include "support/TempFolder.h"

namespace {

using cw::test_support::Drive;
using cw::test_support::TempFolder;
using nlohmann::json;

// A script whose answers are looked up by the names given to the commands that ask.
class Script {
 public:
  Script& Do(const std::string& command) {
    lines_.push_back(command);
    return *this;
  }
  Script& Do(const std::vector<std::string>& commands) {
    for (const std::string& c : commands) Do(c);
    return *this;
  }
  const std::vector<std::string>& Lines() const { return lines_; }
  Script& Ask(const std::string& name, const std::string& command) {
    asked_[name] = lines_.size();
    return Do(command);
  }
  // Runs it; every answer must be ok.
  std::map<std::string, json> Run(const TempFolder& data, const std::string& flags) const {
    auto run = Drive(lines_, data.path(), flags);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.answers.size(), lines_.size());
    for (std::size_t i = 0; i < run.answers.size() && i < lines_.size(); ++i)
      EXPECT_EQ(json::parse(run.answers[i], nullptr, false)["ok"], true)
          << lines_[i] << " -> " << run.answers[i];
    std::map<std::string, json> out;
    for (const auto& [name, at] : asked_)
      if (at < run.answers.size()) out[name] = json::parse(run.answers[at], nullptr, false);
    return out;
  }

 private:
  std::vector<std::string> lines_;
  std::map<std::string, std::size_t> asked_;
};

std::string Click(const std::string& path) {
  return R"({"cmd":"click","path":")" + path + R"("})";
}
std::string Tap(int x, int y) {
  return R"({"cmd":"tap","x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) + "}";
}
std::string Car(const std::string& field) {
  return R"({"cmd":"get","path":"PlayerCars/SpeedBolt","component":"RaceCarController","field":")" +
         field + R"("})";
}
const std::string kYaw =
    R"({"cmd":"get","path":"PlayerCars/SpeedBolt","component":"Transform","field":"eulerAngles"})";

// The main menu of a fresh installation, the name typed, the week's notice read, the settings
// screen open.
Script OpenSettings() {
  Script s;
  s.Do(R"({"cmd":"load","scene":"NewMenu"})")
      .Do(cw::test_support::EnterRacingName("Tilda"))
      .Do(R"({"cmd":"step","frames":1})")
      .Do(Click("Canvas/WeekendUpdate/OK"))
      .Do(R"({"cmd":"step","frames":1})")
      .Do(Click("Canvas/Entries/BottomBar/Settings"));
  return s;
}

// A later race on the meadow ring, up to the go step with the player's car under control.
Script ToTheGo() {
  Script s;
  s.Do(R"({"cmd":"pref.set","key":"InstructionShown","kind":"string","value":"Done"})")
      .Do(R"({"cmd":"load","scene":"Track1"})")
      .Do(R"({"cmd":"until","path":"PlayerCars/SpeedBolt","component":"RaceCarController","field":"canControl","equals":true,"timeout":20})");
  return s;
}

double Yaw(const json& answer) {
  return answer["value"][1].get<double>();
}

// Tilt, the right end of the sensitivity and Low are chosen on the settings screen; after a
// restart the race shows the tilt layout, the car steers by the device's tilt at twice the
// gain, and the quality is Low again.
TEST(SettingsDrive, TiltAtTheTopSensitivitySurvivesARestartAndSteersTheCar) {
  TempFolder data{"cw-settings-tilt"};
  Script choose = OpenSettings();
  choose.Do(Tap(221, 240));  // the Tilt option
  for (int i = 0; i < 6; ++i) choose.Do(Click("Canvas/Settings/Sensitivity/More"));
  choose.Do(Click("Canvas/Settings/Graphics/Low"))
      .Do(Click("Canvas/Settings/Back"))
      .Ask("prefs", R"({"cmd":"pref.dump"})")
      .Do(R"({"cmd":"quit"})");
  auto chosen = choose.Run(data, "--headless --seed 5");
  json prefs = chosen["prefs"]["value"];
  EXPECT_EQ(prefs["Controls"]["value"], "Tilt");
  EXPECT_EQ(prefs["Sensitivity"]["value"], 1.0);
  EXPECT_EQ(prefs["Quality"]["value"], "Low");

  Script race = ToTheGo();
  race.Ask("quality", R"({"cmd":"static.get","name":"QualityManager.Quality"})")
      .Ask("useTilt", Car("useTilt"))
      .Ask("gain", Car("steerSensitivity"))
      .Ask("wheel", R"({"cmd":"active","path":"Canvas/Controls/Wheel"})")
      .Ask("arrows", R"({"cmd":"active","path":"Canvas/Controls/Layout/Left"})")
      .Ask("brakeLeft", R"({"cmd":"active","path":"Canvas/Controls/Layout/BrakeLeft"})")
      .Do(R"({"cmd":"axis","name":"Vertical","value":1})")
      .Ask("yaw0", kYaw)
      .Do(R"({"cmd":"tilt","x":0.2,"y":0,"z":-0.98})")
      .Do(R"({"cmd":"advance","seconds":1.2})")
      .Ask("steer", Car("steerInput"))
      .Ask("yaw1", kYaw)
      .Do(R"({"cmd":"tilt","x":0,"y":0,"z":-1})")
      .Do(R"({"cmd":"step","frames":1})")
      .Ask("level", Car("steerInput"));
  auto raced = race.Run(data, "--headless --seed 5");
  EXPECT_EQ(raced["quality"]["value"], "Low");
  EXPECT_EQ(raced["useTilt"]["value"], true);
  EXPECT_FLOAT_EQ(raced["gain"]["value"].get<float>(), 2.0f);
  EXPECT_EQ(raced["wheel"]["self"], false);
  EXPECT_EQ(raced["arrows"]["self"], false);
  EXPECT_EQ(raced["brakeLeft"]["self"], true);
  // 0.2 g of tilt times the car's own 2 times the top gain.
  EXPECT_NEAR(raced["steer"]["value"].get<double>(), 0.8, 1e-4);
  EXPECT_GT(Yaw(raced["yaw1"]) - Yaw(raced["yaw0"]), 8.0) << "the tilt to the right turns right";
  EXPECT_NEAR(raced["level"]["value"].get<double>(), 0.0, 1e-4) << "held level, it runs straight";
}

// The wheel and the left end of the sensitivity: after a restart the wheel is on the screen,
// a quarter turn by a pointer drag steers a quarter of the way at half the gain, and letting
// go brings it back.
TEST(SettingsDrive, TheWheelAtTheLowestSensitivitySurvivesARestartAndSteersByDrags) {
  TempFolder data{"cw-settings-wheel"};
  Script choose = OpenSettings();
  choose.Do(Tap(761, 240));  // the Wheel option
  for (int i = 0; i < 6; ++i) choose.Do(Click("Canvas/Settings/Sensitivity/Less"));
  choose.Do(Click("Canvas/Settings/Graphics/High"))
      .Ask("prefs", R"({"cmd":"pref.dump"})")
      .Do(R"({"cmd":"quit"})");
  auto chosen = choose.Run(data, "--headless --seed 5");
  EXPECT_EQ(chosen["prefs"]["value"]["Controls"]["value"], "Wheel");
  EXPECT_EQ(chosen["prefs"]["value"]["Sensitivity"]["value"], 0.0);

  // The wheel's hub at 1280 x 800 is at (153, 421), its disc 125 pixels round.
  Script race = ToTheGo();
  race.Ask("quality", R"({"cmd":"static.get","name":"QualityManager.Quality"})")
      .Ask("useTilt", Car("useTilt"))
      .Ask("wheel", R"({"cmd":"active","path":"Canvas/Controls/Wheel"})")
      .Ask("arrows", R"({"cmd":"active","path":"Canvas/Controls/Layout/Right"})")
      .Do(R"({"cmd":"axis","name":"Vertical","value":1})")
      .Ask("yaw0", kYaw)
      .Do(R"({"cmd":"pointer","x":253,"y":421,"down":true})")
      .Do(R"({"cmd":"step","frames":1})")
      .Do(R"({"cmd":"pointer","x":153,"y":521,"down":true})")
      .Do(R"({"cmd":"step","frames":1})")
      .Ask(
          "turned",
          R"({"cmd":"get","path":"Canvas/Controls/Wheel","component":"TouchSteeringWheel","field":"value"})")
      .Do(R"({"cmd":"step","frames":1})")  // the car reads the wheel as it stood a frame ago
      .Ask("steer", Car("steerInput"))
      .Do(R"({"cmd":"advance","seconds":1.2})")
      .Ask("yaw1", kYaw)
      .Do(R"({"cmd":"pointer","x":153,"y":521,"down":false})")
      .Do(R"({"cmd":"advance","seconds":0.5})")
      .Ask("back", Car("steerInput"));
  auto raced = race.Run(data, "--headless --seed 5");
  EXPECT_EQ(raced["quality"]["value"], "High");
  EXPECT_EQ(raced["useTilt"]["value"], false);
  EXPECT_EQ(raced["wheel"]["self"], true);
  EXPECT_EQ(raced["arrows"]["self"], false);
  EXPECT_NEAR(raced["turned"]["value"].get<double>(), 0.5, 1e-3);
  EXPECT_NEAR(raced["steer"]["value"].get<double>(), 0.25, 1e-3);
  EXPECT_GT(Yaw(raced["yaw1"]) - Yaw(raced["yaw0"]), 3.0) << "the wheel to the right turns right";
  EXPECT_NEAR(raced["back"]["value"].get<double>(), 0.0, 1e-4);
}

// Switching to Low from the pause menu in the middle of a race changes nothing the race
// decides: the autopilot's race ends with the same time, the car in the same place, as one paused
// alike.
TEST(SettingsDrive, QualityChangedInTheMiddleOfARaceLeavesTheRaceAsItWas) {
  auto race = [](bool change) {
    Script s;
    s.Do(R"({"cmd":"until","path":"Canvas/Instructions","active":true,"timeout":10})")
        .Do(Click("Canvas/Instructions/Close"))
        .Do(R"({"cmd":"until","path":"Canvas/TopBar","active":true,"timeout":10})")
        .Do(R"({"cmd":"advance","seconds":6})")
        .Do(Click("Canvas/TopBar/Pause"));
    if (change) {
      s.Do(Click("Canvas/Pause/SettingsButton"))
          .Do(Click("Canvas/Pause/Settings/Graphics/Low"))
          .Do(Click("Canvas/Pause/Settings/Back"));
    } else {
      for (int i = 0; i < 3; ++i) s.Do(R"({"cmd":"active","path":"Canvas/Pause/Settings"})");
    }
    s.Do(Click("Canvas/Pause/Resume"))
        .Do(R"({"cmd":"until","path":"Canvas/Finish","active":true,"timeout":150})")
        .Ask("time", R"({"cmd":"pref.get","key":"TrialTime","kind":"int"})")
        .Ask(
            "position",
            R"({"cmd":"get","path":"PlayerCars/SpeedBolt","component":"Transform","field":"position"})")
        .Ask("quality", R"({"cmd":"static.get","name":"QualityManager.Quality"})");
    return s;
  };
  TempFolder plain{"cw-settings-plain"}, changed{"cw-settings-changed"};
  auto a = race(false).Run(plain, "--headless --seed 7 --autopilot --scene Track1");
  auto b = race(true).Run(changed, "--headless --seed 7 --autopilot --scene Track1");
  EXPECT_EQ(a["quality"]["value"], "");
  EXPECT_EQ(b["quality"]["value"], "Low");
  EXPECT_GT(a["time"]["value"].get<int>(), 0);
  EXPECT_EQ(a["time"], b["time"]);
  EXPECT_EQ(a["position"], b["position"]);
}

// Music switched off in one launch is silent from the first frame of the next: the logo's
// music plays on underneath at nothing.
TEST(SettingsDrive, MusicMutedBeforeTheFirstSceneWithMusicStaysSilent) {
  TempFolder data{"cw-settings-music"};
  Script mute = OpenSettings();
  mute.Do(Click("Canvas/Settings/Sound/Music")).Do(R"({"cmd":"quit"})");
  mute.Run(data, "--headless --seed 5");

  Script listen;
  listen.Ask("logo", R"({"cmd":"audio","path":"Music Manager"})")
      .Ask("scene", R"({"cmd":"scene"})")
      .Do(R"({"cmd":"until","scene":"Splash","timeout":8})")
      .Ask("splash", R"({"cmd":"audio","path":"Music Manager"})");
  auto heard = listen.Run(data, "--headless --seed 5");
  EXPECT_EQ(heard["scene"]["value"], "Logo");
  for (const char* when : {"logo", "splash"}) {
    json source = heard[when]["sources"][0];
    EXPECT_EQ(source["playing"], true) << when;
    EXPECT_EQ(source["group"], "music") << when;
    EXPECT_EQ(source["audible"], 0) << when;
    EXPECT_EQ(source["volume"], 1) << when;
  }
}

// Effects off mutes the interface sounds only: the settings screen's clicks go silent, while
// on the next race (a cop chase) the player's engine and a police car's engine and siren are
// heard as before; the music switch is left alone.
TEST(SettingsDrive, EffectsOffMutesTheInterfaceSoundsAndLeavesTheRaceAudible) {
  TempFolder data{"cw-settings-effects"};
  Script s = OpenSettings();
  s.Do(Click("Canvas/Settings/Sound/Effects"))
      .Do(R"({"cmd":"audio","path":"Canvas/Settings/Sensitivity/More"})")  // clears the list
      .Do(Click("Canvas/Settings/Sensitivity/More"))
      .Ask("click", R"({"cmd":"audio","path":"Canvas/Settings/Sensitivity/More"})")
      .Do(R"({"cmd":"static.set","name":"GameManager.isCop","value":true})")
      .Do(R"({"cmd":"static.set","name":"GameManager.GameType","value":"Multiplayer"})")
      .Do(ToTheGo().Lines())
      .Do(R"({"cmd":"advance","seconds":20})")
      .Ask("engine", R"({"cmd":"audio","path":"PlayerCars/SpeedBolt"})")
      .Ask("police", R"({"cmd":"audio","path":"CopManager/Lap1Patrol/CarA"})")
      .Ask("siren", R"({"cmd":"audio","path":"CopManager/Lap1Patrol/CarA/Siren"})");
  auto heard = s.Run(data, "--headless --seed 5 --autopilot");
  json click = heard["click"]["sources"][0];
  EXPECT_EQ(click["oneShots"].size(), 1u) << click;
  EXPECT_EQ(click["audible"], 0) << "the interface sounds are muted";
  for (const char* source : {"engine", "police", "siren"}) {
    json first = heard[source]["sources"][0];
    EXPECT_EQ(first["playing"], true) << source << ": " << first;
    EXPECT_GT(first["audible"].get<double>(), 0.0) << source << ": " << first;
  }
}

// The garages' and the career screen's clicks and purchase sounds are interface sounds too.
TEST(SettingsDrive, EffectsOffSilencesTheGaragesAndTheCareerScreensInterfaceSounds) {
  TempFolder data{"cw-settings-effects-screens"};
  Script s;
  // Stored off before the launch: the logo scene applies it, as at every start.
  s.Do(R"({"cmd":"pref.set","key":"EffectsMuted","kind":"int","value":1})")
      .Do(R"({"cmd":"load","scene":"Logo"})")
      .Do(R"({"cmd":"load","scene":"Garage"})")
      .Ask("garage", R"({"cmd":"audio","path":"Canvas/Specs/Specs0/Upgrades/isSpeed/Buy"})")
      .Do(R"({"cmd":"load","scene":"Menu"})")
      .Ask("classic", R"({"cmd":"audio","path":"Main Camera"})")
      .Do(R"({"cmd":"load","scene":"Career"})")
      .Ask("career", R"({"cmd":"audio","path":"GUIManager"})");
  auto heard = s.Run(data, "--headless");
  for (const char* screen : {"garage", "classic", "career"}) {
    ASSERT_FALSE(heard[screen]["sources"].empty()) << screen;
    EXPECT_EQ(heard[screen]["sources"][0]["audible"], 0) << screen << ": " << heard[screen];
  }
}

}  // namespace
