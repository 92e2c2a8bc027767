#pragma once

#include "engine/QuoteView.h"

#include <string>

// The placeholder pane for a view name nobody registered: it shows the name
// in the middle of its area, so a missing module is a labelled empty pane.
class CDefaultView : public CQuoteView {
    DECLARE_DYNCREATE(CDefaultView)
public:
    CDefaultView() = default;

    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }

    // The scheme's background with the name centred on one line.
    void DrawName(CDC* dc, const RECT& client);

protected:
    void OnPaint() override;

private:
    std::string m_name;
};
