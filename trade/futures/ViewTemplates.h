#pragma once

namespace futures {

struct TFlavour;

// The dialog templates of the trade view and of its log, password and bank
// transfer pages (and plain ones for the pages still to come), registered
// in the flavour's resource module.
class CViewTemplates {
public:
    static void Register(const TFlavour& flavour);
};

} // namespace futures
