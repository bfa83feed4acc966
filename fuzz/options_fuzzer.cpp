// Reads the input as the program's command line: the arguments after the program name, one
// per NUL-separated part, as a shell hands them over. A bad argument must come back as one
// line that says what was wrong; a command line that is read must read the same again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> arguments(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == '\0')
      arguments.emplace_back();
    else
      arguments.back().push_back(static_cast<char>(data[i]));
  }
  if (size == 0) arguments.clear();
  cw::Options options;
  std::string error;
  if (!cw::ParseOptions(arguments, &options, &error)) {
    if (error.empty() || error.find('\n') != std::string::npos) std::abort();
    return 0;
  }
  cw::Options again;
  std::string second;
  if (!cw::ParseOptions(arguments, &again, &second) || !(again == options)) std::abort();
  return 0;
}
