/*
 * Fills the NPC talk window with either a list of clickable lines or the text of one mission; the
 * parent dialog's current page decides which. Lines and texts are stored as they are added,
 * CalcTotalHeight derives the scroll range from them, and RenderWindow positions the child windows
 * anew on each draw from the shared scroll offset. A click is traced back to its line by number
 * and passed to the dialog with the line's talk item. SetName has to come before SetDescript,
 * which copies the name into the title, and ClearContent before a new fill.
 */
#include "missions/KNPCTalkContent.h"

#include <algorithm>
#include <cmath>

#include "audio/SystemSoundManager.h"
#include "base/GamePlaySettings.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "chat/ChatManager.h"
#include "core/KException.h"
#include "files/KSystemConfig.h"
#include "missions/KMissionRequire.h"
#include "missions/KMissionReward.h"
#include "missions/KOrvanNPCTalkDlg.h"
#include "MissionViewText.h"
#include "missions/MissionManager.h"
#include "missions/MissionMsgManager.h"
#include "missions/QuestMsgManager.h"
#include "base/KPlayerFace.h"
#include "render/KRenderInterface.h"
#include "base/PlayerTutorialHooks.h"
#include "npc/EventTipManager.h"
#include "ui/KLayoutReader.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KResponseButton, KTextButton, 0)
IMPLEMENT_KRUNTIME_CLASS(KNPCTalkContent, KWindowBase, 0)

namespace {

constexpr KColor kContentWhite{255, 255, 255, 255};
constexpr int32_t kContentHeaderFont = 18;
// Used to decide whether a header fits the view, independent of the font size above.
constexpr int32_t kContentHeaderHeight = 20;

void ContentDebug(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

// The quest id is cut to 16 bits for the lookup. Without the message manager no mission counts as
// a monster collection.
bool MonsterCollect(uint64_t questId) {
    return CMissionMsgManager::Exists() && CMissionMsgManager::Instance()->IsMonsterCollectMission(uint16_t(questId));
}

// The level class of a mission level against the player's: 0 far above,
// 1 above, 2 about even, 3 below, 4 far below.
int32_t LevelClass(int32_t difference) {
    // The difference is mission level less player level, and the tests depend on their order. A
    // level 20 mission gives class 4 to a level 30 player (-10), but class 3 to one of level 27,
    // because -7 is not below -7. From -1 to 1 is class 2, from 2 to 5 class 1, and from 6 upwards
    // class 0.
    if (difference > 5) return 0;
    if (difference > 1) return 1;
    if (difference >= -1) return 2;
    if (difference < -7) return 4;
    return 3;
}

// The player whose level marks a low-level mission: the tutorial's player
// while the tutorial state runs, the main player otherwise.
KPlayerBase* TalkLevelPlayer() {
    // If the tutorial runs but has no player yet, the main player is used. The result can still be
    // null.
    const SGamePlaySettings* game = GamePlaySettings();
    if (game && game->CurrentGameStateKind() == SGamePlaySettings::eGameState_Tutorial)
        if (KPlayerBase* tutorial = SPlayerTutorialHooks::TutorialPlayer()) return tutorial;
    return KPlayerFace::MainPlayer().Get();
}

}  // namespace

// ---- KResponseButton ------------------------------------------------------------

void KResponseButton::class_PropertiesSetup() { KTextButton::class_PropertiesSetup(); }

// A layout's button names its item: the type (16 bits) and the low 16 bits
// of the two parameters.
int KResponseButton::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    const int result = KTextButton::XMLSetProperties(element);
    // The base class sees the element first; without an element nothing of the item is changed.
    if (!element) return result;
    // A value is taken over only if the layout contains it, so a missing entry keeps what the
    // button had.
    if (LayoutReadInt(element, "ResponseInfoItemType", m_nReflectedType))
        m_ResponseInfo.wItemType = uint16_t(m_nReflectedType);
    // The cut to 16 bits before widening prevents sign extension: -1 is stored as 65535 and not as
    // a huge 64-bit number, and 70000 becomes 4464.
    if (LayoutReadInt(element, "ResponseInfoPARAM1", m_nReflectedParam1))
        m_ResponseInfo.qwPARAM1 = uint64_t(uint16_t(m_nReflectedParam1));
    if (LayoutReadInt(element, "ResponseInfoPARAM2", m_nReflectedParam2))
        m_ResponseInfo.qwPARAM2 = uint64_t(uint16_t(m_nReflectedParam2));
    return result;
    K_GUARD_END(u"KResponseButton::XMLSetProperties")
}

