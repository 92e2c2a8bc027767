#pragma once

#include "platform/core/Types.h"
#include "trade/futures/Flavour.h"

namespace futures {

// The toggle bar's one button, the same number in both builds.
constexpr UINT IDC_LINE_BUTTON = 12109;

// Indexes into TFlavour::TListWindows' id arrays.
enum EPositionControl { ePosList, ePosCloseAll, ePosClose, ePosReverse, ePosLock, ePosClose33, ePosClose50,
                        ePosExport, ePosControlCount };
enum EOrderControl { eOrdList, eOrdCancel, eOrdCancelAll, eOrdCancellable, eOrdExport, eOrdControlCount };
enum EDealControl { eDealList, eDealDetail, eDealByOrder, eDealByContract, eDealExport, eDealControlCount };

// The layouts of the toggle bar and the three list windows of the trade and
// list pages, in the flavour's resource module.
class CListTemplates {
public:
    // Registers them (again); returns the module.
    static HINSTANCE Register(const TFlavour& flavour);
};

} // namespace futures
