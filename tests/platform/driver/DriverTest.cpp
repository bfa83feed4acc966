// One file: the driver's commands against one small engine, a table of cases each.
#include "platform/driver/Driver.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/Log.h"
#include "platform/components/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineComponents.h"
#include "platform/core/EngineMessages.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticFields.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiInput.h"

#include "support/TempFolder.h"

namespace cw {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Inside DriverProbe the methods of the same names hide these constants, which is why Reflect
// writes cw::Add, cw::Honk and cw::Leave. Add carries an int and the other two carry nothing; the
// send cases below rely on that difference.
constexpr MessageName<int> Add{"Add"};
constexpr MessageName<void> Honk{"Honk"};
constexpr MessageName<void> Leave{"Leave"};

// Counts what reaches it: clicks (a click may cost money, as a shop's buy button does),
// integer messages, and a few fields of each kind for get and set.
class DriverProbe : public Component {
 public:
  int clicks = 0;
  int price = 0;
  int received = 0;
  float speed = 0.25f;
  GameObject* target = nullptr;
  Label* label = nullptr;

  // A price of 0 leaves the settings store alone, so a probe can count clicks without creating the
  // Money key. There is no check of the balance: the amount may go below zero.
  void OnClick() {
    ++clicks;
    if (price) Prefs::SetInt("Money", Prefs::GetInt("Money") - price);
  }
  void Add(int amount) { received += amount; }
  // Plays on the second AudioSource of the object and does nothing when there are fewer than two.
  // The audio test therefore looks for the one-shot under sources[1].
  void Honk() {
    auto sources = gameObject()->GetComponents<AudioSource>();
    if (sources.size() > 1) sources[1]->PlayOneShot({"audio/horn"}, 0.5f);
  }
  void Leave() { Application::Quit(); }

  // The strings given here are the field names the JSON lines use, and the messages become the
  // handlers that send and call look for. Renaming one breaks the lines below that spell it out.
  static void Reflect(TypeBuilder<DriverProbe>& t) {
    t.Field("clicks", &DriverProbe::clicks)
        .Field("price", &DriverProbe::price)
        .Field("received", &DriverProbe::received)
        .Field("speed", &DriverProbe::speed)
        .Field("target", &DriverProbe::target)
        .Field("label", &DriverProbe::label)
        .Message(msg::OnClick, &DriverProbe::OnClick)
        .Message(cw::Add, &DriverProbe::Add)
        .Message(cw::Honk, &DriverProbe::Honk)
        .Message(cw::Leave, &DriverProbe::Leave);
  }
};

// An immediate-mode button, drawn every GUI pass.
class DriverGuiProbe : public Component {
 public:
  Rect buttonRect;
  std::string caption;
  int presses = 0;
  // Runs on each GUI pass, but the counter moves only when Button reports a press, so one tap over
  // two frames must add exactly one.
  void OnGUI() override {
    if (Gui::Current().Button(buttonRect, caption)) ++presses;
  }
  static void Reflect(TypeBuilder<DriverGuiProbe>& t) {
    t.Field("buttonRect", &DriverGuiProbe::buttonRect)
        .Field("caption", &DriverGuiProbe::caption)
        .Field("presses", &DriverGuiProbe::presses);
  }
};

// Opens a door, loads a scene or stops the clock at set times after it woke.
class DriverTimer : public Component {
 public:
  GameObject* door = nullptr;
  // A negative delay switches its action off: Update asks for a value of at least 0 before it
  // compares times, so the default of -1 never fires.
  float openAfter = -1.0f;
  std::string nextScene;
  float loadAfter = -1.0f;
  float pauseAfter = -1.0f;
  int ticks = 0;

  // Delays count from the moment this object woke and not from the start of the engine, so they
  // hold for a scene loaded later as well.
  void Awake() override { wokeAt_ = Time::time(); }
  void Update() override {
    ++ticks;
    float t = Time::time() - wokeAt_;
    if (door && openAfter >= 0 && t >= openAfter) door->SetActive(true);
    if (!nextScene.empty() && loadAfter >= 0 && t >= loadAfter && !loading_) {
      // Set before the request so that the scene is asked for once; t stays past loadAfter on
      // later updates, and without the flag each of them would ask again.
      loading_ = true;
      SceneManager::LoadScene(nextScene);
    }
    // Stays true once reached, so each later update sets the scale to 0 again. A test that wants
    // the clock to run on must not set pauseAfter.
    if (pauseAfter >= 0 && t >= pauseAfter) Time::SetTimeScale(0);
  }
  static void Reflect(TypeBuilder<DriverTimer>& t) {
    t.Field("door", &DriverTimer::door)
        .Field("openAfter", &DriverTimer::openAfter)
        .Field("nextScene", &DriverTimer::nextScene)
        .Field("loadAfter", &DriverTimer::loadAfter)
        .Field("pauseAfter", &DriverTimer::pauseAfter)
        .Field("ticks", &DriverTimer::ticks);
  }

 private:
  float wokeAt_ = 0.0f;
  bool loading_ = false;
};

// Registered by address for the whole process, so it needs static storage; a member of the fixture
// would be gone after the first test.
int gLap = 0;

using TempFolder = cw::test_support::TempFolder;

class DriverTest : public ::testing::Test {
 protected:
  // Runs once, before the first SetUp. The types must be known by then, because the Menu scene
  // that SetUp loads holds objects with these probes.
  static void SetUpTestSuite() {
    RegisterEngineComponents();
    TypeRegistry::Add<DriverProbe>("DriverProbe");
    TypeRegistry::Add<DriverGuiProbe>("DriverGuiProbe");
    TypeRegistry::Add<DriverTimer>("DriverTimer");
    StaticFields::Register("DriverTest.lap", &gLap);
  }
  // The store and the engine are new for each test because they are members of the fixture, but
  // gLap outlives it and is reset by hand. The settings and the scene source must be in place
  // before the scene is loaded. If the load fails, the fatal assertion keeps the test body from
  // running.
  void SetUp() override {
    gLap = 0;
    Prefs::Use(store.get());
    engine.SetSceneSource(&loader);
    ASSERT_TRUE(engine.LoadSceneNow("Menu"));
  }
  // Prefs was given a plain pointer to the fixture's store, so it is detached before the store is
  // destroyed.
  void TearDown() override { Prefs::Use(nullptr); }

  json Ask(const std::string& line) { return json::parse(driver.Handle(line)); }
  // Gives null when the path names no object and also when the object has no T. Tests that use the
  // result directly rely on the fixture scene having both.
  template <class T>
  T* On(const std::string& path) {
    GameObject* object = engine.FindPath(path);
    return object ? object->GetComponent<T>() : nullptr;
  }

