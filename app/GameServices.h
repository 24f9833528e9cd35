#pragma once

namespace qm::app {

// What every run needs before its first frame, whichever scene it opens: the daily error log,
// so an error of any screen lands in the day's file, and the fonts of the player's language, so
// labels are drawn in their own face from the start instead of switching under the player when
// the first localised text asks for them.
void StartGameServices();

}  // namespace qm::app
