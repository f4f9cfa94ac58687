#include "raceday/tactics.h"

#include <string>

#include "common/numbers.h"
#include "common/text.h"
#include "raceday/racescreen.h"

namespace korven {

namespace {

enum class HomeChoice { Normal, Whip, EndSpurt, Both };

// A question to the starter's owner on the race's lines; its last line
// names the keys, (j)a and (n)ein: true for the first.
bool askOwner(Kit& kit, const ScreenText& first, const ScreenText& second, const Text& keysLine) {
  kit.tell(raceDayPanel, {first, second, keysLine});
  return kit.ask(keysLine) == 1;
}

const Text& shall = "Soll "_t;

// The draws of one starter's turn come in this order (common/random.h):
// the computer's choice draw, taken only where its rules reach it (a
// player's answer takes no draw); the luck of a halved speed; the bonus of
// the tactic chosen; then, in turnAdvance, the exhaustion. On the home
// straight the end-spurt draw comes before all of them.

int plainAdvance(const RaceEntry& e, float speed) { return floorInt(e.value * speed / 100.0f); }

// The computer's last rule at the start, for a spurt and for the whip:
// d = floor(n r), and the tactic when d is 1 and the horse is fit enough.
// The draw comes first, so it is taken whether the horse is fit or not.
bool drawsOne(RaceDayContext& ctx, int n) { return floorInt(ctx.r() * n) == 1; }

// A speed halved with luck: s / 2 + floor(r * s / 2).
float halvedWithLuck(RaceDayContext& ctx, float s) {
  return s / 2.0f + static_cast<float>(floorInt(ctx.r() * s / 2.0f));
}

void runStart(RaceDayContext& ctx, Starter& s) {
  RaceEntry& e = s.entry;
  bool improve = false;
  if (s.playerSteered()) {
    if (e.startSkill != 0) {
      improve = askOwner(ctx.kit, "Möchten Sie den Start von"_t, e.name, "verbessern (j)a (n)ein ?"_t);
    }
  } else if (e.condition > 70) {
    improve = true;
  } else if (e.startSkill > 5 && e.condition > 50) {
    improve = true;
  } else {
    improve = drawsOne(ctx, 2) && e.condition > 50;
  }
  // The luck of the start comes after the choice and before its bonus.
  s.advance = plainAdvance(e, halvedWithLuck(ctx, startSpeed(e)));
  if (improve) {
    s.advance = saturatingAdd(s.advance, floorInt(ctx.r() * (e.startSkill + 1)));
    e.startSkill = static_cast<float>(floorInt(e.startSkill / 2.0f));
    e.condition -= 10;
  }
}

void runSpurt(RaceDayContext& ctx, Starter& s) {
  RaceEntry& e = s.entry;
  bool spurt = false;
  if (s.playerSteered()) {
    if (e.sprintSkill != 0) {
      spurt = askOwner(ctx.kit, shall + e.name, "einen Spurt einlegen?"_t, "(j)a (n)ein  "_t);
    }
  } else if (e.sprintSkill == 0) {
    spurt = false;
  } else if (e.sprintSkill > 5 && e.condition > 50) {
    spurt = true;
  } else {
    spurt = drawsOne(ctx, 3) && e.condition > 40;
  }
  s.advance = plainAdvance(e, raceSpeed(e));
  if (spurt) {
    s.advance = saturatingAdd(s.advance, floorInt(ctx.r() * (e.sprintSkill + 1)));
    e.sprintSkill -= 1;
    e.condition -= 5;
  }
}

void runWhip(RaceDayContext& ctx, Starter& s) {
  RaceEntry& e = s.entry;
  bool whip = false;
  if (e.strength >= 25) {
    if (s.playerSteered()) {
      whip = askOwner(ctx.kit, "Wollen Sie die Peitsche bei"_t, e.name, "einsetzen (j)a (n)ein ?"_t);
    } else if (e.condition > 40) {
      whip = true;
    } else {
      whip = drawsOne(ctx, 3) && e.condition > 30;
    }
  }
  s.advance = plainAdvance(e, raceSpeed(e));
  if (whip) {
    s.advance = saturatingAdd(s.advance, s.playerSteered() ? 1 + floorInt(ctx.r() * 3) : floorInt(ctx.r() * 4));
    e.strength -= 5;
    e.condition -= 5;
  }
}

HomeChoice askHomeStraight(RaceDayContext& ctx, const Starter& s) {
  Kit& kit = ctx.kit;
  const RaceEntry& e = s.entry;
  // Both refusals clear the question first, so that none of it stands
  // beside the shorter refusal text.
  auto refuse = [&](const Text& first, const Text& second) {
    kit.clearLines(raceDayPanel);
    kit.tell(raceDayPanel, {first, second}, Wait::ForKey);
  };
  const bool tooWeak = e.strength < 5 && e.condition < 30;
  const Text& firstKeys = "mit (E)ndspurt, (P)eitsche"_t;
  const Text& secondKeys = "(B)eidem oder (N)ormal"_t;
  for (;;) {
    kit.tell(raceDayPanel, {shall + e.name, firstKeys, secondKeys, "weiterlaufen?"_t});
    // The keys in the order the question names them: 1 E, 2 P, 3 B, 4 N.
    const Language language = ctx.con.language();
    const int key = kit.ask(firstKeys.keys(language) + secondKeys.keys(language));
    if (key == 4) return HomeChoice::Normal;
    if (key != 1 && tooWeak) {
      refuse("Sie haben nicht genug"_t, "Kraft und Kondition."_t);
      continue;
    }
    if (key == 2) return HomeChoice::Whip;
    if (e.endSpurtSkill >= 1) return key == 1 ? HomeChoice::EndSpurt : HomeChoice::Both;
    refuse("Sie haben keinen Endspurt"_t, "trainiert."_t);
  }
}

HomeChoice computerHomeStraight(RaceDayContext& ctx, const RaceEntry& e) {
  if (e.condition < 1 && e.strength < 25) return HomeChoice::Normal;
  if (e.endSpurtSkill > 0 && e.strength > 40) return HomeChoice::Both;
  if (e.endSpurtSkill > 0 && e.strength > 10 && e.condition > 30) return HomeChoice::EndSpurt;
  if (e.strength > 40 && e.condition > 30) return HomeChoice::Whip;
  // Drawn only when none of the rules above holds, and once for both rules
  // below.
  const int d = floorInt(ctx.r() * 3);
  if (d == 0 && e.strength > 25 && e.condition > 20) return HomeChoice::Whip;
  if (e.endSpurtSkill > 0 && d == 1 && e.condition > 25) return HomeChoice::EndSpurt;
  return HomeChoice::Normal;
}

void runHomeStraight(RaceDayContext& ctx, Starter& s) {
  RaceEntry& e = s.entry;
  // Drawn first, for every starter, before the player is asked or the
  // computer decides, and also when the choice then is normal or the whip:
  // every later draw of the race follows it.
  const int endSpurtDraw = floorInt(ctx.r() * e.endSpurtSkill + 1);
  const HomeChoice choice = s.playerSteered() ? askHomeStraight(ctx, s) : computerHomeStraight(ctx, e);
  const float speed = raceSpeed(e);
  switch (choice) {
    case HomeChoice::Normal:
      s.advance = plainAdvance(e, speed);
      break;
    case HomeChoice::Whip:
      s.advance = saturatingAdd(plainAdvance(e, speed), 1 + floorInt(ctx.r() * 3));
      e.strength -= 5;
      e.condition -= 5;
      break;
    case HomeChoice::EndSpurt:
      s.advance = saturatingAdd(plainAdvance(e, halvedWithLuck(ctx, speed)), endSpurtDraw);
      e.endSpurtSkill -= static_cast<float>(endSpurtDraw);
      e.condition -= 5;
      break;
    case HomeChoice::Both:
      // The luck of the halved speed is drawn before the whip's bonus.
      s.advance = saturatingAdd(plainAdvance(e, halvedWithLuck(ctx, speed)), endSpurtDraw);
      s.advance = saturatingAdd(s.advance, 1 + floorInt(ctx.r() * 3));
      e.endSpurtSkill -= static_cast<float>(endSpurtDraw);
      e.condition -= 5;
      e.strength -= 5;
      break;
  }
}

}  // namespace

float startSpeed(const RaceEntry& e) {
  return e.strength * e.trueForm / 10.0f + e.jockeyValue * e.jockeyTrueForm / 50.0f;
}

float raceSpeed(const RaceEntry& e) {
  return e.strength * e.trueForm / 50.0f + e.jockeyValue * e.jockeyTrueForm / 100.0f;
}

void turnAdvance(RaceDayContext& ctx, int k, bool firstTurn) {
  Starter& s = ctx.race.starter(k);
  RaceEntry& e = s.entry;
  const bool player = s.playerSteered();
  bool blankLines = false;
  // A question of the turn is the owner's; the turn itself anyone's.
  if (player) ctx.con.setAsker(ownerOf(ctx.state, e));
  if (firstTurn) {
    runStart(ctx, s);
    blankLines = player;
  } else {
    switch (s.section) {
      case Section::StartStraight:
      case Section::TopStraight:
        runSpurt(ctx, s);
        blankLines = player;
        break;
      case Section::RightSide:
        s.advance = plainAdvance(e, raceSpeed(e));
        break;
      case Section::LeftSide:
        blankLines = player && e.strength >= 25;
        runWhip(ctx, s);
        break;
      case Section::HomeStraight:
        runHomeStraight(ctx, s);
        blankLines = true;
        break;
      default:
        break;
    }
  }
  if (blankLines) ctx.kit.clearLines(raceDayPanel);
  ctx.con.setAsker(KeyOffer::anyone);

  // Every turn tires the horse, with a draw after all of its tactic's; once
  // its condition is gone it pays in strength.
  e.condition -= static_cast<float>(1 + floorInt(ctx.r() * 5));
  if (e.condition < 0) {
    e.condition = 0;
    e.strength -= 5;
  }

  if (!firstTurn && e.strength < 1) dropOut(ctx, k);
}

void dropOut(RaceDayContext& ctx, int k) {
  RaceState& race = ctx.race;
  Starter& s = race.starter(k);
  Kit& kit = ctx.kit;
  kit.clearLines(raceDayPanel);
  eraseLetter(ctx, k);
  race.droppedCount += 1;
  s.lane = 0;
  kit.tell(raceDayPanel, {s.entry.name, "hat keine Kraft mehr,"_t, "das Rennen zu beenden"_t, "und scheidet aus."_t},
           Wait::ForKey);
  kit.clearLines(raceDayPanel);
  s.finishPlace = race.starterCount - race.droppedCount + 1;
  race.finishName.at(static_cast<size_t>(s.finishPlace)) = s.entry.name;
  s.droppedOut = 1;
  s.section = Section::Out;
  s.advance = 0;
}

}  // namespace korven
