/*
 * Builds popup records and reads one back out of the untyped data a screen was opened with; the
 * shorter constructor adds the localised default title and delegates to the full one.
 */
#include "menus/PopupData.h"

#include "engine/core/Log.h"
#include "menus/PopupTexts.h"

namespace qm {

PopupData::PopupData(PopupType type, std::string title, std::string text, Manager::Callback onOk,
                     Manager::Callback onCancel)
    : m_Type(type),
      m_Title(std::move(title)),
      m_Text(std::move(text)),
      m_OnOk(std::move(onOk)),
      m_OnCancel(std::move(onCancel)) {}

PopupData::PopupData(PopupType type, std::string text, Manager::Callback onOk,
                     Manager::Callback onCancel)
    : PopupData(type, LocalizePopupLabel(kDefaultTitle), std::move(text), std::move(onOk),
                std::move(onCancel)) {}

const PopupData* PopupData::From(const std::any& data, const std::string& screen) {
    if (!data.has_value()) return nullptr;
    // The pointer form of any_cast gives null on a type mismatch instead of throwing; the result
    // points into data and lives no longer than it.
    if (const auto* record = std::any_cast<PopupData>(&data)) return record;
    engine::Log::Error("{} was opened with data that is not a PopupData ({}); showing its defaults",
                       screen, data.type().name());
    return nullptr;
}

}  // namespace qm
