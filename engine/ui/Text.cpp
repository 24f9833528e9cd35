#include "engine/ui/Text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRendererContext.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

// Next code point of UTF-8 text (bad bytes read as themselves).
uint32_t DecodeAt(const std::string& s, size_t& i) {
    const auto c = static_cast<unsigned char>(s[i]);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    uint32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
    ++i;
    while (extra-- > 0 && i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    return cp;
}

// Scripts that need HarfBuzz told their direction and name to shape correctly. True for RTL.
bool ApplyScript(TTF_Font* font, const std::string& text) {
    const char* script = "Latn";
    TTF_Direction direction = TTF_DIRECTION_LTR;
    for (size_t i = 0; i < text.size();) {
        const uint32_t cp = DecodeAt(text, i);
        if ((cp >= 0x0600 && cp <= 0x06FF) || (cp >= 0x0750 && cp <= 0x077F) || (cp >= 0xFB50 && cp <= 0xFDFF) ||
            (cp >= 0xFE70 && cp <= 0xFEFF)) {
            script = "Arab", direction = TTF_DIRECTION_RTL;
            break;
        }
        if (cp >= 0x0590 && cp <= 0x05FF) { script = "Hebr", direction = TTF_DIRECTION_RTL; break; }
        if (cp >= 0x0900 && cp <= 0x097F) { script = "Deva"; break; }
        if (cp >= 0x0E00 && cp <= 0x0E7F) { script = "Thai"; break; }
    }
    TTF_SetFontDirection(font, direction);
    TTF_SetFontScriptName(font, script);
    return direction == TTF_DIRECTION_RTL;
}

// SDL_ttf shapes a whole run in one direction and has no bidi step, so numbers and Latin words
// inside right-to-left text would come out mirrored ("12" as "21"). Reversing each such ASCII
// stretch beforehand makes the RTL layout put it back in reading order.
std::string ReverseLtrStretches(std::string text) {
    auto ltr = [](unsigned char c) { return std::isalnum(c) != 0; };
    auto joiner = [](unsigned char c) { return c == '.' || c == ',' || c == ':'; };
    for (size_t i = 0; i < text.size();) {
        if (!ltr(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < text.size() && (ltr(static_cast<unsigned char>(text[end])) ||
                                     (joiner(static_cast<unsigned char>(text[end])) && end + 1 < text.size() &&
                                      ltr(static_cast<unsigned char>(text[end + 1])))))
            ++end;
        std::reverse(text.begin() + static_cast<long>(i), text.begin() + static_cast<long>(end));
        i = end;
    }
    return text;
}

float MeasurePixels(TTF_Font* font, const std::string& text) {
    if (!font || text.empty()) return 0;
    ApplyScript(font, text);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w);
}

// Words keep their trailing spaces; "\n" is its own token.
std::vector<std::string> SplitWords(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : text) {
        if (c == '\n') {
            if (!cur.empty()) out.push_back(std::move(cur));
            cur.clear();
            out.emplace_back("\n");
        } else if (c == ' ' ) {
            cur += c;
        } else {
            if (!cur.empty() && cur.back() == ' ') {
                out.push_back(std::move(cur));
                cur.clear();
            }
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(std::move(cur));
    return out;
}

std::string TrimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::string CacheKey(const RichRun& run, int pixelSize, bool bold, const std::string& font) {
    return font + '\x1f' + std::to_string(pixelSize) + '\x1f' + (bold || run.bold ? 'b' : '-') +
           (run.italic ? 'i' : '-') + '\x1f' + run.text;
}
}  // namespace

Text::Text() = default;
Text::~Text() = default;

void Text::Invalidate() {
    linesValid_ = false;
    preferredWidthValid_ = false;
    SetVerticesDirty();
}

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    Invalidate();
}

void Text::SetFontSize(int size) {
    if (size <= 0) {
        Log::Error("Text '{}': font size {} is not positive; keeping {}", gameObject().name(), size, fontSize_);
        return;
    }
    if (size != fontSize_) fontSize_ = size, Invalidate();
}

void Text::SetFont(std::string name) {
    if (name != font_) font_ = std::move(name), Invalidate();
}

void Text::SetLineSpacing(float s) {
    if (s != lineSpacing_) lineSpacing_ = s, Invalidate();
}

void Text::SetSupportRichText(bool on) {
    if (on != richText_) richText_ = on, Invalidate();
}

void Text::SetWrap(bool on) {
    if (on != wrap_) wrap_ = on, Invalidate();
}

