// KOrvanCreateBattleGroundDlg: the create-battleground window.
#include "team/KOrvanCreateBattleGroundDlg.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "base/ChatRoomFaces.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "base/WindowChildCursor.h"
#include "bridge/GameMessage.h"
#include "base/SocialChatHooks.h"
#include "core/KException.h"
#include "base/KPlayerFace.h"
#include "render/KRenderInterface.h"
#include "team/BattleGroundManager.h"
#include "team/KOrvanBattleGroundFuncDlg.h"
#include "ui/KButtonBase.h"
#include "ui/KComboBox.h"
#include "ui/KEdit.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"
#include "world/MapManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanCreateBattleGroundDlg, KDialogBase, 0)

void KOrvanCreateBattleGroundDlg::class_PropertiesSetup() {}

namespace {

// Returns null both when the manager does not exist and when it reports anything but 0 for the id,
// so callers need a single null test. The dialog stores ids in its lists and looks the record up
// again here when it needs one, instead of keeping the pointer.
const SBattleGroundData* CreateRecord(uint32_t id) {
    SBattleGroundData* record = nullptr;
    if (!CBattleGroundManager::Exists() || CBattleGroundManager::Instance()->GetBattleGroundData(id, record) != 0)
        return nullptr;
    return record;
}

// Without the string manager the text stays default-constructed, so callers can append the result
// without a check.
KBasicString CreateString(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

// The entrance's carrier point is known and the map it leads to is open.
bool CreateEntranceOpen(const SBattleGroundData& record) {
    if (!CMapManager::Exists()) return false;
    CMapManager* maps = CMapManager::Instance();
    SCarrierPointInfo* point = nullptr;
    // This lookup reports success as 100, unlike the battleground lookup above, where 0 means
    // success.
    if (maps->GetCarrierPointInfoByID(record.wCarrierID, point) != 100 || !point) return false;
    return maps->CheckIsOnShelfByToCarrierID(int32_t(point->m_dwTargetId)) != 0;
}

}  // namespace

KOrvanCreateBattleGroundDlg* KOrvanCreateBattleGroundDlg::Find() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanCreateBattleGroundDlg>(kKind);
    K_GUARD_END(u"KOrvanCreateBattleGroundDlg::Find")
}

// Reads both levels afresh on each call. Nothing is cached, so a level gained while the window is
// open counts at the next check.
void KOrvanCreateBattleGroundDlg::PlayerLevels(int32_t& level, int32_t& jobLevel) {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    level = player.GetLev();
    jobLevel = player.GetJobLev();
    K_GUARD_END(u"KOrvanCreateBattleGroundDlg::PlayerLevels")
}

// Works out which of the three limit modes the player may choose for a record. The fields line up
// with modes 0, 1 and 2 in UpdateLimitCombobox.
SBattleLimitFlag KOrvanCreateBattleGroundDlg::LimitFlagOf(const SBattleGroundData& record, int32_t level,
                                                          int32_t jobLevel) {
    SBattleLimitFlag flag;
    flag.bLevel = level >= record.byMinLevel ? 1 : 0;
    flag.bJobLevel = jobLevel >= record.byMinLevel ? 1 : 0;
    // Ten-level bands by integer division (toward zero): a level of 0 falls
    // in the band of 1 to 10.
    flag.bBoth = (level - 1) / 10 == (jobLevel - 1) / 10 && !record.bAllLevel ? 1 : 0;
    return flag;
}

// With the switch on, either level may meet the minimum; with it off, just the character level
// counts. For a minimum of 30, a player of level 25 and job level 32 passes with the switch on and
// fails with it off.
bool KOrvanCreateBattleGroundDlg::LevelEnough(const SBattleGroundData& record) const {
    K_GUARD_BEGIN
    int32_t level = 0, job = 0;
    PlayerLevels(level, job);
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLECREATEBATTLELIMIT))
        return level >= record.byMinLevel || job >= record.byMinLevel;
    return level >= record.byMinLevel;
    K_GUARD_END(u"KOrvanCreateBattleGroundDlg::LevelEnough")
}

