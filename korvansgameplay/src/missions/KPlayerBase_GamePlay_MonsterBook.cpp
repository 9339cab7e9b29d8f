// The monster book's messages (main type 33) on the addressed player: the
// zone pages, a monster's details, key updates, the book's notices, the
// activation, the flags and keys of every zone, opened zones and the book
// level. They live beside the mission side the key notices feed (the book
// and its pages are of the mini-game area). Every payload begins with the player's 8-byte object id; each
// handler checks the bytes it reads and drops a short message with a line.
#include <algorithm>

#include "core/KException.h"
#include <array>
#include <vector>

#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "MessageReader.h"
#include "character/ModifyManager.h"
#include "core/LogManager.h"
#include "base/StateWindowHooks.h"
#include "minigames/KOrvanMonsterCollectBookDlg.h"
#include "minigames/KOrvanSummonMonsterDlg.h"
#include "minigames/PlayerMiniGameState.h"
#include "missions/KOrvanRecordDlg.h"
#include "missions/MissionManager.h"
#include "pawn/KPlayerBase.h"
#include "pawn/MissionRequire.h"
#include "ui/KWindowManager.h"
#include "world/NPCManager.h"

namespace {

// The same category number that MissionFiles::Log passes, so the book's lines and the mission
// managers' lines fall under one log category.
constexpr int32_t kBookLogCategory = 13;
// Also the number of count bytes in S2CUpdateMCollectFlagAndKey: a change of kZonePages moves the
// offset where that message's pairs begin, so the sender must use the same number of zones.
constexpr int32_t kBookZones = KOrvanMonsterCollectBookDlg::kZonePages;
// Takes the place of the type or monster number in a key index and means the whole group or the
// whole zone.
constexpr int32_t kBookWholeKey = 999;
constexpr int32_t kBookNoticeColour = 0x00FFFFFF;
constexpr uint32_t kBookShowWithFocus = 0x12;

// The payload of a 33/x message (object id at 0).
struct SBookPayload {
    // Points into the message's own bytes and owns nothing, so a payload must not outlive its
    // message.
    const uint8_t* data;
    size_t size;
    // end is the offset just past the last byte wanted: Has(12) covers bytes 0 to 11. U8 and U16
    // test nothing themselves, so a handler must ask Has for its highest offset first.
    bool Has(size_t end) const { return size >= end; }
    uint8_t U8(size_t at) const { return data[at]; }
    // Low byte first: the bytes 0x34 0x12 read as 0x1234.
    uint16_t U16(size_t at) const { return uint16_t(data[at] | data[at + 1] << 8); }
};

// Offsets count from where the reader stands, so a handler calls this before it reads anything
// else; the first field after the object id is then at 8.
SBookPayload BookPayloadOf(CMessageReader& message) { return {message.Current(), message.Remaining()}; }

// A message shorter than its fields: one line, nothing applied.
int BookShort(const char16_t* handler, const SBookPayload& p, size_t needed) {
    CLogManager::Instance()->LogMessage(LOG_ERROR, kBookLogCategory, u"KPlayerBase::%s: %d bytes, %d needed\n", handler,
                                        int32_t(p.size), int32_t(needed));
    return -1;
}

// May be null. The handlers test for that, and some still apply what does not need the window,
// such as the level in S2CUpdateMCollectFlagAndKey.
KOrvanMonsterCollectBookDlg* OpenBook() { return KOrvanMonsterCollectBookDlg::s_pBook; }

// Shown with focus through the window manager (its layer and focus), or by
// itself outside one.
void ShowBook(KOrvanMonsterCollectBookDlg* book) {
    if (KWindowManager::Exists() && KWindowManager::Instance()->GetDialog(KOrvanMonsterCollectBookDlg::kKind) == book)
        KWindowManager::Instance()->ShowDialog(int32_t(kBookShowWithFocus), KOrvanMonsterCollectBookDlg::kKind, 0);
    else
        book->ShowWindow(int32_t(kBookShowWithFocus), 0);
}

// Without a modify manager the notice is dropped, not kept for later.
void BookNotify(KPlayerBase* player, int32_t type, int32_t argument) {
    if (CModifyManager::Exists()) CModifyManager::Instance()->RecvAllUpdateMessage(player, type, argument);
}

// Zones and monsters count from 1 in a key index but from 0 in the book, which is why callers add
// 1: zone 2, monster 4 of the book go in as 3 and 5.
int32_t BookKeyIndex(int32_t zone, int32_t type, int32_t monster) {
    return CMissionManager::ComposeMonsterKeyIndex(zone, type, monster);
}

template <class... A>
void BookText(uint32_t id, const A&... args) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id, args...);
}

