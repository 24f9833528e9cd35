/*
 * Assembles a stage's picture under the picture root: the sprite, a hit box scaled to it, an
 * optional border and the hidden objects. Setup drives the work and creates the fixed parts on
 * first use through EnsureParts. The hidden objects are held twice, by name for lookups and in
 * order for listing, and both records change together when one is added or destroyed. LoadSaveData
 * looks objects up by name, so it has to follow Setup.
 */
#include "game/StagePictureSetup.h"

#include <algorithm>

#include "data/StageResLoader.h"
#include "data/StageSaveData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/HiddenObject.h"
#include "game/PuzzleItemLayer.h"

namespace qm {

namespace {
// The border draws above the picture, the objects above both.
constexpr int kPictureOrder = 0;
constexpr int kBorderOrder = 1;
constexpr int kFirstObjectOrder = 2;
}  // namespace

// The renderer doubles as the mark that the parts exist, so repeated calls add nothing.
void StagePictureSetup::EnsureParts() {
    if (pictureRenderer_) return;
    auto* picture = engine::GameObject::Create("Picture", &gameObject());
    pictureRenderer_ = picture->AddComponent<engine::SpriteRenderer>();
    pictureRenderer_->SetSortingOrder(kPictureOrder);
    // The hit box is its own object: scaled to the picture, 1 x 1 before scaling.
    auto* hitbox = engine::GameObject::Create("PictureHitbox", &gameObject());
    hitbox->SetLayer(PuzzleItemLayer());
    pictureHitbox_ = hitbox->AddComponent<engine::BoxCollider2D>();
    pictureHitbox_->SetSize({1, 1});
}

void StagePictureSetup::Setup(const PictureData& picData, const std::string& pictureName) {
    Setup(picData, StageResLoader::LoadPictureSprite(picData.story_id, pictureName));
}

void StagePictureSetup::Setup(const PictureData& picData, std::shared_ptr<const engine::Sprite> pictureSprite) {
    EnsureParts();
    // Stored before the loop, because AddHiddenObj passes pictureData_ on to each object.
    pictureData_ = picData;
    for (const auto& entry : picData.hiddenObjects) AddHiddenObj(entry);

    loadedPictureSprite_ = std::move(pictureSprite);
    pictureRenderer_->SetSprite(loadedPictureSprite_);
    const engine::Vec2 size = PicturePixelSize();
    // The box is 1 x 1, so its scale is the picture's size in units: 1080 x 1920 pixels give 10.8
    // x 19.2. A null sprite has size 0 x 0 and shrinks the box to nothing.
    pictureHitbox_->transform().SetLocalScale({size.x / kPixelsPerUnit, size.y / kPixelsPerUnit, 1});

    // The authored vertical offset of the root grows with pictures wider than the default.
    engine::Vec3 root = transform().position();
    // A picture 1620 wide has the ratio 1.5, which moves a root at y = 2 to y = 3. The current y
    // is multiplied, so the root must still stand at its authored height here.
    root.y *= GetRatioToDefaultPictureSize(size.x, 0);
    transform().SetPosition(root);

    if (borderSprite_) {
        if (!borderRenderer_) {
            borderRenderer_ = engine::GameObject::Create("Border", &gameObject())->AddComponent<engine::SpriteRenderer>();
            borderRenderer_->SetSortingOrder(kBorderOrder);
        }
        borderRenderer_->SetSprite(borderSprite_);
        const engine::Vec2 border = borderSprite_->pixelSize();
        // The border is stretched on each axis by itself: one 540 wide over a picture 1080 wide
        // gets an x scale of 2. A border side of zero gives a scale of 0 instead of a division by
        // zero.
        borderRenderer_->transform().SetLocalScale(
            {border.x > 0 ? size.x / border.x : 0, border.y > 0 ? size.y / border.y : 0, 1});
    }
}

HiddenObject* StagePictureSetup::AddHiddenObj(const HiddenObjectData& data) {
    EnsureParts();
    // Checked before anything is created, so a refused duplicate leaves no stray object and the
    // first entry keeps the name.
    if (byName_.count(data.sprite_name)) {
        engine::Log::Error("A hidden object with the same name " + data.sprite_name + " already exist");
        return nullptr;
    }
    auto* object = engine::GameObject::Create(data.sprite_name, &gameObject());
    auto* hidden = object->AddComponent<HiddenObject>();
    // The order grows with the list: the first object gets 2, the second 3, so later entries draw
    // over earlier ones.
    hidden->Setup(pictureData_, data, kFirstObjectOrder + static_cast<int>(ordered_.size()));
    connections_.emplace_back(hidden->onClick.Connect(
        [this](HiddenObject& sender, const HiddenObjectData& d) { onHiddenObjClick(sender, d); }));
    // A destroyed object takes itself out of both records, so neither keeps a dangling pointer.
    connections_.emplace_back(hidden->onDestroy.Connect([this](HiddenObject& gone) { DeleteHiddenObj(gone); }));
    byName_[data.sprite_name] = hidden;
    ordered_.push_back(hidden);
    return hidden;
}

void StagePictureSetup::DeleteHiddenObj(HiddenObject& hiddenObject) {
    // Erasing by name hits the right entry because AddHiddenObj admits each name only once.
    byName_.erase(hiddenObject.ObjData().sprite_name);
    std::erase(ordered_, &hiddenObject);
}

void StagePictureSetup::LoadSaveData(const StageSaveData& stageSaveData) {
    for (const auto& name : stageSaveData.foundHiddenObjects)
        if (auto* hidden = GetHiddenObject(name)) hidden->OnClick();
}

// A width of 1080 without padding gives 1, and 520 with a padding of 40 gives 0.5. The padding
// must stay below 1080, or the divisor reaches zero or turns negative.
float StagePictureSetup::GetRatioToDefaultPictureSize(float pictureSize, float horizontalPadding) {
    const float ratio = pictureSize / (kDefaultPictureWidth - horizontalPadding);
    engine::Log::Info("pictureSize {}, {}", pictureSize, ratio);
    return ratio;
}

HiddenObject* StagePictureSetup::GetHiddenObject(const std::string& spriteName) const {
    auto it = byName_.find(spriteName);
    return it == byName_.end() ? nullptr : it->second;
}

engine::Vec2 StagePictureSetup::PicturePixelSize() const {
    return loadedPictureSprite_ ? loadedPictureSprite_->pixelSize() : engine::Vec2{0, 0};
}

}  // namespace qm
