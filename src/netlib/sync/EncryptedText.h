#pragma once

#include <string>
#include <string_view>

#include "engine/DataDirectory.h"

namespace AppSync {

// The library's local files: the Base64 text of its AES cipher over the UTF-8 text,
// written by atomic replacement so a crash never leaves half a file.
class EncryptedText {
 public:
  // The cipher has no form for an empty text; an empty file reads back as one.
  static void Write(const engine::DataDirectory& root, std::string_view relative,
                    std::string_view text);
  // "" when the file is missing or empty; throws when it cannot be read or decrypted.
  static std::string Read(const engine::DataDirectory& root, std::string_view relative);
};

}  // namespace AppSync
