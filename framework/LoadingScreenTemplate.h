#pragma once

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace qm {

// Registers the template "LoadingScreen/LoadingScreenByTheme": the themed loading screen,
// with the baked pictures "LoadingScreen/{theme}/loading_{i}" of every shipped theme, or a
// painted stand-in where a picture is missing.
void RegisterLoadingScreenTemplate(engine::Engine& engine);

// Builds the screen (switched on); what the template makes.
engine::GameObject* BuildLoadingScreenByTheme(engine::GameObject* parent);

}  // namespace qm
