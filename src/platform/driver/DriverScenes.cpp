#include "platform/driver/DriverImpl.h"

namespace cw {

bool Driver::Impl::Load(Fields& f, Answer&) {
  std::string scene;
  if (!f.Get("scene", &scene)) return false;
  std::string why;
  if (!engine.LoadSceneNow(scene, &why)) return Fail(why);
  RunFrames(1);
  return true;
}

bool Driver::Impl::Scene(Fields&, Answer& a) {
  a["value"] = engine.sceneName();
  return true;
}

bool Driver::Impl::Step(Fields& f, Answer& a) {
  int frames = 1;
  if (!f.Optional("frames", &frames)) return false;
  if (frames > Budget())
    return Fail("field 'frames' must be at most " + std::to_string(Budget()) + ", not " +
                std::to_string(frames));
  a["frames"] = RunFrames(frames);
  return true;
}

bool Driver::Impl::Advance(Fields& f, Answer& a) {
  double seconds = 0;
  if (!f.Get("seconds", &seconds)) return false;
  if (seconds > 0 && engine.timeScale() == 0)
    return Fail("the time scale is 0, so no game time passes");
  // A slow clock makes a short advance a long run of frames; one over the budget is refused
  // before it starts, and one whose clock the game slows halfway stops at the budget.
  const double needed = seconds / (engine.options().frameTime * engine.timeScale());
  if (seconds > 0 && needed > Budget())
    return Fail("advancing " + Answer(seconds).dump() + " s at time scale " +
                Number(engine.timeScale()).dump() + " takes more than " + std::to_string(Budget()) +
                " frames");
  double end = engine.time() + seconds;
  // A game that stops its clock halfway (a pause menu) would hold this loop for ever.
  const int stallLimit = FramesFor(kDefaultTimeout);
  int ran = 0, stalled = 0;
  while (engine.time() + 1e-9 < end && !Halted()) {
    if (ran >= Budget())
      return Fail("the game's clock did not pass " + Answer(seconds).dump() + " s in " +
                  std::to_string(ran) + " frames");
    RunFrame();
    ++ran;
    stalled = engine.timeScale() == 0 ? stalled + 1 : 0;
    if (stalled >= stallLimit)
      return Fail("the game's clock stood still (time scale 0) for " + std::to_string(stalled) +
                  " frames");
  }
  // Cut short, the frames that ran are not what was asked for: the caller must not go on as
  // if the time had passed.
  if (engine.time() + 1e-9 < end)
    return Fail(std::string(StopRaised() ? "told to stop" : "the game quit") + " after " +
                std::to_string(ran) + " frames, before " + Answer(seconds).dump() +
                " s of game time had passed");
  a["frames"] = ran;
  return true;
}

bool Driver::Impl::Until(Fields& f, Answer& a) {
  double timeout = kDefaultTimeout;
  if (!f.Optional("timeout", &timeout)) return false;

  std::function<bool()> holds;
  std::function<std::string()> state;  // for the time-out error
  std::string awaited;
  if (f.Has("scene")) {
    if (f.Has("path")) return Fail("until takes either 'scene' or 'path', not both");
    std::string scene;
    if (!f.Get("scene", &scene)) return false;
    awaited = "scene " + Quoted(scene);
    holds = [this, scene] { return engine.sceneName() == scene; };
    state = [this] { return "the scene is " + Quoted(engine.sceneName()); };
  } else {
    std::string path;
    if (!f.Get("path", &path)) return false;
    if (f.Has("active")) {
      bool active = false;
      if (!f.Get("active", &active)) return false;
      awaited = Quoted(path) + (active ? " active" : " inactive");
      // A missing object counts as inactive, so a script can wait for one to be destroyed.
      holds = [this, path, active] {
        GameObject* o = engine.FindPath(path);
        return (o && o->activeInHierarchy()) == active;
      };
      state = [this, path] {
        GameObject* o = engine.FindPath(path);
        return !o                       ? "there is no such object"
               : o->activeInHierarchy() ? "it is active"
                                        : "it is inactive";
      };
    } else {
      std::string type, name;
      if (!f.Get("component", &type) || !f.Get("field", &name) || !f.Require("equals"))
        return false;
      const FieldInfo* field = DescribeField(type, name, &error);
      if (!field) return false;
      json equals = f.Raw("equals");
      awaited = Quoted(path) + " " + type + "." + name + " == " + Shown(equals);
      // The object and its component are looked up again each frame: a scene load may
      // bring them, or replace them.
      auto read = [this, path, type, field](json* value) {
        GameObject* o = engine.FindPath(path);
        void* owner = o ? OwnerOn(*o, type) : nullptr;
        if (owner) *value = FieldToJson(*field, owner);
        return owner != nullptr;
      };
      holds = [read, equals] {
        json value;
        return read(&value) && value == equals;
      };
      state = [read] {
        json value;
        return read(&value) ? "it is " + Shown(value) : std::string("there is no such field");
      };
    }
  }

  const int limit = std::min(FramesFor(timeout), Budget());
  int ran = 0;
  bool met = holds();
  while (!met && ran < limit && !Halted()) {
    RunFrame();
    ++ran;
    met = holds();
  }
  if (met) {
    a["frames"] = ran;
    return true;
  }
  if (Halted()) return Fail("the game quit while waiting for " + awaited + " (" + state() + ")");
  std::string seconds = Answer(timeout).dump();
  return Fail("timed out after " + seconds + " s waiting for " + awaited + " (" + state() + ")");
}

bool Driver::Impl::TimeScale(Fields& f, Answer& a) {
  if (f.Has("value")) {
    double scale = 0;
    if (!f.Get("value", &scale)) return false;
    engine.SetTimeScale(static_cast<float>(scale));
  }
  a["value"] = Number(engine.timeScale());
  return true;
}

bool Driver::Impl::Screen(Fields& f, Answer& a) {
  int width = engine.screenWidth(), height = engine.screenHeight();
  if (!f.Optional("width", &width) || !f.Optional("height", &height)) return false;
  if (width < 1 || width > kMaxScreenSide || height < 1 || height > kMaxScreenSide)
    return Fail("the screen size must be from 1 to " + std::to_string(kMaxScreenSide) +
                " pixels a side");
  if (width != engine.screenWidth() || height != engine.screenHeight())
    engine.SetScreenSize(width, height);
  a["width"] = engine.screenWidth();
  a["height"] = engine.screenHeight();
  return true;
}

}  // namespace cw
