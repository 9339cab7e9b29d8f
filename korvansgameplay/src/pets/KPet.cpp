/*
 * Registers KPet as a runtime class based on KNPCBase.
 */
#include "pets/KPet.h"

IMPLEMENT_KRUNTIME_CLASS(KPet, KNPCBase, 0)

void KPet::class_PropertiesSetup() {}
