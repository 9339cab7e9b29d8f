/*
 * Loads the game's text tables at startup and answers lookups by string id, BRX index, script id
 * or mission key. Init drives the load: language texts come first, then the message types that go
 * with them, then the BRX, script and mission tables, with BRX entries copied out of the texts
 * already loaded. Lookups read the filled tables and differ in how they treat a miss: some return
 * -1, others succeed with a placeholder kept in m_pErrorString. Script strings can also be set and
 * cleared while the game runs. FreeAll empties everything, after which Init has to run again
 * before lookups find text.
 */
#include "base/StringInfoManager.h"

#include <cstring>
#include <string>

#include "core/KException.h"
#include "core/KMissingNames.h"
#include "core/KWideChar.h"
#include "core/LogManager.h"
#include "engine/KEngine.h"
#include "base/SysFunctionManager.h"
#include "files/FileIO.h"
#include "files/KSystemConfig.h"

REGISTER_KSINGLETON(CStringInfoManager);

int32_t DebugMessageLevel = kDebugMessageLevelOff;

namespace {

// Line capacities given to the table readers. A longer line makes ReadLine return a negative
// value, which ends the load, so raise the matching constant before adding longer rows. The script
// translation table has the larger of the two script limits, as its rows carry nine columns
// instead of two.
constexpr int kStringTableLine = 4096;
constexpr int kBRXTableLine = 1024;
constexpr int kScriptTableLine = 1024;
constexpr int kScriptTransLine = 2048;
constexpr int kMissionTableLine = 4096;
constexpr const char16_t* kStringInfoSource = u"src\\StringInfoManager";

template <class... A>
void StringInfoLog(int level, const char16_t* format, const A&... args) {
    CLogManager::Instance()->LogMessage(level, kLogCategory, format, args...);
}

int32_t StringInfoRegion() { return KSystemConfig::Instance()->m_nRegionNo; }
int32_t StringInfoLanguage() { return KSystemConfig::Instance()->m_nNowLanguage; }
// When set, two kinds of id mismatch are logged without stopping the load: ids present in only one
// of the two string tables, and a script translation row whose id differs from its base row.
bool StringInfoLenient() { return KSystemConfig::Instance()->m_bTolerateLangMismatch != 0; }

// The number of pieces a text falls into at "%", at most 32.
int StringInfoPercentPieces(const KBasicString& text) {
    KBasicString parts[32];
    return KParseWideStringToToken(text.c_str(), parts, u'%', 32);
}

// The 8-bit form of a text of digits (each unit's low byte).
std::string StringInfoNarrow(const KBasicString& text) {
    std::string out;
    // Digits survive the cut because their codes fit in one byte. A full-width digit does not:
    // U+FF11 becomes 0x11, which is not '1'.
    for (char16_t unit : text.View()) out += char(unit & 0xFF);
    return out;
}

}  // namespace

CStringInfoManager::CStringInfoManager() = default;
CStringInfoManager::~CStringInfoManager() = default;

// Recognises the marker that stands in for a text not yet translated. Such a row has none of the
// original's "%" fields, so the loader leaves it out of the count check. The engine's own marker
// strings are used once the engine exists, the literals before that.
bool CStringInfoManager::IsUnconfirmedTranslation(const KBasicString& text) {
    if (g_pKEngine) return text == g_pKEngine->m_strUnconfirmedTraditional || text == g_pKEngine->m_strUnconfirmedSimplified;
    return text == u"(未確認)" || text == u"(未确认)";
}

// ---- loading ---------------------------------------------------------------

