// KOrvanNPCDNADlg: the NPC DNA window (dialog 1027).
#include "mail/KOrvanNPCDNADlg.h"

#include <string>

#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameMessage.h"
#include "base/NpcMenuHooks.h"
#include "bridge/GameClientBridge.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "npc/KOrvanCommonMenuDlg.h"
#include "npc/KOrvanNpcMenuDlg.h"
#include "base/KPlayerFace.h"
#include "ui/KOrvanTipReferenceData.h"
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KRichEditor.h"
#include "ui/KTextButton.h"
#include "ui/KWindowManager.h"
#include "world/KNPCDescribe.h"
#include "world/MapManager.h"
#include "MessageReader.h"

// Drives a dialog for the talking NPC: a fixed set of children, of which a show mode picks the
// visible ones, and two text entries whose captions come from the NPC's describe data. InitWindow
// caches the child pointers that the other methods test before use. A button or an arriving
// message payload leads to FillEntries or AddDNAInstanceInfo, which sets the mode first and then
// writes the content. A click on an entry comes back through OnCommand with the event and index
// that FillEntries stored in it. The stored mode later decides which request SendInstanceRequest
// sends and which NPC function OnCancel ends.
IMPLEMENT_KRUNTIME_CLASS(KOrvanNPCDNADlg, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanNPCDNAChangeKeyDlg, KDialogBase, 0)

namespace {

constexpr KColor kDNAWhite{255, 255, 255, 255};
constexpr int kDNALogCategory = 13;

// The lookup result is not examined: without the string manager the text stays empty, so callers
// can join or format it without a check of their own.
KBasicString DNAText(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text, 0);
    return text;
}

// Widening char by char is enough here because std::to_string gives plain digits and a minus sign.
KBasicString DNADecimal(int64_t n) {
    std::u16string text;
    for (char c : std::to_string(n)) text.push_back(char16_t(c));
    return KBasicString(std::u16string_view(text));
}

// The format is text loaded at run time, so the compiler cannot match placeholders with arguments.
// Whoever changes an argument's type or order here must change the string entry as well.
template <class... A>
KBasicString DNAFormat(const KBasicString& format, const A&... args) {
    KBasicString out;
    out.sprintf(format.c_str(), args...);
    return out;
}

// Reads the raw value of a function option, where IsSwitchOn gives a yes or no. An absent manager
// or option table reads as 0, the same as an option set to 0.
int32_t DNASwitch(int32_t number) {
    if (!CSysFunctionManager::Exists() || !CSysFunctionManager::Instance()->m_pFunctionOption) return 0;
    return CSysFunctionManager::Instance()->m_pFunctionOption->GetValue(number);
}

// Option value 0 gives text 6600 and 1 gives 6601. Other values give an empty name, so a fee is
// then shown as a bare number.
KBasicString CurrencyName() {
    switch (DNASwitch(FO_SETCURRENTGOLDTYPE)) {
    case 0: return DNAText(6600);
    case 1: return DNAText(6601);
    default: return KBasicString();
    }
}

// A describe value that names a string: decimal digits only. Anything
// else is a fault of the NPC's describe file, logged and skipped.
bool DescribeStringId(const KBasicString& value, const char16_t* key, uint32_t& id) {
    const char16_t* p = value.c_str();
    uint64_t n = 0;
    int32_t digits = 0;
    for (; *p == u' '; ++p) {}
    // The ten digit limit keeps n far inside 64 bits, so the range test below sees the true value.
    // An eleventh digit ends the loop and is then refused as a trailing character. For example "
    // 17035 " gives 17035, while "4294967296" has ten digits but is one past the 32-bit range and
    // is refused.
    for (; *p >= u'0' && *p <= u'9' && digits < 10; ++p, ++digits) n = n * 10 + uint64_t(*p - u'0');
    for (; *p == u' '; ++p) {}
    if (digits == 0 || *p != 0 || n > 0xFFFFFFFFull) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kDNALogCategory,
                                            u"KOrvanNPCDNADlg: describe key %s holds \"%s\", no string number\n", key,
                                            value.c_str());
        // The caller's id keeps its old value on this path, so the result has to be tested before
        // id is used.
        return false;
    }
    id = uint32_t(n);
    return true;
}

