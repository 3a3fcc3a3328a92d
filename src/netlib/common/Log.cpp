#include "netlib/common/Log.h"

#include <fmt/args.h>

namespace Pallomir::Common {

Log::TextHook& Log::InfoLogHandler() {
  static TextHook hook;
  return hook;
}

Log::TextHook& Log::DebugLogHandler() {
  static TextHook hook;
  return hook;
}

Log::TextHook& Log::ErrorLogHandler() {
  static TextHook hook;
  return hook;
}

Log::ExceptionHook& Log::ExceptionHandler() {
  static ExceptionHook hook;
  return hook;
}

std::string Log::Format(std::string_view format, const LogArgs& args) {
  if (args.empty()) return std::string(format);
  fmt::dynamic_format_arg_store<fmt::format_context> store;
  for (const auto& a : args) store.push_back(a);
  try {
    return fmt::vformat(format, store);
  } catch (const fmt::format_error&) {
    return std::string(format);
  }
}

std::string ExceptionText(const std::exception_ptr& error) {
  if (!error) return {};
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

}  // namespace Pallomir::Common
