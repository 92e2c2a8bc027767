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
