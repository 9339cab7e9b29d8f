// KOrvanFurnitureControllerDlg (furniture/KOrvanFurnitureControllerDlg.h):
// the edit mode's piece pages, rooms, storage toggle, wallpaper and agree.
#include "furniture/KOrvanFurnitureControllerDlg.h"

#include <algorithm>

#include "FurnitureWindowSupport.h"
#include "base/GuardKeyWindowHooks.h"
#include "core/KException.h"
#include "furniture/KOrvanFurnitureController2Dlg.h"
#include "guild/GuildManager.h"
#include "render/KRenderInterface.h"
#include "scene/KViewport.h"
#include "ui/KButtonBase.h"
#include "ui/KItemPicture.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"
#include "ui/KWindowPictureAt.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanFurnitureControllerDlg, KDialogBase, 0)

void KOrvanFurnitureControllerDlg::class_PropertiesSetup() {}

namespace FW = FurnitureWindows;

namespace {

// The kind list of tab k (children 8-16): lists 0-6, 8 and 9.
constexpr int32_t kTabCategory[9] = {0, 1, 2, 3, 4, 5, 6, 8, 9};

}  // namespace

KOrvanFurnitureControllerDlg::KOrvanFurnitureControllerDlg() : m_pTip(std::make_unique<KOrvanTipReferenceData>()) {}
KOrvanFurnitureControllerDlg::~KOrvanFurnitureControllerDlg() = default;

KOrvanFurnitureControllerDlg* KOrvanFurnitureControllerDlg::Find() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanFurnitureControllerDlg>(kKind);
    K_GUARD_END(u"KOrvanFurnitureControllerDlg::Find")
}

// Maps a child's id to its tip string, with 0 meaning no tip. Room buttons count up from 18465, so
// id 5 gives 18466. Tabs use 18403 plus their category: id 14 is category 6 and gives 18409, id 15
// is category 8 and gives 18411, which skips 18410 just as kTabCategory skips 7.
uint32_t KOrvanFurnitureControllerDlg::TipStringId(int32_t controlId) {
    K_GUARD_BEGIN
    switch (controlId) {
    case 0: return 17357;
    case 1: return 18431;
    case 2: return 18432;
    case 3: return 18433;
    case 4: case 5: case 6: return uint32_t(18465 + controlId - 4);
    case 8: case 9: case 10: case 11: case 12: case 13: case 14: return uint32_t(18403 + controlId - 8);
    case 15: return 18411;
    case 16: return 18412;
    default: return 0;
    }
    K_GUARD_END(u"KOrvanFurnitureControllerDlg::TipStringId")
}

void KOrvanFurnitureControllerDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    // Past the end of the list child gives null, and dynamic_cast passes null through. A short
    // layout or a child of another type therefore leaves its member null, and the setup goes on.
    auto child = [&](int32_t k) { return k < n ? m_vecChild[k] : nullptr; };
    auto button = [&](int32_t k) { return dynamic_cast<KButtonBase*>(child(k)); };
    auto bind = [](KButtonBase* b, auto handler) {
        if (b) b->m_pfnClickHandler = [handler](const KPoint&, const KPoint&, int32_t) { handler(); };
    };
    m_pAgree = button(0);
    m_pPrevPage = button(1);
    m_pNextPage = button(2);
    m_pStorageToggle = button(3);
    bind(m_pAgree, [this] { OnAgree(); });
    bind(m_pPrevPage, [this] { OnPrevPage(); });
    bind(m_pNextPage, [this] { OnNextPage(); });
    bind(m_pStorageToggle, [this] { OnPutFurnitureIntoStorage(); });
    for (int32_t r = 0; r < 3; ++r) m_apRoom[r] = button(4 + r);
    bind(m_apRoom[0], [this] { OnRoom1(); });
    bind(m_apRoom[1], [this] { OnRoom2(); });
    bind(m_apRoom[2], [this] { OnRoom3(); });
    m_pSlotFrame = child(kSlotFrameId);
    for (int32_t k = 0; k < 9; ++k) {
        KButtonBase* tab = button(8 + k);
        // Tabs are stored by category and not by child position, so that m_nCategory can index
        // them directly: child 15 has k 7 and category 8 and lands in slot 8. Slot 7 gets no tab
        // here.
        m_apTab[kTabCategory[k]] = tab;
        if (!tab) continue;
        // Tabs get no click handler; they carry a command that OnCommand answers. The parameter is
        // the category plus 7, so category 8 travels as 15, and OnCommand must take off the same
        // 7.
        tab->m_wCommand = kTabCommand;
        tab->m_nParam = 7 + kTabCategory[k];
    }
    for (int32_t i = 0; i < kPieces; ++i) {
        m_apPicture[i] = dynamic_cast<KItemPicture*>(child(kFirstPicture + i));
        if (!m_apPicture[i]) continue;
        m_apPicture[i]->MoveTo(PictureX(i), PictureY(i), 0);
        // The item index is the child's id, the same numbering from which SelectPicture and
        // QueryTipData subtract kFirstPicture to find the place on the page.
        m_apPicture[i]->SetItemIndex(kFirstPicture + i);
    }
    K_GUARD_END(u"KOrvanFurnitureControllerDlg::InitWindow")
}

// True while a piece is being moved, and false without a guild manager. The handlers for rooms,
// pages, tabs, pictures, storage and agree all refuse during a move, so a new one should ask here
// too.
bool KOrvanFurnitureControllerDlg::Moving() const {
    K_GUARD_BEGIN
    return FW::Guild() && FW::Guild()->m_bMovingFurniture;
    K_GUARD_END(u"KOrvanFurnitureControllerDlg::Moving")
}

// ---- refreshes ----

void KOrvanFurnitureControllerDlg::UpdateStorage() {
    // Refreshes everything that hangs on the category, page, selection and stored count. Callers
    // set those members first and call this last.
    K_GUARD_BEGIN
    RefreshSelectIcon();
    RefreshStorageIcon();
    UpdateBtnState();
    UpdateRenderString();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanFurnitureControllerDlg::UpdateStorage")
}