void KOrvanCreateBattleGroundDlg::InitWindow() {
    K_GUARD_BEGIN
    SWindowChildCursor children{this};
    // The cursor hands out the children in layout order, so these calls must keep their sequence.
    // The m_pKept members use up their places; dropping one would shift the controls after it.
    m_pBtnClose = children.Take<KButtonBase>();
    m_pKept1 = children.Next();
    m_pBtnCreate = children.Take<KButtonBase>();
    m_pTypeBox = children.Take<KComboBox>();
    m_pPlayerNumBox = children.Take<KComboBox>();
    m_pLimitBox = children.Take<KComboBox>();
    m_pNameInput = children.Take<KEdit>();
    m_pLimitLabel = children.Next();
    m_pKept8 = children.Next();
    BindClick(m_pBtnClose, [this] { OnCancel(); });
    BindClick(m_pBtnCreate, [this] { OnBtnCreateBG(); });
    if (m_pNameInput) m_pNameInput->SetFilterCallback(SChatRoomHooks::s_pfnNameFilter);
    const bool limits = CSysFunctionManager::IsSwitchOn(FO_ENABLECREATEBATTLELIMIT);
    if (m_pLimitBox && limits) m_pLimitBox->m_bHidden = 0;
    if (m_pLimitLabel) {
        m_pLimitLabel->SetStaticText(CreateString(9236), 0);
        // With the switch off there is no choice of mode, so the label is shown with text 9236,
        // the same text that mode 0 has in the limit box. The shift of 10 is added to the current
        // position, so running InitWindow again would move the label and m_pKept8 further down.
        if (!limits) {
            m_pLimitLabel->m_nY += 10;
            m_pLimitLabel->m_bHidden = 0;
        }
    }
    if (m_pKept8 && !limits) m_pKept8->m_nY += 10;
    // Mode 0 is what gets sent while the switch is off, because OnCommand then skips both methods
    // that change it.
    m_nLimitMode = 0;
    K_GUARD_END(u"KOrvanCreateBattleGroundDlg::InitWindow")
}

// The lists are rebuilt on each show, so changed levels, switches and open maps are picked up.
// Hiding does no more than the base class.
int KOrvanCreateBattleGroundDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (!shown) return result;
    if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
    SetBattleList();
    if (m_pTypeBox && m_pTypeBox->GetCount() > 0) m_pTypeBox->SetCurSel(0, 1);
    if (m_pNameInput) {
        m_pNameInput->SetWindowText(KBasicString(), 0);
        if (KWindowManager::Exists()) KWindowManager::Instance()->SetFocus(m_pNameInput);
    }
    return result;
    K_GUARD_END(u"KOrvanCreateBattleGroundDlg::OnShowWindow")
}

// Fills the type box with one entry per battleground type that the player can enter. m_vecBGType
// runs parallel to the box entries, and so does m_vecLimitFlag while the switch is on. A combo
// index is used directly as an index into them, so a new skip condition must come before the first
// push.
void KOrvanCreateBattleGroundDlg::SetBattleList() {
    K_GUARD_BEGIN
    if (m_pTypeBox) m_pTypeBox->ClearAllString();
    // Cleared before the manager test, so an early return leaves no old types behind for the other
    // methods to index.
    m_vecBGType.clear();
    m_vecLimitFlag.clear();
    if (!CBattleGroundManager::Exists()) return;
    const bool limits = CSysFunctionManager::IsSwitchOn(FO_ENABLECREATEBATTLELIMIT);
    int32_t level = 0, job = 0;
    PlayerLevels(level, job);
    const KVector<uint32_t>& ids = CBattleGroundManager::Instance()->m_vecBattleGroundID;
    for (int32_t i = 0; i < ids.Count(); ++i) {
        const SBattleGroundData* record = CreateRecord(ids[i]);
        if (!record || !CreateEntranceOpen(*record)) continue;
        // With the switch on, a record is dropped only if both levels fall short, which is the
        // exact opposite of LevelEnough.
        if (limits ? (level < record->byMinLevel && job < record->byMinLevel) : level < record->byMinLevel) continue;
        // The first record that passes stands for its whole type and supplies the name and the
        // limit flags. If ids 5 and 6 are both of type 2, 5 makes the entry and 6 is skipped here;
        // both can still appear as sizes in the player number box.
        if (std::find(m_vecBGType.begin(), m_vecBGType.end(), record->byType) != m_vecBGType.end()) continue;
        KBasicString typeText;
        if (CBattleGroundManager::GetBattleGroundTypeString(record->byType, typeText) != 0) continue;
        KBasicString entry = record->strName;
        entry += typeText;
        if (m_pTypeBox) m_pTypeBox->AddString(entry);
        m_vecBGType.push_back(record->byType);
        // With the switch off this list stays empty, and UpdateLimitCombobox then returns at its
        // range check.
        if (limits) m_vecLimitFlag.push_back(LimitFlagOf(*record, level, job));
    }
    if (m_pTypeBox) {
        // The maximum of at least 1 keeps the drop-down from being given zero rows when no type
        // qualifies.
        m_pTypeBox->SetMaxShowList(std::max(1, m_pTypeBox->GetCount()));
        if (m_pTypeBox->GetCount() > 0) m_pTypeBox->SetCurSel(0, 1);
    }
    K_GUARD_END(u"KOrvanCreateBattleGroundDlg::SetBattleList")
}

