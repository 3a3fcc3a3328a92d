#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "netlib/common/BaseNotify.h"
#include "netlib/common/BaseRequest.h"
#include "netlib/common/CustomJson.h"

// The chat commands, Chat and ChatList.
namespace App {

struct ChatListRequest : Pallomir::Common::BaseRequest {
  std::string Country;    // the chat channel
  int64_t LastIndex = 0;  // the last message index seen on that channel
  template <class V>
  void Fields(V& v) {
    v("C", Country);
    v("I", LastIndex);
  }
};

struct ChatRequest : ChatListRequest {
  std::string Chat;  // the message to post, itself a JSON text
  template <class V>
  void Fields(V& v) {
    ChatListRequest::Fields(v);
    v("D", Chat);
  }
};

struct ChatData {
  std::optional<std::string> Country;
  int64_t Index = 0;
  std::optional<std::string> Chat;
  template <class V>
  void Fields(V& v) {
    v("C", Country);
    v("I", Index);
    v("D", Chat);
  }
};

// The reply of Chat and ChatList.
struct ChatListNotify : Pallomir::Common::BaseNotify {
  std::optional<std::string> Country;
  std::vector<ChatData> Datas;
  template <class V>
  void Fields(V& v) {
    BaseNotify::Fields(v);
    v("C", Country);
    v("DS", Datas);
  }
};

}  // namespace App
