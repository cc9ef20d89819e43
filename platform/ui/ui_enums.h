/*
 * Defines some of the interface's enumerations and converts them, and others from the image and
 * text headers, to and from JSON. Each enumeration has a name table indexed by its numeric value,
 * and one shared codec reads and writes through that table. The FieldCodec specialisations at the
 * end connect each enumeration to the codec.
 */
#pragma once
// Scene-file names for the interface's enumerations: fields take the name
// ("Filled", "MiddleCenter") or the number.
#include <string>
#include <string_view>
#include <utility>

#include "platform/scene/field_visitor.h"
#include "platform/ui/image_mesh.h"
#include "platform/ui/text_layout.h"

namespace platform {

// The order of the values here must match the name tables below, and inserting one in the middle
// changes what numbers in scene files mean.
enum class FontStyle { Normal, Bold };
enum class ContentType { Standard, IntegerNumber };
enum class FitMode { Unconstrained, MinSize, PreferredSize };

// Has no general definition, so using the codec with an enumeration that lacks a table fails to
// compile.
template <class E>
struct EnumNames;  // specialised below: static constexpr std::string_view kNames[]

#define QX_ENUM_NAMES(E, ...)                                  \
    template <>                                                \
    struct EnumNames<E> {                                      \
        static constexpr std::string_view kNames[] = {__VA_ARGS__}; \
    }
QX_ENUM_NAMES(ImageType, "Simple", "Sliced", "Filled");
QX_ENUM_NAMES(FillMethod, "Horizontal", "Vertical", "Radial360");
QX_ENUM_NAMES(TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
              "LowerLeft", "LowerCenter", "LowerRight");
QX_ENUM_NAMES(FontStyle, "Normal", "Bold");
QX_ENUM_NAMES(ContentType, "Standard", "IntegerNumber");
QX_ENUM_NAMES(FitMode, "Unconstrained", "MinSize", "PreferredSize");
#undef QX_ENUM_NAMES

// Accepts a name, matched exactly including case, or an integer within the table: for TextAnchor
// both "MiddleCenter" and 4 give MiddleCenter.
template <class E>
struct NamedEnumCodec {
    static void Read(const nlohmann::json& j, E& v, ReadContext&) {
        constexpr auto& names = EnumNames<E>::kNames;
        constexpr int count = int(std::size(names));
        if (j.is_number_integer()) {
            int i = j.get<int>();
            // A number outside the table is not cast; it drops to the error below, as does an
            // unknown name.
            if (i >= 0 && i < count) {
                v = E(i);
                return;
            }
        } else if (j.is_string()) {
            std::string s = j.get<std::string>();
            for (int i = 0; i < count; ++i) {
                if (names[i] == s) {
                    v = E(i);
                    return;
                }
            }
        }
        // Builds the list of choices for the message, such as: one of "Normal", "Bold".
        std::string expected = "one of";
        for (int i = 0; i < count; ++i) expected += std::string(i ? ", " : " ") + "\"" + std::string(names[i]) + "\"";
        detail::FieldTypeError(expected.c_str(), j);
    }
    static nlohmann::json Write(E v) {
        constexpr auto& names = EnumNames<E>::kNames;
        int i = int(v);
        // A value beyond the table is written as its number, which avoids indexing past the names;
        // Read refuses such a number.
        return i >= 0 && i < int(std::size(names)) ? nlohmann::json(std::string(names[i])) : nlohmann::json(i);
    }
};

template <> struct FieldCodec<ImageType> : NamedEnumCodec<ImageType> {};
template <> struct FieldCodec<FillMethod> : NamedEnumCodec<FillMethod> {};
template <> struct FieldCodec<TextAnchor> : NamedEnumCodec<TextAnchor> {};
template <> struct FieldCodec<FontStyle> : NamedEnumCodec<FontStyle> {};
template <> struct FieldCodec<ContentType> : NamedEnumCodec<ContentType> {};
template <> struct FieldCodec<FitMode> : NamedEnumCodec<FitMode> {};

}  // namespace platform
