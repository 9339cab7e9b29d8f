/*
 * Draws one tracked mission on the HUD: its quest name, its requirement lines and a separator,
 * with a strip of buttons and link text on top. KMissionTip owns the requirement lines; its child
 * KMissionTipControlPanel turns them into coloured paragraphs with map links and handles the
 * mouse. Data enters through AddRequire or AddCompleteMissionNpc, then CalcHeight measures the tip
 * and RenderWindow paints it. WideLayout picks between two modes: wide puts the lines in the
 * strip's rich editor, narrow has the tip draw them itself. The strip's m_bExpanded flag is shared
 * by both classes and decides whether the lines take up room.
 */
#include "hud/KMissionTip.h"

#include "base/ChatLineHooks.h"
#include "base/HyperLinkData.h"
#include "base/KPlayerFace.h"
#include "base/MissionTipHooks.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "hud/HudMeasures.h"
#include "hud/KOrvanFunctionDlg.h"
#include "hud/KTotalMissionTipControlPanel.h"
#include "input/InputManager.h"
#include "items/ItemManager.h"
#include "render/Font.h"
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"
#include "ui/KLayoutReader.h"
#include "ui/KOrvanRichEditor.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"
#include "world/MapManager.h"
#include "world/NPCManager.h"

IMPLEMENT_KRUNTIME_CLASS(KMissionTipControlPanel, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KMissionTip, KWindowBase, 0)

namespace {

// Height in pixels of one text row. The editor's rows, the line steps in RenderWindow and the
// clickable quest name band all use it, so they move together if it changes.
constexpr int32_t kTipRow = 18;
// Compared with the high 16 bits of a command in OnCommand; the two event values below are
// compared with the low 16 bits.
constexpr uint32_t kTipSubCmdHyperLinkMapInfo = 28;
constexpr uint32_t kTipEventLeftClick = 1;
constexpr uint32_t kTipEventHover = 57;
// Components run alpha, red, green, blue, so 255, 0, 255, 0 is opaque green.
const KColor kTipGreen{255, 0, 255, 0};
const KColor kTipGrey{255, 200, 200, 200};
const KColor kTipWhite{255, 255, 255, 255};

// Gives an empty text while the string manager does not exist, so callers can join the result
// without a check.
KBasicString TipText(int32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(uint32_t(id), text);
    return text;
}


KBasicString TipNumber(int32_t value) {
    KBasicString text;
    text.sprintf(u"%d", value);
    return text;
}

// Opens a map link in the rich editor's markup: map 5 at 100, 200 gives \m5X100Y200S. The visible
// name follows, and the caller must close the link with a single backslash.
KBasicString TipLinkStart(int32_t map, int32_t x, int32_t y) {
    KBasicString text;
    text.sprintf(u"\\m%dX%dY%dS", map, x, y);
    return text;
}

// Ids of zero or below are refused before the cast to unsigned, which would turn -1 into a huge
// id. When out is given it is written on every path, with null for an unknown map, so a caller
// never keeps an old pointer.
bool TipMapKnown(int32_t mapId, SMapData** out = nullptr) {
    SMapData* map = nullptr;
    const bool known = mapId > 0 && CMapManager::Exists() &&
                       CMapManager::Instance()->GetMapDataByIDNum(uint32_t(mapId), map) == 0 && map;
    if (out) *out = known ? map : nullptr;
    return known;
}

KOrvanFunctionDlg* TipBar() { return KOrvanFunctionDlg::Find(); }

bool TipShiftHeld() { return CInputManager::Exists() && (CInputManager::Instance()->m_byInputState & 0x40) != 0; }

// Null when the tip has no parent or sits in another kind of window; callers then treat the tip as
// not closed.
KTotalMissionTipControlPanel* TipOuterPanel(KWindowBase* tip) {
    KWindowBase* parent = tip ? tip->m_pParent : nullptr;
    return parent && parent->IsKindOf(KRUNTIME_CLASS(KTotalMissionTipControlPanel))
               ? static_cast<KTotalMissionTipControlPanel*>(parent)
               : nullptr;
}

}  // namespace

// ---- the control strip ----------------------------------------------------------------------

void KMissionTipControlPanel::class_PropertiesSetup() {}

// The strip reaches its mission through its parent, and the class check guards the cast. The
// result is null under any other parent, so each caller tests it.
KMissionTip* KMissionTipControlPanel::Tip() const {
    K_GUARD_BEGIN
    return m_pParent && m_pParent->IsKindOf(KRUNTIME_CLASS(KMissionTip)) ? static_cast<KMissionTip*>(m_pParent)
                                                                         : nullptr;
    K_GUARD_END(u"KMissionTipControlPanel::Tip")
}

