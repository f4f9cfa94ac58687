#include "common/program.h"

#include "common/journal.h"

namespace korven {

std::string programFileName(NextProgram program) {
  switch (program) {
    case NextProgram::Management: return "KORVEN1.EXE";
    case NextProgram::RaceEntry: return "KORVEN2.QBC";
    case NextProgram::RaceDay: return "KORVEN3.QBC";
    case NextProgram::End: break;
  }
  return "";
}

NextProgram runProgram(ProgramLogic logic, Console& host, Random& random, SaveStore& store) {
  JournalConsole journal(host, store);
  // The store knows the program under way only as long as it runs.
  struct Attached {
    SaveStore& store;
    ~Attached() { store.attach(nullptr, nullptr); }
  } attached{store};
  store.attach(&journal, nullptr);
  ProgramEnv env(journal, random, store);
  return logic(env);
}

}  // namespace korven
