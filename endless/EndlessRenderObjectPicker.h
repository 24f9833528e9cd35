#pragma once
#include <memory>
#include <string>
#include <vector>

#include "endless/EndlessStageData.h"
#include "endless/FieldGrid.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
struct Sprite;
}  // namespace engine

namespace qm {

class EndlessObjectPicker;
struct Footprint;
struct PackingRules;

// The endless field: loads the stage's atlas, seeds the engine's generator, packs pickers into
// a grid of cells edge to edge, hands out the pictures of new wanted objects, swaps a picker's
// picture after a right pick and shakes or calms every picker on request.
class EndlessRenderObjectPicker : public engine::Component {
public:
    using SpritePtr = std::shared_ptr<const engine::Sprite>;
    static constexpr const char* kPickerTemplate = "Endless/ObjectPicker";

    // Authored. Margins in world units are turned into cells; the right and top limits are
    // cells already.
    engine::Vec2 paddingObjPicker{0.04f, 0.04f};
    float paddingBg_top = 2;
    float paddingBg_bot = 0.1f;
    float paddingBg_left = 0.1f;
    float paddingBg_right = 2;
    engine::Vec2 bgSize{10.8f, 19.2f};
    engine::Ref<engine::GameObject> objectPickerGroup;  // its origin is the corner of cell (0, 0)
    std::string pickerTemplate = kPickerTemplate;
    float fixFirstLine = 0.06f;
    int randomSeed = 0;  // 0: chosen when the field is built (RandomState)

    // A tap on any picker, for the run to judge.
    engine::Event<EndlessObjectPicker*, engine::Vec3> onClickObjectPicker;
    // A wrong pick of a picker, which costs the run time.
    engine::Event<EndlessObjectPicker*> onWrongPick;

    void Setup(const EndlessStageData& data);
    // Loads the atlas's pictures, then builds the field.
    void Render();
    // Builds the field from the pictures already set: seed, "/RandomState.txt", packing.
    void BuildField();
    // Chooses the seed (see RandomState), seeds the engine's generator with it and logs it.
    void InitRandomState();
    // Writes the seed to "/RandomState.txt" in the data folder; a failure is logged only.
    void SaveRandomState();
    // Marks every cell of a grid the size of bgSize free and packs the pickers into it.
    void FillTexture();
    // The picture of a new wanted object: one shown in the field whose name is not inside
    // `unValidName`. Null (logged) when the field has none, rather than drawing forever.
    SpritePtr GetSpriteForWanted(const std::string& unValidName);
    void ChangeSpriteObjectWhenPickCorrect(EndlessObjectPicker* picker);
    void ShakeObjects();
    void StopShakeObject();

    void SetSprites(std::vector<SpritePtr> sprites) { allSprites_ = std::move(sprites); }
    const std::vector<SpritePtr>& allSprites() const { return allSprites_; }
    const std::vector<engine::Ref<EndlessObjectPicker>>& allObjPicker() const { return allObjPicker_; }
    const FieldGrid& grid() const { return grid_; }
    int widthGrid() const { return grid_.width(); }
    int hightGrid() const { return grid_.height(); }
    int id() const { return id_; }
    const EndlessStageData& stageData() const { return stageData_; }

    // The picture's cell footprint with the margin.
    static Footprint FootprintOf(const engine::Sprite& sprite, engine::Vec2 padding);
    // The grid's size in cells for an area in world units.
    static int CellsFor(float worldUnits);
    PackingRules Rules() const;

    void OnDestroy() override;

private:
    void InstantiateObjPicker(const SpritePtr& sprite, engine::Vec3 localPosition);

    EndlessStageData stageData_;
    float xMin_ = 0, xMax_ = 0, yMin_ = 0, yMax_ = 0;
    int id_ = 0;
    std::vector<SpritePtr> allSprites_;
    FieldGrid grid_;
    std::vector<engine::Ref<EndlessObjectPicker>> allObjPicker_;
};

}  // namespace qm
