/*
 * Gives top-level dialogs their show, move, modal and layout behaviour, and draws them through an
 * off-screen cache. On a frame where m_bCacheValid is 0, RenderWindow runs StartCache, draws the
 * back picture and contents into m_pCacheTexture and closes with EndCache; later frames just draw
 * that texture with the live parts on top. OnDirtyNotify clears the flag and so causes the next
 * rebuild. Dialogs with a parent act as pages: they own no cache picture, pass dirty notices
 * upwards and skip layer, focus and tick handling. Moving by mouse is a small state machine on
 * m_bMoving, which starts with a capture on button down and ends on button up.
 */
#include "ui/KDialogBase.h"

#include <algorithm>
#include <cstdint>
#include <tinyxml.h>

#include "audio/SystemSoundManager.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "input/InputManager.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "ui/KLayoutReader.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KDialogBase, KWindowBase, 0)

KColor KDialogBase::s_CacheClearColor{0, 0, 0, 0};

namespace {
constexpr const char16_t* kDialogBaseSource = u"KDialogBase";

// A window-sized render texture for a dialog's cache; null without renderer.
KRenderTexture* DialogBaseMakeTexture(int32_t width, int32_t height) {
    auto* texture = static_cast<KRenderTexture*>(KObject::CreateObject(KRUNTIME_CLASS(KRenderTexture)));
    if (!texture) return nullptr;
    // A zero or negative size becomes 1, so a dialog not yet laid out (0 by 0) still asks for a 1
    // by 1 texture.
    texture->Initial(width > 0 ? width : 1, height > 0 ? height : 1);
    texture->m_nAlphaRef = 0;
    texture->m_nBlendingType = 1;
    return texture;
}

// Takes the pointer by reference so the caller's field is null afterwards; StartCache reads null
// as "create a new one". The IsDestroyed test keeps Destroy from running twice on the same object.
void DialogBaseDestroyTexture(KRenderTexture*& texture) {
    if (texture && !texture->IsDestroyed()) texture->Destroy();
    texture = nullptr;
}
}  // namespace

// These are defaults a derived dialog can turn off: KDragDrop sets both to 0 in InitWindow.
// m_bNeedKeyFocus is what ShowWindow tests before taking the key focus.
KDialogBase::KDialogBase() {
    m_bNeedKeyFocus = 1;
    m_bHandleKeyInputList = 1;
}

void KDialogBase::class_PropertiesSetup() {}

void KDialogBase::Destroy() {
    K_GUARD_BEGIN
    DialogBaseDestroyTexture(m_pCacheTexture);
    DialogBaseDestroyTexture(m_pBackPicTexture);
    m_bCacheValid = 0;
    m_vecExceptDlg.Resize(0);
    KWindowBase::Destroy();
    K_GUARD_END(u"KDialogBase::Destroy")
}

void KDialogBase::ShowWindow(int32_t flags, int32_t arg) {
    K_GUARD_BEGIN
    KWindowManager* manager = KWindowManager::Instance();
    // A display request refused by the exclusivity check ends here: OnShowWindow(0) runs directly
    // and the base ShowWindow is never reached. Requests carrying eShow_Lock skip the check, which
    // is how DoModel(1) gets through.
    if (!(flags & eShow_Lock) && (flags & eShow_Display) && manager->CheckWindowExclusive(this, 0)) {
        OnShowWindow(0);
        return;
    }
    if (!m_pParent) {
        // The manager may rewrite the flags, so the focus test below and the base call must use
        // the returned value, not the caller's.
        flags = manager->CaculateDialogLayer(this, flags, arg);
        if ((flags & eShow_Display) && (flags & eShow_Focus) && m_bNeedKeyFocus) ObtainFocus();
    }
    // Hiding a visible dialog ends a move in progress; otherwise m_bMoving would still be set when
    // it is shown again and the next mouse move would drag it.
    if ((flags & eShow_Hide) && !m_bHidden) m_bMoving = 0;
    KWindowBase::ShowWindow(flags, arg);
    K_GUARD_END(u"KDialogBase::ShowWindow")
}

