#include "management/context.h"

namespace korven {

void debtCheck(ManagementContext&) {}

}  // namespace korven
