#include "server/SyncService.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "netlib/app/CommonUser.h"
#include "netlib/app/Version.h"
#include "netlib/common/LogicException.h"
#include "netlib/common/NickNameRule.h"
#include "netlib/sync/Messages/GiftRewardMessage.h"
#include "netlib/sync/Messages/InGameSyncMessage.h"
#include "netlib/sync/Messages/ResetCharageMessage.h"
#include "netlib/sync/Messages/UpdateAssetByClientMessage.h"
#include "netlib/sync/Messages/UpdateAssetOptionByClientMessage.h"
#include "server/CommandError.h"
#include "server/IAccountTransaction.h"
#include "server/NameRules.h"
#include "server/SessionAccount.h"
#include "server/StorageError.h"
#include "server/Tokens.h"

namespace server {

using App::SyncNotify;
using App::SyncRequest;
using AppSync::ErrorType;
using AppSync::Messages::SyncFailMessage;
using AppSync::Messages::SyncFlag;
using AppSync::Messages::SyncMessage;
using AppSync::Messages::SyncType;
using engine::DateTime;
using Pallomir::Common::CustomJson;

namespace {

struct Outcome {
  ErrorType code = ErrorType::None;
  std::string message;
};

// What a re-send of the same entry hashes to again; the id is the key it is stored under.
std::string Fingerprint(const SyncMessage& entry) {
  return Tokens::Sha256(std::to_string(static_cast<int32_t>(entry.Type)) + "\n" +
                        std::to_string(entry.loginKey) + "\n" + entry.Json);
}

SyncFailMessage Refusal(const SyncMessage& entry, ErrorType code, std::string message) {
  SyncFailMessage fail;
  fail.Id = entry.Id;
  fail.Type = entry.Type;
  fail.loginKey = entry.loginKey;
  // The entry's text stays with the client; a save text sent back would only cost.
  fail.ErrorType = code;
  fail.ErrorMessage = std::move(message);
  return fail;
}

std::shared_ptr<App::CheckUpData> CheckUpOf(const ServerOptions& options) {
  auto data = std::make_shared<App::CheckUpData>();
  if (!options.minClientVersion.empty()) {
    data->MinClientVersion = App::Version::TryParse(options.minClientVersion);
  }
  const auto& m = options.maintenance;
  if (m.active) {
    data->DBData = std::make_shared<App::ct_checkups>();
    if (!m.os.empty()) data->DBData->os = m.os;
    data->DBData->actived = 1;
    data->DBData->start_date = m.start;
    data->DBData->end_date = m.end;
    data->DBData->content = m.content;
    if (!options.minClientVersion.empty()) {
      data->DBData->min_client_version = options.minClientVersion;
    }
  }
  return data;
}

// A client that names no version, or one that does not read, counts as older.
bool IsBelowMinimum(const ServerOptions& options, const App::LoginData& login) {
  if (options.minClientVersion.empty()) return false;
  auto minimum = App::Version::TryParse(options.minClientVersion);
  if (!minimum) return false;
  auto version = App::Version::TryParse(login.Version.value_or(""));
  return !version || *version < *minimum;
}

bool InMaintenance(const ServerOptions& options, const App::LoginData& login, DateTime now) {
  const auto& m = options.maintenance;
  if (!m.active) return false;
  if (!m.os.empty() && login.OS.value_or("") != m.os) return false;
  if (m.start != DateTime() && now < m.start) return false;
  if (m.end != DateTime() && now > m.end) return false;
  return true;
}

AppSync::Datas::UserData UserDataOf(const AccountRecord& account,
                                    const std::optional<std::string>& nickName) {
  AppSync::Datas::UserData data;
  data.UniqueId = account.uniqueId;
  data.UID = account.uid;
  data.NickName = nickName;
  if (!account.country.empty()) data.Country = account.country;
  if (!account.clientRegion.empty()) data.ClientRegion = account.clientRegion;
  data.LastSyncIndex = account.lastSyncIndex;
  data.LastSyncDateTime = account.lastSyncTime;
  data.CreateDate = account.createTime;
  return data;
}

App::GiftData GiftDataOf(const GiftRecord& gift) {
  App::GiftData data;
  data.gift_id = gift.giftId;
  data.reward_type = gift.rewardType;
  data.reward_id = gift.rewardId;
  data.reward_count = gift.rewardCount;
  data.create_date = gift.createTime;
  data.auto_recv = gift.autoReceive;
  data.expiry_date = gift.expiryTime;
  if (!gift.options.empty()) data.options = gift.options;
  return data;
}

// The account's user model on the server: the client's own rules over the server's
// tables, with the stored controllers loaded.
class ServerUser {
 public:
  ServerUser(const AccountRecord& account, const ServerTables& tables)
      : user_(false, account.uniqueId, &DateTime::FromSystemClockUtc, tables) {
    for (auto* c : Kept()) {
      auto it = account.data.find(c->Name());
      if (it != account.data.end()) c->Deserialize(it->second);
    }
  }

