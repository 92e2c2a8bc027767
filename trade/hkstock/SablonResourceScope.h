#pragma once

#include "trade/common/ResourceScope.h"

namespace sablon {

// The plug-in's module ("Sablon.dll") as the resource module for the life
// of the object.
class CSablonResourceScope : public tradecommon::CResourceScope {
public:
    CSablonResourceScope();
};

} // namespace sablon
