#include "netlib/app/ClientUser.h"

#include <utility>

#include "netlib/app/Stub.h"
#include "netlib/sync/Messages/GachaRecvMessage.h"

namespace App {

ClientUser::ClientUser(std::string uniqueId, AppSync::UtcClock clock, const BaseTable& tables,
                       Stub* stub)
    : CommonUser(true, std::move(uniqueId), std::move(clock), tables) {
  if (stub == nullptr) return;
  stub->OnGachaApi.Add(
      [weak = std::weak_ptr<ClientUser*>(self_)](std::shared_ptr<GachaApiNotfy> notify) {
        auto self = weak.lock();
        if (self && notify) (*self)->GachaApi(*notify);
      },
      "ClientUser.GachaApi");
}

void ClientUser::GachaApi(const GachaApiNotfy& notify) {
  if (notify.ServerReward && !notify.Rewards.empty()) {
    for (const auto& reward : notify.Rewards) {
      UpdateAsset(reward.Id, reward.Count, AppSync::Messages::SyncType::GachaRecv);
    }
    AppSync::Messages::GachaRecvMessage message(Now());
    message.GachaUniqueId = notify.GachaUniqueId;
    AddSyncMessage(AppSync::Messages::SyncType::GachaRecv, message);
  }
  OnGachaApi.Invoke(notify.GachaUniqueId, notify.Rewards);
}

void ClientUser::OnResetDone(bool daily, bool weekly, bool monthly) {
  if (onResetDay) onResetDay(daily, weekly, monthly);
}

void ClientUser::OnAssetOptionsChanged(const AppSync::Datas::ChangeAssetOptions& change) {
  OnChangeAssetOptions.Invoke(change);
}

}  // namespace App
