/*
 * Exercises the device services that reach outside the game: opening web addresses, vibration and
 * the safe area of the screen. The fixture swaps the real URL opener for one that records the
 * address, and captures the event stream, so no browser starts and each effect can be counted.
 * Refused addresses must produce a single warning and nothing else, while accepted ones reach both
 * the opener and the stream. Safe area settings are global too, so that test clears them itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/event_stream.h"
#include "platform/core/log.h"
#include "platform/services/device.h"

using namespace platform;

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEchoToStderr(false);
        Log::Clear();
        EventStream::SetCapture(true);
        EventStream::ClearCaptured();
        // The opener captures this fixture, so TearDown has to remove it before the fixture is
        // gone.
        Device::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        Device::SetUrlOpener({});
        EventStream::SetCapture(false);
        EventStream::ClearCaptured();
        Log::SetEchoToStderr(true);
    }
    std::vector<std::string> opened;
};

TEST_F(DeviceTest, RefusedBrowserAddresses) {
    // The address is a std::string because one row contains a zero byte, which a plain C string
    // would end at.
    struct Case { std::string address; const char* reason; };
    // The zero byte row passes a length of 22: 20 characters of address, the zero byte and the x.
    // In the row with an @ sign, the text before it is a user name and the real host is the part
    // after it, so what looks like the host is not where the browser would go.
    const Case cases[] = {
        {"", "empty"},
        {"example.com", "only http:// and https://"},
        {"ftp://example.com/file", "only http:// and https://"},
        {"file:///etc/passwd", "only http:// and https://"},
        {"javascript:alert(1)", "only http:// and https://"},
        {"intent://scan/#Intent;scheme=zxing;end", "only http:// and https://"},
        {"http://", "no host"},
        {"https:///path", "no host"},
        {"http://exa mple.com", "space"},
        {"https://example.com/\n--help", "control character"},
        {std::string("https://example.com/\0x", 22), "control character"},
        {"https://example.com/\"; rm -rf ~", "cannot carry unencoded"},
        {"https://example.com/`id`", "cannot carry unencoded"},
        {"https://example.com/a\\b", "cannot carry unencoded"},
        {"https://ex\xC3\xA4mple.com", "outside ASCII"},
        {"https://example.com/%zz", "two hex digits"},
        {"https://good.com@evil.com", "user name"},
        {"https://example.com:http", "port"},
        {"https://example.com:70000", "port"},
        {"https://exa_mple.com", "host name"},
        {"https://" + std::string(2100, 'a') + ".com", "longer than 2048"},
    };
    for (const Case& c : cases) {
        Log::Clear();
        EXPECT_FALSE(Device::OpenUrl(c.address)) << c.address;
        // The log is cleared for each row, so this also rules out an address being reported for
        // two reasons at once.
        ASSERT_EQ(Log::Entries().size(), 1u) << c.address;
        EXPECT_EQ(Log::Entries()[0].level, LogLevel::Warning);
        EXPECT_NE(Log::Entries()[0].message.find(c.reason), std::string::npos) << Log::Entries()[0].message;
    }
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(EventStream::Captured().empty());  // refusals reach the log only
}

TEST_F(DeviceTest, AcceptedAddressesOpenAndReport) {
    // The rows show what the checks must let through: a scheme in capitals, a port with query and
    // fragment, an IPv6 host whose own colons are not taken for a port, and punctuation that needs
    // no encoding.
    const std::string accepted[] = {
        "https://example.com",
        "HTTP://Example.COM/",
        "https://www.example.com:8443/privacy?lang=en&x=%20#top",
        "http://[::1]:8080/",
        "https://example.com/a(b)!$*+,;=~'",
    };
    for (const auto& address : accepted) EXPECT_TRUE(Device::OpenUrl(address)) << address;
    ASSERT_EQ(opened.size(), std::size(accepted));
    ASSERT_EQ(EventStream::Captured().size(), std::size(accepted));
    EXPECT_EQ(EventStream::Captured()[0]["kind"], "open_url");
    // The event carries the address just as it was passed in, with query and fragment.
    EXPECT_EQ(EventStream::Captured()[2]["address"], accepted[2]);
}

TEST_F(DeviceTest, VibrateReportsEvenWithoutHaptics) {
    Device::Vibrate();
    ASSERT_EQ(EventStream::Captured().size(), 1u);
    EXPECT_EQ(EventStream::Captured()[0]["kind"], "vibrate");
}

TEST_F(DeviceTest, SafeAreaComesFromTheSystemUnlessOverridden) {
    const ScreenInsets none{};
    EXPECT_EQ(Device::SafeAreaInsetsFor(1170, 2532), none) << "desktop: the whole screen";
    // Insets are given as top, bottom, left, right, here 80 at the top and 40 at the bottom.
    Device::SetSystemSafeArea({80, 40, 0, 0});
    EXPECT_EQ(Device::SafeAreaInsetsFor(1170, 2532), (ScreenInsets{80, 40, 0, 0}));
    struct Case {
        const char* spec;
        int width, height;
        ScreenInsets expected;
    };
    // Rows run in order and each replaces the last override. At 3 pixels a point, 141 and 102 are
    // 47 and 34 points, and the 63 on its side is 21. In the 900,300 row the sum of 1200 exceeds
    // half of 960, so both are scaled by 480 / 1200 = 0.4, giving 360 and 120.
    const Case cases[] = {
        {"12,34,5,6", 1080, 1920, {12, 34, 5, 6}},
        {"notch", 1170, 2532, {141, 102, 0, 0}},   // a 390-point phone at 3 pixels a point
        {"notch", 2532, 1170, {0, 63, 141, 141}},  // the same phone on its side
        {"none", 1170, 2532, none},
        {"900,300,0,0", 540, 960, {360, 120, 0, 0}},  // at most half the height between them
        {"", 1170, 2532, {80, 40, 0, 0}},             // back to the system's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec);
        ASSERT_TRUE(Device::SetSafeAreaOverride(c.spec));
        EXPECT_EQ(Device::SafeAreaInsetsFor(c.width, c.height), c.expected);
    }
    // Puts a known override in place, since the last row above cleared it. The refused specs below
    // are then checked against it.
    Device::SetSafeAreaOverride("notch");
    const UiRect safe = Device::SafeAreaFor({1170, 2532});
    // With y counted upwards, the bottom inset of 102 becomes the lower edge and the upper edge is
    // 2532 - 141 = 2391. The second pair is the far corner, not a size.
    EXPECT_EQ(safe, (UiRect{{0, 102}, {1170, 2532 - 141}})) << "origin bottom left";
    // In order: too few values, too many, not numbers, a negative one, an empty one, and a word
    // that is close to a known one.
    for (const char* bad : {"1,2,3", "1,2,3,4,5", "a,b,c,d", "-1,0,0,0", "1,,2,3", "notches"}) {
        std::string why;
        EXPECT_FALSE(Device::SetSafeAreaOverride(bad, &why)) << bad;
        EXPECT_FALSE(why.empty()) << bad;
    }
    EXPECT_EQ(Device::SafeAreaInsetsFor(1170, 2532), (ScreenInsets{141, 102, 0, 0})) << "a refused spec changes nothing";
    Device::SetSafeAreaOverride("");
    Device::SetSystemSafeArea({});
}
