// The point a program takes a game up from: one writer, one reader, and
// only points the game can have reached come back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/resumepoint.h"

namespace korven {
namespace {

using Lines = std::vector<std::string>;

SettledRace twoPlaces() {
  SettledRace race;
  race.places = {{true, 2, "", false, 13500, 3}, {true, 1, "", true, 7500.5f, 12}};
  race.owners = {{1, 1, 2, true, 7500.5f, -3, 97, 4, 46, 25, 1, 2, 3, 1, 98, 1, -1}};
  race.bets[1] = {BetForm::Forecast, 2500, {0, 2, 1, 0}, {}, BetResult::TwoOfThree, 3, 7500.25};
  return race;
}

TEST(ResumePoint, EachPointComesBackAsItWasWritten) {
  WeekPoint week{3, 2, 4, {false, true, false, true, true, false, false}};
  SettledRace asked = twoPlaces();
  asked.onRaceScreen = false;
  const ResumeLimits limits{2, 2};
  for (const ResumePoint& point : {ResumePoint{week}, ResumePoint{WeekPoint{7, 1, 0, {false, true, true, true, true, true, true}}},
                                   ResumePoint{twoPlaces()}, ResumePoint{asked}, ResumePoint{EndQuestion{}}}) {
    const Lines lines = resumeLines(point);
    const auto back = readResumePoint(lines, limits);
    ASSERT_TRUE(back.has_value()) << lines.front();
    EXPECT_EQ(*back, point) << lines.front();
  }
  EXPECT_EQ(resumeLines(week), Lines{"WOCHE 3 2 4 101100"});
  EXPECT_EQ(resumeLines(asked).front(), "ERGEBNIS GEFRAGT");
  EXPECT_EQ(resumeLines(twoPlaces()).at(1), "PLATZ 1 2 0 13500 3");
  EXPECT_EQ(resumeLines(twoPlaces()).at(4), "WETTE 1 3 2500 7 3 7500.25 2 1 0");
}

// Lines that no point of this game can be: another number of players or
// starters, a day or a bet form out of range, an event drawn twice.
TEST(ResumePoint, WhatNoPointOfThisGameCanBeIsNothing) {
  const ResumeLimits limits{2, 2};
  Lines unknownForm = resumeLines(twoPlaces());
  unknownForm.at(4) = "WETTE 1 4 0 0 0 0 0 0 0";
  Lines fieldBeyond = resumeLines(twoPlaces());
  fieldBeyond.at(4) = "WETTE 1 1 0 0 0 0 9 0 0";
  Lines placeMissing = resumeLines(twoPlaces());
  placeMissing.erase(placeMissing.begin() + 2);
  const Lines cases[] = {{},
                         {"ANDERES"},
                         {"WOCHE 3 3 4 101100"},
                         {"WOCHE 8 1 0 111111"},
                         {"WOCHE 3 2 4 101000"},
                         {"WOCHE 2 1 0 110000"},
                         {"WOCHE 3 2 x 101100"},
                         {"FRAGE", "FRAGE"},
                         unknownForm,
                         fieldBeyond,
                         placeMissing,
                         {"ERGEBNIS", "PLATZ 1 1 0 13500"}};
  for (const Lines& lines : cases) EXPECT_FALSE(readResumePoint(lines, limits).has_value()) << (lines.empty() ? "" : lines[0]);
}

}  // namespace
}  // namespace korven
