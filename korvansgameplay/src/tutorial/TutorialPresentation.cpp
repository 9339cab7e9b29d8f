// The tutorial's presentation: which windows a lesson shows, the pointing
// effects, the lesson and animated pictures, the title board and the keys a
// step leaves usable. Every operation works with what exists: a missing
// window, actor or resource is skipped.
#include <algorithm>

#include "actors/KActor.h"
#include "base/StringInfoManager.h"
#include "bridge/GameClientBridge.h"
#include "chat/KOrvanCenterInfoDlg.h"
#include "core/FrameTimer.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "input/InputManager.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "missions/MissionManager.h"
#include "particles/EmitterManager.h"
#include "particles/KEmitterActor.h"
#include "pawn/KNPCBase.h"
#include "pawn/KPlayerController.h"
#include "tutorial/KTutorialPlayer.h"
#include "render/KBoardTransition.h"
#include "render/KRenderInterface.h"
#include "render/TransitionManager.h"
#include "resources/KMaterial.h"
#include "resources/KTextureAnim.h"
#include "scene/KLevel.h"
#include "scene/KViewport.h"
#include "tutorial/KOrvanTutorialBackpackMainDlg.h"
#include "tutorial/KOrvanTutorialCenterInfoDlg.h"
#include "tutorial/KOrvanTutorialCharStateDlg.h"
#include "tutorial/KOrvanTutorialFunctionDlg.h"
#include "tutorial/KOrvanTutorialMapDlg.h"
#include "tutorial/KOrvanTutorialNPCTradeDlg.h"
#include "tutorial/KOrvanTutorialShortcutDlg.h"
#include "tutorial/TutorialManager.h"
#include "ui/KDialogBase.h"
#include "ui/KWindowManager.h"

