#pragma once

#include <memory>
#include <vector>

#include "core/Singleton.h"
#include "data/Costume.h"
#include "data/SaveList.h"
#include "economy/CostumeAbilityType.h"
#include "economy/Costume_Ability.h"
#include "economy/Costume_Data.h"

namespace game {

class DataManager;
class XmlLoader;

// The persistent manager of the costume tables and of everything the game asks about
// costumes. So far it holds the costume and grade rows and grants costumes.
class CostumeDataManager : public Singleton<CostumeDataManager> {
 public:
  std::vector<Costume_Data> listCostumeData;
  std::vector<Costume_Grade> listCostumeGrade;

  // idx of the grade row with that grade and sub-grade; 0 when there is none.
  int GetCostumeGradeIdx(int grade, int subGrade) const;
  // A new, unsaved costume of the costume row with that idx, at level 1. Throws
  // std::runtime_error when no row has that idx.
  std::shared_ptr<Costume> GetCostumeByIdx(int idx) const;
  // Adds that costume to the save; an idx without a row grants nothing and throws.
  void GiveCostume(int idx);

  // The abilities of costume `num` at `grade`: one per costume row of that number up to
  // that grade that adds one, in table order.
  std::vector<std::shared_ptr<Costume_Ability>> GetCostumeAbility(int num, int grade) const;
  // The player's summed ability of one type over the equipped costumes, grade-6 abilities
  // left out; null when no equipped costume grants it (readers count that as 0).
  std::shared_ptr<Costume_Ability> GetUserAbilityData(CostumeAbilityType type);
  // The same sum over all costumes of the saved help character while it works (its end time
  // now or later); null without one, after its end or when none of its costumes grants it.
  std::shared_ptr<Costume_Ability> GetGOSAbilityData(CostumeAbilityType type);
  // The income bonus in percent of the equipped costumes, and of the working help
  // character's costumes (0 without one). Throws std::runtime_error for a costume without
  // its costume or grade row.
  int GetUserProfitData();
  int GetGOSProfitData();

  // The costume row of that number, grade and sub-grade, and the grade row; null when none.
  const Costume_Data* GetCostumeDataByNum(int num, int grade, int subGrade) const;
  const Costume_Grade* GetCostumeGrade(int grade, int subGrade) const;

 protected:
  void Awake() override;

 private:
  DataManager* Data();
  // The working help character's costumes; none while no help character works.
  SaveList<Costume> WorkingHelpCostumes();
  std::shared_ptr<Costume_Ability> SumAbility(const SaveList<Costume>& costumes,
                                              CostumeAbilityType type) const;
  int SumProfit(const SaveList<Costume>& costumes) const;

  DataManager* dataManager_ = nullptr;
  XmlLoader* xmlLoader_ = nullptr;
};

}  // namespace game
