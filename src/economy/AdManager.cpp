#include "economy/AdManager.h"

#include <optional>
#include <utility>

#include "data/DataManager.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/RewardedAd.h"
#include "engine/RewardedAds.h"
#include "engine/Services.h"

namespace game {

void AdManager::Awake() {
  Singleton<AdManager>::Awake();
  if (CheckInstance() != this) return;
  engine::Ref<AdManager> self(this);
  engine::Services::GetAds().Initialize([self] {
    if (AdManager* ads = self.Get()) ads->LoadAd();
  });
}

void AdManager::LoadAd() {
  if (loading_) return;
  loading_ = true;
  // A new ad drops the rewards of the one before: they will never be paid.
  pendingRewards_.clear();
  engine::Ref<AdManager> self(this);
  engine::Services::GetAds().Load(kAdUnitId, [self](std::shared_ptr<engine::RewardedAd> ad,
                                                    std::optional<engine::AdError> error) {
    AdManager* ads = self.Get();
    if (ads == nullptr) return;
    ads->loading_ = false;
    if (error || !ad) {
      engine::Log::Warning("Rewarded ad failed to load: {}", error ? error->message : "");
      return;
    }
    ads->ad_ = std::move(ad);
  });
}

bool AdManager::ShowAd(std::function<void()> onReward) {
  if (showing_) return false;
  retired_.reset();
  std::shared_ptr<engine::RewardedAd> ad = ad_;
  if (!ad || !ad->CanShow()) {
    LoadAd();
    return false;
  }
  pendingRewards_.push_back(std::move(onReward));
  showing_ = true;
  engine::Ref<AdManager> self(this);
  ad->OnFullScreenContentClosed = [self] {
    if (AdManager* ads = self.Get()) ads->AdEnded();
  };
  ad->OnFullScreenContentFailed = [self](const engine::AdError& error) {
    engine::Log::Warning("Rewarded ad failed to show: {}", error.message);
    if (AdManager* ads = self.Get()) ads->AdEnded();
  };
  engine::Log::Info("Showing rewarded ad.");
  ad->Show([self](const engine::AdReward&) {
    AdManager* ads = self.Get();
    if (ads == nullptr) return;
    auto rewards = std::move(ads->pendingRewards_);
    ads->pendingRewards_.clear();
    for (auto& reward : rewards) {
      if (reward) reward();
    }
    // Every watched ad also lengthens a running income boost.
    if (DataManager* data = DataManager::CheckInstance()) data->AddBoostTime();
  });
  return true;
}

void AdManager::AdEnded() {
  showing_ = false;
  // The ad is still inside its own close step: it is let go at the next show, not here.
  retired_ = std::move(ad_);
  ad_.reset();
  LoadAd();
}

}  // namespace game