namespace {

// What ShowAllDialog(0) hides from a list. The help window is not in it because its kind depends
// on the loaded region, and the lesson selection and step help are hidden by calls of their own.
constexpr uint16_t kShowHidden[] = {0x100, 0x101, 0x102, 0x104, 0x201, 0x202, 0x203, 0x20A, 0x20F, 0x307,
                                    0x308, 0x309, 0x30A, 0x30B, 0x406, 0x600, 0x700, 0x701, 0x702};
// Each of these kinds also stands in kShowHidden, so ShowAllDialog(0) takes back whatever
// ShowAllDialog(1) showed. A kind added here needs adding there too.
constexpr uint16_t kShowLessonStart[] = {0x203, 0x201, 0x102, 0x202, 0x701, 0x20F};
constexpr uint16_t kBackpackPages[] = {0x308, 0x309, 0x30A, 0x30B};
constexpr uint16_t kHelpDialog = 0x807, kHelpDialogEnglish = 0x825;
constexpr uint16_t kLessonSelect = 0x900, kStepHelp = 0x901;
constexpr uint16_t kCenterInfo = 0x801, kBackpack = 0x307;
constexpr uint16_t kLessonShownWindows[] = {0x901, 0x400, 0x406};  // step help, talk window, quest log

// The windows whose own functions the lessons switch, and the forms that
// drop the lessons' data (the tutorial forms of these windows answer).
constexpr uint16_t kFunctionWindows[] = {0x701, 0x202, 0x203, 0x102};
constexpr uint16_t kPresentationWindows[] = {0x307, 0x100, 0x20F, 0x503};

KWindowManager* Windows() { return KWindowManager::Exists() ? KWindowManager::Instance() : nullptr; }

// Null both when there is no window manager and when it has no window of this kind, so callers
// need one check.
KDialogBase* Dialog(uint16_t kind) {
    KWindowManager* windows = Windows();
    return windows ? windows->GetDialog(kind) : nullptr;
}

// A kind without a window is passed over, which lets the lists above be walked without checking
// what the client has created.
void Show(int32_t flags, uint16_t kind) {
    if (KWindowManager* windows = Windows())
        if (windows->GetDialog(kind)) windows->ShowDialog(flags, kind, 0);
}

// One row of the pointing effects: the emitter, the point, and the window
// the point is relative to (0: the screen; then the point's x and y count
// from the right or bottom edge when the flags say so).
struct SEffectRow {
    // Used as the resource name when the effect is spawned. Several rows may share one emitter and
    // differ in their point alone.
    const char16_t* emitter;
    float x, y;
    uint16_t window;
    uint8_t fromEdge;  // 1: x from the right edge, 2: y from the bottom edge
};

constexpr uint8_t kR = 1, kB = 2;
// The position in this table is the effect kind the lessons pass, so rows must not be reordered or
// inserted in the middle. Rows with a window leave the edge flags at 0, because
// TutorialEffectPlace applies the flags against the screen size before it adds the window's
// corner.
constexpr SEffectRow kEffects[CTutorialManager::kTutorialEffectKinds] = {
    {u"UIEM03.001", 45, 63, 0, 0},         {u"UIEM03.002", 151, 66, 0, 0},
    {u"UIEM03.003", 185, 90, 0, 0},        {u"UIEM03.003", 210, 90, 0, 0},
    {u"UIEM03.004", 245, 75, 0, 0},        {u"UIEM03.012", 45, 60, 0, kR},
    {u"UIEM03.012", 21, 86, 0, kR},        {u"UIEM03.012", 21, 169, 0, kR},
    {u"UIEM03.012", 44, 196, 0, kR},       {u"UIEM03.004", 355, 63, 0, kR | kB},
    {u"UIEM03.006", 313, 10, 0, kR | kB},  {u"UIEM03.006", 279, 10, 0, kR | kB},
    {u"UIEM03.006", 246, 10, 0, kR | kB},  {u"UIEM03.006", 212, 10, 0, kR | kB},
    {u"UIEM03.006", 180, 10, 0, kR | kB},  {u"UIEM03.006", 148, 10, 0, kR | kB},
    {u"UIEM03.034", 28, 10, 0, kR | kB},   {u"UIEM03.006", 116, 10, 0, kR | kB},
    {u"UIEM03.006", 83, 10, 0, kR | kB},   {u"UIEM03.012", 23, 11, 0, kB},
    {u"UIEM03.008", 54, 13, 0, kB},        {u"UIEM03.008", 133, 13, 0, kB},
    {u"UIEM03.030", 298.5f, 13, 0, kB},    {u"UIEM03.011", 312, 13, 0, kB},
    {u"UIEM03.011", 429, 13, 0, kB},       {u"UIEM03.011", 446, 13, 0, kB},
    {u"UIEM03.013", 5, 5, 0, 0},           {u"UIEM03.014", 5, 5, 0, 0},
    {u"UIEM03.015", 5, 63, 0, 0},          {u"UIEM03.015", 0, 0, 0, 0},
    {u"UIEM03.008", 701, 76, 0x104, 0},    {u"UIEM03.024", 88, 109, 0x701, 0},
    {u"UIEM03.025", 195, 123, 0x20F, 0},   {u"UIEM03.003", 220, 317, 0x307, 0},
    {u"UIEM03.003", 195, 317, 0x307, 0},   {u"UIEM03.011", 168, 303, 0x100, 0},
    {u"UIEM03.011", 188, 303, 0x100, 0},   {u"UIEM03.004", 80, 131, 0x104, 0},
    {u"UIEM03.004", 143, 322, 0x104, 0},   {u"UIEM03.015", 52, 200, 0x503, 0},
    {u"UIEM03.015", 52, 137, 0x307, 0},    {u"UIEM03.031", 89, 229, 0x100, 0},
    {u"UIEM03.031", 89, 248, 0x100, 0},    {u"UIEM03.031", 89, 267, 0x100, 0},
    {u"UIEM03.031", 89, 286, 0x100, 0},    {u"UIEM03.031", 89, 305, 0x100, 0},
    {u"UIEM03.032", 121, 340, 0x100, 0},   {u"UIEM03.011", 104, 122, 0x104, 0},
    {u"UIEM03.011", 104, 138, 0x104, 0},   {u"UIEM03.033", 326, 462, 0x104, 0},
    {u"UIEM03.033", 435, 462, 0x104, 0},
};

// Both sizes stay 0 without a window manager, so a caller never reads an unset value.
void ScreenSize(float& width, float& height) {
    width = height = 0.0f;
    if (KWindowManager* windows = Windows()) {
        width = float(windows->m_nScreenWidth);
        height = float(windows->m_nScreenHeight);
    }
}

// Still an object to act on: in the live table (a level that went took its
// effects and objects with it, and the registry may have freed them) and
// not destroyed.
bool Alive(const KObject* object) { return object && KObject::IsObjectFiled(object) && !object->IsDestroyed(); }

}  // namespace

