/*
 * Builds and paints the panel that lists what a mission asks for: text goals, an optional
 * countdown and required items. The add methods turn each goal into a heap record, some with child
 * editor or picture windows, and append it to m_vecLine or m_vecItem; CalcHeight then settles the
 * row counts and the window height. RenderWindow walks the same vectors in the same order, so its
 * offsets have to agree with those in CalcHeight and TimeRowOffset. InitWindow must run before
 * goals are added, because prefixes and suffixes are copied into the row text as it is built.
 * Clicked or hovered map links come back through OnCommand, and item tips are answered by
 * QueryTipData.
 */
#include "missions/KMissionRequire.h"

#include "chat/ChatManager.h"
#include "core/KException.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "missions/MissionMsgManager.h"
#include "MissionViewText.h"
#include "missions/PlayerMissionState.h"
#include "base/KPlayerFace.h"
#include "ui/KDialogBase.h"
#include "ui/KItemPicture.h"
#include "ui/KOrvanRichEditor.h"
#include "ui/KWindowManager.h"
#include "world/MapManager.h"
#include "world/NPCManager.h"

IMPLEMENT_KRUNTIME_CLASS(KMissionRequire, KWindowBase, 0)

namespace {

constexpr uint32_t kRequireTitleString = 7031;
constexpr uint32_t kItemTitleString = 7032;
constexpr uint32_t kTimeString = 7012;
constexpr uint32_t kItemTipDebugString = 7033;
constexpr uint32_t kKillCountString = 2400;
constexpr uint32_t kRoundsString = 13984;

// The battleground labels by kind (431, 432, 433) and sub-kind 0 to 6.
constexpr uint32_t kBGLabels[3][7] = {
    {13964, 13965, 13966, 13967, 13968, 13969, 13970},
    {13985, 13971, 13972, 13973, 13974, 13975, 13976},
    {13977, 13978, 13979, 13980, 13981, 13982, 13983},
};

// The first component is the alpha. Any non-zero done gives yellow, zero gives white.
KColor RequireLineColor(uint8_t alpha, int32_t done) {
    return done ? KColor{alpha, 255, 255, 0} : KColor{alpha, 255, 255, 255};
}

KBasicString RequireCount(int32_t current, int32_t required) {
    KBasicString out;
    out.sprintf(u"%d/%d", current, required);
    return out;
}

}  // namespace

// Frees the records only. The child windows they point to are removed by ClearRequire, which also
// empties both vectors, so after Destroy these loops find nothing to free twice.
KMissionRequire::~KMissionRequire() noexcept(false) {
    for (SRequireLine* line : m_vecLine) delete line;
    for (SRequireItem* item : m_vecItem) delete item;
}

void KMissionRequire::class_PropertiesSetup() {}

// The rows go first, while the child windows can still be removed through DelClientWindow, and
// only then does the base class tear down the panel.
void KMissionRequire::Destroy() {
    K_GUARD_BEGIN
    ClearRequire();
    KWindowBase::Destroy();
    K_GUARD_END(u"KMissionRequire::Destroy")
}

void KMissionRequire::InitWindow() {
    K_GUARD_BEGIN
    m_strDoneSuffix = MissionViews::Text(7039);
    m_strItemPrefix = MissionViews::Text(7029);
    m_strLinePrefix = MissionViews::Text(7021);
    m_strMapLinkTip = MissionViews::Text(7097);
    m_strMapKillPrefix = MissionViews::Text(13951);
    K_GUARD_END(u"KMissionRequire::InitWindow")
}

// Decides whether rows get a numbered or fixed prefix and clickable map links. A missing parent
// dialog, or one that is not a KDialogBase, counts as not being in the quest log; the class check
// must stay ahead of the cast.
bool KMissionRequire::IsInQuestLog() {
    K_GUARD_BEGIN
    KWindowBase* dialog = GetParentDialog();
    return dialog && dialog->IsKindOf(KRUNTIME_CLASS(KDialogBase)) &&
           static_cast<KDialogBase*>(dialog)->GetDialogKind() == kQuestLogDialogKind;
    K_GUARD_END(u"KMissionRequire::IsInQuestLog")
}

