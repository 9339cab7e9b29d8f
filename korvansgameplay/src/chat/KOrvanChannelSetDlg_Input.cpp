// The chat window's input line: Enter (engine commands, the "/!" short
// message, the "/" commands of the emotions, friends, black list and guild,
// sending by chat type), the display length, link codes turned into their
// texts, item links put into an edit line, and the clicks on the boards'
// links.
#include <algorithm>

#include "base/GamePlaySettings.h"
#include "base/HyperLinkData.h"
#include "base/PopupMenuData.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "character/KOrvanDressUpDlg.h"
#include "chat/BlacksManager.h"
#include "chat/ChatManager.h"
#include "chat/FriendsManager.h"
#include "chat/IgnoreWordManager.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "engine/KEngine.h"
#include "guild/GuildManager.h"
#include "input/InputManager.h"
#include "MessageWriter.h"
#include "base/KPlayerFace.h"
#include "pawn/MotionManager.h"
#include "pawn/KPlayerController.h"
#include "pawn/PlayerStateIds.h"
#include "ui/KEdit.h"
#include "chat/KOrvanChannelEdit.h"
#include "ui/KOrvanRichEditor.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KPopupMenu.h"
#include "ui/TipDialogKind.h"
#include "ui/KOrvanRichEditorInput.h"
#include "ui/KWindowManager.h"
#include "world/MapManager.h"

