/*
 * Registers fields of the character, motion and item records with the property system, so that
 * they can be edited by name. Most go through AttrRecordVar, which addresses a member inside an
 * embedded record by its offset. Two fields also carry callbacks that pass an edit on to a live
 * actor: the basic skeleton through AnimCallBackFun and the motion play time through
 * MotionCallBackFun. Both callbacks depend on a back pointer in the record, which
 * KBrowserPlayer::InitProperties sets for its own records.
 */
#include "world/KAttrRecords.h"

#include "actors/KSkeletalMeshActor.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "world/KBrowserPreview.h"

IMPLEMENT_KRUNTIME_CLASS(KNPCAttr, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KPCAttr, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KPCMotion, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KItemAttr, KObject, 0)

namespace {

constexpr const char16_t* kAttrMotionGroup = u"動作";
constexpr const char16_t* kAttrItemGroup = u"Basic Information";

// A member of an embedded record, named by its path.
void AttrRecordVar(const char16_t* className, const char16_t* path, const char16_t* label, int32_t type,
                   const char16_t* group, int32_t offset, KClassVarCallBack callBack = nullptr) {
    // The path is only a name, while the offset locates the value. Path, offset and type must
    // therefore all describe the same member, and a renamed or moved field has to be changed in
    // both arguments of its registration.
    CClassPropertiesRiri::Instance()->AddClassVar(className, path, label, type, group, offset, u"", 0, callBack);
}

}  // namespace

void KNPCAttr::class_PropertiesSetup() {}

// ---- KPCAttr -------------------------------------------------------------------------------------

void KPCAttr::class_PropertiesSetup() {
    K_GUARD_BEGIN
    AttrRecordVar(u"KPCAttr", u"m_oPCAttr.m_strModelName", u"Character Name", CLASSVAR_STRING, kAttrMotionGroup,
                  KCLASS_VAR_OFFSET(m_oPCAttr.m_strModelName));
    // The skeleton is bound to the outer m_strDefaultSkelAnim, not to the field of that name
    // inside m_oPCAttr; ChangePlayerAnim copies the edited value across. Both name and offset
    // pairs refer to this one member.
    CClassPropertiesRiri::Instance()->AddClassVarforUsing(
        u"KPCAttr", u"Basic Skeleton", CLASSVAR_SKELANIMREF, u"m_strDefaultSkelAnim",
        KCLASS_VAR_OFFSET(m_strDefaultSkelAnim), u"m_strDefaultSkelAnim", KCLASS_VAR_OFFSET(m_strDefaultSkelAnim),
        kAttrMotionGroup, 0, &KPCAttr::AnimCallBackFun);
    AttrRecordVar(u"KPCAttr", u"m_oPCAttr.m_unHairItemID", u"Hair", CLASSVAR_INT, kAttrMotionGroup,
                  KCLASS_VAR_OFFSET(m_oPCAttr.m_unHairItemID));
    AttrRecordVar(u"KPCAttr", u"m_oPCAttr.m_unFaceItemID", u"Face", CLASSVAR_INT, kAttrMotionGroup,
                  KCLASS_VAR_OFFSET(m_oPCAttr.m_unFaceItemID));
    AttrRecordVar(u"KPCAttr", u"m_oPCAttr.m_unUpperBodyItemID", u"Upper Body", CLASSVAR_INT, kAttrMotionGroup,
                  KCLASS_VAR_OFFSET(m_oPCAttr.m_unUpperBodyItemID));
    AttrRecordVar(u"KPCAttr", u"m_oPCAttr.m_unLowBodyItemID", u"Lower Body", CLASSVAR_INT, kAttrMotionGroup,
                  KCLASS_VAR_OFFSET(m_oPCAttr.m_unLowBodyItemID));
    AttrRecordVar(u"KPCAttr", u"m_oPCAttr.m_strIconName_Big", u"IconName(大)", CLASSVAR_STRING, kAttrMotionGroup,
                  KCLASS_VAR_OFFSET(m_oPCAttr.m_strIconName_Big));
    // The offset reaches through two levels of embedding, from the object into m_oPCAttr and on
    // into its m_oBoxData.
    AttrRecordVar(u"KPCAttr", u"m_oPCAttr.m_oBoxData.wHeight", u"Height", CLASSVAR_WORD, kAttrMotionGroup,
                  KCLASS_VAR_OFFSET(m_oPCAttr.m_oBoxData.wHeight));
    AttrRecordVar(u"KPCAttr", u"m_oPCAttr.m_oBoxData.wWidth", u"Body Width", CLASSVAR_WORD, kAttrMotionGroup,
                  KCLASS_VAR_OFFSET(m_oPCAttr.m_oBoxData.wWidth));
    K_GUARD_END(u"KPCAttr::class_PropertiesSetup")
}

