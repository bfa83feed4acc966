/*
 * Turns the ad enums into their names and, for the answers and endings, names back into values.
 * Each reverse lookup hands FromName a list of values and the matching name function, so a
 * spelling stands in one place. A new value needs both a case and an entry in its list, or it
 * cannot be read back.
 */
#include "packages/ads/AdTypes.h"

namespace cw {

namespace {

// Compares whole names, case included: "noFill" gives LoadAnswer::NoFill, while "nofill" or an
// empty name gives nullopt.
template <class E, std::size_t N>
std::optional<E> FromName(std::string_view name, const E (&all)[N], const char* (*nameOf)(E)) {
  for (E e : all)
    if (name == nameOf(e)) return e;
  return std::nullopt;
}

}  // namespace

const char* AdFormatName(AdFormat format) {
  return format == AdFormat::Rewarded ? "rewarded" : "interstitial";
}

std::string AdError::ToString() const {
  return "Code: " + std::to_string(code) + ", Message: " + message;
}

const char* ConsentAnswerName(ConsentAnswer answer) {
  switch (answer) {
    case ConsentAnswer::Granted:
      return "granted";
    case ConsentAnswer::UpdateError:
      return "updateError";
    case ConsentAnswer::FormError:
      return "formError";
  }
  // Reached only by a value outside the listed ones, such as a cast integer.
  return "granted";
}

const char* LoadAnswerName(LoadAnswer answer) {
  switch (answer) {
    case LoadAnswer::Fill:
      return "fill";
    case LoadAnswer::Fail:
      return "fail";
    case LoadAnswer::NoFill:
      return "noFill";
  }
  return "fill";
}

const char* ShowEndName(ShowEnd end) {
  switch (end) {
    case ShowEnd::Reward:
      return "reward";
    case ShowEnd::Closed:
      return "closed";
    case ShowEnd::Failed:
      return "failed";
  }
  return "closed";
}

std::optional<ConsentAnswer> ConsentAnswerFromName(std::string_view name) {
  static const ConsentAnswer all[] = {ConsentAnswer::Granted, ConsentAnswer::UpdateError,
                                      ConsentAnswer::FormError};
  return FromName(name, all, &ConsentAnswerName);
}

std::optional<LoadAnswer> LoadAnswerFromName(std::string_view name) {
  static const LoadAnswer all[] = {LoadAnswer::Fill, LoadAnswer::Fail, LoadAnswer::NoFill};
  return FromName(name, all, &LoadAnswerName);
}

std::optional<ShowEnd> ShowEndFromName(std::string_view name) {
  static const ShowEnd all[] = {ShowEnd::Reward, ShowEnd::Closed, ShowEnd::Failed};
  return FromName(name, all, &ShowEndName);
}

}  // namespace cw