namespace channel_set_input {

constexpr uint8_t kShortMessageMainType = 60;
constexpr int32_t kShortMessageBytes = 42;
constexpr int32_t kShortMessageUnits = 16;  // the 17-unit field keeps its terminator
constexpr int32_t kShortMessageLimit = 16;  // display units
constexpr uint32_t kTooLongString = 4706;
constexpr uint32_t kClosedMapString = 4707;
constexpr uint32_t kTalkingString = 4708;

// Without the string manager the message is dropped silently, so a refusal may then go unseen.
void Show(uint32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

// Shift is bit 0x40 of the input state and Ctrl bit 0x20. Without an input manager neither counts
// as held, and link clicks take their plain path.
bool ShiftHeld() { return CInputManager::Exists() && (CInputManager::Instance()->m_byInputState & 0x40); }
bool CtrlHeld() { return CInputManager::Exists() && (CInputManager::Instance()->m_byInputState & 0x20); }

// The dress-up window (269), which a Ctrl click on an item link tries the
// item on in; null without it.
KOrvanDressUpDlg* DressUpWindow() {
    return KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanDressUpDlg>(KOrvanDressUpDlg::kKind)
                                    : nullptr;
}

}  // namespace channel_set_input
using namespace channel_set_input;

// ---- Enter -------------------------------------------------------------------------

void KOrvanChannelSetDlg::OnEditNotify(int32_t code, KWindowBase* sender) {
    // Acts only on code 1 from the window's own input line. A line starting with "!" is tried on
    // the engine, "/!" goes to SendShortMessage, other "/" lines to OfferChannelCommand, and what
    // nobody claims ends in SendInputLine. The paths differ in whether they clear the text and
    // release the focus.
    K_GUARD_BEGIN
    if (code != 1 || !m_pInputEdit || sender != m_pInputEdit) return;
    KBasicString line = m_pInputEdit->GetWindowText();
    // Trimming comes before the emptiness test and the look at the first character, so a line of
    // spaces counts as empty, and Enter on it just leaves the input line.
    line.TrimChar(u' ');
    if (line.IsEmpty()) {
        m_pInputEdit->ReleaseFocus();
        return;
    }
    const char16_t first = line.c_str()[0];
    if (first == u'!') {
        // A command the engine does not take goes out as chat, "!" and all.
        if (g_pKEngine && g_pKEngine->Command(line)) {
            // An engine command clears the text without releasing the focus, unlike the "/"
            // commands below.
            m_pInputEdit->SetWindowText(KBasicString(), 0);
            return;
        }
    } else if (first == u'/') {
        const std::u16string_view text = line.View();
        const size_t space = text.find(u' ');
        // The first space parts the command from its text: "/! hello there" gives "/!" and "hello
        // there". Without a space both strings hold the whole line, which is how SendShortMessage
        // can receive "/!" itself as its text.
        const KBasicString word(space == std::u16string_view::npos ? text : text.substr(0, space));
        const KBasicString rest(space == std::u16string_view::npos ? text : text.substr(space + 1));
        if (word == KBasicString(u"/!")) {
            if (SendShortMessage(rest)) {
                m_pInputEdit->SetWindowText(KBasicString(), 0);
                m_pInputEdit->ReleaseFocus();
            }
            // Leaves in both cases: after a false result the text stays in the edit, but it must
            // not go on to be sent as ordinary chat.
            return;
        }
        if (OfferChannelCommand(line)) {
            m_pInputEdit->SetWindowText(KBasicString(), 0);
            m_pInputEdit->ReleaseFocus();
            return;
        }
    }
    SendInputLine(line);
    K_GUARD_END(u"KOrvanChannelSetDlg::OnEditNotify")
}

bool KOrvanChannelSetDlg::OfferChannelCommand(const KBasicString& line) {
    // The order is the priority. The first taker that returns true ends the search, so a command
    // known to two managers goes to the earlier one, and the engine comes last. A manager that
    // does not exist is passed over. False means that nobody took the line, and OnEditNotify then
    // sends it as chat, slash included.
    K_GUARD_BEGIN
    if (CMotionManager::Exists() && CMotionManager::Instance()->ProcessChannelCmd(line)) return true;
    if (CFriendsManager::Exists() && CFriendsManager::Instance()->ProcessChannelCmd(line)) return true;
    if (CBlacksManager::Exists() && CBlacksManager::Instance()->ProcessChannelCmd(line)) return true;
    if (CGuildManager::Exists() && CGuildManager::Instance()->ProcessChannelCmd(line)) return true;
    return g_pKEngine && g_pKEngine->Command(line);
    K_GUARD_END(u"KOrvanChannelSetDlg::OfferChannelCommand")
}

// True means the line is finished, whether sent or refused with a message, and OnEditNotify then
// clears it. False comes only from an item link that could not be split off, and keeps the text
// for correction.
bool KOrvanChannelSetDlg::SendShortMessage(const KBasicString& restIn) {
    K_GUARD_BEGIN
    const KPlayerFace player = GameClientBridge::MainPlayer();
    if (player && player.GetPlayerController() && player.GetPlayerController()->GetCurrentStateID() == EPS_Talk) {
        Show(kTalkingString);
        return true;
    }
    // Instance types 1 and 12 refuse the short message. Without a player or map data the test is
    // passed over and sending goes on.
    if (player && player.GetNowMapData() &&
        (player.GetNowMapData()->m_eInstanceType == 1 || player.GetNowMapData()->m_eInstanceType == 12)) {
        Show(kClosedMapString);
        return true;
    }
    KBasicString rest = restIn;
    if (CChatManager::Exists()) {
        CChatManager* chat = CChatManager::Instance();
        KBasicString plain;
        SChatItemPack pack;
        // Has to run before ParseSpecialString, which turns link codes into their texts and so may
        // leave no code to split. A finished pack is parked in the chat manager, and a text
        // without a link simply goes on.
        const int split = chat->SeparateItemPackdata4String(rest, plain, pack);
        if (split == KItemLinkText::kLinkDone)
            chat->m_PendingItemPack = pack;
        else if (split != KItemLinkText::kNoLink)
            return false;  // the line keeps its text
    }
    // The width is measured after the codes have become visible texts, so a long code with a short
    // name counts only as its name.
    ParseSpecialString(rest);
    if (CalculateLength(rest) > kShortMessageLimit) {
        Show(kTooLongString);
        return true;
    }
    // Starts as a copy, so that the text still goes out when there is no ignore-word manager to
    // fill it.
    KBasicString masked = rest;
    if (CIgnoreWordManager::Exists()) CIgnoreWordManager::Instance()->ReplaceChatIgnoreWord(rest, masked);
    // "/!" typed alone leaves the command itself as the text: an empty one.
    if (masked == KBasicString(u"/!")) masked.Empty();
    // A second bound, in UTF-16 units rather than display units. Masking comes after the width
    // test, so whatever it returns is cut to 16 here to fit the field.
    const int32_t units = std::min<int32_t>(masked.Length(), kShortMessageUnits);
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, kShortMessageMainType, 0);
    // The body is the unit count, three zero bytes and a fixed run of 17 units, 38 bytes in all.
    // For "hello" the count is 5, followed by five letters and twelve zeros. As the count is at
    // most 16, the last unit is zero, and the text is not read past its end.
    message.WriteU8(uint8_t(units));
    message.WriteU8(0);
    message.WriteU8(0);
    message.WriteU8(0);
    for (int32_t i = 0; i < kShortMessageUnits + 1; ++i) message.WriteU16(i < units ? uint16_t(masked[i]) : 0);
    SendGameMessage(message, false);
    return true;
    K_GUARD_END(u"KOrvanChannelSetDlg::SendShortMessage")
}

