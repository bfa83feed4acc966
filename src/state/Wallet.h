#pragma once

#include <cstdint>
#include <string>

namespace cw {

// The game's money arithmetic. The saved game may hold any number (an old or hand-edited
// file, another program's writes), so every stored balance, total or price that is spent or
// added goes through here: sums and differences are held at the ends of the 32-bit range
// instead of wrapping round, and a price the game could never ask is refused.
class Wallet {
 public:
  // a + b and a - b, held at the int32 limits instead of overflowing.
  static std::int32_t Add(std::int64_t a, std::int64_t b);
  static std::int32_t Subtract(std::int64_t a, std::int64_t b);
  // Adds `amount` to the stored integer `key` and stores the sum; a sum held at a limit is
  // logged, so the credits or points the player did not get are on record.
  static std::int32_t AddTo(const std::string& key, std::int32_t amount);
  // Whether `price` may be charged: a price below zero would pay the player for buying, so it
  // is refused with an error line naming `what`, and nothing is sold.
  static bool Chargeable(const std::string& what, std::int64_t price);
  // A price read back from the stored `key`. The game only ever writes first, first + step,
  // ... first + step * steps there; any other value is refused with an error line, and
  // `own` (the price the game would have stored by now) is stored and returned instead.
  static std::int32_t StoredPrice(const std::string& key, std::int32_t first, std::int32_t step,
                                  std::int32_t steps, std::int32_t own);
};

}  // namespace cw
