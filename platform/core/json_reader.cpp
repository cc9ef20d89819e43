/*
 * Parses JSON through a callback that watches nesting and keys while the library builds the tree.
 * The callback throws Refusal to stop early, and ParseJson turns that and the library's own
 * exceptions into one message prefixed with the source.
 */
#include "platform/core/json_reader.h"

#include <set>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {
namespace {

struct Refusal {
    std::string message;
};

}  // namespace

std::optional<nlohmann::json> ParseJson(std::string_view text, std::string_view source,
                                        std::string* error) {
    using nlohmann::json;
    // One set of keys per open object; arrays push an empty marker so the
    // stack lines up with the nesting.
    std::vector<std::set<std::string>> keys;
    std::vector<bool> isObject;
    json::parser_callback_t check = [&](int depth, json::parse_event_t event, json& parsed) {
        switch (event) {
            case json::parse_event_t::object_start:
            case json::parse_event_t::array_start:
                // The outermost container has depth 0, so 64 nested levels pass and the 65th, at
                // depth 64, is refused.
                if (depth >= kMaxJsonDepth)
                    throw Refusal{"nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"};
                keys.emplace_back();
                isObject.push_back(event == json::parse_event_t::object_start);
                break;
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                if (!keys.empty()) keys.pop_back(), isObject.pop_back();
                break;
            case json::parse_event_t::key:
                // insert reports false for a key already in the innermost set, so {"a":1,"a":2}
                // stops at the second "a", while {"a":{"a":1}} passes because each object has its
                // own set.
                if (!keys.empty() && isObject.back() && !keys.back().insert(parsed.get<std::string>()).second)
                    throw Refusal{"key \"" + parsed.get<std::string>() + "\" is given twice in one object"};
                break;
            case json::parse_event_t::value: break;
        }
        // Returning false would drop the element from the result.
        return true;
    };
    std::string problem;
    try {
        return json::parse(text.begin(), text.end(), check);
    } catch (const Refusal& r) {
        problem = r.message;
    } catch (const json::out_of_range& e) {
        problem = std::string("a number is out of range (") + e.what() + ")";
    } catch (const json::exception& e) {
        problem = std::string("malformed JSON (") + e.what() + ")";
    } catch (const std::bad_alloc&) {
        problem = "too large to parse";
    }
    if (error) *error = std::string(source) + ": " + problem;
    return std::nullopt;
}

}  // namespace platform
