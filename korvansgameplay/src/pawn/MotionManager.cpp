/*
 * Keeps the table of character motions and turns a typed slash word into a request to play one.
 * LoadMotionData checks each line of the table before it hands the row to AddMotionData, and the
 * lookups then search m_vecMotionData by id. A chat line enters at ProcessChannelCmd, which finds
 * the row through CheckMotionCmd and goes by its kind to PlayMotion or PlayMotioSymbol. Each of
 * these runs its own check first and then sends the request through the main player. What a player
 * may use is read from group 3 of the player's game function flags.
 */
#include "pawn/MotionManager.h"

#include "pawn/KPawnBase.h"
#include "audio/KAudioManager.h"
#include "base/StringInfoManager.h"

#include "core/KException.h"
#include "core/LogManager.h"
#include "files/FileIO.h"
#include "base/WorldTables.h"
#include "base/KPlayerFace.h"
#include "pawn/KPlayerController.h"
#include "character/PlayerHeadInfo.h"

REGISTER_KSINGLETON(CMotionManager);

// The list owns its rows, so a row pointer obtained from GetMotionDatabyMotionID must not be used
// after this call.
void CMotionManager::ClearMotionData() {
    K_GUARD_BEGIN
    for (SMotionData* row : m_vecMotionData) delete row;
    m_vecMotionData.Resize(0);
    K_GUARD_END(u"CMotionManager::ClearMotionData")
}

// Walks the list from the front and returns 0 with the first row of that id, or -1 with out
// untouched. That is why the callers start from a null pointer. The row stays the manager's
// property.
int CMotionManager::GetMotionDatabyMotionID(uint32_t id, SMotionData*& out) const {
    K_GUARD_BEGIN
    for (SMotionData* row : m_vecMotionData)
        if (row && row->m_unMotionID == id) {
            out = row;
            return 0;
        }
    return -1;
    K_GUARD_END(u"CMotionManager::GetMotionDatabyMotionID")
}

int CMotionManager::LoadMotionData() {
    K_GUARD_BEGIN
    CU16TableReader table(1024);
    if (table.Open(kMotionWordPath) != 0) return -1;
    // Starts below zero and in 64 bits so that id 0 passes as the first row. Ids must rise
    // strictly: after 7, another 7 or a 5 is refused and 8 is accepted.
    int64_t last = -1;
    return WorldTables::ReadLines(table, [&] {
        // There is room for one column more than a row has, so that a line with too many columns
        // can fail the count test.
        KBasicString cols[kMotionColumns + 1];
        if (KParseWideStringToToken(table.Line(), cols, u'\t', kMotionColumns + 1) != kMotionColumns) return false;
        const int32_t id = cols[0].ToInt();
        if (id < 0 || int64_t(id) <= last) {
            CLogManager::Instance()->LogMessage(LOG_DEBUG, 13, u"CMotionManager::LoadMotionData error unMotionCmdID=%d\n", id);
            return false;
        }
        // Moved on before the name and kind are checked, so a row refused further down still uses
        // up its id, and a later line with the same id is refused too.
        last = id;
        SMotionData row;
        row.m_unMotionID = uint32_t(id);
        // Column 2 holds the number of a text, not the text itself, so the string table has to be
        // able to answer before this table is loaded.
        if (WorldTables::GetStringText(cols[2].ToInt(), row.m_strName) != 0) {
            CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"CMotionManager::LoadMotionData A1 unMotionCmdID=%d\n", id);
            return false;
        }
        row.m_strCode = cols[3];
        row.m_nMessageID = cols[4].ToInt();
        const int32_t kind = cols[5].ToInt();
        // Tested while still 32 bits wide; after the cast to a byte, 256 would look like 0.
        if (kind < eMotionKind_Body || kind > eMotionKind_BattleMessage) {
            CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"CMotionManager::LoadMotionData kind=%d unMotionCmdID=%d\n",
                                                kind, id);
            return false;
        }
        row.m_byKind = uint8_t(kind);
        // Columns 1 and 6 count towards the column total but are not stored.
        row.m_sAction = int16_t(cols[7].ToInt());
        row.m_strIconName = cols[8];
        row.m_strSymbolAnimName = cols[9];
        row.m_strSound = cols[10];
        AddMotionData(row);
        return true;
    });
    K_GUARD_END(u"CMotionManager::LoadMotionData")
}

