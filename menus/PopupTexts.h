#pragma once
#include <string>

namespace qm {

// The popups' own labels ("OK", "Yes", "No") in the player's language; the key itself until
// the localisation service is present.
std::string LocalizePopupLabel(const std::string& key);

}  // namespace qm
