// KPlayerBase: life skills (main type 38, sub commands 1-4): the learned
// list of the per-login data, the experience limits by product type, and
// the learn, experience and reset reports. Main type 38 has no object id:
// the payload starts right after the four header bytes.
#include "MessageReader.h"
#include "PlayerProgressText.h"
#include "base/CharacterPageHooks.h"
#include "character/ModifyManager.h"
#include "character/KOrvanCharStateDlg.h"
#include "character/PlayerAttrManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "maps/KOrvanMapDlg.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"
#include "pawn/PlayerJobState.h"
#include "pawn/UnfixDBData.h"

namespace {

// Product types run from 0 to 4, and 5 in an entry's byType marks an empty slot. A sixth type
// would need a new empty marker, or its entries would be skipped as empty.
constexpr int32_t kProductTypes = 5;
constexpr uint8_t kNoProduct = 5;
// Levels 0 to 49 index the experience table; level 50 and above get the -1 limit in
// CalcLifeSkillMaxExp.
constexpr int32_t kLifeSkillLevels = 50;

// The life-skill page of the character-state window shows the new
// experience: the page's own refresh while the window has the page, and
// the notice of update type 28 (whose page step runs only while the
// mission record and NPC talk windows exist).
void RefreshLifeSkillPage(KPlayerBase& player) {
    SCharacterPageHooks::UpdateLifeSkillPage(false);
    if (CModifyManager::Exists()) CModifyManager::Instance()->RecvAllUpdateMessage(&player, 28);
}

void RefreshLifeSkillWindows(KPlayerBase& player, int32_t withText) {
    if (withText) PlayerProgress::ShowWhite(player, 10);
    RefreshLifeSkillPage(player);
    if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->UpdateCharStateUI(&player, 1);
}

}  // namespace

// Counts filled slots instead of taking the list's length, since entries marked 5 can sit in the
// list. S2CInitLifeSkillExp holds the server's entry count against this value.
int32_t KPlayerBase::GetLifeSkillCount() const {
    K_GUARD_BEGIN
    if (!m_pUnfixDBData) return 0;
    int32_t count = 0;
    for (const SLifeSkillEntry& entry : m_pUnfixDBData->vecLifeSkill)
        if (entry.byType != kNoProduct) ++count;
    return count;
    K_GUARD_END(u"KPlayerBase::GetLifeSkillCount")
}

// Answers the slot in vecLifeSkill, or -1 for an unlearned type or missing data. A result of 0 or
// more therefore also proves that m_pUnfixDBData is set, and callers index the list on that basis
// without another null test.
int32_t KPlayerBase::TransProductType2LearnedIndex(int32_t type) const {
    K_GUARD_BEGIN
    if (!m_pUnfixDBData) return -1;
    const KVector<SLifeSkillEntry>& list = m_pUnfixDBData->vecLifeSkill;
    // Only the first five slots are searched, and the first match wins if a type appears twice.
    // The test for 5 keeps a search for type 5 from matching an empty slot.
    for (int32_t i = 0; i < list.Count() && i < kProductTypes; ++i)
        if (list[i].byType != kNoProduct && list[i].byType == type) return i;
    return -1;
    K_GUARD_END(u"KPlayerBase::TransProductType2LearnedIndex")
}

// The reverse lookup answers 5 for each failure: no data, a negative index, or an index at or past
// the learned count.
int32_t KPlayerBase::TransLearnedIndex2ProductType(int32_t index) const {
    K_GUARD_BEGIN
    if (!m_pUnfixDBData || index < 0 || index >= GetLifeSkillCount()) return kNoProduct;
    return m_pUnfixDBData->vecLifeSkill[index].byType;
    K_GUARD_END(u"KPlayerBase::TransLearnedIndex2ProductType")
}

// An out-of-range type and an unlearned one end alike, with a debug text and level 0. The result
// can't tell level 0 from not learned; TransProductType2LearnedIndex can.
int32_t KPlayerBase::GetLifeSkillLev(int32_t type) const {
    K_GUARD_BEGIN
    const int32_t at = type >= 0 && type < kProductTypes ? TransProductType2LearnedIndex(type) : -1;
    if (at < 0) {
        PlayerProgress::Debug(u"Debug：KPlayerBase::GetLifeSkillLev()");
        return 0;
    }
    return m_pUnfixDBData->vecLifeSkill[at].byLev;
    K_GUARD_END(u"KPlayerBase::GetLifeSkillLev")
}

