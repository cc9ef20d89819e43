/*
 * Checks web addresses before handing them to the browser, plays vibrations, and answers questions
 * about the screen from values the app sets. The state sits in file-level globals, so callers
 * share one size, DPI, set of insets and pair of replacement handlers. An address goes through
 * character, percent, scheme and host checks in that order, and only then is reported and opened.
 * Safe-area queries choose between the system insets and the override, then clamp the result to
 * the size asked about.
 */
#include "platform/services/device.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/app/safe_area_spec.h"
#include "platform/core/event_stream.h"
#include "platform/core/log.h"

namespace platform {
namespace {
int g_width = 540;
int g_height = 960;
float g_dpi = 0.0f;
ScreenInsets g_systemSafeArea;
SafeAreaSpec g_safeAreaOverride;  // from --safe-area; System: none
std::function<bool(const std::string&)> g_opener;
std::function<void(int)> g_vibrator;

SDL_Haptic* g_haptic = nullptr;
bool g_hapticTried = false;

constexpr size_t kMaxUrlLength = 2048;

// The first haptic device, opened once; null when the machine has none.
SDL_Haptic* Haptic() {
    if (g_hapticTried) return g_haptic;
    // Set before any SDL call, so a machine without haptics fails once and later vibrations get
    // null at once instead of starting the subsystem again.
    g_hapticTried = true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return nullptr;
    if (SDL_NumHaptics() <= 0) return nullptr;
    g_haptic = SDL_HapticOpen(0);
    // A device that cannot rumble is closed and forgotten, because SDL_HapticRumblePlay needs a
    // successful rumble init first.
    if (g_haptic && SDL_HapticRumbleInit(g_haptic) != 0) {
        SDL_HapticClose(g_haptic);
        g_haptic = nullptr;
    }
    return g_haptic;
}

bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Characters a URL may carry unencoded; everything else must be percent-encoded.
bool IsUrlChar(char c) {
    if (IsAlpha(c) || IsDigit(c)) return true;
    // '%' passes here; IsAcceptableUrl checks the digits after it in a second pass. Double quotes,
    // angle brackets and backslashes are not in the set.
    static constexpr std::string_view kAllowed = "-._~:/?#[]@!$&'()*+,;=%";
    return kAllowed.find(c) != std::string_view::npos;
}

// `prefix` must be lower case: only `text` is folded before the comparison.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

bool Refuse(std::string* why, const char* reason) {
    if (why) *why = reason;
    return false;
}

// host[:port], where host is a name of letters, digits, '-' and '.', or a bracketed IPv6 address.
bool IsAcceptableAuthority(std::string_view authority, std::string* why) {
    if (authority.empty()) return Refuse(why, "it has no host");
    // What precedes '@' can look like a host while the browser goes to the one after it.
    if (authority.find('@') != std::string_view::npos)
        return Refuse(why, "it carries a user name before the host");
    std::string_view host = authority, port;
    // In brackets the colons belong to the host, so the port is looked for only after ']'. "[]"
    // has size 2 and counts as no host.
    if (host.front() == '[') {
        size_t close = host.find(']');
        if (close == std::string_view::npos) return Refuse(why, "its IPv6 host is not closed");
        for (char c : host.substr(1, close - 1))
            if (!IsHex(c) && c != ':' && c != '.') return Refuse(why, "its IPv6 host is malformed");
        std::string_view rest = host.substr(close + 1);
        if (!rest.empty() && rest.front() != ':') return Refuse(why, "its host is malformed");
        if (!rest.empty()) port = rest.substr(1);
        host = host.substr(0, close + 1);
        if (host.size() <= 2) return Refuse(why, "it has no host");
    } else {
        // The first colon ends the host name, so an IPv6 address without brackets is refused: its
        // remaining colons cannot be part of a port.
        size_t colon = host.find(':');
        if (colon != std::string_view::npos) {
            port = host.substr(colon + 1);
            host = host.substr(0, colon);
            if (port.empty()) return Refuse(why, "its port is empty");
        }
        if (host.empty()) return Refuse(why, "it has no host");
        for (char c : host)
            if (!IsAlpha(c) && !IsDigit(c) && c != '-' && c != '.')
                return Refuse(why, "its host name has a character a host name cannot have");
        if (host.front() == '.' || host.front() == '-') return Refuse(why, "its host name is malformed");
    }
    // The limit is tested after each digit, so a long port stops before `value` can overflow:
    // 70000 fails on its fifth digit.
    long value = 0;
    for (char c : port) {
        if (!IsDigit(c) || (value = value * 10 + (c - '0')) > 65535)
            return Refuse(why, "its port is not a number up to 65535");
    }
    return true;
}
}  // namespace

void Device::Vibrate(int milliseconds) {
    // A negative length would turn into a huge one in the cast to Uint32: -1 becomes 4294967295
    // milliseconds.
    if (milliseconds < 0) milliseconds = 0;
    if (g_vibrator) g_vibrator(milliseconds);
    else if (SDL_Haptic* haptic = Haptic()) SDL_HapticRumblePlay(haptic, 0.75f, static_cast<Uint32>(milliseconds));
    EventStream::Emit("vibrate");
}

bool Device::IsAcceptableUrl(std::string_view address, std::string* why) {
    if (why) why->clear();
    if (address.empty()) return Refuse(why, "it is empty");
    if (address.size() > kMaxUrlLength) return Refuse(why, "it is longer than 2048 characters");
    for (char c : address) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) return Refuse(why, "it contains a control character");
        if (c == ' ') return Refuse(why, "it contains a space");
        if (u >= 0x80) return Refuse(why, "it contains a character outside ASCII (percent-encode it)");
        if (!IsUrlChar(c)) return Refuse(why, "it contains a character a URL cannot carry unencoded");
    }
    // Both digits must lie inside the text, so "%4" at the end is refused without reading past it,
    // while "%41" passes.
    for (size_t i = 0; i < address.size(); ++i)
        if (address[i] == '%' && (i + 2 >= address.size() || !IsHex(address[i + 1]) || !IsHex(address[i + 2])))
            return Refuse(why, "it has a '%' that is not followed by two hex digits");
    size_t schemeLength;
    if (StartsWithNoCase(address, "https://")) schemeLength = 8;
    else if (StartsWithNoCase(address, "http://")) schemeLength = 7;
    else return Refuse(why, "only http:// and https:// addresses are opened");
    // After the 8 or 7 scheme characters the authority runs to the first '/', '?' or '#', so
    // "host:80?q" leaves "host:80" and a query needs no slash before it.
    std::string_view rest = address.substr(schemeLength);
    return IsAcceptableAuthority(rest.substr(0, rest.find_first_of("/?#")), why);
}

