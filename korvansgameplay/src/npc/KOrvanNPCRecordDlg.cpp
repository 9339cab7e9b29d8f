/*
 * Runs the window in which a player picks a warp record, offered either by the NPC being talked to
 * or, when there is none, by the list stored under NPC ID 0. OnShowWindow chooses between these
 * two paths, and each has its own fill routine that writes captions, record IDs and costs into the
 * same row buttons. Both read m_nScrollPos as the first entry to show, so it must be set before a
 * fill. A click comes back through OnCommand, is checked against the player's gold, and ends in a
 * confirmation box or a direct warp. Costs left in m_strCost are drawn later, when the cached
 * picture is rebuilt.
 */
#include "npc/KOrvanNPCRecordDlg.h"

#include <algorithm>

#include "base/KPlayerFace.h"
#include "base/StringInfoManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "npc/KOrvanNpcMenuDlg.h"
#include "pawn/KNPCBase.h"
#include "pawn/KPawnBase.h"
#include "pawn/KPlayerController.h"
#include "render/KRenderInterface.h"
#include "ui/DialogCacheDraw.h"
#include "ui/KLabel.h"
#include "ui/KLayoutReader.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KScrollBar.h"
#include "ui/KSpellTileFun.h"
#include "ui/KTextButton.h"
#include "ui/KWindowManager.h"
#include "world/NPCManager.h"
#include "world/WarpRecordManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanNPCRecordDlg, KDialogBase, 0)

namespace {

constexpr const char16_t* ReckRecordSource = u"KOrvanNPCRecordDlg.cpp";
constexpr KColor ReckWhite{255, 255, 255, 255};
// Compared with the controller's current state in OnCancel, where it decides whether an extra
// result is sent.
constexpr int32_t ReckPlayerStateIBService = 4;
constexpr int32_t ReckPlayerStateTalk = 7;
constexpr uint32_t ReckYesNoBox = 24;

// True where the cost is drawn as a separate column instead of being written into the caption. The
// NPC fill and RenderCachedTexts both ask this, so one answer keeps a cost from appearing twice or
// not at all.
bool RecCostColumnRegion() { return KSystemConfig::IsEnglishRegionLoaded() || KSystemConfig::LoadedRegionNo() == 2; }

// Without a string manager the result is an empty string, so callers can use it unchecked.
KBasicString RecText(uint32_t id) {
    K_GUARD_BEGIN
    KBasicString out;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, out);
    return out;
    K_GUARD_END(u"RecText")
}

// The name in out counts only when this returns true: the manager must exist and report 0. Callers
// treat false as a record that cannot be listed or confirmed.
bool RecSceneName(uint32_t recordId, KBasicString& out) {
    K_GUARD_BEGIN
    return CWarpRecordManager::Exists() &&
           CWarpRecordManager::Instance()->TransWarpRecordToSceneName(int32_t(recordId), out) == 0;
    K_GUARD_END(u"RecSceneName")
}

// A count of zero or less gives an empty string.
KBasicString RecRepeat(char16_t unit, int32_t count) {
    K_GUARD_BEGIN
    KBasicString out;
    for (int32_t i = 0; i < count; ++i) out += unit;
    return out;
    K_GUARD_END(u"RecRepeat")
}

// Takes 64 bits, so a 32-bit price widens without loss, and writes plain digits with no currency
// sign. RenderCachedTexts draws the "$" itself.
KBasicString RecDecimal(int64_t value) {
    K_GUARD_BEGIN
    KStringStream out;
    out << value;
    return out;
    K_GUARD_END(u"RecDecimal")
}

// UpdateTalkNpcName dereferences the result without a test, so a missing menu has to be stopped
// here. OnShowWindow makes sure the menu exists before it calls that method.
KOrvanNpcMenuDlg* RecMenuOrFatal() {
    K_GUARD_BEGIN
    KOrvanNpcMenuDlg* menu = KOrvanNpcMenuDlg::Find();
    if (!menu) K_FATAL_ASSERT(ReckRecordSource, 60, u"ToggleNpcFuncView ERROR, pNPC=NULL");
    return menu;
    K_GUARD_END(u"RecMenuOrFatal")
}

}  // namespace

// Destructors are noexcept by default; noexcept(false) lets an exception from a member or base
// destructor travel on instead of ending the process.
KOrvanNPCRecordDlg::~KOrvanNPCRecordDlg() noexcept(false) = default;

void KOrvanNPCRecordDlg::class_PropertiesSetup() {}