KBasicString KMissionRequire::MapLink(uint32_t mapId, int32_t x, int32_t y, const KBasicString& text) {
    K_GUARD_BEGIN
    KBasicString out;
    out.sprintf(u"\\m%uX%dY%dS%s\\", mapId, x, y, text.c_str());
    return out;
    K_GUARD_END(u"KMissionRequire::MapLink")
}

// Creates a one-row editor at y 0; RenderWindow moves it to its real row later. The width is
// raised to at least 1 because callers subtract a margin from m_nWidth, which can leave nothing in
// a narrow panel. Returns null on failure, so callers must check.
KOrvanRichEditor* KMissionRequire::MakeEditor(int32_t x, int32_t width, uint16_t maxLine) {
    K_GUARD_BEGIN
    KWindowBase* window = AddClientWindow(u"KOrvanRichEditor", x, 0, width > 0 ? width : 1, kRowHeight, 0, 1);
    if (!window || !window->IsKindOf(KRUNTIME_CLASS(KOrvanRichEditor))) {
        // A window of another class is removed here, since no record will hold a pointer to it and
        // ClearRequire could not find it.
        if (window) DelClientWindow(window);
        return nullptr;
    }
    auto* editor = static_cast<KOrvanRichEditor*>(window);
    editor->m_wMaxLine = maxLine;
    editor->m_byRowHeight = uint8_t(kRowHeight);
    editor->m_byShowRows = 1;
    return editor;
    K_GUARD_END(u"KMissionRequire::MakeEditor")
}

void KMissionRequire::FillLineEditor(SRequireLine* line, const KBasicString& shown) {
    K_GUARD_BEGIN
    line->pEditor = MakeEditor(8, m_nWidth - 8, 1);
    // Without an editor the row still works: RenderWindow falls back to drawing the line's
    // strText.
    if (!line->pEditor) return;
    // The formatter edits its argument in place, so it gets a copy.
    KBasicString text = shown;
    if (!MissionViews::IsEnglishRegion()) CChatManager::AddFormatTxt_AttachNoBrackets(text);
    line->pEditor->ClearData(1);
    line->pEditor->AddParagraph(text, RequireLineColor(255, line->bDone), 0, 1);
    K_GUARD_END(u"KMissionRequire::FillLineEditor")
}

// Takes ownership of the line, which must come from new because ClearRequire and the destructor
// delete it. The height is recomputed at once so that the panel size and nWrappedRows cover the
// new row.
void KMissionRequire::AppendLine(SRequireLine* line) {
    K_GUARD_BEGIN
    m_vecLine.PushBack(line);
    CalcHeight();
    K_GUARD_END(u"KMissionRequire::AppendLine")
}

// Adds a plain row without an editor. RenderWindow prints only the text for such a row, so a
// caller that wants the counts visible must put them into the text.
void KMissionRequire::AddRequire(const KBasicString& text, int32_t required, int32_t current, int32_t done) {
    K_GUARD_BEGIN
    auto* line = new SRequireLine;
    line->strText = text;
    line->nRequired = required;
    line->bDone = done;
    // A finished goal is stored as full whatever was counted: required 5 and current 3 with done
    // set is kept as 5.
    line->nCurrent = done ? required : current;
    AppendLine(line);
    K_GUARD_END(u"KMissionRequire::AddRequire")
}

// Copies the goal itself but not pEditor, so two records never own the same child window. The
// wrapped text is not copied either, as CalcHeight rebuilds it.
void KMissionRequire::AddRequire(const SRequireLine& record) {
    K_GUARD_BEGIN
    auto* line = new SRequireLine;
    line->nKey = record.nKey;
    line->strText = record.strText;
    line->nRequired = record.nRequired;
    line->nCurrent = record.nCurrent;
    line->bDone = record.bDone;
    AppendLine(line);
    K_GUARD_END(u"KMissionRequire::AddRequire")
}

