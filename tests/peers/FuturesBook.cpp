/*
 * Answers the JSON requests of a test futures or CFD server from accounts held in memory, and
 * gathers the pushes each change causes. A request goes through Serve, which checks the family,
 * the JSON and the account id, then hands the account, an Args reader and the reply to the handler
 * its command word maps to. Handlers don't build failures themselves: they leave a fault in Args,
 * and Serve turns it into the error answer. Orders and funds live in each account's
 * FuturesAccount, conditions and stops in its FuturesTriggers, while the over-price and auto-loss
 * rows are kept here. Between requests, Tick moves the accounts along with the market and EndOfDay
 * closes the day; both return their pushes tagged with the account id. Accounts must be added
 * before anything can be served for them.
 */
#include "tests/peers/FuturesBook.h"

#include "tests/peers/PeerJsonWriter.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace peers {

namespace {
const char kPrefix[] = "DMR/Sub/";
const char kCfdPrefix[] = "DPR/Sub/";
// The run of tabs a CFD order body has before "order_type".
const char kCfdTypeGap[] = ",\t\t\t\"order_type\"";
// The members of the CFD bodies, in their order.
const std::vector<std::string> kCfdInsertMembers = {"account_id", "session_id", "commodity_no", "contract_no",
                                                    "order_type", "order_side", "order_price", "order_qty",
                                                    "order_offset"};
// Serve compares these lists with the keys of the parsed body as whole vectors, so an extra
// member, a missing one or a swapped pair all fail.
const std::vector<std::string> kCfdDeleteMembers = {"account_id", "session_id", "order_id", "order_no"};
const char kSuccess[] = "成功";
// Bounds of what a sample account may ask for in one order or stop.
constexpr long long kMaxLots = 10000;
// A login digest is 32 lower-case hex digits.
constexpr size_t kDigestLength = 32;

// The push kinds of the account's own news: its login details changed
// ("push_account") and the server's notices.
constexpr uint8_t kAccountPush = 5;
// Must stay different from FuturesAccount::kWarnPush, which is 4, since both kinds travel in the
// same push list.
constexpr uint8_t kNoticePush = 6;
const char kNotice[] = "本服务器为本地测试服务器，行情与成交均为模拟。";

// Upper-case digits fail: the text is compared byte for byte with what Md5Hex makes, and that is
// lower case.
bool IsDigest(const std::string& text)
{
    return text.size() == kDigestLength
        && std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool IsDigits(const std::string& text, size_t length)
{
    return text.size() == length && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Checks length and digits only. "20240315" passes, "2024-03-15" and "202403" don't.
bool IsDate(const std::string& text)
{
    return IsDigits(text, 8);
}
} // namespace

// The members of one request body, read strictly: a member of the wrong
// type is as bad as a missing one. The first fault is kept; handlers read
// everything before they change anything.
class FuturesBook::Args {
public:
    // Keeps a reference to the body, so the parsed JSON must outlive this object; in Serve both
    // are locals, the JSON declared first.
    Args(std::string word, const PeerJson& body) : m_word(std::move(word)), m_body(body) {}

    const std::string& Word() const { return m_word; }
    bool Has(const char* key) const { return m_body.Find(key) != nullptr; }
    // The message doubles as the fault flag, so a refusal has to carry a text that isn't empty.
    bool Failed() const { return !m_message.empty(); }
    const std::string& Message() const { return m_message; }
    const std::string& Protocol() const { return m_protocol; }

    // A fault of the user's (an unknown id or contract): no protocol error.
    void Refuse(const std::string& message)
    {
        // A later fault doesn't replace an earlier one. That lets a handler read on after a bad
        // member and still report the first.
        if (m_message.empty())
            m_message = message;
    }
    // Sets both texts: the message goes into the answer for the client, the protocol text names
    // the request and the member for the server's own record.
    void Malformed(const std::string& key, const char* what)
    {
        if (!m_message.empty())
            return;
        m_message = "参数错误：" + key;
        m_protocol = "request \"" + m_word + "\": member \"" + key + "\" " + what;
    }

    // Reads from the nested object when one is given, otherwise from the body. After a fault the
    // result is empty, which a sent empty string also gives, so callers tell the two apart by
    // Failed().
    std::string Str(const char* key, const PeerJson* in = nullptr)
    {
        const PeerJson* v = (in ? in : &m_body)->Find(key);
        if (!v || v->type != PeerJson::Type::String) {
            Malformed(key, v ? "is not a string" : "is missing");
            return {};
        }
        return v->text;
    }
    std::string Choice(const char* key, std::initializer_list<const char*> allowed, const PeerJson* in = nullptr)
    {
        std::string v = Str(key, in);
        // Also returns when an earlier member failed, so the value may then be outside the allowed
        // codes. It must not be used before Failed() is checked.
        if (Failed())
            return v;
        for (const char* a : allowed)
            if (v == a)
                return v;
        Malformed(key, "has a value outside its codes");
        return {};
    }
    // Both bounds are inclusive. A fault yields 0 even when 0 is below the range, so callers check
    // Failed() before they act on the number.
    long long Num(const char* key, long long low, long long high, const PeerJson* in = nullptr)
    {
        const PeerJson* v = (in ? in : &m_body)->Find(key);
        if (!v || v->type != PeerJson::Type::Number) {
            Malformed(key, v ? "is not a number" : "is missing");
            return 0;
        }
        char* end = nullptr;
        long long n = std::strtoll(v->text.c_str(), &end, 10);
        // The text must be used up by the integer: "12" passes, while "1.5" stops at the point and
        // "1e3" at the "e". A number too large for long long is clamped by strtoll to its limit
        // and then fails the range test.
        if (!end || *end || n < low || n > high) {
            Malformed(key, "is not a whole number in range");
            return 0;
        }
        return n;
    }
    // Returns null only with a fault recorded, so a caller that has seen Failed() to be false may
    // dereference the result.
    const PeerJson* Node(const char* key, PeerJson::Type type)
    {
        const PeerJson* v = m_body.Find(key);
        if (!v || v->type != type) {
            Malformed(key, v ? "is of the wrong type" : "is missing");
            return nullptr;
        }
        return v;
    }

private:
    std::string m_word;
    const PeerJson& m_body;
    // m_protocol stays empty when the first fault is a refusal; Serve copies it as it is, so an
    // unknown contract yields an error answer but no protocol error.
    std::string m_message, m_protocol;
};

const char* const FuturesBook::kExchangeRefusal = "交易所拒绝：委托被交易所拒绝";

FuturesBook::FuturesBook(std::vector<FuturesContract> contracts, FuturesAccount::QuoteSource quotes, Form form)
    : m_contracts(std::move(contracts)), m_quotes(std::move(quotes)), m_form(form)
{
}

FuturesBook::~FuturesBook() = default;

// The rate turns an amount into the base currency: the 500000 USD of F80001 count 500000 * 7.8 =
// 3900000 HKD. Passwords stand here as typed; AddAccount stores their digest.
std::vector<FuturesBook::AccountSetup> FuturesBook::SampleAccounts()
{
    // The base currency is HKD; a US dollar counts 7.8.
    return {
        {"F80001", "futures1", "期货测试甲", {{"USD", 7.8, 500000}, {"HKD", 1, 2000000}}},
        {"F80002", "futures2", "期货测试乙", {{"USD", 7.8, 100000}, {"HKD", 1, 500000}}},
    };
}

std::vector<FuturesBook::AccountSetup> FuturesBook::SampleCfdAccounts()
{
    return {
        {"C70001", "cfd1", "差价测试甲", {{"USD", 7.8, 300000}, {"HKD", 1, 1500000}}},
        {"C70002", "cfd2", "差价测试乙", {{"USD", 7.8, 50000}, {"HKD", 1, 400000}}},
    };
}

// Gives two lower-case digits per byte, so the 16 bytes of an MD5 become the 32 characters
// IsDigest asks for. The result is empty when the digest can't be computed.
std::string FuturesBook::Md5Hex(const std::string& text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr))
        return {};
    std::string hex;
    char two[3];
    for (unsigned int i = 0; i < length; ++i) {
        // The zero padding keeps the length fixed: byte 10 becomes "0a", not "a". The buffer holds
        // the two digits and the terminator.
        std::snprintf(two, sizeof two, "%02x", digest[i]);
        hex += two;
    }
    return hex;
}

