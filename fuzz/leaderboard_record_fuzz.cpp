// libFuzzer target: the stored leaderboard record must never crash the reader nor the
// recovery of its best score, and whatever the reader accepts must write back to a record
// that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "endless/EndlessLeaderBoardJson.h"
#include "endless/EndlessLeaderBoardRanking.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    (void)qm::EndlessLeaderBoardJson::RecoverBestScore(text);
    std::string error;
    std::string warning;
    auto record = qm::EndlessLeaderBoardJson::Parse(text, error, &warning);
    if (!record) return 0;
    const int rank = qm::EndlessLeaderBoardRanking::PlayerRank(*record);
    if (rank < 1 || rank > static_cast<int>(record->allBots.size()) + 1) std::abort();
    for (const auto& bot : record->allBots) {
        const int botRank = qm::EndlessLeaderBoardRanking::RankOf(*record, bot);
        if (botRank < 1 || botRank > static_cast<int>(record->allBots.size()) + 1) std::abort();
    }
    const std::string written = qm::EndlessLeaderBoardJson::ToJson(*record);
    auto back = qm::EndlessLeaderBoardJson::Parse(written, error, &warning);
    if (!back || qm::EndlessLeaderBoardJson::ToJson(*back) != written) std::abort();
    return 0;
}