// ---- window sets -------------------------------------------------------------------------------

void CTutorialManager::ShowAllDialog(int32_t show) {
    K_GUARD_BEGIN
    if (show) {
        // Showing does not hide anything first: other windows that are open stay open.
        for (uint16_t kind : kShowLessonStart) Show(eShow_Show, kind);
        return;
    }
    for (uint16_t kind : kShowHidden) Show(eShow_Hide, kind);
    Show(eShow_Hide, KSystemConfig::IsEnglishRegionLoaded() ? kHelpDialogEnglish : kHelpDialog);
    Show(eShow_Hide, kLessonSelect);
    Show(eShow_Hide, kStepHelp);
    K_GUARD_END(u"CTutorialManager::ShowAllDialog")
}

void CTutorialManager::HideAllDialog() {
    K_GUARD_BEGIN
    KWindowManager* windows = Windows();
    if (!windows) return;
    // The general hide runs first, and the steps after it deal with what needs separate handling:
    // the centre text, the backpack with its pages, and the windows that the lessons open
    // themselves.
    windows->HideAllExclusiveDialog(0);
    // The kept text's colour back to white, then the kept message goes.
    if (auto* centre = windows->FindDialog<KOrvanTutorialCenterInfoDlg>(kCenterInfo))
        centre->SetKeepInfoColor(KOrvanTutorialCenterInfoDlg::kWhite);
    // The colour above needs the tutorial form of the window, while the text is cleared through
    // the ordinary class. The empty string is what removes the kept message.
    if (auto* centre = windows->FindDialog<KOrvanCenterInfoDlg>(kCenterInfo)) centre->ShowCenterKeepInfo(KBasicString());
    if (auto* backpack = windows->FindDialog<KOrvanBackpackMainDlg>(kBackpack)) backpack->ReceiveAllAlonePage();
    Show(eShow_Hide, kBackpack);
    for (uint16_t kind : kBackpackPages) Show(eShow_Hide, kind);
    // The windows a lesson's rows show themselves (the step help, the talk
    // window, the quest log) are no exclusive dialogs of the tutorial's
    // layout, so the exclusive hide leaves them: a lesson that ends on a
    // confirmed text or an open page must not leave them over the list.
    for (uint16_t kind : kLessonShownWindows) Show(eShow_Hide, kind);
    K_GUARD_END(u"CTutorialManager::HideAllDialog")
}

void CTutorialManager::EnalbedAllDialogFunction(int32_t enable) {
    K_GUARD_BEGIN
    // The tutorial forms of these windows take the flag themselves; a
    // window of the ordinary class has no such switch.
    for (uint16_t kind : kFunctionWindows) {
        // A missing window gives null here, both casts then fail and the last branch tests the
        // pointer, so nothing is called for it. The casts come first because these two forms are
        // switched directly, and the remaining kinds go through EnableTutorialFormFunction.
        KDialogBase* dialog = Dialog(kind);
        if (auto* bar = dynamic_cast<KOrvanTutorialFunctionDlg*>(dialog))
            bar->EnalbedDialogFunction(enable);
        else if (auto* map = dynamic_cast<KOrvanTutorialMapDlg*>(dialog))
            map->EnalbedDialogFunction(enable);
        else if (dialog)
            EnableTutorialFormFunction(kind, enable);  // false for a window of the game's own class: nothing to switch
    }
    K_GUARD_END(u"CTutorialManager::EnalbedAllDialogFunction")
}

void CTutorialManager::HideAllPresentationData() {
    K_GUARD_BEGIN
    for (uint16_t kind : kPresentationWindows) {
        // The kind alone does not tell which class the window has, so the form is found by
        // casting. A null dialog fails each cast and falls through.
        KDialogBase* dialog = Dialog(kind);
        if (auto* backpack = dynamic_cast<KOrvanTutorialBackpackMainDlg*>(dialog))
            backpack->ClearTutorialData();
        else if (auto* shortcut = dynamic_cast<KOrvanTutorialShortcutDlg*>(dialog))
            shortcut->ClearTutorialData();
        else if (auto* character = dynamic_cast<KOrvanTutorialCharStateDlg*>(dialog))
            character->ClearTutorialData();
        else if (auto* shop = dynamic_cast<KOrvanTutorialNPCTradeDlg*>(dialog))
            shop->ClearTutorialData();
        // A window of the game's own class holds no lesson data.
    }
    K_GUARD_END(u"CTutorialManager::HideAllPresentationData")
}

