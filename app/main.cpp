// Entry of the davivov executable: the application starts as on a device
// (framework, game module, loader, game flow controller) and computer seats
// play a game through the controller, in a window or off-screen, while its
// log is printed; --rules-only plays with the rules model alone; --host and
// --join play one game on two or more devices over the local network.
#include "app/CommandLine.h"
#include "app/GameRun.h"
#include "app/HeadlessGame.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    CommandLine line;
    std::string problem;
    switch (ParseCommandLine(argc, argv, line, problem)) {
    case CommandLine::kHelp:
        PrintUsage(stdout);
        return 0;
    case CommandLine::kVersion:
        std::printf("davivov %s\n", DAVIVOV_VERSION);
        return 0;
    case CommandLine::kRefused:
        std::fprintf(stderr, "davivov: %s\n", problem.c_str());
        PrintUsage(stderr);
        return 2;
    case CommandLine::kPlay:
        break;
    }
    problem = PrepareFolders(line);
    if (!problem.empty()) {
        std::fprintf(stderr, "davivov: %s\n", problem.c_str());
        return 2;
    }
    if (line.rulesOnly)
        return PlayHeadlessGame(line.run.game, stdout);
    return RunGame(line.run, stdout);
}