// Gives null before the window manager exists, so callers must test the result.
KOrvanNPCRecordDlg* KOrvanNPCRecordDlg::Find() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanNPCRecordDlg>(kKind);
    K_GUARD_END(u"KOrvanNPCRecordDlg::Find")
}

// The pawn is looked up through the menu on each call and not kept, so no stale pointer is held
// here. Null is a normal answer: it selects the list of NPC ID 0 in Records, OnShowWindow and
// OnScrollBarNotify.
KPawnBase* KOrvanNPCRecordDlg::TalkNpc() const {
    K_GUARD_BEGIN
    KOrvanNpcMenuDlg* menu = KOrvanNpcMenuDlg::Find();
    return menu ? menu->GetTalkNpcPawn() : nullptr;
    K_GUARD_END(u"KOrvanNPCRecordDlg::TalkNpc")
}

// The runtime class is tested before the static_cast, because a talk pawn need not be a KNPCBase.
// Without an NPC or its data the name is empty, which SetPortrait takes as "no picture".
KBasicString KOrvanNPCRecordDlg::TalkNpcPortrait() const {
    K_GUARD_BEGIN
    KPawnBase* pawn = TalkNpc();
    KNPCBase* npc = pawn && pawn->IsKindOf(KRUNTIME_CLASS(KNPCBase)) ? static_cast<KNPCBase*>(pawn) : nullptr;
    return npc && npc->m_pNPCData ? npc->m_pNPCData->m_strName69 : KBasicString();
    K_GUARD_END(u"KOrvanNPCRecordDlg::TalkNpcPortrait")
}

void KOrvanNPCRecordDlg::SetPortrait(const KBasicString& picture) {
    K_GUARD_BEGIN
    if (!m_pPortrait || !m_pPortrait->m_pSpellTile) return;
    KSpellTileFun* tile = m_pPortrait->m_pSpellTile;
    // Three spellings mean no picture: empty, "NONE" and "0". The old picture is cleared for them,
    // or the previous NPC's portrait would stay on display.
    if (picture.IsEmpty() || picture == u"NONE" || picture == u"0") {
        tile->ClearCutPicSetName();
        return;
    }
    tile->CutPicSetName(picture.c_str());
    tile->CutPicWidth(42.0f);
    tile->CutPicHeight(42.0f);
    // The child window gets the same 42 x 42 as its tile, so that both agree on the area.
    m_pPortrait->m_nWidth = 42;
    m_pPortrait->m_nHeight = 42;
    K_GUARD_END(u"KOrvanNPCRecordDlg::SetPortrait")
}

// Null covers every failure: no manager, or a lookup that does not return 0. The list belongs to
// the manager's side; nothing in this dialog frees it.
SWARPRECORDDATA* KOrvanNPCRecordDlg::Records() const {
    K_GUARD_BEGIN
    if (!CWarpRecordManager::Exists()) return nullptr;
    SWARPRECORDDATA* records = nullptr;
    if (KPawnBase* npc = TalkNpc()) {
        const uint64_t id = npc->GetObjectID();
        // The 64-bit object ID is passed as low word, then high word: 0x0000000200000005 goes in
        // as 5 and 2.
        if (CWarpRecordManager::Instance()->GetWarpDataByNPCUID(uint32_t(id), uint32_t(id >> 32), records) != 0)
            return nullptr;
    } else if (CWarpRecordManager::Instance()->GetWarpDataByNPCID(0, records) != 0) {
        return nullptr;
    }
    return records;
    K_GUARD_END(u"KOrvanNPCRecordDlg::Records")
}

// A record whose needsFlag is 0 is open to everyone. Otherwise the hundreds of its ID select one
// bit in flag group 2, so records 300 to 399 share a bit: 305 / 100 - 1 = 2. IDs below 100 give -1
// and count as locked, as does a missing player.
bool KOrvanNPCRecordDlg::IsRecordOpen(uint32_t recordId, uint32_t needsFlag) {
    K_GUARD_BEGIN
    if (needsFlag == 0) return true;
    const KPlayerFace player = KPlayerFace::MainPlayer();
    const int32_t bit = int32_t(recordId / 100) - 1;
    return player && bit >= 0 && player.GetGameFunctionFlag(2, bit) != 0;
    K_GUARD_END(u"KOrvanNPCRecordDlg::IsRecordOpen")
}

