/*
 * Animates the overlay's spinner and label from the clock alone, so no angle or phase is stored
 * between frames; a part that is not set is skipped.
 */
#include "framework/samples/DLoadingController.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace qm::samples {

namespace {
constexpr float kSpinDegreesPerSecond = -270;
constexpr float kPulsePerSecond = 4;
}  // namespace

void DLoadingController::SetParts(engine::GameObject* spinner, engine::Text* label) {
    spinner_ = spinner;
    label_ = label;
}

void DLoadingController::Update() {
    // Real time: the overlay keeps moving while the game is paused or slowed.
    const float now = engine::Engine::Current().time().realtimeSinceStartup();
    // The remainder keeps its sign: at 2 s the angle is -540, which becomes -180.
    if (auto* spinner = spinner_.get())
        spinner->transform().SetLocalRotation(std::fmod(now * kSpinDegreesPerSecond, 360.f));
    // Alpha swings between 0.2 and 1.
    if (auto* label = label_.get())
        label->SetColor(label->color().WithAlpha(0.6f + 0.4f * std::sin(now * kPulsePerSecond)));
}

}  // namespace qm::samples