// Builds the strip's children once the base window is ready. The layout is read here to fix the
// width and button positions: the buttons start at 154 of 266 in the wide layout and at 94 of 206
// in the narrow one, which leaves 112 pixels for them in both.
void KMissionTipControlPanel::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    const bool wide = KMissionTip::WideLayout();
    const int32_t base = wide ? 154 : 94;
    m_nWidth = wide ? 266 : 206;
    // Returns the created window even if it is not a button; pictures are set only after the class
    // check. With withStates false only picture 0 is set, and the caller supplies the other
    // states.
    auto button = [this](int32_t x, int32_t y, int32_t w, int32_t h, const char16_t* pic, bool withStates) {
        KWindowBase* made = AddClientWindow(u"KButton", x, y, w, h, 0, 1);
        if (made && made->IsKindOf(KRUNTIME_CLASS(KButtonBase))) {
            auto* b = static_cast<KButtonBase*>(made);
            const KBasicString name(pic);
            if (withStates)
                b->SetStatePics(name);
            else
                b->SetPic(0, name);
        }
        return made;
    };
    static const struct {
        int32_t dx, y, w, h;
        const char16_t* pic;
    } kHidden[6] = {{0, 0, 15, 13, u"NHOTKEY.HKPGU"}, {15, 0, 15, 13, u"NHOTKEY.HKPGD"},
                    {30, -1, 15, 14, u"NHOTKEY.HKU"},  {45, -1, 15, 14, u"NHOTKEY.HKD"},
                    {45, -1, 15, 15, u"NALLIANCE.ALB005"}, {88, -1, 15, 15, u"NCOMPO.UIBUT"}};
    // The close button (the last) has pictures for states 0, 1 and 3 only.
    constexpr int32_t kCloseHidden = 5;
    for (int32_t i = 0; i < 6; ++i) {
        m_apHiddenBtn[i] = button(base + kHidden[i].dx, kHidden[i].y, kHidden[i].w, kHidden[i].h, kHidden[i].pic,
                                  i != kCloseHidden);
        // Adds the two remaining pictures by suffix, here NCOMPO.UIBUTP for state 1 and
        // NCOMPO.UIBUTL for state 3.
        if (i == kCloseHidden && m_apHiddenBtn[i] && m_apHiddenBtn[i]->IsKindOf(KRUNTIME_CLASS(KButtonBase))) {
            auto* close = static_cast<KButtonBase*>(m_apHiddenBtn[i]);
            close->SetPic(1, KBasicString(kHidden[i].pic) + u"P");
            close->SetPic(3, KBasicString(kHidden[i].pic) + u"L");
        }
        if (m_apHiddenBtn[i]) m_apHiddenBtn[i]->ShowWindow(eShow_Hide, 0);
    }
    m_pHelpBtn = button(base + 85, -1, 18, 18, u"NMISSION.MIS005", false);
    if (m_pHelpBtn && m_pHelpBtn->IsKindOf(KRUNTIME_CLASS(KButtonBase))) {
        auto* help = static_cast<KButtonBase*>(m_pHelpBtn);
        // The help button's picture cells are 27 x 26 (its window 18 x 18);
        // the later states take the first cell's size.
        if (SCutPicData* cell = help->GetPic(0)) {
            cell->m_fSrcWidth = 27.0f;
            cell->m_fSrcHeight = 26.0f;
        }
        help->SetPic(1, KBasicString(u"NMISSION.MIS005P"));
        help->SetPic(3, KBasicString(u"NMISSION.MIS005L"));
    }
    // Reduce and expand sit at the same spot, base + 61, so at most one may be visible at a time.
    // OnReduction and OnExpand keep that by hiding one whenever they show the other.
    m_pReduceBtn = button(base + 61, 0, 12, 12, u"NALLIANCE.ALS021", true);
    m_pExpandBtn = button(base + 61, 0, 15, 15, u"NALLIANCE.ALS020", true);
    // Until the first reduce or expand both stay hidden.
    if (m_pReduceBtn) m_pReduceBtn->ShowWindow(eShow_Hide, 0);
    if (m_pExpandBtn) m_pExpandBtn->ShowWindow(eShow_Hide, 0);
    // Binds a button to a member function without the click's position arguments; a button that
    // could not be created is skipped.
    auto click = [this](KWindowBase* b, void (KMissionTipControlPanel::*handler)()) {
        if (b) b->m_pfnClickHandler = [this, handler](const KPoint&, const KPoint&, int32_t) { (this->*handler)(); };
    };
    click(m_pHelpBtn, &KMissionTipControlPanel::OnHelp);
    click(m_pReduceBtn, &KMissionTipControlPanel::OnReduction);
    click(m_pExpandBtn, &KMissionTipControlPanel::OnExpand);
    // The text area starts below the first row with height 0 and is hidden. AddTextParagraph gives
    // it its real height and shows it.
    KWindowBase* area = AddClientWindow(u"KOrvanRichEditor", 0, kTipRow, m_nWidth + 20, 0, 0, 1);
    m_pRequireText = area && area->IsKindOf(KRUNTIME_CLASS(KOrvanRichEditor)) ? static_cast<KOrvanRichEditor*>(area)
                                                                             : nullptr;
    if (m_pRequireText) {
        // Rows of 18 pixels in font type 1.
        m_pRequireText->m_byRowHeight = uint8_t(kTipRow);
        m_pRequireText->m_nFontType = 1;
        m_pRequireText->ShowWindow(eShow_Hide, 0);
    }
    m_byAlphaMode = 2;
    // The count check keeps a second call from adding another empty text.
    if (GetStaticTextCount() == 0)
        AddStaticText(KBasicString(), 0, 0, KColor{255, 255, 255, 255}, KColor{255, 255, 255, 255});
    // The labels are fetched once here and handed to ComposeRequireParagraph as an argument, so
    // that function does not look up strings itself.
    m_Texts.strDone = TipText(7039);
    m_Texts.strItem = TipText(7029);
    m_Texts.strNpc = TipText(7021);
    m_strMapLinkTip = TipText(7097);
    m_strCompleteNpc = TipText(7096);
    m_Texts.strArea = TipText(13951);
    m_Texts.strAreaKill = TipText(2400);
    K_GUARD_END(u"KMissionTipControlPanel::InitWindow")
}