void KOrvanFurnitureControllerDlg::RefreshSelectIcon() {
    // The selection is an index into the whole category list, and its remainder by kPieces is the
    // place on the page. C++ gives a remainder the sign of the dividend, so with pages of more
    // than one piece -1 stays -1 and matches no picture.
    K_GUARD_BEGIN
    const int32_t pressed = m_nSelectIndex % kPieces;  // -1 presses none
    for (int32_t i = 0; i < kPieces; ++i)
        if (m_apPicture[i] && m_apPicture[i]->IsVisible()) m_apPicture[i]->SetMouseDownState(i == pressed ? 1 : 0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanFurnitureControllerDlg::RefreshSelectIcon")
}

void KOrvanFurnitureControllerDlg::RefreshStorageIcon() {
    // All pictures are hidden first and only the filled ones shown again, so a short last page
    // keeps no icons from the page before.
    K_GUARD_BEGIN
    for (KItemPicture* picture : m_apPicture)
        if (picture) picture->ShowWindow(eShow_Hide, 0);
    if (!FW::HasLists() || m_nCategory < 0 || m_nCategory >= kKinds) return;
    const int32_t n = FW::ListCount(m_nCategory);
    // The page covers a window of the list cut off at its end: were kPieces 10, page 2 of a list
    // of 23 would cover indexes 20 to 22.
    const int32_t first = kPieces * m_nPage;
    for (int32_t index = first; index < std::min(first + kPieces, n); ++index) {
        const SFurnitureInfo* piece = FW::Piece(m_nCategory, index);
        if (!piece) continue;
        const SFurnitureData* row = FW::Row(piece->wFurnitureID);
        // A null piece is passed over, but a piece without a data row ends the fill and leaves the
        // rest of the page hidden.
        if (!row) break;
        KItemPicture* picture = m_apPicture[index - first];
        if (!picture) continue;
        picture->SetItemPic(row->strIconName, 1);
        picture->SetItemIndex(index - first + kFirstPicture);
        picture->SetItemID(0);
        // Pieces that are not in storage keep their place in the list and are marked with the
        // forbid icon.
        picture->SetShowIconState(piece->byStored == 1 ? KItemPicture::eIcon_None : KItemPicture::eIcon_Forbid);
        // While the dialog itself is hidden the pictures are filled but not shown.
        if (IsVisible()) picture->ShowWindow(eShow_Show, 0);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanFurnitureControllerDlg::RefreshStorageIcon")
}

void KOrvanFurnitureControllerDlg::UpdateBtnState() {
    K_GUARD_BEGIN
    const bool lists = FW::HasLists();
    if (!lists) {
        FW::SetButton(m_pPrevPage, eButtonState_Disabled);
        FW::SetButton(m_pNextPage, eButtonState_Disabled);
    }
    FW::SetButton(m_pPrevPage, m_nPage == 0 ? eButtonState_Disabled : eButtonState_Normal);
    // The next page needs at least one piece beyond this one: were kPieces 10, a list of 10 would
    // disable the button on page 0 and a list of 11 enable it. OnNextPage makes the same test, and
    // the two must stay alike.
    if (lists)
        FW::SetButton(m_pNextPage, kPieces * m_nPage + kPieces < FW::ListCount(m_nCategory) ? eButtonState_Normal
                                                                                             : eButtonState_Disabled);
    // Every tab goes back to normal before the current one is pressed, so the tab of the previous
    // category does not stay down.
    for (KButtonBase* tab : m_apTab) FW::SetButton(tab, eButtonState_Normal);
    if (m_nCategory >= 0 && m_nCategory < kKinds) FW::SetButton(m_apTab[m_nCategory], eButtonState_Pressed);
    const int32_t grade = FW::HouseGrade();
    for (int32_t r = 0; r < 3; ++r)
        FW::SetButton(m_apRoom[r], grade >= 1 && m_nRoom == RoomId(grade, r) ? eButtonState_Pressed : eButtonState_Normal);
    // Below grade 2 the second and third rooms are locked. This has to follow the loop above,
    // which would otherwise set them back to normal.
    if (FW::HasGuildRecord() && grade < 2) {
        FW::SetButton(m_apRoom[1], eButtonState_Disabled);
        FW::SetButton(m_apRoom[2], eButtonState_Disabled);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanFurnitureControllerDlg::UpdateBtnState")
}

void KOrvanFurnitureControllerDlg::UpdateRenderString() {
    K_GUARD_BEGIN
    if (!FW::HasLists()) return;
    // The pointer is used below without a test of its own and relies on the HasLists check above.
    const CGuildManager* guild = FW::Guild();
    m_strSlash = KBasicString(u"/");
    m_strStoredCount.sprintf(u"%d", int32_t(guild->m_wStoredFurnitureCount));
    m_strStorageMax.sprintf(u"%d", int32_t(guild->m_wFurnitureStorageCapacity));
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanFurnitureControllerDlg::UpdateRenderString")
}

// ---- showing ----

int KOrvanFurnitureControllerDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (!shown) return result;
    if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
    // Each showing starts over with the first category and page, no selection and the house's
    // first room. A grade outside 1 to 3 falls back to room 1. The guild manager's current room is
    // written along with m_nRoom so that the two agree, and all of this comes before
    // UpdateStorage, which reads it.
    m_nCategory = 0;
    m_nSelectIndex = -1;
    m_nPage = 0;
    const int32_t grade = FW::HouseGrade();
    m_nRoom = grade >= 1 && grade <= 3 ? RoomId(grade, 0) : 1;
    if (CGuildManager* guild = FW::Guild()) guild->m_wCurrentRoom = uint16_t(m_nRoom);
    UpdateStorage();
    OnDirtyNotify();
    KWindowManager::NotifyGameUIEvent(0);
    SGuardKeyWindowHooks::UpdateUI();
    return result;
    K_GUARD_END(u"KOrvanFurnitureControllerDlg::OnShowWindow")
}

// ---- buttons ----

void KOrvanFurnitureControllerDlg::OnRoom1() {
    K_GUARD_BEGIN
    OnRoom(0);
    K_GUARD_END(u"KOrvanFurnitureControllerDlg::OnRoom1")
}

void KOrvanFurnitureControllerDlg::OnRoom2() {
    K_GUARD_BEGIN
    OnRoom(1);
    K_GUARD_END(u"KOrvanFurnitureControllerDlg::OnRoom2")
}

void KOrvanFurnitureControllerDlg::OnRoom3() {
    K_GUARD_BEGIN
    OnRoom(2);
    K_GUARD_END(u"KOrvanFurnitureControllerDlg::OnRoom3")
}

// Switches to one of the three rooms of the house. button is only a place from 0 to 2; RoomId
// combines it with the house grade into the number that the guild manager uses.
void KOrvanFurnitureControllerDlg::OnRoom(int32_t button) {
    K_GUARD_BEGIN
    if (button < 0 || button > 2 || Moving()) return;
    // The pressed button is the room already chosen, so clicking it again does not throw the
    // camera back to its starting point.
    if (m_apRoom[button] && (m_apRoom[button]->m_nButtonState == eButtonState_Pressed ||
                             m_apRoom[button]->m_nButtonState == eButtonState_Disabled))
        return;
    const int32_t grade = FW::HouseGrade();
    if (!FW::HasGuildRecord() || grade < 1 || grade > 3) return;
    CGuildManager* guild = FW::Guild();
    m_nRoom = RoomId(grade, button);
    guild->m_wCurrentRoom = uint16_t(m_nRoom);
    // Position and orbit center both go to the room's camera point, so no center from the previous
    // room remains. Without an active viewport the room still changes and only the camera step is
    // left out.
    if (KViewport* viewport = g_pActiveViewport) {
        const KVector3 camera = guild->GetCameraPosInEditHomeMode(uint16_t(m_nRoom));
        viewport->SetPosition(camera);
        viewport->SetOrbitCenter(camera);
        viewport->SetRotation(KRotation{0, kEditPitch, 0});
    }
    UpdateBtnState();
    K_GUARD_END(u"KOrvanFurnitureControllerDlg::OnRoom")
}

void KOrvanFurnitureControllerDlg::OnPrevPage() {
    K_GUARD_BEGIN
    if (Moving()) return;
    if (m_nPage > 0) {
        --m_nPage;
        // The selection counts over the whole list, and RefreshSelectIcon looks only at its
        // remainder. Kept across a page change, it would press the picture at the same place on
        // the new page.
        m_nSelectIndex = -1;
    }
    UpdateStorage();
    K_GUARD_END(u"KOrvanFurnitureControllerDlg::OnPrevPage")
}

void KOrvanFurnitureControllerDlg::OnNextPage() {
    K_GUARD_BEGIN
    if (Moving() || !FW::HasLists()) return;
    // Unlike the previous page, a refused next page leaves the window as it is.
    if (kPieces * m_nPage + kPieces < FW::ListCount(m_nCategory)) {
        ++m_nPage;
        m_nSelectIndex = -1;
        UpdateStorage();
    }
    K_GUARD_END(u"KOrvanFurnitureControllerDlg::OnNextPage")
}

void KOrvanFurnitureControllerDlg::OnPutFurnitureIntoStorage() {
    K_GUARD_BEGIN
    CGuildManager* guild = FW::Guild();
    // The mode itself lives in the guild manager, and the button only mirrors it: pressed means
    // that it is on.
    if (!guild || Moving()) return;
    guild->m_bPutAwayMode = guild->m_bPutAwayMode ? 0 : 1;
    FW::SetButton(m_pStorageToggle, guild->m_bPutAwayMode ? eButtonState_Pressed : eButtonState_Normal);
    K_GUARD_END(u"KOrvanFurnitureControllerDlg::OnPutFurnitureIntoStorage")
}

void KOrvanFurnitureControllerDlg::OnAgree() {
    K_GUARD_BEGIN
    if (Moving()) return;
    // Closing takes both edit windows down together and calls TrunMode after they are hidden. The
    // furniture update comes last and depends only on the guild manager, so it is also made when
    // there is no window manager. A move in progress refuses the whole sequence, so the update
    // does not run in the middle of one.
    if (m_pAgree) m_pAgree->OnLeaveWindow();
    if (KWindowManager::Exists()) {
        KWindowManager* windows = KWindowManager::Instance();
        windows->ShowDialog(eShow_Hide, kKind, 0);
        windows->ShowDialog(eShow_Hide, KOrvanFurnitureController2Dlg::kKind, 0);
        windows->TrunMode();
    }
    if (CGuildManager* guild = FW::Guild()) guild->C2SUpdateFurnitureInfo();
    K_GUARD_END(u"KOrvanFurnitureControllerDlg::OnAgree")
}

// ---- commands ----

SFurnitureInfo* KOrvanFurnitureControllerDlg::SelectPicture(int32_t controlId) {
    // Turns a picture's id into a list index: the third picture on page 1 gives 2 + kPieces. The
    // index is stored even when null is returned. A returned piece is known to have a data row,
    // which is why OnCommand can read the row without a test.
    K_GUARD_BEGIN
    m_nSelectIndex = controlId + kPieces * m_nPage - kFirstPicture;
    SFurnitureInfo* piece = FW::Piece(m_nCategory, m_nSelectIndex);
    if (!piece || !FW::Row(piece->wFurnitureID)) return nullptr;
    return piece;
    K_GUARD_END(u"KOrvanFurnitureControllerDlg::SelectPicture")
}

int KOrvanFurnitureControllerDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const uint32_t event = command & 0xFFFF;
    // The command packs two values, the event in the low 16 bits and a sub code in the high 16:
    // 0x00070003 is event 3 with sub code 7. The control id is the low half of param. Returns 1
    // for a command dealt with here, even if refused, and 0 for others.
    const uint32_t sub = command >> 16;
    const int32_t control = int32_t(uint32_t(param) & 0xFFFF);
    CGuildManager* guild = FW::Guild();
    if ((event == eCmd_LClick || event == 3) && sub == 7) {
        // Picks are also refused while m_bWaitWallPaper is set, so a second wallpaper change
        // cannot start from here before the first is settled.
        if (!guild || Moving() || m_bWaitWallPaper) return 1;
        if (control < kFirstPicture || control >= kFirstPicture + kPieces) return 1;
        SFurnitureInfo* piece = SelectPicture(control);
        if (!piece) return 1;
        const SFurnitureData* row = FW::Row(piece->wFurnitureID);
        if (event == eCmd_LClick) {
            // Only a stored piece that is no wallpaper becomes the take-out record. A row with
            // wValue16 of 0 sets no condition; with 5 there, a piece whose wCondition is 0 is
            // still selected but not recorded.
            if (piece->byStored == 1 && piece->byCategory != eFurnitureCategory_WallPaper &&
                (row->wValue16 == 0 || piece->wCondition > 0))
                guild->m_pTakeOutRecord = piece;
            RefreshSelectIcon();
            FW::PlaySound(u"810");
        } else {
            if (piece->byStored == 1 && piece->byCategory == eFurnitureCategory_WallPaper) {
                // Only a result of 0 starts the wait; after any other result further picks stay
                // possible.
                if (guild->OnChangeWallPaper(piece) == 0) m_bWaitWallPaper = 1;
            }
            RefreshSelectIcon();
        }
        return 1;
    }
    if (event == kTabCommand) {
        if (Moving()) return 1;
        // Undoes the 7 added in InitWindow, so 15 becomes category 8. A control below 7 turns
        // negative and is refused.
        const int32_t category = control - 7;
        if (category < 0 || category >= kKinds) return 1;
        m_nCategory = category;
        m_nSelectIndex = -1;
        m_nPage = 0;
        UpdateStorage();
        return 1;
    }
    return 0;
    K_GUARD_END(u"KOrvanFurnitureControllerDlg::OnCommand")
}

// ---- tips and drawing ----

int KOrvanFurnitureControllerDlg::QueryTipData(KWindowBase*, KFormattedTextData** data, int32_t* startMode,
                                               int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    m_pTip->Clear();
    // Neither no control at all nor the slot frame has a tip. As in the other furniture window, 1
    // means none and 0 means that data points to the dialog's own tip object, which the next query
    // clears.
    if (index == -1 || index == kSlotFrameId) return 1;
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    if (index >= kFirstPicture) {
        // The same index as in SelectPicture, but reckoned without touching the selection, so
        // hovering over a picture does not select it.
        const SFurnitureInfo* piece = FW::Piece(m_nCategory, index - kFirstPicture + kPieces * m_nPage);
        if (!piece) return 1;
        m_pTip->GenerateFurnitureTipData(piece);
    } else {
        const uint32_t id = TipStringId(index);
        if (id == 0) return 1;
        m_pTip->AddNewLineTipString(FW::Text(id), FW::kWhite, 0, 0);
    }
    if (m_pTip->IsEmpty()) return 1;
    if (data) *data = m_pTip.get();
    return 0;
    K_GUARD_END(u"KOrvanFurnitureControllerDlg::QueryTipData")
}

void KOrvanFurnitureControllerDlg::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    // The pieces are appended in the order in which they read on screen, such as 12, / and 80;
    // what out already held is kept.
    out.PushBack(m_strStoredCount);
    out.PushBack(m_strSlash);
    out.PushBack(m_strStorageMax);
    K_GUARD_END(u"KOrvanFurnitureControllerDlg::GetDrawnTexts")
}

void KOrvanFurnitureControllerDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    FW::RenderCached(*this, origin, mode, [&](KRenderInterface* renderer, const KColor& white) {
        if (m_pSlotFrame) {
            // One frame child serves every slot: its picture is drawn again 2 pixels left of and
            // above each visible item, so empty slots get no frame.
            for (KItemPicture* picture : m_apPicture) {
                if (!picture || !picture->IsVisible()) continue;
                DrawWindowPictureAt(*m_pSlotFrame, float(picture->m_nX - 2), float(picture->m_nY - 2), white);
            }
        }
        if (!m_strStoredCount.IsEmpty()) {
            // The stored count is right-aligned against the slash at 510: a width of 21.6 is cut
            // to 21 and the text starts at 489. A longer count grows to the left, while the slash
            // and the maximum stay in place.
            const float width = renderer->CalcTextWidth(m_strStoredCount.c_str(), 14, 0);
            renderer->DrawText(510 - int32_t(width), 160, m_strStoredCount.c_str(), &white, 0, 1, 14);
        }
        if (!m_strSlash.IsEmpty()) renderer->DrawText(510, 160, m_strSlash.c_str(), &white, 0, 1, 14);
        if (!m_strStorageMax.IsEmpty()) renderer->DrawText(516, 160, m_strStorageMax.c_str(), &white, 0, 1, 14);
    });
    K_GUARD_END(u"KOrvanFurnitureControllerDlg::RenderWindow")
}
