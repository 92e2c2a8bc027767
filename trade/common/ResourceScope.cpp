/*
 * Switches the resource handle on construction and restores the earlier one on destruction, so
 * nested scopes must end innermost first.
 */
#include "trade/common/ResourceScope.h"

namespace tradecommon {

CResourceScope::CResourceScope(const std::string& module)
    : CResourceScope(CDialogTemplates::RegisterModule(module))
{
}

CResourceScope::CResourceScope(HINSTANCE module)
    : m_before(AfxGetResourceHandle())
{
    if (module != m_before)
        AfxSetResourceHandle(module);
}

CResourceScope::~CResourceScope()
{
    AfxSetResourceHandle(m_before);
}

} // namespace tradecommon
