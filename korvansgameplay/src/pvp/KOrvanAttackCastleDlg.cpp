/*
 * Shows a castle of the country war in a dialog with two pages, the castle page and a description
 * page. ApplyCastleInfo is the entry for a castle record: it passes the record to the castle page,
 * which builds its text lines, stores the badge and sets its buttons, and then shows the dialog.
 * The buttons send requests through the war manager, some of them after a yes or no question, and
 * the serial id kept on the castle page tells which castle is meant. One question flag is shared
 * by these questions and has to be released when the answer comes. The page draws its own
 * background, castle picture, stars and badge before the base class draws the rest.
 */
#include "pvp/KOrvanAttackCastleDlg.h"

#include "CountryWarWindowSupport.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/KPlayerFace.h"
#include "base/NpcMenuHooks.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "guild/GuildManager.h"
#include "guild/GuildMessages.h"
#include "guild/KDescriptionPage.h"
#include "guild/PlayerGuildState.h"
#include "pvp/CountryWarMessages.h"
#include "pvp/KOrvanRecruitListDlg.h"
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KSpellTileFun.h"

IMPLEMENT_KRUNTIME_CLASS(KAttackCastlePage, KPropertyPageBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanAttackCastleDlg, KDialogBase, 0)

using namespace country_war_ui;

// ---- KAttackCastlePage --------------------------------------------------------------------

void KAttackCastlePage::class_PropertiesSetup() {}

// The pointers are cleared before the base class takes the page down, so that none of them is left
// pointing at a destroyed child.
void KAttackCastlePage::Destroy() {
    K_GUARD_BEGIN
    m_apCastlePic.fill(nullptr);
    m_pStarPic = m_pKeptChild = m_pKeptChild2 = nullptr;
    m_apButton.fill(nullptr);
    m_pInfo = nullptr;
    m_pScroll = nullptr;
    KPropertyPageBase::Destroy();
    K_GUARD_END(u"KAttackCastlePage::Destroy")
}

void KAttackCastlePage::InitWindow() {
    K_GUARD_BEGIN
    KPropertyPageBase::InitWindow();
    // Children are found by position, so this order must match the layout: 0 to 2 castle pictures,
    // 3 the star, 5 to 11 the seven buttons, 12 the text, 14 the scroll bar. Children 4 and 13 are
    // only kept.
    for (int32_t c = 0; c < 3; ++c) m_apCastlePic[size_t(c)] = Child(this, c);
    m_pStarPic = Child(this, 3);
    m_pKeptChild = Child(this, 4);
    // The value of an EButton is its child's offset from 5. Reordering the enum without the layout
    // would bind the handlers below to the wrong buttons.
    for (int32_t b = 0; b < eBtn_Count; ++b) m_apButton[size_t(b)] = ChildAs<KButtonBase>(this, 5 + b);
    m_pInfo = ChildAs<KRichEditorBase>(this, 12);
    m_pKeptChild2 = Child(this, 13);
    m_pScroll = ChildAs<KScrollBarBase>(this, 14);
    Bind(Button(eBtn_Bid), [this] { OnAtkSideBid(); });
    Bind(Button(eBtn_DefOpenRecruit), [this] { OnDefOpenRecruit(); });
    Bind(Button(eBtn_ApplyAtk), [this] { OnApplyAtkPlayer(); });
    Bind(Button(eBtn_ApplyDef), [this] { OnApplyDefPlayer(); });
    Bind(Button(eBtn_Recruit), [this] { OnAtkDefRecruitPlayer(); });
    Bind(Button(eBtn_PlayerList), [this] { OnAtkDefPlayerList(); });
    Bind(Button(eBtn_Enter), [this] { OnEnterCountryBattle(); });
    // The labels have to be loaded before SetInfo runs, because it builds each line by starting
    // from its label.
    LoadTexts();
    // Stars stand in a row 20 apart: star 0 at x 160, star 2 at x 200, all at y 187.
    for (int32_t s = 0; s < kStars; ++s) m_aStarPos[s] = KPoint{160 + 20 * s, 187};
    // An incomplete layout is only logged. The page goes on, and the code that uses the text, the
    // scroll bar and the pictures tests for null.
    if (m_vecChild.Count() < 15)
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13, u"KAttackCastlePage::InitWindow() the layout gives %d of 15 children\n",
                                            m_vecChild.Count());
    K_GUARD_END(u"KAttackCastlePage::InitWindow")
}

