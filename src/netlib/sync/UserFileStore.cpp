#include "netlib/sync/UserFileStore.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/Log.h"
#include "netlib/common/CustomJson.h"
#include "netlib/sync/EncryptedText.h"
#include "netlib/sync/SyncFileName.h"

namespace AppSync {

namespace fs = std::filesystem;
using Pallomir::Common::CustomJson;

UserFileStore::UserFileStore(const engine::DataDirectory& root, std::string directory,
                             UtcClock clock)
    : root_(root), directory_(std::move(directory)), clock_(std::move(clock)) {
  root_.Resolve(directory_);  // refuses a directory outside the root at once
}

std::string UserFileStore::FileName(std::string_view uniqueId, std::string_view suffix) {
  SyncFileName::Check(uniqueId);
  std::string name = std::string(uniqueId) + std::string(suffix);
  SyncFileName::Check(name);
  return name;
}

std::string UserFileStore::PathOf(const std::string& fileName) const {
  return directory_.empty() ? fileName : directory_ + "/" + fileName;
}

void UserFileStore::Attach(BaseUser& user) {
  user.OnSave = [this, &user](Controllers::IBaseController& c) { SaveController(user, c); };
  user.OnLoad = [this, &user](Controllers::IBaseController& c) { LoadController(user, c); };
}

void UserFileStore::Write(const std::string& fileName, std::string_view text) {
  EncryptedText::Write(root_, PathOf(fileName), text);
}

std::string UserFileStore::Read(const std::string& fileName) {
  return EncryptedText::Read(root_, PathOf(fileName));
}

void UserFileStore::Save(BaseUser& user) {
  Write(FileName(user.UniqueId(), "_user"), CustomJson::SerializeObject(user.Info()));
  user.Save();
}

void UserFileStore::SaveController(BaseUser& user, Controllers::IBaseController& controller) {
  Write(FileName(user.UniqueId(), "_" + controller.Name()), controller.Serialize());
}

std::vector<LocalFileProblem> UserFileStore::Load(BaseUser& user) {
  problems_.clear();
  const std::string uniqueId = user.UniqueId();
  const std::string userFile = FileName(uniqueId, "_user");
  Datas::UserData record(clock_());
  try {
    std::string text = Read(userFile);
    Datas::UserData parsed(clock_());
    CustomJson::PopulateObject(text.empty() ? std::string_view("{}") : std::string_view(text),
                               parsed);
    record = std::move(parsed);
  } catch (const std::exception& e) {
    SetAside(userFile, e.what());
  }
  record.UniqueId = uniqueId;
  user.Load(std::move(record));
  return std::move(problems_);
}

void UserFileStore::LoadController(BaseUser& user, Controllers::IBaseController& controller) {
  const std::string file = FileName(user.UniqueId(), "_" + controller.Name());
  try {
    controller.Deserialize(Read(file));
  } catch (const std::exception& e) {
    // The controller keeps its constructed content; the unreadable file is kept aside
    // so nothing is lost, and the next save writes a good one in its place.
    SetAside(file, e.what());
  }
}

void UserFileStore::SetAside(const std::string& fileName, const std::string& error) {
  LocalFileProblem problem{PathOf(fileName), error, ""};
  try {
    const fs::path from = root_.Resolve(PathOf(fileName));
    std::string base = fileName + ".corrupt-" + clock_().Format("yyyyMMddHHmmss");
    std::string aside = base;
    for (int n = 2; root_.Exists(PathOf(aside)); ++n) aside = base + "-" + std::to_string(n);
    fs::rename(from, root_.Resolve(PathOf(aside)));
    problem.setAsideAs = PathOf(aside);
  } catch (const std::exception& e) {
    problem.error += std::string("; not set aside: ") + e.what();
  }
  engine::Log::Error("Local sync file {} unreadable ({}); set aside as {}", problem.file,
                     problem.error, problem.setAsideAs.empty() ? "-" : problem.setAsideAs);
  problems_.push_back(std::move(problem));
}

}  // namespace AppSync