// Adds a row for an NPC goal, shown in an editor so that the name can be a link. Nothing is added
// when the path-finding switch is off or the NPC is unknown. An unfinished goal for Rat with 2 of
// 5 reads "Rat 2/5" outside the quest log.
void KMissionRequire::AddRequire(int32_t npcId, int32_t required, int32_t current, int32_t done) {
    K_GUARD_BEGIN
    if (!MissionViews::SwitchOn(FO_ENABLEMISSIONAUTOFINDPATH)) return;
    SNPCData* npc = nullptr;
    if (!CNPCManager::Exists() || CNPCManager::Instance()->GetNPCData(npcId, npc) != 0 || !npc) return;
    auto* line = new SRequireLine;
    line->nKey = npcId;
    line->strText = npc->m_strName;
    line->nRequired = required;
    line->bDone = done;
    line->nCurrent = done ? required : current;
    const bool questLog = IsInQuestLog();
    KBasicString shown;
    // The line is appended only at the end of the method, so Count() + 1 is its own position
    // counted from 1. Rows of other kinds in m_vecLine count too.
    if (questLog) shown = m_strLinePrefix + MissionViews::Number(m_vecLine.Count() + 1) + MissionViews::Colon();
    const KBasicString counts = KBasicString(u" ") + RequireCount(line->nCurrent, required);
    if (done) {
        shown += npc->m_strName + counts + m_strDoneSuffix;
    } else {
        SMapData* map = nullptr;
        // The name becomes a link only in the quest log and only if the NPC's scene is a known
        // map; otherwise it stays plain text. Finished goals never get a link.
        if (questLog && CMapManager::Exists() &&
            CMapManager::Instance()->GetMapDataByIDNum(uint32_t(npc->m_nSceneID), map) == 0 && map)
            shown += MapLink(uint32_t(npc->m_nSceneID), npc->m_nX, npc->m_nY, npc->m_strName);
        else
            shown += npc->m_strName;
        shown += counts;
    }
    FillLineEditor(line, shown);
    AppendLine(line);
    K_GUARD_END(u"KMissionRequire::AddRequire")
}

// Works like the NPC version, but the goal is a whole map. The prefix carries no number, and the
// link leads to the map's own position, so a map without one keeps a plain name.
void KMissionRequire::AddRequire_MapKill(uint32_t mapId, int32_t required, int32_t current, int32_t done) {
    K_GUARD_BEGIN
    if (!MissionViews::SwitchOn(FO_ENABLEMISSIONAUTOFINDPATH)) return;
    SMapData* map = nullptr;
    if (!CMapManager::Exists() || CMapManager::Instance()->GetMapDataByIDNum(mapId, map) != 0 || !map) return;
    auto* line = new SRequireLine;
    line->strText = map->m_strMapName;
    line->nRequired = required;
    line->bDone = done;
    line->nCurrent = done ? required : current;
    const bool questLog = IsInQuestLog();
    KBasicString shown;
    if (questLog) shown = m_strMapKillPrefix;
    const KBasicString counts = MissionViews::Text(kKillCountString) + MissionViews::Colon() +
                                RequireCount(line->nCurrent, required);
    if (done) {
        shown += map->m_strMapName + counts + m_strDoneSuffix;
    } else {
        if (questLog && map->m_bHasPos)
            shown += MapLink(mapId, map->m_nPosX, map->m_nPosY, map->m_strMapName);
        else
            shown += map->m_strMapName;
        shown += counts;
    }
    FillLineEditor(line, shown);
    AppendLine(line);
    K_GUARD_END(u"KMissionRequire::AddRequire_MapKill")
}