// Only the exact value 1 counts as done; any other value gives grey. ComposeRequireParagraph tests
// completion in the same way.
KColor KMissionTipControlPanel::RequireColor(int32_t done) { return done == 1 ? kTipGreen : kTipGrey; }

// Builds one paragraph from its arguments alone, as prefix, link start, name, link end and suffix.
// Kinds 0 (NPC), 1 (item) and 30 (map area) take the name from the target and return an empty text
// if it was not found, which makes SetRequireData skip the line. Any other kind uses the text
// already composed for the line.
KBasicString KMissionTipControlPanel::ComposeRequireParagraph(const SMissionRequireEntry& entry,
                                                              const SMissionTipTarget& target,
                                                              const KBasicString& composed,
                                                              const SMissionTipTexts& texts, bool english,
                                                              int32_t stripWidth) {
    K_GUARD_BEGIN
    const bool done = entry.bComplete == 1;
    const KBasicString colon(u"\xFF1A");
    KBasicString prefix, suffix, name;
    const int32_t kind = entry.nKind;
    if (kind == 0 || kind == 1) {
        if (!target.bFound) return KBasicString();
        name = target.strName;
        // nIndex counts from zero and is shown from one, so index 0 of an NPC line reads as the
        // NPC label, 1 and a full-width colon. English lines carry no such prefix.
        if (!english) prefix = (kind == 0 ? texts.strNpc : texts.strItem) + TipNumber(entry.nIndex + 1) + colon;
        // With 3 of 10 reached this gives " - 3/10".
        suffix = KBasicString(u" - ") + TipNumber(entry.nCurrent) + u"/" + TipNumber(entry.nRequired);
    } else if (kind == 30) {
        if (!target.bFound) return KBasicString();
        name = target.strName;
        suffix = english ? TipNumber(entry.nCurrent) + u"/" + TipNumber(entry.nRequired)
                         : texts.strAreaKill + colon + TipNumber(entry.nCurrent) + u"/" + TipNumber(entry.nRequired);
    } else {
        name = composed;
    }
    // Appended before the budget below is worked out, so outside English the done text also takes
    // room away from the name.
    if (done) suffix += texts.strDone;
    KBasicString start, end;
    // A link needs an unfinished entry of kind 0, 1 or 30 and a known map. In all other cases
    // start and end stay empty and the name is plain text.
    if (!done && kind != 0 && kind != 1 && kind != 30) {
        // Texts the mission code composes carry no link.
    } else if (!done && target.bMapKnown) {
        start = TipLinkStart(target.nMapID, target.nX, target.nY);
        end = u"\\";
    }
    // Area lines leave before the shortening step, so a map name is shown in full.
    if (kind == 30) return texts.strArea + start + name + end + suffix;
    // English allows a fixed share of the strip: 266 wide leaves 166. Otherwise prefix and suffix
    // are taken off a total of 35, so with widths 8 and 6 the name gets 21.
    const int32_t budget = english ? stripWidth - 100
                                   : 35 - CD3DCacheFont::CalcTextWidth(prefix.c_str()) -
                                         CD3DCacheFont::CalcTextWidth(suffix.c_str());
    int32_t shortened = 0;
    // The name is cut before the link codes are put around it. Cutting afterwards could lose the
    // closing backslash and would count the codes as visible text.
    const KBasicString cut = StringTooLongProcess(name, budget, KBasicString(u"..."), shortened);
    return prefix + start + cut + end + suffix;
    K_GUARD_END(u"KMissionTipControlPanel::ComposeRequireParagraph")
}

// Appends one paragraph and fits the editor to its content. The text is recorded in m_vecParagraph
// even when there is no editor.
void KMissionTipControlPanel::AddTextParagraph(const KBasicString& text, const KColor& color) {
    K_GUARD_BEGIN
    m_vecParagraph.PushBack(text);
    if (!m_pRequireText) return;
    // The row limit is raised to 27 before adding, and only afterwards replaced by the line count
    // the editor reports.
    m_pRequireText->m_byShowRows = 27;
    m_pRequireText->AddParagraph(text, color, 0, 1);
    const int32_t rows = m_pRequireText->GetLineCount();
    // The row count is held in a byte, so larger counts are stored as 255; a plain cast would turn
    // 256 into 0. With 3 rows the height below becomes 54 pixels.
    m_pRequireText->m_byShowRows = uint8_t(rows > 255 ? 255 : rows);
    m_pRequireText->m_nHeight = rows * kTipRow;
    if (rows > 0) m_pRequireText->ShowWindow(eShow_Display, 0);
    K_GUARD_END(u"KMissionTipControlPanel::AddTextParagraph")
}