// The NPC menu and its talking NPC; a missing menu is a log line.
KPawnBase* TalkNpc(const char16_t* operation) {
    KOrvanNpcMenuDlg* menu = KOrvanNpcMenuDlg::Find();
    if (!menu) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kDNALogCategory,
                                            u"%s: ToggleNpcFuncView ERROR, pNPC=NULL (no NPC menu)\n", operation);
        return nullptr;
    }
    // The menu's answer is passed on untested, which is why FillEntries and OpenView check for
    // null themselves.
    return menu->GetTalkNpcPawn();
}

// Builds the small request shared by the senders below: the header, one code byte and three zero
// bytes, so four bytes follow the header. The main type and sub type select the message, and the
// code tells its variants apart.
void SendOneByte(uint8_t mainType, uint8_t sub, uint8_t code) {
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, mainType, sub);
    message.WriteU8(code);
    message.WriteZeros(3);
    SendGameMessage(message, false);
}

}  // namespace

// Describes one way to fill the two entries, so that three different menus can share FillEntries.
// Each user keeps a constant instance of it.
struct KOrvanNPCDNADlg::SEntryList {
    // When set, the main player must have game function flag (6, 1). Without it message 17024
    // appears and the window is left as it was.
    bool needsFlag;
    uint32_t heading;
    int32_t mode;
    // Stored in each entry as its command, and switched on by OnCommand when it comes back.
    uint16_t event;
    const char16_t* section;
    // A prefix: the entry's index is appended, so CHANGEKEYTEXTID is looked up as CHANGEKEYTEXTID0
    // and CHANGEKEYTEXTID1.
    const char16_t* key;
    int32_t format;  // 0 the text, 1 fee and currency, 2 the message's name
};

KOrvanNPCDNADlg::~KOrvanNPCDNADlg() noexcept(false) = default;

void KOrvanNPCDNADlg::class_PropertiesSetup() {}

KOrvanNPCDNADlg* KOrvanNPCDNADlg::Find() {
    return KWindowManager::Find<KOrvanNPCDNADlg>(kKind);
}

void KOrvanNPCDNADlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    m_strCaption = DNAText(17035);
    const int32_t n = m_vecChild.Count();
    int32_t taken = 0;
    // The child list is split by position: the first kChildren go to m_pChild and the two after
    // them to m_pEntry. If the list is shorter, taken equals n and both entries become null; with
    // one child to spare, just the first entry is set. Reordering the children therefore changes
    // what every index below refers to.
    for (; taken < kChildren && taken < n; ++taken) m_pChild[taken] = m_vecChild[taken];
    for (int32_t i = 0; i < 2; ++i) {
        m_pEntry[i] = taken + i < n ? dynamic_cast<KTextButton*>(m_vecChild[taken + i]) : nullptr;
        // The entries have no caption or command yet, so they start hidden.
        if (m_pEntry[i]) m_pEntry[i]->m_bHidden = 1;
    }
    // The cast gives null for an absent child as well as for one of another type, so later code
    // needs a single null test.
    m_pDescription = dynamic_cast<KRichEditorBase*>(m_pChild[3]);
    m_pInformation = dynamic_cast<KRichEditorBase*>(m_pChild[16]);
    struct SAction {
        int32_t index;
        void (KOrvanNPCDNADlg::*action)();
    };
    // Pairs a child index with its handler. The indexes are the same ones UpdateNPCDNAShowUI shows
    // and hides in ranges, so the two have to be changed together.
    static constexpr SAction kActions[] = {
        {2, &KOrvanNPCDNADlg::OnBtnGoBack},
        {4, &KOrvanNPCDNADlg::OnButtonChangeDNAKey},
        {5, &KOrvanNPCDNADlg::OnButtonViewDNAData},
        {6, &KOrvanNPCDNADlg::OnButtonObtainDNAGuildBuff},
        {7, &KOrvanNPCDNADlg::OnButtonViewGuildDNAData},
        {8, &KOrvanNPCDNADlg::OnButtonCollectBingoReward},
        {9, &KOrvanNPCDNADlg::OnButtonCollectTeamBingoReward},
        {10, &KOrvanNPCDNADlg::OnButtonViewBingoData},
        {11, &KOrvanNPCDNADlg::OnButtonViewTeamBingoData},
        {12, &KOrvanNPCDNADlg::OnButtonViewBingoCount},
        {13, &KOrvanNPCDNADlg::OnButtonViewTeamBingoCount},
        {14, &KOrvanNPCDNADlg::OnButtonCreateDNAInstanceInfo},
        {15, &KOrvanNPCDNADlg::OnButtonCreateDNAInstanceMainMenu},
    };
    for (const SAction& a : kActions) {
        KWindowBase* button = m_pChild[a.index];
        if (!button) continue;
        // The member pointer is copied into a local so that the handler captures its value and not
        // a reference to the loop variable.
        auto action = a.action;
        button->m_pfnClickHandler = [this, action](const KPoint&, const KPoint&, int32_t) { (this->*action)(); };
    }
    K_GUARD_END(u"KOrvanNPCDNADlg::InitWindow")
}

