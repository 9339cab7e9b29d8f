// KOrvanGuildNPCFuncDlg: the guild NPC window.
#include "guild/KOrvanGuildNPCFuncDlg.h"

#include "base/GuildPlayerHooks.h"
#include "base/NpcMenuHooks.h"
#include "base/PopupCallbackData.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameMessage.h"
#include "guild/PlayerGuildState.h"
#include "ui/SocialWindowSupport.h"
#include "core/KException.h"
#include "guild/GuildManager.h"
#include "base/KPlayerFace.h"
#include "ui/KOrvanPopupInputDlg.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KRichEditor.h"
#include "ui/KTextButton.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanGuildNPCFuncDlg, KDialogBase, 0)

using namespace social_wire;

void KOrvanGuildNPCFuncDlg::class_PropertiesSetup() {}

namespace {

// The box number is passed on as the purpose of the message box and tells a dismissal from a
// leaving, since both use the same callback.
constexpr uint16_t kDismissBox = 10;
constexpr uint16_t kLeaveBox = 11;

struct SFuncCaption {
    int32_t command;
    uint32_t stringId;
};
// Links each command to its caption string. SetFuncByRank looks commands up here, so one without
// an entry gets no button, and no error is reported.
constexpr SFuncCaption kCaptions[] = {
    {KOrvanGuildNPCFuncDlg::eFunc_AssignNewLeader, 16700}, {KOrvanGuildNPCFuncDlg::eFunc_DismissGuild, 16701},
    {KOrvanGuildNPCFuncDlg::eFunc_LeaveGuild, 16702},      {KOrvanGuildNPCFuncDlg::eFunc_GuildLevelUp, 16703},
    {KOrvanGuildNPCFuncDlg::eFunc_GuildList, 16718},       {KOrvanGuildNPCFuncDlg::eFunc_TerritoryLevelUp, 18419},
};

// The 16-byte level-up request: 26/62 with its extended command.
void SendLevelUp(uint8_t command) {
    CMessageWriter m;
    WriteProtoHeader(m, 2, 26, 62);
    m.WriteU8(command);
    // The command byte and these eleven zeros make 12 bytes after the header. The command is the
    // one thing that differs between the two level-up requests.
    for (int i = 0; i < 11; ++i) m.WriteU8(0);
    SendGameMessage(m, false);
}

// The confirmation of a dismissal or a leaving, one at a time.
void AskGuildBox(uint32_t stringId, uint16_t purpose) {
    const KPlayerFace main = KPlayerFace::MainPlayer();
    // With no main player, or with a message box already engaged, the question is dropped silently
    // and the player has to click again later.
    if (!main || main.IsMessageBoxEngaged()) return;
    main.SetMessageBoxPending(1);
    // Missing guild info does not stop the question; the box then opens with an empty guild name.
    const CGuildInfo* info = CGuildManager::Exists() ? CGuildManager::Instance()->m_pGuildInfo.get() : nullptr;
    const KBasicString name = info ? info->m_strGuildName : KBasicString();
    KOrvansWindowManager::MessageBox(stringId, name, nullptr, 0, 24, main.Get(), &KPlayerFace::MessageDlgCallBack, 4, 4, 1,
                                     0, purpose, 0, nullptr, 0, 0.0f, 0, 1, 1);
}

}  // namespace

KOrvanGuildNPCFuncDlg* KOrvanGuildNPCFuncDlg::Find() {
    return KWindowManager::Find<KOrvanGuildNPCFuncDlg>(kKind);
}

void KOrvanGuildNPCFuncDlg::Destroy() {
    K_GUARD_BEGIN
    ClearData();
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanGuildNPCFuncDlg::Destroy")
}

void KOrvanGuildNPCFuncDlg::InitWindow() {
    K_GUARD_BEGIN
    const int32_t count = m_vecChild.Count();
    auto child = [&](int32_t i) -> KWindowBase* { return i < count ? m_vecChild[i] : nullptr; };
    m_pFirstChild = child(0);
    m_pSecondChild = child(1);
    m_pDescription = As<KRichEditorBase>(child(2));
    // The buttons follow the three fixed children, so button 0 is child 3. A missing one stays
    // null and RefreshTxtBtnState passes over it.
    for (int32_t i = 0; i < kButtons; ++i) m_apButtons[i] = As<KTextButton>(child(3 + i));
    if (count < 3 + kButtons)
        Log(LOG_WARNING, u"KOrvanGuildNPCFuncDlg::InitWindow() the layout gives %d of %d children\n", count,
            3 + kButtons);
    K_GUARD_END(u"KOrvanGuildNPCFuncDlg::InitWindow")
}

void KOrvanGuildNPCFuncDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanGuildNPCFuncDlg::RenderWindow")
}

