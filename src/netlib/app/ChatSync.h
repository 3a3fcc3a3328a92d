#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/DateTime.h"
#include "engine/Event.h"
#include "netlib/app/IChannelProvider.h"
#include "netlib/app/Messages/ChatMessages.h"
#include "netlib/app/StubSubscription.h"
#include "netlib/common/CustomJson.h"

namespace engine {
class World;
}

namespace App {

enum class ChatRoomState { None = 0, Entered = 1, View = 2 };

// The client of a per-channel chat: posts messages with Chat and polls the channel's new
// messages with ChatList, every 5 s while the player is in the chat and has been active in
// the last 10 minutes, every 60 s otherwise, never while the chat is not shown. The host
// makes one after the client is built and calls Update from its frame loop; times are the
// game clock's. Replies come through the sync component's web client, which it follows
// when the client is built again. Main thread only.
class ChatSync {
 public:
  static constexpr int secAway = 600;
  static constexpr int sendListDelaySecOnView = 60;
  static constexpr int sendListDelaySecOnEnter = 5;
  static constexpr int MinSendListDelaySec = 1;
  // A list request unanswered this long (its reply lost, or given up by the transport) no
  // longer stops the polling.
  static constexpr int kStaleListSec = 60;

  explicit ChatSync(std::shared_ptr<IChannelProvider> channelProvider);
  ChatSync(const ChatSync&) = delete;
  ChatSync& operator=(const ChatSync&) = delete;

  // New messages of a list reply, oldest first as the server sends them.
  engine::Event<const std::vector<ChatData>&> OnChatList;

  void SetState(ChatRoomState state);
  // Takes the channel from the provider; a channel not seen before is polled at once.
  void UpdateChannel();
  // Sends a list request when one is due.
  void Update();
  // Posts `data` as its JSON text to the current channel.
  template <class T>
  void ChatMessage(const T& data) {
    Post(Pallomir::Common::CustomJson::SerializeObject(data));
  }

  const std::string& MainChannel() const { return mainChannel; }
  ChatRoomState State() const { return state; }
  // The last message index seen on `channel`; 0 when none.
  int64_t LastIndex(const std::string& channel) const;
  bool IsSendingList() const { return isSendingList; }

 private:
  engine::DateTime Now() const;
  // Puts the reply handlers on the sync component's current web client; false without one.
  bool Attach();
  void Post(std::string json);
  void OnList(const std::shared_ptr<ChatListNotify>& reply);
  void OnPost(const std::shared_ptr<ChatListNotify>& reply);

  std::shared_ptr<IChannelProvider> _channelProvider;
  engine::World* world_;
  std::map<std::string, int64_t> lastIndexDict;
  bool isSendingList = false;
  bool isSendListReady = false;
  engine::DateTime lastUpdate;
  engine::DateTime lastAct;
  ChatRoomState state = ChatRoomState::None;
  std::string mainChannel;
  // The channel the list request in flight asked for.
  std::string listChannel_;
  StubSubscription listReplies_;
  StubSubscription postReplies_;
};

}  // namespace App
