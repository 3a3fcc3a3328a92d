#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

// Failure of a load or a show; codes as the advertising service numbers them.
struct AdError {
  static constexpr int kInternalError = 0;
  static constexpr int kInvalidRequest = 1;
  static constexpr int kNetworkError = 2;
  static constexpr int kNoFill = 3;

  int code = kInternalError;
  std::string message;
};

struct AdReward {
  std::string type;
  double amount = 0;
};

// One loaded rewarded ad. It can be shown once; a show grants its reward at most once and
// ends with the closed event. The event slots hold one handler each.
class RewardedAd {
 public:
  enum class State { Loaded, Showing, Closed, Destroyed };
  using RewardHandler = std::function<void(const AdReward&)>;

  explicit RewardedAd(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}
  virtual ~RewardedAd() = default;
  RewardedAd(const RewardedAd&) = delete;
  RewardedAd& operator=(const RewardedAd&) = delete;

  const std::string& AdUnitId() const { return adUnitId_; }
  State GetState() const { return state_; }
  bool CanShow() const { return state_ == State::Loaded; }
  // Not showable: raises the full-screen failure instead.
  void Show(RewardHandler onReward);
  void Destroy();

  std::function<void(std::int64_t value, const std::string& currency)> OnPaid;
  std::function<void()> OnImpressionRecorded;
  std::function<void()> OnClicked;
  std::function<void()> OnFullScreenContentOpened;
  std::function<void()> OnFullScreenContentClosed;
  std::function<void(const AdError&)> OnFullScreenContentFailed;

  // Driven by the ad service that made the ad.
  void GrantReward(const AdReward& reward);
  void Close();
  void FailToShow(const AdError& error);
  void Click();
  bool RewardGranted() const { return rewardGranted_; }

 protected:
  // Called once the ad is on screen; the service decides when it rewards and closes.
  virtual void OnShown() {}

 private:
  std::string adUnitId_;
  State state_ = State::Loaded;
  RewardHandler onReward_;
  bool rewardGranted_ = false;
};

}  // namespace engine
