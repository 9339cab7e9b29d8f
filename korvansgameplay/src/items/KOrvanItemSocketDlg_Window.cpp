// What the three socket windows (items/KOrvanItemMountDlg.h) share as
// windows: opening and closing, putting in, commands, agree, the list's
// scrolling, the cached drawing, the six socket pictures and their tips, the
// guide triggers and the boxes, the NPC's name and title, icons, captions,
// money and rates.
#include "base/StringInfoManager.h"
#include "ui/DialogCacheDraw.h"
#include "base/OrvansDialogKinds_Crafting.h"
#include "base/SysFunctionManager.h"
#include "character/ItemFunctionManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "items/ItemMountManager.h"
#include "items/KOrvanItemMountDlg.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "items/KOrvanAutoPutItem.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "npc/KOrvanNpcMenuDlg.h"
#include "pawn/KNPCBase.h"
#include "base/KPlayerFace.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "ui/KButtonBase.h"
#include "ui/KCheckBox.h"
#include "ui/KItemPicture.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KOrvanTriggerTipWindow.h"
#include "ui/KScrollBar.h"
#include "ui/KSpellTileFun.h"
#include "ui/KTimeBar.h"
#include "ui/KWindowManager.h"
#include "world/KNPCDescribe.h"

namespace SocketWindow {

// Gives an empty text while the string manager does not exist, so callers can use the result
// without a check.
KBasicString Text(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

}  // namespace SocketWindow

// One tip object is made with the dialog and reused by the tip methods. The pointers they hand out
// lead into it, so they are valid only as long as the dialog lives.
KOrvanItemSocketDlgBase::KOrvanItemSocketDlgBase() : m_pTip(std::make_unique<KOrvanTipReferenceData>()) {}
// Defined here because destroying the unique_ptr needs the complete tip type, which this file
// includes.
KOrvanItemSocketDlgBase::~KOrvanItemSocketDlgBase() = default;

// Looks the equip up again on each call from the stored id and index, since the dialog keeps no
// pointer to the item. Null means the slot is empty or the lookup found nothing.
CCompItemData* KOrvanItemSocketDlgBase::EquipAtIndex() const {
    K_GUARD_BEGIN
    return m_oOriginEquip.IsEmpty() ? nullptr
                                    : CItemOperationCycle::BackpackItem(m_oOriginEquip.unItemID, m_oOriginEquip.byIndex);
    K_GUARD_END(u"KOrvanItemSocketDlgBase::EquipAtIndex")
}

// Each opening starts from empty slots: the cycle is opened, the data cleared, and only then is
// the display refreshed. Closing ends the cycle but does not clear the slots here; the next
// opening does that.
int KOrvanItemSocketDlgBase::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        m_Cycle.Open(false);
        ClearData();
        RefreshAll();
    } else {
        m_Cycle.Close();
    }
    return result;
    K_GUARD_END(u"KOrvanItemSocketDlgBase::OnShowWindow")
}

void KOrvanItemSocketDlgBase::OnMoved(int32_t x, int32_t y) {
    K_GUARD_BEGIN
    m_Cycle.FollowMove(x, y);
    K_GUARD_END(u"KOrvanItemSocketDlgBase::OnMoved")
}

void KOrvanItemSocketDlgBase::OnCancel() {
    K_GUARD_BEGIN
    if (m_Cycle.Refused(u"OnCancel")) return;
    // If the cycle does not accept the cancel, the slots keep their items and the NPC function
    // goes on.
    if (!m_Cycle.Cancel()) return;
    ClearData();
    CItemOperationCycle::EndNpcFunction(6);
    K_GUARD_END(u"KOrvanItemSocketDlgBase::OnCancel")
}

// Success and failure differ only in the counter and the picture; both play at the point
// m_nEffectX, m_nEffectY.
void KOrvanItemSocketDlgBase::ShowSuccessEffect() {
    K_GUARD_BEGIN
    ++m_nSuccessEffects;
    m_Cycle.ShowEffect(KBasicString(u"UIEM01.006"), m_nEffectX, m_nEffectY);
    K_GUARD_END(u"KOrvanItemSocketDlgBase::ShowSuccessEffect")
}

void KOrvanItemSocketDlgBase::ShowFailureEffect() {
    K_GUARD_BEGIN
    ++m_nFailureEffects;
    m_Cycle.ShowEffect(KBasicString(u"UIEM01.007"), m_nEffectX, m_nEffectY);
    K_GUARD_END(u"KOrvanItemSocketDlgBase::ShowFailureEffect")
}

