#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "framework/Controller.h"

namespace engine {
class Button;
}

namespace qm {

class FreeHintButton;

// The shop, added over the game screen: today's free hint, or a hint for a rewarded ad, and a
// close button. No ad shows on a return to the app while the shop exists, and the shop stays open
// while a rewarded ad it asked for is under way.
class ShopController : public Controller {
public:
    static constexpr const char* SHOP_SCENE_NAME = "Shop";

    struct Parts {
        FreeHintButton* freeHint = nullptr;
        engine::Button* close = nullptr;
    };
    void SetParts(const Parts& parts);

    std::string SceneName() const override { return SHOP_SCENE_NAME; }
    void OnEnable() override;
    void OnDisable() override;
    void OnKeyBack() override;

    void OnGetFreeHint();
    static void GiveHint();
    FreeHintButton* freeHint() const { return freeHint_.get(); }

private:
    engine::Ref<FreeHintButton> freeHint_;
    engine::Ref<engine::Button> close_;
    engine::ScopedConnection closeClick_;
    bool closing_ = false;
};

}  // namespace qm
