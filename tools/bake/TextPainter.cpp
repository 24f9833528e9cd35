/*
 * Renders text through SDL_ttf into a white canvas, which can then be recoloured by using its
 * alpha as coverage. Line starts the library and opens the font on every call and keeps neither;
 * Tinted does not touch SDL_ttf.
 */
#include "tools/bake/TextPainter.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <memory>

#include "tools/bake/BakeError.h"

namespace bake {

namespace {

struct FontDeleter {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};

// TTF_Init counts its callers; every Line pairs one with a TTF_Quit.
struct TtfSession {
    // When this throws, the destructor does not run, so a failed TTF_Init is not matched by a
    // TTF_Quit.
    TtfSession() {
        if (TTF_Init() != 0) throw BakeError(std::string("SDL_ttf: ") + TTF_GetError());
    }
    ~TtfSession() { TTF_Quit(); }
};

}  // namespace

Canvas TextPainter::Line(const std::string& utf8, int pixelHeight, const std::filesystem::path& font) {
    TtfSession session;
    // Declared after session, so it is destroyed first and the font closes before TTF_Quit.
    std::unique_ptr<TTF_Font, FontDeleter> face(TTF_OpenFont(font.c_str(), std::max(4, pixelHeight)));
    if (!face) throw BakeError(font.string() + ": cannot open the font (Debian package fonts-dejavu-core)");
    SDL_Color white{255, 255, 255, 255};
    SurfacePtr surface(TTF_RenderUTF8_Blended(face.get(), utf8.c_str(), white));
    if (!surface) throw BakeError(std::string("SDL_ttf cannot render text: ") + TTF_GetError());
    return Canvas(std::move(surface));
}

Canvas TextPainter::Tinted(const Canvas& text, Color c) {
    Canvas out(text.width(), text.height());
    for (int y = 0; y < text.height(); ++y)
        for (int x = 0; x < text.width(); ++x) {
            Color px = text.Get(x, y);
            if (px.a == 0) continue;
            // The two alphas multiply as fractions: 128 and 128 give about 0.25.
            out.Blend(x, y, c.WithAlpha(c.a / 255.0 * px.a / 255.0));
        }
    return out;
}

}  // namespace bake