void CTutorialManager::InitAllPresentation() {
    K_GUARD_BEGIN
    InitAllActor();
    // Must follow InitAllActor: HideAllEmitter resets the quest status through the offline quest
    // NPC, and on the first run he exists only after the actors were made.
    HideAllEmitter();
    HideAllPresentationData();
    EnalbedAllDialogFunction(0);
    K_GUARD_END(u"CTutorialManager::InitAllPresentation")
}

// Takes a lesson's presentation down but leaves the offline actors in being, so the next
// InitAllPresentation finds them in their slots and puts them back on their places instead of
// making new ones.
void CTutorialManager::ClearAllPresentation() {
    K_GUARD_BEGIN
    HideAllEmitter();
    HideAllPresentationData();
    HideAllDialog();
    // Releases the lock that PreDisplayProcess may have set, so that leaving in the middle of a
    // display does not keep the keyboard locked.
    if (CInputManager::Exists()) CInputManager::Instance()->SetKeyboardLock(0);
    if (m_pPlayer)
        if (auto* controller = dynamic_cast<KMainPlayerController*>(m_pPlayer->GetController()))
            controller->ClearPressKeyBoard();
    K_GUARD_END(u"CTutorialManager::ClearAllPresentation")
}

// Ends everything a step has put into the world or on the screen: the temporary quest status, the
// lesson objects and the pointing effects.
void CTutorialManager::HideAllEmitter() {
    K_GUARD_BEGIN
    if (KNPCBase* quest = GetOfflineActor(eOffline_Quest))
        if (CMissionManager::Exists()) CMissionManager::Instance()->TempQuestStatus(quest->m_nNPCID, 0);
    // Iterates by reference so that the array slot itself becomes null. An object that is no
    // longer alive is just forgotten, since calling into it could touch freed memory. One that
    // still belongs to a level is destroyed through that level, and one without a level destroys
    // itself.
    for (KActor*& actor : m_arrpLessonObject) {
        if (!actor) continue;
        if (Alive(actor)) {
            if (actor->m_pLevel)
                actor->m_pLevel->DestroyKActor(actor);
            else
                actor->Destroy();
        }
        actor = nullptr;
    }
    ClearTutorialEffect();
    K_GUARD_END(u"CTutorialManager::HideAllEmitter")
}

// ---- pointing effects --------------------------------------------------------------------------

bool CTutorialManager::TutorialEffectPlace(uint32_t kind, float width, float height, SEffectPlace& out) {
    // Turns a table row into a screen point. The output may already be partly written when the
    // result is false, as with a row whose window is missing, so it counts only on true.
    K_GUARD_BEGIN
    if (kind >= kTutorialEffectKinds) return false;
    const SEffectRow& row = kEffects[kind];
    out.emitter = row.emitter;
    // On a 1024 by 768 screen, kind 9 with the point (355, 63) and both edge flags lands at x =
    // 1024 - 355 = 669 and y = 768 - 63 = 705. Kind 5 has the right edge flag alone: x = 1024 - 45
    // = 979, y = 60.
    out.x = (row.fromEdge & kR) ? width - row.x : row.x;
    out.y = (row.fromEdge & kB) ? height - row.y : row.y;
    if (row.window == 0) return true;
    KDialogBase* window = Dialog(row.window);
    if (!window) return false;
    // The window's corner is read at this moment. With window 0x701 at (100, 50), kind 31 and its
    // point (88, 109) give (188, 159). A window moved later does not change a point already
    // computed.
    out.x += float(window->m_nX);
    out.y += float(window->m_nY);
    return true;
    K_GUARD_END(u"CTutorialManager::TutorialEffectPlace")
}

