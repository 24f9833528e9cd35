// The soak run: the game's scenes played in turn for as long as a player would, headless,
// with frames paced to the wall clock, recording every frame's time and the resident memory
// once a second. Run on demand (see docs/PERFORMANCE.md), not in the test suite.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/AdSourceSetup.h"
#include "app/DevSceneEntry.h"
#include "app/GameApp.h"
#include "app/GameServices.h"
#include "app/Options.h"
#include "app/SceneTable.h"
#include "app/ScriptFile.h"
#include "app/ScriptParser.h"
#include "app/ScriptRunner.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/AllocatorTuning.h"
#include "engine/storage/Paths.h"
#include "framework/Manager.h"
#include "game/GameFindTutorials.h"
#include "sdk/MobileAds.h"
#include "services/Tutorial/TutorialLibrary.h"
#include "tools/soak/SoakFigures.h"
#include "tools/soak/SoakPlan.h"

namespace {

using Clock = std::chrono::steady_clock;
using qm::soak::FrameTime;
using qm::soak::MemorySample;

constexpr const char* kScreenEntry = "SoakScreenEntry";

// VmRSS of this process in MiB; 0 when it cannot be read.
double ResidentMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

int Run(const qm::soak::SoakPlan& plan) {
    // Every script is read before anything starts, so that a typo costs no hour.
    std::vector<std::vector<qm::app::ScriptCommand>> scripts;
    for (const auto& stop : plan.stops) {
        scripts.emplace_back();
        if (stop.script.empty()) continue;
        const auto file = qm::app::ScriptFile::Read(stop.script);
        if (!file.ok()) {
            std::fprintf(stderr, "soak: cannot read script %s: %s\n", stop.script.c_str(), file.error.c_str());
            return 2;
        }
        auto parsed = qm::app::ScriptParser::Parse(file.text);
        if (!parsed.ok()) {
            std::fprintf(stderr, "soak: %s: %s\n", stop.script.c_str(), parsed.error.c_str());
            return 2;
        }
        scripts.back() = std::move(parsed.commands);
    }

    qm::app::Options options;
    options.headless = true;
    options.deviceWidth = plan.deviceWidth;
    options.deviceHeight = plan.deviceHeight;
    options.assetsDir = plan.assetsDir;
    options.dataDir = plan.dataDir;
    auto game = std::make_unique<engine::Engine>(qm::app::EngineConfigFor(options));
    qm::app::RegisterScenes(*game);
    qm::app::StartGameServices();
    // The house ads a player sees between stages, as the game starts them.
    qm::sdk::MobileAds::UseSource(
        qm::sdk::MakeAdSource(qm::app::AdSourceSetup(options, game->config().seed, game->paths().Package())));
    // Scripted taps cannot follow a tutorial's hand, so every tutorial counts as seen.
    {
        qm::TutorialLibrary tutorials;
        qm::GameFindTutorials::Load(tutorials).MarkAllSeen();
    }
    // The first game screen of a run opens once the services it needs are up.
    std::string entryScreen;
    game->scenes().RegisterBuilder(kScreenEntry, [&entryScreen](engine::Scene&) {
        qm::app::DevSceneEntry::OpenScreen(entryScreen);
    });
    for (const auto& stop : plan.stops)
        if (!game->scenes().HasBuilder(stop.scene)) {
            std::fprintf(stderr, "soak: unknown scene \"%s\"\n", stop.scene.c_str());
            return 2;
        }

    std::vector<FrameTime> frames;
    std::vector<MemorySample> memory;
    const auto frameLength = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
    const Clock::time_point start = Clock::now();
    Clock::time_point nextSample = start;
    for (int pass = 0; pass < plan.passes; ++pass) {
        for (size_t s = 0; s < plan.stops.size(); ++s) {
            const auto& stop = plan.stops[s];
            engine::Log::Info("soak: pass {} of {}, {}", pass + 1, plan.passes, stop.scene);
            const Clock::time_point opened = Clock::now();
            if (qm::soak::IsDeveloperScene(stop.scene))
                game->scenes().LoadScene(stop.scene);
            else if (qm::Manager::Object())
                qm::Manager::Load(stop.scene);
            else {
                entryScreen = stop.scene;
                game->scenes().LoadScene(kScreenEntry);
            }  // services first, then the screen
            std::unique_ptr<qm::app::ScriptRunner> runner;
            if (!scripts[s].empty())
                runner = std::make_unique<qm::app::ScriptRunner>(*game, scripts[s], game->config().fixedStep);
            const Clock::time_point end =
                opened + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(stop.seconds));
            Clock::time_point next = Clock::now();
            // The first frame of a stop includes the scene's opening, as a player waits through it.
            Clock::time_point frameStart = opened;
            while (Clock::now() < end) {
                if (runner) {
                    const auto status = runner->BeforeFrame();
                    if (status == qm::app::ScriptRunner::Status::Failed) {
                        std::fprintf(stderr, "soak: %s: %s\n", stop.script.c_str(), runner->error().c_str());
                        return 3;
                    }
                    if (status != qm::app::ScriptRunner::Status::Running) break;
                }
                game->Step();
                const Clock::time_point now = Clock::now();
                frames.push_back({pass, static_cast<int>(s), std::chrono::duration<double, std::milli>(now - frameStart).count()});
                if (now >= nextSample) {
                    memory.push_back({pass, std::chrono::duration<double>(now - start).count(), ResidentMiB()});
                    nextSample += std::chrono::seconds(1);
                }
                next += frameLength;
                if (next < now) next = now;  // a slow frame is not made up with a burst
                std::this_thread::sleep_until(next);
                frameStart = Clock::now();
            }
        }
    }

    std::ofstream frameFile(plan.out + "-frames.csv"), memoryFile(plan.out + "-memory.csv");
    frameFile << "pass,scene,ms\n";
    for (const FrameTime& f : frames)
        frameFile << f.pass + 1 << ',' << plan.stops[static_cast<size_t>(f.stop)].scene << ',' << f.ms << '\n';
    memoryFile << "seconds,pass,resident_mib\n";
    for (const MemorySample& m : memory) memoryFile << m.seconds << ',' << m.pass + 1 << ',' << m.residentMiB << '\n';
    if (!frameFile || !memoryFile) {
        std::fprintf(stderr, "soak: cannot write %s-frames.csv or %s-memory.csv\n", plan.out.c_str(), plan.out.c_str());
        return 1;
    }
    const qm::soak::SoakVerdict verdict = qm::soak::Judge(frames, memory, plan.passes);
    std::printf("%s\n", verdict.Describe().c_str());
    return verdict.met ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(qm::soak::SoakUsage().c_str(), stdout);
        return 0;
    }
    const auto parsed = qm::soak::ParseSoakPlan(args);
    if (!parsed.plan) {
        std::fprintf(stderr, "soak: %s\n%s", parsed.error.c_str(), qm::soak::SoakUsage().c_str());
        return 2;
    }
    int code = 1;
    engine::KeepLargeBlocksMapped();  // as the game does at start
    engine::Guarded("soak", [&] { code = Run(*parsed.plan); });
    return code;
}
