#include "team/KBattlefieldPage.h"

IMPLEMENT_KRUNTIME_CLASS(KBattlefieldPage, KPropertyPageBase, 0)

void KBattlefieldPage::class_PropertiesSetup() {}