int CStringInfoManager::Init() {
    // Returns 0 on success and -1 on failure. A failure does not roll back: entries filled before
    // it stay in place until FreeAll or another load replaces them.
    K_GUARD_BEGIN
    std::vector<uint8_t> presentA(kStringCount, 0), presentB(kStringCount, 0);
    LoadStringInfoMultiLangData(presentA.data());

    CU16TableReader table(kStringTableLine);
    if (table.Open(kBaseTablePath) != 0) {
        StringInfoLog(LOG_ERROR, u"CStringInfoManager::Init() StringInfo.KDat 開檔失敗\n");
        return -1;
    }
    // Starting at -1 lets id 0 through. Ids must rise strictly from row to row, which also rules
    // out duplicates: after 7, both 7 and 5 are rejected, while 9 is fine, since gaps are allowed.
    int32_t previous = -1;
    KBasicString cols[4];
    int rc;
    // ReadLine gives 0 for a row, 1 at the end of the file and a negative value on error, so rc is
    // checked again after the loop to tell a normal end from a failure.
    while ((rc = table.ReadLine()) == 0) {
        const int count = table.Split(cols, 4);
        if (count < 4) {
            StringInfoLog(LOG_ERROR, u"CStringInfoManager::Init() StringInfo.KDat 欄位數不符!! nTokenCount=%d, MAX=%d, ID=%d\n",
                          count, 4, count > 0 ? KWtol(cols[0].c_str()) : 0);
            return -1;
        }
        const int32_t id = KWtol(cols[0].c_str());
        if (id < 0 || id >= kStringCount) {
            StringInfoLog(LOG_ERROR, u"CStringInfoManager::Init() StringInfo.KDat ID超過範圍, nNowIndex=%d\n", id);
            return -1;
        }
        if (id <= previous) {
            StringInfoLog(LOG_ERROR, u"CStringInfoManager::Init() StringInfo.KDat ID順序有誤, nNowIndex=%d\n", id);
            return -1;
        }
        previous = id;
        // Column 1 is not used here, because the displayed text comes from the language table. The
        // casts keep the low 8 bits, so a type of 256 would be stored as 0.
        m_aStringInfo[id].m_byMessageType = uint8_t(KWtol(cols[2].c_str()));
        m_aStringInfo[id].m_byCenterMessageType = uint8_t(KWtol(cols[3].c_str()));
        presentB[id] = 1;
        // A base row needs a text that is already loaded, which is why the language table is read
        // before this one.
        if (!m_aStringInfo[id].m_pstrText) {
            StringInfoLog(LOG_ERROR, u"CStringInfoManager::Init() StringInfo.KDat 翻譯檔案找不到. ID = %d\n", id);
            return -1;
        }
    }
    if (rc < 0) return -1;  // an over-long line, logged by the reader
    table.Close();

    // A base row without text has already ended the load above, so on a first load the ids found
    // here have a text but no base row. All of them are logged before the decision to stop, so one
    // run lists the full set.
    bool differ = false;
    for (int32_t id = 0; id < kStringCount; ++id) {
        if (presentA[id] == presentB[id]) continue;
        differ = true;
        StringInfoLog(LOG_ERROR,
                      u"CStringInfoManager::Init() arrbyCheckDataExist_A StringInfo.KDat 本國翻譯檔案與外國翻譯檔案ID不符. ID = %d\n",
                      id);
    }
    if (differ && !StringInfoLenient()) {
        StringInfoLog(LOG_ERROR, u"CStringInfoManager::Init error...\n");
        return -1;
    }

    // One shared entry serves all failed lookups, and its text is rewritten on a miss. Until it
    // exists, a lookup that would fall back to it returns 0 without supplying any text.
    m_pErrorString = std::make_unique<SStringInfo>();
    m_pErrorString->m_pstrText = std::make_unique<KBasicString>(u"");
    m_pErrorString->m_byMessageType = 2;

    // These steps come after the string table because the BRX parser resolves its rows through
    // GetStringInfoData and fails on an id that has no text.
    if (ParserBRXString() != 0) {
        StringInfoLog(LOG_ERROR, u"CStringInfoManager::Init() ParserBRXString\n");
        return -1;
    }
    if (InitScriptStringData() != 0) {
        StringInfoLog(LOG_ERROR, u"CStringInfoManager::Init() InitScriptStringData\n");
        return -1;
    }
    if (ParserMissionString() != 0) {
        StringInfoLog(LOG_ERROR, u"CStringInfoManager::Init() ParserMissionString\n");
        return -1;
    }

    // This pass only reports. Texts longer than kMessageBufferSize are logged with their first 100
    // characters and stay stored at full length, so code copying them into a buffer of that size
    // must limit the copy itself.
    int32_t longest = 0;
    for (int32_t id = 0; id < kStringCount; ++id) {
        const KBasicString* text = m_aStringInfo[id].m_pstrText.get();
        if (!text || text->Length() <= kMessageBufferSize) continue;
        StringInfoLog(LOG_WARNING,
                      u"CStringInfoManager::Init() StringInfo.KDat 字串長度超過上限. ID=%d, TYPE=%d, Len=%d, str=[%s]\n", id,
                      int32_t(m_aStringInfo[id].m_byMessageType), text->Length(), text->Mid(0, 100));
        if (text->Length() > longest) longest = text->Length();
    }
    StringInfoLog(LOG_WARNING, u"CStringInfoManager::Init() StringInfo.KDat 目前資料最大字串長度=%d\n", longest);
    return 0;
    K_GUARD_END(u"CStringInfoManager::Init")
}

