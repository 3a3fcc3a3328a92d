#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/Singleton.h"
#include "data/Costume.h"
#include "data/SaveList.h"
#include "data/ShoppingBag.h"
#include "economy/CostumeAbilityType.h"
#include "economy/Costume_Ability.h"
#include "economy/Costume_Data.h"
#include "economy/ShoppingBagData.h"
#include "engine/Color.h"

namespace game {

class DataManager;
class XmlLoader;

// The persistent manager of the costume tables and of everything the game asks about
// costumes: look-ups, looks, abilities and their sums, the income bonus, the recommendation
// mark, grade colours, granting, synthesis, the direct grade-up and the level prices. It keeps
// no state beyond the tables: every answer is computed from the save when asked.
class CostumeDataManager : public Singleton<CostumeDataManager> {
 public:
  using Abilities = std::vector<std::shared_ptr<Costume_Ability>>;
  // The bag type that levels up, and its top level.
  static constexpr int kLevelledBag = 1;
  static constexpr int kLastBagLevel = 10;

  // The tables, in table order; callers must not change the rows.
  std::vector<ShoppingBagData> listShoppingBag;
  std::vector<Costume_Data> listCostumeData;
  std::vector<Costume_Info> listCostumeInfo;
  std::vector<Costume_Grade> listCostumeGrade;
  std::vector<Costume_Synthesize> listCostumeSynthesize;
  std::vector<Item_Data> listItemData;
  std::vector<Item_Box_Data> listItemBox;

  // Table look-ups: the first match in table order, null when none.
  const Costume_Data* GetCostumeDataByIdx(int idx) const;
  const Costume_Data* GetCostumeDataByNum(int num, int grade, int subGrade) const;
  const Costume_Grade* GetCostumeGrade(int grade, int subGrade) const;
  // idx of the grade row with that grade and sub-grade; 0 when there is none.
  int GetCostumeGradeIdx(int grade, int subGrade) const;
  // (grade, sub-grade) of the grade row with that idx; (1, 0) when there is none.
  std::pair<int, int> GetGradeDataByGradeIdx(int gradeIdx) const;
  // The grade rows that match, in table order.
  std::vector<const Costume_Grade*> GetCostumeGradeData(
      const std::function<bool(const Costume_Grade&)>& condition) const;
  // The look of costume `num` at `grade`: the last info row of that number whose change grade
  // is at most `grade`; an empty record when none is.
  Costume_Info GetCostumeInfo(int num, int grade) const;

  // The abilities of costume `num` at `grade`: one per costume row of that number up to that
  // grade (any sub-grade) that adds one, in table order.
  Abilities GetCostumeAbility(int num, int grade) const;
  // The ability the costume gains on reaching exactly `grade`; null when that grade adds none.
  std::shared_ptr<Costume_Ability> GetNextCostumeAbility(int num, int grade) const;

  // The player's summed ability of one type over the equipped costumes, grade-6 abilities
  // left out; null when no equipped costume grants it (readers count that as 0).
  std::shared_ptr<Costume_Ability> GetUserAbilityData(CostumeAbilityType type);
  // The ability lists: every grade-6 ability on its own where it is met, then one summed
  // entry per other type in the order the types were first met. Over the equipped costumes,
  // or over any list.
  Abilities GetUserAbilityData();
  // What the sums over the equipped costumes read, as it stood when last taken: the saved
  // list, and of each of its costumes the fields a sum looks at.
  struct WornKey {
    const void* list = nullptr;
    const void* catalogue = nullptr;
    std::size_t catalogueSize = 0;
    struct Entry {
      const Costume* costume = nullptr;
      int costumeNum = 0;
      int grade = 0;
      bool isEquip = false;
      friend bool operator==(const Entry&, const Entry&) = default;
    };
    std::vector<Entry> entries;
    bool taken = false;
  };
  // True when `key` still stands for the player's costumes, so that a sum over the equipped
  // ones would give what it gave then; otherwise takes the key afresh and returns false.
  bool WornUnchanged(WornKey& key);
  Abilities GetListAbilityData(const SaveList<Costume>& myCostumes) const;
  // The type sum over all costumes of the saved help character while it works (its end time
  // now or later); null without one, after its end or when none of its costumes grants it.
  std::shared_ptr<Costume_Ability> GetGOSAbilityData(CostumeAbilityType type);
  // The income bonus in percent of the equipped costumes, and of the working help
  // character's costumes (0 without one). Throws std::runtime_error for a costume without
  // its costume or grade row.
  int GetUserProfitData();
  int GetGOSProfitData();

  // True when the costume beats what is worn in its slot (grade, then sub-grade, then level),
  // or when the slot is bare and the costume is not itself worn.
  bool IsRecommendCostume(const Costume& costume);
  // Opaque colours of grades 1 to 6; transparent black for any other grade.
  static engine::Color32 GetColorByGrade(int grade);

  // A new, unsaved costume of the costume row with that idx, at level 1. Throws
  // std::runtime_error when no row has that idx.
  std::shared_ptr<Costume> GetCostumeByIdx(int idx) const;
  // Adds that costume to the save and renews every synthesizable mark; an idx without a row
  // grants nothing and throws.
  void GiveCostume(int idx);
  // Clears every owned costume's check mark.
  void CheckReset();