// Shows an effect at a given place. The effect and its point are appended to two vectors together,
// so one index serves both. With clearFirst 0 the effects pile up in call order: three such calls
// on empty vectors get the indices 0, 1 and 2, and callers such as OnPlayerSetShortcut rely on
// that order when they remove one.
void CTutorialManager::ShowTutorialEffect(uint32_t kind, float left, float right, float top, float bottom,
                                          int32_t clearFirst) {
    K_GUARD_BEGIN
    if (clearFirst) ClearTutorialEffect();
    // Checked after the clearing, so an unknown kind with clearFirst set still removes the effects
    // shown before.
    if (kind >= kTutorialEffectKinds) return;
    KEmitterActor* effect = nullptr;
    if (CEmitterManager::Exists())
        effect = CEmitterManager::Instance()->SpawnPostUIEmitterActor(KBasicString(kEffects[kind].emitter), 0, 2, left,
                                                                      right, top, bottom, false, false);
    // Kept also when the emitter could not be made: the lessons remove
    // effects by their index.
    m_vecpEffect.push_back(effect);
    // The placement's left and top offsets are the point (left and top
    // alignment).
    m_vecEffectPoint.emplace_back(left, top);
    K_GUARD_END(u"CTutorialManager::ShowTutorialEffect")
}

// Shows a kind at its own place from the table. Since it clears first, the new effect has index 0
// and is the only one left.
void CTutorialManager::ShowTutorialEffect(uint32_t kind) {
    K_GUARD_BEGIN
    float width = 0.0f, height = 0.0f;
    ScreenSize(width, height);
    SEffectPlace place;
    // If the place cannot be found, for example because the window is missing, this returns before
    // any clearing and the earlier effects stay.
    if (!TutorialEffectPlace(kind, width, height, place)) return;
    ShowTutorialEffect(kind, place.x, 0.0f, place.y, 0.0f, 1);
    // This kind shows itself twice at one point; the clearing leaves one.
    if (kind == 22) ShowTutorialEffect(kind, place.x, 0.0f, place.y, 0.0f, 1);
    K_GUARD_END(u"CTutorialManager::ShowTutorialEffect")
}

// Empties both vectors together, so the next effect shown starts again at index 0. Effects that
// died with their level are dropped without a call into them.
void CTutorialManager::ClearTutorialEffect() {
    K_GUARD_BEGIN
    for (KEmitterActor*& effect : m_vecpEffect) {
        if (Alive(effect)) effect->Destroy();
        effect = nullptr;
    }
    m_vecpEffect.clear();
    m_vecEffectPoint.clear();
    K_GUARD_END(u"CTutorialManager::ClearTutorialEffect")
}

void CTutorialManager::ClearTutorialEffectByIndex(int32_t index) {
    K_GUARD_BEGIN
    if (index < 0 || index >= int32_t(m_vecpEffect.size())) return;
    // The slot is set to null rather than erased, because erasing would shift the later effects:
    // after index 0 is cleared, the effects at 1 and 2 are still found at 1 and 2. The recorded
    // point stays as well.
    KEmitterActor*& effect = m_vecpEffect[size_t(index)];
    if (Alive(effect)) effect->Destroy();
    effect = nullptr;
    K_GUARD_END(u"CTutorialManager::ClearTutorialEffectByIndex")
}

// Null can mean an index out of range, an effect already cleared by its index, or an emitter that
// could not be made. The pointer is handed out as stored, without a check that the object still
// lives.
KEmitterActor* CTutorialManager::GetTutorialEffect(int32_t index) const {
    K_GUARD_BEGIN
    if (index < 0 || index >= int32_t(m_vecpEffect.size())) return nullptr;
    return m_vecpEffect[size_t(index)];
    K_GUARD_END(u"CTutorialManager::GetTutorialEffect")
}

// Answers from the recorded points and not from the emitter, so it still works for an effect that
// was cleared by index or never made. On false, x and y are left as they were.
bool CTutorialManager::GetTutorialEffectPoint(int32_t index, float& x, float& y) const {
    K_GUARD_BEGIN
    if (index < 0 || index >= int32_t(m_vecEffectPoint.size())) return false;
    x = m_vecEffectPoint[size_t(index)].first;
    y = m_vecEffectPoint[size_t(index)].second;
    return true;
    K_GUARD_END(u"CTutorialManager::GetTutorialEffectPoint")
}

// ---- pictures ----------------------------------------------------------------------------------

