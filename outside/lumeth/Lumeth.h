#pragma once

class CQuoteLinkWatcher;

// The quote module: the quote list and the watch-list page, the trade
// toolbar and home page, and the announcement of the quote connection.
class CLumeth {
public:
    // Registers 行情报价, 自选, 交易工具栏 and 交易主页 and starts following
    // the quote connection.
    static void Initial();
    static void Release();
    // The connection watcher while the module runs; null otherwise.
    static CQuoteLinkWatcher* GetLinkWatcher();
};
