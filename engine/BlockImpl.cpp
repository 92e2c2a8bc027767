/*
 * Searches a block's subtree by exact name, recursing until the first match.
 */
#include "engine/BlockImpl.h"

CBlockImpl* CBlockImpl::Find(const std::string& name)
{
    if (m_name == name)
        return this;
    for (auto& child : m_children) {
        if (CBlockImpl* found = child->Find(name))
            return found;
    }
    return nullptr;
}
