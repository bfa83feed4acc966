#include "packages/track/TrackJson.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <utility>
#include <vector>

#include "packages/track/TrackLimits.h"
#include "platform/base/CountingIterator.h"
#include "platform/base/Limits.h"
#include "platform/scene/FieldJson.h"

namespace cw {

using nlohmann::json;

namespace {

// nlohmann's text carries its own "[json.exception...] parse error at line L, column C: "
// prefix; the error states the place its own way.
std::string Reason(const json::exception& ex) {
  std::string why = ex.what();
  if (auto at = why.find("parse error"); at != std::string::npos) {
    if (auto colon = why.find(": ", at); colon != std::string::npos) return why.substr(colon + 2);
  }
  if (auto bracket = why.find("] "); bracket != std::string::npos) return why.substr(bracket + 2);
  return why;
}

}  // namespace

// Builds the same tree nlohmann's own parser would, recording where values start. Addresses
// are stable once parsing ends: object members live in map nodes, and a list's elements are
// recorded only when the list closes and its storage stops moving.
class TrackSax {
 public:
  TrackSax(TrackJson* doc, const char** cursor) : doc_(doc), cursor_(cursor) {}

  bool null() { return Scalar(json(nullptr)); }
  bool boolean(bool v) { return Scalar(json(v)); }
  bool number_integer(json::number_integer_t v) { return Scalar(json(v)); }
  bool number_unsigned(json::number_unsigned_t v) { return Scalar(json(v)); }
  bool number_float(json::number_float_t v, const json::string_t&) { return Scalar(json(v)); }
  bool string(json::string_t& v) {
    if (v.size() > track_limits::kMaxTextLength)
      return TooLong(Path(true), v, InObject() ? keyAt_ : Read());
    return Scalar(json(std::move(v)));
  }
  bool binary(json::binary_t&) { return Refuse(Read(), "binary values are not JSON text"); }
  bool start_object(std::size_t) { return Open(json::object()); }
  bool start_array(std::size_t) { return Open(json::array()); }
  bool key(json::string_t& k) {
    keyAt_ = KeyStart();
    if (k.size() > track_limits::kMaxTextLength) return TooLong(Path(false), k, keyAt_);
    if (stack_.back().value->contains(k))
      return Refuse(keyAt_, Path(false) + ": the key \"" + k + "\" appears twice");
    key_ = std::move(k);
    return true;
  }
  bool end_object() {
    stack_.pop_back();
    return true;
  }
  bool end_array() {
    Frame& frame = stack_.back();
    auto& items = frame.value->get_ref<json::array_t&>();
    for (auto [index, offset] : frame.elements) doc_->offsets_[&items[index]] = offset;
    stack_.pop_back();
    return true;
  }
  bool parse_error(std::size_t position, const std::string&, const json::exception& ex) {
    if (error_.empty())
      error_ = doc_->WhereByte(ErrorByte(position)) + ": not valid JSON: " + Reason(ex);
    return false;
  }

  const std::string& error() const { return error_; }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  struct Frame {
    json* value;
    std::string name;                                           // "track", a key or "[index]"
    std::vector<std::pair<std::size_t, std::size_t>> elements;  // index, byte
  };

  bool Open(json&& empty) {
    std::size_t at = Read() == 0 ? 0 : Read() - 1;  // the bracket just read
    if (static_cast<int>(stack_.size()) >= track_limits::kMaxDepth)
      return Refuse(at, Path(true) + ": nested deeper than " +
                            std::to_string(track_limits::kMaxDepth) + " levels");
    std::string name = NextName();
    json* made = Put(std::move(empty), at);
    stack_.push_back({made, std::move(name), {}});
    return true;
  }

  bool InObject() const { return !stack_.empty() && stack_.back().value->is_object(); }

  bool Scalar(json&& value) {
    Put(std::move(value), kNone);
    return true;
  }

  json* Put(json&& value, std::size_t at) {
    if (stack_.empty()) {
      doc_->root_ = std::move(value);
      doc_->offsets_[&doc_->root_] = 0;
      return &doc_->root_;
    }
    Frame& top = stack_.back();
    if (top.value->is_object()) {
      json& slot = (*top.value)[key_];
      slot = std::move(value);
      doc_->offsets_[&slot] = keyAt_;
      return &slot;
    }
    auto& items = top.value->get_ref<json::array_t&>();
    items.push_back(std::move(value));
    if (at != kNone) top.elements.emplace_back(items.size() - 1, at);
    return &items.back();
  }

