#pragma once

#include "platform/qt/DialogEx.h"

#include <string>

// The modal about box: version, build stamp and brand line, and the
// disclaimer the program writes into the config folder.
class CAboutDlg : public CDialogEx {
public:
    static constexpr UINT IDD = 31182;
    static constexpr int IDC_BUILD = 307;
    static constexpr int IDC_DISCLAIMER = 308;
    // The most of the disclaimer file that is shown.
    static constexpr size_t MAX_DISCLAIMER = 10240;

    explicit CAboutDlg(CWnd* parent = nullptr);

    // Adds the box's template to the main program's templates.
    static void RegisterTemplate();
    // The three lines of control 307.
    static std::string BuildText();

    BOOL OnInitDialog() override;
};
