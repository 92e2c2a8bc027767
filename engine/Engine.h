#pragma once

// The Engine module as the main program starts and stops it. Initial() runs
// before any other module and brings up, in this order: the default settings
// files, the notice bus, the colour and font schemes, the market database,
// the quote connection with its 100 ms tick and the trade manager with its
// own. That order is also the order of the request processors in the
// registry: notice bus, quote server, trade manager. Release() takes it down
// again in reverse and saves the user's watch lists.
//
// Both belong to the user-interface thread, which must run the message loop:
// the two ticks are thread timers of that thread.
class CEngine {
public:
    CEngine() = delete;

    static void Initial();
    static void Release();
};
