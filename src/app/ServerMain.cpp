// The game server executable: wiring and command-line flags only.
#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/Log.h"
#include "netlib/app/Version.h"
#include "server/GameServer.h"
#include "server/LoginVerifier.h"
#include "server/OpenFileLimit.h"
#include "server/StopSignals.h"
#include "server/StorageFactory.h"
#include "server/TableImport.h"

namespace {

// Gives nullopt when the text does not match the format exactly. The text names no zone, so the
// parsed value is marked as Utc here.
std::optional<engine::DateTime> ParseUtc(const std::string& text) {
  auto time = engine::DateTime::TryParseExact(text, "yyyy-MM-dd HH:mm:ss");
  if (time) *time = engine::DateTime::SpecifyKind(*time, engine::DateTimeKind::Utc);
  return time;
}

// Validator for CLI11, which takes an empty string as acceptance and other text as the error to
// show. It parses with the same function that main uses later, so a value that passes here parses
// there too.
std::string UtcTime(const std::string& text) {
  return ParseUtc(text) ? std::string() : "not a time of the form yyyy-MM-dd HH:mm:ss";
}

}  // namespace

// Parses the flags, then does one of three jobs: leaves a gift, imports a table, or serves until a
// stop signal. Both subcommands work on the storage the server would open with the same --db and
// --data-dir, and return before anything is asked about sign-in tokens.
int main(int argc, char** argv) {
  CLI::App app{"Orvessa game server"};
  app.set_version_flag("--version", std::string(ORVESSA_VERSION));
  // The defaults shown in the help come from this object. Options are bound to its fields by
  // reference and capture_default_str reads the value at registration, so a default has to be in
  // place before its add_option call.
  server::ServerOptions options;
  std::filesystem::path dataDir = "server-data";
  std::string db;
  app.add_option("--host", options.host, "Address to listen on")->capture_default_str();
  app.add_option("--port", options.port, "Port to listen on (0 picks a free one)")
      ->check(CLI::Range(0, 65535))
      ->capture_default_str();
  app.add_option("--data-dir", dataDir, "Directory of the server's files")->capture_default_str();
  app.add_option("--db", db,
                 "SQLite database file, as given (default: orvessa-server.db in --data-dir), "
                 "or a postgresql://USER@HOST/DBNAME URI of a database several servers share");

  // The timeouts are parsed as plain millisecond counts and turned back into durations after
  // parsing. They start from the defaults in options, so leaving a flag out keeps its default.
  int64_t requestTimeoutMs = options.requestTimeout.count();
  int64_t idleTimeoutMs = options.keepAliveTimeout.count();
  app.add_option("--workers", options.threads, "Threads that answer requests")
      ->check(CLI::Range(1, 1024))
      ->capture_default_str();
  app.add_option("--io-threads", options.ioThreads, "Threads that read and write connections")
      ->check(CLI::Range(1, 256))
      ->capture_default_str();
  app.add_option("--max-connections", options.maxConnections,
                 "Connections held at once; past it the one idle longest is closed")
      ->check(CLI::Range(1, 1000000))
      ->capture_default_str();
  app.add_option("--request-timeout-ms", requestTimeoutMs,
                 "Time a request's head and body may take to arrive")
      ->check(CLI::Range(100, 600000))
      ->capture_default_str();
  app.add_option("--idle-timeout-ms", idleTimeoutMs,
                 "Time a kept-alive connection may wait for its next request")
      ->check(CLI::Range(100, 600000))
      ->capture_default_str();
  std::filesystem::path authPublicKey;
  bool skipTokenCheck = false;
  // These rules are used just when a public key file is given; with --dev-skip-token-check the
  // issuer and audience flags have no effect.
  server::TokenRules tokenRules{std::string(server::TokenDefaults::kIssuer),
                                std::string(server::TokenDefaults::kAudience)};
  app.add_option("--auth-public-key", authPublicKey,
                 "The identity service's public key (auth-public.pem in its data directory); "
                 "a login is accepted only with a token it signed for that account")
      ->check(CLI::ExistingFile);
  app.add_option("--auth-issuer", tokenRules.issuer, "Issuer the sign-in tokens must name")
      ->capture_default_str();
  app.add_option("--auth-audience", tokenRules.audience, "Audience the sign-in tokens must name")
      ->capture_default_str();
  app.add_flag("--dev-skip-token-check", skipTokenCheck,
               "Development run only: accept every login without checking its sign-in token");

  app.add_option("--min-client-version", options.minClientVersion,
                 "Lowest client version (e.g. 1.4.2) a Sync is accepted from; older clients "
                 "are asked to update")
      ->check([](const std::string& text) {
        // An empty string tells CLI11 that the version is accepted. For example 1.4.2 has three
        // parts and passes, while a bare 1 is refused while the flags are parsed.
        return App::Version::TryParse(text) ? std::string() : "not a version of 2 to 4 parts";
      });
  // Kept as text while parsing, because an empty string is how the code after the parse tells that
  // a bound was not given.
  std::string maintenanceStart, maintenanceEnd;
  app.add_option("--maintenance-text", options.maintenance.content,
                 "Text of a maintenance window; while it is open a Sync is answered with it");
  app.add_option("--maintenance-os", options.maintenance.os,
                 "Platform the window is for (android, ios); every platform when not given");
  app.add_option("--maintenance-start", maintenanceStart,
                 "UTC start of the window, yyyy-MM-dd HH:mm:ss; open now when not given")
      ->check(UtcTime);
  app.add_option("--maintenance-end", maintenanceEnd,
                 "UTC end of the window, yyyy-MM-dd HH:mm:ss; open-ended when not given")
      ->check(UtcTime);

  auto* import = app.add_subcommand("import-table", "Store a configuration table from a JSON file");
  std::string tableName;
  std::filesystem::path tableFile;
  import->add_option("name", tableName, "Table name, e.g. BT_CONFIG")->required();
  import->add_option("file", tableFile, "JSON file holding the table's rows (an array)")
      ->required()
      ->check(CLI::ExistingFile);
  import->fallthrough();

  // Needs three positional values in this order: account, asset and count. The asset, count and
  // --auto flag are written straight into giftRecord; the times are filled in once the command
  // runs.
  auto* gift = app.add_subcommand("gift", "Leave a gift of an asset for an account");
  std::string giftAccount;
  server::GiftRecord giftRecord;
  // Zero means that no --days was given, since the check on the option accepts nothing below 1.
  int giftDays = 0;
  gift->add_option("account", giftAccount, "The account's unique id")->required();
  gift->add_option("asset", giftRecord.rewardId, "Asset id the gift adds to")->required();
  gift->add_option("count", giftRecord.rewardCount, "How many")
      ->required()
      ->check(CLI::Range(1, 1000000000));
  gift->add_flag("--auto", giftRecord.autoReceive, "Received without asking at the next sync");
  gift->add_option("--days", giftDays, "Days until the gift expires; never when not given")
      ->check(CLI::Range(1, 3650));
  // Lets options of the main command stand after the subcommand's name, so "gift ID ASSET 5 --db
  // FILE" finds --db in the parent.
  gift->fallthrough();

  // The macro returns from main by itself for --help, --version and parse errors, so the code
  // below runs with checked values only.
  CLI11_PARSE(app, argc, argv);
  options.requestTimeout = std::chrono::milliseconds(requestTimeoutMs);
  options.keepAliveTimeout = std::chrono::milliseconds(idleTimeoutMs);
  // The text alone switches the window on: a platform, start or end given without
  // --maintenance-text leaves maintenance inactive.
  options.maintenance.active = !options.maintenance.content.empty();
  // The dereference relies on the UtcTime check having accepted the same text during parsing. An
  // option left out stays empty and keeps the bound unset.
  if (!maintenanceStart.empty()) options.maintenance.start = *ParseUtc(maintenanceStart);
  if (!maintenanceEnd.empty()) options.maintenance.end = *ParseUtc(maintenanceEnd);

  try {
    // Comes before the storage is opened because the default database file lies in this directory.
    // A directory that already exists is no error.
    std::filesystem::create_directories(dataDir);
    auto opened = server::StorageFactory::Open(db, dataDir);
    // A reference into opened, which therefore has to live as long as the storage is used; its
    // description is printed once the server listens.
    auto& storage = opened.storage;

    // A subcommand converts to true when it was named on the command line. With neither named,
    // control falls through to serving.
    if (*gift) {
      giftRecord.createTime = engine::DateTime::FromSystemClockUtc();
      // The expiry counts from the creation time set one line above, so --days 7 ends exactly
      // seven days after it. Without --days the field is left as it was, which means no expiry.
      if (giftDays > 0) giftRecord.expiryTime = giftRecord.createTime.AddDays(giftDays);
      auto stored = storage->AddGift(giftAccount, giftRecord);
      fmt::print("gift {} left for {}\n", stored.giftId, giftAccount);
      return 0;
    }

    if (*import) {
      auto record = server::TableImport::ImportFile(*storage, tableName, tableFile);
      fmt::print("{} stored at version {} ({} characters)\n", record.name, record.version,
                 record.size);
      return 0;
    }

    // Set up before the server starts, so that it is in place by the time there are connections to
    // close.
    server::StopSignals stopSignals;

    // Room for every connection, the database and a margin.
    size_t files = server::OpenFileLimit::Raise(options.maxConnections + 256);
    // The request above asks for 256 files beyond the connections, but the warning waits until
    // fewer than 64 are left over. With 1000 connections it asks for 1256 and warns below 1064.
    // The server starts either way.
    if (files < options.maxConnections + 64) {
      engine::Log::Warning("only {} open files allowed: fewer connections than --max-connections",
                           files);
    }
    // Thrown inside the try block, so a wrong combination of flags ends as one line on stderr and
    // exit status 1, before a port is opened.
    if (skipTokenCheck && !authPublicKey.empty()) {
      throw std::runtime_error("--dev-skip-token-check and --auth-public-key exclude each other");
    }
    if (skipTokenCheck) {
      options.loginVerifier =
          std::make_shared<server::LoginVerifier>(server::LoginVerifier::WithoutChecks());
      // Logged at error level so that it still stands out where lower levels are filtered.
      engine::Log::Error(
          "DEVELOPMENT RUN: sign-in tokens are NOT checked; anyone who knows an account's "
          "unique id can act as that account");
    } else if (!authPublicKey.empty()) {
      options.loginVerifier = std::make_shared<server::LoginVerifier>(
          server::LoginVerifier::FromPublicKeyFile(authPublicKey, tokenRules));
    } else {
      // Neither flag given is a refusal to start, so token checks are switched off by an explicit
      // flag and not by forgetting the key.
      throw std::runtime_error(
          "logins are checked against the identity service's key: give --auth-public-key FILE "
          "(auth-public.pem in orvessa-auth's data directory), or --dev-skip-token-check for a "
          "development run");
    }

    server::GameServer gameServer(options, storage);
    // The returned port is the one printed, because --port 0 leaves the choice to the system and
    // options.port would still say 0.
    int port = gameServer.Start();
    fmt::print("orvessa-server {} listening on {}:{} (database {})\n", ORVESSA_VERSION,
               options.host, port, opened.description);
    // Output to a pipe or file is buffered in blocks, so without the flush a script waiting for
    // this line would not see it while the server runs.
    std::fflush(stdout);
    // The main thread blocks in Wait until a signal arrives; the log line is written after that,
    // and then the server is stopped.
    engine::Log::Info("stopping on signal {}", stopSignals.Wait());
    gameServer.Stop();
    return 0;
  } catch (const std::exception& e) {
    // Failures of the subcommands and of the start all end here, with the reason on stderr and
    // status 1.
    fmt::print(stderr, "orvessa-server: {}\n", e.what());
    return 1;
  }
}
