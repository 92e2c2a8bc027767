// The fuzz targets' Engine carries no default files.
#include "engine/EmbeddedResources.h"

namespace {
const EmbeddedResource kNoResources[] = {{nullptr, nullptr, 0}};
const EmbeddedResourceId kNoIds[] = {{nullptr, nullptr, 0, nullptr}};
} // namespace

const EmbeddedResource* EmbeddedResourceTable() { return kNoResources; }
const EmbeddedResourceId* EmbeddedResourceIdTable() { return kNoIds; }
