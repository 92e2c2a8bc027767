#pragma once

#include "engine/QuoteView.h"
#include "engine/Stock.h"

#include <string>

// A formula pane: its title over the security it works on. The security
// follows every command that carries one; with none it is the quote area's
// current security, asked for when the pane is made.
class CFormulaPane : public CQuoteView {
public:
    int OnCommandEx(void* sender, CCommand* command) override;
    void OnDraw(CDC& dc) override;

    virtual std::string GetTitle() const = 0;
    const CStock& GetStock() const { return m_stock; }

private:
    CStock m_stock;
};