// Children are bound by their position in the layout, so reordering the layout breaks these
// indices. A missing child, or one of the wrong type where a cast is made, leaves a null member,
// which is why the other methods test the pointers before use.
void KOrvanNPCRecordDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    auto child = [&](int32_t i) { return i < n ? m_vecChild[i] : nullptr; };
    m_pTitleStrip = child(0);
    m_pRecordBtn = dynamic_cast<KTextButton*>(child(1));
    m_pWarpBtn = dynamic_cast<KTextButton*>(child(2));
    m_pChild3 = child(3);
    for (int32_t j = 0; j < kRecordButtons; ++j) {
        m_pRecordButton[j] = dynamic_cast<KTextButton*>(child(4 + j));
        // All rows share one command; the record is told apart by the button's m_nParam, which the
        // fill routines set.
        if (m_pRecordButton[j]) m_pRecordButton[j]->m_wCommand = kChooseCommand;
    }
    m_pScrollBar = dynamic_cast<KScrollBarBase*>(child(8));
    m_pPortrait = child(9);
    m_pHint = dynamic_cast<KLabel*>(child(10));
    if (m_pRecordBtn)
        m_pRecordBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnButtonRecord(); };
    if (m_pWarpBtn) m_pWarpBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnButtonWarp(); };
    K_GUARD_END(u"KOrvanNPCRecordDlg::InitWindow")
}

// String ID 0 empties the hint instead of looking up a text.
void KOrvanNPCRecordDlg::SetHint(uint32_t stringId) {
    K_GUARD_BEGIN
    if (m_pHint) m_pHint->SetText(stringId ? RecText(stringId) : KBasicString());
    K_GUARD_END(u"KOrvanNPCRecordDlg::SetHint")
}

// The range is the highest first row, not the number of records: seven records on four rows would
// give 7 - 4 = 3, so positions 0 to 3. When all records fit, max keeps it at 0.
void KOrvanNPCRecordDlg::ScrollRangeOf(int32_t count) {
    K_GUARD_BEGIN
    if (!m_pScrollBar) return;
    m_pScrollBar->SetRange(std::max(0, count - kRecordButtons));
    m_pScrollBar->m_nPage = 2;
    m_pScrollBar->ShowWindow(eShow_Show, 0);
    K_GUARD_END(u"KOrvanNPCRecordDlg::ScrollRangeOf")
}

int KOrvanNPCRecordDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (!shown) return result;
    // The menu is tested first because UpdateTalkNpcName treats a missing one as fatal.
    if (KOrvanNpcMenuDlg::Find()) UpdateTalkNpcName();
    if (TalkNpc()) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        // Mode 0 puts the window into its starting state before the function number decides
        // whether the list opens at once.
        RfereshBtnState(0);
        SetPortrait(TalkNpcPortrait());
        // These functions offer no choice between recording and warping, so both buttons are
        // hidden and the record list opens directly. For other functions the player reaches the
        // list through OnButtonWarp.
        if (m_nNpcFunction == 10 || m_nNpcFunction == 29 || m_nNpcFunction == 36) {
            if (m_pRecordBtn) m_pRecordBtn->ShowWindow(eShow_Hide, 0);
            if (m_pWarpBtn) m_pWarpBtn->ShowWindow(eShow_Hide, 0);
            RfereshBtnState(1);
        } else {
            if (m_pRecordBtn) m_pRecordBtn->ShowWindow(eShow_Show, 0);
            if (m_pWarpBtn) m_pWarpBtn->ShowWindow(eShow_Show, 0);
        }
    } else {
        m_nMode = 1;
        if (m_pScrollBar) m_pScrollBar->SetPosition(0);
        // Reset before the fill on the next line, which starts reading at m_nScrollPos; otherwise
        // a reopened window would begin at the old position.
        m_nScrollPos = 0;
        // The fill must run first, since its return value, the number of unlocked records, is what
        // sizes the scroll range.
        ScrollRangeOf(UpdateWarpRecordDataWhenUseIB());
    }
    return result;
    K_GUARD_END(u"KOrvanNPCRecordDlg::OnShowWindow")
}

// Mode 0 is the choice between the two buttons and mode 1 the record list; another value is a
// fatal error. m_nMode is written here because RenderCachedTexts draws the cost column for
// functions 9 and 10 only in mode 1.
void KOrvanNPCRecordDlg::RfereshBtnState(int32_t mode) {
    K_GUARD_BEGIN
    switch (mode) {
    case 0: InitBtnState(); break;
    case 1: SetWarpRecordBtnState(); break;
    default: K_FATAL_ASSERT(ReckRecordSource, 170, u"Fatal error!!");
    }
    m_nMode = mode;
    OnDirtyNotify();  // the cost column follows the mode
    K_GUARD_END(u"KOrvanNPCRecordDlg::RfereshBtnState")
}

