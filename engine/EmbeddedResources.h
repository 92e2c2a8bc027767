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