// ---- icons and captions ----

void KOrvanItemSocketDlgBase::ShowIcon(KItemPicture* icon, const SITEMATTR* attr, uint16_t count) {
    K_GUARD_BEGIN
    if (!icon) return;
    // Without a record there is no picture name, so the icon is reset and hidden instead of
    // keeping the previous item.
    if (!attr) return ClearIcon(icon);
    icon->SetItemPic(attr->strIconName, count);
    icon->SetItemID(attr->unItemID);
    icon->ShowWindow(eShow_Display, 0);
    K_GUARD_END(u"KOrvanItemSocketDlgBase::ShowIcon")
}

void KOrvanItemSocketDlgBase::ClearIcon(KItemPicture* icon) {
    K_GUARD_BEGIN
    if (!icon) return;
    icon->SetItemID(0);
    icon->SetItemCount(0);
    // UpdateEquipIcon may have stored a merge ID here; it must not outlive the item it came from.
    icon->m_wSourceIndex = 0;
    icon->ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KOrvanItemSocketDlgBase::ClearIcon")
}

void KOrvanItemSocketDlgBase::DrawCaptionOver(const KBasicString& text, const KWindowBase* icon, uint8_t alpha) {
    K_GUARD_BEGIN
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer || !icon || text.IsEmpty()) return;
    const KColor white{alpha, 255, 255, 255};
    const float width = renderer->CalcTextWidth(text.c_str(), 14, 0);
    // Centres the text on the middle of a 32-pixel icon and puts it 16 pixels above the top edge.
    // For an icon at 100, 200 and a text 40 wide, that is x 116 - 20 = 96 and y 184.
    renderer->DrawText(int32_t(float(icon->m_nX + 16) - width / 2.0f), icon->m_nY - 16, text.c_str(), &white, 0, 1, 14);
    K_GUARD_END(u"KOrvanItemSocketDlgBase::DrawCaptionOver")
}

// ---- the NPC's texts ----

void KOrvanItemSocketDlgBase::UpdateNpcTexts() {
    // Takes name and title from the NPC menu dialog, so nothing changes while that dialog is not
    // there. Each text is replaced only if its own lookup succeeds; otherwise the previous one
    // stays.
    K_GUARD_BEGIN
    KOrvanNpcMenuDlg* menu =
        KWindowManager::Find<KOrvanNpcMenuDlg>(KOrvanNpcMenuDlg::kKind);
    if (!menu) return;
    KBasicString name;
    if (m_pNameLabel && menu->GetTalkNpcName(name) == 0) m_pNameLabel->SetStaticText(name, 0);
    auto* npc = dynamic_cast<KNPCBase*>(menu->GetTalkNpcPawn());
    KBasicString value;
    if (npc && npc->m_pNPCDescribe &&
        npc->m_pNPCDescribe->GetVarValue(KBasicString(TitleSection()), KBasicString(u"TITLETEXTID"), value) == 100) {
        m_strTitle = SocketWindow::Text(uint32_t(value.ToInt()));
        if (m_pTitleLabel) m_pTitleLabel->SetStaticText(m_strTitle, 0);
    }
    K_GUARD_END(u"KOrvanItemSocketDlgBase::UpdateNpcTexts")
}

// ---- sockets ----

bool KOrvanItemSocketDlgBase::BindSocketPictures(int32_t first) {
    K_GUARD_BEGIN
    for (int32_t k = 0; k < kSocketPictures; ++k) {
        KWindowBase* child = first + k < m_vecChild.Count() ? m_vecChild[first + k] : nullptr;
        if (!(m_apSocketPic[k] = dynamic_cast<KItemPicture*>(child))) return false;
        // Sub-ids run on from FirstSocketSubId, which lets SocketTipAt get the socket number back
        // by subtraction.
        m_apSocketPic[k]->SetItemIndex(FirstSocketSubId() + k);
        // The original place is kept because UpdateEquipHole moves the pictures. It works from
        // this point each time, so the 4-pixel shift of small pictures never adds up.
        m_aptSocketAt[k] = KPoint{m_apSocketPic[k]->m_nX, m_apSocketPic[k]->m_nY};
        m_apSocketPic[k]->ShowWindow(eShow_Hide, 0);
    }
    return true;
    K_GUARD_END(u"KOrvanItemSocketDlgBase::BindSocketPictures")
}