void KOrvanNPCRecordDlg::InitBtnState() {
    K_GUARD_BEGIN
    SetHint(8021);
    KPawnBase* npc = TalkNpc();
    int32_t count = 0;
    if (!npc || !CWarpRecordManager::Exists()) return;
    const uint64_t id = npc->GetObjectID();
    if (CWarpRecordManager::Instance()->GetWarpDataSizeByNPCUID(uint32_t(id), uint32_t(id >> 32), count) != 0) return;
    // The cap keeps the index inside m_pRecordButton when an NPC has more records than there are
    // rows.
    for (int32_t j = 0; j < std::min(count, kRecordButtons); ++j)
        if (m_pRecordButton[j]) m_pRecordButton[j]->ShowWindow(eShow_Hide, 0);
    if (m_pScrollBar) m_pScrollBar->ShowWindow(eShow_Hide, 0);
    m_nScrollPos = 0;
    K_GUARD_END(u"KOrvanNPCRecordDlg::InitBtnState")
}

void KOrvanNPCRecordDlg::SetWarpRecordBtnState() {
    // Functions 9 and 10 share one hint, 29 and 36 another, and the rest pass 0, which clears the
    // text.
    K_GUARD_BEGIN
    SetHint(m_nNpcFunction == 9 || m_nNpcFunction == 10 ? 8022
            : m_nNpcFunction == 29 || m_nNpcFunction == 36 ? 8051
                                                             : 0);
    if (m_pRecordBtn) m_pRecordBtn->ShowWindow(eShow_Hide, 0);
    if (m_pWarpBtn) m_pWarpBtn->ShowWindow(eShow_Hide, 0);
    // Must precede UpdateWarpRecordData, which takes the first visible entry from this field.
    m_nScrollPos = 0;
    UpdateWarpRecordData();
    SWARPRECORDDATA* records = TalkNpc() ? Records() : nullptr;
    if (!records) return;
    if (m_pScrollBar) m_pScrollBar->SetPosition(0);
    // Here the range counts all entries, locked ones too, because the NPC list shows locked
    // records as disabled rows.
    ScrollRangeOf(records->vecEntry.Count());
    K_GUARD_END(u"KOrvanNPCRecordDlg::SetWarpRecordBtnState")
}

void KOrvanNPCRecordDlg::OnButtonWarp() {
    K_GUARD_BEGIN
    RfereshBtnState(1);
    K_GUARD_END(u"KOrvanNPCRecordDlg::OnButtonWarp")
}

// Asks the player to confirm before anything is recorded. The window hides first and returns only
// if another message box is already engaged; in that case no question is put.
void KOrvanNPCRecordDlg::OnButtonRecord() {
    K_GUARD_BEGIN
    ShowWindow(eShow_Hide, 0);
    KPawnBase* npc = TalkNpc();
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!npc || !player) return;
    if (player.IsMessageBoxEngaged()) {
        ShowWindow(eShow_Show, 0);
        return;
    }
    player.SetMessageBoxPending(1);
    // The same box code goes to the player and to MessageBox below, so the two must be changed
    // together.
    player.SetLastAnswerBoxCode(kSetReviveBox);
    uint8_t data[12] = {};
    const uint64_t id = npc->GetObjectID();
    // The object ID fills bytes 4 to 11, lowest byte first, and bytes 0 to 3 stay zero. An ID of
    // 0x0102 gives data[4] = 0x02 and data[5] = 0x01. Shifting byte by byte makes the layout
    // independent of the machine's byte order.
    for (int32_t i = 0; i < 8; ++i) data[4 + i] = uint8_t(id >> (8 * i));
    const KBasicString text = RecText(1210);
    if (KWindowManager::Exists())
        KWindowManager::Instance()->MessageBox(&text, ReckYesNoBox, player.Get(), &KPlayerFace::MessageDlgCallBack, 4,
                                               4, 1, 0, kSetReviveBox, 0, data, int32_t(sizeof data), 0.0f, 0, 0, 0);
    K_GUARD_END(u"KOrvanNPCRecordDlg::OnButtonRecord")
}

