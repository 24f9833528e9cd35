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

// The shared message popup: a title, a message and either one OK button or Yes and No. The
// callback of the answer runs once the popup has finished hiding. The back key never closes
// it: the player has to answer.
class PopupController : public Controller {
  public:
    static constexpr const char* POPUP_SCENE_NAME = "Popup";

    // The scene's parts, set by its builder; any of them may be missing.
    struct Parts {
        engine::Text* title = nullptr;
        engine::Text* text = nullptr;
        engine::Button* okButton = nullptr;
        engine::Button* yesButton = nullptr;
        engine::Button* noButton = nullptr;
        engine::Button* closeButton = nullptr;
        // The invisible catcher of taps beside the panel.
        engine::Button* background = nullptr;
    };
    void SetParts(const Parts& parts);

    std::string SceneName() const override { return POPUP_SCENE_NAME; }
    void OnActive(const std::any& data) override;
    void OnKeyBack() override {}
    void OnHidden() override;

    virtual void OnOkButton();
    virtual void OnCancelButton();
    // A tap beside an OK popup counts as OK; a Yes/No popup ignores it.
    void OnBackgroundTap();

    const std::optional<PopupData>& popupData() const { return m_Answer.record(); }
    bool okTapped() const { return m_Answer.okTapped(); }
    engine::Text* title() const { return m_Title.get(); }
    engine::Text* text() const { return m_Text.get(); }
    engine::Button* okButton() const { return m_OkButton.get(); }
    engine::Button* yesButton() const { return m_YesButton.get(); }
    engine::Button* noButton() const { return m_NoButton.get(); }
    engine::Button* closeButton() const { return m_CloseButton.get(); }
    engine::Button* background() const { return m_Background.get(); }

  protected:
    // Closes through the manager; false when this popup is not the top screen any more.
    bool CloseWith(bool ok);
    void ApplyRecord(const PopupData& record);
    void AttachHandlers();

    engine::Ref<engine::Text> m_Title;
    engine::Ref<engine::Text> m_Text;
    engine::Ref<engine::Button> m_OkButton;
    engine::Ref<engine::Button> m_YesButton;
    engine::Ref<engine::Button> m_NoButton;
    engine::Ref<engine::Button> m_CloseButton;
    engine::Ref<engine::Button> m_Background;
    PopupAnswer m_Answer;

  private:
    engine::ScopedConnection m_OkClick, m_YesClick, m_NoClick, m_CloseClick, m_BackgroundClick;
};

}  // namespace qm
