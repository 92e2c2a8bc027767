#pragma once

#include "platform/core/Types.h"
#include "platform/qt/Font.h"
#include "platform/qt/GdiDefs.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// The current colour and font scheme. Colours and fonts are named by a style
// group and an item, ("标题栏", "菜单背景") or ("默认", "文本"). fcconfig.XML in
// the configuration folder lists the schemes and holds the user's choice; a
// scheme is the file "<name>.XML" beside it. Three font-size steps scale the
// fonts, and heights follow the screen's DPI. Windows reach this through
// CStyle.
class CFontColor {
public:
    static CFontColor* GetInstance();
    virtual ~CFontColor();
    CFontColor(const CFontColor&) = delete;
    CFontColor& operator=(const CFontColor&) = delete;

    // Loads fcconfig.XML and the current scheme; returns 1.
    int Init();
    // Reloads the current scheme at the step already held.
    int InitalColorAndFont(unsigned step);
    // Replaces the colours and fonts with one scheme file's.
    int ReadFromFile(const std::string& path, unsigned step);

    // Lookups fall back to 默认/文本, then to light grey and a built-in font.
    // A font handed out stays valid until the process ends.
    static COLORREF GetColor(const std::string& group, const std::string& item);
    static CFont* GetFont(const std::string& group, const std::string& item);
    static std::string GetFontName(const std::string& group, const std::string& item);
    // The font's LOGFONT with the height as at 96 DPI; returns 0.
    int GetRawLogFont(const std::string& group, const std::string& item, LOGFONT& font);

    int GetFontSize() const { return m_step; }
    float GetFontSizeRatio() const;
    // n times the DPI ratio, rounded up.
    int _DpiAdj(int n) const;
    float DpiAdjF(float x) const { return x * m_dpiRatio; }
    float GetDPIRatio() const { return m_dpiRatio; }

    int IsFontExist(const char* face);
    // flags: 1 bold, 2 italic, 4 underline. The height is not scaled.
    static LOGFONT CreateLogFont(const char* face, int height, int flags);
    // As CreateLogFont, scaled to the DPI and the step; no face means Arial 14.
    static BOOL CreateFontA(CFont& font, const char* face, int height, int flags);

    // Change one colour or font in memory and in the current scheme file.
    int SetCorlor(COLORREF colour, const std::string& group, const std::string& item);
    int SetFont(LOGFONT& font, const std::string& group, const std::string& item);
    int SetCellHeight(int height);
    int SetCellWidth(int width);
    int GetCellHeight() const { return m_cellHeight; }
    int GetCellWidth() const { return m_cellWidth; }

    // Writes the scheme held in memory into a file.
    int Save(const std::string& path);

    // Scheme management. Names are file names: one that is empty, holds a
    // separator or a control character, is "." or "..", or is too long is
    // refused (0, nothing touched).
    int SavePrj(std::string& name);
    int SaveCurrentPrj();
    int RestorePrj(const std::string& name);
    static void DeleteProject(const std::string& name);
    int SetProject(const std::string& name, unsigned step, int force);
    std::string GetCurPrjName();
    static void GetAllProjects(std::vector<std::string>& names);
    int IsDefaultProject(const std::string& name) const;
    static std::string GetProjectFullPathName(const std::string& name);
    static std::string GetDir();
    static bool IsValidProjectName(const std::string& name);

    // The cached colours of group 默认, in this order: 文本, 上涨, 下跌, 平盘,
    // 成交量, 品种代码, 品种名称, 成交金额.
    enum StandardColour { kText, kRise, kFall, kEqual, kVolume, kCode, kName, kAmount, kStandardCount };
    COLORREF GetStandardColor(StandardColour which) const { return m_standard[which]; }

protected:
    CFontColor();
    // The lookups of this instance.
    COLORREF GetColor(const std::string& group, const std::string& item, int);
    CFont* GetFont(const std::string& group, const std::string& item, int);
    // The screen's DPI over 96; the fonts already made keep their heights.
    void SetDPIRatio(float ratio) { m_dpiRatio = ratio; }

private:
    friend class CStyle;
    using FontPtr = std::unique_ptr<CFont>;

    void Release();
    void RefreshStandardColours();
    int SavePrjNameList(std::string& name);
    static void GetAllProjects(const std::string& listKey, std::vector<std::string>& names);
    void CalcDPIRatio();
    std::string StepSuffix() const;

    int m_step = 0;
    std::map<std::string, std::map<std::string, COLORREF>> m_colours;
    std::map<std::string, std::map<std::string, FontPtr>> m_fonts;
    float m_dpiRatio = 1.0f;
    std::vector<std::string> m_systemSchemes;
    CFont m_fallbackFont;
    COLORREF m_standard[kStandardCount] = {};
    int m_cellHeight = 14;
    int m_cellWidth = 0;
    // Fonts replaced by a reload or SetFont: callers may still hold them.
    std::vector<FontPtr> m_retired;
};
