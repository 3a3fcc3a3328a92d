/*
 * Keeps texts as encrypted files under a data directory: Write encrypts before storing and Read
 * decrypts what it finds, with empty text bypassing the cipher in both directions.
 */
#include "netlib/sync/EncryptedText.h"

#include "netlib/common/AES.h"

namespace AppSync {

using Pallomir::Common::AES;

void EncryptedText::Write(const engine::DataDirectory& root, std::string_view relative,
                          std::string_view text) {
  root.WriteText(relative, text.empty() ? std::string() : AES::Encrypt(text));
}

std::string EncryptedText::Read(const engine::DataDirectory& root, std::string_view relative) {
  auto stored = root.ReadText(relative);
  if (!stored || stored->empty()) return "";
  return AES::Decrypt(*stored);
}

}  // namespace AppSync