int KDialogBase::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    KWindowManager* manager = KWindowManager::Instance();
    if (!m_pParent) {
        // Layout block and tick registration belong to top-level dialogs; a page leaves both to
        // others. Registration follows the shown argument, so the refusal path in ShowWindow,
        // which passes 0, also unregisters.
        manager->CalculateLayoutBlock(this, 0);
        if (shown)
            manager->RegisterTickDialog(this);
        else
            manager->UnRegisterTickDialog(this);
    }
    const KPoint cursor = CInputManager::Instance()->m_ptCursor;
    // The hover count is set, not incremented, and only when the cursor is over this dialog, so
    // showing one elsewhere leaves it alone.
    if (!m_bHidden && MouseCursorInWindow(cursor.x, cursor.y)) manager->m_nHoverCount = shown ? 1 : 0;
    return KWindowBase::OnShowWindow(shown);
    K_GUARD_END(u"KDialogBase::OnShowWindow")
}

// The dialog is raised first, even if a child then takes the click. A move starts only when the
// base handler returned 0, so pressing a control does not drag the dialog.
int KDialogBase::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    if (!m_pParent) KWindowManager::Instance()->MoveToTop(this);
    const int result = KWindowBase::OnLButtonDown(origin, cursor);
    if (!result && m_bCanMove && MouseCursorInWindow(origin.x, origin.y, cursor.x, cursor.y)) {
        m_bMoving = 1;
        ObtainCapture();
    }
    return result;
    K_GUARD_END(u"KDialogBase::OnLButtonDown")
}

int KDialogBase::OnLButtonUp(const KPoint& origin, const KPoint& cursor) {
    // The release that ends a move is consumed here; the base handler does not see it.
    if (m_bMoving) {
        m_bMoving = 0;
        ReleaseCapture();
        return 1;
    }
    return KWindowBase::OnLButtonUp(origin, cursor);
}

// Returns 1 whatever the base handler answered, so a double click counts as handled.
int KDialogBase::OnLButtonDBClick(const KPoint& origin, const KPoint& cursor) {
    KWindowBase::OnLButtonDBClick(origin, cursor);
    return 1;
}

int KDialogBase::OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) {
    // While moving, the dialog follows the mouse deltas and the base handler gets no move events.
    if (m_bMoving)
        MoveToDelta(dx, dy);
    else
        KWindowBase::OnMouseMove(origin, cursor, dx, dy);
    return 1;
}

int KDialogBase::OnKey(uint8_t key) {
    if (key == 1) {
        OnCancel();
        return 1;
    }
    return 0;
}

void KDialogBase::OnIntoWindow() { KWindowManager::Instance()->HideTip(); }

void KDialogBase::OnAdjustLayout(int32_t screenWidth, int32_t screenHeight) {
    // Only the right and bottom edges are tested. On a screen 1024 wide, a dialog at x 900 with
    // width 200 ends at 1100 and moves to 824; one 1200 wide moves to -176, keeping its right edge
    // on the screen edge.
    if (m_pParent) return;
    // In 64 bits: a dialog placed at the far end of 32 bits comes back too.
    if (int64_t(m_nX) + m_nWidth > screenWidth)
        MoveToX(int32_t(std::clamp<int64_t>(int64_t(screenWidth) - m_nWidth, INT32_MIN, INT32_MAX)), 0);
    if (int64_t(m_nY) + m_nHeight > screenHeight)
        MoveToY(int32_t(std::clamp<int64_t>(int64_t(screenHeight) - m_nHeight, INT32_MIN, INT32_MAX)), 0);
}