// Each showing rebuilds the offer: the NPC's name goes into the caption, then the functions are
// chosen by rank and put on the buttons. Hiding ends after the base call.
int KOrvanGuildNPCFuncDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (!shown) return result;
    if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
    // Without an NPC menu the name step is skipped, and the functions are still offered.
    if (SNpcMenuHooks::HasNpcMenu()) {
        KBasicString name;
        if (!SNpcMenuHooks::TalkNpcName(name)) {
            // The talk ended under the window (the NPC went): nothing to
            // offer for, so the window closes and ends the function.
            Log(LOG_ERROR, u"找不到 Talk NPC\n");
            OnCancel();
            return result;
        }
        SetStaticText(name, 0);
    }
    // 6 stands for an unknown rank when there is no guild manager. It is not 0, so it can never
    // bring up the leader's functions.
    SetFuncByRank(CGuildManager::Exists() ? CGuildManager::Instance()->GetMainPlayerRank() : 6);
    RefreshTxtBtnState();
    return result;
    K_GUARD_END(u"KOrvanGuildNPCFuncDlg::OnShowWindow")
}

void KOrvanGuildNPCFuncDlg::ClearData() { K_GUARD_BEGIN m_vecFunc.clear();  K_GUARD_END(u"KOrvanGuildNPCFuncDlg::ClearData") }

// Rebuilds the list of offered functions. A player outside a guild gets the guild list, a member
// other than the leader gets leaving, and the leader (rank 0) gets the new leader, the dismissal
// and, under conditions, the two level-ups. The order of the offers is the order of the buttons.
void KOrvanGuildNPCFuncDlg::SetFuncByRank(int32_t rank) {
    K_GUARD_BEGIN
    ClearData();
    // With the guild switch at 0 the list stays empty, and RefreshTxtBtnState then leaves all
    // buttons hidden.
    if (CSysFunctionManager::SwitchValue(FO_ENABLEGUILD) == 0) return;
    auto offer = [this](int32_t command) {
        for (const SFuncCaption& c : kCaptions)
            if (c.command == command) m_vecFunc.push_back({command, StringText(c.stringId)});
    };
    const KPlayerFace main = KPlayerFace::MainPlayer();
    // Membership is read from the player's own state before the rank is looked at, so a rank
    // passed in for a player outside a guild has no effect.
    if (!main || !main.GuildState()->m_bInGuild) {
        offer(eFunc_GuildList);
        return;
    }
    if (rank != 0) {
        offer(eFunc_LeaveGuild);
        return;
    }
    offer(eFunc_AssignNewLeader);
    offer(eFunc_DismissGuild);
    const CGuildManager* guild = CGuildManager::Exists() ? CGuildManager::Instance() : nullptr;
    const CGuildInfo* info = guild ? guild->m_pGuildInfo.get() : nullptr;
    // Missing guild info is treated like status 0, so the level-up is offered in that case as
    // well.
    if (!info || info->m_byStatus == 0) offer(eFunc_GuildLevelUp);
    // Both values must reach 4: a guild of level 4 while FO_MAXGUILDLEV is 3 does not get the
    // territory level-up.
    if (guild && guild->GetGuildLev() >= 4 && CSysFunctionManager::SwitchValue(FO_MAXGUILDLEV) >= 4) offer(eFunc_TerritoryLevelUp);
    K_GUARD_END(u"KOrvanGuildNPCFuncDlg::SetFuncByRank")
}

std::vector<int32_t> KOrvanGuildNPCFuncDlg::Offered() const {
    K_GUARD_BEGIN
    std::vector<int32_t> out;
    for (const SFuncEntry& entry : m_vecFunc) out.push_back(entry.nCommand);
    return out;
    K_GUARD_END(u"KOrvanGuildNPCFuncDlg::Offered")
}

