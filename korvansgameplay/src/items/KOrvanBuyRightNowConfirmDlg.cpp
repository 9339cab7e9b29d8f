#include "items/KOrvanBuyRightNowConfirmDlg.h"

#include "base/StringInfoManager.h"
#include "base/WindowChildCursor.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "mall/KIBStuffListPage.h"
#include "mall/KOrvanIBShopDlg.h"
#include "base/KPlayerFace.h"
#include "ui/KButtonBase.h"
#include "ui/KItemPicture.h"
#include "ui/KRichEditor.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanBuyRightNowConfirmDlg, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanGiftPackDlg, KDialogBase, 0)

// ---- the buy-right-now confirmation ------------------------------------------------------

void KOrvanBuyRightNowConfirmDlg::class_PropertiesSetup() {}

KOrvanBuyRightNowConfirmDlg* KOrvanBuyRightNowConfirmDlg::Find() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanBuyRightNowConfirmDlg>(kKind);
    K_GUARD_END(u"KOrvanBuyRightNowConfirmDlg::Find")
}

void KOrvanBuyRightNowConfirmDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    SWindowChildCursor cursor{this};
    m_pExitButton = cursor.Take<KButtonBase>();
    m_pYesButton = cursor.Take<KButtonBase>();
    m_pGiftButton = cursor.Take<KButtonBase>();
    m_pText = cursor.Take<KRichEditorBase>();
    if (!m_pText)
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13, u"KOrvanBuyRightNowConfirmDlg: the layout lacks children (%d of 4)\n",
                                            m_vecChild.Count());
    BindClick(m_pExitButton, [this] { OnExit(); });
    BindClick(m_pYesButton, [this] { OnYes(); });
    BindClick(m_pGiftButton, [this] { OnGiveGift(); });
    K_GUARD_END(u"KOrvanBuyRightNowConfirmDlg::InitWindow")
}

void KOrvanBuyRightNowConfirmDlg::Ask(KIBStuffListLine_CN* line, const KBasicString& text, bool canGift) {
    K_GUARD_BEGIN
    m_pRequestLine = line;
    m_bGiveGift = 0;
    m_strText = text;
    if (m_pText) {
        m_pText->ClearData(1);
        m_pText->AddParagraph(text, KColor{255, 255, 255, 255}, 0, 1);
    }
    if (m_pGiftButton) m_pGiftButton->SetButtonDefaultState(canGift ? 0 : 2);
    if (KWindowManager::Exists()) KWindowManager::Instance()->LockDialog(kKind, 0, 1, 0);
    K_GUARD_END(u"KOrvanBuyRightNowConfirmDlg::Ask")
}

void KOrvanBuyRightNowConfirmDlg::Close() {
    K_GUARD_BEGIN
    ShowWindow(eShow_Unlock, 0);
    // Not shown as a lock dialog (no lock to end): hidden all the same.
    if (!IsHidden()) ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KOrvanBuyRightNowConfirmDlg::Close")
}

void KOrvanBuyRightNowConfirmDlg::Confirm(int32_t gift) {
    K_GUARD_BEGIN
    // The flag is the choice of a request that is sent: without the mall
    // window or a line the dialog only closes and the flag stays.
    if (KOrvanIBShopDlg_CN::Find() && m_pRequestLine) {
        m_bGiveGift = gift;
        m_pRequestLine->OnConfirmBuy(m_bGiveGift);
    }
    Close();
    K_GUARD_END(u"KOrvanBuyRightNowConfirmDlg::Confirm")
}

void KOrvanBuyRightNowConfirmDlg::OnYes() { K_GUARD_BEGIN Confirm(0);  K_GUARD_END(u"KOrvanBuyRightNowConfirmDlg::OnYes") }

void KOrvanBuyRightNowConfirmDlg::OnGiveGift() {
    K_GUARD_BEGIN
    // A disabled gift button gives nothing.
    if (m_pGiftButton && m_pGiftButton->m_nButtonState == 2) return;
    Confirm(1);
    K_GUARD_END(u"KOrvanBuyRightNowConfirmDlg::OnGiveGift")
}

void KOrvanBuyRightNowConfirmDlg::OnExit() {
    K_GUARD_BEGIN
    Close();
    OnCancel();
    K_GUARD_END(u"KOrvanBuyRightNowConfirmDlg::OnExit")
}

void KOrvanBuyRightNowConfirmDlg::OnCancel() {
    K_GUARD_BEGIN
    m_bGiveGift = 0;
    ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KOrvanBuyRightNowConfirmDlg::OnCancel")
}

void KOrvanBuyRightNowConfirmDlg::Forget(KIBStuffListLine_CN* line) {
    if (m_pRequestLine == line) m_pRequestLine = nullptr;
}

void KOrvanBuyRightNowConfirmDlg::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    if (!m_strText.IsEmpty()) out.PushBack(m_strText);
    K_GUARD_END(u"KOrvanBuyRightNowConfirmDlg::GetDrawnTexts")
}

// ---- the gift pack ---------------------------------------------------------------------

void KOrvanGiftPackDlg::class_PropertiesSetup() {}

KOrvanGiftPackDlg* KOrvanGiftPackDlg::Find() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanGiftPackDlg>(kKind);
    K_GUARD_END(u"KOrvanGiftPackDlg::Find")
}

void KOrvanGiftPackDlg::Destroy() {
    K_GUARD_BEGIN
    KDialogBase::Destroy();
    for (SGiftItem& entry : m_vecGiftItem) entry = SGiftItem{};
    m_nEntries = 0;
    K_GUARD_END(u"KOrvanGiftPackDlg::Destroy")
}

void KOrvanGiftPackDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    SWindowChildCursor cursor{this};
    m_pFrame0 = cursor.Next();
    m_pFrame1 = cursor.Next();
    m_pOpenButton = cursor.Take<KButtonBase>();
    BindClick(m_pOpenButton, [this] { OnOpenGiftPack(); });
    for (int32_t n = 0; n < kEntries; ++n) {
        auto* picture = dynamic_cast<KItemPicture*>(AddClientWindow(u"KItemPicture", 40, 40 + 32 * n, 32, 32, 0, 1));
        m_vecGiftItem[n] = SGiftItem{};
        m_vecGiftItem[n].pPicture = picture;
        if (!picture) continue;
        picture->SetItemIndex(n);
        picture->AddStaticText(KBasicString(), 37, 8, KColor{255, 255, 255, 255}, KColor{255, 255, 255, 255});
        picture->ShowWindow(eShow_Hide, 0);
    }
    m_nEntries = kEntries;
    K_GUARD_END(u"KOrvanGiftPackDlg::InitWindow")
}

void KOrvanGiftPackDlg::UpdateData(const SGiftPackRecord& pack) {
    K_GUARD_BEGIN
    if (m_nEntries <= 0) return;
    SGiftItem& entry = m_vecGiftItem[0];
    entry.unItemID = pack.unItemID;
    entry.nCount = pack.byCount;
    entry.nSlot = pack.bySlot;
    entry.dwKeyLow = pack.dwKeyLow;
    entry.dwKeyHigh = pack.dwKeyHigh;
    UpdateData();
    K_GUARD_END(u"KOrvanGiftPackDlg::UpdateData")
}

void KOrvanGiftPackDlg::UpdateData() {
    K_GUARD_BEGIN
    for (int32_t n = 0; n < m_nEntries; ++n) {
        SGiftItem& entry = m_vecGiftItem[n];
        if (!entry.pPicture) continue;
        const SITEMATTR* attr = nullptr;
        if (!entry.unItemID || !CItemManager::Exists() ||
            CItemManager::Instance()->GetItemData(entry.unItemID, attr) != 0 || !attr) {
            // A content the item table lacks is not shown, not even as the
            // item of a pack shown before it.
            entry.pPicture->ShowWindow(eShow_Hide, 0);
            continue;
        }
        entry.pPicture->SetItemPic(KBasicString(attr->strIconName), 0);
        entry.pPicture->SetItemID(attr->unItemID);
        entry.unItemID = attr->unItemID;
        KBasicString text;
        text.sprintf(u"%s * %d", attr->strItemName.c_str(), entry.nCount);
        entry.pPicture->SetStaticText(text, 0);
        entry.pPicture->ShowWindow(eShow_Show, 0);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanGiftPackDlg::UpdateData")
}

void KOrvanGiftPackDlg::OnOpenGiftPack() {
    K_GUARD_BEGIN
    if (m_nEntries <= 0 || !m_vecGiftItem[0].unItemID) return;
    SGiftPackOpenRequest request;
    request.dwKeyLow = m_vecGiftItem[0].dwKeyLow;
    request.dwKeyHigh = m_vecGiftItem[0].dwKeyHigh;
    request.bySlot = uint8_t(m_vecGiftItem[0].nSlot);
    SendRecord(eDestServerType_Game, eMainFuncType_SerialItem, 25, request);
    K_GUARD_END(u"KOrvanGiftPackDlg::OnOpenGiftPack")
}

void KOrvanGiftPackDlg::CloseNpcView() {
    K_GUARD_BEGIN
    if (const KPlayerFace player = KPlayerFace::MainPlayer()) player.ToggleNpcFuncView(2, 73, 0);
    K_GUARD_END(u"KOrvanGiftPackDlg::CloseNpcView")
}

int KOrvanGiftPackDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (!shown) {
        for (int32_t n = 0; n < m_nEntries; ++n) {
            m_vecGiftItem[n].unItemID = 0;
            m_vecGiftItem[n].nCount = 0;
            if (m_vecGiftItem[n].pPicture) m_vecGiftItem[n].pPicture->ShowWindow(eShow_Hide, 0);
        }
        CloseNpcView();
    }
    return result;
    K_GUARD_END(u"KOrvanGiftPackDlg::OnShowWindow")
}

void KOrvanGiftPackDlg::OnCancel() {
    K_GUARD_BEGIN
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    CloseNpcView();
    K_GUARD_END(u"KOrvanGiftPackDlg::OnCancel")
}

int KOrvanGiftPackDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                    int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    m_TipData.Clear();
    if (hovered && CTipManager::Exists()) CTipManager::Instance()->m_nTipDialogKind = kKind;
    if (index < 0 || index >= m_nEntries || !m_vecGiftItem[index].unItemID || !KOrvanIBShopDlg::s_pfnItemTip) return 1;
    KFormattedTextData* tip = KOrvanIBShopDlg::s_pfnItemTip(m_vecGiftItem[index].unItemID, false);
    if (!tip) return 1;
    m_TipData = *tip;
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) {
        // String 7034 as the format of the item id, the entry and the
        // entry count (3), in debug grey; an id without text adds nothing.
        KBasicString format, line;
        CStringInfoManager::Instance()->GetStringInfoData(kGiftDebugString, format);
        if (!format.IsEmpty()) {
            line.sprintf(format.c_str(), int32_t(m_vecGiftItem[index].unItemID), index, int32_t(kEntries));
            KOrvanTipReferenceData::AsTipBuilder(m_TipData).AddNewLineTipString(line, KColor{255, 130, 130, 140}, 0, 0);
        }
    }
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KOrvanGiftPackDlg::QueryTipData")
}
