/*
 * Brings a local cache of versioned tables up to date through an exchange of requests and replies,
 * then has the subclass parse them. Init must run first, since it sets the directory and loads the
 * version list that the checks compare against. A matching simple check goes straight to Complete;
 * otherwise the full list fills downloadPatches, and SendBatch and OnVersionPatchCache take turns
 * until patchPos reaches its end. Each downloaded table is parsed, written and recorded before the
 * next one, and Complete reads the remaining cached tables from disk.
 */
#include "netlib/app/BaseDataTable.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "engine/DataDirectory.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "netlib/common/CustomJson.h"
#include "netlib/common/Utf8.h"
#include "netlib/sync/EncryptedText.h"
#include "netlib/sync/SyncFileName.h"

namespace App {

namespace fs = std::filesystem;
using Pallomir::Common::CustomJson;

namespace {

// "a" and "a/" joined with "b" both give "a/b"; an empty dir gives just "b", without a leading
// slash that would make the path absolute.
std::string Join(std::string_view dir, std::string_view file) {
  if (dir.empty()) return std::string(file);
  std::string path(dir);
  if (path.back() != '/') path += '/';
  return path + std::string(file);
}

}  // namespace

namespace {

std::string WithoutColons(std::string_view tableName) {
  std::string name(tableName);
  std::erase(name, ':');
  return name;
}

}  // namespace

// Colons go first, so the check sees exactly the name that reaches the disk. "." is refused
// separately because it denotes the directory itself.
std::string BaseDataTable::FileNameOf(std::string_view tableName) {
  std::string name = WithoutColons(tableName);
  AppSync::SyncFileName::Check(name);
  if (name == ".") throw std::invalid_argument("Unsafe file name: \".\"");
  return name;
}

// Answers false where FileNameOf throws. FileNameOf still accepts the version file's name, because
// Init and SaveVersions reach that file through it.
bool BaseDataTable::IsTableFileName(std::string_view tableName) {
  const std::string name = WithoutColons(tableName);
  // A table stored as "versions" would overwrite the version file.
  return AppSync::SyncFileName::IsSafe(name) && name != "." && name != kVersionFile;
}

std::string BaseDataTable::LoadJsonFile(std::string_view dir, std::string_view name,
                                        bool isEncrypt) {
  const engine::DataDirectory& root = engine::Services::GetData();
  // The name is checked before the directory is created, so a refused name leaves nothing behind
  // on disk.
  const std::string path = Join(dir, FileNameOf(name));
  root.CreateDirectories(dir);
  if (isEncrypt) return AppSync::EncryptedText::Read(root, path);
  return root.ReadText(path).value_or("");
}

bool BaseDataTable::SaveJsonFile(std::string_view dir, std::string_view name, std::string_view data,
                                 bool isEncrypt) {
  const engine::DataDirectory& root = engine::Services::GetData();
  const std::string path = Join(dir, FileNameOf(name));
  root.CreateDirectories(dir);
  if (isEncrypt) {
    AppSync::EncryptedText::Write(root, path, data);
  } else {
    root.WriteText(path, data);
  }
  return true;
}

void BaseDataTable::ClearJsonFile(std::string_view dir) {
  const engine::DataDirectory& root = engine::Services::GetData();
  const fs::path path = root.Resolve(dir);
  if (path == root.Root()) throw std::runtime_error("Refusing to delete the data directory itself");
  if (fs::is_directory(path)) DeleteDirectory(path);
}

void BaseDataTable::DeleteDirectory(const fs::path& fullPath) {
  std::error_code first;
  // This overload reports an error instead of throwing; the retry uses the throwing one, so a
  // second failure reaches the caller.
  fs::remove_all(fullPath, first);
  if (!first) return;
  // A file another process briefly holds open is often gone a moment later.
  fs::remove_all(fullPath);
}

bool BaseDataTable::Init(std::string dir) {
  clientCacheTable.clear();
  dataDirectory = std::move(dir);
  std::string text;
  try {
    text = LoadJsonFile(dataDirectory, kVersionFile, true);
    if (text.empty()) return true;
    clientCacheTable = CustomJson::DeserializeObject<std::vector<VersionTable>>(text);
  } catch (const std::exception& e) {
    // Every table is on the server; an empty cache fetches them all again.
    engine::Log::Error("Table version file of {} unreadable ({}); fetching every table again",
                       dataDirectory, e.what());
    clientCacheTable.clear();
  }
  // After a failed read the list is empty, which gives top version -1 and count 0.
  RecountTopVersion();
  return true;
}

// Versions 3, 5, 5 give top 5 with count 2; a further 7 would restart the count at 1. It has to
// run again whenever the list has changed, before the next simple check compares these values.
void BaseDataTable::RecountTopVersion() {
  topVersionCount = 0;
  topVersion = -1;
  for (const auto& t : clientCacheTable) {
    if (t.version > topVersion) {
      topVersion = t.version;
      topVersionCount = 1;
    } else if (t.version == topVersion) {
      ++topVersionCount;
    }
  }
}

void BaseDataTable::SendVersionCheckSimple() {
  auto request = std::make_shared<TableVersionCheckSimpleRequest>();
  proxySendVersionCheckSimple(request);
  OnPatchStart.Invoke(request);
}

void BaseDataTable::SendVersionCheckFull() {
  proxySendVersionCheckFull();
}

void BaseDataTable::OnVersionCheckSimple(const TableVersionCheckSimpleNotify& notify) {
  Debug("TableVersionCheckSimple top {0} count {1}, cached top {2} count {3}", notify.top_version,
        notify.count, topVersion, topVersionCount);
  // The count tells apart lists that share a top version: two cached tables at 5 do not match
  // three on the server. Even on a match Complete has work to do, as the cached rows still need
  // parsing.
  if (notify.top_version == topVersion && notify.count == topVersionCount) {
    Complete();
  } else {
    SendVersionCheckFull();
  }
}

void BaseDataTable::OnVersionCheckFull(const TableVersionCheckFullNotify& notify) {
  // A new list abandons a download in progress; with batchPending cleared, a reply to the old
  // batch is ignored until another batch goes out.
  downloadPatches.clear();
  patchPos = 0;
  batchPending = false;
  for (const auto& server : notify.tables) {
    // A cached version above the server's also counts as current, so cached 7 against 6 is not
    // downloaded.
    const bool current = std::any_of(
        clientCacheTable.begin(), clientCacheTable.end(), [&](const VersionTable& cached) {
          return cached.name == server.name && cached.version >= server.version;
        });
    if (current) continue;
    if (!IsTableFileName(server.name)) {
      Fail(server.name, "not a file name");
      continue;
    }
    downloadPatches.push_back(server);
  }
  if (downloadPatches.empty()) {
    Complete();
  } else {
    SendBatch();
  }
}

void BaseDataTable::SendBatch() {
  auto request = std::make_shared<TableVersionPatchRequest>();
  int64_t sum = 0;
  int32_t end = patchPos;
  // The entry is added before the sum is tested, so a batch holds at least one table. Sizes
  // 150000, 60000 and 10 sum to 210000 at the second, past 204800, which leaves the third for the
  // next batch.
  while (end < static_cast<int32_t>(downloadPatches.size())) {
    const VersionTable& entry = downloadPatches[end++];
    request->table_names.push_back(entry.name);
    // Clamped, so no announced size can make the sum overflow.
    sum += std::clamp<int64_t>(entry.size, 0, kBatchChars + 1);
    if (sum > kBatchChars) break;
  }
  batchEnd = end;
  // Set before sending, so that a reply arriving during the call itself is accepted.
  batchPending = true;
  proxySendVersionCache(std::move(request));
}

void BaseDataTable::OnVersionPatchCache(const TableVersionPatchNotify& notify) {
  // A reply nobody waits for (a late duplicate) must not move the download on.
  if (!batchPending) return;
  batchPending = false;
  const int32_t first = patchPos;
  const auto maxPos = static_cast<int32_t>(downloadPatches.size());
  for (int32_t i = first; i < batchEnd; ++i) {
    const std::string& name = downloadPatches[i].name;
    const VersionTable* received = nullptr;
    // The last entry with the name wins, and tables that were not asked for are ignored.
    for (const auto& t : notify.tables) {
      if (t.name == name) received = &t;
    }
    if (received == nullptr) {
      Fail(name, "missing from the batch reply");
      continue;
    }
    if (!StoreTable(*received)) continue;
    // Progress counts over the whole download, not the batch: with patchPos 2 and five tables, the
    // first one reports 3 of 5.
    OnPatchProcess.Invoke(TablePatchData{name, i + 1, maxPos});
  }
  // The download moves on by the tables asked for, so a reply that leaves some out
  // cannot make the client ask for the same batch for ever.
  patchPos = batchEnd;
  if (patchPos >= maxPos) {
    Complete();
  } else {
    SendBatch();
  }
}

// The version is recorded only after parsing and writing succeed, so a table that fails keeps its
// old version and the next full check lists it again.
bool BaseDataTable::StoreTable(const VersionTable& table) {
  const std::string json = table.json_data.value_or("");
  if (!IsTableFileName(table.name)) {
    Fail(table.name, "not a file name");
    return false;
  }
  try {
    if (!OnParse(table.name, json)) {
      Fail(table.name, "no table name");
      return false;
    }
    SaveJsonFile(dataDirectory, table.name, json, true);
  } catch (const std::exception& e) {
    Fail(table.name, e.what());
    return false;
  }
  // Reached only after the write, so when writing fails Complete parses the previously cached file
  // again.
  parsedInPatch.insert(table.name);
  VersionTable* cached = nullptr;
  for (auto& t : clientCacheTable) {
    if (t.name == table.name) cached = &t;
  }
  if (cached != nullptr) {
    cached->version = table.version;
  } else {
    VersionTable entry;
    entry.name = table.name;
    entry.version = table.version;
    entry.size = Pallomir::Common::Utf8::Length(json);
    clientCacheTable.push_back(std::move(entry));
  }
  // Written after each table, so an interrupted download keeps the tables already finished.
  SaveVersions();
  return true;
}

void BaseDataTable::SaveVersions() {
  // The rows live in their own files, so the version list is written without them.
  for (auto& t : clientCacheTable) t.json_data = std::string();
  try {
    SaveJsonFile(dataDirectory, kVersionFile, CustomJson::SerializeObject(clientCacheTable), true);
  } catch (const std::exception& e) {
    // The stored tables stay as they are; the next check fetches them again.
    engine::Log::Error("Table version file of {} not written: {}", dataDirectory, e.what());
  }
}

void BaseDataTable::Complete() {
  for (const auto& entry : clientCacheTable) {
    // One table's failure is reported and the loop goes on to the others.
    if (parsedInPatch.contains(entry.name)) continue;
    try {
      if (!OnParse(entry.name, LoadJsonFile(dataDirectory, entry.name, true))) {
        Fail(entry.name, "no table name");
      }
    } catch (const std::exception& e) {
      Fail(entry.name, e.what());
    }
  }
  // Emptied so that the next completion reads these tables from disk unless they are downloaded
  // again.
  parsedInPatch.clear();
  RecountTopVersion();
  OnLoadAllTableCompleted();
  OnPatchCompleted.Invoke();
}

// The flag is set only here, so an override has to call this one for LoadCompleted() to turn true.
// It runs before OnPatchCompleted, whose handlers can then rely on the flag.
void BaseDataTable::OnLoadAllTableCompleted() {
  loadCompleted = true;
}

// The log gets a printable form of the name, while handlers receive it unchanged.
void BaseDataTable::Fail(const std::string& name, std::string_view why) {
  engine::Log::Error("Configuration table \"{}\" not taken: {}",
                     AppSync::SyncFileName::Printable(name), why);
  OnPatchFailed.Invoke(name);
}

}  // namespace App