// Does nothing for a null pawn or an unknown id. The message and the sound are independent, so a
// row may have either, both or neither.
void CMotionManager::ShowMotion(KPawnBase* pawn, uint32_t id) {
    K_GUARD_BEGIN
    SMotionData* row = nullptr;
    if (!pawn || GetMotionDatabyMotionID(id, row) != 0 || !row) return;
    // The message first, then the sound.
    if (row->m_nMessageID > 0 && CStringInfoManager::Exists())
        CStringInfoManager::Instance()->ShowGameMessage(uint32_t(row->m_nMessageID), pawn->m_strNickName);
    if (!row->m_strSound.IsEmpty() && row->m_strSound != u"NONE" && KAudioManager::Exists()) {
        const std::u16string_view sound = row->m_strSound.View();
        // The name is split at its first dot: "A.B.C" gives package "A" and object "B.C". Without
        // a dot the whole name is the package and the object stays empty.
        const size_t dot = sound.find(u'.');
        const std::u16string_view packagePart = sound.substr(0, dot);
        KBasicString package;
        package.Assign(packagePart.data(), int32_t(packagePart.size()));
        KBasicString object;
        // Without this test npos + 1 would wrap to 0, and a name with no dot would be used again
        // as the object.
        if (dot != std::u16string_view::npos) {
            const std::u16string_view objectPart = sound.substr(dot + 1);
            object.Assign(objectPart.data(), int32_t(objectPart.size()));
        }
        // The row's package as written: only a battle message in a chat
        // line takes the region's package (CChatManager's "S" code).
        KAudioManager::Instance()->Play2DSound(pawn, package, object, 1, nullptr, nullptr, 0.0, 0);
    }
    K_GUARD_END(u"CMotionManager::ShowMotion")
}

namespace {
void MotionMessage(uint32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}
// Folds only the letters a to z, 'a' (97) to 'A' (65) for example; any other character has to
// match exactly.
char16_t MotionUpper(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }
bool SameUpper(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (MotionUpper(a[i]) != MotionUpper(b[i])) return false;
    return true;
}
}  // namespace

// The id needs both an entry in the table and a non-zero flag of the main player; without a main
// player nothing is available.
bool CMotionManager::IsMotionAvailable(uint32_t id) const {
    K_GUARD_BEGIN
    if (!IsEmotionNameExist(id)) return false;
    const KPlayerFace player = KPlayerFace::MainPlayer();
    return player && player.GetGameFunctionFlag(3, int32_t(id)) != 0;
    K_GUARD_END(u"CMotionManager::IsMotionAvailable")
}

int CMotionManager::GetEmotionIconName(uint32_t id, KBasicString& out) const {
    K_GUARD_BEGIN
    SMotionData* row = nullptr;
    if (GetMotionDatabyMotionID(id, row) != 0 || !row) return -1;
    out = row->m_strIconName;
    return 0;
    K_GUARD_END(u"CMotionManager::GetEmotionIconName")
}

// Unlike GetEmotionIconName, this accepts only rows of the symbol kind and logs an error for the
// others, leaving out unchanged.
int CMotionManager::GetEmotSymbolAniName(uint32_t id, KBasicString& out) const {
    K_GUARD_BEGIN
    SMotionData* row = nullptr;
    if (GetMotionDatabyMotionID(id, row) != 0 || !row || row->m_byKind != eMotionKind_Symbol) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"CMotionManager::GetEmotSymbolAniName() id=%d has no symbol\n",
                                            int32_t(id));
        return -1;
    }
    out = row->m_strSymbolAnimName;
    return 0;
    K_GUARD_END(u"CMotionManager::GetEmotSymbolAniName")
}

// Finds the available id at place n, counted from 0, between first and last inclusive. With flags
// set for 3, 5 and 9, the range 1 to 10 and n = 1 give 5, while n = 3 gives nothing. Failure is 1
// here, not -1, and only the flag is tested, not the table.
int CMotionManager::QueryAvailable(uint32_t first, uint32_t last, int32_t n, uint32_t& out) const {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player || n < 0) return 1;
    int32_t seen = 0;
    for (uint32_t id = first; id <= last; ++id) {
        if (!player.GetGameFunctionFlag(3, int32_t(id))) continue;
        if (seen++ == n) {
            out = id;
            return 0;
        }
    }
    return 1;
    K_GUARD_END(u"CMotionManager::QueryAvailable")
}

