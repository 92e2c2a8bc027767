#pragma once

// The modules of the system as the program starts and stops them: Engine,
// the outside modules and the trade plug-ins, each a static Initial and
// Release. The order is fixed; the CFD plug-in is started but never
// released.

#include <functional>
#include <string>
#include <vector>

class CModuleCalls {
public:
    struct TCall {
        std::string module;
        std::function<void()> call;
    };

    // The program's own modules, in their orders.
    static CModuleCalls Program();

    std::vector<TCall> start;
    std::vector<TCall> stop;
};
