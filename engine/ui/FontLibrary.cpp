/*
 * Turns a font name, size and style into an open SDL_ttf font, and cuts text into stretches by
 * which font has each glyph. A name resolves to one face, which heads a chain that goes on with
 * the fallbacks and ends with the system font. Split numbers its spans by position in that chain
 * and Get looks the same number up, so spans are good only while generation() stays the same. A
 * new registration, language, fallback list or package folder drops the chains, but fonts already
 * open stay open until the library is destroyed.
 */
#include "engine/ui/FontLibrary.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/storage/Paths.h"
#include "engine/ui/Utf8.h"

namespace engine {

namespace {
std::unique_ptr<FontLibrary>& SharedSlot() {
    static std::unique_ptr<FontLibrary> shared;
    return shared;
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    // The error_code overload reports an unreadable path as false instead of throwing.
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// Font names and registered files come from data: they must stay inside "Fonts/".
bool IsSafeRelative(const std::string& file) {
    // Backslashes are refused outright because a POSIX path treats them as ordinary characters, so
    // the ".." test below would not see the parts between them. That test compares whole parts:
    // "a/../b.ttf" is refused, "a..b.ttf" is not.
    if (file.empty() || file.front() == '/' || file.find('\\') != std::string::npos) return false;
    for (const auto& part : std::filesystem::path(file))
        if (part == "..") return false;
    return true;
}

// Spaces and marks belong with the letter before them when its font has them too.
bool FollowsItsBase(uint32_t cp) { return cp == ' ' || cp == 0xA0 || utf8::IsMark(cp); }

std::string PackageFonts() {
    if (const Paths* paths = Paths::Current()) return paths->Package() + "/Fonts/";
    return "Fonts/";
}
}  // namespace

void FontLibrary::FontCloser::operator()(TTF_Font* f) const {
    if (f) TTF_CloseFont(f);
}

FontLibrary::FontLibrary() {
    // TTF_Init counts its callers, so each library holds its own reference.
    if (TTF_Init() != 0) {
        Log::Error("FontLibrary: TTF_Init failed: {}", TTF_GetError());
        return;
    }
    ttfStarted_ = true;
}

FontLibrary::~FontLibrary() {
    // The fonts must close before TTF_Quit; left to the member destructors they would close after
    // it.
    open_.clear();
    if (ttfStarted_) TTF_Quit();
}

FontLibrary& FontLibrary::Shared() {
    auto& slot = SharedSlot();
    if (!slot) slot = std::make_unique<FontLibrary>();
    return *slot;
}

// References from Shared() and fonts obtained through them dangle after this; the next Shared()
// call builds a new library.
void FontLibrary::ResetShared() { SharedSlot().reset(); }

void FontLibrary::Changed() {
    // Only the chains go. The fonts in open_ are keyed by face, not by name, so they stay correct
    // and pointers already handed out remain valid.
    chains_.clear();
    ++generation_;
}

void FontLibrary::Register(const std::string& name, FontFace face, const std::string& language) {
    // A new pair starts as an empty face, so registering a real file differs from it and counts as
    // a change, while repeating a registration keeps the chains.
    FontFace& slot = files_[{name, language}];
    if (slot == face) return;
    slot = std::move(face);
    Changed();
}

void FontLibrary::SetLanguage(std::string language) {
    if (language == language_) return;
    language_ = std::move(language);
    Changed();
}

void FontLibrary::SetFallbacks(std::vector<std::string> names) {
    if (names == fallbacks_) return;
    fallbacks_ = std::move(names);
    Changed();
}

std::string FontLibrary::SystemFallback() {
    static const char* const kCandidates[] = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
        "/usr/share/fonts/opentype/noto/NotoSans-Regular.ttf",
        "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
    };
    for (const char* c : kCandidates)
        if (FileExists(c)) return c;
    return {};
}

FontFace FontLibrary::FaceFor(const std::string& name) const {
    // With the language "Japanese", the order is the Japanese entry, then the entry registered
    // without a language, then the name itself plus ".ttf".
    if (auto it = files_.find({name, language_}); it != files_.end()) return it->second;
    if (auto it = files_.find({name, std::string{}}); it != files_.end()) return it->second;
    return {name + ".ttf", 0};
}

FontFace FontLibrary::ResolveFace(const std::string& name) const {
    FontFace face = FaceFor(name);
    if (!face.file.empty() && face.file.front() == '/') {
        if (FileExists(face.file)) return face;
    } else if (IsSafeRelative(face.file)) {
        face.file = PackageFonts() + face.file;
        if (FileExists(face.file)) return face;
    }
    // Reached when the file is absent or its relative path is refused. The file is empty if no
    // system font exists either, and Open turns that into null.
    return {SystemFallback(), 0};
}

std::string FontLibrary::Resolve(const std::string& name) const { return ResolveFace(name).file; }

TTF_Font* FontLibrary::Open(const FontFace& face, int pixelSize, int style) {
    // Style is part of the key because it is set on the font object itself: bold and regular text
    // need separate instances.
    const auto key = std::make_tuple(face, pixelSize, style);
    if (auto it = open_.find(key); it != open_.end()) return it->second.get();
    // Failures are kept too, so that a bad file is tried (and reported) once.
    FontPtr font(face.file.empty() ? nullptr : TTF_OpenFontIndex(face.file.c_str(), pixelSize, face.index));
    // The report is keyed by file and face index without the size, so a file that fails at ten
    // sizes is logged once although each size keeps its own null entry.
    if (font) TTF_SetFontStyle(font.get(), style);
    else if (!face.file.empty() && reported_.insert(face.file + '#' + std::to_string(face.index)).second)
        Log::Error("FontLibrary: cannot open '{}' face {}: {}", face.file, face.index, TTF_GetError());
    return open_.emplace(key, std::move(font)).first->second.get();
}

FontLibrary::Chain& FontLibrary::ChainFor(const std::string& name) {
    // Each engine may pack its assets elsewhere (tests do): resolve again when it moved.
    if (std::string package = PackageFonts(); package != chainsPackage_) {
        if (!chains_.empty()) Changed();  // nothing resolved yet means nothing is stale
        chainsPackage_ = std::move(package);
    }
    if (auto it = chains_.find(name); it != chains_.end()) return it->second;
    const std::string fallback = SystemFallback();
    Chain chain;
    chain.faces.push_back(ResolveFace(name));
    // A name that was not found comes back as the system path, so equal paths reveal the miss.
    // "Default" may fall back without a report.
    if (chain.faces.front().file == fallback && name != "Default" && reported_.insert(name).second)
        Log::Error("FontLibrary: font '{}' not found in {}; using {}", name, PackageFonts(),
                   fallback.empty() ? "nothing" : fallback);
    for (const std::string& f : fallbacks_) chain.faces.push_back(ResolveFace(f));
    // With fallbacks B and C, the chain for A is 0 = A, 1 = B, 2 = C, 3 = system. The probes below
    // must keep the same order, since one index serves both lists.
    chain.faces.push_back({fallback, 0});
    // Glyph coverage does not depend on size: one small instance of each face answers it.
    for (const FontFace& face : chain.faces) chain.probes.push_back(Open(face, kProbeSize, TTF_STYLE_NORMAL));
    return chains_.emplace(name, std::move(chain)).first->second;
}

bool FontLibrary::Provides(const Chain& chain, int fallback, uint32_t cp) {
    TTF_Font* probe = chain.probes[static_cast<size_t>(fallback)];
    return probe && TTF_GlyphIsProvided32(probe, cp) != 0;
}

int FontLibrary::Choose(Chain& chain, uint32_t cp) {
    if (auto it = chain.choice.find(cp); it != chain.choice.end()) return it->second;
    // Font 0 stands when no probe has the glyph, and that answer is cached like the others.
    int chosen = 0;
    for (size_t i = 0; i < chain.faces.size(); ++i)
        if (Provides(chain, static_cast<int>(i), cp)) {
            chosen = static_cast<int>(i);
            break;
        }
    chain.choice.emplace(cp, chosen);
    return chosen;
}

std::vector<FontSpan> FontLibrary::Split(const std::string& name, std::string_view text) {
    std::vector<FontSpan> spans;
    if (TTF_WasInit() == 0) {
        if (!text.empty()) spans.push_back({0, text.size(), 0});
        return spans;
    }
    Chain& chain = ChainFor(name);
    for (size_t i = 0; i < text.size();) {
        const size_t from = i;
        const uint32_t cp = utf8::Next(text, i);
        // Take a letter the named font has, one only fallback 1 has, a space, and a letter like
        // the first. The spans are 0, then 1 for the second letter and the space if fallback 1 has
        // a space, then 0 again.
        const int font = !spans.empty() && FollowsItsBase(cp) && Provides(chain, spans.back().fallback, cp)
                             ? spans.back().fallback
                             : Choose(chain, cp);
        if (!spans.empty() && spans.back().fallback == font) spans.back().end = i;
        else spans.push_back({from, i, font});
    }
    return spans;
}

FontFace FontLibrary::Locate(const std::string& name, int fallback) {
    const Chain& chain = ChainFor(name);
    // Out-of-range numbers go to the nearest end: in a chain of four, -1 gives the named font and
    // 9 gives the system font.
    return chain.faces[static_cast<size_t>(std::clamp(fallback, 0, static_cast<int>(chain.faces.size()) - 1))];
}

TTF_Font* FontLibrary::Get(const std::string& name, int pixelSize, bool bold, bool italic, int fallback) {
    if (TTF_WasInit() == 0) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 1000);
    const int style = (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
    // A file can exist and still fail to open, so the system font gets another try here at the
    // requested size and style.
    if (TTF_Font* font = Open(Locate(name, fallback), pixelSize, style)) return font;
    const std::string system = SystemFallback();
    if (TTF_Font* font = system.empty() ? nullptr : Open({system, 0}, pixelSize, style)) return font;
    if (reported_.insert("<none>").second) Log::Error("FontLibrary: no font can be opened");
    return nullptr;
}

}  // namespace engine
