/*
 * Reports what the game shows and plays (log lines, GUI draws, audio sources, a screenshot), and
 * also holds quitting and the commands added by higher layers. Log and audio reads are
 * incremental: the log's position travels with the caller, while one-shot positions stay in the
 * driver.
 */
#include "platform/driver/DriverImpl.h"

namespace cw {

bool Driver::Impl::LogLines(Fields& f, Answer& a) {
  int since = 0;
  if (!f.Optional("since", &since)) return false;
  // Must come before the cast below, which would turn -1 into a huge unsigned position.
  if (since < 0) return Fail("field 'since' must not be negative");
  std::size_t next = 0;
  Answer lines = Answer::array();
  for (const LogLine& line : Log::Since(static_cast<std::size_t>(since), &next))
    lines.push_back(std::string(LogPrefix(line.level)) + " " + line.text);
  a["lines"] = std::move(lines);
  // The caller passes this back as 'since' to carry on from where this read ended.
  a["next"] = next;
  return true;
}

bool Driver::Impl::GuiPass(Fields&, Answer& a) {
  Answer draws = Answer::array();
  for (const GuiDraw& d : engine.gui().lastPass()) {
    Answer draw;
    draw["kind"] = DrawKindName(d.kind);
    draw["rect"] = RectJson(d.rect);
    draw["screenRect"] = RectJson(d.screenRect);
    draw["depth"] = d.depth;
    draw["color"] = ColorJson(d.color);
    draw["text"] = d.text;
    draw["texture"] = AssetJson(d.texture);
    draw["pressed"] = d.pressed;
    draws.push_back(std::move(draw));
  }
  a["draws"] = std::move(draws);
  return true;
}

bool Driver::Impl::Audio(Fields& f, Answer& a) {
  GameObject* object = ObjectAt(f);
  if (!object) return false;
  std::vector<AudioSource*> sources = object->GetComponents<AudioSource>();
  if (sources.empty()) return Fail(Quoted(object->path()) + " has no AudioSource");
  Answer list = Answer::array();
  for (AudioSource* s : sources) {
    Answer shots = Answer::array();
    // A source not seen before starts with cursor 0. Passing the cursor's address lets the read
    // move it on, so a second "audio" command lists only newer one-shots.
    for (const OneShot& shot : s->OneShotsSince(&oneShotCursors[s]))
      shots.push_back({{"clip", AssetJson(shot.clip)}, {"volumeScale", Number(shot.volumeScale)}});
    Answer source;
    source["playing"] = s->isPlaying();
    source["clip"] = AssetJson(s->clip);
    source["volume"] = Number(s->volume);
    source["pitch"] = Number(s->pitch);
    source["mute"] = s->mute;
    source["group"] = s->group;
    source["audible"] = Number(s->audibleVolume());
    source["paused"] = s->isPaused();
    source["oneShots"] = std::move(shots);
    list.push_back(std::move(source));
  }
  a["sources"] = std::move(list);
  a["globalPause"] = AudioSource::globalPaused();
  return true;
}

bool Driver::Impl::Screenshot(Fields& f, Answer&) {
  std::string file;
  if (!f.Get("file", &file)) return false;
  // Only a driver given a presenter can take a picture.
  if (!settings.presenter) return Fail("screenshot needs the window mode");
  std::string why;
  if (!settings.presenter->Screenshot(file, &why))
    return Fail(why.empty() ? "the screenshot could not be written" : why);
  return true;
}

bool Driver::Impl::Quit(Fields&, Answer&) {
  // Only raises the flag; no frame or engine call happens here.
  quit = true;
  return true;
}

Answer Driver::Impl::RunAdded(const std::string& name, const json& command) {
  // This is a copy, taken under the lock and used after it is released, so a handler may itself
  // look up or add commands without a deadlock.
  std::optional<AddedCommand> added = FindAddedCommand(name);
  if (!added) return Error("unknown command " + Quoted(name));
  for (const auto& [key, value] : command.items()) {
    if (key == "cmd") continue;
    if (std::find(added->fields.begin(), added->fields.end(), key) == added->fields.end())
      return Error(name + " has no field " + Quoted(key));
  }
  Answer answer;
  // Set first to lead the line; if the handler fails, this answer is dropped whole and an error
  // goes out instead.
  answer["ok"] = true;
  try {
    if (!added->handler(engine, command, answer, &error)) return Error(error);
  } catch (const std::exception& e) {
    // A throwing handler costs only its own command, which is answered with an error.
    return Error(name + " failed: " + e.what());
  }
  return answer;
}

}  // namespace cw
