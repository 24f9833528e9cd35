#pragma once
#include <string>

namespace engine {
class Component;
}

namespace qm {

// The tap rule of the story and stage cards: a locked card opens the popup scene with the
// message (an OK popup titled "NOTICE") and the tap goes no further. Debug mode lets it through
// and says so in a toast. Returns whether the tap goes on to open the card.
bool CardTapGoesThrough(bool unlocked, const char* popupScene, const std::string& message,
                        const char* debugToast);

// Shows or hides a part's object; a missing part is left alone.
void ShowPart(engine::Component* part, bool on);

}  // namespace qm
