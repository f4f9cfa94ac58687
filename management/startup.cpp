#include "management/context.h"

namespace korven {

void startUp(ManagementContext&) {}

}  // namespace korven
