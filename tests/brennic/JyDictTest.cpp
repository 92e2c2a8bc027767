/*
 * Checks the lookups that turn wire codes, date texts and the screen's shape into what the user
 * interface shows. The tests are tables of input and expected result, run through static CJyDict
 * methods. Codes without an entry come back unchanged, while date texts that cannot be read come
 * back empty. The screen test is the one that changes shared state, and it puts that state back at
 * the end.
 */
#include "outside/brennic/JyDict.h"
#include "outside/brennic/WireCodes.h"

#include "platform/core/WinApi.h"
#include "platform/core/WindowManager.h"

#include <gtest/gtest.h>

namespace {
struct TCase {
    std::string in;
    std::string out;
};
} // namespace

TEST(JyDictTest, CurrencyNames)
{
    // "XYZ" has no name and comes back as it is. So does "usd", because the match is
    // case-sensitive.
    const TCase cases[] = {{"Base", "基币"}, {"USD", "美元"}, {"HKD", "港币"}, {"CNY", "人民币"},
                           {"EUR", "欧元"},  {"JPY", "日元"}, {"XYZ", "XYZ"},  {"", ""}, {"usd", "usd"}};
    for (const TCase& c : cases)
        EXPECT_EQ(CJyDict::GetFCcyName(c.in), c.out) << c.in;
}

TEST(JyDictTest, OrderStatesFromTheWireCodes)
{
    namespace state = wire::futures_order_state;
    const TCase cases[] = {
        {state::kSubmitted, "已提交"},  {state::kAccepted, "已受理"},     {state::kQueued, "排队中"},
        {state::kPartFilled, "部分成交"}, {state::kSuspended, "已挂起"},    {state::kCancelling, "撤单中"},
        {state::kPartCancelled, "部分撤单"}, {state::kExpired, "已失效"}, {"9", "完全撤单"},
        {"A", "指令失败"},             {"B", "完全成交"},               {"Z", "Z"},
        {"", ""},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(CJyDict::GetFOrderStatus(c.in), c.out) << c.in;
    // Ties the constants to the literals "9", "A" and "B" in the table above. Going through
    // std::string compares the text and not addresses.
    EXPECT_EQ(std::string(state::kCancelled), "9");
    EXPECT_EQ(std::string(state::kFailed), "A");
    EXPECT_EQ(std::string(state::kFilled), "B");
}

TEST(JyDictTest, SidesAndOffsets)
{
    const TCase sides[] = {{"B", "买"}, {"S", "卖"}, {"X", "X"}, {"", ""}};
    for (const TCase& c : sides)
        EXPECT_EQ(CJyDict::GetFOrderSide(c.in), c.out) << c.in;
    const TCase effects[] = {{"O", "开"}, {"C", "平"}, {"T", "T"}, {"", ""}};
    for (const TCase& c : effects)
        EXPECT_EQ(CJyDict::GetFPositionEffect(c.in), c.out) << c.in;
}

TEST(JyDictTest, DateTimesAsTimeOrDateAndTime)
{
    // Format 0 gives time and format 1 gives dateTime. A twelve-digit text has a two-digit year,
    // so 190604102030 becomes 2019-06-04, and a fraction of a second is dropped. A time alone has
    // no dateTime. One bad part empties both results: month 13 also loses its valid 10:20:30.
    const struct {
        std::string in;
        std::string time;
        std::string dateTime;
    } cases[] = {
        {"20190604102030", "10:20:30", "2019-06-04 10:20:30"},
        {"190604102030", "10:20:30", "2019-06-04 10:20:30"},
        {"2019-06-04 10:20:30", "10:20:30", "2019-06-04 10:20:30"},
        {"2019-06-04 10:20:30.250", "10:20:30", "2019-06-04 10:20:30"},
        {"102030", "10:20:30", ""},
        {"10:20:30", "10:20:30", ""},
        {"", "", ""},
        {"2019-13-04 10:20:30", "", ""},
        {"2019-06-04 24:00:00", "", ""},
        {"2019-06-04 10:61:00", "", ""},
        {"20190604", "", ""},
        {"2019060410203x", "", ""},
        {"2019-06-04\t10:20:30", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CJyDict::GetFFormatTime(c.in, 0), c.time) << c.in;
        EXPECT_EQ(CJyDict::GetFFormatTime(c.in, 1), c.dateTime) << c.in;
    }
    EXPECT_EQ(CJyDict::GetFFormatTime("20190604102030", 2), "");
    EXPECT_EQ(CJyDict::GetFFormatTime("20190604102030", -1), "");
}

TEST(JyDictTest, ScreenClassesOfTheScreenShape)
{
    // The window manager is a singleton, so its screen and work area are saved here and restored
    // after the loop. EXPECT_EQ does not leave the test on a failure, so the restore is still
    // reached.
    core::WindowManager& windows = core::WindowManager::Instance();
    const RECT screen = windows.ScreenRect();
    const RECT work = windows.WorkArea();
    // The class follows the ratio of width to height, not the size: 2560x1080 and 3440x1440 share
    // 6. The match is not exact, as 1366x768 is only close to 16:9 and still gets 3. Shapes that
    // fit nothing, and 0x0, give 0.
    const struct {
        int cx, cy, screenClass;
    } cases[] = {
        {1024, 768, 1}, {1280, 1024, 2}, {1920, 1080, 3}, {1366, 768, 3}, {1920, 1200, 4}, {1440, 960, 5},
        {2560, 1080, 6}, {3440, 1440, 6}, {5120, 1440, 7}, {1080, 1920, 8}, {1000, 999, 0}, {0, 0, 0},
    };
    for (const auto& c : cases) {
        windows.SetScreen(RECT{0, 0, c.cx, c.cy}, RECT{0, 0, c.cx, c.cy});
        EXPECT_EQ(CJyDict::GetSystemMetricsEx(), c.screenClass) << c.cx << "x" << c.cy;
    }
    windows.SetScreen(screen, work);
}
