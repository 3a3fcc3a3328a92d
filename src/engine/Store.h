#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

enum class UpdateAvailability {
  Unknown = 0,
  UpdateNotAvailable = 1,
  UpdateAvailable = 2,
  UpdateInProgress = 3
};

enum class InstallStatus {
  Unknown,
  Pending,
  Downloading,
  Downloaded,
  Installing,
  Installed,
  Failed,
  Canceled
};
std::string_view InstallStatusName(InstallStatus status);
// Dotted versions compared part by part as numbers ("1.10" is newer than "1.9"); an empty or
// unreadable `candidate` is never newer.
bool IsNewerVersion(std::string_view candidate, std::string_view current);

// One in-app update check. Starts pending; the store finishes it, at once or later, and a
// routine waits for IsDone.
struct AppUpdateCheck {
  bool done = false;
  bool succeeded = false;
  UpdateAvailability availability = UpdateAvailability::Unknown;
  InstallStatus installStatus = InstallStatus::Unknown;
  std::string error;

  bool IsDone() const { return done; }
};

enum class PurchaseState { Paid, Cancelled, Failed };

// How one in-app purchase ended. A paid one carries the store's transaction id, which a
// replayed receipt repeats: the game grants one transaction once.
struct PurchaseResult {
  std::string productId;
  PurchaseState state = PurchaseState::Failed;
  std::string transactionId;
  std::string error;

  bool IsPaid() const { return state == PurchaseState::Paid && !transactionId.empty(); }
};

// The app store: the in-app update check, the app's store page and in-app purchases.
class Store {
 public:
  using PurchaseDone = std::function<void(const PurchaseResult&)>;

  virtual ~Store() = default;
  virtual std::shared_ptr<const AppUpdateCheck> CheckForUpdate() = 0;
  virtual std::string StorePageUrl() const = 0;
  // Asks the player to pay for a product; `done` runs once on the main thread, at once or in
  // a later frame, with the outcome.
  virtual void Purchase(const std::string& productId, PurchaseDone done) = 0;
};

}  // namespace engine