void FuturesBook::AddAccount(const AccountSetup& setup)
{
    Account& a = m_accounts[setup.id];
    // Adding an id again starts it afresh: the old orders, triggers and settings rows are dropped,
    // not merged.
    a = Account{};
    a.book = std::make_unique<FuturesAccount>(setup.id, Md5Hex(setup.password), setup.clientName, m_quotes);
    // The triggers are built on the account's book, so the book has to be created first.
    a.triggers = std::make_unique<FuturesTriggers>(*a.book);
    a.book->SetCfdRows(m_form == Form::Cfd);
    // Hands on the refusal setting in force, so an account added after SetRejectEvery behaves like
    // those that were there before.
    a.book->SetRejectEvery(m_rejectEvery, kExchangeRefusal);
    for (const CurrencySetup& c : setup.currencies)
        a.book->AddCurrency(c.code, c.rate, c.initial);
}

std::string FuturesBook::Prefix() const
{
    return m_form == Form::Cfd ? kCfdPrefix : kPrefix;
}

bool FuturesBook::HasAccount(const std::string& id) const
{
    return m_accounts.count(id) != 0;
}

// The client sends the digest, not the password, so the two texts are compared without hashing
// again. An unknown id fails like a wrong password.
bool FuturesBook::CheckPassword(const std::string& id, const std::string& passwordAsSent) const
{
    auto it = m_accounts.find(id);
    return it != m_accounts.end() && it->second.book->PasswordDigest() == passwordAsSent;
}

