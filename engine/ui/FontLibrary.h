#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Opens TrueType fonts by name and size and keeps them open. A name maps to a file under
// the packed "Fonts/" folder, optionally per language; when it cannot be opened the system
// fallback (DejaVu or Noto) is used so text always shows, and the miss is logged once.
class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The library the Text components use; Reset drops it (tests, engine shutdown).
    static FontLibrary& Shared();
    static void ResetShared();

    // Maps a font name (and optionally a language such as "ja") to a file relative to
    // "Fonts/" in the packed assets, or an absolute path.
    void Register(const std::string& name, const std::string& file, const std::string& language = {});
    // The language whose files are preferred.
    void SetLanguage(std::string language) { language_ = std::move(language); }
    const std::string& language() const { return language_; }

    // An open font; null only when no font at all can be found.
    TTF_Font* Get(const std::string& name, int pixelSize, bool bold = false, bool italic = false);
    // The path that Get would open for this name.
    std::string Resolve(const std::string& name) const;
    static std::string SystemFallback();

private:
    struct FontCloser {
        void operator()(TTF_Font* f) const;
    };
    using FontPtr = std::unique_ptr<TTF_Font, FontCloser>;
    std::string FileFor(const std::string& name) const;

    std::map<std::pair<std::string, std::string>, std::string> files_;  // (name, lang) -> file
    std::map<std::tuple<std::string, int, int>, FontPtr> open_;         // (path, size, style)
    std::set<std::string> reported_;
    std::string language_;
    bool ttfStarted_ = false;
};

}  // namespace engine
