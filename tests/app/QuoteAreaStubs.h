#pragma once

// Stand-in quote views for the quote area and the frame: registered under
// the names the area asks for, they note every command and key that reaches
// them and take every command; keys and the wheel climb back to the parent
// as a plain pane's do.

#include "engine/Command.h"
#include "engine/DialogView.h"
#include "engine/QuoteView.h"

#include <string>
#include <vector>

struct StubEvent {
    std::string view;    // the stand-in's kind
    std::string name;    // command word, or "key"/"wheel"
    std::string route;
    std::string value;
    std::vector<std::string> params;
    std::string stock;   // market/code
    WPARAM key = 0;
    CWnd* window = nullptr;
};

// Everything the stand-ins saw, in order.
std::vector<StubEvent>& StubLog();
std::vector<StubEvent> StubEvents(const std::string& view, const std::string& name);

class StubPane : public CQuoteView {
public:
    int OnCommandEx(void* sender, CCommand* command) override;
    // The answer the pane gives to 外观设置.
    static int& LookAnswer();

protected:
    virtual const char* Kind() const = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class StubList : public StubPane {
    DECLARE_DYNCREATE(StubList)
protected:
    const char* Kind() const override { return "行情报价"; }
};

class StubChart : public StubPane {
    DECLARE_DYNCREATE(StubChart)
protected:
    const char* Kind() const override { return "分析"; }
};

class StubOther : public StubPane {
    DECLARE_DYNCREATE(StubOther)
protected:
    const char* Kind() const override { return "其他"; }
};

// A modeless dialog made by name; counts the objects made and alive.
class StubDialog : public CDialogView {
    DECLARE_DYNCREATE(StubDialog)
public:
    static constexpr UINT IDD = 30901;
    StubDialog();
    ~StubDialog() override;
    static int& Made();
    static int& Alive();
    // Destroys and deletes every stand-in dialog still alive.
    static void DeleteAll();
    static void RegisterTemplate();
};

// Registers the stand-ins under 行情报价, 分析, 多股同列, 条件选股,
// 外观设置 and 自选设置, and a name that gives no window; clears the log.
void RegisterQuoteStubs();
// The name registered as a callback: the registry makes no window for it.
constexpr const char* kNoWindowView = "无窗口视图";