// An item dragged out of its window leaves its slot. Nothing is taken out while the cycle refuses
// input or the backpack dialog is missing.
void KOrvanItemSocketDlgBase::OnDropped(SDragData* data, const KPoint& point, int32_t, int32_t) {
    K_GUARD_BEGIN
    if (m_Cycle.Refused(u"OnDropped")) return;
    if (!m_Cycle.DraggedOutOfOwner(data, point)) return;
    if (!CItemOperationCycle::Backpack()) return;
    TakeOutSlot(data->m_wSlotIndex);
    K_GUARD_END(u"KOrvanItemSocketDlgBase::OnDropped")
}

// Returns 1 on every path, so OnCommand reports the double click as handled even when nothing was
// taken out.
int KOrvanItemSocketDlgBase::OnSlotDoubleClick(uint32_t sub, intptr_t param) {
    K_GUARD_BEGIN
    if (sub != 7) return 1;
    if (m_Cycle.RefusedWithLine(u"Debug：OnCommand() eCmd_LDBClick TimeBar SKIP!!")) return 1;
    if (KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack()) {
        backpack->EnableSeparateIBGuideTime();
        // The low 16 bits of param carry the slot to empty.
        TakeOutSlot(int32_t(param & 0xFFFF));
    }
    return 1;
    K_GUARD_END(u"KOrvanItemSocketDlgBase::OnSlotDoubleClick")
}

// Only items dragged from the backpack with drag type 0 can dock. DockIcon picks the target from
// the item's record, so an item without a record gets 0, as does a refused request.
int KOrvanItemSocketDlgBase::AskDragDock(SDragData* data, KPoint* dock) {
    K_GUARD_BEGIN
    if (m_Cycle.Refused(u"AskDragDock")) return 0;
    if (!data || data->m_wDragType != 0 || data->m_wSourceKind != eItemOpSource_Backpack) return 0;
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(data->m_dwItemId);
    return attr ? CItemOperationCycle::DockOnIcon(DockIcon(*attr), dock) : 0;
    K_GUARD_END(u"KOrvanItemSocketDlgBase::AskDragDock")
}

int KOrvanItemSocketDlgBase::AskDragData(int32_t element, SDragData* data) {
    K_GUARD_BEGIN
    if (m_Cycle.Refused(u"AskDragData")) return 0;
    const SItemOpSlot* slot = DragSlot(element);
    // DragSlot returns null for an element that holds nothing to drag, and the answer is then 0.
    return slot ? m_Cycle.FillDragData(element, *slot, data) : 0;
    K_GUARD_END(u"KOrvanItemSocketDlgBase::AskDragData")
}

