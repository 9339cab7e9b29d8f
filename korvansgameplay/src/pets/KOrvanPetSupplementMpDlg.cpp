// KOrvanPetSupplementMpDlg, the MP supplement window
// (pets/KOrvanPetSupplementMpDlg.h).
#include "pets/KOrvanPetSupplementMpDlg.h"

#include <algorithm>
#include <cmath>

#include "base/StringInfoManager.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "input/InputManager.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/ItemOperationCycle.h"
#include "base/ItemRecords.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "base/KPlayerFace.h"
#include "base/PetAttrInfo.h"
#include "pets/PetManager.h"
#include "skills/KAcceleratePicture.h"
#include "ui/KButtonBase.h"
#include "ui/KDragDrop.h"
#include "ui/KLabel.h"
#include "ui/KSlider.h"
#include "ui/KWindowManager.h"

// The class and its base KDialogBase are tied together here for the runtime class system, which
// needs this line once per class.
IMPLEMENT_KRUNTIME_CLASS(KOrvanPetSupplementMpDlg, KDialogBase, 0)

namespace {

KColor SupplyWhite() { return KColor{255, 255, 255, 255}; }

// Null while there is no main player, so the result is tested before use, as UpdatePicMpItem does.
CItemAreaMain* SupplyArea() {
    const KPlayerFace main = KPlayerFace::MainPlayer();
    return main ? main.GetItemAreaMain() : nullptr;
}

// The left and top edges belong to the window, the right and bottom edges do not: at x 100 with a
// width of 16, x from 100 to 115 is inside. A hidden window is still measured, and that matters
// because an empty icon is hidden and must still take a drop.
bool SupplyInside(const KWindowBase* w, int32_t x, int32_t y) {
    if (!w) return false;
    const KPoint at = w->GetWindowPos();
    return x >= at.x && y >= at.y && x < at.x + w->m_nWidth && y < at.y + w->m_nHeight;
}

// True implies that w is not null, and AskDragDock relies on this when it reads m_pIcon without a
// test of its own.
bool SupplyCursorOn(const KWindowBase* w) {
    if (!CInputManager::Exists()) return false;
    return SupplyInside(w, int32_t(CInputManager::Instance()->m_ptCursor.x), int32_t(CInputManager::Instance()->m_ptCursor.y));
}

// The text stays empty without the string manager. FillTip uses the result as a format string.
KBasicString SupplyString(uint32_t id) {
    KBasicString out;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, out);
    return out;
}

void SupplyMessage(uint32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

// The MP supplement request for a pet that is not the commanded one.
int SupplySendUse(uint64_t petId, uint32_t itemId) {
    // The body is the 64-bit pet id followed by the 32-bit item id. Order and widths are part of
    // the message and must stay as they are.
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, 82, 33);
    message.WriteU64(petId);
    message.WriteU32(itemId);
    return SendGameMessage(message, false);
}

// The flag has the inverse sense of the argument: shown writes 0. Null windows are skipped, so
// callers can pass children the layout did not give.
void SupplyShow(KWindowBase* w, bool shown) {
    if (w) w->m_bHidden = shown ? 0 : 1;
}

}  // namespace

KOrvanPetSupplementMpDlg* KOrvanPetSupplementMpDlg::Find() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanPetSupplementMpDlg>(kKind);
    K_GUARD_END(u"KOrvanPetSupplementMpDlg::Find")
}

// The record is looked up again on each call and not kept, so a pet that has gone gives null
// instead of a stale pointer. Id 0 stands for no pet. Every caller has to test the result.
SPetAttrInfo* KOrvanPetSupplementMpDlg::Pet() const {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    return main && m_qwPetID != 0 ? main.GetPetAttrInfo(m_qwPetID) : nullptr;
    K_GUARD_END(u"KOrvanPetSupplementMpDlg::Pet")
}

// Undoes the registration made in InitWindow. It comes before the base class teardown, so the
// window manager no longer has the dialog on its tick list when its parts go.
void KOrvanPetSupplementMpDlg::Destroy() {
    K_GUARD_BEGIN
    if (KWindowManager::Exists()) KWindowManager::Instance()->UnRegisterTickDialog(this);
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanPetSupplementMpDlg::Destroy")
}

