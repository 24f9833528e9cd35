/*
 * Registers a builder that makes one picker object under a given parent, with its sprite and hit
 * box wired into the picker component so that the picker need not look them up.
 */
#include "endless/PickerTemplate.h"

#include "endless/EndlessObjectPicker.h"
#include "endless/EndlessRenderObjectPicker.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/Templates.h"

namespace qm {

void RegisterPickerTemplate(engine::Templates& templates) {
    templates.Register(EndlessRenderObjectPicker::kPickerTemplate, [](engine::GameObject* parent) {
        auto* root = engine::GameObject::Create("ObjectPicker", parent);
        root->SetLayer(EndlessObjectPicker::kPickerLayer);
        auto* renderer = root->AddComponent<engine::SpriteRenderer>();
        auto* collider = root->AddComponent<engine::BoxCollider2D>();
        // A new picker starts with its hit box off and cannot be hit until something enables it.
        collider->SetEnabled(false);
        auto* picker = root->AddComponent<EndlessObjectPicker>();
        picker->spriteRender = renderer;
        picker->boxCollider = collider;
        return root;
    });
}

}  // namespace qm
