/*
 * Checks how locale names and environment variables become a language name, and how a Device
 * handles its screen size, safe area, dpi and stored identifier. The language tests put
 * process-wide environment variables in place through scoped guards, since Resolve reads them when
 * it is called. The Device tests give each config its own temporary data directory, because the
 * identifier lives in a file there and would otherwise leak from one test to the next. The last
 * test repeats the main checks on the device a running engine builds from its config.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/EngineConfig.h"
#include "engine/platform/Device.h"
#include "engine/platform/SystemLanguage.h"
#include "tests/support/HeadlessTest.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

TEST(SystemLanguage, LocalesMapToTheGameLanguages) {
    // Encoding and modifier suffixes do not change the result, and "-" separates as well as "_".
    // For Chinese the script beats the region: zh_HK is Traditional, but zh_Hans_HK is Simplified.
    const std::pair<const char*, const char*> cases[] = {
        {"de_DE.UTF-8", "German"},         {"en_US", "English"},        {"vi_VN.utf8", "Vietnamese"},
        {"fr_CA.UTF-8@euro", "French"},    {"es-MX", "Spanish"},        {"it", "Italian"},
        {"pt_BR.UTF-8", "Portuguese"},     {"ru_RU.KOI8-R", "Russian"}, {"ja_JP.eucJP", "Japanese"},
        {"ko_KR", "Korean"},               {"th_TH", "Thai"},           {"id_ID", "Indonesian"},
        {"in_ID", "Indonesian"},           {"tr_TR", "Turkish"},        {"ar_EG", "Arabic"},
        {"he_IL", "Hebrew"},               {"iw_IL", "Hebrew"},         {"pl_PL", "Polish"},
        {"nl_BE", "Dutch"},                {"zh_CN.UTF-8", "ChineseSimplified"},
        {"zh_TW.UTF-8", "ChineseTraditional"}, {"zh_HK", "ChineseTraditional"},
        {"zh-Hant", "ChineseTraditional"}, {"zh_Hans_HK", "ChineseSimplified"}, {"zh", "ChineseSimplified"},
        {"C", "English"},                  {"POSIX", "English"},        {"C.UTF-8", "English"},
    };
    for (auto [locale, name] : cases) EXPECT_EQ(system_language::FromLocale(locale), std::optional<std::string>(name)) << locale;
    // An unsupported language gives nullopt rather than English, so that Resolve can tell "not
    // known" from a real match and apply its own fallback.
    EXPECT_EQ(system_language::FromLocale("sw_KE"), std::nullopt);
    EXPECT_EQ(system_language::FromLocale(""), std::nullopt);
}

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
public:
    // Keeps only the pointer to the name, so the name must outlive the guard; the old value is
    // copied because setenv may invalidate what getenv returned. A null value unsets the variable.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // A variable that was unset before is unset again, not left as an empty string.
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SystemLanguage, TheOverrideWinsThenLcAllThenLang) {
    // LC_ALL and LC_MESSAGES are cleared first; a value set on the host would otherwise win over
    // LANG.
    ScopedEnv all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr), lang("LANG", "de_DE.UTF-8");
    EXPECT_EQ(system_language::Resolve(""), "German");
    {
        ScopedEnv over("LC_ALL", "ja_JP.UTF-8");
        EXPECT_EQ(system_language::Resolve(""), "Japanese");
    }
    // An override may be a language name in any case or a locale.
    EXPECT_EQ(system_language::Resolve("korean"), "Korean");
    EXPECT_EQ(system_language::Resolve("fr_FR"), "French");
    {
        ScopedEnv unknown("LANG", "sw_KE.UTF-8");
        EXPECT_EQ(system_language::Resolve(""), "English");
    }
    // The unknown override is logged and then ignored, so LANG, still de_DE, decides.
    testing::LogCapture log;
    EXPECT_EQ(system_language::Resolve("Klingon"), "German");
    EXPECT_TRUE(log.Contains("unknown language override 'Klingon'", LogType::Error));
}

EngineConfig ConfigIn(const testing::TempDir& dir) {
    EngineConfig c;
    c.dataDir = dir.str();
    c.language = "English";
    return c;
}

TEST(Device, SafeAreaDefaultsToTheScreenAndIsClipped) {
    testing::TempDir dir;
    EngineConfig config = ConfigIn(dir);
    Device device(config);
    EXPECT_EQ(device.safeArea(), (Rect{0, 0, 1080, 1920}));
    device.SetScreenSize(720, 1280);
    EXPECT_EQ(device.safeArea(), (Rect{0, 0, 720, 1280}));

    device.SetSafeArea({0, 100, 720, 1100});
    EXPECT_EQ(device.safeArea(), (Rect{0, 100, 720, 1100}));
    // The area spans y 100 to 1200; cut at 1000 it keeps a height of 900.
    device.SetScreenSize(720, 1000);  // the old area reaches past the new top
    EXPECT_EQ(device.safeArea(), (Rect{0, 100, 720, 900}));

    testing::LogCapture log;
    // x = 800 lies beyond the width of 720, so nothing is left after clipping and the whole screen
    // is used instead.
    device.SetSafeArea({800, 0, 100, 100});
    EXPECT_EQ(device.safeArea(), (Rect{0, 0, 720, 1000}));
    device.SetScreenSize(0, 100);
    EXPECT_EQ(device.width(), 720);
    device.SetDpi(-3);
    EXPECT_FLOAT_EQ(device.dpi(), 420);
    // One error for each refused call: the safe area, the zero width and the negative dpi.
    EXPECT_EQ(log.Messages(LogType::Error).size(), 3u);

    config.safeArea = {0, 0, 1080, 1800};
    EXPECT_EQ(Device(config).safeArea(), (Rect{0, 0, 1080, 1800}));
}

TEST(Device, TheUniqueIdentifierSurvivesRestartsAndRepairsABadFile) {
    testing::TempDir dir;
    EngineConfig config = ConfigIn(dir);
    // Each temporary Device is gone at the end of its statement, so the next one can know the
    // identifier only from the data directory.
    std::string first = Device(config).deviceUniqueIdentifier();
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(Device(config).deviceUniqueIdentifier(), first);

    std::ofstream(std::filesystem::path(dir.str()) / "device_id") << "../../etc/passwd\n";
    testing::LogCapture log;
    std::string repaired = Device(config).deviceUniqueIdentifier();
    EXPECT_EQ(repaired.size(), 32u);
    EXPECT_NE(repaired, first);
    EXPECT_TRUE(log.Contains("does not hold a device identifier", LogType::Error));
    // The repaired identifier was written back; otherwise this Device would make yet another one.
    EXPECT_EQ(Device(config).deviceUniqueIdentifier(), repaired);

    testing::TempDir other;
    EXPECT_NE(Device(ConfigIn(other)).deviceUniqueIdentifier(), repaired);
}

struct DeviceInEngineTest : testing::HeadlessTest {
    void Configure(EngineConfig& c) override { c.language = "vi"; }
};

TEST_F(DeviceInEngineTest, TheEngineDeviceReadsTheConfig) {
    auto& d = engine().device();
    EXPECT_EQ(d.width(), 1080);
    EXPECT_EQ(d.height(), 1920);
    EXPECT_EQ(d.systemLanguage(), "Vietnamese");
    EXPECT_EQ(d.deviceModel().rfind("Desktop ", 0), 0u);
    d.deviceUniqueIdentifier();
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dataDir_.str()) / "device_id"));
}

}  // namespace
}  // namespace engine
