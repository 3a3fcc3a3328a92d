/*
 * Reduces a service user to the gate's UserInfo, keeping only the id, email and anonymous flag.
 */
#pragma once

#include "connection/authgate/Firebase/AuthClient.h"
#include "connection/authgate/UserInfo.h"

namespace AuthGate::Firebase {

class UserInfoExtensions {
 public:
  static UserInfo ToUserInfo(const AuthUser& user) {
    return UserInfo(user.UserId, user.Email, user.IsAnonymous);
  }
};

}  // namespace AuthGate::Firebase
