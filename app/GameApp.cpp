/*
 * Turns a command line into one run of the game and its exit code. RunGame calls RunGameUnguarded
 * inside the engine's guard. That function first settles everything that needs no engine: bad
 * options, help, version and the script's text. It then builds the engine, registers the scenes,
 * applies the launch options and starts the services before the first scene is loaded and GameLoop
 * takes over. The engine outlives the loop, so the exit screenshot can still be taken from its
 * renderer.
 */
#include "app/GameApp.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>

#include "app/AdSourceSetup.h"
#include "app/CommandLine.h"
#include "app/ContentFolder.h"
#include "app/GameLoop.h"
#include "app/GameServices.h"
#include "app/ScriptFile.h"
#include "app/ScriptParser.h"
#include "app/ScriptRunner.h"
#include "app/SdlLoopHost.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/AllocatorTuning.h"
#include "engine/platform/Application.h"
#include "engine/render/Renderer.h"
#include "engine/storage/Paths.h"
#include "app/SceneTable.h"
#include "sdk/MobileAds.h"
#include "app/StageEntry.h"
#include "game/GameFindTutorials.h"
#include "services/Tutorial/TutorialLibrary.h"
#include "sdk/Services.h"

namespace qm::app {

engine::EngineConfig EngineConfigFor(const Options& o) {
    engine::EngineConfig config;
    config.headless = o.headless;
    config.render = true;
    // A headless loop is not paced, so each frame counts as a sixtieth of a second however quickly
    // it ran: 600 frames are ten seconds of game time.
    config.fixedStep = o.headless ? 1.0 / 60.0 : 0.0;
    config.screenWidth = o.deviceWidth;
    config.screenHeight = o.deviceHeight;
    // The engine's own default stays in place when the option was not given; the same holds for
    // the safe area.
    if (o.dpi) config.dpi = *o.dpi;
    if (o.safeArea) config.safeArea = *o.safeArea;
    config.dataDir = o.dataDir;
    config.assetsDir = o.assetsDir;
    config.contentDir = ContentFolder::Default(o.contentDir);
    config.language = o.language;
    // Every random choice follows the seed: a headless run repeats itself unless told
    // otherwise, a windowed one differs each time.
    if (o.seed)
        config.seed = *o.seed;
    else if (!o.headless)
        config.seed = (static_cast<uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
    return config;
}

namespace {

bool SaveExitScreenshot(engine::Engine& engine, const std::string& path) {
    // With an error code passed in, a folder that cannot be made does not throw; the failed save
    // reports it instead. "shots/end.png" creates "shots", while a bare "end.png" has no parent
    // and skips this.
    std::error_code ec;
    auto folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    return engine.renderer().SaveScreenshot(path);
}

int RunGameUnguarded(const std::vector<std::string>& args) {
    auto parsed = CommandLine::Parse(args);
    if (!parsed.ok()) {
        std::fprintf(stderr, "quillmoor: %s (see --help)\n", parsed.error.c_str());
        return kExitBadArguments;
    }
    // Refers into parsed, which therefore has to live until the function returns.
    const Options& o = parsed.options;
    if (o.help) {
        std::fputs(CommandLine::Usage().c_str(), stdout);
        return GameLoop::kExitOk;
    }
    if (o.version) {
        std::printf("Quillmoor %s (%d)\n", QM_VERSION_NAME, QM_VERSION_CODE);
        return GameLoop::kExitOk;
    }

    // The script is checked whole before anything starts, so a typo costs no run.
    std::vector<ScriptCommand> commands;
    if (!o.script.empty()) {
        const ScriptFile::Result file = ScriptFile::Read(o.script);
        if (!file.ok()) {
            std::fprintf(stderr, "quillmoor: cannot read script %s: %s\n", o.script.c_str(),
                         file.error.c_str());
            return kExitBadArguments;
        }
        auto script = ScriptParser::Parse(file.text);
        if (!script.ok()) {
            engine::Log::Error(script.error);
            // A script that does not parse exits with 3, like one that fails while running; a
            // script file that cannot be read exits with 2.
            return GameLoop::kExitScriptFailed;
        }
        commands = std::move(script.commands);
    }

    // Declared before the runner, host and loop, which hold references to it: locals are destroyed
    // in reverse order, so the engine goes last.
    auto game = std::make_unique<engine::Engine>(EngineConfigFor(o));
    RegisterScenes(*game);  // the game's scene builders and templates
    qm::sdk::ApplyLaunchPushOptions(o.push);  // the launch notification's data
    qm::sdk::ApplyRemoteConfigOption(o.remoteConfig);
    StartGameServices();
    // House ads by default, or the ad server named on the command line.
    qm::sdk::MobileAds::UseSource(
        qm::sdk::MakeAdSource(AdSourceSetup(o, game->config().seed, game->paths().Package())));
    std::string firstScene = o.scene;
    // A stage takes precedence over the scene option: "2_5" registers story 2, order 5 and
    // replaces firstScene.
    if (o.stage) {
        const std::string error = StageEntry::Register(*game, o.stage->first, o.stage->second);
        if (!error.empty()) {
            std::fprintf(stderr, "quillmoor: %s\n", error.c_str());
            return kExitBadArguments;
        }
        firstScene = StageEntry::kSceneName;
    }
    if (o.noTutorials) {
        TutorialLibrary tutorials;
        GameFindTutorials::Load(tutorials).MarkAllSeen();
    }
    // Has to follow the registrations above, because a scene name is known only once it has a
    // builder.
    if (!game->scenes().HasBuilder(firstScene)) {
        engine::Log::Error("unknown scene \"{}\"", o.scene);
        return kExitBadArguments;
    }
    game->scenes().LoadScene(firstScene);

    // Stays null without a script, which GameLoop::Run accepts as nothing to drive.
    std::unique_ptr<ScriptRunner> runner;
    if (!o.script.empty())
        runner = std::make_unique<ScriptRunner>(*game, std::move(commands), game->config().fixedStep);
    std::unique_ptr<LoopHost> host;
    if (o.headless)
        host = std::make_unique<HeadlessLoopHost>();
    else
        host = std::make_unique<SdlLoopHost>(*game);
    GameLoop loop(*game, std::move(host), o.frames);
    int code = loop.Run(runner.get());

    if (!o.screenshot.empty() && !SaveExitScreenshot(*game, o.screenshot)) {
        engine::Log::Error("could not write the screenshot {}", o.screenshot);
        // Only a successful run is downgraded: 0 becomes 1, but a failed script keeps its 3.
        if (code == GameLoop::kExitOk) code = kExitFailure;
    }
    engine::Log::Info("exit {} after {} frames", code, loop.framesRun());
    return code;
}

}  // namespace

int RunGame(int argc, char** argv) {
    std::vector<std::string> args;
    // Starts at 1 because CommandLine::Parse expects the arguments without the program name.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return RunGame(args);
}

int RunGame(const std::vector<std::string>& args) {
    // Holds the result for a run that throws: the assignment in the guarded call is then never
    // reached, and 1 is returned.
    int code = kExitFailure;
    engine::KeepLargeBlocksMapped();
    // Whatever escapes the engine's own guards ends the run with a logged error, not a crash.
    engine::Guarded("game", [&] { code = RunGameUnguarded(args); });
    return code;
}

}  // namespace qm::app
