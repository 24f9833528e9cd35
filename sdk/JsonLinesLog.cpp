/*
 * Appends records to a log file named for the local day. Append builds the whole line first, then
 * takes the mutex to open, write, flush and close the file, so threads sharing one log object do
 * not mix their lines.
 */
#include "sdk/JsonLinesLog.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/core/Log.h"
#include "sdk/WallClock.h"

namespace qm::sdk {

namespace {
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
}  // namespace

std::string JsonLinesLog::FileFor(const std::string& folder) {
    return (std::filesystem::path(folder) /
            (WallClock::FormatLocal(WallClock::Now(), "%Y-%m-%d") + ".jsonl"))
        .string();
}

bool JsonLinesLog::Append(const std::string& folder, const std::string& kind,
                          const std::string& name, const nlohmann::json& params) {
    // One reading of the clock serves both the record and the file name, so they agree on the day
    // even around midnight.
    auto now = WallClock::Now();
    nlohmann::json line = {{"time", WallClock::IsoLocal(now)},
                           {"kind", kind},
                           {"name", name},
                           {"params", params.is_object() ? params : nlohmann::json::object()}};
    // Invalid UTF-8 from a caller is replaced rather than thrown: the record still lands.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    auto path =
        std::filesystem::path(folder) / (WallClock::FormatLocal(now, "%Y-%m-%d") + ".jsonl");

    std::lock_guard lock(mutex_);
    std::error_code ec;
    // The error is not examined here: if the folder is still missing, the open below fails and is
    // reported.
    std::filesystem::create_directories(folder, ec);
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "ab"));
    if (!file || std::fwrite(text.data(), 1, text.size(), file.get()) != text.size() ||
        std::fflush(file.get()) != 0) {
        engine::Log::Error("could not write {}", path.string());
        return false;
    }
    return true;
}

}  // namespace qm::sdk