// The word must begin with a slash. The rest is compared with a row's name exactly, or with its
// code regardless of case. The first match wins, and index is a position in m_vecMotionData, not a
// motion id.
int CMotionManager::CheckMotionCmd(const KBasicString& word, int32_t& index) const {
    K_GUARD_BEGIN
    const std::u16string_view typed = word.View();
    if (typed.empty() || typed[0] != u'/') return -1;
    const std::u16string_view rest = typed.substr(1);
    for (int32_t i = 0; i < m_vecMotionData.Count(); ++i) {
        const SMotionData* row = m_vecMotionData[i];
        if (!row) continue;
        if (rest == row->m_strName.View() || SameUpper(rest, row->m_strCode.View())) {
            index = i;
            return 0;
        }
    }
    return -1;
    K_GUARD_END(u"CMotionManager::CheckMotionCmd")
}

// Returns 1 once the first word names a motion, even if playing it is then refused or its kind is
// neither body nor symbol; 0 means that the text is no motion command.
int CMotionManager::ProcessChannelCmd(const KBasicString& text) {
    K_GUARD_BEGIN
    const std::u16string_view view = text.View();
    // With no space in the text, find gives npos and the whole text is taken as the word.
    const std::u16string_view first = view.substr(0, view.find(u' '));
    KBasicString word;
    word.Assign(first.data(), int32_t(first.size()));
    int32_t index = -1;
    if (CheckMotionCmd(word, index) != 0) return 0;
    // Needs no null test, since CheckMotionCmd passes over null rows and sets index only on a
    // match.
    const SMotionData* row = m_vecMotionData[index];
    if (row->m_byKind == eMotionKind_Body) PlayMotion(row->m_unMotionID);
    else if (row->m_byKind == eMotionKind_Symbol) PlayMotioSymbol(row->m_unMotionID);
    return 1;
    K_GUARD_END(u"CMotionManager::ProcessChannelCmd")
}

int CMotionManager::CheckMotionPlayable(uint32_t id) {
    K_GUARD_BEGIN
    if (!IsMotionAvailable(id)) return MotionMessage(kNotUnlockedMessage), -1;
    if (m_bPlayingMotion) return MotionMessage(kMotionPlayingMessage), -1;
    SMotionData* row = nullptr;
    GetMotionDatabyMotionID(id, row);
    // IsMotionAvailable has returned true above, which already requires a main player.
    const KPlayerFace player = KPlayerFace::MainPlayer();
    // Actions 0 and 30 are carried out here, through the controller's sit-down event with 0 or 1.
    // The -1 that follows keeps PlayMotion from sending a request as well, so it does not always
    // mean a refusal.
    if (row->m_sAction == 0 || row->m_sAction == 30) {
        if (KPlayerController* controller = player.GetPlayerController())
            controller->ClientEvent_Sitdown(row->m_sAction == 0 ? 0 : 1);
        return -1;
    }
    return player.CheckIsLegalCommand(kMotionCommand) ? 0 : -1;
    K_GUARD_END(u"CMotionManager::CheckMotionPlayable")
}

// Takes no notice of m_bPlayingMotion; what blocks a symbol is one still showing on the player's
// head plate. A player without a plate is not held back by that test.
int CMotionManager::CheckMotionSymbolPlayable(uint32_t id) {
    K_GUARD_BEGIN
    if (!IsMotionAvailable(id)) return MotionMessage(kNotUnlockedMessage), -1;
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player.CheckIsLegalCommand(kSymbolCommand)) return -1;
    if (const CPlayerHeadInfo* plate = player.FindPlayerHeadInfo(); plate && plate->m_bEmotionPlaying)
        return MotionMessage(kSymbolShowingMessage), -1;
    return 0;
    K_GUARD_END(u"CMotionManager::CheckMotionSymbolPlayable")
}

int CMotionManager::PlayMotion(uint32_t id) {
    K_GUARD_BEGIN
    if (CheckMotionPlayable(id) != 0) return -1;
    const KPlayerFace player = KPlayerFace::MainPlayer();
    // The request carries the id in a single byte, so it can name motions 0 to 255.
    return player ? player.C2SPlayMotion(uint8_t(id)) : -1;
    K_GUARD_END(u"CMotionManager::PlayMotion")
}

int CMotionManager::PlayMotioSymbol(uint32_t id) {
    K_GUARD_BEGIN
    if (CheckMotionSymbolPlayable(id) != 0) return -1;
    const KPlayerFace player = KPlayerFace::MainPlayer();
    return player ? player.C2SPlayMotionSymbol(uint8_t(id)) : -1;
    K_GUARD_END(u"CMotionManager::PlayMotioSymbol")
}
