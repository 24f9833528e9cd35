#include "services/Tutorial/TutorialTemplates.h"

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/storage/Resources.h"
#include "engine/storage/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/LocalizationTool/TutorialDisplayLocalized.h"
#include "services/Tutorial/BubbleTail.h"

namespace qm {

namespace {

constexpr engine::Vec2 kBubbleSize{720, 260};
// Above the target, whose centre the bubble is made at, until Setup points the tail at it.
constexpr engine::Vec2 kBubbleOffset{0, 300};
// The tip of the skin picture's tail (280 x 210, tip at 74, 194 from its top-left), as a
// fraction of the bubble from its lower-left corner.
constexpr engine::Vec2 kTailTip{74.f / 280, (210.f - 194) / 210};
constexpr engine::Color kBubbleColor{0.99f, 0.97f, 0.90f, 0.97f};
constexpr engine::Color kInk{0.14f, 0.12f, 0.16f, 1};
constexpr const char* kSkinAtlas = "UI/Skin";
constexpr const char* kBubbleSprite = "hint_bubble";

engine::GameObject* BuildBubble(engine::GameObject* parent) {
    auto* root = engine::GameObject::Create("TutorialBubble", parent);
    root->SetLayer(engine::LayerMask::NameToLayer("UI"));
    auto* rect = root->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta(kBubbleSize);
    rect->SetAnchoredPosition(kBubbleOffset);
    auto* background = root->AddComponent<engine::Image>();
    background->SetRaycastTarget(false);
    background->SetColor(kBubbleColor);
    // The skin's bubble when the packed assets have it; a plain panel otherwise.
    auto& resources = engine::Engine::Current().resources();
    if (resources.Exists(std::string(kSkinAtlas) + ".json"))
        if (auto atlas = resources.LoadAtlas(kSkinAtlas))
            if (auto sprite = atlas->GetSprite(kBubbleSprite)) {
                background->SetSprite(sprite);
                background->SetType(engine::ImageType::Sliced);
                background->SetColor(engine::Color::White());
            }

    auto* label = engine::GameObject::Create("Text", root);
    label->SetLayer(root->layer());
    auto* labelRect = label->AddComponent<engine::RectTransform>();
    // The text sits in the bubble's body, above its tail (the skin's picture is 280 x 210 with
    // a 252 x 138 body 14 px from the top, stretched to the bubble's size).
    labelRect->SetSizeDelta({kBubbleSize.x * 252 / 280 - 60, kBubbleSize.y * 138 / 210 - 30});
    labelRect->SetAnchoredPosition({0, kBubbleSize.y * (0.5f - (14 + 69) / 210.f)});
    auto* text = label->AddComponent<engine::Text>();
    text->SetFontSize(44);
    // Translations run longer than English: they shrink to the body rather than spill out.
    text->SetBestFit(true, 24);
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    text->SetColor(kInk);
    text->SetRaycastTarget(false);

    root->AddComponent<BubbleTail>()->tip = kTailTip;
    root->AddComponent<localization::TutorialDisplayLocalized>()->textDialog = text;
    return root;
}

}  // namespace

void TutorialTemplates::Register(engine::Templates& templates) { templates.Register(kBubble, BuildBubble); }

}  // namespace qm
