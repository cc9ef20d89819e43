#include "tests/support/engine_fixture.h"

#include "platform/core/assets.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace test {

std::string EngineTest::TempScene(const std::string& name, const std::string& text) {
    // One folder per process: ctest runs tests side by side, and two of them
    // writing the same scene name must not read each other's half-written file.
    auto dir = std::filesystem::temp_directory_path() / ("quellix-tests-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    static const bool allowed = (platform::Assets::AllowFolder(dir.string()), true);
    (void)allowed;
    auto path = dir / (name + ".json");
    std::ofstream(path) << text;
    return path.string();
}

}  // namespace test
