#pragma once

// The trade plug-ins' module calls, as the program makes them.
class CPluginModules {
public:
    static void SablonInitial();
    static void CorvexInitial();
    static void MirrelInitial();
    static void HalvaneInitial();
    static void HalvaneRelease();
    static void SablonRelease();
    static void MirrelRelease();
};
