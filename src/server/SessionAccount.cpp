#include "server/SessionAccount.h"

#include "server/Tokens.h"

namespace server {

std::optional<std::string> SessionAccount(IStorage& storage, const RequestContext& ctx,
                                          engine::DateTime now) {
  if (ctx.bearer.empty()) return std::nullopt;
  auto session = storage.FindSession(Tokens::Sha256(ctx.bearer), ctx.deadline);
  if (!session || session->expiryTime <= now) return std::nullopt;
  return session->uniqueId;
}

}  // namespace server
