#pragma once
#include <any>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "framework/Controller.h"
#include "menus/PopupAnswer.h"
#include "menus/PopupData.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace qm {

// The reward notice: shows a PopupData of type OK (a title and an amount such as "x15") and,
// once it has closed through OK, runs its onOk, which claims the reward. Like the shared
// popup, it ignores the back key.
class ReceiveItemPopupController : public Controller {
  public:
    static constexpr const char* RECEIVEITEMPOPUP_SCENE_NAME = "ReceiveItemPopup";

    struct Parts {
        engine::Text* title = nullptr;
        engine::Text* text = nullptr;
        engine::Button* okButton = nullptr;
        engine::Button* background = nullptr;
    };
    void SetParts(const Parts& parts);

    std::string SceneName() const override { return RECEIVEITEMPOPUP_SCENE_NAME; }
    void OnActive(const std::any& data) override;
    void OnKeyBack() override {}
    void OnHidden() override;

    void OnOkButton();
    // A tap beside the notice takes the reward too.
    void OnBackgroundTap() { OnOkButton(); }

    const std::optional<PopupData>& popupData() const { return m_Answer.record(); }
    engine::Text* title() const { return m_Title.get(); }
    engine::Text* text() const { return m_Text.get(); }
    engine::Button* okButton() const { return m_OkButton.get(); }

  private:
    engine::Ref<engine::Text> m_Title;
    engine::Ref<engine::Text> m_Text;
    engine::Ref<engine::Button> m_OkButton;
    engine::Ref<engine::Button> m_Background;
    PopupAnswer m_Answer;
    engine::ScopedConnection m_OkClick, m_BackgroundClick;
};

}  // namespace qm