// Children are bound by their position in the layout. A missing child, or one of another type,
// leaves its member null, which is why the other methods test each member before use.
void KOrvanPetSupplementMpDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    // An index past the end gives null instead of reading beyond the vector, and dynamic_cast
    // passes that null on.
    auto child = [&](int32_t i) -> KWindowBase* { return i < n ? m_vecChild[i] : nullptr; };
    m_pBack = child(ePos_Back);
    m_pStateBtn = dynamic_cast<KButtonBase*>(child(ePos_StateBtn));
    m_pName = dynamic_cast<KLabel*>(child(ePos_Name));
    m_pMpText = dynamic_cast<KLabel*>(child(ePos_MpText));
    m_pMpBar = child(ePos_MpBar);
    m_pSlider = dynamic_cast<KSlider*>(child(ePos_Slider));
    m_pIcon = dynamic_cast<KAcceleratePicture*>(child(ePos_Icon));
    if (n < ePos_Count)
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13,
                                            u"KOrvanPetSupplementMpDlg::InitWindow() the layout gives %d of %d children\n", n,
                                            int32_t(ePos_Count));
    // The handler captures this, so it may only run while the dialog exists. The fold button
    // therefore works without an OnCommand case.
    if (m_pStateBtn)
        m_pStateBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint& cursor, int32_t) { OnSizeChange(cursor); };
    if (m_pSlider) {
        const KBasicString pic(u"PET.PETAI023");
        m_pSlider->SetPicSwitchBar(pic, pic, pic);
        m_pSlider->SetSizeSwitchBar(16, 16);
        m_pSlider->m_bWholeBarPic = 1;
    }
    // Without this registration the automatic check in TickWindow would depend on some other
    // caller; Destroy takes it back.
    if (KWindowManager::Exists()) KWindowManager::Instance()->RegisterTickDialog(this);
    K_GUARD_END(u"KOrvanPetSupplementMpDlg::InitWindow")
}

// The results land in m_nMaxMP, m_nShownMP and the label, while the set passed in is merely
// cleared. Without a pet the label is emptied and the two numbers keep their last values, so
// callers test Pet() themselves before they use them.
void KOrvanPetSupplementMpDlg::CalcMpState(SConstSet& out) {
    K_GUARD_BEGIN
    SConstSet::Clear(out);
    const SPetAttrInfo* pet = Pet();
    if (!pet) {
        if (m_pMpText) m_pMpText->SetText(KBasicString());
        return;
    }
    const float maximum = pet->afAttrValue[9];
    // NaN and infinity become 0. The upper bound 2147483520 is the largest float below 2^31, so
    // the cast to int32_t cannot overflow. A maximum of 812.7 becomes 812.
    m_nMaxMP = std::isfinite(maximum) ? int32_t(std::clamp(std::trunc(maximum), -2147483648.0f, 2147483520.0f)) : 0;
    // Keeps the shown value between 0 and the maximum: 950 of 812 shows 812, and a negative
    // current value or maximum shows 0.
    m_nShownMP = std::max(0, std::min(pet->nCurMP, m_nMaxMP));
    if (m_pMpText) {
        KBasicString text;
        text.sprintf(u"%d / %d", m_nShownMP, m_nMaxMP);
        m_pMpText->SetText(text);
    }
    K_GUARD_END(u"KOrvanPetSupplementMpDlg::CalcMpState")
}

// Maps the MP share to the number in the button's picture name: 80 of 100 gives 13, 50 gives 12, 5
// gives 10 and 0 gives 11.
int32_t KOrvanPetSupplementMpDlg::MpPictureOf(int32_t shown, int32_t maximum) {
    K_GUARD_BEGIN
    // The share in single precision against the double thresholds, so that
    // 1 of 100 (just below 0.01 as a float) is the empty picture.
    const float r = float(shown) / float(maximum);
    // 0 of 0 is NaN, which counts as empty.
    if (std::isnan(r)) return 11;
    // The thresholds are tested from the top down, so each test needs only its lower bound.
    // Reordering them would let a full pet match a lower picture.
    if (double(r) >= 0.61) return 13;
    if (double(r) >= 0.31) return 12;
    if (double(r) >= 0.01) return 10;
    return 11;
    K_GUARD_END(u"KOrvanPetSupplementMpDlg::MpPictureOf")
}

