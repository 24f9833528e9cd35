/*
 * Looks up the current theme's music anew at each call and plays it.
 */
#include "story/StoryMusic.h"

#include "services/AudioManager.h"
#include "services/ThemeManager.h"

namespace qm {

void PlayStoryMusic() { AudioManager::Instance().PlayBgm(ThemeManager::CurrentThemeMusic(), 1); }

}  // namespace qm