void KResponseButton::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    KTextButton::RenderWindow(origin, mode);
    // The mark is drawn after the button itself so that it lies on top. A hidden button must not
    // leave its mark behind.
    if (!m_bLowLevel || IsHidden()) return;
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer) return;
    KBasicString mark;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(kLowLevelText, mark);
    // Without a text in the string table there is no mark.
    if (mark.IsEmpty()) return;
    const KColor colour{0xFF, 0x82, 0x82, 0x8C};
    const int32_t width = int32_t(renderer->CalcTextWidth(mark.c_str(), 14, 0));
    // Right aligned: on a button 300 wide, a mark 40 wide starts 260 from the left edge.
    renderer->DrawText(origin.x + m_nX + m_nWidth - width, origin.y + m_nY, mark.c_str(), &colour, int32_t(0), 1, 14);
    K_GUARD_END(u"KResponseButton::RenderWindow")
}

// ---- KNPCTalkContent ------------------------------------------------------------

KNPCTalkContent::~KNPCTalkContent() noexcept(false) = default;

void KNPCTalkContent::class_PropertiesSetup() { KWindowBase::class_PropertiesSetup(); }

// Null when the parent is of another kind. Callers have to test for it; RenderWindow then falls
// back to the mission page layout.
KOrvanNPCTalkDlg* KNPCTalkContent::TalkDialog() const { return dynamic_cast<KOrvanNPCTalkDlg*>(m_pParent); }

// Children are bound by their position in the layout, so the order there matters. A missing child
// or one of the wrong kind gives null, and the rest of the class tests each pointer before use.
void KNPCTalkContent::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    auto child = [&](int32_t i) { return i < n ? m_vecChild[i] : nullptr; };
    m_pTitle = dynamic_cast<KRichEditorBase*>(child(0));
    m_pObjective = dynamic_cast<KRichEditorBase*>(child(1));
    m_pDescript = dynamic_cast<KRichEditorBase*>(child(2));
    m_pRequire = dynamic_cast<KMissionRequire*>(child(3));
    m_pReward = dynamic_cast<KMissionReward*>(child(4));
    m_pScrollBar = dynamic_cast<KScrollBarBase*>(child(5));
    m_pTitleBack = child(6);
    K_GUARD_END(u"KNPCTalkContent::InitWindow")
}

// Creates the button that all three lists use. The window holds it as a child, so it must be
// removed through DelClientWindow, as ClearContent does. The subtracted 27 leaves room on the
// right for the scroll bar, and the minimum of 16 catches very narrow windows: a width of 300
// gives 273.
KResponseButton* KNPCTalkContent::MakeLine(int32_t index, const KBasicString& text, const SNpcTalkItem& info) {
    K_GUARD_BEGIN
    auto* line = static_cast<KResponseButton*>(
        AddClientWindow(u"KResponseButton", 0, 0, std::max(m_nWidth - 27, 16), kLineHeight, 0, 1));
    if (!line) return nullptr;
    // Cells of 16 x 16.
    if (KSpellTileFun* tile = line->m_pSpellTile) MissionViews::CutLineButtonBackgrounds(*tile, 16.0f);
    line->SetTextOffsetSize(1, 1);
    line->m_Caption.m_strText = text;
    // The original caption is read again on a click, when it becomes the mission's title.
    line->m_Caption.m_strOriginal = text;
    line->m_Caption.m_Color = kContentWhite;
    line->m_Caption.m_nX = 18;
    // OnCommand finds the line by this number, so it should be unique across the three lists.
    line->m_nParam = index;
    line->SetResponseInfo(info);
    // The click sound of system sound 58, where the sound table has it.
    KBasicString sound;
    if (CSystemSoundManager::Exists() && CSystemSoundManager::Instance()->GetSystemSoundData(58, sound) == 0)
        line->SetLClickSound(58);
    return line;
    K_GUARD_END(u"KNPCTalkContent::MakeLine")
}

