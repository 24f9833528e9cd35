#pragma once

namespace engine {
class Engine;
}

namespace qm::app {

// Developer previews of the shop and the win screen over the theme's art, without a play:
//   "DShop"      the shop
//   "DWin"       the win of stage 1_1 (the story goes on)
//   "DWinStory"  the win of story 1's last stage (the next story opens)
//   "DWinEnd"    the win of the last story's last stage (the end of the content)
// The wins are recorded in the progress store, as a real win would be.
void RegisterShopWinPreviews(engine::Engine& engine);

}  // namespace qm::app
