// The game, the identity service and the game server as three processes on loopback, the
// way a player's machine runs them: signing in, saving to the cloud and loading the save on
// a second install.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "netlib/common/AES.h"
#include "server/ChildProcess.h"
#include "server/ScratchDir.h"
#include "server/ServerProcess.h"

#if defined(ORVESSA_GAME_EXE) && defined(ORVESSA_AUTH_EXE) && defined(ORVESSA_SERVER_EXE)

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The save file of a data directory, decrypted, without the last active time (stamped
// anew by every quit).
json SaveOf(const fs::path& dataDir) {
  const std::string cipher = ReadText(dataDir / "GameData" / "InGame");
  if (cipher.empty()) return nullptr;
  json save = json::parse(Pallomir::Common::AES::Decrypt(cipher));
  save["user"].erase("LA");
  return save;
}

struct GameRun {
  int code = -1;
  std::string output;

  bool Says(const std::string& text) const { return output.find(text) != std::string::npos; }
  int Count(const std::string& text) const {
    int n = 0;
    for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1)) {
      ++n;
    }
    return n;
  }
};

class CloudProcess : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    try {
      auth_ =
          std::make_unique<harness::ServerProcess>(ORVESSA_AUTH_EXE, std::vector<std::string>{});
      server_ = std::make_unique<harness::ServerProcess>(
          ORVESSA_SERVER_EXE,
          std::vector<std::string>{"--auth-public-key",
                                   (auth_->DataDir() / "auth-public.pem").string()});
    } catch (const std::exception& e) {
      startFailure_ = std::string(
                          "cannot start the identity service and the game server on "
                          "loopback: ") +
                      e.what();
    }
  }
  static void TearDownTestSuite() {
    server_.reset();
    auth_.reset();
  }
  void SetUp() override {
    if (!startFailure_.empty()) FAIL() << startFailure_;
  }

  // The game executable on `dataDir`, headless, reaching both services, signing in as
  // `account`; stopped after a minute of real time.
  GameRun Game(const fs::path& dataDir, const std::string& account,
               const std::vector<std::string>& flags, std::map<std::string, std::string> env = {}) {
    env.emplace("ORVESSA_SERVER_URL",
                "http://127.0.0.1:" + std::to_string(server_->Port()) + "/api");
    env.emplace("ORVESSA_AUTH_URL", "http://127.0.0.1:" + std::to_string(auth_->Port()));
    env.emplace("ORVESSA_SIGNIN_ACCOUNT", account);
    std::vector<std::string> args{"/usr/bin/env"};
    for (const auto& [key, value] : env) args.push_back(key + "=" + value);
    // Past the tutorial, whose steps keep the options button hidden.
    args.insert(args.end(),
                {ORVESSA_GAME_EXE, "--headless", "--start-save", "--data-dir", dataDir.string()});
    args.insert(args.end(), flags.begin(), flags.end());
    const fs::path log = scratch_.Path() / "game.log";
    pid_t pid = harness::SpawnLogged(args, log, SIGKILL);
    GameRun run;
    int status = 0;
    for (int i = 0; i < 6000; ++i) {
      if (::waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (pid > 0) harness::StopChild(pid, SIGKILL);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.output = ReadText(log);
    return run;
  }
  fs::path Dir(const std::string& name) {
    fs::path dir = scratch_.Path() / name;
    fs::create_directories(dir);
    return dir;
  }
  // The id and gems of the run's line "signed in as ID with N gems"; "" and -1 without one.
  static std::pair<std::string, int> SignInLine(const GameRun& run) {
    const std::string head = "signed in as ";
    const size_t at = run.output.find(head);
    if (at == std::string::npos) return {"", -1};
    std::istringstream line(run.output.substr(at + head.size()));
    std::string id, with;
    int gems = -1;
    line >> id >> with >> gems;
    return {id, gems};
  }
  static std::string SignedInAs(const GameRun& run) { return SignInLine(run).first; }
  static int GemsAtSignIn(const GameRun& run) { return SignInLine(run).second; }

  harness::ScratchDir scratch_{"cloud-process"};
  static inline std::unique_ptr<harness::ServerProcess> auth_;
  static inline std::unique_ptr<harness::ServerProcess> server_;
  static inline std::string startFailure_;
};

TEST_F(CloudProcess, ASaveMadeOnOneInstallIsLoadedOnAnotherAndTheWelcomeGemsComeOnce) {
  const fs::path a = Dir("a");
  GameRun first = Game(a, "mia", {"--sign-in", "--minutes", "1", "--cloud-save"});
  ASSERT_EQ(first.code, 0) << first.output;
  const std::string uid = SignedInAs(first);
  ASSERT_FALSE(uid.empty()) << first.output;
  // The start save holds no gems: a new account's are the 5 of the welcome.
  EXPECT_EQ(GemsAtSignIn(first), 5);
  EXPECT_TRUE(first.Says("served")) << "the player did not play:\n" << first.output;
  EXPECT_TRUE(first.Says("cloud save sent")) << first.output;

  const fs::path b = Dir("b");
  GameRun second = Game(b, "mia", {"--sign-in", "--cloud-load"});
  ASSERT_EQ(second.code, 0) << second.output;
  EXPECT_EQ(SignedInAs(second), uid);
  // A known account earns nothing more.
  EXPECT_EQ(GemsAtSignIn(second), 0);
  EXPECT_TRUE(second.Says("cloud save loaded")) << second.output;
  const json saved = SaveOf(a);
  ASSERT_FALSE(saved.is_null());
  EXPECT_EQ(SaveOf(b), saved);

  // The first install starts again: the stored sign-in connects by itself, and no second
  // welcome is paid.
  GameRun again = Game(a, "mia", {"--sign-in"});
  ASSERT_EQ(again.code, 0) << again.output;
  EXPECT_TRUE(again.Says("signed in already")) << again.output;
  EXPECT_EQ(SaveOf(a)["user"]["CG"], saved["user"]["CG"]);
}

TEST_F(CloudProcess, WithoutNetworkTheGamePlaysOfflineAndSaysSoOnce) {
  const fs::path dir = Dir("offline");
  GameRun run = Game(dir, "olga", {"--sign-in", "--minutes", "1"}, {{"ORVESSA_OFFLINE", "1"}});
  EXPECT_EQ(run.Count("No network: playing offline"), 1) << run.output;
  EXPECT_TRUE(run.Says("playing \"Stage_1_1\"")) << run.output;
  // The sign-in asks for a network and connects nothing.
  EXPECT_EQ(run.code, 2) << run.output;
  EXPECT_TRUE(SignedInAs(run).empty());
}

TEST_F(CloudProcess, ATamperedSignInNeverLoadsOrOverwritesAnotherAccountsSave) {
  const fs::path victim = Dir("victim");
  GameRun saved = Game(victim, "vera", {"--sign-in", "--minutes", "1", "--cloud-save"});
  ASSERT_EQ(saved.code, 0) << saved.output;
  const std::string victimUid = SignedInAs(saved);
  ASSERT_FALSE(victimUid.empty());

  const fs::path thief = Dir("thief");
  GameRun own = Game(thief, "tom", {"--sign-in"});
  ASSERT_EQ(own.code, 0) << own.output;
  const json before = SaveOf(thief);

  // The thief's stored session made to name the victim's account: the game starts signed
  // in as the victim, and the server refuses the thief's token for that account.
  const fs::path session = thief / "authgate" / "session.json";
  const json honest = json::parse(ReadText(session));
  auto tamper = [&] {
    json forged = honest;
    forged["user"]["uid"] = victimUid;
    std::ofstream(session, std::ios::trunc) << forged.dump();
  };
  tamper();
  GameRun load = Game(thief, "tom", {"--cloud-load"});
  EXPECT_NE(load.code, 0) << load.output;
  EXPECT_TRUE(load.Says("TOKEN_EXPIRED")) << load.output;
  EXPECT_FALSE(load.Says("cloud save loaded")) << load.output;
  EXPECT_EQ(SaveOf(thief), before);
  tamper();
  GameRun save = Game(thief, "tom", {"--cloud-save"});
  EXPECT_NE(save.code, 0) << save.output;
  EXPECT_FALSE(save.Says("cloud save sent")) << save.output;

  // The victim's copy is what the victim saved.
  const fs::path check = Dir("check");
  GameRun fetch = Game(check, "vera", {"--sign-in", "--cloud-load"});
  ASSERT_EQ(fetch.code, 0) << fetch.output;
  EXPECT_EQ(SaveOf(check), SaveOf(victim));
}

}  // namespace

#endif