// Adds an item row made of a picture and, with path finding on, an editor. Unknown items are
// skipped. If the picture cannot be created the record is still added, and RenderWindow copes with
// either child being null.
void KMissionRequire::AddRequireItem(uint32_t itemId, int32_t required, int32_t current, int32_t done) {
    K_GUARD_BEGIN
    const SITEMATTR* attr = nullptr;
    if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(itemId, attr) != 0 || !attr) return;
    auto* item = new SRequireItem;
    item->dwItemID = itemId;
    item->strName = attr->strItemName;
    // Taken before the PushBack at the end, so it equals the slot this item will occupy in
    // m_vecItem, which is the numbering QueryTipData looks items up by.
    const int32_t index = m_vecItem.Count();
    KWindowBase* window = AddClientWindow(u"KItemPicture", 8, 0, 32, 32, 0, 1);
    if (window && window->IsKindOf(KRUNTIME_CLASS(KItemPicture))) {
        item->pPicture = static_cast<KItemPicture*>(window);
        item->pPicture->SetPic(attr->strIconName);
        item->pPicture->SetItemIndex(index);
        item->pPicture->SetItemID(itemId);
    } else if (window) {
        DelClientWindow(window);
    }
    item->nRequired = required;
    item->bDone = done;
    item->nCurrent = done ? required : current;
    // With the switch off there is no editor, and RenderWindow draws the name and counts itself.
    if (MissionViews::SwitchOn(FO_ENABLEMISSIONAUTOFINDPATH)) {
        item->pEditor = MakeEditor(56, m_nWidth - 56, 5);
        if (item->pEditor) {
            KOrvanRichEditor* editor = item->pEditor;
            editor->m_bShowLastLine = 0;
            const bool questLog = IsInQuestLog();
            const KBasicString colon = MissionViews::Colon();
            KBasicString name;
            if (questLog) name = m_strItemPrefix + MissionViews::Number(index + 1) + colon;
            name += item->strName;
            KBasicString cut;
            int32_t shortened = 0;
            // The name is shortened before any link codes are added; cutting afterwards could
            // slice through the codes and break the link.
            StringTooLongProcess1(cut, editor->m_nWidth - 20, 14, shortened, KBasicString(u"..."), name);
            name = cut;
            if (!done && questLog && attr->nSceneID != 0) {
                SMapData* map = nullptr;
                const std::u16string_view view = name.View();
                // The colon character itself (": " is the English colon with
                // its space, which stays in the linked part).
                const size_t at = view.find(MissionViews::IsEnglishRegion() ? u':' : u'\xFF1A');
                // Splits at the first colon so that the numbered prefix stays outside the link:
                // "Item 1: Apple" becomes plain "Item 1:" followed by a linked " Apple". If
                // shortening has removed the colon, the name is left unlinked.
                if (at != std::u16string_view::npos && CMapManager::Exists() &&
                    CMapManager::Instance()->GetMapDataByIDNum(uint32_t(attr->nSceneID), map) == 0 && map) {
                    const KBasicString first(view.substr(0, at + 1));
                    const KBasicString second(view.substr(at + 1));
                    name = first + MapLink(uint32_t(attr->nSceneID), attr->nSceneX, attr->nSceneY, second);
                }
            }
            KBasicString counts;
            if (done)
                counts.sprintf(u"%d/%d %s", item->nCurrent, required, m_strDoneSuffix.c_str());
            else
                counts.sprintf(u"%d/%d", item->nCurrent, required);
            const KColor colour = RequireLineColor(255, done);
            editor->ClearData(1);
            // The editor is opened to 16 rows while the two paragraphs go in, and is then fitted
            // to the lines they really take: 3 lines give a height of 3 * kRowHeight.
            editor->m_byShowRows = 16;
            editor->AddParagraph(name, colour, 0, 1);
            editor->AddParagraph(counts, colour, 0, 1);
            const int32_t rows = editor->GetLineCount();
            editor->m_nHeight = kRowHeight * rows;
            // The row count is stored in a byte, so without the cap 256 rows would turn into 0.
            editor->m_byShowRows = uint8_t(std::min(rows, 255));
        }
    }
    m_vecItem.PushBack(item);
    CalcHeight();
    K_GUARD_END(u"KMissionRequire::AddRequireItem")
}

