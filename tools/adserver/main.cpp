// The development ad server: serves the baked house ads over the game's ad protocol.
//   adserver [--port N] [--host ADDR] [--assets DIR] [--all MODE] [--banner MODE] ...
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/storage/Paths.h"
#include "tools/adserver/DevAdServer.h"

namespace {

// The text is printed only for --help; failures print one line through Fail() and point here where
// that helps.
const char* kUsage =
    "Usage: adserver [options]\n"
    "  --port N                      port to listen on (default 8077; 0 = any free port)\n"
    "  --host ADDR                   address to listen on (default 127.0.0.1)\n"
    "  --assets DIR                  baked assets with Ads/House (default: assets/ next to this program)\n"
    "  --all MODE                    the mode of every format\n"
    "  --banner, --interstitial, --rewarded, --rewarded-interstitial, --app-open MODE\n"
    "                                the mode of one format\n"
    "MODE: fill, nofill, 500, stall, cutoff, garbage, oversized, notpicture (default fill).\n"
    "While it runs: curl -d '' 'http://HOST:PORT/control?format=rewarded&mode=stall'\n";

// Prints to stderr and hands back exit code 2, so a caller can write `return Fail(...)` and leave
// main in one statement.
int Fail(const std::string& message) {
    std::fprintf(stderr, "adserver: %s\n", message.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using qm::adserver::DevAdServer;
    DevAdServer::Config config;
    config.port = 8077;
    // The default folder is found from the program's own path, not the working directory, so the
    // server can be started from anywhere.
    config.assetsDir = (std::filesystem::path(engine::Paths::ExecutablePath()).parent_path() / "assets").string();
    // Modes are kept in command-line order and applied once the server exists. The order matters:
    // `--all stall --banner fill` leaves banner on fill, while the reverse order stalls banner
    // too.
    std::vector<std::pair<std::string, qm::adserver::Mode>> modes;
    std::vector<std::string> args(argv + 1, argv + argc);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // Every option except --help takes a value, so one check here covers them all and keeps
        // args[++i] within the list.
        if (i + 1 >= args.size()) return Fail(name + " needs a value (see --help)");
        const std::string& value = args[++i];
        if (name == "--port") {
            try {
                size_t used = 0;
                config.port = std::stoi(value, &used);
                // stoi stops at the first character that is not a digit, so "80x" yields 80 with
                // used = 2 against a size of 3 and is refused. Text with no number, or one too big
                // for int, throws inside stoi and lands in the same handler.
                if (used != value.size() || config.port < 0 || config.port > 65535) throw std::out_of_range(value);
            } catch (const std::exception&) {
                return Fail("--port must be 0..65535, got \"" + value + "\"");
            }
        } else if (name == "--host") {
            config.host = value;
        } else if (name == "--assets") {
            config.assetsDir = value;
        } else if (name.rfind("--", 0) == 0) {
            auto mode = qm::adserver::ParseMode(value);
            if (!mode) return Fail("unknown mode \"" + value + "\" (see --help)");
            // The option name becomes the format name: "--app-open" turns into "app_open". "all"
            // is let through by hand because it is no format.
            std::string format = name.substr(2);
            for (char& c : format)
                if (c == '-') c = '_';
            if (format != "all" && !qm::adserver::ParseFormat(format)) return Fail("unknown option " + name);
            modes.emplace_back(format, *mode);
        } else {
            return Fail("unexpected argument \"" + name + "\"");
        }
    }
    try {
        DevAdServer server(config);
        for (auto& [format, mode] : modes) {
            if (format == "all")
                server.SetAllModes(mode);
            else
                server.SetMode(*qm::adserver::ParseFormat(format), mode);
        }
        // The address comes from the server rather than from config, because with port 0 the
        // number is not known until the server has bound one.
        std::printf("adserver: serving the house ads of %s at %s (run the game with --ads-server %s)\n",
                    config.assetsDir.c_str(), server.Url().c_str(), server.Url().c_str());
        // Wait() blocks next, and stdout is buffered when it goes to a pipe or file, so without
        // the flush a script would not see the address.
        std::fflush(stdout);
        server.Wait();
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    return 0;
}
