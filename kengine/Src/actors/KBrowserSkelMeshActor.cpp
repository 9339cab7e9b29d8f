/*
 * Drives a skeletal mesh actor whose animation, motions, attachments and bounding box are edited
 * through properties, and can draw its skeleton as lines. Property callbacks cast the edited
 * object and forward to a method that applies the new value. The motion list is run by a shared
 * cursor, m_nPlayListIndex: -1 means not started, Tick starts the first entry, and
 * PlayMotionEndingFun repeats or advances as motions end. Both go through PlayListEntry, which
 * looks the motion up in the current animation and starts it. Entries are KMotionName objects,
 * marked destroyed by Destroy and merely dropped by the destructor.
 */
#include "actors/KBrowserSkelMeshActor.h"

#include <cstdint>

#include "actors/KMeshActor.h"
#include "actors/KSkeletalAnimation.h"
#include "actors/KSkeletalMesh.h"
#include "actors/KSkeletalMeshSection.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "resources/KResourceProperity.h"
#include "core/LogManager.h"
#include "render/KRenderInterface.h"
#include "resources/ResourceManager.h"
#include "scene/KViewport.h"

IMPLEMENT_KRUNTIME_CLASS(KMotionName, KObject, 1)
IMPLEMENT_KRUNTIME_CLASS(KBrowserSkelMeshActor, KSkeletalMeshActor, 1)

namespace {

// An attachment slot with this name counts as empty, just like one with an empty string.
constexpr const char16_t* kBrowserEmptyResource = u"NONE.NONE";
constexpr const char16_t* kBrowserDefaultResource = u"A001.001";
// The one result of CheckResourceExisted that SetAllEquipAttachment takes as a hit; any other
// value means the resource is not used.
constexpr int kBrowserResourceExists = 100;

// Gives null for a null object or one of another class, and the callbacks then do nothing.
KBrowserSkelMeshActor* BrowserOf(KObject* object) { return dynamic_cast<KBrowserSkelMeshActor*>(object); }

}  // namespace

// ---- KMotionName --------------------------------------------------------------------------------

void KMotionName::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY(KMotionName, m_strMotionName, u"Motion name", CLASSVAR_STRING, u"Motion");
    // Counts passes before the list moves on: 3 plays the motion three times, while 1, 0 and
    // negative values all play it once.
    K_PROPERTY(KMotionName, m_nLoopCount, u"Loop count", CLASSVAR_INT, u"Motion");
    // When this is 1, PlayListEntry takes the playing time below as the duration; otherwise it
    // derives one from the motion's end frame and frame rate.
    K_PROPERTY(KMotionName, m_bAssignPlayTime, u"Assign playing time", CLASSVAR_BOOL, u"Motion");
    K_PROPERTY(KMotionName, m_fPlayTime, u"Playing time", CLASSVAR_FLOAT, u"Motion");
    K_PROPERTY(KMotionName, m_bBlending, u"Enable blending", CLASSVAR_BYTEBOOL, u"Motion");
    K_PROPERTY(KMotionName, m_fBlendTime, u"Blending time", CLASSVAR_FLOAT, u"Motion");
    K_GUARD_END(u"KMotionName::class_PropertiesSetup")
}

// ---- KBrowserSkelMeshActor: the property table ---------------------------------------------------

