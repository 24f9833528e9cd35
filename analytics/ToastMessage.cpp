/*
 * Builds, shows and closes a message box. RegisterTemplate stores a builder under kTemplatePath,
 * and ShowMessage instantiates it, then calls Setup to fill in the text and start the timer. The
 * timer and the OK button both end in Close, which destroys the whole object. RegisterTemplate has
 * to run before ShowMessage can find this layout.
 */
#include "analytics/ToastMessage.h"

#include "analytics/CommonFunctions.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/LayerMask.h"
#include "engine/storage/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace qm {

namespace {

constexpr engine::Vec2 kBoxSize{900, 420};
constexpr engine::Vec2 kBoxPosition{0, -600};
constexpr engine::Vec2 kButtonSize{240, 110};
constexpr engine::Color kBoxColor{0.10f, 0.10f, 0.12f, 0.92f};
constexpr engine::Color kButtonColor{0.95f, 0.62f, 0.24f, 1};

engine::GameObject* UiObject(const std::string& name, engine::GameObject* parent, engine::Vec2 size,
                             engine::Vec2 position) {
    auto* object = engine::GameObject::Create(name, parent);
    object->SetLayer(engine::LayerMask::NameToLayer("UI"));
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return object;
}

engine::Text* Label(engine::GameObject& parent, const std::string& name, int fontSize,
                    engine::Vec2 size, engine::Vec2 position) {
    auto* object = UiObject(name, &parent, size, position);
    auto* text = object->AddComponent<engine::Text>();
    text->SetFontSize(fontSize);
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    text->SetColor(engine::Color::White());
    // The label takes no pointer hits, so a tap on the caption reaches the button's image behind
    // it.
    text->SetRaycastTarget(false);
    return text;
}

engine::GameObject* BuildToast(engine::GameObject* parent, const ToastMessage::Localize& localize) {
    auto* root = UiObject("ToastMessageCanvas", parent, {1080, 1920}, {});
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
    canvas->SetSortingOrder(ToastMessage::kSortingOrder);
    auto* scaler = root->AddComponent<engine::CanvasScaler>();
    scaler->SetReferenceResolution({1080, 1920});
    scaler->SetMatchWidthOrHeight(0.5f);

    auto* box = UiObject("Box", root, kBoxSize, kBoxPosition);
    box->AddComponent<engine::Image>()->SetColor(kBoxColor);
    // The text area is 840 by 250, raised by 55. With centred anchors and pivots it spans -70 to
    // 180 vertically in a box that runs from -210 to 210, which leaves the strip below for the
    // button.
    auto* text = Label(*box, "Text", 44, {kBoxSize.x - 60, kBoxSize.y - 170}, {0, 55});

    // Puts the button's lower edge 30 above the bottom of the box: -210 + 55 + 30 = -125 for its
    // centre. Its top edge is then at -70, where the text area ends.
    auto* ok = UiObject("OK", box, kButtonSize, {0, -kBoxSize.y / 2 + kButtonSize.y / 2 + 30});
    auto* background = ok->AddComponent<engine::Image>();
    background->SetColor(kButtonColor);
    auto* button = ok->AddComponent<engine::Button>();
    button->SetTargetGraphic(background);
    Label(*ok, "Label", 48, kButtonSize, {})
        ->SetText(localize ? localize(ToastMessage::kOkKey) : ToastMessage::kOkKey);

    // Added after the children exist, so that Awake can find the button and the text by searching.
    // SetParts runs only once AddComponent has returned, and it stores the references without
    // connecting the click.
    root->AddComponent<ToastMessage>()->SetParts(button, text);
    return root;
}

// Destroys the toast after its time; owned by the toast, so it ends with it.
engine::Task CloseAfter(ToastMessage& toast, float seconds) {
    co_await engine::WaitSeconds{seconds};
    toast.Close();
}

}  // namespace

void ToastMessage::RegisterTemplate(engine::Templates& templates, Localize localize) {
    // The lookup moves into the stored builder, which calls it again for each toast.
    templates.Register(kTemplatePath, [localize = std::move(localize)](engine::GameObject* parent) {
        return BuildToast(parent, localize);
    });
}

// Returns null when there is no engine, when nothing could be instantiated, or when the result has
// no ToastMessage. The returned pointer is not owned by the caller and goes stale once the toast
// closes itself.
ToastMessage* ToastMessage::ShowMessage(const std::string& message, float duration) {
    auto* engine = engine::Engine::CurrentOrNull();
    engine::GameObject* made = engine ? engine->templates().Instantiate(kTemplatePath) : nullptr;
    ToastMessage* toast = made ? made->GetComponent<ToastMessage>() : nullptr;
    if (!toast) {
        // An instance without the component would have no timer to remove it, so it is destroyed
        // here.
        if (made) engine::GameObject::Destroy(made);
        engine::Log::Error("missing template \"{}\" for the toast: {}", kTemplatePath, message);
        return nullptr;
    }
    toast->Setup(message, duration);
    return toast;
}

void ToastMessage::SetParts(engine::Button* button, engine::Text* text) {
    button_ = button;
    text_ = text;
}

void ToastMessage::Awake() {
    // Parts that are already set are kept; only missing ones are searched for among the children.
    if (!button_) {
        if (auto* found = gameObject().GetComponentInChildren<engine::Button>(true))
            button_ = found;
    }
    if (!text_) {
        if (auto* found = gameObject().GetComponentInChildren<engine::Text>(true)) text_ = found;
    }
    if (button_) click_ = button_->onClick.Connect([this] { Close(); });
    CommonFunctions::SetRootThenDontDestroy(gameObject());
}

void ToastMessage::Setup(const std::string& message, float duration) {
    if (text_) text_->SetText(message);
    StartTask(CloseAfter(*this, duration), "toast");
}

void ToastMessage::Close() {
    // OK and the timer can both get here before the object is gone; the check keeps the second
    // call from requesting destruction again.
    if (!gameObject().IsDestroyRequested()) engine::GameObject::Destroy(&gameObject());
}

}  // namespace qm
