// The country war list answers the broadcast texts
// (base/CountryWarNameHooks.h), set when the program loads.
#include "base/CountryWarNameHooks.h"
#include "pvp/CountryWarManager.h"

namespace {

// Installs the lookup that turns a war's serial id into its name id, as a side effect of
// initialising a constant: the comma expression assigns the lambda first and then yields true.
const bool g_bCountryWarNameHooksSet = (SCountryWarNameHooks::s_pfnWarNameId =
                                            [](int32_t serialId, uint32_t& nameId) {
                                                if (!CCountryWarManager::Exists()) return false;
                                                const SCountryWarListData* war =
                                                    CCountryWarManager::Instance()->GetCountryWarListDataBySerialID(
                                                        serialId);
                                                // Both false returns leave nameId untouched, so a
                                                // caller must test the result before using it.
                                                if (!war) return false;
                                                nameId = war->m_dwNameID;
                                                return true;
                                            },
                                        true);

}  // namespace
