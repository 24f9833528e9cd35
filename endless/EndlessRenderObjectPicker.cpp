/*
 * Builds the endless field from an atlas and keeps its pickers supplied with pictures afterwards.
 * Setup must come before Render, which reads the stage data to load the pictures, then seeds the
 * generator, saves the seed and packs. Each placement the packer reports becomes a picker object
 * whose events are routed back here. The order of allSprites_ matters: placements refer to
 * pictures by index, and the search for a replacement stops at the first one that is too wide.
 */
#include "endless/EndlessRenderObjectPicker.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "data/StageResLoader.h"
#include "endless/EndlessObjectPicker.h"
#include "endless/FieldPacker.h"
#include "endless/RandomState.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/storage/Paths.h"
#include "engine/storage/Templates.h"

namespace qm {

namespace {

constexpr double kCells = FieldGrid::kCellsPerUnit;

}  // namespace

void EndlessRenderObjectPicker::Setup(const EndlessStageData& data) {
    allObjPicker_.clear();
    stageData_ = data;
    xMin_ = data.XMin();
    xMax_ = data.XMax();
    yMin_ = data.YMin();
    yMax_ = data.YMax();
}

void EndlessRenderObjectPicker::Render() {
    allSprites_.clear();
    const std::string mode = ToString(stageData_.Mode());
    auto atlas = StageResLoader::LoadMiniGameAtlas(stageData_.Name(), mode, stageData_.AssetGroup());
    if (!atlas) {
        engine::Log::Error("Endless field: no atlas {}; the field stays empty",
                           StageResLoader::GetMiniGameAtlasPath(stageData_.Name(), mode, stageData_.AssetGroup()));
    } else {
        // Numbers missing from the atlas are skipped, so no null enters allSprites_ here; packing
        // and swapping dereference its entries unchecked.
        for (size_t i = 0; i < atlas->spriteCount(); ++i) {
            const std::string name = fmt::format("{0}_{1}", stageData_.AssetGroup(), i);
            if (auto sprite = atlas->GetSprite(name)) allSprites_.push_back(std::move(sprite));
        }
    }
    BuildField();
}

int EndlessRenderObjectPicker::CellsFor(float worldUnits) {
    return static_cast<int>(static_cast<double>(worldUnits) * kCells);
}

Footprint EndlessRenderObjectPicker::FootprintOf(const engine::Sprite& sprite, engine::Vec2 padding) {
    const engine::Vec2 size = sprite.worldSize();
    // Rounds up, so a picture is not given fewer cells than it needs: 10.1 cells become 11. The
    // padding is added once per axis, not once per side.
    return {static_cast<int>(std::ceil((static_cast<double>(size.x) + padding.x) * kCells)),
            static_cast<int>(std::ceil((static_cast<double>(size.y) + padding.y) * kCells))};
}

PackingRules EndlessRenderObjectPicker::Rules() const {
    PackingRules rules;
    rules.padBottom = CellsFor(paddingBg_bot);
    rules.padLeft = CellsFor(paddingBg_left);
    rules.paddingRight = paddingBg_right;
    rules.paddingTop = paddingBg_top;
    rules.xMin = xMin_;
    rules.xMax = xMax_;
    rules.yMin = yMin_;
    rules.yMax = yMax_;
    rules.fixFirstLine = fixFirstLine;
    return rules;
}

void EndlessRenderObjectPicker::BuildField() {
    // Packing draws from the generator, so seeding has to come first for the seed to decide the
    // layout.
    InitRandomState();
    SaveRandomState();
    FillTexture();
}

void EndlessRenderObjectPicker::InitRandomState() {
    engine::Random& random = engine::Engine::Current().random();
    // The choice is written back, so SaveRandomState stores the seed in use and a later build
    // hands it to ChooseSeed again.
    randomSeed = RandomState::ChooseSeed(randomSeed, random);
    RandomState::Apply(randomSeed, random);
}

void EndlessRenderObjectPicker::SaveRandomState() {
    RandomState::Save(engine::Engine::Current().paths().PersistentData(), randomSeed);
}

void EndlessRenderObjectPicker::FillTexture() {
    grid_ = FieldGrid(CellsFor(bgSize.x), CellsFor(bgSize.y));
    std::vector<Footprint> footprints;
    footprints.reserve(allSprites_.size());
    for (const SpritePtr& sprite : allSprites_) footprints.push_back(FootprintOf(*sprite, paddingObjPicker));
    FieldPacker::Pack(Rules(), footprints, grid_, engine::Engine::Current().random(), [&](const Placement& p) {
        const SpritePtr& sprite = allSprites_[p.picture];
        const engine::Vec2 size = sprite->worldSize();
        const double cell = 1.0 / kCells;
        // Turns the placement's lower-left cell into the picture's centre by adding half its bare
        // size, which leaves the padding to the right and above. If a unit held 100 cells, column
        // 250 and a width of 1.2 would give x = 2.5 + 0.6 = 3.1.
        InstantiateObjPicker(sprite, {static_cast<float>(p.column * cell + size.x / 2.0),
                                      static_cast<float>(p.row * cell - p.offset + size.y / 2.0), 0});
    });
}

void EndlessRenderObjectPicker::InstantiateObjPicker(const SpritePtr& sprite, engine::Vec3 localPosition) {
    engine::GameObject* parent = objectPickerGroup ? objectPickerGroup.get() : &gameObject();
    engine::GameObject* made = engine::Engine::Current().templates().Instantiate(pickerTemplate, parent);
    auto* picker = made ? made->GetComponent<EndlessObjectPicker>() : nullptr;
    if (!picker) {
        engine::Log::Error("Endless field: template {} makes no picker", pickerTemplate);
        if (made) engine::GameObject::Destroy(made);
        return;
    }
    // The picture has to be set first, since the hit area takes its size from it.
    picker->SetupBase(id_++, sprite);
    picker->SetupCollider();
    made->transform().SetLocalPosition(localPosition);
    // The handlers hold a checked reference instead of this, so a picker that outlives the field
    // reaches nothing.
    engine::Ref<EndlessRenderObjectPicker> self(this);
    picker->onClick.Connect([self](EndlessObjectPicker* p, engine::Vec3 at) {
        if (self) self->onClickObjectPicker.Invoke(p, at);
    });
    picker->onCorrect.Connect([self](EndlessObjectPicker* p) {
        if (self) self->ChangeSpriteObjectWhenPickCorrect(p);
    });
    picker->onWrong.Connect([self](EndlessObjectPicker* p) {
        if (self) self->onWrongPick.Invoke(p);
    });
    allObjPicker_.emplace_back(picker);
}

void EndlessRenderObjectPicker::ChangeSpriteObjectWhenPickCorrect(EndlessObjectPicker* picker) {
    if (!picker) return;
    if (!picker->RootSize()) {
        engine::Log::Error("object initialized without registered rootSize ");
        return;
    }
    const engine::Vec2 root = *picker->RootSize();
    std::vector<const SpritePtr*> candidates;
    for (const SpritePtr& sprite : allSprites_) {
        const engine::Vec2 size = sprite->worldSize();
        // Relies on the pictures being ordered by rising width: with a root width of 1.0 and
        // widths 0.5, 0.9, 1.2 the loop ends at the third. Heights follow no such order and are
        // tested one by one.
        if (size.x > root.x) break;
        if (size.y <= root.y) candidates.push_back(&sprite);
    }
    if (!candidates.empty()) {
        const SpritePtr& chosen = *candidates[engine::Engine::Current().random().Index(candidates.size())];
        // Drawing the picture already shown counts as no replacement, and the picker is removed
        // below just as when nothing fits.
        if (chosen->name != picker->SpriteName()) {
            picker->SetupBase(id_++, chosen);
            picker->Show();
            return;
        }
    }
    std::erase_if(allObjPicker_, [picker](const engine::Ref<EndlessObjectPicker>& p) { return p.get() == picker; });
    engine::GameObject::Destroy(&picker->gameObject());
}

EndlessRenderObjectPicker::SpritePtr EndlessRenderObjectPicker::GetSpriteForWanted(const std::string& unValidName) {
    auto allowed = [&](const engine::Ref<EndlessObjectPicker>& p) {
        return p && unValidName.find(p->SpriteName()) == std::string::npos;
    };
    // Guards the loop below, which ends only when it draws an allowed picker; it also catches the
    // empty list.
    if (std::none_of(allObjPicker_.begin(), allObjPicker_.end(), allowed)) {
        engine::Log::Warning("Endless field: no picture left for a new wanted object");
        return nullptr;
    }
    engine::Random& random = engine::Engine::Current().random();
    while (true) {
        // Draws among pickers, not distinct pictures, so a picture shown by three pickers is three
        // times as likely as one shown once.
        const auto& p = allObjPicker_[random.Index(allObjPicker_.size())];
        if (allowed(p)) return p->Sprite();
    }
}

void EndlessRenderObjectPicker::ShakeObjects() {
    for (auto& p : allObjPicker_)
        if (p) p->Shake();
}

void EndlessRenderObjectPicker::StopShakeObject() {
    for (auto& p : allObjPicker_)
        if (p) p->StopShake();
}

void EndlessRenderObjectPicker::OnDestroy() { allObjPicker_.clear(); }

}  // namespace qm
