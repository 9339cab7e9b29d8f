// The item merge window answers the NPC's item merge menu
// (base/ItemMergeWindowHooks.h), set when the program loads.
#include "base/ItemMergeWindowHooks.h"
#include "items/KOrvanItemMergeDlg.h"

namespace {

const bool g_bItemMergeWindowHooksSet = (SItemMergeWindowHooks::s_pfnSetMergeKind =
                                             [](KDialogBase* dialog, int32_t kind) {
                                                 if (auto* merge = dynamic_cast<KOrvanItemMergeDlgNew*>(dialog))
                                                     merge->SetMergeKind(kind);
                                             },
                                         true);

}  // namespace
