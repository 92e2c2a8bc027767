/*
 * Builds the two ordered lists of calls that bring the program's modules up and take them down.
 * Building them runs no module code: an entry only pairs a module's name with a pointer to its
 * static function, for the holder of the returned object to call.
 */
#include "app/ModuleCalls.h"

#include "engine/Engine.h"
#include "outside/brennic/Brennic.h"
#include "outside/formula/Formula.h"
#include "outside/lumeth/Lumeth.h"
#include "outside/ostrand/Ostrand.h"
#include "outside/pelliq/Pelliq.h"
#include "trade/cfd/Corvex.h"
#include "trade/futures/Halvane.h"
#include "trade/hkstock/Sablon.h"
#include "trade/stock/Mirrel.h"

CModuleCalls CModuleCalls::Program()
{
    CModuleCalls calls;
    // The stop list below is not this one reversed: Formula comes before Ostrand in both, and so
    // does Sablon before Mirrel. A new module therefore needs its place chosen in each list.
    calls.start = {
        {"Engine", &CEngine::Initial},
        {"Formula", &CFormula::Initial},
        {"Ostrand", &COstrand::Initial},
        {"Brennic", &CBrennic::Initial},
        {"Lumeth", &CLumeth::Initial},
        {"Pelliq", &CPelliq::Initial},
        {"Sablon", &sablon::CSablon::Initial},
        {"Corvex", &corvex::CCorvex::Initial},
        {"Mirrel", &mirrel::CMirrel::Initial},
        {"Halvane", &halvane::CHalvane::Initial},
    };
    // The plug-ins go first and Engine last.
    calls.stop = {
        {"Halvane", &halvane::CHalvane::Release},
        {"Sablon", &sablon::CSablon::Release},
        {"Mirrel", &mirrel::CMirrel::Release},
        {"Pelliq", &CPelliq::Release},
        {"Lumeth", &CLumeth::Release},
        {"Brennic", &CBrennic::Release},
        {"Formula", &CFormula::Release},
        {"Ostrand", &COstrand::Release},
        {"Engine", &CEngine::Release},
    };
    return calls;
}