// Runs on each tick while the window is shown, so the pictures are set again only when the number
// has changed.
void KOrvanPetSupplementMpDlg::RefreshMPIcon() {
    K_GUARD_BEGIN
    CalcMpState(m_StateConst);
    const int32_t n = MpPictureOf(m_nShownMP, m_nMaxMP);
    // Without the button m_nMpPicture keeps its old value, so it records only pictures that were
    // really set.
    if (n == m_nMpPicture || !m_pStateBtn) return;
    m_nMpPicture = n;
    KBasicString name;
    // For n = 12 the base name is PETTRANS.PETRANS12 and the pressed picture PETTRANS.PETRANS12P.
    name.sprintf(u"PETTRANS.PETRANS%d", n);
    // The common button suffixes: pressed "P", disabled "D", hover "L".
    m_pStateBtn->SetPic(0, name);
    m_pStateBtn->SetPic(1, name + KBasicString(u"P"));
    m_pStateBtn->SetPic(2, name + KBasicString(u"D"));
    m_pStateBtn->SetPic(3, name + KBasicString(u"L"));
    K_GUARD_END(u"KOrvanPetSupplementMpDlg::RefreshMPIcon")
}

// Raises m_bRefresh, without which TickWindow uses no item. A forced call raises it in any case
// and takes the current MP as the new base value; an unforced call raises it only when the MP
// differs from that base. The flag is never lowered here: TickWindow does that after its attempt.
void KOrvanPetSupplementMpDlg::UpdateCanUseItem(int32_t force) {
    K_GUARD_BEGIN
    const SPetAttrInfo* pet = Pet();
    // A pet in state 2 leaves flag and base value untouched.
    if (!pet || pet->nState == 2) return;
    if (force) {
        m_bRefresh = 1;
        m_wLastSeenMP = uint16_t(pet->nCurMP);
    } else if (int32_t(m_wLastSeenMP) != pet->nCurMP) {
        m_bRefresh = 1;
    }
    K_GUARD_END(u"KOrvanPetSupplementMpDlg::UpdateCanUseItem")
}

// Clears what the picture shows and hides it, but leaves m_oMpItem alone. Whether the setting is
// forgotten too is decided by the caller.
void KOrvanPetSupplementMpDlg::EmptyIcon() {
    K_GUARD_BEGIN
    if (m_pIcon) {
        m_pIcon->SetDragType(0);
        m_pIcon->SetRealID(0);
        m_pIcon->SetSourceIndex(0);
        m_pIcon->ShowWindow(eShow_Hide, 0);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPetSupplementMpDlg::EmptyIcon")
}

// Brings icon and slot index in line with the backpack. It returns 0 only when the item was found
// and m_oMpItem.nIndex is current, and 1 when the icon was emptied. TickWindow uses the item only
// on 0.
int32_t KOrvanPetSupplementMpDlg::UpdatePicMpItem() {
    K_GUARD_BEGIN
    if (m_oMpItem.unItemID == 0) {
        EmptyIcon();
        return 1;
    }
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(m_oMpItem.unItemID);
    CItemAreaMain* area = SupplyArea();
    // The search starts at the last slot and goes backwards, so the stack with the highest index
    // is taken. A missing area or item row gives -1 as well.
    const int32_t slot = area && attr ? area->GetPrevIndexByItemID(area->GetTotalSize() - 1, m_oMpItem.unItemID) : -1;
    SPLAYERITEM record;
    // A slot other than -1 proves that area and attr are not null, so the test for -1 must stay
    // first. The item id is kept on this path, and the icon returns once the backpack holds the
    // item again.
    if (slot == -1 || area->GetItemByIDIndex_ITEM(m_oMpItem.unItemID, slot, record) != 0) {
        EmptyIcon();
        return 1;
    }
    // Items can move within the backpack, so the index from the drop is replaced by the slot just
    // found.
    m_oMpItem.nIndex = slot;
    const int32_t count = area->GetTotalPushedByItemID(m_oMpItem.unItemID);
    if (count == 0) {
        m_oMpItem.unItemID = 0;
        EmptyIcon();
        return 1;
    }
    if (m_pIcon) {
        m_pIcon->SetDragType(1);
        // The picture takes a 16-bit count, so 70000 pieces are shown as 65535 instead of wrapping
        // round to 4464.
        m_pIcon->SetItemPic(attr->strIconName, uint16_t(std::clamp(count, 0, 0xFFFF)));
        m_pIcon->SetRealID(m_oMpItem.unItemID);
        m_pIcon->SetSourceIndex(uint16_t(slot));
        m_pIcon->ShowWindow(eShow_Show, 0);
    }
    OnDirtyNotify();
    return 0;
    K_GUARD_END(u"KOrvanPetSupplementMpDlg::UpdatePicMpItem")
}

// The button picture follows the MP on each tick, while the check for using an item runs only when
// the countdown has expired. One pass decides whether a try is allowed, compares the MP share with
// the slider, and uses at most one item.
void KOrvanPetSupplementMpDlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    RefreshMPIcon();
    // With 0.05 left and 0.02 elapsed, 0.03 remains and the tick ends early. On expiry the
    // countdown restarts at the full kPassSeconds, and any overshoot is dropped.
    const double v = m_dCheckCountdown - elapsed;
    if (v > 0.0) {
        m_dCheckCountdown = v;
        KDialogBase::TickWindow(viewport, elapsed);
        return;
    }
    m_dCheckCountdown = kPassSeconds;
    // The counter goes from 0 to 5: five passes look for a change in MP, the sixth forces the flag
    // and starts again at 0. The forced pass gives an item another try even when the MP has stood
    // still.
    if (s_byPassCounter < 5) {
        ++s_byPassCounter;
        UpdateCanUseItem(0);
    } else {
        s_byPassCounter = 0;
        UpdateCanUseItem(1);
    }
    SPetAttrInfo* pet = Pet();
    if (!pet || m_oMpItem.unItemID == 0) return;
    SConstSet local;
    // The shown MP and the maximum are computed afresh for the comparison below. The share must
    // lie strictly under the slider ratio: 300 of 1000 is used at a slider of 0.5, while 500 of
    // 1000 is not. UpdatePicMpItem is tested last because it changes the icon and sets the slot
    // index used next.
    CalcMpState(local);
    // A maximum of 0 or less has no share: nothing is used.
    if (m_bRefresh && m_pSlider && m_nMaxMP > 0 &&
        float(m_nShownMP) / float(m_nMaxMP) < m_pSlider->GetPercentRatio() && UpdatePicMpItem() == 0) {
        // In state 0 the item goes through the backpack by slot, as if used by hand. In other
        // states the request names the pet and the item.
        if (pet->nState == 0) {
            KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack();
            if (backpack && KOrvanBackpackMainDlg::CheckUsingItem4Real(m_oMpItem.nIndex) == 0)
                backpack->OnUsingItem4Real(m_oMpItem.nIndex);
        } else {
            SupplySendUse(pet->qwPetID, m_oMpItem.unItemID);
        }
        // Lowered after the attempt even when the backpack check declined the item, so the next
        // try waits for a change in MP or a forced pass.
        m_bRefresh = 0;
        // The base value is the MP from before the item takes effect, capped at the maximum, so
        // the rise it brings is seen as a change.
        m_wLastSeenMP = uint16_t(pet->nCurMP <= m_nMaxMP ? pet->nCurMP : m_nMaxMP);
    }
    KDialogBase::TickWindow(viewport, elapsed);
    K_GUARD_END(u"KOrvanPetSupplementMpDlg::TickWindow")
}

