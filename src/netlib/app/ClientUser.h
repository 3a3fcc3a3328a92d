#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "netlib/app/CommonUser.h"
#include "netlib/app/Messages/GachaApiMessages.h"
#include "netlib/common/CallbackList.h"
#include "netlib/sync/Datas/ChangeAssetOptions.h"
#include "netlib/sync/Datas/CountData.h"

namespace App {

class Stub;

// The client's user: the shared rules over the client's tables, the gacha replies of
// its web client, and the callbacks the host game may listen to.
class ClientUser : public CommonUser {
 public:
  using ResetDayCallback = std::function<void(bool daily, bool weekly, bool monthly)>;

  // `tables` must outlive the user (the game passes Table::Instance()); `stub` is the
  // web client's, whose GachaApi replies this user takes while it lives (null: none).
  // Either of the two may go first.
  ClientUser(std::string uniqueId, AppSync::UtcClock clock, const BaseTable& tables, Stub* stub);

  const ResetDayCallback& OnResetDay() const { return onResetDay; }
  void OnResetDay(ResetDayCallback callback) { onResetDay = std::move(callback); }

  Pallomir::Common::CallbackList<const AppSync::Datas::ChangeAssetOptions&> OnChangeAssetOptions;
  Pallomir::Common::CallbackList<int64_t, const std::vector<AppSync::Datas::CountData>&> OnGachaApi;

  // A GachaApi reply: rewards the server left to the client are added and journalled.
  void GachaApi(const GachaApiNotfy& notify);

 protected:
  void OnResetDone(bool daily, bool weekly, bool monthly) override;
  void OnAssetOptionsChanged(const AppSync::Datas::ChangeAssetOptions& change) override;

 private:
  ResetDayCallback onResetDay;
  // What the stub's handler reaches this user through; it goes with the user.
  std::shared_ptr<ClientUser*> self_ = std::make_shared<ClientUser*>(this);
};

}  // namespace App
