// What the three socket windows (crafting/KOrvanItemMountDlg.h) share as
// windows: opening and closing, the cached drawing, the six socket pictures
// and their tips, the NPC's name and title, icons and captions.
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "character/ItemFunctionManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "crafting/ItemMountManager.h"
#include "crafting/KOrvanItemMountDlg.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/ItemRecords.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "npc/KOrvanNpcMenuDlg.h"
#include "pawn/KNPCBase.h"
#include "pawn/KPlayerBase.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "ui/KItemPicture.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KSpellTileFun.h"
#include "ui/KTimeBar.h"
#include "ui/KWindowManager.h"
#include "world/KNPCDescribe.h"

namespace SocketWindow {

KBasicString Text(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

}  // namespace SocketWindow

KOrvanItemSocketDlgBase::KOrvanItemSocketDlgBase() : m_pTip(std::make_unique<KOrvanTipReferenceData>()) {}
KOrvanItemSocketDlgBase::~KOrvanItemSocketDlgBase() = default;

CCompItemData* KOrvanItemSocketDlgBase::EquipAtIndex() const {
    return m_oOriginEquip.IsEmpty() ? nullptr
                                    : CItemOperationCycle::BackpackItem(m_oOriginEquip.unItemID, m_oOriginEquip.byIndex);
}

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

void KOrvanItemSocketDlgBase::OnMoved(int32_t x, int32_t y) { m_Cycle.FollowMove(x, y); }

void KOrvanItemSocketDlgBase::OnCancel() {
    K_GUARD_BEGIN
    if (m_Cycle.Refused(u"OnCancel")) return;
    if (!m_Cycle.Cancel()) return;
    ClearData();
    CItemOperationCycle::EndNpcFunction(6);
    K_GUARD_END(u"KOrvanItemSocketDlgBase::OnCancel")
}

void KOrvanItemSocketDlgBase::ShowSuccessEffect() {
    ++m_nSuccessEffects;
    m_Cycle.ShowEffect(KBasicString(u"UIEM01.006"), m_nEffectX, m_nEffectY);
}

void KOrvanItemSocketDlgBase::ShowFailureEffect() {
    ++m_nFailureEffects;
    m_Cycle.ShowEffect(KBasicString(u"UIEM01.007"), m_nEffectX, m_nEffectY);
}

// ---- icons and captions ----

void KOrvanItemSocketDlgBase::ShowIcon(KItemPicture* icon, const SITEMATTR* attr, uint16_t count) {
    if (!icon) return;
    if (!attr) return ClearIcon(icon);
    icon->SetItemPic(attr->strIconName, count);
    icon->SetItemID(attr->unItemID);
    icon->ShowWindow(eShow_Display, 0);
}

void KOrvanItemSocketDlgBase::ClearIcon(KItemPicture* icon) {
    if (!icon) return;
    icon->SetItemID(0);
    icon->SetItemCount(0);
    icon->ShowWindow(eShow_Hide, 0);
}

void KOrvanItemSocketDlgBase::DrawCaptionOver(const KBasicString& text, const KWindowBase* icon, uint8_t alpha) {
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer || !icon || text.IsEmpty()) return;
    const KColor white{alpha, 255, 255, 255};
    const float width = renderer->CalcTextWidth(text.c_str(), 14, 0);
    renderer->DrawText(int32_t(float(icon->m_nX + 16) - width / 2.0f), icon->m_nY - 16, text.c_str(), &white, 0, 1, 14);
}

// ---- the NPC's texts ----

void KOrvanItemSocketDlgBase::UpdateNpcTexts() {
    KOrvanNpcMenuDlg* menu =
        KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanNpcMenuDlg>(KOrvanNpcMenuDlg::kKind) : nullptr;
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
}

// ---- sockets ----