std::string FuturesBook::ClientName(const std::string& id) const
{
    auto it = m_accounts.find(id);
    return it == m_accounts.end() ? std::string() : it->second.book->ClientName();
}

// The body goes in raw and must already be valid JSON text; a plain string would break the answer.
std::string FuturesBook::Success(const std::string& body)
{
    return PeerJsonWriter().Str("errno", "0").Str("message", kSuccess).Raw("body", body).Text();
}

// A failed answer has an "errno" of "1" and no "body" member.
std::string FuturesBook::Failure(const std::string& message)
{
    return PeerJsonWriter().Str("errno", "1").Str("message", message).Text();
}

// Returns false, with the reply untouched, only for an unknown word or account. Every other fault
// returns true and is told in the reply.
bool FuturesBook::Serve(const std::string& account, const std::string& word, const std::string& body, Reply& reply)
{
    // Several words share a handler, which tells them apart by Args::Word(). A new word needs an
    // entry here and a branch in its handler, because the last branch of some handlers takes
    // whatever is left.
    static const std::map<std::string, Handler> kHandlers = {
        {"PushInsert", &FuturesBook::Queries},      {"ContractList", &FuturesBook::Queries},
        {"ContractListEx", &FuturesBook::Queries},  {"Money", &FuturesBook::Queries},
        {"Order", &FuturesBook::Queries},           {"Match", &FuturesBook::Queries},
        {"Hold", &FuturesBook::Queries},            {"Cond", &FuturesBook::Queries},
        {"Loss", &FuturesBook::Queries},            {"OrderInsert", &FuturesBook::Orders},
        {"OrderDelete", &FuturesBook::Orders},      {"ChangePassword", &FuturesBook::Password},
        {"Quote", &FuturesBook::Lookups},           {"MaxQty", &FuturesBook::Lookups},
        {"SettMoney", &FuturesBook::Settlement},    {"SettDeal", &FuturesBook::Settlement},
        {"SettPosition", &FuturesBook::Settlement}, {"CondInsert", &FuturesBook::Conditions},
        {"CondAmend", &FuturesBook::Conditions},    {"CondUpdate", &FuturesBook::ConditionState},
        {"LossInsert", &FuturesBook::Stops},        {"LossAmend", &FuturesBook::Stops},
        {"LossUpdate", &FuturesBook::Stops},        {"SetAutoLoss", &FuturesBook::Settings},
        {"SetLoss", &FuturesBook::Settings},        {"SetPrice", &FuturesBook::Settings},
    };
    // What the CFD family has no command for.
    static const char* const kNotCfd[] = {"Cond", "Loss", "CondInsert", "CondAmend", "CondUpdate",
                                          "LossInsert", "LossAmend", "LossUpdate"};
    auto handler = kHandlers.find(word);
    auto it = m_accounts.find(account);
    if (handler == kHandlers.end() || it == m_accounts.end())
        return false;

    // Clears what the caller's object held from an earlier request, so old pushes or a protocol
    // error can't leak into this one.
    reply = Reply{};
    const bool cfd = m_form == Form::Cfd;
    if (cfd && std::find(std::begin(kNotCfd), std::end(kNotCfd), word) != std::end(kNotCfd)) {
        reply.answer = Failure("不支持的命令：" + word);
        reply.protocolError = "request \"" + word + "\" is no command of the CFD family";
        return true;
    }
    PeerJson json;
    if (!PeerJson::Parse(body, json) || json.type != PeerJson::Type::Object) {
        // The server notes this deviation itself.
        reply.answer = Failure("请求格式错误");
        return true;
    }
    // The CFD order bodies are checked for layout as well as content. The tabs have to be looked
    // for in the raw text, since parsing doesn't keep the white space between members.
    if (cfd && (word == "OrderInsert" || word == "OrderDelete")) {
        const bool insert = word == "OrderInsert";
        std::string fault;
        if (json.Keys() != (insert ? kCfdInsertMembers : kCfdDeleteMembers))
            fault = "members are not those of the CFD body, in order";
        else if (insert && body.find(kCfdTypeGap) == std::string::npos)
            fault = "has no run of three tabs before \"order_type\"";
        if (!fault.empty()) {
            reply.answer = Failure("请求格式错误");
            reply.protocolError = "request \"" + word + "\": " + fault;
            return true;
        }
    }
    Args in(word, json);
    // Str runs first and records a missing or mistyped id as a protocol error. The test of
    // Failed() after it keeps the refusal for a well-formed id that names another account.
    if (in.Str("account_id") != account && !in.Failed())
        in.Refuse("账号不符");
    // The table knows only the futures order handler. For a CFD book it is swapped here, so both
    // families share the table and the checks around it.
    if (!in.Failed())
        (this->*(cfd && handler->second == &FuturesBook::Orders ? &FuturesBook::CfdOrders : handler->second))(
            it->second, in, reply);
    // A handler may have set an answer before its fault was found; the fault wins. The pushes are
    // dropped too, so the client never gets news from a request it is told has failed.
    if (in.Failed()) {
        reply.answer = Failure(in.Message());
        reply.pushes.clear();
        reply.protocolError = in.Protocol();
    }
    return true;
}

