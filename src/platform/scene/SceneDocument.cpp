#include "platform/scene/SceneDocument.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/base/CountingIterator.h"
#include "platform/base/Limits.h"
#include "platform/scene/FieldJson.h"

namespace cw {

using nlohmann::json;

namespace {

std::string Quoted(const std::string& s) {
  return "\"" + ShortenForError(s) + "\"";
}

std::string Count(std::size_t n) {
  return std::to_string(n);
}

// Builds the same tree nlohmann's own parser would, recording lines on the way. Addresses are
// stable once parsing ends: object members live in map nodes, and an array's elements are
// recorded only when the array closes and its storage stops moving.
class LineSax {
 public:
  LineSax(const std::string& text, const char** cursor, SceneDocument* doc)
      : text_(text), cursor_(cursor), doc_(doc) {}

  bool null() { return Scalar(json(nullptr)); }
  bool boolean(bool v) { return Scalar(json(v)); }
  bool number_integer(json::number_integer_t v) { return Scalar(json(v)); }
  bool number_unsigned(json::number_unsigned_t v) { return Scalar(json(v)); }
  bool number_float(json::number_float_t v, const json::string_t& text) {
    // The parser refuses what overflows a double; this is the guard should one slip through.
    if (!std::isfinite(v)) return Refuse("number out of range: " + ShortenForError(text));
    return Scalar(json(v));
  }
  bool string(json::string_t& v) { return LongString(v) && Scalar(json(std::move(v))); }
  bool binary(json::binary_t&) { return false; }
  bool start_object(std::size_t) { return Deeper() && Open(json::object()); }
  bool key(json::string_t& k) {
    keyLine_ = LineNow();
    if (!LongString(k)) return false;
    const json& object = *stack_.back().value;
    // A repeated key silently drops the first value; in a hand-edited file it is a mistake.
    if (object.contains(k)) {
      duplicate_ = k;
      return false;
    }
    if (object.size() >= limits::kListLength)
      return Refuse("more than " + Count(limits::kListLength) + " keys in one object, the limit");
    key_ = std::move(k);
    return true;
  }
  bool end_object() {
    stack_.pop_back();
    return true;
  }
  bool start_array(std::size_t) { return Deeper() && Open(json::array()); }
  bool end_array() {
    Frame& frame = stack_.back();
    auto& items = frame.value->get_ref<json::array_t&>();
    for (auto [index, line] : frame.elements) doc_->lines[&items[index]] = line;
    stack_.pop_back();
    return true;
  }
  bool parse_error(std::size_t position, const std::string&, const json::exception& ex) {
    errorPosition_ = position;
    errorText_ = ex.what();
    return false;
  }

  // The one-line description of why parsing stopped, with its line and column.
  std::string Error() const {
    std::string object = OpenObjectPath();
    std::string where =
        object.empty() ? ""
                       : "object \"" + ShortenForError(object, 4 * limits::kQuotedChars) + "\": ";
    if (!duplicate_.empty()) {
      return doc_->file + ":" + std::to_string(keyLine_) + ": " + where + "field " +
             Quoted(duplicate_) + ": the key appears twice in one object";
    }
    if (!refused_.empty()) return doc_->file + ":" + Position(refusedAt_) + ": " + where + refused_;
    return doc_->file + ":" + Position(ErrorOffset()) + ": " + where +
           "invalid JSON: " + ParseWhy();
  }

 private:
  // What an array is in the file's own shape: the file's "objects" or an object's
  // "children" (both lists of objects), an object's "components", or any other list.
  enum class List { Other, Objects, Components };

  struct Frame {
    json* value;
    std::string key;  // the member this container is the value of; empty in an array
    std::vector<std::pair<std::size_t, int>> elements;
    List list = List::Other;
  };

  bool Open(json&& empty) {
    if (!Room()) return false;
    bool inObject = !stack_.empty() && stack_.back().value->is_object();
    json* made = Put(std::move(empty), true);
    stack_.push_back({made, inObject ? key_ : std::string(), {}});
    if (made->is_array()) stack_.back().list = KindOf(stack_.size() - 1);
    return true;
  }

