/*
 * Loads the costume, grade, synthesis, item and shopping bag tables once, then answers questions
 * by joining their rows with the costumes in the player's save. Sums of abilities and profit walk
 * either the worn costumes or those of a working help character. Synthesis and grade-up run their
 * checks first, then swap saved records through one shared step that also renews the synthesizable
 * marks. Opening a bag picks a bag row, draws from its item box by weight, grants the item and
 * only then counts the opening. Gem prices are worked out in 64 bits and capped before they are
 * paid.
 */
#include "economy/CostumeDataManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "data/DataManager.h"
#include "data/Help_Character.h"
#include "data/XmlLoader.h"
#include "engine/Analytics.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Services.h"
#include "engine/World.h"
#include "tutorial/TutorialManager.h"

namespace game {
namespace {

// Abilities from rows of this grade stay out of the sums. SumByType and SumAbility both test it,
// so the two must change together.
constexpr int kUnsummedGrade = 6;

// The help character's costume roll.
constexpr int kHelpSlots = 3;
// Serves three ends: the grade index for a bare slot, the floor of a rolled index, and the
// fallback when the rolled grade has no costume row.
constexpr int kHelpBareGradeIdx = 2;
// Upper limit of a rolled grade index, however high the worn costume stands.
constexpr int kHelpTopGradeIdx = 11;
constexpr int kHelpBareLevel = 15;
// The rolled level lies from 5 below to 15 above the worn costume's level, both ends included.
constexpr int kHelpLevelBelow = 5;
constexpr int kHelpLevelAbove = 15;
// Redraws before the roll stops hoping for a new costume set by chance.
constexpr int kHelpSetRedraws = 10;

// The bag draws.
constexpr int kItemCostume = 4;
// Compared with reward_value, and only on box rows whose reward_type is kItemCostume.
constexpr int kTutorialCostume = 19;
constexpr int kBonusEveryType3 = 5;
constexpr int kBonusEveryType4 = 10;

// Gem amounts computed from table numbers, held to what a gem count can hold.
int GemAmount(std::int64_t amount) {
  // The comparison is made in 64 bits before narrowing, so 3,000,000,000 becomes 2,147,483,647
  // instead of wrapping. Only the upper end is held.
  return static_cast<int>(std::min<std::int64_t>(amount, std::numeric_limits<int>::max()));
}

// Builds a new record on each call, so a sum can add to its value without changing the table row.
std::shared_ptr<Costume_Ability> AbilityOf(const Costume_Data& row) {
  auto ability = std::make_shared<Costume_Ability>();
  ability->type = static_cast<CostumeAbilityType>(row.option_num);
  ability->grade = row.grade;
  ability->purposeNum = row.costume_num;
  ability->value = row.option_value;
  return ability;
}

// Compares addresses, not fields: two costumes of equal number, grade and level are still
// different possessions. A null list holds nothing.
bool Holds(const SaveList<Costume>& list, const Costume* costume) {
  return list && std::any_of(list->begin(), list->end(),
                             [costume](const auto& saved) { return saved.get() == costume; });
}

}  // namespace

void CostumeDataManager::Awake() {
  Singleton<CostumeDataManager>::Awake();
  // An object that is not the registered instance leaves before it touches the raw rows. They are
  // emptied below, so they can be parsed only once.
  if (CheckInstance() != this) return;
  xmlLoader_ = XmlLoader::getInstance();
  dataManager_ = DataManager::getInstance();
  XmlLoader& x = *xmlLoader_;
  listShoppingBag = XmlTables::ParseDictionaryToList<ShoppingBagData>(x.ShoppingBagList);
  listCostumeData = XmlTables::ParseDictionaryToList<Costume_Data>(x.CostumeDataList);
  listCostumeInfo = XmlTables::ParseDictionaryToList<Costume_Info>(x.CostumeInfoList);
  listCostumeGrade = XmlTables::ParseDictionaryToList<Costume_Grade>(x.CostumeGradeList);
  listCostumeSynthesize =
      XmlTables::ParseDictionaryToList<Costume_Synthesize>(x.CostumeSynthesizeList);
  listItemData = XmlTables::ParseDictionaryToList<Item_Data>(x.ItemList);
  listItemBox = XmlTables::ParseDictionaryToList<Item_Box_Data>(x.ItemBoxList);
  // The parsed lists now hold the data, so the raw rows are released. This has to follow all the
  // parsing above, and later readers of these loader lists find them empty.
  for (XmlRowList* raw :
       {&x.ShoppingBagList, &x.CostumeDataList, &x.CostumeInfoList, &x.CostumeGradeList,
        &x.CostumeSynthesizeList, &x.ItemList, &x.ItemBoxList}) {
    raw->clear();
  }
}

// Fetches the data manager on first need, so the methods here do not depend on Awake having stored
// it.
DataManager* CostumeDataManager::Data() {
  if (dataManager_ == nullptr) dataManager_ = DataManager::getInstance();
  return dataManager_;
}

SaveList<Costume> CostumeDataManager::Equipped() {
  return Data()->GetUserDataList<Costume>([](const Costume& costume) { return costume.isEquip; });
}

// Table look-ups

const Costume_Data* CostumeDataManager::GetCostumeDataByIdx(int idx) const {
  for (const auto& row : listCostumeData) {
    if (row.idx == idx) return &row;
  }
  return nullptr;
}

const Costume_Data* CostumeDataManager::GetCostumeDataByNum(int num, int grade,
                                                            int subGrade) const {
  for (const auto& row : listCostumeData) {
    if (row.costume_num == num && row.grade == grade && row.sub_grade == subGrade) return &row;
  }
  return nullptr;
}

const Costume_Grade* CostumeDataManager::GetCostumeGrade(int grade, int subGrade) const {
  for (const auto& row : listCostumeGrade) {
    if (row.grade == grade && row.sub_grade == subGrade) return &row;
  }
  return nullptr;
}

// Index 0 stands for a missing grade row, so no real row should use it as its idx.
int CostumeDataManager::GetCostumeGradeIdx(int grade, int subGrade) const {
  const Costume_Grade* row = GetCostumeGrade(grade, subGrade);
  return row != nullptr ? row->idx : 0;
}

std::pair<int, int> CostumeDataManager::GetGradeDataByGradeIdx(int gradeIdx) const {
  for (const auto& row : listCostumeGrade) {
    if (row.idx == gradeIdx) return {row.grade, row.sub_grade};
  }
  return {1, 0};
}

std::vector<const Costume_Grade*> CostumeDataManager::GetCostumeGradeData(
    const std::function<bool(const Costume_Grade&)>& condition) const {
  std::vector<const Costume_Grade*> rows;
  for (const auto& row : listCostumeGrade) {
    if (!condition || condition(row)) rows.push_back(&row);
  }
  return rows;
}

// The last matching row in table order wins, not the one with the highest change grade, so a
// costume's rows must stand in rising order. With change grades 1, 3 and 5, grade 4 gets the row
// for 3. The result is a copy, which lets an empty record stand for no match.
Costume_Info CostumeDataManager::GetCostumeInfo(int num, int grade) const {
  const Costume_Info* look = nullptr;
  for (const auto& row : listCostumeInfo) {
    if (row.costume_num == num && row.img_change_grade <= grade) look = &row;
  }
  return look != nullptr ? *look : Costume_Info{};
}

// Abilities

CostumeDataManager::Abilities CostumeDataManager::GetCostumeAbility(int num, int grade) const {
  Abilities abilities;
  for (const auto& row : listCostumeData) {
    // Abilities pile up with the grade: a grade 3 costume keeps what its rows of grades 1 and 2
    // add. Sub-grade is not looked at, so several rows of one grade each add their own.
    if (row.costume_num != num || row.grade > grade || row.option_num == 0) continue;
    abilities.push_back(AbilityOf(row));
  }
  return abilities;
}

std::shared_ptr<Costume_Ability> CostumeDataManager::GetNextCostumeAbility(int num,
                                                                           int grade) const {
  for (const auto& row : listCostumeData) {
    // Asks for exactly this grade and stops at the first row with an ability, whereas
    // GetCostumeAbility gathers all grades up to it.
    if (row.costume_num == num && row.grade == grade && row.option_num != 0) return AbilityOf(row);
  }
  return nullptr;
}

namespace {

// The walk behind every ability sum: abilities of the costumes in order, summed by type in
// the order each type is first met. Grade-6 abilities never join a sum; they go to `sixes`
// when it is given. With `only`, other types are passed over.
template <class AbilitiesOf>
std::vector<std::shared_ptr<Costume_Ability>> SumByType(
    const SaveList<Costume>& costumes, const AbilitiesOf& abilitiesOf,
    std::vector<std::shared_ptr<Costume_Ability>>* sixes,
    std::optional<CostumeAbilityType> only = std::nullopt) {
  std::vector<std::shared_ptr<Costume_Ability>> sums;
  if (!costumes) return sums;
  for (const auto& costume : *costumes) {
    if (!costume) continue;
    // The ability records are fresh ones made for this loop, so they can be moved out instead of
    // copied.
    for (auto& ability : abilitiesOf(*costume)) {
      if (only && ability->type != *only) continue;
      if (ability->grade == kUnsummedGrade) {
        if (sixes != nullptr) sixes->push_back(std::move(ability));
        continue;
      }
      // A linear search over the sums keeps them in the order their types were first met. Values 5
      // of type 9, 3 of type 11 and 2 of type 9 give two entries: 7, then 3.
      auto entry = std::find_if(sums.begin(), sums.end(),
                                [&](const auto& sum) { return sum->type == ability->type; });
      if (entry != sums.end()) {
        (*entry)->value += ability->value;
      } else {
        // The first record of a type becomes its sum, so the entry's grade and purposeNum are
        // those of the first contributor; only the value covers them all.
        sums.push_back(std::move(ability));
      }
    }
  }
  return sums;
}

}  // namespace

// One type's sum is what SumByType gives for it, read from the rows where they stand: the
// stations ask for their price cut every frame, which made a list of the worn costumes and
// a record of every ability of each.
std::shared_ptr<Costume_Ability> CostumeDataManager::SumAbility(const SaveList<Costume>& costumes,
                                                                CostumeAbilityType type,
                                                                bool equippedOnly) const {
  std::shared_ptr<Costume_Ability> sum;
  if (!costumes) return sum;
  for (const auto& costume : *costumes) {
    if (!costume || (equippedOnly && !costume->isEquip)) continue;
    for (const auto& row : listCostumeData) {
      // These conditions repeat those of GetCostumeAbility and the grade test of SumByType. A
      // change to one has to be made in the other, or the single sum and the ability list will
      // disagree.
      if (row.costume_num != costume->costumeNum || row.grade > costume->grade ||
          row.option_num == 0 || static_cast<CostumeAbilityType>(row.option_num) != type ||
          row.grade == kUnsummedGrade) {
        continue;
      }
      if (sum) {
        sum->value += row.option_value;
      } else {
        // The record is made only at the first matching row, so null means that nothing grants the
        // type, which differs from a sum that comes to 0.
        sum = AbilityOf(row);
      }
    }
  }
  return sum;
}

// Hands over the whole saved list and lets SumAbility skip what is not worn, which spares building
// a filtered list.
std::shared_ptr<Costume_Ability> CostumeDataManager::GetUserAbilityData(CostumeAbilityType type) {
  return SumAbility(Data()->all_data.user->costumes, type, /*equippedOnly=*/true);
}

// Compares the key with the save field by field and rewrites it on any difference. Level and
// sub-grade are not part of it because ability sums do not read them, so a true answer says
// nothing about SumProfit, which reads both.
bool CostumeDataManager::WornUnchanged(WornKey& key) {
  const SaveList<Costume>& costumes = Data()->all_data.user->costumes;
  const std::size_t count = costumes ? costumes->size() : 0;
  const auto entryOf = [&costumes](std::size_t i) {
    const Costume* c = (*costumes)[i].get();
    return WornKey::Entry{c, c != nullptr ? c->costumeNum : 0, c != nullptr ? c->grade : 0,
                          c != nullptr && c->isEquip};
  };
  // The entry count is compared here so that the loop below can index key.entries without running
  // past its end. The table is recognised by address and size only, so a row edited in place would
  // go unnoticed.
  bool same = key.taken && key.list == costumes.get() && key.catalogue == listCostumeData.data() &&
              key.catalogueSize == listCostumeData.size() && key.entries.size() == count;
  for (std::size_t i = 0; same && i < count; ++i) same = key.entries[i] == entryOf(i);
  if (same) return true;
  key.list = costumes.get();
  key.catalogue = listCostumeData.data();
  key.catalogueSize = listCostumeData.size();
  key.entries.clear();
  for (std::size_t i = 0; i < count; ++i) key.entries.push_back(entryOf(i));
  // Tells a key that was taken from an empty save apart from one that was never taken; their other
  // fields could look alike.
  key.taken = true;
  return false;
}

CostumeDataManager::Abilities CostumeDataManager::GetUserAbilityData() {
  return GetListAbilityData(Equipped());
}

CostumeDataManager::Abilities CostumeDataManager::GetListAbilityData(
    const SaveList<Costume>& myCostumes) const {
  Abilities listed;
  // The walk puts grade-6 abilities straight into `listed`, so they come first and the sums are
  // appended after them.
  Abilities sums = SumByType(
      myCostumes, [this](const Costume& c) { return GetCostumeAbility(c.costumeNum, c.grade); },
      &listed);
  listed.insert(listed.end(), sums.begin(), sums.end());
  return listed;
}

SaveList<Costume> CostumeDataManager::WorkingHelpCostumes() {
  DataManager* data = Data();
  std::shared_ptr<Help_Character> help = data->GetUserHelpData();
  if (!help) return nullptr;
  // A help character whose end time equals the current time still counts as working.
  if (help->endTime < data->GetWorld().GetClock().UtcNow()) return nullptr;
  return help->costumes;
}

std::shared_ptr<Costume_Ability> CostumeDataManager::GetGOSAbilityData(CostumeAbilityType type) {
  return SumAbility(WorkingHelpCostumes(), type);
}

// Each costume gives its grade's base profit plus a step for every level above 1. With def_profit
// 10 and plus_profit 2, a level 5 costume gives 10 + 2 x 4 = 18.
int CostumeDataManager::SumProfit(const SaveList<Costume>& costumes) const {
  int sum = 0;
  if (!costumes) return sum;
  for (const auto& costume : *costumes) {
    if (!costume) continue;
    const Costume_Data* row =
        GetCostumeDataByNum(costume->costumeNum, costume->grade, costume->subGrade);
    const Costume_Grade* grade =
        row != nullptr ? GetCostumeGrade(row->grade, row->sub_grade) : nullptr;
    // A missing costume row leaves `grade` null as well, so this one test covers both tables.
    if (grade == nullptr) {
      throw std::runtime_error(fmt::format("CostumeData_{}_{}_{}_IsNull", costume->costumeNum,
                                           costume->grade, costume->subGrade));
    }
    sum += grade->def_profit + grade->plus_profit * (costume->level - 1);
  }
  return sum;
}

int CostumeDataManager::GetUserProfitData() {
  return SumProfit(Equipped());
}

int CostumeDataManager::GetGOSProfitData() {
  return SumProfit(WorkingHelpCostumes());
}

// Grade decides first, then sub-grade, then level: grade 4 at level 1 beats grade 3 at level 30. A
// worn costume compared with itself ties on all three and is not recommended.
bool CostumeDataManager::IsRecommendCostume(const Costume& costume) {
  SaveList<Costume> worn = Data()->GetUserDataList<Costume>(
      [&](const Costume& c) { return c.isEquip && c.slot == costume.slot; });
  if (!worn || worn->empty()) return !costume.isEquip;
  const Costume& e = *worn->front();
  if (costume.grade != e.grade) return costume.grade > e.grade;
  if (costume.subGrade != e.subGrade) return costume.subGrade > e.subGrade;
  return costume.level > e.level;
}

engine::Color32 CostumeDataManager::GetColorByGrade(int grade) {
  switch (grade) {
    case 1:
      return {204, 201, 194, 255};
    case 2:
      return {99, 171, 151, 255};
    case 3:
      return {111, 138, 190, 255};
    case 4:
      return {141, 117, 209, 255};
    case 5:
      return {224, 120, 58, 255};
    case 6:
      return {201, 111, 174, 255};
    default:
      return {0, 0, 0, 0};
  }
}

// Granting

std::shared_ptr<Costume> CostumeDataManager::GetCostumeByIdx(int idx) const {
  const Costume_Data* row = GetCostumeDataByIdx(idx);
  if (row == nullptr) throw std::runtime_error("CostumeData_" + std::to_string(idx) + "_IsNull");
  auto costume = std::make_shared<Costume>();
  costume->costumeNum = row->costume_num;
  costume->grade = row->grade;
  costume->subGrade = row->sub_grade;
  costume->slot = row->slot;
  costume->gradeIdx = GetCostumeGradeIdx(row->grade, row->sub_grade);
  costume->level = 1;
  return costume;
}

// The costume is built before the save is touched, so an unknown idx throws with nothing added.
// The marks are renewed afterwards because the new costume may complete the material for others.
void CostumeDataManager::GiveCostume(int idx) {
  std::shared_ptr<Costume> costume = GetCostumeByIdx(idx);
  Data()->AddUserData<Costume>(costume);
  UpdateAllCostumes();
}

void CostumeDataManager::CheckReset() {
  SaveList<Costume> checked =
      Data()->GetUserDataList<Costume>([](const Costume& c) { return c.isCheck; });
  if (!checked) return;
  // The filtered list shares its records with the save, so clearing the mark here clears it on the
  // owned costume.
  for (const auto& costume : *checked) costume->isCheck = false;
}

// Synthesis and grade-up

const Costume_Synthesize* CostumeDataManager::GetSynthesizeData(const Costume& costume) const {
  for (const auto& rule : listCostumeSynthesize) {
    if (rule.target_grade == costume.grade && rule.sub_grade == costume.subGrade) return &rule;
  }
  return nullptr;
}

namespace {

// The count includes the base costume: two picks in all, or three when the rule names a second
// material.
int MaterialsNeeded(const Costume_Synthesize& rule) {
  return rule.mtrl_2 != 0 ? 3 : 2;
}

// Whether `other` can be material for `base` under its rule.
bool IsMaterial(const Costume_Synthesize& rule, const Costume& base, const Costume& other) {
  // Slot, grade and sub-grade must fit in every case. A condition of 0 also asks for the base's
  // own costume number, while any other value accepts every number in the slot.
  return other.grade == rule.mtrl_1 && other.subGrade == rule.mtrl_sub && other.slot == base.slot &&
         (rule.condition != 0 || other.costumeNum == base.costumeNum);
}

}  // namespace

bool CostumeDataManager::IsSynthesizableCostume(const Costume& costume) {
  const Costume_Synthesize* rule = GetSynthesizeData(costume);
  if (rule == nullptr) return false;
  SaveList<Costume> materials = Data()->GetUserDataList<Costume>(
      [&](const Costume& other) { return IsMaterial(*rule, costume, other); });
  const int count = materials ? static_cast<int>(materials->size()) : 0;
  return count >= MaterialsNeeded(*rule);
}

// Each mark takes its own scan of the save, so the work grows with the listed costumes times the
// owned ones.
void CostumeDataManager::UpdateCostumeData(const SaveList<Costume>& costumes) {
  if (!costumes) return;
  for (const auto& costume : *costumes) {
    if (costume) costume->isSynthesizable = IsSynthesizableCostume(*costume);
  }
}

void CostumeDataManager::UpdateAllCostumes() {
  UpdateCostumeData(Data()->GetUserDataList<Costume>());
}

// The shortened list is stored before the new costume is added, and the marks are renewed last, so
// they are judged on the final set. The pointers in `removed` serve only for comparing identity.
void CostumeDataManager::ReplaceInSave(const std::vector<const Costume*>& removed,
                                       std::shared_ptr<Costume> added) {
  DataManager* data = Data();
  SaveList<Costume> kept = data->GetUserDataList<Costume>();
  if (!kept) kept = MakeSaveList<Costume>();
  std::erase_if(*kept, [&](const auto& saved) {
    return std::find(removed.begin(), removed.end(), saved.get()) != removed.end();
  });
  data->UpdateUserDataList<Costume>(kept);
  data->AddUserData<Costume>(std::move(added));
  UpdateAllCostumes();
}

// All checks run before ReplaceInSave, the only step that changes the save, so a refusal at any
// point leaves it as it was.
std::shared_ptr<Costume> CostumeDataManager::SynthesizeCostume(
    const SaveList<Costume>& costumeList) {
  auto refuse = [](const std::string& why) -> std::shared_ptr<Costume> {
    engine::Log::Warning("Synthesis refused: {}", why);
    return nullptr;
  };
  if (!costumeList || costumeList->empty() || !costumeList->front()) {
    return refuse("no costume picked");
  }
  const Costume& base = *costumeList->front();
  const Costume_Synthesize* rule = GetSynthesizeData(base);
  if (rule == nullptr) {
    return refuse(fmt::format("no rule for grade {} sub-grade {}", base.grade, base.subGrade));
  }
  const int picked = static_cast<int>(costumeList->size());
  if (picked != MaterialsNeeded(*rule)) {
    return refuse(
        fmt::format("{} costumes picked, the rule takes {}", picked, MaterialsNeeded(*rule)));
  }
  SaveList<Costume> saved = Data()->GetUserDataList<Costume>();
  std::vector<const Costume*> picks;
  for (const auto& pick : *costumeList) {
    if (!pick || !Holds(saved, pick.get())) return refuse("a pick is not an owned costume");
    // Without this test one owned costume could fill two places of the rule, while only one record
    // would leave the save.
    if (std::find(picks.begin(), picks.end(), pick.get()) != picks.end()) {
      return refuse("a costume is picked twice");
    }
    // The first pick is the base and skips this test; its grade and sub-grade were already matched
    // when its rule was found.
    if (!picks.empty() && !IsMaterial(*rule, base, *pick)) {
      return refuse(fmt::format("costume {} (grade {} sub-grade {} slot {}) does not fit the rule",
                                pick->costumeNum, pick->grade, pick->subGrade, pick->slot));
    }
    picks.push_back(pick.get());
  }
  // The result's rows must exist, or its sums would fail on every later query.
  if (GetCostumeDataByNum(base.costumeNum, rule->goal_num, rule->sub_num) == nullptr ||
      GetCostumeGrade(rule->goal_num, rule->sub_num) == nullptr) {
    return refuse(fmt::format("costume {} has no rows at grade {} sub-grade {}", base.costumeNum,
                              rule->goal_num, rule->sub_num));
  }

  auto made = std::make_shared<Costume>();
  // The result takes the base's number even when the rule let costumes of other numbers in as
  // material, so the order of the picks matters.
  made->costumeNum = base.costumeNum;
  made->slot = base.slot;
  made->grade = rule->goal_num;
  made->subGrade = rule->sub_num;
  made->gradeIdx = GetCostumeGradeIdx(rule->goal_num, rule->sub_num);
  made->level = 1;
  ReplaceInSave(picks, made);
  engine::Services::GetAnalytics().LogEvent(
      "costume", fmt::format("synthesize_{}_{}", made->grade, made->subGrade));
  return made;
}

// Adds every sub-grade row of each grade passed, the current grade included and the target left
// out. With rows of 100 and 50 at grade 2 and one of 200 at grade 3, going from 2 to 4 costs 350.
int CostumeDataManager::GetDirectUpPrice(int currentGrade, int preGrade) const {
  std::int64_t price = 0;
  for (const auto& row : listCostumeGrade) {
    if (currentGrade <= row.grade && row.grade < preGrade) price += row.direct_up_price;
  }
  return GemAmount(price);
}

std::shared_ptr<Costume> CostumeDataManager::UpgradeCostume(const std::shared_ptr<Costume>& costume,
                                                            int nextGrade) {
  auto refuse = [](const std::string& why) -> std::shared_ptr<Costume> {
    engine::Log::Warning("Grade-up refused: {}", why);
    return nullptr;
  };
  DataManager* data = Data();
  if (!costume || !Holds(data->GetUserDataList<Costume>(), costume.get())) {
    return refuse("not an owned costume");
  }
  if (nextGrade <= costume->grade) {
    return refuse(fmt::format("grade {} is not above {}", nextGrade, costume->grade));
  }
  // The target rows are checked before the gems are taken, so a costume that cannot be made is not
  // paid for.
  if (GetCostumeDataByNum(costume->costumeNum, nextGrade, 0) == nullptr ||
      GetCostumeGrade(nextGrade, 0) == nullptr) {
    return refuse(
        fmt::format("costume {} has no rows at grade {}", costume->costumeNum, nextGrade));
  }
  // The price depends on the grade alone: a costume at a higher sub-grade pays the same as one at
  // sub-grade 0.
  const int price = GetDirectUpPrice(costume->grade, nextGrade);
  // The amount is a signed change, so a price goes in negative. A false result means the gems were
  // not taken.
  if (!data->SetUserGemData(-price)) {
    return refuse(fmt::format("{} gems needed, {} owned", price, data->GetCurrentGem()));
  }

  auto made = std::make_shared<Costume>();
  made->costumeNum = costume->costumeNum;
  made->slot = costume->slot;
  made->grade = nextGrade;
  made->subGrade = 0;
  made->gradeIdx = GetCostumeGradeIdx(nextGrade, 0);
  made->level = 1;
  // Carries the worn state over, so upgrading a worn costume does not leave its slot bare.
  made->isEquip = costume->isEquip;
  ReplaceInSave({costume.get()}, made);
  engine::Services::GetAnalytics().LogEvent(
      "costume", fmt::format("upgrade_{}_{}", costume->grade, nextGrade));
  return made;
}

// Levels

const Costume_Grade& CostumeDataManager::GradeRowOf(const Costume& costume) const {
  // Returns a reference into listCostumeGrade, which stays valid only while that vector is left
  // unchanged.
  const Costume_Grade* row = GetCostumeGrade(costume.grade, costume.subGrade);
  if (row == nullptr) {
    throw std::runtime_error(
        fmt::format("CostumeGrade_{}_{}_IsNull", costume.grade, costume.subGrade));
  }
  return *row;
}

std::optional<int> CostumeDataManager::GetLevelUpPrice(const Costume& costume) const {
  const Costume_Grade& row = GradeRowOf(costume);
  if (costume.level >= row.max_level) return std::nullopt;
  // The price rises with the current level: with level_up_gem 10, going from level 3 to 4 costs
  // 30.
  return GemAmount(static_cast<std::int64_t>(row.level_up_gem) * costume.level);
}

int CostumeDataManager::GetRefundPrice(const Costume& costume) const {
  const Costume_Grade& row = GradeRowOf(costume);
  if (costume.level <= 1) return 0;
  // Sum of 1 to level - 1, which matches what GetLevelUpPrice charged step by step. At level 4 it
  // is 6, so with level_up_gem 10 the refund is 60, that is 10 + 20 + 30. The two formulas have to
  // change together.
  const std::int64_t steps = static_cast<std::int64_t>(costume.level) * (costume.level - 1) / 2;
  return GemAmount(row.level_up_gem * steps);
}

bool CostumeDataManager::LevelUpCostume(Costume& costume) {
  const std::optional<int> price = GetLevelUpPrice(costume);
  if (!price) return false;
  DataManager* data = Data();
  // Payment comes before the level changes, so a refused payment leaves the costume alone. No
  // marks are renewed because IsMaterial does not read the level.
  if (!data->SetUserGemData(-*price)) return false;
  ++costume.level;
  return true;
}

bool CostumeDataManager::RefundCostume(Costume& costume) {
  // The refund is worked out from the current level, so it must be paid before the level is reset
  // to 1.
  if (!Data()->SetUserGemData(GetRefundPrice(costume))) return false;
  costume.level = 1;
  engine::Services::GetAnalytics().LogEvent(
      "costume", fmt::format("refund_{}_{}", costume.grade, costume.subGrade));
  return true;
}

// Help character costumes

SaveList<Costume> CostumeDataManager::MakeHelpCharacterCostume() {
  engine::Random& random = Data()->GetWorld().GetRandom();
  SaveList<Costume> worn = Equipped();
  auto rolled = std::make_shared<std::vector<std::shared_ptr<Costume>>>();
  // Set numbers of the costumes picked for earlier slots, against which each new pick is compared.
  std::vector<int> sets;

  auto candidatesOf = [this](int slot, std::pair<int, int> grade) {
    std::vector<const Costume_Data*> rows;
    for (const auto& row : listCostumeData) {
      if (row.slot == slot && row.grade == grade.first && row.sub_grade == grade.second) {
        rows.push_back(&row);
      }
    }
    return rows;
  };
  auto setOf = [this](const Costume_Data& row) {
    return GetCostumeInfo(row.costume_num, row.grade).cos_set_num;
  };
  auto isNewSet = [&sets, &setOf](const Costume_Data& row) {
    return std::find(sets.begin(), sets.end(), setOf(row)) == sets.end();
  };

  for (int slot = 1; slot <= kHelpSlots; ++slot) {
    std::shared_ptr<Costume> model;
    if (worn) {
      for (const auto& costume : *worn) {
        if (costume && costume->slot == slot) {
          model = costume;
          break;
        }
      }
    }

    int gradeIdx = kHelpBareGradeIdx;
    if (model) {
      // The index runs from 2 below to 1 above the worn costume's, with both ends held to 2 and
      // 11. A worn index of 8 gives 6 to 9, 1 gives just 2, and 12 gives 10 to 11.
      const int low = std::max(kHelpBareGradeIdx, std::min(model->gradeIdx - 2, kHelpTopGradeIdx));
      const int high = std::max(kHelpBareGradeIdx, std::min(model->gradeIdx + 1, kHelpTopGradeIdx));
      // Range leaves out its upper end, hence the + 1.
      gradeIdx = random.Range(low, high + 1);
    }
    std::pair<int, int> grade = GetGradeDataByGradeIdx(gradeIdx);

    int level = kHelpBareLevel;
    if (model) level = model->level + random.Range(-kHelpLevelBelow, kHelpLevelAbove + 1);

    std::vector<const Costume_Data*> candidates = candidatesOf(slot, grade);
    // The fallback changes the index, the grade and the candidates together, so the costume made
    // below carries a gradeIdx that belongs to its row.
    if (candidates.empty() && gradeIdx != kHelpBareGradeIdx) {
      gradeIdx = kHelpBareGradeIdx;
      grade = GetGradeDataByGradeIdx(gradeIdx);
      candidates = candidatesOf(slot, grade);
    }
    if (candidates.empty()) {
      engine::Log::Warning("Help character: no costume row for slot {} at grade {}.{}", slot,
                           grade.first, grade.second);
      continue;
    }
    if (model) {
      // The limit is applied only now because the fallback may have changed the grade, and
      // max_level belongs to the final one. A worn level 3 can roll as low as -2, which becomes 1.
      level = std::max(level, 1);
      if (const Costume_Grade* row = GetCostumeGrade(grade.first, grade.second)) {
        level = std::min(level, row->max_level);
      }
    }

    auto draw = [&random, &candidates] {
      return candidates[static_cast<std::size_t>(
          random.Range(0, static_cast<int>(candidates.size())))];
    };
    const Costume_Data* pick = draw();
    // With the first draw this makes at most 11 tries. The cap matters because a slot may offer no
    // costume of a new set, and the loop would then not end.
    for (int redraw = 0; redraw < kHelpSetRedraws && !isNewSet(*pick); ++redraw) pick = draw();
    if (!isNewSet(*pick)) {
      // Chance has not found a new set; the first one the table offers will do, and a
      // table without one leaves the duplicate.
      auto fresh = std::find_if(candidates.begin(), candidates.end(),
                                [&isNewSet](const Costume_Data* row) { return isNewSet(*row); });
      if (fresh != candidates.end()) pick = *fresh;
    }
    sets.push_back(setOf(*pick));

    auto costume = std::make_shared<Costume>();
    costume->costumeNum = pick->costume_num;
    costume->grade = pick->grade;
    costume->subGrade = pick->sub_grade;
    costume->gradeIdx = gradeIdx;
    costume->level = level;
    costume->slot = slot;
    costume->isEquip = false;
    rolled->push_back(std::move(costume));
  }
  return rolled;
}

// Shopping bags

const ShoppingBagData* CostumeDataManager::GetBagDataByType(int type) {
  // Only the levelled bag looks at the saved stack. For other types this stays null and the plain
  // search at the end answers.
  std::shared_ptr<ShoppingBag> levelled =
      type == kLevelledBag ? Data()->GetShopBagByType(type) : nullptr;
  if (levelled) {
    int sum = 0;
    const ShoppingBagData* last = nullptr;
    for (const ShoppingBagData& row : listShoppingBag) {
      if (row.shopping_bag_type != kLevelledBag) continue;
      // Each row's condition is the number of bags to open on that level, added up in table order,
      // so rows must stand in level order. With conditions 5, 10 and 20, 4 opened bags give the
      // first row and 5 give the second, since 15 is the first sum above 5.
      sum += row.levelup_condition;
      if (sum > levelled->pickCount) return &row;
      if (row.idx == kLastBagLevel) last = &row;
    }
    // Reached when the opened bags have passed every threshold; the top level's row then answers.
    // Without such a row the search falls through to the first row of the type.
    engine::Log::Info("level10");
    if (last != nullptr) return last;
  }
  for (const ShoppingBagData& row : listShoppingBag) {
    if (row.shopping_bag_type == type) return &row;
  }
  return nullptr;
}

std::vector<ShoppingBagData> CostumeDataManager::GetBagDataList() const {
  std::vector<ShoppingBagData> rows;
  for (const ShoppingBagData& row : listShoppingBag) {
    if (row.shopping_bag_type == kLevelledBag) rows.push_back(row);
  }
  return rows;
}

// Sums the conditions of the levels below the current one, so pickCount minus this is the progress
// within the level. With conditions 5, 10 and 20 and 7 bags opened, the result is 5 and the
// progress 2.
int CostumeDataManager::GetPickPreCondition() {
  if (!Data()->GetShopBagByType(kLevelledBag)) return 0;
  const ShoppingBagData* current = GetBagDataByType(kLevelledBag);
  if (current == nullptr) return 0;
  int sum = 0;
  for (const ShoppingBagData& row : listShoppingBag) {
    if (row.shopping_bag_type == kLevelledBag && row.idx < current->idx)
      sum += row.levelup_condition;
  }
  return sum;
}

void CostumeDataManager::GiveShopBag(int type, int qty) {
  auto bag = std::make_shared<ShoppingBag>();
  bag->bagType = type;
  bag->quantity = qty;
  Data()->UpdateUserBagData(std::move(bag));
}

CostumeDataManager::GachaResult CostumeDataManager::StartCostumeGacha(ShoppingBag& shopBag) {
  // The levelled bag draws at the level it had before this opening.
  const ShoppingBagData* row = GetBagDataByType(shopBag.bagType);
  if (row == nullptr) {
    throw std::runtime_error("ShoppingBagData_" + std::to_string(shopBag.bagType) + "_IsNull");
  }
  // Number of this opening, counted from 1: a pickCount of 9 makes it the 10th, which draws from
  // the bonus box for type 4 and for type 3 alike.
  const int opening = shopBag.pickCount + 1;
  const bool bonus = (shopBag.bagType == 4 && opening % kBonusEveryType4 == 0) ||
                     (shopBag.bagType == 3 && opening % kBonusEveryType3 == 0);
  std::optional<Item_Box_Data> item = StartGacha(bonus ? row->benefit_box_num : row->item_box_num);
  // StartGacha has granted the item by now. If it found none, or the grant threw, these two lines
  // are not reached and the stack keeps its bag and its count.
  if (item) {
    --shopBag.quantity;
    shopBag.pickCount = opening;
  }
  return {std::move(item), bonus};
}

std::optional<Item_Box_Data> CostumeDataManager::GetItemData(int boxNum) const {
  std::int64_t total = 0;
  for (const Item_Box_Data& row : listItemBox) {
    if (row.box_num == boxNum && row.rate_point > 0) total += row.rate_point;
  }
  if (total <= 0) return std::nullopt;
  // Leaves room for the + 1 in the Range call below, which would overflow an int at the full
  // limit.
  total = std::min<std::int64_t>(total, std::numeric_limits<int>::max() - 1);
  const int r = GetWorld().GetRandom().Range(1, static_cast<int>(total) + 1);
  std::int64_t sum = 0;
  for (const Item_Box_Data& row : listItemBox) {
    // Must skip the same rows as the first loop, or the running sum would not match the total.
    // With weights 10, 30 and 60, a draw of 10 takes the first row, 11 to 40 the second and 41 to
    // 100 the third.
    if (row.box_num != boxNum || row.rate_point <= 0) continue;
    sum += row.rate_point;
    if (sum >= r) return row;
  }
  return std::nullopt;
}

std::optional<Item_Box_Data> CostumeDataManager::StartGacha(int boxNum) {
  std::optional<Item_Box_Data> item;
  const TutorialManager* tutorial = TutorialManager::CheckInstance();
  // The tutorial manager may not exist, which counts as no tutorial running. Bonus boxes come
  // through here as well, so the tutorial's choice applies to them too.
  if (tutorial != nullptr && tutorial->IsRunningTutorial()) {
    for (const Item_Box_Data& row : listItemBox) {
      if (row.box_num == boxNum && row.reward_type == kItemCostume &&
          row.reward_value == kTutorialCostume) {
        item = row;
        break;
      }
    }
    if (!item) {
      engine::Log::Warning("Item box {} has no costume {} for the tutorial", boxNum,
                           kTutorialCostume);
    }
  }
  // Draws by weight both outside the tutorial and when the box lacks the tutorial costume, so a
  // running tutorial still yields an item if the box has any weight.
  if (!item) item = GetItemData(boxNum);
  if (item) Data()->GiveItem(*item);
  return item;
}

}  // namespace game
