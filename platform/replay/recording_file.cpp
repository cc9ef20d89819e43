/*
 * Turns recorded events into JSON and checks a whole recording read back from disk. ReadRecording
 * loads and parses the text, then goes through the settings, deltas, frame count, inputs and hash
 * in that order. The helpers throw a Refusal at the first bad value, and ReadRecording catches it
 * and makes the error text from it. The number of deltas sets the highest frame an input may have,
 * so the deltas have to be read before the inputs.
 */
#include "platform/replay/recording_file.h"

#include <cctype>
#include <climits>
#include <cmath>

#include "platform/core/assets.h"
#include "platform/core/json_reader.h"

namespace platform {
namespace {

using nlohmann::json;

// The first field out of range, thrown up to ReadRecording.
struct Refusal {
    // field is the path inside the file, such as "inputs[3].xy", and why is the finished "expected
    // ..., got ..." text.
    std::string field, why;
};

// Without a value to show, the message ends in "got nothing". A long value is cut to 40 bytes plus
// dots, so a wrong list or object cannot flood the error line.
[[noreturn]] void Refuse(const std::string& field, const std::string& expected, const json* got = nullptr) {
    std::string shown = got ? got->dump() : "nothing";
    if (shown.size() > 40) shown = shown.substr(0, 40) + "...";
    throw Refusal{field, "expected " + expected + ", got " + shown};
}

// where is a prefix that brings its own dot, or is empty at the top level: "settings." and "dt"
// give "settings.dt". The result points into object, which has to outlive it.
const json& Member(const json& object, const char* key, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end()) Refuse(where + key, "a value");
    return *it;
}

// Both ends of the range are allowed, and whole numbers pass as well: a dt written as 1 is
// accepted like 1.0.
double Number(const json& j, double lo, double hi, const std::string& field, const std::string& expected) {
    // Written to accept, so a NaN fails too.
    if (!j.is_number() || !(j.get<double>() >= lo && j.get<double>() <= hi)) Refuse(field, expected, &j);
    return j.get<double>();
}

// Takes whole numbers only, so 64.0 is refused where 64 passes. hi must not be negative, because
// it is cast to unsigned for the comparison.
int64_t Integer(const json& j, int64_t lo, int64_t hi, const std::string& field, const std::string& expected) {
    // The parser keeps non-negative numbers as unsigned, so they are compared as unsigned.
    // Converted first, 18446744073709551615 would turn into -1 and pass as a pointer id.
    const bool fits = j.is_number_integer() &&
                      (j.is_number_unsigned() ? j.get<uint64_t>() <= static_cast<uint64_t>(hi) &&
                                                    (lo <= 0 || j.get<uint64_t>() >= static_cast<uint64_t>(lo))
                                              : j.get<int64_t>() >= lo && j.get<int64_t>() <= hi);
    if (!fits) Refuse(field, expected, &j);
    return j.get<int64_t>();
}

// Only a missing key gives the fallback; a null or a 0 under the key is refused.
bool Boolean(const json& object, const char* key, bool fallback, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_boolean()) Refuse(where + key, "true or false", &*it);
    return it->get<bool>();
}

// A language code as --lang takes it: a few letters, digits, '-' or '_'.
bool LanguageCode(const std::string& s) {
    // The empty string passes, since it stands for no language given. The loop uses unsigned char
    // because isalnum is undefined for negative values.
    if (s.size() > 16) return false;
    for (unsigned char c : s)
        if (!std::isalnum(c) && c != '-' && c != '_') return false;
    return true;
}

