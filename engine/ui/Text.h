#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class Texture;

// A label: wrapped to its rect's width, aligned to one of nine anchors, with optional
// rich-text tags. Characters its font lacks are drawn with the library's fallback fonts. Each styled run is rendered once to a texture and reused until the
// text, font, size or style changes; colour and alpha are applied as a tint.
class Text : public Graphic {
public:
    Text();
    ~Text() override;

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);
    const std::string& font() const { return font_; }
    void SetFont(std::string name);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s);
    bool supportRichText() const { return richText_; }
    void SetSupportRichText(bool on);
    bool wrap() const { return wrap_; }
    void SetWrap(bool on);
    bool bold() const { return bold_; }
    void SetBold(bool on);
    // Best fit: the text shrinks from fontSize() down to at most minSize until it fits its
    // rect, so a long translation stays inside its box instead of running over it.
    bool bestFit() const { return bestFit_; }
    int bestFitMinSize() const { return bestFitMinSize_; }
    void SetBestFit(bool on, int minSize = 10);
    // The size the text is drawn at: fontSize(), or smaller under best fit.
    int shownFontSize() const { return fitSize_ > 0 ? fitSize_ : fontSize_; }

    void Populate(CanvasRendererContext& ctx, const Rect& rect) override;
    // Unwrapped width of the widest line; height of all lines at the rect's width.
    float preferredWidth() override;
    float preferredHeight() override;

    // Laid-out lines for the given width (canvas units); exposed for tests and layout.
    // Pieces are in drawing order, left to right (right-to-left text is reordered).
    struct Piece {
        RichRun run;
        int fallback = 0;  // which font of the text's chain draws it (see FontLibrary::Split)
        bool rightToLeft = false;  // shaped right to left (an odd bidirectional level)
        float x = 0, width = 0, height = 0, ascent = 0;
    };
    struct Line {
        std::vector<Piece> pieces;
        float width = 0, height = 0, ascent = 0;
    };
    const std::vector<Line>& LayoutFor(float width);
    size_t textureBuilds() const { return textureBuilds_; }

private:
    void Invalidate();
    float CurrentScale() const;
    int PixelSizeOf(const RichRun& run) const;
    // A negative height keeps the height the lines were last fitted to (best fit only).
    const std::vector<Line>& LayoutAt(float width, float scale, float height = -1);
    void BuildLines(float width);
    bool LinesFit(float width, float height) const;
    void FitSize(float width, float height);
    std::shared_ptr<Texture> RenderRun(const Piece& piece);
    void FollowFontChanges();

    std::string text_;
    std::string font_ = "Default";
    int fontSize_ = 40;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    float lineSpacing_ = 1;
    bool richText_ = true;
    bool wrap_ = true;
    bool bold_ = false;
    bool bestFit_ = false;
    int bestFitMinSize_ = 10;
    int fitSize_ = 0;  // the best-fit size the lines were built at; 0 when not fitting

    std::vector<Line> lines_;
    std::string breaksText_;      // the plain text breaks_ was found for
    std::vector<size_t> breaks_;  // where its lines may break besides spaces
    float linesWidth_ = -1;
    float linesHeight_ = -1;
    bool linesValid_ = false;
    float preferredWidth_ = 0;
    float preferredWidthScale_ = 0;
    bool preferredWidthValid_ = false;
    float scale_ = 0;  // screen pixels per canvas unit the lines were measured at
    uint64_t fontGeneration_ = 0;  // FontLibrary::generation() the lines were measured with
    // Run textures keyed by (font, pixel size, style, text) from the last draw.
    std::map<std::string, std::shared_ptr<Texture>> textures_;
    size_t textureBuilds_ = 0;
};

}  // namespace engine
