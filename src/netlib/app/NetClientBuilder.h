#pragma once

#include <memory>
#include <optional>
#include <string>

#include "netlib/app/Client.h"
#include "netlib/app/IChannelProvider.h"
#include "netlib/app/INickNameValidator.h"
#include "netlib/app/IServerEventHandler.h"
#include "netlib/app/ServerEnvironment.h"
#include "netlib/app/Sync.h"

namespace NetClient {

// Builds the client of one account: initialises the sync component with the account's
// login data and sets its web client up for the server. Used once. Building again (a
// second builder) gives the sync component a new web client and disposes the old one.
class NetClientBuilder {
 public:
  // The channel a client without a channel provider chats in.
  static constexpr const char* kDefaultChannel = "korea";
  static constexpr int kTimeOutMs = 30000;

  NetClientBuilder(std::string host, std::string version, std::string uniqueId,
                   ServerEnvironment env);

  NetClientBuilder& UseServerEventHandler(std::shared_ptr<App::IServerEventHandler> handler);
  NetClientBuilder& UseChatChannelProvider(std::shared_ptr<App::IChannelProvider> provider);
  NetClientBuilder& UseNickNameValidator(std::shared_ptr<INickNameValidator> validator);
  // Ends with "/": the sync files and the table cache go to dir + "sync" and dir + "tables".
  NetClientBuilder& SetDirectory(std::string dir);
  // The identity service's token for the account, sent with the login; a server that checks
  // sign-ins takes no login without it.
  NetClientBuilder& UseIdToken(std::string idToken);
  // Replaces the HTTP exchange and the configuration tables (tests).
  NetClientBuilder& UseSyncParts(App::SyncParts parts);

  // A development-server builder for this device's guest account: the stored "unique_id",
  // or a new one stored there.
  static NetClientBuilder CreateDevGuest(std::string host, std::string version);

  std::unique_ptr<Client> Build();

  const std::string& UniqueId() const { return _uniqueId; }
  // The data directory Build gives the sync component.
  std::string Directory() const;

 private:
  std::string _host;
  std::string _version;
  std::string _uniqueId;
  ServerEnvironment _env;
  std::shared_ptr<App::IServerEventHandler> _serverEventHandler;
  std::shared_ptr<App::IChannelProvider> _channelProvider;
  std::shared_ptr<INickNameValidator> _nickNameValidator;
  std::optional<std::string> _directory;
  std::optional<std::string> _idToken;
  App::SyncParts _parts;
};

}  // namespace NetClient