// Returns null only when a fault is recorded. A member of the wrong form is a protocol error,
// while an unknown code is a refusal the user gets to see.
const FuturesContract* FuturesBook::Contract(Args& in, const char* key)
{
    std::string code = in.Str(key);
    if (in.Failed())
        return nullptr;
    const FuturesContract* c = FuturesContracts::Find(m_contracts, code);
    if (!c)
        in.Refuse("合约不存在：" + code);
    return c;
}

// With listed set, gives one flat member per contract. Otherwise contracts are grouped under their
// exchange.
std::string FuturesBook::ContractListBody(bool listed) const
{
    PeerJsonWriter body;
    if (listed) {
        for (const FuturesContract& c : m_contracts)
            body.Str(c.Listed().c_str(), c.SecurityName());
        return body.Text();
    }
    // One member per exchange: "CL:1000:美原油", the multiplier in the middle.
    std::vector<std::string> exchanges;
    // Collects each exchange once, in the order the contracts first name it; that order is also
    // the order of the members in the answer.
    for (const FuturesContract& c : m_contracts)
        if (std::find(exchanges.begin(), exchanges.end(), c.exchange) == exchanges.end())
            exchanges.push_back(c.exchange);
    for (const std::string& e : exchanges) {
        std::vector<std::string> items;
        for (const FuturesContract& c : m_contracts)
            if (c.exchange == e)
                items.push_back(PeerJson::Quote(c.commodity + ":" + std::to_string(c.multiplier) + ":" + c.name));
        body.Raw(e.c_str(), PeerJsonWriter::Array(items));
    }
    return body.Text();
}

void FuturesBook::Queries(Account& a, Args& in, Reply& out)
{
    const std::string& w = in.Word();
    if (w == "PushInsert") {
        // Read only to insist that the member is there. The answer set below is replaced by Serve
        // if it isn't.
        in.Str("account_mac");
        out.answer = Success();
        out.pushes.push_back(
            {kNoticePush, PeerJsonWriter().Str("Title", "系统公告").Str("Message", kNotice).Text()});
    } else if (w == "ContractList" || w == "ContractListEx") {
        out.answer = Success(ContractListBody(w == "ContractListEx"));
    } else if (w == "Money") {
        out.answer = Success(a.book->MoneyBody());
    } else if (w == "Order") {
        out.answer = Success(a.book->OrderBody());
    } else if (w == "Match") {
        out.answer = Success(a.book->MatchBody());
    } else if (w == "Hold") {
        out.answer = Success(a.book->HoldBody());
    } else if (w == "Cond") {
        out.answer = Success(PeerJsonWriter().Raw("list", PeerJsonWriter::Array(a.triggers->ConditionRows())).Text());
    } else if (w == "Loss") {
        // The status is checked for form and range but doesn't filter the rows.
        in.Num("status", 0, 9);
        out.answer = Success(PeerJsonWriter().Raw("list", PeerJsonWriter::Array(a.triggers->StopRows())).Text());
    }
}

