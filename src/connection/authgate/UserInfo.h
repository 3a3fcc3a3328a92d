#pragma once

#include <string>
#include <utility>

namespace AuthGate {

// True for an empty text or one of white space only; the library's "blank".
bool IsBlank(const std::string& text);

// The signed-in user as the gate reports it: a read-only value.
class UserInfo {
 public:
  UserInfo() = default;
  UserInfo(std::string userId, std::string email, bool isAnonymous)
      : UserId(std::move(userId)), Email(std::move(email)), IsAnonymous(isAnonymous) {}

  // Nobody signed in: every field empty.
  static const UserInfo Invalid;

  bool IsValid() const { return !IsBlank(UserId); }
  std::string ToString() const { return UserId + ", " + Email; }

  bool operator==(const UserInfo&) const = default;

  // Blank when nobody is signed in.
  std::string UserId;
  // May be empty.
  std::string Email;
  bool IsAnonymous = false;
};

}  // namespace AuthGate
