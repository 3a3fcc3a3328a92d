#include "server/SigningKey.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "engine/AtomicFile.h"

namespace server {

struct SigningKey::Key {
  EVP_PKEY* pkey = nullptr;
  explicit Key(EVP_PKEY* k) : pkey(k) {}
  ~Key() { EVP_PKEY_free(pkey); }
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
};

namespace {

struct BioFree {
  void operator()(BIO* b) const { BIO_free(b); }
};
using Bio = std::unique_ptr<BIO, BioFree>;
struct MdCtxFree {
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
using MdCtx = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;

EVP_PKEY* CheckEd25519(EVP_PKEY* pkey, const char* what) {
  if (pkey == nullptr) throw std::runtime_error(std::string("not a PEM ") + what);
  if (EVP_PKEY_get_id(pkey) != EVP_PKEY_ED25519) {
    EVP_PKEY_free(pkey);
    throw std::runtime_error(std::string("the ") + what + " is not an Ed25519 key");
  }
  return pkey;
}

std::string BioText(BIO* bio) {
  char* data = nullptr;
  long size = BIO_get_mem_data(bio, &data);
  return std::string(data, static_cast<size_t>(size));
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Whole or not at all, owner-only from its first byte; the public half is then opened
// to everyone, since the game server may run as another user.
void WriteFile(const std::filesystem::path& file, const std::string& text, bool isPublic) {
  engine::AtomicFile::Write(file, text);
  if (isPublic) {
    std::filesystem::permissions(
        file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read | std::filesystem::perms::others_read);
  }
}

}  // namespace

SigningKey SigningKey::Generate() {
  EVP_PKEY* pkey = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
  if (pkey == nullptr) throw std::runtime_error("cannot generate an Ed25519 key");
  return SigningKey(std::make_shared<Key>(pkey), true);
}

SigningKey SigningKey::FromPrivatePem(std::string_view pem) {
  Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  EVP_PKEY* pkey = PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr);
  return SigningKey(std::make_shared<Key>(CheckEd25519(pkey, "private key")), true);
}

SigningKey SigningKey::FromPublicPem(std::string_view pem) {
  Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  EVP_PKEY* pkey = PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr);
  return SigningKey(std::make_shared<Key>(CheckEd25519(pkey, "public key")), false);
}

SigningKey SigningKey::LoadPublic(const std::filesystem::path& file) {
  try {
    return FromPublicPem(ReadFile(file));
  } catch (const std::exception& e) {
    throw std::runtime_error("public key " + file.string() + ": " + e.what());
  }
}

SigningKey SigningKey::LoadOrCreatePair(const std::filesystem::path& dir) {
  auto privateFile = dir / kPrivateFile;
  auto publicFile = dir / kPublicFile;
  if (std::filesystem::exists(privateFile)) {
    SigningKey key;
    try {
      key = FromPrivatePem(ReadFile(privateFile));
    } catch (const std::exception& e) {
      // Never replaced: every token issued so far and every server configured with
      // the public half depend on it.
      throw std::runtime_error("private key " + privateFile.string() + ": " + e.what());
    }
    std::string pub = key.PublicPem();
    if (!std::filesystem::exists(publicFile) || ReadFile(publicFile) != pub) {
      WriteFile(publicFile, pub, true);
    }
    return key;
  }
  std::filesystem::create_directories(dir);
  SigningKey key = Generate();
  WriteFile(privateFile, key.PrivatePem(), false);
  WriteFile(publicFile, key.PublicPem(), true);
  return key;
}

std::string SigningKey::PublicPem() const {
  Bio bio(BIO_new(BIO_s_mem()));
  if (!key_ || PEM_write_bio_PUBKEY(bio.get(), key_->pkey) != 1) {
    throw std::runtime_error("cannot write the public key");
  }
  return BioText(bio.get());
}

std::string SigningKey::PrivatePem() const {
  Bio bio(BIO_new(BIO_s_mem()));
  if (!hasPrivate_ ||
      PEM_write_bio_PrivateKey(bio.get(), key_->pkey, nullptr, nullptr, 0, nullptr, nullptr) != 1) {
    throw std::runtime_error("cannot write the private key");
  }
  return BioText(bio.get());
}

std::string SigningKey::Sign(std::string_view data) const {
  if (!hasPrivate_) throw std::runtime_error("a public key cannot sign");
  MdCtx ctx(EVP_MD_CTX_new());
  std::string signature(64, '\0');
  size_t size = signature.size();
  if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key_->pkey) != 1 ||
      EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                     reinterpret_cast<const unsigned char*>(data.data()), data.size()) != 1) {
    throw std::runtime_error("signing failed");
  }
  signature.resize(size);
  return signature;
}

bool SigningKey::Verify(std::string_view data, std::string_view signature) const {
  if (!key_ || signature.size() != 64) return false;
  MdCtx ctx(EVP_MD_CTX_new());
  return ctx && EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key_->pkey) == 1 &&
         EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                          signature.size(), reinterpret_cast<const unsigned char*>(data.data()),
                          data.size()) == 1;
}

}  // namespace server