void KDialogBase::DoModel(int32_t modal) {
    K_GUARD_BEGIN
    if (modal == 1) {
        m_bCanMove = 0;
        ShowWindow(eShow_Lock, 0);
    } else {
        m_bCanMove = 1;
        ShowWindow(eShow_Unlock, 0);
    }
    // The value is stored as passed, while the branch above treats everything but 1 as unlock.
    KWindowManager::Instance()->m_bModal = modal;
    K_GUARD_END(u"KDialogBase::DoModel")
}

int KDialogBase::IsExceptDlg(uint16_t kind) const {
    for (uint16_t k : m_vecExceptDlg)
        if (k == kind) return 1;
    return 0;
}

void KDialogBase::PushExclusiveExceptDlg(uint16_t kind) {
    // Keeps the list free of duplicates, so repeated layout entries do not make it grow.
    if (!IsExceptDlg(kind)) m_vecExceptDlg.PushBack(kind);
}

// --- cached drawing ------------------------------------------------------------------

int KDialogBase::OnDirtyNotify() {
    // Climbs from parent to parent until a window without one clears its cache flag, since a
    // page's pixels live in that dialog's texture.
    if (m_pParent) return m_pParent->OnDirtyNotify();
    m_bCacheValid = 0;
    return 1;
}

void KDialogBase::DrawOwnBackground(const KColor& colour) {
    if (!m_pSpellTile) return;
    const SCutPicData* current = m_pSpellTile->AccessCutPic();
    if (current && !current->m_strPicName.IsEmpty())
        m_pSpellTile->DrawSpellTile(0.0f, 0.0f, float(m_nWidth), float(m_nHeight), 1.0f, 1.0f, 0, colour, 1, -1, 1);
}

// Leaves the render target redirected to the cache texture, so a call must be paired with
// EndCache. The back picture is finished and its target restored before the cache's own target is
// set.
void KDialogBase::StartCache() {
    K_GUARD_BEGIN
    KRenderInterface* renderer = g_KRenderInterface;
    if (m_bCached) {
        const bool made = !m_pBackPicTexture;
        if (made) m_pBackPicTexture = DialogBaseMakeTexture(m_nWidth, m_nHeight);
        // Draws the back picture when the texture is new or its handle is -1; otherwise the
        // earlier rendering is reused.
        if (m_pBackPicTexture && (made || m_pBackPicTexture->m_nTextureHandle == -1)) {
            m_pBackPicTexture->SetRenderTarget(0, 0);
            // Always transparent black: the colour "!ShowCache" sets shows
            // the dialog's cache, not the back picture kept inside it.
            KColor transparent{0, 0, 0, 0};
            if (renderer) renderer->Clear(g_pActiveWindowRecord, 0, 1, 0, &transparent, 1.0f);
            // With m_bCached at 0, DrawCacheBackPic takes its base-class branch and paints the
            // real picture. Left at 1, it would draw m_pBackPicTexture into itself while that is
            // the render target.
            m_bCached = 0;
            KColor white{255, 255, 255, 255};
            DrawCacheBackPic(0, 0.0f, 0.0f, 1.0f, 1.0f, 0, &white, 1, -1, 1);
            m_bCached = 1;
            m_pBackPicTexture->RestoreRenderTarget(0, 0);
        }
    }
    // The size is fixed at creation: a later change of width or height takes effect in the texture
    // only after ReleaseCache drops it.
    if (!m_pCacheTexture) m_pCacheTexture = DialogBaseMakeTexture(m_nWidth, m_nHeight);
    if (!m_pCacheTexture) return;
    m_pCacheTexture->SetRenderTarget(0, 0);
    if (renderer) renderer->Clear(g_pActiveWindowRecord, 0, 1, 0, &s_CacheClearColor, 1.0f);
    K_GUARD_END(u"KDialogBase::StartCache")
}

void KDialogBase::EndCache() {
    if (m_pCacheTexture) m_pCacheTexture->RestoreRenderTarget(0, 0);
    m_bCacheValid = 1;
}