void BookStateEffect() { SStateWindowHooks::SpawnMobCollectEffect(); }

// Sends 33/sub with a four-byte body: b4, b5 and two zero bytes.
void BookSend(uint8_t sub, uint8_t b4, uint8_t b5) {
    CMessageWriter message;
    WriteProtoHeader(message, 3, 33, sub);
    message.WriteU8(b4);
    message.WriteU8(b5);
    message.WriteU8(0);
    message.WriteU8(0);
    SendGameMessage(message, false);
}

// The key notice of a zone's monster, as the book answers it (the answers
// the mission conditions read): the whole zone, else its group (the book
// takes the group type less 1), else the monster itself (types 20 and 21).
void BookNotifyKeys(KPlayerBase* player, const KOrvanMonsterCollectBookDlg& book, int32_t zone, int32_t type,
                    int32_t monster) {
    // Widest answer first, and one branch at most runs. With zone 2, type 3, monster 4: a complete
    // zone sends 21 for (3, 999, 999); a complete group, asked of the book as type 2, sends 21 for
    // (3, 3, 999); otherwise 20 and 21 both go out for (3, 3, 5). In that last case a negative
    // monster sends nothing.
    if (book.CheckMonsterCollectFlagByZone(zone)) {
        BookNotify(player, 21, BookKeyIndex(zone + 1, kBookWholeKey, kBookWholeKey));
    } else if (book.CheckMonsterCollectFlagByType(zone, type - 1)) {
        BookNotify(player, 21, BookKeyIndex(zone + 1, type, kBookWholeKey));
    } else if (monster >= 0) {
        BookNotify(player, 20, BookKeyIndex(zone + 1, type, monster + 1));
        BookNotify(player, 21, BookKeyIndex(zone + 1, type, monster + 1));
    }
}

// The summon window belongs to the renewed book: only with
// ENABLECHINAMOBCOLLECT do the book's level and keys refresh its buttons.
void BookRefreshSummonButtons() {
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLECHINAMOBCOLLECT)) return;
    if (KOrvanSummonMonsterDlg* summon = KOrvanSummonMonsterDlg::Find()) summon->RefreshButtonState();
}

}  // namespace

int KPlayerBase::S2CViewMonsterPage(CMessageReader& message) {
    K_GUARD_BEGIN
    const SBookPayload p = BookPayloadOf(message);
    // The fixed part ends at 12 and the bitmap takes the rest. The test also keeps the unsigned
    // p.size - 12 from wrapping; a message of exactly 12 bytes has an empty bitmap.
    if (!p.Has(12)) return BookShort(u"S2CViewMonsterPage", p, 12);
    const int32_t zone = p.U8(8);
    KOrvanMonsterCollectBookDlg* book = OpenBook();
    KOrvanMCollectBookZonePage* page = book ? book->GetZonePage(zone) : nullptr;
    if (!page) return 0;
    const int32_t kept = page->UpdateTreeAll(p.data + 12, p.size - 12);
    if (kept > 0)
        CLogManager::Instance()->LogMessage(LOG_NOTICE, kBookLogCategory,
                                            u"KPlayerBase::S2CViewMonsterPage zone %d: %d monsters past the "
                                            u"%d-byte bitmap keep their state\n",
                                            zone, kept, int32_t(p.size - 12));
    // The tree is updated before the page and buttons are refreshed, and the window is shown last,
    // so it opens with the new state.
    book->RefreshShowPage(0, zone);
    book->RefreshButtonState();
    if (p.U8(9) == 1) ShowBook(book);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CViewMonsterPage")
}

