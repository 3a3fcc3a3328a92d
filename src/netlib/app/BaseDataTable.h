#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Event.h"
#include "netlib/app/Messages/TableVersionMessages.h"
#include "netlib/app/TableRows.h"
#include "netlib/common/Log.h"

namespace App {

// The configuration-table cache without its tables: the version bookkeeping, the
// download flow (version check, full list, batches) and the cache files in the app's
// data directory. A subclass parses the tables and sends the requests.
//
// The cache files are the "versions" file (every cached table's name, version and
// size) and one file per table holding its JSON rows exactly as received, each the
// library's encrypted text. A table is stored only once its rows have parsed, so a
// broken download never replaces the rows a player already has.
class BaseDataTable {
 public:
  // A batch ends with the table that takes its summed size past this many characters.
  static constexpr int64_t kBatchChars = 204800;
  static constexpr std::string_view kVersionFile = "versions";

  BaseDataTable() = default;
  virtual ~BaseDataTable() = default;
  BaseDataTable(const BaseDataTable&) = delete;
  BaseDataTable& operator=(const BaseDataTable&) = delete;

  bool LoadCompleted() const { return loadCompleted; }
  int64_t TopVersion() const { return topVersion; }
  int32_t TopVersionCount() const { return topVersionCount; }
  const std::vector<VersionTable>& ClientCacheTable() const { return clientCacheTable; }
  const std::string& DataDirectory() const { return dataDirectory; }

  // A version check was sent.
  engine::Event<const std::shared_ptr<TableVersionCheckSimpleRequest>&> OnPatchStart;
  // The tables were (re)parsed. Owners hold the subscription (engine::ScopedSubscription),
  // so a destroyed owner leaves no handler behind.
  engine::Event<> OnPatchCompleted;
  // A table could not be taken: its rows do not parse, its name is no file name, its
  // file cannot be read, or a batch reply left it out. Its previous rows stay.
  engine::Event<const std::string&> OnPatchFailed;
  // One downloaded table was stored.
  engine::Event<const TablePatchData&> OnPatchProcess;

  // File helpers over the app's data directory (engine::Services::GetData()); `dir` is
  // relative to it and is created when missing, `name` loses every ':' and must then be
  // a plain file name (std::invalid_argument otherwise).
  // "" when the file does not exist.
  static std::string LoadJsonFile(std::string_view dir, std::string_view name, bool isEncrypt);
  // Replaces the file atomically; true.
  static bool SaveJsonFile(std::string_view dir, std::string_view name, std::string_view data,
                           bool isEncrypt);
  // Deletes the directory with everything in it, when it exists.
  static void ClearJsonFile(std::string_view dir);
  // Deletes a directory tree, trying once more when the first attempt fails; the
  // second failure throws.
  static void DeleteDirectory(const std::filesystem::path& fullPath);
  // The table's file name: every ':' removed; throws std::invalid_argument when what
  // is left is empty or could reach another directory.
  static std::string FileNameOf(std::string_view tableName);
  static bool IsTableFileName(std::string_view tableName);

  // Reads the version file of `dir` (a missing one leaves the cache empty; an
  // unreadable one is logged and counts as empty, so every table is fetched again).
  bool Init(std::string dir);

  void SendVersionCheckSimple();
  void SendVersionCheckFull();

  // The replies of the table commands.
  void OnVersionCheckSimple(const TableVersionCheckSimpleNotify& notify);
  void OnVersionCheckFull(const TableVersionCheckFullNotify& notify);
  void OnVersionPatchCache(const TableVersionPatchNotify& notify);

 protected:
  // Takes one table's rows; false only for a name that names no table at all. Throws
  // when the rows do not parse, and then keeps the table's previous rows.
  virtual bool OnParse(const std::string& name, std::string_view json) = 0;
  virtual void OnLoadAllTableCompleted();
  virtual void proxySendVersionCheckSimple(
      std::shared_ptr<TableVersionCheckSimpleRequest> request) = 0;
  virtual void proxySendVersionCheckFull() = 0;
  virtual void proxySendVersionCache(std::shared_ptr<TableVersionPatchRequest> request) = 0;
  virtual void DebugLog(std::string_view format, const Pallomir::Common::LogArgs& args) = 0;

  template <class... A>
  void Debug(std::string_view format, A&&... args) {
    DebugLog(format, Pallomir::Common::Log::MakeArgs(std::forward<A>(args)...));
  }

 private:
  void RecountTopVersion();
  void SendBatch();
  // Parses and stores one table of a batch; false when it was refused.
  bool StoreTable(const VersionTable& table);
  void SaveVersions();
  void Complete();
  void Fail(const std::string& name, std::string_view why);

  int64_t topVersion = 0;
  int32_t topVersionCount = 0;
  int32_t patchPos = 0;
  bool loadCompleted = false;
  std::vector<VersionTable> downloadPatches;
  std::vector<VersionTable> clientCacheTable;
  std::string dataDirectory;
  // The batch waiting for its reply: downloadPatches[patchPos, batchEnd).
  int32_t batchEnd = 0;
  bool batchPending = false;
  // Tables parsed while they were stored in this download; the completion does not
  // parse them a second time.
  std::set<std::string> parsedInPatch;
};

}  // namespace App
