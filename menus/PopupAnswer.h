#pragma once
#include <any>
#include <optional>
#include <string>

#include "menus/PopupData.h"

namespace qm {

class Controller;

// What a popup screen was asked and how it was answered: the record it shows, whether the
// answer was OK, and the record's callback, run once after the screen has hidden. The shared
// popup and the reward notice answer alike through it.
class PopupAnswer {
  public:
    // Keeps the record the screen's data carries; null when it carries none (or, logged, data
    // of another kind).
    const PopupData* Receive(const std::any& data, const std::string& screen);
    const std::optional<PopupData>& record() const { return m_Record; }
    bool okTapped() const { return m_OkTapped; }

    // Closes `popup` through the manager with this answer; false, logged, when it is no longer
    // the top screen, so that a late tap never closes whatever came on top since.
    bool Close(const Controller& popup, bool ok);
    // Runs onOk or onCancel, at most once.
    void RunCallback();

  private:
    std::optional<PopupData> m_Record;
    bool m_OkTapped = false;
    bool m_CallbackRun = false;
};

}  // namespace qm