// Reads m_bFolded and the last MP numbers, so both must be current before the call. Folded gives
// one line, unfolded two.
void KOrvanPetSupplementMpDlg::FillTip() {
    K_GUARD_BEGIN
    m_Tip.ClearTipData();
    if (m_bFolded) {
        m_Tip.AddNewLineTipString(uint32_t(13866), SupplyWhite(), 0, 0);
        return;
    }
    m_Tip.AddNewLineTipString(uint32_t(13864), SupplyWhite(), 0, 0);
    // The fraction is cut off, not rounded: 333 of 1000 shows 33. The test for a positive maximum
    // also prevents a division by zero.
    const int32_t percent = m_nMaxMP > 0 ? int32_t(std::trunc(double(m_nShownMP) / double(m_nMaxMP) * 100.0)) : 0;
    KBasicString line;
    line.sprintf(SupplyString(13867).c_str(), percent);
    m_Tip.AddNewLineTipString(line, SupplyWhite(), 0, 0);
    K_GUARD_END(u"KOrvanPetSupplementMpDlg::FillTip")
}

// Switches between the full window and the lone state button. The flag changes first because
// FillTip and RenderWindow both choose by it.
void KOrvanPetSupplementMpDlg::OnSizeChange(const KPoint& cursor) {
    K_GUARD_BEGIN
    m_bFolded = m_bFolded ? 0 : 1;
    // The old tip is emptied and hidden before the new one is built, since its text belongs to the
    // previous fold state.
    m_Tip.ClearTipData();
    if (KWindowManager::Exists()) KWindowManager::Instance()->HideTip();
    const bool unfolded = m_bFolded == 0;
    SupplyShow(m_pIcon, unfolded);
    SupplyShow(m_pSlider, unfolded);
    SupplyShow(m_pMpBar, unfolded);
    // The window can be moved only while it is unfolded.
    m_bCanMove = unfolded ? 1 : 0;
    FillTip();
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowTip(cursor, &m_Tip, 3, 0, 0, 0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPetSupplementMpDlg::OnSizeChange")
}

// Draws the parts one by one, so calling order is stacking order. Nothing is drawn without a pet,
// even if the window itself is shown.
void KOrvanPetSupplementMpDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    SPetAttrInfo* pet = Pet();
    if (!pet) return;
    const KPoint at{origin.x + m_nX, origin.y + m_nY};
    if (m_bFolded) {
        if (m_pStateBtn && !m_pStateBtn->IsHidden()) m_pStateBtn->RenderWindow(at, mode);
        return;
    }
    const float backX = float(m_pParent ? origin.x : at.x), backY = float(m_pParent ? origin.y : at.y);
    DrawCacheBackPic(0, backX, backY, 1.0f, 1.0f, 0, nullptr, 0, 0, 0);
    if (m_pBack && !m_pBack->IsHidden()) m_pBack->DrawCacheBackPic(0, float(at.x), float(at.y), 1.0f, 1.0f, 0, nullptr, 0, 0, 0);
    if (m_pStateBtn && !m_pStateBtn->IsHidden()) m_pStateBtn->RenderWindow(at, mode);
    if (m_pName) {
        KColor colour = SupplyWhite();
        // Without the pet manager the name stays white.
        if (CPetManager::Exists()) CPetManager::Instance()->GetPetNameColor(colour, pet->fQuality);
        m_pName->SetText(pet->Name());
        m_pName->SetStaticText(colour, 0);
        if (!m_pName->IsHidden()) m_pName->RenderWindow(at, mode);
    }
    // Refreshes text and numbers before the bar and label are drawn, so both show the same MP.
    CalcMpState(m_StateConst);
    if (m_pMpBar && !m_pMpBar->IsHidden()) {
        // The width is the share of kBarLength, cut to whole pixels: 250 of 1000 gives a quarter
        // of it. A maximum of 0 or less gives width 0, and the bar is then left out.
        m_pMpBar->m_nWidth =
            m_nMaxMP > 0 ? std::clamp(int32_t(std::trunc(double(m_nShownMP) / double(m_nMaxMP) * double(kBarLength))), 0, kBarLength)
                         : 0;
        // The word 0xFF0000FF: alpha 255, red 0, green 0, blue 255.
        KColor barColour = TipColor(0xFF0000FFu);
        if (m_pMpBar->m_nWidth > 0)
            m_pMpBar->DrawCacheBackPic(0, float(at.x), float(at.y), 1.0f, 1.0f, 0, &barColour, 0, 0, 0);
    }
    if (m_pMpText && !m_pMpText->IsHidden()) m_pMpText->RenderWindow(at, mode);
    if (m_pSlider && !m_pSlider->IsHidden()) m_pSlider->RenderWindow(at, mode);
    if (m_pIcon && !m_pIcon->IsHidden()) m_pIcon->RenderWindow(at, mode);
    K_GUARD_END(u"KOrvanPetSupplementMpDlg::RenderWindow")
}