  // Declaration order is part of the setup: the driver refers to the engine and the engine is
  // given the loader's address, so members are destroyed in the reverse order, the driver first
  // and the store last.
  std::unique_ptr<SettingsStore> store = SettingsStore::InMemory();
  SceneLoader loader{{CW_TEST_FIXTURES "/driver"}};
  Engine engine;
  Driver driver{engine};
};

// ------------------------------------------------------------------ bad lines

struct BadLine {
  const char* line;
  const char* fragment;  // the error must say this
};

// The lines share one engine with no reset between them, so a refused command that still changed
// something could upset a later case or the checks after the loop.
TEST_F(DriverTest, EachBadLineGetsOneErrorAnswerAndTheDriverGoesOn) {
  const BadLine cases[] = {
      {"not json", "not JSON"},
      {"[1, 2]", "JSON object"},
      {"{}", "missing field 'cmd'"},
      {R"({"cmd":5})", "'cmd' must be a string"},
      {R"({"cmd":"fly"})", "unknown command 'fly'"},
      {R"({"cmd":"load"})", "missing field 'scene'"},
      {R"({"cmd":"load","scene":"Nowhere"})", "Nowhere"},
      {R"({"cmd":"load","scene":"Broken"})", "NoSuchWidget"},
      {R"({"cmd":"step","frames":"many"})", "'frames' must be a whole number"},
      {R"({"cmd":"step","frames":1.5})", "whole number"},
      {R"({"cmd":"step","frames":-1})", "negative"},
      {R"({"cmd":"step","frame":2})", "no field 'frame'"},
      {R"({"cmd":"advance"})", "missing field 'seconds'"},
      {R"({"cmd":"until","path":"Canvas/Title"})", "missing field 'component'"},
      {R"({"cmd":"until","scene":"Menu","path":"Probe"})", "not both"},
      {R"({"cmd":"until","path":"Probe","component":"DriverProbe","field":"nope","equals":1})",
       "no field 'nope'"},
      {R"({"cmd":"click","path":"Canvas/Popup/Close"})", "inactive"},
      {R"({"cmd":"click","path":"Canvas/Title"})", "has no Button"},
      {R"({"cmd":"click","path":"Canvas/Locked"})", "disabled"},
      {R"({"cmd":"tap","x":10})", "missing field 'y'"},
      {R"({"cmd":"key","name":"Escape","down":"yes"})", "true or false"},
      {R"({"cmd":"axis","name":"Horizontal","value":"left"})", "must be a number"},
      {R"({"cmd":"tilt","x":0,"y":0})", "missing field 'z'"},
      {R"({"cmd":"active","path":"Nowhere"})", "no object at 'Nowhere'"},
      {R"({"cmd":"activate","path":"Probe","value":1})", "true or false"},
      {R"({"cmd":"get","path":"Probe","component":"Wheel","field":"x"})",
       "no component type 'Wheel'"},
      {R"({"cmd":"get","path":"Probe","component":"Label","field":"text"})",
       "has no Label component"},
      {R"({"cmd":"get","path":"Canvas/Title","component":"Label","field":"font"})",
       "no field 'font'"},
      {R"({"cmd":"get","path":"Car","component":"Transform","field":"speed"})",
       "Transform has no field 'speed'"},
      {R"({"cmd":"set","path":"Canvas/Title","component":"Label","field":"text","value":5})",
       "field 'text'"},
      {R"({"cmd":"set","path":"Canvas/Title","component":"Label","field":"text"})",
       "missing field 'value'"},
      {R"({"cmd":"set","path":"Probe","component":"DriverProbe","field":"target","value":"No"})",
       "no object at 'No'"},
      {R"({"cmd":"call","path":"Probe","component":"DriverProbe","method":"Fly"})",
       "no handler 'Fly'"},
      {R"({"cmd":"call","path":"Probe","component":"DriverProbe","method":"Add","arg":"two"})",
       "whole number"},
      {R"({"cmd":"send","path":"Canvas/Title","message":"OnClick"})", "has no receiver"},
      {R"({"cmd":"send","path":"Probe","message":"Add"})",
       "message Add carries an integer, but the send has none"},
      {R"({"cmd":"send","path":"Probe","message":"Honk","arg":2})",
       "message Honk carries nothing, but the send has the integer 2"},
      {R"({"cmd":"find","name":"Probe","tag":"Manager"})", "exactly one"},
      {R"({"cmd":"find","component":"Wheel"})", "no component type 'Wheel'"},
      {R"({"cmd":"static.get","name":"Nobody.nothing"})", "no process-wide field"},
      {R"({"cmd":"static.set","name":"DriverTest.lap","value":"three"})", "DriverTest.lap"},
      {R"({"cmd":"pref.get","key":"Money"})", "missing field 'kind'"},
      {R"({"cmd":"pref.get","key":"Money","kind":"bool"})", "'kind' must be"},
      {R"({"cmd":"pref.set","key":"Money","kind":"int","value":1.5})", "whole number"},
      {R"({"cmd":"pref.set","key":"Money","kind":"string","value":3})", "a string"},
      {R"({"cmd":"log","since":-1})", "negative"},
      {R"({"cmd":"screen","width":0})", "screen size"},
      {R"({"cmd":"timescale","value":-1})", "negative"},
      {R"({"cmd":"audio","path":"Probe"})", "has no AudioSource"},
      {R"({"cmd":"screenshot","file":"shot.png"})", "window mode"},
  };
  for (const BadLine& c : cases) {
    std::string answer = driver.Handle(c.line);
    // The false argument makes the parser return a discarded value instead of throwing, so an
    // answer that is not JSON fails the next assertion with its line shown and does not end the
    // whole test.
    json parsed = json::parse(answer, nullptr, false);
    ASSERT_TRUE(parsed.is_object()) << c.line << " -> " << answer;
    // Exactly ok and error: a refused command must not leave part of a normal answer beside its
    // error.
    EXPECT_EQ(parsed.size(), 2u) << c.line << " -> " << answer;
    EXPECT_EQ(parsed["ok"], false) << c.line << " -> " << answer;
    ASSERT_TRUE(parsed["error"].is_string()) << c.line << " -> " << answer;
    EXPECT_NE(parsed["error"].get<std::string>().find(c.fragment), std::string::npos)
        << c.line << " -> " << answer;
  }
  // Neither the failed loads nor anything else disturbed the running scene.
  EXPECT_EQ(Ask(R"({"cmd":"scene"})"), json::parse(R"({"ok":true,"value":"Menu"})"));
  EXPECT_EQ(On<DriverProbe>("Canvas/Locked")->clicks, 0);
}

// Lines past the driver's limits: each is refused with an error answer that stays short,
// runs no frame and leaves the driver answering. The first ones ended the program (an
// exception out of the JSON reader) or ran for ever before the limits.
struct HostileLine {
  // Owned strings, unlike BadLine, because several of these lines are put together at run time.
  std::string line;
  const char* fragment;  // the error must say this
};

TEST_F(DriverTest, HostileLinesAreRefusedWithinTheLimits) {
  // 200 levels of nesting against a limit of 128. It is used both as the value of a field and as
  // the whole line, so the depth must be checked wherever the nesting starts.
  const std::string deep = std::string(200, '[') + std::string(200, ']');
  // As a scene name this passes the limit of 1024 bytes for a string. As a command or field name
  // it is echoed in the error, where it has to be cut to keep the answer short.
  const std::string longName(5000, 'n');
  const HostileLine cases[] = {
      {R"({"cmd":"step","frames":1e999})", "number too large for a double"},
      {R"({"cmd":"get","path":"Probe","component":"DriverProbe","field":-1e400})",
       "number too large"},
      {R"({"cmd":"step","frames":2147483648})", "from 0 to 216000"},
      {R"({"cmd":"step","frames":18446744073709551616})", "from 0 to 216000"},
      {R"({"cmd":"step","frames":216001})", "from 0 to 216000"},
      {R"({"cmd":"advance","seconds":1e300})", "from 0 to 3600"},
      {R"({"cmd":"advance","seconds":-0.5})", "'seconds' must not be negative"},
      {R"({"cmd":"until","scene":"Nowhere","timeout":1e12})", "from 0 to 3600"},
      {R"({"cmd":"until","scene":"Nowhere","timeout":-1})", "'timeout' must not be negative"},
      {R"({"cmd":"timescale","value":1e30})", "from 0 to 100"},
      {R"({"cmd":"tap","x":1e300,"y":0})", "'x' must be from -1000000 to 1000000"},
      {R"({"cmd":"pointer","x":0,"y":-1e7})", "'y' must be from"},
      {R"({"cmd":"tilt","x":0,"y":0,"z":1e39})", "'z' must be from"},
      {R"({"cmd":"axis","name":"Horizontal","value":1e20})", "'value' must be from"},
      {R"({"cmd":"call","path":"Probe","component":"DriverProbe","method":"Add",
           "arg":9223372036854775807})",
       "'arg' must be from -2147483648 to 2147483647"},
      {R"({"cmd":"send","path":"Probe","message":"Add","arg":-3000000000})", "'arg' must be from"},
      {R"({"cmd":"pref.set","key":"Money","kind":"int","value":4294967296})",
       "in the range of an int"},
      {R"({"cmd":"pref.set","key":"Money","kind":"float","value":1e300})", "too large for a float"},
      {R"({"cmd":"log","since":1e10})", "'since' must be from"},
      {R"({"cmd":"screen","width":1e10})", "'width' must be from"},
      {"{\"cmd\":\"scene\",\"x\":" + deep + "}", "deeper than 128 levels"},
      {deep, "deeper than 128 levels"},
      {"{\"cmd\":\"load\",\"scene\":\"" + longName + "\"}", "at most 1024 bytes long, not 5000"},
      {"{\"cmd\":\"" + longName + "\"}", "unknown command 'nnnn"},
      {"{\"cmd\":\"scene\",\"" + longName + "\":1}", "no field 'nnnn"},
      {std::string("{\"cmd\":\"scene\",\"pad\":\"") +
           std::string(Driver::Limits::kMaxLineBytes, 'p') + "\"}",
       "longer than 1048576 bytes"},
  };
  for (const HostileLine& c : cases) {
    std::uint64_t before = engine.frameCount();
    std::string answer = driver.Handle(c.line);
    // One case is over a megabyte long, so failure messages show only the first 120 bytes of the
    // line.
    std::string shown = c.line.substr(0, 120);
    // Bounds the whole answer, which catches an error that quotes a 5000-byte name in full.
    EXPECT_LT(answer.size(), 400u) << shown;
    json parsed = json::parse(answer, nullptr, false);
    ASSERT_TRUE(parsed.is_object()) << shown << " -> " << answer;
    EXPECT_EQ(parsed["ok"], false) << shown << " -> " << answer;
    ASSERT_TRUE(parsed["error"].is_string()) << shown << " -> " << answer;
    EXPECT_NE(parsed["error"].get<std::string>().find(c.fragment), std::string::npos)
        << shown << " -> " << answer;
    // Checked after each line, so a command that runs part of its frames before refusing is caught
    // at the line that did it.
    EXPECT_EQ(engine.frameCount(), before) << shown;
  }
  EXPECT_EQ(Ask(R"({"cmd":"scene"})"), json::parse(R"({"ok":true,"value":"Menu"})"));
}

