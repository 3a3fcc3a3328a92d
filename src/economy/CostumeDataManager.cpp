#include "economy/CostumeDataManager.h"

#include <stdexcept>
#include <string>

#include "data/DataManager.h"
#include "data/Help_Character.h"
#include "data/XmlLoader.h"
#include "engine/World.h"

namespace game {

void CostumeDataManager::Awake() {
  Singleton<CostumeDataManager>::Awake();
  if (CheckInstance() != this) return;
  xmlLoader_ = XmlLoader::getInstance();
  dataManager_ = DataManager::getInstance();
  listCostumeData = XmlTables::ParseDictionaryToList<Costume_Data>(xmlLoader_->CostumeDataList);
  listCostumeGrade = XmlTables::ParseDictionaryToList<Costume_Grade>(xmlLoader_->CostumeGradeList);
}

int CostumeDataManager::GetCostumeGradeIdx(int grade, int subGrade) const {
  for (const auto& row : listCostumeGrade) {
    if (row.grade == grade && row.sub_grade == subGrade) return row.idx;
  }
  return 0;
}

std::shared_ptr<Costume> CostumeDataManager::GetCostumeByIdx(int idx) const {
  for (const auto& row : listCostumeData) {
    if (row.idx != idx) continue;
    auto costume = std::make_shared<Costume>();
    costume->costumeNum = row.costume_num;
    costume->grade = row.grade;
    costume->subGrade = row.sub_grade;
    costume->slot = row.slot;
    costume->gradeIdx = GetCostumeGradeIdx(row.grade, row.sub_grade);
    costume->level = 1;
    return costume;
  }
  throw std::runtime_error("CostumeData_" + std::to_string(idx) + "_IsNull");
}

void CostumeDataManager::GiveCostume(int idx) {
  std::shared_ptr<Costume> costume = GetCostumeByIdx(idx);
  // The synthesizable marks are recomputed here once synthesis lands.
  DataManager* data = dataManager_ != nullptr ? dataManager_ : DataManager::getInstance();
  data->AddUserData<Costume>(costume);
}

std::vector<std::shared_ptr<Costume_Ability>> CostumeDataManager::GetCostumeAbility(
    int num, int grade) const {
  std::vector<std::shared_ptr<Costume_Ability>> abilities;
  for (const auto& row : listCostumeData) {
    if (row.costume_num != num || row.grade > grade || row.option_num == 0) continue;
    auto ability = std::make_shared<Costume_Ability>();
    ability->type = static_cast<CostumeAbilityType>(row.option_num);
    ability->grade = row.grade;
    ability->purposeNum = num;
    ability->value = row.option_value;
    abilities.push_back(std::move(ability));
  }
  return abilities;
}

DataManager* CostumeDataManager::Data() {
  return dataManager_ != nullptr ? dataManager_ : DataManager::getInstance();
}

std::shared_ptr<Costume_Ability> CostumeDataManager::SumAbility(const SaveList<Costume>& costumes,
                                                                CostumeAbilityType type) const {
  std::shared_ptr<Costume_Ability> sum;
  if (!costumes) return sum;
  for (const auto& costume : *costumes) {
    if (!costume) continue;
    for (auto& ability : GetCostumeAbility(costume->costumeNum, costume->grade)) {
      if (ability->grade == 6 || ability->type != type) continue;
      if (sum) {
        sum->value += ability->value;
      } else {
        sum = std::move(ability);
      }
    }
  }
  return sum;
}

std::shared_ptr<Costume_Ability> CostumeDataManager::GetUserAbilityData(CostumeAbilityType type) {
  return SumAbility(
      Data()->GetUserDataList<Costume>([](const Costume& costume) { return costume.isEquip; }),
      type);
}

SaveList<Costume> CostumeDataManager::WorkingHelpCostumes() {
  DataManager* data = Data();
  std::shared_ptr<Help_Character> help = data->GetUserHelpData();
  if (!help) return nullptr;
  if (help->endTime < data->GetWorld().GetClock().UtcNow()) return nullptr;
  return help->costumes;
}

std::shared_ptr<Costume_Ability> CostumeDataManager::GetGOSAbilityData(CostumeAbilityType type) {
  return SumAbility(WorkingHelpCostumes(), type);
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

int CostumeDataManager::SumProfit(const SaveList<Costume>& costumes) const {
  int sum = 0;
  if (!costumes) return sum;
  for (const auto& costume : *costumes) {
    if (!costume) continue;
    const Costume_Data* row =
        GetCostumeDataByNum(costume->costumeNum, costume->grade, costume->subGrade);
    const Costume_Grade* grade =
        row != nullptr ? GetCostumeGrade(row->grade, row->sub_grade) : nullptr;
    if (grade == nullptr) {
      throw std::runtime_error("CostumeData_" + std::to_string(costume->costumeNum) + "_" +
                               std::to_string(costume->grade) + "_" +
                               std::to_string(costume->subGrade) + "_IsNull");
    }
    sum += grade->def_profit + grade->plus_profit * (costume->level - 1);
  }
  return sum;
}

int CostumeDataManager::GetUserProfitData() {
  return SumProfit(
      Data()->GetUserDataList<Costume>([](const Costume& costume) { return costume.isEquip; }));
}

int CostumeDataManager::GetGOSProfitData() {
  return SumProfit(WorkingHelpCostumes());
}

}  // namespace game