// The variable sent carries the outcome to the last step: 0 or more clears the line, a negative
// value leaves it for another Enter. It starts at -1, so a case has to set it for the text to go.
void KOrvanChannelSetDlg::SendInputLine(const KBasicString& line) {
    K_GUARD_BEGIN
    CChatManager* chat = CChatManager::Exists() ? CChatManager::Instance() : nullptr;
    if (!chat || !m_pInputEdit) return;
    if (chat->CheckOverFrequency()) {
        m_pInputEdit->ReleaseFocus();  // the text stays for a later Enter
        return;
    }
    const uint8_t type = uint8_t(m_nNowChatType);
    int sent = -1;
    switch (m_nNowChatType) {
    // These types need no receiver and pass an empty string in its place; 0x50 and 0x80 have steps
    // of their own below.
    case 0x10: case 0x20: case 0x30: case 0x40: case 0x70: case 0x90: case 0xB0: case 0xC0: case 0xD0: case 0xE0:
        sent = chat->C2SProcessChat(line, type, KBasicString());
        break;
    case 0x50: {
        // The brackets come off a copy, so the stored whisper target keeps its form for the next
        // line.
        KBasicString target = m_strWhisperTarget;
        CChatManager::RemoveBrackets(target);
        sent = chat->C2SProcessChat(line, type, target);
        break;
    }
    case 0x80:
        // A missing guild manager counts as missing authority: the line is refused with the
        // message rather than sent.
        if (CGuildManager::Exists() && CGuildManager::Instance()->CheckAuthority(kGuildChatAuthority)) {
            sent = chat->C2SProcessChat(line, type, KBasicString());
        } else {
            Show(kGuildChatRefusedString);
            sent = 0;  // refused with its message: the line is done
        }
        break;
    default:
        // A type without a case of its own is not sent, yet 0 still clears the line.
        sent = 0;
        break;
    }
    // A line the chat manager refused keeps its text, so nothing typed is
    // lost; whether the line keeps the key focus is the edit's business.
    if (sent >= 0) m_pInputEdit->SetWindowText(KBasicString(), 0);
    K_GUARD_END(u"KOrvanChannelSetDlg::SendInputLine")
}

// ---- texts -------------------------------------------------------------------------

int32_t KOrvanChannelSetDlg::CalculateLength(const KBasicString& text) {
    // Uses the edit's own measure, so the short-message limit counts characters just as KEdit
    // does.
    K_GUARD_BEGIN
    return KEdit::CalculateLength(text);
    K_GUARD_END(u"KOrvanChannelSetDlg::CalculateLength")
}

