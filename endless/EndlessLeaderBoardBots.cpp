/*
 * Builds the bot list in two passes and later raises it with the same two functions. The leaders'
 * pass has to run first, because the lower pass works from index 3 on and counts on the leaders
 * standing before it. Both passes end by sorting highest first, which the next refresh needs since
 * it picks bots by position. Too few names are logged and leave places unfilled or unchanged.
 */
#include "endless/EndlessLeaderBoardBots.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace qm {

namespace {

constexpr size_t kLeaders = 3;
constexpr size_t kBots = 10;
// Fewer names than this and the leaders are not made (the lower bots need more still).
constexpr size_t kMinNames = 9;

// Stable, so bots with equal scores keep their order.
void SortByScore(std::vector<Bot>& bots) {
    std::stable_sort(bots.begin(), bots.end(), [](const Bot& a, const Bot& b) { return a.score > b.score; });
}

int RandomAvatar(engine::Random& random) {
    return static_cast<int>(random.Index(EndlessLeaderBoardBots::kAvatarCount));
}

}  // namespace

std::vector<std::string> EndlessLeaderBoardBots::SplitNames(std::string_view text) {
    std::vector<std::string> names;
    // Without this an empty text would yield one empty name from the last line below.
    if (text.empty()) return names;
    size_t start = 0;
    // "Ann,Bob,,Cy" gives "Ann", "Bob", "" and "Cy"; spaces and line breaks stay in the names.
    for (size_t comma = text.find(','); comma != std::string_view::npos; comma = text.find(',', start)) {
        names.emplace_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    names.emplace_back(text.substr(start));
    return names;
}

// 999 at 1.05 gives 1048.95 and so 1048. Small scores can stand still: 9 at 1.1 gives 9.9, cut
// back to 9.
int EndlessLeaderBoardBots::Raise(int score, double factor) {
    const double raised = std::trunc(static_cast<double>(score) * factor);
    // Tested as a double, because casting a value beyond the int range is undefined.
    if (raised >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    // Compared before the cast, so that a damaged negative score never converts out of range.
    if (raised <= static_cast<double>(score)) return score;
    return static_cast<int>(raised);
}

void EndlessLeaderBoardBots::CreateOrRefreshTop123(std::vector<Bot>& bots, const std::vector<std::string>& names,
                                                   engine::Random& random) {
    if (names.empty()) {
        engine::Log::Error("Can't load bot name from resources");
        return;
    }
    if (names.size() < kMinNames) {
        engine::Log::Error("Not enough bot to leardboard");
        return;
    }
    if (bots.size() < kBots) {
        // The draws in the order the bots are made, so that a seed makes the same leaders.
        const int a0 = RandomAvatar(random);
        bots.emplace_back(names[0], 3500, a0);
        const int a1 = RandomAvatar(random);
        bots.emplace_back(names[1], 2500, a1);
        const int a2 = RandomAvatar(random);
        bots.emplace_back(names[2], 1500, a2);
    } else {
        // The first refresh turns 3500, 2500 and 1500 into 3850, 2750 and 1800.
        bots[0].score = Raise(bots[0].score, 1.1);
        bots[1].score = Raise(bots[1].score, 1.1);
        bots[2].score = Raise(bots[2].score, 1.2);
    }
    SortByScore(bots);
}

void EndlessLeaderBoardBots::CreateOrRefreshTop4To10(std::vector<Bot>& bots, const std::vector<std::string>& names,
                                                     engine::Random& random) {
    if (names.size() <= kLeaders) {
        engine::Log::Error("No bot names for the ranks 4 to 10");
        return;
    }
    // Starts at the fourth name, as the first three belong to the leaders.
    std::vector<std::string> pool(names.begin() + kLeaders, names.end());
    for (size_t k = kLeaders; k < kBots; ++k) {
        if (pool.empty()) {
            engine::Log::Error("Not enough bot names for the ranks 4 to 10: {} places left empty or unchanged",
                               kBots - k);
            break;
        }
        const size_t pick = random.Index(pool.size());
        const int score = 400 + static_cast<int>(random.Index(600));
        Bot bot(pool[pick], score, RandomAvatar(random));
        // The newcomer brings a new name and avatar but carries on the score of its place, so 400
        // becomes 420; the score drawn above serves only an empty place.
        if (k < bots.size()) {
            bot.score = Raise(bots[k].score, 1.05);
            bots[k] = std::move(bot);
        } else {
            bots.push_back(std::move(bot));
        }
        // Removed so that one name is not drawn twice in a pass.
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    SortByScore(bots);
}

}  // namespace qm
