#include "netlib/app/Sync.h"

#include <array>
#include <stdexcept>
#include <string_view>
#include <typeindex>
#include <utility>

#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/World.h"
#include "netlib/app/Table.h"
#include "netlib/app/WebClient.h"
#include "netlib/common/CustomJson.h"
#include "netlib/common/Log.h"
#include "netlib/common/LogicException.h"
#include "netlib/sync/SyncText.h"

namespace App {

using AppSync::Messages::SyncFlag;
using Pallomir::Common::CustomJson;

namespace {

engine::Ref<engine::Object>& Slot(engine::World& world) {
  return world.InstanceSlot(std::type_index(typeid(Sync)));
}

// Commands that never make a journal go out ahead of them: the Sync itself, the chat and
// the table commands that must be able to run before the first Sync.
bool SendsJournalFirst(const std::string& command) {
  static constexpr std::array<std::string_view, 7> kExempt = {"Sync",
                                                              "Chat",
                                                              "ChatList",
                                                              "TableVersionCheckSimple",
                                                              "TableVersionCheckFull",
                                                              "TableVersionPatch",
                                                              "TableVersionPatchCache"};
  for (std::string_view exempt : kExempt) {
    if (command == exempt) return false;
  }
  return true;
}

}  // namespace

Sync* Sync::getInstance() {
  engine::World& world = engine::World::Current();
  engine::Ref<engine::Object>& slot = Slot(world);
  if (engine::Object* alive = slot.Get()) return static_cast<Sync*>(alive);
  Sync* found = world.FindObjectOfType<Sync>(true);
  if (found == nullptr) {
    engine::GameObject* go = world.CreateGameObject("Sync");
    found = go->AddComponent<Sync>();
  }
  slot = engine::Ref<engine::Object>(found);
  return found;
}

void Sync::Awake() {
  engine::Ref<engine::Object>& slot = Slot(GetWorld());
  engine::Object* current = slot.Get();
  if (current == nullptr) {
    slot = engine::Ref<engine::Object>(this);
    engine::DontDestroyOnLoad(&GetGameObject());
  } else if (current == static_cast<engine::Object*>(this)) {
    engine::DontDestroyOnLoad(&GetGameObject());
  } else {
    engine::Destroy(&GetGameObject());
  }
  isDisposed = false;
  activeDate = Now().AddDays(-1);
}

engine::DateTime Sync::Now() const {
  return GetWorld().GetClock().UtcNow();
}

bool Sync::Init(std::string dir, std::string uniqueId, LoginData loginData,
                std::shared_ptr<IServerEventHandler> handler,
                std::shared_ptr<IChannelProvider> _channelProvider, SyncParts parts) {
  // The web client wires itself into the registered component's hooks.
  engine::Ref<engine::Object>& slot = Slot(GetWorld());
  if (slot.Get() == nullptr) slot = engine::Ref<engine::Object>(this);
  if (webClient) {
    // Built again: nothing of the old client's exchanges or login carries over.
    webClient->Dispose();
    webClient.reset();
    notify.reset();
    isLogin = isLoginCompleted = isSendingSync = false;
    isForceSync = saveWaiting = exchangeCarriesSave = false;
  }
  isDisposed = false;

  lateInvokerForceSync =
      std::make_unique<LateInvoker>([this] { ForceSync(false, false); }, true, 10000);
  dataDirectory = dir + "sync";
  _loginData = std::move(loginData);
  channelProvider = std::move(_channelProvider);
  table = parts.table != nullptr ? parts.table : &Table::Instance();

  webClient = std::make_unique<WebClient>(std::move(handler), std::move(parts.request), table);
  ++clientGeneration;
  webClient->Proxy.SendBefore = [this](const std::string& command) { OnSendBefore(command); };
  table->Init(webClient.get(), dir + "tables");

  engine::World* world = &GetWorld();
  AppSync::UtcClock clock = [world] { return world->GetClock().UtcNow(); };
  user = std::make_unique<ClientUser>(std::move(uniqueId), clock, *table, &webClient->Stub);
  store =
      std::make_unique<AppSync::UserFileStore>(engine::Services::GetData(), dataDirectory, clock);
  store->Attach(*user);

  Load();
  user->CheckInit();

  user->Sync->OnAddSyncMessage = [this](const AppSync::Messages::SyncMessage& message) {
    if (message.Id <= kImmediateSendIds) SendSync(true, false);
  };
  // Held, so a disposed component leaves no handler on the process-wide tables.
  tableCompleted = table->OnPatchCompleted.Add([this] { ManualSync(false, false); });

  isInit = true;
  return true;
}

void Sync::Update() {
  if (!isInit) return;
  if (webClient) webClient->Update();
  // Unscaled: the transport's health has nothing to do with the game's speed.
  updateTime -= static_cast<float>(GetWorld().GetClock().UnscaledDeltaTime());
  if (updateTime < 0) {
    updateTime += updateTimeTarget;
    if (webClient) webClient->CheckThread();
  }
}

void Sync::ManualSync(bool _isAsync, bool /*_checkAny*/) {
  if (isLoginCompleted && !isDisposed && user) user->CheckResets();
  OnManualSyncCalled.Invoke();
  if (isSendingSync && activeDate.AddSeconds(kStaleSyncSeconds) < Now()) {
    // A lost exchange no longer blocks syncing.
    isSendingSync = false;
  }
  SendSync(_isAsync, false);
}

void Sync::ForceSync(bool _isAsync, bool _onEvent) {
  if (lateInvokerForceSync) lateInvokerForceSync->Cancel();
  if (!isDisposed && !_onEvent && user) user->CheckResets();
  OnForceSyncCalled.Invoke();
  // A save is pressed when the last exchange may be lost for good: the same rule as a
  // manual sync, or the save would wait for one.
  if (isSendingSync && activeDate.AddSeconds(kStaleSyncSeconds) < Now()) isSendingSync = false;
  isForceSync = true;
  saveWaiting = true;
  SendSync(_isAsync, false);
}

void Sync::LateForceSync() {
  if (lateInvokerForceSync) lateInvokerForceSync->Reserve();
}

void Sync::SendSync(bool _isAsync, bool isForce) {
  if (isSendingSync || !isInit || !webClient) return;
  // The login names the account's nickname, which the connect settles with the server
  // first: until it is known nothing goes out, and what the journal gathers meanwhile
  // goes with the login.
  if (!isLogin && AppSync::SyncText::IsNullOrWhiteSpace(_loginData.NickName.value_or(""))) return;
  try {
    if (!table->LoadCompleted()) return;
    SendSyncNow(_isAsync, isForce);
  } catch (...) {
    isSendingSync = false;
    exchangeCarriesSave = false;
    auto error = std::current_exception();
    engine::Log::Error("Sync not sent: {}", Pallomir::Common::ExceptionText(error));
    Pallomir::Common::Log::Throw(error);
  }
}

void Sync::SendSyncNow(bool _isAsync, bool isForce) {
  activeDate = Now();
  isAsync = _isAsync;
  isSendingSync = true;
  exchangeCarriesSave = false;

  auto request = std::make_shared<SyncRequest>();
  request->UniqueId = user->UniqueId();
  request->UID = user->UID();

  if (isLogin) {
    request->Login = LoginData{};
    request->Login.OS = _loginData.OS;
    request->Login.Version = _loginData.Version;
  } else {
    request->SyncFlag.AddFlag(SyncFlag::Login);
    request->Login = _loginData;
    isLogin = true;
  }

  if (isForce) {
    request->SyncFlag.AddFlag(SyncFlag::Force);
    engine::Log::Info("force");
  } else if (user->UID() <= 0) {
    engine::Log::Info("create");
    request->SyncFlag.AddFlag(SyncFlag::Create);
  } else if (!isForceSync) {
    engine::Log::Info("isforce");
    request->SyncFlag.AddFlag(SyncFlag::Login);
    request->Login = _loginData;
  }

  if (isForceSync) {
    engine::Log::Info("saveforce");
    std::string text = OnSyncInGameData ? OnSyncInGameData() : std::string();
    user->InGame->ChangeSyncData(text, 5);
    user->AddGameSyncMessage(user->InGame->ToData());
    exchangeCarriesSave = true;
    saveWaiting = false;
  }

  auto& journal = *user->Sync;
  for (const auto& entry :
       journal.GetMessages(user->Info().LastSyncIndex, static_cast<int32_t>(journal.Count()))) {
    request->Messages.push_back(*entry);
  }
  request->LastSyncDateTime = user->Info().LastSyncDateTime;
  request->TableVersionTop = table->TopVersion();
  request->TableVersionTopCount = table->TopVersionCount();
  request->SyncTime = Now();

  webClient->Stub.OnSync = [this](std::shared_ptr<SyncNotify> reply) { OnSync(std::move(reply)); };
  webClient->Proxy.Sync(std::move(request));
  OnSyncStart.Invoke();
}

void Sync::OnSendBefore(const std::string& command) {
  if (!SendsJournalFirst(command) || !user || !user->Sync->Any()) return;
  SendSync(false, false);
}

void Sync::OnSync(std::shared_ptr<SyncNotify> reply) {
  notify = std::move(reply);
  if (notify && notify->AuthToken && !notify->AuthToken->empty() && webClient) {
    webClient->Auth(*notify->AuthToken);
  }
  CheckSyncFlag();
}

void Sync::CheckSyncFlag() {
  if (!isSendingSync || !notify) return;
  if (!notify->SyncFlag) notify->SyncFlag = std::make_shared<AppSync::Messages::SyncFlagValue>();

  std::exception_ptr failure;
  try {
    HandleFlags(*notify);
  } catch (...) {
    failure = std::current_exception();
  }
  std::optional<AppSync::LogicException> reported;
  auto report = [&reported](std::exception_ptr error) {
    Pallomir::Common::Log::Throw(error);
    // Made here so the host hears of it (OnLogicError) before the end steps run.
    reported.emplace(AppSync::ErrorType::CLIENT_LOGIC_EXCEPTION,
                     "Client Exception : " + Pallomir::Common::ExceptionText(error));
  };
  if (failure) report(failure);
  try {
    EndSteps();
  } catch (...) {
    if (!reported) report(std::current_exception());
  }
  if (reported) throw *reported;
}

void Sync::HandleFlags(SyncNotify& reply) {
  const auto& flags = *reply.SyncFlag;
  if (flags.IsFlag(SyncFlag::VersionUpdate)) {
    if (!reply.CheckUp || !reply.CheckUp->MinClientVersion) {
      throw std::runtime_error("VersionUpdate without a minimum client version");
    }
    OnVersionUpdate.Invoke(*reply.CheckUp->MinClientVersion);
    return;
  }
  if (flags.IsFlag(SyncFlag::CheckOut)) {
    if (!reply.CheckUp) throw std::runtime_error("CheckOut without check-up data");
    OnCheckOut.Invoke(*reply.CheckUp);
    return;
  }
  if (flags.IsFlag(SyncFlag::Chose)) {
    OnUserByServerOrClientChose.Invoke(reply);
    return;
  }
  if (flags.IsFlag(SyncFlag::SyncFail)) {
    user->SyncCompleted(reply.LastSyncIndex);
    OnSyncFailed.Invoke(reply.SyncFailMessages);
    OnSyncFailedPopup.Invoke();
    // A failure without a refused entry names nothing the host could report.
    if (reply.SyncFailMessages.empty()) throw std::runtime_error("SyncFail without entries");
    return;
  }
  if (flags.IsFlag(SyncFlag::Create)) {
    if (!reply.UserData) throw std::runtime_error("Create without the user record");
    auto& info = user->Info();
    info.UID = reply.UserData->UID;
    info.NickName = reply.UserData->NickName;
    info.Country = reply.UserData->Country;
  }
  if (flags.IsFlag(SyncFlag::Force)) UserByServerOrClientChose(reply, true);
  // A reply that carries an error code confirms nothing: the last sync time stays.
  if (reply.ErrorCode == 0 && user->SyncCompleted(reply.LastSyncIndex)) Save();
  for (const auto& gift : reply.Gifts) {
    if (gift.auto_recv) user->GiftReward(gift);
  }
  if (flags.IsFlag(SyncFlag::Create)) OnCreateCompleted.Invoke();
  if (reply.IsNextTablePatch) OnNextTablePatch.Invoke();
  if (flags.IsFlag(SyncFlag::Login)) {
    isLoginCompleted = true;
    OnLoginCompleted.Invoke();
    user->CheckResets();
  }
}

void Sync::EndSteps() {
  const bool carried = exchangeCarriesSave;
  const bool waiting = saveWaiting;
  std::exception_ptr hookFailure;
  // A save pressed while this exchange was in flight has not been sent: its notice waits
  // for the exchange that carries it.
  if (carried || !waiting) {
    try {
      OnSyncEnd.Invoke();
    } catch (...) {
      hookFailure = std::current_exception();
    }
  }
  isSendingSync = false;
  exchangeCarriesSave = false;
  notify.reset();
  if (waiting) {
    // Save mode stays on until the end of the exchange that carries the text.
    SendSync(isAsync, false);
  } else {
    if (isForceSync) {
      isForceSync = false;
      ManualSync(false, false);
    }
    isForceSync = false;
  }
  if (hookFailure) std::rethrow_exception(hookFailure);
}

void Sync::UserByServerOrClientChose(const SyncNotify& reply, bool isServer) {
  if (isServer) {
    if (!reply.AllData) throw std::runtime_error("Server data missing from the reply");
    user->SetAllData(*reply.AllData);
    user->Sync->Clear();
    user->Sync->LoadCompleted(user->Info().LastSyncIndex);
    user->CheckInit();
    Save();
  }
  SendSync(isAsync, !isServer);
}

void Sync::Save() {
  if (!user) return;
  engine::Log::Info("save");
  store->Save(*user);
}

void Sync::Load() {
  if (!user) return;
  store->Load(*user);
  engine::Log::Debug("Load:{}", CustomJson::SerializeObject(user->Info()));
}

void Sync::ClearLocalFile() {
  BaseDataTable::ClearJsonFile(dataDirectory);
}

void Sync::ChangeNick(std::string nickName) {
  _loginData.NickName = std::move(nickName);
}

bool Sync::IsLoading(const std::string& command) const {
  return !(command == "Sync" && isAsync);
}

void Sync::Dispose() {
  if (isDisposed) return;
  isDisposed = true;
  if (webClient) {
    webClient->Dispose();
    webClient.reset();
    ++clientGeneration;
  }
  OnLogout.Invoke();
  if (lateInvokerForceSync) lateInvokerForceSync->Cancel();
  tableCompleted.Reset();
}

void Sync::OnDestroy() {
  Dispose();
}

void Sync::OnApplicationQuit() {
  Dispose();
}

std::optional<engine::DateTime> Sync::LastSyncDateTime() const {
  if (!user || user->Info().LastSyncDateTime == engine::DateTime()) return std::nullopt;
  return user->Info().LastSyncDateTime;
}

std::optional<std::string> Sync::InGameData() const {
  if (!user) return std::nullopt;
  std::string text = user->InGame->ToData();
  if (text.empty()) return std::nullopt;
  return text;
}

}  // namespace App
