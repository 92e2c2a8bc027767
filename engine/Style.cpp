/*
 * Forwards style requests to CFontColor and keeps no state here. Calls that need the shared object
 * reach it through Scheme(), while those CFontColor offers as static functions are made on the
 * class directly. Results and return codes come back as given, so callers see the scheme's own
 * answers. Cell sizes are the exception to calling a method: they are read and written straight in
 * the shared object's fields.
 */
#include "engine/Style.h"

namespace {

// Asks for the instance on each call instead of keeping a reference, and dereferences it
// unchecked, so GetInstance must not return null.
CFontColor& Scheme() { return *CFontColor::GetInstance(); }

}

int CStyle::_DpiAdj(int n) { return Scheme()._DpiAdj(n); }
float CStyle::DpiAdjF(float x) { return Scheme().DpiAdjF(x); }
float CStyle::GetDPIRatio() { return Scheme().GetDPIRatio(); }

COLORREF CStyle::GetColor(const std::string& group, const std::string& item)
{
    return CFontColor::GetColor(group, item);
}

int CStyle::SetCorlor(COLORREF colour, const std::string& group, const std::string& item)
{
    return Scheme().SetCorlor(colour, group, item);
}

CFont* CStyle::GetFont(const std::string& group, const std::string& item) { return CFontColor::GetFont(group, item); }

// The LOGFONT goes on by non-const reference, so the caller has to pass a variable and not a
// temporary.
int CStyle::SetFont(LOGFONT& font, const std::string& group, const std::string& item)
{
    return Scheme().SetFont(font, group, item);
}

int CStyle::GetRawLogFont(const std::string& group, const std::string& item, LOGFONT& font)
{
    return Scheme().GetRawLogFont(group, item, font);
}

LOGFONT CStyle::CreateLogFont(const char* face, int height, int flags)
{
    return CFontColor::CreateLogFont(face, height, flags);
}

int CStyle::IsFontExist(const char* face) { return Scheme().IsFontExist(face); }
int CStyle::GetFontSize() { return Scheme().GetFontSize(); }
float CStyle::GetFontSizeRatio() { return Scheme().GetFontSizeRatio(); }
int CStyle::GetCellHeight() { return Scheme().m_cellHeight; }
int CStyle::GetCellWidth() { return Scheme().m_cellWidth; }
// Stored as given, with no DPI adjustment or range check on the way; the next GetCellHeight
// returns this same number.
void CStyle::SetCellHeight(int height) { Scheme().m_cellHeight = height; }
void CStyle::SetCellWidth(int width) { Scheme().m_cellWidth = width; }

// These eight getters pick a colour by a fixed CFontColor constant, where GetColor looks one up by
// group and item.
COLORREF CStyle::NormalTextColor() { return Scheme().GetStandardColor(CFontColor::kText); }
COLORREF CStyle::RiseTextColor() { return Scheme().GetStandardColor(CFontColor::kRise); }
COLORREF CStyle::FallTextColor() { return Scheme().GetStandardColor(CFontColor::kFall); }
COLORREF CStyle::EqualTextColor() { return Scheme().GetStandardColor(CFontColor::kEqual); }
COLORREF CStyle::VolTextColor() { return Scheme().GetStandardColor(CFontColor::kVolume); }
COLORREF CStyle::StockCodeColor() { return Scheme().GetStandardColor(CFontColor::kCode); }
COLORREF CStyle::StockNameColor() { return Scheme().GetStandardColor(CFontColor::kName); }
COLORREF CStyle::AmountColor() { return Scheme().GetStandardColor(CFontColor::kAmount); }

void CStyle::Initial() { Scheme().Init(); }
void CStyle::GetStyles(std::vector<std::string>& names) { CFontColor::GetAllProjects(names); }
std::string CStyle::GetCurStyleName() { return Scheme().GetCurPrjName(); }
int CStyle::SetStyle(const std::string& name, unsigned step, int force) { return Scheme().SetProject(name, step, force); }
// The name is a non-const reference handed through to SavePrj, so it must be a variable.
int CStyle::SaveStyle(std::string& name) { return Scheme().SavePrj(name); }
int CStyle::RestoreStyle(const std::string& name) { return Scheme().RestorePrj(name); }
void CStyle::DeleteStyle(const std::string& name) { CFontColor::DeleteProject(name); }
int CStyle::IsDefaultStyle(const std::string& name) { return Scheme().IsDefaultProject(name); }
std::string CStyle::GetStyleFullPathName(const std::string& name) { return CFontColor::GetProjectFullPathName(name); }
std::string CStyle::GetFontName(const std::string& group, const std::string& item) { return CFontColor::GetFontName(group, item); }
