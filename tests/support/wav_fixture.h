#pragma once
// Writes a mono 16-bit WAV of silence for sound tests.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/assets.h"

namespace test {

inline std::string WriteSilentWav(const std::string& name, double seconds = 1.0) {
    // One folder per process: ctest runs the tests of a fixture side by side,
    // and one must not read a file another is rewriting.
    const auto dir = std::filesystem::path(::testing::TempDir()) / ("quellix-wav-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    platform::Assets::AllowFolder(dir.string());  // a test folder, like a scene given by hand
    const std::string path = (dir / name).string();
    const std::uint32_t rate = 22050, samples = static_cast<std::uint32_t>(rate * seconds), bytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    u32(36 + bytes);
    out << "WAVEfmt ";
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out << "data";
    u32(bytes);
    out << std::string(bytes, '\0');
    return path;
}

}  // namespace test
