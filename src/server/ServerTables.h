#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "netlib/app/BaseTable.h"
#include "server/IStorage.h"

namespace server {

// The configuration tables as the server reads them: the client's own table types and
// parsing, filled from storage instead of a download, so the user rules run on the
// same rows on both sides.
class ServerTables : public App::BaseTable {
 public:
  // Every stored table; one that does not parse is logged and left empty. Storage
  // failures throw (StorageError).
  static std::shared_ptr<ServerTables> Load(IStorage& storage, Deadline deadline);

  // Throws std::runtime_error naming the table when the rows would not parse as its
  // row type on a client (tables of other names are not checked).
  static void CheckRows(std::string_view name, std::string_view json);

 protected:
  // The server asks no one for tables.
  void proxySendVersionCheckSimple(std::shared_ptr<App::TableVersionCheckSimpleRequest>) override {}
  void proxySendVersionCheckFull() override {}
  void proxySendVersionCache(std::shared_ptr<App::TableVersionPatchRequest>) override {}
  void DebugLog(std::string_view format, const Pallomir::Common::LogArgs& args) override;
};

}  // namespace server
