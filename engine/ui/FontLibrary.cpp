#include "engine/ui/FontLibrary.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/Paths.h"

namespace engine {

namespace {
std::unique_ptr<FontLibrary>& SharedSlot() {
    static std::unique_ptr<FontLibrary> shared;
    return shared;
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// Font names and registered files come from data: they must stay inside "Fonts/".
bool IsSafeRelative(const std::string& file) {
    if (file.empty() || file.front() == '/' || file.find('\\') != std::string::npos) return false;
    for (const auto& part : std::filesystem::path(file))
        if (part == "..") return false;
    return true;
}

std::string PackageFonts() {
    if (Engine* e = Engine::CurrentOrNull()) return e->paths().Package() + "/Fonts/";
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
    open_.clear();
    if (ttfStarted_) TTF_Quit();
}

FontLibrary& FontLibrary::Shared() {
    auto& slot = SharedSlot();
    if (!slot) slot = std::make_unique<FontLibrary>();
    return *slot;
}

void FontLibrary::ResetShared() { SharedSlot().reset(); }

void FontLibrary::Register(const std::string& name, const std::string& file, const std::string& language) {
    files_[{name, language}] = file;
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

std::string FontLibrary::FileFor(const std::string& name) const {
    if (auto it = files_.find({name, language_}); it != files_.end()) return it->second;
    if (auto it = files_.find({name, std::string{}}); it != files_.end()) return it->second;
    return name + ".ttf";
}

std::string FontLibrary::Resolve(const std::string& name) const {
    const std::string file = FileFor(name);
    if (!file.empty() && file.front() == '/') {
        if (FileExists(file)) return file;
    } else if (IsSafeRelative(file)) {
        const std::string path = PackageFonts() + file;
        if (FileExists(path)) return path;
    }
    return SystemFallback();
}

TTF_Font* FontLibrary::Get(const std::string& name, int pixelSize, bool bold, bool italic) {
    if (TTF_WasInit() == 0) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 1000);
    std::string path = Resolve(name);
    const std::string fallback = SystemFallback();
    if (path == fallback && name != "Default" && reported_.insert(name).second)
        Log::Error("FontLibrary: font '{}' not found in {}; using {}", name, PackageFonts(),
                   fallback.empty() ? "nothing" : fallback);
    const int style = (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
    const auto key = std::make_tuple(path, pixelSize, style);
    if (auto it = open_.find(key); it != open_.end()) return it->second.get();
    FontPtr font(path.empty() ? nullptr : TTF_OpenFont(path.c_str(), pixelSize));
    if (!font && path != fallback && !fallback.empty()) {
        if (reported_.insert(path).second) Log::Error("FontLibrary: cannot open '{}': {}", path, TTF_GetError());
        font.reset(TTF_OpenFont(fallback.c_str(), pixelSize));
    }
    if (!font) {
        if (reported_.insert("<none>").second) Log::Error("FontLibrary: no font can be opened");
        return nullptr;
    }
    TTF_SetFontStyle(font.get(), style);
    TTF_Font* raw = font.get();
    open_.emplace(key, std::move(font));
    return raw;
}

}  // namespace engine