// Fills m_aStringInfo with the texts of the current region and language, and sets presence[id] to
// 1 for each stored row. The caller supplies kStringCount zeroed bytes. The home table is read
// alongside only as a reference for the "%" check; its texts are not stored.
int32_t CStringInfoManager::LoadStringInfoMultiLangData(uint8_t* presence) {
    K_GUARD_BEGIN
    const int32_t region = StringInfoRegion();
    const int32_t language = StringInfoLanguage();
    if (region < 0)
        K_FATAL_ASSERT(kStringInfoSource, 399,
                       u"CStringInfoManager::LoadStringInfoMultiLangData() StringInfo_Rn_Ln.KDat欄位數不符2. COLUMN NUMBER ERROR");
    char16_t homePath[260], foreignPath[260];
    // The home table is the one for region 0 and language 0. When those are also the current
    // settings, both paths name the same file.
    WideSnprintf(homePath, 260, kLangTableFormat, 0, 0, 0, 0);
    WideSnprintf(foreignPath, 260, kLangTableFormat, region, language, region, language);

    CU16TableReader home(kStringTableLine), foreign(kStringTableLine);
    if (home.Open(homePath) != 0) {
        StringInfoLog(LOG_ERROR, u"CStringInfoManager::LoadStringInfoMultiLangData() StringInfo_Rn_Ln.KDat本國檔 開檔失敗\n");
        return -1;
    }
    if (foreign.Open(foreignPath) != 0) {
        StringInfoLog(LOG_ERROR, u"CStringInfoManager::LoadStringInfoMultiLangData() StringInfo_Rn_Ln.KDat外國檔 開檔失敗\n");
        return -1;
    }
    bool checkOK = true;
    int32_t previous = -1;
    KBasicString foreignCols[2], homeCols[2];
    for (;;) {
        // One line is taken from each file per pass, so rows are paired by position and the home
        // id is not compared. Both files need the same line layout, comments included. The foreign
        // file decides when the loop ends; home lines past that point are not read.
        const int rcForeign = foreign.ReadLine(false);
        if (rcForeign < 0) return -1;  // over-long, logged by the reader
        if (rcForeign == 1) break;
        const int rcHome = home.ReadLine(false);
        if (rcHome < 0) return -1;
        const bool haveHome = rcHome == 0;
        if (foreign.IsComment() && haveHome && home.IsComment()) continue;

        const int countForeign = foreign.Split(foreignCols, 2);
        if (countForeign < 2) {
            StringInfoLog(LOG_ERROR,
                          u"CStringInfoManager::LoadStringInfoMultiLangData()StringInfo_Rn_Ln.KDat欄位數不符 Error!! nTokenCount=%d, STRINGINFOMULTILANGCOLSIZE=%d----0\n",
                          countForeign, 2);
            return -1;
        }
        // With the home file used up, homeCols still holds the last row split from it. The
        // haveHome tests keep those old values out of the checks.
        const int countHome = haveHome ? home.Split(homeCols, 2) : 0;
        if (haveHome && countHome < 2) {
            StringInfoLog(LOG_ERROR,
                          u"CStringInfoManager::LoadStringInfoMultiLangData()StringInfo_Rn_Ln.KDat欄位數不符 Error!! nTokenCount=%d, STRINGINFOMULTILANGCOLSIZE=%d----1\n",
                          countHome, 2);
            return -1;
        }
        const int32_t id = KWtol(foreignCols[0].c_str());
        if (id < 0 || id >= kStringCount) {
            StringInfoLog(LOG_ERROR,
                          u"CStringInfoManager::LoadStringInfoMultiLangData() StringInfo_Rn_Ln.KDat欄位數超過上限. nNowIndex=%d Limit\n",
                          id);
            return -1;
        }
        if (id <= previous) {
            StringInfoLog(LOG_ERROR, u"CStringInfoManager::LoadStringInfoMultiLangData() StringInfo_Rn_Ln.KDat順序不符, nNowIndex=%d\n",
                          id);
            return -1;
        }
        previous = id;
        // A home file shorter than the foreign one has nothing to compare
        // the rows past its end against: they are not checked.
        if (region > 0 && haveHome && !IsUnconfirmedTranslation(foreignCols[1])) {
            // Texts with different numbers of "%" would not fit the same format arguments. "HP %d"
            // falls into two pieces and "HP" into one, so that pair is rejected. Only the number
            // is compared: "%d %s" against "%s %d" passes, although the arguments would be read in
            // the wrong order.
            const int countOrigin = StringInfoPercentPieces(foreignCols[1]);
            const int countHomeText = StringInfoPercentPieces(homeCols[1]);
            if (countOrigin != countHomeText) {
                StringInfoLog(LOG_ERROR,
                              u"CStringInfoManager::Init(), StringInfo_Rn_Ln.KDat 本國檔和外國檔％數量不符. StringID[%d] Count[%d] != CountOrigin[%d]\n",
                              id, countHomeText, countOrigin);
                // The loop goes on after a mismatch so that one run logs all of them; the failure
                // is returned once the file has been read.
                checkOK = false;
            }
        }
        m_aStringInfo[id].m_pstrText = std::make_unique<KBasicString>(foreignCols[1]);
        presence[id] = 1;
    }
    if (!checkOK) {
        StringInfoLog(LOG_ERROR, u"CStringInfoManager::Init() StringInfo_Rn_Ln.KDat 本國檔和外國檔％數量不符. bLoadCheckOK=FALSE\n");
        return -1;
    }
    return 0;
    K_GUARD_END(u"CStringInfoManager::LoadStringInfoMultiLangData")
}

