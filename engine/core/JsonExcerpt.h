#pragma once
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

// The start of a JSON value as compact text, at most about maxChars long ("..." marks a cut),
// for error messages about outside data. Walks the value with its own stack, so a deeply
// nested document can neither flood the log nor overflow the call stack as dump() would.
std::string JsonExcerpt(const nlohmann::json& value, size_t maxChars = 60);

}  // namespace engine
