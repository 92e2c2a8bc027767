#pragma once

#include "platform/qt/TestHooks.h"
#include "tests/hkstock/HkQuotes.h"
#include "tests/hkstock/HkViewFixture.h"
#include "trade/hkstock/JyStockOrderWnd.h"

#include <memory>
#include <string>

// An order entry made as a page makes it, under a parent that notes the
// commands it sends, for the logged-in cash account; the quote store knows
// 00700 (Hong Kong, unit 100), 200001 and 000001 (Shenzhen), 600000
// (Shanghai) and AAPL (US), and HkQuotes puts prices on them.
class HkEntryFixture : public HkViewFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    sablon::CJyStockOrderWnd* Make(int mode);
    std::string Text(UINT id) const { return entry->Text(id); }
    void Set(UINT id, const std::string& text);
    void Click(UINT id);
    // A command from the page; its result.
    int ToEntry(const std::string& word, const std::string& value, const CStock& stock = CStock(),
                 const std::vector<std::string>& params = {});
    // Runs the loop until the server has received `count` more requests.
    bool Received(size_t before, size_t count = 1);
    // Runs the loop a little, for answers that should not come.
    void Idle();
    // The request text the server would see for the word and members.
    std::string Expected(const char* word, const std::string& members) const;

    HkQuotes live;
    std::unique_ptr<sablon::CJyStockOrderWnd> entry;
};
