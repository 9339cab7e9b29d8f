/*
 * Lets the player pick one of several branches of a map and warp to it. UpdateData copies the
 * branch records held by CWarpRecordManager into a list, one row per record, and preselects the
 * most favoured state; a click on a row changes that choice. OnButtonWarp then goes back to the
 * manager's records with the chosen index, so rows and records have to stay in the same order.
 * Cancelling closes the window and also tells the server.
 */
#include "team/KOrvanBranchInstanceDlg.h"

#include "base/KPlayerFace.h"
#include "base/StringInfoManager.h"
#include "base/WindowChildCursor.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "input/InputManager.h"
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"
#include "ui/KLabel.h"
#include "ui/KListCtrl.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"
#include "world/MapManager.h"
#include "world/WarpRecordManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanBranchInstanceDlg, KDialogBase, 0)

namespace {

// Indexed by branch state, alpha first: 0 is red, 1 yellow, 2 green.
constexpr KColor kStateColours[3] = {{255, 255, 12, 12}, {255, 255, 238, 92}, {255, 0, 213, 10}};

// Looks in the UI strings first and falls back to the string info table when the id is missing
// there or its text is empty. With neither manager present the result is empty.
KBasicString BranchText(int32_t id) {
    KBasicString out;
    if (KWindowManager::Exists() && KWindowManager::Instance()->GetUIStringbyID(id, &out) >= 0 && !out.IsEmpty())
        return out;
    out = KBasicString();
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(uint32_t(id), out);
    return out;
}

// Pixel width at font size 18. Without a renderer it assumes 9 pixels a character, so 4 characters
// count as 36.
int32_t TextWidth18(const KBasicString& text) {
    return g_KRenderInterface ? int32_t(g_KRenderInterface->CalcTextWidth(text.c_str(), 18, 0))
                              : int32_t(text.Length()) * 9;
}

}  // namespace

void KOrvanBranchInstanceDlg::class_PropertiesSetup() {}

KOrvanBranchInstanceDlg* KOrvanBranchInstanceDlg::Find() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanBranchInstanceDlg>(kKind);
    K_GUARD_END(u"KOrvanBranchInstanceDlg::Find")
}

// Null for a state of 3 or more. UpdateData relies on this before it uses the state as an index
// into its own three texts.
const KColor* KOrvanBranchInstanceDlg::StateColor(uint8_t state) {
    K_GUARD_BEGIN
    return state < 3 ? &kStateColours[state] : nullptr;
    K_GUARD_END(u"KOrvanBranchInstanceDlg::StateColor")
}

// Index of the first branch with the highest state, or -1 when no state lies in 0 to 2. For states
// {0, 2, 1, 2} the outer loop starts at 2 and returns index 1, so the earlier of two equals wins.
int32_t KOrvanBranchInstanceDlg::BestBranch(const uint8_t* states, int32_t count) {
    K_GUARD_BEGIN
    for (int32_t wanted = 2; wanted >= 0; --wanted)
        for (int32_t i = 0; i < count; ++i)
            if (states[i] == wanted) return i;
    return -1;
    K_GUARD_END(u"KOrvanBranchInstanceDlg::BestBranch")
}

void KOrvanBranchInstanceDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // Children are taken in layout order, so these calls have to keep the sequence of the layout.
    SWindowChildCursor cursor{this};
    m_pTitleList = cursor.Take<KListCtrl>();
    m_pBranchList = cursor.Take<KListCtrl>();
    m_pCloseButton = cursor.Take<KButtonBase>();
    m_pWarpButton = cursor.Take<KButtonBase>();
    m_pCaption = cursor.Take<KLabel>();
    m_pMapName = cursor.Take<KLabel>();
    // The callback is a static function without a window pointer, so it looks the open window up
    // again through Find.
    if (m_pBranchList) m_pBranchList->SetItemClickCallback(&KOrvanBranchInstanceDlg::ListCtrl_ItemClickCallback);
    BindClick(m_pCloseButton, [this] { OnCancel(); });
    BindClick(m_pWarpButton, [this] { OnButtonWarp(); });
    UpdateTitle();
    K_GUARD_END(u"KOrvanBranchInstanceDlg ::InitWindow")
}

