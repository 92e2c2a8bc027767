// CStock: the field catalogue of the quote board.

#include "engine/Stock.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/Block.h"
#include "engine/StockImpl.h"
#include "engine/StockRecords.h"
#include "engine/Style.h"

namespace {

// Both counts size the name tables and bound the column checks, so a new column needs a name and a
// higher count together.
constexpr int kQuoteFields = 145;           // 0-144
constexpr int kFinanceBase = 1000;          // 1000-1059
constexpr int kFinanceFields = 60;

// The position is the column number, so a name put in the middle would shift every later column
// away from the numbers used in the code below. All places must be filled: GetFieldType hands each
// entry to strcmp, which cannot take null.
const char* const kQuoteNames[kQuoteFields] = {
    "序", "代码", "名称", "涨幅", "最新", "涨跌", "总手", "现手", "换手", "今开", "最高", "最低", "昨收", "市盈(动)",
    "总金额", "量比", "振幅", "均价", "内盘", "外盘", "内外比", "拼音简称", "成交笔数", "流通市值", "总市值", "强弱度",
    "活跃度", "每笔均量", "每笔换手", "B(A)股", "H股", "少数股权", "资产负债率", "存货", "应收帐款", "营业成本",
    "税后利润", "总现金流", "股东人数", "市净率", "市现率", "市销率", "营业利润率", "净利润率", "最新大笔", "买价",
    "买二价", "买三价", "买四价", "买五价", "买六价", "买七价", "买八价", "买九价", "买十价", "买量", "买二量",
    "买三量", "买四量", "买五量", "买六量", "买七量", "买八量", "买九量", "买十量", "卖价", "卖二价", "卖三价",
    "卖四价", "卖五价", "卖六价", "卖七价", "卖八价", "卖九价", "卖十价", "卖量", "卖二量", "卖三量", "卖四量",
    "卖五量", "卖六量", "卖七量", "卖八量", "卖九量", "卖十量", "委比", "委差", "1分钟涨幅", "涨速", "5分钟涨幅",
    "上涨家数", "下跌家数", "领先指标", "委买总量", "委卖总量", "涨停价格", "跌停价格", "样本数量", "收盘点位",
    "样本均价", "成交金额", "平均股本", "总市值", "占比", "静态市盈率", "指数级别标识", "前五日均量", "应计利息",
    "年收益率", "到期收益", "单位净值", "单位估值", "行权比例", "行权价格", "结算价格", "实时溢价率", "持仓",
    "昨日持仓量", "昨结", "今日结算", "品种数", "市场比", "今日强", "3日强", "5日强", "10日强", "20日强", "60日强",
    "今年强", "1年强", "买卖差额", "挂牌", "转让类型", "转让状态", "做市商数量", "HK代码", "HK名称", "HK现价",
    "HK涨幅", "HK溢价", "HK溢价率", "日期", "单位", "细分行业", "地区",
};

// The position is the index in the finance record; the column number is 1000 more.
const char* const kFinanceNames[kFinanceFields] = {
    "发布日期", "报告期", "上市日期", "每股收益", "每股净资产", "每股经营现金", "每股公积金", "每股未分配",
    "股东权益比", "净利润同比", "主营收入同比", "销售毛利率", "调整每股净资产", "流动资产", "固定资产", "无形资产",
    "流动负债", "长期负债", "总负债", "经营现金流量", "投资现金流量", "筹资现金流量", "现金增加额", "主营利润",
    "营业利润", "投资收益", "营业外收支", "未分配利润", "无限售股合计", "B股", "境外上市股", "其他流通股",
    "限售股合计", "国家持股", "国有法人股", "境内法人股", "境内自然人股", "其他发起人股", "募集法人股", "境外法人股",
    "境外自然人股", "优先股或其他", "总股本", "流通A股", "股东权益", "调整后每股净", "资产负债比", "市盈率",
    "主营收入", "利润总额", "净利润", "资本公积金", "总资产", "净资产收益率", "前年收益", "去年三季度收益",
    "去年收益", "今年一季度收益", "今年中期收益", "今年三季度收益",
};

// Colours of the scheme's default group used by the board.
constexpr const char* kColourGroup = "默认";
// These texts are the keys by which CStyle::GetColor finds the colours, so they have to match the
// items of the scheme.
constexpr const char* kText = "文本";
constexpr const char* kRise = "上涨";
constexpr const char* kFall = "下跌";
constexpr const char* kEqual = "平盘";
constexpr const char* kVolume = "成交量";
constexpr const char* kCode = "品种代码";
constexpr const char* kName = "品种名称";
constexpr const char* kAmount = "成交金额";
// A last trade of more than this many lots stands out in its own colour.
constexpr float kBigTradeLots = 500.0f;
constexpr COLORREF kBigTradeColour = RGB(192, 0, 192);

// The exchange rate security and the rate used while it has no price.
constexpr int kRateMarket = 74;
constexpr const char* kHkdCnyCode = "M0000187";
constexpr float kDefaultHkdCny = 0.85f;

using stockvalue::IsPositive;
using stockvalue::IsZero;
constexpr double kTenThousand = 10000.0;
constexpr double kHundredMillion = 100000000.0;
constexpr double kTrillion = 1000000000000.0;
constexpr double kPercent = 100.0;
// Finance values kept in units of 10000 yuan.
constexpr int kScaledFinance[] = {1013, 1014, 1015, 1016, 1017, 1018, 1019, 1020, 1021, 1022, 1023, 1024, 1025,
    1026, 1027, 1044, 1048, 1049, 1050, 1052};
// Finance values coloured by their sign.
constexpr int kSignedFinance[] = {1003, 1044, 1045, 1049, 1050, 1053, 1054, 1055, 1056, 1057, 1058, 1059};
// Finance values that are dates or periods.
constexpr int kFinanceDates = 1002;
// Decimals a price is ever shown with.
constexpr int kMaxDecimals = 20;
// Decimals of rates in percent (涨幅, 换手) and of amounts in 万.
constexpr int kRateDecimals = 2;

bool In(int field, int first, int last)
{
    return field >= first && field <= last;
}

// The array length is deduced, so the column lists above can grow without a change here.
template <size_t N>
bool OneOf(int field, const int (&list)[N])
{
    for (int entry : list) {
        if (entry == field)
            return true;
    }
    return false;
}

// `format` must take exactly one double, since the value is passed straight on to snprintf. A text
// too long for the buffer is cut.
std::string Printf(const char* format, double value)
{
    char text[128];
    snprintf(text, sizeof text, format, value);
    return text;
}

// Keeps the decimals within 0 to 20, so callers can pass a security's precision unchecked. A
// negative one becomes 0 here, while FormatPrice turns it into 3.
std::string WithDecimals(double value, int decimals)
{
    decimals = decimals < 0 ? 0 : (decimals > kMaxDecimals ? kMaxDecimals : decimals);
    char text[128];
    snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// A finance value with the largest unit that fits.
std::string FinanceText(double value)
{
    // The size without its sign picks unit and decimals; the signed value is what gets printed.
    double a = std::fabs(value);
    if (a / kHundredMillion / kTenThousand >= 1)
        return Printf(a / kTrillion > 999.999 ? "%0.0lf万亿" : "%0.2lf万亿", value / kTrillion);
    if (a / kHundredMillion >= 1) {
        double q = a / kHundredMillion;
        // Fewer decimals as the number grows: 1.234 shows as "1.23亿", 12.34 as "12.3亿" and 123.4
        // as "123亿". The limits sit just below 10 and 100.
        return Printf(q > 99.999 ? "%0.0lf亿" : (q > 9.999 ? "%0.1lf亿" : "%0.2lf亿"), value / kHundredMillion);
    }
    if (a / kTenThousand >= 1)
        return Printf(a / kTenThousand > 999.999 ? "%0.0lf万" : "%0.2lf万", value / kTenThousand);
    return Printf(a > 999.999 ? "%0.0lf" : "%0.2lf", value);
}

COLORREF SchemeColour(const char* item)
{
    return CStyle::GetColor(kColourGroup, item);
}

// The colour of a value that shows with this sign.
const char* SignColour(int shownSign)
{
    return shownSign > 0 ? kRise : (shownSign < 0 ? kFall : kEqual);
}

// Volumes the board shows in lots.
bool InLots(int field)
{
    // FieldText and GetFieldShownValue both use this list, so the number a column is sorted by has
    // the same unit as its text. Column 86 is in it, but FieldText handles it earlier because it
    // can be negative.
    return field == 6 || field == 7 || field == 18 || field == 19 || field == 22 || In(field, 55, 64)
        || In(field, 75, 84) || field == 86 || field == 93 || field == 94 || field == 106;
}

// A number's text has a digit other than 0.
bool ShowsNonZero(const std::string& text)
{
    // Tests the finished text, not the number, so rounding is already included: "-0.00" counts as
    // zero and "0.01" does not.
    return text.find_first_of("123456789") != std::string::npos;
}

} // namespace

// Gives an empty text for a number in neither range. A name does not mean that the column has a
// value: GetFieldValue refuses some named columns.
std::string CStock::GetFieldName(STKFIELD_TYPE field)
{
    if (In(field, 0, kQuoteFields - 1))
        return kQuoteNames[field];
    if (In(field, kFinanceBase, kFinanceBase + kFinanceFields - 1))
        return kFinanceNames[field - kFinanceBase];
    return {};
}

// The reverse of GetFieldName, by exact text. The first match wins: 总市值 stands at 24 and at 102,
// and the search returns 24. Quote columns are searched before finance columns; an unknown name or
// null gives -1.
int CStock::GetFieldType(const char* name)
{
    if (!name)
        return -1;
    for (int i = 0; i < kQuoteFields; ++i) {
        if (strcmp(kQuoteNames[i], name) == 0)
            return i;
    }
    for (int i = 0; i < kFinanceFields; ++i) {
        if (strcmp(kFinanceNames[i], name) == 0)
            return kFinanceBase + i;
    }
    return -1;
}

// Columns 139 and 140 convert with this rate, and 140 divides by it, so a missing price must not
// come through as 0.
float CStock::GetHKDCNY()
{
    // The handle is made once and kept. It binds again by itself when the store's generation
    // changes, so the rate stays current.
    static const CStock rate(kRateMarket, kHkdCnyCode);
    float last = rate.NewPrice();
    return IsZero(last) ? kDefaultHkdCny : last;
}

// Two decimals with every unit, unlike FinanceText, and a whole number below 10000: -250000000
// gives "-2.50亿" and 1234.5 has no unit.
std::string CStock::FormatBigVal(double value)
{
    double a = std::fabs(value);
    if (a / kTrillion >= 1)
        return Printf("%0.2lf万亿", value / kTrillion);
    if (a / kHundredMillion >= 1)
        return Printf("%0.2lf亿", value / kHundredMillion);
    if (a / kTenThousand >= 1)
        return Printf("%0.2lf万", value / kTenThousand);
    return Printf("%0.0lf", value);
}

// Rounds first and looks at the sign afterwards. With two decimals -0.004 becomes "-0.00" and
// loses its minus, 0.004 gets no plus, and 1.5 with `plus` gives "+1.50".
std::string CStock::SignedText(double value, int decimals, bool plus)
{
    std::string text = WithDecimals(value, decimals);
    if (!ShowsNonZero(text)) {
        if (!text.empty() && text[0] == '-')
            text.erase(0, 1);
    } else if (plus && value > 0) {
        text.insert(0, "+");
    }
    return text;
}

// Rounds the same way as SignedText, so colour and text cannot disagree. A price 0.004 above its
// reference counts as unchanged with two decimals and as rising with three.
int CStock::ShownSign(double value, int decimals)
{
    if (!ShowsNonZero(WithDecimals(value, decimals)))
        return 0;
    return value > 0 ? 1 : -1;
}

// Gives the raw number behind a column: volumes in shares, and rates such as column 3 as
// fractions. Lots, percent signs and units are added later by FieldText. With a result of 0
// `value` is left untouched.
int CStock::GetFieldValue(STKFIELD_TYPE field, double& value) const
{
    double v = 0;
    // The ten columns of each group are the ten levels of the order book: column 47 is level 2,
    // the third bid price.
    if (In(field, 45, 54))
        v = BuyPrice(field - 45);
    else if (In(field, 55, 64))
        v = BuyCount(field - 55);
    else if (In(field, 65, 74))
        v = SellPrice(field - 65);
    else if (In(field, 75, 84))
        v = SellCount(field - 75);
    else if (In(field, kFinanceBase, kFinanceBase + kFinanceFields - 1))
        v = GetFinValue(field - kFinanceBase);
    else {
        switch (field) {
        case 3: v = RiseMargin(); break;
        case 4: v = NewPrice(); break;
        case 5: v = Rise(); break;
        case 6: v = Total(); break;
        case 7: v = Current(); break;
        case 8: v = HuanShou(); break;
        case 9: v = OpenPrice(); break;
        case 10: v = MaxPrice(); break;
        case 11: v = MinPrice(); break;
        case 12: v = PrevClose(); break;
        case 13: v = GetShiyladjust(); break;
        case 14: v = Money(); break;
        case 15: v = GetVolRate(); break;
        case 16: v = ZF(); break;
        case 17: v = AvgPrice(); break;
        case 18: v = SellTotal(); break;
        case 19: v = BuyTotal(); break;
        case 20: v = Nwb(); break;
        case 22: v = Stroke(); break;
        case 23: v = LtSz(); break;
        case 24: v = Abgzsz(); break;
        case 85: v = Wb(); break;
        case 86: v = Wc(); break;
        case 87: v = MinuteRise1(); break;
        case 88: v = MinuteRise3(); break;
        case 89: v = MinuteRise5(); break;
        case 90: v = RiseCount(); break;
        case 91: v = FallCount(); break;
        case 92: v = Lead(); break;
        case 93: v = IndexBuyCount(); break;
        case 94: v = IndexSellCount(); break;
        case 95: v = GetZtj(); break;
        case 96: v = GetDtj(); break;
        case 102: v = Zzsz(); break;
        case 103: v = Zb(); break;
        case 104: v = Jtsyl(); break;
        case 105: v = Zsjpbs(); break;
        case 106: v = Get5DayVol(); break;
        case 116: v = OpenInterest(); break;
        case 117: v = PreOpenInterest(); break;
        case 118: v = PreSettlePrice(); break;
        case 119: v = SettlePrice(); break;
        case 120: v = StockTotal(); break;
        case 130: v = EntrustMargin(); break;
        case 137: v = GetHKStock().NewPrice(); break;
        case 138: v = GetHKStock().RiseMargin(); break;
        case 139:
        case 140: {
            double last = NewPrice();
            double hk = GetHKStock().NewPrice();
            // Both prices are needed: the Hong Kong price is a divisor in column 140, and a
            // difference from a missing price would mean nothing.
            if (IsZero(last) || IsZero(hk))
                v = 0;
            else
                v = field == 139 ? last - GetHKDCNY() * hk : last / GetHKDCNY() / hk - 1;
            break;
        }
        // Columns without a number, such as code and name, end here.
        default:
            return 0;
        }
    }
    // A damaged report must not show up as inf or nan on the board.
    value = std::isfinite(v) ? v : 0.0;
    return 1;
}

int CStock::GetFieldStrValue(STKFIELD_TYPE field, std::string& text, COLORREF& colour) const
{
    return FieldText(field, text, &colour);
}

int CStock::GetFieldStrValueOnly(STKFIELD_TYPE field, std::string& text) const
{
    return FieldText(field, text, nullptr);
}

// Follows the same conditions as FieldText, so a change to one has to be made in the other. A
// result of 1 with value 0 means that the column exists but shows no figure.
int CStock::GetFieldShownValue(STKFIELD_TYPE field, double& value) const
{
    if (!GetFieldValue(field, value))
        return 0;
    // As FieldText shows it, without making the text.
    if (In(field, kFinanceBase, kFinanceBase + kFinanceFields - 1))
        return 1;
    // A volume of 12000 with a lot size of 100 becomes 120, as the board shows it.
    if (!In(field, 3, 142) || IsZero(value) || !ShowsFigure(field, value, false))
        value = 0;
    else if (InLots(field))
        value /= GetHand();
    return 1;
}

// The text of a column, and with `colour` its colour; without it the plain
// variant the outside modules export to files.
int CStock::FieldText(STKFIELD_TYPE field, std::string& text, COLORREF* colour) const
{
    // Set before anything can return, so the caller has a colour even for a column that shows no
    // figure.
    if (colour)
        *colour = SchemeColour(kText);
    // Does nothing in the plain variant, so the branches below can call it without testing the
    // pointer.
    auto paint = [&](const char* item) {
        if (colour)
            *colour = SchemeColour(item);
    };

    // These columns hold text and have no number, so they are dealt with before GetFieldValue,
    // which would refuse them.
    switch (field) {
    case 1: text = GetCode(); paint(kCode); return 1;
    case 2: text = GetName(); paint(kName); return 1;
    case 135: text = GetHKStock().GetCode(); paint(kCode); return 1;
    case 136: text = GetHKStock().GetName(); paint(kName); return 1;
    case 143:
    case 144: {
        std::vector<CBlock> groups;
        CBlock(field == 143 ? "行业" : "地域").GetBlockList(groups);
        for (const CBlock& group : groups) {
            if (group.IsStockIn(*this)) {
                text = group.GetName();
                break;
            }
        }
        return 0;
    }
    default:
        break;
    }
    bool finance = In(field, kFinanceBase, kFinanceBase + kFinanceFields - 1);
    if (!In(field, 3, 142) && !finance)
        return 0;

    double value = 0;
    // Columns inside the range but without a value, such as 107, stop here.
    if (!GetFieldValue(field, value))
        return 0;
    // Finance columns come before the zero test below because a "-" returns 1 for them, while for
    // quote columns it returns 0. Dates are printed as whole numbers with no unit. On the board a
    // value kept in units of 10000 is scaled up first: 25000 becomes 250000000 and shows as
    // "2.50亿". The plain variant prints the stored number.
    if (finance) {
        if (IsZero(value))
            text = "-";
        else if (field <= kFinanceDates)
            text = Printf("%0.0lf", value);
        else if (!colour)
            text = Printf("%0.2lf", value);
        else
            text = FinanceText(OneOf(field, kScaledFinance) ? value * kTenThousand : value);
        if (OneOf(field, kSignedFinance))
            paint(value > 0 ? kRise : kFall);
        return 1;
    }
    if (IsZero(value)) {
        text = "-";
        return 0;
    }

    // A null `colour` is what marks the plain variant, and some columns have other conditions
    // there.
    if (!ShowsFigure(field, value, !colour))
        return 0;

    const int p = int(GetPrecision());
    // A function and not a value, so only the Hong Kong columns pay for the lookup.
    auto hkDecimals = [this] { return int(GetHKStock().GetPrecision()); };
    // GetHand puts its default in place of 0, so the divisions below need no check.
    const double hand = GetHand();
    // These columns hold fractions and need the factor: 0.0215 shows as "2.15%". The minute
    // changes in 87 to 89 get only the sign, because they are taken as percentages already.
    if (field == 3 || field == 8 || field == 16 || field == 85 || field == 138 || field == 140)
        text = SignedText(value * kPercent, kRateDecimals) + "%";
    else if (In(field, 87, 89))
        text = SignedText(value, kRateDecimals) + "%";
    else if (field == 4 || In(field, 9, 12) || field == 15 || field == 17 || In(field, 45, 54) || In(field, 65, 74))
        text = WithDecimals(value, p);
    else if (field == 95 || field == 96 || field == 118)
        text = colour ? WithDecimals(value, p) : Printf("%0.02lf", value);
    else if (field == 5)
        text = SignedText(value, p);
    else if (field == 13 || field == 104)
        text = IsPositive(NewPrice()) ? WithDecimals(value, p) : Printf("%0.02lf", value);
    else if (field == 137)
        text = WithDecimals(value, hkDecimals());
    else if (field == 139)
        text = SignedText(value, hkDecimals());
    else if (field == 20)
        text = Printf("%0.02lf", value);
    else if (field == 86)
        text = SignedText(value / hand, 0);
    else if (InLots(field))
        text = Printf("%0.0lf", value / hand);
    else if (field == 14 || field == 23 || field == 24) {
        // 12345678 gives 1234.57 and shows as "1235万"; 250000000 gives 25000 and shows as "2.50亿".
        // Exactly 100000000 still shows as "10000万", since the limit itself does not count.
        double v = value / kTenThousand;
        text = v > kTenThousand ? Printf("%0.2lf亿", v / kTenThousand) : Printf("%0.0lf万", v);
    } else if (field == 90 || field == 91 || field == 120)
        text = Printf("%0.0lf", value);
    else if (field == 92 || In(field, 97, 103) || field == 105 || field == 119)
        text = Printf("%0.02lf", value);
    else if (field == 116 || field == 117)
        text = Printf("%0.f", value);
    else if (field == 130)
        text = colour ? SignedText(value, kRateDecimals, true) + "万" : std::to_string(int(value * kTenThousand));
    // The plain variant ends here. The code below only picks colours, and one branch writes
    // through the pointer directly.
    if (!colour)
        return 1;

    // Signed values take the colour of the sign they show with.
    if (field == 3 || field == 138 || field == 140)
        paint(SignColour(ShownSign(value * kPercent, kRateDecimals)));
    else if (In(field, 87, 89))
        paint(SignColour(ShownSign(value, kRateDecimals)));
    else if (field == 139)
        paint(SignColour(ShownSign(value, hkDecimals())));
    else if (field == 4 || In(field, 9, 11) || field == 17 || In(field, 45, 54) || In(field, 65, 74) || field == 95
        || field == 96 || field == 119 || field == 137)
        paint(SignColour(ShownSign(value - ReferencePrice(), p)));
    else if (field == 5)
        paint(SignColour(ShownSign(NewPrice() - ReferencePrice(), p)));
    else if (field == 7) {
        // The value is in shares, so the limit is scaled by the lot size: with lots of 100 a trade
        // must exceed 50000 shares to stand out.
        if (value > hand * kBigTradeLots)
            *colour = kBigTradeColour;
        else
            paint(kVolume);
    } else if (field == 6 || field == 22 || In(field, 55, 64) || In(field, 75, 86) || field == 93 || field == 94
        || field == 106)
        paint(kVolume);
    else if (field == 14 || field == 23 || field == 24)
        paint(kAmount);
    else if (field == 15 || field == 20)
        paint(IsZero(value) ? kEqual : (value > 1 ? kRise : kFall));
    else if (field == 18)
        paint(kFall);
    else if (field == 19)
        paint(kRise);
    else if (field == 130)
        paint(ShownSign(value, kRateDecimals) > 0 ? kRise : kFall);
    // Columns that no branch names, such as 8, 12 and 16, keep the text colour set at the top.
    return 1;
}

// Column 3 is not listed, so the auction estimate from RiseMargin can show before the first trade.
bool CStock::ShownOnceTraded(STKFIELD_TYPE field)
{
    return field == 5 || field == 8 || field == 16 || field == 20 || field == 85 || field == 86 || In(field, 87, 89)
        || field == 139 || field == 140;
}

// Decides whether a nonzero value makes sense for this kind of security. The first rule that names
// the column settles it, so the order of the tests matters, and a column named by none shows
// nothing.
bool CStock::ShowsFigure(STKFIELD_TYPE field, double value, bool plain) const
{
    // Comes first because it also applies to columns that the later rules would let through.
    if (ShownOnceTraded(field) && !IsPositive(NewPrice()))
        return false;
    const WORD mainType = GetMainType();
    const bool index = mainType == kMainTypeIndex;
    const bool futures = mainType == kMainTypeFutures;
    const bool positive = IsPositive(value);
    // Most of these can be negative, so no sign is asked for; zero has already been dealt with by
    // the callers in this file.
    if (field == 3 || field == 5 || field == 8 || field == 13 || field == 16 || field == 20 || In(field, 85, 89)
        || field == 104)
        return true;
    // All three are measured from the Hong Kong price and mean nothing without it.
    if (field == 138 || field == 139 || field == 140)
        return IsPositive(GetHKStock().NewPrice());
    if (field == 4 || In(field, 9, 12) || field == 15 || field == 17 || In(field, 45, 54) || In(field, 65, 74)
        || field == 137)
        return positive;
    if (field == 95 || field == 96)
        return plain ? index : positive;
    if (field == 118)
        return plain ? futures : true;
    // Columns 93 and 94 need no index test here: their getters give 0 for any other type, so a
    // positive value is enough.
    if (InLots(field) || field == 14 || field == 23 || field == 24)
        return positive;
    if (field == 90 || field == 91 || field == 120 || field == 92 || In(field, 97, 103) || field == 105)
        return index;
    if (field == 116 || field == 117 || field == 119)
        return futures;
    if (field == 130)
        return mainType == kMainTypeStock;
    return false;
}

// Several columns can share one number because they are worked out from the same quote: 3, 4 and 5
// all give 5.
int CStock::ConvertNowField(STKFIELD_TYPE field)
{
    struct TMap {
        int field;
        int now;
    };
    // For the order book, prices have even numbers and volumes the odd ones after them: column 47
    // gives 12 and column 57 gives 13. Only the first five levels are listed, so columns such as
    // 50 or 60 give 0.
    static constexpr TMap kMap[] = {
        {3, 5}, {4, 5}, {5, 5}, {13, 5}, {23, 5}, {24, 5}, {39, 5}, {40, 5}, {41, 5}, {137, 5}, {138, 5}, {139, 5},
        {140, 5}, {6, 6}, {8, 6}, {15, 6}, {7, 36}, {9, 2}, {10, 3}, {16, 3}, {11, 4}, {12, 1}, {14, 7}, {18, 35},
        {19, 34}, {20, 34}, {85, 34}, {86, 34}, {22, 28}, {45, 8}, {46, 10}, {47, 12}, {48, 14}, {49, 16}, {55, 9},
        {56, 11}, {57, 13}, {58, 15}, {59, 17}, {65, 18}, {66, 20}, {67, 22}, {68, 24}, {69, 26}, {75, 19}, {76, 21},
        {77, 23}, {78, 25}, {79, 27}, {87, 61}, {88, 62}, {89, 63}, {90, 32}, {91, 33}, {93, 30}, {94, 31}, {97, 52},
        {98, 53}, {99, 54}, {100, 55}, {101, 56}, {102, 57}, {103, 58}, {104, 59}, {105, 60}, {107, 38}, {108, 39},
        {110, 42}, {111, 43}, {112, 44}, {113, 45}, {114, 46}, {115, 47}, {116, 48}, {117, 49}, {118, 50}, {119, 51},
        {120, 29}, {131, 65}, {133, 65}, {132, 64}, {134, 66},
    };
    for (const TMap& entry : kMap) {
        if (entry.field == field)
            return entry.now;
    }
    return 0;
}
