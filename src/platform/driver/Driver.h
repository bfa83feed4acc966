#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace cw {

class Engine;

// The seam between the program and a window backend. Headless runs have none. A backend
// turns the window's events into the engine's input and shows each finished frame; the
// program asks it for nothing else, so a backend can be added without touching the loops.
class Presenter {
 public:
  virtual ~Presenter() = default;
  // Before each frame: pending window events go to engine.input() (and a resize to
  // Engine::SetScreenSize). False once the player has closed the window.
  virtual bool PumpEvents(Engine& engine) = 0;
  // After each frame's GUI pass (the program routes Engine::SetPresent here).
  virtual void Present(Engine& engine) = 0;
  // The picture last presented, as a PNG file.
  virtual bool Screenshot(const std::string& file, std::string* error) = 0;
};

// Plays the game from outside: one JSON command per input line, one JSON answer per output
// line, flushed at once so that a script can wait for each answer before it writes the next.
// The commands are the automation driver's table (docs/driver.md); a bad line gets an error
// answer and the driver reads on.
class Driver {
 public:
  // What one line may hold and one command may cost (docs/driver.md, "Limits"). A line past
  // any of them gets an error answer, and the driver reads on.
  struct Limits {
    // A longer line is skipped unread rather than parsed.
    static constexpr std::size_t kMaxLineBytes = std::size_t{1} << 20;
    // Names, paths, keys, component, field, message and method names.
    static constexpr std::size_t kMaxNameBytes = 1024;
    // A string stored with pref.set, and a screenshot's file name.
    static constexpr std::size_t kMaxTextBytes = 64 * 1024;
    // The most frames one command runs: an hour of game at the fixed 1/60 s.
    static constexpr int kMaxFrames = 216000;
    // advance's seconds and until's timeout.
    static constexpr double kMaxSeconds = 3600.0;
    static constexpr double kMaxTimeScale = 100.0;
    // Pointer and tap coordinates, axis values and the device acceleration.
    static constexpr double kMaxMagnitude = 1.0e6;
  };

  struct Settings {
    // Runs one frame. The program puts the window's event pump and its frame statistics here;
    // unset, a frame is Engine::Frame() at the fixed frame time.
    std::function<void(Engine&)> runFrame;
    // For screenshots; null in headless runs.
    Presenter* presenter = nullptr;
    // Raised from a signal handler: no further command is read and long waits end early.
    const std::atomic<bool>* stop = nullptr;
    // The most frames one command may run (at most Limits::kMaxFrames); a harness that feeds
    // random lines keeps each one short with a smaller budget.
    int frameBudget = Limits::kMaxFrames;
  };

  // A command that a layer above the engine adds to every driver (the ads layer's `ads`), so
  // that the engine needs nothing of that layer. `command` is the parsed line, its fields
  // already checked against the names given (any other is refused as for the engine's own
  // commands); the handler writes its answer's keys after "ok", or returns false with the
  // reason in `error`. Runs between frames, like every command.
  using CommandHandler = std::function<bool(Engine& engine, const nlohmann::json& command,
                                            nlohmann::ordered_json& answer, std::string* error)>;
  // Adds the command, or replaces one added before under that name; the engine's own
  // commands cannot be replaced. Call it at start-up, with the registrations.
  static void AddCommand(const std::string& name, std::vector<std::string> fields,
                         CommandHandler handler);

  explicit Driver(Engine& engine);
  Driver(Engine& engine, Settings settings);
  ~Driver();
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  // Answers commands until the input ends, "quit" arrives, the game quits or the stop flag
  // is raised; the settings store is committed before it returns.
  void Run(std::istream& in, std::ostream& out);
  // One command line in, its answer out (one line of JSON, without the newline). The store is
  // committed afterwards, so a write a command made is on disk when its answer is read.
  std::string Handle(const std::string& line);
  // "quit" was answered, or the game asked to quit while a command ran frames.
  bool finished() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace cw
