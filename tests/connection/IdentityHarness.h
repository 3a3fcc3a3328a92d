#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "../engine/ServicesScope.h"
#include "auth/AccountStore.h"
#include "auth/IdentityService.h"
#include "connection/authgate/Firebase/AuthClient.h"
#include "connection/authgate/Firebase/FirebaseGate.h"
#include "connection/authgate/Firebase/Google/GoogleProvider.h"
#include "connection/authgate/Firebase/Google/GoogleSignIn.h"
#include "engine/Task.h"
#include "engine/World.h"
#include "server/SigningKey.h"

namespace authgate_testing {

namespace F = AuthGate::Firebase;
namespace G = AuthGate::Firebase::Google;

// The identity service's handlers reached directly, without HTTP.
class InProcessTransport : public F::IServiceTransport {
 public:
  explicit InProcessTransport(std::shared_ptr<auth::IdentityService> service)
      : service_(std::move(service)) {}
  Answer Post(const std::string& path, const std::string& body,
              const std::string& bearer) override {
    auto answer = service_->Handle(path, body, bearer);
    return Answer{answer.status, answer.body};
  }

 private:
  std::shared_ptr<auth::IdentityService> service_;
};

// Picks whatever the test says, or cancels.
class ScriptedPicker : public G::IAccountPicker {
 public:
  std::optional<std::string> account;
  engine::Task<std::optional<std::string>> PickAccount() override { co_return account; }
};

// Runs frames until the task ends; the service answers on a worker thread.
template <class T>
void Finish(engine::World& world, const T& task) {
  for (int i = 0; i < 20000 && !task.IsDone(); ++i) {
    world.Tick();
    if (!task.IsDone()) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  ASSERT_TRUE(task.IsDone()) << "the identity service never answered";
}

// What a gate failure carried inside, or "" without one.
template <class E>
std::string InnerOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const E& e) {
    return e.InnerMessage();
  } catch (...) {
  }
  return "";
}

// A real identity service (its own database and key pair in a temporary directory) and
// a game client of it: the service client, the Google sign-in stand-in and the gate,
// with the game's data directory in another temporary directory.
class IdentityHarness {
 public:
  static constexpr const char* kClientId = "orvessa-local-client";

  IdentityHarness() {
    StartService();
    picker = std::make_shared<ScriptedPicker>();
    StartClient();
  }
  ~IdentityHarness() {
    G::GoogleSignIn::SetDefaultInstance(nullptr);
    F::AuthClient::SetDefaultInstance(nullptr);
  }

  // The service as it comes up again over the same files.
  void StartService() {
    auto store = std::make_shared<auth::AccountStore>(serviceDir.Path() / "accounts.db");
    key = server::SigningKey::LoadOrCreatePair(serviceDir.Path());
    service = std::make_shared<auth::IdentityService>(store, key, auth::IdentityOptions());
  }
  // How the client reaches the service: its handlers directly unless a test says otherwise.
  std::function<std::shared_ptr<F::IServiceTransport>()> transport = [this] {
    return std::make_shared<InProcessTransport>(service);
  };
  std::shared_ptr<F::IServiceTransport> Transport() { return transport(); }

  // The game as it starts again over the same data directory.
  void StartClient(F::LoginCredentialValidateMode mode = F::LoginCredentialValidateMode::Latest) {
    gate.reset();
    auth = std::make_shared<F::AuthClient>(Transport(),
                                           services.Dir().Path() / F::AuthClient::kSessionFile);
    google = std::make_shared<G::GoogleSignIn>(Transport(), picker);
    G::GoogleSignIn::SetDefaultInstance(google);
    F::FirebaseConfig config;
    config.CredentialValidationOnLogin = mode;
    config.AddCredentialProvider(std::make_shared<G::GoogleProvider>(kClientId));
    gate = std::make_shared<F::FirebaseGate>(auth, std::move(config));
  }

  template <class T>
  auto Await(T task) {
    Finish(world, task);
    return task;
  }

  AuthGate::UserInfo SignInWithGoogle(const std::string& account) {
    picker->account = account;
    return Await(gate->SignInAsync(G::GoogleProvider::Id)).Result();
  }

  engine::testing::ServicesScope services;
  engine::testing::TempDir serviceDir;
  engine::World world;
  server::SigningKey key = server::SigningKey::Generate();
  std::shared_ptr<auth::IdentityService> service;
  std::shared_ptr<ScriptedPicker> picker;
  std::shared_ptr<F::AuthClient> auth;
  std::shared_ptr<G::GoogleSignIn> google;
  std::shared_ptr<F::FirebaseGate> gate;
};

}  // namespace authgate_testing
