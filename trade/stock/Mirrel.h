#pragma once

// Only the module class and the trade view leave the plug-in.
#define MIRREL_EXPORT __attribute__((visibility("default")))

namespace mirrel {

// The stock sub-account trade plug-in's module class.
class MIRREL_EXPORT CMirrel {
public:
    // Registers the stock sub-account trade view under its view name.
    static void Initial();
    static void Release();

    // The plug-in's resource module, where its dialog templates live.
    static constexpr const char* kModuleName = "Mirrel.dll";
    static constexpr const char* kViewName = "证券子账户";
};

} // namespace mirrel