// Adds a mission that can be accepted or handed in. Other states, such as one in progress, get no
// line, and neither does a mission without a record.
void KNPCTalkContent::AddListedMission(int32_t index, const KBasicString& name, int32_t state,
                                       const SNpcTalkItem& info) {
    K_GUARD_BEGIN
    if (state != kOffered && state != kCompletable) return;
    const SMISSIONATTR* attr = nullptr;
    if (CMissionManager::GetMissionAttrByID(int32_t(info.qwPARAM1), attr) != 0 || !attr) return;
    KBasicString text = name;
    // In debug mode the ids become part of the caption and therefore also of the title after a
    // click.
    if (IsDebugOutputOn()) {
        KStringStream marks;
        marks << u"[Q" << int32_t(info.qwPARAM1) << u",K" << attr->nValue4 << u"]";
        text += marks;
    }
    KResponseButton* line = MakeLine(index, text, info);
    if (!line) return;
    const bool monster = MonsterCollect(info.qwPARAM1);
    // The low-level mark needs item type 201, an ordinary mission and a player to compare with.
    // Only class 4 sets it, so a mission 8 levels below the player is marked and one 7 below is
    // not.
    if (const KPlayerFace player = TalkLevelPlayer(); info.wItemType == 201 && !monster && player) {
        const int32_t difference = attr->nMissionLevel - int32_t(player.GetLev());
        line->m_bLowLevel = LevelClass(difference) == 4 ? 1 : 0;
    }
    RefreshMissionBtnPic(*line, state, monster ? 1 : 0);
    if (state == kOffered) {
        m_vecOffered.push_back(line);
    } else {
        m_vecCompletable.push_back(line);
        // Missions that can be handed in are also noted by id. ClearContent does not empty that
        // list, so the ids outlast the lines.
        AddCompletedQuestID(uint32_t(info.qwPARAM1));
    }
    K_GUARD_END(u"KNPCTalkContent::AddListedMission")
}

// Adds a chat line, which OnCommand handles differently if it carries an event tip.
void KNPCTalkContent::AddChat(int32_t index, const KBasicString& text, const SNpcTalkItem& info, int32_t eventTip) {
    K_GUARD_BEGIN
    KResponseButton* line = MakeLine(index, text, info);
    if (!line) return;
    for (int32_t state = 0; state < 4; ++state) line->SetPic(state, KBasicString(u"MISSION.MIS009"));
    line->SetIconSize(16, 16);
    // Only tip numbers from 1 to 254 are kept. Others, such as 255, become 0, and the line then
    // acts as normal talk.
    line->m_nEventTip = eventTip >= 1 && eventTip <= 254 ? eventTip : 0;
    m_vecChat.push_back(line);
    K_GUARD_END(u"KNPCTalkContent::AddChat")
}

