#include "tests/support/engine_fixture.h"

#include <filesystem>
#include <fstream>

namespace test {

std::string EngineTest::TempScene(const std::string& name, const std::string& text) {
    auto dir = std::filesystem::temp_directory_path() / "quellix-tests";
    std::filesystem::create_directories(dir);
    auto path = dir / (name + ".json");
    std::ofstream(path) << text;
    return path.string();
}

}  // namespace test
