#pragma once
#include <string>

namespace qm {

// The popups' own labels ("OK", "Yes", "No", the title "NOTICE") in the player's language.
std::string LocalizePopupLabel(const std::string& key);

}  // namespace qm
