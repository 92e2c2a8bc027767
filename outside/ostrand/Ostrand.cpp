/*
 * Registers the module's three dialogs as views under their names and, on release, deletes the
 * dialogs still alive and the shared tip window.
 */
#include "outside/ostrand/Ostrand.h"

#include "engine/ViewFactory.h"
#include "outside/ostrand/CommDialog.h"
#include "outside/ostrand/OstrandTemplates.h"
#include "outside/ostrand/StyleDialog.h"
#include "outside/ostrand/TipsWnd.h"
#include "outside/ostrand/WatchEditDialog.h"

void COstrand::Initial()
{
    // Called for its effect: the first call registers the templates from which the views are
    // built.
    ostrand::ModuleHandle();
    // Modeless: a non-zero template id.
    CViewFactory::RegisterView(CCommDialog::kViewName, RUNTIME_CLASS(CCommDialog), ostrand::kCommTemplate);
    CViewFactory::RegisterView(CStyleDialog::kViewName, RUNTIME_CLASS(CStyleDialog), ostrand::kStyleTemplate);
    CViewFactory::RegisterView(CWatchEditDialog::kViewName, RUNTIME_CLASS(CWatchEditDialog),
                               ostrand::kWatchEditTemplate);
}

void COstrand::Release()
{
    COneDialog::ReleaseAll();
    CTipsWnd::ReleaseInstance();
}
