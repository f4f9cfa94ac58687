#include "management/context.h"

namespace korven {

void trainHorses(ManagementContext&) {}

}  // namespace korven
