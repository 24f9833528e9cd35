#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <variant>

namespace qm {

// One typed analytics event parameter: a name and a string, 32-bit integer or double value.
struct FirebaseParameter {
    using Value = std::variant<std::string, int32_t, double>;

    FirebaseParameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    FirebaseParameter(std::string n, const char* v)
        : name(std::move(n)), value(std::string(v ? v : "")) {}
    FirebaseParameter(std::string n, int32_t v) : name(std::move(n)), value(v) {}
    FirebaseParameter(std::string n, double v) : name(std::move(n)), value(v) {}

    std::string name;
    Value value;
};

}  // namespace qm