void KAttackCastlePage::LoadTexts() {
    K_GUARD_BEGIN
    for (int32_t k = 0; k < kLines; ++k) m_astrLabel[k] = UIText(kLabels[k]);
    K_GUARD_END(u"KAttackCastlePage::LoadTexts")
}

// Rebuilds all thirteen text lines from their labels and the given values, then refills the text
// window. The time array holds the four starts at 0 to 3 and the four ends at 4 to 7.
void KAttackCastlePage::SetInfo(const KBasicString (&times)[8], const KBasicString& firstGuild,
                                const KBasicString& secondGuild, uint16_t countA, uint16_t countB, uint16_t valueC,
                                int32_t recruitOpened) {
    K_GUARD_BEGIN
    // Lines 1-8 pair each phase's start and end.
    static constexpr int32_t kTimeOrder[8] = {0, 4, 1, 5, 2, 6, 3, 7};
    for (int32_t k = 0; k < 8; ++k) {
        m_astrLine[k] = m_astrLabel[k];
        m_astrLine[k] += times[kTimeOrder[k]];
    }
    m_astrLine[8] = m_astrLabel[8];
    m_astrLine[8] += firstGuild;
    KBasicString counts;
    counts.sprintf(u"%d / %d", int32_t(countA), int32_t(countB));
    m_astrLine[9] = m_astrLabel[9];
    m_astrLine[9] += counts;
    // This label is itself a format with a place for the number, whereas the other lines append
    // their value to the label.
    m_astrLine[10].sprintf(m_astrLabel[10].c_str(), int32_t(valueC));
    m_bDefRecruitOpened = recruitOpened ? 1 : 0;
    m_astrLine[11] = m_astrLabel[11];
    m_astrLine[11] += UIText(m_bDefRecruitOpened ? kRecruitOpen : kRecruitClosed);
    // Without a second guild the line loses its label too, so no caption stands there without a
    // name.
    if (secondGuild.IsEmpty()) {
        m_astrLine[12] = KBasicString();
    } else {
        m_astrLine[12] = m_astrLabel[12];
        m_astrLine[12] += secondGuild;
    }
    UpdateCastleInfo();
    K_GUARD_END(u"KAttackCastlePage::SetInfo")
}

// Refills the text from m_astrLine and returns to the top, so any scroll position the player had
// is lost on each call.
void KAttackCastlePage::UpdateCastleInfo() {
    K_GUARD_BEGIN
    if (!m_pInfo) return;
    m_pInfo->ClearData(1);
    if (m_pScroll) {
        m_pScroll->SetRange(0);
        m_pScroll->SetPosition(0);
    }
    for (const KBasicString& line : m_astrLine) m_pInfo->AddParagraph(line, White(), 0, 0);
    if (m_pScroll) {
        // The range is the number of lines that do not fit, and it can only be worked out after
        // the paragraphs are in. If kShownLines were 10, 14 lines would give 4, and 8 lines would
        // give 0 and not a negative range.
        m_pScroll->SetRange(std::max(m_pInfo->GetLineCount() - kShownLines, 0));
        m_pScroll->SetPosition(0);
    }
    m_pInfo->SetCurrentPos(0);
    K_GUARD_END(u"KAttackCastlePage::UpdateCastleInfo")
}

// Repacks the badge of a castle record into the byte layout that SaveGuildIcon takes, so that the
// guild manager can store it like any other badge.
void KAttackCastlePage::ProcessGuildBadge(const SCountryWarCastleInfo& info) {
    K_GUARD_BEGIN
    // The badge record the guild manager stores: the castle guild, the
    // version and the image, laid out as its badge message.
    if (info.byBadgeIncluded && CGuildManager::Exists()) {
        std::vector<uint8_t> record(GuildWire::kBadgeImage + CountryWarWire::kBadgeBytes, 0);
        // Writes the guild id with its lowest byte first, whatever the byte order of the machine:
        // 0x0102 is stored as 02 01 followed by six zero bytes.
        for (int32_t b = 0; b < 8; ++b) record[GuildWire::kBadgeGuild + size_t(b)] = uint8_t(info.qwCastleGuildUID >> (8 * b));
        record[GuildWire::kBadgeVersion] = info.byBadgeVersion;
        std::memcpy(record.data() + GuildWire::kBadgeImage, info.abyBadge.data(), info.abyBadge.size());
        CGuildManager::Instance()->SaveGuildIcon(record.data(), record.size());
    }
    // Set even when the record carries no badge, because RenderWindow finds the badge by this id
    // and one may already be stored.
    m_qwCastleGuildUID = info.qwCastleGuildUID;
    K_GUARD_END(u"KAttackCastlePage::ProcessGuildBadge")
}