// Only the low 16 bits hold the command. For a row button, param is read as the record ID that a
// fill routine stored in m_nParam.
int KOrvanNPCRecordDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if ((command & 0xFFFF) == kChooseCommand) return OnChooseWarpRecord(uint32_t(param));
    return 0;
    K_GUARD_END(u"KOrvanNPCRecordDlg::OnCommand")
}

// Checks the choice while the window is still open. The ID must be in the current list, and the
// price must be covered; if not, message 2100 is shown and the window stays, so the player can
// pick another row. Should two entries share an ID, the last one counts, as in ChooseWarpRecord.
int KOrvanNPCRecordDlg::OnChooseWarpRecord(uint32_t recordId) {
    K_GUARD_BEGIN
    SWARPRECORDDATA* records = Records();
    if (!records) return 0;
    const SWarpRecordEntry* chosen = nullptr;
    for (const SWarpRecordEntry* entry : records->vecEntry)
        if (entry && entry->dwWarpID == recordId) chosen = entry;
    if (!chosen) return 0;
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player || !player.CheckSufficientGold(chosen->nPrice)) {
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(2100);
        return 0;
    }
    ChooseWarpRecord(recordId);
    return 0;
    K_GUARD_END(u"KOrvanNPCRecordDlg::OnChooseWarpRecord")
}

// Carries out a choice that OnChooseWarpRecord has checked. Functions 9 and 10 ask for
// confirmation with the price and scene name, 29 and 36 start the warp at once, and other
// functions only store the record ID.
void KOrvanNPCRecordDlg::ChooseWarpRecord(uint32_t recordId) {
    K_GUARD_BEGIN
    ShowWindow(eShow_Hide, 0);
    SWARPRECORDDATA* records = Records();
    if (!records) {
        // The NPC went (or never had records): nothing is asked or sent.
        KPawnBase* npc = TalkNpc();
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13,
                                            u"ChooseWarpRecord() NPCUID = %d,ERROR!!!!  Not the Record Point NPC\n",
                                            int32_t(npc ? uint32_t(npc->GetObjectID()) : 0));
        return;
    }
    // Stored before the branch on the function, so it is already set when the question opens or
    // the warp starts.
    m_dwChosenRecord = recordId;
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player) return;
    if (m_nNpcFunction == 9 || m_nNpcFunction == 10) {
        const SWarpRecordEntry* chosen = nullptr;
        for (const SWarpRecordEntry* entry : records->vecEntry)
            if (entry && entry->dwWarpID == recordId) chosen = entry;
        KBasicString scene;
        if (!chosen || !RecSceneName(recordId, scene)) return;
        // Only one question may be open at a time, so the window comes back and the player can
        // choose again later.
        if (player.IsMessageBoxEngaged()) {
            ShowWindow(eShow_Show, 0);
            return;
        }
        player.SetMessageBoxPending(1);
        player.SetLastAnswerBoxCode(kChooseRecordBox);
        // The text is data: the checked formatter takes the cost and the
        // scene's name by their types.
        KBasicString text;
        text.sprintf(RecText(8020).c_str(), chosen->nPrice, scene.c_str());
        // The answer box carries eight bytes: the price first, then the low 32 bits of the
        // player's gold.
        int32_t data[2] = {chosen->nPrice, int32_t(uint32_t(uint64_t(player.GetGold())))};
        if (KWindowManager::Exists())
            KWindowManager::Instance()->MessageBox(&text, ReckYesNoBox, player.Get(), &KPlayerFace::MessageDlgCallBack,
                                                   4, 4, 1, 0, kChooseRecordBox, 0, data, int32_t(sizeof data), 0.0f, 0, 0, 0);
    } else if (m_nNpcFunction == 29 || m_nNpcFunction == 36) {
        player.StartWarpByNpc();
    }
    K_GUARD_END(u"KOrvanNPCRecordDlg::ChooseWarpRecord")
}

// Centres the name in nine characters with full-width spaces, the odd one going to the left. A
// name of 4 gets (9 - 4) / 2 + 1 = 3 on the left and 9 - 4 - 3 = 2 on the right. A name of exactly
// 9 still gets one on the left, and a longer one gets none. The cost follows, with "$0" padded on
// both sides and other amounts only behind.
KBasicString KOrvanNPCRecordDlg::PaddedNpcCaption(const KBasicString& name, int32_t cost, const KBasicString& suffix) {
    K_GUARD_BEGIN
    const int32_t c = name.Length();
    const int32_t left = c <= 9 ? (9 - c) / 2 + 1 : 0;
    const int32_t right = std::max(9 - c - left, 0);
    KBasicString caption = RecRepeat(kIdeographicSpace, left) + name + RecRepeat(kIdeographicSpace, right);
    KBasicString costPart;
    if (cost != 0)
        costPart.sprintf(u"$%d%s", cost, u"     ");
    else
        costPart.sprintf(u"%s$%d%s", u"   ", 0, u"   ");
    return caption + costPart + suffix;
    K_GUARD_END(u"KOrvanNPCRecordDlg::PaddedNpcCaption")
}

