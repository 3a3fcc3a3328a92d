#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/SqliteDatabase.h"

namespace auth {

// One provider connected to an account, as the provider names the person.
struct ProviderLink {
  std::string providerId;
  std::string providerUid;
  std::string email;
  std::string displayName;
};

// An account of the identity service. Anonymous while no provider is linked.
struct Account {
  std::string uid;
  std::string email;
  std::vector<ProviderLink> providers;  // in the order they were linked

  bool IsAnonymous() const { return providers.empty(); }
};

// A person at a sign-in provider that the service stands in for (the account picked in
// the provider's own sign-in).
struct ProviderAccount {
  std::string accountId;
  std::string name;
  std::string email;
};

// Why a store change was refused.
class StoreConflict : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The identity service's accounts, provider links, refresh sessions (kept only as
// hashes) and provider accounts, in one SQLite file. Safe to call from many request
// threads; each change is one transaction.
class AccountStore {
 public:
  explicit AccountStore(std::filesystem::path path);

  const std::filesystem::path& Path() const { return db_.Path(); }

  std::optional<Account> Find(std::string_view uid);
  Account CreateAnonymous();
  // The account linked to that provider person, made (with that one link) when none is.
  Account FindOrCreateByProvider(const ProviderLink& link);
  // StoreConflict when the person is linked to another account, or the account already
  // has a link to that provider; std::out_of_range when the account is gone.
  Account Link(std::string_view uid, const ProviderLink& link);
  // StoreConflict when the account has no link to that provider.
  Account Unlink(std::string_view uid, std::string_view providerId);
  // False when there was no such account. Its links and sessions go with it.
  bool Delete(std::string_view uid);

  void AddSession(std::string_view tokenHash, std::string_view uid);
  std::optional<std::string> SessionUid(std::string_view tokenHash);
  void RemoveSession(std::string_view tokenHash);

  ProviderAccount FindOrCreateProviderAccount(std::string_view providerId, std::string_view name,
                                              std::string_view email);
  std::optional<ProviderAccount> FindProviderAccount(std::string_view providerId,
                                                     std::string_view accountId);

  // A fresh random id (base64url of 20 bytes), for account and provider ids.
  static std::string NewId();

 private:
  server::SqliteDatabase db_;
};

}  // namespace auth