void KOrvanItemSocketDlgBase::UpdateEquipHole() {
    K_GUARD_BEGIN
    for (int32_t k = 0; k < kSocketPictures; ++k) {
        if (!m_apSocketPic[k]) continue;
        m_apSocketPic[k]->SetMouseDownState(0);
        m_apSocketPic[k]->ShowWindow(eShow_Hide, 0);
    }
    KPlayerBase* main = KPlayerBase::s_pMainPlayer;
    CItemAreaMain* area = main ? main->GetItemAreaMain() : nullptr;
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
        if (!picture || plan[k].byKind == eSocketPicture_Hidden) continue;
        const KPoint at = m_aptSocketAt[k];
        if (plan[k].byKind == eSocketPicture_Stone) {
            const SITEMATTR* stone = CItemOperationCycle::ItemRow(plan[k].wStoneID);
            picture->MoveTo(at.x, at.y, 0);
            picture->m_nWidth = picture->m_nHeight = 32;
            picture->SetPic(stone ? stone->strIconName : KBasicString(), 0.0f, 0.0f, 32.0f, 32.0f, 0.0f, 0.0f);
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

int32_t KOrvanItemSocketDlgBase::SocketTipData(int32_t k, KFormattedTextData** data) {
    CCompItemData* equip = EquipAtIndex();
    if (!equip) return 1;
    uint16_t stoneId = 0;
    const uint32_t line = SocketTip(equip, k, &stoneId);
    const KColor white{255, 255, 255, 255};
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
}

int32_t KOrvanItemSocketDlgBase::SlotTipData(const SItemOpSlot& slot, bool withArgument, KFormattedTextData** data) {
    CCompItemData* item = slot.IsEmpty() ? nullptr : CItemOperationCycle::BackpackItem(slot.unItemID, slot.byIndex);
    if (!item) return 1;
    int32_t result = 1;
    if (withArgument) {
        SItemTipArgument arg;
        arg.nAreaType = 0;
        arg.byAreaIndex = slot.byIndex;
        arg.unTargetItemID = slot.unItemID;
        arg.pItem = item;
        if (KPlayerBase::s_pMainPlayer) arg.unOwnerID = uint32_t(KPlayerBase::s_pMainPlayer->m_qwObjectId);
        result = m_pTip->GenerateItemTipData(item->Head(), &arg, nullptr);
    } else {
        result = m_pTip->GenerateItemTipData(item->Head(), nullptr, nullptr);
    }
    if (result != 0) return 1;
    if (data) *data = m_pTip.get();
    return 0;
}

int32_t KOrvanItemSocketDlgBase::GuideTipData(int32_t guideType, KFormattedTextData** data) {
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEIBITEMGUIDEINFO) || m_Cycle.AutoPutOn()) return 1;
    SIBITEMGUIDEINFO* guide = nullptr;
    if (!CItemFunctionManager::Exists() || CItemFunctionManager::Instance()->GetIBItemGuideInfo(guideType, guide) != 0 || !guide)
        return 1;
    m_pTip->AddNewLineTipString(SocketWindow::Text(uint32_t(guide->nTextID)), 290, 290, KColor{255, 255, 255, 255}, 1, 0);
    if (data) *data = m_pTip.get();
    return 0;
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
                m_pSlotFrame->m_pSpellTile->DrawSpellTile(float(x) - (w - 32.0f) / 2.0f, float(y) - (h - 32.0f) / 2.0f, w, h,
                                                          1.0f, 1.0f, 0, KColor{alpha, 255, 255, 255}, 1, -1, 1);
            };
            for (KWindowBase* icon : m_apFramed)
                if (icon) frameAt(icon->m_nX, icon->m_nY);
        }
        KWindowBase::RenderWindow(KPoint{origin.x - m_nX, origin.y - m_nY}, 1);
        if (renderer) DrawTexts(alpha);
        EndCache();
    }
    if (m_bCacheValid && m_pCacheTexture && renderer) {
        const KColor white{255, 255, 255, 255};
        renderer->DrawTile(static_cast<KTexture*>(m_pCacheTexture), 0.0f, 0.0f, float(abs.x), float(abs.y), float(m_nWidth),
                           float(m_nHeight), 1.0f, 1.0f, 0, &white, 0, 0, kTileBlendPremultiplied);
        RenderChilds(abs, mode);
    }
    K_GUARD_END(u"KOrvanItemSocketDlgBase::RenderWindow")
}