  // The kept controllers whose text differs from the stored one, written into `account`.
  std::vector<std::string> WriteBack(AccountRecord& account) {
    std::vector<std::string> changed;
    for (auto* c : Kept()) {
      std::string text = c->Serialize();
      auto it = account.data.find(c->Name());
      if (it != account.data.end() && it->second == text) continue;
      account.data[c->Name()] = std::move(text);
      changed.push_back(c->Name());
    }
    return changed;
  }

  // One entry through the rules; a refusal leaves the user as it was.
  Outcome Apply(const SyncMessage& entry, IAccountTransaction& tx,
                const Pallomir::Common::JsonLimits& limits) {
    // The save text is one assignment; everything else may change several counts, which
    // a refusal half-way through must not keep.
    std::vector<std::pair<AppSync::Controllers::IBaseController*, std::string>> before;
    if (entry.Type != SyncType::InGameSync) {
      for (auto* c : std::initializer_list<AppSync::Controllers::IBaseController*>{
               user_.Asset.get(), user_.Ad.get(), user_.Shop.get(), user_.Value.get()}) {
        before.emplace_back(c, c->Serialize());
      }
    }
    Outcome outcome;
    try {
      outcome = Run(entry, tx, limits);
    } catch (const AppSync::LogicException& e) {
      outcome = {e.ErrorType, e.ErrorMessage};
    } catch (const Pallomir::Common::JsonReadError&) {
      outcome = {ErrorType::CLIENT_DATA_SYNC_PARAM_ERROR, "unreadable entry"};
    }
    if (outcome.code != ErrorType::None) {
      for (auto& [c, text] : before) c->Deserialize(text);
    }
    // The rules journal what they do, as on the client; the server keeps no journal.
    user_.Sync->Clear();
    return outcome;
  }

 private:
  std::vector<AppSync::Controllers::IBaseController*> Kept() const {
    return {user_.Asset.get(), user_.Ad.get(), user_.Shop.get(), user_.Value.get(),
            user_.InGame.get()};
  }

  template <class M>
  static M Read(const SyncMessage& entry, const Pallomir::Common::JsonLimits& limits) {
    M message;
    CustomJson::PopulateObject(entry.Json, message, limits);
    return message;
  }

  Outcome Run(const SyncMessage& entry, IAccountTransaction& tx,
              const Pallomir::Common::JsonLimits& limits) {
    switch (entry.Type) {
      case SyncType::ResetCharge: {
        auto m = Read<AppSync::Messages::ResetCharageMessage>(entry, limits);
        for (const auto& a : m.Assets) user_.UpdateAsset(a.Id, a.Update, SyncType::ResetCharge);
        for (const auto& a : m.Ads) user_.Ad->Update(a.Id, a.Update, SyncType::ResetCharge);
        for (const auto& s : m.Shops) user_.Shop->Update(s.Id, s.Update, SyncType::ResetCharge);
        return {};
      }
      case SyncType::UpdateAssetByClient: {
        auto m = Read<AppSync::Messages::UpdateAssetByClientMessage>(entry, limits);
        user_.UpdateAssetByClient(m.Asset.Id, m.Asset.Update, m.Desc.value_or(""));
        return {};
      }
      case SyncType::UpdateAssetOptionByClient: {
        auto m = Read<AppSync::Messages::UpdateAssetOptionByClientMessage>(entry, limits);
        std::shared_ptr<AppSync::Datas::AssetData> record;
        if (!user_.Asset->TryGetValue(m.Id, record)) {
          return {ErrorType::NOT_FOUND_ASSET, "no such asset"};
        }
        record->Options = m.Options.value_or(std::string(AppSync::Datas::AssetData::EmptyOptions));
        return {};
      }
      case SyncType::InGameSync: {
        auto m = Read<AppSync::Messages::InGameSyncMessage>(entry, limits);
        user_.InGame->Deserialize(m.Data);
        return {};
      }
      case SyncType::GiftReward: {
        auto m = Read<AppSync::Messages::GiftRewardMessage>(entry, limits);
        auto gift = tx.FindGift(m.GiftID);
        if (!gift) return {ErrorType::CLIENT_DATA_SYNC_PARAM_ERROR, "no such gift"};
        if (gift->received) return {ErrorType::ALREADY_RECEIVED, "gift already received"};
        const DateTime now = DateTime::FromSystemClockUtc();
        if (gift->expiryTime != DateTime() && gift->expiryTime <= now) {
          return {ErrorType::CLIENT_DATA_SYNC_PARAM_ERROR, "gift expired"};
        }
        user_.UpdateAsset(gift->rewardId, gift->rewardCount, SyncType::GiftReward);
        tx.MarkGiftReceived(gift->giftId);
        return {};
      }
      default:
        // Rankings, gacha relays, coupons and shop purchases are not served here, so a
        // reward claimed through one was never granted.
        return {ErrorType::CLIENT_DATA_SYNC_PARAM_ERROR, "not accepted"};
    }
  }

