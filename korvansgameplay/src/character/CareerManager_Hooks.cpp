// The career table's answers to the areas below it
// (base/CareerNameHooks.h), set when the program loads.
#include "base/CareerNameHooks.h"
#include "character/CareerManager.h"

namespace {

const bool g_bCareerNameHooksSet = (SCareerNameHooks::s_pfnCareerName =
                                        [](uint32_t career, KBasicString& name) {
                                            if (!CCareerManager::Exists()) return false;
                                            CCareerManager* careers = CCareerManager::Instance();
                                            if (!careers->GetCareer(career)) return false;
                                            name = careers->GetCareerName(career);
                                            return true;
                                        },
                                    true);

}  // namespace
