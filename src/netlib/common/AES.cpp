/*
 * Turns text into Base64-carried AES-CBC cipher text and back through OpenSSL's EVP interface.
 * Both directions take the same path: check the arguments, pick the cipher by key length, take the
 * calling thread's context, then run init, update and final. Fetched ciphers are shared between
 * threads, while the context belongs to one thread, so the steps of two threads never mix. A bad
 * argument surfaces as std::invalid_argument, a failure of the cipher data or of the library as
 * std::runtime_error.
 */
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

struct CipherFree {
  void operator()(EVP_CIPHER* cipher) const { EVP_CIPHER_free(cipher); }
};
using Cipher = std::unique_ptr<EVP_CIPHER, CipherFree>;

void CheckArguments(std::string_view text, const char* textName, std::string_view key,
                    std::string_view iv) {
  if (text.empty()) throw std::invalid_argument(std::string(textName) + " is missing");
  if (key.empty()) throw std::invalid_argument("Key is missing");
  if (iv.empty()) throw std::invalid_argument("IV is missing");
}

// Fetched once: looking a cipher up by name on every call costs as much as
// ciphering a short text.
EVP_CIPHER* Fetch(const char* name) {
  EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, name, nullptr);
  if (!cipher) throw std::runtime_error(std::string(name) + " is not available");
  return cipher;
}

// The statics below own the ciphers until the process ends, so callers must not free the result.
const EVP_CIPHER* CipherFor(std::string_view key, std::string_view iv) {
  if (iv.size() != 16) throw std::invalid_argument("IV must be 16 bytes");
  switch (key.size()) {
    case 16: {
      // Initialised once even when threads race here; if Fetch throws, the static stays unset and
      // the next call tries again.
      static const Cipher aes128(Fetch("AES-128-CBC"));
      return aes128.get();
    }
    case 24: {
      static const Cipher aes192(Fetch("AES-192-CBC"));
      return aes192.get();
    }
    case 32: {
      static const Cipher aes256(Fetch("AES-256-CBC"));
      return aes256.get();
    }
    default:
      throw std::invalid_argument("Key must be 16, 24 or 32 bytes");
  }
}

// One context per thread, set up afresh by every init.
EVP_CIPHER_CTX* ThreadContext() {
  // A null context stays for the thread's life, so later calls on that thread throw as well.
  thread_local Ctx ctx(EVP_CIPHER_CTX_new());
  if (!ctx) throw std::runtime_error("AES could not start");
  return ctx.get();
}

const unsigned char* U(std::string_view s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

}  // namespace

std::string AES::EncryptString(std::string_view plainText, std::string_view key,
                               std::string_view iv) {
  CheckArguments(plainText, "plainText", key, iv);
  const EVP_CIPHER* cipher = CipherFor(key, iv);
  // EVP takes lengths as int, and padding adds up to 16 bytes; the margin keeps written + last
  // within an int.
  if (plainText.size() > static_cast<size_t>(std::numeric_limits<int>::max() - 16)) {
    throw std::invalid_argument("plainText is too long");
  }
  EVP_CIPHER_CTX* ctx = ThreadContext();
  if (EVP_EncryptInit_ex(ctx, cipher, nullptr, U(key), U(iv)) != 1) {
    throw std::runtime_error("AES encryption could not start");
  }
  // Padding adds 1 to 16 bytes: 5 bytes of text need 16, but 16 bytes need 32, because a whole
  // block of padding follows.
  std::string out(plainText.size() / 16 * 16 + 16, '\0');
  int written = 0;
  int last = 0;
  auto* dst = reinterpret_cast<unsigned char*>(out.data());
  // Update writes the whole blocks and Final the padded last one behind them: 20 bytes give
  // written 16 and last 16.
  if (EVP_EncryptUpdate(ctx, dst, &written, U(plainText), static_cast<int>(plainText.size())) !=
          1 ||
      EVP_EncryptFinal_ex(ctx, dst + written, &last) != 1) {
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
  std::string bytes;
  try {
    bytes = Base64::DecodeText(cipherText, Base64::Spaces::Plus);
  } catch (const std::invalid_argument&) {
    throw std::runtime_error("Cipher text is not valid Base64");
  }
  // Text made only of line breaks passes the argument check yet decodes to nothing, hence the
  // second test for empty.
  if (bytes.empty() || bytes.size() % 16 != 0 ||
      bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
    throw std::runtime_error("Cipher text length is not a whole number of blocks");
  }
  EVP_CIPHER_CTX* ctx = ThreadContext();
  if (EVP_DecryptInit_ex(ctx, cipher, nullptr, U(key), U(iv)) != 1) {
    throw std::runtime_error("AES decryption could not start");
  }
  // In place: the plain text is never longer than the cipher text.
  int written = 0;
  int last = 0;
  auto* buf = reinterpret_cast<unsigned char*>(bytes.data());
  if (EVP_DecryptUpdate(ctx, buf, &written, buf, static_cast<int>(bytes.size())) != 1) {
    throw std::runtime_error("AES decryption failed");
  }
  // Update holds the last block back, since only Final can tell padding from text; a wrong key
  // usually shows up here.
  if (EVP_DecryptFinal_ex(ctx, buf + written, &last) != 1) {
    throw std::runtime_error("Padding is invalid");
  }
  // One block holding 5 bytes of text gives written 0 and last 5, so 11 padding bytes are cut off.
  bytes.resize(static_cast<size_t>(written + last));
  return bytes;
}

}  // namespace Pallomir::Common