TEST_F(DriverTest, AdvanceRefusesWhatWouldTakeMoreFramesThanOneCommandMay) {
  // An hour at a quarter of the speed would be 864,000 frames.
  engine.SetTimeScale(0.25f);
  // The number of frames is worked out and refused before the first one runs, so the count must
  // stay as it is here.
  std::uint64_t before = engine.frameCount();
  json answer = Ask(R"({"cmd":"advance","seconds":3600})");
  EXPECT_EQ(answer["ok"], false) << answer;
  EXPECT_NE(answer["error"].get<std::string>().find("takes more than 216000 frames"),
            std::string::npos)
      << answer;
  EXPECT_EQ(engine.frameCount(), before);
  // Half a second of game time at a quarter of the speed is 2 seconds of frames, and 2 x 60 = 120,
  // well inside the limit.
  EXPECT_EQ(Ask(R"({"cmd":"advance","seconds":0.5})")["frames"], 120);
}

TEST_F(DriverTest, NoCommandRunsMoreFramesThanTheBudget) {
  Driver::Settings settings;
  // Narrows the limit for this driver only; the fixture's driver, on the same engine, keeps its
  // own.
  settings.frameBudget = 10;
  Driver budgeted(engine, std::move(settings));
  auto ask = [&budgeted](const std::string& line) { return json::parse(budgeted.Handle(line)); };
  std::uint64_t before = engine.frameCount();
  EXPECT_NE(
      ask(R"({"cmd":"step","frames":11})")["error"].get<std::string>().find("must be at most 10"),
      std::string::npos);
  EXPECT_EQ(ask(R"({"cmd":"step","frames":10})")["frames"], 10);
  EXPECT_EQ(ask(R"({"cmd":"advance","seconds":1})")["ok"], false);
  // The wait is cut by the budget and not by its timeout: 60 seconds would be 3600 frames, yet it
  // reports a timeout within the 10 it may run.
  json until = ask(R"({"cmd":"until","scene":"Nowhere","timeout":60})");
  EXPECT_NE(until["error"].get<std::string>().find("timed out"), std::string::npos) << until;
  // The refused step adds nothing and the accepted one adds 10, which leaves 10 frames for the
  // advance and the wait together.
  EXPECT_EQ(engine.frameCount() - before, 20u);
}

