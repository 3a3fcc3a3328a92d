#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/Task.h"

namespace AuthGate::Firebase {

// One HTTP exchange with the identity service: a JSON POST to a path under the
// service's base URL, with an optional bearer token. Runs on the channel's worker.
class IServiceTransport {
 public:
  struct Answer {
    long status = 0;
    std::string body;
  };
  virtual ~IServiceTransport() = default;
  // Throws for a transport failure (no connection, time-out).
  virtual Answer Post(const std::string& path, const std::string& body,
                      const std::string& bearer) = 0;
};

// The service's own failures (a refused credential, a gone account, an unreachable
// service), with its stable code. These pass through the gate unchanged where the
// gate does not wrap them.
class AuthServiceException : public std::runtime_error {
 public:
  AuthServiceException(std::string code, const std::string& message, long status = 0)
      : std::runtime_error(message), Code(std::move(code)), Status(status) {}

  // "NETWORK_ERROR" when the service could not be reached or answered nonsense.
  std::string Code;
  long Status;
};

// The identity service over libcurl, at a base URL such as "http://127.0.0.1:16002".
class CurlServiceTransport : public IServiceTransport {
 public:
  static constexpr int kTimeOutMs = 10000;

  explicit CurlServiceTransport(std::string baseUrl);
  ~CurlServiceTransport() override;
  Answer Post(const std::string& path, const std::string& body, const std::string& bearer) override;

 private:
  class Exchange;
  std::string baseUrl_;
  std::unique_ptr<Exchange> exchange_;
};

// Calls to the identity service off the main thread: one worker posts them in order,
// and each answer resumes its task on the main thread in a later frame.
class ServiceChannel {
 public:
  explicit ServiceChannel(std::shared_ptr<IServiceTransport> transport);
  ~ServiceChannel();
  ServiceChannel(const ServiceChannel&) = delete;
  ServiceChannel& operator=(const ServiceChannel&) = delete;

  // The answer's JSON object; a refusal faults the task with AuthServiceException
  // carrying the service's code, a transport failure with code "NETWORK_ERROR".
  // Called on the main thread of a world.
  engine::Task<nlohmann::json> Call(std::string path, nlohmann::json body, std::string bearer = "");

 private:
  void Run();

  std::shared_ptr<IServiceTransport> transport_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace AuthGate::Firebase
