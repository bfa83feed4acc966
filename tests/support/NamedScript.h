#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/DriveProgram.h"
#include "support/TempFolder.h"

namespace cw::test_support {

// A driver script whose answers that matter are read back by name rather than by position.
class NamedScript {
 public:
  NamedScript& Add(std::vector<std::string> commands) {
    lines_.insert(lines_.end(), commands.begin(), commands.end());
    return *this;
  }
  NamedScript& Ask(const std::string& name, std::string command) {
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

struct NamedAnswers {
  std::vector<nlohmann::json> all;
  const nlohmann::json& operator()(const NamedScript& s, const std::string& name) const {
    return all.at(s.At(name));
  }
};

// Runs the script headless in a fresh data folder; every command must be answered "ok".
inline NamedAnswers DriveNamed(const NamedScript& s, const char* folderName,
                               const std::string& flags = "--headless --seed 3") {
  TempFolder folder{folderName};
  auto run = Drive(s.lines(), folder.path(), flags);
  NamedAnswers a;
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.answers.size(), s.lines().size());
  for (std::size_t i = 0; i < run.answers.size() && i < s.lines().size(); ++i) {
    a.all.push_back(nlohmann::json::parse(run.answers[i], nullptr, false));
    EXPECT_EQ(a.all.back()["ok"], true) << s.lines()[i] << " -> " << run.answers[i];
  }
  a.all.resize(s.lines().size());
  return a;
}

}  // namespace cw::test_support
