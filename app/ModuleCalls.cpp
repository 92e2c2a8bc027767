#include "app/ModuleCalls.h"

#include "app/PluginModules.h"
#include "engine/Engine.h"
#include "outside/brennic/Brennic.h"
#include "outside/formula/Formula.h"
#include "outside/lumeth/Lumeth.h"
#include "outside/ostrand/Ostrand.h"
#include "outside/pelliq/Pelliq.h"

CModuleCalls CModuleCalls::Program()
{
    CModuleCalls calls;
    calls.start = {
        {"Engine", &CEngine::Initial},
        {"Formula", &CFormula::Initial},
        {"Ostrand", &COstrand::Initial},
        {"Brennic", &CBrennic::Initial},
        {"Lumeth", &CLumeth::Initial},
        {"Pelliq", &CPelliq::Initial},
        {"Sablon", &CPluginModules::SablonInitial},
        {"Corvex", &CPluginModules::CorvexInitial},
        {"Mirrel", &CPluginModules::MirrelInitial},
        {"Halvane", &CPluginModules::HalvaneInitial},
    };
    // The plug-ins go first and Engine last.
    calls.stop = {
        {"Halvane", &CPluginModules::HalvaneRelease},
        {"Sablon", &CPluginModules::SablonRelease},
        {"Mirrel", &CPluginModules::MirrelRelease},
        {"Pelliq", &CPelliq::Release},
        {"Lumeth", &CLumeth::Release},
        {"Brennic", &CBrennic::Release},
        {"Formula", &CFormula::Release},
        {"Ostrand", &COstrand::Release},
        {"Engine", &CEngine::Release},
    };
    return calls;
}
