// KOrvanGuildMemberStateDlg: the guild member window.
#include "guild/KOrvanGuildMemberStateDlg.h"

#include "base/MapRecords.h"
#include "base/OrvansDialogKinds_Guild.h"
#include "base/StringInfoManager.h"
#include "character/CareerManager.h"
#include "base/SocialChatHooks.h"
#include "base/SocialWindowHooks.h"
#include "ui/SocialWindowSupport.h"
#include "core/KException.h"
#include "base/KPlayerFace.h"
#include "render/KRenderInterface.h"
#include "ui/KComboBox.h"
#include "ui/KOrvanPopupEdit.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"
#include "world/MapManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanGuildMemberStateDlg, KDialogBase, 0)

const uint16_t KOrvanGuildMemberStateDlg::kKind = eDialog_GuildMemberStateDlg;

using namespace social_wire;

void KOrvanGuildMemberStateDlg::class_PropertiesSetup() {}

namespace {

KBasicString StateBracket(const KBasicString& inner) {
    KBasicString text(u"[");
    text += inner;
    text += u"]";
    return text;
}

// Ranks run from 0 to 5. Any other value, or a missing guild manager, gives an empty text instead
// of a lookup.
KBasicString StateRankName(int32_t rank) {
    KBasicString text;
    if (CGuildManager::Exists() && rank >= 0 && rank <= 5) CGuildManager::Instance()->GetStrGuildRank(text, rank);
    return text;
}

// Level 12 becomes string 16066 followed by "12", all within one pair of brackets.
KBasicString StateLevelText(uint8_t level) {
    KBasicString inner = StringText(16066);
    inner += Decimal(level);
    return StateBracket(inner);
}

// Without a career manager the result is "[]", not an empty text.
KBasicString StateCareerText(uint8_t career) {
    return StateBracket(CCareerManager::Exists() ? CCareerManager::Instance()->GetCareerName(career) : KBasicString());
}

KBasicString StateClamped(const KBasicString& text) {
    return text.Length() > KOrvanGuildMemberStateDlg::kTextLimit
               ? KBasicString(text.c_str(), KOrvanGuildMemberStateDlg::kTextLimit)
               : text;
}

// A confirmed pop-up text free of forbidden words (refused with 5026).
bool StateCleanText(const void* data, int32_t size, KBasicString& text) {
    if (!PopupText(data, size, text)) return false;
    // Cut before the word check, so the text that is checked is the same one the caller gets.
    text = StateClamped(text);
    // An empty text is a valid answer: it lets the user delete a comment or an advice.
    if (text.IsEmpty()) return true;
    if (SSocialChatHooks::HasForbiddenChatWord(text)) {
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(5026);
        return false;
    }
    return true;
}

}  // namespace

// Collects the non-empty texts of the shown member. Level and career are separate entries here
// although RenderCachedContent draws them as one line.
void KOrvanGuildMemberStateDlg::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    for (const KBasicString* text : {&m_strName, &m_strLevel, &m_strCareer, &m_strRank, &m_strMap})
        if (!text->IsEmpty()) out.PushBack(*text);
    K_GUARD_END(u"KOrvanGuildMemberStateDlg::GetDrawnTexts")
}

void KOrvanGuildMemberStateDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t count = m_vecChild.Count();
    auto child = [&](int32_t i) -> KWindowBase* { return i < count ? m_vecChild[i] : nullptr; };
    m_pFirstChild = child(0);
    m_pOkBtn = child(1);
    m_pCancelBtn = child(2);
    m_pCommentEdit = As<KOrvanPopupEdit>(child(3));
    m_pAdviceEdit = As<KOrvanPopupEdit>(child(4));
    m_pRankBox = As<KComboBox>(child(5));
    // The callbacks are static; the window passes itself as the owner, and they cast that pointer
    // back to reach it.
    if (m_pCommentEdit) m_pCommentEdit->SetPopupCallBack(this, &KOrvanGuildMemberStateDlg::UpdateEditMemberComment);
    if (m_pAdviceEdit) m_pAdviceEdit->SetPopupCallBack(this, &KOrvanGuildMemberStateDlg::UpdateEditAdviseMsg);
    for (KOrvanPopupEdit* edit : {m_pCommentEdit, m_pAdviceEdit})
        if (edit) edit->SetMaxValue(kTextLimit);
    if (count < 6) Log(LOG_WARNING, u"KOrvanGuildMemberStateDlg::InitWindow() the layout gives %d of 6 children\n", count);
    K_GUARD_END(u"KOrvanGuildMemberStateDlg::InitWindow")
}