void Text::SetBold(bool on) {
    if (on != bold_) bold_ = on, Invalidate();
}

int Text::PixelSizeOf(const RichRun& run) const {
    const float scale = scale_ > 0 ? scale_ : 1.f;
    return std::max(1, static_cast<int>(std::lround((run.size > 0 ? run.size : fontSize_) * scale)));
}

float Text::CurrentScale() const {
    const Canvas* c = canvas();
    return c ? c->scaleFactor() : 1.f;
}

const std::vector<Text::Line>& Text::LayoutFor(float width) {
    return LayoutAt(width, scale_ > 0 ? scale_ : CurrentScale());
}

const std::vector<Text::Line>& Text::LayoutAt(float width, float scale) {
    if (!linesValid_ || width != linesWidth_ || scale != scale_) {
        scale_ = scale;
        BuildLines(width);
        linesWidth_ = width;
        linesValid_ = true;
    }
    return lines_;
}

void Text::BuildLines(float width) {
    lines_.clear();
    FontLibrary& fonts = FontLibrary::Shared();
    const float scale = scale_ > 0 ? scale_ : 1.f;
    const float maxPixels = wrap_ ? width * scale : std::numeric_limits<float>::infinity();
    auto fontOf = [&](const RichRun& r) { return fonts.Get(font_, PixelSizeOf(r), bold_ || r.bold, r.italic); };

    std::vector<RichRun> runs = richText_ ? RichText::Parse(text_) : std::vector<RichRun>{RichRun{text_}};
    TTF_Font* baseFont = fonts.Get(font_, PixelSizeOf(RichRun{}), bold_, false);

    Line line;
    float cursor = 0;
    auto finishLine = [&] {
        if (!line.pieces.empty()) line.pieces.back().run.text = TrimRight(line.pieces.back().run.text);
        line.width = 0;
        line.height = 0;
        line.ascent = 0;
        float x = 0;
        for (Piece& p : line.pieces) {
            TTF_Font* f = fontOf(p.run);
            p.x = x / scale;
            const float w = MeasurePixels(f, p.run.text);
            p.width = w / scale;
            p.height = f ? static_cast<float>(TTF_FontHeight(f)) / scale : 0;
            p.ascent = f ? static_cast<float>(TTF_FontAscent(f)) / scale : 0;
            x += w;
            line.height = std::max(line.height, f ? static_cast<float>(TTF_FontLineSkip(f)) / scale : 0);
            line.ascent = std::max(line.ascent, p.ascent);
        }
        line.width = x / scale;
        if (line.pieces.empty() && baseFont) {
            line.height = static_cast<float>(TTF_FontLineSkip(baseFont)) / scale;
            line.ascent = static_cast<float>(TTF_FontAscent(baseFont)) / scale;
        }
        line.height *= lineSpacing_;
        lines_.push_back(std::move(line));
        line = Line{};
        cursor = 0;
    };
    auto place = [&](const RichRun& run, const std::string& word, float wordPixels) {
        if (!line.pieces.empty() && line.pieces.back().run.color == run.color &&
            line.pieces.back().run.bold == run.bold && line.pieces.back().run.italic == run.italic &&
            line.pieces.back().run.size == run.size)
            line.pieces.back().run.text += word;
        else {
            Piece p;
            p.run = run;
            p.run.text = word;
            line.pieces.push_back(std::move(p));
        }
        cursor += wordPixels;
    };

    for (const RichRun& run : runs) {
        TTF_Font* f = fontOf(run);
        for (const std::string& word : SplitWords(run.text)) {
            if (word == "\n") {
                finishLine();
                continue;
            }
            const float visible = MeasurePixels(f, TrimRight(word));
            if (cursor > 0 && cursor + visible > maxPixels) finishLine();
            if (visible <= maxPixels || cursor > 0) {
                place(run, word, MeasurePixels(f, word));
                continue;
            }
            // A word wider than the whole line (or text without spaces) breaks between letters.
            std::string part;
            for (size_t i = 0; i < word.size();) {
                const size_t from = i;
                DecodeAt(word, i);
                std::string next = part + word.substr(from, i - from);
                if (!part.empty() && MeasurePixels(f, TrimRight(next)) > maxPixels - cursor) {
                    place(run, part, MeasurePixels(f, part));
                    finishLine();
                    next = word.substr(from, i - from);
                }
                part = std::move(next);
            }
            if (!part.empty()) place(run, part, MeasurePixels(f, part));
        }
    }
    finishLine();
}

