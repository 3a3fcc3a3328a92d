#include "engine/Config.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/DataDirectory.h"
#include "engine/Log.h"

namespace engine {
namespace {

// Local defaults point at a game server on this machine and at placeholder pages; the
// cipher texts stay empty here so the network library keeps its own defaults.
constexpr std::array kEntries = {
    ConfigEntry{ConfigKeys::kServerUrl, "http://127.0.0.1:16001/api", "ORVESSA_SERVER_URL", false},
    ConfigEntry{ConfigKeys::kServerUrlDev, "http://127.0.0.1:16001/api", "ORVESSA_SERVER_URL_DEV",
                false},
    ConfigEntry{ConfigKeys::kEnvironment, "live", "ORVESSA_ENVIRONMENT", false},
    ConfigEntry{ConfigKeys::kSignInClientId, "orvessa-local-client", "ORVESSA_SIGNIN_CLIENT_ID",
                false},
    ConfigEntry{ConfigKeys::kAuthUrl, "http://127.0.0.1:16002", "ORVESSA_AUTH_URL", false},
    ConfigEntry{ConfigKeys::kSignInAccount, "", "ORVESSA_SIGNIN_ACCOUNT", false},
    ConfigEntry{ConfigKeys::kDevAccountId, "orvessa-dev-account", "ORVESSA_DEV_ACCOUNT_ID", false},
    ConfigEntry{ConfigKeys::kAdUnitId, "orvessa-local-rewarded", "ORVESSA_AD_UNIT_ID", true},
    ConfigEntry{ConfigKeys::kAdLocalSeconds, "3", "ORVESSA_AD_SECONDS", false},
    ConfigEntry{ConfigKeys::kCipherKey, "", "ORVESSA_AES_KEY", true},
    ConfigEntry{ConfigKeys::kCipherIv, "", "ORVESSA_AES_IV", true},
    ConfigEntry{ConfigKeys::kStorePageUrl, "https://orvessa.example/store",
                "ORVESSA_STORE_PAGE_URL", false},
    ConfigEntry{ConfigKeys::kTermsOfUseUrl, "https://orvessa.example/terms",
                "ORVESSA_TERMS_OF_USE_URL", false},
    ConfigEntry{ConfigKeys::kTermsOfUseKoUrl, "https://orvessa.example/ko/terms",
                "ORVESSA_TERMS_OF_USE_KO_URL", false},
    ConfigEntry{ConfigKeys::kPrivacyUrl, "https://orvessa.example/privacy",
                "ORVESSA_PERSONAL_INFO_URL", false},
    ConfigEntry{ConfigKeys::kPrivacyKoUrl, "https://orvessa.example/ko/privacy",
                "ORVESSA_PERSONAL_INFO_KO_URL", false},
    ConfigEntry{ConfigKeys::kSupportMail, "support@orvessa.example", "ORVESSA_SUPPORT_MAIL", false},
    ConfigEntry{ConfigKeys::kOffline, "false", "ORVESSA_OFFLINE", false},
    ConfigEntry{ConfigKeys::kStoreLatestVersion, "", "ORVESSA_STORE_LATEST_VERSION", false},
    ConfigEntry{ConfigKeys::kVideoChannelUrl, "https://orvessa.example/channel",
                "ORVESSA_VIDEO_CHANNEL_URL", false},
};

std::string_view SourceName(Config::Source source) {
  switch (source) {
    case Config::Source::Default:
      return "default";
    case Config::Source::File:
      return "config file";
    case Config::Source::Environment:
      return "environment";
  }
  return "?";
}

[[noreturn]] void BadValue(std::string_view key, std::string_view kind) {
  throw std::runtime_error(fmt::format("Config value of {} is not {}", key, kind));
}

}  // namespace

Config::Config() {
  for (const auto& entry : kEntries) {
    values_.emplace(std::string(entry.key),
                    Value{std::string(entry.defaultValue), Source::Default});
  }
}

std::span<const ConfigEntry> Config::Entries() {
  return kEntries;
}

Config Config::Load(const DataDirectory& data) {
  return Load(data, &DataDirectory::ProcessEnv);
}

Config Config::Load(const DataDirectory& data, const EnvLookup& env) {
  Config config;
  std::optional<std::string> text;
  try {
    text = data.ReadText(kFileName);
  } catch (const std::exception& e) {
    Log::Error("Config file ignored: {}", e.what());
  }
  if (text) {
    // The error text of the parser may quote the file, and the file may hold secrets.
    nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
      Log::Error("Config file {} is not a JSON object; using the other settings",
                 data.Resolve(kFileName).string());
    } else {
      for (const auto& [key, value] : json.items()) {
        auto it = config.values_.find(key);
        if (it == config.values_.end()) {
          Log::Warning("Config file: unknown key {}", key);
          continue;
        }
        if (value.is_string()) {
          it->second = {value.get<std::string>(), Source::File};
        } else if (value.is_boolean()) {
          it->second = {value.get<bool>() ? "true" : "false", Source::File};
        } else if (value.is_number()) {
          it->second = {value.dump(), Source::File};
        } else {
          Log::Warning("Config file: {} must be a string, number or boolean", key);
        }
      }
    }
  }
  for (const auto& entry : kEntries) {
    if (auto value = env(entry.envVar)) {
      config.values_[std::string(entry.key)] = {*value, Source::Environment};
    }
  }
  return config;
}

const ConfigEntry& Config::EntryOf(std::string_view key) const {
  auto it = std::find_if(kEntries.begin(), kEntries.end(),
                         [&](const ConfigEntry& e) { return e.key == key; });
  if (it == kEntries.end()) throw std::runtime_error(fmt::format("Unknown config key: {}", key));
  return *it;
}

const Config::Value& Config::ValueOf(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) throw std::runtime_error(fmt::format("Unknown config key: {}", key));
  return it->second;
}

std::string Config::GetString(std::string_view key) const {
  return ValueOf(key).text;
}

std::string Config::GetString(std::string_view key, std::string_view fallback) const {
  const std::string& text = ValueOf(key).text;
  return text.empty() ? std::string(fallback) : text;
}

std::int64_t Config::GetInt(std::string_view key) const {
  const std::string& text = ValueOf(key).text;
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
    BadValue(key, "an integer");
  }
  return value;
}

double Config::GetDouble(std::string_view key) const {
  const std::string& text = ValueOf(key).text;
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
    BadValue(key, "a number");
  }
  return value;
}

bool Config::GetBool(std::string_view key) const {
  std::string text = ValueOf(key).text;
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (text == "true" || text == "1" || text == "yes" || text == "on") return true;
  if (text == "false" || text == "0" || text == "no" || text == "off") return false;
  BadValue(key, "a boolean");
}

Config::Source Config::SourceOf(std::string_view key) const {
  return ValueOf(key).source;
}

bool Config::IsSecret(std::string_view key) const {
  return EntryOf(key).secret;
}

std::string Config::Describe(std::string_view key) const {
  const Value& value = ValueOf(key);
  return fmt::format("{} = {} ({})", key, IsSecret(key) ? "<hidden>" : value.text,
                     SourceName(value.source));
}

void Config::LogSummary() const {
  for (const auto& entry : kEntries) Log::Info("config: {}", Describe(entry.key));
}

void Config::Override(std::string_view key, std::string value) {
  EntryOf(key);
  values_[std::string(key)] = {std::move(value), Source::Environment};
}

}  // namespace engine
