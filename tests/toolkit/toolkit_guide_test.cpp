// docs/toolkit.md walks through examples/standalone: its code blocks that
// name a file must be that file, so the guide shows the code CI builds and runs.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string Read(const std::string& path) {
    std::ifstream in(std::string(QUELLIX_SOURCE_DIR) + "/" + path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ToolkitGuideTest, TheWalkThroughIsTheStandaloneExample) {
    const std::string guide = Read("docs/toolkit.md");
    ASSERT_FALSE(guide.empty());
    int blocks = 0;
    // A fence opened with "```cpp examples/standalone/x.cpp" holds that file.
    std::istringstream lines(guide);
    std::string line, path, shown;
    bool inBlock = false;
    while (std::getline(lines, line)) {
        const size_t fence = line.find("```");
        const bool isFence = fence != std::string::npos && line.find_first_not_of(' ') == fence;
        if (!inBlock && isFence) {
            inBlock = true;
            const size_t space = line.find(' ', fence);
            path = space == std::string::npos ? "" : line.substr(space + 1);
            shown.clear();
        } else if (inBlock && isFence) {
            inBlock = false;
            if (path.empty()) continue;
            EXPECT_EQ(shown, Read(path)) << path << " differs from the guide";
            ++blocks;
        } else if (inBlock) {
            shown += line + "\n";
        }
    }
    EXPECT_FALSE(inBlock) << "an unclosed code block";
    EXPECT_GE(blocks, 3) << "the spawner's header and code and the program";
}

}  // namespace
