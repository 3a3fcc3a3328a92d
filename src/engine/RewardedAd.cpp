#include "engine/RewardedAd.h"

namespace engine {

void RewardedAd::Show(RewardHandler onReward) {
  if (!CanShow()) {
    FailToShow({AdError::kInternalError, state_ == State::Destroyed
                                             ? "The ad was destroyed."
                                             : "The ad has already been shown."});
    return;
  }
  state_ = State::Showing;
  onReward_ = std::move(onReward);
  if (OnFullScreenContentOpened) OnFullScreenContentOpened();
  if (OnImpressionRecorded) OnImpressionRecorded();
  OnShown();
}

void RewardedAd::Destroy() {
  state_ = State::Destroyed;
  onReward_ = nullptr;
}

void RewardedAd::GrantReward(const AdReward& reward) {
  if (state_ != State::Showing || rewardGranted_) return;
  rewardGranted_ = true;
  // Copied first: the handler may destroy this ad.
  RewardHandler handler = onReward_;
  if (handler) handler(reward);
}

void RewardedAd::Close() {
  if (state_ != State::Showing) return;
  state_ = State::Closed;
  onReward_ = nullptr;
  if (OnFullScreenContentClosed) OnFullScreenContentClosed();
}

void RewardedAd::FailToShow(const AdError& error) {
  if (state_ == State::Showing) {
    state_ = State::Closed;
    onReward_ = nullptr;
  }
  if (OnFullScreenContentFailed) OnFullScreenContentFailed(error);
}

void RewardedAd::Click() {
  if (state_ == State::Showing && OnClicked) OnClicked();
}

}  // namespace engine
