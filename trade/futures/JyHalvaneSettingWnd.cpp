/*
 * Edits the trade settings kept in a local configuration at m_path. StartUp loads them and Show
 * fills the controls; Commit builds a fresh CTradeConfig from the controls and saves it. Reset
 * sets the controls to the defaults and goes through the same Commit.
 */
#include "trade/futures/JyHalvaneSettingWnd.h"

#include "platform/qt/DataExchange.h"
#include "trade/futures/ParamTemplates.h"

namespace futures {

CJyHalvaneSettingWnd::CJyHalvaneSettingWnd(const TFlavour& flavour)
    : CParamTab(flavour, TFlavour::eSettingTab)
{
}

void CJyHalvaneSettingWnd::DoDataExchange(CDataExchange* dx)
{
    CParamTab::DoDataExchange(dx);
    DDX_Control(dx, IDC_SET_PRICE_TYPE, m_priceType);
    DDX_Control(dx, IDC_SET_CONFIRM_YES, m_confirmYes);
    DDX_Control(dx, IDC_SET_CONFIRM_NO, m_confirmNo);
    DDX_Control(dx, IDC_SET_POINT_CHECK, m_pointCheck);
    DDX_Control(dx, IDC_SET_PERCENT_CHECK, m_percentCheck);
    DDX_Control(dx, IDC_SET_HOLD_YES, m_holdYes);
    DDX_Control(dx, IDC_SET_HOLD_NO, m_holdNo);
    DDX_Control(dx, IDC_SET_POINT_VALUE, m_pointValue);
    DDX_Control(dx, IDC_SET_PERCENT_VALUE, m_percentValue);
}

void CJyHalvaneSettingWnd::OnInitialUpdate()
{
    CParamTab::OnInitialUpdate();
    // An item's index is what gets stored as priceType, so the order of kPriceTypes gives saved
    // settings their meaning.
    for (const char* type : CTradeConfig::kPriceTypes)
        m_priceType.AddString(type);
    m_priceType.SetCurSel(0);
    m_confirmYes.SetCheck(BST_CHECKED);
    m_confirmNo.SetCheck(BST_UNCHECKED);
    m_holdYes.SetCheck(BST_CHECKED);
    m_holdNo.SetCheck(BST_UNCHECKED);
}

void CJyHalvaneSettingWnd::StartUp()
{
    Show(CTradeConfig::Load(m_path));
}

void CJyHalvaneSettingWnd::Show(const CTradeConfig& config)
{
    m_priceType.SetCurSel(config.priceType);
    m_pointCheck.SetCheck(config.pointConfirm ? BST_CHECKED : BST_UNCHECKED);
    m_percentCheck.SetCheck(config.percentConfirm ? BST_CHECKED : BST_UNCHECKED);
    m_pointValue.SetWindowText(config.pointValue.c_str());
    m_percentValue.SetWindowText(config.percentValue.c_str());
    // Each yes/no pair is set from one flag, so exactly one button of the pair ends up checked.
    m_confirmYes.SetCheck(config.twiceConfirm ? BST_CHECKED : BST_UNCHECKED);
    m_confirmNo.SetCheck(config.twiceConfirm ? BST_UNCHECKED : BST_CHECKED);
    m_holdYes.SetCheck(config.showHold ? BST_CHECKED : BST_UNCHECKED);
    m_holdNo.SetCheck(config.showHold ? BST_UNCHECKED : BST_CHECKED);
    Invalidate();
}

void CJyHalvaneSettingWnd::Commit()
{
    // Starts from the defaults of CTradeConfig, which stand wherever a control's value is not
    // taken below.
    CTradeConfig config;
    // Nothing chosen stores the default type, never -1.
    config.priceType = m_priceType.GetCurSel() < 0 ? 0 : m_priceType.GetCurSel();
    // Yes counts only when it is checked and No is not; both checked or both clear store false.
    // The next pair works the same way.
    config.twiceConfirm = m_confirmYes.GetCheck() == BST_CHECKED && m_confirmNo.GetCheck() != BST_CHECKED;
    config.showHold = m_holdYes.GetCheck() == BST_CHECKED && m_holdNo.GetCheck() != BST_CHECKED;
    config.pointConfirm = m_pointCheck.GetCheck() == BST_CHECKED;
    config.percentConfirm = m_percentCheck.GetCheck() == BST_CHECKED;
    // An unchecked box stores its default value, whatever its edit shows.
    if (config.pointConfirm)
        m_pointValue.GetWindowText(config.pointValue);
    if (config.percentConfirm)
        m_percentValue.GetWindowText(config.percentValue);
    config.Save(m_path);
}

void CJyHalvaneSettingWnd::Reset()
{
    m_priceType.SetCurSel(0);
    m_confirmYes.SetCheck(BST_CHECKED);
    m_confirmNo.SetCheck(BST_UNCHECKED);
    // Both boxes are checked before Commit runs, so it reads the two values from the edits set
    // below.
    m_pointCheck.SetCheck(BST_CHECKED);
    m_percentCheck.SetCheck(BST_CHECKED);
    m_pointValue.SetWindowText(CTradeConfig::kDefaultPointValue);
    m_percentValue.SetWindowText(CTradeConfig::kDefaultPercentValue);
    // The reset is saved right away, so every control has to hold its default by this point.
    Commit();
}

} // namespace futures
