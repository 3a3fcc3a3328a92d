#pragma once

#include <stdexcept>
#include <string>

namespace server {

// A storage failure the client cannot fix by changing its request.
class StorageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The request's time budget ran out while storage was busy or working.
class StorageTimeout : public StorageError {
 public:
  StorageTimeout() : StorageError("time budget exceeded") {}
};

}  // namespace server
