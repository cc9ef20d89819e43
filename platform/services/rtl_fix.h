#pragma once
// Display fixing for right-to-left text, for renderers that draw code points
// left to right with no shaping of their own.
#include <string>
#include <string_view>

namespace platform {

// Arabic letters become their joined presentation forms (isolated, initial,
// medial, final; lam-alef ligatures) and each line is reversed into visual
// order. Runs of Latin letters and digits keep their reading order, digits
// stay as written (no conversion to Arabic-Indic), marks stay on their
// letter, brackets are mirrored, and lines are never broken. UTF-8 in and out.
std::string FixRightToLeft(std::string_view text);

// Just the joining step, in logical order.
std::u32string ShapeArabic(std::u32string_view text);

std::u32string DecodeUtf8(std::string_view text);  // bad bytes become U+FFFD
std::string EncodeUtf8(std::u32string_view text);

}  // namespace platform