// Checks without converting: Prepare and Start later read the same JSON again and rely on these
// ranges. dt, size and clockStartMs are required, the rest may be missing.
void ReadSettings(const json& s) {
    const std::string at = "settings.";
    if (!s.is_object()) Refuse("settings", "an object", &s);
    Number(Member(s, "dt", at), 1e-4, 1, at + "dt", "seconds per frame from 0.0001 to 1");
    const json& size = Member(s, "size", at);
    if (!size.is_array() || size.size() != 2) Refuse(at + "size", "[width, height]", &size);
    for (const json& side : size) Integer(side, 64, 8192, at + "size", "a width and height from 64 to 8192");
    // value returns a copy, which the reference keeps alive to the end of the function. A missing
    // key becomes "", but a null stays null and is refused below.
    const json& ads = s.value("ads", json(""));
    if (!ads.is_string() || (ads != "" && ads != "finished" && ads != "skipped" && ads != "failed"))
        Refuse(at + "ads", "finished, skipped, failed or \"\"", &ads);
    const json& lang = s.value("lang", json(""));
    if (!lang.is_string() || !LanguageCode(lang.get<std::string>()))
        Refuse(at + "lang", "a language code such as \"fr\"", &lang);
    Boolean(s, "debug", false, at);
    Boolean(s, "skipStart", false, at);
    // Up to the last millisecond of the year 9999: later ones overflow the clock.
    Integer(Member(s, "clockStartMs", at), 0, 253402300799999, at + "clockStartMs",
            "milliseconds since 1970 from 0 to 253402300799999");
    const json& store = s.value("store", json::object());
    if (!store.is_object()) Refuse(at + "store", "an object of whole numbers", &store);
    for (const auto& [key, value] : store.items()) {
        if (key.empty() || key.size() > 256) Refuse(at + "store", "keys of 1 to 256 characters");
        // Start reads these numbers back as int, so INT_MAX is the largest that fits.
        Integer(value, 0, INT_MAX, at + "store." + key, "a whole number from 0 to 2147483647");
    }
}

// after is the frame of the event before, so frames may repeat but not go back: with after 5 and
// 10 frames, 5 to 10 pass. The replay hook depends on this order.
RecordedEvent ReadEvent(const json& j, const std::string& at, int64_t frames, int64_t after) {
    if (!j.is_object()) Refuse(at, "an object", &j);
    RecordedEvent e;
    e.frame = Integer(Member(j, "frame", at + "."), after, frames, at + ".frame",
                      "a frame from " + std::to_string(after) + " (the one before) to " + std::to_string(frames));
    // An "app" member alone makes this a focus event; a kind or any other input field beside it is
    // not looked at.
    if (auto app = j.find("app"); app != j.end()) {
        if (!app->is_object()) Refuse(at + ".app", "{\"focused\", \"background\"}", &*app);
        e.focusChange = true;
        e.focused = Boolean(*app, "focused", true, at + ".app.");
        e.background = Boolean(*app, "background", false, at + ".app.");
        return e;
    }
    using Kind = Input::Fed::Kind;
    Input::Fed& f = e.fed;
    // The range is checked before the cast. Text is the upper bound, so a kind numbered above it
    // would be refused here.
    f.kind = static_cast<Kind>(Integer(Member(j, "kind", at + "."), 0, static_cast<int>(Kind::Text), at + ".kind",
                                       "an input kind from 0 to 4"));
    if (auto id = j.find("id"); id != j.end()) {
        if (f.kind == Kind::MouseButton) f.id = Integer(*id, 0, 2, at + ".id", "a mouse button from 0 to 2");
        else f.id = Integer(*id, INT64_MIN, INT64_MAX, at + ".id", "a pointer id");
    }
    // Checked as double and only then narrowed to float. Without the member, x and y keep the
    // defaults of Fed.
    if (auto xy = j.find("xy"); xy != j.end()) {
        if (!xy->is_array() || xy->size() != 2) Refuse(at + ".xy", "[x, y]", &*xy);
        f.x = static_cast<float>(Number((*xy)[0], -1e6, 1e6, at + ".xy", "screen pixels within 1000000"));
        f.y = static_cast<float>(Number((*xy)[1], -1e6, 1e6, at + ".xy", "screen pixels within 1000000"));
    }
    f.down = Boolean(j, "down", false, at + ".");
    if (auto text = j.find("text"); text != j.end()) {
        if (!text->is_string() || text->get<std::string>().size() > 1024) Refuse(at + ".text", "up to 1024 bytes of text", &*text);
        f.text = text->get<std::string>();
    }
    return e;
}

}  // namespace

