#pragma once

#include <stdexcept>
#include <string>

namespace NetClient {

// A connect that cannot complete: a reply that never came, one the client cannot use, or
// a sync component that went away meanwhile.
class ConnectException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace NetClient
