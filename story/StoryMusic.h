#pragma once

namespace qm {

// The music of the story and stage lists: the current theme's loop at full scale.
void PlayStoryMusic();

}  // namespace qm
