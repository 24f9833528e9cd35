/*
 * Configures a headless engine with drawing turned on, at a screen size read from two fields, and
 * puts cameras and sprites into the scene for a test. Configure copies that size into the config,
 * so a subclass that wants another one has to change the fields before Configure runs. Cameras
 * land at z = -10 and sprites at z = 0, so a camera made here stands ten units off the plane the
 * sprites are placed in.
 */
#pragma once
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "tests/support/HeadlessTest.h"

namespace engine::testing {

// A drawing headless engine with helpers for cameras and plain white sprites.
class RenderTest : public HeadlessTest {
protected:
    int screenWidth_ = 1080;
    int screenHeight_ = 1920;

    void Configure(EngineConfig& config) override {
        config.render = true;
        config.screenWidth = screenWidth_;
        config.screenHeight = screenHeight_;
    }

    Camera* MakeCamera(Vec2 at = {}, float orthographicSize = 5, const char* name = "Camera") {
        auto* go = GameObject::Create(name);
        go->transform().SetPosition({at.x, at.y, -10});
        auto* cam = go->AddComponent<Camera>();
        cam->SetOrthographicSize(orthographicSize);
        return cam;
    }

    // A white texture of w x h pixels as a sprite with the given pivot.
    std::shared_ptr<const Sprite> WhiteSprite(int w, int h, Vec2 pivot = {0.5f, 0.5f}, float ppu = 100) {
        return Sprite::Create(Texture::Solid(w, h, Color::White()), {}, pivot, ppu, "white");
    }

    SpriteRenderer* MakeSprite(const char* name, std::shared_ptr<const Sprite> sprite, Vec2 at, Color color,
                               GameObject* parent = nullptr) {
        auto* go = GameObject::Create(name, parent);
        go->transform().SetPosition({at.x, at.y, 0});
        auto* r = go->AddComponent<SpriteRenderer>();
        // sprite is this function's own copy of the pointer, so it can be given away here.
        r->SetSprite(std::move(sprite));
        r->SetColor(color);
        return r;
    }

    RenderPipeline& pipeline() { return engine().pipeline(); }
};

}  // namespace engine::testing