// Looks up the name and position behind a requirement, then composes and appends its paragraph. It
// only appends, so showing a changed entry means calling ClearRequireData and feeding all lines
// again, as AddRequire does. The narrow layout returns at once because RenderWindow draws those
// lines.
void KMissionTipControlPanel::SetRequireData(const SMissionTipRequireLine& line, int32_t missionId) {
    K_GUARD_BEGIN
    if (!KMissionTip::WideLayout()) return;
    const SMissionRequireEntry& e = line.entry;
    SMissionTipTarget target;
    if (e.nKind == 0) {
        SNPCData* npc = nullptr;
        if (CNPCManager::Exists() && CNPCManager::Instance()->GetNPCData(e.nKey, npc) == 0 && npc) {
            target.bFound = true;
            target.strName = npc->m_strName;
            target.nMapID = npc->m_nSceneID;
            target.nX = npc->m_nX;
            target.nY = npc->m_nY;
        }
    } else if (e.nKind == 1) {
        const SITEMATTR* item = nullptr;
        if (CItemManager::Exists() && CItemManager::Instance()->GetItemData(uint32_t(e.nKey), item) == 0 && item) {
            target.bFound = true;
            target.strName = item->strItemName;
            target.nMapID = item->nSceneID;
            target.nX = item->nSceneX;
            target.nY = item->nSceneY;
        }
    } else if (e.nKind == 30) {
        // For kind 30 the key is itself the map id, and the link leads to the position stored with
        // that map.
        SMapData* map = nullptr;
        if (TipMapKnown(e.nKey, &map)) {
            target.bFound = true;
            target.strName = map->m_strMapName;
            target.nMapID = e.nKey;
            target.nX = map->m_nPosX;
            target.nY = map->m_nPosY;
        }
    }
    // A target can be found and still have no usable map, for instance with a scene id of 0. Its
    // name is then shown without a link.
    target.bMapKnown = target.bFound && TipMapKnown(target.nMapID);
    KBasicString composed = line.strText;
    KBasicString paragraph = ComposeRequireParagraph(e, target, composed, m_Texts, KSystemConfig::IsEnglishRegionLoaded(), m_nWidth);
    if (paragraph.IsEmpty()) return;
    if (!KSystemConfig::IsEnglishRegionLoaded()) SChatLineHooks::AttachNoBrackets(paragraph);
    (void)missionId;
    AddTextParagraph(paragraph, RequireColor(e.bComplete));
    K_GUARD_END(u"KMissionTipControlPanel::SetRequireData")
}

// Replaces the requirement paragraphs with a single one naming the NPC who completes the mission.
// Returns 0 when it is shown and -1 otherwise. Every refusal comes before ClearRequireData, so a
// failed call leaves the present paragraphs as they were.
int32_t KMissionTipControlPanel::SetCompleteMissionNpc(int32_t missionId) {
    K_GUARD_BEGIN
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEMISSIONTIPSHOWCOMPLETENPC) || !KMissionTip::WideLayout()) return -1;
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLENONPCMISSIONACCEPT) && SMissionTipHooks::IsRandomMission(missionId))
        return -1;
    const int32_t npcId = SMissionTipHooks::CompleteMissionNpc(missionId);
    SNPCData* npc = nullptr;
    if (npcId < 0 || !CNPCManager::Exists() || CNPCManager::Instance()->GetNPCData(npcId, npc) != 0 || !npc) return -1;
    ClearRequireData();
    const bool english = KSystemConfig::IsEnglishRegionLoaded();
    KBasicString paragraph;
    // Without a known map there is nothing to link to, so the label and the full name are shown in
    // every region.
    if (!TipMapKnown(npc->m_nSceneID)) {
        paragraph = m_strCompleteNpc + npc->m_strName;
    } else {
        KBasicString name = npc->m_strName;
        // The linked English form drops the label and shortens the name instead: a strip 266 wide
        // gives a limit of 216. Other regions put the label first and keep the full name.
        if (english) {
            KBasicString cut;
            int32_t shortened = 0;
            StringTooLongProcess1(cut, m_nWidth - 50, 14, shortened, KBasicString(u"..."), name);
            name = cut;
        } else {
            paragraph = m_strCompleteNpc;
        }
        paragraph += TipLinkStart(npc->m_nSceneID, npc->m_nX, npc->m_nY) + name + u"\\";
    }
    if (!english) SChatLineHooks::AttachNoBrackets(paragraph);
    AddTextParagraph(paragraph, kTipGreen);
    return 0;
    K_GUARD_END(u"KMissionTipControlPanel::SetCompleteMissionNpc")
}

// Height 0 matters as much as the empty text, because CalcHeight and RenderWindow read it through
// GetRequireTextHeight.
void KMissionTipControlPanel::ClearRequireData() {
    K_GUARD_BEGIN
    m_vecParagraph.Resize(0);
    if (!m_pRequireText) return;
    m_pRequireText->ClearData(1);
    m_pRequireText->m_nHeight = 0;
    m_pRequireText->ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KMissionTipControlPanel::ClearRequireData")
}

// Besides dropping the text, this returns the strip to the expanded state, so a tip that is
// cleared and filled again begins with its lines showing.
void KMissionTipControlPanel::Clear() {
    K_GUARD_BEGIN
    m_bExpanded = 1;
    ClearRequireData();
    K_GUARD_END(u"KMissionTipControlPanel::Clear")
}

int32_t KMissionTipControlPanel::GetRequireTextHeight() const { return m_pRequireText ? m_pRequireText->m_nHeight : 0; }