// Accepts null, so a button missing from the layout is skipped.
void KAttackCastlePage::SetButton(KButtonBase* button, int32_t state) {
    K_GUARD_BEGIN
    if (button) button->SetButtonDefaultState(state);
    K_GUARD_END(u"KAttackCastlePage::SetButton")
}

void KAttackCastlePage::UpdateButtonByCountryWarState(uint8_t state) {
    K_GUARD_BEGIN
    // Bid, Recruit, Enter, Apply attack, Apply defence, Participant list,
    // Open defence recruitment; 0 normal, 2 disabled.
    static constexpr int32_t kMatrix[5][7] = {
        {0, 2, 2, 2, 2, 2, 2}, {2, 2, 2, 0, 0, 0, 2}, {2, 0, 2, 2, 2, 0, 2}, {2, 2, 0, 2, 2, 0, 2}, {2, 2, 2, 2, 2, 2, 2},
    };
    // An unknown state leaves the buttons as they are; the test also keeps the index inside the
    // five rows.
    if (state > 4) return;
    static constexpr EButton kOrder[7] = {eBtn_Bid,    eBtn_Recruit,    eBtn_Enter,         eBtn_ApplyAtk,
                                          eBtn_ApplyDef, eBtn_PlayerList, eBtn_DefOpenRecruit};
    // The columns follow kOrder, not the enum. State 2, for example, enables only Recruit and the
    // participant list, and state 4 disables all seven.
    for (int32_t k = 0; k < 7; ++k) SetButton(Button(kOrder[k]), kMatrix[state][k]);
    K_GUARD_END(u"KAttackCastlePage::UpdateButtonByCountryWarState")
}

// Only ever disables, so it has to run after the state matrix, which would otherwise enable both
// apply buttons again in state 1.
void KAttackCastlePage::UpdateButtonByJoinAtkDefSide(int32_t joined) {
    K_GUARD_BEGIN
    if (!joined) return;
    SetButton(Button(eBtn_ApplyAtk), 2);
    SetButton(Button(eBtn_ApplyDef), 2);
    K_GUARD_END(u"KAttackCastlePage::UpdateButtonByJoinAtkDefSide")
}

// The state matrix disables this button in every row, so this is what enables it when a castle
// record arrives. It takes state 1, recruitment not yet opened, and a main player of rank 0 in the
// guild that holds the castle.
void KAttackCastlePage::UpdateButtonByDefSide(const SCountryWarCastleInfo& info) {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    // Without a guild manager the rank falls back to 6, which fails the test for rank 0 below.
    const int32_t rank = CGuildManager::Exists() ? CGuildManager::Instance()->GetMainPlayerRank() : 6;
    if (!info.byDefRecruitOpened && main && main.GetGuildID() == info.qwCastleGuildUID && rank == 0 && info.byState == 1)
        SetButton(Button(eBtn_DefOpenRecruit), 0);
    K_GUARD_END(u"KAttackCastlePage::UpdateButtonByDefSide")
}

void KAttackCastlePage::UpdateButtonByDefSide(int32_t opened) {
    K_GUARD_BEGIN
    m_bDefRecruitOpened = opened ? 1 : 0;
    SetButton(Button(eBtn_DefOpenRecruit), opened ? 2 : 0);
    m_astrLine[11] = m_astrLabel[11];
    m_astrLine[11] += UIText(m_bDefRecruitOpened ? kRecruitOpen : kRecruitClosed);
    UpdateCastleInfo();
    OnDirtyNotify();
    K_GUARD_END(u"KAttackCastlePage::UpdateButtonByDefSide")
}

