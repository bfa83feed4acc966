/*
 * Runs the command loop: each input line is parsed, matched to a command, checked against that
 * command's rules and answered with one line of JSON. Run reads lines and hands them to Handle,
 * which calls Execute and then commits the store before the answer is returned. Built-in commands
 * come from the table in Commands; other names go to RunAdded. Refusals become an answer with "ok"
 * false, so a bad command does not end the loop.
 */
#include "platform/driver/DriverImpl.h"

namespace cw {

// The checks run in order, since each relies on the one before: the line parses, it is an object,
// "cmd" exists and is a string. Checker and handler both report through the member `error`, which
// is cleared first so no reason is left from an earlier command.
Answer Driver::Impl::Execute(const std::string& line) {
  error.clear();
  json command;
  std::string why;
  if (!CommandReader::Parse(line, &command, &why)) return Error(why);
  if (!command.is_object()) return Error("a command is a JSON object");
  if (!command.contains("cmd")) return Error("missing field 'cmd'");
  if (!command["cmd"].is_string()) return Error("field 'cmd' must be a string");
  // A reference into `command`, so `command` must stay unchanged while `name` is in use.
  const std::string& name = command["cmd"].get_ref<const std::string&>();
  const auto& commands = Commands();
  auto it = commands.find(name);
  if (it == commands.end()) return RunAdded(name, command);
  Fields fields(command, it->second.fields, &error);
  if (!fields.Validate(name)) return Error(error);
  Answer answer;
  // Set before the handler runs, which adds its own keys after it. If the handler fails, this
  // answer is dropped and Error builds a new one, so no partial result gets out.
  answer["ok"] = true;
  // An exception derived from std::exception, such as the one at() throws for a missing field,
  // becomes an error answer instead of ending the driver.
  try {
    if (!(this->*(it->second.run))(fields, answer)) return Error(error);
  } catch (const std::exception& e) {
    return Error(name + " failed: " + e.what());
  }
  return answer;
}

Answer Driver::Impl::Error(const std::string& why) {
  Answer answer;
  answer["ok"] = false;
  answer["error"] = CommandFields::Shorten(why, kMaxErrorBytes);
  return answer;
}

// Maps each command to its handler and the fields it accepts. A rule limits a field's type and
// range but does not make it required; that is left to the handler. A field missing from the list
// is refused by Validate before the handler runs, so a handler that reads a new field needs it
// added here too.
const std::map<std::string, Driver::Impl::Command, std::less<>>& Driver::Impl::Commands() {
  using R = FieldRule;
  const std::size_t name = Limits::kMaxNameBytes;
  const double far = Limits::kMaxMagnitude;
  // Built once, on the first call, and constant afterwards, so the reference returned stays valid
  // and lookups need no lock.
  static const std::map<std::string, Command, std::less<>> commands = {
      {"load", {&Impl::Load, {R::Text("scene", name)}}},
      {"scene", {&Impl::Scene, {}}},
      {"step", {&Impl::Step, {R::Whole("frames", 0, Limits::kMaxFrames)}}},
      {"advance", {&Impl::Advance, {R::Number("seconds", 0, Limits::kMaxSeconds)}}},
      {"until",
       {&Impl::Until,
        {R::Text("scene", name), R::Text("path", name), R::Flag("active"),
         R::Text("component", name), R::Text("field", name), R::Value("equals"),
         R::Number("timeout", 0, Limits::kMaxSeconds)}}},
      {"click", {&Impl::Click, {R::Text("path", name)}}},
      {"tap", {&Impl::Tap, {R::Number("x", -far, far), R::Number("y", -far, far)}}},
      {"pointer",
       {&Impl::Pointer, {R::Number("x", -far, far), R::Number("y", -far, far), R::Flag("down")}}},
      {"key", {&Impl::Key, {R::Text("name", name), R::Flag("down")}}},
      {"type", {&Impl::Type, {R::Text("text", Limits::kMaxTextBytes)}}},
      {"axis", {&Impl::Axis, {R::Text("name", name), R::NumberOrNull("value", -far, far)}}},
      {"tilt",
       {&Impl::Tilt,
        {R::Number("x", -far, far), R::Number("y", -far, far), R::Number("z", -far, far)}}},
      {"active", {&Impl::Active, {R::Text("path", name)}}},
      {"activate", {&Impl::Activate, {R::Text("path", name), R::Flag("value")}}},
      {"get",
       {&Impl::Get, {R::Text("path", name), R::Text("component", name), R::Text("field", name)}}},
      {"set",
       {&Impl::Set,
        {R::Text("path", name), R::Text("component", name), R::Text("field", name),
         R::Value("value")}}},
      {"call",
       {&Impl::Call,
        {R::Text("path", name), R::Text("component", name), R::Text("method", name),
         R::Whole("arg", kIntMin, kIntMax), R::Text("text", Limits::kMaxTextBytes)}}},
      {"send",
       {&Impl::Send,
        {R::Text("path", name), R::Text("message", name), R::Whole("arg", kIntMin, kIntMax),
         R::Flag("required")}}},
      {"find",
       {&Impl::Find,
        {R::Text("name", name), R::Text("tag", name), R::Text("component", name),
         R::Flag("includeInactive")}}},
      {"static.get", {&Impl::StaticGet, {R::Text("name", name)}}},
      {"static.set", {&Impl::StaticSet, {R::Text("name", name), R::Value("value")}}},
      {"pref.get", {&Impl::PrefGet, {R::Text("key", name), R::Text("kind", name)}}},
      {"pref.set",
       {&Impl::PrefSet, {R::Text("key", name), R::Text("kind", name), R::Value("value")}}},
      {"pref.dump", {&Impl::PrefDump, {}}},
      {"log", {&Impl::LogLines, {R::Whole("since", 0, kIntMax)}}},
      {"screen",
       {&Impl::Screen,
        {R::Whole("width", kIntMin, kIntMax), R::Whole("height", kIntMin, kIntMax)}}},
      {"timescale", {&Impl::TimeScale, {R::Number("value", 0, Limits::kMaxTimeScale)}}},
      {"audio", {&Impl::Audio, {R::Text("path", name)}}},
      {"gui", {&Impl::GuiPass, {}}},
      {"screenshot", {&Impl::Screenshot, {R::Text("file", Limits::kMaxTextBytes)}}},
      {"quit", {&Impl::Quit, {}}},
  };
  return commands;
}

// ------------------------------------------------------------------ the driver

void Driver::AddCommand(const std::string& name, std::vector<std::string> fields,
                        CommandHandler handler) {
  // Execute searches the built-in table first, so an added command with one of its names would
  // never be reached.
  if (Impl::Commands().count(name)) {
    Log::Error("the driver's own command " + Quoted(name) + " cannot be replaced");
    return;
  }
  // The added commands can change at run time, unlike the built-in table, so the mutex guards the
  // write.
  std::lock_guard<std::mutex> lock(AddedCommandsMutex());
  AddedCommands()[name] = AddedCommand{std::move(fields), std::move(handler)};
}

Driver::Driver(Engine& engine) : Driver(engine, Settings{}) {}

Driver::Driver(Engine& engine, Settings settings)
    : impl_(std::make_unique<Impl>(engine, std::move(settings))) {}

// Defaulted here rather than in the header, because unique_ptr needs the complete Impl to delete
// it.
Driver::~Driver() = default;

bool Driver::finished() const {
  return impl_->quit || impl_->engine.quitRequested();
}

std::string Driver::Handle(const std::string& line) {
  Answer answer = impl_->Execute(line);
  // The commit comes before the status is read, so the answer reports how this command's own
  // writes fared.
  impl_->engine.CommitStore();
  // While the saved game cannot be written, every answer says so, and why.
  SettingsStore::SaveStatus saving = Prefs::Store().saveStatus();
  if (!saving.saving)
    answer["store"] = {{"saving", false}, {"cause", saving.cause}, {"unsaved", saving.unsaved}};
  // Text the game holds need not be valid UTF-8; the answer line must stay readable anyway.
  return answer.dump(-1, ' ', false, Answer::error_handler_t::replace);
}

// The stop conditions are tested between lines, so the answer to the command that ends the run is
// still written.
void Driver::Run(std::istream& in, std::ostream& out) {
  std::string line;
  // A reader that went away (a closed pipe) ends the run as the end of input does.
  while (!finished() && !impl_->StopRaised() && out) {
    CommandReader::Line read = CommandReader::Next(in, &line);
    if (read == CommandReader::Line::End) break;
    // Such a line still gets its one answer, which keeps a script that waits for each answer from
    // hanging.
    if (read == CommandReader::Line::TooLong) {
      out << Impl::Error("the line is longer than " + std::to_string(Limits::kMaxLineBytes) +
                         " bytes")
                 .dump()
          << '\n'
          << std::flush;
      continue;
    }
    // A blank line gets no answer at all, so a script must not wait for one.
    if (IsBlank(line)) continue;
    out << Handle(line) << '\n' << std::flush;
  }
  // Covers leaving the loop without a Handle call just before, for instance when the input is
  // empty.
  impl_->engine.CommitStore();
}

}  // namespace cw
