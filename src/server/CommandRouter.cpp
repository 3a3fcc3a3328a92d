#include "server/CommandRouter.h"

#include "engine/Log.h"
#include "netlib/common/BaseNotify.h"
#include "server/CommandError.h"
#include "server/StorageError.h"

namespace server {

using AppSync::ErrorType;

void CommandRouter::Add(std::string command, Handler handler, RequestLimits limits) {
  routes_.insert_or_assign(std::move(command), Route{std::move(handler), limits});
}

const RequestLimits* CommandRouter::Limits(const std::string& command) const {
  auto it = routes_.find(command);
  return it == routes_.end() ? nullptr : &it->second.limits;
}

std::string CommandRouter::ErrorReply(ErrorType code, std::string_view message) {
  Pallomir::Common::BaseNotify reply;
  reply.ErrorCode = static_cast<int32_t>(code);
  reply.ErrorMessage = std::string(message);
  return Pallomir::Common::CustomJson::SerializeObject(reply);
}

std::string CommandRouter::Dispatch(const RequestContext& ctx, std::string_view json) const {
  auto it = routes_.find(ctx.command);
  if (it == routes_.end()) return ErrorReply(ErrorType::SERVER_ERROR, kNotSupported);
  try {
    return it->second.handler(ctx, json);
  } catch (const CommandError& e) {
    return ErrorReply(e.Code(), e.what());
  } catch (const Pallomir::Common::JsonLimitError&) {
    engine::Log::Debug("{}: request past its limits", ctx.command);
    return ErrorReply(ErrorType::CLIENT_DATA_SYNC_PARAM_ERROR, kTooLarge);
  } catch (const Pallomir::Common::JsonReadError&) {
    // The reader's text may quote the body, which is never logged.
    engine::Log::Debug("{}: unreadable request", ctx.command);
    return ErrorReply(ErrorType::CLIENT_DATA_SYNC_PARAM_ERROR, kBadRequest);
  } catch (const StorageTimeout&) {
    engine::Log::Warning("{}: time budget exceeded", ctx.command);
    return ErrorReply(ErrorType::SERVER_ERROR, kTimeBudget);
  } catch (const StorageError& e) {
    engine::Log::Error("{}: {}", ctx.command, e.what());
    return ErrorReply(ErrorType::DB_ERROR, kDatabaseError);
  } catch (const std::exception& e) {
    engine::Log::Error("{}: handler failed: {}", ctx.command, e.what());
    return ErrorReply(ErrorType::SERVER_ERROR, kServerError);
  } catch (...) {
    engine::Log::Error("{}: handler failed", ctx.command);
    return ErrorReply(ErrorType::SERVER_ERROR, kServerError);
  }
}

}  // namespace server