void KBrowserSkelMeshActor::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri* props = CClassPropertiesRiri::Instance();
    // The name is edited as text in m_strAnimResNameProp; ChangeAnim then passes it on to the
    // resource property that the rest of the class reads the animation from.
    props->AddClassVarforUsing(u"KBrowserSkelMeshActor", u"SkeletalAnimation", CLASSVAR_SKELANIMREF,
                               u"m_strAnimResNameProp", KCLASS_VAR_OFFSET(m_strAnimResNameProp),
                               u"m_strAnimResNameProp", KCLASS_VAR_OFFSET(m_strAnimResNameProp), u"Animation", 0,
                               &ChangeAnimCallBackFun);
    K_PROPERTY_CB(KBrowserSkelMeshActor, m_strDefaultMotionProp, u"DefaultMotion", CLASSVAR_STRING, u"DefaultMotion",
                  &DefaultMotionCallBackFun);
    K_PROPERTY_CB(KBrowserSkelMeshActor, m_strPlayMotionEditor, u"PlayMotion", CLASSVAR_STRING, u"PlayMotion",
                  &PlayMotionCallBackFun);
    K_PROPERTY_VECTOR(KBrowserSkelMeshActor, m_vecMotionNameList, u"KMotionName", u"動作列表", u"Motion List");
    K_PROPERTY_CB(KBrowserSkelMeshActor, m_bPlayMotionNameList, u"播放動作列表", CLASSVAR_BYTEBOOL, u"Play MotionList",
                  &SetPlayMotionListCallBackFun);
    K_PROPERTY(KBrowserSkelMeshActor, m_nAssignBoneIndex, u"指定骨架名稱", CLASSVAR_SELECTION, u"Assign BoneName");
    K_PROPERTY(KBrowserSkelMeshActor, m_bShowBones, u"顯示骨架", CLASSVAR_BYTEBOOL, u"Show Bones");
    K_PROPERTY(KBrowserSkelMeshActor, m_bShowBoneName, u"顯示指定骨架名稱", CLASSVAR_BYTEBOOL, u"Show Bones");
    // Labels and field names are matched by index with each other and with the slots, whose bones
    // SetupProperties assigns. Index 3, for example, is the back in the labels and "Link Back" in
    // the bone table.
    static const char16_t* const kLabels[kNamedAttachments] = {u"附著頭頂", u"附著眼睛", u"附著嘴巴", u"附著背後",
                                                               u"附著左腳", u"附著右腳", u"附著左手", u"附著右手"};
    static const char16_t* const kNames[kNamedAttachments] = {
        u"m_strEquipAttachmentName[0]", u"m_strEquipAttachmentName[1]", u"m_strEquipAttachmentName[2]",
        u"m_strEquipAttachmentName[3]", u"m_strEquipAttachmentName[4]", u"m_strEquipAttachmentName[5]",
        u"m_strEquipAttachmentName[6]", u"m_strEquipAttachmentName[7]"};
    // The eight entries share m_pAttachmentMesh as their object field but have a name string each.
    // An edit to one of them rebuilds all slots.
    for (int32_t i = 0; i < kNamedAttachments; ++i)
        props->AddClassVarforUsing(u"KBrowserSkelMeshActor", kLabels[i], CLASSVAR_ATTACHMENTREF, kNames[i],
                                   KCLASS_VAR_OFFSET(m_pAttachmentMesh), kNames[i],
                                   KCLASS_VAR_OFFSET(m_strEquipAttachmentName[i]), u"Attachment", 0,
                                   &SetAllEquipAttachmentCallBackFun);
    // The box fields share one callback, which recomputes the whole box and the scale from all
    // five values, whichever was edited.
    K_PROPERTY_CB(KBrowserSkelMeshActor, m_wBoundingBoxHeight, u"身高", CLASSVAR_WORD, u"Bounding Box",
                  &SetBoundingBoxCallBackFun);
    K_PROPERTY_CB(KBrowserSkelMeshActor, m_wBoundingBoxWidth, u"體寬", CLASSVAR_WORD, u"Bounding Box",
                  &SetBoundingBoxCallBackFun);
    K_PROPERTY_CB(KBrowserSkelMeshActor, m_wBoundingBoxDepth, u"厚度", CLASSVAR_WORD, u"Bounding Box",
                  &SetBoundingBoxCallBackFun);
    K_PROPERTY_CB(KBrowserSkelMeshActor, m_wBoundingBoxOffset, u"高度偏移", CLASSVAR_WORD, u"Bounding Box",
                  &SetBoundingBoxCallBackFun);
    K_PROPERTY_CB(KBrowserSkelMeshActor, m_fBoundingBoxScaleSize, u"放大倍數", CLASSVAR_FLOAT, u"Bounding Box",
                  &SetBoundingBoxCallBackFun);
    K_GUARD_END(u"KBrowserSkelMeshActor::class_PropertiesSetup")
}