void KAttackCastlePage::OnAtkSideBid() {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    // The tests run from membership to rank to funds, and the first that fails decides which
    // message the player sees.
    if (!main || !main.GuildState()->m_bInGuild) {
        ShowMessage(kNoGuild);
        return;
    }
    const CGuildManager* guild = CGuildManager::Exists() ? CGuildManager::Instance() : nullptr;
    const int32_t rank = guild ? guild->GetMainPlayerRank() : 6;
    // Only ranks 0 and 1 may bid. The fallback of 6 means that a missing guild manager ends here
    // as well.
    if (rank != 0 && rank != 1) {
        ShowMessage(kRankRefused);
        return;
    }
    // Guild information that has not been received counts like an empty fund, and both end in the
    // kNoFunds message below.
    if (guild && guild->m_pGuildInfo && guild->m_pGuildInfo->m_qwGuildMoney > 0) {
        // The answer opens the bid window.
        if (Wars()) Wars()->C2CSRequestUpdateBidDlg(m_bySerialID);
        return;
    }
    ShowMessage(kNoFunds);
    K_GUARD_END(u"KAttackCastlePage::OnAtkSideBid")
}

void KAttackCastlePage::OnDefOpenRecruit() {
    // Opening recruitment takes two steps. This one sends 1; the answer to the question in
    // OnConfirmDefOpenRecruit sends 2 or 3 for the same castle.
    K_GUARD_BEGIN
    if (Wars()) Wars()->C2CSRequestDefOpenRecruit(m_bySerialID, 1);
    K_GUARD_END(u"KAttackCastlePage::OnDefOpenRecruit")
}

// The flag is taken before the box opens, and while another question holds it the click does
// nothing. Every answer handler must therefore clear it.
void KAttackCastlePage::Ask(uint32_t question, BoxAnswer answer) {
    K_GUARD_BEGIN
    if (!TakeQuestionFlag()) return;
    AskYesNo(GameText(question), this, answer);
    K_GUARD_END(u"KAttackCastlePage::Ask")
}

void KAttackCastlePage::OnApplyAtkPlayer() { K_GUARD_BEGIN Ask(kApplyAttackQuestion, &KAttackCastlePage::OnConfirmApplyAtkPlayer);  K_GUARD_END(u"KAttackCastlePage::OnApplyAtkPlayer") }

void KAttackCastlePage::OnApplyDefPlayer() { K_GUARD_BEGIN Ask(kApplyDefenceQuestion, &KAttackCastlePage::OnConfirmApplyDefPlayer);  K_GUARD_END(u"KAttackCastlePage::OnApplyDefPlayer") }

namespace {
// Shared by both apply questions; side 1 is attack and side 2 is defence.
void ConfirmSide(int32_t answer, uint8_t side) {
    // Released before the answer is looked at, so that a refusal also makes room for the next
    // question.
    ClearQuestionFlag();
    if (answer != kAnswerYes) return;
    // The dialog is looked up again because time has passed since the question. The serial id is
    // read now too, so the request names the castle the page holds at the moment of the answer.
    KOrvanAttackCastleDlg* castle = KOrvanAttackCastleDlg::Find();
    if (!castle || !castle->m_pCastlePage || !Wars()) return;
    Wars()->C2CSRequestJoinAtkDefSide(side, castle->m_pCastlePage->m_bySerialID);
}
}  // namespace

void KAttackCastlePage::OnConfirmApplyAtkPlayer(void*, int32_t answer, uint16_t, void*, int32_t) { K_GUARD_BEGIN ConfirmSide(answer, 1);  K_GUARD_END(u"KAttackCastlePage::OnConfirmApplyAtkPlayer") }

void KAttackCastlePage::OnConfirmApplyDefPlayer(void*, int32_t answer, uint16_t, void*, int32_t) { K_GUARD_BEGIN ConfirmSide(answer, 2);  K_GUARD_END(u"KAttackCastlePage::OnConfirmApplyDefPlayer") }