std::shared_ptr<Texture> Text::RenderRun(const RichRun& run, float& w, float& h) {
    const float scale = scale_ > 0 ? scale_ : 1.f;
    TTF_Font* font = FontLibrary::Shared().Get(font_, PixelSizeOf(run), bold_ || run.bold, run.italic);
    if (!font || run.text.empty()) return nullptr;
    const std::string shown = ApplyScript(font, run.text) ? ReverseLtrStretches(run.text) : run.text;
    // Rendered white: colour and fades are a tint, so they never re-make the texture.
    std::unique_ptr<SDL_Surface, SurfaceFree> surface(
        TTF_RenderUTF8_Blended(font, shown.c_str(), SDL_Color{255, 255, 255, 255}));
    if (!surface) {
        Log::Error("Text '{}': cannot render \"{}\": {}", gameObject().name(), run.text, TTF_GetError());
        return nullptr;
    }
    auto texture = Texture::FromSurface(surface.get());
    ++textureBuilds_;
    w = static_cast<float>(surface->w) / scale;
    h = static_cast<float>(surface->h) / scale;
    return texture;
}

void Text::Populate(CanvasRendererContext& ctx, const Rect& rect) {
    if (text_.empty()) return;
    // Screen canvases measure at the canvas scale so that scale tweens do not re-render
    // runs; world canvases have no fixed scale and measure at what they show.
    const Canvas* c = canvas();
    const bool world = c && c->rootCanvas()->renderMode() == RenderMode::WorldSpace;
    const float scale = world ? std::sqrt(std::fabs(ctx.toPixels().Determinant())) : CurrentScale();
    if (!(scale > 0)) return;
    const auto& lines = LayoutAt(rect.width, scale);

    std::map<std::string, std::shared_ptr<Texture>> used;
    float total = 0;
    for (const Line& l : lines) total += l.height;
    const float hf = HorizontalFraction(alignment_), vf = VerticalFraction(alignment_);
    float lineTop = rect.y + rect.height - (rect.height - total) * (1 - vf);
    for (const Line& line : lines) {
        const float x0 = rect.x + (rect.width - line.width) * hf;
        for (const Piece& piece : line.pieces) {
            const std::string key = CacheKey(piece.run, PixelSizeOf(piece.run), bold_, font_);
            std::shared_ptr<Texture> tex;
            if (auto it = used.find(key); it != used.end()) tex = it->second;
            else if (auto c = textures_.find(key); c != textures_.end()) tex = c->second;
            else {
                float w = 0, h = 0;
                tex = RenderRun(piece.run, w, h);
            }
            used[key] = tex;
            if (!tex) continue;
            const float w = static_cast<float>(tex->width()) / scale;
            const float h = static_cast<float>(tex->height()) / scale;
            const float top = lineTop - (line.ascent - piece.ascent);
            const Color tint = piece.run.color ? piece.run.color->WithAlpha(piece.run.color->a * color().a) : color();
            ctx.AddQuad(tex.get(), {}, {x0 + piece.x, top - h, w, h}, tint);
        }
        lineTop -= line.height;
    }
    // Textures of runs no longer shown go; the ones still shown are kept for next frame.
    textures_ = std::move(used);
}

float Text::preferredWidth() {
    const float scale = CurrentScale();
    if (preferredWidthValid_ && preferredWidthScale_ == scale) return preferredWidth_;
    // Measure unwrapped without losing the wrapped lines the next draw will use.
    std::vector<Line> saved = std::move(lines_);
    const bool savedValid = linesValid_, savedWrap = wrap_;
    const float savedWidth = linesWidth_, savedScale = scale_;
    wrap_ = false;
    scale_ = scale;
    BuildLines(std::numeric_limits<float>::infinity());
    float widest = 0;
    for (const Line& l : lines_) widest = std::max(widest, l.width);
    wrap_ = savedWrap;
    lines_ = std::move(saved);
    linesValid_ = savedValid;
    linesWidth_ = savedWidth;
    scale_ = savedScale;
    preferredWidth_ = widest;
    preferredWidthScale_ = scale;
    preferredWidthValid_ = true;
    return widest;
}

float Text::preferredHeight() {
    const auto* rt = rectTransform();
    const float width = rt ? rt->rect().width : std::numeric_limits<float>::infinity();
    float total = 0;
    for (const Line& l : LayoutAt(width, CurrentScale())) total += l.height;
    return total;
}

}  // namespace engine
