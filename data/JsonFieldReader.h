#pragma once
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>

namespace qm {

// Reads typed fields of one JSON object. An absent (or, where allowed, null) key leaves the
// target at its default; a present key of the wrong type or out of range is an error: the
// target keeps its default and the first such error is kept for the caller to report.
// Numbers are range-checked before conversion, so no text can cause an overflowing cast.
class JsonFieldReader {
public:
    // what names the object in error texts ("picture data", "stage save 3").
    JsonFieldReader(const nlohmann::json& object, std::string what);

    void Int(const char* key, int& out);
    void Float(const char* key, float& out);
    void Double(const char* key, double& out);
    void Bool(const char* key, bool& out);
    void String(const char* key, std::string& out);
    // A string that may also be null; returns false when absent or null.
    bool OptionalString(const char* key, std::string& out);
    // The member as an object or array, or null when absent (wrong type is an error).
    const nlohmann::json* Object(const char* key);
    const nlohmann::json* Array(const char* key);

    // Keys the format always writes: an absent one is an error ("... \"key\" is missing").
    void Require(std::initializer_list<const char*> keys);

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    void Fail(const std::string& message);

    // Converts a JSON number to int when it is integral and in range.
    static bool ToInt(const nlohmann::json& value, int& out);

private:
    const nlohmann::json* Find(const char* key) const;
    void WrongType(const char* key, const char* expected);

    const nlohmann::json& object_;
    std::string what_;
    std::string error_;
};

}  // namespace qm
