#pragma once
// Orvane::Miscs: the toolkit's small helpers (cooldowns, smart toggles,
// atomic events, DontDestroyOnLoad). Orvane::Core::Miscs is the same
// namespace under its older spelling.
namespace Orvane::Miscs {}

namespace Orvane::Core {
namespace Miscs = ::Orvane::Miscs;
}  // namespace Orvane::Core