// Redraws the sockets of the equip in three steps: hide every picture, let PlanSockets decide what
// each place shows, then show the places that are not hidden.
void KOrvanItemSocketDlgBase::UpdateEquipHole() {
    K_GUARD_BEGIN
    for (int32_t k = 0; k < kSocketPictures; ++k) {
        // Hiding comes before the equip lookup so that the early return below leaves no sockets of
        // a former item on screen.
        if (!m_apSocketPic[k]) continue;
        m_apSocketPic[k]->SetMouseDownState(0);
        m_apSocketPic[k]->ShowWindow(eShow_Hide, 0);
    }
    const KPlayerFace main = KPlayerFace::MainPlayer();
    CItemAreaMain* area = main ? main.GetItemAreaMain() : nullptr;
    CCompItemData* equip = nullptr;
    if (m_oOriginEquip.IsEmpty() || !area || area->GetItemByIdx(m_oOriginEquip.byIndex, equip) != CItemAreaMain::kFound ||
        !equip) {
        OnDirtyNotify();
        return;
    }
    SSocketPicture plan[kSocketPictures];
    // The mount and dismount windows end the display at a stone without a
    // record; the punch window still shows it.
    PlanSockets(equip, GetDialogKind() != eDialog_ItemPunchHoleDlg && GetDialogKind() != eDialog_ItemPunchHoleExtendDlg,
                plan);
    for (int32_t k = 0; k < kSocketPictures; ++k) {
        KItemPicture* picture = m_apSocketPic[k];
        // Hidden places need no work, as the first loop already hid them.
        if (!picture || plan[k].byKind == eSocketPicture_Hidden) continue;
        const KPoint at = m_aptSocketAt[k];
        if (plan[k].byKind == eSocketPicture_Stone) {
            const SITEMATTR* stone = CItemOperationCycle::ItemRow(plan[k].wStoneID);
            picture->MoveTo(at.x, at.y, 0);
            picture->m_nWidth = picture->m_nHeight = 32;
            // A stone without a record still takes up its 32-pixel place, but with an empty
            // picture name.
            picture->SetPic(stone ? stone->strIconName : KBasicString(), 0.0f, 0.0f, 32.0f, 32.0f, 0.0f, 0.0f);
            // The first loop released every picture, so the pressed look has to be set again for
            // the chosen socket.
            if (k == m_nPressedSocket) picture->SetMouseDownState(1);
        } else {
            // The 24-pixel pictures sit in the middle of the 32-pixel place.
            picture->MoveTo(at.x + 4, at.y + 4, 0);
            picture->m_nWidth = picture->m_nHeight = 24;
            picture->SetPic(KBasicString(plan[k].byKind == eSocketPicture_Empty ? u"INLAY.INLAY005" : u"INLAY.INLAY003"), 0.0f,
                            0.0f, 24.0f, 24.0f, 0.0f, 0.0f);
        }
        picture->SetItemID(plan[k].wStoneID);
        picture->SetItemCount(0);
        picture->ShowWindow(eShow_Display, 0);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanItemSocketDlgBase::UpdateEquipHole")
}

// Returns 0 when a tip was made and 1 when there is none. SocketTip may answer with a text id or a
// stone id; the text wins, and a stone is shown by its item name.
int32_t KOrvanItemSocketDlgBase::SocketTipData(int32_t k, KFormattedTextData** data) {
    K_GUARD_BEGIN
    CCompItemData* equip = EquipAtIndex();
    if (!equip) return 1;
    uint16_t stoneId = 0;
    const uint32_t line = SocketTip(equip, k, &stoneId);
    const KColor white{255, 255, 255, 255};
    // Emptied before the choice so that a stone without a record does not leave the previous tip's
    // text behind.
    m_strLastTip = KBasicString();
    if (line != 0) {
        m_strLastTip = SocketWindow::Text(line);
    } else if (stoneId != 0) {
        const SITEMATTR* stone = CItemOperationCycle::ItemRow(stoneId);
        if (!stone) return 1;
        m_strLastTip = stone->strItemName;
    } else {
        return 1;
    }
    m_pTip->AddTipString(m_strLastTip, white, 1, 0);
    if (data) *data = m_pTip.get();
    return 0;
    K_GUARD_END(u"KOrvanItemSocketDlgBase::SocketTipData")
}

// Builds the full item tip for a slot, with 0 for success and 1 for no tip. With withArgument set,
// the tip also learns where the item lies and who owns it.
int32_t KOrvanItemSocketDlgBase::SlotTipData(const SItemOpSlot& slot, bool withArgument, KFormattedTextData** data) {
    K_GUARD_BEGIN
    CCompItemData* item = slot.IsEmpty() ? nullptr : CItemOperationCycle::BackpackItem(slot.unItemID, slot.byIndex);
    if (!item) return 1;
    int32_t result = 1;
    if (withArgument) {
        // This argument is a local, so the tip data must not hold on to its address after the
        // call.
        SItemTipArgument arg;
        arg.nAreaType = 0;
        arg.byAreaIndex = slot.byIndex;
        arg.unTargetItemID = slot.unItemID;
        arg.pItem = item;
        if (KPlayerFace::MainPlayer()) arg.unOwnerID = uint32_t(KPlayerFace::MainPlayer().GetObjectId());
        result = m_pTip->GenerateItemTipData(item->Head(), &arg, nullptr);
    } else {
        result = m_pTip->GenerateItemTipData(item->Head(), nullptr, nullptr);
    }
    if (result != 0) return 1;
    if (data) *data = m_pTip.get();
    return 0;
    K_GUARD_END(u"KOrvanItemSocketDlgBase::SlotTipData")
}

// Gives the text of a guide trigger. There is none while the feature switch is off or automatic
// putting in is on, which is also when SetUpAutoPutBoxes hides the triggers.
int32_t KOrvanItemSocketDlgBase::GuideTipData(int32_t guideType, KFormattedTextData** data) {
    K_GUARD_BEGIN
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEIBITEMGUIDEINFO) || m_Cycle.AutoPutOn()) return 1;
    SIBITEMGUIDEINFO* guide = nullptr;
    if (!CItemFunctionManager::Exists() || CItemFunctionManager::Instance()->GetIBItemGuideInfo(guideType, guide) != 0 || !guide)
        return 1;
    m_pTip->AddNewLineTipString(SocketWindow::Text(uint32_t(guide->nTextID)), 290, 290, KColor{255, 255, 255, 255}, 1, 0);
    if (data) *data = m_pTip.get();
    return 0;
    K_GUARD_END(u"KOrvanItemSocketDlgBase::GuideTipData")
}

