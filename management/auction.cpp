#include "management/context.h"

namespace korven {

void horseAuction(ManagementContext&) {}

void blankFourPanels(ManagementContext&) {}

}  // namespace korven
