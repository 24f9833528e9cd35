#pragma once
#include <cstddef>
#include <map>
#include <optional>
#include <string>

namespace qm::sdk {

// Why a fetch failed. Code 1 (the source could not be reached or did not answer with a body)
// is the everyday one; code 2 means the source answered with something that is not a
// configuration.
struct RemoteConfigError {
    static constexpr int kUnreachable = 1;
    static constexpr int kBadContent = 2;
    int code = 0;
    std::string message;  // never quotes the URL
};

// Where the configuration comes from: nothing (the embedded defaults), an http(s) URL or a
// local file given as file:///absolute/path.
struct RemoteConfigSource {
    enum class Kind { None, Http, File };
    Kind kind = Kind::None;
    std::string url;
    std::string filePath;  // the decoded path of a file URL

    // An empty text is no source. A bad URL gives nothing and why in *error.
    static std::optional<RemoteConfigSource> Parse(const std::string& text, std::string* error);
    // Names the source in the stored values without keeping the URL itself, which may carry keys.
    std::string Tag() const;
};

// The values a fetch brought, or why it brought none.
struct RemoteConfigFetch {
    std::map<std::string, std::string> values;
    std::optional<RemoteConfigError> error;
};

// A body must be a JSON object whose members are all strings.
RemoteConfigFetch ParseRemoteConfigBody(const std::string& body);
// Reads the regular file at path (at most maxBytes) and parses it as a body.
RemoteConfigFetch ReadRemoteConfigFile(const std::string& path, size_t maxBytes);

}  // namespace qm::sdk
