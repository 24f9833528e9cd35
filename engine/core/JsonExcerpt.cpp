#include "engine/core/JsonExcerpt.h"

#include <vector>

namespace engine {

namespace {

using json = nlohmann::json;

// A scalar as JSON text; a long string is cut first so that only what is shown is escaped.
std::string Scalar(const json& value, size_t maxChars) {
    if (value.is_string() && value.get_ref<const std::string&>().size() > maxChars)
        return json(value.get_ref<const std::string&>().substr(0, maxChars + 1))
            .dump(-1, ' ', false, json::error_handler_t::replace);
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Cuts text to at most maxChars bytes without splitting a UTF-8 sequence.
void CutAt(std::string& text, size_t maxChars) {
    size_t end = maxChars;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    text += "...";
}

}  // namespace

std::string JsonExcerpt(const json& value, size_t maxChars) {
    struct Open {
        const json* container;
        json::const_iterator next;
        bool first = true;
    };
    std::vector<Open> open;
    std::string out;
    auto write = [&](const json& v) {
        if (v.is_object() || v.is_array()) {
            out += v.is_object() ? '{' : '[';
            open.push_back({&v, v.cbegin()});
        } else {
            out += Scalar(v, maxChars);
        }
    };
    write(value);
    while (!open.empty() && out.size() <= maxChars) {
        Open& top = open.back();
        if (top.next == top.container->cend()) {
            out += top.container->is_object() ? '}' : ']';
            open.pop_back();
            continue;
        }
        if (!top.first) out += ',';
        top.first = false;
        if (top.container->is_object()) out += Scalar(json(top.next.key()), maxChars) + ':';
        const json& child = *top.next;
        ++top.next;
        write(child);  // may grow open: top is not used after this
    }
    if (out.size() > maxChars) CutAt(out, maxChars);
    return out;
}

}  // namespace engine