// The base class runs first and its result is returned unchanged. On showing, the talking NPC's
// name goes into static text 0, the same place where FillEntries and AddDNAInstanceInfo later put
// their headings.
int KOrvanNPCDNADlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        if (KOrvanNpcMenuDlg* menu = KOrvanNpcMenuDlg::Find()) {
            KBasicString name;
            if (menu->GetTalkNpcName(name) == 0) SetStaticText(name, 0);
        }
    }
    return result;
    K_GUARD_END(u"KOrvanNPCDNADlg::OnShowWindow")
}

bool KOrvanNPCDNADlg::FillDescription(KRichEditorBase* box, KPawnBase* npc) {
    K_GUARD_BEGIN
    KNPCDescribe* describe = MenuContent::DescribeOf(npc);
    if (!describe || !box) return false;
    KBasicString value;
    if (describe->GetVarValue(KBasicString(u"MAIN"), KBasicString(u"DESCRIBETEXTID"), value) != KCONFIG_FOUND)
        return false;
    uint32_t id = 0;
    if (!DescribeStringId(value, u"DESCRIBETEXTID", id)) return false;
    // The box is cleared after the text number has been found and parsed, so a failure above
    // leaves the earlier description in place.
    box->ClearData(1);
    box->AddParagraph(DNAText(id), kDNAWhite, 0, 0);
    return true;
    K_GUARD_END(u"KOrvanNPCDNADlg::FillDescription")
}

void KOrvanNPCDNADlg::SetNPCDescription(KPawnBase* npc) {
    K_GUARD_BEGIN
    if (FillDescription(m_pDescription, npc)) OnDirtyNotify();
    K_GUARD_END(u"KOrvanNPCDNADlg::SetNPCDescription")
}

// Out of range indexes and absent children are ignored, which lets the mode code below ask for
// whole ranges without testing each child.
void KOrvanNPCDNADlg::ShowChild(int32_t index, bool shown) {
    K_GUARD_BEGIN
    if (index < 0 || index >= kChildren || !m_pChild[index]) return;
    m_pChild[index]->ShowWindow(shown ? eShow_Show : eShow_Hide, 0);
    K_GUARD_END(u"KOrvanNPCDNADlg::ShowChild")
}

void KOrvanNPCDNADlg::ShowEntries(bool shown) {
    K_GUARD_BEGIN
    for (KTextButton* entry : m_pEntry)
        if (entry) entry->ShowWindow(shown ? eShow_Show : eShow_Hide, 0);
    K_GUARD_END(u"KOrvanNPCDNADlg::ShowEntries")
}