// Both buttons get state 0 while the tip has at least one requirement line and state 2 when it has
// none or there is no tip. It has to run again when the number of lines changes, as AddRequire
// does after adding one.
void KMissionTipControlPanel::RefreshButtonState() {
    K_GUARD_BEGIN
    KMissionTip* tip = Tip();
    const int32_t state = tip && tip->RequireLineCount() > 0 ? 0 : 2;
    for (KWindowBase* b : {m_pReduceBtn, m_pExpandBtn})
        if (b && b->IsKindOf(KRUNTIME_CLASS(KButtonBase))) static_cast<KButtonBase*>(b)->SetButtonDefaultState(state);
    K_GUARD_END(u"KMissionTipControlPanel::RefreshButtonState")
}

// The flag changes first and the bar is told last, so whatever reads m_bExpanded during the
// repositioning, such as CalcHeight, sees the reduced state.
void KMissionTipControlPanel::OnReduction() {
    K_GUARD_BEGIN
    m_bExpanded = 0;
    if (m_pReduceBtn) m_pReduceBtn->ShowWindow(eShow_Hide, 0);
    if (m_pExpandBtn) m_pExpandBtn->ShowWindow(eShow_Display, 0);
    RefreshButtonState();
    if (KOrvanFunctionDlg* bar = TipBar()) bar->RefreshMissionTipPos();
    K_GUARD_END(u"KMissionTipControlPanel::OnReduction")
}

void KMissionTipControlPanel::OnExpand() {
    K_GUARD_BEGIN
    m_bExpanded = 1;
    if (m_pReduceBtn) m_pReduceBtn->ShowWindow(eShow_Display, 0);
    if (m_pExpandBtn) m_pExpandBtn->ShowWindow(eShow_Hide, 0);
    RefreshButtonState();
    if (KOrvanFunctionDlg* bar = TipBar()) bar->RefreshMissionTipPos();
    K_GUARD_END(u"KMissionTipControlPanel::OnExpand")
}

void KMissionTipControlPanel::OnHelp() {
    K_GUARD_BEGIN
    if (KMissionTip* tip = Tip()) SMissionTipHooks::QuestLogOpenMission(tip->GetMissionID());
    K_GUARD_END(u"KMissionTipControlPanel::OnHelp")
}

// The command packs two values: 0x1C0001 splits into sub-command 28 and event 1, a left click on a
// map link. param may be read as link data only for that sub-command, so everything else goes to
// the base class before the cast.
int KMissionTipControlPanel::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const uint32_t event = command & 0xFFFF;
    const uint32_t sub = command >> 16;
    if (sub != kTipSubCmdHyperLinkMapInfo || !KMissionTip::WideLayout()) return KWindowBase::OnCommand(command, param);
    const auto* link = reinterpret_cast<const SHyperLinkData*>(param);
    if (!link) {
        if (DebugMessageLevel != kDebugMessageLevelOff && CStringInfoManager::Exists())
            CStringInfoManager::Instance()->ShowGameMessage(
                u"Debug\xFF1AKMissionTipControlPanel::OnCommand() eSubCmd_HyperLink_MapInfo NULL");
        return 0;
    }
    // For a map link m_nValue holds the map id, and the player is sent to the linked position on
    // that map. Without a main player the click is still consumed.
    if (event == kTipEventLeftClick) {
        if (const KPlayerFace player = KPlayerFace::MainPlayer())
            player.GotoDestination(uint32_t(link->m_nValue), link->m_nX, link->m_nY);
        return 0;
    }
    if (event == kTipEventHover) {
        // Cleared first because the tip data is reused; otherwise each hover would add another
        // line to it.
        m_TipData.ClearTipData();
        if (TipMapKnown(link->m_nValue) && KWindowManager::Exists()) {
            m_TipData.AddNewLineTipString(m_strMapLinkTip, 290, 290, KColor{255, 150, 150, 255}, 1, 0);
            KWindowManager* manager = KWindowManager::Instance();
            manager->ShowTip(KPoint{manager->m_ptCursor.x, manager->m_ptCursor.y - 10}, &m_TipData, 3, 0, 0, 0);
        }
        return 0;
    }
    return 0;
    K_GUARD_END(u"KMissionTipControlPanel::OnCommand")
}

// Tests a band one row high that starts at the strip's position and is as wide as the quest name,
// borders included. Without a renderer the width counts as 0, which leaves only the leftmost
// column.
bool KMissionTipControlPanel::InQuestNameArea(const KPoint& cursor) const {
    K_GUARD_BEGIN
    const KMissionTip* tip = Tip();
    if (!tip) return false;
    const KPoint at = GetWindowPos();
    const int32_t nameWidth =
        g_KRenderInterface ? int32_t(g_KRenderInterface->CalcTextWidth(tip->m_strQuestName.c_str(), 14, 0)) : 0;
    return cursor.x >= at.x && cursor.x <= at.x + nameWidth && cursor.y >= at.y && cursor.y <= at.y + kTipRow;
    K_GUARD_END(u"KMissionTipControlPanel::InQuestNameArea")
}

