#include "netlib/sync/BaseUser.h"

#include <stdexcept>
#include <utility>

#include "engine/Log.h"
#include "netlib/common/LogicException.h"
#include "netlib/sync/DefaultJson.h"
#include "netlib/sync/Messages/InGameSyncMessage.h"
#include "netlib/sync/SyncText.h"

namespace AppSync {

using Pallomir::Common::CustomJson;

BaseUser::BaseUser(std::string uniqueId, UtcClock clock)
    : Asset(std::make_shared<Controllers::AssetController>("assets")),
      Ad(std::make_shared<Controllers::AdController>()),
      Shop(std::make_shared<Controllers::ShopController>()),
      Sync(std::make_shared<Controllers::SyncController>()),
      Value(std::make_shared<Controllers::ValueController>(clock)),
      InGame(std::make_shared<Controllers::InGameController>(clock)),
      info(clock()),
      clock_(std::move(clock)) {
  info.UniqueId = std::move(uniqueId);
}

std::vector<Controllers::IBaseController*> BaseUser::Controllers() const {
  return {Asset.get(), Ad.get(), Shop.get(), Value.get(), InGame.get(), Sync.get()};
}

void BaseUser::SetNickName(std::string country, std::string nickName) {
  info.Country = std::move(country);
  info.NickName = std::move(nickName);
}

void BaseUser::SetAllData(const Datas::UserAllData& allData) {
  Datas::UserData nextInfo = info;
  if (allData.UserData) {
    nextInfo = *allData.UserData;
    // The unique id names the local files; the server's answer must not move them.
    nextInfo.UniqueId = info.UniqueId;
  }

  std::vector<std::pair<Controllers::IBaseController*, std::string>> before;
  try {
    for (const auto& member : allData.Datas) {
      Controllers::IBaseController* target = nullptr;
      for (auto* c : Controllers()) {
        if (c->Name() == member.Name) {
          target = c;
          break;
        }
      }
      if (target == nullptr) continue;
      // The player's whole data: for a developer's eyes, not the log a player sends in.
      engine::Log::Debug("SetAllData{}", member.Json);
      bool saved = false;
      for (const auto& [c, text] : before) saved = saved || c == target;
      if (!saved) before.emplace_back(target, target->Serialize());
      target->Deserialize(member.Json);
    }
  } catch (...) {
    // Half of the server's data over half of ours would be neither; put ours back.
    for (auto it = before.rbegin(); it != before.rend(); ++it) it->first->Deserialize(it->second);
    throw;
  }
  info = std::move(nextInfo);
}

void BaseUser::Save() {
  if (!OnSave) throw std::logic_error("BaseUser::Save: OnSave is not set");
  for (auto* c : Controllers()) OnSave(*c);
}

void BaseUser::Load(Datas::UserData data) {
  info = std::move(data);
  try {
    if (OnLoad) {
      for (auto* c : Controllers()) OnLoad(*c);
    }
  } catch (...) {
    // Whatever was loaded, new entries must not reuse confirmed or loaded ids.
    Sync->LoadCompleted(info.LastSyncIndex);
    throw;
  }
  Sync->LoadCompleted(info.LastSyncIndex);
}

void BaseUser::CheckInit() {
  for (auto* c : Controllers()) c->CheckInit();
}

bool BaseUser::SyncCompleted(int64_t lastSync) {
  if (lastSync > info.LastSyncIndex) info.LastSyncIndex = lastSync;
  info.LastSyncDateTime = clock_();
  Sync->SyncCompleted(info.LastSyncIndex);
  return true;
}

void BaseUser::AddSyncMessage(Messages::SyncType type, std::nullptr_t) {
  Sync->AddMessage(info.LoginKey, type, "null");
}

void BaseUser::AddGameSyncMessage(std::string json) {
  Messages::InGameSyncMessage message(clock_());
  message.Data = std::move(json);
  Sync->RemoveByMessageType(Messages::SyncType::InGameSync);
  AddSyncMessage(Messages::SyncType::InGameSync, message);
}

void BaseUser::AddAssetUpdate(Messages::SyncType type,
                              const Messages::UpdateAssetByClientMessage& data) {
  const int32_t id = data.Asset.Id;
  Controllers::SyncController::Entry last;
  if (Sync->TryGetLastMessage(id, last) && type == Messages::SyncType::UpdateAssetByClient &&
      last->Type == Messages::SyncType::UpdateAssetByClient) {
    auto pending = CustomJson::DeserializeObject<Messages::UpdateAssetByClientMessage>(last->Json);
    int64_t sum = 0;
    if (pending.Asset.Id == id && pending.Desc == data.Desc &&
        !__builtin_add_overflow(pending.Asset.Update, data.Asset.Update, &sum)) {
      pending.Asset.Update = sum;
      pending.OverCount += 1;
      last->Json = DefaultJson::SerializeObject(pending);
      return;
    }
  }
  Sync->AddMessage(id, info.LoginKey, type, CustomJson::SerializeObject(data));
}

void BaseUser::AddAssetOptionUpdate(Messages::SyncType type,
                                    const Messages::UpdateAssetOptionByClientMessage& data) {
  const int32_t id = data.Id;
  Controllers::SyncController::Entry last;
  if (Sync->TryGetLastMessage(id, last)) {
    auto pendingTime = CustomJson::DeserializeObject<Messages::BaseMessage>(last->Json).MakeTime;
    if (pendingTime > data.MakeTime) {
      throw LogicException(ErrorType::CLIENT_SYNC_TIME_OVER,
                           "Client Sync Time Over.. NewData(" +
                               SyncText::GeneralDate(data.MakeTime) + ") < LastMessage(" +
                               SyncText::GeneralDate(pendingTime) + ")");
    }
    if (type == Messages::SyncType::UpdateAssetOptionByClient &&
        last->Type == Messages::SyncType::UpdateAssetOptionByClient) {
      auto pending =
          CustomJson::DeserializeObject<Messages::UpdateAssetOptionByClientMessage>(last->Json);
      if (pending.Id == id && pending.Desc == data.Desc) {
        last->Json = CustomJson::SerializeObject(data);
        return;
      }
    }
  }
  Sync->AddMessage(id, info.LoginKey, type, CustomJson::SerializeObject(data));
}

}  // namespace AppSync
