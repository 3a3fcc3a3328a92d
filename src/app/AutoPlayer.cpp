#include "app/AutoPlayer.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "data/DataManager.h"
#include "engine/FramePhase.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PointerEventData.h"
#include "stage/Interect_Object.h"
#include "stage/OrderManager.h"
#include "stage/StageManager.h"
#include "stage/Tip.h"
#include "ui/common/UIMenuButton.h"
#include "ui/special/UISpecialReward.h"
#include "ui/stage/UIOpenClear.h"
#include "ui/stage/UIStage.h"
#include "ui/stage/UIStageDP.h"

namespace game {
namespace {

bool IsZero(const CustomNumeric& amount) {
  return amount.NumericPart().IsZero();
}

std::string Describe(const AutoPurchase& offer) {
  const Interect_Object* station = offer.station.Get();
  const int dish = station != nullptr ? station->foodNum : 0;
  switch (offer.kind) {
    case AutoPurchase::Kind::LearnDish:
      return fmt::format("learned dish {}", dish);
    case AutoPurchase::Kind::LevelDish:
      return fmt::format(
          "levelled dish {} to {}", dish,
          station != nullptr && station->currentFoodData ? station->currentFoodData->foodLevel : 0);
    case AutoPurchase::Kind::Upgrade:
      return fmt::format("bought upgrade {}",
                         offer.upgrade ? offer.upgrade->upgradeName.value_or("?") : "?");
  }
  return "bought";
}

}  // namespace

AutoPlayer::AutoPlayer(engine::World& world, Printer print)
    : world_(world), print_(std::move(print)), tapper_(world) {
  nextAct_ = world_.GetClock().RealTime() + kActSeconds;
  system_ = world_.AddSystem(engine::FramePhase::Input, [this] { Step(); });
}

AutoPlayer::~AutoPlayer() {
  world_.RemoveSystem(system_);
}

void AutoPlayer::Step() {
  tapper_.Step();
  const double now = world_.GetClock().RealTime();
  if (now < nextAct_) return;
  nextAct_ = now + kActSeconds;
  Act();
}

std::optional<std::size_t> AutoPlayer::ChooseCheapest(const std::vector<AutoPurchase>& offers,
                                                      const CustomNumeric& money) {
  std::optional<std::size_t> best;
  for (std::size_t i = 0; i < offers.size(); ++i) {
    if (offers[i].price > money) continue;
    if (!best || offers[i].price < offers[*best].price) best = i;
  }
  return best;
}

std::vector<AutoPurchase> AutoPlayer::Offers() const {
  std::vector<AutoPurchase> offers;
  StageManager* stage = StageManager::CheckInstance();
  OrderManager* orders = OrderManager::CheckInstance();
  if (stage == nullptr || !stage->IsSetUp() || orders == nullptr) return offers;

  // The station pop-ups stay shut until the stage's first order has been taken, except on a
  // new stage whose first dish is still to be learned: no order comes before it is.
  const bool noneLearned =
      orders->currentFoodDataList &&
      std::none_of(orders->currentFoodDataList->begin(), orders->currentFoodDataList->end(),
                   [](const std::shared_ptr<Food_Data>& dish) { return dish && dish->isLearn; });
  if (!stage->isFirst_Order || noneLearned) {
    if (engine::Transform* root = stage->InterObject.Get()) {
      for (Interect_Object* station :
           root->GetGameObject().GetComponentsInChildren<Interect_Object>()) {
        // The price the station's own mark tests against.
        std::optional<CustomNumeric> price = station->NextPrice();
        if (!price) continue;
        AutoPurchase offer;
        offer.station = engine::Ref<Interect_Object>(station);
        offer.kind =
            station->isLearn ? AutoPurchase::Kind::LevelDish : AutoPurchase::Kind::LearnDish;
        offer.price = *price;
        offers.push_back(std::move(offer));
      }
    }
  }
  // The HUD's quick upgrade: the first one not bought, in table order.
  if (std::shared_ptr<Upgrade_Data> up = orders->GetFirstUpgradeData(); up && up->price) {
    AutoPurchase offer;
    offer.kind = AutoPurchase::Kind::Upgrade;
    offer.price = orders->GetUpgradePrice(*up);
    offer.upgrade = std::move(up);
    offers.push_back(std::move(offer));
  }
  return offers;
}

void AutoPlayer::Act() {
  StageManager* stage = StageManager::CheckInstance();
  DataManager* data = DataManager::CheckInstance();
  if (stage == nullptr || !stage->IsSetUp() || data == nullptr) return;
  if (PlayScreens(*stage)) return;
  // A new stage without its card still waits for the open button's step.
  if (!stage->Enabled()) {
    stage->OpenStage();
    Print("opened the stage");
  }
  CollectTips(*stage);
  const std::vector<AutoPurchase> offers = Offers();
  if (std::optional<std::size_t> pick = ChooseCheapest(offers, *data->GetUserDollarData())) {
    Buy(offers[*pick]);
  }
}

bool AutoPlayer::Buy(const AutoPurchase& offer) {
  DataManager* data = DataManager::CheckInstance();
  if (data == nullptr) return false;
  const CustomNumeric before = *data->GetUserDollarData();
  bool bought = false;
  switch (offer.kind) {
    case AutoPurchase::Kind::LearnDish:
      if (Interect_Object* station = offer.station.Get()) bought = UpgradeStation(*station);
      if (bought) ++tally_.learned;
      break;
    case AutoPurchase::Kind::LevelDish:
      if (Interect_Object* station = offer.station.Get()) bought = UpgradeStation(*station);
      if (bought) ++tally_.levelled;
      break;
    case AutoPurchase::Kind::Upgrade:
      if (OrderManager* orders = OrderManager::CheckInstance()) {
        bought = orders->UpgradeProcess(offer.upgrade, true);
      }
      if (bought) {
        ++tally_.upgrades;
        OpenCovers();
      }
      break;
  }
  if (!bought) return false;
  const CustomNumeric after = *data->GetUserDollarData();
  if (after < before) tally_.spent = tally_.spent + (before - after);
  Print(fmt::format("{} for {}; money {}", Describe(offer), offer.price.ToString(),
                    after.ToString()));
  return true;
}

// The station's learn button, or one step of its hold-to-level button, then a tap on any
// bench cover it leaves.
bool AutoPlayer::UpgradeStation(Interect_Object& station) {
  if (!station.UpgradeWorkBench()) return false;
  OpenCovers();
  return true;
}

void AutoPlayer::OpenCovers() {
  // Bought staff, seats and benches wait behind covers until a tap; the player taps them at
  // once.
  if (StageManager* stage = StageManager::CheckInstance()) {
    const int opened = stage->OpenAllCovers();
    if (opened > 0) Print(fmt::format("opened {} cover(s)", opened));
  }
}

void AutoPlayer::CollectTips(StageManager& stage) {
  for (const engine::Ref<Tip>& held : stage.tipList) {
    Tip* tip = held.Get();
    if (tip == nullptr || !tip->GetGameObject().ActiveInHierarchy()) continue;
    if (IsZero(tip->tipPrice)) continue;
    const CustomNumeric amount = tip->tipPrice;
    engine::PointerEventData tap;
    tip->OnPointerClick(tap);
    ++tally_.tips;
    tally_.tipMoney = tally_.tipMoney + amount;
  }
}

bool AutoPlayer::TapButton(engine::GameObject& button, const std::string& what) {
  std::string why;
  if (!tapper_.Tap(button, &why)) {
    Print(fmt::format("could not tap {}: {}", what, why));
    return false;
  }
  Print("tapped " + what);
  return true;
}

bool AutoPlayer::PlayScreens(StageManager& stage) {
  if (stage.IsCleared() && clearedBy_.Get() != &stage) {
    clearedBy_ = &stage;
    ++tally_.clears;
    Print(fmt::format("cleared stage {}", clearing_.empty() ? std::string("?") : clearing_));
  }
  if (UIOpenClear* card = world_.FindObjectOfType<UIOpenClear>(true);
      card != nullptr && card->GetGameObject().ActiveInHierarchy()) {
    // The card's button shows once its reveal has played.
    UIMenuButton* button = card->button.Get();
    if (button != nullptr && button->GetGameObject().ActiveInHierarchy()) {
      TapButton(button->GetGameObject(), card->isOpen ? "the open button" : "the next button");
    }
    return true;
  }
  if (UISpecialReward* offer = world_.FindObjectOfType<UISpecialReward>(true);
      offer != nullptr && offer->GetGameObject().ActiveInHierarchy()) {
    // The gems once, by the receive button; when no ad pays, the close button.
    UIMenuButton* button =
        offerTried_.Get() == offer ? offer->buttonClose.Get() : offer->buttonRecive.Get();
    offerTried_ = offer;
    if (button != nullptr) {
      TapButton(button->GetGameObject(), button == offer->buttonClose.Get()
                                             ? "the special reward's close button"
                                             : "the special reward's receive button");
    }
    return true;
  }
  if (stage.IsCleared()) return true;
  if (!stage.Enabled() || !stage.IsGoalReached()) return false;
  UIStage* map = world_.FindObjectOfType<UIStage>(true);
  if (map == nullptr) return false;
  if (!map->GetGameObject().ActiveInHierarchy()) {
    // The HUD's map button.
    map->GetGameObject().SetActive(true);
    Print("opened the stage map");
    return true;
  }
  for (const engine::Ref<UIStageDP>& held : map->listStageDP) {
    UIStageDP* dp = held.Get();
    if (dp == nullptr || dp->GetStanding() != UIStageDP::Standing::Current) continue;
    if (UIMenuButton* clear = dp->button.Get()) {
      clearing_ = fmt::format("{}-{}", dp->sData.local_num, dp->sData.stage_num);
      TapButton(clear->GetGameObject(), "the clear button");
    }
  }
  return true;
}

void AutoPlayer::Print(const std::string& what) const {
  if (print_) print_(fmt::format("[{:7.2f} s] {}", world_.GetClock().RealTime(), what));
}

}  // namespace game