uint32_t KPlayerBase::GetLifeSkillExp(int32_t type) const {
    K_GUARD_BEGIN
    const int32_t at = type >= 0 && type < kProductTypes ? TransProductType2LearnedIndex(type) : -1;
    if (at < 0) {
        PlayerProgress::Debug(u"Debug：KPlayerBase::GetLifeSkillExp()");
        return 0;
    }
    return m_pUnfixDBData->vecLifeSkill[at].dwExp;
    K_GUARD_END(u"KPlayerBase::GetLifeSkillExp")
}

uint8_t KPlayerBase::GetLifeSkillLev_Highest() const {
    K_GUARD_BEGIN
    uint8_t highest = 0;
    if (!m_pUnfixDBData) return 0;
    for (const SLifeSkillEntry& entry : m_pUnfixDBData->vecLifeSkill)
        if (entry.byType != kNoProduct && entry.byLev > highest) highest = entry.byLev;
    return highest;
    K_GUARD_END(u"KPlayerBase::GetLifeSkillLev_Highest")
}

// Turns one of three groups into a product type: kind 0 is type 0, kind 1 the highest-level skill
// among types 1 to 3, kind 2 is type 4. The answer is 5 when nothing qualifies, so check for it
// before using the result as a type.
int32_t KPlayerBase::GetLearnedProductType(int32_t kind) const {
    K_GUARD_BEGIN
    switch (kind) {
        case 0: return TransProductType2LearnedIndex(0) >= 0 ? 0 : kNoProduct;
        case 1: {
            // Starting from level 0 with a strict comparison, a skill still at level 0 is not
            // chosen, and on equal levels the earlier slot stays. With types 1, 2 and 3 in that
            // order at levels 3, 7 and 7, the result is 2.
            int32_t best = kNoProduct, bestLevel = 0;
            if (!m_pUnfixDBData) return kNoProduct;
            const KVector<SLifeSkillEntry>& list = m_pUnfixDBData->vecLifeSkill;
            for (int32_t i = 0; i < GetLifeSkillCount(); ++i)
                if (list[i].byType >= 1 && list[i].byType <= 3 && list[i].byLev > bestLevel) {
                    best = list[i].byType;
                    bestLevel = list[i].byLev;
                }
            return best;
        }
        case 2: return TransProductType2LearnedIndex(4) >= 0 ? 4 : kNoProduct;
        default: return kNoProduct;
    }
    K_GUARD_END(u"KPlayerBase::GetLearnedProductType")
}

// Stores the limit that belongs to the level now in the list, so a changed level has to be written
// before this runs.
void KPlayerBase::CalcLifeSkillMaxExp(int32_t type) {
    K_GUARD_BEGIN
    if (type < 0 || type >= kProductTypes) {
        PlayerProgress::Debug(u"Debug：KPlayerBase::CalcLifeSkillMaxExp()");
        return;
    }
    const int32_t at = TransProductType2LearnedIndex(type);
    // An unlearned type counts as level 0 and gets the table's first limit.
    const int32_t level = at >= 0 ? m_pUnfixDBData->vecLifeSkill[at].byLev : 0;
    const int32_t max = level >= 0 && level < kLifeSkillLevels && CPlayerAttrManager::Exists()
                            ? CPlayerAttrManager::Instance()->m_anLifeSkillExp[level]
                            : -1;
    // The -1 for a missing table or a level past it becomes 4294967295 in this unsigned field, the
    // largest limit it can hold.
    JobState().m_adwLifeSkillExpLimit[type] = uint32_t(max);
    K_GUARD_END(u"KPlayerBase::CalcLifeSkillMaxExp")
}

// Expects the new level in the list already. For a pawn other than the main player neither the
// limit nor the windows change.
void KPlayerBase::SetLifeSkillLev(int32_t type) {
    K_GUARD_BEGIN
    if (!m_bMainPlayer) return;
    CalcLifeSkillMaxExp(type);
    RefreshLifeSkillWindows(*this, 1);
    K_GUARD_END(u"KPlayerBase::SetLifeSkillLev")
}

void KPlayerBase::SetDownLifeSkillLev(int32_t type) {
    K_GUARD_BEGIN
    if (!m_bMainPlayer) return;
    CalcLifeSkillMaxExp(type);
    RefreshLifeSkillWindows(*this, 0);
    K_GUARD_END(u"KPlayerBase::SetDownLifeSkillLev")
}

