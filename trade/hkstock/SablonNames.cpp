#include "trade/hkstock/Sablon.h"

// The module's names live with its classes (the plug-in's static core), so
// the view and the templates reach them without the module entry.
namespace sablon {

const char* const CSablon::kModuleName = "Sablon.dll";
const char* const CSablon::kViewName = "证券账户";

} // namespace sablon