// Works like PaddedNpcCaption but for eight characters: a name of 3 gets 3 in front and 2 behind.
// The padding is cut from the start of fill and limited to its length, so an empty fill returns
// the name unchanged.
KBasicString KOrvanNPCRecordDlg::PaddedItemName(const KBasicString& name, const KBasicString& fill) {
    K_GUARD_BEGIN
    const int32_t c = name.Length();
    const int32_t left = c <= 8 ? (8 - c) / 2 + 1 : 0;
    const int32_t right = std::max(8 - c - left, 0);
    auto part = [&](int32_t count) { return KBasicString(fill.c_str(), std::min(count, fill.Length())); };
    return part(left) + name + part(right);
    K_GUARD_END(u"KOrvanNPCRecordDlg::PaddedItemName")
}

void KOrvanNPCRecordDlg::UpdateWarpRecordData() {
    K_GUARD_BEGIN
    if (!TalkNpc()) return;
    SWARPRECORDDATA* records = Records();
    if (!records) return;
    for (KTextButton* button : m_pRecordButton)
        if (button) {
            // All rows are hidden first and shown again one by one, so rows beyond the end of the
            // list do not keep old captions.
            button->ShowWindow(eShow_Hide, 0);
            button->m_wCommand = kChooseCommand;
        }
    // An empty cost tells RenderCachedTexts to draw nothing for that row, so costs from the
    // previous scroll position must go.
    for (KBasicString& cost : m_strCost) cost = KBasicString();
    const KBasicString suffix = KBasicString(u" (") + RecText(6600) + KBasicString(u")");
    const int32_t count = records->vecEntry.Count();
    int32_t filled = 0;
    for (int32_t k = 0; k < count && filled < kRecordButtons; ++k) {
        // With position 2 and five entries, the rows take entries 2, 3 and 4, and the loop ends at
        // index 5.
        const int32_t index = m_nScrollPos + k;
        if (index >= count) break;
        const SWarpRecordEntry* record = records->vecEntry[index];
        KTextButton* button = m_pRecordButton[filled];
        // The row is used up before the null test, so a null entry leaves a hidden gap and the
        // following entries keep their places.
        const int32_t slot = filled++;
        if (!record || !button) continue;
        button->m_nParam = int32_t(record->dwWarpID);
        KBasicString scene;
        // An entry without a scene name ends the fill; the rows after it stay hidden.
        if (!RecSceneName(record->dwWarpID, scene)) break;
        button->ClearStaticText();
        SStaticText label;
        // Only functions 9 and 10 show a price here; the others get the scene name alone.
        if (m_nNpcFunction != 9 && m_nNpcFunction != 10) {
            label.m_strText = scene;
            button->SetTxt(label, 4, 4);
        } else {
            if (RecCostColumnRegion()) {
                // The caption holds just the name, since RenderCachedTexts draws the price from
                // m_strCost beside it.
                label.m_strText = KBasicString(u"  ") + scene;
                m_strCost[slot] = RecDecimal(record->nPrice);
            } else {
                label.m_strText = PaddedNpcCaption(scene, record->nPrice, suffix);
            }
            button->SetTxt(label, 0, 4);
            button->MoneyAmountColorProcess();
        }
        button->ShowWindow(eShow_Show, 0);
        // A locked record stays visible but disabled, unlike in UpdateWarpRecordDataWhenUseIB,
        // which leaves it out.
        if (!IsRecordOpen(record->dwWarpID, record->bFlag)) {
            button->ForceButtonState(eButtonState_Disabled);
        } else {
            button->ForceButtonState(0);
            button->m_Caption.m_Color = ReckWhite;
        }
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanNPCRecordDlg::UpdateWarpRecordData")
}

// Fills the rows from the list of NPC ID 0 and returns how many of its records are unlocked, for
// ScrollRangeOf. If the list cannot be read it returns 0 and leaves the window as it was.
int32_t KOrvanNPCRecordDlg::UpdateWarpRecordDataWhenUseIB() {
    K_GUARD_BEGIN
    SWARPRECORDDATA* records = nullptr;
    if (!CWarpRecordManager::Exists() || CWarpRecordManager::Instance()->GetWarpDataByNPCID(0, records) != 0 || !records)
        return 0;
    if (m_pRecordBtn) m_pRecordBtn->ShowWindow(eShow_Hide, 0);
    if (m_pWarpBtn) m_pWarpBtn->ShowWindow(eShow_Hide, 0);
    SetPortrait(KBasicString(u"TRADE.TRA015"));
    m_strTitle = RecText(18967);
    SetHint(8021);
    // Rows start hidden and enabled; the loop below uncovers only those it fills.
    for (KTextButton* button : m_pRecordButton)
        if (button) {
            button->m_bHidden = 1;
            button->m_wCommand = kChooseCommand;
            button->ForceButtonState(0);
        }
    for (KBasicString& cost : m_strCost) cost = KBasicString();
    const KBasicString suffix = KBasicString(u"  (") + RecText(6600) + KBasicString(u")");
    // Eight spaces are enough for PaddedItemName, which needs at most five on one side (for an
    // empty name). English regions pass an empty fill, so their names are not padded.
    const KBasicString fill = KSystemConfig::IsEnglishRegionLoaded() ? KBasicString() : RecRepeat(kIdeographicSpace, 8);
    const int32_t count = records->vecEntry.Count();
    int32_t filled = 0;
    int32_t further = 0;
    // The range counts every unlocked record, so that the last ones can be
    // scrolled to from any position.
    int32_t unlocked = 0;
    for (const SWarpRecordEntry* record : records->vecEntry)
        if (record && IsRecordOpen(record->dwWarpID, record->bFlag)) ++unlocked;
    for (int32_t k = 0; k < count; ++k) {
        const int32_t index = m_nScrollPos + k;
        if (index >= count) continue;
        const SWarpRecordEntry* record = records->vecEntry[index];
        if (!record) continue;
        KBasicString scene;
        if (filled >= kRecordButtons) {
            if (IsRecordOpen(record->dwWarpID, record->bFlag)) ++further;
            continue;
        }
        // Locked or nameless records are skipped before a row is taken, so no gap appears: open,
        // locked, open fills two adjacent rows.
        if (!RecSceneName(record->dwWarpID, scene) || !IsRecordOpen(record->dwWarpID, record->bFlag)) continue;
        KTextButton* button = m_pRecordButton[filled];
        const int32_t slot = filled++;
        if (!button) continue;
        const KBasicString padded = PaddedItemName(scene, fill);
        SStaticText label;
        if (KSystemConfig::IsEnglishRegionLoaded()) {
            label.m_strText = KBasicString(u"   ") + padded;
            button->SetTxt(label, 0, 0);
            // In English regions the price goes to m_strCost; elsewhere it is part of the caption
            // and m_strCost stays empty.
            m_strCost[slot] = RecDecimal(record->nPrice);
        } else {
            label.m_strText = padded + KBasicString(u"\t\t\t\t\t\t$") + RecDecimal(record->nPrice) + suffix;
            button->SetTxt(label, 0, 4);
        }
        button->m_nParam = int32_t(record->dwWarpID);
        button->m_Caption.m_Color = ReckWhite;
        button->m_bHidden = 0;
        button->ClearStaticText();
        button->MoneyAmountColorProcess();
    }
    (void)further;
    OnDirtyNotify();
    return unlocked;
    K_GUARD_END(u"KOrvanNPCRecordDlg::UpdateWarpRecordDataWhenUseIB")
}

// Stores the new first entry and refills from whichever list is in use. Without an NPC the range
// is computed again, because that fill also recounts the unlocked records; this happens only while
// the window is visible.
void KOrvanNPCRecordDlg::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    m_nScrollPos = std::max(0, position);
    if (TalkNpc()) {
        UpdateWarpRecordData();
    } else if (IsVisible()) {
        ScrollRangeOf(UpdateWarpRecordDataWhenUseIB());
    }
    K_GUARD_END(u"KOrvanNPCRecordDlg::OnScrollBarNotify")
}

