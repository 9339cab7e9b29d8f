/*
 * Loads two lists of unwanted words, one for creation and one for chat, and finds or masks those
 * words in text. Loading upper-cases each word and files it under its first character, longest
 * words first. Lookups upper-case a copy of the text in the same way and try MatchAt at one
 * position after another, so both sides must keep using IgnoreWordUpper. The tables hold raw
 * pointers to word lists that this class owns and frees.
 */
#include "chat/IgnoreWordManager.h"

#include <cstdint>
#include <string>

#include "base/SysFunctionManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/FileIO.h"
#include "base/WorldTables.h"

REGISTER_KSINGLETON(CIgnoreWordManager);

namespace {
constexpr const char16_t* kSource = u"IgnoreWordManager";
// Passed to K_FATAL_ASSERT by way of SFileNames, one value for each list, so a report tells which
// of them had the bad serial.
constexpr int kCreateFatalLine = 125;
constexpr int kChatFatalLine = 216;
}  // namespace

CIgnoreWordManager::CIgnoreWordManager() {
    m_CreateWords.InitBuckets(kTableKeys);
    m_ChatWords.InitBuckets(kTableKeys);
}

CIgnoreWordManager::~CIgnoreWordManager() { ClearWords(); }

// With the switch off this succeeds without loading. The tables stay empty, and Holds and
// ReplaceChatIgnoreWord then return 0 at once.
int CIgnoreWordManager::Init() {
    K_GUARD_BEGIN
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEIGNOREWORD)) return 0;
    return LoadIgnoreWordList();
    K_GUARD_END(u"CIgnoreWordManager::Init")
}

void CIgnoreWordManager::ClearTable(WordTable& table) {
    // The lists are deleted before the table is cleared, since Clear would drop the last pointers
    // to them.
    K_GUARD_BEGIN
    for (auto it = table.Begin(); !it.IsEnd(); it.Next()) delete it.Value();
    table.Clear();
    K_GUARD_END(u"CIgnoreWordManager::ClearTable")
}

void CIgnoreWordManager::ClearWords() {
    K_GUARD_BEGIN
    ClearTable(m_CreateWords);
    ClearTable(m_ChatWords);
    m_nCreateWords = m_nChatWords = 0;
    K_GUARD_END(u"CIgnoreWordManager::ClearWords")
}

// Empty words are skipped, because the first character is needed as the key. Adding "ab", "abcd"
// and "abc" leaves one list under 'A': ABCD, ABC, AB.
void CIgnoreWordManager::AddWord(WordTable& table, std::u16string_view word) {
    K_GUARD_BEGIN
    if (word.empty()) return;
    std::u16string upper(word);
    for (char16_t& c : upper) c = IgnoreWordUpper(c);
    const uint16_t key = uint16_t(upper[0]);
    WordList** found = table.FindValue(key);
    WordList* list = found ? *found : nullptr;
    if (!list) {
        list = new WordList();
        table.InsertUniqueResize(key, list);
    }
    // Before the first shorter word: longest first, equal lengths in the
    // order they came.
    int32_t at = 0;
    while (at < list->Count() && (*list)[at].Length() >= int32_t(upper.size())) ++at;
    // With lengths 5, 3, 3, 2 in the list, a new word of 3 goes in at index 3, behind its equals.
    KBasicString* slot = list->InsertAt(at);
    slot->Assign(upper.data(), int32_t(upper.size()));
    // The counter is chosen by the table's address: any table other than m_ChatWords counts as the
    // creation list.
    if (&table == &m_ChatWords) ++m_nChatWords; else ++m_nCreateWords;
    K_GUARD_END(u"CIgnoreWordManager::AddWord")
}

// Returns the length of the longest listed word that starts at pos, or 0. The text must already be
// upper-cased and pos must lie inside it. With ABC and AB listed, "XABCY" at 1 gives 3, since the
// order of the list brings ABC up first.
int32_t CIgnoreWordManager::MatchAt(const WordTable& table, std::u16string_view upper, size_t pos) {
    K_GUARD_BEGIN
    WordList* const* found = const_cast<WordTable&>(table).FindValue(uint16_t(upper[pos]));
    if (!found || !*found) return 0;
    const size_t left = upper.size() - pos;
    for (const KBasicString& word : **found) {
        const size_t n = size_t(word.Length());
        // Skips instead of stopping, because shorter words follow that may still fit. It also
        // keeps the comparison below inside the text.
        if (n > left) continue;
        const char16_t* w = word.c_str();
        const char16_t* t = upper.data() + pos;
        size_t i = 1;  // the first unit is the key
        while (i < n && w[i] == t[i]) ++i;
        if (i == n) return int32_t(n);
    }
    return 0;
    K_GUARD_END(u"CIgnoreWordManager::MatchAt")
}

// Stops at the first hit, so it tells whether a word occurs, not where or how often.
int CIgnoreWordManager::Holds(const WordTable& table, std::u16string_view text) {
    K_GUARD_BEGIN
    if (text.empty() || table.Count() == 0) return 0;
    std::u16string upper(text);
    for (char16_t& c : upper) c = IgnoreWordUpper(c);
    for (size_t pos = 0; pos < upper.size(); ++pos)
        if (MatchAt(table, upper, pos) > 0) return 1;
    return 0;
    K_GUARD_END(u"CIgnoreWordManager::Holds")
}

