#include "management/context.h"

namespace korven {

void horseMarket(ManagementContext&) {}

OfferedHorse drawOfferedHorse(ManagementContext&) { return {}; }

}  // namespace korven
