#include "economy/CostumeDataManager.h"

#include <stdexcept>
#include <string>

#include "data/DataManager.h"
#include "data/XmlLoader.h"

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

}  // namespace game
