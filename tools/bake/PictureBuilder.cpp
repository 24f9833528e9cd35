/*
 * Builds one hidden-object picture with its data, thumbnail and cover. The painted setting yields
 * a layout, Spot turns that into places, and the Placed records feed both the drawing and the
 * JSON. The random draws here come from one Rng seeded by the plan, so adding, removing or
 * reordering a draw changes later results for the same seed. The returned picture holds only the
 * shadows of the hidden objects; the objects themselves are drawn on a copy from which the
 * thumbnail and cover are made.
 */
#include "tools/bake/PictureBuilder.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "tools/bake/Rng.h"
#include "tools/bake/ScenePainter.h"

namespace bake {
namespace {

// Centre and edge length in picture pixels, y downwards. The object stays null until Build assigns
// it, and points to a recipe entry without owning it.
struct Placed {
    const ObjectEntry* object = nullptr;
    double cx = 0, cy = 0, size = 0;
};

double Round4(double v) { return std::round(v * 10000.0) / 10000.0; }

// Sizes snap to 4 px so the art cache is reused across objects.
int SnapSize(double size) { return std::max(4, static_cast<int>(std::lround(size / 4.0)) * 4); }

// A spot for an object of the given size: on a surface or inside an area, kept inside the picture.
Placed Spot(const SceneLayout& layout, Rng& rng, double size, int W, int H) {
    Placed p;
    p.size = size;
    double surfaceLength = 0;
    for (auto& s : layout.surfaces) surfaceLength += std::max(0.0, s.x1 - s.x0);
    // The chance is drawn only when the layout has both surfaces and areas.
    bool onSurface = !layout.surfaces.empty() && (layout.areas.empty() || rng.Chance(0.45));
    if (onSurface) {
        // Picks a point along all surfaces laid end to end, so longer ones get more objects. With
        // lengths 100 and 300, a pick of 250 passes the first and lands 150 along the second.
        double pick = rng.Range(0, surfaceLength);
        for (auto& s : layout.surfaces) {
            double len = std::max(0.0, s.x1 - s.x0);
            // The last surface accepts whatever rounding leaves over, so one is always chosen.
            if (pick <= len || &s == &layout.surfaces.back()) {
                p.cx = s.x0 + std::clamp(pick, 0.0, len);
                // Puts the bottom edge about 5% of the size below the surface line, give or take
                // another 5%.
                p.cy = s.y - size * 0.45 + rng.Range(-size * 0.05, size * 0.05);
                break;
            }
            pick -= len;
        }
    } else if (!layout.areas.empty()) {
        const Area& a = layout.areas[static_cast<size_t>(rng.Int(0, static_cast<int>(layout.areas.size()) - 1))];
        p.cx = rng.Range(a.x, a.x + a.w);
        p.cy = rng.Range(a.y, a.y + a.h);
    } else {
        p.cx = rng.Range(0, W);
        p.cy = rng.Range(H * 0.3, H);
    }
    // std::clamp needs ordered bounds, so the picture must measure at least size + 8 each way.
    double margin = size / 2 + 4;
    p.cx = std::clamp(p.cx, margin, W - margin);
    p.cy = std::clamp(p.cy, margin, H - margin);
    return p;
}

void DrawObject(Canvas& canvas, ObjectArt& art, const Placed& p) {
    canvas.SoftEllipse(p.cx + p.size * 0.06, p.cy + p.size * 0.42, p.size * 0.45, p.size * 0.12,
                       Color{0, 0, 0, 90}, 0.8);
    int px = SnapSize(p.size);
    canvas.Draw(art.Render(p.object->code, px), static_cast<int>(std::lround(p.cx - px / 2.0)),
                static_cast<int>(std::lround(p.cy - px / 2.0)));
}

}  // namespace

BuiltPicture PictureBuilder::Build(const StagePlan& plan, ObjectArt& art) const {
    const int W = plan.width, H = plan.height;
    Rng rng(plan.seed);
    Canvas picture(W, H, Color{255, 255, 255, 255});
    // Each stage of a story varies the same setting: its own light and, every other stage, mirrored.
    StoryRecipe story = story_;
    double light = rng.Range(0.9, 1.08);
    // Only the local copy is shaded; story_ keeps its palette for the next stage.
    for (Color* c : {&story.palette.top, &story.palette.bottom, &story.palette.floor, &story.palette.floorDark})
        *c = c->Shade(light);
    ScenePainter painter(story, rng);
    SceneLayout layout = painter.Paint(picture);
    // The layout must be mirrored with the pixels. At W = 1000 a surface from 100 to 300 becomes
    // 700 to 900, its ends swapped so that x0 stays the smaller.
    if (plan.order % 2 == 0) {
        picture.FlipHorizontal();
        for (auto& s : layout.surfaces) s = Surface{W - s.x1, W - s.x0, s.y};
        for (auto& a : layout.areas) a.x = W - a.x - a.w;
    }

    // Hidden objects: a shuffled pick from the setting's own objects.
    std::vector<const ObjectEntry*> pool;
    for (auto& o : story_.objects) pool.push_back(&o);
    for (size_t i = pool.size() - 1; i > 0; --i) std::swap(pool[i], pool[static_cast<size_t>(rng.Int(0, static_cast<int>(i)))]);
    // Holding back four objects leaves themed decoys to choose from. The range is valid only if
    // the pool has at least kMinHidden + 4 entries.
    int hiddenCount = rng.Int(kMinHidden, std::min<int>(kMaxHidden, static_cast<int>(pool.size()) - 4));

    std::vector<Placed> hidden;
    for (int i = 0; i < hiddenCount; ++i) {
        double size = W * rng.Range(0.05, 0.066);
        Placed best;
        // Two 60 px objects need centres more than 90 px apart. After 200 tries the last spot is
        // kept even if it is too close, so the count always holds.
        for (int attempt = 0; attempt < 200; ++attempt) {
            best = Spot(layout, rng, size, W, H);
            bool clear = std::all_of(hidden.begin(), hidden.end(), [&](const Placed& h) {
                return std::hypot(h.cx - best.cx, h.cy - best.cy) > 0.75 * (h.size + best.size);
            });
            if (clear) break;
        }
        best.object = pool[static_cast<size_t>(i)];
        hidden.push_back(best);
    }

    // Decoys: everything of the setting that is not hidden here, plus the shared odds and ends.
    std::set<std::string> hiddenCodes;
    for (auto& h : hidden) hiddenCodes.insert(h.object->code);
    // Themed decoys start after the hidden picks in the shuffled pool, so no hidden entry is drawn
    // again as a decoy.
    std::vector<const ObjectEntry*> themed(pool.begin() + hiddenCount, pool.end()), shared;
    for (auto& o : sharedDecoys_)
        if (!hiddenCodes.count(o.code)) shared.push_back(&o);
    if (shared.empty()) shared = themed;
    double meanSize = W * 0.062;
    // Before clamping, only the aspect ratio counts: a square picture gets 72 decoys, one twice as
    // tall as wide 145.
    int decoyCount = std::clamp(static_cast<int>(W * static_cast<double>(H) / (meanSize * meanSize) * 0.28), 40, 320);
    std::vector<Placed> decoys;
    for (int i = 0; i < decoyCount; ++i) {
        Placed d = Spot(layout, rng, W * rng.Range(0.038, 0.085), W, H);
        // Mostly the setting's own things, so the scene reads as one place.
        auto& from = rng.Chance(0.8) ? themed : shared;
        d.object = from[static_cast<size_t>(rng.Int(0, static_cast<int>(from.size()) - 1))];
        decoys.push_back(d);
    }
    // Farther (higher) things first, so nearer ones overlap them as in a painting.
    std::stable_sort(decoys.begin(), decoys.end(), [](const Placed& a, const Placed& b) {
        return a.cy + a.size / 2 < b.cy + b.size / 2;
    });
    for (auto& d : decoys) DrawObject(picture, art, d);
    // Same shadow as in DrawObject, so an object placed by the data below sits on its own shadow.
    for (auto& h : hidden)
        picture.SoftEllipse(h.cx + h.size * 0.06, h.cy + h.size * 0.42, h.size * 0.45, h.size * 0.12,
                            Color{0, 0, 0, 90}, 0.8);
    painter.PaintOverlay(picture);

    BuiltPicture out{std::move(picture), Canvas(1, 1), Canvas(1, 1), {}, {}};
    nlohmann::ordered_json objects = nlohmann::ordered_json::array();
    for (auto& h : hidden) {
        double scale = Round4(h.size / plan.spritePx);
        // Origin at the picture's centre, y upwards, 100 pixels to a unit: at W = 1000, cx = 750
        // gives x = 2.5.
        objects.push_back({{"x", Round4((h.cx - W / 2.0) / 100.0)},
                           {"y", Round4((H / 2.0 - h.cy) / 100.0)},
                           {"scale_x", scale},
                           {"scale_y", scale},
                           {"sprite_name", h.object->name}});
        out.hidden.push_back(*h.object);
    }
    out.data = {{"story_id", plan.storyId},
                {"order_in_story", plan.order},
                {"picture_name", plan.pictureName},
                {"max_zoom", plan.maxZoom},
                {"hiddenObjects", std::move(objects)}};

    Canvas full = out.picture.Clone();
    for (auto& h : hidden) {
        int px = SnapSize(h.size);
        full.Draw(art.Render(h.object->code, px), static_cast<int>(std::lround(h.cx - px / 2.0)),
                  static_cast<int>(std::lround(h.cy - px / 2.0)));
    }
    int tw = std::max(8, plan.thumbnailWidth);
    out.thumbnail = full.Resized(tw, std::max(8, static_cast<int>(std::lround(tw * static_cast<double>(H) / W))));
    int cropH = std::min(H, static_cast<int>(W * 0.75));
    int cw = std::max(8, plan.coverWidth);
    // The 4:3 crop starts 40% down, or higher if it would pass the bottom: 1000 x 1500 gives 750
    // rows from y = 600.
    out.cover = full.Crop(0, std::min(H - cropH, static_cast<int>(H * 0.4)), W, cropH).Resized(cw, cw * 3 / 4);
    return out;
}

}  // namespace bake
