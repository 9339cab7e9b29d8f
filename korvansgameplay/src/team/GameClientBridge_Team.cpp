// The bridge's handler of team search (the battleground values of the
// player are handled beside the player: pawn/GameClientBridge_BattleGround.cpp).
//
// It drives the team-search windows (team/KOrvanTeamSearchDlg.h) in their
// old form or, with ENABLENEWSEARCHTEAM, their new form, and the team
// information window (team/KOrvanTeamInfo.h); a window that does not exist
// skips its steps. Texts in the payload are read up to their terminator
// within the payload only.
#include <algorithm>
#include <string>
#include <vector>

#include "base/MainPlayerHooks.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "character/CareerManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "team/KOrvanTeamInfo.h"
#include "team/KOrvanTeamSearchDlg.h"
#include "ui/KWindowManager.h"

namespace {
// The _NEW form's messages of the result codes 0-20 (0 none of its own).
constexpr uint32_t kResultStrings[21] = {14312, 14313, 14314, 51014, 51020, 51021, 51022, 51023, 51024, 51025, 51030,
                                         51031, 51032, 51033, 51034, 51035, 51036, 51037, 0,     0,     51038};
// These are the flag values handed to ShowDialog and ShowWindow. Windows open with 0x12 and the
// list windows are hidden with 1, while the requirement and information windows are put away with
// 0x40.
constexpr int32_t kShowWithFocus = 0x12;
constexpr int32_t kHide = 1;
constexpr int32_t kUnlock = 0x40;
constexpr uint8_t kJoinAnswerBusy = 2;
// Layout of a join request: the asker's id fills bytes 0-7, the name bytes 8-41 (34 bytes, so 17
// characters), then one byte of career and one of level. The shortest usable request is therefore
// 44 bytes.
constexpr size_t kJoinNameAt = 8;
constexpr size_t kJoinCareerAt = 42;
constexpr size_t kJoinLevelAt = 43;
// Layout of the team information: the member count is byte 0, the team's text runs from byte 2 to
// byte 99 (49 characters) and member i starts at 100 + 40 * i.
constexpr size_t kTeamTextAt = 2;
constexpr size_t kMembersAt = 100;
constexpr size_t kMemberBytes = 40;
constexpr size_t kMemberNameAt = 6;
constexpr uint32_t kMsgBoxAnswerType = 24;

constexpr int32_t kSearchLogCategory = 13;
// A page names its row count in the single byte 2 and its rows follow from byte 4, so row 2 starts
// at 4 + 2 * 160 = 324.
constexpr size_t kPageCountAt = 2;
constexpr size_t kPageRowsAt = 4;
constexpr size_t kPageRowBytes = 160;
// The note length counts characters of two bytes each: a note of 10 fills bytes 16-35 and its
// terminator sits at 36.
constexpr size_t kRequireNoteLengthAt = 7;
constexpr size_t kRequireNoteAt = 16;
constexpr size_t kRequireMaxNote = 48;

// The requirement record with its note cut to what arrived and to 48
// characters, and terminated; a record too short for its note length is
// passed on as it came.
std::vector<uint8_t> ClampRequireNote(const uint8_t* p, size_t size) {
    std::vector<uint8_t> record(p, p + size);
    // Without this test the unsigned subtraction below would wrap for a record under 16 bytes and
    // report a huge number of arrived characters.
    if (size < kRequireNoteAt) return record;
    size_t n = record[kRequireNoteLengthAt];
    if (n == 0) return record;
    const size_t arrived = (size - kRequireNoteAt) / 2;
    // With 30 bytes and a stated length of 10, (30 - 16) / 2 = 7 characters arrived, so 7 are
    // kept.
    const size_t kept = std::min({n, kRequireMaxNote, arrived});
    // The second condition also reports a note that came whole but without room for its
    // terminator: length 48 with 48 arrived keeps all 48 and is still logged.
    if (kept != n || arrived < n + 1) {
        CLogManager::Instance()->LogMessage(
            LOG_ERROR, kSearchLogCategory,
            u"GameClientBridge::ProcessSearchTeamCommand 66/2 note of %d characters, %d kept\n", int32_t(n),
            int32_t(kept));
    }
    record[kRequireNoteLengthAt] = uint8_t(kept);
    // The resize can cut or grow the record. In the example of 7 kept characters it grows from 30
    // to 32 bytes, which makes room for the two zero bytes written next.
    record.resize(kRequireNoteAt + 2 * kept + 2);
    record[kRequireNoteAt + 2 * kept] = 0;
    record[kRequireNoteAt + 2 * kept + 1] = 0;
    return record;
}

// Builds the value byte by byte, lowest byte first, so it depends neither on the alignment of p
// nor on the byte order of the machine.
uint32_t U32At(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// The text from 'at' up to its terminator, the end of 'units' or of the payload.
KBasicString TextAt(const uint8_t* p, size_t size, size_t at, size_t units) {
    std::u16string out;
    // Both bytes of a character must lie inside the payload. With size 7 and at 2, the characters
    // at 2 and 4 are read and the lone byte 6 is left out.
    for (size_t i = 0; i < units && at + 2 * i + 1 < size; ++i) {
        const char16_t c = char16_t(p[at + 2 * i] | (p[at + 2 * i + 1] << 8));
        if (!c) break;
        out += c;
    }
    return KBasicString(std::u16string_view(out));
}

// Falls back to a fixed text both when there is no career manager and when it does not know the
// number, so callers get a printable name in either case.
KBasicString CareerName(uint32_t career) {
    KBasicString name;
    CCareerManager* careers = CCareerManager::Exists() ? CCareerManager::Instance() : nullptr;
    if (careers && careers->GetCareer(career)) name = careers->GetCareerName(career);
    else name = u"No Such Career";
    return name;
}

// Tests Exists before Instance and hands on null, which Dialog and ShowDialog turn into doing
// nothing.
KWindowManager* Windows() { return KWindowManager::Exists() ? KWindowManager::Instance() : nullptr; }

template <class T>
T* Dialog(uint16_t kind) {
    KWindowManager* windows = Windows();
    return windows ? windows->FindDialog<T>(kind) : nullptr;
}

bool NewForm() { return CSysFunctionManager::IsSwitchOn(FO_ENABLENEWSEARCHTEAM); }

// The region decides which of two list windows is in use. Filling and showing must both go through
// this kind, otherwise one window would get the data and the other would appear.
uint16_t NewListKind() {
    return KSystemConfig::IsEnglishRegionLoaded() ? KOrvanTeamSearchListExtendDlg_NEW::kKind
                                                  : KOrvanTeamSearchListDlg_NEW::kKind;
}

KOrvanTeamSearchList_NEWVirClass* NewList() { return Dialog<KOrvanTeamSearchList_NEWVirClass>(NewListKind()); }

void ShowDialog(int32_t flags, uint16_t kind) {
    if (KWindowManager* windows = Windows()) windows->ShowDialog(flags, kind, 0);
}

bool Shown(KDialogBase* dialog) { return dialog && !dialog->IsHidden(); }

// Resets the list's join-waiting mark, and touches it only when it is set. The result codes that
// end a wait call this.
void ClearPending() {
    KOrvanTeamSearchList_NEWVirClass* list = NewList();
    if (list && list->IsJoinWaiting()) list->SetJoinWaiting(0);
}

// Looks only at the new form's list and requirement windows and at the information window; the old
// form's windows do not count.
bool AnyNewWindowShown() {
    return Shown(NewList()) || Shown(Dialog<KDialogBase>(KOrvanTeamSearchRequireDlg_NEW::kKind)) ||
           Shown(Dialog<KDialogBase>(KOrvanTeamInfo::kKind));
}

// Each window is tested again on its own, because one shown window is enough to get past the first
// check. The list gets its OnCancel before it is hidden.
void CloseNewWindows() {
    if (!AnyNewWindowShown()) return;
    if (KDialogBase* info = Dialog<KDialogBase>(KOrvanTeamInfo::kKind); Shown(info)) info->ShowWindow(kUnlock, 0);
    if (KDialogBase* require = Dialog<KDialogBase>(KOrvanTeamSearchRequireDlg_NEW::kKind); Shown(require))
        require->ShowWindow(kUnlock, 0);
    if (KOrvanTeamSearchList_NEWVirClass* list = NewList(); Shown(list)) {
        list->OnCancel();
        list->ShowWindow(kHide, 0);
    }
}

// 66/0: the list window commands by byte 0, byte 1 the list mode.
int ListCommand(const uint8_t* p) {
    // Reads bytes 0 and 1 without a check of its own; the caller has already made sure of two
    // bytes.
    const uint8_t command = p[0];
    const int32_t mode = p[1];
    if (!NewForm()) {
        auto* list = Dialog<KOrvanTeamSearchListDlg>(KOrvanTeamSearchListDlg::kKind);
        switch (command) {
        case 1:
            // The mode is set and the list refreshed before the window is shown, so it opens with
            // the new state.
            if (list) {
                list->m_nListMode = mode;
                list->RefreshUI();
            }
            ShowDialog(kShowWithFocus, KOrvanTeamSearchListDlg::kKind);
            return 0;
        case 3:
        case 10:
            if (list) list->ClearData();
            ShowDialog(kHide, KOrvanTeamSearchListDlg::kKind);
            return 0;
        // Command 4 is command 6 with one step in front: it closes the requirement window, then
        // refreshes the list without showing it.
        case 4:
            if (auto* require = Dialog<KDialogBase>(KOrvanTeamSearchRequireDlg::kKind)) require->ShowWindow(kUnlock, 0);
            [[fallthrough]];
        case 6:
            if (list) {
                list->m_nListMode = mode;
                list->RefreshUI();
            }
            return 0;
        default: return -1;
        }
    }
    KOrvanTeamSearchList_NEWVirClass* list = NewList();
    switch (command) {
    case 1:
        if (list) {
            // The new form takes the mode through SetSearchState instead of the field the old form
            // writes; the commands otherwise follow the same steps.
            list->SetSearchState(mode);
            list->RefreshUI(1);
        }
        ShowDialog(kShowWithFocus, NewListKind());
        return 0;
    case 3:
    case 10:
        if (list) list->ClearData();
        ShowDialog(kHide, NewListKind());
        return 0;
    case 4:
        if (auto* require = Dialog<KDialogBase>(KOrvanTeamSearchRequireDlg_NEW::kKind)) require->ShowWindow(kUnlock, 0);
        [[fallthrough]];
    case 6:
        if (list) {
            list->SetSearchState(mode);
            list->RefreshUI(1);
        }
        return 0;
    default: return -1;
    }
}

// 66/7 (new form): another player asks to join.
int JoinRequest(const uint8_t* p, size_t size) {
    KOrvanTeamSearchList_NEWVirClass* list = NewList();
    if (!list) return 0;
    const uint64_t asker = uint64_t(U32At(p + 4)) << 32 | U32At(p);
    // A stored id other than 0 marks a question that is still open.
    if (list->GetWantJoinPlayerUID() != 0) {
        // One question at a time: the second asker is told the leader is busy.
        KOrvanTeamSearchList_NEWVirClass::SendJoinAnswer(asker, kJoinAnswerBusy);
        return 0;
    }
    // From here on further askers get the busy answer until the id is set back to 0, which result
    // code 10 does in the handler below.
    list->SetWantJoinPlayerUID(asker);
    SMainPlayerHooks::SetMessageBoxPending(1);
    KWindowManager* windows = Windows();
    CStringInfoManager* strings = CStringInfoManager::Exists() ? CStringInfoManager::Instance() : nullptr;
    KBasicString format, line, text;
    // Empties the shared format first, so a missing text manager yields an empty line part and not
    // the text of the previous id.
    auto get = [&](uint32_t id) {
        format.Empty();
        if (strings) strings->GetStringInfoData(id, format);
    };
    get(51026);
    // The name is read for at most 17 characters, so one without a terminator cannot run on into
    // the career byte.
    line.sprintf(format.c_str(), TextAt(p, size, kJoinNameAt, (kJoinCareerAt - kJoinNameAt) / 2));
    text += line;
    text += u"\n";
    get(51027);
    line.sprintf(format.c_str(), CareerName(p[kJoinCareerAt]));
    text += line;
    text += u"\n";
    get(51028);
    // The format gets an empty text as a further argument after the level.
    line.sprintf(format.c_str(), int32_t(p[kJoinLevelAt]), KBasicString());
    text += line;
    text += u"\n";
    get(51029);
    // The last text takes no arguments and is appended as it is, unlike the three lines before it.
    text += format;
    text += u"\n";
    // The answer comes back later through OnConfirmWantJoinPlayer on this list; nothing is sent
    // from here for the first asker.
    if (windows)
        windows->MessageBox(&text, kMsgBoxAnswerType, list, &KOrvanTeamSearchList_NEWVirClass::OnConfirmWantJoinPlayer, 4, 4,
                            1, 1, 0, 1, nullptr, 0, 0.0f, 0, 1, 1);
    return 0;
}

// 66/10: team information.
int TeamInfo(const uint8_t* p, size_t size) {
    auto* info = Dialog<KOrvanTeamInfo>(KOrvanTeamInfo::kKind);
    if (!info) return 0;
    size_t members = p[0];
    // The caller guarantees 100 bytes, so the subtraction below cannot wrap. With 4 members named
    // in 200 bytes, 260 would be needed and (200 - 100) / 40 = 2 are taken.
    if (size < kMembersAt + kMemberBytes * members) {
        // The members as far as whole ones arrived.
        const size_t whole = (size - kMembersAt) / kMemberBytes;
        CLogManager::Instance()->LogMessage(
            LOG_ERROR, kSearchLogCategory,
            u"GameClientBridge::ProcessSearchTeamCommand 66/10 names %d members, %d arrived in %d bytes\n",
            int32_t(members), int32_t(whole), int32_t(size));
        members = whole;
    }
    // The former contents go first, because AddTeamInfo is called once per member and would
    // otherwise add to the team shown before.
    info->OnCancel();
    info->ClearTeamInfo();
    for (size_t i = 0; i < members; ++i) {
        const uint8_t* m = p + kMembersAt + kMemberBytes * i;
        const uint32_t career = uint32_t(m[0] | (m[1] << 8));
        // The limit is the member's own 40 bytes, so an unterminated name ends after 17 characters
        // instead of running into the next record. The career takes two bytes here, against one in
        // a join request.
        info->AddTeamInfo(TextAt(m, kMemberBytes, kMemberNameAt, (kMemberBytes - kMemberNameAt) / 2), CareerName(career),
                          m[3], m[2]);
    }
    // The team's own text goes in after the members, through the call with a single argument.
    info->AddTeamInfo(TextAt(p, size, kTeamTextAt, (kMembersAt - kTeamTextAt) / 2));
    ShowDialog(kShowWithFocus, KOrvanTeamInfo::kKind);
    if (KWindowManager* windows = Windows()) windows->LockDialog(KOrvanTeamInfo::kKind, 0, 1, 0);
    return 0;
}
}  // namespace

// Returns -1 for an unknown command or a payload too short for it, and 0 when the command was
// handled or had nothing to act on, such as a missing window.
int GameClientBridge::ProcessSearchTeamCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    const uint8_t* p = message.Data();
    const size_t size = message.Size();
    // Must be asked before any fixed offset is read; it reports the short payload itself, so
    // callers only return -1.
    auto needs = [&](size_t bytes) {
        if (size >= bytes) return true;
        DropShortPayload(u"GameClientBridge::ProcessSearchTeamCommand", byCmdType, int32_t(size), int32_t(bytes));
        return false;
    };
    CStringInfoManager* strings = CStringInfoManager::Exists() ? CStringInfoManager::Instance() : nullptr;
    switch (byCmdType) {
    case 0:
        if (!needs(2)) return -1;
        return ListCommand(p);
    case 2: {
        const uint16_t kind = NewForm() ? KOrvanTeamSearchRequireDlg_NEW::kKind : KOrvanTeamSearchRequireDlg::kKind;
        if (auto* require = Dialog<KOrvanTeamSearchRequireDlg>(kind)) {
            // The button state is reset and redrawn before the record is set, so nothing of the
            // former requirement's button state carries over.
            require->m_nButtonState = 0;
            require->RefreshButtonState();
            const std::vector<uint8_t> record = ClampRequireNote(p, size);
            require->SetRequireData(record.data(), record.size());
        }
        ShowDialog(kShowWithFocus, kind);
        if (KWindowManager* windows = Windows()) windows->LockDialog(kind, 0, 1, 0);
        return 0;
    }
    case 4: {
        // The rows as far as whole ones arrived: the count the page names is
        // cut to them.
        std::vector<uint8_t> page(p, p + size);
        // A page under 4 bytes has no complete head, so it is passed on unchanged.
        if (size >= kPageRowsAt) {
            const size_t whole = (size - kPageRowsAt) / kPageRowBytes;
            // With 500 bytes, (500 - 4) / 160 gives 3 whole rows; a count of 5 is then cut to 3.
            // The cut value fits the byte, being smaller than the count it replaces.
            if (page[kPageCountAt] > whole) {
                CLogManager::Instance()->LogMessage(
                    LOG_ERROR, kSearchLogCategory,
                    u"GameClientBridge::ProcessSearchTeamCommand 66/4 names %d rows, %d arrived in %d bytes\n",
                    int32_t(page[kPageCountAt]), int32_t(whole), int32_t(size));
                page[kPageCountAt] = uint8_t(whole);
            }
            // Drops what lies behind the last counted row, so size and count agree: 3 rows leave
            // 484 bytes.
            page.resize(kPageRowsAt + kPageRowBytes * page[kPageCountAt]);
        }
        if (!NewForm()) {
            if (auto* list = Dialog<KOrvanTeamSearchListDlg>(KOrvanTeamSearchListDlg::kKind))
                list->AddPageData(page.data(), page.size());
        } else if (KOrvanTeamSearchList_NEWVirClass* list = NewList()) {
            list->AddPageData(page.data(), page.size());
        }
        return 0;
    }
    case 7:
        // The old form has no join question, so the command is accepted and ignored before its
        // size is even looked at.
        if (!NewForm()) return 0;
        if (!needs(kJoinLevelAt + 1)) return -1;
        return JoinRequest(p, size);
    case 9: {
        if (!needs(1)) return -1;
        const uint8_t code = p[0];
        if (!NewForm()) {
            // The old form knows only the codes 0-2, and they share the first three entries of the
            // table.
            if (code <= 2 && strings) strings->ShowGameMessage(kResultStrings[code]);
            return 0;
        }
        if (code == 10) {
            // Cancel: nothing at all while no team-search window is shown.
            if (!AnyNewWindowShown()) return 0;
            if (KOrvanTeamSearchList_NEWVirClass* list = NewList()) {
                // The waiting mark, the stored asker and the open question are cleared before the
                // windows close; a stored id left behind would make later askers get the busy
                // answer.
                ClearPending();
                if (list->GetWantJoinPlayerUID() != 0) {
                    list->SetWantJoinPlayerUID(0);
                    if (KWindowManager* windows = Windows()) windows->CloseMsgBox();
                }
            }
            CloseNewWindows();
            if (strings) strings->ShowGameMessage(kResultStrings[10]);
            return 0;
        }
        // Keeps the table index within its 21 entries.
        if (code > 20) return 0;
        if (strings) {
            // These two codes have 0 in the table and build their message from two texts joined by
            // a comma. Code 18 reuses the text of code 12 as its second part.
            if (code == 18 || code == 19) {
                KBasicString first, second, line;
                strings->GetStringInfoData(51004, first);
                strings->GetStringInfoData(code == 18 ? 51032 : 9058, second);
                line.sprintf(u"%s,%s", first, second);
                strings->ShowGameMessage(line.c_str());
            } else {
                strings->ShowGameMessage(kResultStrings[code]);
            }
        }
        // Only these codes end the wait for a join answer; with the others, such as 12, the mark
        // stays as it is.
        if (code <= 8 || code == 17 || code == 19) ClearPending();
        if (code == 5 || code == 6) CloseNewWindows();
        // Codes 12 and 18 leave the windows open and only bring the requirement window's buttons
        // up to date.
        if (code == 12 || code == 18)
            if (auto* require = Dialog<KOrvanTeamSearchRequireDlg>(KOrvanTeamSearchRequireDlg_NEW::kKind))
                require->RefreshButtonState();
        return 0;
    }
    case 10:
        if (!needs(kMembersAt)) return -1;
        return TeamInfo(p, size);
    default: return -1;
    }
    K_GUARD_END(u"GameClientBridge::ProcessSearchTeamCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_SearchTeam, GameClientBridge, ProcessSearchTeamCommand);
