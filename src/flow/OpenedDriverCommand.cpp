/*
 * Registers a driver command whose answer lists SystemOpener's records under "opened", in the
 * order Records gives them.
 */
#include "flow/OpenedDriverCommand.h"

#include <string>

#include <nlohmann/json.hpp>

#include "platform/driver/Driver.h"
#include "platform/services/SystemOpener.h"

namespace cw {

namespace {

using json = nlohmann::json;
using Answer = nlohmann::ordered_json;

bool RunOpened(Engine&, const json&, Answer& answer, std::string*) {
  // Made an array explicitly, so that with no records the answer holds [] and not null.
  Answer list = Answer::array();
  for (const OpenRecord& record : SystemOpener::Records())
    list.push_back({{"kind", record.kind}, {"target", record.target}, {"outcome", record.outcome}});
  answer["opened"] = list;
  return true;
}

}  // namespace

void AddOpenedDriverCommand() {
  Driver::AddCommand("opened", {}, &RunOpened);
}

}  // namespace cw
