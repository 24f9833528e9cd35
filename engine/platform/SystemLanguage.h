#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The game's language names ("English", "German", "ChineseSimplified", ...) and how a POSIX
// locale or a config override maps onto them.
namespace system_language {

inline constexpr const char* kDefault = "English";

// "de_DE.UTF-8" -> "German"; "zh_TW" -> "ChineseTraditional"; unknown -> nullopt.
std::optional<std::string> FromLocale(std::string_view locale);
// A language name in any letter case -> its canonical spelling; unknown -> nullopt.
std::optional<std::string> Canonical(std::string_view name);
// The first set of LC_ALL, LC_MESSAGES, LANG (POSIX precedence), mapped; else English.
std::string FromEnvironment();
// Config override first (a name or a locale), else the environment. A bad override is
// logged and ignored.
std::string Resolve(std::string_view overrideValue);

}  // namespace system_language
}  // namespace engine