// Picks the picture by state and sets it for all four button states, so the icon does not change
// when hovered or pressed. For offered and completable missions a monster collection takes
// precedence over the regional mark; a mission in progress looks the same for both kinds. An
// unknown state leaves the earlier picture in place.
void KNPCTalkContent::RefreshMissionBtnPic(KResponseButton& button, int32_t state, int32_t monsterCollect) {
    K_GUARD_BEGIN
    const bool marks = CSysFunctionManager::IsSwitchOn(FO_ENABLECHINAMISSIONMARK);
    const char16_t* picture = nullptr;
    switch (state) {
    case kOffered: picture = monsterCollect ? u"MINIMAP.TEST03" : marks ? u"MINIMAP.MIS02CN" : u"MISSION.MIS008"; break;
    case kInProgress: picture = marks ? u"MISSION.MIS010CN" : u"MISSION.MIS007"; break;
    case kCompletable: picture = monsterCollect ? u"MINIMAP.TEST02" : marks ? u"MINIMAP.MIS01CN" : u"MISSION.MIS006"; break;
    default:
        ContentDebug(monsterCollect ? u"Debug：RefreshMissionBtnPic() eState" : u"Debug：RefreshMissionBtnPic() eState2");
        return;
    }
    for (int32_t s = 0; s < 4; ++s) button.SetPic(s, KBasicString(picture));
    button.SetIconSize(16, 16);
    K_GUARD_END(u"KNPCTalkContent::RefreshMissionBtnPic")
}

// Prepares a text, remembers it in store and lays it out in the editor. The text is stored even if
// the editor is missing.
void KNPCTalkContent::SetEditorText(KRichEditorBase* editor, KBasicString& store, const KBasicString& text,
                                    const KColor& colour) {
    K_GUARD_BEGIN
    KBasicString shown = text;
    const bool english = KSystemConfig::IsEnglishRegionLoaded();
    if (!english) CChatManager::AddFormatTxt_AttachNoBrackets(shown);
    // Placeholders are replaced before the text is stored, so the stored version is the one
    // displayed. CalcTotalHeight and RenderWindow test it to decide whether the section exists.
    CQuestMsgManager::ReplaceMsgKeyWord(shown);
    store = shown;
    if (editor) {
        editor->m_byShowRows = 23;
        editor->ClearData(1);
        editor->AddParagraph(shown, colour, 0, 1);
        // The line count is known only after the paragraph has been laid out. The height set here
        // is what the later sections are positioned by.
        editor->m_nHeight = kLineHeight * editor->GetLineCount();
    }
    K_GUARD_END(u"KNPCTalkContent::SetEditorText")
}

void KNPCTalkContent::SetObjective(const KBasicString& text) {
    K_GUARD_BEGIN
    SetEditorText(m_pObjective, m_strObjective, text, kContentWhite);
    OnDirtyNotify();
    K_GUARD_END(u"KNPCTalkContent::SetObjective")
}

// Besides the description this refreshes the title from m_strName, so a name set afterwards would
// not appear in the title until the next call.
void KNPCTalkContent::SetDescript(const KBasicString& text) {
    K_GUARD_BEGIN
    SetEditorText(m_pDescript, m_strDescript, text, kContentWhite);
    // A throwaway store: the prepared title is shown, while m_strName keeps the name as it was
    // given.
    KBasicString title;
    SetEditorText(m_pTitle, title, m_strName, kContentWhite);
    OnDirtyNotify();
    K_GUARD_END(u"KNPCTalkContent::SetDescript")
}

// Stores the name and sets the picture behind the title, but leaves the title's text to
// SetDescript.
void KNPCTalkContent::SetName(const KBasicString& name, const KBasicString& picture) {
    K_GUARD_BEGIN
    m_strName = name;
    m_strNamePicture = picture;
    if (m_pTitleBack && m_pTitleBack->m_pSpellTile) m_pTitleBack->m_pSpellTile->CutPicSetName(0, picture);
    K_GUARD_END(u"KNPCTalkContent::SetName")
}

// Separate from ClearContent, which keeps the name. A name set by a click therefore survives when
// the content is cleared for the page that follows.
void KNPCTalkContent::ClearName() {
    K_GUARD_BEGIN
    m_strName = KBasicString();
    m_strNamePicture = KBasicString();
    K_GUARD_END(u"KNPCTalkContent::ClearName")
}

