/*
 * Passes the plug-in's module name to the shared resource scope.
 */
#include "trade/hkstock/SablonResourceScope.h"

#include "trade/hkstock/Sablon.h"

namespace sablon {

CSablonResourceScope::CSablonResourceScope()
    : CResourceScope(CSablon::kModuleName)
{
}

} // namespace sablon
