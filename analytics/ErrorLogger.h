#pragma once
#include <optional>
#include <string>
#include <vector>

#include "analytics/DebugModeFlag.h"
#include "engine/core/Log.h"

namespace qm {

// Writes the application's errors and exceptions to a daily text file in the data folder
// ("log_yyyyMMdd.txt") and, in development builds, shows them as toasts.
class ErrorLogger {
  public:
    struct LogSetting {
        std::vector<engine::LogType> logTypesIncluded{engine::LogType::Error,
                                                      engine::LogType::Exception};
        DebugModeFlag logFlag = DebugModeFlag::Release | DebugModeFlag::DevBuild;
        DebugModeFlag showToastFlag = DebugModeFlag::DevBuild;
    };
    static constexpr float kToastSeconds = 5;

    // Installs the log listeners; no setting means the defaults. A second call replaces the first.
    static void Initialize(std::optional<LogSetting> setting = std::nullopt);
    static const LogSetting& logSetting();

    static void HandleLog(const std::string& logString, const std::string& stackTrace,
                          engine::LogType type);
    static void ShowToast(const std::string& logString, const std::string& stackTrace,
                          engine::LogType type);
    // Appends msg and a line break to today's file; false when it could not be written.
    static bool LogToTextFile(const std::string& msg);

    // Today's file in the data folder (empty when there is none).
    static std::string LogFilePath();
    static std::string TypeName(engine::LogType type);

    static void ResetForTests();
};

}  // namespace qm
