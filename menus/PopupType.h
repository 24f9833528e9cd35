#pragma once

namespace qm {

// The button layout of a message popup.
enum class PopupType { OK = 0, YES_NO = 1 };

}  // namespace qm
