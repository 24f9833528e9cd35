#pragma once
#include <vector>

#include "tools/bake/Canvas.h"
#include "tools/bake/Recipes.h"
#include "tools/bake/Rng.h"

namespace bake {

// Where objects can lie once the scenery is painted: along the top of a surface (shelf, table,
// counter; objects stand on y) or anywhere inside an area (floor, lawn, sand).
struct Surface {
    double x0 = 0, x1 = 0, y = 0;
};
struct Area {
    double x = 0, y = 0, w = 0, h = 0;
};
struct SceneLayout {
    std::vector<Surface> surfaces;
    std::vector<Area> areas;
};

// Paints the scenery of a setting (backgrounds, furniture, textures) and says where objects go.
class ScenePainter {
public:
    ScenePainter(const StoryRecipe& story, Rng& rng) : story_(story), rng_(rng) {}
    SceneLayout Paint(Canvas& canvas);
    // Last touches over the objects (falling snow, light), kept light so nothing is hidden.
    void PaintOverlay(Canvas& canvas);

private:
    SceneLayout Kitchen(Canvas& c);
    SceneLayout Attic(Canvas& c);
    SceneLayout Garden(Canvas& c);
    SceneLayout Market(Canvas& c);
    SceneLayout Beach(Canvas& c);
    SceneLayout ForestCamp(Canvas& c);
    SceneLayout WinterVillage(Canvas& c);

    void Shelf(Canvas& c, SceneLayout& l, double x, double y, double w, double thick, Color wood);
    void Table(Canvas& c, SceneLayout& l, double x, double y, double w, double h, Color wood);
    void Box(Canvas& c, SceneLayout& l, double x, double y, double w, double h, Color col);
    void Pine(Canvas& c, double x, double baseY, double h, Color col, bool snow);
    void Texture(Canvas& c, double amount, double cellX, double cellY);

    const StoryRecipe& story_;
    Rng& rng_;
};

}  // namespace bake
