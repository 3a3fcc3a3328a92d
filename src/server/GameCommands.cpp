#include "server/GameCommands.h"

#include <string>
#include <unordered_set>
#include <vector>

#include "netlib/common/NickNameRule.h"
#include "server/ChatCommands.h"
#include "server/CommandError.h"
#include "server/CommandMessages.h"
#include "server/NameRules.h"
#include "server/SyncService.h"

namespace server {

namespace m = messages;
using AppSync::ErrorType;

namespace {

m::TableVersionPatchNotify Patch(IStorage& storage, const m::TableVersionPatchRequest& request,
                                 const RequestContext& ctx) {
  if (request.table_names.size() > ctx.options->maxTableNames) {
    throw CommandError(ErrorType::CLIENT_DATA_SYNC_PARAM_ERROR, "too many tables");
  }
  // Asked twice, sent once: a batch never costs more than the tables it names.
  std::vector<std::string> names;
  std::unordered_set<std::string> seen;
  for (const auto& name : request.table_names) {
    if (seen.insert(name).second) names.push_back(name);
  }
  auto records = storage.GetTables(names, ctx.deadline);
  if (records.size() != names.size()) {
    // A client walks its download list by the count it receives, so a short batch
    // would make it ask for the same tables again and again; a handled error ends
    // the download instead.
    for (const auto& name : names) {
      bool found = false;
      for (const auto& r : records) found = found || r.name == name;
      if (!found) throw CommandError(ErrorType::SERVER_ERROR, "table not found");
    }
  }
  m::TableVersionPatchNotify reply;
  reply.tables.reserve(records.size());
  for (auto& r : records) {
    m::VersionTable t;
    t.name = std::move(r.name);
    t.version = r.version;
    t.size = r.size;
    t.json_data = std::move(r.json);
    reply.tables.push_back(std::move(t));
  }
  return reply;
}

}  // namespace

void GameCommands::Register(CommandRouter& router, std::shared_ptr<IStorage> storage) {
  router.Add<m::FindNickNameRequest, m::FindNickNameNotify>(
      "FindNickName", [storage](const m::FindNickNameRequest& request, const RequestContext& ctx) {
        if (!NameRules::IsValidUniqueId(request.UniqueID)) {
          throw CommandError(ErrorType::CLIENT_DATA_SYNC_PARAM_ERROR, "bad request");
        }
        m::FindNickNameNotify reply;
        reply.NickName = storage->FindNickName(request.UniqueID, ctx.deadline);
        return reply;
      });

  router.Add<m::CheckNickNameRequest, m::CheckNickNameNotfy>(
      "CheckNickName",
      [storage](const m::CheckNickNameRequest& request, const RequestContext& ctx) {
        // Said as what it is: answering "used" would have the client propose forever.
        if (!Pallomir::Common::NickNameRule::IsValid(request.NickName)) {
          throw CommandError(ErrorType::CLIENT_DATA_SYNC_PARAM_ERROR, "invalid nickname");
        }
        m::CheckNickNameNotfy reply;
        reply.IsUsed = storage->IsNickNameUsed(request.NickName, ctx.deadline);
        return reply;
      });

  router.Add<m::BaseRequest, m::TableVersionCheckSimpleNotify>(
      "TableVersionCheckSimple", [storage](const m::BaseRequest&, const RequestContext& ctx) {
        auto top = storage->GetTableTop(ctx.deadline);
        m::TableVersionCheckSimpleNotify reply;
        reply.top_version = top.version;
        reply.count = top.count;
        return reply;
      });

  router.Add<m::BaseRequest, m::TableVersionCheckFullNotify>(
      "TableVersionCheckFull", [storage](const m::BaseRequest&, const RequestContext& ctx) {
        m::TableVersionCheckFullNotify reply;
        for (auto& r : storage->ListTables(ctx.deadline)) {
          m::VersionTable t;
          t.name = std::move(r.name);
          t.version = r.version;
          t.size = r.size;
          reply.tables.push_back(std::move(t));
        }
        return reply;
      });

  auto patch = [storage](const m::TableVersionPatchRequest& request, const RequestContext& ctx) {
    return Patch(*storage, request, ctx);
  };
  router.Add<m::TableVersionPatchRequest, m::TableVersionPatchNotify>(
      "TableVersionPatchCache", patch, RequestLimits::TableNames());
  router.Add<m::TableVersionPatchRequest, m::TableVersionPatchNotify>("TableVersionPatch", patch,
                                                                      RequestLimits::TableNames());

  SyncService::Register(router, storage);
  ChatCommands::Register(router, storage);

  router.Add<m::BaseRequest, m::GetDateTimeNotify>(
      "GetDateTime", [](const m::BaseRequest&, const RequestContext&) {
        m::GetDateTimeNotify reply;
        auto now = engine::DateTime::FromSystemClockUtc();
        // Whole seconds, as the wire form carries them.
        reply.ServerDateTime = now.AddTicks(-(now.Ticks() % engine::TimeSpan::TicksPerSecond));
        return reply;
      });
}

}  // namespace server
