#pragma once
// The davivov executable's command line: its options, what is wrong with a
// refused one, the usage text, and the folders a run needs.

#include "app/GameRun.h"

#include <cstdio>
#include <string>

struct CommandLine {
    enum Action { kPlay, kHelp, kVersion, kRefused };

    GameRunOptions run;
    bool rulesOnly = false;
    // --bundle and --data as given (empty: the defaults).
    std::string bundleDirectory;
    std::string dataDirectory;
};

// Reads the arguments after the program name into `line`. kRefused comes
// with `problem` saying which argument is wrong and why ("--seats wants a
// number from 2 to 4, not '7'").
CommandLine::Action ParseCommandLine(
    int argc, const char* const* argv, CommandLine& line, std::string& problem);

// Sets the bundle and data folders of the run and checks them, and the
// frame folder: the bundle must exist; the data and frame folders must take
// files (they are made when missing). Empty when all serve, else what is
// wrong with the first that does not.
std::string PrepareFolders(const CommandLine& line);

void PrintUsage(std::FILE* out);
