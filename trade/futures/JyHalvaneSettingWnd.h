#pragma once

#include "platform/qt/Button.h"
#include "platform/qt/ComboBox.h"
#include "platform/qt/Edit.h"
#include "trade/futures/ParamTab.h"
#include "trade/futures/TradeConfig.h"

namespace futures {

// "交易界面": the trade interface settings of TradeConfig.xml. Loaded at
// every start, written on "确定" and on "全部复位" (which keeps the
// position line setting shown).
class CJyHalvaneSettingWnd : public CParamTab {
public:
    explicit CJyHalvaneSettingWnd(const TFlavour& flavour = TFlavour::Current());

    void OnInitialUpdate() override;
    void StartUp() override;
    void Reset() override;
    // Saves the controls to the file.
    void Commit() override;

    // The file the tab reads and writes (tests point it elsewhere).
    std::string m_path = CTradeConfig::DefaultPath();

protected:
    void DoDataExchange(CDataExchange* dx) override;

private:
    void Show(const CTradeConfig& config);

    CComboBox m_priceType;
    CButton m_confirmYes, m_confirmNo, m_pointCheck, m_percentCheck, m_holdYes, m_holdNo;
    CEdit m_pointValue, m_percentValue;
};

} // namespace futures
