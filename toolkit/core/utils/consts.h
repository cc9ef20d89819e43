#pragma once
namespace Orvane::Core {

struct Consts {
    // Position of the toolkit's entries in the editor's asset-creation menu.
    static constexpr int ORVANE_ASSETS_MENU_ORDER = 999;
};

}  // namespace Orvane::Core