// The base class goes first so that child buttons get their press. After that, a press on the
// quest name with the modifier held passes the mission to the bar, in the wide layout only.
int KMissionTipControlPanel::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    const int rc = KWindowBase::OnLButtonDown(origin, cursor);
    if (rc) return rc;  // a button took the press
    KMissionTip* tip = Tip();
    if (tip && KMissionTip::WideLayout() && TipShiftHeld() && InQuestNameArea(cursor)) {
        if (KOrvanFunctionDlg* bar = TipBar()) {
            bar->SetMissionTipData(tip->GetMissionID(), tip->GetQuestName(), 1, 0);
            bar->RefreshMissionTipPos();
        }
        if (CSysFunctionManager::IsSwitchOn(FO_ENABLENEWMISSIONTIP)) SMissionTipHooks::QuestLogRefreshCheckBoxes();
        // Returns before the capture below, so this press does not hold the mouse.
        return 1;
    }
    // Any other press in the strip holds the mouse until the release.
    if (KWindowManager::Exists()) ObtainCapture();
    return 1;
    K_GUARD_END(u"KMissionTipControlPanel::OnLButtonDown")
}

// Counterpart of the capture in OnLButtonDown. The HasCapture test keeps it from releasing the
// mouse when another window holds it.
int KMissionTipControlPanel::OnLButtonUp(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    const int rc = KWindowBase::OnLButtonUp(origin, cursor);
    if (KWindowManager::Exists() && HasCapture()) ReleaseCapture();
    return rc;
    K_GUARD_END(u"KMissionTipControlPanel::OnLButtonUp")
}

int KMissionTipControlPanel::OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) {
    K_GUARD_BEGIN
    const int rc = KWindowBase::OnMouseMove(origin, cursor, dx, dy);
    if (!KMissionTip::WideLayout() || !CTipManager::Exists()) return rc;
    if (InQuestNameArea(cursor)) {
        // A nonzero result from ShowTip means failure; it is logged and the move is still handled
        // normally.
        if (CTipManager::Instance()->ShowTip(GetWindowPos(), this, -1, 0, 0) != 0)
            CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"KMissionTipControlPanel MissionName ShowTip\n");
        return rc;
    }
    // While the cursor is over a visible button its tip must stay. Without this check the HideTip
    // below would remove it on each mouse move.
    for (KWindowBase* child : m_vecChild)
        if (child && !child->m_bHidden && child->m_bHovered && child->IsKindOf(KRUNTIME_CLASS(KButtonBase))) return rc;
    CTipManager::Instance()->HideTip(this);
    return rc;
    K_GUARD_END(u"KMissionTipControlPanel::OnMouseMove")
}

void KMissionTipControlPanel::OnLeaveWindow() {
    K_GUARD_BEGIN
    KWindowBase::OnLeaveWindow();
    if (CTipManager::Exists()) CTipManager::Instance()->HideTip(this);
    K_GUARD_END(u"KMissionTipControlPanel::OnLeaveWindow")
}

// Link tips are shown through KWindowManager in OnCommand, so they are hidden there too; the tips
// for the quest name and buttons go through CTipManager.
void KMissionTipControlPanel::HideHyperLinkTip() {
    K_GUARD_BEGIN
    if (KWindowManager::Exists()) KWindowManager::Instance()->HideTip();
    K_GUARD_END(u"KMissionTipControlPanel::HideHyperLinkTip")
}

// Supplies the tip text for the strip or one of its three working buttons and returns 0, or
// returns 1 for any other window and leaves data alone.
int KMissionTipControlPanel::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                          int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    (void)startMode;
    (void)direction;
    (void)index;
    int32_t id = 0;
    if (hovered && (hovered == m_pReduceBtn || hovered == m_pExpandBtn))
        id = m_bExpanded ? 7092 : 7093;
    else if (hovered && hovered == m_pHelpBtn)
        id = 7094;
    else if (hovered == this)
        id = 7098;
    else
        return 1;
    // A link tip was given the address of this same m_TipData, so it is taken down before the
    // contents are replaced.
    if (KWindowManager::Exists()) KWindowManager::Instance()->HideTip();
    m_TipData.ClearTipData();
    m_TipData.AddNewLineTipString(uint32_t(id), 290, 290, kTipWhite, 1, 0);
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KMissionTipControlPanel::QueryTipData")
}

// ---- the tip --------------------------------------------------------------------------------

void KMissionTip::class_PropertiesSetup() {}

// Reads the switch on every call and caches nothing. The strip's width and button positions,
// however, are taken from it only in InitWindow.
bool KMissionTip::WideLayout() {
    K_GUARD_BEGIN
    return CSysFunctionManager::IsSwitchOn(FO_ENABLEMISSIONAUTOFINDPATH);
    K_GUARD_END(u"KMissionTip::WideLayout")
}

// The tip owns these lines, which AddRequire creates with new. They must be deleted before the
// resize, which would drop the only pointers to them.
void KMissionTip::FreeLines() {
    K_GUARD_BEGIN
    for (SMissionTipRequireLine* line : m_vecRequire) delete line;
    m_vecRequire.Resize(0);
    K_GUARD_END(u"KMissionTip::FreeLines")
}

void KMissionTip::Destroy() {
    K_GUARD_BEGIN
    FreeLines();
    KWindowBase::Destroy();
    K_GUARD_END(u"KMissionTip::Destroy")
}

// Reads the tip's own attribute and leaves the rest to the base class. m_bShowRemainTime therefore
// comes from the layout and turns the tip into a countdown display in RenderWindow.
int KMissionTip::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    if (element) LayoutReadInt(element, "ShowRemainTime", m_bShowRemainTime);
    return KWindowBase::XMLSetProperties(element);
    K_GUARD_END(u"KMissionTip::XMLSetProperties")
}

