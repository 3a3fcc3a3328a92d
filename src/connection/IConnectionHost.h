#pragma once

#include <string>

namespace game {

// What the connection manager asks of the rest of the game: the stored login id, the
// gems of a new account, the spinner, the alerts and the options screen's refresh. The
// game's own host (GameConnectionHost) reaches the data manager, the stage and the
// message box; a test gives one that records.
class IConnectionHost {
 public:
  virtual ~IConnectionHost() = default;

  // The signed-in user id the save keeps; "" when nobody is signed in.
  virtual std::string GetUserId() = 0;
  virtual void SetUserLoginId(const std::string& userId) = 0;
  virtual void LogoutUserId() = 0;
  // A new account's welcome: the gems added, and flown to the HUD off the first stage.
  virtual void GrantNewAccountGems(int gems) = 0;
  virtual void SetThrobber(bool active) = 0;
  virtual void InternetConnectAlert() = 0;
  virtual void UpdateOptionUI() = 0;
  // The message box with the sign-in failure's reason, untranslated.
  virtual void ShowSignInFailed(const std::string& reason) = 0;
  // The new-version prompt, and the running version stamped into the save.
  virtual void OpenNewClientVersion() = 0;
};

// The game's host over DataManager, StageManager and the message box; each call does
// nothing where its receiver is not there (no stage open, no data manager).
class GameConnectionHost : public IConnectionHost {
 public:
  std::string GetUserId() override;
  void SetUserLoginId(const std::string& userId) override;
  void LogoutUserId() override;
  void GrantNewAccountGems(int gems) override;
  void SetThrobber(bool active) override;
  void InternetConnectAlert() override;
  void UpdateOptionUI() override;
  void ShowSignInFailed(const std::string& reason) override;
  void OpenNewClientVersion() override;
};

}  // namespace game
