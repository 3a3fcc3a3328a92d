/*
 * Checks the costume rules: look-ups, abilities, income bonus, recommendation, grants, synthesis,
 * grade-ups, levels and the drawing of costumes from shopping bags. Each fixture test boots a
 * player, empties the manager's costume tables and writes a small set of rows whose results can be
 * worked out by hand. Costumes are then put into the save, an operation is run, and the saved
 * list, the gems and the analytics events are compared. Refusals are tested by taking the state
 * before and after. The last test runs on the real sample tables and checks that they fit
 * together.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "data/DataManager.h"
#include "data/DataManagerHarness.h"
#include "data/Help_Character.h"
#include "data/ShoppingBag.h"
#include "data/XmlLoader.h"
#include "economy/CostumeDataManager.h"
#include "engine/FakeAnalytics.h"
#include "engine/Random.h"
#include "engine/TimeSpan.h"
#include "engine/World.h"

namespace game::testing {
namespace {

using Ability = CostumeAbilityType;
using CostumePtr = std::shared_ptr<Costume>;

// Wraps chosen costumes in the list type the manager takes. The pointers are shared, not copied,
// so the manager sees the saved objects themselves.
SaveList<Costume> Picks(std::vector<CostumePtr> picks) {
  return std::make_shared<std::vector<CostumePtr>>(std::move(picks));
}

// A booted player without costumes, and a costume manager whose tables the tests write: a
// grade ladder of six rows and whatever costume rows a test adds.
class CostumeTest : public ::testing::Test {
 public:
  void SetUp() override {
    data = h.Start();
    costumes = CostumeDataManager::getInstance();
    // The manager arrives with the sample tables loaded; rows left in them would be found first
    // and upset the expected results.
    costumes->listCostumeData.clear();
    costumes->listCostumeInfo.clear();
    costumes->listCostumeSynthesize.clear();
    // idx, grade, sub-grade, max level, bonus at level 1, bonus per level, level price,
    // direct grade-up price.
    costumes->listCostumeGrade = {
        Grade(1, 1, 0, 10, 10, 2, 20, 100), Grade(2, 2, 0, 15, 12, 3, 30, 150),
        Grade(3, 2, 1, 15, 14, 3, 30, 50),  Grade(4, 3, 0, 20, 16, 4, 40, 300),
        Grade(5, 4, 0, 20, 18, 4, 50, 400), Grade(6, 6, 0, 30, 30, 5, 60, 0)};
  }

  static Costume_Grade Grade(int idx, int grade, int sub, int maxLevel, int profit, int plus,
                             int gem, int direct) {
    Costume_Grade g;
    g.idx = idx;
    g.grade = grade;
    g.sub_grade = sub;
    g.max_level = maxLevel;
    g.def_profit = profit;
    g.plus_profit = plus;
    g.level_up_gem = gem;
    g.direct_up_price = direct;
    return g;
  }

  // A costume row; idx follows the table's length.
  void Row(int num, int grade, int sub, int slot, Ability option = Ability::none, int value = 0) {
    Costume_Data row;
    row.idx = static_cast<int>(costumes->listCostumeData.size()) + 1;
    row.costume_num = num;
    row.grade = grade;
    row.sub_grade = sub;
    row.slot = slot;
    row.option_num = static_cast<int>(option);
    row.option_value = value;
    costumes->listCostumeData.push_back(row);
  }
  // Rows of costume `num` at every step of the ladder, adding no ability.
  void Ladder(int num, int slot) {
    // Reads the current grade table, so it must run after that is filled. It adds six rows, one
    // for each step.
    for (const auto& g : costumes->listCostumeGrade) Row(num, g.grade, g.sub_grade, slot);
  }
  // A rule says which step the materials have and which step they become. `three` asks for a third
  // material, and `anyNumber` drops the demand that all have the same costume number.
  void Rule(int grade, int sub, int goal, int goalSub, bool three, bool anyNumber) {
    Costume_Synthesize rule;
    rule.target_grade = rule.mtrl_1 = grade;
    rule.sub_grade = rule.mtrl_sub = sub;
    rule.goal_num = goal;
    rule.sub_num = goalSub;
    rule.mtrl_2 = three ? 1 : 0;
    rule.condition = anyNumber ? 1 : 0;
    costumes->listCostumeSynthesize.push_back(rule);
  }

  // Puts a costume straight into the save, past the manager, so no synthesis marks are renewed and
  // no table row for the number is needed.
  std::shared_ptr<Costume> Own(int num, int slot, int grade = 1, int sub = 0, int level = 1,
                               bool worn = false) {
    auto c = std::make_shared<Costume>();
    c->costumeNum = num;
    c->slot = slot;
    c->grade = grade;
    c->subGrade = sub;
    // Looked up in the ladder, so a step that is not there would store 0.
    c->gradeIdx = costumes->GetCostumeGradeIdx(grade, sub);
    c->level = level;
    c->isEquip = worn;
    data->AddUserData<Costume>(c);
    return c;
  }
  // Copies the list but shares the costumes: later additions do not show in the result, while
  // changed fields do.
  std::vector<std::shared_ptr<Costume>> Saved() const {
    auto list = data->GetUserDataList<Costume>();
    return list ? *list : std::vector<std::shared_ptr<Costume>>{};
  }
  // Everything of the save a costume operation may touch, to show it untouched.
  using Fields = std::tuple<const Costume*, int, int, int, int, int, int, bool, bool>;
  std::pair<std::vector<Fields>, int> State() const {
    std::vector<Fields> out;
    for (const auto& c : Saved()) {
      out.emplace_back(c.get(), c->gradeIdx, c->costumeNum, c->grade, c->subGrade, c->level,
                       c->slot, c->isEquip, c->isSynthesizable);
    }
    return {out, data->GetCurrentGem()};
  }
  // Gives the save a help character in the given costumes, ending the given number of seconds from
  // now; 0 means it ends at this very moment.
  void HelpWears(std::vector<std::shared_ptr<Costume>> worn, double secondsLeft) {
    auto help = std::make_shared<Help_Character>();
    help->endTime = h.world->GetClock().UtcNow() + engine::TimeSpan::FromSeconds(secondsLeft);
    help->costumes = Picks(std::move(worn));
    data->SetUserHelpData(help);
  }
  // Maps a missing ability to -1, so a failed look-up shows as a plain mismatch instead of a null
  // access.
  static int Value(const std::shared_ptr<Costume_Ability>& a) { return a ? a->value : -1; }

  DataManagerHarness h;
  DataManager* data = nullptr;
  CostumeDataManager* costumes = nullptr;
};

TEST_F(CostumeTest, LookUpsTakeTheFirstRowOrGiveTheDocumentedEmptyAnswer) {
  Row(7, 1, 0, 2);
  Row(7, 2, 1, 2);
  Row(7, 2, 1, 3);  // a second row of the same step is never found
  ASSERT_NE(costumes->GetCostumeDataByIdx(2), nullptr);
  EXPECT_EQ(costumes->GetCostumeDataByIdx(2)->grade, 2);
  EXPECT_EQ(costumes->GetCostumeDataByIdx(9), nullptr);
  ASSERT_NE(costumes->GetCostumeDataByNum(7, 2, 1), nullptr);
  // Both the second and the third row match; slot 2 shows that the first was taken.
  EXPECT_EQ(costumes->GetCostumeDataByNum(7, 2, 1)->slot, 2);
  EXPECT_EQ(costumes->GetCostumeDataByNum(7, 2, 0), nullptr);

  EXPECT_EQ(costumes->GetCostumeGradeIdx(2, 1), 3);
  // An unknown step gives 0, which no ladder row uses, while the reverse look-up below answers
  // with the lowest step, 1 and 0.
  EXPECT_EQ(costumes->GetCostumeGradeIdx(5, 0), 0);
  EXPECT_EQ(costumes->GetGradeDataByGradeIdx(4), std::make_pair(3, 0));
  EXPECT_EQ(costumes->GetGradeDataByGradeIdx(99), std::make_pair(1, 0));
  EXPECT_EQ(costumes->GetCostumeGrade(2, 1)->max_level, 15);
  EXPECT_EQ(
      costumes->GetCostumeGradeData([](const Costume_Grade& g) { return g.grade == 2; }).size(),
      2u);

  // Looks: the last qualifying row wins, so of two rows for one grade the later one.
  auto look = [&](int num, int from, const char* img) {
    Costume_Info info;
    info.costume_num = num;
    info.img_change_grade = from;
    info.img = img;
    costumes->listCostumeInfo.push_back(info);
  };
  look(7, 2, "seven_2");
  look(7, 4, "seven_4");
  look(7, 4, "seven_4b");
  look(8, 1, "eight");
  EXPECT_EQ(costumes->GetCostumeInfo(7, 1).img, "");  // below every change grade: empty
  EXPECT_EQ(costumes->GetCostumeInfo(7, 1).costume_num, 0);
  // Grade 3 has passed the change at 2 but not the one at 4, so the look of grade 2 still holds.
  EXPECT_EQ(costumes->GetCostumeInfo(7, 3).img, "seven_2");
  EXPECT_EQ(costumes->GetCostumeInfo(7, 6).img, "seven_4b");
  EXPECT_EQ(costumes->GetCostumeInfo(9, 6).img, "");
}

TEST_F(CostumeTest, ACostumeCarriesTheAbilitiesOfEveryGradeUpToItsOwn) {
  // Grade 2 has two rows, and the first adds nothing. Asked for grade 4, the manager has to gather
  // from the rows of grades 1, 2 and 4 and leave out the one of grade 5.
  Row(7, 1, 0, 2, Ability::price_add, 2);
  Row(7, 2, 0, 2);
  Row(7, 2, 1, 2, Ability::all_speed, 3);
  Row(7, 4, 0, 2, Ability::time_skip, 4);
  Row(7, 5, 0, 2, Ability::amaizing_tip, 5);
  Row(8, 1, 0, 2);

  std::vector<std::pair<Ability, int>> got;
  for (const auto& a : costumes->GetCostumeAbility(7, 4)) {
    EXPECT_EQ(a->purposeNum, 7);
    got.emplace_back(a->type, a->grade);
  }
  EXPECT_EQ(got, (std::vector<std::pair<Ability, int>>{
                     {Ability::price_add, 1}, {Ability::all_speed, 2}, {Ability::time_skip, 4}}));
  EXPECT_TRUE(costumes->GetCostumeAbility(8, 6).empty());

  // The ability gained on reaching a grade: exactly that grade, none when it adds nothing.
  ASSERT_NE(costumes->GetNextCostumeAbility(7, 5), nullptr);
  EXPECT_EQ(costumes->GetNextCostumeAbility(7, 5)->type, Ability::amaizing_tip);
  // There is no row for grade 3, so reaching it brings nothing, even though lower grades have
  // abilities.
  EXPECT_EQ(costumes->GetNextCostumeAbility(7, 3), nullptr);
  // Here the row exists but its option is none, which has to give the same answer as no row.
  EXPECT_EQ(costumes->GetNextCostumeAbility(8, 1), nullptr);
}

TEST_F(CostumeTest, WornAbilitiesSumByTypeAndGradeSixIsListedButNeverSummed) {
  // Worn are costume 1 at grade 1, costume 2 at grade 2 and costume 3 at grade 6. Costume 2
  // therefore brings its grade 1 ability as well as its grade 2 one.
  Row(1, 1, 0, 1, Ability::price_add, 5);
  Row(2, 1, 0, 2, Ability::all_speed, 3);
  Row(2, 2, 0, 2, Ability::price_add, 10);
  Row(3, 6, 0, 3, Ability::price_add, 7);
  Row(4, 1, 0, 1, Ability::price_add, 50);
  Row(5, 1, 0, 2);
  Own(1, 1, 1, 0, 1, true);
  Own(2, 2, 2, 0, 1, true);
  Own(3, 3, 6, 0, 1, true);
  Own(4, 1);  // owned, not worn

  // 5 from costume 1 and 10 from costume 2. The 7 of grade 6 stays out of the sum, and so does the
  // 50 of the costume that is not worn.
  EXPECT_EQ(Value(costumes->GetUserAbilityData(Ability::price_add)), 15);
  EXPECT_EQ(Value(costumes->GetUserAbilityData(Ability::all_speed)), 3);
  EXPECT_EQ(costumes->GetUserAbilityData(Ability::time_skip), nullptr);

  // The list: grade-6 abilities where they are met, then the sums in first-met order.
  std::vector<std::tuple<Ability, int, int>> listed;
  for (const auto& a : costumes->GetUserAbilityData())
    listed.emplace_back(a->type, a->grade, a->value);
  // The sums carry grade 1 whatever rows they came from. The grade 6 entry stands first, although
  // its costume comes last, because the sums are added after the walk.
  EXPECT_EQ(listed, (std::vector<std::tuple<Ability, int, int>>{{Ability::price_add, 6, 7},
                                                                {Ability::price_add, 1, 15},
                                                                {Ability::all_speed, 1, 3}}));
  // Any list: a costume whose rows add nothing lists nothing.
  EXPECT_TRUE(costumes->GetListAbilityData(Picks({Own(5, 2)})).empty());
  // This function takes the list as given and does not ask whether the costumes are worn: two
  // copies of 50 make 100.
  EXPECT_EQ(costumes->GetListAbilityData(Picks({Own(4, 1), Own(4, 1)})).front()->value, 100);
}

TEST_F(CostumeTest, IncomeBonusGrowsWithTheLevelAndTheHelpCountsUntilItsEndTime) {
  Ladder(1, 1);
  Row(2, 1, 0, 2, Ability::price_add, 8);
  // The level part counts from level 1, so level 3 adds the step bonus of 2 twice, which makes 14.
  auto level3 = Own(1, 1, 1, 0, 3, true);  // 10 + 2 x 2
  EXPECT_EQ(costumes->GetUserProfitData(), 14);
  Own(1, 1, 2, 1, 1, true);  // 14 at level 1
  // 14 of the first costume and 14 of the second, whose base is that of grade 2, sub-grade 1.
  EXPECT_EQ(costumes->GetUserProfitData(), 28);

  EXPECT_EQ(costumes->GetGOSProfitData(), 0);  // no help character
  HelpWears({Own(2, 2)}, 0);                   // it ends exactly now: still working
  // A level 1 costume of the lowest step gives the base bonus of 10. The player's own worn
  // costumes do not count here.
  EXPECT_EQ(costumes->GetGOSProfitData(), 10);
  EXPECT_EQ(Value(costumes->GetGOSAbilityData(Ability::price_add)), 8);
  // One second past the end is enough to stop both the bonus and the abilities; the help record
  // itself is still in the save.
  h.world->GetClock().SetUtcNow(h.world->GetClock().UtcNow() + engine::TimeSpan::FromSeconds(1));
  EXPECT_EQ(costumes->GetGOSProfitData(), 0);
  EXPECT_EQ(costumes->GetGOSAbilityData(Ability::price_add), nullptr);
  // The help has time left but wears nothing, so the sum is zero and not an error.
  HelpWears({}, 60);
  EXPECT_EQ(costumes->GetGOSProfitData(), 0);
}

TEST_F(CostumeTest, RecommendsOnlyWhatBeatsTheWornCostumeOfItsSlot) {
  // The costume to beat: grade 2, sub-grade 0, level 5 in slot 2. Grade is compared first, then
  // sub-grade, then level, and a later value matters only when the earlier ones are equal.
  auto worn = Own(1, 2, 2, 0, 5, true);
  struct Case {
    int grade, sub, level, slot;
    bool worn;
    bool recommended;
  };
  const Case cases[] = {
      {3, 0, 1, 2, false, true},   // higher grade
      {2, 1, 1, 2, false, true},   // same grade, higher sub-grade
      {2, 0, 6, 2, false, true},   // same steps, higher level
      {2, 0, 5, 2, false, false},  // equal
      {1, 0, 9, 2, false, false},  // lower grade, whatever its level
      {1, 0, 1, 3, false, true},   // a bare slot
      {1, 0, 1, 3, true, false},   // worn itself in a slot of its own
  };
  for (const Case& c : cases) {
    // The candidate is never saved; it is judged by its fields against what is worn in its slot.
    Costume other;
    other.grade = c.grade;
    other.subGrade = c.sub;
    other.level = c.level;
    other.slot = c.slot;
    other.isEquip = c.worn;
    EXPECT_EQ(costumes->IsRecommendCostume(other), c.recommended)
        << c.grade << "/" << c.sub << " level " << c.level << " slot " << c.slot;
  }
  EXPECT_FALSE(costumes->IsRecommendCostume(*worn));
}

TEST_F(CostumeTest, GradeColoursAreOpaqueForGradesOneToSix) {
  // The grades just outside the range, 0 and 7, give a fully transparent black, so a wrong grade
  // is told apart by its alpha of 0.
  const std::pair<int, engine::Color32> cases[] = {
      {0, {0, 0, 0, 0}},         {1, {204, 201, 194, 255}}, {2, {99, 171, 151, 255}},
      {3, {111, 138, 190, 255}}, {4, {141, 117, 209, 255}}, {5, {224, 120, 58, 255}},
      {6, {201, 111, 174, 255}}, {7, {0, 0, 0, 0}}};
  for (const auto& [grade, colour] : cases) {
    EXPECT_EQ(CostumeDataManager::GetColorByGrade(grade), colour) << grade;
  }
}

TEST_F(CostumeTest, EveryGrantAddsARecordAndRenewsTheSynthesisMarks) {
  Ladder(7, 2);
  Rule(1, 0, 2, 0, /*three=*/false, /*anyNumber=*/false);
  // The grant takes the table idx, not the costume number, so it is looked up first.
  const int idx = costumes->GetCostumeDataByNum(7, 1, 0)->idx;
  costumes->GiveCostume(idx);
  ASSERT_EQ(Saved().size(), 1u);
  const Costume& first = *Saved()[0];
  EXPECT_EQ(std::tie(first.costumeNum, first.grade, first.subGrade, first.slot, first.level),
            std::make_tuple(7, 1, 0, 2, 1));
  EXPECT_EQ(first.gradeIdx, 1);
  EXPECT_FALSE(first.isEquip);
  // A lone costume lacks its second material, so the mark stays off.
  EXPECT_FALSE(first.isSynthesizable);

  costumes->GiveCostume(idx);
  ASSERT_EQ(Saved().size(), 2u);
  // The grant has to mark the older costume as well as the new one, since it is the pair that
  // makes both usable.
  EXPECT_TRUE(Saved()[0]->isSynthesizable);
  EXPECT_TRUE(Saved()[1]->isSynthesizable);

  const auto before = State();
  // An unknown idx must be noticed before anything is added; the state comparison proves that no
  // half-made record stays behind.
  EXPECT_THROW(costumes->GiveCostume(999), std::runtime_error);
  EXPECT_EQ(State(), before);

  // The flags are set by hand because a reset of flags that are already off would prove nothing.
  Saved()[0]->isCheck = Saved()[1]->isCheck = true;
  costumes->CheckReset();
  EXPECT_FALSE(Saved()[0]->isCheck || Saved()[1]->isCheck);
}

