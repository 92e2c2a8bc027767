#pragma once

namespace futures {

struct TFlavour;

// The dialog templates of the query page and of its funds and settlement
// statement windows, registered in the flavour's resource module. The trade
// view registers them after its own, so the page's template is this one.
class CQueryTemplates {
public:
    static void Register(const TFlavour& flavour);
};

} // namespace futures