TEST_F(DriverTest, RunSkipsALineOverTheLimitUnparsedAndReadsOn) {
  // The padding alone is longer than the limit, and the line is otherwise well-formed JSON with a
  // known command. The rest of it must be dropped up to its newline, or the step on the next line
  // would be read as part of it. A step without frames runs one.
  std::string script = "{\"cmd\":\"scene\",\"pad\":\"" +
                       std::string(Driver::Limits::kMaxLineBytes + 10, 'p') +
                       "\"}\n{\"cmd\":\"step\"}\n";
  std::istringstream in(script);
  std::ostringstream out;
  driver.Run(in, out);
  EXPECT_EQ(out.str(),
            "{\"ok\":false,\"error\":\"the line is longer than 1048576 bytes\"}\n"
            "{\"ok\":true,\"frames\":1}\n");
}

// ------------------------------------------------------------------ reading the stream

TEST_F(DriverTest, RunAnswersEveryCommandLineOnItsOwnLineAndSkipsBlankOnes) {
  // The first line ends in a carriage return and a newline, the second is empty and the third
  // holds only spaces. The carriage return must not spoil the command, and the blank lines must
  // give no output at all, not even an error.
  std::istringstream in("{\"cmd\":\"scene\"}\r\n\n   \n{\"cmd\":\"step\",\"frames\":2}\n");
  std::ostringstream out;
  driver.Run(in, out);
  EXPECT_EQ(out.str(),
            "{\"ok\":true,\"value\":\"Menu\"}\n"
            "{\"ok\":true,\"frames\":2}\n");
}

TEST_F(DriverTest, RunStopsAtQuitAndReadsNoFurther) {
  std::istringstream in("{\"cmd\":\"quit\"}\n{\"cmd\":\"scene\"}\n");
  std::ostringstream out;
  driver.Run(in, out);
  EXPECT_EQ(out.str(), "{\"ok\":true}\n");
  // What follows quit must still be in the stream, so Run may not read ahead of the line it is
  // handling.
  std::string rest;
  std::getline(in, rest);
  EXPECT_EQ(rest, "{\"cmd\":\"scene\"}");
}

// The Leave handler asks the application to quit while its command is still being handled. The
// answer to that command must be written first; only then does Run end, leaving the scene command
// unanswered.
TEST_F(DriverTest, RunEndsAfterTheAnswerInWhichTheGameQuit) {
  std::istringstream in(
      "{\"cmd\":\"send\",\"path\":\"Probe\",\"message\":\"Leave\"}\n{\"cmd\":\"scene\"}\n");
  std::ostringstream out;
  driver.Run(in, out);
  EXPECT_EQ(out.str(), "{\"ok\":true,\"received\":true}\n");
  EXPECT_TRUE(driver.finished());
}

TEST_F(DriverTest, RaisedStopFlagEndsTheRunBeforeTheNextCommand) {
  // The settings take the flag's address, so it is declared before the driver and outlives it.
  std::atomic<bool> stop{true};
  Driver::Settings settings;
  settings.stop = &stop;
  Driver stopped(engine, std::move(settings));
  std::istringstream in("{\"cmd\":\"scene\"}\n");
  std::ostringstream out;
  stopped.Run(in, out);
  EXPECT_EQ(out.str(), "");
}

TEST_F(DriverTest, AnAdvanceCutShortByTheStopSignalSaysSo) {
  std::atomic<bool> stop{false};
  int frames = 0;
  Driver::Settings settings;
  settings.stop = &stop;
  settings.runFrame = [&](Engine& e) {
    // Raised inside the third frame, which still runs to its end. The driver sees the flag
    // afterwards, so the error counts 3 frames of the 120 that two seconds would take.
    if (++frames == 3) stop = true;
    e.Frame();
  };
  Driver stopped(engine, std::move(settings));
  json answer = json::parse(stopped.Handle(R"({"cmd":"advance","seconds":2})"));
  EXPECT_EQ(answer["ok"], false) << answer;
  EXPECT_NE(
      answer.value("error", "").find("told to stop after 3 frames, before 2.0 s of game time"),
      std::string::npos)
      << answer;
}

TEST_F(DriverTest, FramesRunThroughTheProgramsFrameRunner) {
  int frames = 0;
  Driver::Settings settings;
  settings.runFrame = [&frames](Engine& e) {
    ++frames;
    e.Frame();
  };
  Driver counted(engine, std::move(settings));
  counted.Handle(R"({"cmd":"step","frames":3})");
  counted.Handle(R"({"cmd":"tap","x":5,"y":5})");
  // Three frames from the step and two from the tap, one for the press and one for the release. A
  // tap that called the engine directly would leave this at 3.
  EXPECT_EQ(frames, 5);
}

// ------------------------------------------------------------------ scenes and time

TEST_F(DriverTest, LoadSwitchesAtOnceAndRunsOneFrameOfTheNewScene) {
  std::uint64_t before = engine.frameCount();
  EXPECT_EQ(Ask(R"({"cmd":"load","scene":"Timed"})"), json::parse(R"({"ok":true})"));
  EXPECT_EQ(engine.sceneName(), "Timed");
  EXPECT_EQ(engine.frameCount(), before + 1);
  EXPECT_EQ(On<DriverTimer>("Clock")->ticks, 1);
}

TEST_F(DriverTest, StepAndAdvanceRunTheFramesTheyAnswer) {
  struct Case {
    const char* line;
    int frames;
  };
  // At time scale 1 a frame is a sixtieth of a second, so 1 second gives 60 frames and 0.5 gives
  // 30. Zero frames and zero seconds are valid requests that run nothing.
  const Case cases[] = {
      {R"({"cmd":"step"})", 1},
      {R"({"cmd":"step","frames":5})", 5},
      {R"({"cmd":"step","frames":0})", 0},
      {R"({"cmd":"advance","seconds":1})", 60},
      {R"({"cmd":"advance","seconds":0.5})", 30},
      {R"({"cmd":"advance","seconds":0})", 0},
  };
  for (const Case& c : cases) {
    std::uint64_t before = engine.frameCount();
    json answer = Ask(c.line);
    EXPECT_EQ(answer["frames"], c.frames) << c.line << " -> " << answer;
    // The answer is compared with the engine's own counter as well, so a right number in the
    // answer cannot hide a wrong number of frames run.
    EXPECT_EQ(engine.frameCount() - before, static_cast<std::uint64_t>(c.frames)) << c.line;
  }
}

