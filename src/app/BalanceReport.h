#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/Bot.h"

namespace dh {

// `dinohunt sim --bot --levels ... --seeds N`: the bot plays each level N times per loadout, and
// the runs are summed up per level as a table and as a small self-contained HTML page.
class BalanceReport {
public:
    // What the player owns: the free first gun, or every gun with the last one selected.
    enum class Loadout { Free, All };

    struct Row {
        int level = 0;
        Loadout loadout = Loadout::Free;
        int runs = 0;
        int wins = 0;
        double medianSeconds = -1; // over the won runs; below 0 when none was won
        double worstSeconds = -1;
        double shots = 0;      // per run
        double accuracy = 0;   // share of shots that hit
        double headShare = 0;  // share of kills by a head shot
        double organShare = 0; // share of kills by an organ shot
        // Over the won runs: the fewest metres to a trigger and the least food left, or none.
        float closestMetres = DinoThreat::none;
        float leastFood = DinoThreat::none;
    };

    static const char* name(Loadout l);
    // Reads "free" or "all".
    static bool parseLoadout(const std::string& text, Loadout& out);
    // The store keys a fresh store gets for the loadout.
    static std::vector<std::pair<std::string, std::int32_t>> storeKeys(Loadout l);

    static Row summarise(int level, Loadout loadout, const std::vector<Bot::Tally>& runs);
    // The table, one line per level, headed by the loadout and the number of seeds.
    static std::string table(const std::vector<Row>& rows, Loadout loadout, int seeds);
    // The same rows as one page: a table and a bar chart per column, both loadouts side by side.
    static std::string html(const std::vector<Row>& rows, int seeds);
};

} // namespace dh