void KAttackCastlePage::OnAtkDefRecruitPlayer() {
    K_GUARD_BEGIN
    KOrvanRecruitListDlg* list = KOrvanRecruitListDlg::Find();
    if (!list || !Wars()) return;
    // The tab is chosen before the request goes out, so the list window is already set to recruits
    // when its data comes; the participant list uses 1 instead.
    list->HideAllSwitchPageTabBtn(0);
    Wars()->C2CSRequestUpdateRecruitList(0, 1, m_bySerialID);
    K_GUARD_END(u"KAttackCastlePage::OnAtkDefRecruitPlayer")
}

void KAttackCastlePage::OnAtkDefPlayerList() {
    K_GUARD_BEGIN
    KOrvanRecruitListDlg* list = KOrvanRecruitListDlg::Find();
    if (!list || !Wars()) return;
    list->HideAllSwitchPageTabBtn(1);
    Wars()->C2CSRequestUpdateParticipationList(0, 1, m_bySerialID);
    K_GUARD_END(u"KAttackCastlePage::OnAtkDefPlayerList")
}

void KAttackCastlePage::OnEnterCountryBattle() {
    K_GUARD_BEGIN
    KOrvanAttackCastleDlg* castle = KOrvanAttackCastleDlg::Find();
    if (!castle) return;
    // Two ways in: with a confirmation the message box carries the serial id to the player's own
    // callback, and without one the request is sent at once.
    if (m_bEnterNeedsConfirm) {
        // The player's own confirmation (function code 0) carries the war.
        if (TakeQuestionFlag()) {
            const uint8_t serial = m_bySerialID;
            const KBasicString question = GameText(kEnterQuestion);
            KWindowManager::Instance()->MessageBox(&question, 24, KPlayerFace::MainPlayer().Get(),
                                                   &KPlayerFace::MessageDlgCallBack, 4, 4, 1, 0, 0, 0, &serial, 1,
                                                   0.0f, 0, 1, 1);
        }
    } else if (Wars()) {
        Wars()->C2CSRequestEnterScene(m_bySerialID);
    }
    // Reached on both ways, so the dialog closes even while the entry question is still waiting
    // for its answer.
    castle->ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KAttackCastlePage::OnEnterCountryBattle")
}

// Handles command 13 with a non-zero parameter as one step of scrolling; everything else goes to
// the base class. The result 1 marks the command as handled.
int KAttackCastlePage::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if ((command & 0xFFFFu) != 13 || param == 0 || !m_pScroll) return KPropertyPageBase::OnCommand(command, param);
    const int32_t range = m_pInfo ? std::max(m_pInfo->GetLineCount() - kShownLines, 0) : 0;
    const int32_t position = m_pScroll->GetPosition();
    // A negative parameter moves one line down and a positive one moves one line up, held between
    // 0 and the range. At position 0 a positive parameter leaves the text at the top.
    const int32_t next = param < 0 ? std::min(position + 1, range) : std::max(position - 1, 0);
    m_pScroll->SetPosition(next);
    // Called directly so that the text follows the new bar position and the page is marked for
    // redrawing.
    OnScrollBarNotify(next);
    return 1;
    K_GUARD_END(u"KAttackCastlePage::OnCommand")
}

void KAttackCastlePage::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    if (m_pInfo) m_pInfo->SetCurrentPos(position);
    OnDirtyNotify();
    K_GUARD_END(u"KAttackCastlePage::OnScrollBarNotify")
}

// Returns 0 when a tip was set and 1 when the pointer is over none of the buttons. The tip lives
// in the member m_TipData, so it outlasts the call but is cleared by the next one.
int KAttackCastlePage::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t*, int32_t*, int32_t) {
    K_GUARD_BEGIN
    static constexpr uint32_t kTips[eBtn_Count] = {175, 182, 178, 179, 176, 180, 177};
    m_TipData.Clear();
    for (int32_t b = 0; b < eBtn_Count; ++b) {
        if (!hovered || hovered != Button(b)) continue;
        // The tip table is indexed by EButton. Enter alone has a second text, 204 in place of its
        // table entry, for when entering asks for confirmation.
        const uint32_t id = b == eBtn_Enter && m_bEnterNeedsConfirm ? 204u : kTips[b];
        m_TipData.AddNewLineString(UIText(id), KFormattedTextData::kBreakWidth, 0, White(), 0, 0);
        if (data) *data = &m_TipData;
        return 0;
    }
    return 1;
    K_GUARD_END(u"KAttackCastlePage::QueryTipData")
}

