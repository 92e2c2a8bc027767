/*
 * Holds the registered icons and gives out the addresses of their IconData as HICON handles.
 * Register decodes a picture and files it under module and id, LoadIcon looks it up, and IconOf
 * turns a handle back into data.
 */
#include "platform/qt/Icon.h"

#include "platform/qt/DialogTemplates.h"
#include "platform/qt/IconData.h"

#include <map>
#include <memory>
#include <set>
#include <utility>

namespace {

struct Registry {
    // Handles stay valid for the life of the process: a replaced icon keeps
    // its old data alive for windows that still show it.
    std::map<std::pair<HINSTANCE, UINT>, std::shared_ptr<qtbridge::IconData>> icons;
    // Addresses of current and retired icons alike, so IconOf still accepts a handle obtained
    // before a replacement.
    std::set<const qtbridge::IconData*> all;
    std::vector<std::shared_ptr<qtbridge::IconData>> retired;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

} // namespace

BOOL CIconResources::Register(HINSTANCE module, UINT id, const void* data, size_t size)
{
    if (!data || !size)
        return FALSE;
    auto icon = std::make_shared<qtbridge::IconData>();
    // Decoding comes before the registry is touched, so bad bytes leave an existing icon in place.
    if (!icon->image.loadFromData(static_cast<const uchar*>(data), int(size)))
        return FALSE;
    Registry& registry = TheRegistry();
    if (!module)
        module = CDialogTemplates::MainModule();
    auto& slot = registry.icons[{module, id}];
    // Without this second owner, the assignment below could free data that old handles point to.
    if (slot)
        registry.retired.push_back(slot);
    slot = icon;
    registry.all.insert(icon.get());
    return TRUE;
}

HICON LoadIcon(HINSTANCE instance, int id)
{
    Registry& registry = TheRegistry();
    const HINSTANCE main = CDialogTemplates::MainModule();
    // The module's own icon wins over the main program's.
    for (HINSTANCE module : {instance ? instance : main, main}) {
        auto it = registry.icons.find({module, UINT(id)});
        if (it != registry.icons.end())
            return reinterpret_cast<HICON>(it->second.get());
    }
    return nullptr;
}

namespace qtbridge {

const IconData* IconOf(HICON icon)
{
    const auto* data = reinterpret_cast<const IconData*>(icon);
    // The address is only compared with the known ones, so an unknown handle gives null without
    // being dereferenced.
    return data && TheRegistry().all.count(data) ? data : nullptr;
}

} // namespace qtbridge