void KOrvanChannelSetDlg::ParseSpecialString(KBasicString& text) {
    // Replaces link codes enclosed in a pair of backslashes by the text they stand for. It works
    // on a copy and writes back at the end; a single backslash without a partner ends the search
    // and stays in the text, as does a code that the chat manager cannot parse.
    K_GUARD_BEGIN
    if (!CChatManager::Exists()) return;
    CChatManager* chat = CChatManager::Instance();
    std::u16string out(text.View());
    size_t from = 0;
    while (true) {
        const size_t open = out.find(u'\\', from);
        if (open == std::u16string::npos) break;
        const size_t close = out.find(u'\\', open + 1);
        if (close == std::u16string::npos) break;
        SHyperLinkData link;
        // A view into the working string, good only until the replace below changes it. That is
        // why the parsing comes first and the link's text is copied out before the replacement.
        const std::u16string_view body(out.data() + open + 1, close - open - 1);
        if (chat->ParseSingleHyperLink(body, &link, KColor{255, 255, 255, 255}) == 1) {
            const std::u16string shown(link.m_strText.View());
            out.replace(open, close - open + 1, shown);
            // Goes on behind the inserted text, so a backslash inside a name is not taken for a
            // code. In "a\x\b" the code spans 1 to 3; if it stands for "Sword", the result is
            // "aSwordb" and the search resumes at 6.
            from = open + shown.size();
        } else {
            // The closing backslash of a failed pair may open the next code. In "\a\I5\" the pair
            // at 0 and 2 fails, and the search then tries "I5" between 2 and 5.
            from = close;
        }
    }
    text = KBasicString(out);
    K_GUARD_END(u"KOrvanChannelSetDlg::ParseSpecialString")
}

void KOrvanChannelSetDlg::SetInputWindowText(const KBasicString& text) {
    K_GUARD_BEGIN
    if (m_pInputEdit) m_pInputEdit->SetWindowText(text, text.Length());
    K_GUARD_END(u"KOrvanChannelSetDlg::SetInputWindowText")
}

void KOrvanChannelSetDlg::InsertWindowText() {
    // Puts the share message into the input line without sending it. If the line or the settings
    // are missing, the focus stays where it was.
    K_GUARD_BEGIN
    SGamePlaySettings* game = GamePlaySettings();
    if (!m_pInputEdit || !game) return;
    m_pInputEdit->InsertWindowText(game->m_strShareMessage);
    if (KWindowManager::Exists()) KWindowManager::Instance()->SetFocus(m_pInputEdit);
    K_GUARD_END(u"KOrvanChannelSetDlg::InsertWindowText")
}

int32_t KOrvanChannelSetDlg::InsertHyperLink(const SHyperLinkData& link) {
    // Writes an item link as text into whichever input has the focus. The result is 1 only when an
    // edit line took the code; the rich editor's input receives it too, but the result is 0, as it
    // is for a refusal.
    K_GUARD_BEGIN
    KWindowBase* focus = KWindowManager::GetFocus();
    if (!focus || !focus->m_pParent) return 0;
    KWindowBase* root = focus->GetRootParentDialog();
    auto* dialog = dynamic_cast<KDialogBase*>(root);
    const uint16_t kind = dialog ? dialog->GetDialogKind() : 0;
    // Links are taken only inside this window and dialogs of kind 1800 and 1801. A root that is
    // not a dialog has kind 0 here and is refused.
    if (kind != kKind && kind != 1800 && kind != 1801) return 0;
    // One item link a line: an edit line that holds one is refused before
    // the item is packed.
    const bool edit = focus->GetWindowKind() == eWindowKind_Edit;
    if (edit && static_cast<KEdit*>(focus)->GetWindowText().View().find(u"\\T") != std::u16string_view::npos) {
        ShowDebugLine(u"Debug: KOrvanChannelSetDlg::InsertHyperLink() Link>1");
        return 0;
    }
    // The code: marker, the 232 packed bytes as 116 units, the forger and
    // lowered-level fields by their switches, the closing backslash.
    std::u16string code = u"\\T";
    for (int32_t i = 0; i < SHyperLinkData::kPackedBytes; i += 2) {
        // Two bytes make one unit, the low byte first: 0x34 followed by 0x12 becomes 0x1234. A
        // reader of the code has to split the units the same way.
        const char16_t unit = char16_t(link.m_abyItemPack[size_t(i)] | (link.m_abyItemPack[size_t(i) + 1] << 8));
        // A zero unit would end a null-terminated string in the middle of the code, so such a pack
        // is refused whole and nothing is inserted.
        if (unit == 0) {
            ShowDebugLine(u"Debug: KOrvanChannelSetDlg::InsertHyperLink() Pack");
            return 0;
        }
        code += unit;
    }
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEFORGENAME) && !link.m_strForgeName.IsEmpty()) {
        code += u"F";
        // The name is cut to the length the split record allows and closed by "F;", which marks
        // its end before a level field may follow.
        code += std::u16string(link.m_strForgeName.View().substr(0, SItemLinkSplitRecord::kMaxForgeNameUnits));
        code += u"F;";
    }
    // Written as plain decimal digits, so level 5 adds "L5"; zero or less adds nothing. The digits
    // are ASCII, so widening them one by one is exact.
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEEQUIPLOWERLEV) && link.m_nLowerLevel > 0) {
        code += u"L";
        const std::string level = std::to_string(link.m_nLowerLevel);
        code += std::u16string(level.begin(), level.end());
    }
    // Without the two optional fields the finished code is 119 units long: 2 for the marker, 116
    // for the pack and 1 for this backslash.
    code += u"\\";
    if (edit) {
        static_cast<KEdit*>(focus)->InsertWindowText(KBasicString(code));
        return 1;
    }
    if (focus->GetWindowKind() == eWindowKind_RichEditorInput) {
        if (auto* rich = dynamic_cast<KOrvanRichEditorInput*>(focus)) rich->InsertHyperLink(KBasicString(code));
        return 0;
    }
    return 0;
    K_GUARD_END(u"KOrvanChannelSetDlg::InsertHyperLink")
}

