#include "server/ServerTables.h"

#include <stdexcept>
#include <vector>

#include "engine/Log.h"

namespace server {

std::shared_ptr<ServerTables> ServerTables::Load(IStorage& storage, Deadline deadline) {
  auto tables = std::make_shared<ServerTables>();
  std::vector<std::string> names;
  for (const auto& t : storage.ListTables(deadline)) names.push_back(t.name);
  for (const auto& record : storage.GetTables(names, deadline)) {
    try {
      tables->OnParse(record.name, record.json);
    } catch (const std::exception& e) {
      engine::Log::Error("Configuration table {} unreadable: {}", record.name, e.what());
    }
  }
  tables->OnLoadAllTableCompleted();
  return tables;
}

void ServerTables::CheckRows(std::string_view name, std::string_view json) {
  ServerTables scratch;
  try {
    scratch.OnParse(std::string(name), json);
  } catch (const std::exception& e) {
    throw std::runtime_error("rows of " + std::string(name) + " do not read: " + e.what());
  }
}

void ServerTables::DebugLog(std::string_view format, const Pallomir::Common::LogArgs& args) {
  engine::Log::Debug("{}", Pallomir::Common::Log::Format(format, args));
}

}  // namespace server