// ---- drawing ----

void KOrvanItemSocketDlgBase::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    if (m_pParent) {
        KDialogBase::RenderWindow(origin, mode);
        return;
    }
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    KRenderInterface* renderer = g_KRenderInterface;
    if (!m_bCacheValid) {
        ++m_nCacheRebuilds;
        StartCache();
        const uint8_t alpha = GetAlphaLevel(0);
        DrawOwnBackground(KColor{alpha, 255, 255, 255});
        if (m_pSlotFrame && m_pSlotFrame->m_pSpellTile) {
            const float w = float(m_pSlotFrame->m_nWidth), h = float(m_pSlotFrame->m_nHeight);
            auto frameAt = [&](int32_t x, int32_t y) {
                // The frame is centred on a 32-pixel icon: a frame 40 wide starts 4 pixels to the
                // left of it.
                m_pSlotFrame->m_pSpellTile->DrawSpellTile(float(x) - (w - 32.0f) / 2.0f, float(y) - (h - 32.0f) / 2.0f, w, h,
                                                          1.0f, 1.0f, 0, KColor{alpha, 255, 255, 255}, 1, -1, 1);
            };
            for (KWindowBase* icon : m_apFramed)
                if (icon) frameAt(icon->m_nX, icon->m_nY);
        }
        // Taking the window's position off the origin makes the cached content start at the
        // picture's corner: with origin 0 and m_nX 300 the base gets -300, which its own offset
        // cancels. The icon frames above use window coordinates for the same reason.
        KWindowBase::RenderWindow(KPoint{origin.x - m_nX, origin.y - m_nY}, 1);
        if (renderer) DrawTexts(alpha);
        EndCache();
    }
    if (m_bCacheValid && m_pCacheTexture && renderer) {
        DialogCache::DrawCachePicture(*this, abs);
        // The children are drawn at their screen position on each call, on top of the cached
        // picture.
        RenderChilds(abs, mode);
    }
    K_GUARD_END(u"KOrvanItemSocketDlgBase::RenderWindow")
}

// ---- putting in, commands, agree ----

int KOrvanItemSocketDlgBase::OnDrop(SDragData* data) {
    K_GUARD_BEGIN
    if (m_Cycle.Refused(u"OnDrop")) return 0;
    if (!data || data->m_wDragType != 0 || data->m_wSourceKind != eItemOpSource_Backpack) return 1;
    // Runs only after the source check, so a foreign drag cannot change the slots.
    BeforeDropPutIn();
    // Slots store the backpack index as a byte, so only the low byte is passed on: 0x0105 becomes
    // 5.
    const int32_t result = PutIn(data->m_dwItemId, data->m_wSlotIndex & 0xFF, true);
    // Refreshes whatever PutIn answered, because BeforeDropPutIn may already have changed
    // something.
    RefreshAll();
    return result;
    K_GUARD_END(u"KOrvanItemSocketDlgBase::OnDrop")
}

// Puts in without a drag, which the false tells PutIn. The display is refreshed only when PutIn
// returns nonzero.
void KOrvanItemSocketDlgBase::PutInFromBackpack(const SPLAYERITEM& slot, int32_t backpackIndex) {
    K_GUARD_BEGIN
    if (PutIn(slot.GetItemID(), backpackIndex, false) != 0) RefreshAll();
    K_GUARD_END(u"KOrvanItemSocketDlgBase::PutInFromBackpack")
}

// The low half of command is the event and the high half the sub-id: 0x00070003 is event 3 on
// sub-id 7, the one OnSlotDoubleClick acts on. A hidden window handles nothing, time-up included.
int KOrvanItemSocketDlgBase::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if (IsHidden()) return 0;
    const uint32_t event = command & 0xFFFF, sub = command >> 16;
    if (event == KTimeBar::kTimeUpEvent) {
        // The request goes out before the refresh, so SendOnTimeUp still works with the slots as
        // they were when the time ran out.
        SendOnTimeUp();
        RefreshAll();
        return 1;
    }
    // Double clicks are taken before OnOwnCommand, so that hook never gets event 3.
    if (event == 3) return OnSlotDoubleClick(sub, param);
    if (OnOwnCommand(event, sub, param)) return 1;
    return KDialogBase::OnCommand(command, param);
    K_GUARD_END(u"KOrvanItemSocketDlgBase::OnCommand")
}

