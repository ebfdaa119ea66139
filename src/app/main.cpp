#include <cstdio>
#include <string>
#include <vector>

#include "app/Play.h"
#include "app/Shot.h"
#include "app/Sim.h"
#include "app/SimOptions.h"

namespace {

void usage() {
    std::fputs("usage: dinohunt [--level N --gun K] [--offline | --online] [--config-url URL [--config-url BACKUP]]\n"
               "       dinohunt sim [--scene NAME] [--prefs FILE] [--set KEY=INT]... [--setf KEY=FLOAT]...\n"
               "                    [--sets KEY=TEXT]... [--seed N] [--dt SECONDS] [--frames N | --seconds S]\n"
               "                    [--until-scene NAME] [--script FILE] [--bot] [--offline | --online] [--log]\n"
               "                    [--dump FILE|-] [--levels all|N|A-B] [--config-url URL [--config-url BACKUP]]\n"
               "       dinohunt shot --scene NAME [the sim options] --frames N --size WxH --out FILE.png\n",
               stderr);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        usage();
        return 0;
    }
    if (!args.empty() && args[0] == "sim") {
        dh::SimOptions options;
        std::string error;
        if (!dh::parseSimOptions({args.begin() + 1, args.end()}, false, options, &error)) {
            std::fprintf(stderr, "dinohunt sim: %s\n", error.c_str());
            return 2;
        }
        return dh::runSim(options);
    }
    if (!args.empty() && args[0] == "shot") return dh::runShot(argc, argv);
    return dh::runPlay(argc, argv);
}