// Applies a show mode to the children. Modes are partly incremental: a child that a case does not
// name keeps the visibility it had, so the result can depend on the mode before it. The mode is
// stored first and stays stored even when the feature switch is off.
void KOrvanNPCDNADlg::UpdateNPCDNAShowUI(int32_t mode) {
    K_GUARD_BEGIN
    m_nShowMode = mode;
    // Both ends are included: range(4, 7, ...) touches children 4, 5, 6 and 7.
    auto range = [this](int32_t from, int32_t to, bool shown) {
        for (int32_t i = from; i <= to; ++i) ShowChild(i, shown);
    };
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEDNAKEY)) {
        ShowChild(2, false);
        range(4, 16, false);
        ShowEntries(false);
    } else {
        switch (mode) {
        case 0: {
            // Buttons 6 and 7 concern the guild buff and have a switch of their own, so they
            // follow it while 4 and 5 are shown regardless.
            const bool buff = CSysFunctionManager::IsSwitchOn(FO_ENABLEDNAGUILDBUFF);
            ShowChild(2, false);
            ShowEntries(false);
            range(8, 16, false);
            range(4, 5, true);
            range(6, 7, buff);
            break;
        }
        // The entries are not touched here because FillEntries, which asks for this mode, hides or
        // shows each of them right afterwards.
        case 1:
            ShowChild(2, false);
            range(4, 16, false);
            break;
        case 10:
            ShowChild(2, false);
            range(4, 13, false);
            ShowChild(16, false);
            ShowEntries(false);
            range(14, 15, true);
            break;
        // Children 2 and 4 to 7 keep their state. Coming from mode 10 they are hidden already, so
        // once 14 and 15 go too, the entries that FillEntries shows have the area to themselves.
        case 11: range(8, 16, false); break;
        // The one mode that shows child 16, the information box that AddDNAInstanceInfo writes its
        // lines into.
        case 12:
            range(8, 15, false);
            ShowChild(16, true);
            break;
        case 20:
            ShowChild(2, false);
            range(4, 7, false);
            range(14, 16, false);
            ShowEntries(false);
            range(8, 13, true);
            break;
        // Shows both entries directly, with whatever caption and command they hold, since this
        // mode does not pass through FillEntries here.
        case 21:
            ShowChild(2, false);
            range(4, 16, false);
            ShowEntries(true);
            break;
        default: break;
        }
    }
    // The kept picture still shows the old set of children, so it is dropped before the redraw is
    // requested.
    ReleaseCache();
    OnDirtyNotify();
    // Entering this mode also sends request 86/6 with code 0. SendInstanceRequest uses the same
    // message with the caller's code while the mode lasts.
    if (mode == 21) SendOneByte(86, 6, 0);
    K_GUARD_END(u"KOrvanNPCDNADlg::UpdateNPCDNAShowUI")
}

void KOrvanNPCDNADlg::ClearMessage() {
    K_GUARD_BEGIN
    if (m_pInformation) m_pInformation->ClearData(1);
    ReleaseCache();
    K_GUARD_END(u"KOrvanNPCDNADlg::ClearMessage")
}

void KOrvanNPCDNADlg::AddMessage(const KBasicString& text, const KColor& color) {
    K_GUARD_BEGIN
    if (m_pInformation) m_pInformation->AddParagraph(text, color, 0, 0);
    ReleaseCache();
    K_GUARD_END(u"KOrvanNPCDNADlg::AddMessage")
}

void KOrvanNPCDNADlg::SendReward(uint8_t code) { K_GUARD_BEGIN SendOneByte(31, 28, code);  K_GUARD_END(u"KOrvanNPCDNADlg::SendReward") }