// 38/1: payload 1 the detail, 2 the result.
int KPlayerBase::S2CLearnLifeSkill(CMessageReader& message) {
    K_GUARD_BEGIN
    uint8_t detail = 0, result = 0;
    if (!message.ReadAt(1, detail) || !message.ReadAt(2, result)) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, PlayerProgress::kLogCategory,
                                            u"KPlayerBase::S2CLearnLifeSkill: short message dropped\n");
        return -1;
    }
    // Result 0 ends here after its text. Results 1 and 2 go on to RefreshLifeSkillData at the
    // bottom, unless an unknown detail returns -1 first.
    if (result == 0) {
        PlayerProgress::Show(*this, 2301);
        return 0;
    }
    if (result == 1) {
        struct SLearnTexts {
            uint8_t detail;
            uint16_t texts[3];
        };
        // Each detail maps to up to three texts shown in order, with 0 filling the unused places:
        // detail 18 shows 2308, 2309 and 2310, detail 1 only 2303.
        static constexpr SLearnTexts kTexts[] = {
            {0, {2302, 0, 0}},        {1, {2303, 0, 0}},        {2, {2304, 0, 0}},
            {17, {2305, 2306, 2307}}, {18, {2308, 2309, 2310}}, {19, {2308, 2311, 2312}},
            {20, {2308, 2313, 2314}}, {21, {2315, 2316, 2317}},
        };
        const SLearnTexts* found = nullptr;
        for (const SLearnTexts& entry : kTexts)
            if (entry.detail == detail) found = &entry;
        if (!found) {
            PlayerProgress::Debug(u"Debug：S2CLearnLifeSkill() eLearnLifeSkillRet_Success");
            return -1;
        }
        for (uint16_t text : found->texts)
            if (text) PlayerProgress::Show(*this, text);
        SCharacterPageHooks::UpdateLifeSkillPage(true);
    } else if (result == 2) {
        if (detail == 0) {
            PlayerProgress::Show(*this, 2343);
        } else if (detail == 17 || detail == 22) {
            // The limits are stored per type and don't follow the levels by themselves, so all
            // five are computed again. Detail 22 does this without a text.
            for (int32_t t = 0; t < kProductTypes; ++t) CalcLifeSkillMaxExp(t);
            if (detail == 17) PlayerProgress::Show(*this, 2342);
        } else {
            PlayerProgress::Debug(u"Debug：S2CLearnLifeSkill() eLearnLifeSkillRet_Reset");
            return -1;
        }
        SCharacterPageHooks::UpdateLifeSkillPage(false);
    } else {
        PlayerProgress::Debug(u"Debug：S2CLearnLifeSkill() ELEARNLIFESKILLRESULT");
        return -1;
    }
    RefreshLifeSkillData();
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CLearnLifeSkill")
}

// 38/2: payload 0 the product type, 1 the level, 4 the change, 8 the experience.
int KPlayerBase::S2CSetLifeSkillExp(CMessageReader& message) {
    K_GUARD_BEGIN
    uint8_t type = 0, level = 0;
    int32_t change = 0;
    uint32_t exp = 0;
    if (!message.ReadAt(0, type) || !message.ReadAt(1, level) || !message.ReadAt(4, change) ||
        !message.ReadAt(8, exp)) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, PlayerProgress::kLogCategory,
                                            u"KPlayerBase::S2CSetLifeSkillExp: short message dropped\n");
        return -1;
    }
    // An unlearned type is refused, so this message can change an existing entry but not add a
    // skill.
    const int32_t at = type < kProductTypes ? TransProductType2LearnedIndex(type) : -1;
    if (at < 0) {
        PlayerProgress::Debug(u"Debug：S2CSetLifeSkillExp() range");
        return -1;
    }
    SLifeSkillEntry& entry = m_pUnfixDBData->vecLifeSkill[at];
    // The level is stored before the setter runs, because the setter takes the limit from the
    // list. Going from level 4 to 5 with change 120, the entry gets 5, text 59005 shows 120, and
    // the main player's limit becomes the one at index 5.
    if (level > entry.byLev) {
        entry.byLev = level;
        if (change >= 0) PlayerProgress::Show(*this, 59005, change);
        SetLifeSkillLev(type);
    } else if (level == entry.byLev) {
        // Widening to 64 bits before negating keeps the smallest 32-bit value from overflowing. A
        // change of -30 is shown as 30.
        if (change < 0) PlayerProgress::Show(*this, 59006, -int64_t(change));
        else PlayerProgress::Show(*this, 59005, change);
    } else {
        entry.byLev = level;
        SetDownLifeSkillLev(type);
    }
    // The experience replaces the old value; change serves the texts only. A level step above has
    // already refreshed the page with the old experience, so the page is refreshed again after
    // this store.
    m_pUnfixDBData->vecLifeSkill[at].dwExp = exp;
    RefreshLifeSkillPage(*this);
    KBasicString done;
    done.sprintf(u"Debug：S2CSetLifeSkillExp() OK ProductType=%d", int32_t(type));
    PlayerProgress::Debug(done.c_str());
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CSetLifeSkillExp")
}