// Brings the window back to empty: texts, lines, requirements, rewards and scrolling.
void KNPCTalkContent::ClearContent() {
    K_GUARD_BEGIN
    for (KRichEditorBase* editor : {m_pTitle, m_pObjective, m_pDescript})
        if (editor) editor->ClearData(1);
    m_strObjective = KBasicString();
    m_strDescript = KBasicString();
    for (auto* list : {&m_vecOffered, &m_vecCompletable, &m_vecChat}) {
        // Each line is destroyed before its list is cleared, since the list holds the only handle
        // used to reach it here. Pointers to these lines kept elsewhere are invalid afterwards.
        for (KResponseButton* line : *list) DelClientWindow(line);
        list->clear();
    }
    if (m_pRequire) m_pRequire->ClearRequire();
    if (m_pReward) {
        m_pReward->ClearReward();
        m_pReward->SetHighlight(0);
    }
    m_nScrollOffset = 0;
    m_nScrollRange = 0;
    if (m_pScrollBar) {
        m_pScrollBar->SetRange(0);
        m_pScrollBar->SetPosition(0);
    }
    // A tip waiting to be shown again belonged to a line just destroyed.
    if (CTipManager::Exists()) CTipManager::Instance()->ClearPendingTip2();
    K_GUARD_END(u"KNPCTalkContent::ClearContent")
}

// Must run after the content or the page changes, because the scroll range depends on both.
// Without a talk dialog the previous height is returned unchanged.
int32_t KNPCTalkContent::CalcTotalHeight() {
    K_GUARD_BEGIN
    const KOrvanNPCTalkDlg* dialog = TalkDialog();
    if (!dialog) return m_nTotalHeight;
    // The top margin, the same 10 from which RenderWindow starts.
    int32_t h = 10;
    if (KOrvanNPCTalkDlg::IsClassicTalkPage(*dialog)) {
        for (const auto* list : {&m_vecOffered, &m_vecCompletable, &m_vecChat})
            if (!list->empty()) h += kLineStep * int32_t(list->size()) + kGroupHeader;
    } else {
        if (!m_strName.IsEmpty()) h += 16 + (m_pTitle ? m_pTitle->m_nHeight : 0) + 10;
        // A section takes 30 for its header and 10 below its text, so a text 80 high adds 120. The
        // section step in RenderWindow uses the same 40.
        if (!m_strObjective.IsEmpty()) h += 30 + (m_pObjective ? m_pObjective->m_nHeight : 0) + 10;
        if (!m_strDescript.IsEmpty()) h += 30 + (m_pDescript ? m_pDescript->m_nHeight : 0) + 10;
        if (m_pRequire && !m_pRequire->IsEmpty()) h += m_pRequire->GetHeight() + 10;
        if (m_pReward && !m_pReward->IsZeroHeight()) h += m_pReward->GetHeight() + 10;
    }
    h += 30;
    m_nTotalHeight = h;
    // The excess height is counted in steps of 16 and rounded up, so that the last part can be
    // reached: content of 500 in a view of 370 leaves 130, which is 8.125 steps and becomes 9.
    // Content that fits gives 0.
    m_nScrollRange = std::max(0, int32_t(std::ceil(double(h - m_nHeight) * 0.0625)));
    if (m_pScrollBar) m_pScrollBar->SetRange(m_nScrollRange);
    OnDirtyNotify();
    return h;
    K_GUARD_END(u"KNPCTalkContent::CalcTotalHeight")
}

// The size is stored even if there is no dialog or scroll bar; only the bar's adjustment is
// skipped.
void KNPCTalkContent::SetSize(int32_t width, int32_t height) {
    K_GUARD_BEGIN
    m_nWidth = width;
    m_nHeight = height;
    const KOrvanNPCTalkDlg* dialog = TalkDialog();
    if (!dialog || !m_pScrollBar) return;
    const bool talkPage = KOrvanNPCTalkDlg::IsClassicTalkPage(*dialog);
    m_pScrollBar->m_nWidth = 19;
    m_pScrollBar->m_nHeight = talkPage ? 281 : 370;
    // These are the whole steps of 16 that fit the bar's heights: 17 in 281 and 23 in 370.
    m_pScrollBar->SetViewRange(talkPage ? 17 : 23);
    // With its width of 19, the bar ends 3 short of the right edge.
    m_pScrollBar->MoveTo(width - 22, 0, 0);
    m_pScrollBar->SetRange(0);
    m_pScrollBar->SetPosition(0);
    K_GUARD_END(u"KNPCTalkContent::SetSize")
}

