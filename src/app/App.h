#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "app/Options.h"

namespace cw {

// Exit codes of the program.
constexpr int kExitOk = 0;
constexpr int kExitStartFailed = 1;  // the first scene could not be loaded
constexpr int kExitBadArguments = 2;
constexpr int kExitUnsaved = 3;  // changes the game made could not be saved (the log says why)

// The assets folders in search order: the --assets folders as given, then $COPPERWAVE_ASSETS
// when set, else the installed assets beside the program (<prefix>/share/copperwave/assets),
// else the built-in assets folder of the source tree.
std::vector<std::string> AssetFolders(const Options& options);

// The folder of the saved game: --data, else the store's default (which honours
// $COPPERWAVE_DATA).
std::string DataFolder(const Options& options);

// Everything after the command line: registration, the store, the engine, the first scene,
// the frame loop (or the driver reading `commands` and answering on `answers`), and the
// commit at exit. Returns the exit code.
int RunApp(const Options& options, std::istream& commands, std::ostream& answers);

// The program: reads the arguments, prints usage or one error line, runs.
int ProgramMain(int argc, char** argv);

}  // namespace cw
