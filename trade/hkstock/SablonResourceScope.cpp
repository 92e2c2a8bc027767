#include "trade/hkstock/SablonResourceScope.h"

#include "platform/qt/DialogTemplates.h"
#include "trade/hkstock/Sablon.h"

namespace sablon {

CSablonResourceScope::CSablonResourceScope()
    : m_before(AfxGetResourceHandle())
{
    HINSTANCE wanted = CDialogTemplates::RegisterModule(CSablon::kModuleName);
    if (wanted != m_before)
        AfxSetResourceHandle(wanted);
}

CSablonResourceScope::~CSablonResourceScope()
{
    AfxSetResourceHandle(m_before);
}

} // namespace sablon