// Each row maps a BRX index to a string id, and the text is copied, so a later change to the
// string entry does not reach the BRX table.
int32_t CStringInfoManager::ParserBRXString() {
    K_GUARD_BEGIN
    KMissingNameAsker naming(u"BRXStringInfo.KDat");
    CU16TableReader table(kBRXTableLine);
    if (table.Open(kBRXTablePath) != 0) return -1;
    int32_t previous = 0;
    KBasicString cols[3];
    int rc;
    while ((rc = table.ReadLine()) == 0) {
        const int count = table.Split(cols, 3);
        if (count < 3) {
            StringInfoLog(LOG_ERROR, u"CStringInfoManager::ParserBRXString() Error!! nTokenCount=%d, MAX=%d, ID=%d\n", count, 3,
                          count > 0 ? KWtol(cols[0].c_str()) : 0);
            return -1;
        }
        const int32_t index = KWtol(cols[0].c_str());
        // Only the upper bound is tested here. Zero and negative indexes fall to the order check
        // below, because previous starts at 0: the first row must have index 1 or more.
        if (index >= kBRXCount) return -1;
        if (index <= previous) {
            StringInfoLog(LOG_DEBUG, u"CStringInfoManager::ParserBRXString error nIndex=%d\n", index);
            return -1;
        }
        previous = index;
        KBasicString text;
        // The last argument of 1 makes a missing id return -1. With 0 the call would report
        // success and a placeholder could be stored as the BRX text.
        if (GetStringInfoData(uint32_t(KWtol(cols[1].c_str())), text, 1) != 0) {
            StringInfoLog(LOG_ERROR, u"CStringInfoManager::ParserBRXString GetStringInfoData nIndex=%d\n", index);
            return -1;
        }
        m_aBRXStringInfo[index].m_pstrText = std::make_unique<KBasicString>(text);
    }
    return rc < 0 ? -1 : 0;
    K_GUARD_END(u"CStringInfoManager::ParserBRXString")
}

