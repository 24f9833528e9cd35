/*
 * Turns a label's text into wrapped, styled lines and draws them as textured quads. LayoutAt keeps
 * the last lines while the width, the scale and, under best fit, the height stay the same;
 * otherwise it rebuilds them directly or through FitSize. BuildLines reads scale_, fitSize_ and
 * wrap_ from the object, so its callers set these first. Wrapping counts in screen pixels, while
 * finished lines are stored in canvas units. Setters that affect layout mark it stale, and run
 * textures stay in textures_ until a draw no longer uses them.
 */
#include "engine/ui/Text.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/Bidi.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRendererContext.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/LineBreaks.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Utf8.h"

namespace engine {

namespace {
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

// HarfBuzz shapes a run in the direction it is told and with the script it is told: the
// direction comes from the line's bidirectional runs, the script from the first character
// that has one.
void ApplyScript(TTF_Font* font, const std::string& text, bool rightToLeft) {
    // Text with no script of its own, such as "12%", is shaped as Latin. The buffer holds a
    // four-letter code and its terminator, which is why only names of length 4 are copied below.
    char script[8] = "Latn";
    for (size_t i = 0; i < text.size();) {
        UErrorCode status = U_ZERO_ERROR;
        const UScriptCode code = uscript_getScript(static_cast<UChar32>(utf8::Next(text, i)), &status);
        // Digits, spaces and punctuation belong to no single script, so the search goes on past
        // them to the first letter.
        if (U_FAILURE(status) || code == USCRIPT_COMMON || code == USCRIPT_INHERITED || code == USCRIPT_UNKNOWN)
            continue;
        if (const char* name = uscript_getShortName(code); name && std::strlen(name) == 4) std::strcpy(script, name);
        break;
    }
    // The font keeps these two settings until they are set again, so each measurement and each
    // render applies its own first.
    TTF_SetFontDirection(font, rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(font, script);
}

// The result is in screen pixels. A missing font, empty text or a failed measurement counts as
// width 0.
float MeasurePixels(TTF_Font* font, const std::string& text, bool rightToLeft) {
    if (!font || text.empty()) return 0;
    ApplyScript(font, text, rightToLeft);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w);
}

// Words keep their trailing spaces; "\n" is its own token.
std::vector<std::string> SplitWords(const std::string& text) {
    // "a  b\nc" gives "a  ", "b", "\n" and "c". Leading spaces become a token of their own, and no
    // token is ever empty.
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

// Holds what changes a run's pixels: font, font generation, fallback, pixel size, style, direction
// and text. Colour is left out because it is only a tint, so runs that differ in colour alone
// share a texture.
std::string CacheKey(const Text::Piece& piece, int pixelSize, bool bold, const std::string& font, uint64_t fonts) {
    const RichRun& run = piece.run;
    return font + '\x1f' + std::to_string(fonts) + '.' + std::to_string(piece.fallback) + '\x1f' +
           std::to_string(pixelSize) + '\x1f' + (bold || run.bold ? 'b' : '-') + (run.italic ? 'i' : '-') +
           (piece.rightToLeft ? 'r' : 'l') + '\x1f' + run.text;
}

// Cuts a line's pieces (in reading order) where the bidirectional level changes, so that each
// piece reads in one direction, and puts them in drawing order, left to right.
std::vector<Text::Piece> InDrawingOrder(std::vector<Text::Piece> pieces, bool rightToLeftParagraph) {
    std::string line;
    for (const Text::Piece& p : pieces) line += p.run.text;
    const std::vector<bidi::Run> runs = bidi::Runs(line, rightToLeftParagraph);
    std::vector<Text::Piece> cut;
    std::vector<int> levels;
    // Both the pieces and the bidirectional runs are walked by byte offset in the joined line. A
    // piece over bytes 0 to 10 with runs ending at 4 and 10 is cut into 0 to 4 and 4 to 10. An
    // empty piece yields no part and so drops out.
    size_t start = 0, r = 0;
    for (const Text::Piece& p : pieces) {
        const size_t end = start + p.run.text.size();
        for (size_t from = start; from < end;) {
            while (r + 1 < runs.size() && runs[r].end <= from) ++r;
            const size_t to = r < runs.size() ? std::min(end, runs[r].end) : end;
            Text::Piece& part = cut.emplace_back(p);
            part.run.text = p.run.text.substr(from - start, to - from);
            part.rightToLeft = r < runs.size() && runs[r].rightToLeft();
            levels.push_back(r < runs.size() ? runs[r].level : 0);
            from = to;
        }
        start = end;
    }
    std::vector<Text::Piece> out;
    out.reserve(cut.size());
    for (size_t i : bidi::VisualOrder(levels)) out.push_back(std::move(cut[i]));
    return out;
}
}  // namespace

Text::Text() = default;
Text::~Text() = default;

// Only marks the layout stale; the next LayoutAt or preferredWidth does the work. textures_ can
// stay, since its keys tell old runs from new ones.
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

void Text::SetBestFit(bool on, int minSize) {
    if (minSize <= 0) {
        Log::Error("Text '{}': best-fit minimum size {} is not positive; using 1", gameObject().name(), minSize);
        minSize = 1;
    }
    if (on == bestFit_ && minSize == bestFitMinSize_) return;
    bestFit_ = on;
    bestFitMinSize_ = minSize;
    // With 0, shownFontSize() falls back to fontSize_; a leftover size would keep the text shrunk.
    if (!on) fitSize_ = 0;
    Invalidate();
}

int Text::PixelSizeOf(const RichRun& run) const {
    const float scale = scale_ > 0 ? scale_ : 1.f;
    // A size set on the run itself wins over the shown size, so best fit does not shrink such
    // runs. Size 40 at scale 1.5 gives 60 pixels; size 10 at scale 0.04 rounds to 0 and is raised
    // to 1.
    return std::max(1, static_cast<int>(std::lround((run.size > 0 ? run.size : shownFontSize()) * scale)));
}

float Text::CurrentScale() const {
    const Canvas* c = canvas();
    return c ? c->scaleFactor() : 1.f;
}

const std::vector<Text::Line>& Text::LayoutFor(float width) {
    // Prefers the scale of the last layout, so asking for the lines does not rebuild them at
    // another scale than the one drawn.
    return LayoutAt(width, scale_ > 0 ? scale_ : CurrentScale());
}

void Text::FollowFontChanges() {
    // A language switch or new font registration may draw the same text with other fonts.
    if (FontLibrary::Shared().generation() != fontGeneration_) Invalidate();
}

const std::vector<Text::Line>& Text::LayoutAt(float width, float scale, float height) {
    FollowFontChanges();
    // Before the first layout linesHeight_ is negative, so the height is unlimited and only the
    // width can make best fit shrink the text.
    if (height < 0) height = linesHeight_ >= 0 ? linesHeight_ : std::numeric_limits<float>::infinity();
    const bool heightMatters = bestFit_ && height != linesHeight_;
    if (!linesValid_ || width != linesWidth_ || scale != scale_ || heightMatters) {
        // Has to be set before the build, because PixelSizeOf and BuildLines read it.
        scale_ = scale;
        if (bestFit_)
            FitSize(width, height);
        else
            BuildLines(width);
        linesWidth_ = width;
        linesHeight_ = height;
        linesValid_ = true;
    }
    return lines_;
}

// The width is checked too: without wrapping, or with a single letter wider than the rect, a line
// can exceed it.
bool Text::LinesFit(float width, float height) const {
    // Half a unit of slack: measured pixels are rounded.
    constexpr float kSlack = 0.5f;
    float total = 0;
    for (const Line& l : lines_) {
        if (l.width > width + kSlack) return false;
        total += l.height;
    }
    return total <= height + kSlack;
}

void Text::FitSize(float width, float height) {
    // The largest size that fits, by bisection: a line count only grows as the size grows.
    int lo = std::min(bestFitMinSize_, fontSize_), hi = fontSize_;
    fitSize_ = hi;
    BuildLines(width);
    if (LinesFit(width, height) || lo == hi) return;
    // The minimum is the answer even when it does not fit, and the text then overflows. For sizes
    // 10 to 40, 40 is tried first, then 24, then 32 if 24 fits or 16 if it does not.
    int best = lo;
    --hi;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        fitSize_ = mid;
        BuildLines(width);
        if (LinesFit(width, height))
            best = mid, lo = mid + 1;
        else
            hi = mid - 1;
    }
    // The last size tried may have been too large, so the lines are built once more to match the
    // size reported by shownFontSize().
    if (fitSize_ != best) {
        fitSize_ = best;
        BuildLines(width);
    }
}

// Works in stages: styled runs are cut into segments by font, segments into tokens, and tokens are
// joined into words that may cross segments. The words are then placed on lines, and finishLine
// orders and measures each line.
void Text::BuildLines(float width) {
    lines_.clear();
    FontLibrary& fonts = FontLibrary::Shared();
    fontGeneration_ = fonts.generation();
    const float scale = scale_ > 0 ? scale_ : 1.f;
    const float maxPixels = wrap_ ? width * scale : std::numeric_limits<float>::infinity();
    // Widths while wrapping, before the line's directions are known: a stretch shapes as
    // wide in either direction, so its own letters decide.
    auto measure = [](TTF_Font* f, const std::string& text) {
        return MeasurePixels(f, text, bidi::HasRightToLeft(text));
    };
    auto fontOf = [&](const Piece& p) {
        return fonts.Get(font_, PixelSizeOf(p.run), bold_ || p.run.bold, p.run.italic, p.fallback);
    };

    // Styled runs, each cut where another font of the chain has to draw it.
    std::vector<Piece> segments;
    // The text without its tags. The break offsets and `offset` below count bytes in this string,
    // not in text_.
    std::string plain;
    for (RichRun& run : richText_ ? RichText::Parse(text_) : std::vector<RichRun>{RichRun{text_}}) {
        for (const FontSpan& span : fonts.Split(font_, run.text)) {
            Piece& seg = segments.emplace_back();
            seg.run = run;
            seg.run.text = run.text.substr(span.begin, span.end - span.begin);
            seg.fallback = span.fallback;
        }
        plain += run.text;
    }
    // Decided once for the whole text, so lines after a "\n" share the same base direction.
    const bool rightToLeft = bidi::RightToLeftParagraph(plain);
    TTF_Font* baseFont = fonts.Get(font_, PixelSizeOf(RichRun{}), bold_, false);

    Line line;
    float cursor = 0;
    // Trimming comes before reordering, because the last piece in reading order may be drawn
    // elsewhere in the line. Measuring comes after it, because only then are the final cuts and
    // their directions known.
    auto finishLine = [&] {
        if (!line.pieces.empty()) line.pieces.back().run.text = TrimRight(line.pieces.back().run.text);
        line.pieces = InDrawingOrder(std::move(line.pieces), rightToLeft);
        line.width = 0;
        line.height = 0;
        line.ascent = 0;
        float x = 0;
        for (Piece& p : line.pieces) {
            TTF_Font* f = fontOf(p);
            p.x = x / scale;
            const float w = MeasurePixels(f, p.run.text, p.rightToLeft);
            p.width = w / scale;
            p.height = f ? static_cast<float>(TTF_FontHeight(f)) / scale : 0;
            p.ascent = f ? static_cast<float>(TTF_FontAscent(f)) / scale : 0;
            x += w;
            // The tallest run sets the height of the whole line, and the largest ascent sets its
            // baseline.
            line.height = std::max(line.height, f ? static_cast<float>(TTF_FontLineSkip(f)) / scale : 0);
            line.ascent = std::max(line.ascent, p.ascent);
        }
        line.width = x / scale;
        // A blank line, or one of spaces only whose piece was trimmed away, still takes up the
        // height of the label's own font.
        if (line.pieces.empty() && baseFont) {
            line.height = static_cast<float>(TTF_FontLineSkip(baseFont)) / scale;
            line.ascent = static_cast<float>(TTF_FontAscent(baseFont)) / scale;
        }
        line.height *= lineSpacing_;
        lines_.push_back(std::move(line));
        line = Line{};
        cursor = 0;
    };
    auto place = [&](const Piece& seg, const std::string& text, float pixels) {
        // Text of the same style and font joins the previous piece, so neighbouring words are
        // shaped and rendered together instead of as one texture per word.
        if (!line.pieces.empty() && line.pieces.back().run.color == seg.run.color &&
            line.pieces.back().run.bold == seg.run.bold && line.pieces.back().run.italic == seg.run.italic &&
            line.pieces.back().run.size == seg.run.size && line.pieces.back().fallback == seg.fallback)
            line.pieces.back().run.text += text;
        else {
            Piece p = seg;
            p.run.text = text;
            line.pieces.push_back(std::move(p));
        }
        cursor += pixels;
    };

    // Words (with their trailing spaces) may span several segments: "12%" in two fonts is
    // still one word and never breaks between its parts while it fits on a line.
    struct Part {
        // Points into `segments`, which must not grow or move once words are being collected.
        const Piece* segment;
        std::string text;
    };
    // Scripts without spaces between words also break where the line-breaking rules allow.
    // Found once per text: best fit lays the same text out at several sizes.
    if (plain != breaksText_) {
        breaksText_ = plain;
        breaks_ = linebreak::NeedsSegmentation(plain) ? linebreak::Opportunities(plain) : std::vector<size_t>{};
    }
    // The extra entry keeps a break offset equal to the text's size in range.
    std::vector<bool> breakBefore(plain.size() + 1, false);
    if (wrap_)
        for (size_t at : breaks_) breakBefore[at] = true;
    std::vector<std::vector<Part>> words;  // an empty word is a line break
    // True while the last token ended in something other than a space, so that the next one may
    // continue its word.
    bool open = false;
    size_t offset = 0;  // of the current token in `plain`
    auto breaksAt = [&](size_t at) { return at < breakBefore.size() && breakBefore[at]; };
    auto addToken = [&](const Piece& seg, std::string token) {
        const bool spacesOnly = token.find_first_not_of(' ') == std::string::npos;
        // "12" and "%" in two segments become one word of two parts, while "12 " and "%" become
        // two words. A token of spaces only joins the word before it, so it does not start a line
        // by wrapping. After a line break the last word is empty, and a new one is always started.
        const bool continues =
            !words.empty() && !words.back().empty() && (spacesOnly || (open && !breaksAt(offset)));
        if (!continues) words.emplace_back();
        // Moves on only after breaksAt(offset) has looked at the token's first byte.
        offset += token.size();
        words.back().push_back({&seg, std::move(token)});
        open = words.back().back().text.back() != ' ';
    };
    for (const Piece& seg : segments) {
        for (std::string& token : SplitWords(seg.run.text)) {
            if (token == "\n") {
                words.emplace_back();
                open = false;
                offset += token.size();
                continue;
            }
            size_t from = 0;
            // addToken advances `offset` to the position of `from`, so offset + at - from is the
            // position of `at` in `plain`. For a token at 10 with breaks at 13 and 16, the first
            // cut is at 3; offset is then 13, and at 6 the sum is 13 + 6 - 3 = 16.
            for (size_t at = 1; at < token.size(); ++at)
                if (breaksAt(offset + at - from)) {
                    addToken(seg, token.substr(from, at - from));
                    from = at;
                }
            addToken(seg, token.substr(from));
        }
    }

    for (const auto& word : words) {
        if (word.empty()) {
            finishLine();
            continue;
        }
        // Trailing spaces of the last part do not count. With 100 pixels, 60 used and a word of 40
        // plus a space of 5, the word still stays on the line.
        float visible = 0;
        for (size_t i = 0; i < word.size(); ++i) {
            TTF_Font* f = fontOf(*word[i].segment);
            visible += measure(f, i + 1 == word.size() ? TrimRight(word[i].text) : word[i].text);
        }
        if (cursor > 0 && cursor + visible > maxPixels) finishLine();
        if (visible <= maxPixels || cursor > 0) {
            // The full width, spaces included, moves the cursor, so the next word starts after the
            // gap.
            for (const Part& part : word) place(*part.segment, part.text, measure(fontOf(*part.segment), part.text));
            continue;
        }
        // A word wider than the whole line (or text without spaces) breaks between letters.
        for (const Part& part : word) {
            TTF_Font* f = fontOf(*part.segment);
            std::string piece;
            for (size_t i = 0; i < part.text.size();) {
                const size_t from = i;
                utf8::Next(part.text, i);
                // The grown piece is measured as a whole, since shaping can make it differ from
                // the sum of its letters.
                std::string next = piece + part.text.substr(from, i - from);
                // With 100 pixels and letters adding 30 each, the fourth would reach 120, so three
                // are placed and the fourth starts the next line. A letter wider than an empty
                // line is kept there anyway; otherwise the loop would add empty lines before it.
                if (measure(f, TrimRight(next)) > maxPixels - cursor && (!piece.empty() || cursor > 0)) {
                    if (!piece.empty()) place(*part.segment, piece, measure(f, piece));
                    finishLine();
                    next = part.text.substr(from, i - from);
                }
                piece = std::move(next);
            }
            if (!piece.empty()) place(*part.segment, piece, measure(f, piece));
        }
    }
    // Closes the last line even when nothing is on it: "a\n" gives two lines, and empty text gives
    // one.
    finishLine();
}

std::shared_ptr<Texture> Text::RenderRun(const Piece& piece) {
    const RichRun& run = piece.run;
    TTF_Font* font = FontLibrary::Shared().Get(font_, PixelSizeOf(run), bold_ || run.bold, run.italic, piece.fallback);
    if (!font || run.text.empty()) return nullptr;
    ApplyScript(font, run.text, piece.rightToLeft);
    // Rendered white: colour and fades are a tint, so they never re-make the texture.
    std::unique_ptr<SDL_Surface, SurfaceFree> surface(
        TTF_RenderUTF8_Blended(font, run.text.c_str(), SDL_Color{255, 255, 255, 255}));
    if (!surface) {
        Log::Error("Text '{}': cannot render \"{}\": {}", gameObject().name(), run.text, TTF_GetError());
        return nullptr;
    }
    auto texture = Texture::FromSurface(surface.get());
    ++textureBuilds_;
    return texture;
}

void Text::Populate(CanvasRendererContext& ctx, const Rect& rect) {
    if (text_.empty()) return;
    // Screen canvases measure at the canvas scale so that scale tweens do not re-render
    // runs; world canvases have no fixed scale and measure at what they show.
    const Canvas* c = canvas();
    const bool world = c && c->rootCanvas()->renderMode() == RenderMode::WorldSpace;
    // The root of the determinant is the mean scale of both axes: scales of 2 and 8 give 4. The
    // absolute value keeps mirrored canvases positive.
    const float scale = world ? std::sqrt(std::fabs(ctx.toPixels().Determinant())) : CurrentScale();
    // Written this way round so that NaN is turned away along with zero.
    if (!(scale > 0)) return;
    const auto& lines = LayoutAt(rect.width, scale, rect.height);

    std::map<std::string, std::shared_ptr<Texture>> used;
    float total = 0;
    for (const Line& l : lines) total += l.height;
    const float hf = HorizontalFraction(alignment_), vf = VerticalFraction(alignment_);
    // y grows upwards. In a rect of height 100 at y 0 with 60 of text, the first line's top is at
    // 100 for upper, 80 for middle and 60 for lower anchors. Text that is too tall spills past the
    // bottom, both edges or the top respectively.
    float lineTop = rect.y + rect.height - (rect.height - total) * (1 - vf);
    for (const Line& line : lines) {
        const float x0 = rect.x + (rect.width - line.width) * hf;
        for (const Piece& piece : line.pieces) {
            const std::string key = CacheKey(piece, PixelSizeOf(piece.run), bold_, font_, fontGeneration_);
            std::shared_ptr<Texture> tex;
            if (auto it = used.find(key); it != used.end()) tex = it->second;
            else if (auto c = textures_.find(key); c != textures_.end()) tex = c->second;
            else tex = RenderRun(piece);
            // A null result is stored too, so a run that cannot be rendered is not tried and
            // logged again on each draw while it stays shown.
            used[key] = tex;
            if (!tex) continue;
            // The quad takes the texture's own size, brought back to canvas units, so its pixels
            // are not stretched to the measured width.
            const float w = static_cast<float>(tex->width()) / scale;
            const float h = static_cast<float>(tex->height()) / scale;
            // Lines up the baselines: with a line ascent of 30 and a piece ascent of 18, the
            // piece's top sits 12 lower.
            const float top = lineTop - (line.ascent - piece.ascent);
            // A run's own colour replaces the label's, but the alphas multiply, so fading the
            // label fades coloured runs as well.
            const Color tint = piece.run.color ? piece.run.color->WithAlpha(piece.run.color->a * color().a) : color();
            ctx.AddQuad(tex.get(), {}, {x0 + piece.x, top - h, w, h}, tint);
        }
        lineTop -= line.height;
    }
    // Textures of runs no longer shown go; the ones still shown are kept for next frame.
    textures_ = std::move(used);
}

float Text::preferredWidth() {
    // Has to come before linesValid_ is saved. BuildLines below records the new font generation,
    // after which the change would go unnoticed and the old lines would be restored as valid.
    FollowFontChanges();
    const float scale = CurrentScale();
    // The width depends slightly on the scale, because pixel sizes are rounded: size 15 at 1.5 is
    // measured at 23 pixels, not 22.5.
    if (preferredWidthValid_ && preferredWidthScale_ == scale) return preferredWidth_;
    // Measure unwrapped without losing the wrapped lines the next draw will use.
    std::vector<Line> saved = std::move(lines_);
    const bool savedValid = linesValid_, savedWrap = wrap_;
    const float savedWidth = linesWidth_, savedScale = scale_;
    const int savedFit = fitSize_;
    // Measures at the full font size, so the width asked for does not shrink along with a best-fit
    // result.
    fitSize_ = 0;
    wrap_ = false;
    scale_ = scale;
    BuildLines(std::numeric_limits<float>::infinity());
    float widest = 0;
    for (const Line& l : lines_) widest = std::max(widest, l.width);
    // Everything BuildLines read or replaced is put back. linesHeight_ needs no saving, as
    // BuildLines does not touch it.
    wrap_ = savedWrap;
    fitSize_ = savedFit;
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
    // Under best fit the lines are fitted to the rect's height, so the result is the height at the
    // shrunken size. Without a rect the width is unlimited and only "\n" starts a new line.
    const float height = bestFit_ && rt ? rt->rect().height : -1;
    float total = 0;
    for (const Line& l : LayoutAt(width, CurrentScale(), height)) total += l.height;
    return total;
}

}  // namespace engine