int KOrvanNPCRecordDlg::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    if (!m_pScrollBar || !m_pScrollBar->IsVisible() || delta == 0) return 1;
    const int32_t position = m_pScrollBar->GetPosition();
    // A negative delta moves down and a positive one up, one row per event whatever its size. At
    // position 3 of range 3, a further step down stays at 3.
    const int32_t next = delta < 0 ? std::min(position + 1, m_pScrollBar->m_nRange) : std::max(position - 1, 0);
    m_pScrollBar->SetPosition(next);
    // Called explicitly so that the rows are refilled for the new position.
    OnScrollBarNotify(next);
    return 1;
    K_GUARD_END(u"KOrvanNPCRecordDlg::OnMouseWheel")
}

// Closes the window and then ends the NPC function for the player. A player in the IB service
// state also gets a result sent, as that state was entered without the usual talk.
void KOrvanNPCRecordDlg::OnCancel() {
    K_GUARD_BEGIN
    if (m_pTitleStrip) m_pTitleStrip->OnLeaveWindow();
    ShowWindow(eShow_Hide, 0);
    ReleaseCache();
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player) return;
    // One end request: the talk state needs no second one.
    player.ToggleNpcFuncView(2, m_nNpcFunction, 0);
    const KPlayerController* controller = player.GetPlayerController();
    if (controller && controller->GetCurrentStateID() == ReckPlayerStateIBService) player.C2SIBUseResult(17, 28);
    (void)ReckPlayerStateTalk;
    K_GUARD_END(u"KOrvanNPCRecordDlg::OnCancel")
}

