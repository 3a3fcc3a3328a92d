#include "server/ChatCommands.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/DateTime.h"
#include "netlib/app/Messages/ChatMessages.h"
#include "netlib/common/Utf8.h"
#include "server/CommandError.h"
#include "server/SessionAccount.h"

namespace server {

using AppSync::ErrorType;

namespace {

void CheckChannel(const std::string& channel) {
  const bool printable = std::none_of(channel.begin(), channel.end(),
                                      [](unsigned char c) { return c < 0x20 || c == 0x7f; });
  const bool blank =
      std::all_of(channel.begin(), channel.end(), [](unsigned char c) { return c == ' '; });
  if (blank || !printable || channel.size() > ChatCommands::kMaxChannelBytes ||
      Pallomir::Common::Utf8::ValidPrefix(channel) != channel.size()) {
    throw CommandError(ErrorType::CLIENT_DATA_SYNC_PARAM_ERROR, "bad channel");
  }
}

App::ChatListNotify ListOf(IStorage& storage, const App::ChatListRequest& request,
                           const RequestContext& ctx) {
  App::ChatListNotify reply;
  reply.Country = request.Country;
  for (auto& record : storage.ListChat(request.Country, std::max<int64_t>(request.LastIndex, 0),
                                       ChatCommands::kPageSize, ctx.deadline)) {
    App::ChatData data;
    data.Country = request.Country;
    data.Index = record.index;
    data.Chat = std::move(record.text);
    reply.Datas.push_back(std::move(data));
  }
  return reply;
}

}  // namespace

void ChatCommands::Register(CommandRouter& router, std::shared_ptr<IStorage> storage) {
  router.Add<App::ChatListRequest, App::ChatListNotify>(
      "ChatList", [storage](const App::ChatListRequest& request, const RequestContext& ctx) {
        CheckChannel(request.Country);
        return ListOf(*storage, request, ctx);
      });

  router.Add<App::ChatRequest, App::ChatListNotify>(
      "Chat", [storage](const App::ChatRequest& request, const RequestContext& ctx) {
        CheckChannel(request.Country);
        const auto poster = SessionAccount(*storage, ctx, engine::DateTime::FromSystemClockUtc());
        if (!poster) throw CommandError(ErrorType::TOKEN_EXPIRED, "sign in again");
        if (request.Chat.size() > kMaxMessageBytes || !nlohmann::json::accept(request.Chat)) {
          throw CommandError(ErrorType::CLIENT_DATA_SYNC_PARAM_ERROR, "bad message");
        }
        storage->AddChat(request.Country, *poster, request.Chat, ctx.deadline);
        return ListOf(*storage, request, ctx);
      });
}

}  // namespace server
