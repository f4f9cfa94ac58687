// The stable management program KORVEN1: its one context object and the
// operations of the week, each a small function on it.
#pragma once

#include <array>
#include <optional>

#include "common/gamestate.h"
#include "common/program.h"
#include "common/resumepoint.h"
#include "common/screen.h"

namespace korven {

// Where the week stands. Between two turns, as saved: the day and the
// player whose turn comes next (day 7 once the six days are played), the
// event of that day once its first player has met it, and the events drawn
// so far.
// The day, the player whose turn it is, the day's event and the events of
// the week drawn so far; a save keeps it as the week's point.
using WeekState = WeekPoint;
// A new week: the first player's turn of day 1, nothing drawn.
inline constexpr WeekState weekStart{1, 1, 0, {}};

struct ManagementContext {
  explicit ManagementContext(ProgramEnv& e) : env(e), con(e.console), kit(e.console, managementMenuColours) {}

  ProgramEnv& env;
  Console& con;
  Kit kit;
  GameState state;
  WeekState week;
  // The point a saved week goes on from, found at the start.
  std::optional<WeekState> resumeAt;

  double r() { return env.random.next(); }
  // A text of the catalogue in the players' language, to build a line of.
  std::string text(const Text& t) const { return std::string(kit.text(t)); }
  std::string text(const ScreenText& t) const { return kit.text(t); }
  Player& player() { return state.player(week.currentPlayer); }
  Horse& horse(int slot) { return state.horse(week.currentPlayer, slot); }
  Jockey& jockey(int slot) { return state.jockey(week.currentPlayer, slot); }
};

// --- start-up, title and new game (startup.cpp)
// Reads the game and leads through title, resume question or new game;
// returns when a complete game is in memory, taken up where its last save
// left it, or with the race program that a stop interrupted (the players
// chose to go on with it where the title asks).
std::optional<NextProgram> startUp(ManagementContext& ctx);

// The new game's dialog at once, on an empty game: introduction, number of
// players, names, and the new game's save.
void beginNewGame(ManagementContext& ctx);

// JA/NEIN (YES/NO) across a row at column 33 in (7, 0), as the resume
// question asks it: 1 = JA, 2 = NEIN.
int yesNoAcross(ManagementContext& ctx, int row);

// --- week, turn and status screen (week.cpp)
// Six days and the week end, from resumeAt when it is set.
void runWeek(ManagementContext& ctx);
// The day of week.day from the turn of firstPlayer on; from the second
// player on the day's event has been drawn already.
void runDay(ManagementContext& ctx, int firstPlayer = 1);
void playerTurn(ManagementContext& ctx);
int mainMenuChoice(ManagementContext& ctx);  // 0..7
void dailyChanges(ManagementContext& ctx);
void endOfTurn(ManagementContext& ctx);
void endOfWeek(ManagementContext& ctx);
// The status screen as the day shows it, frames, labels and day bar.
void redrawStatusScreen(ManagementContext& ctx);
void drawStatusFrames(ManagementContext& ctx);
// Blanks the name bar, the day bar, the property panel and the message
// panel in their colours; the horse list stays (also the auction's bids).
void repaintPanels(ManagementContext& ctx);
void paintStatusPanels(ManagementContext& ctx);
void drawStatusLabels(ManagementContext& ctx);
// The labels of the property panel alone (all of them, or the three jockey
// labels), in its colours (14, 1), for a panel that was blanked or used as
// a menu.
void drawPropertyLabels(ManagementContext& ctx);
void drawJockeyLabels(ManagementContext& ctx);
void showPlayerValues(ManagementContext& ctx);
void showHorseList(ManagementContext& ctx);
void showPlayerName(ManagementContext& ctx);
// The day bar: "Noch n Tag(e) bis zum Rennen." for the current day.
void showDaysLeft(ManagementContext& ctx);

// --- costs and taxes (costs.cpp)
void payWeeklyCost(ManagementContext& ctx);
void payTaxesIfDue(ManagementContext& ctx);

// --- debts (debts.cpp)
void debtCheck(ManagementContext& ctx);

// --- the horse routines shared by market, auction and debts (horses.cpp)
struct OfferedHorse {
  float value = 0;
  float strength = 0;
  float condition = 0;
  float health = 0;
};
// Adds the horse in slot horseCount + 1 and names it (nameHorse).
void addHorse(ManagementContext& ctx, const OfferedHorse& horse);
// Asks for the name; with fromRestart only stores it. The debt check that
// follows in normal use is the caller's (it closes the player's turn).
void nameHorse(ManagementContext& ctx, int slot, bool fromRestart = false);
void removeHorse(ManagementContext& ctx, int slot);
// The market's sale offer for the current player's horse in a slot.
float saleBase(ManagementContext& ctx, int slot);
float saleOffer(ManagementContext& ctx, int slot);

// --- the stable's message panel and the horse picker (horses.cpp)
// A screen names itself in the panel's title, then its lines stand in the
// panel (a missing or empty line leaves what stands there).
void tellStable(Kit& kit, const Text& title, const Lines& lines, Wait wait = Wait::No);
// Horse slot 1..horseCount of the current player, picked over the horse
// list of the status screen.
int pickHorse(ManagementContext& ctx);

// Steps shared by the market, the auction and the jockeys (horses.cpp): a
// refusal shown in the message panel until a key; the first question (two
// choices or ZURÜCK, which clears the message and gives 3); and the two
// refusals of a stable that cannot take another horse (true when refused).
void refuseInPanel(ManagementContext& ctx, const Text& title, const Lines& lines);
// The lines until a key, then the panel blank, title and all: the action
// is over.
void endWithMessage(ManagementContext& ctx, const Text& title, const Lines& lines);
int twoChoicesOrBack(ManagementContext& ctx, const Text& title, const Text& firstLine, const Text& itemLine,
                     const Text& firstItem, const Text& secondItem);
bool noRoomForAnotherHorse(ManagementContext& ctx, const Text& title);

// The sale of a horse for the market's offer, at the market and in the
// forced sale (horses.cpp): the refusal when there is none, the choice, the
// offer and JA/NEIN. After a sale the prompt stands on line promptLine
// until a key.
enum class HorseSale { NoHorse, Declined, Sold };
HorseSale sellForOffer(ManagementContext& ctx, const Text& title, int promptLine, const Text& prompt);

// --- market and auction (market.cpp, auction.cpp); the debt check after
// them closes the player's turn.
OfferedHorse drawOfferedHorse(ManagementContext& ctx);
// The market's price for an offered horse (one draw).
float purchasePrice(ManagementContext& ctx, const OfferedHorse& horse);
// The bidders' hidden limit for a horse of this value: factor 30 when the
// player buys, 15 when he sells; one draw per value step, at least one.
float auctionCeiling(ManagementContext& ctx, float value, int factor);
void horseMarket(ManagementContext& ctx);
void horseAuction(ManagementContext& ctx);

// --- main-menu actions
void trainHorses(ManagementContext& ctx);    // training.cpp
// Why a horse may not train, nothing when it may: it is on pasture, or its
// health is below 50 (training.cpp). For a horse that is both the form
// training names the pasture, the other four kinds the health.
enum class NotTrainable { OnPasture, NotHealthy };
std::optional<NotTrainable> whyNotTrainable(const Horse& horse, bool formTraining = false);
int countTrainableHorses(const GameState& state, int player);
void jockeyAction(ManagementContext& ctx);   // staff.cpp
void trainerAction(ManagementContext& ctx);  // staff.cpp
// The jockey slot 1..3 chosen on the jockey labels of the property panel
// (staff.cpp); the caller asks again for an empty one.
int chooseJockeySlot(ManagementContext& ctx);
void extendGround(ManagementContext& ctx);   // facilities.cpp
void extendStables(ManagementContext& ctx);  // facilities.cpp
void sendToPasture(ManagementContext& ctx);  // facilities.cpp
void callVet(ManagementContext& ctx);        // facilities.cpp

// --- a damaged save (damaged.cpp): the check of the saved game before
// anything is played. A save the game could never have written is shown
// with its files and reasons; NEUES SPIEL moves its files aside into a
// folder "BESCHÄDIGT-<date>" beside them, BEENDEN leaves everything.
enum class SavedGameCheck { Whole, NewGame, End };
SavedGameCheck checkSavedGameAtStart(ManagementContext& ctx);

// --- the week's saves (saves.cpp)
// Commits the game with the point of the week that comes next. A failed
// save is offered again (with the status screen redrawn when it was shown)
// until the players give up, which ends the game (SaveAbandoned).
void saveWeekPoint(ManagementContext& ctx, const WeekState& next, bool statusShown);
// The point of the week the last save recorded, when it fits the files.
std::optional<WeekState> savedWeekPoint(ManagementContext& ctx);

// --- race announcement (announcement.cpp): rules, prize, save. A save the
// players give up ends the game (SaveAbandoned).
void announceRace(ManagementContext& ctx);

}  // namespace korven