void CTutorialManager::ScalePicturePoint(float& x, float& y) {
    // Scales the position but not the size. With UI scales of 1.25 and 1.5 the point (100, 50)
    // becomes (125, 75). While m_bScaling is set, a nested call returns with the point unchanged,
    // which prevents scaling twice.
    K_GUARD_BEGIN
    if (!m_bScaleToScreen || m_bScaling) return;
    m_bScaling = 1;
    x *= KWindowManager::GetUIScaleX();
    y *= KWindowManager::GetUIScaleY();
    m_bScaling = 0;
    K_GUARD_END(u"CTutorialManager::ScalePicturePoint")
}

void CTutorialManager::SetRenderPic(const KBasicString& name, float x, float y, float width, float height, float srcX,
                                    float srcY, float srcWidth, float srcHeight, float borderX, float borderY) {
    K_GUARD_BEGIN
    ScalePicturePoint(x, y);
    // The rectangle is kept as width, height, x, y, in the order RenderPic reads it. SetAniPic
    // writes the same four values, so the later of the two calls places both pictures.
    m_afPicRect[0] = width;
    m_afPicRect[1] = height;
    m_afPicRect[2] = x;
    m_afPicRect[3] = y;
    m_LessonPic.m_strPicName = name;
    m_LessonPic.m_fSrcX = srcX;
    m_LessonPic.m_fSrcY = srcY;
    // A negative source size means the drawn size: width 200 with srcWidth -1 cuts 200 from the
    // picture. Zero is taken as given.
    m_LessonPic.m_fSrcWidth = srcWidth >= 0.0f ? srcWidth : width;
    m_LessonPic.m_fSrcHeight = srcHeight >= 0.0f ? srcHeight : height;
    m_LessonPic.m_fBorderX = borderX;
    m_LessonPic.m_fBorderY = borderY;
    K_GUARD_END(u"CTutorialManager::SetRenderPic")
}

// The pointer is cleared even when the object is already gone, so later calls do not look at a
// stale address.
void CTutorialManager::DestroyAniPic() {
    K_GUARD_BEGIN
    if (Alive(m_pAniPic)) m_pAniPic->Destroy();
    m_pAniPic = nullptr;
    K_GUARD_END(u"CTutorialManager::DestroyAniPic")
}

void CTutorialManager::SetAniPic(const KBasicString& name, float x, float y, float width, float height) {
    K_GUARD_BEGIN
    ScalePicturePoint(x, y);
    m_afPicRect[0] = width;
    m_afPicRect[1] = height;
    m_afPicRect[2] = x;
    m_afPicRect[3] = y;
    // The previous animation goes before the new one is loaded. If the loading fails, m_pAniPic
    // stays null and RenderPic draws no animation instead of the old one in the new rectangle.
    DestroyAniPic();
    KMaterialProperity* prop = CreateMaterialProperity();
    if (!prop) return;
    prop->SetFullPkgName(name);
    KMaterial* material = prop->DirectGetResource();
    // The material may be of another class, so its kind is tested before the static cast. Anything
    // but a texture animation ends in the warning below.
    auto* source = material && material->IsKindOf(KRUNTIME_CLASS(KTextureAnim)) ? static_cast<KTextureAnim*>(material)
                                                                                 : nullptr;
    if (source && source->m_vcepTextureAnim.Count() > 0) {
        // Builds a separate animation from the loaded one. Playing, stopping and destroying it
        // then leave the loaded resource alone, which other users may share.
        auto* anim = static_cast<KTextureAnim*>(KRUNTIME_CLASS(KTextureAnim)->CreateObject());
        if (anim) {
            for (int32_t i = 0; i < source->m_vcepTextureAnim.Count(); ++i) {
                const KTextureFrame* from = source->m_vcepTextureAnim[i];
                if (!from) continue;
                auto* frame = static_cast<KTextureFrame*>(KRUNTIME_CLASS(KTextureFrame)->CreateObject());
                if (!frame) continue;
                // The name has to be set before GetTextureFrameByPkgName, which takes no argument
                // and works from the frame itself. The key time is copied too, so that the copy
                // keeps the source's timing.
                frame->m_strTextureFrameResNameProp = from->m_strTextureFrameResNameProp;
                frame->m_fKeyTime = from->m_fKeyTime;
                frame->GetTextureFrameByPkgName();
                anim->m_vcepTextureAnim.PushBack(frame);
            }
            anim->m_bRepeat = source->m_bRepeat;
            // Playback starts at once, even while m_bAniPicOn is off. That flag decides in
            // RenderPic whether the animation is drawn.
            anim->PlayAnimation(1);
            m_pAniPic = anim;
        }
    } else {
        CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory,
                                            u"CTutorialManager::SetAniPic %s has no frames\n", name.c_str());
    }
    // Released only here, after the last use of the source, which was obtained through it. Both
    // the copied and the no frames case pass this line.
    prop->Destroy();
    K_GUARD_END(u"CTutorialManager::SetAniPic")
}

