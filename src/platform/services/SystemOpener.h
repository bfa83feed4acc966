#pragma once

#include <string>
#include <vector>

namespace cw {

// What the game asked the system to open: a web address in the browser, or another installed
// application through the desktop's launcher.
struct OpenRecord {
  std::string kind;     // "address" or "app"
  std::string target;   // the address or the application identifier
  std::string outcome;  // "recorded", "opened", "refused" or "failed"
};

// Hands web addresses and installed applications to the desktop. Nothing goes through a shell:
// the launcher is started with an argument vector, so no character of an address can become a
// command. Only http and https addresses are opened; anything else (file:, javascript:, an
// empty address) is refused with a log line, because a link of the game never needs more.
// Until the program says otherwise (a player's window run), every request is only recorded,
// so tests and driven runs open nothing on the machine and read the record instead.
class SystemOpener {
 public:
  static bool OpenAddress(const std::string& address);
  // `identifier` names the desktop entry "<identifier>.desktop" (see InstalledApps).
  static bool LaunchApp(const std::string& identifier);

  // An absolute http or https address with a host and no space or control character.
  static bool IsWebAddress(const std::string& address);
  // Letters, digits, '.', '_' and '-', not starting with '-' or '.'.
  static bool IsAppIdentifier(const std::string& identifier);

  static void SetRecordOnly(bool recordOnly);
  static bool recordOnly();
  // Every request since the last Reset, in order, refused ones included.
  static const std::vector<OpenRecord>& Records();
  static void Reset();
};

}  // namespace cw