// 38/3: payload 1 the miscellaneous skill type, 2 the flag (0 failed).
int KPlayerBase::S2CLearnMiscSkill(CMessageReader& message) {
    K_GUARD_BEGIN
    uint8_t type = 0, flag = 0;
    if (!message.ReadAt(1, type) || !message.ReadAt(2, flag)) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, PlayerProgress::kLogCategory,
                                            u"KPlayerBase::S2CLearnMiscSkill: short message dropped\n");
        return -1;
    }
    if (flag == 0) {
        PlayerProgress::Show(*this, 2318);
        return 0;
    }
    // Without the character-state window the message ends with -1, before any success text and
    // before the minimap is touched.
    if (!KOrvanCharStateDlg::Find()) return -1;
    if (type == 0) {
        PlayerProgress::Show(*this, 2319);
        // The stall skill: the minimap's stall and auction-board beacons.
        KOrvanMapDlg* minimap =
            KWindowManager::Find<KOrvanMapDlg>(KOrvanMapDlg::kKind);
        if (minimap) {
            minimap->ClearCommandTmp();
            minimap->RefreshAuctionBBCallButton();
        }
    } else if (type == 1) {
        PlayerProgress::Show(*this, 2320);
    } else {
        KBasicString line;
        line.sprintf(u"Debug：S2CLearnMiscSkill() byMiscSkillType=%d", int32_t(type));
        PlayerProgress::Debug(line.c_str());
        return -1;
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CLearnMiscSkill")
}

// 38/4: payload 0 the entry count, then 8-byte entries from 4 (type, level,
// two unused bytes, experience). The count must equal the learned count
// and every entry must have arrived; otherwise nothing changes.
int KPlayerBase::S2CInitLifeSkillExp(CMessageReader& message) {
    K_GUARD_BEGIN
    uint8_t count = 0;
    // The equality also bounds the loop below: without per-login data the learned count is 0, so
    // only a count of 0 passes and the list is not touched.
    if (!message.ReadAt(0, count) || count != GetLifeSkillCount()) {
        PlayerProgress::Debug(u"Debug：S2CInitLifeSkillExp() byUpdateNum");
        CLogManager::Instance()->LogMessage(LOG_WARNING, PlayerProgress::kLogCategory,
                                            u"KPlayerBase::S2CInitLifeSkillExp: %d entries for %d learned, dropped\n",
                                            int32_t(count), GetLifeSkillCount());
        return -1;
    }
    constexpr size_t kFirstEntry = 4, kEntryBytes = 8;
    // Checking the whole length before the first write is what lets the loop ignore the ReadAt
    // results, and a cut message changes no entry. Three entries need 4 + 3 * 8 = 28 bytes.
    if (message.Size() < kFirstEntry + size_t(count) * kEntryBytes) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, PlayerProgress::kLogCategory,
                                            u"KPlayerBase::S2CInitLifeSkillExp: %d entries in %d bytes, dropped\n",
                                            int32_t(count), int32_t(message.Size()));
        return -1;
    }
    for (int32_t i = 0; i < count; ++i) {
        SLifeSkillEntry& entry = m_pUnfixDBData->vecLifeSkill[i];
        const size_t at = kFirstEntry + size_t(i) * kEntryBytes;
        message.ReadAt(at, entry.byType);
        message.ReadAt(at + 1, entry.byLev);
        message.ReadAt(at + 4, entry.dwExp);
        // A product type past the last counts as an empty slot.
        if (entry.byType > kNoProduct) entry.byType = kNoProduct;
    }
    RefreshLifeSkillPage(*this);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CInitLifeSkillExp")
}
