#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/DataDirectory.h"
#include "netlib/sync/BaseUser.h"
#include "netlib/sync/LocalFileProblem.h"
#include "netlib/sync/UtcClock.h"

namespace AppSync {

// The user model's local files in the sync data directory: UniqueId + "_user" (the
// record's JSON) and UniqueId + "_" + controller name (its Serialize() text), each the
// Base64 text of the library's AES cipher over the UTF-8 text. Writes replace a file
// atomically. A file that cannot be read is put aside under a ".corrupt-" name and
// reported; the rest of the user still loads.
class UserFileStore {
 public:
  // directory is relative to the data directory's root (for example "live/datas/sync").
  UserFileStore(const engine::DataDirectory& root, std::string directory, UtcClock clock);

  // Points the user's OnSave and OnLoad at this store, which must outlive their use.
  void Attach(BaseUser& user);

  // The user file, then every controller in list order.
  void Save(BaseUser& user);
  // The user file (missing or empty: a fresh record), then every controller. Returns
  // the files that were put aside; they are also written to the engine log.
  std::vector<LocalFileProblem> Load(BaseUser& user);

  // File name of one part of a user; throws std::invalid_argument for a unique id or
  // suffix that is not safe as a file name.
  static std::string FileName(std::string_view uniqueId, std::string_view suffix);

  const std::string& Directory() const { return directory_; }

 private:
  std::string PathOf(const std::string& fileName) const;
  void Write(const std::string& fileName, std::string_view text);
  // The plain text; "" when the file is missing or empty. Throws when it cannot be
  // read or decrypted.
  std::string Read(const std::string& fileName);
  void SaveController(BaseUser& user, Controllers::IBaseController& controller);
  void LoadController(BaseUser& user, Controllers::IBaseController& controller);
  void SetAside(const std::string& fileName, const std::string& error);

  const engine::DataDirectory& root_;
  std::string directory_;
  UtcClock clock_;
  std::vector<LocalFileProblem> problems_;
};

}  // namespace AppSync
