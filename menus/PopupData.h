#pragma once
#include <any>
#include <string>

#include "framework/Manager.h"
#include "menus/PopupType.h"

namespace qm {

// What a message popup shows and what it calls once it has closed. Passed by value as the
// data of Manager::Add("Popup", ...); callers localise the strings first.
class PopupData {
  public:
    // The key of the title the short constructor gives.
    static constexpr const char* kDefaultTitle = "NOTICE";

    PopupData(PopupType type, std::string title, std::string text, Manager::Callback onOk,
              Manager::Callback onCancel);
    // Titled "NOTICE" in the player's language.
    PopupData(PopupType type, std::string text, Manager::Callback onOk = {},
              Manager::Callback onCancel = {});

    const std::string& title() const { return m_Title; }
    void SetTitle(std::string title) { m_Title = std::move(title); }
    const std::string& text() const { return m_Text; }
    void SetText(std::string text) { m_Text = std::move(text); }
    PopupType type() const { return m_Type; }
    void SetType(PopupType type) { m_Type = type; }
    // Called after the popup has closed through OK or Yes.
    const Manager::Callback& onOk() const { return m_OnOk; }
    void SetOnOk(Manager::Callback callback) { m_OnOk = std::move(callback); }
    // Called after the popup has closed any other way.
    const Manager::Callback& onCancel() const { return m_OnCancel; }
    void SetOnCancel(Manager::Callback callback) { m_OnCancel = std::move(callback); }

    // Labels of the OK and Yes buttons, and of the No button; empty keeps the scene's own.
    const std::string& okText() const { return m_OkText; }
    void SetOkText(std::string okText) { m_OkText = std::move(okText); }
    const std::string& cancelText() const { return m_CancelText; }
    void SetCancelText(std::string cancelText) { m_CancelText = std::move(cancelText); }

    // The record carried by a screen's data: null for no data; a logged error (and null) for
    // data of another kind.
    static const PopupData* From(const std::any& data, const std::string& screen);

  private:
    PopupType m_Type;
    std::string m_Title;
    std::string m_Text;
    Manager::Callback m_OnOk;
    Manager::Callback m_OnCancel;
    std::string m_OkText;
    std::string m_CancelText;
};

}  // namespace qm
