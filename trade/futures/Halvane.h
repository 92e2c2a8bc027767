#pragma once

// Only the module class and the trade view leave the plug-in.
#define HALVANE_EXPORT __attribute__((visibility("default")))

namespace halvane {

// The futures trade plug-in's module class.
class HALVANE_EXPORT CHalvane {
public:
    // Registers the futures trade view under its view name.
    static void Initial();
    static void Release();

    // The plug-in's resource module, where its dialog templates live.
    static const char* const kModuleName;
    static const char* const kViewName; // "期货交易"
};

} // namespace halvane
