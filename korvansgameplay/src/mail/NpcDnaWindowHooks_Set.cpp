// The NPC DNA window answers its view window (base/NpcDnaWindowHooks.h),
// set when the program loads.
#include "base/NpcDnaWindowHooks.h"
#include "mail/KOrvanNPCDNADlg.h"

namespace {

const bool g_bNpcDnaWindowHooksSet =
    (SNpcDnaWindowHooks::s_pfnFillDescription = &KOrvanNPCDNADlg::FillDescription,
     SNpcDnaWindowHooks::s_pfnHasDnaWindow = [] { return KOrvanNPCDNADlg::Find() != nullptr; },
     SNpcDnaWindowHooks::s_pfnReturnToDnaWindow =
         [](KPawnBase* npc, int32_t mode) {
             KOrvanNPCDNADlg* dna = KOrvanNPCDNADlg::Find();
             if (!dna) return;
             dna->SetNPCDescription(npc);
             if (mode >= 0) dna->UpdateNPCDNAShowUI(mode);
             dna->ShowWindow(eShow_Show, 0);
         },
     true);

}  // namespace
