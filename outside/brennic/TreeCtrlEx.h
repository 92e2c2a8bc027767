#pragma once

#include "platform/qt/TreeCtrl.h"

// The trade views' menu tree. The views set its row height from the screen
// ratio (SetItemHeight: 40 pixels for a small screen, 20 otherwise).
class CTreeCtrlEx : public CTreeCtrl {
};
