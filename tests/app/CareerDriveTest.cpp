#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/DriveProgram.h"
#include "support/TempFolder.h"

namespace {

using nlohmann::json;

// A script whose answers that matter are looked up by a name given when the command is added.
class NamedScript {
 public:
  void Add(const std::string& command, const std::string& name = "") {
    if (!name.empty()) at_[name] = lines.size();
    lines.push_back(command);
  }
  void Add(const std::vector<std::string>& commands) {
    lines.insert(lines.end(), commands.begin(), commands.end());
  }
  void Click(const std::string& path) { Add(R"({"cmd":"click","path":")" + path + R"("})"); }
  json Answer(const cw::test_support::DriveRun& run, const std::string& name) const {
    const std::size_t i = at_.at(name);
    if (i >= run.answers.size()) return {{"ok", false}};
    return json::parse(run.answers[i], nullptr, false);
  }
  std::vector<std::string> lines;

 private:
  std::map<std::string, std::size_t> at_;
};

// A race from the loading screen to the finish screen, the autopilot at the wheel (the first
// race of an installation shows its instructions first), then the finish screen's Menu, which
// leads a career race back to the career screen.
void RaceAndComeBack(NamedScript& s, const std::string& track, const std::string& rival,
                     const std::string& rivalCar, bool first, const std::string& name) {
  s.Add(R"({"cmd":"until","scene":"Loading","timeout":1})");
  s.Add(R"({"cmd":"until","scene":")" + track + R"(","timeout":5})");
  s.Add(R"({"cmd":"static.get","name":"CarActivator.EnemyIndex"})", name + " car");
  s.Add(R"({"cmd":"active","path":"RivalCars/)" + rivalCar + R"("})", name + " car shown");
  if (first) {
    s.Add(R"({"cmd":"until","path":"Canvas/Instructions","active":true,"timeout":10})");
    s.Click("Canvas/Instructions/Close");
  }
  s.Add(R"({"cmd":"until","path":"Canvas/Finish","active":true,"timeout":240})");
  s.Add(R"({"cmd":"pref.get","key":")" + rival + R"(","kind":"string"})", name + " record");
  s.Add(R"({"cmd":"pref.get","key":"Mission","kind":"int"})", name + " counter");
  s.Click("Canvas/Finish/Menu");
  s.Add(R"({"cmd":"until","scene":"Career","timeout":10})", name + " back");
  s.Add(R"({"cmd":"advance","seconds":1})");
}

// From launch into the career by clicks only, in the real program: the Rookie Cup opened on the
// ladder with its briefing, its first rival raced in the car of that mission, back on the career
// screen, where the next rival is the one to beat; then the first drag run, won, opens the
// second.
TEST(CareerDrive, TheLadderAndTheDragStripGoOnFromTheCareerScreen) {
  cw::test_support::TempFolder folder{"cw-career-drive"};
  NamedScript s;
  s.Add({R"({"cmd":"until","scene":"Splash","timeout":6})", R"({"cmd":"advance","seconds":1.1})",
         R"({"cmd":"click","path":"Canvas/Continue"})",
         R"({"cmd":"until","scene":"NewMenu","timeout":5})"});
  s.Add(cw::test_support::EnterRacingName("Nova 9"));
  s.Click("Canvas/Entries/Career");
  s.Add(R"({"cmd":"until","scene":"Career","timeout":5})");
  s.Add(R"({"cmd":"advance","seconds":1})");
  s.Click("Canvas/Map/Season1");
  s.Add(R"({"cmd":"gui"})", "just opened");
  s.Add(R"({"cmd":"advance","seconds":1})");
  s.Add(R"({"cmd":"gui"})", "slid in");
  s.Click("Canvas/Map/Group1/Rival0");
  s.Click("Canvas/Map/Briefing1/Detail/Race");
  RaceAndComeBack(s, "Track1", "Rusty Pell", "Copperhead", true, "ladder");
  s.Add(
      R"({"cmd":"get","path":"Canvas/Map/Group1/Rival1","component":"BlinkGlow","field":"isAvailable"})",
      "next lit");
  s.Click("Canvas/Tabs/Drag");
  s.Add(R"({"cmd":"step","frames":2})");
  s.Click("Canvas/Reward/Race");
  RaceAndComeBack(s, "Level", "Mo Quarter", "Emberline", false, "drag");
  s.Click("Canvas/Tabs/Drag");
  s.Add(R"({"cmd":"step","frames":2})");
  s.Add(R"({"cmd":"get","path":"Canvas/Drag/Drag1","component":"Button","field":"isEnabled"})",
        "second run open");
  s.Add(R"({"cmd":"pref.get","key":"DragMission","kind":"int"})", "drag runs");
  s.Add(R"({"cmd":"quit"})");

  auto run = cw::test_support::Drive(s.lines, folder.path(), "--headless --seed 7 --autopilot");
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.answers.size(), s.lines.size());
  for (std::size_t i = 0; i < s.lines.size(); ++i)
    EXPECT_EQ(json::parse(run.answers[i], nullptr, false)["ok"], true)
        << s.lines[i] << " -> " << run.answers[i];

  auto briefing = [](const json& gui) {
    for (const json& d : gui["draws"])
      if (d["kind"] == "label" &&
          d["text"].get<std::string>().find("Dax Brenner") != std::string::npos)
        return true;
    return false;
  };
  EXPECT_FALSE(briefing(s.Answer(run, "just opened"))) << "the panel is still sliding in";
  EXPECT_TRUE(briefing(s.Answer(run, "slid in")));
  // Each mission's rival drives its own car of the roster, and that car is the one on the track.
  EXPECT_EQ(s.Answer(run, "ladder car")["value"], 1);
  EXPECT_EQ(s.Answer(run, "ladder car shown")["hierarchy"], true);
  EXPECT_EQ(s.Answer(run, "drag car")["value"], 4);
  EXPECT_EQ(s.Answer(run, "drag car shown")["hierarchy"], true);
  EXPECT_EQ(s.Answer(run, "ladder record")["value"], "Win");
  EXPECT_EQ(s.Answer(run, "ladder counter")["value"], 0) << "the first rival is not the boss";
  EXPECT_EQ(s.Answer(run, "next lit")["value"], true);
  EXPECT_EQ(s.Answer(run, "drag record")["value"], "Win");
  EXPECT_EQ(s.Answer(run, "drag counter")["value"], 0) << "a drag win moves no mission counter";
  EXPECT_EQ(s.Answer(run, "second run open")["value"], true);
  EXPECT_EQ(s.Answer(run, "drag runs")["value"], 1);
}

}  // namespace
