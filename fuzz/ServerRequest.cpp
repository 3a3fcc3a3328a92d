// One request body as the game server takes it off the wire. The first byte picks the
// command (and whether the body is the plain debug JSON, so the fuzzer reaches the router
// without forging the cipher); the rest is the body. Handle turns every failure into a
// reply, so nothing may escape it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <unistd.h>

#include "server/GameServer.h"
#include "server/SqliteStorage.h"

namespace {

constexpr std::string_view kCommands[] = {
    "FindNickName",
    "CheckNickName",
    "TableVersionCheckSimple",
    "TableVersionCheckFull",
    "TableVersionPatchCache",
    "TableVersionPatch",
    "GetDateTime",
    "Sync",
    "GiftList",  // the last one is not served
};

// Owns the scratch database so a replay run leaves no folder behind.
struct Fixture {
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("orvessa-fuzz-server-" + std::to_string(::getpid()));
  std::unique_ptr<server::GameServer> game;

  Fixture() {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    server::ServerOptions options;
    // Keeps a single run small; the limit itself is what is checked.
    options.maxInflatedBytes = size_t{1} << 20;
    // Every login is taken, so a Sync reaches the accounts and the journal.
    options.loginVerifier =
        std::make_shared<server::LoginVerifier>(server::LoginVerifier::WithoutChecks());
    game = std::make_unique<server::GameServer>(
        options, std::make_shared<server::SqliteStorage>(dir / "game.db"));
  }
  ~Fixture() {
    game.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

const server::GameServer& Server() {
  static const Fixture fixture;
  return *fixture.game;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t pick = data[0];
  const std::string_view command = kCommands[pick % std::size(kCommands)];
  const bool debug = (pick & 0x80) != 0;
  const std::string_view body(reinterpret_cast<const char*>(data) + 1, size - 1);
  Server().Handle(command, body, debug);
  return 0;
}
