#pragma once

#include "engine/Stock.h"
#include "engine/TradeView.h"
#include "outside/brennic/FutureComboEx.h"
#include "outside/brennic/NormalButton.h"
#include "outside/brennic/PriceComboEx.h"
#include "platform/qt/Brush.h"
#include "platform/qt/Button.h"
#include "platform/qt/Edit.h"
#include "trade/futures/Flavour.h"
#include "trade/futures/TradeConfig.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CCommand;

namespace futures {

class CEntrustRequest;
class CQueryMaxQtyRequest;

// What the quick and the standard ticket share: the contract picker, the
// quantity, the price box with its four modes or a typed price, the two
// price buttons that follow the chosen contract's quote, the checks before
// an order goes out, one entrust request and its answer.
//
// The picker's choice and the send are virtual: the CFD build's own quick
// ticket replaces both.
class CJyFuturesOrderTicket : public CTradeView {
public:
    // The price box's modes, in their order; a typed price selects none.
    enum EMode { eOpposite, eLast, eOverPrice, eMarket, eModeCount };
    // What a mode shows on the price buttons.
    enum EShow { eShowOpposite, eShowLast, eShowZero, eShowKeep };
    struct TModeShow {
        EShow onSelection[eModeCount]; // when the user picks the mode
        EShow onQuote[eModeCount];     // on each quote while following
    };

    static constexpr UINT_PTR kMaxQtyTimer = 102; // asks for openable quantities after an order
    static constexpr UINT_PTR kSpareTimer = 101;  // killed with the window
    static constexpr UINT kMaxQtyDelay = 1000;    // milliseconds after a successful order
    static constexpr int kStartDecimals = 3;      // price decimals while no contract is chosen
    // The market rule of the Hong Kong index and A50 contracts: a limit this
    // far from the last price.
    static constexpr double kMarketDistance = 400.0;

    static const char* const kModeTexts[eModeCount];
    // Every page change builds the tickets again; the view keeps each kind
    // of ticket's contract (its template id the first parameter) between
    // them: a ticket tells it its choice ("记住合约", the contract the value)
    // and asks for it when its contract list comes ("取合约", the view
    // writes the value). Routed to reach the view through the pages.
    static const char* const kKeepContract;
    static const char* const kKeptContract;
    static const char* const kViewRoute;

    // Opens the conditional-order editor for the account and contract; true
    // when a condition was saved. The plug-in that has the editor sets it.
    using ConditionOpener = std::function<bool(CWnd* parent, const CTradeAccount& account, const std::string& code)>;
    static void SetConditionOpener(ConditionOpener opener);

    CJyFuturesOrderTicket(const TFlavour& flavour, UINT templateId, const TModeShow& show);
    ~CJyFuturesOrderTicket() override;

    int CreateView(CWnd* parent) override;
    // The class name this build gives the ticket.
    const char* GetTicketClassName() const;
    void OnInitialUpdate() override;
    void StartUp() override;
    int OnCommandEx(void* sender, CCommand* command) override;
    void OnResponse(CRequest* request) override;
    void OnReply(CRequest* request) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void DoDataExchange(CDataExchange* dx) override;

    // Reads TradeConfig.xml again.
    void LoadSettings();
    // Back to quantity "1" and the default mode, following the quote.
    virtual void Reset();

    const CStock& GetInstrument() const { return m_instrument; }
    bool IsFollowing() const { return m_follow; }
    const CTradeConfig& GetSettings() const { return m_settings; }
    int GetQuoteRequestId() const { return m_quoteId; }
    // The price a button shows, as text.
    const std::string& GetButtonPrice(bool buy) const { return buy ? m_buyPrice : m_sellPrice; }
    const std::string& GetButtonCaption(bool buy) const { return buy ? m_buyCaption : m_sellCaption; }
    const TFlavour& Flavour() const { return m_flavour; }