// Checks in a fixed order: the cycle, the button, the automatic boxes, then CheckAgree. Below zero
// stops silently, above zero may show a message, and zero starts the work. Nothing is sent here;
// that waits for the time-up event in OnCommand.
void KOrvanItemSocketDlgBase::OnAgree() {
    K_GUARD_BEGIN
    if (m_Cycle.Refused(u"OnAgree")) return;
    // State 2 is what UpdateBtnState sets while AgreeReady does not hold.
    if (!m_pAgreeButton || m_pAgreeButton->m_nButtonState == 2) return;
    if (CheckAutoPutItem() != 0) return;
    const int32_t code = CheckAgree();
    if (code < 0) return;
    if (code != 0) {
        if (ShowsAgreeCode(code)) ShowResponseMessage(code);
        return;
    }
    m_Cycle.StartWork();
    K_GUARD_END(u"KOrvanItemSocketDlgBase::OnAgree")
}

int KOrvanItemSocketDlgBase::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    if (!ScrollsRows()) return KDialogBase::OnMouseWheel(delta);
    const int32_t line = CItemOperationCycle::WheelLine(m_nScrollPos, delta, 0);
    if (line != m_nScrollPos) {
        if (m_pScrollBar) m_pScrollBar->SetPosition(line);
        // Called directly so that the stored line moves even without a scroll bar. When the line
        // does not change, the wheel still counts as handled.
        OnScrollBarNotify(line);
    }
    return 1;
    K_GUARD_END(u"KOrvanItemSocketDlgBase::OnMouseWheel")
}

void KOrvanItemSocketDlgBase::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    if (!ScrollsRows()) return KDialogBase::OnScrollBarNotify(position);
    // Positions below 0 become 0; no upper limit is applied here, so the caller has to keep to the
    // list's length.
    m_nScrollPos = position < 0 ? 0 : position;
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanItemSocketDlgBase::OnScrollBarNotify")
}

// ---- icons, buttons, boxes ----

void KOrvanItemSocketDlgBase::UpdateEquipIcon() {
    K_GUARD_BEGIN
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(m_oOriginEquip.unItemID);
    const KPlayerFace main = KPlayerFace::MainPlayer();
    SPLAYERITEM head;
    if (attr && attr->wClassify <= 116 && main && main.GetItemAreaMain() &&
        main.GetItemAreaMain()->GetItemByIDIndex_ITEM(m_oOriginEquip.unItemID, m_oOriginEquip.byIndex, head) ==
            CItemAreaMain::kFound)
    {
        ShowIcon(m_pEquipIcon, attr, EquipIconShowsCount() ? uint16_t(head.GetCount()) : uint16_t(1));
        // ShowIcon does not touch this field, so the link value is written after it.
        if (m_pEquipIcon && IconsKeepLinkValue()) m_pEquipIcon->m_wSourceIndex = head.GetMergeID();
    } else
        ClearIcon(m_pEquipIcon);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanItemSocketDlgBase::UpdateEquipIcon")
}

void KOrvanItemSocketDlgBase::UpdateBtnState() {
    K_GUARD_BEGIN
    if (m_pAgreeButton) {
        // The button is disabled first and enabled only if AgreeReady holds. OnAgree relies on
        // this state, so this has to run after each change of the slots.
        m_pAgreeButton->SetButtonDefaultState(2);
        if (AgreeReady()) m_pAgreeButton->SetButtonDefaultState(0);
    }
    m_Cycle.UpdateBusyButtons();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanItemSocketDlgBase::UpdateBtnState")
}

// Reads the icon's visibility, so it has to run after the icon was updated. A missing icon counts
// as empty.
void KOrvanItemSocketDlgBase::ShowTriggerOverEmpty(KOrvanTriggerTipWindow* trigger, const KItemPicture* icon) {
    K_GUARD_BEGIN
    if (!trigger || m_Cycle.AutoPutOn()) return;
    const bool empty = !icon || icon->IsHidden();
    trigger->ShowWindow(empty ? eShow_Show : eShow_Hide, 0);
    K_GUARD_END(u"KOrvanItemSocketDlgBase::ShowTriggerOverEmpty")
}

