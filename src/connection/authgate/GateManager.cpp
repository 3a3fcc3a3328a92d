/*
 * Forwards the program's sign-in calls to the one gate held in _gate. InitializeAsync must install
 * a gate first; until then the queries return empty or false and the operations fail. SignInAsync
 * and LinkAsync go through coroutines that own a reference to the gate, while the other operations
 * check it and pass on the gate's own task. The Can... queries combine the current user with the
 * provider's connection state to tell which action applies.
 */
#include "connection/authgate/GateManager.h"

#include <stdexcept>
#include <utility>

#include "connection/authgate/ExceptionUtil.h"

namespace AuthGate {

std::shared_ptr<IGate> GateManager::_gate;

namespace {

// The gate is held for the whole flow, so a later InitializeAsync cannot pull it away
// from a sign-in that is still running.
engine::Task<UserInfo> SignInOn(std::shared_ptr<IGate> gate, std::string providerId) {
  // Thrown inside a coroutine, so the failure travels in the task and not out of the call.
  ExceptionUtil::ThrowIfNotInitialized(gate.get());
  co_return co_await gate->SignInAsync(std::move(providerId));
}

engine::Task<std::string> LinkOn(std::shared_ptr<IGate> gate, std::string providerId) {
  ExceptionUtil::ThrowIfNotInitialized(gate.get());
  co_return co_await gate->LinkAsync(std::move(providerId));
}

}  // namespace

engine::Task<UserInfo> GateManager::InitializeAsync(std::shared_ptr<IGate> gate) {
  if (!gate) throw std::invalid_argument("GateManager::InitializeAsync needs a gate");
  // Stored before initialisation starts, so the queries already reach the new gate while its task
  // is pending, and it stays installed if that task fails.
  _gate = std::move(gate);
  return _gate->InitializeAsync();
}

UserInfo GateManager::GetUser() {
  return _gate ? _gate->CurrentUser() : UserInfo::Invalid;
}

bool GateManager::IsSupportCredential(const std::string& providerId) {
  return _gate && _gate->IsSupportCredential(providerId);
}

bool GateManager::IsConnectedProvider(const std::string& providerId) {
  return _gate && _gate->IsConnectedProvider(providerId);
}

std::vector<std::string> GateManager::GetConnectedProviders() {
  if (!_gate) return {};
  return _gate->GetConnectedProviders();
}

engine::Task<UserInfo> GateManager::SignInAnonymousAsync() {
  // This function is no coroutine, so the check throws straight to the caller and also protects
  // the dereference below.
  ExceptionUtil::ThrowIfNotInitialized(_gate.get());
  return _gate->SignInAnonymous();
}

engine::Task<UserInfo> GateManager::SignInAsync(std::string providerId) {
  return SignInOn(_gate, std::move(providerId));
}

engine::Task<std::string> GateManager::LinkAsync(std::string providerId) {
  return LinkOn(_gate, std::move(providerId));
}

engine::Task<> GateManager::UnlinkAsync(std::string providerId) {
  ExceptionUtil::ThrowIfNotInitialized(_gate.get());
  return _gate->UnlinkAsync(std::move(providerId));
}

engine::Task<> GateManager::DeleteAsync() {
  ExceptionUtil::ThrowIfNotInitialized(_gate.get());
  return _gate->DeleteAsync();
}

bool GateManager::CanLink(const std::string& providerId) {
  // The null test must come first, as the rest dereferences the gate. For a signed-in user exactly
  // one of CanLink and CanSignOut holds: connected to google.com only, google.com can be signed
  // out and apple.com can be linked.
  return _gate && !IsBlank(_gate->CurrentUser().UserId) && !_gate->IsConnectedProvider(providerId);
}

bool GateManager::CanSignOut(const std::string& providerId) {
  return _gate && !IsBlank(_gate->CurrentUser().UserId) && _gate->IsConnectedProvider(providerId);
}

bool GateManager::CanSignIn(const std::string& providerId) {
  return _gate && IsBlank(_gate->CurrentUser().UserId) && !_gate->IsConnectedProvider(providerId);
}

void GateManager::ResetForTests() {
  _gate.reset();
}

}  // namespace AuthGate
