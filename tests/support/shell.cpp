/*
 * Runs a command line through popen and drains the pipe before pclose collects the status;
 * runShell quotes nothing itself.
 */
#include "support/shell.h"

#include <sys/wait.h>

#include <cstdio>

namespace korven::testing {

std::string shellQuote(std::string_view word) {
  std::string out = "'";
  for (char c : word) {
    // No escape works inside single quotes, so the string closes, adds \' and reopens: it's
    // becomes 'it'\''s'.
    if (c == '\'') out += "'\\''";
    else out += c;
  }
  return out + "'";
}

ShellRun runShell(const std::string& command) {
  ShellRun run;
  FILE* p = ::popen((command + " 2>&1").c_str(), "r");
  if (p == nullptr) return run;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) run.output.append(buffer, n);
  const int status = ::pclose(p);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace korven::testing
