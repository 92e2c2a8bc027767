#include "app/StartWindow.h"
#include "engine/Engine.h"
#include "engine/QuoteComm.h"
#include "platform/qt/QtPlatform.h"

// Until the main frame's own start-up comes, the program brings Engine up,
// connects to the configured quote sites and shows what arrives.
int main(int argc, char** argv)
{
    CQtPlatform::Initialize(argc, argv);
    CQtPlatform::SetAppName("Orvel");

    CEngine::Initial();
    CQuoteComm::GetInstance()->Connect();

    // The window deletes itself when it goes, also when creating it fails.
    auto* window = new CStartWindow;
    int code = window->CreateWindowOnScreen() ? CQtPlatform::Run() : 1;

    CEngine::Release();
    return code;
}
