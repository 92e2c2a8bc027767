#pragma once

// Only the module class and the trade view leave the plug-in.
#define SABLON_EXPORT __attribute__((visibility("default")))

namespace sablon {

// The securities trade plug-in's module class.
class SABLON_EXPORT CSablon {
public:
    // Registers the securities trade view under its view name.
    static void Initial();
    static void Release();

    // The plug-in's resource module, where its dialog templates live.
    static const char* const kModuleName;
    static const char* const kViewName; // "证券账户"
};

} // namespace sablon
