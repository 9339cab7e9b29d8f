// The item table answers the appearance windows (base/ItemModelHooks.h),
// set when the program loads.
#include "base/ItemModelHooks.h"
#include "items/ItemManager.h"

namespace {

// The constant exists for its initializer: the comma expression assigns the three hooks in turn
// and then yields true. The assignments run during static initialization, so no function has to be
// called to install them.
const bool g_bItemModelHooksSet =
    (SItemModelHooks::s_pfnItemRow =
         [](uint32_t itemId) {
             const SITEMATTR* row = nullptr;
             // Id 0, a missing item manager and a failed lookup all give null, so callers need a
             // single test.
             if (!itemId || !CItemManager::Exists() || CItemManager::Instance()->GetItemData(itemId, row) != 0)
                 return static_cast<const SITEMATTR*>(nullptr);
             return row;
         },
     SItemModelHooks::s_pfnModelName =
         [](const SITEMATTR* row, uint8_t build, const KBasicString& name, KBasicString& out) {
             CItemManager::GetItemResourceName_AutoRename(row, build, name, out);
         },
     SItemModelHooks::s_pfnMaterialName =
         [](const SITEMATTR* row, uint8_t build, const KBasicString& name, KBasicString& out) {
             CItemManager::GetItemResourceName_AutoRenameMaterial(row, build, name, out);
         },
     true);

}  // namespace