// The headings are a list of their own holding a single row with two cells, one above each column
// of the branch list.
void KOrvanBranchInstanceDlg::UpdateTitle() {
    K_GUARD_BEGIN
    if (!m_pTitleList) return;
    m_pTitleList->Reset();
    KListCtrl::ListItemPack* row = m_pTitleList->AddItem(KBasicString(), KBasicString(), -20, 26, 0, 1);
    if (!row) return;
    for (int32_t id : {8046, 8047})
        if (KListItemContent* cell = row->AddContent(eListContent_String, -1)) cell->SetString(BranchText(id));
    m_pTitleList->Reposition();
    K_GUARD_END(u"KOrvanBranchInstanceDlg::UpdateTitle")
}

// Rebuilds the branch list from the manager's records. The list is emptied before the early
// returns, so no old rows remain when there is no manager or no record.
void KOrvanBranchInstanceDlg::UpdateData() {
    K_GUARD_BEGIN
    if (m_pBranchList) m_pBranchList->Reset();
    const KBasicString label = BranchText(8042);
    if (!CWarpRecordManager::Exists()) return;
    const CWarpRecordManager* warps = CWarpRecordManager::Instance();
    const int32_t count = warps->m_vecBranchInstance.Count();
    if (count == 0) return;
    // Same order as kStateColours: the state is the index.
    const KBasicString stateText[3] = {BranchText(8043), BranchText(8044), BranchText(8045)};
    SMapData* map = nullptr;
    // The lookup reports success with 0. If the map isn't found, the name and both positions stay
    // as they were.
    if (CMapManager::Exists() && CMapManager::Instance()->GetMapDataByIDNum(warps->m_dwBranchMapID, map) == 0 && map) {
        if (m_pMapName) m_pMapName->SetText(map->m_strMapName);
        if (m_pCaption && m_pMapName) {
            const KBasicString caption = m_pCaption->m_pText ? m_pCaption->m_pText->m_strText : KBasicString();
            const int32_t captionWidth = TextWidth18(caption);
            const int32_t both = captionWidth + TextWidth18(map->m_strMapName);
            // Places the caption and map name side by side around the middle. In a window 400
            // wide, with texts of 60 and 100, the caption starts at 200 - 80 = 120 and the name at
            // 120 + 60 + 4 = 184.
            m_pCaption->m_nX = m_nWidth / 2 - both / 2;
            m_pMapName->m_nX = m_pCaption->m_nX + captionWidth + 4;
        }
    }
    std::vector<uint8_t> states;
    for (int32_t i = 0; i < count; ++i) {
        const SBranchInstanceInfo& branch = warps->m_vecBranchInstance[i];
        // Stored before the list checks, so states keeps one entry per record even if a row can't
        // be made, and the index found by BestBranch is a record index.
        states.push_back(branch.byState);
        if (!m_pBranchList) continue;
        KListCtrl::ListItemPack* row = m_pBranchList->AddItem(KBasicString(), KBasicString(), -20, kRowHeight, 0, 1);
        if (!row) continue;
        KBasicString number;
        number.sprintf(u"%s%d", label, int32_t(branch.byBranch));
        if (KListItemContent* cell = row->AddContent(eListContent_String, -1)) cell->SetString(number);
        if (KListItemContent* cell = row->AddContent(eListContent_String, -1)) {
            // An unknown state leaves the cell blank.
            if (const KColor* colour = StateColor(branch.byState)) {
                cell->SetString(stateText[branch.byState]);
                cell->SetColor(*colour);
            }
        }
    }
    const int32_t best = BestBranch(states.data(), count);
    // A refresh replaces the player's own choice with the best branch; the old choice survives
    // only when no record has a known state.
    if (best >= 0) m_nSelectBranch = best;
    if (m_pBranchList) {
        // A choice kept from a longer list may lie past the end of this one, hence the range test.
        if (m_nSelectBranch >= 0 && m_nSelectBranch < count) m_pBranchList->SelectItemIgnoreScrollView(m_nSelectBranch, 1, 1);
        m_pBranchList->Reposition();
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanBranchInstanceDlg::UpdateData")
}

void KOrvanBranchInstanceDlg::ChooseBranchRecord(int32_t row) {
    K_GUARD_BEGIN
    m_nSelectBranch = row;
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanBranchInstanceDlg::ChooseBranchRecord")
}

// The list's standard click handling runs first, then the row is remembered as the branch to warp
// to.
void KOrvanBranchInstanceDlg::ListCtrl_ItemClickCallback(KListCtrl* list, int32_t row) {
    K_GUARD_BEGIN
    KListCtrl::ListCtrl_ClickCallback(list, row);
    if (KOrvanBranchInstanceDlg* window = Find()) window->ChooseBranchRecord(row);
    K_GUARD_END(u"KOrvanBranchInstanceDlg::ListCtrl_ItemClickCallback")
}

void KOrvanBranchInstanceDlg::OnButtonWarp() {
    K_GUARD_BEGIN
    if (!CWarpRecordManager::Exists()) return;
    const CWarpRecordManager* warps = CWarpRecordManager::Instance();
    // Checked against the records as they are now, since they may have changed after the row was
    // chosen.
    if (m_nSelectBranch < 0 || m_nSelectBranch >= warps->m_vecBranchInstance.Count()) return;
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player) return;
    const SBranchInstanceInfo& branch = warps->m_vecBranchInstance[m_nSelectBranch];
    // The request carries the two values stored with the record, not the row or the branch number.
    player.C2SBranchWarp(branch.dwValue1, branch.dwValue2, 1);
    K_GUARD_END(u"KOrvanBranchInstanceDlg::OnButtonWarp")
}