// Fills the window from one member record and sets which fields the viewer may edit. Without a
// guild manager or guild info it returns at once and the previous member stays shown.
void KOrvanGuildMemberStateDlg::UpdateMemberData(const SGuildMemberInfo& member) {
    K_GUARD_BEGIN
    if (!CGuildManager::Exists() || !CGuildManager::Instance()->m_pGuildInfo) return;
    CGuildManager* guild = CGuildManager::Instance();
    m_Member = member;
    // OnOK uses this id to find the member's record again and to address its requests.
    m_qwMemberId = member.m_qwMemberId;
    m_strName = member.m_strName;
    m_strLevel = StateLevelText(member.m_byLevel);
    m_strCareer = StateCareerText(member.m_byCareer);
    const KPlayerFace main = KPlayerFace::MainPlayer();
    // The advice belongs to the member: its edit is unlocked when the main player looks at their
    // own record and locked for anyone else's.
    const bool own = main && main.GetObjectID() == member.m_qwMemberId;
    if (m_pAdviceEdit) {
        m_pAdviceEdit->SetWindowText(member.m_strAdvice, member.m_strAdvice.Length());
        m_pAdviceEdit->SetLockInput(own ? 0 : 1);
    }
    // Must run before the SetNowString call below, because it empties and refills the rank box. It
    // also sets m_nShownRank, the rank that OnOK may send.
    UpdateComboRank(member.m_nRank, guild->GetMainPlayerRank());
    m_strRank = StateRankName(member.m_nRank);
    // A rank out of range left the box empty: no entry to name.
    if (m_pRankBox && m_pRankBox->GetCount() > 0) m_pRankBox->SetNowString(m_strRank);
    // An unknown map shows no map, never the previous member's.
    SMapData* map = nullptr;
    // A return of 0 from the lookup counts as success, and the pointer is tested as well before
    // the name is read.
    if (CMapManager::Exists() && CMapManager::Instance()->GetMapDataByIDNum(member.m_dwMapID, map) == 0 && map)
        m_strMap = StateBracket(map->m_strMapName);
    else
        m_strMap.Empty();
    if (m_pCommentEdit) {
        m_pCommentEdit->SetWindowText(member.m_strComment, member.m_strComment.Length());
        // Editing the comment needs authority 2. The comment on a rank 0 member is further limited
        // to a viewer who is rank 0 too.
        const bool may = guild->CheckAuthority(2) && (member.m_nRank != 0 || guild->GetMainPlayerRank() == 0);
        m_pCommentEdit->SetLockInput(may ? 0 : 1);
    }
    // Name, level, rank and map are part of the cached picture, so without this the window could
    // go on showing the previous member.
    m_bCacheValid = 0;
    OnDirtyNotify();
    // Cleared last, so that a change reported while the controls were being filled does not count
    // as an edit by the user.
    m_bRankChanged = m_bAdviceChanged = m_bCommentChanged = 0;
    K_GUARD_END(u"KOrvanGuildMemberStateDlg::UpdateMemberData")
}

// Fills the box with the ranks the viewer may assign, which are those below the viewer's own; a
// lower number is a higher rank. The first entry therefore stands for topRank + 1, and OnCommand
// relies on that when it turns an index back into a rank.
void KOrvanGuildMemberStateDlg::UpdateComboRank(int32_t memberRank, int32_t topRank) {
    K_GUARD_BEGIN
    if (m_pRankBox) m_pRankBox->ClearAllString();
    // The box has already been emptied here, so a bad rank leaves it without entries, and
    // m_nShownRank keeps its earlier value.
    if (topRank < 0 || topRank >= 6) {
        Log(LOG_ERROR, u"KOrvanGuildMemberStateDlg::UpdateComboRank() eTopRank (=%d) OUT OF RANGE\n", topRank);
        return;
    }
    if (memberRank < 0 || memberRank >= 6) {
        Log(LOG_ERROR, u"KOrvanGuildMemberStateDlg::UpdateComboRank() eNowRank (=%d) OUT OF RANGE\n", memberRank);
        return;
    }
    m_nShownRank = memberRank;
    if (!m_pRankBox) return;
    const bool may = CGuildManager::Exists() && CGuildManager::Instance()->CheckAuthority(4);
    // A viewer without authority 4, or one who does not outrank the member, gets a single entry
    // with the member's present rank, so there is nothing else to pick.
    if (!may || memberRank <= topRank) {
        m_pRankBox->AddString(StateRankName(memberRank));
        m_pRankBox->SetCurSel(0, 1);
        if (may) OnDirtyNotify();
        return;
    }
    // For a viewer of rank 1 the entries are ranks 2, 3, 4 and 5. A member of rank 3 then selects
    // index 3 - 1 - 1 = 1, the second entry.
    for (int32_t rank = topRank + 1; rank <= 5; ++rank) m_pRankBox->AddString(StateRankName(rank));
    m_pRankBox->SetCurSel(memberRank - topRank - 1, 1);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanGuildMemberStateDlg::UpdateComboRank")
}

int KOrvanGuildMemberStateDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if (command != 0x10005u) return KDialogBase::OnCommand(command, param);
    // The low 16 bits of the parameter hold the chosen entry, so the index cannot be negative and
    // the upper bound is the one left to test.
    const int32_t index = int32_t(uint32_t(param) & 0xFFFFu);
    if (!m_pRankBox || index >= m_pRankBox->GetCount()) {
        Log(LOG_ERROR, u"KOrvanGuildMemberStateDlg::OnCommand() eCmd_SelChange wSubID (=%d) OUT OF RANGE\n", index);
        return 0;
    }
    CGuildManager* guild = CGuildManager::Exists() ? CGuildManager::Instance() : nullptr;
    // Without a guild manager the rank becomes 6, one past the lowest, which fails the top < 6
    // test below.
    const int32_t top = guild ? guild->GetMainPlayerRank() : 6;
    // These conditions mirror UpdateComboRank: the index is mapped when the box holds the full
    // list of lower ranks, while the single-entry box leaves the rank unchanged. For a viewer of
    // rank 1, index 1 gives 1 + 1 + 1 = 3. The result is again greater than top, so later picks
    // pass the same test.
    if (guild && guild->m_pGuildInfo && top < 6 && m_nShownRank > top && (guild->m_pGuildInfo->GetRankRight(top) & 4))
        m_nShownRank = index + 1 + top;
    m_strRank = StateRankName(m_nShownRank);
    m_bCacheValid = 0;
    OnDirtyNotify();
    // Set even when the same rank was picked again; OnOK compares the ranks before it sends
    // anything.
    m_bRankChanged = 1;
    return 1;
    K_GUARD_END(u"KOrvanGuildMemberStateDlg::OnCommand")
}

// Puts a confirmed comment into the edit and marks it as changed; the request itself waits for
// OnOK. A cancelled or refused text returns early, leaving the edit and the flag as they were.
void KOrvanGuildMemberStateDlg::UpdateEditMemberComment(void* owner, const void* data, int32_t size) {
    K_GUARD_BEGIN
    auto* self = static_cast<KOrvanGuildMemberStateDlg*>(owner);
    KBasicString text;
    if (!self || !StateCleanText(data, size, text)) return;
    if (self->m_pCommentEdit) self->m_pCommentEdit->SetWindowText(text, text.Length());
    self->OnDirtyNotify();
    self->m_bCommentChanged = 1;
    K_GUARD_END(u"KOrvanGuildMemberStateDlg::UpdateEditMemberComment")
}

// The same path for the advice, with its own edit and flag, so OnOK can send either text without
// the other.
void KOrvanGuildMemberStateDlg::UpdateEditAdviseMsg(void* owner, const void* data, int32_t size) {
    K_GUARD_BEGIN
    auto* self = static_cast<KOrvanGuildMemberStateDlg*>(owner);
    KBasicString text;
    if (!self || !StateCleanText(data, size, text)) return;
    if (self->m_pAdviceEdit) self->m_pAdviceEdit->SetWindowText(text, text.Length());
    self->OnDirtyNotify();
    self->m_bAdviceChanged = 1;
    K_GUARD_END(u"KOrvanGuildMemberStateDlg::UpdateEditAdviseMsg")
}

void KOrvanGuildMemberStateDlg::OnOK() {
    K_GUARD_BEGIN
    if (m_pOkBtn) m_pOkBtn->OnLeaveWindow();
    KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
    // The window is hidden before the checks below, so it closes even when there turns out to be
    // nothing to send.
    if (windows) windows->ShowDialog(eShow_Hide, kKind, 0);
    // The member is found by the id the window shows; without its record
    // (the list changed meanwhile) nothing is sent.
    CGuildManager* guild = CGuildManager::Exists() ? CGuildManager::Instance() : nullptr;
    KGuildPage* page = SSocialWindowHooks::GuildPage();
    const SGuildMemberInfo* record = page ? page->GetMemberInfoByUID(m_qwMemberId) : nullptr;
    if (!guild || !record) return;
    // Compared with the record as it is now, not with the copy taken when the window was filled,
    // so a rank the member already has is not requested again.
    if (m_bRankChanged && m_nShownRank != record->m_nRank) guild->C2SAssignRank(m_qwMemberId, uint8_t(m_nShownRank));
    // The first argument tells the two texts apart, 0 for the comment and 1 for the advice. Each
    // is read from its edit at this moment and cut to the limit again.
    if (m_bCommentChanged)
        guild->C2SModifyMemberMsg(0, m_qwMemberId, StateClamped(m_pCommentEdit ? m_pCommentEdit->GetWindowText() : KBasicString()));
    if (m_bAdviceChanged)
        guild->C2SModifyMemberMsg(1, m_qwMemberId, StateClamped(m_pAdviceEdit ? m_pAdviceEdit->GetWindowText() : KBasicString()));
    K_GUARD_END(u"KOrvanGuildMemberStateDlg::OnOK")
}