void KMissionTip::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    // The check keeps a repeated call from creating a second strip. The size given here is the
    // narrow one; the strip's own InitWindow sets its width to 266 in the wide layout.
    if (!m_pControlPanel) {
        KWindowBase* made = AddClientWindow(u"KMissionTipControlPanel", 0, 0, 206, 17, 0, 1);
        m_pControlPanel = made && made->IsKindOf(KRUNTIME_CLASS(KMissionTipControlPanel))
                              ? static_cast<KMissionTipControlPanel*>(made)
                              : nullptr;
    }
    K_GUARD_END(u"KMissionTip::InitWindow")
}

// Has the main player compose the line's text and cuts it to limit. Without a player, or if
// composing fails, the line keeps its earlier text. It uses m_nMissionID, so the mission must be
// set before requirements are added.
void KMissionTip::ComposeLineText(SMissionTipRequireLine& line, int32_t limit) {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player) return;
    KBasicString text;
    if (player.ComposeMissionCompleteByQuest(text, uint16_t(m_nMissionID), line.entry, 0, -1) == 0) {
        int32_t shortened = 0;
        line.strText = StringTooLongProcess(text, limit, KBasicString(u"..."), shortened);
    }
    K_GUARD_END(u"KMissionTip::ComposeLineText")
}

// Updates the line with the same kind and key, or appends a new one if add is nonzero. Kind and
// key together identify a line, so repeated calls do not create duplicates. The height is not
// recomputed here; CalcHeight has to run after the lines change.
void KMissionTip::AddRequire(const SMissionRequireEntry& entry, int32_t add) {
    K_GUARD_BEGIN
    const bool wide = WideLayout();
    const int32_t limit = wide ? 35 : 27;
    for (SMissionTipRequireLine* line : m_vecRequire) {
        if (line->entry.nKind != entry.nKind || line->entry.nKey != entry.nKey) continue;
        line->entry = entry;
        ComposeLineText(*line, limit);
        if (wide && m_pControlPanel) {
            // The editor's paragraphs cannot be changed singly here, so a change to one line
            // clears the text and feeds all lines again in their stored order.
            m_pControlPanel->ClearRequireData();
            for (SMissionTipRequireLine* each : m_vecRequire) m_pControlPanel->SetRequireData(*each, m_nMissionID);
        }
        return;
    }
    // With add at 0 the call only refreshes existing lines, and an unknown entry is ignored.
    if (!add) return;
    auto* line = new SMissionTipRequireLine;
    line->entry = entry;
    ComposeLineText(*line, limit);
    m_vecRequire.PushBack(line);
    if (wide && m_pControlPanel) m_pControlPanel->SetRequireData(*line, m_nMissionID);
    if (m_pControlPanel) m_pControlPanel->RefreshButtonState();
    K_GUARD_END(u"KMissionTip::AddRequire")
}

int32_t KMissionTip::AddCompleteMissionNpc() {
    K_GUARD_BEGIN
    if (!m_pControlPanel) return -1;
    const int32_t rc = m_pControlPanel->SetCompleteMissionNpc(m_nMissionID);
    // Set only on success, because the flag makes CalcHeight and RenderWindow measure the NPC
    // paragraph instead of the requirement lines.
    if (rc == 0) m_bShowCompleteNpc = 1;
    return rc;
    K_GUARD_END(u"KMissionTip::AddCompleteMissionNpc")
}

// Empties the tip for reuse. Mission id -1 stands for no mission, and QueryRemainTime refuses it.
// m_bShowRemainTime is kept, since it belongs to the layout and not to the mission.
void KMissionTip::ClearData() {
    K_GUARD_BEGIN
    m_nMissionID = -1;
    m_strQuestName = KBasicString();
    m_nHeight = 0;
    if (m_pControlPanel) m_pControlPanel->Clear();
    FreeLines();
    m_bComplete = 0;
    m_bShowCompleteNpc = 0;
    K_GUARD_END(u"KMissionTip::ClearData")
}

// Collects the present state for HudMeasures and stores the height it returns. Call it after the
// text has been fed to the strip, because the text area's height is one of the inputs.
void KMissionTip::CalcHeight() {
    K_GUARD_BEGIN
    HudMeasures::STipHeightInput in;
    in.bHasStrip = m_pControlPanel != nullptr;
    in.bReduced = m_pControlPanel && !m_pControlPanel->m_bExpanded;
    in.bShowRemainTime = m_bShowRemainTime != 0;
    in.bEmptyName = m_strQuestName.IsEmpty();
    in.bCompletionNpc = m_bShowCompleteNpc != 0;
    in.bEnglish = KSystemConfig::IsEnglishRegionLoaded();
    in.bWide = WideLayout();
    in.nLines = m_vecRequire.Count();
    in.nTextAreaHeight = m_pControlPanel ? m_pControlPanel->GetRequireTextHeight() : 0;
    m_nHeight = HudMeasures::MissionTipHeight(in);
    // The strip alone answers the tip's mouse test, so in the expanded wide layout it is given the
    // full height to cover its link text. In other cases its height stays unchanged.
    if (in.bHasStrip && !in.bReduced && in.bWide) m_pControlPanel->m_nHeight = m_nHeight;
    K_GUARD_END(u"KMissionTip::CalcHeight")
}