// Ids are kept without duplicates, which is why DelCompletedQuestID needs to erase just one entry.
void KNPCTalkContent::AddCompletedQuestID(uint32_t questId) {
    K_GUARD_BEGIN
    if (!FindCompletedQuestID(questId)) m_vecCompletedQuest.push_back(questId);
    K_GUARD_END(u"KNPCTalkContent::AddCompletedQuestID")
}

void KNPCTalkContent::DelCompletedQuestID(uint32_t questId) {
    K_GUARD_BEGIN
    auto found = std::find(m_vecCompletedQuest.begin(), m_vecCompletedQuest.end(), questId);
    if (found != m_vecCompletedQuest.end()) m_vecCompletedQuest.erase(found);
    K_GUARD_END(u"KNPCTalkContent::DelCompletedQuestID")
}

int32_t KNPCTalkContent::FindCompletedQuestID(uint32_t questId) const {
    K_GUARD_BEGIN
    return std::find(m_vecCompletedQuest.begin(), m_vecCompletedQuest.end(), questId) != m_vecCompletedQuest.end() ? 1
                                                                                                                   : 0;
    K_GUARD_END(u"KNPCTalkContent::FindCompletedQuestID")
}

// Gives -1, the value for no choice, when the window has no reward view.
int32_t KNPCTalkContent::GetSelectedItemIndex() const { K_GUARD_BEGIN return m_pReward ? m_pReward->GetSelectedItemIndex() : -1;  K_GUARD_END(u"KNPCTalkContent::GetSelectedItemIndex") }

void KNPCTalkContent::SetSelectedItemIndex(int32_t index) {
    K_GUARD_BEGIN
    if (m_pReward) m_pReward->SetSelectedItemIndex(index);
    K_GUARD_END(u"KNPCTalkContent::SetSelectedItemIndex")
}

// The offset is stored in pixels as a multiple of kScrollStep, so the division gives back the
// step.
int32_t KNPCTalkContent::GetScrollPosition() const { return m_nScrollOffset / kScrollStep; }

// The offset is applied directly as well as set on the bar, so scrolling also works without a bar.
void KNPCTalkContent::SetScrollPosition(int32_t position) {
    K_GUARD_BEGIN
    if (m_pScrollBar) m_pScrollBar->SetPosition(position);
    OnScrollBarNotify(position);
    K_GUARD_END(u"KNPCTalkContent::SetScrollPosition")
}

int KNPCTalkContent::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    if (delta == 0) return 1;
    const int32_t position = GetScrollPosition();
    // One event moves one step, however large delta is; a negative one moves down. At either end
    // the position stays put: at 9 of 9, scrolling down gives 9 again.
    const int32_t next = delta < 0 ? std::min(position + 1, m_nScrollRange) : std::max(position - 1, 0);
    SetScrollPosition(next);
    return 1;
    K_GUARD_END(u"KNPCTalkContent::OnMouseWheel")
}

void KNPCTalkContent::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    m_nScrollOffset = kScrollStep * std::clamp(position, 0, std::max(m_nScrollRange, 0));
    OnDirtyNotify();
    K_GUARD_END(u"KNPCTalkContent::OnScrollBarNotify")
}

// Sorts the lines into two groups and keeps their order within each. The results are appended, so
// the caller has to pass empty vectors.
void KNPCTalkContent::DivideMonsterMission(const std::vector<KResponseButton*>& lines,
                                           std::vector<KResponseButton*>& normal,
                                           std::vector<KResponseButton*>& monster) {
    K_GUARD_BEGIN
    for (KResponseButton* line : lines)
        (MonsterCollect(line->GetResponseInfo().qwPARAM1) ? monster : normal).push_back(line);
    K_GUARD_END(u"KNPCTalkContent::DivideMonsterMission")
}

