/*
 * Turns the leaderboard data into JSON text and back, and rescues the best score when the whole
 * record can't be used. ToJson writes the keys in a fixed order that the text search in
 * RecoverBestScore depends on. Parse reads each part through a JsonFieldReader, passes failures of
 * the player or a bot up to the outer reader, and returns either a whole record or nothing. An
 * unreadable date is milder: it becomes the minimum date and leaves a warning.
 */
#include "endless/EndlessLeaderBoardJson.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

#include "data/JsonFieldReader.h"

namespace qm {

namespace {

using ordered = nlohmann::ordered_json;

// The stored form has four-digit years: times outside them are written at the nearest end.
std::string DateText(LocalDateTime::TimePoint t) {
    // Both ends are worked out once, on the first call. A time in the year 10000 is written as the
    // last second of 9999.
    static const LocalDateTime::TimePoint first = Player::MinimumDateTime();
    static const LocalDateTime::TimePoint last = *LocalDateTime::From(9999, 12, 31, 23, 59, 59);
    return LocalDateTime::Format(std::clamp(t, first, last));
}

// When the reader gives no text for the key, out keeps the value it came with.
void ReadDate(JsonFieldReader& r, const char* key, LocalDateTime::TimePoint& out, std::string* warning) {
    std::string text;
    if (!r.OptionalString(key, text)) return;
    if (auto t = LocalDateTime::Parse(text)) {
        out = *t;
        return;
    }
    out = Player::MinimumDateTime();
    // Both dates share one warning string, and it is filled only while empty: with two bad dates,
    // the one read first is reported.
    if (warning && warning->empty())
        *warning = fmt::format("leaderboard record: {} \"{}\" is not a date; reading it as 01/01/0001", key, text);
}

// Fields are filled in as they are read, so after a false return player may be half-filled and
// must be dropped, as Parse does.
bool ReadPlayer(const nlohmann::json& json, Player& player, std::string& error, std::string* warning) {
    JsonFieldReader r(json, "leaderboard player");
    r.Int("Score", player.score);
    r.String("Name", player.name);
    r.Int("AvatarID", player.avatarID);
    r.Int("numberPlay", player.numberPlay);
    r.Int("nearestRank", player.nearestRank);
    ReadDate(r, "lastTimeOpenLeaderBoard", player.lastTimeOpenLeaderBoard, warning);
    ReadDate(r, "firstTimePlay", player.firstTimePlay, warning);
    if (const nlohmann::json* claimed = r.Array("claimedReward")) {
        if (claimed->size() > EndlessLeaderBoardJson::kMaxClaimed)
            r.Fail(fmt::format("leaderboard player: more than {} claimed gifts", EndlessLeaderBoardJson::kMaxClaimed));
        for (const auto& rank : *claimed) {
            int value = 0;
            // Fail records the error without leaving the function, so this test is what ends the
            // loop. A list of 64 ranks is read; one of 65 has failed above and stops here before
            // the first is stored.
            if (!r.ok()) break;
            if (!JsonFieldReader::ToInt(rank, value)) r.Fail("leaderboard player: a claimed gift is not a rank");
            player.claimedReward.push_back(value);
        }
    }
    error = r.error();
    return r.ok();
}

bool ReadBot(const nlohmann::json& json, size_t index, Bot& bot, std::string& error) {
    // The index, counted from 0, goes into the reader's label so that an error can tell which bot
    // is bad.
    JsonFieldReader r(json, fmt::format("leaderboard bot {}", index));
    r.String("Name", bot.name);
    r.Int("Score", bot.score);
    r.Int("AvatarID", bot.avatar);
    error = r.error();
    return r.ok();
}

}  // namespace

std::string EndlessLeaderBoardJson::ToJson(const EndlessLeaderBoardData& data) {
    const Player& p = data.player;
    // ordered_json keeps the keys as listed, where plain json would sort them. Score has to stay
    // first: it then survives a text cut short later on, and for a player named Score the search
    // meets the key before the value in "Name":"Score".
    ordered player{{"Score", p.score},
                   {"Name", p.name},
                   {"AvatarID", p.avatarID},
                   {"numberPlay", p.numberPlay},
                   {"nearestRank", p.nearestRank},
                   {"lastTimeOpenLeaderBoard", DateText(p.lastTimeOpenLeaderBoard)},
                   {"firstTimePlay", DateText(p.firstTimePlay)},
                   {"claimedReward", p.claimedReward}};
    ordered bots = ordered::array();
    for (const Bot& b : data.allBots) bots.push_back(ordered{{"Name", b.name}, {"Score", b.score}, {"AvatarID", b.avatar}});
    ordered doc{{"player", std::move(player)}, {"allBots", std::move(bots)}, {"numberRefreshBot", data.numberRefreshBot}};
    // A name that is not valid UTF-8 is written with replacement characters, never thrown on.
    return doc.dump(-1, ' ', false, ordered::error_handler_t::replace);
}

std::optional<EndlessLeaderBoardData> EndlessLeaderBoardJson::Parse(std::string_view text, std::string& error,
                                                                    std::string* warning) {
    auto doc = engine::BoundedJson::Parse(text, kLimits, error);
    if (!doc) return std::nullopt;
    EndlessLeaderBoardData data;
    JsonFieldReader r(*doc, "leaderboard record");
    r.Int("numberRefreshBot", data.numberRefreshBot);
    if (const nlohmann::json* player = r.Object("player")) {
        std::string playerError;
        if (!ReadPlayer(*player, data.player, playerError, warning)) r.Fail(playerError);
    }
    // After a bad player the bots are not read, since the record is already lost.
    if (const nlohmann::json* bots = r.Array("allBots"); bots && r.ok()) {
        if (bots->size() > kMaxBots) r.Fail(fmt::format("leaderboard record: more than {} bots", kMaxBots));
        // The ok() test also enforces the limit: 64 bots are read, 65 fail above and none is. A
        // bad bot is still appended, but the loop then ends and data is thrown away.
        for (size_t i = 0; r.ok() && i < bots->size(); ++i) {
            Bot bot;
            std::string botError;
            if (!ReadBot((*bots)[i], i, bot, botError)) r.Fail(botError);
            data.allBots.push_back(std::move(bot));
        }
    }
    if (!r.ok()) {
        error = r.error();
        return std::nullopt;
    }
    return data;
}

std::optional<int> EndlessLeaderBoardJson::RecoverBestScore(std::string_view text) {
    std::string ignored;
    // Text that parses is judged by its tree alone: if Score is absent or not an int there, the
    // search below is not tried.
    if (auto doc = engine::BoundedJson::Parse(text, kLimits, ignored)) {
        auto player = doc->find("player");
        // find returns end() on a value that is not an object, so a document that is an array or a
        // number also leaves here.
        if (player == doc->end() || !player->is_object()) return std::nullopt;
        auto score = player->find("Score");
        int value = 0;
        if (score != player->end() && JsonFieldReader::ToInt(*score, value)) return value;
        return std::nullopt;
    }
    // Not JSON as a whole (most often a write cut short): the player comes first in the
    // record and its score first in the player, so look for them in the text itself.
    const size_t player = text.find("\"player\"");
    if (player == std::string_view::npos) return std::nullopt;
    // Starting at the player key passes over any Score before it; the first one after it is the
    // player's, as the bots are written later.
    const size_t key = text.find("\"Score\"", player);
    if (key == std::string_view::npos) return std::nullopt;
    // 7 is the length of "Score" with both its quotes.
    std::string_view rest = text.substr(key + 7);
    auto skipSpace = [&rest] {
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t' || rest.front() == '\n' ||
                                 rest.front() == '\r'))
            rest.remove_prefix(1);
    };
    skipSpace();
    if (rest.empty() || rest.front() != ':') return std::nullopt;
    rest.remove_prefix(1);
    skipSpace();
    int value = 0;
    // from_chars skips no white space, hence the skipping above, and reports a number too large
    // for int through ec. Text ending in 12 gives nothing, as it may have been 1234; "12," gives
    // 12.
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    // A number must be followed by its delimiter; digits at the very end may be cut short.
    if (ec != std::errc() || end == rest.data() + rest.size()) return std::nullopt;
    // Refuses numbers that are not whole: 12.5 stops at the point and 12e3 at the e, and neither
    // may pass as 12.
    if (*end != ',' && *end != '}' && *end != ' ' && *end != '\n' && *end != '\r' && *end != '\t') return std::nullopt;
    return value;
}

}  // namespace qm
