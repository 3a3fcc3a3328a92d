#pragma once

#include <functional>

#include "engine/DateTime.h"

namespace AppSync {

// Every "now" of the sync model comes from the owner's clock (the world clock in the
// game, a scripted one in tests, the wall clock on the server).
using UtcClock = std::function<engine::DateTime()>;

}  // namespace AppSync
