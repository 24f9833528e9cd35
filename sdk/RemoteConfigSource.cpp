/*
 * Turns the source text into an http or file source and turns a fetched body into a map of
 * strings. Parse checks the text and Tag condenses its URL into a short id that the service stores
 * with fetched values to tell sources apart. Bodies from HTTP and from files both pass through
 * ParseRemoteConfigBody, so the same content rules hold for either. Failures come back as values:
 * a reason from Parse, an error code and message from the rest.
 */
#include "sdk/RemoteConfigSource.h"

#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/storage/BoundedJson.h"
#include "engine/storage/Files.h"

namespace qm::sdk {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "a%20b" gives "a b": at the '%' the digits 2 and 0 make 32, and the index skips both. A cut-off
// escape such as "%4" at the end, a non-hex digit, and "%00" are refused; a zero byte would end
// the path early in C file calls.
std::optional<std::string> PercentDecode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return std::nullopt;
        int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
        if (hi < 0 || lo < 0 || (hi == 0 && lo == 0)) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

RemoteConfigFetch Error(int code, std::string message) {
    RemoteConfigFetch f;
    f.error = RemoteConfigError{code, std::move(message)};
    return f;
}

}  // namespace

// Scheme matching is case-sensitive. Empty text is not an error: it returns a default-constructed
// source.
std::optional<RemoteConfigSource> RemoteConfigSource::Parse(const std::string& text, std::string* error) {
    auto fail = [error](const char* why) -> std::optional<RemoteConfigSource> {
        if (error) *error = why;
        return std::nullopt;
    };
    RemoteConfigSource source;
    if (text.empty()) return source;
    source.url = text;
    if (text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0) {
        if (text.find_first_of(" \t\r\n") != std::string::npos) return fail("the URL holds white space");
        source.kind = Kind::Http;
        return source;
    }
    if (text.rfind("file://", 0) != 0) return fail("the URL must start with http://, https:// or file://");
    std::string rest = text.substr(7);
    // Drops the nine letters of "localhost" and keeps the slash: "localhost/etc/a" becomes
    // "/etc/a". Any other host leaves text that does not start with '/' and is refused below.
    if (rest.rfind("localhost/", 0) == 0) rest = rest.substr(9);
    if (rest.empty() || rest[0] != '/') return fail("a file URL must name an absolute path (file:///path)");
    // Checked before decoding, so a path that really contains these characters can still be given
    // with %3F and %23.
    if (rest.find_first_of("?#") != std::string::npos) return fail("a file URL takes no query or fragment");
    auto path = PercentDecode(rest);
    if (!path) return fail("the file URL has a bad %-escape");
    source.kind = Kind::File;
    source.filePath = *path;
    return source;
}

// Hashes the exact bytes of the URL, so even an added trailing slash gives another tag. Tags are
// saved with the kept values; changing this computation makes those values look foreign and forces
// a new fetch.
std::string RemoteConfigSource::Tag() const {
    // FNV-1a: stable across builds and runs, unlike std::hash.
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : url) {
        h ^= c;
        h *= 1099511628211ull;
    }
    // Sixteen hex digits, zero-padded, plus the terminating zero.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

// All or nothing: {"a": "1", "b": 2} fails as a whole and yields no values. An empty object
// succeeds with an empty map, and activating it clears the earlier remote values. The size limit
// is the body's own length because both callers have already capped it.
RemoteConfigFetch ParseRemoteConfigBody(const std::string& body) {
    // An object of texts is one level deep; anything deeper is refused before it is parsed.
    std::string why;
    auto doc = engine::BoundedJson::Parse(body, {body.size(), 1}, why);
    if (!doc) return Error(RemoteConfigError::kBadContent, "the answer is " + why);
    if (!doc->is_object()) return Error(RemoteConfigError::kBadContent, "the answer is not a JSON object");
    RemoteConfigFetch f;
    for (auto& [key, value] : doc->items()) {
        if (!value.is_string())
            return Error(RemoteConfigError::kBadContent, "the value of \"" + key.substr(0, 64) + "\" is not a string");
        f.values[key] = value.get<std::string>();
    }
    return f;
}

// Mirrors the HTTP path: too large is bad content, while any other read failure counts as
// unreachable.
RemoteConfigFetch ReadRemoteConfigFile(const std::string& path, size_t maxBytes) {
    engine::Files::ReadResult file = engine::Files::ReadFile(path, maxBytes);
    if (file.error == engine::Files::ReadError::TooLarge)
        return Error(RemoteConfigError::kBadContent, "the file is " + file.Describe());
    if (!file.ok()) return Error(RemoteConfigError::kUnreachable, "the file is " + file.Describe());
    return ParseRemoteConfigBody(file.bytes);
}

}  // namespace qm::sdk