void KBrowserSkelMeshActor::ChangeAnimCallBackFun(KObject* object) {
    K_GUARD_BEGIN
    if (KBrowserSkelMeshActor* a = BrowserOf(object)) {
        // ChangeAnim only logs when the restore fails, so ClearMatchIndex runs in that case too.
        a->ChangeAnim();
        a->ClearMatchIndex();
    }
    K_GUARD_END(u"KBrowserSkelMeshActor::ChangeAnimCallBackFun")
}
void KBrowserSkelMeshActor::DefaultMotionCallBackFun(KObject* object) {
    K_GUARD_BEGIN
    if (KBrowserSkelMeshActor* a = BrowserOf(object)) a->ChangeDefaultMotion();
    K_GUARD_END(u"KBrowserSkelMeshActor::DefaultMotionCallBackFun")
}
void KBrowserSkelMeshActor::PlayMotionCallBackFun(KObject* object) {
    K_GUARD_BEGIN
    if (KBrowserSkelMeshActor* a = BrowserOf(object)) a->ChangePlayMotion();
    K_GUARD_END(u"KBrowserSkelMeshActor::PlayMotionCallBackFun")
}
void KBrowserSkelMeshActor::SetPlayMotionListCallBackFun(KObject* object) {
    // Switching the list on or off lands here alike. With the cursor at -1, Tick begins again at
    // the first entry if the list is on; if it is off, PlayMotionEndingFun returns early and
    // nothing further is started.
    K_GUARD_BEGIN
    if (KBrowserSkelMeshActor* a = BrowserOf(object)) a->ResetPlayMotionList();
    K_GUARD_END(u"KBrowserSkelMeshActor::SetPlayMotionListCallBackFun")
}
void KBrowserSkelMeshActor::SetAllEquipAttachmentCallBackFun(KObject* object) {
    K_GUARD_BEGIN
    if (KBrowserSkelMeshActor* a = BrowserOf(object)) a->SetAllEquipAttachment();
    K_GUARD_END(u"KBrowserSkelMeshActor::SetAllEquipAttachmentCallBackFun")
}
void KBrowserSkelMeshActor::SetBoundingBoxCallBackFun(KObject* object) {
    K_GUARD_BEGIN
    if (KBrowserSkelMeshActor* a = BrowserOf(object)) a->SetTestBoundingBox();
    K_GUARD_END(u"KBrowserSkelMeshActor::SetBoundingBoxCallBackFun")
}

// ---- life ----------------------------------------------------------------------------------------

KBrowserSkelMeshActor::~KBrowserSkelMeshActor() noexcept(false) {
    // The entries belong to the object registry, which may have freed them
    // already (Destroy marked them): only the references go.
    m_vecMotionNameList.Resize(0);
}

void KBrowserSkelMeshActor::Destroy() {
    K_GUARD_BEGIN
    KSkeletalMeshActor::Destroy();
    // Entries that are null or already destroyed are skipped. Emptying the list afterwards means a
    // second call finds no entries to destroy.
    for (KMotionName* entry : m_vecMotionNameList)
        if (entry && !entry->IsDestroyed()) entry->Destroy();
    m_vecMotionNameList.Resize(0);
    K_GUARD_END(u"KBrowserSkelMeshActor::Destroy")
}

void KBrowserSkelMeshActor::InitProperties() {
    K_GUARD_BEGIN
    KSkeletalMeshActor::InitProperties();
    K_GUARD_END(u"KBrowserSkelMeshActor::InitProperties")
}

void KBrowserSkelMeshActor::SetupProperties() {
    K_GUARD_BEGIN
    KSkeletalMeshActor::SetupProperties();
    for (KBasicString& name : m_strEquipAttachmentName) name = kBrowserEmptyResource;
    // One bone per attachment slot, in slot order. If kAttachSlots grows, a bone must be added
    // here, since array elements without an initialiser are null pointers.
    static const char16_t* const kBones[kAttachSlots] = {u"Link Head",   u"Link Head",   u"Link Head",
                                                         u"Link Back",   u"Link L Foot", u"Link R Foot",
                                                         u"Link L Hand", u"Link R Hand", u"Link Head",
                                                         u"Link Head",   u"Bip01"};
    for (int32_t i = 0; i < kAttachSlots; ++i) m_astrAttachBoneName[i] = kBones[i];
    m_strAnimResNameProp = kBrowserDefaultResource;
    if (m_pAnimResName) m_pAnimResName->SetFullPkgName(kBrowserDefaultResource);
    // Builds one section with one material, both set to the default resource. Render takes its
    // skeleton from the first section, so without this one there would be no lines to draw until
    // another is added.
    if (auto* section = static_cast<KSkeletalMeshSection*>(KObject::CreateObject(KRUNTIME_CLASS(KSkeletalMeshSection)))) {
        if (section->m_pSkelMeshProp) section->m_pSkelMeshProp->SetFullPkgName(kBrowserDefaultResource);
        section->m_strSkelMeshResname = kBrowserDefaultResource;
        m_vecpMeshSection.PushBack(section);
        if (auto* material =
                static_cast<KSkelMaterialProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KSkelMaterialProperity)))) {
            material->SetFullPkgName(kBrowserDefaultResource);
            section->m_vecpSectionMaterialProp.PushBack(material);
        }
    }
    // The first three values are width, height and depth in the units SetTestBoundingBox produces:
    // 4.5, 9.5 and 4.5 correspond to property values of 90, 190 and 90 divided by 20.
    SetupCollectionData(4.5f, 9.5f, 4.5f, 0.0f, 0.0f, 0.0f);
    K_GUARD_END(u"KBrowserSkelMeshActor::SetupProperties")
}

