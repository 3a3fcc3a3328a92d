#include "netlib/app/NetClientBuilder.h"

#include <utility>

#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/Settings.h"
#include "netlib/app/Device.h"
#include "netlib/app/PassNickNameValidator.h"
#include "netlib/app/ServerEventLogHandler.h"
#include "netlib/app/StringChannelProvider.h"
#include "netlib/app/WebClient.h"
#include "netlib/client/HttpRequest.h"
#include "netlib/common/Guid.h"

namespace NetClient {

NetClientBuilder::NetClientBuilder(std::string host, std::string version, std::string uniqueId,
                                   ServerEnvironment env)
    : _host(std::move(host)),
      _version(std::move(version)),
      _uniqueId(std::move(uniqueId)),
      _env(std::move(env)) {}

NetClientBuilder& NetClientBuilder::UseServerEventHandler(
    std::shared_ptr<App::IServerEventHandler> handler) {
  _serverEventHandler = std::move(handler);
  return *this;
}

NetClientBuilder& NetClientBuilder::UseChatChannelProvider(
    std::shared_ptr<App::IChannelProvider> provider) {
  _channelProvider = std::move(provider);
  return *this;
}

NetClientBuilder& NetClientBuilder::UseNickNameValidator(
    std::shared_ptr<INickNameValidator> validator) {
  _nickNameValidator = std::move(validator);
  return *this;
}

NetClientBuilder& NetClientBuilder::SetDirectory(std::string dir) {
  _directory = std::move(dir);
  return *this;
}

NetClientBuilder& NetClientBuilder::UseIdToken(std::string idToken) {
  _idToken = std::move(idToken);
  return *this;
}

NetClientBuilder& NetClientBuilder::UseSyncParts(App::SyncParts parts) {
  _parts = std::move(parts);
  return *this;
}

NetClientBuilder NetClientBuilder::CreateDevGuest(std::string host, std::string version) {
  engine::Settings& settings = engine::Services::GetSettings();
  std::string uniqueId;
  if (settings.HasKey("unique_id")) {
    engine::Log::Info("load unique_id");
    uniqueId = settings.GetString("unique_id", "");
  } else {
    uniqueId = "quest_" + Pallomir::Common::Guid::NewGuid();
    engine::Log::Info("new unique_id: {}", uniqueId);
    settings.SetString("unique_id", uniqueId);
  }
  return NetClientBuilder(std::move(host), std::move(version), std::move(uniqueId),
                          ServerEnvironment::Dev());
}

std::string NetClientBuilder::Directory() const {
  if (_directory) return *_directory;
  return "./" + (_env.Key.empty() ? std::string("dev") : _env.Key) + "/datas/";
}

std::unique_ptr<Client> NetClientBuilder::Build() {
  App::Sync* sync = App::Sync::getInstance();

  const engine::Device& device = engine::Services::GetDevice();
  App::LoginData login;
  login.OS = App::Device::ToServerPlatformString(device.Platform());
  login.Version = _version;
  login.Device = device.Model();
  login.Region = device.SystemLanguage();
  login.NickName = "";
  login.IdToken = _idToken;

  std::shared_ptr<App::IServerEventHandler> handler = _serverEventHandler;
  if (!handler) handler = std::make_shared<ServerEventLogHandler>();
  std::shared_ptr<App::IChannelProvider> channel = _channelProvider;
  if (!channel) channel = std::make_shared<StringChannelProvider>(kDefaultChannel);

  sync->Init(Directory(), _uniqueId, std::move(login), std::move(handler), std::move(channel),
             std::move(_parts));
  sync->Client()->Setting(_host, false, _env.IsDebug,
                          Pallomir::Client::HttpRequest::kJsonContentType, kTimeOutMs);

  std::shared_ptr<INickNameValidator> validator = _nickNameValidator;
  if (!validator) validator = std::make_shared<PassNickNameValidator>();
  return std::make_unique<Client>(sync, std::move(validator));
}

}  // namespace NetClient
