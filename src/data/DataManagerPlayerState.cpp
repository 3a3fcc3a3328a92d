// The player-state operations of the data manager: money, gems, tutorial, stage position,
// options, sign-in id, rewards and the saved economy records.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/StringHandler.h"
#include "data/DataManager.h"
#include "data/LanguageData.h"
#include "data/LocalNotification.h"
#include "data/RBusinessTrip.h"
#include "data/SoundManager.h"
#include "data/XmlLoader.h"
#include "economy/AddDataManager.h"
#include "economy/CostumeDataManager.h"
#include "economy/ShoppingBagData.h"
#include "engine/Analytics.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/TimeSpan.h"
#include "stage/StageManager.h"

namespace game {
namespace {

// These values arrive as the optionIdx of the option methods, so they must stay equal to what the
// callers pass. An index outside them reads as false in GetOptionData and flips nothing in
// SetOptionData.
enum OptionIndex { kVibrate = 0, kEffect = 1, kSound = 2, kQuality = 3, kPush = 4 };

// Bag stacks of this type are the ones the tutorial's bag step opens.
constexpr int kTutorialBagStep = 9;
// At that step this stack is handed out whatever its quantity; the minimum below is not asked of
// it.
constexpr int kTutorialBagType = 2;
// A stack is offered on the main screen only from this many bags on.
constexpr int kOfferedStackMinimum = 3;

constexpr int kSubscribeGems = 300;
// Granted by CheckUserVersion whenever the saved version differs from the running one.
constexpr int kVersionGems = 10;
constexpr int kAdBoostAddSeconds = 20;
// Measured from the moment of the ad, not from the start of the boost: SetAdBoost never leaves a
// boost it extends with more than 1800 s to run.
constexpr double kAdBoostCapSeconds = 30 * 60;
// An earlier location counts as played through.
constexpr int kLastStageOfLocation = 7;

// Item-box reward kinds.
constexpr int kItemGems = 2;
// For this kind reward_value is passed to GiveCostume; for gems it is the amount.
constexpr int kItemCostume = 4;

// Boosts 1 to 3 are paid for, and their count is the number of stored uses left. For the balloon
// the same field counts starts upwards, so the two groups must not share the code that changes it.
bool IsBoughtBoost(int idx) {
  return idx >= 1 && idx <= 3;
}
constexpr int kBalloonBoost = 4;

}  // namespace

// CheckInstance gives null while no stage is open, so the operations that end here also work
// without one and then change the saved state only.
void DataManager::RefreshMainUI() {
  if (StageManager* stageManager = StageManager::CheckInstance()) stageManager->UpdateMainUI();
}

// Makes the missing record inside the save itself, so the reference stays tied to the saved object
// and an amount written through it is kept.
CustomNumeric& DataManager::Money() {
  // A save written without a money record reads as no money.
  auto& money = all_data.user->currentMoney;
  if (!money) money = std::make_shared<CustomNumeric>();
  return *money;
}

// Money and gems

std::string DataManager::GetCurrentDollar() const {
  const auto& money = all_data.user->currentMoney;
  // A const reader cannot create the record as Money does, so it formats a default amount and
  // leaves the save as it is.
  return money ? money->ToString() : CustomNumeric().ToString();
}

std::shared_ptr<CustomNumeric> DataManager::GetUserDollarData() {
  // Called for its side effect: it makes the record when missing, so the pointer returned below is
  // not null.
  Money();
  return all_data.user->currentMoney;
}

void DataManager::PlusDollar(const CustomNumeric& custom) {
  CustomNumeric& money = Money();
  // In place, so that every holder of the money object sees the new amount.
  CustomNumeric sum = money + custom;
  money.UpdateValues(sum.NumericPart(), sum.AlphaPart());
  RefreshMainUI();
}

void DataManager::MinusDollar(const CustomNumeric& custom) {
  CustomNumeric& money = Money();
  CustomNumeric rest = money - custom;  // throws before anything changes
  money.UpdateValues(rest.NumericPart(), rest.AlphaPart());
  RefreshMainUI();
}

void DataManager::SetUserDollarData(const CustomNumeric& numeric) {
  // Only the two parts are copied into the stored object. Replacing the object instead would leave
  // everyone who got it from GetUserDollarData with the old amount.
  auto [numericPart, alphaPart] = numeric.SeparateParts();
  Money().UpdateValues(numericPart, alphaPart);
  RefreshMainUI();
}

int DataManager::GetCurrentGem() const {
  return all_data.user->currentGem;
}

bool DataManager::SetUserGemData(int gem) {
  // The sum is made in 64 bits because it may not fit an int: 2147483640 gems plus 10 gives
  // 2147483650, which the upper check below can then see and refuse.
  const std::int64_t next = static_cast<std::int64_t>(all_data.user->currentGem) + gem;
  if (next < 0) {
    engine::Log::Warning("Gem payment of {} refused: only {} gems", -gem,
                         all_data.user->currentGem);
    return false;
  }
  // The whole grant is refused, not cut down to the limit, so a caller that has to know whether
  // the gems arrived must look at the result.
  if (next > std::numeric_limits<int>::max()) {
    engine::Log::Warning("Gem grant of {} refused: the balance would overflow", gem);
    return false;
  }
  all_data.user->currentGem = static_cast<int>(next);
  RefreshMainUI();
  return true;
}

bool DataManager::PayGems(int price) {
  // Testing first keeps an ordinary shortage out of the log; SetUserGemData would write a warning
  // for the same refusal.
  if (all_data.user->currentGem < price) return false;
  return SetUserGemData(-price);
}

// Tutorial

int DataManager::GetTutorialStep() const {
  return all_data.user->tutorialStep;
}

void DataManager::SetTutorialStep(int step) {
  engine::Analytics& analytics = engine::Services::GetAnalytics();
  analytics.LogEvent("tutorial_progress", std::to_string(step));
  // The second event carries the test group in its value, so step 3 in a group named A is logged
  // as "A_3".
  analytics.LogEvent("tutorial_progressAB", AbGroup + "_" + std::to_string(step));
  all_data.user->tutorialStep = step;
}

// Stage position

const Stage_Data* DataManager::GetStageData(const Condition<Stage_Data>& condition) const {
  if (!condition) throw ArgumentError("GetStageData needs a condition");
  for (const Stage_Data& row : _listStageData) {
    // The pointer leads into _listStageData itself, so it must not be kept across a reload or any
    // other change of that vector.
    if (condition(row)) return &row;
  }
  return nullptr;
}

const Stage_Data* DataManager::GetCurrentStageData() const {
  const int localNum = all_data.user->localNum;
  const int stageNum = all_data.user->stageNum;
  // Both numbers are needed for a match, because stage numbers start again at 1 in each location.
  return GetStageData([&](const Stage_Data& row) {
    return row.local_num == localNum && row.stage_num == stageNum;
  });
}

void DataManager::SetNextStageData() {
  User_Data& user = *all_data.user;
  // The number of rows stands for the last stage number, which holds while a location's stages are
  // numbered from 1 without gaps. With 7 rows, stage 6 moves on to 7, and stage 7 moves on to
  // stage 1 of the next location.
  const auto count =
      std::count_if(_listStageData.begin(), _listStageData.end(),
                    [&](const Stage_Data& row) { return row.local_num == user.localNum; });
  // A location the table does not hold counts as finished rather than dividing by zero.
  if (user.stageNum < count) {
    ++user.stageNum;
  } else {
    ++user.localNum;
    user.stageNum = 1;
  }
  // New list objects are put in place and the old ones are not emptied, so a holder of an old list
  // still sees its former records.
  user.listFoodData = MakeSaveList<Food_Data>();
  user.listUpgradeData = MakeSaveList<Upgrade_Data>();
  // These two mirror the saved position and are what PassOpenStage compares with. They are set
  // after the move, since copying them earlier would leave the passes one stage behind.
  location = user.localNum;
  stage = user.stageNum;
}

std::vector<Stage_Data> DataManager::GetLocationData() const {
  std::vector<Stage_Data> rows;
  for (const Stage_Data& row : _listStageData) {
    if (row.local_num == all_data.user->localNum) rows.push_back(row);
  }
  return rows;
}

const Local_Area* DataManager::GetLocalArea(int idx) const {
  // Any idx other than 0 is taken as the location number itself; a number without a row gives
  // nullptr.
  const int localNum = idx == 0 ? all_data.user->localNum : idx;
  for (const Local_Area& row : _listLocalAreaData) {
    if (row.local_num == localNum) return &row;
  }
  return nullptr;
}

// Options and language

bool DataManager::GetOptionData(int optionIdx) const {
  const Option_Data& option = *all_data.option;
  switch (optionIdx) {
    case kVibrate:
      return option.vibrate;
    case kEffect:
      return option.effect;
    case kSound:
      return option.sound;
    case kQuality:
      return option.quality;
    case kPush:
      return option.push;
    default:
      return false;
  }
}

void DataManager::SetOptionData(int optionIdx, bool /*isActive*/) {
  // The option screen's toggles report their old state; the flip is what they mean.
  Option_Data& option = *all_data.option;
  switch (optionIdx) {
    case kVibrate:
      option.vibrate = !option.vibrate;
      break;
    case kEffect:
      option.effect = !option.effect;
      break;
    case kSound:
      option.sound = !option.sound;
      break;
    case kQuality:
      // Flipped before the reload, so that the save and the reopened stage already see the new
      // quality.
      option.quality = !option.quality;
      ReLoadScene();
      break;
    case kPush:
      option.push = !option.push;
      break;
    default:
      break;
  }
  // Runs after the flip because it reads the new value from the option record.
  OptionUpdate(optionIdx);
}

// Only music and push have something to start or stop at once. The other options are left to
// whoever reads them through GetOptionData, and an unknown index does nothing.
void DataManager::OptionUpdate(int optionIdx) {
  if (optionIdx == kSound) {
    SoundManager::getInstance()->PlayBg(all_data.option->sound);
  } else if (optionIdx == kPush) {
    if (all_data.option->push) {
      SendTimeNotification();
    } else {
      // Notifications already scheduled would otherwise still appear after the player has switched
      // them off.
      LocalNotification::CancelAll();
    }
  }
}

std::string DataManager::GetUserLangData() const {
  return all_data.option->language.value_or("");
}

void DataManager::SetUserLangData(const std::string& key) {
  // Stored before the reload, so that code reading the saved language during the reload finds the
  // new key.
  all_data.option->language = key;
  LanguageData::getInstance()->ReloadLanguage(key);
}

// Sign-in id

std::string DataManager::GetUserId() const {
  return authData.key.value_or("");
}

void DataManager::SetUserLoginId(const std::string& uId) {
  authData.key = uId;
}

void DataManager::LogoutUserId() {
  authData.key = "";
}

// Benefits, rewards and flags

bool DataManager::GetAdSkip() const {
  return all_data.user->adSkip;
}

void DataManager::OnBaseReward() {
  all_data.user->rewardBase = true;
  RefreshMainUI();
}

float DataManager::GetBaseProfit() const {
  return all_data.user->rewardBase ? 2.0f : 1.0f;
}

bool DataManager::ReviewCheck() const {
  // Grade 0 stands for no review, so SetReview(0) records a time but still leaves this false.
  return all_data.user->reviewGrade != 0;
}

void DataManager::SetReview(int grade) {
  all_data.user->reviewGrade = grade;
  all_data.user->reviewTime = UtcNow();
}

bool DataManager::SubscribeCheck() const {
  return all_data.user->isSub;
}

void DataManager::SubEvent() {
  all_data.user->isSub = true;
  SetUserGemData(kSubscribeGems);
}

void DataManager::CheckUserVersion() {
  // Any difference counts, a lower version as well as a higher one.
  if (all_data.user->currentVersion == engine::Services::GetDevice().AppVersion()) return;
  SetUserGemData(kVersionGems);
  // The saved version has to follow the grant, or the next call would find the same difference and
  // give the gems again.
  UpdateUserCurrentVersion();
  // The gems do not depend on the pop-up: without an open stage they are granted silently, and the
  // pop-up is not made up for later, since the versions then match.
  if (StageManager* stageManager = StageManager::CheckInstance()) {
    stageManager->OpenUpdateRewardPopup();
  }
}

bool DataManager::UpdateUserTrip() {
  std::shared_ptr<RBusinessTrip> trip = GetDailyData<RBusinessTrip>();
  // No trip record is saved yet, so the daily check runs first and the lookup is repeated.
  if (!trip) {
    DailyDataCheck();
    trip = GetDailyData<RBusinessTrip>();
  }
  // The flag sits in the daily record, which limits the grant to one for as long as that record
  // stands.
  if (trip->tripReward) return false;
  trip->tripReward = true;
  SetUserGemData(BusinessTripGems());
  return true;
}

int DataManager::BusinessTripGems() const {
  return xmlLoader->EtcValue<std::int32_t>(StringHandler::BusinessTrip, 1,
                                           StringHandler::BusinessTripGemsFallback);
}

// Kinds other than costume and gems are passed over without a grant or a log entry.
void DataManager::GiveItem(const Item_Box_Data& itemData) {
  if (itemData.reward_type == kItemCostume) {
    CostumeDataManager::getInstance()->GiveCostume(itemData.reward_value);
  } else if (itemData.reward_type == kItemGems) {
    SetUserGemData(itemData.reward_value);
  }
}

// Boost items

std::shared_ptr<Efficient> DataManager::GetUserEfficientData(int idx) {
  const auto& list = all_data.user->listEfficient;
  if (!list) return nullptr;
  for (const auto& record : *list) {
    if (record && record->idx == idx) return record;
  }
  return nullptr;
}

void DataManager::AddUserEfficientData(std::shared_ptr<Efficient> eData) {
  if (!eData) return;
  // The saved record gains exactly one use, whatever count eData carries, and eData itself is
  // dropped. Only a boost not saved yet enters with its own count. This keeps one record for each
  // idx, which GetUserEfficientData relies on by returning the first match.
  if (std::shared_ptr<Efficient> saved = GetUserEfficientData(eData->idx)) {
    ++saved->count;
    return;
  }
  auto& list = all_data.user->listEfficient;
  if (!list) list = MakeSaveList<Efficient>();
  list->push_back(std::move(eData));
}

int DataManager::BalloonPeriod() const {
  const int period = xmlLoader->EtcValue<std::int32_t>(StringHandler::Balloon, 1,
                                                       StringHandler::BalloonPeriodFallback);
  // The result is used as a divisor in SetUserEfficientData, so a zero from the table must not get
  // through.
  return period > 0 ? period : StringHandler::BalloonPeriodFallback;
}

bool DataManager::SetUserEfficientData(std::shared_ptr<Efficient> eData, int price) {
  if (!eData) throw ArgumentError("SetUserEfficientData needs a boost item");
  auto& list = all_data.user->listEfficient;
  if (!list) list = MakeSaveList<Efficient>();
  // The saved record is the one that goes on; eData then only supplies the times, and its count is
  // ignored.
  std::shared_ptr<Efficient> started = GetUserEfficientData(eData->idx);
  if (started) {
    if (IsBoughtBoost(started->idx)) {
      // A stored use is spent before gems. With one use left and a price of 30, the first start
      // takes the use and the next one takes 30 gems.
      if (started->count > 0) {
        --started->count;
      } else if (!PayGems(price)) {
        return false;
      }
      started->remainTime = eData->remainTime;
    } else if (started->idx == kBalloonBoost) {
      started->remainTime = eData->remainTime;
      ++started->count;
      started->coolTime = eData->coolTime;
      const int period = BalloonPeriod();
      const int seconds = xmlLoader->EtcValue<std::int32_t>(StringHandler::Balloon, 2,
                                                            StringHandler::BalloonSecondsFallback);
      // Must come after the count has gone up. With a period of 6, the starts that bring the count
      // to 6, 12 and 18 are special, and those between clear the flag again.
      started->isSpecial = started->count % period == 0;
      if (started->isSpecial)
        started->remainTime = UtcNow() + engine::TimeSpan::FromSeconds(seconds);
    } else {
      started->remainTime = eData->remainTime;
    }
  } else {
    if (IsBoughtBoost(eData->idx)) {
      // Paid before the record is added, so a refused payment leaves no boost in the list.
      if (!PayGems(price)) return false;
      eData->count = 0;
    } else if (eData->idx == kBalloonBoost) {
      // The first balloon start counts as 1, so with a period of 6 the fifth start after it is the
      // first special one.
      eData->count = 1;
    }
    list->push_back(eData);
    started = eData;
  }
  if (StageManager* stageManager = StageManager::CheckInstance()) {
    // The stage gets the saved record, not necessarily the caller's object, so what it changes
    // there is changed in the save.
    stageManager->Start_Efficient(started);
  }
  return true;
}

// Ad records

void DataManager::AddAdRecord(std::shared_ptr<AdData> record) {
  if (!record) return;
  auto& list = all_data.user->listAdData;
  if (!list) list = MakeSaveList<AdData>();
  // Nothing is compared with records already kept. SetAdBoost therefore adds a boost only when
  // none is saved, while special rewards may pile up.
  list->push_back(std::move(record));
}

void DataManager::SetAdBoost(bool over) {
  const engine::DateTime now = UtcNow();
  if (std::shared_ptr<AdBoostData> boost = GetUserAdData<AdBoostData>()) {
    engine::Analytics& analytics = engine::Services::GetAnalytics();
    // A running boost is extended from its end, an ended one starts again from now. With a
    // baseTime of 600 and 1500 s left, the sum of 2100 s is cut to 1800 by the cap below.
    if (boost->endTime >= now) {
      boost->endTime = boost->endTime + engine::TimeSpan::FromSeconds(boost->baseTime);
      analytics.LogEvent("ad_process", "boost_add");
    } else {
      boost->endTime = now + engine::TimeSpan::FromSeconds(boost->baseTime);
      analytics.LogEvent("ad_process", "boost");
    }
    const engine::DateTime cap = now + engine::TimeSpan::FromSeconds(kAdBoostCapSeconds);
    if (boost->endTime >= cap) boost->endTime = cap;
    return;
  }
  auto boost = std::make_shared<AdBoostData>();
  if (auto base = AddDataManager::getInstance()->GetAdBaseData<AdBoostData>()) {
    boost->priceM = base->priceM;
    boost->baseTime = base->baseTime;
  } else {
    // A boost worth nothing would be a reward taken for nothing.
    boost->priceM = 2.0f;
    boost->baseTime = xmlLoader->EtcValue<std::int32_t>(StringHandler::Ad_boost, 1,
                                                        StringHandler::AdBoostSecondsFallback);
  }
  // An end at the present moment stores the boost without running time; the next call finds it
  // ended and starts it for its full baseTime.
  boost->endTime = over ? now : now + engine::TimeSpan::FromSeconds(boost->baseTime);
  AddAdRecord(boost);
}

// Only the factor and the length are renewed, and endTime stays as it is. SetAdBoost reuses the
// stored baseTime, so a better toy lengthens the boost from the next ad after this has run.
void DataManager::UpdateAdBoost() {
  if (std::shared_ptr<AdBoostData> boost = GetUserAdData<AdBoostData>()) {
    std::shared_ptr<Toy_Data> priceToy = OwnedToy(Toy_Type::Ad_Boost);
    boost->priceM = priceToy ? priceToy->value : 2.0f;
    const int seconds = xmlLoader->EtcValue<std::int32_t>(StringHandler::Ad_boost, 1,
                                                          StringHandler::AdBoostSecondsFallback);
    std::shared_ptr<Toy_Data> timeToy = OwnedToy(Toy_Type::Ad_Boost_Time);
    // The product is cut to whole seconds: 300 s with a toy value of 1.5 gives 450, and 100 s with
    // 1.255 gives 125.
    boost->baseTime =
        timeToy ? static_cast<int>(static_cast<float>(seconds) * timeToy->value) : seconds;
  }
  RefreshMainUI();
}

void DataManager::AddBoostTime() {
  std::shared_ptr<AdBoostData> boost = GetUserAdData<AdBoostData>();
  // An ended boost gets nothing, as adding to an end in the past would not bring it back.
  if (boost && boost->endTime >= UtcNow()) {
    boost->endTime = boost->endTime + engine::TimeSpan::FromSeconds(kAdBoostAddSeconds);
  }
}

// Passes

std::shared_ptr<Pass> DataManager::GetUserPassData(int locationIdx) {
  const auto& list = all_data.user->listPass;
  if (list) {
    for (const auto& pass : *list) {
      if (pass && pass->localNum == locationIdx) return pass;
    }
  }
  // Reached only when no pass is saved for the location. Calling this for a saved pass would reset
  // its premium flag to false.
  return MakeUserPassData(locationIdx, false);
}

std::shared_ptr<Pass> DataManager::MakeUserPassData(int locationIdx, bool isPremium) {
  auto& list = all_data.user->listPass;
  if (!list) list = MakeSaveList<Pass>();
  for (const auto& pass : *list) {
    if (pass && pass->localNum == locationIdx) {
      // The flag is overwritten in both directions, so passing false takes premium away from a
      // saved pass. The claimed stages are kept.
      pass->isPremium = isPremium;
      return pass;
    }
  }
  auto pass = std::make_shared<Pass>();
  pass->localNum = locationIdx;
  pass->isPremium = isPremium;
  list->push_back(pass);
  return pass;
}

// With the player on stage 4 of location 2, the pass of location 1 is open up to stage 7, that of
// location 2 up to 4, and that of location 3 not at all.
int DataManager::PassOpenStage(int locationIdx) const {
  if (locationIdx == location) return stage;
  // A location not reached yet has no step open.
  return locationIdx < location ? kLastStageOfLocation : 0;
}

void DataManager::SetUserPassData(int locationIdx, int /*stagedIdx*/, bool isPremium) {
  std::shared_ptr<Pass> pass;
  if (const auto& list = all_data.user->listPass) {
    for (const auto& saved : *list) {
      if (saved && saved->localNum == locationIdx) {
        pass = saved;
        break;
      }
    }
  }
  if (!pass) throw std::runtime_error("PassDataIsNull");
  // One claim covers all steps open at this moment, which is why the stage index passed in is not
  // read. Free and premium keep separate marks, and a claim on one leaves the other alone.
  const int openStage = PassOpenStage(locationIdx);
  if (isPremium) {
    pass->rewardPremiumStage = openStage;
  } else {
    pass->rewardFreeStage = openStage;
  }
}

// Help character

std::shared_ptr<Help_Character> DataManager::GetUserHelpData() const {
  return all_data.user->helpCharacter;
}

void DataManager::SetUserHelpData(std::shared_ptr<Help_Character> data) {
  // Passing null leaves no help character in the save.
  all_data.user->helpCharacter = std::move(data);
}

// Shopping bags

void DataManager::UpdateUserBagData(std::shared_ptr<ShoppingBag> bagData) {
  if (!bagData) return;
  // Merging keeps a single stack for each type, which GetShopBagByType needs because it stops at
  // the first match. A merged bagData is not kept, whereas a new stack is the caller's own object,
  // so later changes to it reach the save.
  if (std::shared_ptr<ShoppingBag> saved = GetShopBagByType(bagData->bagType)) {
    saved->quantity += bagData->quantity;
    saved->pickCount += bagData->pickCount;
  } else {
    AddUserData<ShoppingBag>(std::move(bagData));
  }
  RefreshMainUI();
}

std::shared_ptr<ShoppingBag> DataManager::GetFirstShopBag() {
  const auto& list = all_data.user->listShopBag;
  if (!list) return nullptr;
  if (all_data.user->tutorialStep == kTutorialBagStep) return GetShopBagByType(kTutorialBagType);
  std::vector<std::shared_ptr<ShoppingBag>> stacks;
  for (const auto& bag : *list) {
    if (bag) stacks.push_back(bag);
  }
  // Sorts a separate vector, so the saved order stays as it was. The highest type with enough bags
  // wins: with 2 bags of type 3, 5 of type 2 and 9 of type 1, the stack of type 2 is returned.
  std::stable_sort(stacks.begin(), stacks.end(),
                   [](const auto& a, const auto& b) { return a->bagType > b->bagType; });
  for (const auto& bag : stacks) {
    if (bag->quantity >= kOfferedStackMinimum) return bag;
  }
  return nullptr;
}

std::shared_ptr<ShoppingBag> DataManager::GetShopBagByType(int type) {
  const auto& list = all_data.user->listShopBag;
  if (!list) return nullptr;
  for (const auto& bag : *list) {
    if (bag && bag->bagType == type) return bag;
  }
  return nullptr;
}

// Toys and benefits

std::shared_ptr<Toy_Data> DataManager::OwnedToy(Toy_Type type) {
  const auto& list = all_data.user->listToyData;
  if (!list) return nullptr;
  for (const auto& toy : *list) {
    if (toy && toy->type == type) return toy;
  }
  return nullptr;
}

void DataManager::SetToyData() {
  const auto& list = all_data.user->listToyData;
  if (!list) return;
  const AddDataManager* toys = AddDataManager::getInstance();
  for (const auto& toy : *list) {
    if (!toy) continue;
    if (const Toy* row = toys->GetToyBase(static_cast<int>(toy->type))) {
      // The level is the saved truth and the value is derived from it, so a changed toy table
      // reaches existing players here without touching their levels.
      toy->value = row->ValueAt(toy->level);
    } else {
      // A toy the table no longer has keeps its saved value; the others still follow.
      engine::Log::Error("ToyData_{}_IsNull", static_cast<int>(toy->type));
    }
  }
}

void DataManager::AdSkip() {
  // Set before the toy is looked up, so the benefit holds even when the table has no row for it.
  all_data.user->adSkip = true;
  const Toy* row =
      AddDataManager::getInstance()->GetToyBase(static_cast<int>(Toy_Type::Ad_Boost_Time));
  if (row == nullptr) {
    engine::Log::Error("No toy row for the ad-boost time toy; the benefit comes without it");
  } else if (std::shared_ptr<Toy_Data> toy = OwnedToy(Toy_Type::Ad_Boost_Time)) {
    // A toy already at the highest level is left entirely alone, its saved value included.
    if (toy->level < row->max_level) {
      toy->level = row->max_level;
      toy->value = row->ValueAt(row->max_level);
      UpdateUserData<Toy_Data>(toy);
    }
  } else {
    auto granted = std::make_shared<Toy_Data>();
    granted->type = Toy_Type::Ad_Boost_Time;
    granted->level = row->max_level;
    granted->value = row->ValueAt(row->max_level);
    AddUserData<Toy_Data>(granted);
  }
  RefreshMainUI();
}

void DataManager::SetUserPackage(std::shared_ptr<Package_Buy_Data> buyData) {
  if (!buyData) return;
  auto& list = all_data.user->listPackageBuy;
  if (!list) list = MakeSaveList<Package_Buy_Data>();
  // A purchase is completed by updating its open record, the one with processResult 1. Once that
  // result has changed, the next purchase of the same code is added as a record of its own, so a
  // code can appear several times.
  auto pending = std::find_if(list->begin(), list->end(), [&](const auto& saved) {
    return saved && saved->packageCode == buyData->packageCode && saved->processResult == 1;
  });
  if (pending != list->end()) {
    (*pending)->buyTime = buyData->buyTime;
    (*pending)->rewardCheck = buyData->rewardCheck;
    (*pending)->processResult = buyData->processResult;
  } else {
    list->push_back(buyData);
  }
  RefreshMainUI();
  if (StageManager* stageManager = StageManager::CheckInstance()) {
    stageManager->UpdatePackageUI();
  }
}

}  // namespace game