// Clears the slots first, so a reload also drops strings put there by SetScriptStringbyID. Region
// 0 uses the base table alone; from region 1 on, the translation table must open as well.
int32_t CStringInfoManager::InitScriptStringData() {
    K_GUARD_BEGIN
    for (auto& text : m_apScriptString) text.reset();
    const int32_t region = StringInfoRegion();
    const bool translate = region >= 1;
    CU16TableReader base(kScriptTableLine), trans(kScriptTransLine);
    if (base.Open(kScriptTablePath) != 0) {
        StringInfoLog(LOG_ERROR, u"CStringInfoManager::InitScriptStringData() ScriptStringInfo.KDat 找不到...\n");
        return -1;
    }
    if (translate && trans.Open(kScriptTransPath) != 0) {
        StringInfoLog(LOG_ERROR, u"CStringInfoManager::InitScriptStringData() ScriptStringInfo.tran 找不到...\n");
        return -1;
    }
    int32_t previous = 0;
    KBasicString cols[2], transCols[9];
    for (;;) {
        const int rc = base.ReadLine(false);
        if (rc < 0) return -1;
        if (rc == 1) break;
        // The translation line is read before the base line is tested for being a comment. Moving
        // this below the test would leave the two files one line apart after the first comment.
        if (translate) {
            const int rcTrans = trans.ReadLine(false);
            if (rcTrans < 0) return -1;
            if (rcTrans == 1) {
                StringInfoLog(LOG_ERROR, u"CStringInfoManager::InitScriptStringData() Trans Read\n");
                return -1;
            }
        }
        if (base.IsComment()) continue;
        const int count = base.Split(cols, 2);
        if (count < 2) {
            StringInfoLog(LOG_ERROR, u"CStringInfoManager::InitScriptStringData() Error!! nTokenCount=%d, MAX=%d, ID=%d\n", count,
                          2, count > 0 ? KWtol(cols[0].c_str()) : 0);
            return -1;
        }
        const int32_t id = KWtol(cols[0].c_str());
        if (id < 0 || id >= kScriptCount) {
            StringInfoLog(LOG_ERROR, u"CStringInfoManager::InitScriptStringData() nNowIndex=%d\n", id);
            return -1;
        }
        // With previous starting at 0, id 0 is refused even though the range check above accepts
        // it. The lookups treat 0 as no string.
        if (id <= previous) {
            StringInfoLog(LOG_ERROR, u"CStringInfoManager::InitScriptStringData Init error !! nNowIndex=%d Order\n", id);
            return -1;
        }
        previous = id;
        // This points into cols or transCols, which the next Split overwrites, so the text is
        // copied into its slot before the loop continues.
        const KBasicString* text = &cols[1];
        if (translate) {
            const int countTrans = trans.Split(transCols, 9);
            if (countTrans < 9) {
                StringInfoLog(LOG_ERROR,
                              u"CStringInfoManager::InitScriptStringData() Error!! nTokenCount_Trans=%d, SCRIPTSTRINGINFOCOLSIZE_TRANS=%d\n",
                              countTrans, 9);
                return -1;
            }
            const int32_t transId = KWtol(transCols[0].c_str());
            if (transId != id) {
                StringInfoLog(LOG_ERROR, u"CStringInfoManager::InitScriptStringData() nNowIndex=%d, Trans=%d\n", id, transId);
                // In lenient mode the translated text is still used, and it is filed under the
                // base row's id, not its own.
                if (!StringInfoLenient()) return -1;
            }
            // Column 0 is the id and columns 1 to 8 hold the regions' texts, so region 3 reads
            // column 3. A region above 8 has no column and keeps the base text.
            if (region <= 8) text = &transCols[region];
        }
        m_apScriptString[id] = std::make_unique<KBasicString>(*text);
    }
    return 0;
    K_GUARD_END(u"CStringInfoManager::InitScriptStringData")
}

