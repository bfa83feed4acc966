/*
 * Does saturating int32 arithmetic on stored money and checks stored prices. Sums are formed in 64
 * bits and cut to range by one helper; the methods that take a key read and write the settings
 * store themselves and log when a value was held or replaced.
 */
#include "state/Wallet.h"

#include <limits>

#include "platform/base/Log.h"
#include "platform/store/SettingsStore.h"

namespace cw {

namespace {

std::int32_t Held(std::int64_t value) {
  if (value > std::numeric_limits<std::int32_t>::max())
    return std::numeric_limits<std::int32_t>::max();
  if (value < std::numeric_limits<std::int32_t>::min())
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

}  // namespace

// Each argument is held to the int32 range first, so the 64-bit sum or difference is exact
// before it is held in turn.
std::int32_t Wallet::Add(std::int64_t a, std::int64_t b) {
  return Held(Held(a) + static_cast<std::int64_t>(Held(b)));
}

std::int32_t Wallet::Subtract(std::int64_t a, std::int64_t b) {
  return Held(Held(a) - static_cast<std::int64_t>(Held(b)));
}

std::int32_t Wallet::AddTo(const std::string& key, std::int32_t amount) {
  const std::int32_t before = Prefs::GetInt(key);
  const std::int32_t after = Add(before, amount);
  // Adding 10 to a stored 2147483640 gives 2147483650 here against a held 2147483647, so the two
  // differ and the warning is written.
  if (static_cast<std::int64_t>(after) != static_cast<std::int64_t>(before) + amount)
    Log::Warning(key + " held at " + std::to_string(after) + ": adding " + std::to_string(amount) +
                 " to " + std::to_string(before) + " would pass the end of its range");
  Prefs::SetInt(key, after);
  return after;
}

bool Wallet::Chargeable(const std::string& what, std::int64_t price) {
  if (price >= 0) return true;
  Log::Error(what + ": the price " + std::to_string(price) +
             " is below zero and is refused; nothing is sold");
  return false;
}

std::int32_t Wallet::StoredPrice(const std::string& key, std::int32_t first, std::int32_t step,
                                 std::int32_t steps, std::int32_t own) {
  const std::int64_t stored = Prefs::GetInt(key);
  const std::int64_t over = stored - first;
  // With first 100, step 50 and steps 3, the accepted values are 100, 150, 200 and 250; 120 leaves
  // a remainder and 300 lies past the last step. Testing step > 0 first keeps % from dividing by
  // zero, and without a positive step only first itself passes.
  const bool written =
      step > 0 ? over >= 0 && over % step == 0 && over <= static_cast<std::int64_t>(step) * steps
               : over == 0;
  if (written) return static_cast<std::int32_t>(stored);
  Log::Error(key + " holds " + std::to_string(stored) +
             ", a price the game never asks; it is refused and " + std::to_string(own) + " stands");
  Prefs::SetInt(key, own);
  return own;
}

}  // namespace cw