    // The integer spins: the first 13 characters of the text as an integer,
    // one up (negative delta) or, while above 1, one down, else "0".
    static std::string StepIntegerText(const std::string& text, int delta);
    // The lots a quantity field holds: its whole text as a whole number ("5"
    // or "5.0"), 0 for anything else ("5abc", "1e3", "2.5"), which the send
    // refuses.
    static int TypedQuantity(const std::string& text);
    // A typed price read whole ("+3515" and "3515." are 3515) and written in
    // `decimals` digits ("3515.000"), the one form the box shows and the
    // order carries; false when the text is no price or has more digits than
    // that, which writing it so would change.
    static bool ReadTypedPrice(const std::string& text, int decimals, double& value, std::string& written);
    static std::string PriceText(double value, int decimals);
    // The digits of the instrument's prices, known from the quote database
    // once its code is set: its precision, or kStartDecimals when it has
    // none up to `most`.
    static int DecimalsOf(const CStock& instrument, int most);
    // The picker's chosen contract in the list's spelling when the picker's
    // text names it, case and blanks around aside ("cl2001 " for "CL2001");
    // empty when the text names no chosen contract.
    static std::string ChosenContract(const CFutureComboEx& picker);
    // The contract a quote's instrument stands for: its code with the two
    // year digits of its futures year-month put before its month ("CL01"
    // of 2027 is "CL2701"); empty for a code too short.
    static std::string ContractOfQuote(const CStock& stock);
    // The other way: the code the quote database knows a contract by, its
    // two year digits left out ("CL2701" is "CL01"); empty for a code too
    // short to carry a year.
    static std::string QuoteCodeOfContract(const std::string& contract);
    // A confirmation's lines, as every ticket shows them: 合约代码, 买卖,
    // 开仓 or 平仓 with the lots as typed, 委托价格, then `more` and the
    // closing "\r\n".
    static std::vector<std::string> ConfirmLines(const std::string& contract, bool buy, bool closing,
                                                 const std::string& lots, const std::string& price,
                                                 const std::vector<std::string>& more = {});

protected:
    // The picker reported a choice; `follow` asks the chart to follow.
    virtual void OnContractChosen(WPARAM follow);
    // Checks the entries and sends one order; `buy` from the buy button.
    virtual void SendOrder(bool buy) = 0;
    // An instrument was picked in a quote view.
    virtual void OnQuoteSideChange(const CStock& stock);
    // The openable quantities came.
    virtual void OnMaxQty(const CQueryMaxQtyRequest& answer) = 0;
    // After a successful order, once the timer is armed.
    virtual void OnOrderDone() {}
    // A choice of an empty code cleared the ticket.
    virtual void OnContractCleared() {}
    // Entries a contract choice starts again (the quantity is always "1").
    virtual void ClearEntriesOnChoice() {}
    // Shows the confirmation (the trade controls' box, coloured by the side,
    // no password) with the order's lines; true on OK. A refusal gives the
    // ticket the focus back; false too when the ticket went meanwhile.
    virtual bool ConfirmOrder(const std::vector<std::string>& lines, int side);
    // The control the contract is chosen in (the picker; the CFD quick
    // ticket's contract list), its binding, and the code the openable
    // quantities are asked for (empty: no contract chosen).
    virtual void BindContractControl(CDataExchange* dx);
    virtual CWnd& ContractControl() { return m_picker; }
    virtual std::string ContractQueryCode() const { return m_picker.GetCode(); }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnTimer(UINT_PTR id) override;
    void OnDestroy() override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;

    // An order as the trader confirms it, read from the ticket once before
    // any box: the confirmation is made from it and the request in it is
    // what goes, unchanged (a quote click or a pick behind a box changes
    // the ticket, never the order asked about).
    struct TTicketOrder {
        std::string contract;           // as the box and the result name it
        std::string price;              // as the box and the result name it: typed, resolved, 市价 or 超价
        std::string deviation;          // the deviation question asked first; empty: none
        std::vector<std::string> lines; // the confirmation's lines
        std::unique_ptr<CEntrustRequest> request;
    };

    // Steps of an order, in the order the tickets run them. Each refusal
    // shows its message, puts the focus where it is to be mended and
    // returns false.
    bool CheckInstrument();
    // The price box's text into the order: a mode word as it is, a typed
    // price checked and its deviation from the last price put as the
    // question to ask; the price shown resolved for the side.
    bool ReadPrice(TTicketOrder& order, bool buy);
    // The question a typed price far from the last price asks; empty: none.
    std::string DeviationQuestion(double typed) const;
    // "对手价" and "最新价" become the price they stand for.
    std::string ResolvePrice(const std::string& price, bool buy) const;
    bool CheckQuantity(int& quantity);
    // The contract chosen, as the list spells it, and the code sent: that
    // less its year.
    bool ContractCode(std::string& listed, std::string& code);
    // Fills type and price, the market rule included (read on the commodity
    // code where the request has one, else on the contract code); false (and
    // the message) when a market order has no last price to stand on.
    bool FillPrice(CEntrustRequest& request, const std::string& price, bool buy);
    // No contract: no quote, button prices 0, closable quantities cleared,
    // both buttons enabled.
    void ClearContract();
    // Asks what the order needs asked (the deviation, then the
    // confirmation when the settings want one) and sends the order's
    // request as it was read; nothing of the ticket is read after a box.
    void ConfirmAndSend(TTicketOrder order, int side);
    // Sends the order; its result names the order's contract and price.
    void CommitOrder(TTicketOrder order);