// Adds a battleground goal whose value packs three numbers in decimal digits. For 203010 the
// sub-kind is 2, the rounds are 3 and the required count is 10. Unlike the other add methods, it
// works out progress and completion itself from the player's mission state.
void KMissionRequire::AddBGRequest(int32_t kind, int64_t value) {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player) return;
    const uint16_t questId = player.MissionState()->m_wCurrentQuestID;
    // Both 0 and 0xFFFF are treated as having no current quest, and no row is added.
    if (questId == 0 || questId == 0xFFFF) return;
    const int64_t subKind = value / 100000;
    const int64_t rounds = (value % 100000) / 1000;
    const int32_t required = int32_t(value % 1000);
    KBasicString body;
    int32_t current = 0;
    // Other kinds leave the body empty and the progress at 0. The check also keeps kind - 431
    // within the three rows of kBGLabels.
    if (kind >= 431 && kind <= 433) {
        int32_t bg[4] = {0, 0, 0, 0};
        player.GetMissionBGData(value, questId, eXQCT_RequestBGJoin + (kind - 431), bg);
        // Progress is read from the last of the four slots and capped, so 12 out of 10 is shown as
        // 10 / 10.
        current = std::min(bg[3], required);
        KBasicString label;
        // Sub-kinds outside the table get an empty label instead of an index past its end; kind
        // 431 with sub-kind 2 picks string 13966.
        if (subKind >= 0 && subKind <= 6) label = MissionViews::Text(kBGLabels[kind - 431][subKind]);
        body.sprintf(u"%s %d / %d", label.c_str(), current, required);
    }
    KBasicString text;
    if (rounds > 0)
        text.sprintf(u"%d%s%s", int32_t(rounds), MissionViews::Text(kRoundsString).c_str(), body.c_str());
    else
        text.sprintf(u"%s", body.c_str());
    auto* line = new SRequireLine;
    line->strText = text;
    line->nRequired = required;
    // A required count of 0 is complete at once, since 0 >= 0.
    line->bDone = current >= required ? 1 : 0;
    line->nCurrent = line->bDone ? required : current;
    AppendLine(line);
    K_GUARD_END(u"KMissionRequire::AddBGRequest")
}

// Replaces any earlier time. Zero means no countdown, and the row then takes no space.
void KMissionRequire::AddTimeRemain(uint32_t seconds) {
    K_GUARD_BEGIN
    m_dwTimeRemain = seconds;
    CalcHeight();
    K_GUARD_END(u"KMissionRequire::AddTimeRemain")
}

// Empties the panel for reuse. Child windows are removed before their record is deleted, because
// the record holds the pointers needed to find them. The closing CalcHeight brings the height down
// to 0.
void KMissionRequire::ClearRequire() {
    K_GUARD_BEGIN
    for (SRequireLine* line : m_vecLine) {
        if (line->pEditor) DelClientWindow(line->pEditor);
        delete line;
    }
    m_vecLine.Resize(0);
    for (SRequireItem* item : m_vecItem) {
        if (item->pPicture) DelClientWindow(item->pPicture);
        if (item->pEditor) DelClientWindow(item->pEditor);
        delete item;
    }
    m_vecItem.Resize(0);
    m_dwTimeRemain = 0;
    CalcHeight();
    K_GUARD_END(u"KMissionRequire::ClearRequire")
}

