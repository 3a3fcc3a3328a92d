#pragma once

#include <memory>
#include <vector>

#include "core/Singleton.h"
#include "data/Costume.h"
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

 protected:
  void Awake() override;

 private:
  DataManager* dataManager_ = nullptr;
  XmlLoader* xmlLoader_ = nullptr;
};

}  // namespace game