  List KindOf(std::size_t array) const {
    const std::string& key = stack_[array].key;
    if (array == 1 && key == "objects") return List::Objects;
    // stack_[array - 1] holds the key; it is an object of the scene when the list around it
    // is a list of objects.
    if (array < 2 || stack_[array - 2].list != List::Objects) return List::Other;
    if (key == "children") return List::Objects;
    return key == "components" ? List::Components : List::Other;
  }

  bool Scalar(json&& value) {
    if (!Room()) return false;
    Put(std::move(value), false);
    return true;
  }

  // Stops the parse at what the loader will not take; the tree built so far stays within the
  // limits, so nothing afterwards walks deep or long.
  bool Refuse(std::string why) {
    refused_ = std::move(why);
    std::size_t read = static_cast<std::size_t>(*cursor_ - text_.data());
    refusedAt_ = read == 0 ? 0 : read - 1;
    return false;
  }

  bool Deeper() {
    if (static_cast<int>(stack_.size()) < limits::kJsonDepth) return true;
    return Refuse("arrays and objects nest deeper than " + Count(limits::kJsonDepth) + " levels");
  }

  bool LongString(const json::string_t& s) {
    if (s.size() <= limits::kStringBytes) return true;
    return Refuse("a string of " + Count(s.size()) + " bytes, more than the limit of " +
                  Count(limits::kStringBytes));
  }

  // One more item fits the array being read. The file's objects and components are counted
  // as they are read, so an oversized file is refused before anything is built from it.
  bool Room() {
    if (stack_.empty() || !stack_.back().value->is_array()) return true;
    switch (stack_.back().list) {
      case List::Objects:
        if (++objects_ > limits::kObjectsPerScene)
          return Refuse("more than " + Count(limits::kObjectsPerScene) +
                        " objects in one file, the limit");
        return true;
      case List::Components:
        if (stack_.back().value->size() >= limits::kComponentsPerObject)
          return Refuse("more than " + Count(limits::kComponentsPerObject) +
                        " components on one object, the limit");
        if (++components_ > limits::kComponentsPerScene)
          return Refuse("more than " + Count(limits::kComponentsPerScene) +
                        " components in one file, the limit");
        return true;
      case List::Other:
        break;
    }
    if (stack_.back().value->size() < limits::kListLength) return true;
    return Refuse("more than " + Count(limits::kListLength) + " items in one array, the limit");
  }

  // The scene object the parser was inside when it stopped, from the names read so far, so
  // that a syntax error names an object as every other error does.
  std::string OpenObjectPath() const {
    std::string path;
    for (std::size_t i = 1; i < stack_.size(); ++i) {
      const Frame& list = stack_[i - 1];
      if (!stack_[i].value->is_object() || (list.key != "objects" && list.key != "children"))
        continue;
      const json& entry = *stack_[i].value;
      auto name = entry.find("name");
      std::string part = name != entry.end() && name->is_string()
                             ? name->get<std::string>()
                             : "<object " + std::to_string(list.value->size() - 1) + ">";
      path += (path.empty() ? "" : "/") + part;
    }
    return path;
  }

  // The line of the character read last; reading only moves forward, so counting resumes
  // where it stopped.
  int LineNow() {
    std::size_t end = static_cast<std::size_t>(*cursor_ - text_.data());
    std::size_t last = end == 0 ? 0 : end - 1;
    while (scanned_ < last) {
      if (text_[scanned_] == '\n') ++line_;
      ++scanned_;
    }
    return line_;
  }

  std::size_t ErrorOffset() const {
    // The parser counts the end of input as one more character; point at the last thing
    // written instead, which is where the author has to look.
    std::size_t at = errorPosition_ == 0 ? 0 : errorPosition_ - 1;
    if (at >= text_.size()) {
      at = text_.size();
      while (at > 0 && std::isspace(static_cast<unsigned char>(text_[at - 1]))) --at;
      if (at > 0) --at;
    }
    return at;
  }

  // "line:column" of a byte of the text; the column counts characters, not bytes.
  std::string Position(std::size_t at) const {
    at = std::min(at, text_.size());
    int line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < at; ++i) {
      if (text_[i] == '\n') {
        ++line;
        lineStart = i + 1;
      }
    }
    std::size_t column = 1;
    for (std::size_t i = lineStart; i < at; ++i)
      if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80) ++column;
    return std::to_string(line) + ":" + std::to_string(column);
  }