void KOrvanNPCRecordDlg::UpdateTalkNpcName() {
    K_GUARD_BEGIN
    KOrvanNpcMenuDlg* menu = RecMenuOrFatal();
    KBasicString name;
    // If the menu cannot give a name, the previous title stays.
    if (menu->GetTalkNpcName(name) == 0) m_strTitle = name;
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanNPCRecordDlg::UpdateTalkNpcName")
}

// The portrait's geometry is set before anything is drawn, and the cached texts are prepared
// before the base class draws the window.
void KOrvanNPCRecordDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    // The portrait at (10, 10) in 42 x 42, whatever place and size the
    // layout gives its child.
    if (m_pPortrait) {
        m_pPortrait->SetRelativePos(10, 10);
        m_pPortrait->m_nWidth = 42;
        m_pPortrait->m_nHeight = 42;
        if (KSpellTileFun* tile = m_pPortrait->m_pSpellTile) {
            tile->CutPicWidth(42.0f);
            tile->CutPicHeight(42.0f);
        }
    }
    // The title and the cost column belong to the cached picture, over the
    // back picture and under the children; every change of them (a new
    // list, a new NPC) marks the window dirty.
    DialogCache::FillCache(
        *this, origin, [this](KRenderInterface* renderer) { RenderCachedTexts(*renderer); },
        [](KRenderInterface*) {});
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanNPCRecordDlg::RenderWindow")
}

// Draws the title in every case and the price column only in the column regions. Functions 9 and
// 10 have the column only in list mode, while function 29 passes this test in either mode.
void KOrvanNPCRecordDlg::RenderCachedTexts(KRenderInterface& renderer) {
    K_GUARD_BEGIN
    const KColor titleColour{255, 213, 190, 179};
    renderer.DrawText(61, 22, m_strTitle.c_str(), &titleColour, int32_t(0), 0, 14);
    if (!RecCostColumnRegion()) return;
    const bool column = (m_nMode == 1 && (m_nNpcFunction == 9 || m_nNpcFunction == 10)) || m_nNpcFunction == 29;
    if (!column) return;
    const KColor yellow{255, 255, 255, 0};
    // The measured width places the digits directly behind the sign: a width of 8 would put them
    // at 248.
    const int32_t dollar = int32_t(renderer.CalcTextWidth(u"$", 14, 0));
    for (int32_t j = 0; j < kRecordButtons; ++j) {
        const KTextButton* button = m_pRecordButton[j];
        // A row without a cost text (a talking NPC's function 29 list; the
        // item list outside English regions, whose captions carry the cost)
        // shows no lone "$" either.
        if (!button || button->IsHidden() || m_strCost[j].IsEmpty()) continue;
        renderer.DrawText(240, button->m_nY + 3, u"$", &yellow, int32_t(0), 0, 14);
        const KColor colour = GetMoneyAmountDifferColor(m_strCost[j]);
        renderer.DrawText(240 + dollar, button->m_nY + 3, m_strCost[j].c_str(), &colour, int32_t(0), 0, 14);
    }
    K_GUARD_END(u"KOrvanNPCRecordDlg::RenderCachedTexts")
}