// The same code byte goes out under a different message depending on the mode: 37/22 in mode 10
// and 86/6 in mode 21. In other modes nothing is sent, so the mode must be set before a button
// leads here.
void KOrvanNPCDNADlg::SendInstanceRequest(uint8_t code) {
    K_GUARD_BEGIN
    if (m_nShowMode == 10)
        SendOneByte(37, 22, code);
    else if (m_nShowMode == 21)
        SendOneByte(86, 6, code);
    K_GUARD_END(u"KOrvanNPCDNADlg::SendInstanceRequest")
}

void KOrvanNPCDNADlg::OpenView(int32_t view) {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return;
    // Other exclusive dialogs are hidden before the viewer is prepared. The viewer then gets its
    // description and view number first and is shown last.
    KWindowManager::Instance()->HideAllExclusiveDialog(0);
    KOrvanNPCDNAViewDataDlg* viewer = KOrvanNPCDNAViewDataDlg::Find();
    KPawnBase* npc = TalkNpc(u"KOrvanNPCDNADlg::OpenView");
    if (!viewer || !npc) return;
    viewer->SetNPCDescription(npc);
    viewer->SetView(view);
    viewer->ShowWindow(eShow_Show, 0);
    K_GUARD_END(u"KOrvanNPCDNADlg::OpenView")
}

// Translates the show mode into the number of the NPC function whose view ends with this window.
// Zero means there is none, and OnCancel then stops after hiding the window.
int32_t KOrvanNPCDNADlg::EndedFunction() const {
    switch (m_nShowMode) {
    case 0: case 1: case 10: case 11: case 12: return 22;
    case 20: return 47;
    case 21: return 79;
    default: return 0;
    }
}

void KOrvanNPCDNADlg::OnCancel() {
    K_GUARD_BEGIN
    if (m_pChild[0]) m_pChild[0]->OnLeaveWindow();
    ShowWindow(eShow_Hide, 0);
    // The window is hidden by now, so the early returns below skip just the notice that the NPC
    // function has ended.
    const int32_t function = EndedFunction();
    if (function == 0 || !KPlayerFace::MainPlayer()) return;
    if (!SNpcMenuHooks::HasNpcMenu()) {
        TalkNpc(u"KOrvanNPCDNADlg::OnCancel");  // the log line
        return;
    }
    KPlayerFace::MainPlayer().ToggleNpcFuncView(2, function, 0);
    K_GUARD_END(u"KOrvanNPCDNADlg::OnCancel")
}

// Receives the clicks of the two entries. The low 16 bits of command are the event and the low 16
// bits of param the entry index, both as set by FillEntries. The result is 1 for an event handled
// here and 0 otherwise.
int KOrvanNPCDNADlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const uint16_t event = uint16_t(command & 0xFFFF);
    const uint16_t sub = uint16_t(uint32_t(param) & 0xFFFF);
    // The index was made unsigned, so this single test also refuses negative parameters: -1
    // arrives as 65535.
    if (sub > 1) return 0;
    const KPlayerFace main = KPlayerFace::MainPlayer();
    switch (event) {
    case kEventChangeKey:
        if (!KWindowManager::Exists()) return 0;
        KWindowManager::Instance()->HideAllExclusiveDialog(0);
        if (KOrvanNPCDNAChangeKeyDlg* changeKey = KOrvanNPCDNAChangeKeyDlg::Find()) {
            // The entry index doubles as the key change type, 0 or 1, and is set before the window
            // appears so that its layout already fits.
            changeKey->SetChangeKeyType(sub);
            changeKey->ShowWindow(eShow_Show, 0);
        }
        return 1;
    case kEventDNAInstance:
        // The event counts as handled even without a main player; just the warp request is
        // skipped.
        if (main) main.StartDNAWarpByNpc(uint8_t(sub));
        return 1;
    case kEventMarriageInstance:
        if (main) main.StartMarriageWarpByNpc(uint8_t(sub));
        return 1;
    default: return 0;
    }
    K_GUARD_END(u"KOrvanNPCDNADlg::OnCommand")
}

