#pragma once

#include <fmt/format.h>

#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "netlib/common/StaticHook.h"

namespace Pallomir::Common {

using LogArgs = std::vector<std::string>;

// The library's four log hooks. Each call forwards its format and arguments
// unchanged to the hook's subscribers, and does nothing without one. Formats use
// positional fields ("{0}"); Log::Format renders them.
class Log {
 public:
  using TextHook = StaticHook<std::string_view, const LogArgs&>;
  using ExceptionHook = StaticHook<std::exception_ptr>;

  static TextHook& InfoLogHandler();
  static TextHook& DebugLogHandler();
  static TextHook& ErrorLogHandler();
  static ExceptionHook& ExceptionHandler();

  template <class... A>
  static void Info(std::string_view format, A&&... args) {
    InfoLogHandler().Invoke(format, MakeArgs(std::forward<A>(args)...));
  }
  template <class... A>
  static void Debug(std::string_view format, A&&... args) {
    DebugLogHandler().Invoke(format, MakeArgs(std::forward<A>(args)...));
  }
  template <class... A>
  static void Error(std::string_view format, A&&... args) {
    ErrorLogHandler().Invoke(format, MakeArgs(std::forward<A>(args)...));
  }
  // Reports; does not throw.
  static void Throw(std::exception_ptr error) { ExceptionHandler().Invoke(std::move(error)); }

  // Renders a format with its arguments; a format that does not fit its
  // arguments comes back unchanged rather than failing inside a log call.
  static std::string Format(std::string_view format, const LogArgs& args);

  template <class... A>
  static LogArgs MakeArgs(A&&... args) {
    LogArgs out;
    out.reserve(sizeof...(A));
    (out.push_back(fmt::format("{}", std::forward<A>(args))), ...);
    return out;
  }
};

// The text of a stored failure (its what(), or a fixed text for non-standard ones).
std::string ExceptionText(const std::exception_ptr& error);

}  // namespace Pallomir::Common
