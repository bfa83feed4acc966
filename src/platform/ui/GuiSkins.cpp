/*
 * Turns skin files into GuiSkin objects and keeps them for the whole process. Find resolves a skin
 * asset to a file through the engine's scene loader, then returns the cached skin or reads the
 * file and passes its text to Parse. Parse has a StyleReader lay each style's keys over the
 * defaults. Errors gain their place on the way out, so a message leads from file to style to key.
 * Only skins that parsed are cached, so a faulty file is read again at the next request.
 */
#include "platform/ui/GuiSkins.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/JsonText.h"
#include "platform/core/Engine.h"
#include "platform/render/AssetName.h"
#include "platform/scene/SceneLoader.h"

namespace cw {

namespace {

using json = nlohmann::json;

// In the order of TextAnchor, because Alignment casts the index to the enum: "MiddleCenter" is at
// 4, as in the enum.
const char* const kAlignments[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                   "MiddleLeft", "MiddleCenter", "MiddleRight",
                                   "LowerLeft",  "LowerCenter",  "LowerRight"};

// The mutex guards the map. Callers hold plain pointers to the skins, which stay valid until the
// map is cleared.
struct Cache {
  std::mutex mutex;
  std::map<std::string, std::unique_ptr<GuiSkin>> byFile;
};

Cache& Skins() {
  static Cache cache;
  return cache;
}

// Reads one style's keys over `style`; the first fault stops it.
class StyleReader {
 public:
  StyleReader(const json& in, std::string* error) : in_(in), error_(error) {}

  bool Read(GuiStyle* style) {
    if (!in_.is_object()) return Fail("must be an object");
    static const char* const keys[] = {"name",       "fontSize",         "textColor", "alignment",
                                       "background", "activeBackground", "wordWrap"};
    for (const auto& [key, value] : in_.items()) {
      // Unknown keys must be stopped here, because ReadKey takes whatever it does not recognise
      // for wordWrap; a new key needs an entry in the list and a branch there.
      if (std::find(std::begin(keys), std::end(keys), key) == std::end(keys))
        return Fail("has no key '" + key + "'");
      if (!ReadKey(key, value, style)) {
        *error_ = "'" + key + "' " + *error_;
        return false;
      }
    }
    return true;
  }

 private:
  bool Fail(const std::string& why) {
    *error_ = why;
    return false;
  }
  bool Text(const json& v, std::string* out) {
    if (!v.is_string()) return Fail("must be a string");
    *out = v.get<std::string>();
    return true;
  }
  bool FontSize(const json& v, int* out) {
    // The range is tested as long long before the value is narrowed to int. A number written as
    // 12.0 is refused too, as it is not stored as an integer.
    if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 1000)
      return Fail("must be a whole number of pixels from 0 to 1000");
    *out = v.get<int>();
    return true;
  }
  bool Flag(const json& v, bool* out) {
    if (!v.is_boolean()) return Fail("must be true or false");
    *out = v.get<bool>();
    return true;
  }
  bool Colour(const json& v, Color* out) {
    if (v.is_string()) {
      std::optional<Color> c = ParseColor(v.get<std::string>());
      if (!c) return Fail("is no colour: " + v.dump());
      *out = *c;
      return true;
    }
    // At most four entries get past this check, which keeps the loop below inside channels.
    if (!v.is_array() || v.size() < 3 || v.size() > 4)
      return Fail("must be [r, g, b, a] or a name");
    // Alpha stays 1 when only three channels are given: [1, 0.5, 0] becomes {1, 0.5, 0, 1}.
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (!v[i].is_number() || v[i].get<double>() < 0 || v[i].get<double>() > 1)
        return Fail("channels run from 0 to 1");
      channels[i] = v[i].get<float>();
    }
    *out = Color{channels[0], channels[1], channels[2], channels[3]};
    return true;
  }
  bool Alignment(const json& v, TextAnchor* out) {
    if (v.is_string()) {
      for (int i = 0; i < 9; ++i) {
        if (v.get<std::string>() == kAlignments[i]) {
          *out = static_cast<TextAnchor>(i);
          return true;
        }
      }
    }
    return Fail(
        "must be one of UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, "
        "MiddleRight, LowerLeft, LowerCenter, LowerRight");
  }
  bool Texture(const json& v, Asset* out) {
    const json* id = &v;
    // Both forms are accepted: "texture/panel" and {"asset": "texture/panel"}.
    if (v.is_object() && v.size() == 1 && v.contains("asset")) id = &v["asset"];
    std::string text = id->is_string() ? id->get<std::string>() : std::string();
    // The prefix is 8 characters long, so a text of exactly that size has no name after it.
    if (text.rfind("texture/", 0) != 0 || text.size() == 8)
      return Fail("must be a texture asset, as in \"texture/panel\"");
    *out = Asset{text};
    return true;
  }