// Lists the sizes offered for the chosen type. m_vecPlayerNumBGID maps a box entry to its
// battleground id, and that id is what OnBtnCreateBG finally sends.
void KOrvanCreateBattleGroundDlg::UpdatePlayerNumCombobox() {
    K_GUARD_BEGIN
    if (m_pPlayerNumBox) m_pPlayerNumBox->ClearAllString();
    m_vecPlayerNumBGID.clear();
    const int32_t chosen = m_pTypeBox ? m_pTypeBox->GetCurSel() : -1;
    // Covers no selection (-1), a missing type box and an empty type list. The box and the id list
    // were emptied above, so nothing stays selectable.
    if (chosen < 0 || chosen >= int32_t(m_vecBGType.size()) || !CBattleGroundManager::Exists()) return;
    const uint8_t type = m_vecBGType[size_t(chosen)];
    int32_t level = 0, job = 0;
    PlayerLevels(level, job);
    const KBasicString unit = CreateString(9095);
    const KVector<uint32_t>& ids = CBattleGroundManager::Instance()->m_vecBattleGroundID;
    for (int32_t i = 0; i < ids.Count(); ++i) {
        const SBattleGroundData* record = CreateRecord(ids[i]);
        if (!record || record->byType != type) continue;
        if (level < record->byMinLevel && job < record->byMinLevel) continue;
        KBasicString entry;
        // A record with a byMemberCount of 20 is listed as 20 followed directly by text 9095.
        entry.sprintf(u"%d", int32_t(record->byMemberCount));
        entry += unit;
        if (m_pPlayerNumBox) m_pPlayerNumBox->AddString(entry);
        // Stores the id and not the loop index, because skipped records make the two diverge.
        m_vecPlayerNumBGID.push_back(ids[i]);
    }
    if (m_pPlayerNumBox) {
        m_pPlayerNumBox->SetMaxShowList(std::max(1, m_pPlayerNumBox->GetCount()));
        if (m_pPlayerNumBox->GetCount() > 0) m_pPlayerNumBox->SetCurSel(0, 1);
    }
    K_GUARD_END(u"KOrvanCreateBattleGroundDlg::UpdatePlayerNumCombobox")
}

// Offers just the modes allowed for the chosen type. m_vecLimitMode translates a box entry back to
// its mode, since disallowed modes leave no gap in the box.
void KOrvanCreateBattleGroundDlg::UpdateLimitCombobox() {
    K_GUARD_BEGIN
    if (m_pLimitBox) m_pLimitBox->ClearAllString();
    m_vecLimitMode.clear();
    const int32_t chosen = m_pTypeBox ? m_pTypeBox->GetCurSel() : -1;
    if (chosen < 0 || chosen >= int32_t(m_vecLimitFlag.size())) return;
    const SBattleLimitFlag& flag = m_vecLimitFlag[size_t(chosen)];
    const int32_t allowed[3] = {flag.bLevel, flag.bJobLevel, flag.bBoth};
    for (int32_t mode = 0; mode < 3; ++mode) {
        if (!allowed[mode]) continue;
        // The text ids follow the mode number. With flags 1, 0, 1 the box holds texts 9236 and
        // 9238 and m_vecLimitMode is {0, 2}, so choosing entry 1 gives mode 2.
        if (m_pLimitBox) m_pLimitBox->AddString(CreateString(uint32_t(9236 + mode)));
        m_vecLimitMode.push_back(mode);
    }
    if (m_pLimitBox) m_pLimitBox->SetMaxShowList(std::max(1, m_pLimitBox->GetCount()));
    if (!m_vecLimitMode.empty()) {
        if (m_pLimitBox) m_pLimitBox->SetCurSel(0, 1);
        // Set here directly, so the mode fits the new type without waiting for a selection message
        // from the box.
        m_nLimitMode = m_vecLimitMode[0];
    }
    K_GUARD_END(u"KOrvanCreateBattleGroundDlg::UpdateLimitCombobox")
}

// An index outside the list keeps the previous mode.
void KOrvanCreateBattleGroundDlg::UpdateLimitClass() {
    K_GUARD_BEGIN
    const int32_t chosen = m_pLimitBox ? m_pLimitBox->GetCurSel() : -1;
    if (chosen >= 0 && chosen < int32_t(m_vecLimitMode.size())) m_nLimitMode = m_vecLimitMode[size_t(chosen)];
    K_GUARD_END(u"KOrvanCreateBattleGroundDlg::UpdateLimitClass")
}