void FuturesBook::Orders(Account& a, Args& in, Reply& out)
{
    if (in.Word() == "OrderDelete") {
        std::string id = in.Str("order_id");
        if (in.Failed())
            return;
        // Cancel reports an unknown order and a finished one alike, so one refusal covers both
        // cases.
        if (!a.book->Cancel(id, out.pushes))
            return in.Refuse("委托不存在或已结束：" + id);
        out.answer = Success(PeerJsonWriter().Str("order_id", id).Text());
        return;
    }
    FuturesAccount::Ticket t;
    // May be null after a fault; the check of Failed() before Place keeps a null contract out of
    // the book.
    t.contract = Contract(in, "contract_no");
    in.Str("order_mode");
    t.type = in.Choice("order_type", {"1", "2"});
    t.direct = in.Choice("order_side", {"B", "S"});
    t.price = in.Str("order_price");
    t.vol = int(in.Num("order_qty", 1, kMaxLots));
    t.offset = in.Choice("order_offset", {"O", "C"});
    // These must be whole numbers from 0 to kMaxLots, but the ticket has no place for them, so
    // they don't affect the order.
    for (const char* key : {"stop_price", "float_price", "profit_price"})
        in.Num(key, 0, kMaxLots);
    double price = 0;
    // Only a limit order's price is parsed, and the word "OverPriced" is let through for the
    // account to price. A market order may carry any string here.
    if (!in.Failed() && t.type == "2" && t.price != "OverPriced" && !FuturesAccount::ParsePrice(t.price, price))
        in.Refuse("委托价格错误：" + t.price);
    if (in.Failed())
        return;
    std::string id = a.book->Place(t, out.pushes);
    out.answer = Success(PeerJsonWriter().Str("order_id", id).Str("order_id1", "").Str("loss_id", "").Text());
}

void FuturesBook::CfdOrders(Account& a, Args& in, Reply& out)
{
    if (in.Word() == "OrderDelete") {
        std::string id = in.Str("order_id"), number = in.Str("order_no");
        if (in.Failed())
            return;
        // The number has to be checked before Cancel, which looks at the id alone. An unknown id
        // gives an empty number and so normally ends here too.
        if (a.book->OrderNumber(id) != number)
            return in.Refuse("委托号不符：" + id + " " + number);
        if (!a.book->Cancel(id, out.pushes))
            return in.Refuse("委托不存在或已结束：" + id);
        out.answer = Success(PeerJsonWriter().Str("order_id", id).Text());
        return;
    }
    FuturesAccount::Ticket t;
    // The tickets name the instrument and its futures year; the position
    // list's closes leave the commodity empty and name the quote code.
    const std::string commodity = in.Str("commodity_no");
    // Failed() matters here: a missing commodity also reads as empty, but it is a fault and not a
    // close from the position list.
    const bool byQuoteCode = !in.Failed() && commodity.empty();
    t.contract = Contract(in, byQuoteCode ? "contract_no" : "commodity_no");
    std::string year = in.Str("contract_no");
    // "1" limit, "2" market: the account books the futures codes.
    std::string type = in.Choice("order_type", {"1", "2"});
    // The two families use the codes the other way round: a CFD "1" (limit) becomes ticket type
    // "2", and a CFD "2" (market) becomes "1". The checks below use the code as sent, not the
    // ticket's.
    t.type = type == "1" ? "2" : "1";
    t.direct = in.Choice("order_side", {"B", "S"});
    t.price = in.Str("order_price");
    t.vol = int(in.Num("order_qty", 1, kMaxLots));
    t.offset = in.Choice("order_offset", {"O", "C"});
    double price = 0;
    // A quote code already names one contract, so there is no year to compare. The contract is
    // dereferenced only after Failed() has ruled out null.
    if (!in.Failed() && !byQuoteCode && year != std::to_string(t.contract->yearMonth))
        in.Refuse("合约年份不符：" + year);
    if (!in.Failed() && type == "1" && !FuturesAccount::ParsePrice(t.price, price))
        in.Refuse("委托价格错误：" + t.price);
    // A market order names no price, or the word.
    if (!in.Failed() && type == "2" && !t.price.empty() && t.price != "市价")
        in.Refuse("市价单的价格应为市价：" + t.price);
    if (in.Failed())
        return;
    std::string id = a.book->Place(t, out.pushes);
    out.answer = Success(PeerJsonWriter().Str("order_id", id).Str("order_id1", "").Str("loss_id", "").Text());
}