TEST_F(DriverTest, AdvanceCountsGameTimeAtTheTimeScale) {
  engine.SetTimeScale(0.5f);
  // Each frame moves the game clock by half of a sixtieth of a second, so one second of game time
  // needs 120 frames.
  EXPECT_EQ(Ask(R"({"cmd":"advance","seconds":1})")["frames"], 120);
}

TEST_F(DriverTest, AdvanceRefusesAStoppedClockInsteadOfWaitingForEver) {
  // At scale 0 no number of frames adds up to a second, so the command has to refuse before it
  // runs any.
  engine.SetTimeScale(0.0f);
  std::uint64_t before = engine.frameCount();
  json answer = Ask(R"({"cmd":"advance","seconds":1})");
  EXPECT_EQ(answer["ok"], false);
  EXPECT_EQ(engine.frameCount(), before);
}

TEST_F(DriverTest, AdvanceGivesUpWhenTheGameStopsItsClockHalfway) {
  ASSERT_EQ(Ask(R"({"cmd":"load","scene":"Timed"})")["ok"], true);
  // Emptying the name switches off the timer's scene change, which would otherwise replace the
  // scene while the advance is running.
  ASSERT_EQ(Ask(R"({"cmd":"set","path":"Clock","component":"DriverTimer","field":"nextScene",
                   "value":""})")["ok"],
            true);
  ASSERT_EQ(Ask(R"({"cmd":"set","path":"Clock","component":"DriverTimer","field":"pauseAfter",
                   "value":0.2})")["ok"],
            true);
  // The clock still runs when the command starts, so the check for a stopped clock cannot catch
  // this one. After 0.2 seconds, about 12 frames, the timer sets the scale to 0, and the driver
  // must notice that time no longer moves instead of running on towards 5 seconds.
  json answer = Ask(R"({"cmd":"advance","seconds":5})");
  EXPECT_EQ(answer["ok"], false) << answer;
  EXPECT_NE(answer["error"].get<std::string>().find("stood still"), std::string::npos) << answer;
}

TEST_F(DriverTest, UntilWaitsForEachKindOfCondition) {
  // The three waits follow one another on the same run: the timer opens the door, later loads
  // Menu, whose title reads Garage, and by the last wait Menu is already there. A condition that
  // holds at the start costs 0 frames. The load is asserted because nothing after it makes sense
  // in another scene.
  ASSERT_EQ(Ask(R"({"cmd":"load","scene":"Timed"})")["ok"], true);
  json door = Ask(R"({"cmd":"until","path":"Door","active":true})");
  EXPECT_EQ(door["ok"], true) << door;
  EXPECT_TRUE(engine.FindPath("Door")->activeInHierarchy());
  // Not a frame more than it took: the door opens half a second after the scene woke.
  EXPECT_NEAR(engine.time(), 0.5, 1.0 / 60.0);
  // The field belongs to an object of the next scene: it is looked up again every frame.
  json title = Ask(
      R"({"cmd":"until","path":"Canvas/Title","component":"Label","field":"text","equals":"Garage"})");
  EXPECT_EQ(title["ok"], true) << title;
  EXPECT_EQ(engine.sceneName(), "Menu");
  json scene = Ask(R"({"cmd":"until","scene":"Menu"})");
  EXPECT_EQ(scene, json::parse(R"({"ok":true,"frames":0})"));
}

// A missing object counts as not active and is no error here. With a timeout of 0 the condition
// must be tested before the first frame, so it holds with 0 frames run.
TEST_F(DriverTest, UntilActiveFalseHoldsForAnObjectThatIsGone) {
  EXPECT_EQ(Ask(R"({"cmd":"until","path":"Gone","active":false,"timeout":0})"),
            json::parse(R"({"ok":true,"frames":0})"));
}

// Unlike advance, until measures its timeout in frames of a sixtieth of a second, whatever the
// time scale: 0.5 seconds is 30 frames even with the clock stopped. The error also tells what the
// condition saw last, here the name of the running scene.
TEST_F(DriverTest, UntilTimesOutAfterFixedFramesEvenWhenTheClockStands) {
  engine.SetTimeScale(0.0f);
  std::uint64_t before = engine.frameCount();
  json answer = Ask(R"({"cmd":"until","scene":"Nowhere","timeout":0.5})");
  EXPECT_EQ(answer["ok"], false);
  std::string error = answer["error"].get<std::string>();
  EXPECT_NE(error.find("timed out"), std::string::npos) << error;
  EXPECT_NE(error.find("the scene is 'Menu'"), std::string::npos) << error;
  EXPECT_EQ(engine.frameCount() - before, 30u);
}

TEST_F(DriverTest, UntilComparesNumbersWhateverTheirWrittenForm) {
  struct Case {
    const char* equals;
    bool holds;
  };
  // speed is 0.25f; clicks is 0.
  const Case cases[] = {{"0.25", true}, {"0.250", true}, {"0.3", false}};
  for (const Case& c : cases) {
    // The number is spliced in as raw text so that its written form reaches the driver's parser. A
    // timeout of 0 makes this a single test of the condition, so a mismatch answers at once with
    // ok false.
    json answer = Ask(std::string(R"({"cmd":"until","path":"Probe","component":"DriverProbe",)") +
                      R"("field":"speed","timeout":0,"equals":)" + c.equals + "}");
    EXPECT_EQ(answer["ok"], c.holds) << c.equals << " -> " << answer;
  }
  // The field is an int and the value is written as 0.0; they are equal as numbers, though their
  // JSON types differ.
  EXPECT_EQ(Ask(R"({"cmd":"until","path":"Probe","component":"DriverProbe","field":"clicks",
                   "timeout":0,"equals":0.0})")["ok"],
            true);
}

