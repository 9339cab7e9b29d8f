/*
 * Reads a table of boxes, four 16-bit values each, and hands out copies by id. Init passes each
 * row to GetParserToken, which fills the map, and then keeps the line number reached so that
 * GetBox can log how far the table was read. Asking for an id the map lacks is fatal.
 */
#include "character/BoundingBoxManager.h"

#include "character/CharacterTables.h"
#include "core/KException.h"
#include "files/FileIO.h"

REGISTER_KSINGLETON(CBoundingBoxManager);

int CBoundingBoxManager::Init() {
    K_GUARD_BEGIN
    m_Boxes.clear();
    CU16TableReader table(1024);
    if (table.Open(kPath) != 0) return -1;
    // The parser's -1 for a bad row becomes false here, which refuses the row.
    const int rc = CharacterTables::ReadRows(table, [&] { return GetParserToken(table.Line()) == 0; });
    m_nLinesRead = table.LineNumber();
    return rc;
    K_GUARD_END(u"CBoundingBoxManager::Init")
}

void CBoundingBoxManager::Destroy() {
    K_GUARD_BEGIN
    m_Boxes.clear();
    DeleteSelf();
    K_GUARD_END(u"CBoundingBoxManager::Destroy")
}

int CBoundingBoxManager::GetParserToken(const char16_t* line) {
    K_GUARD_BEGIN
    KBasicString cols[kColumns + 1];
    // The split has room for one column too many, so a line that is too long gives a count other
    // than kColumns instead of passing as complete.
    const int count = CharacterTables::ColumnCount(line, KParseWideStringToToken(line, cols, u'\t', kColumns + 1), kColumns);
    if (count != kColumns) {
        CharacterTables::Log(LOG_ERROR, u"CBoundingBoxManager::GetParserToken() Field Count=%d, Max=%d\n", count,
                             kColumns);
        return -1;
    }
    const uint16_t id = uint16_t(cols[0].ToInt());
    // Columns 1 and 2 are not stored; each value is cut to 16 bits, so 65537 would be kept as 1.
    SBoundingBoxData box{uint16_t(cols[3].ToInt()), uint16_t(cols[4].ToInt()), uint16_t(cols[5].ToInt()),
                         uint16_t(cols[6].ToInt())};
    m_Boxes.emplace(id, box);  // a repeated id keeps the first row
    return 0;
    K_GUARD_END(u"CBoundingBoxManager::GetParserToken")
}

int CBoundingBoxManager::GetBox(uint16_t boxId, SBoundingBoxData& out) {
    K_GUARD_BEGIN
    auto it = m_Boxes.find(boxId);
    if (it == m_Boxes.end()) {
        CharacterTables::Log(LOG_ERROR, u"CBoundingBoxManager::GetBox() NotFound. BoxID =%d\n", int32_t(boxId));
        // Which table lacks the box, and how far it was read: a table cut
        // at a line end loads whole-looking rows and only this shows it.
        CharacterTables::Log(LOG_ERROR, u"CBoundingBoxManager: %s holds no box %d (%d boxes, read to its end, line %d)\n",
                             kPath, int32_t(boxId), int32_t(m_Boxes.size()), m_nLinesRead);
        K_FATAL_ASSERT(u"src\\BoundingBoxManager", 112, u"Fatal error!!");
    }
    out = it->second;
    return 0;
    K_GUARD_END(u"CBoundingBoxManager::GetBox")
}
