#include "pets/KPetInfoPage.h"

IMPLEMENT_KRUNTIME_CLASS(KPetInfoPage, KPropertyPageBase, 0)

void KPetInfoPage::class_PropertiesSetup() {}