void FuturesBook::Password(Account& a, Args& in, Reply& out)
{
    std::string old = in.Str("old_password"), fresh = in.Str("new_password");
    if (in.Failed())
        return;
    // The old password is checked before the form of the new one, so a request wrong in both gets
    // ERR001. Both are refusals, not protocol errors.
    if (old != a.book->PasswordDigest())
        return in.Refuse("ERR001");
    if (!IsDigest(fresh))
        return in.Refuse("ERR003");
    a.book->SetPasswordDigest(fresh);
    out.answer = Success();
    out.pushes.push_back(
        {kAccountPush, PeerJsonWriter().Str("AccountNo", a.book->Id()).Str("Message", "登录密码已修改").Text()});
}

// Both words resolve a contract, but from different members: "stock_code" for Quote, "code" for
// MaxQty. The pointer is dereferenced only when no fault stands.
void FuturesBook::Lookups(Account& a, Args& in, Reply& out)
{
    if (in.Word() == "Quote") {
        const FuturesContract* c = Contract(in, "stock_code");
        in.Str("market");
        if (!in.Failed())
            out.answer = Success(a.book->QuoteBody(*c));
        return;
    }
    const FuturesContract* c = Contract(in, "code");
    if (!in.Failed())
        out.answer = Success(a.book->MaxQtyBody(*c));
}

// For type "1" both "202403" and "20240315" pass; for type "0" only the latter does.
void FuturesBook::Settlement(Account& a, Args& in, Reply& out)
{
    std::string date = in.Str("date");
    std::string type = in.Choice("type", {"0", "1"});
    // A monthly statement names its month (YYYYMM) or a day of it.
    if (!in.Failed() && !IsDate(date) && !(type == "1" && IsDigits(date, 6)))
        in.Malformed("date", "is not YYYYMMDD");
    if (in.Failed())
        return;
    const std::string& w = in.Word();
    out.answer = Success(w == "SettMoney"  ? a.book->SettMoneyBody(date, type)
                         : w == "SettDeal" ? a.book->SettDealBody(date, type)
                                           : a.book->SettPositionBody(date, type));
}

void FuturesBook::Conditions(Account& a, Args& in, Reply& out)
{
    bool amend = in.Word() == "CondAmend";
    // An empty id tells PutCondition that this is a new condition and not an amendment.
    std::string id = amend ? in.Str("cond_id") : std::string();
    FuturesTriggers::Condition c;
    c.contract = Contract(in, "contract_no");
    c.direct = in.Choice("order_side", {"B", "S"});
    c.offset = in.Choice("order_offset", {"O", "C"});
    c.price = in.Str("order_price");
    c.vol = int(in.Num("order_qty", 1, kMaxLots));
    // The presence of "cond_time" alone decides the kind: with it the condition is of type "1" and
    // the price members aren't read; without it type "0" needs cond1, cond2 and cond3.
    if (in.Has("cond_time")) {
        c.type = "1";
        c.condTime = in.Str("cond_time");
    } else {
        c.type = "0";
        c.priceType = std::to_string(in.Num("cond1", 1, 3));
        c.comparison = std::to_string(in.Num("cond2", 1, 2));
        c.condPrice = in.Str("cond3");
    }
    c.timeInForce = in.Choice("order_mode", {"0", "1"});
    // The object is required even when no stop is wanted. If it is missing, Node records the
    // fault, the block is skipped and the check below ends the request.
    if (const PeerJson* stop = in.Node("stop_loss", PeerJson::Type::Object)) {
        c.stop = std::to_string(in.Num("stop_price", 0, kMaxLots, stop));
        c.profit = std::to_string(in.Num("profit_price", 0, kMaxLots, stop));
        c.floating = std::to_string(in.Num("float_price", 0, kMaxLots, stop));
    }
    double number = 0;
    if (!in.Failed() && c.type == "0" && !FuturesAccount::ParsePrice(c.condPrice, number))
        in.Refuse("条件价格错误：" + c.condPrice);
    if (in.Failed())
        return;
    std::string placed;
    // PutCondition returns a refusal text, empty on success, and puts the id the client is to use
    // into placed.
    if (std::string refusal = a.triggers->PutCondition(c, id, out.pushes, placed); !refusal.empty())
        return in.Refuse(refusal);
    out.answer = Success(PeerJsonWriter().Str("cond_id", placed).Text());
}

