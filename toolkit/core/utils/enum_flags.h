#pragma once
// EnumFlags: marks an enumeration field whose value is a set of flags, for
// tools that edit fields. Declare it beside the field:
//
//   RaycasterType _sensitivity = RaycasterType::PLAYER_LOOK_AT;
//   static constexpr EnumFlags _sensitivityFlags{};
namespace Orvane::Core {

struct EnumFlags {};

}  // namespace Orvane::Core
