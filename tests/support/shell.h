// Shell commands for the tests that drive real programs: a word quoted for
// sh, and a command run with its output (standard output and error
// together) and exit status.
#pragma once

#include <string>
#include <string_view>

namespace korven::testing {

std::string shellQuote(std::string_view word);

struct ShellRun {
  int status = -1;  // exit status; -1 when the command did not end normally
  std::string output;
};
ShellRun runShell(const std::string& command);

}  // namespace korven::testing