void KOrvanBranchInstanceDlg::OnCancel() {
    K_GUARD_BEGIN
    if (m_pCloseButton) m_pCloseButton->OnLeaveWindow();
    // Closing comes before the player test, so the window goes away even when there is no player
    // to send for.
    CloseWindow();
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player) return;
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, 34, player.GetBranchCode());
    // The order and sizes of these writes are the message's layout: 8 zero bytes, the 16-bit
    // carrier point, two single bytes and two 32-bit zeros, 20 bytes after the header.
    message.WriteZeros(8);
    message.WriteU16(uint16_t(player.GetTargetCarrierPointID()));
    message.WriteU8(0);
    message.WriteU8(2);
    message.WriteU32(0);
    message.WriteU32(0);
    SendGameMessage(message, false);
    K_GUARD_END(u"KOrvanBranchInstanceDlg::OnCancel")
}

// A window that holds the layout's lock has to give it up through UnLockDialog; otherwise an
// ordinary hide by kind is enough.
void KOrvanBranchInstanceDlg::CloseWindow() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return;
    KWindowManager::LayerManager* layout = KWindowManager::Instance()->GetCurrentLayout();
    if (layout && layout->GetLockDialog() == this)
        layout->UnLockDialog(this, 1);
    else
        KWindowManager::Instance()->ShowDialog(1, kKind, 0);
    K_GUARD_END(u"KOrvanBranchInstanceDlg::CloseWindow")
}

int KOrvanBranchInstanceDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        // Opening resets the mouse hook and the pressed keys, so input begun before the window
        // appeared isn't carried on.
        if (CInputManager::Exists()) CInputManager::Instance()->m_bMouseEventHook = 0;
        KPlayerFace::MainPlayer().ClearPressKeyBoard();
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
    }
    return result;
    K_GUARD_END(u"KOrvanBranchInstanceDlg::OnShowWindow")
}