void KNPCTalkContent::DrawHeader(uint32_t id, int32_t x, int32_t y, const KPoint& origin) {
    K_GUARD_BEGIN
    if (y < 0 || y + kContentHeaderHeight > m_nHeight) return;
    // Only headers that fit the view completely get this far. They are recorded before the
    // renderer is tested, so the list of headers is filled even when nothing can be drawn.
    m_vecDrawnHeader.push_back(SHeader{id, y});
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer) return;
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    const KColor colour{GetAlphaLevel(0), 0xFF, 0xCA, 0x8C};
    renderer->DrawText(origin.x + m_nX + x, origin.y + m_nY + y, text.c_str(), &colour, int32_t(0), 1, kContentHeaderFont);
    K_GUARD_END(u"KNPCTalkContent::DrawHeader")
}

// Places one group and moves y past it for the next. An empty group takes no space and has no
// header.
void KNPCTalkContent::RenderWindow_ResponseButton(const std::vector<KResponseButton*>& lines, uint32_t headerId,
                                                  int32_t x, int32_t& y, const KPoint& cursor) {
    K_GUARD_BEGIN
    if (lines.empty()) return;
    DrawHeader(headerId, x, y, cursor);
    y += kGroupHeader;
    for (KResponseButton* line : lines) {
        line->MoveTo(x, y, 0);
        // A line is shown only if it fits completely; one that is cut at the top or bottom is
        // hidden. y advances all the same, so that later lines keep their place.
        if (y >= 0 && y + kLineHeight <= m_nHeight)
            line->ShowWindow(eShow_Display, 0);
        else
            line->ShowWindow(eShow_Hide, 0);
        y += kLineStep;
    }
    K_GUARD_END(u"KNPCTalkContent::RenderWindow_ResponseButton")
}

// Lays out the content before the base class draws, so the children appear at their new positions
// in the same pass.
void KNPCTalkContent::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    m_vecDrawnHeader.clear();
    const KOrvanNPCTalkDlg* dialog = TalkDialog();
    const int32_t b = m_nScrollOffset;
    // Scrolling moves the start upwards: with an offset of 32, the content begins at -22.
    int32_t y = 10 - b;
    if (dialog && KOrvanNPCTalkDlg::IsClassicTalkPage(*dialog)) {
        std::vector<KResponseButton*> offered, offeredMonster, completable, completableMonster;
        // The split is made on each draw; the stored lists stay undivided.
        DivideMonsterMission(m_vecOffered, offered, offeredMonster);
        DivideMonsterMission(m_vecCompletable, completable, completableMonster);
        RenderWindow_ResponseButton(offered, 7017, 0, y, origin);
        RenderWindow_ResponseButton(offeredMonster, 7043, 0, y, origin);
        RenderWindow_ResponseButton(completable, 7019, 0, y, origin);
        RenderWindow_ResponseButton(completableMonster, 7044, 0, y, origin);
        RenderWindow_ResponseButton(m_vecChat, 7020, 0, y, origin);
        // The title's picture belongs to the mission page.
        if (m_pTitleBack) m_pTitleBack->ShowWindow(eShow_Hide, 0);
    } else {
        // On the mission page the lines still exist, so they have to be hidden explicitly.
        for (auto* list : {&m_vecOffered, &m_vecCompletable, &m_vecChat})
            for (KResponseButton* line : *list) line->ShowWindow(eShow_Hide, 0);
        if (!m_strName.IsEmpty()) {
            if (m_pTitleBack) {
                m_pTitleBack->MoveTo(m_pTitleBack->m_nX, y, 0);
                // 26 - b is y + 16, the lower edge of the title's row. The picture is shown only
                // if that row is entirely in view.
                if (y >= 0 && 26 - b <= m_nHeight)
                    m_pTitleBack->ShowWindow(eShow_Display, 0);
                else
                    m_pTitleBack->ShowWindow(eShow_Hide, 0);
            }
            if (m_pTitle) m_pTitle->MoveTo(16, y, 0);
            // The same as y + title height + 10, since y is still 10 - b here. A title 16 high
            // puts the next section at 36 unscrolled, and at 4 with an offset of 32.
            y = (m_pTitle ? m_pTitle->m_nHeight : kLineHeight) - b + 20;
        } else if (m_pTitleBack) {
            // No title, no title picture.
            m_pTitleBack->ShowWindow(eShow_Hide, 0);
        }
        // Draws a header, puts the text 30 below it and moves y on. A section without text takes
        // no space.
        auto section = [&](KRichEditorBase* editor, const KBasicString& text, uint32_t header) {
            if (text.IsEmpty()) return;
            DrawHeader(header, 0, y, origin);
            if (editor) editor->MoveTo(editor->m_nX, y + 30, 0);
            y += (editor ? editor->m_nHeight : kLineHeight) + 40;
        };
        section(m_pObjective, m_strObjective, 7021);
        // The switch moves the description from before the requirements to the very end.
        const bool descriptionLast = CSysFunctionManager::IsSwitchOn(FO_ENABLENEWMISSIONUIORDER);
        if (!descriptionLast) section(m_pDescript, m_strDescript, 7022);
        if (m_pRequire && !m_pRequire->IsEmpty()) {
            m_pRequire->MoveTo(m_pRequire->m_nX, y, 0);
            y += m_pRequire->GetHeight() + 10;
        }
        if (m_pReward && !m_pReward->IsZeroHeight()) {
            m_pReward->MoveTo(m_pReward->m_nX, y, 0);
            y += m_pReward->GetHeight() + 10;
        }
        if (descriptionLast) section(m_pDescript, m_strDescript, 7022);
    }
    // Comes last because the base class draws the children where the code above has put them.
    KWindowBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KNPCTalkContent::RenderWindow")
}

