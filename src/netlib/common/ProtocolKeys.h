#pragma once

#include <string>
#include <string_view>

namespace Pallomir::Common {

// The AES key and IV that the wire protocol, the library's local files and the
// game's save file share. They are settings, not constants: the environment
// variables ORVESSA_AES_KEY (32 characters) and ORVESSA_AES_IV (16 characters)
// override the built-in defaults for the game, its tools and the server alike.
// Values are never logged; a wrong length fails naming only the setting.
class ProtocolKeys {
 public:
  static constexpr size_t kKeyLength = 32;
  static constexpr size_t kIvLength = 16;
  static constexpr const char* kKeyVariable = "ORVESSA_AES_KEY";
  static constexpr const char* kIvVariable = "ORVESSA_AES_IV";

  // Resolved once on first use (environment, else defaults) and kept for the run.
  // Throws std::runtime_error when a setting has the wrong length.
  static const std::string& TableCacheKey();
  static const std::string& Protocol_Iv();

  // For a host that reads the pair from its own configuration before first use.
  // Throws std::runtime_error on a wrong length, or once the pair is in use.
  static void Configure(std::string_view key, std::string_view iv);

  struct Pair {
    std::string key;
    std::string iv;
  };
  // Reads the environment now, falling back to the defaults, and checks lengths.
  static Pair FromEnvironment();

  // The check shared by every place the pair is read.
  static void CheckLengths(std::string_view key, std::string_view iv);
};

}  // namespace Pallomir::Common