bool Device::OpenUrl(std::string_view address) {
    std::string why;
    if (!IsAcceptableUrl(address, &why)) {
        // Keep the log line readable even when the address holds control characters.
        std::string shown;
        for (char c : address.substr(0, 200)) {
            auto u = static_cast<unsigned char>(c);
            shown += (u < 0x20 || u == 0x7f) ? '?' : c;
        }
        Log::Warning("Refused to open \"" + shown + "\" in the browser: " + why);
        return false;
    }
    // The copy gives SDL_OpenURL a terminated string, which a string_view does not promise. The
    // event goes out before the browser is tried, so it also appears when opening fails.
    std::string url(address);
    EventStream::Emit("open_url", {{"address", url}});
    bool opened = g_opener ? g_opener(url) : SDL_OpenURL(url.c_str()) == 0;
    if (!opened) Log::Warning("The system browser did not open " + url + (g_opener ? "" : std::string(": ") + SDL_GetError()));
    return opened;
}

void Device::SetVibrator(std::function<void(int)> vibrator) { g_vibrator = std::move(vibrator); }

void Device::SetUrlOpener(std::function<bool(const std::string&)> opener) { g_opener = std::move(opener); }

int Device::ScreenWidth() { return g_width; }
int Device::ScreenHeight() { return g_height; }
void Device::SetScreenSize(int width, int height) {
    // At least 1 pixel, so the stored size never takes the early exit for empty screens in
    // SafeAreaInsetsFor.
    g_width = width > 0 ? width : 1;
    g_height = height > 0 ? height : 1;
}
float Device::ScreenDpi() { return g_dpi; }
void Device::SetScreenDpi(float dpi) { g_dpi = dpi > 0.0f ? dpi : 0.0f; }

