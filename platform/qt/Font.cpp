/*
 * Fills a font object's LOGFONT and hands it back. CreateFont and CreatePointFont each build a
 * local record and end in CreateFontIndirect, which stores the copy and marks the object created.
 */
#include "platform/qt/Font.h"

#include "platform/qt/DC.h"

#include <cstdlib>

namespace {

// The logical resolution every font size is computed at.
constexpr int kLogicalDpi = 96;
// Tenths of a point per inch.
constexpr int kDecipointsPerInch = 720;

} // namespace

BOOL CFont::CreateFontIndirect(const LOGFONT* font)
{
    // A created font refuses a second creation and keeps its first description; DeleteObject has
    // to come first.
    if (m_hObject || !font)
        return FALSE;
    m_font = *font;
    // The caller's face array may be full to its last byte, so the copy is terminated here.
    m_font.lfFaceName[LF_FACESIZE - 1] = '\0';
    MarkCreated();
    return TRUE;
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight,
                       BYTE italic, BYTE underline, BYTE strikeOut, BYTE charSet,
                       BYTE outPrecision, BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily,
                       const char* face)
{
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strikeOut;
    lf.lfCharSet = charSet;
    lf.lfOutPrecision = outPrecision;
    lf.lfClipPrecision = clipPrecision;
    lf.lfQuality = quality;
    lf.lfPitchAndFamily = pitchAndFamily;
    lf.SetFaceName(face);
    return CreateFontIndirect(&lf);
}

// For 90 the sum is (8640 + 360) / 720 = 12, stored as -12 because a negative height means
// character height.
BOOL CFont::CreatePointFont(int pointSize, const char* face, CDC*)
{
    LOGFONT lf;
    // Rounded to the nearest pixel, as MulDiv does.
    lf.lfHeight = -std::abs((pointSize * kLogicalDpi + kDecipointsPerInch / 2) / kDecipointsPerInch);
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.SetFaceName(face);
    return CreateFontIndirect(&lf);
}

BOOL CFont::DeleteObject()
{
    // The GetLogFont that returns a reference does not test the handle, so the record is reset as
    // well.
    m_font = LOGFONT();
    return CGdiObject::DeleteObject();
}

int CFont::GetLogFont(LOGFONT* font) const
{
    if (!m_hObject || !font)
        return 0;
    *font = m_font;
    return int(sizeof(LOGFONT));
}
