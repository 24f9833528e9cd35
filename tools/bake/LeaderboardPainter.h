#pragma once
#include <string>
#include <utility>
#include <vector>

#include "tools/bake/Canvas.h"
#include "tools/bake/SkinPainter.h"

namespace bake {

class ObjectArt;

// The endless leaderboard's pictures: "Medal_1".."Medal_3", "Medal_unrank", "avatar_0".."avatar_6",
// "Reward_{1..3}_Opened", "Reward_{1..3}_UnOpened" and "Reward_unrank_profile", in the skin's
// style.
class LeaderboardPainter {
  public:
    static SkinPainter::Sprites Paint(const SkinStyle& style,
                                      const std::vector<std::string>& avatarArt, ObjectArt& art);
    static std::vector<std::string> SpriteNames(int avatars);
};

}  // namespace bake
