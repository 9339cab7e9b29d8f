#include "actors/KActor.h"

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"

IMPLEMENT_KRUNTIME_CLASS(KActor, KObject, 0)

void KActor::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KActor");
    K_GUARD_END(u"KActor::class_PropertiesSetup")
}

void KActor::Tick(double) {}
void KActor::InitProperties() {}
void KActor::SetupProperties() {}
int KActor::LoadActorProperties(CKArchive*) { return 0; }
int KActor::SaveActorProperties(CKArchive*) { return 0; }
