#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cw {

// The rewarded ad unit the service publishes as a sample, for builds under test.
inline constexpr const char* kSampleRewardedAdUnit = "sample-rewarded-test-unit";

// The two full-screen formats the service serves.
enum class AdFormat { Interstitial, Rewarded };

// "interstitial", "rewarded": the names the driver and the load record use.
const char* AdFormatName(AdFormat format);

// Error codes, numbered as ad networks number them.
enum AdErrorCode : int {
  kAdErrorInternal = 0,
  kAdErrorInvalidRequest = 1,
  kAdErrorNetwork = 2,
  kAdErrorNoFill = 3,
  kAdErrorAlreadyShown = 4,
  kAdErrorNotReady = 5,
};

// What went wrong with a consent step, a load or a show.
struct AdError {
  int code = kAdErrorInternal;
  std::string message;
  // The text for the log: "Code: 3, Message: No ad to show."
  std::string ToString() const;
};

// What an impression earned, reported by the paid event.
struct AdValue {
  std::int64_t valueMicros = 0;
  std::string currencyCode = "USD";
};

// What a rewarded ad gives when it was watched to the end.
struct Reward {
  std::string type = "reward";
  double amount = 1.0;
};

// The parameters of a consent-information update.
struct ConsentRequest {
  bool tagForUnderAgeOfConsent = false;
};

// How the next consent step ends: granted, or an error in the update or in the form after it.
enum class ConsentAnswer { Granted, UpdateError, FormError };
// How the next load ends: an ad, a failed request, or no ad to give.
enum class LoadAnswer { Fill, Fail, NoFill };
// How the showing ad ends: watched to the reward (rewarded only; then closed), closed, failed.
enum class ShowEnd { Reward, Closed, Failed };

// Names as the driver writes them: "granted", "updateError", "formError"; "fill", "fail",
// "noFill"; "reward", "closed", "failed".
const char* ConsentAnswerName(ConsentAnswer answer);
const char* LoadAnswerName(LoadAnswer answer);
const char* ShowEndName(ShowEnd end);
std::optional<ConsentAnswer> ConsentAnswerFromName(std::string_view name);
std::optional<LoadAnswer> LoadAnswerFromName(std::string_view name);
std::optional<ShowEnd> ShowEndFromName(std::string_view name);

// One load as it was asked for, and how the service answered it: "fill", "fail", "noFill", or
// "refused" when ads could not be requested.
struct AdLoadRecord {
  AdFormat format = AdFormat::Interstitial;
  std::string adUnit;
  std::string outcome;
};

}  // namespace cw
