#pragma once

#include "engine/FontColor.h"

#include <string>
#include <vector>

// The one door through which windows get their colours, fonts and pixel
// sizes: static functions over the colour and font scheme.
class CStyle {
public:
    // n times the DPI ratio, rounded up (6 at 1.25 gives 8, -6 gives -7).
    static int _DpiAdj(int n);
    static float DpiAdjF(float x);
    static float GetDPIRatio();

    static COLORREF GetColor(const std::string& group, const std::string& item);
    static int SetCorlor(COLORREF colour, const std::string& group, const std::string& item);
    static CFont* GetFont(const std::string& group, const std::string& item);
    static int SetFont(LOGFONT& font, const std::string& group, const std::string& item);
    static std::string GetFontName(const std::string& group, const std::string& item);
    static int GetRawLogFont(const std::string& group, const std::string& item, LOGFONT& font);
    static LOGFONT CreateLogFont(const char* face, int height, int flags);
    static int IsFontExist(const char* face);
    static int GetFontSize();
    static float GetFontSizeRatio();
    static int GetCellHeight();
    static int GetCellWidth();
    // In memory only; the scheme file keeps its value.
    static void SetCellHeight(int height);
    static void SetCellWidth(int width);

    static COLORREF NormalTextColor();
    static COLORREF RiseTextColor();
    static COLORREF FallTextColor();
    static COLORREF EqualTextColor();
    static COLORREF VolTextColor();
    static COLORREF StockCodeColor();
    static COLORREF StockNameColor();
    static COLORREF AmountColor();

    static void Initial();
    static void GetStyles(std::vector<std::string>& names);
    static std::string GetCurStyleName();
    static int SetStyle(const std::string& name, unsigned step, int force);
    static int SaveStyle(std::string& name);
    static int RestoreStyle(const std::string& name);
    static void DeleteStyle(const std::string& name);
    static int IsDefaultStyle(const std::string& name);
    static std::string GetStyleFullPathName(const std::string& name);

private:
    CStyle() = delete;
    ~CStyle() = delete;
};
