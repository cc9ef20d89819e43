#pragma once
// Runs the quellix program with `args` (from the working directory) and
// returns what it printed on both streams, then "\nexit N".
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace test {

inline std::string RunQuellix(const std::string& args) {
    std::string command = std::string(QUELLIX_BINARY) + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    out += "\nexit " + std::to_string(WEXITSTATUS(pclose(pipe)));
    return out;
}

}  // namespace test
