// The punch-hole window answers the refresh step of the equipment's holes
// (CModifyManager::s_pfnUpdateEquipHole), set when the program loads.
#include "character/ModifyManager.h"
#include "items/KOrvanItemMountDlg.h"
#include "ui/KDialogBase.h"

namespace {

const bool g_bEquipHoleStepSet = (CModifyManager::s_pfnUpdateEquipHole =
                                      [](KDialogBase* dialog) {
                                          auto* punch = dynamic_cast<KOrvanItemPunchHoleVirClass*>(dialog);
                                          if (punch) punch->UpdateEquipHole();
                                          return punch != nullptr;
                                      },
                                  true);

}  // namespace
