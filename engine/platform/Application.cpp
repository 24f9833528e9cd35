/*
 * Carries out application-level requests through the World, SDL and the desktop. Pause and quit
 * are latched in flags and then broadcast to the world, while the frame rate is kept by the
 * world's time object. Links are checked, recorded and, with a real display, handed to a separate
 * process. Clipboard text goes to SDL while its video subsystem runs and to a member string
 * otherwise.
 */
#include "engine/platform/Application.h"

#include <SDL.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"

#ifndef QM_VERSION_NAME
#define QM_VERSION_NAME "1.0.0"
#endif

namespace engine {

namespace {

struct SdlFree {
    void operator()(char* p) const { SDL_free(p); }
};

bool HasScheme(const std::string& url, std::string_view scheme) {
    if (url.size() <= scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
}

// Only web and mail links, and nothing a launcher could read as an option or a second argument.
bool IsSafeUrl(const std::string& url) {
    if (!(HasScheme(url, "https://") || HasScheme(url, "http://") || HasScheme(url, "mailto:"))) return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f || c == ' ';
    });
}

// SDL's dummy and offscreen drivers run video without a desktop, so a started video subsystem
// alone is not enough. An empty environment variable counts as unset.
bool DisplayExists() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || !std::strcmp(driver, "dummy") || !std::strcmp(driver, "offscreen")) return false;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// Runs "xdg-open <url>" detached: the grandchild is re-parented, so no zombie is left and the
// game never waits for the browser. The URL is one argv entry, never shell text.
void LaunchBrowser(const std::string& url) {
    pid_t child = fork();
    if (child < 0) {
        Log::Error("OpenURL: cannot start a process");
        return;
    }
    if (child == 0) {
        // execvp returns only on failure, and then the grandchild also falls through to _exit.
        // _exit skips the exit handlers and stream flushing that belong to the game process.
        if (fork() == 0) {
            char* const argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
            execvp("xdg-open", argv);
        }
        _exit(0);
    }
    int status = 0;
    // Reaps the first child, which exits right after its fork, so this wait is short.
    waitpid(child, &status, 0);
}

}  // namespace

Application::Application(World& world) : world_(world), version_(QM_VERSION_NAME) {}

void Application::Pause(bool paused) {
    if (paused == paused_) return;
    // Set before the broadcast, so a component that reads isPaused() sees the new state and a
    // repeated Pause with the same value returns at once.
    paused_ = paused;
    Log::Info("Application {}", paused ? "paused" : "resumed");
    world_.BroadcastApplicationPause(paused);
}

void Application::Quit() {
    if (quitRequested_) return;
    // Set first, so a component calling Quit() from its quit handler does not start a second
    // broadcast.
    quitRequested_ = true;
    Log::Info("Application quit requested");
    world_.BroadcastApplicationQuit();
}

bool Application::OpenURL(const std::string& url) {
    if (!IsSafeUrl(url)) {
        Log::Error("OpenURL: refusing '{}' (only http, https and mailto links without spaces)", url);
        return false;
    }
    Log::Info("OpenURL {}", url);
    // Recorded even when no browser is started; the result true means accepted, not opened.
    openedUrls_.push_back(url);
    if (DisplayExists()) LaunchBrowser(url);
    return true;
}

void Application::Vibrate(int milliseconds) {
    if (milliseconds < 0) {
        Log::Error("Vibrate: negative duration {} ms", milliseconds);
        return;
    }
    Log::Info("Vibrate {} ms", milliseconds);
}

std::string Application::clipboard() const {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return clipboard_;
    // SDL allocates this text and requires SDL_free, hence the custom deleter.
    std::unique_ptr<char, SdlFree> text(SDL_GetClipboardText());
    return text ? std::string(text.get()) : std::string();
}

void Application::SetClipboard(const std::string& text) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        clipboard_ = text;
        return;
    }
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        Log::Error("Clipboard: {}", SDL_GetError());
        clipboard_ = text;
    }
}

std::string Application::platform() const { return SDL_GetPlatform(); }

int Application::targetFrameRate() const { return world_.time().targetFrameRate(); }

void Application::SetTargetFrameRate(int fps) {
    // Like the usual engines: zero or less means the platform default.
    world_.time().SetTargetFrameRate(fps > 0 ? fps : -1);
}

}  // namespace engine
