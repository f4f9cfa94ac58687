#include "management/context.h"

namespace korven {

void jockeyAction(ManagementContext&) {}

void trainerAction(ManagementContext&) {}

}  // namespace korven