namespace {
// Draws a layout picture (the layout keeps it hidden) at (x, y) of the page.
void DrawPictureAt(KWindowBase* picture, const KPoint& page, int32_t x, int32_t y, int32_t mode) {
    if (!picture) return;
    // Position and hidden flag are saved and put back after drawing. This lets one star picture be
    // drawn at several places, and keeps the picture hidden when the children are drawn in the
    // normal way.
    const int32_t oldX = picture->m_nX, oldY = picture->m_nY, oldHidden = picture->m_bHidden;
    picture->m_nX = x;
    picture->m_nY = y;
    picture->m_bHidden = 0;
    picture->RenderWindow(page, mode);
    picture->m_nX = oldX;
    picture->m_nY = oldY;
    picture->m_bHidden = oldHidden;
}
}  // namespace

void KAttackCastlePage::RenderCastleBadge(const KPoint& page, int32_t mode) {
    K_GUARD_BEGIN
    if (m_nCastleIndex >= 0 && m_nCastleIndex < 3) DrawPictureAt(m_apCastlePic[size_t(m_nCastleIndex)], page, 74, 0, mode);
    K_GUARD_END(u"KAttackCastlePage::RenderCastleBadge")
}

void KAttackCastlePage::RenderLevStars(const KPoint& page, int32_t mode) {
    K_GUARD_BEGIN
    for (int32_t s = 0; s < StarCount(); ++s) DrawPictureAt(m_pStarPic, page, m_aStarPos[s].x, m_aStarPos[s].y, mode);
    K_GUARD_END(u"KAttackCastlePage::RenderLevStars")
}

void KAttackCastlePage::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    // The page's own position is added here for what it draws itself, while the base class further
    // down receives the untouched origin.
    const KPoint at{origin.x + m_nX, origin.y + m_nY};
    // The first pass (into the dialog's cache, or every frame while the page
    // is not cached): the page's picture, the castle and its stars, under
    // the children.
    if (mode == 1 || !m_bCached) {
        const SCutPicData* back = m_pSpellTile ? m_pSpellTile->AccessCutPic() : nullptr;
        if (back && !back->m_strPicName.IsEmpty()) {
            const KColor white{GetAlphaLevel(0), 255, 255, 255};
            m_pSpellTile->DrawSpellTile(float(at.x), float(at.y), float(m_nWidth), float(m_nHeight), 1.0f, 1.0f, 0,
                                        white, 1, -1, 1);
        }
        RenderCastleBadge(at, mode);
        RenderLevStars(at, mode);
    }
    // Looked up on each draw and outside the cached part above, so a badge that is stored later
    // appears without a new castle record.
    const SGuildIcon* badge = CGuildManager::Exists() ? CGuildManager::Instance()->GetGuildIcon(m_qwCastleGuildUID) : nullptr;
    if (badge && badge->pTexture && g_KRenderInterface) {
        const KColor tint{255, 255, 255, 255};
        // The form that builds the device texture when it is missing.
        KTexture* texture = badge->pTexture;
        g_KRenderInterface->DrawTile(&texture, 0.0f, 0.0f, float(at.x + 52), float(at.y + 186), 24.0f, 24.0f,
                                     1.0f, 1.0f, 0, &tint, 0, 0, 1);
    }
    // Comes last so that the children lie over the background, the castle picture, the stars and
    // the badge.
    KPropertyPageBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KAttackCastlePage::RenderWindow")
}

// ---- KOrvanAttackCastleDlg ----------------------------------------------------------------

void KOrvanAttackCastleDlg::class_PropertiesSetup() {}

KOrvanAttackCastleDlg* KOrvanAttackCastleDlg::Find() {
    return KWindowManager::Find<KOrvanAttackCastleDlg>(kKind);
}

void KOrvanAttackCastleDlg::Destroy() {
    K_GUARD_BEGIN
    m_pCastlePage = nullptr;
    m_pDescriptionPage = nullptr;
    m_pCloseBtn = m_pTab1 = m_pTab2 = nullptr;
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanAttackCastleDlg::Destroy")
}

