#pragma once

#include <cstddef>

// A default file compiled into Engine from the resources folder. The name is
// the file's path below that folder, in GBK, with '/' between folders.
struct EmbeddedResource {
    const char* name;
    const unsigned char* data;
    size_t size;
};

// The table of all embedded files, ended by an entry with a null name.
const EmbeddedResource* EmbeddedResourceTable();

// The embedded file of that name (compared without regard to case), or null.
const EmbeddedResource* FindEmbeddedResource(const char* name);

// A file as a module's resource: found by resource type ("FILE",
// "FONTCOLOR", "PNG", "ICON") and numeric id, as resources/resource-ids.txt lists.
struct EmbeddedResourceId {
    const char* module;
    const char* type;
    unsigned id;
    const EmbeddedResource* resource;
};

// All resource ids, ended by an entry with a null module.
const EmbeddedResourceId* EmbeddedResourceIdTable();

// The resources of one module; what a module handle stands for when
// resources are looked up.
struct EmbeddedModule {
    const char* name;
    const EmbeddedResourceId* ids; // ended by an entry with a null module
};

// The module of that name ("Engine", "Orvel") over the compiled-in ids.
const EmbeddedModule* FindEmbeddedModule(const char* name);

// The module's resource of that type (compared without regard to case) and
// id, or null.
const EmbeddedResource* FindEmbeddedResource(const EmbeddedModule* module, const char* type, unsigned id);
