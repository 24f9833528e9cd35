/*
 * Checks the endless leaderboard against a prefs store on disk: creating the bots, ranking, daily
 * raises, rank gifts, damaged and older records, profile names and pictures. The board is reached
 * through static calls and loads its record on first use, so the fixture resets it, gives it a
 * clock and fixes the random seed before each test. A typical test changes something, calls
 * Restart to drop what is in memory, and reads again, which proves that the change was stored.
 * Some tables run their rows on one record, so there each row starts from what the row before
 * left.
 */
#include "endless/EndlessLeaderBoard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "data/User.h"
#include "data/UserDataJson.h"
#include "endless/EndlessLeaderBoardBots.h"
#include "endless/EndlessLeaderBoardJson.h"
#include "endless/EndlessLeaderBoardRanking.h"
#include "engine/render/Sprite.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Resources.h"
#include "tests/data/DataFixture.h"

namespace qm {
namespace {

using engine::LogType;

constexpr const char* kNames = "Ann,Bo,Cy,Dee,Eli,Fay,Gus,Hal,Ivy,Jo,Kai,Lu";

// The result of From is dereferenced unchecked, so pass only dates that exist.
LocalDateTime::TimePoint At(int y, unsigned mo, unsigned d, int h = 12, int mi = 0) {
    return *LocalDateTime::From(y, mo, d, h, mi);
}

std::vector<int> Scores(const std::vector<Bot>& bots) {
    std::vector<int> scores;
    for (const Bot& b : bots) scores.push_back(b.score);
    return scores;
}

// A packed assets folder with the bot names, a clock the test sets, and every store fresh.
class EndlessLeaderBoardTest : public testing::DataTest {
protected:
    // The names and the seed must be in place before the board is first used, because that use
    // draws the bots. Restart comes last, so the first call in a test starts from an empty board
    // with the test's clock.
    void SetUp() override {
        DataTest::SetUp();
        WriteAsset(EndlessLeaderBoard::PATH_BOT_NAME, kNames);
        engine().random().Seed(42);
        Restart();
    }
    // The board's state is static and would reach into the next test, so it is reset while the
    // engine of this one is still up.
    void TearDown() override {
        EndlessLeaderBoard::ResetForTests();
        DataTest::TearDown();
    }
    // The clocks read now_ at each call, so a new time counts at once, without a Restart.
    void SetNow(LocalDateTime::TimePoint t) { now_ = t; }
    // The next use reads the stored records again, as a new start of the game would.
    void Restart() {
        EndlessLeaderBoard::ResetForTests();
        User::ResetForTests();
        EndlessLeaderBoard::SetClock([this] { return now_; });
        User::SetClock([this] { return now_; });
    }
    // Puts raw text under a key and forgets the board in memory; without the Restart the next call
    // could answer from the record already loaded.
    void Stored(const std::string& key, const std::string& text) {
        engine().prefs().SetString(key, text);
        engine().prefs().Save();
        Restart();
    }
    // Makes the record, then gives the player a best score.
    void WithBest(int score) { EndlessLeaderBoard::SetHightScore(score); }

