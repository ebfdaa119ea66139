/*
 * Picks a mode from the first argument and returns that mode's result as the exit code. Sim has
 * its options parsed here and save gets the words after its name, while shot and play receive the
 * untouched argc and argv. Any other first word, or none at all, goes to play.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/Play.h"
#include "app/SaveTransfer.h"
#include "app/Shot.h"
#include "app/Sim.h"
#include "app/SimOptions.h"
#include "app/Usage.h"
#include "core/Contracts.h"
#include "platform/Text.h"

int main(int argc, char** argv) {
#ifndef NDEBUG
    // A debug build refuses to start while a declared cross-folder name is not in the registry.
    if (const auto problems = dh::Contract::verify(); !problems.empty()) {
        for (const auto& p : problems) std::fprintf(stderr, "dinohunt: contract: %s\n", p.c_str());
        return 70;
    }
#endif
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "sim") {
        dh::SimOptions options;
        std::string error;
        // Parsing comes before the help check, so a failed parse ends in 2 even if --help was also
        // given.
        if (!dh::parseSimOptions({args.begin() + 1, args.end()}, false, options, &error)) {
            std::fprintf(stderr, "dinohunt sim: %s\n", dh::escapeText(error).c_str());
            return 2;
        }
        if (options.help) {
            std::fputs(dh::kSimUsage, stdout);
            return 0;
        }
        return dh::runSim(options);
    }
    if (!args.empty() && args[0] == "shot") return dh::runShot(argc, argv);
    if (!args.empty() && args[0] == "save") return dh::save::run({args.begin() + 1, args.end()});
    return dh::runPlay(argc, argv);
}