// Writes only the fields that matter for the kind, and ReadEvent fills in defaults for the others.
// A Text event has no id, xy or down; a MouseMove has xy but no id or down.
json ToJson(const RecordedEvent& e) {
    if (e.focusChange) return {{"frame", e.frame}, {"app", {{"focused", e.focused}, {"background", e.background}}}};
    using Kind = Input::Fed::Kind;
    const Input::Fed& f = e.fed;
    json j = {{"frame", e.frame}, {"kind", static_cast<int>(f.kind)}};
    if (f.kind == Kind::Pointer || f.kind == Kind::MouseButton) j["id"] = f.id;
    // Two plain numbers in braces become a JSON array, which is the [x, y] that ReadEvent asks
    // for.
    if (f.kind != Kind::Key && f.kind != Kind::Text) j["xy"] = {f.x, f.y};
    if (f.kind != Kind::MouseMove && f.kind != Kind::Text) j["down"] = f.down;
    if (!f.text.empty()) j["text"] = f.text;
    return j;
}

// out is filled while the checks run, so after a false it may hold part of the file and must not
// be used.
bool ReadRecording(const std::string& path, RecordingFile& out, std::string& error) {
    const std::string where = "--replay " + path + ": ";
    // Only a regular file is opened: a folder or a pipe is refused unread.
    std::string why;
    auto text = ReadFileText(path, FileKind::Json, &why);
    if (!text) {
        error = where + "cannot read it (" + why + ")";
        return false;
    }
    auto file = ParseJson(*text, path, &why);
    if (!file) {
        error = "--replay " + why;
        return false;
    }
    // The object test has to come first, because value throws on any other JSON type. A missing
    // format reads as null and is refused too.
    if (!file->is_object() || file->value("format", json()) != kRecordingFormat) {
        error = where + "not a session recording (no \"format\": \"quellix-session\")";
        return false;
    }
    try {
        const json& f = *file;
        // Not checked: a missing build reads as null, which only leads to the warning in Prepare.
        out.build = f.value("build", json());
        out.settings = Member(f, "settings", "");
        ReadSettings(out.settings);
        const json& deltas = Member(f, "deltas", "");
        if (!deltas.is_array()) Refuse("deltas", "a list of frame deltas", &deltas);
        out.deltas.clear();
        out.deltas.reserve(deltas.size());
        for (size_t i = 0; i < deltas.size(); ++i)
            out.deltas.push_back(Number(deltas[i], 0, 1, "deltas[" + std::to_string(i) + "]", "seconds from 0 to 1"));
        const auto frames = static_cast<int64_t>(out.deltas.size());
        // Both bounds are the delta count, so with 3 deltas only 3 is accepted.
        Integer(Member(f, "frames", ""), frames, frames, "frames", "the number of deltas, " + std::to_string(frames));
        const json& inputs = Member(f, "inputs", "");
        if (!inputs.is_array()) Refuse("inputs", "a list of inputs", &inputs);
        out.inputs.clear();
        int64_t after = 0;
        for (size_t i = 0; i < inputs.size(); ++i) {
            out.inputs.push_back(ReadEvent(inputs[i], "inputs[" + std::to_string(i) + "]", frames, after));
            after = out.inputs.back().frame;
        }
        const json& hash = Member(f, "hash", "");
        // Hex pads its result to 16 digits, so any other length cannot be a hash written by
        // Finish.
        if (!hash.is_string() || hash.get<std::string>().size() != 16) Refuse("hash", "16 hexadecimal digits", &hash);
        out.hash = hash.get<std::string>();
    } catch (const Refusal& r) {
        error = where + r.field + ": " + r.why;
        return false;
    }
    return true;
}

}  // namespace platform
