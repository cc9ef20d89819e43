/*
 * Checks that the symbols a build defines follow from its preset, and that the places that know
 * them agree. The inclusion rule is tested alone first, then against the definitions passed to
 * this build, and then the table in the CMake file is compared with the options declared in code.
 * The last two tests look at the effect: whether the event bus emits trace events, and what the
 * binary prints for its version.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "platform/core/event_stream.h"
#include "quellix_build_preset.h"
#include "toolkit/core/build/scripting_symbols.h"
#include "toolkit/core/build_infos.h"
#include "toolkit/core/events/event_handler.h"

using namespace Orvane::Core;
using Build::BuildTypePreset;

namespace {

// Returns a set, so order and repeats do not matter, and empty text gives no words at all.
std::set<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::set<std::string> words;
    for (std::string w; in >> w;) words.insert(w);
    return words;
}

TEST(ScriptingSymbolsTest, APresetIncludesEverySymbolWhoseHighestPresetIsAtLeastIt) {
    // Presets rank None, Debug, Release, Master. A symbol is in when the preset does not rank
    // above its highest one: Debug is in Debug but out of Release, and None is already out of
    // Debug.
    struct Case {
        BuildTypePreset highest, preset;
        bool included;
    } cases[] = {
        {BuildTypePreset::None, BuildTypePreset::Debug, false},    {BuildTypePreset::Debug, BuildTypePreset::Debug, true},
        {BuildTypePreset::Debug, BuildTypePreset::Release, false}, {BuildTypePreset::Release, BuildTypePreset::Release, true},
        {BuildTypePreset::Release, BuildTypePreset::Master, false}, {BuildTypePreset::Master, BuildTypePreset::Master, true},
    };
    for (const Case& c : cases) {
        OrvaneScriptingSymbolOption option("label", "SYMBOL", c.highest);
        EXPECT_EQ(option.IncludedIn(c.preset), c.included)
            << Build::BuildTypePresetName(c.highest) << " in " << Build::BuildTypePresetName(c.preset);
    }
}

TEST(ScriptingSymbolsTest, TheBuildDefinesExactlyWhatItsPresetIncludesAndTheCodeSeesTheSame) {
    const BuildTypePreset preset = Build::ThisBuildPreset();
    EXPECT_EQ(std::string(Build::BuildTypePresetName(preset)), QUELLIX_BUILD_PRESET_NAME);
    EXPECT_EQ(Orvane::BuildPipeline::BuildInfos::ThisBuild()->_preset, preset) << "the build's record carries its preset";

    const auto defined = Words(QUELLIX_DEFINED_SYMBOLS), forced = Words(QUELLIX_FORCED_SYMBOLS);
    for (const auto& s : Build::ScriptingSymbols()) {
        SCOPED_TRACE(s._option._symbol);
        EXPECT_EQ(s._defined, defined.count(s._option._symbol) > 0) << "the code and the build agree";
        // A forced symbol is defined whatever the preset says, so for it only the agreement
        // between code and build above can be checked.
        if (!forced.count(s._option._symbol)) {
            EXPECT_EQ(s._defined, s._option.IncludedIn(preset));
        }
    }
}

TEST(ScriptingSymbolsTest, TheBuildsTableMatchesTheDeclaredOptions) {
    std::ifstream in(std::string(QUELLIX_SOURCE_DIR) + "/cmake/scripting_symbols.cmake");
    // Stops here if the file cannot be opened; otherwise every declared option would show up as
    // missing from the table.
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    const std::string cmake = text.str();
    // Matches quoted entries of the form SYMBOL:Preset:label. The label runs up to the closing
    // quote, so it may hold spaces and colons, but a symbol with a digit or small letter would not
    // be picked up and would fail the comparison.
    std::regex entry("\"([A-Z_]+):(None|Debug|Release|Master):([^\"]+)\"");
    std::set<std::string> fromBuild, fromCode;
    for (std::sregex_iterator it(cmake.begin(), cmake.end(), entry), end; it != end; ++it)
        fromBuild.insert((*it)[1].str() + ":" + (*it)[2].str() + ":" + (*it)[3].str());
    // Builds the same SYMBOL:Preset:label text from the code, so an option missing on one side or
    // differing in any of its three parts makes the sets unequal.
    for (const auto& s : Build::ScriptingSymbols())
        fromCode.insert(std::string(s._option._symbol) + ":" + Build::BuildTypePresetName(s._option._maxIncludedBuild) +
                        ":" + s._option._label);
    EXPECT_EQ(fromBuild, fromCode);
}

TEST(ScriptingSymbolsTest, EventBusTracingIsThereOnlyWhenItsSymbolIsDefined) {
    platform::EventStream::SetCapture(true);
    // Drops events left by earlier tests, so the count below comes from the one trigger.
    platform::EventStream::ClearCaptured();
    EventHandler::TriggerEvent("scripting_symbols_test.untraced_key");
    size_t traces = 0;
    for (const auto& e : platform::EventStream::Captured()) traces += e["kind"] == "event_bus_trigger";
    platform::EventStream::SetCapture(false);
#ifdef DEBUG_EVENT_HANDLER
    // The expected count follows the macro as seen when this test is compiled, so the test and the
    // event handler must be built with the same definition.
    EXPECT_EQ(traces, 1u);
#else
    EXPECT_EQ(traces, 0u) << "compiled away";
#endif
}

TEST(ScriptingSymbolsTest, VersionNamesThePresetAndTheSymbols) {
    FILE* pipe = popen((std::string(QUELLIX_BINARY) + " --version").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[256];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    // The output is read to its end first, so the program cannot block on a full pipe before it
    // exits.
    EXPECT_EQ(pclose(pipe), 0);
    std::string symbols = QUELLIX_DEFINED_SYMBOLS;
    // Compares the whole output, final newline included, so any added line in the version text
    // needs a change here. An empty symbol list is printed as "(none)".
    EXPECT_EQ(out, std::string("quellix ") + QUELLIX_VERSION + "\npreset: " + QUELLIX_BUILD_PRESET_NAME +
                       "\nsymbols: " + (symbols.empty() ? "(none)" : symbols) + "\n");
}

}  // namespace
