/*
 * Turns the choice of next program into a file name; End falls through to the empty one.
 */
#include "common/program.h"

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

}  // namespace korven