// ---- the operations behind the properties --------------------------------------------------------

void KBrowserSkelMeshActor::ChangeAnim() {
    K_GUARD_BEGIN
    if (!m_pAnimResName) return;
    // The order matters: the new name must be in the resource property before the fetch, and the
    // restored flag, which stood for the previous animation, is cleared before RestoreAnimation
    // runs.
    m_pAnimResName->SetFullPkgName(m_strAnimResNameProp);
    m_pAnimResName->DirectGetResource();
    m_bAnimationRestored = 0;
    // A mismatch is reported and no more: the new animation name stays set.
    if (RestoreAnimation() == -1)
        CLogManager::Instance()->LogMessage(LOG_NOTICE, kLogCategory,
                                            u"WARNING!! Skeletal Mesh and Skeleton won't match !!!\n");
    K_GUARD_END(u"KBrowserSkelMeshActor::ChangeAnim")
}

void KBrowserSkelMeshActor::ChangeDefaultMotion() {
    K_GUARD_BEGIN
    SetDefaultMotion(m_strDefaultMotionProp, 0.0);
    K_GUARD_END(u"KBrowserSkelMeshActor::ChangeDefaultMotion")
}

void KBrowserSkelMeshActor::ChangePlayMotion() {
    K_GUARD_BEGIN
    KSkeletalAnimation* anim = m_pAnimResName ? m_pAnimResName->GetResource() : nullptr;
    const int32_t index = anim ? anim->GetMotionFramesIndex(m_strPlayMotionEditor) : -1;
    // Without an animation the index is -1, so the first test returns before anim is dereferenced.
    // An unknown motion name leaves the current motion alone.
    if (index < 0 || index >= anim->m_vecpMotionFrames.Count() || !anim->m_vecpMotionFrames[index]) return;
    const KMotionFrames* motion = anim->m_vecpMotionFrames[index];
    // End frame over frame rate gives seconds: 90 frames at 30 per second is 3.0. A rate of 0 or
    // less gives a duration of 0 instead of a division by zero.
    const double duration = motion->m_fFrameRate > 0.0f ? double(motion->m_wEndFrame) / motion->m_fFrameRate : 0.0;
    SetPlayMotion(m_strPlayMotionEditor, duration, 0, 0.1f);
    K_GUARD_END(u"KBrowserSkelMeshActor::ChangePlayMotion")
}

void KBrowserSkelMeshActor::ResetPlayMotionList() {
    K_GUARD_BEGIN
    m_nPlayListIndex = -1;
    K_GUARD_END(u"KBrowserSkelMeshActor::ResetPlayMotionList")
}

void KBrowserSkelMeshActor::SetTestBoundingBox() {
    K_GUARD_BEGIN
    const float height = float(m_wBoundingBoxHeight) / 20.0f;
    // With height 180, width 90 and offset 10, the height becomes 9 and the width 4.5, and the
    // last argument is 1 + 9 = 10. The offset is divided by 10, not 20, and the scaled height is
    // added to it.
    SetupCollectionData(float(m_wBoundingBoxWidth) / 20.0f, height, float(m_wBoundingBoxDepth) / 20.0f, 0.0f, 0.0f,
                        float(m_wBoundingBoxOffset) / 10.0f + height);
    const float s = m_fBoundingBoxScaleSize;
    SetScale(KVector3{s, s, s});
    K_GUARD_END(u"KBrowserSkelMeshActor::SetTestBoundingBox")
}

