/*
 * Holds two text tables, the player's language and English, and answers a lookup from the first
 * one that has the key. The offered languages must be filled before a load, because a stored code
 * outside that list is refused without its file being read. English skips that check.
 */
#include "data/LanguageTexts.h"

#include <pugixml.hpp>

#include <algorithm>

#include "data/XmlTables.h"
#include "engine/Assets.h"
#include "engine/Log.h"

namespace game {

namespace {

bool IsCodeChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-';
}

// The code comes from the save; keep a hostile one from spilling into the log.
std::string Printable(std::string_view code) {
  std::string out;
  for (char c : code.substr(0, 16)) out += IsCodeChar(c) ? c : '?';
  if (code.size() > 16) out += "...";
  return out;
}

// Scans from the front, so the first of several equal keys wins. The result points into the table
// and is valid only while the table stays unchanged.
const std::string* Find(const TextTable& table, std::string_view key) {
  for (const auto& [k, text] : table) {
    if (k == key) return &text;
  }
  return nullptr;
}

}  // namespace

LanguageTexts::LanguageTexts(TextSource source) : source_(std::move(source)) {
  if (!source_) source_ = [](std::string_view path) { return engine::Assets::LoadText(path); };
}

void LanguageTexts::InitLangOption(XmlRowList& languageRows) {
  listLangOption = XmlTables::ParseDictionaryToList<LanguageOption>(languageRows);
  // The parameter is a reference, so this empties the caller's own list.
  languageRows = {};
}

bool LanguageTexts::IsOfferedCode(std::string_view code) const {
  // Even a listed code must pass the character check, so one with a slash or a dot never becomes
  // part of an asset path.
  if (code.empty() || !std::all_of(code.begin(), code.end(), IsCodeChar)) return false;
  return std::any_of(listLangOption.begin(), listLangOption.end(),
                     [&](const LanguageOption& o) { return o.language == code; });
}

std::optional<TextTable> LanguageTexts::ReadFile(std::string_view code) const {
  auto text = source_(std::string(kFilePrefix) + std::string(code));
  if (!text) return std::nullopt;
  return ParseXml(*text);
}

std::optional<TextTable> LanguageTexts::LoadFile(std::string_view code) const {
  if (!IsOfferedCode(code)) {
    engine::Log::Warning("Language code '{}' is not offered", Printable(code));
    return std::nullopt;
  }
  try {
    return ReadFile(code);
  } catch (const XmlTableError& e) {
    // A broken translation is no translation; English still answers.
    engine::Log::Error("Language file '{}' is malformed: {}", code, e.what());
    return std::nullopt;
  }
}

std::string LanguageTexts::Load(std::string_view storedCode) {
  // English is read before either member table is assigned, so a throw here leaves both as they
  // were.
  auto english = ReadFile(kEnglish);
  if (!english) throw XmlTableError("The English language file is missing");
  auto player = LoadFile(storedCode);
  std::string inUse(storedCode);
  if (!player) {
    // Copied, not moved, because the English table still has to fill defaultContainer below.
    player = *english;
    inUse = kEnglish;
  }
  langContainer = std::move(*player);
  defaultContainer = std::move(*english);
  return inUse;
}

bool LanguageTexts::ReloadLanguage(std::string_view code) {
  auto table = LoadFile(code);
  if (!table) return false;
  langContainer = std::move(*table);
  return true;
}

std::string LanguageTexts::LoadStr(std::string_view key) const {
  // An entry with empty text counts as found, so English does not replace it.
  if (const std::string* text = Find(langContainer, key)) return *text;
  if (const std::string* text = Find(defaultContainer, key)) return *text;
  return "Fail To Load Key : " + std::string(key);
}

TextTable LanguageTexts::ParseXml(std::string_view text) {
  pugi::xml_document doc;
  pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size());
  if (!result) {
    throw XmlTableError(std::string("malformed XML: ") + result.description() + " at offset " +
                        std::to_string(result.offset));
  }
  TextTable table;
  // Without a Root element this is a null node, the loop does not run and the table comes back
  // empty, with no error.
  pugi::xml_node root = doc.child("Root");
  for (pugi::xml_node entry = root.first_child(); entry; entry = entry.next_sibling()) {
    if (entry.type() != pugi::node_element) continue;
    std::string content;
    // Joins only the direct text and CDATA pieces: text "x", a nested element holding "y", then
    // text "z" gives "xz".
    for (pugi::xml_node n = entry.first_child(); n; n = n.next_sibling()) {
      if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) content += n.value();
    }
    table.emplace_back(entry.name(), std::move(content));
  }
  return table;
}

}  // namespace game