// The outputs get their defaults before the first return, so a caller never reads an unset value.
// The result is 0 with a tip and -1 without one.
int KOrvanPetSupplementMpDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                           int32_t* direction, int32_t) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    if (data) *data = nullptr;
    if (!Pet()) return -1;
    m_Tip.ClearTipData();
    // A null hovered window has to be refused first, or it would match a state button that is
    // missing and null as well.
    if (!hovered || hovered != m_pStateBtn) return -1;
    FillTip();
    // The caller receives a pointer to the dialog's own member, whose content changes with the
    // next fill.
    if (data) *data = &m_Tip;
    return 0;
    K_GUARD_END(u"KOrvanPetSupplementMpDlg::QueryTipData")
}

// Only element 0, the single item picture, can be dragged. The source window set here is how
// OnDropped recognises its own drag.
int KOrvanPetSupplementMpDlg::AskDragData(int32_t element, SDragData* data) {
    K_GUARD_BEGIN
    if (IsHidden() || !data || element != 0) return 0;
    data->Clear();
    // A pet window's own slot picture: drag type 1, source kind 26.
    data->m_wDragType = 1;
    data->m_wSourceKind = kDragKind;
    data->m_dwItemId = m_oMpItem.unItemID;
    data->m_wSlotIndex = 0;
    data->m_pSourceWindow = this;
    return 1;
    K_GUARD_END(u"KOrvanPetSupplementMpDlg::AskDragData")
}