namespace {
// A phone with a notch and a home indicator, in points of a 390-point-wide
// phone: the notch at the top and the strip at the bottom in portrait; in
// landscape the notch side and its mirror are kept clear, and a thinner strip.
ScreenInsets NotchInsets(int width, int height) {
    // The shorter side counts as 390 points in both orientations: 1170x2532 gives 3 pixels per
    // point, so 141 at the top and 102 at the bottom; turned round, 63 at the bottom and 141 on
    // each side.
    const float pt = static_cast<float>(std::min(width, height)) / 390.0f;
    auto px = [pt](float points) { return static_cast<int>(std::lround(points * pt)); };
    if (height >= width) return {px(47), px(34), 0, 0};
    return {0, px(21), px(47), px(47)};
}

// Each pair of opposite insets keeps at least half of its axis.
ScreenInsets Clamped(ScreenInsets in, int width, int height) {
    auto fit = [](int& a, int& b, int size) {
        a = std::max(a, 0), b = std::max(b, 0);
        const int most = size / 2;
        if (a + b <= most) return;
        // Both shrink in proportion: 300 and 900 on an axis of 1000 become 125 and 375. The
        // division rounds down, so the sum stays within `most`; long long keeps the product from
        // overflowing.
        const int total = a + b;
        a = static_cast<int>(static_cast<long long>(a) * most / total);
        b = static_cast<int>(static_cast<long long>(b) * most / total);
    };
    fit(in.top, in.bottom, height);
    fit(in.left, in.right, width);
    return in;
}
}  // namespace

ScreenInsets Device::SafeAreaInsets() { return SafeAreaInsetsFor(g_width, g_height); }

ScreenInsets Device::SafeAreaInsetsFor(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    // Without an override the system insets stand. Fixed insets are taken as pixels whatever the
    // size, while the notch is worked out from it; the clamp applies to whichever was chosen.
    ScreenInsets in = g_systemSafeArea;
    if (g_safeAreaOverride.kind == SafeAreaSpec::Kind::Notch) in = NotchInsets(width, height);
    else if (g_safeAreaOverride.kind == SafeAreaSpec::Kind::Fixed) in = g_safeAreaOverride.insets;
    return Clamped(in, width, height);
}

UiRect Device::SafeAreaFor(glm::vec2 screen) {
    // The result counts y from the bottom: 1000x2000 with insets of 100 at the top and 60 at the
    // bottom spans y 60 to 1900.
    const ScreenInsets in = SafeAreaInsetsFor(static_cast<int>(screen.x), static_cast<int>(screen.y));
    return {{static_cast<float>(in.left), static_cast<float>(in.bottom)},
            {screen.x - static_cast<float>(in.right), screen.y - static_cast<float>(in.top)}};
}

void Device::SetSystemSafeArea(const ScreenInsets& insets) { g_systemSafeArea = insets; }

bool Device::SetSafeAreaOverride(std::string_view spec, std::string* why) {
    auto parsed = ParseSafeAreaSpec(spec, why);
    if (!parsed) return false;
    g_safeAreaOverride = *parsed;
    return true;
}

float Device::QueryDisplayDpi(int displayIndex) {
    float diagonal = 0.0f;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return 0.0f;
    if (SDL_GetDisplayDPI(displayIndex, &diagonal, nullptr, nullptr) != 0) return 0.0f;
    return diagonal > 0.0f ? diagonal : 0.0f;
}

}  // namespace platform