void FuturesBook::ConditionState(Account& a, Args& in, Reply& out)
{
    std::string id = in.Str("cond_id");
    // With the exclusion of 1 below, the client may send 0, 2, 3 or 4.
    long long action = in.Num("cond_state", 0, 4);
    // "1" (fired) is the server's to set.
    if (!in.Failed() && action == 1)
        in.Malformed("cond_state", "has a value outside its codes");
    if (in.Failed())
        return;
    std::string refusal = a.triggers->SetConditionState(id, std::to_string(action), out.pushes);
    if (!refusal.empty())
        return in.Refuse(refusal);
    out.answer = Success(PeerJsonWriter().Str("cond_id", id).Text());
}

void FuturesBook::Stops(Account& a, Args& in, Reply& out)
{
    const std::string& w = in.Word();
    std::string id = w == "LossInsert" ? std::string() : in.Str("loss_id");
    if (w == "LossUpdate") {
        // The equal bounds make 2 the only state accepted: through this command a stop can only be
        // deleted.
        in.Num("loss_state", 2, 2);
        if (in.Failed())
            return;
        if (!a.triggers->DeleteStop(id, out.pushes))
            return in.Refuse("止损止盈单不存在：" + id);
        out.answer = Success(PeerJsonWriter().Str("loss_id", id).Text());
        return;
    }
    FuturesTriggers::StopLoss s;
    s.contract = Contract(in, "contract_no");
    s.timeInForce = in.Choice("order_mode", {"0", "1"});
    s.direct = in.Choice("order_side", {"B", "S"});
    s.vol = int(in.Num("order_qty", 1, kMaxLots));
    // Here the three distances are strings, unlike the numbers of the same names in an order or in
    // a condition's "stop_loss".
    s.stop = in.Str("stop_price");
    s.profit = in.Str("profit_price");
    s.floating = in.Str("float_price");
    if (in.Failed())
        return;
    std::string placed;
    if (std::string refusal = a.triggers->PutStop(s, id, out.pushes, placed); !refusal.empty())
        return in.Refuse(refusal);
    out.answer = Success(PeerJsonWriter().Str("loss_id", placed).Text());
}