// The message names a zone but no monster: the details go to the node currently selected in that
// zone's page, and nothing happens when none is. Byte 9 is reduced to 0 or 1, byte 10 is passed as
// it stands.
int KPlayerBase::S2CViewMonsterData(CMessageReader& message) {
    K_GUARD_BEGIN
    const SBookPayload p = BookPayloadOf(message);
    if (!p.Has(11)) return BookShort(u"S2CViewMonsterData", p, 11);
    const int32_t zone = p.U8(8);
    KOrvanMonsterCollectBookDlg* book = OpenBook();
    KOrvanMCollectBookZonePage* page = book ? book->GetZonePage(zone) : nullptr;
    const KOrvanMCollectBookZonePage::SNode* node = page ? page->GetCurrentNode() : nullptr;
    if (!node) return 0;
    if (KOrvanMCollectBookMonsterInfo* panel = book->GetMonsterInfo())
        panel->UpdateData(zone, node->nMonster, node->nState, node->nNpcID, p.U8(9) != 0 ? 1 : 0, p.U8(10),
                          node->nItemID, node->wTurnValue);
    // Outside the panel test on purpose of order: the notices depend on the book's flags alone and
    // go out even when there is no info panel.
    BookNotifyKeys(this, *book, zone, node->nType, node->nMonster);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CViewMonsterData")
}