// Adds up the sections from top to bottom; an empty one takes no space. Two single-row lines, a
// countdown and one item give 30 + 2 * kRowHeight + 10, then 26, then 80. Any change to these
// numbers must be matched in RenderWindow and TimeRowOffset.
void KMissionRequire::CalcHeight() {
    K_GUARD_BEGIN
    int32_t h = 0;
    if (m_vecLine.Count() > 0) {
        h = 30;
        const bool english = MissionViews::IsEnglishRegion();
        for (SRequireLine* line : m_vecLine) {
            if (english) {
                // BreakLine puts line breaks into the string it is given, so each run starts again
                // from strText; wrapping the old result would pile up breaks. The minimum of 1
                // keeps a row for empty text.
                line->strWrapped = line->strText;
                line->nWrappedRows = std::max(KWindowManager::BreakLine(line->strWrapped, kWrapWidth, 14), 1);
            } else {
                line->nWrappedRows = 1;
            }
            h += kRowHeight * line->nWrappedRows;
        }
        h += 10;
    }
    if (m_dwTimeRemain != 0) h += 26;
    // Each item takes a fixed 40 whatever its editor's height. The other 40 is the 30 above the
    // first item plus 10 of space at the bottom.
    if (m_vecItem.Count() > 0) h += 40 * m_vecItem.Count() + 40;
    m_nHeight = h;
    OnDirtyNotify();
    K_GUARD_END(u"KMissionRequire::CalcHeight")
}

// Gives the top of the countdown within the panel, which is the height of the line section. It
// relies on the nWrappedRows values left by CalcHeight, and is 0 without lines because the
// countdown then comes first.
int32_t KMissionRequire::TimeRowOffset() const {
    K_GUARD_BEGIN
    if (m_vecLine.Count() == 0) return 0;
    int32_t r = 30;
    for (const SRequireLine* line : m_vecLine) r += kRowHeight * line->nWrappedRows;
    return r + 10;
    K_GUARD_END(u"KMissionRequire::TimeRowOffset")
}

// Appends to out without clearing it. Only text drawn directly by this class is listed, not what
// the child editors show.
void KMissionRequire::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    for (const KBasicString& text : m_vecDrawnTexts) out.PushBack(text);
    K_GUARD_END(u"KMissionRequire::GetDrawnTexts")
}

// Draws the countdown in passes where the rest of the panel is not redrawn, and refreshes
// m_dwTimeRemain from the player's first mission timer. Without a main player the stored value is
// shown as it is.
void KMissionRequire::DrawTimeRow(int32_t x, int32_t y) {
    K_GUARD_BEGIN
    const int32_t r = TimeRowOffset();
    if (!(m_nY + r >= 0 && m_nY + r + kRowHeight <= m_nClipHeight)) return;
    const KBasicString format = MissionViews::Text(kTimeString);
    if (format.IsEmpty()) return;
    if (const KPlayerFace player = KPlayerFace::MainPlayer()) {
        const float timer = player.MissionState()->m_afMissionTimer[0];
        // Fractions are dropped, so 125.9 becomes 125 and is formatted as 2 minutes and 5 seconds.
        // Negative timers are turned into 0 first, because converting a negative float to unsigned
        // is undefined.
        m_dwTimeRemain = timer > 0.0f ? uint32_t(timer) : 0u;
    }
    // A countdown that has reached 0 is still drawn in this pass ("0:00");
    // the row is gone from the next live pass on.
    KBasicString text;
    text.sprintf(format.c_str(), m_dwTimeRemain / 60u, m_dwTimeRemain % 60u);
    MissionViews::DrawText(x + 8, y + r, text, KColor{GetAlphaLevel(0), 255, 255, 255});
    m_vecDrawnTexts.PushBack(text);
    K_GUARD_END(u"KMissionRequire::DrawTimeRow")
}