// Children are again taken by position: the two pages, the close button, then the two tabs.
void KOrvanAttackCastleDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    m_pCastlePage = ChildAs<KAttackCastlePage>(this, 0);
    m_pDescriptionPage = ChildAs<KDescriptionPage>(this, 1);
    m_pCloseBtn = ChildAs<KButtonBase>(this, 2);
    m_pTab1 = ChildAs<KButtonBase>(this, 3);
    m_pTab2 = ChildAs<KButtonBase>(this, 4);
    // The slot number given by AddPage is what the tab handlers pass to ShowPage; they do nothing
    // if it is kNoPage.
    if (m_pCastlePage) m_wCastleSlot = m_Pages.AddPage(m_pCastlePage);
    if (m_pDescriptionPage) m_wDescriptionSlot = m_Pages.AddPage(m_pDescriptionPage);
    Bind(m_pTab1, [this] { OnSwitchPage1(); });
    Bind(m_pTab2, [this] { OnSwitchPage2(); });
    K_GUARD_END(u"KOrvanAttackCastleDlg::InitWindow")
}

void KOrvanAttackCastleDlg::OnSwitchPage1() {
    K_GUARD_BEGIN
    if (Disabled(m_pTab1) || m_wCastleSlot == KPropertyPageManager::kNoPage) return;
    m_Pages.ShowPage(m_wCastleSlot, 1);
    // Must follow ShowPage, because the tab states are read from the page that is current now.
    RefreshSwitchBtnState();
    K_GUARD_END(u"KOrvanAttackCastleDlg::OnSwitchPage1")
}

void KOrvanAttackCastleDlg::OnSwitchPage2() {
    K_GUARD_BEGIN
    if (Disabled(m_pTab2) || m_wDescriptionSlot == KPropertyPageManager::kNoPage) return;
    m_Pages.ShowPage(m_wDescriptionSlot, 1);
    RefreshSwitchBtnState();
    K_GUARD_END(u"KOrvanAttackCastleDlg::OnSwitchPage2")
}

void KOrvanAttackCastleDlg::RefreshSwitchPage() { K_GUARD_BEGIN OnSwitchPage1();  K_GUARD_END(u"KOrvanAttackCastleDlg::RefreshSwitchPage") }

// Resets both tabs to state 0 and then gives the tab of the shown page state 1, so at most one is
// marked.
void KOrvanAttackCastleDlg::RefreshSwitchBtnState() {
    K_GUARD_BEGIN
    for (KButtonBase* tab : {m_pTab1, m_pTab2})
        if (tab) tab->SetButtonDefaultState(0);
    const KPropertyPageBase* shown = m_Pages.GetCurrentPage();
    // The test of shown comes first because a missing page is null as well, and two nulls would
    // otherwise count as a match.
    if (shown && shown == m_pCastlePage && m_pTab1) m_pTab1->SetButtonDefaultState(1);
    if (shown && shown == m_pDescriptionPage && m_pTab2) m_pTab2->SetButtonDefaultState(1);
    K_GUARD_END(u"KOrvanAttackCastleDlg::RefreshSwitchBtnState")
}

// Showing starts on the castle page, whichever page was open before. Hiding puts away all pages
// and ends the function of the NPC.
int KOrvanAttackCastleDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        RefreshSwitchPage();
    } else {
        m_Pages.HideAllPage();
        // Hiding ends the NPC's castle function (its talk must be open).
        const KPlayerFace main = KPlayerFace::MainPlayer();
        if (main && SNpcMenuHooks::HasNpcMenu()) main.ToggleNpcFuncView(2, kCastleFunction, 0);
    }
    return result;
    K_GUARD_END(u"KOrvanAttackCastleDlg::OnShowWindow")
}

void KOrvanAttackCastleDlg::OnCancel() {
    K_GUARD_BEGIN
    if (Disabled(m_pCloseBtn)) return;
    if (m_pCloseBtn) m_pCloseBtn->OnLeaveWindow();
    ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KOrvanAttackCastleDlg::OnCancel")
}

