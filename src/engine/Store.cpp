#include "engine/Store.h"

namespace engine {

std::string_view InstallStatusName(InstallStatus status) {
  switch (status) {
    case InstallStatus::Unknown:
      return "Unknown";
    case InstallStatus::Pending:
      return "Pending";
    case InstallStatus::Downloading:
      return "Downloading";
    case InstallStatus::Downloaded:
      return "Downloaded";
    case InstallStatus::Installing:
      return "Installing";
    case InstallStatus::Installed:
      return "Installed";
    case InstallStatus::Failed:
      return "Failed";
    case InstallStatus::Canceled:
      return "Canceled";
  }
  return "Unknown";
}

}  // namespace engine
