#include "netlib/app/ChatSync.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/Log.h"
#include "engine/World.h"
#include "netlib/app/Sync.h"
#include "netlib/app/WebClient.h"
#include "netlib/sync/SyncText.h"

namespace App {

ChatSync::ChatSync(std::shared_ptr<IChannelProvider> channelProvider)
    : _channelProvider(std::move(channelProvider)), world_(&engine::World::Current()) {
  if (!_channelProvider) throw std::invalid_argument("ChatSync needs a channel provider");
  lastUpdate = lastAct = Now();
  Attach();
}

engine::DateTime ChatSync::Now() const {
  return world_->GetClock().UtcNow();
}

bool ChatSync::Attach() {
  if (listReplies_.Live()) return true;
  Sync* sync = Sync::getInstance();
  if (sync->Client() == nullptr) return false;
  // A list request sent through an earlier web client has no reply to wait for.
  isSendingList = false;
  listReplies_ = StubSubscription(
      *sync, &Stub::OnChatList,
      std::function<void(const std::shared_ptr<ChatListNotify>&)>(
          [this](const std::shared_ptr<ChatListNotify>& reply) { OnList(reply); }));
  postReplies_ = StubSubscription(
      *sync, &Stub::OnChat,
      std::function<void(const std::shared_ptr<ChatListNotify>&)>(
          [this](const std::shared_ptr<ChatListNotify>& reply) { OnPost(reply); }));
  return true;
}

void ChatSync::SetState(ChatRoomState next) {
  if (next == ChatRoomState::View && state == ChatRoomState::None) isSendListReady = true;
  if (next == state) lastAct = Now();
  state = next;
}

void ChatSync::UpdateChannel() {
  mainChannel = _channelProvider->Channel();
  if (lastIndexDict.try_emplace(mainChannel, 0).second) isSendListReady = true;
}

int64_t ChatSync::LastIndex(const std::string& channel) const {
  auto it = lastIndexDict.find(channel);
  return it == lastIndexDict.end() ? 0 : it->second;
}

void ChatSync::Update() {
  const engine::DateTime now = Now();
  if (isSendingList && lastUpdate.AddSeconds(kStaleListSec) < now) isSendingList = false;
  if (isSendingList || state == ChatRoomState::None) return;
  if (!(lastUpdate.AddSeconds(MinSendListDelaySec) < now) ||
      AppSync::SyncText::IsNullOrWhiteSpace(mainChannel))
    return;
  int interval = sendListDelaySecOnView;
  if (state == ChatRoomState::Entered && !(lastAct.AddSeconds(secAway) < now)) {
    interval = sendListDelaySecOnEnter;
  }
  if (!isSendListReady && lastUpdate.AddSeconds(interval) > now) return;
  if (!Attach()) return;

  isSendListReady = false;
  lastUpdate = now;
  isSendingList = true;
  listChannel_ = mainChannel;
  auto request = std::make_shared<ChatListRequest>();
  request->Country = mainChannel;
  request->LastIndex = LastIndex(mainChannel);
  Sync::getInstance()->Client()->Proxy.ChatList(std::move(request));
}

void ChatSync::Post(std::string json) {
  if (AppSync::SyncText::IsNullOrWhiteSpace(mainChannel)) {
    engine::Log::Error("Error on ChatSync+ChatMessage : mainChannel is Empty");
    return;
  }
  if (!Attach()) {
    engine::Log::Error("ChatSync: no client to post with");
    return;
  }
  lastAct = Now();
  auto request = std::make_shared<ChatRequest>();
  request->Country = mainChannel;
  request->LastIndex = LastIndex(mainChannel);
  request->Chat = std::move(json);
  Sync::getInstance()->Client()->Proxy.Chat(std::move(request));
}

void ChatSync::OnList(const std::shared_ptr<ChatListNotify>& reply) {
  isSendingList = false;
  if (!reply || reply->Datas.empty()) return;
  OnChatList.Invoke(reply->Datas);
  int64_t highest = 0;
  for (const ChatData& data : reply->Datas) highest = std::max(highest, data.Index);
  // Kept for the channel the request asked for, though the player moved on meanwhile; a
  // reply of older messages never makes the next poll fetch them again.
  int64_t& last = lastIndexDict[listChannel_];
  last = std::max(last, highest);
}

void ChatSync::OnPost(const std::shared_ptr<ChatListNotify>& reply) {
  if (reply && reply->ErrorCode == 0) isSendListReady = true;
}

}  // namespace App