// The cast is unchecked, so this may be registered only for KPCAttr properties; a null object
// stays null and is ignored.
void KPCAttr::AnimCallBackFun(KObject* object) {
    K_GUARD_BEGIN
    auto* attr = static_cast<KPCAttr*>(object);
    if (!attr) return;
    // A record without a preview player is only logged: the edited value stays in the record, but
    // no animation is changed.
    if (!attr->m_pBrowserPlayer) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory,
                                            u"KPCAttr::AnimCallBackFun: the record is held by no preview player\n");
        return;
    }
    attr->m_pBrowserPlayer->ChangePlayerAnim();
    K_GUARD_END(u"KPCAttr::AnimCallBackFun")
}

// ---- KPCMotion -----------------------------------------------------------------------------------

void KPCMotion::class_PropertiesSetup() {
    K_GUARD_BEGIN
    AttrRecordVar(u"KPCMotion", u"m_oMotionAttr.wSkillID", u"動作流水號", CLASSVAR_WORD, kAttrMotionGroup,
                  KCLASS_VAR_OFFSET(m_oMotionAttr.wSkillID));
    AttrRecordVar(u"KPCMotion", u"m_oMotionAttr.strMotionType", u"Motion File Category", CLASSVAR_STRING,
                  kAttrMotionGroup, KCLASS_VAR_OFFSET(m_oMotionAttr.strMotionType));
    AttrRecordVar(u"KPCMotion", u"m_oMotionAttr.strComment", u"Motion Comment", CLASSVAR_STRING, kAttrMotionGroup,
                  KCLASS_VAR_OFFSET(m_oMotionAttr.strComment));
    AttrRecordVar(u"KPCMotion", u"m_oMotionAttr.strMotionName", u"Art Motion Name", CLASSVAR_STRING,
                  kAttrMotionGroup, KCLASS_VAR_OFFSET(m_oMotionAttr.strMotionName));
    // In this class only the play time has a callback. An edited motion name is stored at once but
    // reaches the actor when MotionCallBackFun next runs, since that reads both fields. The lambda
    // drops the int result, which gives the callback the same void form as KPCAttr's.
    AttrRecordVar(u"KPCMotion", u"m_oMotionAttr.fMotionTrackTime", u"Motion Play Time", CLASSVAR_FLOAT,
                  kAttrMotionGroup, KCLASS_VAR_OFFSET(m_oMotionAttr.fMotionTrackTime),
                  [](KObject* o) { KPCMotion::MotionCallBackFun(o); });
    AttrRecordVar(u"KPCMotion", u"m_oMotionAttr.fBlendingTime", u"fBlendingTime", CLASSVAR_FLOAT, kAttrMotionGroup,
                  KCLASS_VAR_OFFSET(m_oMotionAttr.fBlendingTime));
    AttrRecordVar(u"KPCMotion", u"m_oMotionAttr.strMotionSound", u"Motion Sound", CLASSVAR_STRING, kAttrMotionGroup,
                  KCLASS_VAR_OFFSET(m_oMotionAttr.strMotionSound));
    K_GUARD_END(u"KPCMotion::class_PropertiesSetup")
}

// Returns -1 for a null object or a record without an actor, and otherwise whatever
// SetDefaultMotion returns. The cast is unchecked, so a non-null object has to be a KPCMotion.
int KPCMotion::MotionCallBackFun(KObject* object) {
    K_GUARD_BEGIN
    auto* motion = static_cast<KPCMotion*>(object);
    if (!motion) return -1;
    if (!motion->m_pActor) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory,
                                            u"KPCMotion::MotionCallBackFun: the record is held by no actor\n");
        return -1;
    }
    // Name and time are read from the record at the moment of the call, so edits made since the
    // last callback are applied together.
    return motion->m_pActor->SetDefaultMotion(motion->m_oMotionAttr.strMotionName,
                                              double(motion->m_oMotionAttr.fMotionTrackTime));
    K_GUARD_END(u"KPCMotion::MotionCallBackFun")
}

// ---- KItemAttr -----------------------------------------------------------------------------------

void KItemAttr::class_PropertiesSetup() {
    K_GUARD_BEGIN
    AttrRecordVar(u"KItemAttr", u"m_oItemAttr.unItemID", u"動作流水號", CLASSVAR_INT, kAttrItemGroup,
                  KCLASS_VAR_OFFSET(m_oItemAttr.unItemID));
    AttrRecordVar(u"KItemAttr", u"m_oItemAttr.strItemName", u"Item Name", CLASSVAR_STRING, kAttrItemGroup,
                  KCLASS_VAR_OFFSET(m_oItemAttr.strItemName));
    K_GUARD_END(u"KItemAttr::class_PropertiesSetup")
}

// Needs m_oItemAttr to be filled first, because the class is copied once and does not follow later
// edits. Going through uint16_t keeps the result between 0 and 65535: the bits 0xFFFF become
// 65535, not -1.
void KItemAttr::Init() { K_GUARD_BEGIN m_nItemClass = int32_t(uint16_t(m_oItemAttr.wClassify));  K_GUARD_END(u"KItemAttr::Init") }