// Binds 22 children in a fixed order from first: buttons at 0 to 2, rows from 3, scroll bar at 13,
// material at 14, and the equip, lucky and anti-destroy icons at 19 to 21. Reordering the window's
// children breaks this; false tells the caller so.
bool KOrvanItemSocketDlgBase::BindStoneWindowRun(int32_t first, KWindowBase** rows, KItemPicture*& material) {
    K_GUARD_BEGIN
    const int32_t n = m_vecChild.Count();
    // A child past the end becomes null, and dynamic_cast keeps null as null, so a list that is
    // too short fails like a wrong type.
    auto child = [&](int32_t k) { return first + k < n ? m_vecChild[first + k] : nullptr; };
    if (!(m_apBusyButton[0] = dynamic_cast<KButtonBase*>(child(0)))) return false;
    if (!(m_pAgreeButton = dynamic_cast<KButtonBase*>(child(1)))) return false;
    if (!(m_apBusyButton[1] = dynamic_cast<KButtonBase*>(child(2)))) return false;
    for (int32_t k = 0; k < kStoneWindowRows; ++k) {
        // Only places 3 to 12 lie before the scroll bar, so kStoneWindowRows must not exceed ten.
        if (!(rows[k] = child(3 + k))) return false;
        rows[k]->ShowWindow(eShow_Hide, 0);
    }
    if (!(m_pScrollBar = dynamic_cast<KScrollBarBase*>(child(13)))) return false;
    if (!(material = dynamic_cast<KItemPicture*>(child(14)))) return false;
    material->SetItemIndex(0);
    // These four are only required to exist; no pointer to them is kept.
    for (int32_t k = 15; k < 19; ++k)
        if (!child(k)) return false;
    if (!(m_pEquipIcon = dynamic_cast<KItemPicture*>(child(19)))) return false;
    m_pEquipIcon->SetItemIndex(5);
    if (!(m_pLuckyIcon = dynamic_cast<KItemPicture*>(child(20)))) return false;
    m_pLuckyIcon->SetItemIndex(6);
    if (!(m_pAntiDestroyIcon = dynamic_cast<KItemPicture*>(child(21)))) return false;
    m_pAntiDestroyIcon->SetItemIndex(7);
    return true;
    K_GUARD_END(u"KOrvanItemSocketDlgBase::BindStoneWindowRun")
}

// The trigger starts hidden, and ShowTriggerOverEmpty shows it later. Its command value carries
// the guide type.
bool KOrvanItemSocketDlgBase::BindGuideTrigger(KWindowBase* child, KOrvanTriggerTipWindow*& trigger, int32_t guideType) {
    K_GUARD_BEGIN
    if (!(trigger = dynamic_cast<KOrvanTriggerTipWindow*>(child))) return false;
    trigger->SetEnable(1);
    trigger->m_bClickable = 1;
    trigger->m_nCommandValue = guideType;
    trigger->ShowWindow(eShow_Hide, 0);
    return true;
    K_GUARD_END(u"KOrvanItemSocketDlgBase::BindGuideTrigger")
}

// Switches between two ways of help: boxes that put items in, or triggers that explain an empty
// slot. boxes, slots and guideTypes are parallel arrays of count entries.
void KOrvanItemSocketDlgBase::SetUpAutoPutBoxes(KOrvanAutoPutItem* const* boxes, SItemOpSlot* const* slots,
                                                const int32_t* guideTypes, int32_t count,
                                                KOrvanTriggerTipWindow* const* triggers, int32_t triggerCount) {
    K_GUARD_BEGIN
    bool all = true;
    for (int32_t k = 0; k < count; ++k) all = all && boxes[k];
    // The cycle gets the boxes only as a full set; one missing box keeps them all back.
    if (all) m_Cycle.AutoPutBoxes(boxes, slots, count);
    if (m_Cycle.AutoPutOn()) {
        for (int32_t k = 0; k < triggerCount; ++k) {
            if (!triggers[k]) continue;
            triggers[k]->ShowWindow(eShow_Hide, 0);
            // Hiding alone is not enough, so the triggers are disabled too.
            triggers[k]->SetEnable(0);
        }
        for (int32_t k = 0; k < count; ++k) {
            boxes[k]->SetGuideType(guideTypes[k]);
            boxes[k]->ShowWindow(eShow_Display, 0);
        }
    } else {
        for (int32_t k = 0; k < count; ++k) {
            if (!boxes[k]) continue;
            boxes[k]->SetGuideType(KOrvanAutoPutItem::kNoGuideType);
            boxes[k]->ShowWindow(eShow_Hide, 0);
        }
    }
    K_GUARD_END(u"KOrvanItemSocketDlgBase::SetUpAutoPutBoxes")
}

