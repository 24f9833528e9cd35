/*
 * Turns log records into entries of a daily file and into toasts. Initialize captures the data
 * folder and connects the listeners that the build flags allow; HandleLog and ShowToast then drop
 * the record types outside the setting and pass on the rest. File writes share one mutex, and
 * toasts raised on other threads are posted to the main thread. Initialize must run on the main
 * thread, because it marks the calling thread as such.
 */
#include "analytics/ErrorLogger.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>

#include "analytics/DebugManager.h"
#include "analytics/MainThreadDispatcher.h"
#include "analytics/MainThreadPump.h"
#include "analytics/ToastMessage.h"
#include "engine/Engine.h"
#include "engine/storage/Paths.h"
#include "sdk/WallClock.h"

namespace qm {

namespace {
struct LoggerState {
    std::mutex fileMutex;
    ErrorLogger::LogSetting setting;
    std::string folder;  // captured on the main thread: listeners may run on any thread
    engine::Connection fileListener;
    engine::Connection toastListener;
};
LoggerState& State() {
    static LoggerState state;
    return state;
}

bool Included(engine::LogType type) {
    const auto& types = State().setting.logTypesIncluded;
    return std::find(types.begin(), types.end(), type) != types.end();
}

// Closes the file on every way out of the block. A unique_ptr skips its deleter for null, so a
// failed fopen never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
}  // namespace

void ErrorLogger::Initialize(std::optional<LogSetting> setting) {
    auto& s = State();
    // Both are dropped first because the new flags may connect one or neither; a listener of the
    // previous setting would otherwise stay active.
    s.fileListener.Disconnect();
    s.toastListener.Disconnect();
    s.setting = setting.value_or(LogSetting{});
    if (auto* engine = engine::Engine::CurrentOrNull()) s.folder = engine->paths().PersistentData();
    MainThreadDispatcher::MarkMainThread();
    MainThreadPump::Ensure();
    // The default flag is 1 | 2 = 3, which matches release and development builds alike; the toast
    // default of 2 matches development builds only.
    if (DebugManager::CheckDebugFlag(s.setting.logFlag))
        s.fileListener = engine::Log::AddListener(HandleLog);
    if (DebugManager::CheckDebugFlag(s.setting.showToastFlag))
        s.toastListener = engine::Log::AddListener(ShowToast);
}

const ErrorLogger::LogSetting& ErrorLogger::logSetting() {
    return State().setting;
}

std::string ErrorLogger::TypeName(engine::LogType type) {
    switch (type) {
        case engine::LogType::Info:
            return "Log";
        case engine::LogType::Warning:
            return "Warning";
        case engine::LogType::Error:
            return "Error";
        case engine::LogType::Exception:
            return "Exception";
    }
    return "Log";
}

void ErrorLogger::HandleLog(const std::string& logString, const std::string& stackTrace,
                            engine::LogType type) {
    // With the default types this also ends the Info and Warning lines that LogToTextFile logs
    // itself, so they don't come back as new file entries.
    if (!Included(type)) return;
    auto now = sdk::WallClock::Now();
    LogToTextFile(fmt::format("{}: {}\nLog type: {}.\nStack trace:\n{}\n",
                              sdk::WallClock::FormatLocal(now, "%Y-%m-%d %H:%M:%SZ"), logString,
                              TypeName(type), stackTrace));
}

void ErrorLogger::ShowToast(const std::string& logString, const std::string& /*stackTrace*/,
                            engine::LogType type) {
    if (!Included(type)) return;
    // Scene objects may only be made on the main thread; errors of worker threads wait for it.
    if (MainThreadDispatcher::IsMainThread())
        ToastMessage::ShowMessage(logString, kToastSeconds);
    else
        MainThreadDispatcher::Post(
            [logString] { ToastMessage::ShowMessage(logString, kToastSeconds); });
}

std::string ErrorLogger::LogFilePath() {
    std::string folder = State().folder;
    // Nothing captured yet: the current engine is asked instead, and without one the path stays
    // empty and LogToTextFile returns false.
    if (folder.empty()) {
        if (auto* engine = engine::Engine::CurrentOrNull())
            folder = engine->paths().PersistentData();
    }
    if (folder.empty()) return {};
    return fmt::format("{}/log_{}.txt", folder,
                       sdk::WallClock::FormatLocal(sdk::WallClock::Now(), "%Y%m%d"));
}

bool ErrorLogger::LogToTextFile(const std::string& msg) {
    std::string path = LogFilePath();
    if (path.empty()) return false;
    bool written = false;
    {
        // Held for the writing only. The log calls below can run HandleLog, which may come back
        // for this mutex, and std::mutex is not recursive.
        std::lock_guard lock(State().fileMutex);
        std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "ab"));
        // fputs and fputc may only fill the buffer, so the message counts as written once the
        // flush succeeds too.
        written = file && std::fputs(msg.c_str(), file.get()) >= 0 &&
                  std::fputc('\n', file.get()) != EOF && std::fflush(file.get()) == 0;
    }
    // Not retried: the message is lost and the game goes on.
    if (!written) {
        engine::Log::Warning("could not write the error log {}", path);
        return false;
    }
    engine::Log::Info("Message logged to {}", path);
    return true;
}

void ErrorLogger::ResetForTests() {
    auto& s = State();
    s.fileListener.Disconnect();
    s.toastListener.Disconnect();
    s.setting = LogSetting{};
    s.folder.clear();
}

}  // namespace qm
