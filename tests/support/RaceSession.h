#pragma once

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/DriveSession.h"

namespace cw::test_support {

// Level distance between two positions as the driver answers them ([x, y, z]).
inline float Apart(const nlohmann::json& a, const nlohmann::json& b) {
  float dx = a[0].get<float>() - b[0].get<float>(), dz = a[2].get<float>() - b[2].get<float>();
  return std::sqrt(dx * dx + dz * dz);
}

// A mission on one of the shipped track scenes with the player's car under the autopilot, in
// cop mode or not, asked one command at a time from the moment the countdown hands out control
// (`ready`; `error` says why not).
class RaceSession {
 public:
  static constexpr const char* kPlayer = "PlayerCars/SpeedBolt";

  RaceSession(const std::filesystem::path& data, const std::string& scene, bool cops)
      : game_(data, {"--headless", "--autopilot", "--seed", "7"}) {
    using json = nlohmann::json;
    const std::vector<json> setup = {
        {{"cmd", "pref.set"}, {"key", "InstructionShown"}, {"kind", "string"}, {"value", "Done"}},
        {{"cmd", "static.set"}, {"name", "GameManager.GameType"}, {"value", "Mission"}},
        {{"cmd", "static.set"}, {"name", "GameManager.isCop"}, {"value", cops}},
        {{"cmd", "load"}, {"scene", scene}},
        {{"cmd", "until"},
         {"path", kPlayer},
         {"component", "RaceCarController"},
         {"field", "canControl"},
         {"equals", true},
         {"timeout", 40}}};
    for (const json& command : setup) {
      json answer = game_.Ask(command);
      if (answer["ok"] != true) {
        error = command.dump() + " -> " + answer.dump();
        return;
      }
    }
    logFrom_ = game_.Ask(std::string(R"({"cmd":"log"})"))["next"].get<int>();
    ready = true;
  }

  nlohmann::json Ask(const std::string& command) { return game_.Ask(command); }
  nlohmann::json Ask(const nlohmann::json& command) { return game_.Ask(command); }
  nlohmann::json Get(const std::string& path, const char* component, const char* field) {
    return game_.Ask(nlohmann::json{
        {"cmd", "get"}, {"path", path}, {"component", component}, {"field", field}})["value"];
  }
  nlohmann::json Set(const std::string& path, const char* component, const char* field,
                     const nlohmann::json& value) {
    return game_.Ask(nlohmann::json{{"cmd", "set"},
                                    {"path", path},
                                    {"component", component},
                                    {"field", field},
                                    {"value", value}});
  }
  void Advance(double seconds) {
    game_.Ask(nlohmann::json{{"cmd", "advance"}, {"seconds", seconds}});
  }
  bool Finished() { return Get("Canvas/TopBar/Lap", "Label", "text") == "Finished"; }
  bool Warned() {
    return game_.Ask(std::string(R"({"cmd":"active","path":"Canvas/WrongWay"})"))["hierarchy"] ==
           true;
  }
  // "AI_CarReset" lines since control was handed out: one per reset of a computer car.
  int ComputerResets() {
    int resets = 0;
    const nlohmann::json log = game_.Ask(nlohmann::json{{"cmd", "log"}, {"since", logFrom_}});
    for (const nlohmann::json& line : log["lines"])
      resets += line.get<std::string>().find("AI_CarReset") != std::string::npos;
    return resets;
  }
  // The waypoint ring's positions, in order.
  std::vector<nlohmann::json> Ring() {
    std::vector<nlohmann::json> ring;
    for (;;) {
      nlohmann::json at = game_.Ask(nlohmann::json{
          {"cmd", "get"},
          {"path", "Track/WayPoint Container/Waypoint " + std::to_string(ring.size())},
          {"component", "Transform"},
          {"field", "position"}});
      if (at["ok"] != true) return ring;
      ring.push_back(at["value"]);
    }
  }

  bool ready = false;
  std::string error;

 private:
  DriveSession game_;
  int logFrom_ = 0;
};

}  // namespace cw::test_support
