#include "app/PluginModules.h"

// The plug-ins' module classes are not built yet: their calls do nothing
// until they come.
void CPluginModules::SablonInitial() {}
void CPluginModules::CorvexInitial() {}
void CPluginModules::MirrelInitial() {}
void CPluginModules::HalvaneInitial() {}
void CPluginModules::HalvaneRelease() {}
void CPluginModules::SablonRelease() {}
void CPluginModules::MirrelRelease() {}