int CIgnoreWordManager::ReplaceChatIgnoreWord(const KBasicString& text, KBasicString& out) const {
    K_GUARD_BEGIN
    out = text;
    if (text.IsEmpty() || m_ChatWords.Count() == 0) return 0;
    // The search runs on the upper-cased copy and the masking on the original text, so other
    // characters keep their case. Folding goes unit by unit, so positions agree in both.
    std::u16string upper(text.View());
    for (char16_t& c : upper) c = IgnoreWordUpper(c);
    std::u16string masked;
    int replaced = 0;
    size_t pos = 0;
    while (pos < upper.size()) {
        const int32_t n = MatchAt(m_ChatWords, upper, pos);
        if (n <= 0) {
            ++pos;
            continue;
        }
        if (!replaced) masked.assign(text.View());
        // As many stars as units removed, which keeps the positions valid. With BAD listed, "so
        // bad!" matches at 3 and becomes "so ***!".
        masked.replace(pos, size_t(n), size_t(n), u'*');
        replaced = 1;
        // Goes on behind the masked word, so hits do not overlap: with ABA listed, "ababa" becomes
        // "***ba".
        pos += size_t(n);
    }
    if (replaced) out.Assign(masked.data(), int32_t(masked.size()));
    return replaced;
    K_GUARD_END(u"CIgnoreWordManager::ReplaceChatIgnoreWord")
}

KBasicString CIgnoreWordManager::CreateWordPath(int32_t region, int32_t language) {
    K_GUARD_BEGIN
    KBasicString path;
    // Region and language each appear twice, in the folders and in the file name: region 1 and
    // language 2 end in R1\L2\CreateIgnoreWord_R1_L2.KDat. The path is relative, so it depends on
    // the working directory.
    path.sprintf(u"..\\RiriData\\Common2\\MultiLangData_Common\\R%d\\L%d\\CreateIgnoreWord_R%d_L%d.KDat", region,
                 language, region, language);
    return path;
    K_GUARD_END(u"CIgnoreWordManager::CreateWordPath")
}

KBasicString CIgnoreWordManager::ChatWordPath(int32_t region, int32_t language) {
    K_GUARD_BEGIN
    KBasicString path;
    path.sprintf(u"..\\RiriData\\Common2\\MultiLangData_Common\\R%d\\L%d\\ChatIgnoreWord_R%d_L%d.KDat", region,
                 language, region, language);
    return path;
    K_GUARD_END(u"CIgnoreWordManager::ChatWordPath")
}

int CIgnoreWordManager::LoadOne(WordTable& table, const KBasicString& path, const SFileNames& names) {
    K_GUARD_BEGIN
    CU16TableReader reader(kLineUnits);
    if (reader.Open(path.c_str()) != 0) {
        WorldTables::Log(LOG_ERROR, names.openFail);
        return -1;
    }
    // Lies below every int32 value, so the first serial passes whatever it is.
    int64_t last = INT64_MIN;
    // A line that does not fit the 511 characters fails the load (the
    // reader logs it): a cut word list would let words through unnoticed.
    return WorldTables::ReadLines(reader, [&] {
        // The spare column lets a row with too many fields show a count other than kColumns and
        // fail, instead of passing as complete.
        KBasicString cols[kColumns + 1];
        const int32_t found = KParseWideStringToToken(reader.Line(), cols, u'\t', kColumns + 1);
        if (found != kColumns) {
            WorldTables::Log(LOG_ERROR, names.size, found, kColumns);
            return false;
        }
        const int32_t serial = cols[0].ToInt();
        // Serials must strictly increase: after 7, both 7 and 6 end in the fatal assertion.
        if (int64_t(serial) <= last) {
            WorldTables::Log(LOG_DEBUG, names.serial, serial);
            K_FATAL_ASSERT(kSource, names.fatalLine, u"Fatal error!!");
        }
        last = serial;
        // The third column holds the word. An empty one fails the load here, where AddWord would
        // just skip it.
        if (cols[2].IsEmpty()) {
            WorldTables::Log(LOG_ERROR, names.empty, int32_t(table.Count()));
            return false;
        }
        AddWord(table, cols[2].View());
        return true;
    });
    K_GUARD_END(u"CIgnoreWordManager::LoadOne")
}

int CIgnoreWordManager::LoadIgnoreWordList() {
    K_GUARD_BEGIN
    ClearWords();
    const int32_t region = WorldTables::Region();
    const int32_t language = WorldTables::Language();
    static const SFileNames kCreate{u"CIgnoreWordManager::LoadIgnoreWordList create open fail\n",
                                    u"CIgnoreWordManager::LoadIgnoreWordList create size=%d, MAX=%d\n",
                                    u"CIgnoreWordManager::LoadIgnoreWordList error nSerialID1=%d\n",
                                    u"CIgnoreWordManager::LoadIgnoreWordList create line=%d, empty string\n",
                                    kCreateFatalLine};
    static const SFileNames kChat{u"CIgnoreWordManager::LoadIgnoreWordList chat open fail\n",
                                  u"CIgnoreWordManager::LoadIgnoreWordList chat size=%d, MAX=%d\n",
                                  u"CIgnoreWordManager::LoadIgnoreWordList error nSerialID2=%d\n",
                                  u"CIgnoreWordManager::LoadIgnoreWordList chat line=%d, empty string\n",
                                  kChatFatalLine};
    // A failure here returns before the chat list is opened. Words read up to the failing line
    // stay in the table until the next ClearWords.
    if (LoadOne(m_CreateWords, CreateWordPath(region, language), kCreate) != 0) return -1;
    if (LoadOne(m_ChatWords, ChatWordPath(region, language), kChat) != 0) return -1;
    return 0;
    K_GUARD_END(u"CIgnoreWordManager::LoadIgnoreWordList")
}