  // The name the next value gets in the path of an error.
  std::string NextName() const {
    if (stack_.empty()) return "track";
    const Frame& top = stack_.back();
    if (top.value->is_object()) return key_;
    return "[" + std::to_string(top.value->size()) + "]";
  }

  // The open object or list ("track", "pickups[0]"), and with `next` the value about to be
  // put in it ("centre[3]", "pickups[0].at").
  std::string Path(bool next) const {
    std::string path;
    for (std::size_t i = 1; i < stack_.size(); ++i) {
      const std::string& name = stack_[i].name;
      if (!path.empty() && name.front() != '[') path += '.';
      path += name;
    }
    if (next && !stack_.empty()) {
      std::string name = NextName();
      if (!path.empty() && name.front() != '[') path += '.';
      path += name;
    }
    // A path as deep as the nesting bound allows would make a line of hundreds of "[0]".
    return path.empty() ? "track" : ShortenForError(path, 2 * limits::kQuotedChars);
  }

  bool TooLong(const std::string& path, const std::string& text, std::size_t at) {
    return Refuse(
        at, path + ": a string of " + std::to_string(text.size()) + " characters, the limit is " +
                std::to_string(track_limits::kMaxTextLength) + " (" + QuoteShort(json(text)) + ")");
  }

  bool Refuse(std::size_t at, const std::string& what) {
    if (error_.empty()) error_ = doc_->WhereByte(at) + ": " + what;
    return false;
  }

  std::size_t Read() const { return static_cast<std::size_t>(*cursor_ - doc_->text_.data()); }

  // The key's opening quote: the parser has just read its closing one.
  std::size_t KeyStart() const {
    const std::string& text = doc_->text_;
    std::size_t p = Read() == 0 ? 0 : Read() - 1;
    while (p > 0) {
      --p;
      if (text[p] == '"' && (p == 0 || text[p - 1] != '\\')) break;
    }
    return p;
  }

  // The parser counts the end of input as one more character; point at the last thing
  // written instead, which is where the author has to look.
  std::size_t ErrorByte(std::size_t position) const {
    const std::string& text = doc_->text_;
    std::size_t at = position == 0 ? 0 : position - 1;
    if (at >= text.size()) {
      at = text.size();
      while (at > 0 && std::isspace(static_cast<unsigned char>(text[at - 1]))) --at;
      if (at > 0) --at;
    }
    return at;
  }

  TrackJson* doc_;
  const char** cursor_;
  std::vector<Frame> stack_;
  std::string key_;
  std::size_t keyAt_ = 0;
  std::string error_;
};

bool TrackJson::Parse(const std::string& text, std::string* error) {
  root_ = json();
  offsets_.clear();
  if (text.size() > track_limits::kMaxFileBytes) {
    *error = "the file is " + std::to_string(text.size()) + " bytes, the limit is " +
             std::to_string(track_limits::kMaxFileBytes);
    return false;
  }
  text_ = text;
  const char* cursor = text_.data();
  TrackSax sax(this, &cursor);
  CountingIterator first(text_.data(), &cursor);
  CountingIterator last(text_.data() + text_.size(), &cursor);
  if (!json::sax_parse(first, last, &sax)) {
    *error = sax.error().empty() ? "not valid JSON" : sax.error();
    root_ = json();
    offsets_.clear();
    return false;
  }
  return true;
}

std::string TrackJson::Where(const json& value) const {
  auto it = offsets_.find(&value);
  return it == offsets_.end() ? std::string() : WhereByte(it->second);
}

std::string TrackJson::WhereByte(std::size_t offset) const {
  offset = std::min(offset, text_.size());
  int line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text_[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  return std::to_string(line) + ":" + std::to_string(offset - lineStart + 1);
}

std::string QuoteShort(const json& value) {
  constexpr std::size_t kShown = 40;
  std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
  if (text.size() <= kShown) return text;
  return text.substr(0, kShown - 3) + "...";
}

}  // namespace cw
