#pragma once
#include <memory>
#include <string>

namespace engine {
struct Sprite;
}

namespace qm {

// A sprite of the baked UI skin ("UI/Skin"), or null without a message when the skin or the
// sprite is missing: the play goes on with plain shapes.
std::shared_ptr<const engine::Sprite> GameSkinSprite(const std::string& name);

}  // namespace qm
