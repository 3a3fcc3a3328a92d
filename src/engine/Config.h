#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class DataDirectory;

// Names of the built-in settings. Each can be set in "config.json" of the data directory
// (a flat JSON object) and by its environment variable, which wins over the file.
namespace ConfigKeys {
inline constexpr std::string_view kServerUrl = "server.url";             // ORVESSA_SERVER_URL
inline constexpr std::string_view kServerUrlDev = "server.url_dev";      // ORVESSA_SERVER_URL_DEV
inline constexpr std::string_view kEnvironment = "server.environment";   // ORVESSA_ENVIRONMENT
inline constexpr std::string_view kSignInClientId = "signin.client_id";  // ORVESSA_SIGNIN_CLIENT_ID
inline constexpr std::string_view kAuthUrl = "auth.url";                 // ORVESSA_AUTH_URL
// The account a sign-in picks without asking, where nobody can be asked (headless).
inline constexpr std::string_view kSignInAccount = "signin.account";  // ORVESSA_SIGNIN_ACCOUNT
inline constexpr std::string_view kDevAccountId =
    "signin.dev_account_id";                                  // ORVESSA_DEV_ACCOUNT_ID
inline constexpr std::string_view kAdUnitId = "ads.unit_id";  // ORVESSA_AD_UNIT_ID (secret)
inline constexpr std::string_view kAdLocalSeconds = "ads.local_seconds";  // ORVESSA_AD_SECONDS
inline constexpr std::string_view kCipherKey = "cipher.key";             // ORVESSA_AES_KEY (secret)
inline constexpr std::string_view kCipherIv = "cipher.iv";               // ORVESSA_AES_IV (secret)
inline constexpr std::string_view kStorePageUrl = "link.store_page";     // ORVESSA_STORE_PAGE_URL
inline constexpr std::string_view kTermsOfUseUrl = "link.terms_of_use";  // ORVESSA_TERMS_OF_USE_URL
inline constexpr std::string_view kTermsOfUseKoUrl = "link.terms_of_use_ko";
inline constexpr std::string_view kPrivacyUrl = "link.personal_info";  // ORVESSA_PERSONAL_INFO_URL
inline constexpr std::string_view kPrivacyKoUrl = "link.personal_info_ko";
inline constexpr std::string_view kSupportMail = "link.support_mail";  // ORVESSA_SUPPORT_MAIL
inline constexpr std::string_view kVideoChannelUrl = "link.video_channel";
// The desktop reports no network, as a device in flight mode does.
inline constexpr std::string_view kOffline = "network.offline";  // ORVESSA_OFFLINE
// The version the desktop's store offers; an update shows when it is newer than the game's.
inline constexpr std::string_view kStoreLatestVersion =
    "store.latest_version";  // ORVESSA_STORE_LATEST_VERSION
}  // namespace ConfigKeys

// One built-in setting: compiled-in default, its environment variable and whether it is a
// secret (never written to the log).
struct ConfigEntry {
  std::string_view key;
  std::string_view defaultValue;
  std::string_view envVar;
  bool secret;
};

// Built-in settings: defaults compiled in, overridden by "config.json" in the data
// directory, overridden in turn by environment variables.
class Config {
 public:
  enum class Source { Default, File, Environment };
  using EnvLookup = std::function<std::optional<std::string>(std::string_view name)>;

  static constexpr std::string_view kFileName = "config.json";

  // Defaults only.
  Config();
  // A broken config file is reported and ignored, so the game still starts on defaults.
  static Config Load(const DataDirectory& data, const EnvLookup& env);
  static Config Load(const DataDirectory& data);

  static std::span<const ConfigEntry> Entries();

  // Unknown keys and values of the wrong form throw std::runtime_error.
  std::string GetString(std::string_view key) const;
  // `fallback` when the setting is empty: for defaults that live with their own library.
  std::string GetString(std::string_view key, std::string_view fallback) const;
  std::int64_t GetInt(std::string_view key) const;
  double GetDouble(std::string_view key) const;
  bool GetBool(std::string_view key) const;

  Source SourceOf(std::string_view key) const;
  bool IsSecret(std::string_view key) const;
  // "key = value (source)", with a secret's value replaced by "<hidden>".
  std::string Describe(std::string_view key) const;
  // Writes every setting to the log at info level, secrets hidden.
  void LogSummary() const;

  // For tests and tools: overrides one setting as if it came from the environment.
  void Override(std::string_view key, std::string value);

 private:
  struct Value {
    std::string text;
    Source source;
  };
  const ConfigEntry& EntryOf(std::string_view key) const;
  const Value& ValueOf(std::string_view key) const;

  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace engine