    // What the account's cache says that the openable and closable lots
    // stand on: the contract's deals, the lots held and frozen by close
    // orders on either side, and every order of the account with its state
    // and matched lots (an order placed, filled or cancelled anywhere takes
    // or frees margin).
    struct TLots {
        int deals = 0;
        int held[2] = {0, 0};   // long, short
        int frozen[2] = {0, 0};
        uint64_t orders = 0; // a digest of every order's id, state and matched lots
        bool operator==(const TLots&) const = default;
    };

    // Asks for the openable and closable lots of the ticket's contract.
    void RequestMaxQty();
    // A deal, an order or a position changed: asked again when what the
    // lots stand on changed since the last question (可平 after a fill, or
    // after a close order was placed or ended; 可开 after an order was
    // placed or cancelled, as by 全部撤单). Each question takes what the
    // cache shows when it goes; a change heard while it is out differs from
    // that and asks once more, so the last answer counts every change heard.
    void OnLotsChanged();
    TLots LotsOfContract(const std::string& code) const;
    // Whether a record of that commodity and contract is of the ticket's
    // contract code (futures "CL2701", or the quote code "CL01").
    static bool IsOfContract(const std::string& commodity, const std::string& contract, const std::string& code);
    void SendChartFollow();
    void SubscribeQuote();
    void SelectDefaultMode();
    void ApplyShow(const EShow* table);
    void SetButtonPrices(const std::string& buy, const std::string& sell);
    void SetButtonCaptions(const std::string& buy, const std::string& sell);
    // The chosen contract's digits, known from the quote database the
    // moment it is chosen, whether or not a quote has come.
    int Decimals() const;
    std::string FormatPrice(double value) const;
    // The buttons show the chosen contract's prices: the mode's while
    // following the quote, else the typed price.
    void ShowPrices();
    std::string Text(CWnd& control) const;
    // Sets the text of a control named by its futures id.
    void SetItemText(UINT id, const std::string& text);
    // A control named by its futures id.
    CWnd* Item(UINT futuresId) const;
    int CurrentMode() const;
    bool IsModeText(const std::string& text) const;
    // Shows why the input is refused, then focuses the field (when one is
    // named and the ticket is still there).
    void Refuse(const char* text, CWnd* focus = nullptr);
    void StepInteger(CEdit& edit, int delta);
    void StepPrice(int delta);

    const TFlavour& m_flavour;
    CFutureComboEx m_picker;
    CEdit m_qty;
    CPriceComboEx m_price;
    CNormalButton m_buy;
    CNormalButton m_sell;
    CStock m_instrument;
    int m_firstQuote = 0;
    bool m_follow = true;
    CTradeConfig m_settings;

private:
    void OnQuote();
    void OnOrderAnswer(CEntrustRequest& answer);
    void OnCondition();
    void RenderButton(CNormalButton& button, const std::string& caption, const std::string& price);
    // Tells the view the contract this kind of ticket has; asks it for it.
    void KeepContract(const std::string& code);
    std::string KeptContract();

    UINT m_templateId;
    TModeShow m_show;
    int m_quoteId = 0;
    int m_clickId = 0;
    int m_keyId = 0;
    std::string m_buyPrice;
    std::string m_sellPrice;
    std::string m_buyCaption;
    std::string m_sellCaption;
    CBrush m_nullBrush;
    std::string m_shownContract;                // "显示合约" waiting for the contract list
    std::string m_kept;                         // the contract the view was told of
    struct TSent {
        std::string contract;
        std::string price;
    };
    std::map<int, TSent> m_sent; // orders in flight: what their result names
    std::string m_askedCode; // the contract last asked about
    TLots m_askedLots;       // and its lots then
};

} // namespace futures
