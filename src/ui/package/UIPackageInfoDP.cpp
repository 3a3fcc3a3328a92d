/*
 * Fills a package info page each time it is enabled and passes its purchases on to the host.
 * SetData finds the package row by the page kind, binds the buy buttons, writes prices and reward
 * cells, and leaves the fixed wording to PageTexts. Labels and cells are addressed by index, in
 * the order in which the page was built. A purchase closes the page only when the host reports the
 * grant. The daily page also runs a countdown whose handle, tick_, is stopped on disable.
 */
#include "ui/package/UIPackageInfoDP.h"

#include <optional>
#include <string>

#include "core/Extensions.h"
#include "data/LanguageData.h"
#include "economy/PackageDataManager.h"
#include "engine/Clock.h"
#include "engine/DateTime.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "stage/StageManager.h"
#include "ui/common/UIMenuButton.h"
#include "ui/package/UIPackageInfo.h"
#include "ui/package/UIPackageRewardDP.h"

namespace game {
namespace {

// A page's title, sub-text and the page-specific texts from index 3 on.
struct PageKeys {
  const char* title;
  const char* sub;
  std::vector<std::pair<std::size_t, std::string>> extra;
};

// The number in a key is not the page number: daily is kind 5 but reads package_6. A null sub
// leaves the sub-text label as it is, and a kind without keys gets no page texts at all.
std::optional<PageKeys> KeysOf(PackagePage page) {
  switch (page) {
    case PackagePage::removeAd: {
      PageKeys keys{"package_1", "package_1_exp_2", {}};
      // Label index and key suffix run together here, so texts[3] shows package_1_exp_3; the
      // sub-text has already taken suffix 2.
      for (int i = 3; i <= 9; ++i) {
        keys.extra.emplace_back(static_cast<std::size_t>(i), "package_1_exp_" + std::to_string(i));
      }
      return keys;
    }
    case PackagePage::profitM:
      return PageKeys{"package_2", nullptr, {}};
    case PackagePage::starter:
    case PackagePage::starterLimit:
      // Two price blocks fill texts 0 to 5, so the caption of the second half is 6.
      return PageKeys{"package_4_exp_1", "package_4_exp_2", {{6, "package_4_exp_3"}}};
    case PackagePage::daily:
      // Nothing is listed for index 3 because RemainTimeTick writes the remaining time there.
      return PageKeys{"package_6", "package_6_exp_1", {}};
    case PackagePage::overEpic:
      return PageKeys{"package_7", nullptr, {{3, "package_7_exp_1"}}};
    case PackagePage::luxury:
      return PageKeys{"package_8", nullptr, {}};
    case PackagePage::clothShelf:
      return PageKeys{"package_9", "package_9_exp_1", {}};
    case PackagePage::newChloth:
      return PageKeys{"package_10", "package_10_exp_1", {}};
    case PackagePage::support:
      return PageKeys{"package_11", "package_11_exp_1", {}};
    default:
      return std::nullopt;
  }
}

bool IsStarter(PackagePage page) {
  return page == PackagePage::starter || page == PackagePage::starterLimit;
}

}  // namespace

void UIPackageInfoDP::Awake() {
  UIBase::Awake();
  InitData();
}

void UIPackageInfoDP::InitData() {
  // InitData is public and also runs from Awake; the flag keeps a repeated call from binding the
  // close button again.
  if (initialised_) return;
  initialised_ = true;
  if (UIMenuButton* close = buttonClose.Get()) close->SetCloseUI(&GetGameObject());
}

void UIPackageInfoDP::OnEnable() {
  SetData();
}

void UIPackageInfoDP::OnDisable() {
  StopCoroutine(tick_);
  tick_ = {};
}

void UIPackageInfoDP::SetText(std::size_t index, const std::string& text) const {
  // A missing slot is skipped quietly, so shared code may write an index that some page does not
  // have.
  if (index >= texts.size()) return;
  if (engine::Text* label = texts[index].Get()) label->SetText(text);
}

void UIPackageInfoDP::BindBuy(UIMenuButton* button, const Package_Data& package) {
  if (button == nullptr) return;
  button->ClearAction();
  engine::Ref<UIPackageInfoDP> self(this);
  // The action holds its own copy of the package row, so a tap buys what the page showed when it
  // was filled. The page itself is held by Ref and checked at the tap.
  button->SetAction([self, package] {
    UIPackageInfoDP* page = self.Get();
    if (page == nullptr) return;
    StageManager* stage = page->stageMgr.Get();
    UIPackageInfo* host = stage != nullptr ? stage->packageInfo.Get() : nullptr;
    // Without a host on the stage the page looks up its own parents, inactive ones included.
    if (host == nullptr) host = page->GetGameObject().GetComponentInParent<UIPackageInfo>(true);
    if (host == nullptr) {
      engine::Log::Error("Package page {}: no package host to buy through",
                         static_cast<int>(page->packageInfoType));
      return;
    }
    // The page stays open until the store has been paid, so a cancelled or failed purchase
    // leaves the player where they were.
    host->BuyPackage(package, true, [self](bool granted) {
      if (!granted) return;
      // The store can answer long after the tap, so the page is checked once more before it is
      // hidden.
      if (UIPackageInfoDP* shown = self.Get()) shown->GetGameObject().SetActive(false);
    });
  });
  // The button carries the price to pay; the price before the discount goes to the struck label.
  button->SetText(Extensions::PriceString(package.price_discount));
}

std::size_t UIPackageInfoDP::FillRewards(const Package_Data& package, std::size_t from) {
  PackageDataManager* packages = PackageDataManager::CheckInstance();
  if (packages == nullptr) return from;
  std::size_t at = from;
  for (const Package_list& line : packages->GetPackageReward(package.package_box)) {
    if (at >= DPs.size()) break;
    if (engine::GameObject* cell = DPs[at].Get()) {
      if (auto* dp = cell->GetComponent<UIPackageRewardDP>()) dp->SetDP(line);
    }
    // The index moves on even when a cell is gone, so later lines keep their places and the
    // returned index still marks where the next package starts.
    ++at;
  }
  return at;
}

bool UIPackageInfoDP::SetData() {
  ManagerCheck();
  PackageDataManager* packages = PackageDataManager::CheckInstance();
  const int page = static_cast<int>(packageInfoType);
  std::optional<Package_Data> package =
      packages != nullptr ? packages->GetPackageData(page) : std::nullopt;
  if (!package) {
    engine::Log::Error("Package page {} has no package row", page);
    return false;
  }
  BindBuy(buttonBuy1.Get(), *package);
  SetText(0, Extensions::PriceString(package->price));
  SetText(1, package->discount);
  SetText(2, LanguageData::LoadStr("off"));
  std::size_t next = FillRewards(*package, 0);

  if (IsStarter(packageInfoType)) {
    // packages cannot be null here, since without it there would have been no first row and
    // SetData would have returned.
    if (std::optional<Package_Data> second = packages->GetPackageData(kStarterSecondPage)) {
      BindBuy(buttonBuy2.Get(), *second);
      SetText(3, Extensions::PriceString(second->price));
      SetText(4, second->discount);
      SetText(5, LanguageData::LoadStr("off"));
      FillRewards(*second, next);
    } else {
      engine::Log::Error("Starter page {}: no second package on page {}", page, kStarterSecondPage);
    }
  }
  PageTexts();
  return true;
}

void UIPackageInfoDP::PageTexts() {
  std::optional<PageKeys> keys = KeysOf(packageInfoType);
  if (!keys) return;
  if (engine::Text* t = title.Get()) t->SetText(LanguageData::LoadStr(keys->title));
  if (keys->sub != nullptr) {
    if (engine::Text* t = subText.Get()) t->SetText(LanguageData::LoadStr(keys->sub));
  }
  for (const auto& [index, key] : keys->extra) SetText(index, LanguageData::LoadStr(key));
  if (packageInfoType == PackagePage::daily) {
    // SetData may run again without a disable in between; stopping the old countdown first leaves
    // a single one writing the label.
    StopCoroutine(tick_);
    tick_ = StartCoroutine(RemainTimeTick());
  }
}

engine::Routine UIPackageInfoDP::RemainTimeTick() {
  // The target is fixed when the countdown starts: at 22:15 on the 3rd, one day on is 22:15 on the
  // 4th, whose date part is 00:00 on the 4th, so 1:45 is left. The countdown thus ends at midnight
  // and does not roll over to the next day.
  const engine::DateTime midnight = GetWorld().GetClock().UtcNow().AddDays(1).Date();
  auto write = [this, midnight] {
    const engine::TimeSpan left = midnight - GetWorld().GetClock().UtcNow();
    SetText(
        3, LanguageData::LoadStr("remaining_time") + " : " + Extensions::ToTimeString(left, false));
    return left;
  };
  engine::TimeSpan left = write();
  if (packageInfoType != PackagePage::daily) co_return;
  // The text is written before the test, so the last one shown comes from a span that is zero or
  // slightly below.
  while (left.Ticks() > 0) {
    co_await engine::WaitForSecondsRealtime(1);
    left = write();
  }
}

}  // namespace game
