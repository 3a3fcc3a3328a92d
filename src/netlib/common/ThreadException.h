#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace AppSync {

// Carries a worker-thread failure to the main thread, where it is reported.
class ThreadException : public std::runtime_error {
 public:
  explicit ThreadException(std::exception_ptr ex);
  explicit ThreadException(const std::string& msg);

  const std::exception_ptr& Detail() const { return detail_; }
  // "ThreadException : " followed by the wrapped failure's text.
  std::string ToString() const;

 private:
  std::exception_ptr detail_;
};

}  // namespace AppSync
