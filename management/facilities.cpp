#include "management/context.h"

namespace korven {

void extendGround(ManagementContext&) {}

void extendStables(ManagementContext&) {}

void sendToPasture(ManagementContext&) {}

void callVet(ManagementContext&) {}

}  // namespace korven
