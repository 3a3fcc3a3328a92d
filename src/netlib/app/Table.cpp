#include "netlib/app/Table.h"

#include <utility>

#include "engine/Log.h"
#include "netlib/app/WebClient.h"

namespace App {

Table& Table::Instance() {
  // Created once, under the lock the language puts around a function's static.
  static Table instance;
  return instance;
}

bool Table::Init(WebClient* _client, std::string dir) {
  client = _client;
  BaseDataTable::Init(std::move(dir));
  if (client != nullptr) {
    client->Stub.OnTableVersionCheckFull = [this](std::shared_ptr<TableVersionCheckFullNotify> n) {
      if (n) OnVersionCheckFull(*n);
    };
    client->Stub.OnTableVersionCheckSimple =
        [this](std::shared_ptr<TableVersionCheckSimpleNotify> n) {
          if (n) OnVersionCheckSimple(*n);
        };
    client->Stub.OnTableVersionPatchCache = [this](std::shared_ptr<TableVersionPatchNotify> n) {
      if (n) OnVersionPatchCache(*n);
    };
  }
  return true;
}

void Table::Unbind(const WebClient* _client) {
  if (client == _client) client = nullptr;
}

void Table::proxySendVersionCheckSimple(std::shared_ptr<TableVersionCheckSimpleRequest> request) {
  if (client == nullptr) {
    engine::Log::Warning("TableVersionCheckSimple not sent: no web client");
    return;
  }
  client->Proxy.TableVersionCheckSimple(std::move(request));
}

void Table::proxySendVersionCheckFull() {
  if (client == nullptr) {
    engine::Log::Warning("TableVersionCheckFull not sent: no web client");
    return;
  }
  client->Proxy.TableVersionCheckFull(std::make_shared<Pallomir::Common::BaseRequest>());
}

void Table::proxySendVersionCache(std::shared_ptr<TableVersionPatchRequest> request) {
  if (client == nullptr) {
    engine::Log::Warning("TableVersionPatchCache not sent: no web client");
    return;
  }
  client->Proxy.TableVersionPatchCache(std::move(request));
}

void Table::DebugLog(std::string_view format, const Pallomir::Common::LogArgs& args) {
  if (client != nullptr) client->LogEvent.Invoke(Pallomir::Common::Log::Format(format, args));
}

}  // namespace App
