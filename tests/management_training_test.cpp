#include <gtest/gtest.h>

#include "support/stable_fixture.h"

namespace korven::testing {
namespace {

const std::string enter = keys::plain(keys::enter);
const std::string right = keys::extended(keys::right);
const std::string down = keys::extended(keys::down);

class TrainingTest : public StableTest {
 protected:
  void SetUp() override {
    StableTest::SetUp();
    newGame(1);
    addPlainHorse("ZWEI");
    addPlainHorse("DREI");
    player().stableUnits = 3;
    player().groundUnits = 3;
    drawStatusScreen();
  }
  // Picks the horse in a slot on the horse list.
  void pickSlot(int slot) {
    for (int i = 1; i < slot; ++i) con.key(down);
    con.key(enter);
  }
  void anyKey() { con.type(" "); }
  void train() {
    trainHorses(ctx);
    EXPECT_EQ(con.keysLeft(), 0u);
    EXPECT_EQ(rnd.left(), 0u);
  }
  std::string maxLine() { return con.text(20, 33, 42); }
};

TEST(CountTrainableHorses, PastureAndHealthCount) {
  GameState s;
  s.player(1).horseCount = 4;
  s.horse(1, 1).health = 50;
  s.horse(1, 2).health = 49;
  s.horse(1, 3).health = 99;
  s.horse(1, 3).pastureDays = 1;
  s.horse(1, 4).health = 80;
  EXPECT_EQ(countTrainableHorses(s, 1), 2);
}

// The one rule and its reason: a horse both on pasture and sick is told
// of its pasture in the form training, of its health in the other kinds.
TEST(WhyNotTrainable, ReasonInEachKindOfTraining) {
  using N = std::optional<NotTrainable>;
  struct Case {
    float health, pasture;
    N form, others;
  };
  const Case cases[] = {
      {50, 0, std::nullopt, std::nullopt},
      {49, 0, NotTrainable::NotHealthy, NotTrainable::NotHealthy},
      {99, 1, NotTrainable::OnPasture, NotTrainable::OnPasture},
      {49, 3, NotTrainable::OnPasture, NotTrainable::NotHealthy},
  };
  for (const Case& c : cases) {
    Horse h;
    h.health = c.health;
    h.pastureDays = c.pasture;
    EXPECT_EQ(whyNotTrainable(h, true), c.form) << c.health << " " << c.pasture;
    EXPECT_EQ(whyNotTrainable(h), c.others) << c.health << " " << c.pasture;
  }
}

// The capacity of an own ground: its units, but no more than a tenth of
// the trainer's value.
TEST_F(TrainingTest, CapacityOfAnOwnGround) {
  struct Case {
    float trainer;
    int ground;
    std::string line;
  };
  const Case cases[] = {
      {10, 3, "Sie können maximal  1 Pferd(e) trainieren."},
      {25, 3, "Sie können maximal  2 Pferd(e) trainieren."},
      {40, 3, "Sie können maximal  3 Pferd(e) trainieren."},
      {40, 1, "Sie können maximal  1 Pferd(e) trainieren."},
      {9, 3, "Sie können maximal  0 Pferd(e) trainieren."},
  };
  for (const Case& cs : cases) {
    player().trainerValue = cs.trainer;
    player().groundUnits = cs.ground;
    con.type("2");
    RUN_UNTIL_KEYS_RUN_OUT(trainHorses(ctx));
    EXPECT_EQ(con.text(19, 33, 18), "KONDITIONSTRAINING");
    EXPECT_EQ(maxLine(), cs.line) << cs.trainer << " " << cs.ground;
    kitReset();
  }
}

TEST_F(TrainingTest, ZeroCapacityEndsAfterTheMessage) {
  player().trainerValue = 9;
  con.type("3");
  anyKey();
  train();
  EXPECT_EQ(maxLine(), "Sie können maximal  0 Pferd(e) trainieren.");
  EXPECT_EQ(horse(1).startSkill, 0);
}

// Horses on pasture or below health 50 do not count, and are refused.
TEST_F(TrainingTest, OnlyTrainableHorsesCount) {
  player().trainerValue = 30;
  horse(1).pastureDays = 2;
  horse(2).health = 49;
  con.type("2");
  RUN_UNTIL_KEYS_RUN_OUT(trainHorses(ctx));
  EXPECT_EQ(maxLine(), "Sie können maximal  1 Pferd(e) trainieren.");
}

TEST_F(TrainingTest, ConditionGainsUpToTheLimit) {
  player().trainerValue = 10;  // gains 1..5
  horse(1).condition = 97;
  rnd.add(0.99);  // floor(0.99 * 5 + 1) = 5
  con.type("2");
  pickSlot(1);
  RUN_UNTIL_KEYS_RUN_OUT(trainHorses(ctx));
  EXPECT_EQ(horse(1).condition, 99);
  EXPECT_EQ(con.text(22, 33, 20), "Bitte Taste drücken.");
  EXPECT_EQ(colours(22, 33), c(7, 1));
  EXPECT_EQ(con.text(7, 32, 48), "BLITZ       0I 10I  5 I 50I 99I 0I 0I 0I 99I 0  ");
}

TEST_F(TrainingTest, GainsOfEveryKindWithTrainer25) {
  player().trainerValue = 25;  // capacity 2; condition 2..14, skills 1..4
  struct Case {
    char key;
    double r;
    float Horse::*field;
    float from, to;
  };
  const Case cases[] = {
      {'2', 0.0, &Horse::condition, 25, 27},      {'2', 0.999, &Horse::condition, 25, 39},
      {'3', 0.0, &Horse::startSkill, 0, 1},       {'4', 0.999, &Horse::sprintSkill, 0, 4},
      {'4', 0.999, &Horse::sprintSkill, 9, 10},   {'5', 0.5, &Horse::endSpurtSkill, 3, 5},
  };
  for (const Case& cs : cases) {
    horse(1).*cs.field = cs.from;
    horse(2).*cs.field = cs.from;
    rnd.add({cs.r, cs.r});
    con.type(std::string(1, cs.key));
    if (cs.key == '5') anyKey();  // end spurt waits after its first message
    pickSlot(1);
    pickSlot(2);
    anyKey();
    train();
    EXPECT_EQ(horse(1).*cs.field, cs.to) << cs.key << " " << cs.r;
    EXPECT_EQ(horse(2).*cs.field, cs.to) << cs.key << " " << cs.r;
  }
}

TEST_F(TrainingTest, SkillOfNinePlusTwoGivesTen) {
  player().trainerValue = 10;  // skills 1..2
  horse(1).startSkill = 9;
  rnd.add(0.99);
  con.type("3");
  pickSlot(1);
  anyKey();
  train();
  EXPECT_EQ(horse(1).startSkill, 10);
}

// The same horse twice is simply asked again; a sick one gets a message.
TEST_F(TrainingTest, HorseChoiceIsRepeated) {
  player().trainerValue = 25;
  horse(1).health = 49;
  horse(2).health = 50;
  horse(3).health = 50;
  rnd.add({0.0, 0.0});
  con.type("2");
  pickSlot(1);  // too ill
  anyKey();
  pickSlot(2);
  pickSlot(2);  // again: no message, asked again
  pickSlot(3);
  anyKey();
  train();
  EXPECT_EQ(horse(1).condition, 25);
  EXPECT_EQ(horse(2).condition, 27);
  EXPECT_EQ(horse(3).condition, 27);
}

TEST_F(TrainingTest, RefusalMessages) {
  player().trainerValue = 25;
  horse(1).pastureDays = 3;
  horse(2).health = 10;
  con.type("2");
  pickSlot(1);
  RUN_UNTIL_KEYS_RUN_OUT(trainHorses(ctx));
  EXPECT_EQ(con.text(19, 33, 47), "Das Pferd steht zur Zeit auf der Weide.        ");
  kitReset();
  con.type("2");
  pickSlot(2);
  RUN_UNTIL_KEYS_RUN_OUT(trainHorses(ctx));
  EXPECT_EQ(con.text(19, 33, 47), "Das Pferd ist zum Training nicht gesund genug. ");
}

// A sick horse on pasture: the four kinds name its health, form training
// its pasture.
TEST_F(TrainingTest, SickHorseOnPastureGetsOneMessage) {
  player().trainerValue = 25;
  horse(1).pastureDays = 3;
  horse(1).health = 10;
  for (const char* kind : {"2", "3", "4"}) {
    con.type(kind);
    pickSlot(1);
    RUN_UNTIL_KEYS_RUN_OUT(trainHorses(ctx));
    EXPECT_EQ(con.text(19, 33, 47), "Das Pferd ist zum Training nicht gesund genug. ") << kind;
    kitReset();
  }
  con.type("1");
  con.key(enter);  // jockey 1
  pickSlot(1);
  RUN_UNTIL_KEYS_RUN_OUT(trainHorses(ctx));
  EXPECT_EQ(con.text(19, 33, 47), "Das Pferd steht zur Zeit auf der Weide.        ");
}

// A rented ground for 2 horses: condition trains 2, a skill with trainer
// 10 only 1.
TEST_F(TrainingTest, RentedGround) {
  player().groundUnits = 0;
  player().trainerValue = 10;
  rnd.add({pick(2, 3), pick(4, 20)});  // g = 2, rent 5 * 1000 * 2
  RUN_UNTIL_KEYS_RUN_OUT(trainHorses(ctx));
  EXPECT_EQ(textLike(19, 33, "Die Mietkosten für das Trainingsgelände"), "Die Mietkosten für das Trainingsgelände");
  EXPECT_EQ(con.text(20, 33, 20), "betragen DM  10000  ");
  EXPECT_EQ(con.text(21, 33, 42), "Sie können maximal  2 Pferd(e) trainieren.");
  EXPECT_EQ(con.text(22, 33, 23), "Möchten Sie mieten?    ");
  kitReset();

  rnd.add({pick(2, 3), pick(4, 20), 0.0, 0.0});
  con.key(enter);  // JA
  con.type("2");
  pickSlot(1);
  pickSlot(2);
  anyKey();
  train();
  EXPECT_EQ(player().cash, 90000);
  EXPECT_EQ(horse(1).condition, 26);
  EXPECT_EQ(horse(2).condition, 26);

  rnd.add({pick(2, 3), pick(4, 20)});
  con.key(enter);
  con.type("3");
  RUN_UNTIL_KEYS_RUN_OUT(trainHorses(ctx));
  EXPECT_EQ(maxLine(), "Sie können maximal  1 Pferd(e) trainieren.");
}

TEST_F(TrainingTest, RentRefusedOrDeclined) {
  player().groundUnits = 0;
  // No ground free.
  rnd.add(pick(0, 3));
  anyKey();
  train();
  EXPECT_EQ(player().cash, 100000);
  // Not enough cash: 20 * 1000 * 2 = 40000.
  player().cash = 39999;
  rnd.add({pick(2, 3), pick(19, 20)});
  anyKey();
  train();
  EXPECT_EQ(player().cash, 39999);
  // NEIN to the rent.
  rnd.add({pick(1, 3), pick(0, 20)});
  con.key(right);
  con.key(enter);
  train();
  EXPECT_EQ(player().cash, 39999);
}

TEST_F(TrainingTest, NoGroundFreeMessage) {
  player().groundUnits = 0;
  rnd.add(pick(0, 3));
  RUN_UNTIL_KEYS_RUN_OUT(trainHorses(ctx));
  EXPECT_EQ(con.text(20, 3, 19), "    T R A I N I N G");
  EXPECT_EQ(con.text(19, 33, 24), "Zur Zeit ist leider kein");
  EXPECT_EQ(textLike(20, 33, "Trainingsgelände frei."), "Trainingsgelände frei.");
}

// Key 0 after a rent ends the training; the rent is spent. 6..9 and other
// keys go back the same way.
TEST_F(TrainingTest, KeyZeroAndKeysOutsideTheMenuGoBack) {
  player().groundUnits = 0;
  rnd.add({pick(1, 3), pick(0, 20)});  // rent 1000
  con.key(enter);
  con.type("0");
  train();
  EXPECT_EQ(player().cash, 99000);
  player().groundUnits = 1;
  const Horse before = horse(1);
  for (const std::string& k : {std::string("6"), std::string("9"), std::string("x"), enter}) {
    con.key(k);
    train();
  }
  EXPECT_EQ(horse(1), before);
  EXPECT_EQ(con.text(19, 33, 47), std::string(47, ' '));
}

TEST_F(TrainingTest, KindMenuOnTheScreen) {
  RUN_UNTIL_KEYS_RUN_OUT(trainHorses(ctx));
  EXPECT_EQ(con.text(19, 33, 41), "Bitte geben Sie die Art des Trainings an:");
  EXPECT_EQ(con.text(20, 33, 39), " (1) Form     (2) Kondition  (3) Start ");
  EXPECT_EQ(con.text(21, 33, 39), " (4) Sprint   (5) Spurt      (0) Zurück");
}

TEST_F(TrainingTest, NoHorses) {
  player() = Player{};
  player().groundUnits = 1;
  RUN_UNTIL_KEYS_RUN_OUT(trainHorses(ctx));
  EXPECT_EQ(con.text(19, 33, 38), "Sie haben keine Pferde zum trainieren.");
}

// Form training copies the true form of the chosen jockey and horse into
// the shown form; an empty jockey slot is not accepted.
TEST_F(TrainingTest, FormTraining) {
  player().trainerValue = 5;  // capacity 0 does not matter here
  horse(2).trueForm = 8;
  jockey(1).trueForm = 2;
  con.type("1");
  con.key(down);
  con.key(enter);  // JOCKEY 2: empty, asked again
  con.key(enter);  // the menu starts on JOCKEY 1 again
  pickSlot(2);
  RUN_UNTIL_KEYS_RUN_OUT(trainHorses(ctx));
  EXPECT_EQ(jockey(1).form, 2);
  EXPECT_EQ(horse(2).form, 8);
  EXPECT_EQ(horse(1).form, 5);
  EXPECT_EQ(con.text(19, 33, 20), "Form des Jockeys:  2");
  EXPECT_EQ(con.text(20, 33, 20), "Form des Pferdes:  8");
  EXPECT_EQ(textLike(22, 33, "BITTE TASTE DRÜCKEN ..."), "BITTE TASTE DRÜCKEN ...");
}

TEST_F(TrainingTest, FormTrainingRedrawsTheLabels) {
  con.type("1");
  con.key(enter);
  pickSlot(1);
  anyKey();
  train();
  EXPECT_EQ(con.text(14, 3, 8), "JOCKEY 1");
  EXPECT_EQ(colours(14, 3), c(14, 1));
  EXPECT_EQ(colours(15, 3), c(14, 1));
  EXPECT_EQ(con.text(20, 3, 26), std::string(26, ' '));
}

TEST_F(TrainingTest, FormTrainingWithoutAJockeyChangesNothing) {
  player().jockeyCount = 0;
  horse(1).trueForm = 9;
  con.type("1");
  pickSlot(1);
  RUN_UNTIL_KEYS_RUN_OUT(trainHorses(ctx));
  EXPECT_EQ(horse(1).form, 5);
  EXPECT_EQ(con.text(20, 33, 20), "Form des Pferdes:  5");
}

// With no horse able to train, form training ends with a maximum of 0.
TEST_F(TrainingTest, FormTrainingWithoutATrainableHorseEnds) {
  for (int k = 1; k <= 3; ++k) horse(k).pastureDays = 1;
  con.type("1");
  anyKey();
  train();
  EXPECT_EQ(con.text(19, 33, 42), "Sie können maximal  0 Pferd(e) trainieren.");
}

TEST_F(TrainingTest, EndSpurtShowsItsLinesInTwoSteps) {
  player().trainerValue = 10;
  con.type("5");
  RUN_UNTIL_KEYS_RUN_OUT(trainHorses(ctx));
  EXPECT_EQ(con.text(19, 33, 16), "ENDSPURTTRAINING");
  EXPECT_EQ(maxLine(), "Sie können maximal  1 Pferd(e) trainieren.");
  kitReset();
  rnd.add(0.0);
  con.type("5");
  anyKey();
  pickSlot(1);
  RUN_UNTIL_KEYS_RUN_OUT(trainHorses(ctx));
  EXPECT_EQ(horse(1).endSpurtSkill, 1);
  EXPECT_EQ(con.text(22, 33, 20), "Bitte Taste drücken.");
  EXPECT_EQ(colours(22, 33), c(0, 3));
}

}  // namespace
}  // namespace korven::testing