// Common path of the three entry menus: check the flag, set heading and mode, read what the
// caption needs from the payload, then build each entry from the describe data. The payload may be
// null for format 0, which reads nothing from it.
void KOrvanNPCDNADlg::FillEntries(const SEntryList& list, const CMessageReader* payload) {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (list.needsFlag && !(main && main.GetGameFunctionFlag(6, 1))) {
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(17024);
        return;
    }
    SetStaticText(DNAText(list.heading), 0);
    // The mode is applied before the loop because some modes change the entries' visibility, and
    // the loop below must have the last word on it.
    UpdateNPCDNAShowUI(list.mode);
    KPawnBase* npc = TalkNpc(u"KOrvanNPCDNADlg::FillEntries");
    if (!npc) return;
    KNPCDescribe* describe = MenuContent::DescribeOf(npc);
    KBasicString name;
    uint16_t fee = 0;  // the entry fee, a number of the caption's format
    // A payload too short for this read leaves the fee at 0.
    if (payload && list.format == 1) payload->ReadAt(8, fee);
    if (payload && list.format == 2) {
        // The name ends at its terminator or at the payload's end.
        std::u16string text;
        // Reads 16-bit units from offset 20 in steps of two. Units at 20 and 22 followed by a zero
        // at 24 give a name of two characters. A failed read also ends the loop, so a name without
        // terminator cannot run on.
        for (size_t offset = 20;; offset += 2) {
            uint16_t unit = 0;
            if (!payload->ReadAt(offset, unit)) {
                CLogManager::Instance()->LogMessage(LOG_WARNING, kDNALogCategory,
                                                    u"KOrvanNPCDNADlg::AddDNAInstanceInfo3 name without terminator\n");
                break;
            }
            if (unit == 0) break;
            text.push_back(char16_t(unit));
        }
        name = KBasicString(std::u16string_view(text));
    }
    for (int32_t i = 0; i < 2; ++i) {
        KTextButton* entry = m_pEntry[i];
        if (!entry) continue;
        // Each entry is hidden first and shown again once its caption is complete. Every continue
        // below therefore leaves it hidden, and describe data with key 0 alone gives a menu of one
        // entry.
        entry->ShowWindow(eShow_Hide, 0);
        entry->m_wCommand = list.event;
        entry->m_nParam = i;
        if (!describe) continue;
        KBasicString key(list.key);
        key += DNADecimal(i);
        KBasicString value;
        if (describe->GetVarValue(KBasicString(list.section), key, value) != KCONFIG_FOUND) continue;
        uint32_t id = 0;
        if (!DescribeStringId(value, key.c_str(), id)) continue;
        // For formats 1 and 2 this text is itself a format string, filled with the fee and
        // currency or with the name.
        const KBasicString text = DNAText(id);
        SStaticText caption;
        switch (list.format) {
        // The 16-bit fee is widened so that the argument is a plain 32-bit integer for the text's
        // number placeholder.
        case 1: caption.m_strText = DNAFormat(text, int32_t(fee), CurrencyName()); break;
        case 2: caption.m_strText = DNAFormat(text, name); break;
        default: caption.m_strText = text; break;
        }
        caption.m_nX = 18;
        caption.m_nY = 0;
        entry->SetTxt(caption, 0, 0);
        entry->m_Caption.m_nX = 18;
        entry->m_Caption.m_nY = 0;
        entry->ShowWindow(eShow_Show, 0);
        entry->SetButtonDefaultState(eButtonState_Normal);
    }
    ReleaseCache();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanNPCDNADlg::FillEntries")
}

void KOrvanNPCDNADlg::OnButtonChangeDNAKey() {
    K_GUARD_BEGIN
    static constexpr SEntryList kList{true, 17042, 1, kEventChangeKey, u"DNA", u"CHANGEKEYTEXTID", 0};
    FillEntries(kList, nullptr);
    K_GUARD_END(u"KOrvanNPCDNADlg::OnButtonChangeDNAKey")
}