TEST_F(DriverTest, ScreenAndTimescaleAnswerTheirCurrentValues) {
  EXPECT_EQ(Ask(R"({"cmd":"screen"})"), json::parse(R"({"ok":true,"width":1280,"height":800})"));
  // A size left out keeps its current value, so the height stays 800.
  EXPECT_EQ(Ask(R"({"cmd":"screen","width":800})"),
            json::parse(R"({"ok":true,"width":800,"height":800})"));
  EXPECT_EQ(engine.screenWidth(), 800);
  // Widened to a double, the float 0.1 becomes 0.10000000149, which is not equal to a parsed 0.1.
  // The answer must therefore give the short decimal form, or this comparison fails.
  EXPECT_EQ(Ask(R"({"cmd":"timescale","value":0.1})"), json::parse(R"({"ok":true,"value":0.1})"));
  EXPECT_FLOAT_EQ(engine.timeScale(), 0.1f);
  EXPECT_EQ(Ask(R"({"cmd":"timescale"})"), json::parse(R"({"ok":true,"value":0.1})"));
}

// ------------------------------------------------------------------ clicks and taps

TEST_F(DriverTest, ClickSendsOnClickAtOnceWithoutRunningAFrame) {
  std::uint64_t before = engine.frameCount();
  EXPECT_EQ(Ask(R"({"cmd":"click","path":"Canvas/Buy"})"), json::parse(R"({"ok":true})"));
  EXPECT_EQ(On<DriverProbe>("Canvas/Buy")->clicks, 1);
  EXPECT_EQ(engine.frameCount(), before);
  // The store starts without Money, which reads as 0, and the button costs 500, so the click
  // leaves -500. The key is present because the click itself wrote it.
  EXPECT_EQ(Ask(R"({"cmd":"pref.get","key":"Money","kind":"int"})"),
            json::parse(R"({"ok":true,"value":-500,"present":true})"));
}

TEST_F(DriverTest, ClickRefusesAButtonWhoseComponentIsSwitchedOff) {
  // This is the component's own switch. The button's isEnabled field, which the table of get and
  // set cases uses, is a separate one.
  ASSERT_EQ(Ask(R"({"cmd":"set","path":"Canvas/Buy","component":"Button","field":"enabled",
                   "value":false})")["ok"],
            true);
  json answer = Ask(R"({"cmd":"click","path":"Canvas/Buy"})");
  EXPECT_EQ(answer["ok"], false) << answer;
  EXPECT_EQ(On<DriverProbe>("Canvas/Buy")->clicks, 0);
}

TEST_F(DriverTest, TapPressesAndReleasesOverTwoFramesOnTheWidgetThere) {
  std::uint64_t before = engine.frameCount();
  // The point lies on Canvas/Buy. The press takes one frame and the release the next, and the two
  // together must count as one click.
  EXPECT_EQ(Ask(R"({"cmd":"tap","x":150,"y":240})"), json::parse(R"({"ok":true})"));
  EXPECT_EQ(engine.frameCount(), before + 2);
  EXPECT_EQ(On<DriverProbe>("Canvas/Buy")->clicks, 1);
}

TEST_F(DriverTest, TapTakenByAnImmediateModeButtonNeverReachesTheWidgetBeneath) {
  // The immediate-mode button covers x from 700 to 900 and y from 500 to 580, so the point is
  // inside it, and Canvas/UnderTheGui lies beneath. Only the upper one may react.
  Ask(R"({"cmd":"tap","x":750,"y":540})");
  EXPECT_EQ(On<DriverGuiProbe>("Overlay")->presses, 1);
  EXPECT_EQ(On<DriverProbe>("Canvas/UnderTheGui")->clicks, 0);
}

TEST_F(DriverTest, TapIsRoutedOnceWhenTheProgramInstalledTheRouter) {
  // The fixture does not install the router, and taps work there all the same. With it installed
  // as well, a tap handled by both would give 2 clicks instead of 1.
  UiInput::Install(engine);
  Ask(R"({"cmd":"tap","x":150,"y":240})");
  EXPECT_EQ(On<DriverProbe>("Canvas/Buy")->clicks, 1);
}

// ------------------------------------------------------------------ input

TEST_F(DriverTest, KeyWithoutDownIsAPressOneFrameAndAReleaseTheNext) {
  // The command runs no frame itself. The press is seen in the first step and the release in the
  // second, so a game that polls once a frame sees both edges.
  Ask(R"({"cmd":"key","name":"Escape"})");
  Ask(R"({"cmd":"step"})");
  EXPECT_TRUE(engine.input().GetKeyDown("Escape"));
  Ask(R"({"cmd":"step"})");
  EXPECT_TRUE(engine.input().GetKeyUp("Escape"));
  EXPECT_FALSE(engine.input().GetKey("Escape"));
}

TEST_F(DriverTest, HeldInputReachesTheGameFromTheNextFrame) {
  Ask(R"({"cmd":"key","name":"Left Shift","down":true})");
  Ask(R"({"cmd":"key","name":"Right","down":true})");
  Ask(R"({"cmd":"axis","name":"Vertical","value":0.5})");
  Ask(R"({"cmd":"tilt","x":0.25,"y":0,"z":-1})");
  Ask(R"({"cmd":"pointer","x":300,"y":200,"down":true})");
  // No frame has run since the command, so the key must not show yet; input changes between two
  // frames would otherwise be seen by only part of the game.
  EXPECT_FALSE(engine.input().GetKey("Left Shift"));
  Ask(R"({"cmd":"step"})");
  // A reference, so the reads further down see the engine's present input and not a copy made at
  // this frame.
  const Input& input = engine.input();
  EXPECT_TRUE(input.GetKey("Left Shift"));
  EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 0.5f);
  EXPECT_FLOAT_EQ(input.acceleration().x, 0.25f);
  EXPECT_TRUE(input.GetMouseButton(0));
  EXPECT_EQ(input.pointerPosition(), Vector2(300, 200));
  // An axis held at a value overrides the keys until it is let go.
  Ask(R"({"cmd":"axis","name":"Horizontal","value":-1})");
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), -1.0f);
  Ask(R"({"cmd":"axis","name":"Horizontal","value":null})");
  // Right has been held since the start of the test, so once null lets go of the axis the keys
  // decide again and it goes from -1 to 1. No step lies between the axis commands and these reads.
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 1.0f);
  // A move keeps the button as it is unless told otherwise.
  Ask(R"({"cmd":"pointer","x":310,"y":200})");
  Ask(R"({"cmd":"step"})");
  EXPECT_TRUE(input.GetMouseButton(0));
}

// ------------------------------------------------------------------ objects and fields

