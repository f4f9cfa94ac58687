#include "management/context.h"

namespace korven {

void addHorse(ManagementContext&, const OfferedHorse&) {}

void nameHorse(ManagementContext&, int, bool) {}

void removeHorse(ManagementContext&, int) {}

float saleBase(ManagementContext&, int) { return 0; }
float saleOffer(ManagementContext&, int) { return 0; }

}  // namespace korven
