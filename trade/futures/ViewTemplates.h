#pragma once

#include "trade/futures/Flavour.h"

#include <string>

namespace futures {

// The dialog templates of the trade view and of its log, password and bank
// transfer pages (and plain ones for the pages still to come), registered
// in the flavour's resource module.
class CViewTemplates {
public:
    static void Register(const TFlavour& flavour);
    // Only the log and password pages, with a stock plug-in's ids, in its
    // module ("Mirrel.dll").
    static void RegisterPages(const std::string& module, const TFlavour::TLogPage& log,
                              const TFlavour::TPasswordPage& password);
};

} // namespace futures