// Fills m_MissionTrans, which owns the mission texts and colours under their 64-bit number.
// ParserMissionString then points its keys at these records.
int32_t CStringInfoManager::ParserMissionStringTrans() {
    K_GUARD_BEGIN
    const int32_t region = StringInfoRegion();
    const int32_t language = StringInfoLanguage();
    char16_t path[260];
    WideSnprintf(path, 260, kMissionTransFormat, region, language, region, language);
    CU16TableReader table(kMissionTableLine);
    if (table.Open(path) != 0) {
        StringInfoLog(LOG_DEBUG, u"CStringInfoManager::ParserMissionStringTrans Open file [%s] error\n", path);
        return -1;
    }
    KBasicString cols[16];
    int rc;
    while ((rc = table.ReadLine()) == 0) {
        const int count = table.Split(cols, 16);
        // Split has room for 16 columns, so a row with too many is noticed and refused just like
        // one with too few.
        if (count != 5) {
            StringInfoLog(LOG_DEBUG, u"CStringInfoManager::ParserMissionStringTrans nTokenCount=%d, Max=%d, ID=[%s]\n", count, 5,
                          count > 0 ? cols[0] : KBasicString());
            return -1;
        }
        auto record = std::make_unique<SMissionTransString>();
        record->m_qwNumber = ParseUInt64(StringInfoNarrow(cols[0]).c_str());
        record->m_strText = cols[1];
        // The table supplies colour bytes 1 to 3. Byte 0 is not read from it and keeps the value a
        // new record starts with.
        record->m_abyColor[1] = uint8_t(KWtol(cols[2].c_str()));
        record->m_abyColor[2] = uint8_t(KWtol(cols[3].c_str()));
        record->m_abyColor[3] = uint8_t(KWtol(cols[4].c_str()));
        // The key is copied out before the record is handed over, so the insertion does not read
        // it through a pointer being moved in the same call.
        const uint64_t number = record->m_qwNumber;
        m_MissionTrans.emplace(number, std::move(record));  // a later duplicate is dropped
    }
    return rc < 0 ? -1 : 0;
    K_GUARD_END(u"CStringInfoManager::ParserMissionStringTrans")
}

// Builds the key lookup in two stages: the translation file gives number to text, then the key
// file gives key to number. The first stage has to finish before the second can resolve its rows.
int32_t CStringInfoManager::ParserMissionString() {
    K_GUARD_BEGIN
    if (ParserMissionStringTrans() != 0) return -1;
    CU16TableReader table(kMissionTableLine);
    const int32_t baseRegion = CSysFunctionManager::SwitchValue(FO_BASETABLEREGION);
    bool opened = false;
    // A table specific to the base region is preferred. If it cannot be opened, the common key
    // table is tried, and the load fails only when that one is missing too.
    if (baseRegion != 0) {
        char16_t regionPath[260];
        WideSnprintf(regionPath, 260, kMissionKeyRegionFormat, baseRegion);
        opened = table.Open(regionPath) == 0;
    }
    if (!opened && table.Open(kMissionKeyPath) != 0) {
        if (baseRegion != 0)
            StringInfoLog(LOG_DEBUG, u"CStringInfoManager::ParserMissionString Open file %s Region=%d error\n", kMissionKeyPath,
                          baseRegion);
        else
            StringInfoLog(LOG_DEBUG, u"CStringInfoManager::ParserMissionString Open file %s error\n", kMissionKeyPath);
        return -1;
    }
    KBasicString cols[16];
    int rc;
    while ((rc = table.ReadLine()) == 0) {
        const int count = table.Split(cols, 16);
        if (count != 2) {
            StringInfoLog(LOG_DEBUG, u"CStringInfoManager::ParserMissionString nTokenCount=%d, Max=%d, ID=[%s]\n", count, 2,
                          count > 0 ? cols[0] : KBasicString());
            return -1;
        }
        const uint64_t number = ParseUInt64(StringInfoNarrow(cols[1]).c_str());
        auto found = m_MissionTrans.find(number);
        if (found == m_MissionTrans.end()) {
            StringInfoLog(LOG_DEBUG, u"ID[%s] 找不道多國翻譯字串 請確認任務字串資料\n", cols[1]);
            return -1;
        }
        // The map stores a plain pointer to a record owned by m_MissionTrans, so several keys can
        // share one text. Removing a record there while a key still refers to it would leave the
        // pointer dangling.
        m_MissionString.emplace(std::u16string(cols[0].View()), found->second.get());  // the first row of a key wins
    }
    return rc < 0 ? -1 : 0;
    K_GUARD_END(u"CStringInfoManager::ParserMissionString")
}

void CStringInfoManager::FreeAll() {
    K_GUARD_BEGIN
    m_vecQueue.clear();
    m_nQueueDepth = 0;
    for (auto& entry : m_aStringInfo) entry = SStringInfo{};
    for (auto& entry : m_aBRXStringInfo) entry = SStringInfo{};
    for (auto& text : m_apScriptString) text.reset();
    // The keys go before the records they point to, so no entry is left referring to a deleted
    // record.
    m_MissionString.clear();
    m_MissionTrans.clear();
    m_pErrorString.reset();
    K_GUARD_END(u"CStringInfoManager::FreeAll")
}

