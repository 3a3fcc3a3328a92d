#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "netlib/common/CustomJson.h"
#include "netlib/common/ErrorType.h"
#include "server/IStorage.h"
#include "server/RequestLimits.h"
#include "server/ServerOptions.h"

namespace server {

// What a handler knows of the request besides its body.
struct RequestContext {
  std::string command;
  Deadline deadline = NoDeadline();
  const ServerOptions* options = nullptr;
  // The command's own limits; a handler that reads JSON of its own reads within them.
  RequestLimits limits = RequestLimits::Small();
  // The request's bearer token (Authorization: Bearer ...); empty without one.
  std::string bearer;
};

// Routes a decoded request by its command name to the handler registered for it
// and always comes back with a reply JSON carrying "_E" and "_M".
class CommandRouter {
 public:
  // Takes the request JSON and returns the reply JSON.
  using Handler = std::function<std::string(const RequestContext&, std::string_view json)>;

  static constexpr std::string_view kNotSupported = "not supported";
  static constexpr std::string_view kBadRequest = "bad request";
  static constexpr std::string_view kServerError = "server error";
  static constexpr std::string_view kDatabaseError = "database error";
  static constexpr std::string_view kTimeBudget = "time budget exceeded";
  static constexpr std::string_view kTooLarge = "request too large";

  void Add(std::string command, Handler handler, RequestLimits limits = RequestLimits::Small());

  // A handler over typed records: the request is read with the library's reader
  // (missing keys keep their defaults) and the reply written with its writer.
  template <class TRequest, class TReply>
  void Add(std::string command, std::function<TReply(const TRequest&, const RequestContext&)> fn,
           RequestLimits limits = RequestLimits::Small()) {
    Add(
        std::move(command),
        [fn = std::move(fn)](const RequestContext& ctx, std::string_view json) {
          TRequest request{};
          Pallomir::Common::CustomJson::PopulateObject(json, request, ctx.limits.json);
          return Pallomir::Common::CustomJson::SerializeObject(fn(request, ctx));
        },
        limits);
  }

  bool Has(const std::string& command) const { return routes_.count(command) != 0; }
  // The limits the command was registered with; nullptr for a command not served.
  const RequestLimits* Limits(const std::string& command) const;

  // Never throws: an unknown command answers SERVER_ERROR "not supported"; a
  // request that does not read answers CLIENT_DATA_SYNC_PARAM_ERROR "bad
  // request", one past its JSON limits the same code with "request too large"; a
  // CommandError answers its own code and text; storage failures
  // answer DB_ERROR, a spent time budget and any other failure SERVER_ERROR.
  std::string Dispatch(const RequestContext& ctx, std::string_view json) const;

  static std::string ErrorReply(AppSync::ErrorType code, std::string_view message);

 private:
  struct Route {
    Handler handler;
    RequestLimits limits;
  };
  std::unordered_map<std::string, Route> routes_;
};

}  // namespace server