TEST_F(DriverTest, ActiveAnswersOwnFlagAndHierarchy) {
  // Close has its own flag on but sits under a popup that is off. Switching the popup on changes
  // only the hierarchy value.
  EXPECT_EQ(Ask(R"({"cmd":"active","path":"Canvas/Popup/Close"})"),
            json::parse(R"({"ok":true,"self":true,"hierarchy":false})"));
  EXPECT_EQ(Ask(R"({"cmd":"activate","path":"Canvas/Popup","value":true})"),
            json::parse(R"({"ok":true})"));
  EXPECT_EQ(Ask(R"({"cmd":"active","path":"Canvas/Popup/Close"})"),
            json::parse(R"({"ok":true,"self":true,"hierarchy":true})"));
  // The same click is refused as inactive in the table of bad lines; opening the popup is all it
  // takes to make it work.
  EXPECT_EQ(Ask(R"({"cmd":"click","path":"Canvas/Popup/Close"})")["ok"], true);
}

TEST_F(DriverTest, FindSeesActiveObjectsUnlessAskedForInactiveOnes) {
  struct Case {
    const char* line;
    const char* paths;
  };
  // Being active is a matter of the object and not of the widget: Canvas/Locked is listed although
  // its button is disabled, while Canvas/Popup/Close is left out because its popup is off. Finding
  // nothing is a normal answer with an empty list. The order of the paths is compared too.
  const Case cases[] = {
      {R"({"cmd":"find","name":"Close"})", "[]"},
      {R"({"cmd":"find","name":"Close","includeInactive":true})", R"(["Canvas/Popup/Close"])"},
      {R"({"cmd":"find","tag":"Manager"})", R"(["Probe"])"},
      {R"({"cmd":"find","tag":"Manager","includeInactive":true})", R"(["Probe","Canvas/Popup"])"},
      {R"({"cmd":"find","component":"Button"})",
       R"(["Canvas/Buy","Canvas/Locked","Canvas/UnderTheGui"])"},
      {R"({"cmd":"find","component":"AudioSource"})", R"(["Engine Sound"])"},
      {R"({"cmd":"find","name":"Nowhere"})", "[]"},
  };
  for (const Case& c : cases) {
    json answer = Ask(c.line);
    EXPECT_EQ(answer["ok"], true) << c.line << " -> " << answer;
    EXPECT_EQ(answer["paths"], json::parse(c.paths)) << c.line << " -> " << answer;
  }
}

TEST_F(DriverTest, GetReadsBackWhatSetWrote) {
  struct Case {
    const char* path;
    const char* component;
    const char* field;
    const char* value;
  };
  // Objects are written as their path, and a component as the path of the object it is on. The
  // target is set to an object before it is set to null, so that the null has something to clear.
  const Case cases[] = {
      {"Canvas/Title", "Label", "text", R"("Showroom")"},
      {"Canvas/Title", "Label", "color", "[0.1,0.2,0.3,1]"},
      {"Canvas/Title", "Label", "rect", "[1,2,3.5,4]"},
      {"Canvas/Title", "Label", "anchor", R"("bottomRight")"},
      {"Probe", "DriverProbe", "speed", "0.1"},
      {"Probe", "DriverProbe", "target", R"("Canvas/Buy")"},
      {"Probe", "DriverProbe", "target", "null"},
      {"Probe", "DriverProbe", "label", R"("Canvas/Title")"},
      {"Canvas/Buy", "Button", "isEnabled", "false"},
      {"Probe", "DriverProbe", "enabled", "false"},
      {"Car", "Transform", "localScale", "[2,2,2]"},
  };
  for (const Case& c : cases) {
    std::string where = std::string(R"("path":")") + c.path + R"(","component":")" + c.component +
                        R"(","field":")" + c.field + R"(")";
    json set = Ask(R"({"cmd":"set",)" + where + R"(,"value":)" + c.value + "}");
    EXPECT_EQ(set, json::parse(R"({"ok":true})")) << where;
    json get = Ask(R"({"cmd":"get",)" + where + "}");
    // Compared as numbers without tolerance, so 0.1 kept in a float has to come back as 0.1 and
    // not as its longer double value.
    EXPECT_EQ(get["value"], json::parse(c.value)) << where << " -> " << get;
  }
  // Looks at the component itself, since set and get could agree with each other without reaching
  // it.
  EXPECT_FALSE(On<DriverProbe>("Probe")->enabled());
}

TEST_F(DriverTest, TransformOffersWorldAndLocalPlacement) {
  EXPECT_EQ(Ask(R"({"cmd":"get","path":"Car/Wheel","component":"Transform","field":"position"})"),
            json::parse(R"({"ok":true,"value":[11,0,0]})"));
  // Writing the world position has to move the local one. The wheel read 11 in the world and reads
  // -10 locally once it is put at 0, which is what a parent at x = 10 gives: 0 - 10 = -10.
  ASSERT_EQ(Ask(R"({"cmd":"set","path":"Car/Wheel","component":"Transform","field":"position",
                   "value":[0,0,0]})")["ok"],
            true);
  EXPECT_EQ(
      Ask(R"({"cmd":"get","path":"Car/Wheel","component":"Transform","field":"localPosition"})"),
      json::parse(R"({"ok":true,"value":[-10,0,0]})"));
}

TEST_F(DriverTest, ProcessWideFieldsAreReadAndWrittenByName) {
  EXPECT_EQ(Ask(R"({"cmd":"static.set","name":"DriverTest.lap","value":3})"),
            json::parse(R"({"ok":true})"));
  // Reads the variable directly, to show that the command wrote the registered storage and not a
  // value kept by the table.
  EXPECT_EQ(gLap, 3);
  EXPECT_EQ(Ask(R"({"cmd":"static.get","name":"DriverTest.lap"})"),
            json::parse(R"({"ok":true,"value":3})"));
}

// ------------------------------------------------------------------ messages

TEST_F(DriverTest, CallReachesThatOneComponentWithItsArgument) {
  EXPECT_EQ(
      Ask(R"({"cmd":"call","path":"Engine Sound","component":"DriverProbe","method":"Add","arg":4})"),
      json::parse(R"({"ok":true})"));
  EXPECT_EQ(On<DriverProbe>("Engine Sound")->received, 4);
}

TEST_F(DriverTest, SendReportsWhetherAnythingReceivedIt) {
  EXPECT_EQ(Ask(R"({"cmd":"send","path":"Probe","message":"Add","arg":2})"),
            json::parse(R"({"ok":true,"received":true})"));
  EXPECT_EQ(On<DriverProbe>("Probe")->received, 2);
  // Without required set to false, a message that nothing receives is an error, as the table of
  // bad lines shows. Here it is a normal answer with received false.
  EXPECT_EQ(Ask(R"({"cmd":"send","path":"Canvas/Title","message":"Add","arg":1,"required":false})"),
            json::parse(R"({"ok":true,"received":false})"));
}

