#include "management/context.h"

namespace korven {

void runWeek(ManagementContext&) {}

void runDay(ManagementContext&) {}

void playerTurn(ManagementContext&) {}

int mainMenuChoice(ManagementContext&) { return 0; }

void dailyChanges(ManagementContext&) {}

void endOfTurn(ManagementContext&) {}

void endOfWeek(ManagementContext&) {}

void drawStatusFrames(ManagementContext&) {}

void repaintPanels(ManagementContext&) {}

void paintStatusPanels(ManagementContext&) {}

void drawStatusLabels(ManagementContext&) {}

void showPlayerValues(ManagementContext&) {}

void showHorseList(ManagementContext&) {}

void showPlayerName(ManagementContext&) {}

}  // namespace korven