// Sends nothing. Edited texts and change flags stay in place until UpdateMemberData fills the
// window again.
void KOrvanGuildMemberStateDlg::OnCancel() {
    K_GUARD_BEGIN
    if (m_pCancelBtn) m_pCancelBtn->OnLeaveWindow();
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    K_GUARD_END(u"KOrvanGuildMemberStateDlg::OnCancel")
}

int KOrvanGuildMemberStateDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        // Without authority 4 the box is hidden, yet the rank can still be read, because
        // RenderCachedContent draws it as text.
        const bool may = CGuildManager::Exists() && CGuildManager::Instance()->CheckAuthority(4);
        if (m_pRankBox) m_pRankBox->ShowWindow(may ? (eShow_Display | eShow_Focus) : eShow_Hide, 0);
    }
    return KDialogBase::OnShowWindow(shown);
    K_GUARD_END(u"KOrvanGuildMemberStateDlg::OnShowWindow")
}

void KOrvanGuildMemberStateDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanGuildMemberStateDlg::RenderWindow")
}

void KOrvanGuildMemberStateDlg::RenderCachedContent() {
    K_GUARD_BEGIN
    // The member's texts belong to the cached picture, in window
    // coordinates over the background and under the children; a fill
    // marks the window dirty, so they are drawn again only then.
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer) return;
    const KColor white{255, 255, 255, 255};
    // Level and career share one line, drawn as two bracketed parts side by side.
    KBasicString levelCareer = m_strLevel;
    levelCareer += m_strCareer;
    renderer->DrawText(33, 58, m_strName.c_str(), &white, int32_t(0), 1, 14);
    renderer->DrawText(33, 77, levelCareer.c_str(), &white, int32_t(0), 1, 14);
    renderer->DrawText(32, 207, m_strRank.c_str(), &white, int32_t(0), 1, 14);
    renderer->DrawText(32, 259, m_strMap.c_str(), &white, int32_t(0), 1, 14);
    K_GUARD_END(u"KOrvanGuildMemberStateDlg::RenderCachedContent")
}

// Builds the main player's own texts from the guild manager's record, independent of the member
// shown in the window. On false the array is left untouched, so the caller must not draw it.
bool KOrvanGuildMemberStateDlg::OwnDataTexts(KBasicString (&out)[4]) const {
    K_GUARD_BEGIN
    if (!SSocialWindowHooks::HasSocialWindow() || !CGuildManager::Exists()) return false;
    const SGuildMemberInfo* own = CGuildManager::Instance()->GetGuildInfoSubRecord();
    if (!own) return false;
    out[0] = own->m_strName;
    out[1] = StateLevelText(own->m_byLevel);
    out[1] += StateCareerText(own->m_byCareer);
    out[2] = StateRankName(own->m_nRank);
    // The rank is shown counted from one: rank 0 gives "1" and rank 5 gives "6". Outside that
    // range the text is empty.
    out[3] = own->m_nRank >= 0 && own->m_nRank <= 5 ? Decimal(own->m_nRank + 1) : KBasicString();
    return true;
    K_GUARD_END(u"KOrvanGuildMemberStateDlg::OwnDataTexts")
}

// Draws at offsets from the given point, unlike RenderCachedContent, whose coordinates are
// relative to the window.
void KOrvanGuildMemberStateDlg::RenderPlayerData(int32_t x, int32_t y) {
    K_GUARD_BEGIN
    KBasicString texts[4];
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer || !OwnDataTexts(texts)) return;
    const KColor white{255, 255, 255, 255};
    renderer->DrawText(x + 33, y + 58, texts[0].c_str(), &white, int32_t(0), 1, 14);
    renderer->DrawText(x + 33, y + 118, texts[1].c_str(), &white, int32_t(0), 1, 14);
    renderer->DrawText(x + 33, y + 148, texts[2].c_str(), &white, int32_t(0), 1, 14);
    renderer->DrawText(x + 213, y + 148, texts[3].c_str(), &white, int32_t(0), 1, 14);
    K_GUARD_END(u"KOrvanGuildMemberStateDlg::RenderPlayerData")
}