// One case for the synthesis mark: the kind of rule, what the player owns and the expected answer.
struct MarkCase {
  const char* name;
  bool three;
  bool anyNumber;
  // Costume numbers and slots of the owned costumes, all grade 1; the first is asked.
  std::vector<std::pair<int, int>> owned;
  bool synthesizable;
};

class SynthesisMarkTest : public CostumeTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(SynthesisMarkTest, CountsTheMaterialsOfTheRule) {
  const MarkCase& c = GetParam();
  Rule(1, 0, 2, 0, c.three, c.anyNumber);
  // This rule needs two costumes of any number, so if it were used, "two_of_three" and
  // "two_numbers_same_number_rule" would wrongly pass.
  Rule(1, 0, 3, 0, false, true);  // a later rule for the same grade is never used
  std::vector<std::shared_ptr<Costume>> owned;
  for (auto [num, slot] : c.owned) owned.push_back(Own(num, slot));
  EXPECT_EQ(costumes->IsSynthesizableCostume(*owned.front()), c.synthesizable);
  // Asking does not store anything; the saved mark changes through this call, made here for the
  // first costume alone.
  costumes->UpdateCostumeData(Picks({owned.front()}));
  EXPECT_EQ(owned.front()->isSynthesizable, c.synthesizable);
}