// Puts the entries of m_vecFunc on the buttons, so SetFuncByRank has to run first. All buttons are
// hidden beforehand; otherwise a player who drops from four functions to one would still see three
// old buttons.
void KOrvanGuildNPCFuncDlg::RefreshTxtBtnState() {
    K_GUARD_BEGIN
    for (KTextButton* button : m_apButtons)
        if (button) button->ShowWindow(eShow_Hide, 0);
    // Entries beyond the last button are not shown, although Offered still lists them.
    for (size_t i = 0; i < m_vecFunc.size() && i < size_t(kButtons); ++i) {
        KTextButton* button = m_apButtons[i];
        if (!button) continue;
        button->ShowWindow(eShow_Show, 0);
        SStaticText caption;
        caption.m_strText = m_vecFunc[i].strCaption;
        caption.m_strOriginal = caption.m_strText;
        button->SetTxt(caption, 6, 6);
        // OnCommand switches on the command, not on the button's position, so the command has to
        // travel with the button.
        button->m_nParam = m_vecFunc[i].nCommand;
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanGuildNPCFuncDlg::RefreshTxtBtnState")
}

void KOrvanGuildNPCFuncDlg::SetNPCDescription(KPawnBase* npc) {
    K_GUARD_BEGIN
    KBasicString text;
    // When no description can be had, the method returns before clearing, and the text already
    // shown stays.
    if (!m_pDescription || !SNpcMenuHooks::NpcDescription(npc, text)) return;
    m_pDescription->ClearData(1);
    m_pDescription->AddParagraph(text, KColor{255, 255, 255, 255}, 0, 0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanGuildNPCFuncDlg::SetNPCDescription")
}

// Runs the function behind a clicked button. Anything but a left click, judged by the low 16 bits,
// returns 0. An unknown command is logged and still returns 1, as a handled click does.
int KOrvanGuildNPCFuncDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if ((command & 0xFFFF) != eCmd_LClick) return 0;
    switch (int32_t(param)) {
    case eFunc_AssignNewLeader: AssignNewLeader(); break;
    case eFunc_DismissGuild: DismissGuild(); break;
    case eFunc_LeaveGuild: LeaveGuild(); break;
    case eFunc_GuildLevelUp: GuildLevelUp(); break;
    case eFunc_GuildList: GuildListReq(); break;
    case eFunc_TerritoryLevelUp: GuildTerriorLevUp(); break;
    default:
        Log(LOG_ERROR, u"KOrvanGuildNPCFuncDlg::OnCommand() ERROR!! dParam=%d Out of range %d\n", int32_t(param), 7);
        break;
    }
    return 1;
    K_GUARD_END(u"KOrvanGuildNPCFuncDlg::OnCommand")
}

void KOrvanGuildNPCFuncDlg::AssignNewLeader() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return;
    KWindowManager* windows = KWindowManager::Instance();
    // The input dialog is found by its kind and not created here, so values from an earlier use
    // may still be in it. Callback, prompt, default text and length limit are therefore all set
    // before LockDialog brings it up.
    auto* input = windows->FindDialog<KOrvanPopupInputDlg>(KOrvanPopupInputDlg::kKind);
    if (!input) return;
    input->m_pCallbackOwner = this;
    input->m_pfnCallback = &KOrvanGuildNPCFuncDlg::AssignNewLeaderCallBack;
    input->SetPromptString(StringText(3048));
    input->SetDefaultString(KBasicString());
    input->SetMaxChar(kNameLimit, 0);
    windows->LockDialog(KOrvanPopupInputDlg::kKind, 0, 1, 0);
    K_GUARD_END(u"KOrvanGuildNPCFuncDlg::AssignNewLeader")
}

// Receives the name typed into the input dialog. It does not use the owner pointer, because the
// request goes through the guild manager. A text that PopupText rejects ends the call silently,
// while a confirmed empty name gets box 4513.
void KOrvanGuildNPCFuncDlg::AssignNewLeaderCallBack(void*, const void* data, int32_t size) {
    K_GUARD_BEGIN
    KBasicString name;
    if (!PopupText(data, size, name)) return;
    if (name.IsEmpty()) {
        SGuildPlayerHooks::OkBox(4513);
        return;
    }
    // At most the 16 characters a name has; the sender cuts as well.
    if (name.Length() > kNameLimit) name = KBasicString(name.c_str(), kNameLimit);
    if (CGuildManager::Exists()) CGuildManager::Instance()->C2SAssignNewLeader(name);
    K_GUARD_END(u"KOrvanGuildNPCFuncDlg::AssignNewLeaderCallBack")
}

// Sends no request itself: it opens the question, and the answer goes to the main player's message
// box callback.
void KOrvanGuildNPCFuncDlg::DismissGuild() { K_GUARD_BEGIN AskGuildBox(3004, kDismissBox);  K_GUARD_END(u"KOrvanGuildNPCFuncDlg::DismissGuild") }

void KOrvanGuildNPCFuncDlg::LeaveGuild() { K_GUARD_BEGIN AskGuildBox(3006, kLeaveBox);  K_GUARD_END(u"KOrvanGuildNPCFuncDlg::LeaveGuild") }

// Sent at once, without a question box, unlike a dismissal or a leaving.
void KOrvanGuildNPCFuncDlg::GuildLevelUp() { K_GUARD_BEGIN SendLevelUp(72);  K_GUARD_END(u"KOrvanGuildNPCFuncDlg::GuildLevelUp") }

void KOrvanGuildNPCFuncDlg::GuildListReq() {
    K_GUARD_BEGIN
    if (CGuildManager::Exists()) CGuildManager::Instance()->C2SGuildListReq(0);
    K_GUARD_END(u"KOrvanGuildNPCFuncDlg::GuildListReq")
}

void KOrvanGuildNPCFuncDlg::GuildTerriorLevUp() { K_GUARD_BEGIN SendLevelUp(86);  K_GUARD_END(u"KOrvanGuildNPCFuncDlg::GuildTerriorLevUp") }

// Hides the window and also ends the NPC function, so that the function does not stay active
// without its window. OnShowWindow takes this path too when the NPC is gone.
void KOrvanGuildNPCFuncDlg::OnCancel() {
    K_GUARD_BEGIN
    ShowWindow(eShow_Hide, 0);
    SNpcMenuHooks::EndNpcFunction(kGuildFunction);
    K_GUARD_END(u"KOrvanGuildNPCFuncDlg::OnCancel")
}
