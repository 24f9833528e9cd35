#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/PictureData.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class BoxCollider2D;
class SpriteRenderer;
struct Sprite;
}  // namespace engine

namespace qm {

class HiddenObject;
struct StageSaveData;

// The picture of a stage on the picture root (this object): the picture sprite with its hit
// box, an optional border stretched to it, and one HiddenObject per picture-data entry.
class StagePictureSetup : public engine::Component {
public:
    static constexpr float kDefaultPictureWidth = 1080;
    static constexpr float kPixelsPerUnit = 100;

    // Builds the picture from the data and the story's atlas.
    void Setup(const PictureData& picData, const std::string& pictureName);
    // The same with a picture sprite already at hand (the level editor, tests).
    void Setup(const PictureData& picData, std::shared_ptr<const engine::Sprite> pictureSprite);

    // One hidden object; a name already in the picture is refused (logged) and gives null.
    HiddenObject* AddHiddenObj(const HiddenObjectData& data);
    // Marks the objects of the save's found list found, quietly; names the picture lacks are
    // skipped (the find rules report them).
    void LoadSaveData(const StageSaveData& stageSaveData);
    // pictureSize / (1080 - horizontalPadding), logged.
    static float GetRatioToDefaultPictureSize(float pictureSize, float horizontalPadding);

    // Optional frame around the picture; set before Setup.
    void SetBorderSprite(std::shared_ptr<const engine::Sprite> sprite) { borderSprite_ = std::move(sprite); }

    // The object of that name, or null.
    HiddenObject* GetHiddenObject(const std::string& spriteName) const;
    // In picture-data order.
    const std::vector<HiddenObject*>& HiddenObjects() const { return ordered_; }
    const PictureData& pictureData() const { return pictureData_; }
    const std::shared_ptr<const engine::Sprite>& LoadedPictureSprite() const { return loadedPictureSprite_; }
    engine::SpriteRenderer* PictureRenderer() const { return pictureRenderer_; }
    engine::SpriteRenderer* BorderRenderer() const { return borderRenderer_; }
    engine::BoxCollider2D* PictureHitbox() const { return pictureHitbox_; }
    // The picture's size in pixels (0, 0 without a sprite).
    engine::Vec2 PicturePixelSize() const;

    // Edit-mode presses of the hidden objects, passed on.
    engine::Event<HiddenObject&, const HiddenObjectData&> onHiddenObjClick;

private:
    void EnsureParts();
    void DeleteHiddenObj(HiddenObject& hiddenObject);

    PictureData pictureData_;
    engine::SpriteRenderer* pictureRenderer_ = nullptr;
    engine::SpriteRenderer* borderRenderer_ = nullptr;
    engine::BoxCollider2D* pictureHitbox_ = nullptr;
    std::shared_ptr<const engine::Sprite> loadedPictureSprite_;
    std::shared_ptr<const engine::Sprite> borderSprite_;
    std::map<std::string, HiddenObject*> byName_;
    std::vector<HiddenObject*> ordered_;
    std::vector<engine::ScopedConnection> connections_;
};

}  // namespace qm