  // nlohmann's text without its "[json.exception...] parse error at line L, column C: " prefix
  // (the loader states the place its own way), and with what it last read shortened.
  std::string ParseWhy() const {
    std::string why = errorText_;
    if (auto bracket = why.find("] ");
        why.rfind("[json.exception", 0) == 0 && bracket != std::string::npos)
      why = why.substr(bracket + 2);
    if (why.rfind("parse error", 0) == 0) {
      if (auto colon = why.find(": "); colon != std::string::npos) why = why.substr(colon + 2);
    }
    if (why.rfind("number overflow parsing '", 0) == 0) {
      std::string number = why.substr(25, why.size() - 26);
      return "number out of range: " + ShortenForError(number) +
             " (beyond the largest number a double holds, about 1.8e308)";
    }
    const std::string lastRead = "; last read: '";
    if (auto at = why.find(lastRead); at != std::string::npos) {
      std::string token = why.substr(at + lastRead.size());
      if (!token.empty() && token.back() == '\'') token.pop_back();
      why = why.substr(0, at) + lastRead + ShortenForError(token) + "'";
    }
    if (NotANumber()) why += " (JSON has no NaN or Infinity: write a finite number)";
    return why;
  }

  // The parser stopped at a NaN or an Infinity, however spelt.
  bool NotANumber() const {
    std::size_t at = errorPosition_ == 0 ? 0 : errorPosition_ - 1;
    if (at >= text_.size()) return false;
    auto letter = [&](std::size_t i) { return std::isalpha(static_cast<unsigned char>(text_[i])); };
    while (at > 0 && letter(at - 1)) --at;
    std::string word;
    for (std::size_t i = at; i < text_.size() && word.size() < 3 && letter(i); ++i)
      word += static_cast<char>(std::tolower(static_cast<unsigned char>(text_[i])));
    return word == "nan" || word == "inf";
  }

  json* Put(json&& value, bool container) {
    if (stack_.empty()) {
      doc_->root = std::move(value);
      doc_->lines[&doc_->root] = LineNow();
      return &doc_->root;
    }
    Frame& top = stack_.back();
    if (top.value->is_object()) {
      json& slot = (*top.value)[key_];
      slot = std::move(value);
      doc_->lines[&slot] = keyLine_;
      return &slot;
    }
    auto& items = top.value->get_ref<json::array_t&>();
    items.push_back(std::move(value));
    if (container) top.elements.emplace_back(items.size() - 1, LineNow());
    return &items.back();
  }

  const std::string& text_;
  const char** cursor_;
  SceneDocument* doc_;
  std::vector<Frame> stack_;
  std::string key_;
  int keyLine_ = 1;
  std::string duplicate_;
  std::size_t scanned_ = 0;
  int line_ = 1;
  std::size_t errorPosition_ = 0;
  std::string errorText_;
  std::string refused_;
  std::size_t refusedAt_ = 0;
  std::size_t objects_ = 0;
  std::size_t components_ = 0;
};

}  // namespace

bool ParseSceneDocument(const std::string& text, SceneDocument* doc, std::string* error) {
  if (text.size() > limits::kFileBytes) {
    *error = doc->file + ": " + Count(text.size()) + " bytes, more than the limit of " +
             Count(limits::kFileBytes) + " for one file";
    return false;
  }
  const char* cursor = text.data();
  // Roughly one recorded value per short line of a typical file; saves the rehashing.
  doc->lines.reserve(text.size() / 32);
  LineSax sax(text, &cursor, doc);
  CountingIterator first(text.data(), &cursor);
  CountingIterator last(text.data() + text.size(), &cursor);
  if (!json::sax_parse(first, last, &sax)) {
    *error = sax.Error();
    return false;
  }
  return true;
}

bool ReadSceneFile(const std::string& path, std::string* text, std::string* why) {
  std::error_code ec;
  std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (!ec && size > limits::kFileBytes) {
    *why = Count(size) + " bytes, more than the limit of " + Count(limits::kFileBytes) +
           " for one file";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buffer;
  if (in) buffer << in.rdbuf();
  if (!in || in.bad()) {
    *why = "cannot be read";
    return false;
  }
  *text = std::move(buffer).str();
  return true;
}

}  // namespace cw
