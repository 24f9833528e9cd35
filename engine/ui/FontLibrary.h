#pragma once
#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// One face of a font file. Collections (.ttc) hold several faces, e.g. the regional
// variants of a CJK family; plain .ttf files have only face 0.
struct FontFace {
    std::string file;
    int index = 0;
    auto operator<=>(const FontFace&) const = default;
};

// A stretch [begin, end) of UTF-8 text drawn with one font of a chain: 0 is the named font,
// 1.. its fallbacks in order, the last one the system font.
struct FontSpan {
    size_t begin = 0, end = 0;
    int fallback = 0;
    bool operator==(const FontSpan&) const = default;
};

// Opens TrueType fonts by name and size and keeps them open. A name maps to a face of a
// file under the packed "Fonts/" folder, optionally per language; when it cannot be opened
// the system fallback (DejaVu or Noto) is used so text always shows, and the miss is logged
// once. Characters a font lacks are drawn with the first fallback font that has them.
class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The library the Text components use; Reset drops it (tests, engine shutdown).
    static FontLibrary& Shared();
    static void ResetShared();

    // Maps a font name (and optionally a language such as "Japanese") to a face of a file
    // relative to "Fonts/" in the packed assets, or an absolute path.
    void Register(const std::string& name, FontFace face, const std::string& language = {});
    // The language whose entries are preferred.
    void SetLanguage(std::string language);
    const std::string& language() const { return language_; }
    // Fonts tried, in order, for characters the text's own font lacks; the system fallback
    // always ends the chain.
    void SetFallbacks(std::vector<std::string> names);
    const std::vector<std::string>& fallbacks() const { return fallbacks_; }
    // Changes whenever a name could now resolve to another font: layouts made before are stale.
    uint64_t generation() const { return generation_; }

    // An open font: the named one (fallback 0) or one of its fallbacks; null only when no
    // font at all can be found.
    TTF_Font* Get(const std::string& name, int pixelSize, bool bold = false, bool italic = false, int fallback = 0);
    // Splits text into stretches by the font that has their glyphs: the named font wherever
    // it can, else the first fallback that can. Spaces and combining marks stay with the
    // stretch before them when its font has them. A character no font has stays with the
    // named font (it shows as that font's missing-glyph box).
    std::vector<FontSpan> Split(const std::string& name, std::string_view text);
    // The face Get(name, ..., fallback) opens, as an absolute or package path.
    FontFace Locate(const std::string& name, int fallback = 0);
    // The path that Get would open for this name.
    std::string Resolve(const std::string& name) const;
    static std::string SystemFallback();

private:
    struct FontCloser {
        void operator()(TTF_Font* f) const;
    };
    using FontPtr = std::unique_ptr<TTF_Font, FontCloser>;
    // The faces a name's text is drawn with, and which of them draws each code point.
    struct Chain {
        std::vector<FontFace> faces;
        std::vector<TTF_Font*> probes;  // one small open instance per face, null if it cannot open
        std::unordered_map<uint32_t, int> choice;
    };
    static constexpr int kProbeSize = 16;
    FontFace FaceFor(const std::string& name) const;
    FontFace ResolveFace(const std::string& name) const;
    Chain& ChainFor(const std::string& name);
    int Choose(Chain& chain, uint32_t cp);
    static bool Provides(const Chain& chain, int fallback, uint32_t cp);
    TTF_Font* Open(const FontFace& face, int pixelSize, int style);
    void Changed();

    std::map<std::pair<std::string, std::string>, FontFace> files_;  // (name, lang) -> face
    std::map<std::tuple<FontFace, int, int>, FontPtr> open_;          // (face, size, style)
    std::map<std::string, Chain> chains_;
    std::string chainsPackage_;  // the packed fonts folder the chains were resolved in
    std::vector<std::string> fallbacks_;
    std::set<std::string> reported_;
    std::string language_;
    uint64_t generation_ = 0;
    bool ttfStarted_ = false;
};

}  // namespace engine
