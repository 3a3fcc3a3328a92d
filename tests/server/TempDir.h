#pragma once

#include "engine/TempDir.h"

namespace harness {

// The server's tests use the same per-test directory as every other suite.
using engine::testing::TempDir;

}  // namespace harness