// FreeAll works on the members, so it has to run before DeleteSelf.
void CStringInfoManager::Destroy() {
    K_GUARD_BEGIN
    FreeAll();
    DeleteSelf();
    K_GUARD_END(u"CStringInfoManager::Destroy")
}

// ---- lookups ---------------------------------------------------------------

int32_t CStringInfoManager::GetStringInfoData(uint32_t id, KBasicString& out, int32_t log) {
    // On a hit the text is copied to out. On a miss the result depends on log: nonzero returns -1
    // and leaves out alone, while zero returns 0 and may supply a placeholder. A caller passing 0
    // therefore cannot detect a miss from the return value.
    K_GUARD_BEGIN
    if (id < uint32_t(kStringCount) && m_aStringInfo[id].m_pstrText) {
        out = *m_aStringInfo[id].m_pstrText;
        return 0;
    }
    CMissingNames::ReportId(eMissingName_Text, id);
    if (log) {
        StringInfoLog(LOG_ERROR, u"CStringInfoManager::GetStringInfoData Notfound ID=%d\n", int32_t(id));
        return -1;
    }
    const int32_t version = KSystemConfig::Instance()->m_nOpenVersion;
    if (!m_pErrorString) return 0;
    // The open version picks the placeholder. Versions 1 to 4 show the id, so a lookup of -1,
    // received as unsigned, gives "[ERRORSTRING=4294967295]"; 5 and 6 show a fixed word. For other
    // versions out keeps what the caller had in it.
    if (version >= 1 && version <= 4) {
        m_pErrorString->m_pstrText->sprintf(u"[ERRORSTRING=%u]", id);
        out = *m_pErrorString->m_pstrText;
    } else if (version == 5 || version == 6) {
        *m_pErrorString->m_pstrText = u"ERRORSTRING";
        out = *m_pErrorString->m_pstrText;
    }
    return 0;
    K_GUARD_END(u"CStringInfoManager::GetStringInfoData")
}

int32_t CStringInfoManager::GetStringData_Info(uint32_t id, const KBasicString*& text, uint8_t& messageType,
                                               uint8_t& centerMessageType) {
    // Hands out a pointer instead of a copy and returns 0 even on a miss. Callers must test text
    // for null, and when it is null the two type outputs have not been written.
    K_GUARD_BEGIN
    text = nullptr;
    if (id < uint32_t(kStringCount) && m_aStringInfo[id].m_pstrText) {
        text = m_aStringInfo[id].m_pstrText.get();
        messageType = m_aStringInfo[id].m_byMessageType;
        centerMessageType = m_aStringInfo[id].m_byCenterMessageType;
        return 0;
    }
    CMissingNames::ReportId(eMissingName_Text, id);
    const int32_t version = KSystemConfig::Instance()->m_nOpenVersion;
    if (!m_pErrorString) return 0;
    if (version >= 1 && version <= 4)
        m_pErrorString->m_pstrText->sprintf(u"[ERRORSTRING=%u]", id);
    else if (version == 5 || version == 6)
        *m_pErrorString->m_pstrText = u"ERRORSTRING";
    else
        return 0;
    // This is the shared placeholder, so the next failed lookup may rewrite the text behind the
    // pointer. Copy it if it has to last longer.
    text = m_pErrorString->m_pstrText.get();
    messageType = m_pErrorString->m_byMessageType;
    centerMessageType = m_pErrorString->m_byCenterMessageType;
    return 0;
    K_GUARD_END(u"CStringInfoManager::GetStringData_Info")
}

// The quiet lookup: a miss is neither logged nor reported and gives null with -1. On a hit, out
// points at the manager's own entry, whose contents go away with FreeAll.
int32_t CStringInfoManager::GetStringInfo(uint32_t id, const SStringInfo*& out) const {
    K_GUARD_BEGIN
    if (id < uint32_t(kStringCount) && m_aStringInfo[id].m_pstrText) {
        out = &m_aStringInfo[id];
        return 0;
    }
    out = nullptr;
    return -1;
    K_GUARD_END(u"CStringInfoManager::GetStringInfo")
}