// Applies one monster's new state in a fixed order: open zones, tree node, effects, refresh, info
// panel, and the notices at the end. The notices are chosen by asking the page what is complete,
// so the tree must already hold the new state by then.
int KPlayerBase::S2CUpdateMonsterKey(CMessageReader& message) {
    K_GUARD_BEGIN
    const SBookPayload p = BookPayloadOf(message);
    if (!p.Has(16)) return BookShort(u"S2CUpdateMonsterKey", p, 16);
    KOrvanMonsterCollectBookDlg* book = OpenBook();
    if (!book) return 0;
    const int32_t zone = p.U8(8), monster = p.U8(9), type = p.U8(10), state = p.U8(11);
    const int32_t detail = p.U8(12) != 0 ? 1 : 0, keys = p.U8(13), opened = p.U8(14);
    // The count only grows here; an equal or smaller one is ignored, so the text appears once per
    // increase. With 3 stored, a 4 shows the text and a repeated 4 does not. It comes before the
    // page lookup and therefore holds even when the zone has no page.
    if (opened > MiniGameState().m_byMonsterBookOpenZones) {
        BookText(17427, opened);
        MiniGameState().m_byMonsterBookOpenZones = uint8_t(opened);
        book->RefreshButtonState();
    }
    KOrvanMCollectBookZonePage* page = book->GetZonePage(zone);
    if (!page) return 0;
    // FindTreeNode sets the node that GetFoundNode returns. The old state is copied out before
    // UpdateTree runs, since the effects below need the old and new state side by side. found is
    // used again further down for its item, which relies on UpdateTree leaving the node in place.
    page->FindTreeNode(monster);
    const KOrvanMCollectBookZonePage::SNode* found = page->GetFoundNode();
    const int32_t before = found ? found->nState : 0;
    page->UpdateTree(type, monster, state, keys);
    const KOrvanMCollectBookZonePage::SNode* current = page->GetCurrentNode();
    // The effects mark a change of the named monster: a monster without a
    // node changed nothing, whatever the current node's state.
    if (current && found && !book->IsHidden() && before != state) {
        book->SpawnEffect(1);
        // State 2 plays effect 0 on top of effect 1, again just on the change into that state and
        // not when it is sent again.
        if (state == 2) book->SpawnEffect(0);
    }
    book->RefreshShowPage(0, zone);
    book->RefreshButtonState();
    if (KOrvanMCollectBookMonsterInfo* panel = book->GetMonsterInfo(); current && panel)
        panel->UpdateData(zone, current->nMonster, current->nState, current->nNpcID, detail, keys, current->nItemID,
                          0);
    // Placed after the effects, which need a visible book: a book that this very message opens
    // shows no effect for it.
    if (p.U8(15) == 1 && book->IsHidden()) ShowBook(book);

    // The same widest-first choice as in BookNotifyKeys, asked of the page itself. The missions
    // that want the monster's item are looked at only when neither the zone nor the group is
    // complete.
    if (page->CheckTreeNodeByZone()) {
        BookNotify(this, 21, BookKeyIndex(zone + 1, kBookWholeKey, kBookWholeKey));
    } else if (page->CheckTreeNodeByType(type)) {
        BookNotify(this, 21, BookKeyIndex(zone + 1, type, kBookWholeKey));
    } else {
        // The item comes from the monster the message names, which need not be the one selected in
        // the page.
        if (found && CMissionManager::Exists()) {
            std::vector<SMissionRequireState> states;
            QueryMissionCompleteByItem(uint32_t(found->nItemID), states);
            for (const SMissionRequireState& s : states) {
                const SMissionRequireEntry& e = s.arrEntry[0];
                if (e.nKind != EQCT_ITEM) continue;
                if (e.bComplete) {
                    // The shown flag makes the line appear once per completion. It is set even
                    // when no line could be composed, and cleared in the other branch when the
                    // condition is no longer met, so that a later completion is announced again.
                    if (!CMissionManager::IsMissionItemCompleteShown(s.wMissionID, e.nIndex)) {
                        KBasicString line;
                        if (ComposeMissionCompleteByQuest(line, s.wMissionID, e, 1, -1) == 0 &&
                            CStringInfoManager::Exists())
                            CStringInfoManager::Instance()->ShowColorGameMessage(kBookNoticeColour, line.c_str());
                        CMissionManager::SetMissionItemCompleteIsShown(s.wMissionID, e.nIndex, 1);
                    }
                } else if (CMissionManager::IsMissionItemCompleteShown(s.wMissionID, e.nIndex)) {
                    CMissionManager::SetMissionItemCompleteIsShown(s.wMissionID, e.nIndex, 0);
                }
                SMissionRequireState evaluated;
                // Only the result is passed on to the record dialog; evaluated is just the place
                // the query writes to.
                const int32_t result = QueryMissionCompleteByQuest(s.wMissionID, nullptr, evaluated);
                if (KOrvanRecordDlg* log = KOrvanRecordDlg::Find())
                    log->UpdateMissionComplete(s.wMissionID, result, 1, 1);
            }
        }
        if (current) {
            BookNotify(this, 20, BookKeyIndex(zone + 1, type, current->nMonster + 1));
            BookNotify(this, 21, BookKeyIndex(zone + 1, type, current->nMonster + 1));
        }
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CUpdateMonsterKey")
}

int KPlayerBase::S2CShowMobCollectMessage(CMessageReader& message) {
    K_GUARD_BEGIN
    const SBookPayload p = BookPayloadOf(message);
    // Nine bytes are enough for the kinds without fields; kinds 3 and 8 carry more and test their
    // own length.
    if (!p.Has(9)) return BookShort(u"S2CShowMobCollectMessage", p, 9);
    const int32_t kind = p.U8(8);
    // Indexed by kind. The 0 at index 3 is a filler that is not shown: kind 3 has its own case
    // because its text needs the monster's name.
    static constexpr uint32_t kTexts[8] = {17429, 17430, 17431, 0, 17435, 17437, 17439, 17440};
    KOrvanMonsterCollectBookDlg* book = OpenBook();
    switch (kind) {
    case 0: case 1: case 2: case 4: case 5: case 6: case 7:
        BookText(kTexts[kind]);
        return 0;
    case 3: {
        if (!p.Has(11)) return BookShort(u"S2CShowMobCollectMessage", p, 11);
        KOrvanMCollectBookZonePage* page = book ? book->GetZonePage(p.U8(9)) : nullptr;
        // A successful search also sets the found node that the name lookup below reads.
        if (!page || !page->FindTreeNode(p.U8(10))) return 0;
        SNPCData* npc = nullptr;
        if (CNPCManager::Exists() && CNPCManager::Instance()->GetNPCData(page->GetFoundNode()->nNpcID, npc) == 0 && npc)
            BookText(17428, npc->m_strName);
        return 0;
    }
    case 8: {
        if (!p.Has(14)) return BookShort(u"S2CShowMobCollectMessage", p, 14);
        KOrvanMCollectBookMonsterInfo* panel = book ? book->GetMonsterInfo() : nullptr;
        // The turn ends even while the book is hidden; only the button state and the effect wait
        // for a visible book.
        if (panel) panel->EndTurn();
        if (panel && !book->IsHidden()) {
            panel->RefreshTurnMobBtnState(p.U16(12));
            panel->OnSpawnEffect(8);
        }
        if (CSysFunctionManager::IsSwitchOn(FO_ENABLECHINAMOBCOLLECT))
            if (KOrvanSummonMonsterDlg* summon = KOrvanSummonMonsterDlg::Find()) summon->ClearSummonMonster();
        return 0;
    }
    case 9: {
        KOrvanMCollectBookMonsterInfo* panel = book ? book->GetMonsterInfo() : nullptr;
        if (panel) {
            // As with kind 8, the turn is settled whether or not the book is visible, and just the
            // effect depends on that.
            panel->ConfirmTurn();
            if (!book->IsHidden()) panel->OnSpawnEffect(9);
        }
        if (CSysFunctionManager::IsSwitchOn(FO_ENABLECHINAMOBCOLLECT))
            if (KOrvanSummonMonsterDlg* summon = KOrvanSummonMonsterDlg::Find()) {
                summon->CommitSummonMonster();
                summon->AddSummonMonsterData();
            }
        return 0;
    }
    case 10: case 11:
        // The kind doubles as the effect number, as it does for 8 and 9.
        if (KOrvanMCollectBookMonsterInfo* panel = book ? book->GetMonsterInfo() : nullptr; panel && !book->IsHidden())
            panel->OnSpawnEffect(kind);
        return 0;
    default:
        return 0;  // kinds above 11 do nothing
    }
    K_GUARD_END(u"KPlayerBase::S2CShowMobCollectMessage")
}

int KPlayerBase::S2CActivateMonsterCollection(CMessageReader& message) {
    K_GUARD_BEGIN
    const SBookPayload p = BookPayloadOf(message);
    if (!p.Has(9)) return BookShort(u"S2CActivateMonsterCollection", p, 9);
    // The activation: the opened zones, and the state window's book button
    // opens the book from now on (the introduction before it).
    if (s_pMainPlayer)
        s_pMainPlayer->MiniGameState().m_byMonsterBookOpenZones = p.U8(8),
        s_pMainPlayer->MiniGameState().m_byMonsterBookActive = 1;
    BookStateEffect();
    // The selection and the two messages below happen only if this dialog was on screen; when it
    // is hidden or absent, just the stored state, the effect and the notice are applied.
    KDialogBase* info = KWindowManager::Exists() ? KWindowManager::Instance()->GetDialog(2054) : nullptr;
    if (info && !info->IsHidden()) {
        info->ShowWindow(eShow_Hide, 0);
        // The first node of page 0 is selected before the messages go out. S2CViewMonsterData does
        // nothing for a page without a current node.
        if (KOrvanMonsterCollectBookDlg* book = OpenBook())
            if (KOrvanMCollectBookZonePage* page = book->GetZonePage(0)) page->SetFirstNodeSelected();
        BookSend(1, 0, 0);
        BookSend(3, 0, 0);
    }
    BookNotify(this, 18, 0);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CActivateMonsterCollection")
}

int KPlayerBase::S2CUpdateMCollectFlagAndKey(CMessageReader& message) {
    K_GUARD_BEGIN
    constexpr size_t kCounts = 12, kPairs = kCounts + kBookZones;
    const SBookPayload p = BookPayloadOf(message);
    // The level is at 8, one count byte per zone starts at 12, and the pairs of zone 0, zone 1 and
    // so on follow without gaps. Only the counts are required here; the pairs are tested one at a
    // time in the loop.
    if (!p.Has(kPairs)) return BookShort(u"S2CUpdateMCollectFlagAndKey", p, kPairs);
    MiniGameState().m_byMonsterBookLevel = p.U8(8);
    KOrvanMonsterCollectBookDlg* book = OpenBook();
    size_t at = kPairs;
    std::array<int32_t, kBookZones> sent{};  // the monsters each zone's pairs really carried
    for (int32_t zone = 0; zone < kBookZones; ++zone) {
        const int32_t count = p.U8(kCounts + size_t(zone));
        // Made zeroed for each zone, so a monster without a pair is handed to the page as flag 0
        // with 0 keys.
        std::array<uint8_t, KOrvanMCollectBookZonePage::kFlagEntries> flags{}, keys{};
        int32_t j = 0;
        for (; j < count && p.Has(at + 2); ++j, at += 2) {
            // A pair past the page's capacity is dropped, but the loop step still moves at over
            // its two bytes. Leaving the loop here instead would make the next zone start reading
            // inside this zone's pairs.
            if (j >= KOrvanMCollectBookZonePage::kFlagEntries) continue;
            flags[size_t(j)] = p.U8(at);
            keys[size_t(j)] = p.U8(at + 1);
        }
        // Counts the pairs read, dropped ones included. With counts 3 and 2 but only 8 bytes of
        // pairs, zone 0 reads 3, zone 1 reads 1 and logs 1 missing, and later zones read none.
        sent[size_t(zone)] = j;
        if (j < count)
            CLogManager::Instance()->LogMessage(LOG_ERROR, kBookLogCategory,
                                                u"KPlayerBase::S2CUpdateMCollectFlagAndKey zone %d: %d pairs past the "
                                                u"%d-byte message\n",
                                                zone, count - j, int32_t(p.size));
        if (book)
            if (KOrvanMCollectBookZonePage* page = book->GetZonePage(zone)) page->UpdateTreeFlagAndKey(flags, keys);
    }
    // A second pass, begun once the pages hold their new flags, so that a receiver looking at the
    // book during a notice does not find a later zone still in its old state. j runs from 1 and
    // needs no added 1 for the key index.
    for (int32_t zone = 0; zone < kBookZones; ++zone)
        for (int32_t j = 1; j <= sent[size_t(zone)]; ++j) {
            BookNotify(this, 20, BookKeyIndex(zone + 1, 0, j));
            BookNotify(this, 21, BookKeyIndex(zone + 1, 0, j));
        }
    BookRefreshSummonButtons();
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CUpdateMCollectFlagAndKey")
}

int KPlayerBase::S2COpenNewZone(CMessageReader& message) {
    K_GUARD_BEGIN
    const SBookPayload p = BookPayloadOf(message);
    if (!p.Has(9)) return BookShort(u"S2COpenNewZone", p, 9);
    // Taken as sent, so the count can also fall here, unlike in S2CUpdateMonsterKey.
    if (s_pMainPlayer) s_pMainPlayer->MiniGameState().m_byMonsterBookOpenZones = p.U8(8);
    if (KOrvanMonsterCollectBookDlg* book = OpenBook(); book && !book->IsHidden()) book->RefreshButtonState();
    return 0;
    K_GUARD_END(u"KPlayerBase::S2COpenNewZone")
}

int KPlayerBase::S2CUpdateMobCollectionBookLev(CMessageReader& message) {
    K_GUARD_BEGIN
    const SBookPayload p = BookPayloadOf(message);
    if (!p.Has(9)) return BookShort(u"S2CUpdateMobCollectionBookLev", p, 9);
    // Stored before the refreshes below, so that whatever they read of the level is already the
    // new one.
    if (s_pMainPlayer) s_pMainPlayer->MiniGameState().m_byMonsterBookLevel = p.U8(8);
    BookStateEffect();
    KOrvanMonsterCollectBookDlg* book = OpenBook();
    if (book && !book->IsHidden()) book->OnDirtyNotify();
    BookRefreshSummonButtons();
    BookText(17438);
    // Unlike OnDirtyNotify above, this runs for a hidden book too.
    if (KOrvanMCollectBookMonsterInfo* panel = book ? book->GetMonsterInfo() : nullptr) panel->RefreshTurnMobBtn();
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CUpdateMobCollectionBookLev")
}

// 1 when the book's zone (0-based) is open, else 0.
int32_t KPlayerBase::IsMonsterZoneOpened(int32_t zone) const {
    // With 3 open zones, zones 0 to 2 give 1, while 3 and -1 give 0; with none open the answer is
    // 0 throughout.
    K_GUARD_BEGIN
    return MiniGameState().m_byMonsterBookOpenZones > 0 && zone >= 0 &&
                   zone <= int32_t(MiniGameState().m_byMonsterBookOpenZones) - 1
               ? 1
               : 0;
    K_GUARD_END(u"KPlayerBase::IsMonsterZoneOpened")
}
