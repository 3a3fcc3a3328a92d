/*
 * Draws one bag cell and carries out what its button does. SetDP picks a state from the stack, the
 * day's counters and the price, then binds an action for it; the action changes the counters or
 * pays gems, starts the draw through the stage manager and asks the section to redraw the cell.
 * Button actions hold a Ref to the cell and look it up when they run, so they can outlive it. The
 * ad cooldown runs as a coroutine that ends with the same redraw.
 */
#include "ui/package/UIShoppingBagDP.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "core/Extensions.h"
#include "data/DataManager.h"
#include "data/LanguageData.h"
#include "data/RShopBag.h"
#include "data/XmlLoader.h"
#include "economy/AdManager.h"
#include "economy/CostumeDataManager.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "stage/StageManager.h"
#include "ui/common/UIMenuButton.h"
#include "ui/package/UIPackageShop.h"
#include "ui/package/UIShoppingBag.h"

namespace game {
namespace {

constexpr const char* kEtcRow = "ggacha_shopping_bag";

// Reads one whole number from the row. The fallback covers only a missing table or row; once the
// row exists, a missing field or bad text gives 0. "12" gives 12, while "12s" gives 0, because
// stoi stops after two of the three characters. A number too large for an int throws and also
// gives 0.
int EtcField(std::size_t index, int fallback) {
  XmlLoader* tables = XmlLoader::CheckInstance();
  if (tables == nullptr) return fallback;
  std::optional<std::vector<std::string>> values = tables->LoadEtc(kEtcRow);
  if (!values) return fallback;
  if (index >= values->size()) return 0;
  try {
    std::size_t used = 0;
    const int value = std::stoi((*values)[index], &used);
    return used == (*values)[index].size() ? value : 0;
  } catch (const std::exception&) {
    return 0;
  }
}

std::string BagIcon(int bagType) {
  return "UI/costume/shopping_icon_" + std::to_string(bagType);
}

// The track is itself an image, so the search covers its children only; otherwise the track would
// be filled instead of the bar.
void SetGauge(engine::Image* gauge, float fill, const std::string& text) {
  if (gauge == nullptr) return;
  if (auto* bar =
          Extensions::GetComponentInOnlyChildren<engine::Image>(gauge->GetTransform(), true)) {
    bar->SetFillAmount(fill);
  }
  if (auto* label =
          Extensions::GetComponentInOnlyChildren<engine::Text>(gauge->GetTransform(), true)) {
    label->SetText(text);
  }
}

// "{0}" for the bonus texts: the bags left to the next bonus draw.
std::string BonusText(int bagType, int picks) {
  // The result is never 0: for type 3, 4 picks give 1 and 5 picks give 5 again. Other types count
  // in tens, so 12 picks leave 8.
  if (bagType == 3) {
    return Extensions::WithValue(LanguageData::LoadStr("shopping_bag_bonus_1_1"),
                                 std::to_string(5 - picks % 5));
  }
  return Extensions::WithValue(LanguageData::LoadStr("shopping_bag_bonus_2_1"),
                               std::to_string(10 - picks % 10));
}

double SecondsSince(const engine::DateTime& then, const engine::DateTime& now) {
  return (now - then).TotalSeconds();
}

}  // namespace

int UIShoppingBagDP::DailyAdCount() {
  return EtcField(0, kDefaultAdCount);
}

int UIShoppingBagDP::AdCoolSeconds() {
  return EtcField(1, kDefaultCoolSeconds);
}

void UIShoppingBagDP::Awake() {
  UIBase::Awake();
  if (UIMenuButton* info = buttonInfo.Get()) info->PreSetting();
  // SetDP repeats this lookup if the reference is empty, as a cell may be filled before it wakes.
  packageShop = GetComponentInParent<UIPackageShop>();
}

UIShoppingBag* UIShoppingBagDP::Section() const {
  return GetComponentInParent<UIShoppingBag>();
}

// Goes through the section rather than calling SetDP directly, so the gem balance is refreshed
// along with the cell.
void UIShoppingBagDP::ResetSection(int bagType) const {
  if (UIShoppingBag* section = Section()) section->ResetData(bagType);
}

// Clears the old action first, since the cell is bound again on each redraw. The type is captured
// by value, and the shop is looked up at the tap.
void UIShoppingBagDP::BindInfo(int bagType) {
  UIMenuButton* info = buttonInfo.Get();
  if (info == nullptr) return;
  info->ClearAction();
  engine::Ref<UIShoppingBagDP> self(this);
  info->SetAction([self, bagType] {
    UIShoppingBagDP* cell = self.Get();
    if (cell == nullptr) return;
    if (UIPackageShop* shop = cell->packageShop.Get()) shop->OpenInfoPopup(bagType);
  });
}

// Draws a cell for a bag the player has a record of. The checks come before the first change, so
// if something is absent the cell keeps its last look and action. The levelled bag tries its
// sources in a fixed order: stacked bags, the day's free bag, then an ad. The other types open a
// stacked bag or sell one for gems.
void UIShoppingBagDP::SetDP(std::shared_ptr<ShoppingBag> bag) {
  ManagerCheck();
  if (!bag) return;
  CostumeDataManager* costumes = CostumeDataManager::CheckInstance();
  DataManager* data = dataMgr.Get();
  UIMenuButton* buy = buttonBuy.Get();
  if (costumes == nullptr || data == nullptr || buy == nullptr) return;
  if (!packageShop) packageShop = GetComponentInParent<UIPackageShop>();
  const ShoppingBagData* row = costumes->GetBagDataByType(bag->bagType);
  if (row == nullptr) return;
  buy->ClearAction();
  BindInfo(bag->bagType);
  if (engine::Text* name = shopBagName.Get()) {
    name->SetText(LanguageData::LoadStr(row->shopping_bag_name));
  }
  const std::string icon = BagIcon(bag->bagType);
  engine::Ref<UIShoppingBagDP> self(this);

  if (bag->bagType == CostumeDataManager::kLevelledBag) {
    // Undoes the grey and the countdown that an earlier pass may have left; the branches below
    // turn them on again where needed.
    buy->SetGray(false, true);
    if (engine::Text* cool = adCoolTime.Get()) cool->GetGameObject().SetActive(false);
    const int pre = costumes->GetPickPreCondition();
    if (engine::Text* t = subText.Get()) t->SetText(fmt::format("Lv.{0}", row->idx));
    // The count runs over all levels, so the picks needed for earlier levels are taken off. With
    // 12 picks, 5 of them for earlier levels and 10 needed now, progress is 7, the bar stands at
    // 0.7 and the text reads "7/10".
    const int progress = bag->pickCount - pre;
    const float fill = row->levelup_condition > 0 ? static_cast<float>(progress) /
                                                        static_cast<float>(row->levelup_condition)
                                                  : 1.0f;
    SetGauge(gauge.Get(), fill,
             row->idx == CostumeDataManager::kLastBagLevel
                 ? std::string("Max")
                 : fmt::format("{0}/{1}", progress, row->levelup_condition));
    std::shared_ptr<RShopBag> today = data->GetDailyData<RShopBag>();
    if (bag->quantity > 0) {
      buy->ChangeImgColor(false);
      buy->SetImage(icon, kBagIconScale);
      buy->SetText(std::to_string(bag->quantity));
      buy->SetAction([self, bag] {
        if (UIShoppingBagDP* cell = self.Get()) cell->ShoppingBagGacha(bag, false);
      });
      return;
    }
    if (today && today->freeCount > 0) {
      buy->ChangeImgColor(false);
      buy->SetImage(icon, kBagIconScale);
      buy->SetText(LanguageData::LoadStr("free"));
      buy->SetAction([self, bag] {
        if (UIShoppingBagDP* cell = self.Get()) cell->StartBagGacha(bag, true);
      });
      return;
    }
    // No record for the day counts as no ads left. That branch returns, so `today` is not null
    // when its time is read further down.
    const int adCount = today ? today->adCount : 0;
    const std::string counts = fmt::format("{0}/{1}", adCount, DailyAdCount());
    if (adCount <= 0) {
      buy->SetText(counts);
      buy->SetGray(true, true);
      return;
    }
    buy->SetImage("UI/ui_icon_ads", true);
    buy->SetText(counts);
    const double elapsed = SecondsSince(today->adPickTime, GetWorld().GetClock().UtcNow());
    // The button gets no action while it waits. The previous coroutine is stopped first, so
    // repeated redraws do not leave several of them running.
    if (elapsed < AdCoolSeconds()) {
      buy->SetGray(true, true);
      StopCoroutine(coolTimeRoutine_);
      coolTimeRoutine_ = StartCoroutine(AdCoolTimeTick());
      return;
    }
    buy->ChangeImgColor(true);
    buy->SetAction([self, bag] {
      if (UIShoppingBagDP* cell = self.Get()) cell->StartBagGacha(bag, false);
    });
    return;
  }

  if (bag->bagType >= 2 && bag->bagType <= 4) {
    if (bag->bagType >= 3) {
      if (engine::Text* t = subText.Get()) t->SetText(BonusText(bag->bagType, bag->pickCount));
    }
    if (bag->quantity <= 0) {
      // The action keeps copies of the price and the type, so it does not depend on the table row
      // later. The gem balance is checked at the tap, not here.
      const int price = row->price;
      const int type = bag->bagType;
      buy->SetImage("UI/Dia", true);
      buy->SetText(std::to_string(price));
      buy->SetAction([self, price, type] {
        if (UIShoppingBagDP* cell = self.Get()) cell->ShoppingBagGacha(price, type);
      });
    } else {
      buy->SetImage(icon, kBagIconScale);
      buy->SetText(std::to_string(bag->quantity));
      buy->SetAction([self, bag] {
        if (UIShoppingBagDP* cell = self.Get()) cell->ShoppingBagGacha(bag, false);
      });
    }
  }
}

// Draws a cell for a type without a stack. The other overload does not call this one, so the
// hand-over for the levelled bag cannot loop.
void UIShoppingBagDP::SetDP(int bagType) {
  ManagerCheck();
  CostumeDataManager* costumes = CostumeDataManager::CheckInstance();
  UIMenuButton* buy = buttonBuy.Get();
  if (costumes == nullptr || buy == nullptr) return;
  if (!packageShop) packageShop = GetComponentInParent<UIPackageShop>();
  if (bagType == CostumeDataManager::kLevelledBag) {
    // The levelled bag has no price: bought at its table price of 0 it would be free
    // without end. Its stack is made, and the day's free and ad bags govern it.
    costumes->GiveShopBag(bagType, 0);
    if (DataManager* data = dataMgr.Get()) {
      if (std::shared_ptr<ShoppingBag> bag = data->GetShopBagByType(bagType)) {
        SetDP(bag);
        return;
      }
    }
  }
  const ShoppingBagData* row = costumes->GetBagDataByType(bagType);
  if (row == nullptr) return;
  buy->ClearAction();
  BindInfo(bagType);
  if (engine::Text* name = shopBagName.Get()) {
    name->SetText(LanguageData::LoadStr(row->shopping_bag_name));
  }
  if (bagType == CostumeDataManager::kLevelledBag) {
    SetGauge(gauge.Get(), 0, "0/5");
  } else {
    buy->SetImage("UI/Dia", true);
    buy->SetText(std::to_string(row->price));
    if (bagType >= 3) {
      // With no picks yet, type 3 shows 5 and type 4 shows 10.
      if (engine::Text* t = subText.Get()) t->SetText(BonusText(bagType, 0));
    }
  }
  const int price = row->price;
  engine::Ref<UIShoppingBagDP> self(this);
  buy->SetAction([self, price, bagType] {
    if (UIShoppingBagDP* cell = self.Get()) cell->ShoppingBagGacha(price, bagType);
  });
}

// Turns a free or an ad bag into a stacked one and opens it. The counters are checked again here
// because they may have changed since the button was drawn; if nothing is left, the cell is just
// redrawn.
void UIShoppingBagDP::StartBagGacha(std::shared_ptr<ShoppingBag> bag, bool isFree) {
  ManagerCheck();
  DataManager* data = dataMgr.Get();
  std::shared_ptr<RShopBag> today = data != nullptr ? data->GetDailyData<RShopBag>() : nullptr;
  if (!bag || !today) {
    ResetSection(CostumeDataManager::kLevelledBag);
    return;
  }
  if (isFree && today->freeCount > 0) {
    today->freeCount -= 1;
    bag->quantity += 1;
    ShoppingBagGacha(bag, false);
    return;
  }
  if (!isFree && today->adCount > 0) {
    engine::Ref<UIShoppingBagDP> self(this);
    // The bag and the day's record are shared with the callback, so both stay valid until the ad
    // ends, even if the cell is gone. In that case the bag still joins the stack, but no draw
    // starts.
    auto reward = [self, bag, today] {
      UIShoppingBagDP* cell = self.Get();
      // The ad's counters move only with its reward, and at most to zero.
      if (today->adCount <= 0) return;
      today->adCount -= 1;
      bag->quantity += 1;
      if (cell != nullptr) {
        // Set before the draw, because the draw redraws the cell and SetDP reads this time to
        // decide on the cooldown.
        today->adPickTime = cell->GetWorld().GetClock().UtcNow();
        cell->ShoppingBagGacha(bag, true);
      }
    };
    // With ad skip the reward runs at once. Without an ad manager nothing is counted or given.
    if (data->GetAdSkip()) {
      reward();
    } else if (AdManager* ads = AdManager::CheckInstance()) {
      ads->ShowAd(reward);
    }
    return;
  }
  ResetSection(CostumeDataManager::kLevelledBag);
}

// Opens from a stack that already holds the bag. The redraw comes last so that it shows the counts
// as GachaStart leaves them.
void UIShoppingBagDP::ShoppingBagGacha(std::shared_ptr<ShoppingBag> bag, bool isAd) {
  ManagerCheck();
  if (!bag) return;
  if (StageManager* stage = stageMgr.Get()) stage->GachaStart(bag, isAd);
  ResetSection(bag->bagType);
}

// Buys one bag and opens it at once. With a price of 300 and 250 gems, the gem shop opens and
// nothing is charged. After payment the bag goes onto the stack, which is created if the player
// has none of this type, and the draw then runs as for any stacked bag.
void UIShoppingBagDP::ShoppingBagGacha(int price, int bagType) {
  ManagerCheck();
  DataManager* data = dataMgr.Get();
  if (data == nullptr) return;
  if (data->GetCurrentGem() < price) {
    if (StageManager* stage = stageMgr.Get()) stage->OpenDiaShopPopup({}, {});
    return;
  }
  // Paid first: a refused charge grants no bag.
  if (!data->SetUserGemData(-price)) return;
  std::shared_ptr<ShoppingBag> bag = data->GetShopBagByType(bagType);
  if (bag) {
    bag->quantity += 1;
  } else if (CostumeDataManager* costumes = CostumeDataManager::CheckInstance()) {
    costumes->GiveShopBag(bagType, 1);
    bag = data->GetShopBagByType(bagType);
  }
  if (!bag) return;
  if (StageManager* stage = stageMgr.Get()) stage->GachaStart(bag, false);
  ResetSection(bagType);
}

// Counts down once a second and redraws the cell when the wait is over. The cooldown length is
// read once, while the time of the last ad is read on each pass.
engine::Routine UIShoppingBagDP::AdCoolTimeTick() {
  engine::Text* cool = adCoolTime.Get();
  if (cool != nullptr) cool->GetGameObject().SetActive(true);
  DataManager* data = dataMgr.Get();
  std::shared_ptr<RShopBag> today = data != nullptr ? data->GetDailyData<RShopBag>() : nullptr;
  if (!today) co_return;
  const int coolSeconds = AdCoolSeconds();
  while (true) {
    const double elapsed = SecondsSince(today->adPickTime, GetWorld().GetClock().UtcNow());
    if (engine::Text* label = adCoolTime.Get()) {
      // Whole elapsed seconds are subtracted: 120.7 seconds into a wait of 300 leaves 180.
      label->SetText(Extensions::ToTimeString(coolSeconds - static_cast<int>(elapsed)));
    }
    // SetDP waits only while the elapsed time is below the limit, so being past it here means the
    // redraw brings back the button instead of starting a new countdown.
    if (elapsed > coolSeconds) {
      ResetSection(CostumeDataManager::kLevelledBag);
      co_return;
    }
    co_await engine::WaitForSeconds(1);
  }
}

}  // namespace game
