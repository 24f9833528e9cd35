#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The preference file's text cut into its top-level entries without building the values, so
// that one damaged or absurdly nested entry can be set aside while every other one is read.
class PrefsDocument {
public:
    struct Entry {
        std::string key;
        std::string_view text;  // the value's JSON text, a view into the document
        int depth = 0;          // deepest nesting of arrays and objects in the value
    };

    // The entries in file order, or nothing with the reason when the text is not a JSON object
    // at all. Checking the whole text keeps no more than a bit per nesting level.
    static std::optional<std::vector<Entry>> Split(std::string_view text, std::string& error);
};

}  // namespace engine
