#pragma once

namespace futures {

// Lets the order tickets' "条件" open the conditional-order editor: the
// tickets live in the library both builds share, the editor only in the
// futures plug-in, which installs this at start-up.
class COrderTermOpener {
public:
    static void Install();
};

} // namespace futures
