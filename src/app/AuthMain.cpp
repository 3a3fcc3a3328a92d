// The identity service executable: wiring and command-line flags only.
#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <filesystem>
#include <memory>

#include "auth/AccountStore.h"
#include "auth/IdentityServer.h"
#include "auth/IdentityService.h"
#include "engine/Log.h"
#include "server/SigningKey.h"
#include "server/StopSignals.h"

int main(int argc, char** argv) {
  CLI::App app{"Orvessa identity service: accounts and the sign-in tokens the game server checks"};
  app.set_version_flag("--version", std::string(ORVESSA_VERSION));
  server::HttpServer::Options http;
  http.port = 16002;
  auth::IdentityOptions identity;
  std::filesystem::path dataDir = "auth-data";
  app.add_option("--host", http.host, "Address to listen on")->capture_default_str();
  app.add_option("--port", http.port, "Port to listen on (0 picks a free one)")
      ->check(CLI::Range(0, 65535))
      ->capture_default_str();
  app.add_option("--data-dir", dataDir,
                 "Directory of the accounts database and the key pair (auth-public.pem is the "
                 "file the game server is given)")
      ->capture_default_str();
  app.add_option("--issuer", identity.issuer, "Issuer named in the tokens")->capture_default_str();
  app.add_option("--audience", identity.audience, "Audience named in the tokens")
      ->capture_default_str();
  app.add_option("--client-id", identity.clientId, "The game's web client id")
      ->capture_default_str();
  app.add_option("--token-lifetime", identity.tokenLifetimeSeconds, "Seconds a token is good for")
      ->check(CLI::Range(60, 86400))
      ->capture_default_str();
  CLI11_PARSE(app, argc, argv);

  try {
    std::filesystem::create_directories(dataDir);
    auto store = std::make_shared<auth::AccountStore>(dataDir / "orvessa-auth.db");
    auto key = server::SigningKey::LoadOrCreatePair(dataDir);
    auto service = std::make_shared<auth::IdentityService>(store, key, identity);

    server::StopSignals stopSignals;

    auth::IdentityServer server(service, http);
    int port = server.Start();
    fmt::print("orvessa-auth {} listening on {}:{} (public key {})\n", ORVESSA_VERSION, http.host,
               port, (dataDir / server::SigningKey::kPublicFile).string());
    std::fflush(stdout);
    engine::Log::Info("stopping on signal {}", stopSignals.Wait());
    server.Stop();
    return 0;
  } catch (const std::exception& e) {
    fmt::print(stderr, "orvessa-auth: {}\n", e.what());
    return 1;
  }
}
