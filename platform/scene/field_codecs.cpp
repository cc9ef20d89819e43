/*
 * Reads floats, rotations and colours from JSON, writes rotations and colours back, and words the
 * errors for values that do not fit. A Read either fills its target or throws FieldError with what
 * was expected and what came. Numbers in lists pass through ReadFloat, so one limit holds for
 * them.
 */
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/scene/field_visitor.h"
#include "platform/core/transform.h"

namespace platform {
namespace detail {

// Text over 40 characters is cut to 37 plus three dots, so a large list in the wrong place does
// not flood the message.
void FieldTypeError(const char* expected, const nlohmann::json& got) {
    std::string shown = got.dump();
    if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
    throw FieldError(std::string("expected ") + expected + ", got " + shown);
}

float ReadFloat(const nlohmann::json& j) {
    if (!j.is_number()) FieldTypeError("a number", j);
    // Checked as a double, before the cast narrows it. The comparison is negated so that NaN,
    // which compares false, is refused along with 2e9.
    const double v = j.get<double>();
    // Far beyond any size or distance in a level, and well inside float range.
    if (!(std::fabs(v) <= kMaxFieldMagnitude))
        throw FieldError("expected a number from -1e9 to 1e9, got " + j.dump());
    return static_cast<float>(v);
}

void IntegerRangeError(const nlohmann::json& j, long long lo, unsigned long long hi) {
    throw FieldError("expected an integer from " + std::to_string(lo) + " to " + std::to_string(hi) + ", got " +
                     j.dump());
}

// A component gives its object's path and its type, as in "Player/Gun:Camera"; null gives "?".
std::string RefPath(const Object* o) {
    if (auto* go = dynamic_cast<const GameObject*>(o)) return go->HierarchyPath();
    if (auto* c = dynamic_cast<const Component*>(o)) {
        std::string type = c->TypeName();
        return c->GetGameObject().HierarchyPath() + ":" + (type.empty() ? "Component" : type);
    }
    return "?";
}

}  // namespace detail

// Positive(5) gives "a number above 0 up to 5", Between(0, 1) "a number from 0 to 1".
std::string FieldRange::Describe() const {
    auto text = [](double v) {
        char out[32];
        std::snprintf(out, sizeof out, "%g", v);
        return std::string(out);
    };
    return "a number " + std::string(minExclusive ? "above " : "from ") + text(min) + (minExclusive ? " up to " : " to ") +
           text(max);
}

void FieldCodec<glm::quat>::Read(const nlohmann::json& j, glm::quat& q, ReadContext&) {
    if (j.is_array() && j.size() == 3) {
        q = Transform::EulerToQuat(detail::ReadVec<3>(j));
    } else if (j.is_array() && j.size() == 4) {
        // Files put w last, while the glm constructor takes it first.
        glm::vec4 v = detail::ReadVec<4>(j);
        q = glm::normalize(glm::quat(v.w, v.x, v.y, v.z));
    } else {
        detail::FieldTypeError("Euler degrees [x, y, z] or a quaternion [x, y, z, w]", j);
    }
}

nlohmann::json FieldCodec<glm::quat>::Write(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }

static int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void FieldCodec<Color>::Read(const nlohmann::json& j, Color& c, ReadContext&) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            float ch[4] = {1, 1, 1, 1};
            bool ok = true;
            // Each step takes two digits: "#FF8000" gives 255, 128 and 0, thus about 1, 0.502 and
            // 0. With six digits ch[3] is not reached and alpha stays 1.
            for (size_t i = 0; i + 1 < s.size(); i += 2) {
                int hi = Hex(s[i + 1]), lo = Hex(s[i + 2]);
                if (hi < 0 || lo < 0) ok = false;
                else ch[i / 2] = (hi * 16 + lo) / 255.f;
            }
            if (ok) {
                c = {ch[0], ch[1], ch[2], ch[3]};
                return;
            }
        }
        detail::FieldTypeError("a colour \"#RRGGBB\" or \"#RRGGBBAA\"", j);
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) detail::FieldTypeError("a colour [r, g, b] or [r, g, b, a]", j);
    c = {detail::ReadFloat(j[0]), detail::ReadFloat(j[1]), detail::ReadFloat(j[2]),
         j.size() == 4 ? detail::ReadFloat(j[3]) : 1.f};
}

nlohmann::json FieldCodec<Color>::Write(const Color& c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace platform
