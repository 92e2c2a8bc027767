#pragma once

#include "outside/brennic/ButtonEx.h"

// The list pages' and windows' action buttons ("撤单", "导出", ...): a
// coloured push button like CButtonEx.
class CMFCButtonEx : public CButtonEx {
};