    // The expected record text and the keys of damaged records contain this moment, so changing it
    // means changing those strings too.
    LocalDateTime::TimePoint now_ = At(2026, 12, 19, 12, 0);
};

TEST_F(EndlessLeaderBoardTest, AFirstLaunchStoresThePlayerAndTenBotsWithDistinctNames) {
    // This first call creates the record. A score of 0 is behind all ten bots, hence rank 11.
    EXPECT_EQ(EndlessLeaderBoard::GetRanking(), 11);
    // Searching backwards from position 0 can match only at the start, so this compares a prefix.
    // The prefix stops before the first avatar, which is drawn at random.
    const std::string stored = StoredPref(EndlessLeaderBoard::DOD);
    EXPECT_EQ(stored.rfind(R"({"player":{"Score":0,"Name":"You","AvatarID":0,"numberPlay":0,"nearestRank":0,)"
                           R"("lastTimeOpenLeaderBoard":"12/19/2026 12:00:00","firstTimePlay":"01/01/0001 00:00:00",)"
                           R"("claimedReward":[]},"allBots":[{"Name":"Ann","Score":3500,"AvatarID":)",
                           0),
              0u)
        << stored;
    EXPECT_NE(stored.find(R"(],"numberRefreshBot":0})"), std::string::npos) << stored;

    const std::vector<Bot>& bots = EndlessLeaderBoard::AllBots();
    ASSERT_EQ(bots.size(), 10u);
    EXPECT_EQ(bots[0].name, "Ann");
    EXPECT_EQ(bots[1].name, "Bo");
    EXPECT_EQ(bots[2].name, "Cy");
    // The first three names of the list take the fixed scores 3500, 2500 and 1500; only the places
    // after them draw a score, from 400 to 999, so they cannot overtake the leaders.
    EXPECT_EQ(Scores(bots).at(1), 2500);
    EXPECT_EQ(Scores(bots).at(2), 1500);
    std::set<std::string> names;
    for (size_t i = 0; i < bots.size(); ++i) {
        names.insert(bots[i].name);
        EXPECT_TRUE(bots[i].avatar >= 0 && bots[i].avatar <= 6);
        if (i >= 3) {
            EXPECT_TRUE(bots[i].score >= 400 && bots[i].score <= 999) << bots[i].score;
        }
        if (i > 0) {
            EXPECT_GE(bots[i - 1].score, bots[i].score) << "kept sorted, highest first";
        }
    }
    EXPECT_EQ(names.size(), 10u);

    // The seed alone decides the bots.
    const std::string first = stored;
    // Creating the first record advanced the generator, so it is seeded again. The clock has not
    // moved either, which allows the whole text to be compared, time of creation included.
    engine().prefs().DeleteKey(EndlessLeaderBoard::DOD);
    engine().random().Seed(42);
    Restart();
    EndlessLeaderBoard::AllBots();
    EXPECT_EQ(StoredPref(EndlessLeaderBoard::DOD), first);
}

TEST_F(EndlessLeaderBoardTest, RanksPutBotsAheadOfAnEqualPlayerAndOrderEqualBotsByName) {
    EndlessLeaderBoardData data;
    // The three bots with 500 points are deliberately not in rank order: among equals the later
    // name leads, so they rank Zoe, zed, amy, while the list holds zed, Zoe, amy.
    data.allBots = {{"Mia", 900, 0}, {"zed", 500, 0}, {"Zoe", 500, 0}, {"amy", 500, 0}, {"Bob", 100, 0}};
    struct Case {
        int best;
        int playerRank;
        std::vector<int> botRanks;  // in list order
    };
    // The player's rank is one more than the number of bots with at least the same score. With 500
    // points Mia and the three equal bots are ahead, giving rank 5; with 501 only Mia is, giving
    // rank 2, and the bots passed move down by one.
    for (const Case& c : {Case{0, 6, {1, 3, 2, 4, 5}}, Case{100, 6, {1, 3, 2, 4, 5}}, Case{101, 5, {1, 3, 2, 4, 6}},
                          Case{500, 5, {1, 3, 2, 4, 6}}, Case{501, 2, {1, 4, 3, 5, 6}}, Case{900, 2, {1, 4, 3, 5, 6}},
                          Case{901, 1, {2, 4, 3, 5, 6}}}) {
        SCOPED_TRACE(c.best);
        data.player.score = c.best;
        EXPECT_EQ(EndlessLeaderBoardRanking::PlayerRank(data), c.playerRank);
        EXPECT_EQ(EndlessLeaderBoardRanking::RankOf(data, data.player), c.playerRank);
        std::vector<int> ranks;
        for (const Bot& b : data.allBots) ranks.push_back(EndlessLeaderBoardRanking::RankOf(data, b));
        EXPECT_EQ(ranks, c.botRanks);
        // Five bots and the player fill six ranks; two entries sharing a rank would leave fewer.
        EXPECT_EQ(EndlessLeaderBoardRanking::ByRank(data).size(), 6u) << "every rank once";
    }
    // Between equal bots the name that sorts later comes first, whatever its case.
    EXPECT_TRUE(EndlessLeaderBoardRanking::NameSortsAfter("zed", "Zoe") == false);
    // A plain byte comparison would fail here, since a capital Z comes before a small a in ASCII.
    EXPECT_TRUE(EndlessLeaderBoardRanking::NameSortsAfter("Zoe", "amy"));
    EXPECT_TRUE(EndlessLeaderBoardRanking::NameSortsAfter("Émile", "Zoe")) << "beyond ASCII sorts last";
}

TEST_F(EndlessLeaderBoardTest, BotsRefreshOncePerLaterCalendarDayForFiveDaysWhateverTheClockDoes) {
    struct Open {
        LocalDateTime::TimePoint now;
        bool refreshed;
        int refreshes;
        std::vector<int> leaders;
        const char* why;
    };
    // The rows run in order on one record. A refresh needs a calendar day later than that of the
    // last refresh, so setting the clock back gains nothing. The leaders rise by 1.1, 1.1 and 1.2
    // with fractions cut off: 4235 * 1.1 = 4658.5 becomes 4658. They rise on the first three
    // refreshes only, the bots below them on all five.
    const std::vector<Open> opens{
        {At(2026, 12, 19, 23, 59), false, 0, {3500, 2500, 1500}, "the day of creation never refreshes"},
        {At(2026, 12, 20, 0, 0), true, 1, {3850, 2750, 1800}, "midnight starts a new day"},
        {At(2026, 12, 20, 22, 0), false, 1, {3850, 2750, 1800}, "twice on one day"},
        {At(2026, 12, 18, 9, 0), false, 1, {3850, 2750, 1800}, "the clock set back two days"},
        {At(2026, 12, 19, 23, 30), false, 1, {3850, 2750, 1800}, "a zone change back over midnight"},
        {At(2026, 12, 21, 8, 0), true, 2, {4235, 3025, 2160}, "the next day after the clock came back"},
        {At(2026, 12, 22, 8, 0), true, 3, {4658, 3327, 2592}, "third raise of the leaders"},
        {At(2026, 12, 23, 8, 0), true, 4, {4658, 3327, 2592}, "fourth day: only the lower bots"},
        {At(2026, 12, 27, 8, 0), true, 5, {4658, 3327, 2592}, "days need not follow each other"},
        {At(2026, 12, 28, 8, 0), false, 5, {4658, 3327, 2592}, "from the sixth day nothing changes"},
        {At(2041, 3, 1, 8, 0), false, 5, {4658, 3327, 2592}, "a jump of years"},
    };
    // Creates the record at noon of the first row's day, so that row falls on the day of creation.
    EndlessLeaderBoard::AllBots();
    for (const Open& open : opens) {
        SCOPED_TRACE(open.why);
        SetNow(open.now);
        std::vector<int> before = Scores(EndlessLeaderBoard::AllBots());
        EXPECT_EQ(EndlessLeaderBoard::RefreshBot(), open.refreshed);
        EXPECT_EQ(EndlessLeaderBoard::NumberRefreshBot(), open.refreshes);
        const std::vector<int> after = Scores(EndlessLeaderBoard::AllBots());
        ASSERT_EQ(after.size(), 10u);
        EXPECT_EQ(std::vector<int>(after.begin(), after.begin() + 3), open.leaders);
        // Scores are compared by place in the list, not by bot.
        for (size_t i = 0; i < after.size(); ++i) EXPECT_GE(after[i], before[i]) << "no score goes down, place " << i;
        // What a refresh changed survives a restart.
        Restart();
        EXPECT_EQ(Scores(EndlessLeaderBoard::AllBots()), after);
        EXPECT_EQ(EndlessLeaderBoard::NumberRefreshBot(), open.refreshes);
    }
    // Only a refresh is saved; the days after it read from the last refresh on.
    EXPECT_EQ(LocalDateTime::Format(EndlessLeaderBoard::LastTimeOpenLeaderBoard()), "12/27/2026 08:00:00");
    // A restart follows each row, so this also shows that every saved state could be read back.
    EXPECT_FALSE(log_.Contains("DAMAGED"));
}

TEST_F(EndlessLeaderBoardTest, DatesBeyondFourDigitYearsAreStoredAtTheEndOfTheRange) {
    EndlessLeaderBoard::AllBots();
    // A year of five digits does not fit the stored format and is written as the last second of
    // the year 9999. If the text could not be parsed, Restart would lead to a fresh record and the
    // count below would be 0.
    SetNow(*LocalDateTime::From(12026, 1, 2, 3, 4, 5));
    EXPECT_TRUE(EndlessLeaderBoard::RefreshBot());
    Restart();
    EXPECT_EQ(LocalDateTime::Format(EndlessLeaderBoard::LastTimeOpenLeaderBoard()), "12/31/9999 23:59:59");
    EXPECT_EQ(EndlessLeaderBoard::NumberRefreshBot(), 1) << "the record still reads";
}

TEST_F(EndlessLeaderBoardTest, EachRankGiftIsPaidOnceAndSurvivesARestart) {
    struct Step {
        int best;
        int rank;
        int paid;
        int hintsAfter;
    };
    // A new player owns one hint. Leaders 3500, 2500, 1500.
    const std::vector<Step> steps{
        {1200, 4, 0, 1},    // rank 4 pays nothing
        {2000, 3, 5, 6},    // rank 3: five hints
        {2000, 3, 0, 6},    // the same rank again: nothing
        {3000, 2, 10, 16},  // rank 2: ten
        {2500, 3, 0, 16},   // back to 3 (equal to the second bot): already paid
        {3000, 2, 0, 16},   // rank 2 again: nothing
        {9000, 1, 15, 31},  // rank 1 later: fifteen
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.best);
        WithBest(s.best);
        const int rank = EndlessLeaderBoard::GetRanking();
        EXPECT_EQ(rank, s.rank);
        EXPECT_EQ(EndlessLeaderBoard::ClaimRankGift(rank), s.paid);
        EXPECT_EQ(EndlessLeaderBoard::ClaimRankGift(rank), 0) << "a second claim of the same view";
        // Both the claim and the hints are on disk, from the same write.
        Restart();
        // Read after the Restart, so a gift that was paid but not saved, or a claim saved without
        // its hints, would show here.
        EXPECT_EQ(User::GetItemOwnedAmount(1), s.hintsAfter);
        EXPECT_EQ(EndlessLeaderBoard::RankGift(rank), 0);
    }
    // Ranks are listed in the order they were claimed, not sorted.
    EXPECT_EQ(EndlessLeaderBoard::ClaimedReward(), (std::vector<int>{3, 2, 1}));
    // Only ranks 1 to 3 carry a gift; the ranks just outside that range pay nothing.
    EXPECT_EQ(EndlessLeaderBoard::ClaimRankGift(0), 0);
    EXPECT_EQ(EndlessLeaderBoard::ClaimRankGift(4), 0);
}

TEST_F(EndlessLeaderBoardTest, AnUnreadableRecordIsKeptAsideAndItsBestScoreCarriesOver) {
    const std::string deep = std::string(20, '[') + std::string(20, ']');
    struct Case {
        std::string text;
        int best;
        const char* why;
    };
    // The best score is taken from the raw text even when the record as a whole does not parse. It
    // counts only if something after the digits shows that the number is complete: 4200 is
    // followed by a comma, while 77 at the end of the text might have been 770. The last row is
    // one above the largest int.
    const std::vector<Case> cases{
        {R"({"player":{"Score":4200,"Name":"Ann","AvatarID":2,"numberPlay":7,"nearestRank":1,"lastTimeOpenLea)", 4200,
         "a write cut short"},
        {R"({"player":{"Score":  3100 ,"Name":12},"allBots":[]})", 3100, "a wrong type beside the score"},
        {R"({"player":{"Score":2900},"allBots":"none"})", 2900, "bots that are not a list"},
        {R"({"player":{"Score":"lots"}})", 0, "a score that is not a number"},
        {R"({"player":{"Score":77)", 0, "digits cut short may be missing some"},
        {"not json at all", 0, "no record"},
        {deep, 0, "nested too deep"},
        {R"({"player":{"Score":2147483648}})", 0, "a score out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The clock stands still, so a damaged copy left by the row before would hold the same key
        // and push this one to a numbered key.
        engine().prefs().DeleteAll();
        Stored(EndlessLeaderBoard::DOD, c.text);
        log_.Clear();
        EXPECT_EQ(EndlessLeaderBoard::HightScore(), c.best);
        EXPECT_EQ(EndlessLeaderBoard::AllBots().size(), 10u);
        EXPECT_TRUE(log_.Contains("cannot be read", LogType::Error));
        // Opens the file a second time, so the check sees what is on disk and not the engine's
        // copy in memory.
        engine::Prefs onDisk(DataPath("prefs.json"));
        EXPECT_EQ(onDisk.GetString("ZezeVuriRor_DAMAGED_20261219-120000"), c.text);
        std::string error;
        auto fresh = EndlessLeaderBoardJson::Parse(onDisk.GetString(EndlessLeaderBoard::DOD), error);
        ASSERT_TRUE(fresh) << error;
        EXPECT_EQ(fresh->player.score, c.best);
    }
    // A second damaged record on the same second gets a key of its own.
    Stored(EndlessLeaderBoard::DOD, "broken again");
    // The prefs were not emptied this time, so the copy from the last row still holds the plain
    // key and this one gets the suffix -2.
    EndlessLeaderBoard::AllBots();
    EXPECT_EQ(StoredPref("ZezeVuriRor_DAMAGED_20261219-120000-2"), "broken again");
}

TEST_F(EndlessLeaderBoardTest, ASaveOnlyUnderTheOlderKeyIsReadAndWrittenUnderTheNewOneOnTheNextChange) {
    // This record has only two bots and a field the board does not know, and neither makes it
    // unreadable. With 1600 points the player is behind both bots, at rank 3.
    const std::string older =
        R"({"player":{"Score":1600,"Name":"Old","AvatarID":3,"numberPlay":4,"nearestRank":3,)"
        R"("lastTimeOpenLeaderBoard":"12/18/2026 10:00:00","firstTimePlay":"01/01/0001 00:00:00","claimedReward":[3]},)"
        R"("allBots":[{"Name":"Ann","Score":3500,"AvatarID":1},{"Name":"Bo","Score":2500,"AvatarID":2}],)"
        R"("numberRefreshBot":2,"somethingNew":true})";
    Stored(EndlessLeaderBoard::ENDLESS, older);
    EXPECT_EQ(EndlessLeaderBoard::HightScore(), 1600);
    EXPECT_EQ(EndlessLeaderBoard::GetRanking(), 3);
    EXPECT_EQ(EndlessLeaderBoard::PlayerInstance().name, "Old");
    EXPECT_EQ(StoredPref(EndlessLeaderBoard::DOD), "") << "reading alone writes nothing";
    // Any change writes the whole record, so the fields read from the older key must come along.
    // If claimedReward were lost, the gift for rank 3 could be paid again.
    EndlessLeaderBoard::SetNumberPlay(5);
    std::string error;
    auto written = EndlessLeaderBoardJson::Parse(StoredPref(EndlessLeaderBoard::DOD), error);
    ASSERT_TRUE(written) << error;
    EXPECT_EQ(written->player.numberPlay, 5);
    EXPECT_EQ(written->player.claimedReward, std::vector<int>{3});
    EXPECT_EQ(written->numberRefreshBot, 2);
    EXPECT_EQ(StoredPref(EndlessLeaderBoard::ENDLESS), older) << "the older key is never removed";
}

TEST_F(EndlessLeaderBoardTest, ProfileNamesOfOneToFifteenVisibleCharactersAreTaken) {
    struct Case {
        std::string name;
        bool taken;
    };
    // Length is counted in characters, not bytes: the accepted Arabic name has 15 letters but
    // takes 30 bytes in UTF-8, and the refused one has 16. Names of blanks alone are refused,
    // while blanks around a visible name are kept as typed.
    for (const Case& c : {Case{"Nia", true}, Case{"123456789012345", true}, Case{"1234567890123456", false},
                          Case{"", false}, Case{"   ", false}, Case{"\t", false}, Case{" Zoë ", true},
                          Case{"محمدمحمدمحمدمحم", true}, Case{"محمدمحمدمحمدمحمد", false}}) {
        SCOPED_TRACE(c.name);
        const std::string before = EndlessLeaderBoard::PlayerInstance().name;
        EXPECT_EQ(EndlessLeaderBoard::ChangeProfile(c.name, 4), c.taken);
        Restart();
        EXPECT_EQ(EndlessLeaderBoard::PlayerInstance().name, c.taken ? c.name : before);
    }
    EXPECT_EQ(EndlessLeaderBoard::PlayerInstance().avatarID, 4);
}

TEST_F(EndlessLeaderBoardTest, TooFewBotNamesAreReportedAndNothingBreaks) {
    struct Case {
        const char* names;
        size_t bots;
        const char* error;
    };
    for (const Case& c : {Case{"", 0, "Can't load bot name from resources"},
                          Case{"A,B,C,D,E", 2, "Not enough bot to leardboard"},
                          Case{"A,B,C,D,E,F,G,H,I", 9, "Not enough bot names for the ranks 4 to 10"},
                          Case{" A , B ,C,D,E,F,G,H,I,J", 10, nullptr}}) {
        SCOPED_TRACE(c.names);
        WriteAsset(EndlessLeaderBoard::PATH_BOT_NAME, c.names);
        // Both must go before the new names can have an effect: the cached asset would still give
        // the old list, and a stored record would bring back its own bots.
        engine().resources().Clear();
        engine().prefs().DeleteAll();
        Restart();
        log_.Clear();
        EXPECT_EQ(EndlessLeaderBoard::AllBots().size(), c.bots);
        if (c.error) {
            EXPECT_TRUE(log_.Contains(c.error, LogType::Error));
        }
        if (c.bots == 10) {
            EXPECT_EQ(EndlessLeaderBoard::AllBots()[0].name, " A ") << "names stand as written";
        }
        // With fewer bots the last rank is lower than 11, but it never goes beyond it.
        EXPECT_LE(EndlessLeaderBoard::GetRanking(), 11);
    }
}

TEST_F(EndlessLeaderBoardTest, ScoresRiseByTheirFactorAndSaturate) {
    EXPECT_EQ(EndlessLeaderBoardBots::Raise(3500, 1.1), 3850);
    EXPECT_EQ(EndlessLeaderBoardBots::Raise(1500, 1.2), 1800);
    // 999 * 1.05 is 1048.95, and the fraction is dropped rather than rounded. In the next check
    // 2.4 billion exceeds an int, so the result stops at the largest one.
    EXPECT_EQ(EndlessLeaderBoardBots::Raise(999, 1.05), 1048);
    EXPECT_EQ(EndlessLeaderBoardBots::Raise(2'000'000'000, 1.2), std::numeric_limits<int>::max());
    EXPECT_EQ(EndlessLeaderBoardBots::Raise(std::numeric_limits<int>::min(), 1.1), std::numeric_limits<int>::min()) << "a damaged negative score does not fall further";
}

TEST_F(EndlessLeaderBoardTest, AMissingAvatarFallsBackToTheFirst) {
    // The atlas lacks avatar 6 and medal 7 on purpose: the first falls back to avatar_0 with an
    // error in the log, the second to Medal_unrank.
    WriteAtlas(EndlessLeaderBoard::ATLAS_PATH, {"avatar_0", "avatar_1", "Medal_1", "Medal_unrank"});
    EXPECT_EQ(EndlessLeaderBoard::GetAvatar(1)->name, "avatar_1");
    EXPECT_EQ(EndlessLeaderBoard::GetAvatar(6)->name, "avatar_0");
    EXPECT_TRUE(log_.Contains("Can't find Avatar_6 in atlas. Default sprite will be used", LogType::Error));
    EXPECT_EQ(EndlessLeaderBoard::GetMedal(1)->name, "Medal_1");
    EXPECT_EQ(EndlessLeaderBoard::GetMedal(7)->name, "Medal_unrank");
    EXPECT_EQ(EndlessLeaderBoard::SpriteRewardName(2, true, false), "Reward_2_Opened");
    EXPECT_EQ(EndlessLeaderBoard::SpriteRewardName(3, false, true), "Reward_3_UnOpened");
    // Outside ranks 1 to 3 the last flag decides: true gives the profile picture, false gives no
    // name at all.
    EXPECT_EQ(EndlessLeaderBoard::SpriteRewardName(4, false, true), "Reward_unrank_profile");
    EXPECT_EQ(EndlessLeaderBoard::SpriteRewardName(4, false, false), std::nullopt);
}

}  // namespace
}  // namespace qm
