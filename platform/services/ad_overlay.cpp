/*
 * Turns the state of the simulated ads into quads, and taps into Skip and Close calls on VideoAds.
 * Layout places the parts of a video ad for both drawing and hit testing, so the two cannot drift
 * apart. Each frame Render takes a snapshot of what the quads depend on, rebuilds its kept list
 * only if the snapshot differs from the last one built, and submits the list. RegisterAdOverlay
 * connects input and drawing to the frame and has the glyphs prepared before the first one.
 */
#include "platform/services/ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/app/app.h"
#include "platform/app/frame_hooks.h"
#include "platform/input/input.h"
#include "platform/render/render_system.h"
#include "platform/services/banner_ads.h"
#include "platform/services/device.h"
#include "platform/services/services_system.h"
#include "platform/services/video_ads.h"
#include "platform/ui/font.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui_batch.h"
#include "platform/ui/ui_system.h"

namespace platform {

namespace {

const glm::vec4 kPanel{0.06f, 0.07f, 0.10f, 1.0f};
const glm::vec4 kBadge{1.0f, 0.80f, 0.15f, 1.0f};
const glm::vec4 kButton{1.0f, 1.0f, 1.0f, 0.92f};
const glm::vec4 kDark{0.08f, 0.08f, 0.10f, 1.0f};
const glm::vec4 kLight{0.96f, 0.96f, 0.98f, 1.0f};
const glm::vec4 kBanner{0.92f, 0.93f, 0.95f, 1.0f};
const glm::vec4 kBannerEdge{0.55f, 0.58f, 0.64f, 1.0f};

// Overlay sizes are set for a 540-pixel-wide phone and scale with the screen.
float Unit(glm::vec2 screen) { return std::max(0.5f, std::min(screen.x, screen.y) / 540.0f); }

UiRect RectAt(float x, float y, float w, float h) { return {{x, y}, {x + w, y + h}}; }

// The overlay's texts at their sizes, for PrepareGlyphs and the drawing alike.
constexpr float kBadgeSize = 22, kPlacementSize = 40, kCountdownSize = 30, kSkipSize = 26;
constexpr float kBannerTextShare = 0.42f;  // of the banner's height

// Wrapping and rich text are off, so placement names and unit ids appear on one line exactly as
// written, even if they contain markup characters.
void Label(DrawList& out, const std::string& text, const UiRect& rect, float size, glm::vec4 color, bool bold,
           TextAnchor align = TextAnchor::MiddleCenter) {
    TextStyle style;
    style.fontSize = size;
    style.bold = bold;
    style.alignment = align;
    style.wrap = false;
    style.richText = false;
    style.color = color;
    BuildText(text, style, rect, UiMapping{}, 1.0f, 1.0f, out);
}

void Box(DrawList& out, const UiRect& rect, glm::vec4 color) {
    out.AddRect(WhiteTexture(), rect, {0, 0}, {1, 1}, color);
}

void DrawVideoAd(DrawList& out, const VideoAdState& ad, glm::vec2 screen) {
    const AdOverlayLayout l = AdOverlay::Layout(screen);
    const float u = Unit(screen);
    // The panel goes in first because later quads cover earlier ones.
    Box(out, l.screen, kPanel);
    if (ad.testMode) {
        Box(out, l.testLabel, kBadge);
        Label(out, VideoAds::kTestAdLabel, l.testLabel, kBadgeSize * u, kDark, true);
    }
    Label(out, ad.placement, l.placement, kPlacementSize * u, kLight, true);
    // The countdown and the close button share one rectangle, so just one of them is drawn.
    if (ad.closeAvailable) {
        Box(out, l.closeButton, kButton);
        Label(out, AdOverlay::kCloseLabel, l.closeButton, kCountdownSize * u, kDark, true);
    } else {
        Label(out, AdOverlay::CountdownText(ad), l.countdown, kCountdownSize * u, kLight, true);
    }
    if (ad.skipAvailable) {
        Box(out, l.skipButton, kButton);
        Label(out, AdOverlay::kSkipLabel, l.skipButton, kSkipSize * u, kDark, true);
    }
}

// Banner strips are laid out from the top; the overlay draws from the bottom.
UiRect FromBottom(const BannerStrip& b, glm::vec2 screen) {
    // On a screen 960 high, a strip with y 910 and height 50 gets its lower edge at 960 - 960 = 0,
    // the bottom of the screen.
    return RectAt(float(b.x), screen.y - float(b.y + b.height), float(b.width), float(b.height));
}

const std::vector<BannerStrip>& Banners(glm::vec2 screen) {
    const int width = int(screen.x), height = int(screen.y);
    return ServicesSystem::BannerAds().VisibleBanners(width, height, Device::SafeAreaInsetsFor(width, height));
}

void DrawBanners(DrawList& out, glm::vec2 screen) {
    for (const BannerStrip& b : Banners(screen)) {
        const UiRect strip = FromBottom(b, screen);
        Box(out, strip, kBanner);
        // A line one pixel high along the strip's top edge, inside the strip.
        Box(out, RectAt(strip.min.x, strip.max.y - 1.0f, strip.Size().x, 1.0f), kBannerEdge);
        Label(out, b.test ? AdOverlay::kTestBannerLabel : b.unitId, strip, b.height * kBannerTextShare, kDark, false);
    }
}

bool Inside(const UiRect& r, glm::vec2 p) { return r.Contains(p); }

}  // namespace

AdOverlayLayout AdOverlay::Layout(glm::vec2 screen) { return Layout(screen, Device::SafeAreaFor(screen)); }

AdOverlayLayout AdOverlay::Layout(glm::vec2 screen, const UiRect& safe) {
    // The unit follows the shorter side: 1080 by 1920 gives 2, while a side under 270 pixels stays
    // at 0.5 so the parts remain usable.
    const float u = Unit(screen);
    const float margin = 24 * u;
    AdOverlayLayout l;
    l.screen = RectAt(0, 0, screen.x, screen.y);
    l.safeArea = safe;
    const glm::vec2 lo = safe.min, hi = safe.max;
    l.testLabel = RectAt(lo.x + margin, hi.y - margin - 44 * u, 140 * u, 44 * u);
    l.placement = RectAt(lo.x, safe.Center().y - 40 * u, safe.Size().x, 80 * u);
    const float button = 72 * u;
    // On a 540 by 960 screen that is safe throughout, the unit is 1 and the button spans x 444 to
    // 516 and y 864 to 936.
    l.closeButton = RectAt(hi.x - margin - button, hi.y - margin - button, button, button);
    l.countdown = l.closeButton;
    l.skipButton = RectAt(hi.x - margin - 160 * u, lo.y + margin + 48 * u, 160 * u, 64 * u);
    return l;
}

const std::vector<UiRect>& AdOverlay::BannerRects(glm::vec2 screen) {
    static std::vector<UiRect> rects;
    // Clearing keeps the capacity, so repeated calls with as many banners need no new memory.
    rects.clear();
    if (!ServicesSystem::Started() || screen.x <= 0 || screen.y <= 0) return rects;
    for (const BannerStrip& b : Banners(screen)) rects.push_back(FromBottom(b, screen));
    return rects;
}

std::string AdOverlay::CountdownText(const VideoAdState& ad) {
    // 2.1 seconds shows as 3 and a negative rest as 0. The small subtraction keeps a value a
    // rounding error above 3 from showing as 4.
    return std::to_string(static_cast<long long>(std::ceil(std::max(0.0, ad.remainingSeconds) - 1e-9)));
}

DrawList AdOverlay::BuildDrawList(glm::vec2 screen) {
    DrawList out;
    BuildDrawList(screen, out);
    return out;
}

void AdOverlay::BuildDrawList(glm::vec2 screen, DrawList& out) {
    // Cleared before the early return, so a kept list does not go on showing old quads once the
    // services stop.
    out.Clear();
    if (!ServicesSystem::Started() || screen.x <= 0 || screen.y <= 0) return;
    DrawBanners(out, screen);
    // Added after the banners so that the full-screen panel covers them.
    if (const VideoAdState* ad = ServicesSystem::VideoAds().Showing()) DrawVideoAd(out, *ad, screen);
}

void AdOverlay::ProcessInput() {
    if (!ServicesSystem::Started()) return;
    VideoAds& ads = ServicesSystem::VideoAds();
    const VideoAdState* ad = ads.Showing();
    if (!ad) return;
    // The same screen size as Render uses, so a tap is tested against the buttons as drawn.
    const AdOverlayLayout l = Layout(UiSystem::ScreenSize());
    for (const Finger& f : Input::Fingers()) {
        // Marks only presses that begin while an ad shows; a finger already down when it appeared
        // is not marked here.
        if (f.Pressed()) Input::MarkStartedOverInterface(f.Index());
        if (!f.Released()) continue;
        // A press counts on the button it began on and ended on, like the interface's.
        auto on = [&](const UiRect& r) { return Inside(r, f.StartScreenPosition()) && Inside(r, f.ScreenPosition()); };
        if (ad->closeAvailable && on(l.closeButton)) ads.Close();
        else if (ad->skipAvailable && on(l.skipButton)) ads.Skip();
        // Close or Skip may have ended the ad, so its state is fetched again instead of trusting
        // the old pointer. With no ad left, the remaining fingers are not handled.
        if (!ads.Showing()) return;
        ad = ads.Showing();
    }
}

namespace {

bool g_drawAlways = false;

// Everything the overlay's quads are made from; the same again, the same quads.
struct Shown {
    glm::vec2 screen{0.0f};
    UiRect safe;
    // The banners' version number stands for all the strips, so comparing snapshots needs no walk
    // through them.
    uint64_t banners = 0;
    bool started = false, video = false, testMode = false, skip = false, close = false;
    std::string_view placement;  // the shown ad's, read while it shows
    long long countdown = 0;
};

// The placement is compared with the string Render owns, because the built snapshot's own view is
// emptied after each build.
bool Same(const Shown& a, const Shown& b, const std::string& builtPlacement) {
    return a.screen == b.screen && a.safe == b.safe && a.banners == b.banners && a.started == b.started &&
           a.video == b.video && a.testMode == b.testMode && a.skip == b.skip && a.close == b.close &&
           a.countdown == b.countdown && a.placement == builtPlacement;
}

size_t g_rebuilds = 0;

Shown Now(glm::vec2 screen) {
    Shown s;
    s.screen = screen;
    s.started = ServicesSystem::Started();
    if (!s.started) return s;
    s.safe = Device::SafeAreaFor(screen);
    s.banners = ServicesSystem::BannerAds().Version();
    if (const VideoAdState* ad = ServicesSystem::VideoAds().Showing()) {
        s.video = true;
        s.testMode = ad->testMode, s.skip = ad->skipAvailable, s.close = ad->closeAvailable;
        s.placement = ad->placement;
        // Rounded just as CountdownText does, so 2.9 and 2.1 seconds both give 3 and the quads are
        // rebuilt only when the shown number changes.
        s.countdown = static_cast<long long>(std::ceil(std::max(0.0, ad->remainingSeconds) - 1e-9));
    }
    return s;
}

}  // namespace

void AdOverlay::SetDrawing(bool always) { g_drawAlways = always; }

size_t AdOverlay::Rebuilds() { return g_rebuilds; }

void AdOverlay::Render() {
    if (!RenderSystem::HasRenderer() && !g_drawAlways) return;  // headless: nothing would be drawn
    static DrawList list;
    static Shown built;
    static std::string builtPlacement;
    static bool once = false;
    // The interface's screen size, so that drawing and taps agree with it.
    const glm::vec2 screen = UiSystem::ScreenSize();
    const Shown now = Now(screen);
    // The first call must build even if the snapshot happens to equal a default one, which the
    // flag ensures.
    if (!once || !Same(now, built, builtPlacement)) {
        BuildDrawList(screen, list);
        built = now;
        // The text is copied and the view then dropped, since the ad that owns the characters may
        // be gone by the next frame.
        builtPlacement = now.placement;
        built.placement = {};
        once = true;
        ++g_rebuilds;
    }
    if (list.Size() == 0) return;
    // Submitted every frame, rebuilt or not.
    UiSystem::Submitter().Submit(list);
}

void AdOverlay::PrepareGlyphs(glm::vec2 screen) {
    const float u = Unit(screen);
    // Sizes as the text layout rounds them, with the canvas scale of 1 the overlay draws at.
    auto prepare = [](float size, bool bold, std::string_view text) {
        // The size must round to the one the drawing asks for, or other glyphs would be prepared:
        // 22 at a unit of 1.5 gives 33. The minimum of 1 covers tiny banners, and a missing atlas
        // is skipped.
        if (const FontAtlas* atlas = Fonts::Get(bold, std::max(1, int(std::lround(size))))) atlas->Prepare(text);
    };
    prepare(kBadgeSize * u, true, VideoAds::kTestAdLabel);
    // Only the characters count here, so the placement names can stand together in one string.
    prepare(kPlacementSize * u, true, "videorewardedVideo");
    prepare(kCountdownSize * u, true, "0123456789");
    prepare(kCountdownSize * u, true, kCloseLabel);
    prepare(kSkipSize * u, true, kSkipLabel);
    const float banner = float(BannerAds::BannerHeightPixels(int(screen.x), int(screen.y))) * kBannerTextShare;
    prepare(banner, false, kTestBannerLabel);
    // The unit ids come from the services' settings, so they can be prepared only once the
    // services have started.
    if (ServicesSystem::Started()) {
        prepare(banner, false, ServicesSystem::VideoAds().Settings().bannerUnitIdTest);
        prepare(banner, false, ServicesSystem::VideoAds().Settings().bannerUnitIdProduction);
    }
}

void RegisterAdOverlay() {
    static bool once = false;  // the app keeps its hooks for good
    // The flag guards the first-frame hook alone; the two frame hooks below are added on every
    // call, under fixed names.
    if (!once)
        App::AddBeforeFirstFrameHook([] {
            if (UiSystem::IsDrawing()) AdOverlay::PrepareGlyphs(UiSystem::ScreenSize());
        });
    once = true;
    FrameHooks::Add(FrameStage::Input, {nullptr, "ad_overlay.input"}, [] { AdOverlay::ProcessInput(); }, AdOverlay::kInputOrder);
    FrameHooks::Add(FrameStage::RenderOverlay, {nullptr, "ad_overlay.render"}, [] { AdOverlay::Render(); }, AdOverlay::kRenderOrder);
}

}  // namespace platform
