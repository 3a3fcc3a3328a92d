#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace server {

// An Ed25519 key of the identity tokens: the identity service holds the private half
// and signs, the game server holds only the public half and verifies. One fixed
// algorithm, so a token can never choose how it is checked.
class SigningKey {
 public:
  static SigningKey Generate();
  // PEM texts; both throw std::runtime_error for anything but an Ed25519 key.
  static SigningKey FromPrivatePem(std::string_view pem);
  static SigningKey FromPublicPem(std::string_view pem);
  // Reads a public key file; the error names the file.
  static SigningKey LoadPublic(const std::filesystem::path& file);

  // The key pair in `dir`, made there on first use: "auth-private.pem" (owner-only) and
  // "auth-public.pem", the file the game server is given.
  static SigningKey LoadOrCreatePair(const std::filesystem::path& dir);
  static constexpr const char* kPrivateFile = "auth-private.pem";
  static constexpr const char* kPublicFile = "auth-public.pem";

  bool HasPrivate() const { return hasPrivate_; }
  std::string PublicPem() const;
  std::string PrivatePem() const;

  // The 64-byte signature; throws without the private half.
  std::string Sign(std::string_view data) const;
  bool Verify(std::string_view data, std::string_view signature) const;

 private:
  struct Key;
  SigningKey() = default;
  SigningKey(std::shared_ptr<Key> key, bool hasPrivate)
      : key_(std::move(key)), hasPrivate_(hasPrivate) {}

  std::shared_ptr<Key> key_;
  bool hasPrivate_ = false;
};

}  // namespace server