// The index is unsigned, so a negative value passed in becomes very large and fails the range
// test. On -1, out is unchanged.
int32_t CStringInfoManager::GetBRXStringInfoData(uint32_t index, KBasicString& out) {
    K_GUARD_BEGIN
    if (index >= uint32_t(kBRXCount) || !m_aBRXStringInfo[index].m_pstrText) return -1;
    out = *m_aBRXStringInfo[index].m_pstrText;
    return 0;
    K_GUARD_END(u"CStringInfoManager::GetBRXStringInfoData")
}

int32_t CStringInfoManager::GetScriptStringbyID(int32_t id, KBasicString& out) {
    K_GUARD_BEGIN
    if (id >= 1 && id < kScriptCount) {
        // An empty slot within range counts as success and yields the placeholder. Only an id
        // outside the range returns -1, with out unchanged.
        if (!m_apScriptString[id]) {
            out = u"[ERRORSTRING]";
            return 0;
        }
        out = *m_apScriptString[id];
        if (out == u"[ERRORSTRING]" && IsDebugOutputOn()) {
            KBasicString line;
            line.sprintf(u"Debug: KOrvansWindowManager::GetScriptStringbyID() ScriptStringID=%d[ERRORSTRING]", id);
            ShowGameMessage(line.c_str());
        }
        return 0;
    }
    // Id 0 fails without a debug message; other ids out of range are shown when debug output is
    // on.
    if (id != 0 && IsDebugOutputOn()) {
        KBasicString line;
        line.sprintf(u"Debug: KOrvansWindowManager::GetScriptStringbyID() ScriptStringID=%d NotFound!!", id);
        ShowGameMessage(line.c_str());
    }
    return -1;
    K_GUARD_END(u"CStringInfoManager::GetScriptStringbyID")
}

// Overwrites or creates the text in a slot. An id out of range or a null text is ignored without
// notice, so id 0 from a failed GetFreeScriptStringID does no harm here.
void CStringInfoManager::SetScriptStringbyID(int32_t id, const char16_t* text) {
    K_GUARD_BEGIN
    if (id < 1 || id >= kScriptCount || !text) return;
    if (m_apScriptString[id])
        *m_apScriptString[id] = text;
    else
        m_apScriptString[id] = std::make_unique<KBasicString>(text);
    K_GUARD_END(u"CStringInfoManager::SetScriptStringbyID")
}

// Emptying the slot is also what makes its id available to GetFreeScriptStringID again, for ids in
// the range that method searches.
void CStringInfoManager::ClearScriptStringbyID(int32_t id) {
    K_GUARD_BEGIN
    if (id < 1 || id >= kScriptCount) return;
    m_apScriptString[id].reset();
    K_GUARD_END(u"CStringInfoManager::ClearScriptStringbyID")
}

// Finds the lowest empty slot but does not reserve it: two calls with no SetScriptStringbyID
// between them return the same id. The result 0 means that none is free.
int32_t CStringInfoManager::GetFreeScriptStringID() const {
    K_GUARD_BEGIN
    // Ids 1 and 2 are never handed out.
    for (int32_t id = kFirstFreeScriptStringID; id < kScriptCount; ++id)
        if (!m_apScriptString[id]) return id;
    return 0;
    K_GUARD_END(u"CStringInfoManager::GetFreeScriptStringID")
}

int32_t CStringInfoManager::GetMissionStringInfoData(const KBasicString& key, KBasicString& out) const {
    K_GUARD_BEGIN
    auto found = m_MissionString.find(std::u16string(key.View()));
    if (found == m_MissionString.end()) return -1;
    out = found->second->m_strText;
    return 0;
    K_GUARD_END(u"CStringInfoManager::GetMissionStringInfoData")
}

int32_t CStringInfoManager::GetMissionStringInfoDataColor(const KBasicString& key, uint32_t& out) const {
    K_GUARD_BEGIN
    auto found = m_MissionString.find(std::u16string(key.View()));
    if (found == m_MissionString.end()) return -1;
    const uint8_t* c = found->second->m_abyColor;
    // Packs the bytes with c[0] lowest. Bytes 0, 0x10, 0x20 and 0x30 give 0x30201000. Each is
    // widened before its shift, so a high c[3] cannot overflow a signed int.
    out = uint32_t(c[0]) | (uint32_t(c[1]) << 8) | (uint32_t(c[2]) << 16) | (uint32_t(c[3]) << 24);
    return 0;
    K_GUARD_END(u"CStringInfoManager::GetMissionStringInfoDataColor")
}