void KDialogBase::ReleaseCache() {
    DialogBaseDestroyTexture(m_pCacheTexture);
    m_bCacheValid = 0;
}

void KDialogBase::ReleaseBackPicture() {
    // The finished cache may contain this picture, so it is invalidated as well.
    DialogBaseDestroyTexture(m_pBackPicTexture);
    m_bCacheValid = 0;
}

void KDialogBase::DrawCacheBackPic(int32_t picture, float x, float y, float scaleX, float scaleY, int32_t rotation,
                                   KColor* color, int32_t alphaWrite, int32_t alphaRef, int32_t blend) {
    K_GUARD_BEGIN
    if (!m_bCached) {
        KWindowBase::DrawCacheBackPic(picture, x, y, scaleX, scaleY, rotation, color, alphaWrite, alphaRef, blend);
        return;
    }
    if (!m_pBackPicTexture || !g_KRenderInterface) return;
    // The rendered back picture covers the dialog's own rectangle in its
    // cache: at (0, 0), unscaled and opaque white, whatever place, scale and
    // colour the caller passed.
    const KColor white{255, 255, 255, 255};
    g_KRenderInterface->DrawTile(static_cast<KTexture*>(m_pBackPicTexture), 0.0f, 0.0f, 0.0f, 0.0f, float(m_nWidth),
                                 float(m_nHeight), 1.0f, 1.0f, 0, &white, alphaWrite, uint32_t(alphaRef), blend);
    K_GUARD_END(u"KDialogBase::DrawCacheBackPic")
}

void KDialogBase::DrawBackPicInCache(const KColor& color) {
    if (!m_pSpellTile) return;
    const SCutPicData* back = m_pSpellTile->AccessCutPic();
    if (back && !back->m_strPicName.IsEmpty())
        m_pSpellTile->DrawSpellTile(0.0f, 0.0f, float(m_nWidth), float(m_nHeight), 1.0f, 1.0f, 0, color, 1, -1, 1);
}

void KDialogBase::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    // Screen position of the dialog: the origin passed in plus its own offset.
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    KRenderInterface* renderer = g_KRenderInterface;
    const SCutPicData* current = m_pSpellTile ? m_pSpellTile->AccessCutPic() : nullptr;
    const bool hasBackPic = current && !current->m_strPicName.IsEmpty();

    // A dialog inside another window (a page) is drawn into its top-level
    // dialog's cache: a cache of its own would keep a stale picture, since
    // its dirty notices go up to the top-level dialog.
    if (m_pParent) {
        // A page paints its back picture in every pass with a nonzero mode, such as the cache pass
        // (1). In mode 0 it does so only if m_bCached is off.
        if (hasBackPic && (mode != 0 || !m_bCached)) {
            const KColor color{GetAlphaLevel(0), 255, 255, 255};
            m_pSpellTile->DrawSpellTile(float(abs.x), float(abs.y), float(m_nWidth), float(m_nHeight), 1.0f, 1.0f,
                                        0, color, 1, -1, 1);
        }
        KWindowBase::RenderWindow(origin, mode);
        return;
    }

    if (!m_bCacheValid) {
        StartCache();
        // The painter's picture itself, with the dialog's alpha, also for a
        // "BeCached" dialog: its once-rendered texture is opaque, and serves
        // the callers of DrawCacheBackPic.
        if (hasBackPic) DrawBackPicInCache(KColor{CacheBackPicAlpha(), 255, 255, 255});
        RenderCachedContent();
        // Cancels the dialog's own position so that content lands at the texture's corner: with
        // origin (0, 0) and a dialog at (300, 200), (-300, -200) is passed and adding the position
        // gives (0, 0).
        KWindowBase::RenderWindow(KPoint{origin.x - m_nX, origin.y - m_nY}, 1);
        EndCache();
    }
    if (m_bCacheValid && m_pCacheTexture && renderer) {
        const KColor white{255, 255, 255, 255};
        // The cache holds premultiplied colour (drawn with written alpha over
        // transparent black): drawn so, a translucent frame looks as drawn
        // directly.
        renderer->DrawTile(static_cast<KTexture*>(m_pCacheTexture), 0.0f, 0.0f, float(abs.x), float(abs.y),
                           float(m_nWidth), float(m_nHeight), 1.0f, 1.0f, 0, &white, 0, 0, kTileBlendPremultiplied);
        // Runs on every visible frame, after the cache and before the children, so what it draws
        // needs no dirty notice.
        RenderOverCache(abs, mode);
        // The children on top (those drawn into the cache skip their static
        // contents). The dialog's own static texts are in the cache: drawing
        // them again would blend translucent text twice.
        RenderChilds(abs, mode);
        m_bNeedCalculateAlpha = 1;
    }
    K_GUARD_END(u"KDialogBase::RenderWindow")
}