// ---- link clicks -------------------------------------------------------------------

int KOrvanChannelSetDlg::OnLinkCommand(uint32_t command, intptr_t param) {
    // Handles clicks on links in the viewers. The parameter is a borrowed pointer to the link,
    // used only during the call. Events other than a left or right click go to the base class; the
    // clicks end here with 1, even when nothing is done for them.
    K_GUARD_BEGIN
    const uint32_t event = command & 0xFFFF;
    const uint32_t sub = command >> 16;
    const auto* link = reinterpret_cast<const SHyperLinkData*>(param);
    if (event != KOrvanRichEditor::kEventLClick && event != KOrvanRichEditor::kEventRClick)
        return KDialogBase::OnCommand(command, param);
    if (sub != 10 && sub != 11 && sub != 12 && sub != 27) return 1;
    // Checked once for all kinds, before the cases below read from the link. The messages differ
    // only to tell the debug output which kind arrived empty.
    if (!link) {
        if (sub == 10) ShowDebugLine(u"Debug：KOrvanChannelSetDlg::OnCommand() eSubCmd_HyperLink_Item NULL");
        if (sub == 11) ShowDebugLine(u"Debug：KOrvanChannelSetDlg::OnCommand() eSubCmd_HyperLink_Name NULL");
        if (sub == 27) ShowDebugLine(u"Debug：KOrvanChannelSetDlg::OnCommand() eSubCmd_HyperLink_ItemPack NULL");
        return 1;
    }
    const bool shift = ShiftHeld();
    KWindowBase* focus = KWindowManager::GetFocus();
    const KPoint at = GetWindowPos();
    // The tip starts 10 to the right of the window's corner and 10 above it, wherever in the text
    // the click fell.
    const KPoint tipAt{at.x + 10, at.y - 10};
    if (event == KOrvanRichEditor::kEventRClick) {
        // A right click does something for name links alone. The name is stored before the menu is
        // shown, and the menu is emptied first so that entries from the previous name do not pile
        // up.
        if (sub != 11) return 1;
        SetClickedName(link->m_strText);
        if (m_pNamePopupMenu) m_pNamePopupMenu->Clear();
        CChatManager::ShowNameLinkMenu(this, m_pNamePopupMenu, link->m_strText);
        return 1;
    }
    switch (sub) {
    case 10:
        if (shift) {
            if (focus && focus->GetWindowKind() == eWindowKind_Edit) {
                // Rebuilds the short item code as text: value 1200 with count 3 gives "\I1200C3\",
                // and a count of 0 leaves the "C" part out. Only an edit line takes it; with any
                // other focus the click has no effect.
                std::string code = "\\I" + std::to_string(link->m_nValue);
                if (link->m_wCount != 0) code += "C" + std::to_string(link->m_wCount);
                code += "\\";
                static_cast<KEdit*>(focus)->InsertWindowText(KBasicString(std::u16string(code.begin(), code.end())));
            }
        } else {
            // The tip data is a member used again for each click, so it is emptied before the next
            // item is written into it.
            m_ItemTip.ClearTipData();
            // Built outside a tip query: the chat window names itself as the
            // tip's owner, as the tip manager does for a query.
            NoteTipDialogKind(this);
            if (CTipManager::Exists()) CTipManager::Instance()->m_bItemLink = 1;  // an item of nobody's bags
            if (m_ItemTip.GenerateItemTipData(uint32_t(link->m_nValue)) == 0 && KWindowManager::Exists())
                KWindowManager::Instance()->ShowTip(tipAt, &m_ItemTip, 0, 0, 0, 0);
            // With Ctrl the item is tried on as well (an item by id carries
            // no merge id).
            if (CtrlHeld())
                if (KOrvanDressUpDlg* dressUp = DressUpWindow()) dressUp->DressUp(uint32_t(link->m_nValue), this, 0, nullptr);
        }
        return 1;
    case 11: {
        KBasicString name = link->m_strText;
        // The first and last characters are the name's brackets: "[Abc]" has length 5 and yields
        // the 3 characters from position 1, "Abc". With 2 or fewer there is no name between them.
        if (name.Length() <= 2) return 1;
        name = name.Mid(1, name.Length() - 2);
        // With Shift the bare name goes into the focused input: inserted in an edit line, or
        // handed to the rich editor's input as typed characters. Neither the chat type nor the
        // whisper target changes.
        if (shift) {
            if (focus && focus->GetWindowKind() == eWindowKind_Edit)
                static_cast<KEdit*>(focus)->InsertWindowText(name);
            else if (focus && focus->GetWindowKind() == eWindowKind_RichEditorInput)
                focus->OnChar(name.c_str());
            return 1;
        }
        // Prepares a whisper: SendInputLine reads the stored target when the type is 0x50, so both
        // have to be set before the user types and presses Enter.
        SetWhisperTarget(name);
        SetNowChatType(0x50);
        SetFocusMessageInputBar();
        return 1;
    }
    case 12:
        // Only switches the chat type and moves the focus; the link's content is not used.
        SetNowChatType(0x20);
        SetFocusMessageInputBar();
        return 1;
    case 27:
        // The whole link is written into the focused input by InsertHyperLink, and only its result
        // 1, an edit line that took the code, is reported to the debug output.
        if (shift) {
            if (InsertHyperLink(*link))
                ShowDebugLine(u"Debug: KOrvanChannelSetDlg::OnCommand() eSubCmd_HyperLink_ItemPack InsertHyperLink OK");
        } else {
            // The linked item itself, unpacked from its chat form: its
            // maker's name and lowered level go with it into the tip, and it
            // is what the dress-up window tries on.
            if (CtrlHeld()) {
                if (KOrvanDressUpDlg* dressUp = DressUpWindow())
                    dressUp->DressUp(link->m_dwItemId, this, KOrvanTipReferenceData::LinkedItemMergeID(*link), nullptr);
                // Ctrl tries the item on and shows no tip, in contrast to the item links of kind
                // 10, where the tip appears as well. The click is used up even without a dress-up
                // window.
                return 1;
            }
            m_ItemTip.ClearTipData();
            NoteTipDialogKind(this);
            if (CTipManager::Exists()) CTipManager::Instance()->m_bItemLink = 1;
            // As for kind 10, 0 is the generator's success: any other result leaves the tip
            // unshown, and the extra debug line is added only to a tip that will appear.
            if (m_ItemTip.GenerateLinkedItemTipData(*link) == 0 && KWindowManager::Exists()) {
                if (IsDebugOutputOn())
                    m_ItemTip.AddNewLineTipString(KBasicString(u"(ItemPack In ChannelSet)"), KColor(255, 130, 130, 140), 0, 0);
                KWindowManager::Instance()->ShowTip(tipAt, &m_ItemTip, 0, 0, 0, 0);
            }
        }
        return 1;
    default:
        return 1;
    }
    K_GUARD_END(u"KOrvanChannelSetDlg::OnLinkCommand")
}
