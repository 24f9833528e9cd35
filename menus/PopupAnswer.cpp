/*
 * Holds a popup's record and answer from the tap until the screen has hidden: Receive stores the
 * record, Close notes OK or cancel and asks the manager to close, and RunCallback then picks the
 * callback by that note.
 */
#include "menus/PopupAnswer.h"

#include "engine/core/Log.h"
#include "framework/Controller.h"
#include "framework/Manager.h"

namespace qm {

const PopupData* PopupAnswer::Receive(const std::any& data, const std::string& screen) {
    const PopupData* record = PopupData::From(data, screen);
    if (!record) return nullptr;
    m_Record = *record;
    return &*m_Record;
}

bool PopupAnswer::Close(const Controller& popup, bool ok) {
    if (Manager::TopController() != &popup) {
        engine::Log::Warning("{} is not the top screen; the tap does not close anything",
                             popup.SceneName());
        return false;
    }
    // Set before closing: a screen without an animation is hidden within Close itself.
    m_OkTapped = ok;
    Manager::Close();
    return true;
}

void PopupAnswer::RunCallback() {
    if (m_CallbackRun || !m_Record) return;
    // Set before the call, so a callback that leads back here finds it done.
    m_CallbackRun = true;
    const Manager::Callback& callback = m_OkTapped ? m_Record->onOk() : m_Record->onCancel();
    if (callback) engine::Guarded("PopupData callback", callback);
}

}  // namespace qm