// The type selects the action for all three words: 0 reads the settings back, 1 stores new ones, 2
// resets them. Types 1 and 2 answer with an empty object.
void FuturesBook::Settings(Account& a, Args& in, Reply& out)
{
    const std::string& w = in.Word();
    long long type = in.Num("type", 0, 2);
    if (in.Failed())
        return;
    // Takes a JSON number, negative ones included, and returns it as text, the form in which the
    // rows are kept and sent back.
    auto bare = [&](const char* key, const PeerJson* node) { return std::to_string(in.Num(key, -kMaxLots, kMaxLots, node)); };
    // Unwraps an array that must hold exactly one object. A null list always comes with a fault,
    // so the last line never dereferences it.
    auto single = [&](const char* key) -> const PeerJson* {
        const PeerJson* list = in.Node(key, PeerJson::Type::Array);
        if (list && (list->items.size() != 1 || list->items[0].type != PeerJson::Type::Object))
            in.Malformed(key, "is not an array of one object");
        return in.Failed() ? nullptr : &list->items[0];
    };

    if (w == "SetAutoLoss") {
        if (type == 1) {
            const PeerJson* row = single("Loss");
            if (!row)
                return;
            // A braced list evaluates its members from left to right, so the first fault kept is
            // that of the first bad member in this order.
            AutoLoss r{in.Str("commodity", row), in.Choice("side", {"B", "S"}, row), bare("loss1", row),
                       bare("loss2", row), bare("loss3", row)};
            if (in.Failed())
                return;
            // Keeps one row per commodity and side: a second "B" row for a commodity replaces the
            // first and moves to the end, while its "S" row stays.
            std::erase_if(a.autoLoss, [&](const AutoLoss& x) { return x.commodity == r.commodity && x.side == r.side; });
            a.autoLoss.push_back(r);
        } else if (type == 2) {
            a.autoLoss.clear();
        }
        std::vector<std::string> rows;
        for (const AutoLoss& r : a.autoLoss)
            rows.push_back(PeerJsonWriter()
                               .Str("commodity", r.commodity)
                               .Str("side", r.side)
                               .Str("loss1", r.loss1)
                               .Str("loss2", r.loss2)
                               .Str("loss3", r.loss3)
                               .Text());
        out.answer = Success(type == 0 ? PeerJsonWriter().Raw("list", PeerJsonWriter::Array(rows)).Text() : "{}");
    } else if (w == "SetLoss") {
        FuturesTriggers::LossSettings& kept = a.triggers->Settings();
        if (type == 1) {
            // Read into a copy first, so a fault in the last member leaves the kept settings as
            // they were.
            FuturesTriggers::LossSettings s;
            s.loss1 = in.Num("loss1", 0, kMaxLots);
            s.price1 = in.Num("price1", 0, kMaxLots);
            s.order1 = in.Num("order1", 0, kMaxLots);
            s.loss2 = in.Num("loss2", 0, kMaxLots);
            s.price2 = in.Num("price2", 0, kMaxLots);
            s.order2 = in.Num("order2", 0, kMaxLots);
            if (in.Failed())
                return;
            kept = s;
        } else if (type == 2) {
            kept = FuturesTriggers::LossSettings{};
        }
        const FuturesTriggers::LossSettings& s = kept;
        out.answer = Success(type != 0 ? "{}"
                                       : PeerJsonWriter()
                                             .Str("loss1", std::to_string(s.loss1))
                                             .Str("price1", std::to_string(s.price1))
                                             .Str("order1", std::to_string(s.order1))
                                             .Str("loss2", std::to_string(s.loss2))
                                             .Str("price2", std::to_string(s.price2))
                                             .Str("order2", std::to_string(s.order2))
                                             .Text());
    } else {
        if (type == 1) {
            std::string priceType = std::to_string(in.Num("price_type", 0, kMaxLots));
            OverPrice r;
            // The price row is optional: without it only the price type changes and the stored
            // ticks stay.
            bool withRow = in.Has("price");
            if (withRow) {
                const PeerJson* row = single("price");
                if (!row)
                    return;
                r = OverPrice{in.Str("commodity", row), bare("loss1", row), bare("loss2", row)};
            }
            if (in.Failed())
                return;
            a.priceType = priceType;
            if (withRow) {
                std::erase_if(a.overPrices, [&](const OverPrice& x) { return x.commodity == r.commodity; });
                a.overPrices.push_back(r);
                // The row is kept as text for the answer, while the book needs numbers to price
                // orders; both must change together. atoi can't meet bad text here, because bare
                // made it from a checked number.
                a.book->SetOverPriceTicks(r.commodity, std::atoi(r.loss1.c_str()), std::atoi(r.loss2.c_str()));
            }
        } else if (type == 2) {
            a.priceType = "0";
            a.overPrices.clear();
            // Puts the book back to its default of 1 tick each way, in step with the rows cleared
            // above.
            a.book->ResetOverPriceTicks();
        }
        std::vector<std::string> rows;
        for (const OverPrice& r : a.overPrices)
            rows.push_back(
                PeerJsonWriter().Str("commodity", r.commodity).Str("loss1", r.loss1).Str("loss2", r.loss2).Text());
        out.answer = Success(type != 0 ? "{}"
                                       : PeerJsonWriter()
                                             .Str("price_type", a.priceType)
                                             .Raw("list", PeerJsonWriter::Array(rows))
                                             .Text());
    }
}

// The number is also stored for accounts added later; AddAccount passes it on.
void FuturesBook::SetRejectEvery(int n)
{
    m_rejectEvery = n;
    for (auto& [id, a] : m_accounts)
        a.book->SetRejectEvery(n, kExchangeRefusal);
}

// Gives each account a push list of its own for the step, then tags the entries with its id.
// Within an account the pushes keep the order in which the step made them.
template <typename Step>
void FuturesBook::EachAccount(std::vector<AccountPush>& out, Step step)
{
    for (auto& [id, a] : m_accounts) {
        std::vector<Push> pushes;
        step(a, pushes);
        for (Push& p : pushes)
            out.push_back({id, std::move(p)});
    }
}

void FuturesBook::Tick(std::vector<AccountPush>& out)
{
    const bool futures = m_form == Form::Futures;
    EachAccount(out, [futures](Account& a, std::vector<Push>& pushes) {
        // The order matters: working orders fill first, then the triggers look at the market, and
        // the funds come last so that their figures include what the steps before changed. CFD
        // books skip the triggers, as Serve refuses the condition and stop commands there.
        a.book->WorkOrders(pushes);
        if (futures)
            a.triggers->Watch(pushes);
        a.book->FollowQuotes(pushes);
    });
}

// Unlike in Tick, the triggers are run for both families. The pushes of cancelled orders come
// before those of the triggers.
void FuturesBook::EndOfDay(std::vector<AccountPush>& out)
{
    EachAccount(out, [](Account& a, std::vector<Push>& pushes) {
        a.book->ExpireOrders(pushes);
        a.triggers->ExpireDay(pushes);
    });
}

} // namespace peers
