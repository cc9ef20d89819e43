/*
 * Turns text into a JSON document by handling the parser's events one at a time, and gives
 * failures back as a message headed by the source name. An opened container is placed in its
 * parent and pushed on a stack, values go into the container on top, and a key event picks the
 * member that the next value fills. Limits found by the builder end the parse by a throw, while
 * syntax errors are stored and read once the parser has returned false.
 */
#include "platform/core/json_reader.h"

#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {
namespace {

using nlohmann::json;

struct Refusal {
    std::string message;
};

// Builds the document from the parser's events, refusing deep nesting and
// repeated keys as it goes. The library's own callback parser walks the
// whole parent after every element, which makes a long list quadratic.
class CheckedBuilder final : public nlohmann::json_sax<json> {
public:
    explicit CheckedBuilder(json& root) : _root(root) {}

    bool null() override { return Put(nullptr); }
    bool boolean(bool v) override { return Put(v); }
    bool number_integer(number_integer_t v) override { return Put(v); }
    bool number_unsigned(number_unsigned_t v) override { return Put(v); }
    bool number_float(number_float_t v, const string_t&) override { return Put(v); }
    bool string(string_t& v) override { return Put(std::move(v)); }
    bool binary(binary_t& v) override { return Put(json::binary(std::move(v))); }

    bool start_object(std::size_t) override { return Open(json::value_t::object); }
    bool start_array(std::size_t) override { return Open(json::value_t::array); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool key(string_t& k) override {
        json& object = *_open.back();
        // Must come before the lookup below: operator[] would find the first copy and the new
        // value would silently replace it.
        if (object.contains(k)) throw Refusal{"key \"" + k + "\" is given twice in one object"};
        // Creates the member as null at once; the value, or the container opened for it, is
        // written through this pointer by the next event.
        _slot = &object[k];
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        // A number such as 1e999 is well-formed but fits no double; the library reports it as
        // out_of_range, which earns its own wording in ParseJson.
        _outOfRange = dynamic_cast<const json::out_of_range*>(&e) != nullptr;
        _error = e.what();
        return false;
    }

    bool OutOfRange() const { return _outOfRange; }
    const std::string& Error() const { return _error; }

private:
    template <class V>
    json* Place(V&& v) {
        if (_open.empty()) {
            _root = json(std::forward<V>(v));
            return &_root;
        }
        json& top = *_open.back();
        if (top.is_array()) {
            // Growing the array may move its elements, yet no pointer in the stack goes stale: an
            // array grows only while it is on top, when the containers inside it are already
            // closed.
            top.emplace_back(std::forward<V>(v));
            return &top.back();
        }
        *_slot = json(std::forward<V>(v));
        return _slot;
    }
    template <class V>
    bool Put(V&& v) {
        Place(std::forward<V>(v));
        return true;
    }
    bool Open(json::value_t type) {
        // Tested before the push, so 64 containers may be open at once and the 65th is refused.
        if (_open.size() >= static_cast<size_t>(kMaxJsonDepth))
            throw Refusal{"nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"};
        _open.push_back(Place(json(type)));
        return true;
    }
    bool Close() {
        _open.pop_back();
        return true;
    }

    json& _root;
    std::vector<json*> _open;  // containers being filled, outermost first
    json* _slot = nullptr;     // the member the last key named
    bool _outOfRange = false;
    std::string _error;
};

}  // namespace

std::optional<nlohmann::json> ParseJson(std::string_view text, std::string_view source,
                                        std::string* error) {
    std::string problem;
    try {
        json root;
        CheckedBuilder builder(root);
        // A half-built root is returned only on success; after a failure it is dropped.
        if (json::sax_parse(text.begin(), text.end(), &builder)) return root;
        problem = builder.OutOfRange() ? "a number is out of range (" + builder.Error() + ")"
                                       : "malformed JSON (" + builder.Error() + ")";
    } catch (const Refusal& r) {
        problem = r.message;
    } catch (const std::bad_alloc&) {
        problem = "too large to parse";
    }
    if (error) *error = std::string(source) + ": " + problem;
    return std::nullopt;
}

}  // namespace platform
