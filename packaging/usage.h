#pragma once

#include <cstdio>
#include <optional>

// korimbo --help, -h and --version: answered before anything else starts, so they need no
// screen and touch no file.
namespace packaging {

// What the program does with and without its options, as --help prints it (UTF-8).
const char* usage();
// "Korimbo" and the version, one line.
const char* version();
// An argument asks for the usage or the version.
bool asksForHelp(int argc, char** argv);
// When an argument asks for the usage or the version, prints it on out and gives the exit status;
// otherwise nothing.
std::optional<int> answerHelp(int argc, char** argv, std::FILE* out = stdout);

}  // namespace packaging
