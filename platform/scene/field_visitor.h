#pragma once
// Fields are declared once per component class:
//
//   void VisitFields(FieldVisitor& v) override {
//       Entity::VisitFields(v);
//       v("_throwForce", _throwForce);
//       v("_cam", _cam);
//   }
//
// The scene loader reads them, the dump writes them, tests list them. How a
// type is read and written is FieldCodec<T>; a unit adds its own types by
// specialising it.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/color.h"
#include "platform/core/ref.h"

namespace platform {

class Object;
class GameObject;
class Component;

// A field value of the wrong kind; the loader adds file, object and field.
class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What reading needs besides the value: references by id are resolved after
// every object of the file exists; asset paths are relative to the asset root.
struct ReadContext {
    std::string file;
    // Registers a reference to resolve later; `bind` returns false when the
    // object found has the wrong type.
    std::function<void(int64_t id, std::function<bool(Object*)> bind, std::string expected)> defer;
};

struct WriteContext {};

template <class T, class Enable = void>
struct FieldCodec;  // specialise: static void Read(const json&, T&, ReadContext&); static json Write(const T&);

// Allowed values of a number field: Positive(), NonNegative(), Between(a, b).
struct FieldRange {
    double min, max;
    bool minExclusive = false;
    static FieldRange Positive(double max = 1e9) { return {0, max, true}; }
    static FieldRange NonNegative(double max = 1e9) { return {0, max, false}; }
    static FieldRange Between(double min, double max) { return {min, max, false}; }
    bool Contains(double v) const { return (minExclusive ? v > min : v >= min) && v <= max; }
    std::string Describe() const;
};

// Copying fields from one object to another (Instantiate): references to
// objects inside the copied tree point to their copies, others stay.
struct CopyContext {
    const std::unordered_map<const Object*, Object*>* copies = nullptr;
    Object* Remap(Object* original) const {
        if (!original || !copies) return original;
        auto it = copies->find(original);
        return it == copies->end() ? original : it->second;
    }
};

// How a field's value is copied: by assignment unless specialised (references,
// lists and structs of fields, and types that hold references, specialise it).
template <class T, class Enable = void>
struct FieldCopy {
    static void Copy(const T& from, T& to, CopyContext&) { to = from; }
};

// A field as seen while collecting an object's fields for a copy.
struct FieldSource {
    const char* name;
    const void* value;
};

class FieldVisitor {
public:
    enum class Mode { Read, Write, Names };

    static FieldVisitor Reader(const nlohmann::json& in, ReadContext& ctx) { return FieldVisitor(Mode::Read, &in, nullptr, &ctx); }
    static FieldVisitor Writer(nlohmann::json& out) { return FieldVisitor(Mode::Write, nullptr, &out, nullptr); }
    static FieldVisitor Names() { return FieldVisitor(Mode::Names, nullptr, nullptr, nullptr); }
    // A copy is a write of the original that collects its fields, then a read
    // of the copy that takes them: components see the modes they know, so
    // whatever they do after reading (checks, derived state) happens too.
    static FieldVisitor Collector(std::vector<FieldSource>& out) {
        FieldVisitor v(Mode::Write, nullptr, nullptr, nullptr);
        v._collected = &out;
        return v;
    }
    static FieldVisitor Copier(const std::vector<FieldSource>& from, CopyContext& ctx) {
        FieldVisitor v(Mode::Read, nullptr, nullptr, nullptr);
        v._sources = &from;
        v._copy = &ctx;
        return v;
    }

    template <class T>
    void operator()(const char* name, T& value) {
        _names.emplace_back(name);
        switch (_mode) {
            case Mode::Read:
                if (_sources) {
                    // Same class, same declarations: the k-th field has the same name and type.
                    const size_t k = _names.size() - 1;
                    if (k < _sources->size() && std::strcmp((*_sources)[k].name, name) == 0) {
                        _field = name;
                        FieldCopy<T>::Copy(*static_cast<const T*>((*_sources)[k].value), value, *_copy);
                    }
                } else if (auto it = _in->find(name); it != _in->end()) {
                    _field = name;
                    FieldCodec<T>::Read(*it, value, *_ctx);
                }
                break;
            case Mode::Write:
                if (_collected) _collected->push_back({name, &value});
                else (*_out)[name] = FieldCodec<T>::Write(value);
                break;
            case Mode::Names: break;
        }
    }