// The flag is kept even when no animation exists, so one set afterwards is drawn without another
// call.
void CTutorialManager::SetEnableRenderAniPic(int32_t on) {
    K_GUARD_BEGIN
    m_bAniPicOn = on;
    if (Alive(m_pAniPic)) m_pAniPic->PlayAnimation(on);
    K_GUARD_END(u"CTutorialManager::SetEnableRenderAniPic")
}

void CTutorialManager::RenderPic() {
    K_GUARD_BEGIN
    const float w = m_afPicRect[0], h = m_afPicRect[1], x = m_afPicRect[2], y = m_afPicRect[3];
    const KColor white{255, 255, 255, 255};
    // The still picture is drawn first and the animation after it in the same rectangle, so with
    // both switched on the animation covers the picture.
    if (m_bPicOn && !m_LessonPic.m_strPicName.IsEmpty())
        KSpellTileFun::DrawCutPic(m_LessonPic, x, y, w, h, 1.0f, 1.0f, 0, white, 1, -1, 1);
    if (m_bAniPicOn && Alive(m_pAniPic)) {
        KBasicString frame;
        if (m_pAniPic->GetCurrentTextrueName(frame) && !frame.IsEmpty())
            KSpellTileFun::DrawSpellTile(frame, 0.0f, 0.0f, w, h, x, y, w, h, 0.0f, 0.0f, 1.0f, 1.0f, 0, white, 1, -1,
                                         1);
    }
    K_GUARD_END(u"CTutorialManager::RenderPic")
}

// ---- title board and keys ----------------------------------------------------------------------

void CTutorialManager::ShowBoardTransitionTitleTxt(const KBasicString& text) {
    K_GUARD_BEGIN
    if (!CTransitionManager::Exists()) return;
    // The static cast relies on TRANSITION_BOARD producing a KBoardTransition. Another transition
    // type here would need another class.
    auto* board =
        static_cast<KBoardTransition*>(CTransitionManager::Instance()->SpawnTransition(TRANSITION_BOARD, 0, 1));
    if (!board) return;
    board->SetMaterial(0, 0, KBasicString(u"SYS.014"));
    float width = 0.0f, height = 0.0f;
    ScreenSize(width, height);
    // Measured with the same value 50 that AddTxt gets below, since centring works only if the
    // measured and the drawn text match. Without a renderer the width counts as 0 and the text
    // starts at the middle of the screen.
    const float t = g_KRenderInterface ? g_KRenderInterface->CalcTextWidth(text.c_str(), 50, 0) : 0.0f;
    // Centres the text itself: on a 1024 by 768 screen a text 300 wide starts at x = (1024 - 300)
    // / 2 = 362 and y = 307. The extra 100 of width is added on the right and does not move the
    // start.
    const int32_t x = int32_t((width - t) * 0.5f);
    const int32_t y = int32_t(height * 0.4f);
    board->AddTxt(text, x, y, int32_t(t) + 100, 50, KColor{255, 255, 255, 255}, 2, KColor{255, 0, 0, 0});
    board->SetRect(x, y, int32_t(t) + 100, 64);
    board->ShowInOut(1.5f, 2.0f, 1.0f, 2, 2, 1);
    K_GUARD_END(u"CTutorialManager::ShowBoardTransitionTitleTxt")
}

