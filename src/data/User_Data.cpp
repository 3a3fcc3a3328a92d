/*
 * Stamps a newly constructed record with the current UTC time.
 */
#include "data/User_Data.h"

#include "data/SaveEnvironment.h"

namespace game {

User_Data::User_Data() : lastActiveTime(SaveEnvironment::UtcNow()) {}

}  // namespace game