TEST_F(DriverTest, SendRefusesAnArgumentThatDoesNotFitTheMessageBeforeAnythingHearsIt) {
  // In the first line required is false, which excuses a missing receiver but not a missing
  // argument. The second gives an integer to a message that carries none.
  const char* lines[] = {
      R"({"cmd":"send","path":"Probe","message":"Add","required":false})",
      R"({"cmd":"send","path":"Probe","message":"OnClick","arg":1})",
  };
  for (const char* line : lines) EXPECT_EQ(Ask(line)["ok"], false) << line;
  EXPECT_EQ(On<DriverProbe>("Probe")->received, 0);
  EXPECT_EQ(On<DriverProbe>("Probe")->clicks, 0);
}

// ------------------------------------------------------------------ the settings store

TEST_F(DriverTest, PrefGetGivesTheKindsDefaultAndWhetherTheKeyExists) {
  struct Case {
    const char* line;
    const char* answer;
  };
  // The lines run in order and build on each other. Volume read as an int gives 0 but is still
  // present, because presence belongs to the key and not to the kind asked for. The dump at the
  // end lists what the lines before it stored.
  const Case cases[] = {
      {R"({"cmd":"pref.get","key":"Name","kind":"string"})",
       R"({"ok":true,"value":"","present":false})"},
      {R"({"cmd":"pref.set","key":"Volume","kind":"float","value":0.7})", R"({"ok":true})"},
      {R"({"cmd":"pref.get","key":"Volume","kind":"float"})",
       R"({"ok":true,"value":0.7,"present":true})"},
      // Another kind reads as that kind's default, as the game's own reads do.
      {R"({"cmd":"pref.get","key":"Volume","kind":"int"})",
       R"({"ok":true,"value":0,"present":true})"},
      {R"({"cmd":"pref.set","key":"Money","kind":"int","value":7500})", R"({"ok":true})"},
      {R"({"cmd":"pref.set","key":"Name","kind":"string","value":"Ada"})", R"({"ok":true})"},
      {R"({"cmd":"pref.dump"})",
       R"({"ok":true,"value":{"Money":{"kind":"int","value":7500},
           "Name":{"kind":"string","value":"Ada"},"Volume":{"kind":"float","value":0.7}}})"},
  };
  for (const Case& c : cases) EXPECT_EQ(Ask(c.line), json::parse(c.answer)) << c.line;
}

TEST_F(DriverTest, WritesACommandCausedAreOnDiskWhenItsAnswerArrives) {
  // Declared before the store, so the folder is removed only after the store that uses it is gone.
  TempFolder folder;
  std::unique_ptr<SettingsStore> onDisk = SettingsStore::Open(folder.File());
  ASSERT_TRUE(onDisk);
  Prefs::Use(onDisk.get());
  Ask(R"({"cmd":"pref.set","key":"Money","kind":"int","value":1000})");
  Ask(R"({"cmd":"click","path":"Canvas/Buy"})");
  // A second store opened on the same file sees only what has reached the disk, while the first
  // one is still open. The price of 500 taken from 1000 leaves 500.
  std::unique_ptr<SettingsStore> reader = SettingsStore::Open(folder.File());
  ASSERT_TRUE(reader);
  EXPECT_EQ(reader->GetInt("Money"), 500);
  // The store on disk dies at the end of this body, before TearDown runs, so Prefs is pointed back
  // at the fixture's store first.
  Prefs::Use(store.get());
}

// ------------------------------------------------------------------ what the game shows

TEST_F(DriverTest, AudioReportsEverySourceAndEachOneShotOnce) {
  Ask(R"({"cmd":"call","path":"Engine Sound","component":"DriverProbe","method":"Honk"})");
  json first = Ask(R"({"cmd":"audio","path":"Engine Sound"})");
  // A one-shot does not make its source count as playing. Its scale of 0.5 is reported on its own:
  // audible stays at the source's volume of 0.5, where multiplying the two would give 0.25.
  EXPECT_EQ(first, json::parse(R"({"ok":true,"globalPause":false,"sources":[
      {"playing":true,"paused":false,"clip":"audio/engine","volume":1,"pitch":1.5,
       "mute":false,"group":"effects","audible":1,"oneShots":[]},
      {"playing":false,"paused":false,"clip":"audio/horn","volume":0.5,"pitch":1,"mute":false,
       "group":"effects","audible":0.5,"oneShots":[{"clip":"audio/horn","volumeScale":0.5}]}]})"));
  // The first answer has already handed over the one-shot, so asking again with no new sound gives
  // an empty list. A script has to keep what it reads.
  json second = Ask(R"({"cmd":"audio","path":"Engine Sound"})");
  EXPECT_EQ(second["sources"][1]["oneShots"], json::array());
}

TEST_F(DriverTest, GuiListsWhatTheLastPassDrew) {
  // The list comes from the last GUI pass, so a frame is run first to have one with the button
  // drawn.
  Ask(R"({"cmd":"step"})");
  json answer = Ask(R"({"cmd":"gui"})");
  ASSERT_EQ(answer["draws"].size(), 1u) << answer;
  EXPECT_EQ(answer["draws"][0], json::parse(R"({"kind":"button","rect":[700,500,200,80],
      "screenRect":[700,500,200,80],"depth":0,"color":[1,1,1,1],"text":"Race","texture":null,
      "pressed":false})"));
  Ask(R"({"cmd":"tap","x":750,"y":540})");
  // The tap's second frame is the last pass here, and it is the release that counts as the press
  // of the button.
  EXPECT_EQ(Ask(R"({"cmd":"gui"})")["draws"][0]["pressed"], true);
}

TEST_F(DriverTest, LogGivesTheLinesSinceANumberAndTheNextNumber) {
  std::size_t mark = Log::NextLineNumber();
  Log::Warning("the pit lane is closed");
  json answer = Ask(R"({"cmd":"log","since":)" + std::to_string(mark) + "}");
  EXPECT_EQ(answer["lines"], json::parse(R"(["[warn] the pit lane is closed"])"));
  // One line was logged, so the next number is one past the mark. A caller that passes this number
  // back as since gets only newer lines; with none logged, the list is empty and the number stays
  // the same.
  EXPECT_EQ(answer["next"], mark + 1);
  json none = Ask(R"({"cmd":"log","since":)" + std::to_string(mark + 1) + "}");
  EXPECT_EQ(none["lines"], json::array());
  EXPECT_EQ(none["next"], mark + 1);
}

}  // namespace
}  // namespace cw