// Has two kinds of pass. With mode 1 or no cache it lays out and draws everything except the
// countdown, for which it only leaves a gap; otherwise it draws the countdown alone.
void KMissionRequire::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    const int32_t x = origin.x + m_nX;
    const int32_t y = origin.y + m_nY;
    // The panel can be taller than its parent and scroll inside it, so rows are clipped against
    // the parent's height. This must be set before DrawTimeRow, which reads it.
    m_nClipHeight = m_pParent ? m_pParent->m_nHeight : m_nHeight;
    // A block is shown only if it fits completely. With m_nY at -20, a 20-high block at 30 spans
    // 10 to 30 and is shown, while one at 10 starts at -10 and is not.
    auto visible = [this](int32_t r, int32_t h) { return m_nY + r >= 0 && m_nY + r + h <= m_nClipHeight; };
    const uint8_t alpha = GetAlphaLevel(0);
    const KColor title{alpha, 255, 202, 140};
    const bool english = MissionViews::IsEnglishRegion();
    if (mode == 1 || !m_bCached) {
        m_vecDrawnTexts.Resize(0);
        int32_t r = 0;
        if (m_vecLine.Count() > 0) {
            if (visible(0, 20)) {
                const KBasicString text = MissionViews::Text(kRequireTitleString);
                MissionViews::DrawText(x, y, text, title, 18);
                m_vecDrawnTexts.PushBack(text);
            }
            r = 30;
            for (SRequireLine* line : m_vecLine) {
                const int32_t rows = english ? line->nWrappedRows : 1;
                // A wrapped line is shown or hidden as a whole, never cut between its rows.
                if (visible(r, kRowHeight * rows)) {
                    if (line->pEditor) {
                        // Editors are children and are placed relative to the panel, so they take
                        // r alone, while direct text needs x and y added.
                        line->pEditor->MoveToY(r, 0);
                        line->pEditor->ShowWindow(eShow_Display, 0);
                    } else {
                        const KBasicString& text = english ? line->strWrapped : line->strText;
                        const KColor colour = RequireLineColor(alpha, line->bDone);
                        const std::u16string_view view = text.View();
                        size_t start = 0;
                        // Splits the text at line breaks. For "ab\ncd" start goes 0, 3, 6 and the
                        // loop ends past size 5. The <= lets an empty text still give one empty
                        // row.
                        for (int32_t i = 0; start <= view.size(); ++i) {
                            size_t end = view.find(u'\n', start);
                            if (end == std::u16string_view::npos) end = view.size();
                            const KBasicString row(view.substr(start, end - start));
                            MissionViews::DrawText(x + 8, y + r + kRowHeight * i, row, colour);
                            m_vecDrawnTexts.PushBack(row);
                            start = end + 1;
                        }
                    }
                } else if (line->pEditor) {
                    // An editor would otherwise stay visible at its previous position after its
                    // row has scrolled out.
                    line->pEditor->ShowWindow(eShow_Hide, 0);
                }
                r += kRowHeight * rows;
            }
            r += 10;
        }
        // Keeps the items below the countdown; the 26 must match CalcHeight.
        if (m_dwTimeRemain != 0) r += 26;
        if (m_vecItem.Count() > 0) {
            if (visible(r, 20)) {
                const KBasicString text = MissionViews::Text(kItemTitleString);
                MissionViews::DrawText(x, y + r, text, title, 18);
                m_vecDrawnTexts.PushBack(text);
            }
            r += 30;
            for (SRequireItem* item : m_vecItem) {
                // Hidden items still advance r by 40, so the later ones keep their places.
                const bool show = visible(r, 35);
                if (item->pPicture) {
                    item->pPicture->MoveToY(english ? r + 8 : r, 0);
                    item->pPicture->ShowWindow(show ? eShow_Display : eShow_Hide, 0);
                }
                if (item->pEditor) {
                    item->pEditor->MoveToY(english ? r + 10 : r + 8, 0);
                    item->pEditor->ShowWindow(show ? eShow_Display : eShow_Hide, 0);
                } else if (show) {
                    KBasicString text = item->strName + u" " + RequireCount(item->nCurrent, item->nRequired);
                    if (item->bDone) text += m_strDoneSuffix;
                    MissionViews::DrawText(x + 56, y + r + 8, text, RequireLineColor(alpha, item->bDone));
                    m_vecDrawnTexts.PushBack(text);
                }
                r += 40;
            }
        }
    } else if (m_dwTimeRemain != 0) {
        DrawTimeRow(x, y);
    }
    // Runs last, when the children have already been moved and shown or hidden for this pass.
    KWindowBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KMissionRequire::RenderWindow")
}

