#include <cstdlib>
#include <iostream>
#include <string>

#include "cave_bot/cave_bot_chart.h"
#include "cave_bot/cave_bot_trials.h"
#include "levels/map_folder.h"
#include "maps/map_image.h"
#include "play/cave_bot.h"

namespace {

bool readCount(const char* text, int& count) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > 100000) {
        return false;
    }
    count = static_cast<int>(value);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace glyphcave;
    using namespace glyphcave::tools;
    TrialPlan plan{200, 50, 100, 100, 6};
    std::string map = glyphcave::DEFAULT_MAP_PATH;
    std::string chart;
    bool usable = true;
    for (int i = 1; i < argc && usable; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--seeds" && hasValue) {
            usable = readCount(argv[++i], plan.seeds);
        } else if (argument == "--waits" && hasValue) {
            usable = readCount(argv[++i], plan.waitingSeeds);
        } else if (argument == "--runs" && hasValue) {
            usable = readCount(argv[++i], plan.runs);
        } else if (argument == "--wasteful-runs" && hasValue) {
            usable = readCount(argv[++i], plan.wastefulRuns);
        } else if (argument == "--workers" && hasValue) {
            usable = readCount(argv[++i], plan.workers) && plan.workers > 0;
        } else if (argument == "--chart" && hasValue) {
            chart = argv[++i];
        } else if (argument.rfind("--", 0) != 0) {
            map = argument;
        } else {
            usable = false;
        }
    }
    if (!usable) {
        std::cerr << "usage: cave_bot [--seeds N] [--waits N] [--runs N] [--wasteful-runs N]\n"
                     "                [--workers N] [--chart FILE.png] [MAP]\n"
                     "       (MAP: data/default.map unless given)\n";
        return 2;
    }
    MapImage image;
    std::string error;
    if (!readMapImage(map, image, error)) {
        std::cerr << "cave_bot: " << map << ": " << error << "\n";
        return 1;
    }
    std::cout << "cave_bot on " << map << ": " << plan.seeds << " plays and " << plan.waitingSeeds
              << " waits per level, " << plan.runs << " whole runs\n\n";
    const CaveFigures figures = measureCave(image, plan);
    std::cout << figuresReport(figures);
    if (!chart.empty()) {
        prepareBotPlay();
        drawFiguresChart(figures, map);
        if (!writeVisiblePage(chart)) {
            std::cerr << "cave_bot: cannot write " << chart << "\n";
            return 1;
        }
    }
    return 0;
}