// Takes a castle record into both pages and brings the dialog up. Returns -1 when there is no
// castle page or the serial id is outside 1 to 3, and in both cases the dialog is not shown.
int KOrvanAttackCastleDlg::ApplyCastleInfo(const SCountryWarCastleInfo& info) {
    K_GUARD_BEGIN
    if (!m_pCastlePage) return -1;
    KAttackCastlePage& page = *m_pCastlePage;
    page.m_byCastleLevel = info.byCastleLevel;
    if (info.bySerialID < 1 || info.bySerialID > 3) return -1;
    // Serial ids count from 1 and castle indexes from 0: serial 2 gives index 1, the second castle
    // picture and the second caption.
    const int32_t castle = int32_t(info.bySerialID) - 1;
    if (m_pTab1) m_pTab1->SetStaticText(UIText(kFirstCastleCaption + uint32_t(castle)), 0, 5, 0);
    page.m_nCastleIndex = castle;
    RefreshSwitchPage();
    page.m_bySerialID = info.bySerialID;
    if (m_pDescriptionPage) m_pDescriptionPage->m_byDescriptionKey = info.bySerialID;
    KBasicString times[8];
    // Puts the four phase starts in places 0 to 3 and the ends in 4 to 7, the layout that SetInfo
    // reorders into pairs.
    for (int32_t p = 0; p < 4; ++p) {
        const SCountryWarTime& start = info.aStart[p];
        const SCountryWarTime& end = info.aEnd[p];
        times[p] = CCountryWarManager::FormatWarTime(start.byYear, start.byMonth, start.byDay, start.byHour,
                                                     start.byMinute, 1);
        times[4 + p] = CCountryWarManager::FormatWarTime(end.byYear, end.byMonth, end.byDay, end.byHour, end.byMinute, 1);
    }
    page.SetInfo(times, KBasicString(info.strFirstGuild.c_str()), KBasicString(info.strSecondGuild.c_str()),
                 info.wCountA, info.wCountB, info.wValueC, info.byDefRecruitOpened);
    page.ProcessGuildBadge(info);
    // The order of these three calls matters. The state sets every button, the joined side then
    // takes the apply buttons away, and the last call may enable opening the recruitment; run
    // last, the state would undo both.
    page.UpdateButtonByCountryWarState(info.byState);
    page.UpdateButtonByJoinAtkDefSide(info.byJoinedSide);
    page.UpdateButtonByDefSide(info);
    page.m_bEnterNeedsConfirm = info.byEnterNeedsConfirm ? 1 : 0;
    // Showing comes after everything is filled, and other exclusive dialogs are hidden first so
    // that the hide does not close this one.
    if (KWindowManager::Exists()) {
        KWindowManager::Instance()->HideAllExclusiveDialog(0);
        KWindowManager::Instance()->ShowDialog(eShow_Show, kKind, 0);
    }
    return 0;
    K_GUARD_END(u"KOrvanAttackCastleDlg::ApplyCastleInfo")
}

// Asks the player to confirm opening the recruitment, with the given number written into the
// question. It takes the same flag as the page's questions, so it is dropped while one of them is
// open.
void KOrvanAttackCastleDlg::AskDefOpenRecruit(uint32_t argument) {
    K_GUARD_BEGIN
    if (!TakeQuestionFlag()) return;
    KBasicString question;
    question.sprintf(GameText(kDefOpenQuestion).c_str(), int32_t(argument));
    AskYesNo(question, this, &KOrvanAttackCastleDlg::OnConfirmDefOpenRecruit);
    K_GUARD_END(u"KOrvanAttackCastleDlg::AskDefOpenRecruit")
}

void KOrvanAttackCastleDlg::OnConfirmDefOpenRecruit(void*, int32_t answer, uint16_t, void*, int32_t) {
    K_GUARD_BEGIN
    ClearQuestionFlag();
    KOrvanAttackCastleDlg* castle = Find();
    if (!castle || !castle->m_pCastlePage || !Wars()) return;
    const uint8_t serial = castle->m_pCastlePage->m_bySerialID;
    // Yes sends 2 and answer 16 sends 3; any other answer sends nothing.
    if (answer == kAnswerYes) Wars()->C2CSRequestDefOpenRecruit(serial, 2);
    else if (answer == 16) Wars()->C2CSRequestDefOpenRecruit(serial, 3);
    K_GUARD_END(u"KOrvanAttackCastleDlg::OnConfirmDefOpenRecruit")
}
