/*
 * Holds the screen and device values taken from the config and guards later changes to them. Bad
 * sizes and densities are replaced by defaults at construction but refused by the setters, so
 * width, height and dpi stay positive. The safe area is clipped against the current screen, so the
 * size has to be settled first. The install identifier is resolved lazily: from memory, then from
 * its file, then newly made.
 */
#include "engine/platform/Device.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <random>
#include <system_error>

#include "engine/EngineConfig.h"
#include "engine/core/Log.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/storage/Files.h"

namespace engine {

namespace {

constexpr const char* kIdFile = "device_id";
constexpr size_t kIdLength = 32;

// Accepts upper-case hex digits too, although NewId writes lower case.
bool IsValidId(const std::string& id) {
    return id.size() == kIdLength &&
           std::all_of(id.begin(), id.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// 32 digits of 4 bits each give 128 random bits.
std::string NewId() {
    std::random_device rd;
    std::uniform_int_distribution<int> hex(0, 15);
    std::string id;
    for (size_t i = 0; i < kIdLength; ++i) id.push_back("0123456789abcdef"[hex(rd)]);
    return id;
}

// An identifier file holds one short line; anything longer is not one.
constexpr size_t kMaxIdFileBytes = 256;

}  // namespace

Device::Device(const EngineConfig& config)
    : width_(config.screenWidth),
      height_(config.screenHeight),
      dpi_(config.dpi),
      language_(system_language::Resolve(config.language)),
      model_(std::string("Desktop ") + SDL_GetPlatform()),
      dataFolder_(config.dataDir) {
    if (width_ <= 0 || height_ <= 0) {
        Log::Error("Device: bad screen size {}x{}, using 1080x1920", width_, height_);
        width_ = 1080;
        height_ = 1920;
    }
    // Written as a negation so that NaN is also caught; dpi_ <= 0 would let it through.
    if (!(dpi_ > 0)) {
        Log::Error("Device: bad dpi {}, using 160", dpi_);
        dpi_ = 160;
    }
    // Must follow the size correction above, because clipping uses width_ and height_.
    SetSafeArea(config.safeArea);
}

Rect Device::safeArea() const {
    if (safeArea_.width <= 0 || safeArea_.height <= 0)
        return {0, 0, static_cast<float>(width_), static_cast<float>(height_)};
    return safeArea_;
}

void Device::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error("Device: bad screen size {}x{}, keeping {}x{}", width, height, width_, height_);
        return;
    }
    width_ = width;
    height_ = height;
    if (safeArea_.width > 0) SetSafeArea(safeArea_);  // clip the old area to the new screen
}

void Device::SetDpi(float dpi) {
    if (!(dpi > 0)) {
        Log::Error("Device: bad dpi {}, keeping {}", dpi, dpi_);
        return;
    }
    dpi_ = dpi;
}

void Device::SetSafeArea(Rect area) {
    // Tested before clipping, since an all-zero rect is a valid request for the whole screen and
    // would otherwise be logged as an error.
    if (area.width == 0 && area.height == 0 && area.x == 0 && area.y == 0) {
        safeArea_ = {};
        return;
    }
    // On a 1080x1920 screen, (0, 60, 1200, 1800) gives lo (0, 60) and hi (1080, 1860), stored as
    // 1080x1800 at y = 60. A negative width or height leaves hi below lo and is refused.
    Vec2 lo{std::max(area.x, 0.f), std::max(area.y, 0.f)};
    Vec2 hi{std::min(area.x + area.width, static_cast<float>(width_)),
            std::min(area.y + area.height, static_cast<float>(height_))};
    if (!(hi.x > lo.x && hi.y > lo.y)) {
        Log::Error("Device: safe area ({}, {}, {}, {}) is outside the screen, using the whole screen", area.x,
                   area.y, area.width, area.height);
        safeArea_ = {};
        return;
    }
    safeArea_ = Rect::MinMax(lo, hi);
}

// The first result is cached, so the data folder must be set before the first call; changing it
// afterwards has no effect on the identifier.
const std::string& Device::deviceUniqueIdentifier() {
    if (!uniqueId_.empty()) return uniqueId_;
    if (dataFolder_.empty()) {
        Log::Warning("Device: no data folder, the device identifier lasts this run only");
        uniqueId_ = NewId();
        return uniqueId_;
    }
    std::filesystem::path file = std::filesystem::path(dataFolder_) / kIdFile;
    std::error_code ec;
    // With the error_code overload a failed lookup reads as absent instead of throwing.
    if (std::filesystem::exists(file, ec)) {
        const Files::ReadResult read = Files::ReadFile(file.string(), kMaxIdFileBytes);
        const std::string stored = read.bytes.substr(0, read.bytes.find('\n'));
        if (IsValidId(stored)) {
            uniqueId_ = stored;
            return uniqueId_;
        }
        Log::Error("Device: '{}' does not hold a device identifier, making a new one", file.string());
    }
    uniqueId_ = NewId();
    std::string why;
    // A failed write is only logged: the identifier still serves this run, but the next run will
    // not find it.
    if (!Files::WriteFileAtomic(file.string(), uniqueId_ + "\n", &why)) Log::Error("Device: {}", why);
    return uniqueId_;
}

}  // namespace engine