// Finds the time left for the mission's attribute type and the quest the timer belongs to. Both
// outputs are written only when the result is true.
bool KMissionTip::QueryRemainTime(float& seconds, KBasicString& quest) const {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player || m_nMissionID < 0) return false;
    const int32_t type = SMissionTipHooks::MissionAttrType(m_nMissionID);
    if (type < 0) return false;
    float left = 0.0f;
    uint16_t key = 0;
    if (!player.QueryTimerMissionRemain(type, left, key)) return false;
    quest = SMissionTipHooks::QuestName(key);
    seconds = left;
    return true;
    K_GUARD_END(u"KMissionTip::QueryRemainTime")
}

void KMissionTip::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    m_vecDrawn.Resize(0);
    if (m_bHidden || mode == 1) return;
    KTotalMissionTipControlPanel* outer = TipOuterPanel(this);
    if (outer && outer->m_bClosed) return;
    KRenderInterface* renderer = g_KRenderInterface;
    const int32_t x = origin.x + m_nX;
    int32_t y = origin.y + m_nY;
    // Records each text even without a renderer, so GetDrawnTexts reflects what would have been
    // drawn.
    auto draw = [this, renderer](const KBasicString& text, int32_t px, int32_t py, const KColor& colour) {
        m_vecDrawn.PushBack(text);
        if (renderer) renderer->DrawText(px, py, text.c_str(), &colour, int32_t(0), 1, 14);
    };
    const bool wide = WideLayout();
    const bool english = KSystemConfig::IsEnglishRegionLoaded();
    // Captures y by reference and draws at its value at the time of the call, so y must be moved
    // below the text first. The line is 10 pixels shorter than the strip: 256 against 266, or 196
    // against 206.
    auto separator = [&]() {
        KSpellTileFun::DrawSpellTile(KBasicString(u"SYS.008"), 0, 0, 1, 1, float(x), float(y), wide ? 256.0f : 196.0f,
                                     1.0f, 0, 0, 1, 1, 0, KColor{255, 255, 202, 140}, 0, 0, 1);
    };
    if (m_bShowRemainTime) {
        float seconds = 0.0f;
        KBasicString quest;
        const bool shows = QueryRemainTime(seconds, quest);
        // The expanded flag follows whether a timer is running. The bar is told only when that
        // changes; without the comparison it would be repositioned on each drawn frame.
        if (m_pControlPanel && (m_pControlPanel->m_bExpanded != 0) != shows) {
            m_pControlPanel->m_bExpanded = shows ? 1 : 0;
            if (KOrvanFunctionDlg* bar = TipBar()) bar->RefreshMissionTipPos();
        }
        if (!shows) return;
        draw(quest, x, y, kTipWhite);
        // The fraction is dropped before splitting into minutes and seconds: 125.7 becomes 125 and
        // shows as 2 and 5.
        const int32_t whole = int32_t(seconds);
        KBasicString left;
        left.sprintf(TipText(7012).c_str(), whole / 60, whole % 60);
        draw(left, x, y + 18, kTipWhite);
        y += 18 + 24;
        separator();
        KWindowBase::RenderWindow(origin, mode);
        return;
    }
    // A tip without a mission name draws nothing at all, its child windows included.
    if (m_strQuestName.IsEmpty()) return;
    int32_t shortened = 0;
    draw(StringTooLongProcess(m_strQuestName, 35, KBasicString(u"..."), shortened), x, y,
         m_bComplete ? kTipGreen : KColor{255, 255, 255, 0});
    if (m_pControlPanel && m_pControlPanel->m_bExpanded) {
        if (m_bShowCompleteNpc) {
            // Only the wide English layout uses the editor's measured height; the others count the
            // NPC text as one row.
            y += english && wide ? m_pControlPanel->GetRequireTextHeight() : kTipRow;
        } else {
            for (SMissionTipRequireLine* line : m_vecRequire) {
                // The narrow layout draws its lines itself, one 18-pixel
                // row each, in every region.
                if (!english || !wide) y += kTipRow;
                if (!wide) draw(line->strText, x, y, line->entry.bComplete == 1 ? kTipGreen : kTipGrey);
            }
            if (english && wide && !m_vecRequire.IsEmpty()) y += m_pControlPanel->GetRequireTextHeight();
        }
    }
    // With three lines in the narrow layout y has moved by 54, so the separator lands 78 pixels
    // below the quest name's top. A reduced tip adds only the 24.
    y += 24;
    separator();
    KWindowBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KMissionTip::RenderWindow")
}

// Appends the texts of the latest RenderWindow call to out without clearing it first.
void KMissionTip::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    for (const KBasicString& text : m_vecDrawn) out.PushBack(text);
    K_GUARD_END(u"KMissionTip::GetDrawnTexts")
}

// Only the strip counts as part of the tip for the mouse, and a closed outer panel gives no hit.
// The tip's own position is added to the origin because the strip's coordinates are relative to
// the tip.
int KMissionTip::MouseCursorInWindow(int32_t ox, int32_t oy, int32_t px, int32_t py) {
    K_GUARD_BEGIN
    KTotalMissionTipControlPanel* outer = TipOuterPanel(this);
    if (outer && outer->m_bClosed) return 0;
    if (!m_pControlPanel) return 0;
    return m_pControlPanel->MouseCursorInWindow(ox + m_nX, oy + m_nY, px, py);
    K_GUARD_END(u"KMissionTip::MouseCursorInWindow")
}