// Starts by disabling the button and locking the name input, then undoes that step by step. An
// early return for a bad entry, a missing record or too low a level therefore leaves creation
// blocked.
void KOrvanCreateBattleGroundDlg::OnPlayerNumChosen(int32_t entry) {
    K_GUARD_BEGIN
    if (m_pBtnCreate) m_pBtnCreate->SetButtonDefaultState(eButtonState_Disabled);
    if (m_pNameInput) m_pNameInput->SetLockInput(1);
    if (entry < 0 || entry >= int32_t(m_vecPlayerNumBGID.size())) return;
    const SBattleGroundData* record = CreateRecord(m_vecPlayerNumBGID[size_t(entry)]);
    if (!record) return;
    KBasicString word;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(6402, &word);
    // NeedLevelShort reads the number back from this text, so the number must stay last and be
    // preceded by a space.
    m_strNeedLevel.sprintf(u"%s %d", word.c_str(), int32_t(record->byMinLevel));
    // Comes before the level test, so the required level is redrawn even for a player who does not
    // reach it.
    OnDirtyNotify();
    if (!LevelEnough(*record)) return;
    const bool named = m_pNameInput && !m_pNameInput->GetWindowText().IsEmpty();
    if (m_pBtnCreate && named) m_pBtnCreate->SetButtonDefaultState(eButtonState_Normal);
    // Unlocked only once the level is sufficient. This matters because OnEditNotify enables the
    // button on the strength of the name alone.
    if (m_pNameInput) m_pNameInput->SetLockInput(0);
    K_GUARD_END(u"KOrvanCreateBattleGroundDlg::OnPlayerNumChosen")
}

// Handles selection changes of the three boxes: 0 is the type, 1 the player number, 2 the limit
// mode. Other commands go to the base class.
int KOrvanCreateBattleGroundDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if (command != KComboBox::kSelChangeCommand) return KDialogBase::OnCommand(command, param);
    // The high half of the low 32 bits names the box and the low half the entry: 0x00010002 is
    // entry 2 of box 1. An entry of -1 cut to 16 bits arrives as 65535, which the range check in
    // OnPlayerNumChosen rejects.
    const uint32_t box = uint32_t(param) >> 16;
    const bool limits = CSysFunctionManager::IsSwitchOn(FO_ENABLECREATEBATTLELIMIT);
    if (box == 0) {
        UpdatePlayerNumCombobox();
        if (limits) UpdateLimitCombobox();
    } else if (box == 1) {
        OnPlayerNumChosen(int32_t(uint32_t(param) & 0xFFFFu));
    } else if (box == 2 && limits) {
        UpdateLimitClass();
    }
    return 1;
    K_GUARD_END(u"KOrvanCreateBattleGroundDlg::OnCommand")
}

// Keeps the create button in step with the name, which must not be empty. Code 1 goes straight to
// OnBtnCreateBG without looking at the button state, so that method does its own checks.
void KOrvanCreateBattleGroundDlg::OnEditNotify(int32_t code, KWindowBase* sender) {
    K_GUARD_BEGIN
    if (sender != m_pNameInput || !m_pNameInput) return;
    const bool named = !m_pNameInput->GetWindowText().IsEmpty();
    if (m_pBtnCreate) m_pBtnCreate->SetButtonDefaultState(named ? eButtonState_Normal : eButtonState_Disabled);
    if (code == 1) OnBtnCreateBG();
    K_GUARD_END(u"KOrvanCreateBattleGroundDlg::OnEditNotify")
}

// Builds and sends the create request. An empty or overlong name returns -1 before anything is
// written.
int KOrvanCreateBattleGroundDlg::C2CSCreate(uint8_t limitMode, uint32_t battleGroundId, const std::u16string& name) {
    K_GUARD_BEGIN
    if (name.empty() || name.size() > size_t(kMaxNameUnits)) return -1;
    CMessageWriter message;
    WriteProtoHeader(message, 2, eMainFuncType_BattleGround, 28);
    message.WriteU8(0);
    message.WriteU8(limitMode);
    message.WriteU8(0);
    // The length counts UTF-16 units, not characters, so a surrogate pair counts as two.
    message.WriteU8(uint8_t(name.size()));
    message.WriteU32(battleGroundId);
    // 17 units: the name, always ended by a zero one, then zeros.
    for (size_t i = 0; i < 17; ++i) message.WriteU16(i < name.size() ? uint16_t(name[i]) : 0);
    // The fields after the header come to 4 + 4 + 34 = 42 bytes, and these two bring them to 44.
    // The name field has a fixed size, so a short name does not change the length.
    message.WriteZeros(2);
    return SendGameMessage(message, false);
    K_GUARD_END(u"KOrvanCreateBattleGroundDlg::C2CSCreate")
}