// Handles map links in the editors: a click sends the player to the target, a hover shows a tip.
// Returns 1 when the event is consumed and 0 when it is not meant for this panel.
int KMissionRequire::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const uint32_t event = command & 0xFFFF;
    const uint32_t sub = command >> 16;
    if (sub != kSubCmdHyperLinkMapInfo || !MissionViews::SwitchOn(FO_ENABLEMISSIONAUTOFINDPATH)) return 0;
    const auto* link = reinterpret_cast<const SHyperLinkData*>(param);
    if (event == eCmd_LClick) {
        const KPlayerFace player = KPlayerFace::MainPlayer();
        // A missing link or player means no movement, but the click still counts as handled.
        if (link && player) player.GotoDestination(uint32_t(link->m_nValue), link->m_nX, link->m_nY);
        return 1;
    }
    if (event == kEventHover) {
        if (!link) {
            MissionViews::Debug(u"Debug\xFF1AKMissionRequire::OnCommand() eSubCmd_HyperLink_MapInfo NULL");
            return 1;
        }
        m_TipData.ClearTipData();
        SMapData* map = nullptr;
        // The tip appears only if the link's map is known.
        if (CMapManager::Exists() && CMapManager::Instance()->GetMapDataByIDNum(uint32_t(link->m_nValue), map) == 0 &&
            map && KWindowManager::Exists()) {
            m_TipData.AddNewLineTipString(m_strMapLinkTip, 290, 290, KColor{255, 150, 150, 255}, 1, 0);
            KWindowManager* manager = KWindowManager::Instance();
            const KPoint at{manager->m_ptCursor.x, manager->m_ptCursor.y - 10};
            manager->ShowTip(at, &m_TipData, 3, 0, 0, 0);
        }
        return 1;
    }
    return 0;
    K_GUARD_END(u"KMissionRequire::OnCommand")
}

void KMissionRequire::HideHyperLinkTip() {
    K_GUARD_BEGIN
    if (KWindowManager::Exists()) KWindowManager::Instance()->HideTip();
    K_GUARD_END(u"KMissionRequire::HideHyperLinkTip")
}

// Returns 0 when a tip is ready and 1 when there is none. The caller receives a pointer to
// m_TipData, which OnCommand also uses for link tips, so its content lasts only until the next
// hover or query.
int KMissionRequire::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                  int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    m_TipData.ClearTipData();
    // The dialog kind is recorded before the index checks, so it is updated even when no tip
    // follows.
    if (hovered && CTipManager::Exists()) {
        KWindowBase* root = hovered->GetRootParentDialog();
        if (root && root->IsKindOf(KRUNTIME_CLASS(KDialogBase)))
            CTipManager::Instance()->m_nTipDialogKind = static_cast<KDialogBase*>(root)->GetDialogKind();
    }
    if (index == -1) return 1;
    if (CTipManager::Exists() && CTipManager::Instance()->IsQueryingTip2()) return 1;
    // Guards the lookup below against an index that no longer matches the list, for instance after
    // ClearRequire.
    if (index < 0 || index >= m_vecItem.Count()) return 1;
    const SRequireItem* item = m_vecItem[index];
    if (m_TipData.GenerateItemTipData(item->dwItemID) != 0) return 1;
    if (IsDebugOutputOn()) {
        KBasicString line;
        line.sprintf(MissionViews::Text(kItemTipDebugString).c_str(), item->dwItemID, index, m_vecItem.Count());
        m_TipData.AddNewLineTipString(line, 290, 290, KColor{255, 130, 130, 140}, 1, 0);
    }
    // Set only on success; on the earlier returns the caller's pointer is left untouched.
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KMissionRequire::QueryTipData")
}
