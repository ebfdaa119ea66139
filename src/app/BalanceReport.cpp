/*
 * Turns the tallies of bot runs into balance figures and prints them. The runs of one level and
 * loadout are folded into a Row, and the text table and the HTML page both read such Rows,
 * filtering by loadout and keeping the caller's order. Shares stay between 0 and 1 in a Row and
 * become percentages only on output. A figure that does not exist travels as a mark, negative for
 * times and non-finite for closest calls, which prints as a dash and draws no bar.
 */
#include "app/BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "core/GunCatalogue.h"
#include "core/PrefsKeys.h"

namespace dh {

namespace {

std::string format(const char* pattern, double value) {
    // The pattern must hold exactly one conversion for a double; snprintf cuts the text at 63
    // characters instead of overrunning the buffer.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

std::string percent(double share) {
    return format("%.0f%%", share * 100);
}

std::string seconds(double s) {
    // Negative means that no run was won; a real zero still prints as 0.0.
    return s < 0 ? "-" : format("%.1f", s);
}

// Joins whichever of the two measures is finite: 3.24 metres and a food share of 0.5 give "3.2 m,
// food 50%", and food alone gets no leading comma.
std::string closestCall(const BalanceReport::Row& r) {
    std::string text;
    if (std::isfinite(r.closestMetres)) text = format("%.1f m", r.closestMetres);
    if (std::isfinite(r.leastFood)) text += (text.empty() ? "" : ", ") + ("food " + percent(r.leastFood));
    return text.empty() ? "-" : text;
}

// Takes a copy because sorting reorders it. The list must not be empty, since n / 2 - 1 would wrap
// around; summarise checks this first. An even count averages the middle pair: 4, 1, 3, 2 gives (2
// + 3) / 2 = 2.5.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Column {
    const char* title;
    const char* unit;
    std::function<double(const BalanceReport::Row&)> value; // below 0 or not finite: no bar
    double top = 0; // the chart's full height; 0: the largest value
};

const std::vector<Column>& columns() {
    using Row = BalanceReport::Row;
    // Scaling to percent keeps the marks intact: a non-finite food share times 100 is still
    // non-finite, so chart skips it.
    static const std::vector<Column> list = {
        {"Wins", "share of the seeds, %", [](const Row& r) { return r.runs ? 100.0 * r.wins / r.runs : 0; }, 100},
        {"Median time", "s, won runs", [](const Row& r) { return r.medianSeconds; }},
        {"Worst time", "s, won runs", [](const Row& r) { return r.worstSeconds; }},
        {"Shots", "per run", [](const Row& r) { return r.shots; }},
        {"Accuracy", "% of shots that hit", [](const Row& r) { return r.accuracy * 100; }, 100},
        {"Head share", "% of kills", [](const Row& r) { return r.headShare * 100; }, 100},
        {"Organ share", "% of kills", [](const Row& r) { return r.organShare * 100; }, 100},
        {"Closest call", "m left to a trigger, won runs", [](const Row& r) { return double(r.closestMetres); }},
        {"Least food left", "% of the bar, won runs", [](const Row& r) { return double(r.leastFood) * 100; }, 100},
    };
    return list;
}

// Indexed by bar slot, 0 for Free and 1 for All; the page's colour key reads the same entries, so
// the order matters in both places.
constexpr const char* kColours[] = {"#d9822b", "#2b7bd9"};

std::string chart(const Column& c, const std::vector<BalanceReport::Row>& rows) {
    constexpr int width = 660, height = 150, left = 34, bottom = 18, levels = 20;
    double top = c.top;
    // A column's own top is a floor, not a cap: with 100 given, a value of 120 stretches the scale
    // to 120 and no bar leaves the plot.
    for (const auto& r : rows) {
        const double v = c.value(r);
        if (std::isfinite(v)) top = std::max(top, v);
    }
    // With only zeros or missing values the scale would be 0 and the bar height below would divide
    // by it.
    if (top <= 0) top = 1;
    // Each level gets (660 - 34) / 20 = 31.3 units. Two bars of 38% after a 10% lead leave a 14%
    // gap before the next level.
    const double group = double(width - left) / levels;
    const double bar = group * 0.38;
    std::string svg = "<svg viewBox=\"0 0 " + std::to_string(width) + " " + std::to_string(height) +
                      "\" width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
                      "\" role=\"img\">";
    // 150 - 18 - 8 = 124 units for the bars, which puts the baseline at y = 132.
    const double plot = height - bottom - 8;
    svg += "<line x1=\"" + std::to_string(left) + "\" y1=\"" + format("%.1f", 8 + plot) + "\" x2=\"" +
           std::to_string(width) + "\" y2=\"" + format("%.1f", 8 + plot) + "\" stroke=\"#888\"/>";
    svg += "<text x=\"2\" y=\"14\" class=\"axis\">" + format("%.4g", top) + "</text>";
    // Labels do not depend on the rows, so a level that was not played keeps its place as a gap.
    for (int level = 1; level <= levels; ++level) {
        const double x0 = left + (level - 1) * group;
        svg += "<text x=\"" + format("%.1f", x0 + group / 2) + "\" y=\"" + std::to_string(height - 4) +
               "\" class=\"axis\" text-anchor=\"middle\">" + std::to_string(level) + "</text>";
    }
    for (const auto& r : rows) {
        const double v = c.value(r);
        if (!std::isfinite(v) || v < 0) continue;
        const int slot = r.loadout == BalanceReport::Loadout::Free ? 0 : 1;
        // SVG's y grows downwards, so a bar starts at the baseline minus its height: half of top
        // gives 62 units, drawn from y = 70.
        const double h = plot * v / top;
        // Level 3 in slot 1 starts at 34 + 62.6 + 3.13 + 11.89, about 111.6.
        const double x = left + (r.level - 1) * group + group * 0.1 + slot * bar;
        svg += "<rect x=\"" + format("%.1f", x) + "\" y=\"" + format("%.1f", 8 + plot - h) + "\" width=\"" +
               format("%.1f", bar) + "\" height=\"" + format("%.1f", h) + "\" fill=\"" + kColours[slot] +
               "\"><title>level " + std::to_string(r.level) + ", " + BalanceReport::name(r.loadout) + ": " +
               format("%.4g", v) + "</title></rect>";
    }
    return svg + "</svg>";
}

} // namespace

const char* BalanceReport::name(Loadout l) {
    return l == Loadout::Free ? "free" : "all";
}

// The match is exact, and unknown text returns false with out left as it was.
bool BalanceReport::parseLoadout(const std::string& text, Loadout& out) {
    if (text == "free") {
        out = Loadout::Free;
        return true;
    }
    if (text == "all") {
        out = Loadout::All;
        return true;
    }
    return false;
}

std::vector<std::pair<std::string, std::int32_t>> BalanceReport::storeKeys(Loadout l) {
    std::vector<std::pair<std::string, std::int32_t>> keys;
    for (const GunRow& row : GunCatalogue::rows())
        if (l == Loadout::All || row.index == 1) keys.emplace_back(std::string(row.ownershipKey), 1);
    // The selection counts guns from 1, hence kCount itself and not kCount - 1 for the last one.
    keys.emplace_back(std::string(keys::SelGun), l == Loadout::All ? GunCatalogue::kCount : 1);
    return keys;
}

// Shots, accuracy and kill shares cover lost runs too. Ratios are taken over the pooled sums, not
// averaged per run: 1 hit of 1 and 1 hit of 9 give 2 / 10 = 20%, not 56%.
BalanceReport::Row BalanceReport::summarise(int level, Loadout loadout, const std::vector<Bot::Tally>& runs) {
    Row r;
    r.level = level;
    r.loadout = loadout;
    r.runs = static_cast<int>(runs.size());
    std::vector<double> times;
    double shots = 0, hits = 0, kills = 0, heads = 0, organs = 0;
    for (const Bot::Tally& t : runs) {
        shots += t.shots;
        hits += t.hits;
        kills += t.kills;
        heads += t.headShots;
        organs += t.organShots;
        // Everything below this in the loop counts won runs only, so a quick loss cannot improve
        // the times.
        if (!t.won) continue;
        ++r.wins;
        times.push_back(t.seconds);
        r.closestMetres = std::min(r.closestMetres, t.closestMetres);
        r.leastFood = std::min(r.leastFood, t.leastFood);
    }
    if (!times.empty()) {
        r.medianSeconds = median(times);
        r.worstSeconds = *std::max_element(times.begin(), times.end());
    }
    // Each divisor is checked first; with no runs, shots or kills the Row keeps its default of 0.
    if (r.runs > 0) r.shots = shots / r.runs;
    if (shots > 0) r.accuracy = hits / shots;
    if (kills > 0) {
        r.headShare = heads / kills;
        r.organShare = organs / kills;
    }
    return r;
}

std::string BalanceReport::table(const std::vector<Row>& rows, Loadout loadout, int seeds) {
    std::string out = std::string("loadout ") + name(loadout) + ", " + std::to_string(seeds) +
                      (seeds == 1 ? " seed\n" : " seeds\n");
    out += "level   wins  median s  worst s  shots  accuracy  head  organ  closest call\n";
    for (const Row& r : rows) {
        if (r.loadout != loadout) continue;
        char line[160];
        // The temporary strings behind the c_str calls live until this whole statement ends, so
        // their pointers hold during the call. The closest call goes last because its length
        // varies.
        std::snprintf(line, sizeof line, "%5d  %5s  %8s  %7s  %5.1f  %8s  %4s  %5s  %s\n", r.level,
                      (std::to_string(r.wins) + "/" + std::to_string(r.runs)).c_str(), seconds(r.medianSeconds).c_str(),
                      seconds(r.worstSeconds).c_str(), r.shots, percent(r.accuracy).c_str(),
                      percent(r.headShare).c_str(), percent(r.organShare).c_str(), closestCall(r).c_str());
        out += line;
    }
    return out;
}

std::string BalanceReport::html(const std::vector<Row>& rows, int seeds) {
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
                       "<title>dinohunt balance report</title><style>"
                       "body{font-family:sans-serif;margin:24px;color:#222;max-width:900px}"
                       "table{border-collapse:collapse;margin-bottom:24px}"
                       "td,th{border:1px solid #ccc;padding:3px 8px;text-align:right}"
                       "th{background:#f2f2f2}.axis{font-size:10px;fill:#555}"
                       ".key span{display:inline-block;width:12px;height:12px;margin:0 4px 0 12px}"
                       "h3{margin:18px 0 2px}small{color:#666}"
                       "</style></head><body>\n<h1>dinohunt balance report</h1>\n";
    page += "<p>The bot played every level " + std::to_string(seeds) + (seeds == 1 ? " time" : " times") +
            " per loadout, each with its own seed. Times, closest calls and least food are over the won runs.</p>\n";
    page += std::string("<p class=\"key\">Loadouts:<span style=\"background:") + kColours[0] +
            "\"></span>free (the first gun only)<span style=\"background:" + kColours[1] +
            "\"></span>all (every gun, the last selected)</p>\n";
    for (Loadout l : {Loadout::Free, Loadout::All}) {
        // A loadout without rows gets no heading and no empty table.
        if (std::none_of(rows.begin(), rows.end(), [&](const Row& r) { return r.loadout == l; })) continue;
        page += std::string("<h2>Loadout ") + name(l) + "</h2>\n<table><tr><th>level</th><th>wins</th>"
                "<th>median s</th><th>worst s</th><th>shots</th><th>accuracy</th><th>head</th><th>organ</th>"
                "<th>closest call</th></tr>\n";
        for (const Row& r : rows) {
            if (r.loadout != l) continue;
            page += "<tr><td>" + std::to_string(r.level) + "</td><td>" + std::to_string(r.wins) + "/" +
                    std::to_string(r.runs) + "</td><td>" + seconds(r.medianSeconds) + "</td><td>" +
                    seconds(r.worstSeconds) + "</td><td>" + format("%.1f", r.shots) + "</td><td>" +
                    percent(r.accuracy) + "</td><td>" + percent(r.headShare) + "</td><td>" +
                    percent(r.organShare) + "</td><td>" + closestCall(r) + "</td></tr>\n";
        }
        page += "</table>\n";
    }
    page += "<h2>Per column, by level</h2>\n";
    // Each chart receives the unfiltered rows, since it places both loadouts itself.
    for (const Column& c : columns())
        page += std::string("<h3>") + c.title + " <small>" + c.unit + "</small></h3>\n" + chart(c, rows) + "\n";
    return page + "</body></html>\n";
}

} // namespace dh
