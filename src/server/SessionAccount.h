#pragma once

#include <optional>
#include <string>

#include "engine/DateTime.h"
#include "server/CommandRouter.h"
#include "server/IStorage.h"

namespace server {

// The account whose live session the request's bearer token is, if any: none without a
// token, for a token no session has, and for a session past its expiry at `now`.
std::optional<std::string> SessionAccount(IStorage& storage, const RequestContext& ctx,
                                          engine::DateTime now);

}  // namespace server