    // A number (or each part of a vector) that must lie within `range` when read.
    template <class T>
    void operator()(const char* name, T& value, const FieldRange& range);

    Mode GetMode() const { return _mode; }
    const std::vector<std::string>& FieldNames() const { return _names; }
    // The field being read when a FieldError escaped.
    const std::string& CurrentField() const { return _field; }
    // Reading a scene or prefab file (not a copy of a live component).
    bool ReadsFile() const { return _mode == Mode::Read && _in; }
    // Refuses what is being read, naming `name` as the faulty field.
    [[noreturn]] void Refuse(const char* name, const std::string& why) {
        _field = name;
        throw FieldError(why);
    }

private:
    FieldVisitor(Mode m, const nlohmann::json* in, nlohmann::json* out, ReadContext* ctx)
        : _mode(m), _in(in), _out(out), _ctx(ctx) {}
    Mode _mode;
    const nlohmann::json* _in;
    nlohmann::json* _out;
    ReadContext* _ctx;
    std::vector<FieldSource>* _collected = nullptr;
    const std::vector<FieldSource>* _sources = nullptr;
    CopyContext* _copy = nullptr;
    std::vector<std::string> _names;
    std::string _field;
};

namespace detail {
[[noreturn]] void FieldTypeError(const char* expected, const nlohmann::json& got);
// Numbers in files must be finite and within ±kMaxFieldMagnitude.
inline constexpr double kMaxFieldMagnitude = 1e9;
float ReadFloat(const nlohmann::json& j);
[[noreturn]] void IntegerRangeError(const nlohmann::json& j, long long lo, unsigned long long hi);
// An integer that fits T, or a FieldError naming T's range.
template <class T>
T ReadInteger(const nlohmann::json& j) {
    if (!j.is_number_integer()) FieldTypeError("an integer", j);
    using L = std::numeric_limits<T>;
    const bool fits = j.is_number_unsigned() ? j.get<uint64_t>() <= static_cast<uint64_t>(L::max())
                                             : j.get<int64_t>() >= static_cast<int64_t>(L::min()) &&
                                                   (L::max() > INT64_MAX || j.get<int64_t>() <= static_cast<int64_t>(L::max()));
    if (!fits) IntegerRangeError(j, static_cast<long long>(L::min()), static_cast<unsigned long long>(L::max()));
    return static_cast<T>(j.is_number_unsigned() ? static_cast<T>(j.get<uint64_t>()) : static_cast<T>(j.get<int64_t>()));
}
template <int N>
glm::vec<N, float> ReadVec(const nlohmann::json& j) {
    if (!j.is_array() || j.size() != N) FieldTypeError(N == 2 ? "[x, y]" : N == 3 ? "[x, y, z]" : "[x, y, z, w]", j);
    glm::vec<N, float> v;
    for (int i = 0; i < N; ++i) v[i] = ReadFloat(j[i]);
    return v;
}
template <class T, class = void>
struct HasVisitFields : std::false_type {};
template <class T>
struct HasVisitFields<T, std::void_t<decltype(std::declval<T&>().VisitFields(std::declval<FieldVisitor&>()))>>
    : std::true_type {};
}  // namespace detail

template <>
struct FieldCodec<bool> {
    static void Read(const nlohmann::json& j, bool& v, ReadContext&) {
        if (!j.is_boolean()) detail::FieldTypeError("true or false", j);
        v = j.get<bool>();
    }
    static nlohmann::json Write(bool v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(const nlohmann::json& j, T& v, ReadContext&) { v = detail::ReadInteger<T>(j); }
    static nlohmann::json Write(T v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(const nlohmann::json& j, T& v, ReadContext&) { v = static_cast<T>(detail::ReadFloat(j)); }
    static nlohmann::json Write(T v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void Read(const nlohmann::json& j, T& v, ReadContext&) {
        v = static_cast<T>(detail::ReadInteger<std::underlying_type_t<T>>(j));
    }
    static nlohmann::json Write(T v) { return static_cast<int>(v); }
};

template <>
struct FieldCodec<std::string> {
    static void Read(const nlohmann::json& j, std::string& v, ReadContext&) {
        if (!j.is_string()) detail::FieldTypeError("a string", j);
        v = j.get<std::string>();
    }
    static nlohmann::json Write(const std::string& v) { return v; }
};

template <int N>
struct FieldCodec<glm::vec<N, float>> {
    static void Read(const nlohmann::json& j, glm::vec<N, float>& v, ReadContext&) { v = detail::ReadVec<N>(j); }
    static nlohmann::json Write(const glm::vec<N, float>& v) {
        nlohmann::json a = nlohmann::json::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
};

// Rotations: Euler degrees [x, y, z] in files; quaternion [x, y, z, w] also accepted.
template <>
struct FieldCodec<glm::quat> {
    static void Read(const nlohmann::json& j, glm::quat& q, ReadContext&);
    static nlohmann::json Write(const glm::quat& q);
};

// Colours: [r, g, b] or [r, g, b, a] (0 to 1), or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
    static void Read(const nlohmann::json& j, Color& c, ReadContext&);
    static nlohmann::json Write(const Color& c);
};

// References: the id of an object or component of the same file, or null.
template <class T>
struct FieldCodec<Ref<T>> {
    static void Read(const nlohmann::json& j, Ref<T>& v, ReadContext& ctx);
    static nlohmann::json Write(const Ref<T>& v);
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const nlohmann::json& j, std::vector<T>& v, ReadContext& ctx) {
        if (!j.is_array()) detail::FieldTypeError("a list", j);
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) FieldCodec<T>::Read(j[i], v[i], ctx);
    }
    static nlohmann::json Write(const std::vector<T>& v) {
        nlohmann::json a = nlohmann::json::array();
        for (auto& e : v) a.push_back(FieldCodec<T>::Write(e));
        return a;
    }
};

template <class T>
void FieldVisitor::operator()(const char* name, T& value, const FieldRange& range) {
    // Only a file is checked: a copy takes values its original already holds.
    const bool read = ReadsFile() && _in->contains(name);
    (*this)(name, value);
    if (!read) return;
    auto check = [&](double v) {
        if (!range.Contains(v)) throw FieldError("expected " + range.Describe() + ", got " + _in->at(name).dump());
    };
    if constexpr (std::is_arithmetic_v<T>) check(static_cast<double>(value));
    else
        for (int i = 0; i < T::length(); ++i) check(static_cast<double>(value[i]));
}

template <class T>
struct FieldCopy<std::vector<T>> {
    static void Copy(const std::vector<T>& from, std::vector<T>& to, CopyContext& ctx) {
        to.resize(from.size());
        for (size_t i = 0; i < from.size(); ++i) FieldCopy<T>::Copy(from[i], to[i], ctx);
    }
};

// Plain structs that declare their own fields.
template <class T>
struct FieldCodec<T, std::enable_if_t<detail::HasVisitFields<T>::value && !std::is_base_of_v<Object, T>>> {
    static void Read(const nlohmann::json& j, T& v, ReadContext& ctx) {
        if (!j.is_object()) detail::FieldTypeError("an object", j);
        auto visitor = FieldVisitor::Reader(j, ctx);
        v.VisitFields(visitor);
        // As for a component: a misspelt field must not pass for its default.
        const std::vector<std::string>& declared = visitor.FieldNames();
        for (auto& [key, value] : j.items())
            if (std::find(declared.begin(), declared.end(), key) == declared.end())
                throw FieldError("unknown field \"" + key + "\"");
    }
    static nlohmann::json Write(const T& v) {
        nlohmann::json out = nlohmann::json::object();
        auto visitor = FieldVisitor::Writer(out);
        const_cast<T&>(v).VisitFields(visitor);
        return out;
    }
};

template <class T>
struct FieldCopy<T, std::enable_if_t<detail::HasVisitFields<T>::value && !std::is_base_of_v<Object, T>>> {
    static void Copy(const T& from, T& to, CopyContext& ctx) {
        if constexpr (std::is_copy_assignable_v<T>) to = from;  // undeclared members too
        std::vector<FieldSource> fields;
        auto collector = FieldVisitor::Collector(fields);
        const_cast<T&>(from).VisitFields(collector);
        auto copier = FieldVisitor::Copier(fields, ctx);
        to.VisitFields(copier);
    }
};

}  // namespace platform

#include "platform/scene/field_codec_ref.inl"