void KOrvanNPCDNADlg::AddDNAInstanceInfo2(const CMessageReader& payload) {
    K_GUARD_BEGIN
    static constexpr SEntryList kList{true, 8902, 11, kEventDNAInstance, u"DNAINSTANCE", u"DNAINSTANCETEXTID", 1};
    FillEntries(kList, &payload);
    K_GUARD_END(u"KOrvanNPCDNADlg::AddDNAInstanceInfo2")
}

void KOrvanNPCDNADlg::AddDNAInstanceInfo3(const CMessageReader& payload) {
    // This list is the one with needsFlag off, so the entries appear without the flag test that
    // the other two go through.
    K_GUARD_BEGIN
    static constexpr SEntryList kList{false, 8902, 11, kEventMarriageInstance, u"MARRIAGEINSTANCE",
                                      u"MARRIAGEINSTANCETEXTID", 2};
    FillEntries(kList, &payload);
    K_GUARD_END(u"KOrvanNPCDNADlg::AddDNAInstanceInfo3")
}

// Writes the instance details into the information box from fixed payload offsets: fee at 8,
// instance number at 10, single bytes from 13 to 18 and the list from 20. Mode 12 is set first so
// that the box is visible, and the old lines are cleared before anything can return early.
void KOrvanNPCDNADlg::AddDNAInstanceInfo(const CMessageReader& payload) {
    K_GUARD_BEGIN
    SetStaticText(DNAText(8901), 0);
    UpdateNPCDNAShowUI(12);
    ClearMessage();
    auto label = [](uint32_t id, const KBasicString& tail) { return DNAText(id) + tail; };
    auto u8At = [&payload](size_t offset) {
        // ReadAt may fail on a short payload, so the zero set here is what the caller then sees.
        uint8_t v = 0;
        payload.ReadAt(offset, v);
        return v;
    };
    uint16_t fee = 0, instance = 0;
    payload.ReadAt(8, fee);
    payload.ReadAt(10, instance);
    const uint8_t second = u8At(13), first = u8At(14), count = u8At(15), flag = u8At(16), day = u8At(17),
                  slot = u8At(18);
    // A zero flag byte means there are no details to look up: the first line gets text 8522, the
    // other four labels get 8523, and the map data is not consulted.
    if (flag == 0) {
        const KBasicString none = DNAText(8523);
        AddMessage(label(8512, DNAText(8522)), kDNAWhite);
        for (uint32_t id : {8513u, 8514u, 8515u, 8516u}) AddMessage(label(id, none), kDNAWhite);
        return;
    }
    // If the instance number has no record, the method ends with the box empty, because it was
    // cleared above.
    SMapInstanceInfo* record = nullptr;
    if (!CMapManager::Exists() || CMapManager::Instance()->GetInstanceInfoByInstanceID(instance, record) != 0 || !record)
        return;
    AddMessage(label(8512, record->m_strName), kDNAWhite);
    // The list bytes stand behind the fixed fields; a count past the
    // payload lists what is there.
    KBasicString list;
    // With a payload of 23 bytes and a count of 5, the log says 5 and 3 and the loop below lists
    // three bytes. The size is compared before subtracting since it is unsigned and would wrap
    // below 20.
    if (size_t(20) + count > payload.Size())
        CLogManager::Instance()->LogMessage(LOG_WARNING, kDNALogCategory,
                                            u"KOrvanNPCDNADlg::AddDNAInstanceInfo %d list bytes, %d in the message\n",
                                            int32_t(count), int32_t(payload.Size() > 20 ? payload.Size() - 20 : 0));
    for (size_t i = 0; i < count && 20 + i < payload.Size(); ++i) {
        if (i) list += KBasicString(u",");
        list += DNADecimal(u8At(20 + i));
    }
    AddMessage(label(8513, list), kDNAWhite);
    AddMessage(label(8514, DNADecimal(first)), kDNAWhite);
    AddMessage(label(8515, DNADecimal(second)), kDNAWhite);
    AddMessage(DNAText(record->m_wDescTextID), kDNAWhite);
    // Day and slot come from the message and are used as indexes, so each is checked against its
    // count, and the pointer found there against null. If one fails, the hours line is left out
    // and the fee line still follows.
    if (day < record->m_vecDNADay.Count() && record->m_vecDNADay[day] && slot < record->m_vecDNADay[day]->vecTime.Count() &&
        record->m_vecDNADay[day]->vecTime[slot]) {
        const SDNAInstanceTime* time = record->m_vecDNADay[day]->vecTime[slot];
        // Minutes from 10 up are written as they are; smaller ones go through text 8914 as a
        // format. Both ways give a string, so text 8906 must expect number, string, number,
        // string.
        auto minute = [](int32_t m) {
            return m >= 10 ? DNADecimal(m) : DNAFormat(DNAText(8914), m);
        };
        const KBasicString hours = DNAFormat(DNAText(8906), time->nStartHour, minute(time->nStartMin), time->nEndHour,
                                             minute(time->nEndMin));
        AddMessage(DNAText(8520) + DNAText(8915) + hours, kDNAWhite);
    }
    AddMessage(label(8516, DNADecimal(fee) + CurrencyName()), kDNAWhite);
    K_GUARD_END(u"KOrvanNPCDNADlg::AddDNAInstanceInfo")
}

void KOrvanNPCDNADlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanNPCDNADlg::RenderWindow")
}

void KOrvanNPCDNADlg::RenderCachedContent() {
    K_GUARD_BEGIN
    // The fixed caption lies in the cache over the back picture and under
    // the children, in the window's own coordinates; a kept cache keeps it.
    if (KRenderInterface* renderer = g_KRenderInterface) {
        // The first component is the window's current alpha level, so the caption is drawn as
        // faint or solid as the window itself.
        const KColor colour{GetAlphaLevel(0), 255, 202, 140};
        renderer->DrawText(30, 160, m_strCaption.c_str(), &colour, int32_t(0), 0, 18);
    }
    K_GUARD_END(u"KOrvanNPCDNADlg::RenderCachedContent")
}

// ---- the DNA key change window (1029) ----

KOrvanNPCDNAChangeKeyDlg::~KOrvanNPCDNAChangeKeyDlg() noexcept(false) = default;

void KOrvanNPCDNAChangeKeyDlg::class_PropertiesSetup() {}

KOrvanNPCDNAChangeKeyDlg* KOrvanNPCDNAChangeKeyDlg::Find() {
    return KWindowManager::Find<KOrvanNPCDNAChangeKeyDlg>(kKind);
}

// Accepts 0 and 1. Another value is logged and the earlier type stays in force.
void KOrvanNPCDNAChangeKeyDlg::SetChangeKeyType(int32_t type) {
    K_GUARD_BEGIN
    if (type != 0 && type != 1) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kDNALogCategory,
                                            u"KOrvanNPCDNAChangeKeyDlg::SetChangeKeyType() type=%d\n", type);
        return;
    }
    m_nChangeKeyType = type;
    // Child 14 has a different x position for each type, so it is moved whenever the type is set.
    // The count test guards the index.
    if (m_vecChild.Count() > 14 && m_vecChild[14]) m_vecChild[14]->MoveToX(type == 1 ? 141 : 113, 0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanNPCDNAChangeKeyDlg::SetChangeKeyType")
}

// Ends a fixed NPC function, unlike the window above, which derives the number from its mode.
void KOrvanNPCDNAChangeKeyDlg::OnCancel() {
    K_GUARD_BEGIN
    if (m_pCloseButton) m_pCloseButton->OnLeaveWindow();
    ShowWindow(eShow_Hide, 0);
    // The view of NPC function 9 ends with the window.
    if (const KPlayerFace player = KPlayerFace::MainPlayer()) player.ToggleNpcFuncView(2, 9, 0);
    K_GUARD_END(u"KOrvanNPCDNAChangeKeyDlg::OnCancel")
}
