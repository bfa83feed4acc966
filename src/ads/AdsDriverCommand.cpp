/*
 * Runs the driver's ads command in three steps: ReadOrder turns the JSON fields into an AdsOrder,
 * CheckEvent tests the event against the ad now showing, and RunAds applies the order to the ad
 * service and describes the result. The checks share one convention: they return false with the
 * reason in error, and the caller passes that on. Nothing is kept here between commands; the state
 * lives in AdService.
 */
#include "ads/AdsDriverCommand.h"

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "ads/HouseCreatives.h"
#include "packages/ads/AdService.h"
#include "packages/ads/HouseAdBackend.h"
#include "platform/driver/Driver.h"

namespace cw {

namespace {

using json = nlohmann::json;
using Answer = nlohmann::ordered_json;

bool Fail(std::string* error, const std::string& why) {
  *error = why;
  return false;
}

// A string is put in single quotes and other values are printed as JSON, so "maybe" gives 'maybe'
// and 5 gives 5.
std::string Given(const json& value) {
  return value.is_string() ? "'" + value.get<std::string>() + "'" : value.dump();
}

// An optional field naming one of a few values; `choices` is how the error lists them.
template <class T>
bool ReadNamed(const json& command, const char* key, std::optional<T> (*fromName)(std::string_view),
               const char* choices, std::optional<T>* out, std::string* error) {
  // A missing field is no error: out stays empty and RunAds skips that step.
  if (!command.contains(key)) return true;
  const json& value = command[key];
  // A value that is not a string and a name that fromName does not know both leave out empty, and
  // so end in the same error. This relies on out being empty on entry, as it is in a new AdsOrder.
  if (value.is_string()) *out = fromName(value.get<std::string>());
  if (*out) return true;
  return Fail(error,
              std::string("field '") + key + "' must be " + choices + ", not " + Given(value));
}

std::optional<std::string> BackendFromName(std::string_view name) {
  if (name == "headless" || name == "house") return std::string(name);
  return std::nullopt;
}

struct AdsOrder {
  std::optional<bool> canRequestAds;
  std::optional<ConsentAnswer> consent;
  std::optional<LoadAnswer> nextLoad;
  std::optional<ShowEnd> event;
  std::optional<std::string> backend;
};

bool ReadOrder(const json& command, AdsOrder* order, std::string* error) {
  if (command.contains("canRequestAds")) {
    if (!command["canRequestAds"].is_boolean())
      return Fail(error, "field 'canRequestAds' must be true or false");
    order->canRequestAds = command["canRequestAds"].get<bool>();
  }
  return ReadNamed(command, "consent", &ConsentAnswerFromName,
                   "\"granted\", \"updateError\" or \"formError\"", &order->consent, error) &&
         ReadNamed(command, "nextLoad", &LoadAnswerFromName, "\"fill\", \"fail\" or \"noFill\"",
                   &order->nextLoad, error) &&
         ReadNamed(command, "event", &ShowEndFromName, "\"reward\", \"closed\" or \"failed\"",
                   &order->event, error) &&
         ReadNamed(command, "backend", &BackendFromName, "\"headless\" or \"house\"",
                   &order->backend, error);
}

// Whether the event can end what is showing; a fresh service shows nothing.
bool CheckEvent(const AdsOrder& order, std::string* error) {
  if (!order.event) return true;
  // A command that names a backend is judged as if nothing were showing: backend "house" with
  // event "closed" fails here with "no ad is showing", before Replace runs.
  std::optional<AdFormat> showing = order.backend ? std::nullopt : AdService::Get().showing();
  if (!showing) return Fail(error, "no ad is showing");
  if (*order.event == ShowEnd::Reward && *showing != AdFormat::Rewarded)
    return Fail(error, "an interstitial has no reward");
  return true;
}

AdService& Replace(const std::string& backend, Engine& engine) {
  std::unique_ptr<AdBackend> chosen;
  // Any name but "house" gives the headless backend; BackendFromName has already refused names
  // other than these two.
  if (backend == "house") {
    chosen = std::make_unique<HouseAdBackend>(HouseCreatives());
  } else {
    chosen = std::make_unique<HeadlessAdBackend>();
  }
  AdService& service = AdService::Install(std::move(chosen));
  service.AttachTo(engine);
  return service;
}

void Describe(const AdService& service, Answer& answer) {
  Answer loads = Answer::array();
  for (const AdLoadRecord& load : service.loads())
    loads.push_back({{"format", AdFormatName(load.format)},
                     {"adUnit", load.adUnit},
                     {"outcome", load.outcome}});
  answer["loads"] = std::move(loads);
  std::optional<AdFormat> showing = service.showing();
  answer["showing"] = showing ? Answer(AdFormatName(*showing)) : Answer(nullptr);
}

// Every field is checked before anything changes, so a refused command changes nothing.
bool RunAds(Engine& engine, const json& command, Answer& answer, std::string* error) {
  AdsOrder order;
  if (!ReadOrder(command, &order, error) || !CheckEvent(order, error)) return false;
  // The replacement comes first so that the answers below are set on the new service. The event
  // comes after them, so that nextLoad is in place for a load that the ending ad brings about.
  AdService& service = order.backend ? Replace(*order.backend, engine) : AdService::Get();
  if (order.canRequestAds) service.SetCanRequestAds(*order.canRequestAds);
  if (order.consent) service.SetNextConsent(*order.consent);
  if (order.nextLoad) service.SetNextLoad(*order.nextLoad);
  if (order.event && !service.EndShowing(*order.event, error)) return false;
  Describe(service, answer);
  return true;
}

}  // namespace

void AddAdsDriverCommand() {
  Driver::AddCommand("ads", {"canRequestAds", "consent", "nextLoad", "event", "backend"}, &RunAds);
}

}  // namespace cw
