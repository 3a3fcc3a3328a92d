#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "netlib/app/BaseTable.h"

namespace App {

class WebClient;

// The process-wide configuration tables, bound to the web client whose table replies
// they take and through which they ask.
class Table : public BaseTable {
 public:
  // Made on first use; lives for the whole process.
  static Table& Instance();

  // Tests make their own; the game uses Instance().
  Table() = default;

  // Remembers the client, reads the version file of `dir` and points the client's three
  // table replies at this object (replacing what was there). True.
  bool Init(WebClient* client, std::string dir);
  // Forgets the client when it is the bound one; later requests are only logged.
  void Unbind(const WebClient* client);
  WebClient* Client() const { return client; }

 protected:
  void proxySendVersionCheckSimple(
      std::shared_ptr<TableVersionCheckSimpleRequest> request) override;
  void proxySendVersionCheckFull() override;
  void proxySendVersionCache(std::shared_ptr<TableVersionPatchRequest> request) override;
  // Raises the web client's log event with the formatted text.
  void DebugLog(std::string_view format, const Pallomir::Common::LogArgs& args) override;

 private:
  WebClient* client = nullptr;
};

}  // namespace App