// An unticked box, or one with no item selected, gives an empty slot, because the id then stays 0.
// The box itself must exist.
SItemOpSlot KOrvanItemSocketDlgBase::BoxChoice(KOrvanAutoPutItem* box) {
    K_GUARD_BEGIN
    uint32_t id = 0;
    uint8_t index = 0;
    if (box->m_pCheckBox && box->m_pCheckBox->GetCheck()) box->GetTheSelectItemIDAndIndex(id, index);
    return id ? SItemOpSlot{index, id} : SItemOpSlot{};
    K_GUARD_END(u"KOrvanItemSocketDlgBase::BoxChoice")
}

// Picks the icon an item belongs on by its class. Lucky stones (500) and anti-destroy stones (506)
// must also carry this window's funcType in argument 1; without it they go on to the material test
// and may end with null.
KItemPicture* KOrvanItemSocketDlgBase::StoneWindowDockIcon(const SITEMATTR& attr, int32_t funcType, uint16_t materialClass,
                                                           KItemPicture* material) const {
    K_GUARD_BEGIN
    if (attr.wClassify <= 116)
        return m_pEquipIcon;
    if (attr.wClassify == 500 && attr.GetArgument(1) == funcType)
        return m_pLuckyIcon;
    if (attr.wClassify == 506 && attr.GetArgument(1) == funcType)
        return m_pAntiDestroyIcon;
    if (attr.wClassify == materialClass)
        return material;
    return nullptr;
    K_GUARD_END(u"KOrvanItemSocketDlgBase::StoneWindowDockIcon")
}

// With a first sub-id of 10, for example, sub-id 12 asks for socket 2; ids outside the run get 1,
// no tip.
int32_t KOrvanItemSocketDlgBase::SocketTipAt(int32_t subId, KFormattedTextData** data) {
    K_GUARD_BEGIN
    if (subId >= FirstSocketSubId() && subId < FirstSocketSubId() + kSocketPictures)
        return SocketTipData(subId - FirstSocketSubId(), data);
    return 1;
    K_GUARD_END(u"KOrvanItemSocketDlgBase::SocketTipAt")
}

// ---- money and rates ----

void KOrvanItemSocketDlgBase::BeginRenderTexts(bool rates) {
    K_GUARD_BEGIN
    KOrvanItemSocketDlgBase::UpdateRenderString();
    UpdateNpcTexts();
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (!rates) {
        m_strMoney.sprintf(u"%lld", static_cast<long long>(main ? main.GetGold() : 0));
    } else {
        m_strMoney = KBasicString();
        m_strRate = SocketWindow::Text(51817);
        m_strCost = KBasicString();
    }
    K_GUARD_END(u"KOrvanItemSocketDlgBase::BeginRenderTexts")
}

// Gives the stone's argument 0 only when its argument 1 matches funcType, and 0 otherwise.
// PunchRate reads the value as tenths of a percent, so 50 adds 5 percent.
int32_t KOrvanItemSocketDlgBase::LuckyRaise(int32_t funcType) const {
    K_GUARD_BEGIN
    const SITEMATTR* lucky = CItemOperationCycle::ItemRow(m_oLuckyStone.unItemID);
    return lucky && lucky->GetArgument(1) == funcType ? lucky->GetArgument(0) : 0;
    K_GUARD_END(u"KOrvanItemSocketDlgBase::LuckyRaise")
}

// Adds to the line and never replaces it: 93 appends "93%", and a second call would append another
// rate.
void KOrvanItemSocketDlgBase::AppendRate(int32_t rate) {
    K_GUARD_BEGIN
    KBasicString percent;
    percent.sprintf(u"%d%%", rate);
    m_strRate += percent;
    K_GUARD_END(u"KOrvanItemSocketDlgBase::AppendRate")
}

void KOrvanItemSocketDlgBase::DrawCostAndMoney() const {
    K_GUARD_BEGIN
    CItemOperationCycle::DrawMoneyRight(m_strCost, 208, 357);
    CItemOperationCycle::DrawMoneyRight(m_strMoney, 208, 382);
    K_GUARD_END(u"KOrvanItemSocketDlgBase::DrawCostAndMoney")
}