// The cases differ in one point at a time. Dropping the number condition lets 7 and 8 combine, but
// the slot must still match, as "two_slots_any_number_rule" shows. The costume itself counts as
// one of the materials: two copies satisfy a rule for two and fall short of a rule for three.
INSTANTIATE_TEST_SUITE_P(
    Rules, SynthesisMarkTest,
    ::testing::Values(MarkCase{"two_copies", false, false, {{7, 2}, {7, 2}}, true},
                      MarkCase{
                          "two_numbers_same_number_rule", false, false, {{7, 2}, {8, 2}}, false},
                      MarkCase{"two_numbers_any_number_rule", false, true, {{7, 2}, {8, 2}}, true},
                      MarkCase{"two_slots_any_number_rule", false, true, {{7, 2}, {8, 3}}, false},
                      MarkCase{"alone", false, true, {{7, 2}}, false},
                      MarkCase{"two_of_three", true, false, {{7, 2}, {7, 2}}, false},
                      MarkCase{"three_of_three", true, false, {{7, 2}, {7, 2}, {7, 2}}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CostumeTest, SynthesisMergesTheExactPicksIntoOneNewCostume) {
  Ladder(7, 2);
  // Leads from grade 1 to grade 2, sub-grade 1; the next rule starts at that step, so the result
  // can itself become material.
  Rule(1, 0, 2, 1, false, false);
  Rule(2, 1, 3, 0, false, false);
  // Worn and at level 4, to show that the result takes over neither: it comes out at level 1 and
  // not worn.
  auto base = Own(7, 2, 1, 0, 4, true);
  auto material = Own(7, 2);
  auto other = Own(7, 2);
  auto grown = Own(7, 2, 2, 1);
  // Sets the marks for the starting state, in which the three grade 1 copies can be combined and
  // the grade 2 costume cannot. After the merge both facts must have turned round.
  costumes->UpdateCostumeData(data->GetUserDataList<Costume>());

  std::shared_ptr<Costume> made = costumes->SynthesizeCostume(Picks({base, material}));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(std::tie(made->costumeNum, made->slot, made->grade, made->subGrade, made->level),
            std::make_tuple(7, 2, 2, 1, 1));
  EXPECT_EQ(made->gradeIdx, 3);
  EXPECT_FALSE(made->isEquip);
  // Both picks are gone, the unpicked copy stays although it is just as suitable, and the new
  // costume is added at the end.
  EXPECT_EQ(Saved(), (std::vector<std::shared_ptr<Costume>>{other, grown, made}));
  // The new costume and the earlier grade-2 one now make a pair; the last grade-1 copy is alone.
  EXPECT_TRUE(made->isSynthesizable);
  EXPECT_TRUE(grown->isSynthesizable);
  EXPECT_FALSE(other->isSynthesizable);
  // The event text names the step reached, not the one left.
  EXPECT_EQ(h.analytics->events.back(),
            (engine::FakeAnalytics::Entry{"costume", "synthesize_2_1", false}));
}

// One way to choose the picks wrongly. It is a function because it needs the running fixture to
// add costumes to the save.
struct WrongPick {
  const char* name;
  // Picks after the base (costume 7, slot 2, grade 1), by what differs from a good material.
  std::function<SaveList<Costume>(CostumeTest&, CostumePtr base)> picks;
};

class SynthesisRefusalTest : public CostumeTest, public ::testing::WithParamInterface<WrongPick> {};

TEST_P(SynthesisRefusalTest, AWrongPickChangesNothing) {
  Ladder(7, 2);
  Ladder(8, 2);
  Ladder(9, 3);
  Rule(1, 0, 2, 0, false, false);
  // Lets differing numbers combine, so in "goal_without_rows" the missing goal is the one thing
  // left to refuse.
  Rule(2, 1, 5, 0, false, true);  // the ladder has no grade 5
  auto base = Own(7, 2);
  Own(7, 2);  // a good material, which the wrong picks leave out or outnumber
  costumes->UpdateCostumeData(data->GetUserDataList<Costume>());
  // The picks may add costumes, so they are made before the state is taken; otherwise those
  // additions would look like changes by the synthesis.
  auto picks = GetParam().picks(*this, base);
  const auto before = State();
  const std::size_t events = h.analytics->events.size();

  EXPECT_EQ(costumes->SynthesizeCostume(picks), nullptr);
  EXPECT_EQ(State(), before);
  EXPECT_EQ(h.analytics->events.size(), events);
}

INSTANTIATE_TEST_SUITE_P(
    Picks, SynthesisRefusalTest,
    ::testing::Values(
        WrongPick{"too_few", [](CostumeTest&, CostumePtr base) { return Picks({base}); }},
        WrongPick{"too_many",
                  [](CostumeTest& t, CostumePtr base) {
                    // The first two would be a valid pair for this rule, and the third makes the
                    // count wrong.
                    return Picks({base, t.Saved()[1], t.Own(7, 2)});
                  }},
        WrongPick{"wrong_grade",
                  [](CostumeTest& t, CostumePtr base) {
                    return Picks({base, t.Own(7, 2, 2, 0)});
                  }},
        WrongPick{"wrong_sub_grade",
                  [](CostumeTest& t, CostumePtr base) {
                    auto odd = t.Own(7, 2);
                    // Changed after the costume is saved, so gradeIdx still belongs to sub-grade 0
                    // and the sub-grade field alone differs.
                    odd->subGrade = 1;
                    return Picks({base, odd});
                  }},
        WrongPick{"wrong_slot",
                  [](CostumeTest& t, CostumePtr base) {
                    // Same number and grade as the base, but in a slot the base does not use.
                    return Picks({base, t.Own(7, 3)});
                  }},
        WrongPick{"wrong_number",
                  [](CostumeTest& t, CostumePtr base) {
                    return Picks({base, t.Own(8, 2)});
                  }},
        WrongPick{"not_saved",
                  [](CostumeTest&, CostumePtr base) {
                    // Equal to the base in each field but a different object, so the picks must be
                    // matched to the save by identity and not by content.
                    auto stranger = std::make_shared<Costume>(*base);
                    return Picks({base, stranger});
                  }},
        WrongPick{"picked_twice",
                  [](CostumeTest&, CostumePtr base) {
                    // The count of two is right, but one costume cannot serve as both materials;
                    // accepting it would give an upgrade for a single copy.
                    return Picks({base, base});
                  }},
        WrongPick{"base_without_rule",
                  [](CostumeTest& t, CostumePtr) {
                    // Two equal costumes at grade 4, for which neither rule above is written.
                    return Picks({t.Own(7, 2, 4, 0), t.Own(7, 2, 4, 0)});
                  }},
        WrongPick{"goal_without_rows",
                  [](CostumeTest& t, CostumePtr) {
                    return Picks({t.Own(7, 2, 2, 1), t.Own(8, 2, 2, 1)});
                  }},
        WrongPick{"none", [](CostumeTest&, CostumePtr) { return SaveList<Costume>(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CostumeTest, DirectGradeUpPaysEveryGradeBetweenAndKeepsTheCostumeWorn) {
  Ladder(7, 2);
  // Adds the direct price of each ladder row from the current grade up to, but not including, the
  // goal: row 1 of grade 1 and both rows of grade 2. The 300 of grade 3 is the price for leaving
  // it.
  EXPECT_EQ(costumes->GetDirectUpPrice(1, 3), 100 + 150 + 50);
  EXPECT_EQ(costumes->GetDirectUpPrice(3, 3), 0);
  EXPECT_EQ(costumes->GetDirectUpPrice(4, 2), 0);

  // Grade 3 has a rule for two, so the new costume and the copy already owned will form a pair.
  Rule(3, 0, 4, 0, false, false);
  auto worn = Own(7, 2, 1, 0, 6, true);
  auto copy = Own(7, 2, 3, 0);
  // The price is 300, so 10 gems must remain.
  data->SetUserGemData(310);
  std::shared_ptr<Costume> made = costumes->UpgradeCostume(worn, 3);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(data->GetCurrentGem(), 10);
  // The step changes from 1 to 3 and the level falls from 6 back to 1, while number and slot stay.
  EXPECT_EQ(std::tie(made->costumeNum, made->slot, made->grade, made->subGrade, made->level,
                     made->gradeIdx),
            std::make_tuple(7, 2, 3, 0, 1, 4));
  // Unlike synthesis, a direct grade-up hands the worn state on; otherwise the slot would be left
  // bare.
  EXPECT_TRUE(made->isEquip);
  EXPECT_EQ(Saved(), (std::vector<std::shared_ptr<Costume>>{copy, made}));
  EXPECT_TRUE(copy->isSynthesizable);  // the marks follow the new collection
  EXPECT_EQ(h.analytics->events.back(),
            (engine::FakeAnalytics::Entry{"costume", "upgrade_1_3", false}));

  // Short of gems, to a grade without rows, not upward, or not owned: refused, nothing paid.
  const auto before = State();
  EXPECT_EQ(costumes->UpgradeCostume(made, 4), nullptr);  // 300 gems, 10 owned
  EXPECT_EQ(costumes->UpgradeCostume(made, 5), nullptr);
  EXPECT_EQ(costumes->UpgradeCostume(made, 3), nullptr);
  // The old object was removed by the grade-up and survives only through this pointer, so it
  // counts as not owned.
  EXPECT_EQ(costumes->UpgradeCostume(worn, 4), nullptr);
  EXPECT_EQ(State(), before);
}

TEST_F(CostumeTest, LevelsCostTheLevelTimesThePriceAndRefundWhatTheyCost) {
  Ladder(7, 2);
  auto c = Own(7, 2);  // level price 20, top level 10
  EXPECT_EQ(costumes->GetLevelUpPrice(*c), 20);
  EXPECT_EQ(costumes->GetRefundPrice(*c), 0);
  // 199 gems, one less than the first four levels cost together.
  data->SetUserGemData(20 + 40 + 60 + 80 - 1);
  // Pays 20, 40 and 60, which is 120 in all and leaves 79, one below the 80 for the next level.
  for (int level = 1; level < 4; ++level) ASSERT_TRUE(costumes->LevelUpCostume(*c));
  EXPECT_EQ(c->level, 4);
  EXPECT_EQ(costumes->GetLevelUpPrice(*c), 80);
  EXPECT_FALSE(costumes->LevelUpCostume(*c));  // one gem short
  EXPECT_EQ(c->level, 4);
  EXPECT_EQ(data->GetCurrentGem(), 79);

  // The call adds to the balance: 79 + 1 is exactly the price, so paying with the last gem has to
  // work.
  data->SetUserGemData(1);
  ASSERT_TRUE(costumes->LevelUpCostume(*c));
  // From level 1 to 5 the player paid 20, 40, 60 and 80, and the refund is the same 200.
  EXPECT_EQ(costumes->GetRefundPrice(*c), 20 * (1 + 2 + 3 + 4));
  ASSERT_TRUE(costumes->RefundCostume(*c));
  EXPECT_EQ(c->level, 1);
  EXPECT_EQ(data->GetCurrentGem(), 200);
  // The text gives grade and sub-grade, which a refund leaves alone; the level is what goes back
  // to 1.
  EXPECT_EQ(h.analytics->events.back(),
            (engine::FakeAnalytics::Entry{"costume", "refund_1_0", false}));
  // A refund at level 1 pays nothing and is still logged.
  ASSERT_TRUE(costumes->RefundCostume(*c));
  EXPECT_EQ(data->GetCurrentGem(), 200);
  // Both are refunds, so the four level-ups have logged nothing under this name.
  EXPECT_EQ(h.analytics->Count("costume"), 2);

  // At the top level there is no price at all, which differs from a price of 0, and levelling up
  // is refused.
  c->level = 10;
  EXPECT_EQ(costumes->GetLevelUpPrice(*c), std::nullopt);
  EXPECT_FALSE(costumes->LevelUpCostume(*c));
  Costume orphan;
  // The ladder has no grade 5. A step without a row is an error here, while the top level is an
  // ordinary answer.
  orphan.grade = 5;
  EXPECT_THROW(costumes->GetLevelUpPrice(orphan), std::runtime_error);
}

// The bag draws over a small table: levelled-bag rows 1 and 2 (5 openings at level 1), a
// bought bag of each other type, one item box per row and one bonus box.
class BagDrawTest : public CostumeTest {
 public:
  void SetUp() override {
    // Must come first: it fetches the manager and fills the grade ladder that the next line builds
    // on.
    CostumeTest::SetUp();
    // Gives costume 7 the row idx 1 to 6, and the boxes below name their rewards by these idx
    // values.
    Ladder(7, 2);
    costumes->listShoppingBag = {Bag(1, 1, 5, 1, 0), Bag(2, 1, 10, 2, 0), Bag(11, 2, 0, 3, 0),
                                 Bag(12, 3, 0, 3, 9), Bag(13, 4, 0, 3, 9)};
    // Box 1: weights 1, 1 and 2; boxes 2 and 3 one costume each; box 9 the bonus costume.
    costumes->listItemBox = {Item(1, 1, 1), Item(1, 2, 1), Item(1, 3, 2),
                             Item(2, 4, 1), Item(3, 5, 1), Item(9, 6, 1)};
  }
  // A bag row links a bag type to the box it draws from. `condition` is the number of openings
  // that ends this level, and a bonus box of 0 means the bag has none.
  static ShoppingBagData Bag(int idx, int type, int condition, int box, int bonusBox) {
    ShoppingBagData row;
    row.idx = idx;
    row.shopping_bag_type = type;
    row.levelup_condition = condition;
    row.item_box_num = box;
    row.benefit_box_num = bonusBox;
    return row;
  }
  // An item is one costume in a box; its chance is its weight divided by the sum of the weights in
  // that box.
  static Item_Box_Data Item(int box, int costumeIdx, int weight) {
    Item_Box_Data item;
    item.box_num = box;
    item.reward_type = 4;
    item.reward_value = costumeIdx;
    item.rate_point = weight;
    return item;
  }
  // Saves a stack of bags. `picks` is the number of openings already made, so the next one is
  // number picks + 1.
  std::shared_ptr<ShoppingBag> Stack(int type, int qty, int picks) {
    auto bag = std::make_shared<ShoppingBag>();
    bag->bagType = type;
    bag->quantity = qty;
    bag->pickCount = picks;
    data->AddUserData<ShoppingBag>(bag);
    return bag;
  }
  // The world's own generator, the one the manager draws from, so values scripted here decide its
  // next results.
  engine::Random& Dice() { return h.world->GetRandom(); }
};

TEST_F(BagDrawTest, TheDrawIsWeightedByTheBoxAndTakesTheBagOnlyWithTheGrant) {
  // r from 1 to 4 over the weights 1, 1, 2.
  const std::vector<std::pair<double, int>> draws = {{0.0, 1}, {0.25, 2}, {0.5, 3}, {0.75, 3}};
  for (const auto& [dice, idx] : draws) {
    Dice().Script({dice});
    std::optional<Item_Box_Data> item = costumes->GetItemData(1);
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(item->reward_value, idx) << dice;
  }
  EXPECT_TRUE(Saved().empty()) << "GetItemData grants nothing";

  std::shared_ptr<ShoppingBag> bag = Stack(2, 2, 0);
  const auto [item, bonus] = costumes->StartCostumeGacha(*bag);
  ASSERT_TRUE(item.has_value());
  // Type 2 draws from box 3, whose single item is costume row 5; no scripting is needed.
  EXPECT_EQ(item->reward_value, 5);
  EXPECT_FALSE(bonus);
  // One bag has gone and one opening has been counted, and both change together.
  EXPECT_EQ(std::tie(bag->quantity, bag->pickCount), std::make_tuple(1, 1));
  ASSERT_EQ(Saved().size(), 1u);
  EXPECT_EQ(Saved()[0]->grade, costumes->GetCostumeDataByIdx(5)->grade);

  // A box with nothing to draw, or an item the grant refuses: the bag stays.
  costumes->listItemBox = {Item(3, 999, 1)};
  EXPECT_THROW(costumes->StartCostumeGacha(*bag), std::runtime_error);
  // A weight of 0 leaves nothing to draw: the answer is empty, without an exception, and the bag
  // stays as well.
  costumes->listItemBox = {Item(3, 5, 0)};
  EXPECT_FALSE(costumes->StartCostumeGacha(*bag).first.has_value());
  EXPECT_EQ(std::tie(bag->quantity, bag->pickCount), std::make_tuple(1, 1));
  EXPECT_EQ(Saved().size(), 1u);
  // No bag row has type 5, so there is no box to look in and the call throws.
  bag->bagType = 5;
  EXPECT_THROW(costumes->StartCostumeGacha(*bag), std::runtime_error);
}

TEST_F(BagDrawTest, BonusBoxesComeEveryFifthAndTenthOpeningAndLevelsDrawAtTheirOldLevel) {
  struct Case {
    int type;
    int picks;
    bool bonus;
  };
  // The picks are those made before the opening. Type 3 gives its bonus at openings 5 and 10, type
  // 4 at 10 and 20 but not at 5 or 15, and type 2 has no bonus box even at its tenth.
  for (const Case c :
       {Case{3, 4, true}, Case{3, 5, false}, Case{3, 9, true}, Case{4, 4, false}, Case{4, 9, true},
        Case{4, 19, true}, Case{4, 14, false}, Case{2, 9, false}}) {
    std::shared_ptr<ShoppingBag> bag = Stack(c.type, 1, c.picks);
    const auto [item, bonus] = costumes->StartCostumeGacha(*bag);
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(bonus, c.bonus) << c.type << " " << c.picks;
    // The bonus replaces the normal draw: the costume comes from box 9, which holds row 6, instead
    // of box 3 with row 5.
    EXPECT_EQ(item->reward_value, c.bonus ? 6 : 5) << c.type << " " << c.picks;
    // Removes the used stack, so that the next case starts with its own bag alone in the save.
    data->all_data.user->listShopBag->clear();
  }
  // The fifth opening of the levelled bag still draws at level 1; the sixth at level 2.
  std::shared_ptr<ShoppingBag> levelled = Stack(1, 2, 4);
  Dice().Script({0.0});
  // The box number shows which level was used. The level has to be read before this opening is
  // counted, or the fifth would already draw from box 2.
  EXPECT_EQ(costumes->StartCostumeGacha(*levelled).first->box_num, 1);
  // Five openings are now counted, so the look-up by type moves on to the second row.
  EXPECT_EQ(costumes->GetBagDataByType(1)->idx, 2);
  EXPECT_EQ(costumes->StartCostumeGacha(*levelled).first->box_num, 2);
  EXPECT_EQ(std::tie(levelled->quantity, levelled->pickCount), std::make_tuple(0, 6));
}

// The sample catalogue as the game loads it: every grade of a costume has its rows, so a
// costume can climb the whole ladder, and the price formulas see its sums.
TEST(SampleCostumes, EveryStepOfTheLadderHasItsRowsLookAndRule) {
  DataManagerHarness h;
  // Boots with the sample tables and none of the replacements made by the fixtures above.
  h.Start();
  CostumeDataManager* costumes = CostumeDataManager::getInstance();
  // The lists are checked for content first, since the loop below would pass without doing
  // anything on an empty table.
  ASSERT_FALSE(costumes->listCostumeData.empty());
  ASSERT_FALSE(costumes->listCostumeInfo.empty());
  ASSERT_FALSE(costumes->listCostumeSynthesize.empty());
  ASSERT_FALSE(costumes->listShoppingBag.empty());
  ASSERT_FALSE(costumes->listItemBox.empty());
  // The raw rows are dropped once read.
  EXPECT_TRUE(XmlLoader::getInstance()->CostumeDataList.empty());
  for (const auto& row : costumes->listCostumeData) {
    EXPECT_NE(costumes->GetCostumeGrade(row.grade, row.sub_grade), nullptr) << row.idx;
    // A missing look comes back as an empty record, not as a failure, so the image name has to be
    // tested.
    EXPECT_FALSE(costumes->GetCostumeInfo(row.costume_num, row.grade).img.empty()) << row.idx;
    // The rule is looked up with a bare costume that has just its grade and sub-grade set.
    Costume c;
    c.grade = row.grade;
    c.subGrade = row.sub_grade;
    // A step without a rule is accepted, as it simply cannot be combined further. Where there is a
    // rule, the same costume must have a row at the goal, because synthesis is refused when that
    // row is missing.
    if (const Costume_Synthesize* rule = costumes->GetSynthesizeData(c)) {
      EXPECT_NE(costumes->GetCostumeDataByNum(row.costume_num, rule->goal_num, rule->sub_num),
                nullptr)
          << row.idx;
    }
  }
}

}  // namespace
}  // namespace game::testing