// Checks the selection, the record, the level and the name in that order before sending. A level
// or forbidden word failure tells the player and leaves the window open.
void KOrvanCreateBattleGroundDlg::OnBtnCreateBG() {
    K_GUARD_BEGIN
    const int32_t entry = m_pPlayerNumBox ? m_pPlayerNumBox->GetCurSel() : -1;
    if (entry < 0 || entry >= int32_t(m_vecPlayerNumBGID.size())) return;
    const uint32_t id = m_vecPlayerNumBGID[size_t(entry)];
    const SBattleGroundData* record = CreateRecord(id);
    if (!record) return;
    // Checked again here because the edit notification can arrive without a click on the button.
    if (!LevelEnough(*record)) {
        KBasicString text = record->strName;
        text += CreateString(9203);
        KBasicString number;
        number.sprintf(u"%d !!", int32_t(record->byMinLevel));
        text += number;
        if (KWindowManager::Exists())
            KWindowManager::Instance()->MessageBox(&text, 2, nullptr, nullptr, 4, 4, 1, 0, 0, 0, nullptr, 0, 0.0f, 0,
                                                   0, 0);
        return;
    }
    const KBasicString name = m_pNameInput ? m_pNameInput->GetWindowText() : KBasicString();
    if (SSocialChatHooks::HasForbiddenWord(name)) {
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(5027u);
        return;
    }
    if (C2CSCreate(uint8_t(m_nLimitMode), id, std::u16string(name.View())) < 0 && name.View().size() > 16) return;
    if (KOrvanBattleGroundFuncDlg* window = KOrvanBattleGroundFuncDlg::Find())
        if (window->TeamPage()) window->TeamPage()->m_nLimitMode = m_nLimitMode;
    ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KOrvanCreateBattleGroundDlg::OnBtnCreateBG")
}

// A disabled close button blocks this. Otherwise the window hides and the battleground window is
// opened in its place.
void KOrvanCreateBattleGroundDlg::OnCancel() {
    K_GUARD_BEGIN
    if (m_pBtnClose && m_pBtnClose->m_nButtonState == eButtonState_Disabled) return;
    if (m_pBtnClose) m_pBtnClose->OnLeaveWindow();
    ShowWindow(eShow_Hide, 0);
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(18, KOrvanBattleGroundFuncDlg::kKind, 0);
    K_GUARD_END(u"KOrvanCreateBattleGroundDlg::OnCancel")
}

bool KOrvanCreateBattleGroundDlg::NeedLevelShort() const {
    K_GUARD_BEGIN
    int32_t level = 0, job = 0;
    PlayerLevels(level, job);
    // The number after the caption word.
    const std::u16string text(m_strNeedLevel.View());
    // Searches from the end, so a caption word that itself contains spaces does no harm: "Min
    // level 30" yields 30. Without a space the need is 0, and the text counts as met.
    const size_t space = text.rfind(u' ');
    const int32_t need = space == std::u16string::npos ? 0 : std::atoi(
        std::string(text.begin() + long(space) + 1, text.end()).c_str());
    return level < need;
    K_GUARD_END(u"KOrvanCreateBattleGroundDlg::NeedLevelShort")
}

void KOrvanCreateBattleGroundDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    // The text is painted into cached content, so a level change would not show by itself.
    // Comparing the colour last painted with the one due now requests a repaint when they differ.
    if (!m_strNeedLevel.IsEmpty() && m_nNeedLevelRed != (NeedLevelShort() ? 1 : 0)) OnDirtyNotify();
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanCreateBattleGroundDlg::RenderWindow")
}

void KOrvanCreateBattleGroundDlg::RenderCachedContent() {
    K_GUARD_BEGIN
    m_nNeedLevelRed = -1;
    if (m_strNeedLevel.IsEmpty() || !g_KRenderInterface) return;
    const bool red = NeedLevelShort();
    const KColor color = red ? KColor(255, 255, 0, 0) : KColor(255, 255, 255, 255);
    g_KRenderInterface->DrawText(220, 254, m_strNeedLevel.c_str(), &color, int32_t(0), 1, 14);
    m_nNeedLevelRed = red ? 1 : 0;
    K_GUARD_END(u"KOrvanCreateBattleGroundDlg::RenderCachedContent")
}