void KBrowserSkelMeshActor::SetAllEquipAttachment() {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < kAttachSlots; ++i) {
        m_pAttachmentMesh = nullptr;
        // The slot's old mesh goes before the new name is looked at, so clearing a name removes
        // the attachment. The pointer is then nulled because the skips below leave the slot
        // without a new one.
        if (m_apAttachment[i] && !m_apAttachment[i]->IsDestroyed()) m_apAttachment[i]->Destroy();
        m_apAttachment[i] = nullptr;
        const KBasicString& name = m_strEquipAttachmentName[i];
        if (name.IsEmpty() || name == kBrowserEmptyResource) continue;
        KBasicString package, object;
        SplitStringAtToken(package, object, name, u".");
        CResourceManager* manager = CResourceManager::Instance();
        KMeshActor* mesh = nullptr;
        // Static meshes are asked for first, so a name that exists as both kinds becomes a static
        // mesh actor.
        if (manager->CheckResourceExisted(package, object, eResKind_StaticMesh) == kBrowserResourceExists) {
            mesh = static_cast<KMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KStaticMeshActor)));
        } else if (manager->CheckResourceExisted(package, object, eResKind_AnimMesh) == kBrowserResourceExists) {
            mesh = static_cast<KMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KAnimMeshActor)));
        }
        // A name found as neither kind leaves this slot empty, and the loop still handles the
        // remaining slots.
        if (!mesh) continue;
        // Setup and init come before the mesh name is assigned, so defaults written by them cannot
        // replace it.
        mesh->SetupProperties();
        mesh->InitProperties();
        mesh->m_strMeshResProp = name;
        mesh->SetMeshData(name, 0);
        if (auto* animated = dynamic_cast<KAnimMeshActor*>(mesh)) SetUpAnimatedAttachment(animated);
        // The mesh is stored before ClearAttachmentShowFlag, which is given the slot number and
        // not the mesh.
        m_apAttachment[i] = mesh;
        // Drawn by its wearer, not by the scene map on its own.
        ClearAttachmentShowFlag(i);
        mesh->m_bLighting = 0;
    }
    K_GUARD_END(u"KBrowserSkelMeshActor::SetAllEquipAttachment")
}

// ---- the motion list ------------------------------------------------------------------------------

void KBrowserSkelMeshActor::PlayListEntry() {
    K_GUARD_BEGIN
    KSkeletalAnimation* anim = m_pAnimResName ? m_pAnimResName->GetResource() : nullptr;
    if (!anim) return;
    const int32_t count = m_vecMotionNameList.Count();
    if (count == 0) return;
    // Callers can arrive with the cursor one past the end, and the list may have shrunk since the
    // last call, so an out-of-range cursor restarts at the first entry.
    if (m_nPlayListIndex < 0 || m_nPlayListIndex >= count) m_nPlayListIndex = 0;
    KMotionName* entry = m_vecMotionNameList[m_nPlayListIndex];
    const int32_t index = entry ? anim->GetMotionFramesIndex(entry->m_strMotionName) : -1;
    if (index < 0 || index >= anim->m_vecpMotionFrames.Count() || !anim->m_vecpMotionFrames[index]) {
        // A null entry or a missing motion starts nothing and moves the cursor on by one. On the
        // last entry that leaves it equal to count, which the range checks here and in
        // PlayMotionEndingFun turn back to 0.
        ++m_nPlayListIndex;
        return;
    }
    const KMotionFrames* motion = anim->m_vecpMotionFrames[index];
    double duration = 0.0;
    if (entry->m_bAssignPlayTime == 1)
        duration = entry->m_fPlayTime;
    else if (motion->m_fFrameRate > 0.0f)
        duration = double(motion->m_wEndFrame) / motion->m_fFrameRate;
    // The entry's blend settings are copied to the actor before SetPlayMotion, so they are in
    // place when the motion is set and those of the previous entry do not linger.
    m_bMotionBlendingProperties = entry->m_bBlending;
    m_bBlending = entry->m_bBlending;
    m_fMotionBlendingTime = entry->m_fBlendTime;
    SetPlayMotion(entry->m_strMotionName, duration, 0, 0.1f);
    K_GUARD_END(u"KBrowserSkelMeshActor::PlayListEntry")
}

void KBrowserSkelMeshActor::Tick(double dt) {
    K_GUARD_BEGIN
    KSkeletalMeshActor::Tick(dt);
    // Only a cursor of -1 starts the list. It is set to 0 at once, so this branch runs once per
    // reset and later progress comes from PlayMotionEndingFun.
    if (m_bPlayMotionNameList && m_nPlayListIndex == -1 && m_vecMotionNameList.Count() > 0) {
        m_nPlayListIndex = 0;
        PlayListEntry();
    }
    K_GUARD_END(u"KBrowserSkelMeshActor::Tick")
}

