#include "management/context.h"

namespace korven {

void payWeeklyCost(ManagementContext&) {}

void payTaxesIfDue(ManagementContext&) {}

}  // namespace korven
