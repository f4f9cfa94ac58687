#include "management/context.h"

namespace korven {

bool announceRace(ManagementContext&) { return false; }

}  // namespace korven
