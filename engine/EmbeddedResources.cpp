/*
 * Finds compiled-in files by walking tables up to their null end entry, either by file name or by
 * module, type and id. Modules are mere names over one shared id table, and a failed search gives
 * null.
 */
#include "engine/EmbeddedResources.h"

#include <strings.h>

const EmbeddedResource* FindEmbeddedResource(const char* name)
{
    if (!name)
        return nullptr;
    for (const EmbeddedResource* entry = EmbeddedResourceTable(); entry->name; ++entry) {
        if (strcasecmp(entry->name, name) == 0)
            return entry;
    }
    return nullptr;
}

const EmbeddedModule* FindEmbeddedModule(const char* name)
{
    if (!name)
        return nullptr;
    // Built on first use: callers may run while the library is still loading.
    static const EmbeddedModule kModules[] = {
        {"Engine", EmbeddedResourceIdTable()},
        {"Orvel", EmbeddedResourceIdTable()},
    };
    for (const EmbeddedModule& module : kModules) {
        if (strcasecmp(module.name, name) == 0)
            return &module;
    }
    return nullptr;
}

const EmbeddedResource* FindEmbeddedResource(const EmbeddedModule* module, const char* type, unsigned id)
{
    if (!module || !module->ids || !type)
        return nullptr;
    for (const EmbeddedResourceId* entry = module->ids; entry->module; ++entry) {
        // Both modules point to the same table, so the module name must match too, or an id of the
        // other module could be returned.
        if (entry->id == id && strcasecmp(entry->module, module->name) == 0 && strcasecmp(entry->type, type) == 0)
            return entry->resource;
    }
    return nullptr;
}