  bool ReadKey(const std::string& key, const json& value, GuiStyle* style) {
    if (key == "name") return Text(value, &style->name);
    if (key == "fontSize") return FontSize(value, &style->fontSize);
    if (key == "textColor") return Colour(value, &style->textColor);
    if (key == "alignment") return Alignment(value, &style->alignment);
    if (key == "background") return Texture(value, &style->normalBackground);
    if (key == "activeBackground") return Texture(value, &style->activeBackground);
    return Flag(value, &style->wordWrap);
  }

  const json& in_;
  std::string* error_;
};

// Puts the style's place before the reader's message, as in "customStyles[2]: 'fontSize' must be a
// whole number of pixels from 0 to 1000". After a fault the style may be partly filled.
bool ReadStyle(const json& in, const std::string& where, GuiStyle* style, std::string* error) {
  std::string why;
  if (StyleReader(in, &why).Read(style)) return true;
  *error = where + ": " + why;
  return false;
}

std::string FileOf(const Engine& engine, const Asset& skin, std::string* error) {
  if (skin.kind() != "skin" || skin.name().empty()) {
    *error = "'" + skin.id + "' is no skin asset (skin/<Name>)";
    return {};
  }
  // A scene source of another type gives a null loader, which is reported like a file that was not
  // found.
  const auto* loader = dynamic_cast<const SceneLoader*>(engine.sceneSource());
  std::string file = loader ? loader->FileFor("skins", skin.name()) : std::string();
  if (file.empty()) *error = "no skin file for '" + skin.id + "' (skins/" + skin.name() + ".json)";
  return file;
}

}  // namespace

bool GuiSkins::Parse(const std::string& text, GuiSkin* out, std::string* error) {
  json in;
  if (JsonText::Result read = JsonText::Parse(text, &in); !read.ok()) {
    *error = "the skin cannot be read: " + read.Why();
    return false;
  }
  if (!in.is_object()) {
    *error = "a skin is a JSON object";
    return false;
  }
  // Filled apart from `out` and moved there only at the end, so a fault halfway leaves the
  // caller's skin whole. Styles and keys the file omits keep the defaults set here.
  GuiSkin skin;
  for (const auto& [key, value] : in.items()) {
    GuiStyle* builtIn = key == "label"    ? &skin.label
                        : key == "button" ? &skin.button
                        : key == "box"    ? &skin.box
                                          : nullptr;
    if (builtIn) {
      if (!ReadStyle(value, key, builtIn, error)) return false;
    } else if (key == "customStyles") {
      if (!value.is_array()) {
        *error = "customStyles must be a list of styles";
        return false;
      }
      for (std::size_t i = 0; i < value.size(); ++i) {
        GuiStyle style;
        if (!ReadStyle(value[i], "customStyles[" + std::to_string(i) + "]", &style, error))
          return false;
        skin.customStyles.push_back(std::move(style));
      }
    } else {
      *error = "a skin has no key '" + key + "'";
      return false;
    }
  }
  *out = std::move(skin);
  return true;
}

// `error` may be null here, unlike in Parse, so messages are gathered in `why` first.
const GuiSkin* GuiSkins::Find(const Engine& engine, const Asset& skin, std::string* error) {
  std::string why;
  std::string file = FileOf(engine, skin, &why);
  if (file.empty()) {
    if (error) *error = why;
    return nullptr;
  }
  Cache& cache = Skins();
  // Held through reading and parsing as well, so two threads asking for the same new file cannot
  // both load it.
  std::lock_guard<std::mutex> lock(cache.mutex);
  if (auto it = cache.byFile.find(file); it != cache.byFile.end()) return it->second.get();
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  auto parsed = std::make_unique<GuiSkin>();
  // When the stream failed, Parse is not run and `why` is still empty, which selects "cannot be
  // read" below.
  if (!in || !Parse(text.str(), parsed.get(), &why)) {
    if (error) *error = file + ": " + (why.empty() ? std::string("cannot be read") : why);
    return nullptr;
  }
  return cache.byFile.emplace(file, std::move(parsed)).first->second.get();
}

// Destroys the skins, so pointers that Find returned earlier must not be used afterwards.
void GuiSkins::Forget() {
  Cache& cache = Skins();
  std::lock_guard<std::mutex> lock(cache.mutex);
  cache.byFile.clear();
}

}  // namespace cw
