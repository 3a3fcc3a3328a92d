#pragma once

#include <cstddef>

namespace server {

// A connection is a descriptor, and the usual soft limit of 1,024 open files is
// below what a server is meant to hold. Raises this process's soft limit toward
// `wanted`, never past its hard limit, and returns the soft limit in force after.
class OpenFileLimit {
 public:
  static size_t Raise(size_t wanted);
};

}  // namespace server
