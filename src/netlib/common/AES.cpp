#include "netlib/common/AES.h"

#include <openssl/evp.h>

#include <limits>
#include <memory>
#include <stdexcept>

#include "netlib/common/Base64.h"
#include "netlib/common/Utf8.h"

namespace Pallomir::Common {

namespace {

struct CtxFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using Ctx = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

void CheckArguments(std::string_view text, const char* textName, std::string_view key,
                    std::string_view iv) {
  if (text.empty()) throw std::invalid_argument(std::string(textName) + " is missing");
  if (key.empty()) throw std::invalid_argument("Key is missing");
  if (iv.empty()) throw std::invalid_argument("IV is missing");
}

const EVP_CIPHER* CipherFor(std::string_view key, std::string_view iv) {
  if (iv.size() != 16) throw std::invalid_argument("IV must be 16 bytes");
  switch (key.size()) {
    case 16:
      return EVP_aes_128_cbc();
    case 24:
      return EVP_aes_192_cbc();
    case 32:
      return EVP_aes_256_cbc();
    default:
      throw std::invalid_argument("Key must be 16, 24 or 32 bytes");
  }
}

const unsigned char* U(std::string_view s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

}  // namespace

std::string AES::EncryptString(std::string_view plainText, std::string_view key,
                               std::string_view iv) {
  CheckArguments(plainText, "plainText", key, iv);
  const EVP_CIPHER* cipher = CipherFor(key, iv);
  if (plainText.size() > static_cast<size_t>(std::numeric_limits<int>::max() - 16)) {
    throw std::invalid_argument("plainText is too long");
  }
  Ctx ctx(EVP_CIPHER_CTX_new());
  if (!ctx || EVP_EncryptInit_ex(ctx.get(), cipher, nullptr, U(key), U(iv)) != 1) {
    throw std::runtime_error("AES encryption could not start");
  }
  std::string out(plainText.size() / 16 * 16 + 16, '\0');
  int written = 0;
  int last = 0;
  auto* dst = reinterpret_cast<unsigned char*>(out.data());
  if (EVP_EncryptUpdate(ctx.get(), dst, &written, U(plainText),
                        static_cast<int>(plainText.size())) != 1 ||
      EVP_EncryptFinal_ex(ctx.get(), dst + written, &last) != 1) {
    throw std::runtime_error("AES encryption failed");
  }
  out.resize(static_cast<size_t>(written + last));
  return Base64::Encode(out);
}

std::string AES::DecryptString(std::string_view cipherText, std::string_view key,
                               std::string_view iv) {
  return Utf8::Sanitize(DecryptToBytes(cipherText, key, iv));
}

std::string AES::DecryptToBytes(std::string_view cipherText, std::string_view key,
                                std::string_view iv) {
  CheckArguments(cipherText, "cipherText", key, iv);
  const EVP_CIPHER* cipher = CipherFor(key, iv);
  std::string text(cipherText);
  for (char& c : text) {
    if (c == ' ') c = '+';
  }
  Bytes bytes;
  try {
    bytes = Base64::Decode(text);
  } catch (const std::invalid_argument&) {
    throw std::runtime_error("Cipher text is not valid Base64");
  }
  if (bytes.empty() || bytes.size() % 16 != 0 ||
      bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
    throw std::runtime_error("Cipher text length is not a whole number of blocks");
  }
  Ctx ctx(EVP_CIPHER_CTX_new());
  if (!ctx || EVP_DecryptInit_ex(ctx.get(), cipher, nullptr, U(key), U(iv)) != 1) {
    throw std::runtime_error("AES decryption could not start");
  }
  std::string plain(bytes.size(), '\0');
  int written = 0;
  int last = 0;
  auto* dst = reinterpret_cast<unsigned char*>(plain.data());
  if (EVP_DecryptUpdate(ctx.get(), dst, &written, bytes.data(), static_cast<int>(bytes.size())) !=
      1) {
    throw std::runtime_error("AES decryption failed");
  }
  if (EVP_DecryptFinal_ex(ctx.get(), dst + written, &last) != 1) {
    throw std::runtime_error("Padding is invalid");
  }
  plain.resize(static_cast<size_t>(written + last));
  return plain;
}

}  // namespace Pallomir::Common