int KDialogBase::RefreshButtonPicture(KWindowBase* button, const KBasicString& text, int32_t x) {
    K_GUARD_BEGIN
    if (!button) K_FATAL_ASSERT(kDialogBaseSource, 469, u"ERROR");
    button->SetStaticText(text, x >= 0 ? 1 : 0, 0);
    // A negative x means the button gets no place: it is not moved, m_nNextButtonX keeps its value
    // and the negative number is returned. Otherwise the result is the x for the next button, 2
    // pixels on: x 10 and width 60 give 72.
    if (x < 0) {
        OnDirtyNotify();
        return x;
    }
    button->MoveToX(x, 0);
    m_nNextButtonX = x + button->m_nWidth + 2;
    return m_nNextButtonX;
    K_GUARD_END(u"KDialogBase::RefreshButtonPicture")
}

// --- layout ----------------------------------------------------------------------------

int KDialogBase::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    if (!element) return 0;
    KWindowBase::XMLSetProperties(element);
    int32_t v = 0;
    KBasicString word;
    CSystemSoundManager* sounds = CSystemSoundManager::Instance();
    // A number is tried first, as a slot index; a negative one leaves m_strShowSound unchanged.
    if (LayoutReadInt(element, "SystemSound", v)) {
        if (v >= 0) sounds->GetSystemSoundData(v, m_strShowSound);
    } else if (LayoutReadText(element, "SystemSound", word)) {
        // A word that names no slot is itself taken as the sound's name.
        const int32_t slot = GetSystemSoundTypeEnum(word);
        if (slot >= CSystemSoundManager::kSlotCount)
            m_strShowSound = word;
        else
            sounds->GetSystemSoundData(slot, m_strShowSound);
    }
    // The field changes only if the attribute was read, so a layout without it keeps the present
    // setting.
    if (LayoutReadInt(element, "CanMove", v)) m_bCanMove = v;
    if (LayoutReadInt(element, "Act", v)) {
        m_nShowAct = v;
    } else if (LayoutReadText(element, "Act", word)) {
        const int32_t act = KWindowManager::GetShowActEnum(word);
        // An unknown act name comes back as eShowAct_None and is ignored, keeping the earlier act;
        // a numeric value is stored as given.
        if (act != eShowAct_None) m_nShowAct = act;
    }
    for (TiXmlElement* child = element->FirstChildElement("Exclusive"); child;
         child = child->NextSiblingElement("Exclusive")) {
        KBasicString kind;
        if (!LayoutReadText(child, "Kind", kind)) continue;
        const uint16_t dialogKind = KWindowManager::GetDialogKindByClassName(kind.c_str());
        // 0xFFFF marks a class name without a dialog kind; such entries are skipped and the loop
        // goes on.
        if (dialogKind != 0xFFFF) PushExclusiveExceptDlg(dialogKind);
    }
    return 1;
    K_GUARD_END(u"KDialogBase::XMLSetProperties")
}