void CTutorialManager::SetUnlockKey(const uint8_t* keys, int32_t count) {
    K_GUARD_BEGIN
    if (!CInputManager::Exists()) return;
    CInputManager* input = CInputManager::Instance();
    // Old entries are overwritten with 0 and not removed. This comes before the argument check, so
    // calling with null or a count of 0 is the way to take back all keys unlocked earlier.
    for (int32_t i = 0; i < input->m_vecUnlockKey.Count(); ++i) input->m_vecUnlockKey[i] = 0;
    if (!keys || count <= 0) return;
    for (int32_t i = 0; i < count; ++i) input->AddUnlockKey(keys[i]);
    K_GUARD_END(u"CTutorialManager::SetUnlockKey")
}

// Opens a display and locks the keyboard for it. EndDisplayProcess is the other half and must
// follow, or the lock stays until ClearAllPresentation.
void CTutorialManager::PreDisplayProcess() {
    K_GUARD_BEGIN
    if (CInputManager::Exists()) CInputManager::Instance()->SetKeyboardLock(1);
    // -1 stands for no lock value to restore. A value of 1 or more set during the display is
    // applied at its end.
    m_nKeyboardLockRestore = -1;
    K_GUARD_END(u"CTutorialManager::PreDisplayProcess")
}

void CTutorialManager::EndDisplayProcess() {
    K_GUARD_BEGIN
    CheckDoubleNextSubStepError();
    // A stored 2 gives lock 2, while -1 and 0 both give 0, which unlocks the keyboard.
    if (CInputManager::Exists())
        CInputManager::Instance()->SetKeyboardLock(m_nKeyboardLockRestore >= 1 ? m_nKeyboardLockRestore : 0);
    // The lock and this value are settled before NextSubStep runs. If the next sub step opens a
    // display of its own, its lock would otherwise be undone here.
    m_nKeyboardLockRestore = -1;
    if (m_pCurrentState) m_pCurrentState->NextSubStep(this);
    K_GUARD_END(u"CTutorialManager::EndDisplayProcess")
}

// Position and time are ignored: the movement itself is the event, and each call passes control to
// the current state's next sub step.
void CTutorialManager::MouseMove(int32_t, int32_t, float) {
    K_GUARD_BEGIN
    if (m_pCurrentState) m_pCurrentState->NextSubStep(this);
    K_GUARD_END(u"CTutorialManager::MouseMove")
}

void CTutorialManager::EnableMonitorScale(int32_t on) {
    // Acts only on switching off, and only while the step help window exists.
    K_GUARD_BEGIN
    if (on || !Dialog(kStepHelp)) return;
    // The tutorial controller's cursor hint goes, then the cursor kind.
    if (m_pPlayer)
        if (auto* controller = dynamic_cast<KTutorialManagerController*>(m_pPlayer->GetController()))
            controller->UpdateCursorState(0);
    // Comes after the controller's update, so the viewport's cursor kind has the last word. It is
    // also reset when the player has no tutorial controller.
    if (g_pActiveViewport) g_pActiveViewport->SetCursorType(0);
    K_GUARD_END(u"CTutorialManager::EnableMonitorScale")
}

// ---- the lesson selection's view ---------------------------------------------------------------

void CTutorialManager::PlaceLessonSelectView() {
    K_GUARD_BEGIN
    KNPCBase* guide = GetOfflineActor(eOffline_Guide);
    // Both actors must exist, so this has to run after InitAllActor. Otherwise camera and player
    // are left untouched.
    if (!m_pPlayer || !guide) return;
    // The camera over the guide's place, then the player's own chase
    // camera and the player turned toward the guide (the selection's enter
    // closes up on him afterwards).
    if (g_pActiveViewport) {
        g_pActiveViewport->SetCamera(KVector3{-107.0f, 116.0f, 59.0f}, KVector3{-195.0f, 125.0f, 13.0f},
                                     KVector3{0.0f, 0.0f, 1.0f});
        g_pActiveViewport->SetRotation(KRotation{0, -4960, -33768});
    }
    // Called after the viewport was set directly, so the chase camera takes over from that view.
    // In the reverse order the fixed view would replace it.
    m_pPlayer->CameraChasingMe();
    KRotation facing = m_pPlayer->m_Rot;
    // Only the yaw is replaced in the copied rotation. The rotation {0, 80, 0} given by
    // InitAllActor becomes {0, 80, 30000}, so the pitch is kept.
    facing.yaw = 30000;
    m_pPlayer->SetRotation(facing);
    K_GUARD_END(u"CTutorialManager::PlaceLessonSelectView")
}
