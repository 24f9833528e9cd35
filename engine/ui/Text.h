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

    void Populate(CanvasRendererContext& ctx, const Rect& rect) override;
    // Unwrapped width of the widest line; height of all lines at the rect's width.
    float preferredWidth() override;
    float preferredHeight() override;

    // Laid-out lines for the given width (canvas units); exposed for tests and layout.
    // Pieces are in drawing order, left to right (right-to-left text is reordered).
    struct Piece {
        RichRun run;
        int fallback = 0;  // which font of the text's chain draws it (see FontLibrary::Split)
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
    const std::vector<Line>& LayoutAt(float width, float scale);
    void BuildLines(float width);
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

    std::vector<Line> lines_;
    float linesWidth_ = -1;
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
