#pragma once

#include "outside/brennic/ButtonEx.h"

// The futures tickets' large price buttons ("买入", "卖出"): a coloured push
// button whose caption the ticket sets to the price it would send.
class CNormalButton : public CButtonEx {
};