// Handles left clicks on the three lists. The low 16 bits of the command carry the event, and
// param carries the number that MakeLine gave the line.
int KNPCTalkContent::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if ((command & 0xFFFF) != eCmd_LClick) return 0;
    const int32_t id = int32_t(param);
    KResponseButton* found = nullptr;
    uint32_t pageKind = 0;
    // Searched in this order, and the first match wins. The list in which the line is found also
    // tells the dialog what kind of page was meant.
    const std::pair<std::vector<KResponseButton*>*, uint32_t> lists[] = {
        {&m_vecOffered, ETPT_Available}, {&m_vecCompletable, ETPT_Complete}, {&m_vecChat, ETPT_Chat}};
    for (const auto& [list, kind] : lists) {
        for (KResponseButton* line : *list)
            if (line->m_nParam == id) {
                found = line;
                pageKind = kind;
                break;
            }
        if (found) break;
    }
    if (!found) return 0;
    // A chat line with an event tip ends here: it opens the tip and the dialog is not involved.
    if (pageKind == ETPT_Chat && found->m_nEventTip != 0) {
        if (CEventTipManager::Exists()) CEventTipManager::Instance()->ShowEventTipByTypeID(4, found->m_nEventTip);
        return 0;
    }
    // Taken as a copy, so it stays valid even if the dialog's handler clears the content and
    // destroys the line.
    const SNpcTalkItem info = found->GetResponseInfo();
    KOrvanNPCTalkDlg* dialog = TalkDialog();
    if (!dialog || !dialog->ActsOnContentLines()) return 0;
    // Page and name are set before the action is handled, so the handler already finds them in
    // place.
    dialog->m_nRequestPage = KOrvanNPCTalkDlg::kMissionPage;
    SetName(found->m_Caption.m_strOriginal, KBasicString());
    dialog->HandleCommandAction(info.wItemType, info.qwPARAM1, info.qwPARAM2, pageKind);
    return 0;
    K_GUARD_END(u"KNPCTalkContent::OnCommand")
}
