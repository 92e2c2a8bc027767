#pragma once

// Only the module class and the trade view leave the plug-in.
#define CORVEX_EXPORT __attribute__((visibility("default")))

namespace corvex {

// The CFD trade plug-in's module class.
class CORVEX_EXPORT CCorvex {
public:
    // Registers the CFD trade view under its view name.
    static void Initial();
    static void Release();

    // The plug-in's resource module, where its dialog templates live.
    static const char* const kModuleName;
    static const char* const kViewName; // "CFD交易"
};

} // namespace corvex