  // Synthesis and grade-up.

  // The costume's rule: the first rule for its grade and sub-grade; null when none.
  const Costume_Synthesize* GetSynthesizeData(const Costume& costume) const;
  // Whether the save holds enough material for the costume's rule (the costume itself counts
  // when it is material).
  bool IsSynthesizableCostume(const Costume& costume);
  // Renews the synthesizable mark of each listed costume.
  void UpdateCostumeData(const SaveList<Costume>& costumes);
  // Merges the picks (the first is the base) into one new level-1 costume of the rule's goal,
  // saved and not worn, and removes the picks from the save. A pick that does not fit the
  // base's rule (count, grade, sub-grade, slot, number), a pick not in the save or picked
  // twice, or a base without a rule refuses the whole synthesis: null, nothing changed.
  std::shared_ptr<Costume> SynthesizeCostume(const SaveList<Costume>& costumeList);
  // Gems to go from currentGrade to preGrade directly: the prices of every grade row of a
  // grade in [currentGrade, preGrade); 0 when preGrade is not above currentGrade.
  int GetDirectUpPrice(int currentGrade, int preGrade) const;
  // Pays the direct grade-up and replaces the saved costume by a level-1 costume of that
  // grade, sub-grade 0, the same number, slot and worn state. Refused (null, nothing changed)
  // when the gems are short, when nextGrade has no grade row or when the costume is not saved.
  std::shared_ptr<Costume> UpgradeCostume(const std::shared_ptr<Costume>& costume, int nextGrade);

  // The help character's costumes, one per slot 1 to 3 in slot order, rolled near the grade
  // and level of what the player wears in that slot (grade index 2 and level 15 for a bare
  // slot), no two of one costume set while the table allows. A slot whose grade has no
  // costume row tries grade index 2 and is left out when that has none either.
  SaveList<Costume> MakeHelpCharacterCostume();

  // Levels, paid in gems. Throw std::runtime_error for a costume without its grade row.

  // Gems for the next level (level_up_gem x level); none at the grade's top level.
  std::optional<int> GetLevelUpPrice(const Costume& costume) const;
  // Gems the levels above 1 cost: level_up_gem x (1 + ... + (level - 1)).
  int GetRefundPrice(const Costume& costume) const;
  // Pays one level; false, with nothing changed, at the top level or when the gems are short.
  bool LevelUpCostume(Costume& costume);
  // Pays the levels back (GetRefundPrice, 0 at level 1), sets level 1 and logs the refund.
  // False, with nothing changed, when the gems would overflow.
  bool RefundCostume(Costume& costume);

  // Shopping bags.

  // The bag type's row: for the levelled bag (type 1) with a saved stack, the row of its
  // level by the bags opened; otherwise the type's first row. Null when the type has none.
  const ShoppingBagData* GetBagDataByType(int type);
  // The levelled bag's rows, one per level, in table order.
  std::vector<ShoppingBagData> GetBagDataList() const;
  // Bags opened to reach the levelled bag's current level; 0 without its stack or row.
  int GetPickPreCondition();
  // Adds bags to the saved stack of that type, making the stack when missing.
  void GiveShopBag(int type, int qty);
  // One item of a box drawn by its weights, without granting it and without the tutorial's
  // costume; none for a box without items or whose weights are all 0.
  std::optional<Item_Box_Data> GetItemData(int boxNum) const;

  // One opened bag: the item drawn (none when its box gave nothing) and whether it came
  // from the bag's bonus box.
  using GachaResult = std::pair<std::optional<Item_Box_Data>, bool>;
  // Opens one bag of the saved stack: draws from the box of the bag's row as it stood before
  // this opening (the bonus box on every 5th type-3 and every 10th type-4 opening) and grants
  // the item; only a granted item takes the bag and counts the opening, so a box that gives
  // nothing or a grant that fails leaves the stack as it was. Throws std::runtime_error when
  // the bag's type has no row.
  GachaResult StartCostumeGacha(ShoppingBag& shopBag);
  // Draws one item of the box by its weights and grants it; while a tutorial runs, the box's
  // costume 19 (a box without it draws by weight). Empty, granting nothing, for a box with
  // no weight.
  std::optional<Item_Box_Data> StartGacha(int boxNum);

 protected:
  void Awake() override;

 private:
  DataManager* Data();
  SaveList<Costume> Equipped();
  // The working help character's costumes; none while no help character works.
  SaveList<Costume> WorkingHelpCostumes();
  const Costume_Grade& GradeRowOf(const Costume& costume) const;
  // With equippedOnly, of the worn costumes only.
  std::shared_ptr<Costume_Ability> SumAbility(const SaveList<Costume>& costumes,
                                              CostumeAbilityType type,
                                              bool equippedOnly = false) const;
  int SumProfit(const SaveList<Costume>& costumes) const;
  // Takes the records out of the saved list by identity, saves the new one and renews the
  // marks of every owned costume.
  void ReplaceInSave(const std::vector<const Costume*>& removed, std::shared_ptr<Costume> added);
  void UpdateAllCostumes();

  DataManager* dataManager_ = nullptr;
  XmlLoader* xmlLoader_ = nullptr;
};

}  // namespace game