  App::CommonUser user_;
};

}  // namespace

SyncService::SyncService(std::shared_ptr<IStorage> storage) : storage_(std::move(storage)) {}

void SyncService::Register(CommandRouter& router, std::shared_ptr<IStorage> storage) {
  auto service = std::make_shared<SyncService>(std::move(storage));
  router.Add<SyncRequest, SyncNotify>(
      "Sync",
      [service](const SyncRequest& request, const RequestContext& ctx) {
        return service->Handle(request, ctx);
      },
      RequestLimits::Sync());
}

std::shared_ptr<const ServerTables> SyncService::Tables(Deadline deadline, TableTop& top) {
  top = storage_->GetTableTop(deadline);
  std::lock_guard lock(tablesMutex_);
  if (!tables_ || top.version != tablesTop_.version || top.count != tablesTop_.count) {
    tables_ = ServerTables::Load(*storage_, deadline);
    tablesTop_ = top;
  }
  return tables_;
}

bool SyncService::HasSession(const RequestContext& ctx, const std::string& uniqueId,
                             DateTime now) const {
  return SessionAccount(*storage_, ctx, now) == uniqueId;
}

SyncNotify SyncService::Handle(const SyncRequest& request, const RequestContext& ctx) {
  const ServerOptions& options = *ctx.options;
  if (!NameRules::IsValidUniqueId(request.UniqueId)) {
    throw CommandError(ErrorType::CLIENT_DATA_SYNC_PARAM_ERROR, "bad request");
  }
  if (request.Messages.size() > options.maxJournalEntries) {
    throw CommandError(ErrorType::CLIENT_DATA_SYNC_PARAM_ERROR, "too many journal entries");
  }
  const DateTime now = DateTime::FromSystemClockUtc();
  SyncNotify reply;
  reply.SyncFlag = std::make_shared<AppSync::Messages::SyncFlagValue>();
  reply.CheckUp = CheckUpOf(options);
  if (IsBelowMinimum(options, request.Login)) {
    reply.SyncFlag->AddFlag(SyncFlag::VersionUpdate);
    return reply;
  }
  if (InMaintenance(options, request.Login, now)) {
    reply.SyncFlag->AddFlag(SyncFlag::CheckOut);
    return reply;
  }

  // Nothing of an account is created, read or overwritten before its owner is known.
  const bool login = request.SyncFlag.IsFlag(SyncFlag::Login);
  std::string newToken;
  if (!HasSession(ctx, request.UniqueId, now)) {
    if (!login) throw CommandError(ErrorType::TOKEN_EXPIRED, "sign in again");
    const LoginCheck check = options.loginVerifier
                                 ? options.loginVerifier->Verify(request.Login, request.UniqueId)
                                 : LoginCheck{false, "logins are not accepted"};
    if (!check.accepted) {
      engine::Log::Info("Sync: login refused ({})", check.reason);
      throw CommandError(ErrorType::TOKEN_EXPIRED, check.reason);
    }
    newToken = Tokens::NewSessionToken();
  }

  if (login && request.Login.NickName &&
      Pallomir::Common::NickNameRule::IsValid(*request.Login.NickName)) {
    // A name taken meanwhile leaves the account the one it has.
    storage_->ClaimNickName(request.UniqueId, *request.Login.NickName, ctx.deadline);
  }
  const std::optional<std::string> nickName =
      storage_->FindNickName(request.UniqueId, ctx.deadline);

  TableTop top;
  auto tables = Tables(ctx.deadline, top);

  std::vector<const SyncMessage*> entries;
  entries.reserve(request.Messages.size());
  for (const auto& m : request.Messages) entries.push_back(&m);
  std::stable_sort(entries.begin(), entries.end(),
                   [](const SyncMessage* a, const SyncMessage* b) { return a->Id < b->Id; });

  AccountRecord account;
  bool created = false;
  bool force = false;
  std::vector<SyncFailMessage> fails;
  std::vector<GiftRecord> gifts;
  storage_->WithAccount(request.UniqueId, ctx.deadline, [&](IAccountTransaction& tx) {
    fails.clear();
    created = false;
    force = false;
    if (auto stored = tx.Load()) {
      account = std::move(*stored);
      force = request.UID != account.uid;
    } else {
      account = AccountRecord{};
      account.uniqueId = request.UniqueId;
      account.createTime = now;
      ServerUser fresh(account, *tables);
      fresh.WriteBack(account);
      account.uid = tx.Create(account);
      created = true;
    }
    if (login && request.Login.Region) account.clientRegion = *request.Login.Region;

    std::vector<std::string> changed;
    if (!force) {
      ServerUser user(account, *tables);
      for (const SyncMessage* entry : entries) {
        if (entry->Id <= 0) {
          fails.push_back(Refusal(*entry, ErrorType::CLIENT_DATA_SYNC_PARAM_ERROR, "bad index"));
          continue;
        }
        const std::string fingerprint = Fingerprint(*entry);
        if (auto taken = tx.FindEntry(entry->Id)) {
          if (taken->fingerprint != fingerprint) {
            fails.push_back(
                Refusal(*entry, ErrorType::TWO_CLIENT_CONNECTION, "index taken by another entry"));
          } else if (taken->errorCode != 0) {
            fails.push_back(
                Refusal(*entry, static_cast<ErrorType>(taken->errorCode), taken->errorMessage));
          }
          continue;
        }
        Outcome outcome = user.Apply(*entry, tx, ctx.limits.json);
        if (!tx.TakeEntry(JournalRecord{entry->Id, fingerprint, static_cast<int32_t>(outcome.code),
                                        outcome.message})) {
          // Only a second writer on the account could have taken it since the look-up.
          throw StorageError("journal index taken concurrently");
        }
        if (outcome.code != ErrorType::None) {
          fails.push_back(Refusal(*entry, outcome.code, outcome.message));
        }
        account.lastSyncIndex = std::max(account.lastSyncIndex, entry->Id);
      }
      changed = user.WriteBack(account);
    }
    account.lastSyncTime = now;
    if (!newToken.empty()) {
      tx.AddSession(
          Tokens::Sha256(newToken), now,
          now + engine::TimeSpan::FromHours(static_cast<double>(options.sessionLifetime.count())),
          options.sessionsPerAccount);
    }
    tx.Update(account, changed);
    gifts = tx.WaitingGifts(now);
  });

  auto& flags = *reply.SyncFlag;
  reply.UID = account.uid;
  reply.UserData = std::make_shared<AppSync::Datas::UserData>(UserDataOf(account, nickName));
  reply.LastSyncIndex = account.lastSyncIndex;
  if (created) flags.AddFlag(SyncFlag::Create);
  if (force) {
    flags.AddFlag(SyncFlag::Force);
    reply.AllData = std::make_shared<AppSync::Datas::UserAllData>();
    reply.AllData->UserData = reply.UserData;
    for (const char* name : kDataNames) {
      auto it = account.data.find(name);
      if (it != account.data.end()) reply.AllData->Datas.push_back({name, it->second});
    }
  }
  if (login) flags.AddFlag(SyncFlag::Login);
  if (!fails.empty()) flags.AddFlag(SyncFlag::SyncFail);
  reply.SyncFailMessages = std::move(fails);
  // A client with no tables counts its top as -1: against a server with none there is
  // nothing to fetch, and saying otherwise would send it round a check that changes nothing
  // and then a sync that asks again.
  reply.IsNextTablePatch = top.count > 0 && request.TableVersionTop < top.version;
  for (const auto& gift : gifts) reply.Gifts.push_back(GiftDataOf(gift));
  if (!newToken.empty()) reply.AuthToken = std::move(newToken);
  return reply;
}

}  // namespace server