void KBrowserSkelMeshActor::PlayMotionEndingFun(int32_t event, const KBasicString& motion) {
    K_GUARD_BEGIN
    (void)event;
    (void)motion;
    // A motion that ends while the list is not started, such as one chosen through PlayMotion,
    // must not set the list going.
    if (m_nPlayListIndex == -1) return;
    const int32_t count = m_vecMotionNameList.Count();
    if (count == 0) return;
    // The cursor may stand past the end (an entry whose motion was missing).
    if (m_nPlayListIndex >= count || m_nPlayListIndex < 0) m_nPlayListIndex = 0;
    KMotionName* entry = m_vecMotionNameList[m_nPlayListIndex];
    ++m_nPlayListLoop;
    // A count of 0 or less plays one pass.
    if (!entry || m_nPlayListLoop >= entry->m_nLoopCount) {
        m_nPlayListLoop = 0;
        ++m_nPlayListIndex;
    }
    // Passing the last entry wraps to the first, so the list repeats until it is reset.
    if (m_nPlayListIndex >= count) m_nPlayListIndex = 0;
    PlayListEntry();
    K_GUARD_END(u"KBrowserSkelMeshActor::PlayMotionEndingFun")
}

// ---- drawing --------------------------------------------------------------------------------------

int KBrowserSkelMeshActor::Render(KViewport* viewport, void* lights, int32_t pass) {
    K_GUARD_BEGIN
    (void)pass;
    KRenderInterface* r = g_KRenderInterface;
    KSkeletalAnimation* anim = m_pAnimResName ? m_pAnimResName->GetResource() : nullptr;
    if (m_bShowBoneName) {
        // This scope closes with the block, before the mesh or the skeleton is drawn, and the
        // skeleton path opens its own below.
        SWorldTransformScope world(viewport, m_matWorld);
        // The index comes from an editable property, so it is checked against the current
        // animation's bones before it is narrowed to 16 bits and used.
        if (anim && viewport && r && m_nAssignBoneIndex >= 0 && m_nAssignBoneIndex < anim->m_vecpBone.Count()) {
            const KVector3 at = GetBonePosition(uint16_t(m_nAssignBoneIndex));
            float screen[4] = {};
            viewport->WorldToScreen(nullptr, at, screen);
            const SAnimBone* bone = anim->m_vecpBone[m_nAssignBoneIndex];
            const KColor colour = ToRenderColor(0xF0F0F0FFu);
            if (bone) r->DrawText(int32_t(screen[0]), int32_t(screen[1]), bone->m_strName.c_str(), &colour, int32_t(2),
                                  int32_t(0), int32_t(14));
        }
    }
    // The skeleton replaces the mesh instead of overlaying it. The caller's pass is ignored, and
    // the base class is given kRenderModeAll in every case.
    if (!m_bShowBones) {
        KSkeletalMeshActor::Render(viewport, lights, kRenderModeAll);
        return 0;
    }
    SWorldTransformScope world(viewport, m_matWorld);
    KSkeletalMeshSection* first = m_vecpMeshSection.Count() > 0 ? m_vecpMeshSection[0] : nullptr;
    if (!anim || !first || !r) return 0;
    KSkeletalMesh* mesh = first->m_pSkelMeshProp ? first->m_pSkelMeshProp->GetResource() : nullptr;
    // Comes ahead of the GetBonePosition calls made for the lines, since this path does not go
    // through the base class's Render.
    if (mesh) GetCurrentBonesCoords(0);
    if (!mesh) return 0;
    const KColor colour = ToRenderColor(0x00FFFFFFu);
    const KVector<int32_t>& map = first->m_vecBoneMap;
    // Mesh bone i -> its animation bone; unmapped bones have no position.
    auto position = [&](int32_t i, KVector3& out) {
        // The upper limit protects the narrowing below: an animation index of 70000 would wrap to
        // 4464 and give the position of an unrelated bone.
        if (i < 0 || i >= map.Count() || map[i] < 0 || map[i] > 0xFFFF) return false;
        out = GetBonePosition(uint16_t(map[i]));
        return true;
    };
    for (int32_t i = 0; i < mesh->GetBoneCount(); ++i) {
        const SMeshBone* bone = mesh->m_vecpMeshBone[i];
        // A bone that names itself as parent would only give a line of zero length.
        if (!bone || bone->m_nParentIndex == i) continue;
        KVector3 from, to;
        // A parent outside the mesh (the root's -1) has no line either.
        if (!position(bone->m_nParentIndex, from) || !position(i, to)) continue;
        // Each line is its own two-point list from parent to child, so a bone skipped above leaves
        // a gap and does not join its neighbours.
        KVector<KVector3> points;
        points.PushBack(from);
        points.PushBack(to);
        r->Draw3DLine(&colour, points, 3);
    }
    return 0;
    K_GUARD_END(u"KBrowserSkelMeshActor::Render")
}