// Takes only drags of type 0 from source kind 1 whose item is of class kClassMp. The whole window
// accepts them, but the docking point is set only over the icon.
int KOrvanPetSupplementMpDlg::AskDragDock(SDragData* data, KPoint* dock) {
    K_GUARD_BEGIN
    if (IsHidden() || !data || data->m_wDragType != 0 || data->m_wSourceKind != 1) return 0;
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(data->m_dwItemId);
    if (!attr || attr->wClassify != kClassMp) return 0;
    if (SupplyCursorOn(m_pIcon)) {
        // These two items are refused over the icon although their class fits.
        if (data->m_dwItemId == 108024 || data->m_dwItemId == 108025) return 0;
        if (dock) *dock = m_pIcon->GetWindowPos();
    }
    return 1;
    K_GUARD_END(u"KOrvanPetSupplementMpDlg::AskDragDock")
}

// The call passes only the pet id, so dwFuseA has to be written before it.
void KOrvanPetSupplementMpDlg::ReportFuse(SPetAttrInfo& pet) {
    K_GUARD_BEGIN
    if (const KPlayerFace main = KPlayerFace::MainPlayer()) main.C2SSetPetFuseUIData(pet.qwPetID);
    K_GUARD_END(u"KOrvanPetSupplementMpDlg::ReportFuse")
}

// Returns 0 when the drop is not for this window and 1 when it is dealt with, which includes drops
// refused with a message.
int KOrvanPetSupplementMpDlg::OnDrop(SDragData* data) {
    K_GUARD_BEGIN
    if (IsHidden() || !data || data->m_wDragType != 0 || data->m_wSourceKind != 1) return 0;
    const int32_t index = int32_t(data->m_wSlotIndex);
    // An item carrying dynamic flag 4 or 5 is turned down with a message. If no record is found,
    // this test is passed over.
    if (const CCompItemData* record = CItemOperationCycle::BackpackItem(data->m_dwItemId, index);
        record && (CItemManager::GetPlayerItem_DynamicFlag(record, 4) || CItemManager::GetPlayerItem_DynamicFlag(record, 5))) {
        SupplyMessage(18956);
        return 1;
    }
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(data->m_dwItemId);
    if (!attr) return 0;
    SPetAttrInfo* pet = Pet();
    // A drop beside the icon, of another class or without a pet is swallowed without changing the
    // setting.
    if (!SupplyCursorOn(m_pIcon) || attr->wClassify != kClassMp || !pet) return 1;
    // A level 10 pet cannot take an item whose minimum level is 20; an equal level is enough.
    if (pet->byLevel < attr->byMinLev) {
        SupplyMessage(13801);
        return 1;
    }
    if (!CItemOperationCycle::Backpack()) return 1;
    // The id is stored before UpdatePicMpItem runs, because that method works from m_oMpItem. It
    // may then replace the index with that of another stack of the same item.
    m_oMpItem = SPetItemSlot{index, data->m_dwItemId};
    if (m_pIcon) m_pIcon->SetDragType(1);
    UpdatePicMpItem();
    if (pet->oFuse) {
        pet->oFuse->dwFuseA = data->m_dwItemId;
        ReportFuse(*pet);
    }
    OnDirtyNotify();
    return 1;
    K_GUARD_END(u"KOrvanPetSupplementMpDlg::OnDrop")
}

// Dragging the item out of the window removes it from the setting. A drag from another window, a
// result other than 0 or a slot other than 0 changes nothing.
void KOrvanPetSupplementMpDlg::OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t) {
    K_GUARD_BEGIN
    if (IsHidden() || !data || data->m_pSourceWindow != this || result != 0 || data->m_wSlotIndex != 0) return;
    // Letting go within the window keeps the setting.
    if (SupplyInside(this, point.x, point.y) || !CItemOperationCycle::ItemRow(data->m_dwItemId)) return;
    // With the id at 0, UpdatePicMpItem takes its first branch and empties the icon.
    m_oMpItem.unItemID = 0;
    UpdatePicMpItem();
    if (SPetAttrInfo* pet = Pet()) {
        // The item is gone from the window: the fuse record forgets it too.
        if (pet->oFuse) {
            pet->oFuse->dwFuseA = 0;
            ReportFuse(*pet);
        }
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPetSupplementMpDlg::OnDropped")
}
