/*
 * Keeps dialog templates in a process-wide registry, grouped by module, where a module's handle is
 * simply the address of its entry. Registering a name yields the handle that later stores and
 * lookups take, and lookups fall back to the main program's module. The same registry holds the
 * current resource module.
 */
#include "platform/qt/DialogTemplates.h"

#include <strings.h>

#include <map>
#include <memory>
#include <vector>

namespace {

struct Module {
    std::string name;
    std::map<UINT, CDialogTemplate> templates;
};

// Name the main program's module is registered under.
const char* const kMainModuleName = "Orvel";

struct Registry {
    // Held by pointer so that growth of the vector leaves the modules, and thus the handles given
    // out, at their addresses.
    std::vector<std::unique_ptr<Module>> modules;
    HINSTANCE resource = nullptr;
};

Registry& TheRegistry()
{
    // Built on first call, so static initialisers elsewhere can register before main() runs.
    static Registry registry;
    return registry;
}

HINSTANCE HandleOf(Module* module)
{
    return reinterpret_cast<HINSTANCE>(module);
}

Module* ModuleOf(HINSTANCE handle)
{
    // The handle is compared, not dereferenced, so a null or unknown one yields null.
    for (auto& module : TheRegistry().modules)
        if (HandleOf(module.get()) == handle)
            return module.get();
    return nullptr;
}

} // namespace

HINSTANCE CDialogTemplates::FindModule(const std::string& name)
{
    for (auto& module : TheRegistry().modules)
        if (strcasecmp(module->name.c_str(), name.c_str()) == 0)
            return HandleOf(module.get());
    return nullptr;
}

HINSTANCE CDialogTemplates::RegisterModule(const std::string& name)
{
    if (HINSTANCE found = FindModule(name))
        return found;
    auto module = std::make_unique<Module>();
    module->name = name;
    Module* raw = module.get();
    TheRegistry().modules.push_back(std::move(module));
    return HandleOf(raw);
}

std::string CDialogTemplates::ModuleName(HINSTANCE handle)
{
    Module* module = ModuleOf(handle);
    return module ? module->name : std::string();
}

HINSTANCE CDialogTemplates::MainModule()
{
    return RegisterModule(kMainModuleName);
}

void CDialogTemplates::Register(HINSTANCE handle, const CDialogTemplate& dialog)
{
    // An unknown handle drops the template silently.
    if (Module* module = ModuleOf(handle))
        module->templates[dialog.id] = dialog;
}

const CDialogTemplate* CDialogTemplates::Find(HINSTANCE handle, UINT id)
{
    // With a null or unknown handle only the main module is searched.
    for (Module* module : {ModuleOf(handle), ModuleOf(MainModule())}) {
        if (!module)
            continue;
        auto it = module->templates.find(id);
        if (it != module->templates.end())
            return &it->second;
    }
    return nullptr;
}

HINSTANCE AfxGetResourceHandle()
{
    Registry& registry = TheRegistry();
    // Setting a null handle therefore selects the main module again at the next read.
    if (!registry.resource)
        registry.resource = CDialogTemplates::MainModule();
    return registry.resource;
}

void AfxSetResourceHandle(HINSTANCE module)
{
    TheRegistry().resource = module;
}

HINSTANCE AfxGetInstanceHandle()
{
    return CDialogTemplates::MainModule();
}

HMODULE GetModuleHandle(const char* name)
{
    if (!name)
        return CDialogTemplates::MainModule();
    return CDialogTemplates::FindModule(name);
}
