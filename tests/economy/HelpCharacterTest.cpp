/*
 * Tests the help character's costume roll and its work and cool-down times. Each test writes
 * costume rows or a settings document, seeds the world's random source and sets its clock, then
 * drives the two managers. A visit goes from MakeHelpCharacter to HelpStart and then HelpAddStart,
 * and the result is read back from the record that GetUserHelpData returns. The fixture's SetUp
 * must run first, because it empties the costume tables and builds the grade ladder the expected
 * ranges rely on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/DataManagerHarness.h"
#include "data/Help_Character.h"
#include "data/XmlLoader.h"
#include "economy/AddDataManager.h"
#include "economy/CostumeDataManager.h"
#include "engine/FakeAnalytics.h"
#include "engine/TimeSpan.h"
#include "engine/World.h"

namespace game::testing {
namespace {

// Seeds tried per scenario. The seeds are fixed, so a run repeats exactly, yet there must be
// enough of them for every value of a range to appear; the widest checked here has five values.
constexpr int kSeeds = 60;

// A booted player, a grade ladder of twelve steps (grade = idx, sub-grade 0; steps 10 and 11
// top out at level 18, the others at 30) and costume rows the tests write.
class HelpCharacterTest : public ::testing::Test {
 public:
  // Starts the clock at noon UTC on the day At() uses. The tables are cleared first so that only
  // rows written here or by a test can be rolled.
  void SetUp() override {
    data = h.Start(engine::DateTime(2026, 3, 10, 12, 0, 0, engine::DateTimeKind::Utc));
    costumes = CostumeDataManager::getInstance();
    help = AddDataManager::getInstance();
    costumes->listCostumeData.clear();
    costumes->listCostumeInfo.clear();
    costumes->listCostumeGrade.clear();
    for (int idx = 1; idx <= 12; ++idx) {
      Costume_Grade g;
      g.idx = idx;
      g.grade = idx;
      g.sub_grade = 0;
      // The lower cap makes the level limit visible: a hat worn at level 20 would otherwise allow
      // levels above 18.
      g.max_level = (idx == 10 || idx == 11) ? 18 : 30;
      costumes->listCostumeGrade.push_back(g);
    }
  }

  // A costume row of number `num` at grade `grade` in `slot`, dressed as costume set `set`.
  void Row(int num, int grade, int slot, int set) {
    Costume_Data row;
    row.idx = static_cast<int>(costumes->listCostumeData.size()) + 1;
    row.costume_num = num;
    row.grade = grade;
    row.slot = slot;
    costumes->listCostumeData.push_back(row);
    // SetOf() finds a costume's set through this second table, so both rows must carry the same
    // number.
    Costume_Info info;
    info.costume_num = num;
    info.cos_set_num = set;
    costumes->listCostumeInfo.push_back(info);
  }
  // Every slot at every grade offers one costume of each of sets 1 to 3.
  void FullTable() {
    for (int grade = 1; grade <= 12; ++grade) {
      for (int slot = 1; slot <= 3; ++slot) {
        // The number encodes its origin and stays unique: grade 12, slot 3, set 2 gives 1232.
        for (int set = 1; set <= 3; ++set) Row(grade * 100 + slot * 10 + set, grade, slot, set);
      }
    }
  }
  // Puts an equipped costume in the save. Its number, 9001 to 9003, lies outside those the tests
  // give to table rows, so a rolled costume cannot be mistaken for the worn one.
  void Wear(int slot, int gradeIdx, int level) {
    auto c = std::make_shared<Costume>();
    c->costumeNum = 9000 + slot;
    c->slot = slot;
    c->grade = gradeIdx;
    c->gradeIdx = gradeIdx;
    c->level = level;
    c->isEquip = true;
    data->AddUserData<Costume>(c);
  }
  // Reseeds before rolling, so each seed stands alone. A null list becomes an empty vector, which
  // lets the callers' size checks fail cleanly.
  std::vector<std::shared_ptr<Costume>> Roll(int seed) {
    h.world->GetRandom().Seed(static_cast<uint64_t>(seed));
    SaveList<Costume> rolled = costumes->MakeHelpCharacterCostume();
    return rolled ? *rolled : std::vector<std::shared_ptr<Costume>>{};
  }
  int SetOf(const Costume& c) const {
    return costumes->GetCostumeInfo(c.costumeNum, c.grade).cos_set_num;
  }
  // Replaces the whole settings document, so nothing from an earlier case remains. An empty
  // argument still parses and simply leaves the root without entries.
  void SetEtc(const std::string& entries) {
    std::string doc = "<Root>" + entries + "</Root>";
    ASSERT_TRUE(data->xmlLoader->etcDoc.load_string(doc.c_str()));
  }
  engine::DateTime At(int hour, int minute) const {
    return engine::DateTime(2026, 3, 10, hour, minute, 0, engine::DateTimeKind::Utc);
  }
  // Counts events over the whole test, not since the last call, so expected totals add up across
  // loop passes.
  int HelpEvents(const std::string& item) const {
    int n = 0;
    for (const auto& e : h.analytics->events) n += e.name == "help_god" && e.itemName == item;
    return n;
  }

  // The harness owns the booted world; the raw pointers below are filled by SetUp and are not
  // deleted here.
  DataManagerHarness h;
  DataManager* data = nullptr;
  CostumeDataManager* costumes = nullptr;
  AddDataManager* help = nullptr;
};

TEST_F(HelpCharacterTest, CostumesAreRolledNearWhatIsWornInEachSlot) {
  FullTable();
  struct Case {
    const char* name;
    int wornSlot;  // 0: nothing worn
    int wornGradeIdx;
    int wornLevel;
    // Inclusive bounds. The cases expect indexes from two below the worn one to one above, kept
    // within 2 to 11, and levels from five below to fifteen above, kept between 1 and the grade's
    // cap. Index 6 at level 10 thus gives 4 to 7 and 5 to 25.
    int lowIdx, highIdx, lowLevel, highLevel;
  };
  const Case cases[] = {
      {"bare slots", 0, 0, 0, 2, 2, 15, 15},
      {"top hat capped by the grade's max level", 1, 12, 20, 10, 11, 15, 18},
      {"low tunic lifted to index 2", 2, 1, 3, 2, 2, 1, 18},
      {"middle accessory", 3, 6, 10, 4, 7, 5, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops what the previous case wore; otherwise its slot would no longer count as bare.
    data->all_data.user->costumes = MakeSaveList<Costume>();
    if (c.wornSlot != 0) Wear(c.wornSlot, c.wornGradeIdx, c.wornLevel);
    std::set<int> idxSeen;
    for (int seed = 1; seed <= kSeeds; ++seed) {
      auto rolled = Roll(seed);
      ASSERT_EQ(rolled.size(), 3u);
      std::set<int> sets;
      for (int slot = 1; slot <= 3; ++slot) {
        const Costume& costume = *rolled[static_cast<std::size_t>(slot - 1)];
        EXPECT_EQ(costume.slot, slot);
        EXPECT_FALSE(costume.isEquip);
        EXPECT_EQ(costume.grade, costume.gradeIdx);
        sets.insert(SetOf(costume));
        if (slot == c.wornSlot) {
          EXPECT_GE(costume.gradeIdx, c.lowIdx);
          EXPECT_LE(costume.gradeIdx, c.highIdx);
          EXPECT_GE(costume.level, c.lowLevel);
          EXPECT_LE(costume.level, c.highLevel);
          idxSeen.insert(costume.gradeIdx);
        } else {
          EXPECT_EQ(costume.gradeIdx, 2);
          EXPECT_EQ(costume.level, 15);
        }
      }
      // The three slots must show three different sets, which the full table always makes
      // possible.
      EXPECT_EQ(sets.size(), 3u) << "seed " << seed;
    }
    // Every grade of the range turns up.
    if (c.wornSlot != 0) {
      // For the accessory this asks for 7 - 4 + 1 = 4 different indexes, so a roll stuck on part
      // of the range fails.
      EXPECT_EQ(idxSeen.size(), static_cast<std::size_t>(c.highIdx - c.lowIdx + 1));
    }
  }
}

TEST_F(HelpCharacterTest, TheSetRuleEndsEvenWhenTheTableCannotKeepIt) {
  // Slot 1 has set 7 only; slot 2 many set-7 costumes and one of set 8, last; slot 3 set 7
  // only, so its duplicate must be accepted rather than drawn for ever.
  Row(11, 2, 1, 7);
  // Nothing is worn, so every slot rolls at index 2. Thirty of the tunic's 31 rows repeat the
  // hat's set, so 299 must be found for every seed even though a plain draw would rarely hit it.
  for (int n = 0; n < 30; ++n) Row(200 + n, 2, 2, 7);
  Row(299, 2, 2, 8);
  Row(31, 2, 3, 7);
  for (int seed = 1; seed <= kSeeds; ++seed) {
    auto rolled = Roll(seed);
    ASSERT_EQ(rolled.size(), 3u);
    EXPECT_EQ(rolled[1]->costumeNum, 299) << "seed " << seed;
    EXPECT_EQ(rolled[2]->costumeNum, 31);
  }
}

TEST_F(HelpCharacterTest, AGradeWithoutCostumesFallsBackToIndexTwoThenLeavesTheSlotBare) {
  Row(12, 2, 1, 1);  // the hat has rows at grade 2 only
  Row(35, 5, 3, 3);  // the accessory at grade 5 only; the tunic has none at all
  // Index 9 reaches 7 to 10, where no hat exists, so the roll has to drop back to the row at index
  // 2.
  Wear(1, 9, 20);
  Wear(3, 2, 20);  // its roll can only reach grades 2 and 3
  for (int seed = 1; seed <= kSeeds; ++seed) {
    auto rolled = Roll(seed);
    // Bare slots are left out of the list rather than held as null, so here a position no longer
    // tells the slot.
    ASSERT_EQ(rolled.size(), 1u) << "seed " << seed;
    EXPECT_EQ(rolled[0]->slot, 1);
    EXPECT_EQ(rolled[0]->costumeNum, 12);
    EXPECT_EQ(rolled[0]->gradeIdx, 2);
    EXPECT_LE(rolled[0]->level, 30);
  }
}

TEST_F(HelpCharacterTest, AStartWorksForTheVisitAndCoolsDownFromTheStart) {
  FullTable();
  struct Case {
    const char* name;
    std::string etc;  // the "god_of_sales" entry; none when empty
    // Expected seconds, both counted from the start: 300 and 1800 give 12:05 and 12:30. Each value
    // falls back on its own, so "x,900" keeps its 900.
    int work, cool;
  };
  const Case cases[] = {
      {"defaults", "<god_of_sales>300,1800</god_of_sales>", 300, 1800},
      {"unreadable work", "<god_of_sales>x,900</god_of_sales>", 300, 900},
      {"unreadable cool-down", "<god_of_sales>120,1.5</god_of_sales>", 120, 1800},
      {"one value", "<god_of_sales>60</god_of_sales>", 60, 1800},
      {"no entry", "", 300, 1800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetEtc(c.etc);
    h.world->GetClock().SetUtcNow(At(12, 0));
    // A fresh record per case, which is why the count below is 1 every time.
    help->MakeHelpCharacter();
    help->HelpStart();
    auto saved = data->GetUserHelpData();
    EXPECT_EQ(saved->endTime, At(12, 0) + engine::TimeSpan::FromSeconds(c.work));
    EXPECT_EQ(saved->coolTime, At(12, 0) + engine::TimeSpan::FromSeconds(c.cool));
    EXPECT_EQ(saved->count, 1);
  }
  EXPECT_EQ(HelpEvents("start"), 5);
}

TEST_F(HelpCharacterTest, TheExtensionOfferIsAnsweredOnceEitherWay) {
  FullTable();
  SetEtc("<god_of_sales>300,1800</god_of_sales>");
  for (bool accept : {true, false}) {
    SCOPED_TRACE(accept ? "accepted" : "declined");
    h.world->GetClock().SetUtcNow(At(12, 0));
    help->MakeHelpCharacter();
    help->HelpStart();
    // One minute after the work ended at 12:05. Accepting adds 300 seconds from the answer, giving
    // 12:11; declining leaves 12:05. The cool-down stays at 12:30 either way.
    h.world->GetClock().SetUtcNow(At(12, 6));
    help->HelpAddStart(accept);
    auto saved = data->GetUserHelpData();
    EXPECT_EQ(saved->endTime, accept ? At(12, 11) : At(12, 5));
    EXPECT_EQ(saved->coolTime, At(12, 30));
    EXPECT_EQ(saved->count, 2);
  }
  EXPECT_EQ(HelpEvents("add"), 1);
  EXPECT_EQ(HelpEvents("discard"), 1);

  // With no record saved, both calls must neither create one nor log an event. The total of 3 is
  // the two starts and one acceptance from the loop.
  data->SetUserHelpData(nullptr);
  help->HelpAddStart(true);
  help->HelpStart();
  EXPECT_EQ(data->GetUserHelpData(), nullptr);
  EXPECT_EQ(HelpEvents("add") + HelpEvents("start"), 3);
}

TEST_F(HelpCharacterTest, AStartActsOnTheRecordThatIsSavedNow) {
  FullTable();
  help->MakeHelpCharacter();
  // A cloud load puts another record in the save.
  auto loaded = std::make_shared<Help_Character>();
  loaded->charIdx = 4;
  data->SetUserHelpData(loaded);
  // The manager still holds the record it made, but the start must go to the one now in the save,
  // and the manager's own pointer must follow.
  help->HelpStart();
  EXPECT_EQ(data->GetUserHelpData(), loaded);
  EXPECT_EQ(loaded->count, 1);
  EXPECT_EQ(loaded->charIdx, 4);
  EXPECT_EQ(help->helpCharacter, loaded);
}

TEST_F(HelpCharacterTest, ANewHelpCharacterIsRolledOnlyOnceTheCoolDownIsOver) {
  FullTable();
  SetEtc("<god_of_sales>300,1800</god_of_sales>");
  std::set<int> looks;
  std::shared_ptr<Help_Character> last;
  for (int seed = 1; seed <= kSeeds; ++seed) {
    h.world->GetRandom().Seed(static_cast<uint64_t>(seed));
    auto rolled = help->GetHelpCharacterData();
    ASSERT_NE(rolled, nullptr);
    // Holding the last record keeps it alive, so a new one cannot reuse its address and the
    // pointer comparison is sound.
    EXPECT_NE(rolled, last) << "never started, it is rolled on every call";
    EXPECT_EQ(rolled, data->GetUserHelpData());
    EXPECT_EQ(rolled->count, 0);
    EXPECT_GE(rolled->charIdx, 1);
    EXPECT_LE(rolled->charIdx, 5);
    EXPECT_EQ(rolled->costumes->size(), 3u);
    looks.insert(rolled->charIdx);
    last = rolled;
  }
  EXPECT_EQ(looks.size(), 5u);

  help->HelpStart();
  auto started = data->GetUserHelpData();
  // The boundary is strict: at exactly 12:30:00 the started record is still returned, and one
  // second later a new one with count 0 replaces it.
  h.world->GetClock().SetUtcNow(At(12, 30));
  EXPECT_EQ(help->GetHelpCharacterData(), started) << "the cool-down ends at 12:30:00";
  h.world->GetClock().SetUtcNow(At(12, 30) + engine::TimeSpan::FromSeconds(1));
  auto next = help->GetHelpCharacterData();
  EXPECT_NE(next, started);
  EXPECT_EQ(next->count, 0);
}

// The lookup goes by boss_num, and a number without a row, on either side of 1 to 5, yields null.
TEST_F(HelpCharacterTest, LooksAreFoundByNumber) {
  help->listHelpData.clear();
  for (int n = 1; n <= 5; ++n) {
    Help_Data row;
    row.boss_num = n;
    row.boss_name = "boss_" + std::to_string(n);
    help->listHelpData.push_back(row);
  }
  ASSERT_NE(help->GetHelpCharacterBaseData(3), nullptr);
  EXPECT_EQ(help->GetHelpCharacterBaseData(3)->boss_name, "boss_3");
  EXPECT_EQ(help->GetHelpCharacterBaseData(6), nullptr);
  EXPECT_EQ(help->GetHelpCharacterBaseData(0), nullptr);
}

}  // namespace
}  // namespace game::testing
