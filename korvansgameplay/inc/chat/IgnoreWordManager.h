#pragma once
// CIgnoreWordManager: the word filter.
//
// Two tables of forbidden words: the name table guards every name a player
// chooses (characters, guilds, pets, stalls, mail...), the chat table guards
// chat lines, bulletins and comments and masks every chat line that is sent
// or shown. Each table is keyed by a word's first unit and holds, per key,
// the words that begin with it, longest first (equal lengths in file order),
// so a check costs one look-up per character of the text plus the words of
// that character. Words and texts are compared upper-cased (a-z only; every
// other unit must match exactly).
//
//     CIgnoreWordManager* words = CIgnoreWordManager::Instance();
//     KBasicString masked;
//     if (words->ReplaceChatIgnoreWord(line, masked)) ...  // "xabcx" -> "x***x"
//
// Init reads both word files when the switch ENABLEIGNOREWORD is on:
// "..\RiriData\Common2\MultiLangData_Common\R%d\L%d\CreateIgnoreWord_R%d_L%d.KDat"
// and "...\ChatIgnoreWord_R%d_L%d.KDat" (region and language twice each).
// A line is "#" comment or three tab-separated columns: a rising serial,
// an unread column and the word; a line holds at most 511 characters. A
// missing file, a line of another shape, an empty word or an over-long line
// fails the load (-1, start-up stops); a serial that does not rise is the
// fatal error of the word files.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/KBasicString.h"
#include "core/KHashMap.h"
#include "core/KSingleton.h"
#include "core/KVector.h"
#include "core/ManagerBase.h"

class CU16TableReader;

class CIgnoreWordManager : public CManagerBase, public KSingleton<CIgnoreWordManager> {
    friend class KSingleton<CIgnoreWordManager>;

public:
    static constexpr int32_t kLineUnits = 512;  // 511 characters and the terminator
    static constexpr int32_t kColumns = 3;
    static constexpr uint32_t kTableKeys = 100;

    // With ENABLEIGNOREWORD on, LoadIgnoreWordList's result; off: 0 and
    // both tables stay empty.
    int Init() override;
    void Tick(double, int32_t) override {}
    void Destroy() override { DeleteSelf(); }

    // 1 when the text holds a word of the name table (anywhere, any case of
    // a-z), else 0.
    int CheckCreateIgnoreWord(const KBasicString& text) const { return Holds(m_CreateWords, text.View()); }
    // 1 when the text holds a word of the chat table, else 0.
    int CheckChatIgnoreWord(const KBasicString& text) const { return Holds(m_ChatWords, text.View()); }
    // Writes the text with every chat word replaced by as many "*" as it has
    // characters, left to right, the longest word at each position winning:
    // 1 when anything was masked, else 0 (out is the text unchanged).
    int ReplaceChatIgnoreWord(const KBasicString& text, KBasicString& out) const;

    // Empties both tables, then reads the name file and the chat file: 0, or
    // -1 on the first failure (logged). A serial that does not rise raises
    // the fatal error.
    int LoadIgnoreWordList();
    // The two paths for a region and a language.
    static KBasicString CreateWordPath(int32_t region, int32_t language);
    static KBasicString ChatWordPath(int32_t region, int32_t language);

    // Adds one word (upper-cased) to a table: the loader and tests.
    void AddChatIgnoreWord(std::u16string_view word) { AddWord(m_ChatWords, word); }
    void AddCreateIgnoreWord(std::u16string_view word) { AddWord(m_CreateWords, word); }
    void ClearWords();
    uint32_t ChatWordCount() const { return m_nChatWords; }
    uint32_t CreateWordCount() const { return m_nCreateWords; }

    // The words of one first unit, longest first; null without any.
    using WordList = KVector<KBasicString>;
    using WordTable = KHashMap<uint16_t, WordList*>;

private:
    CIgnoreWordManager();
    ~CIgnoreWordManager() override;

    struct SFileNames {
        const char16_t* openFail;
        const char16_t* size;
        const char16_t* serial;
        const char16_t* empty;
        int fatalLine;
    };
    int LoadOne(WordTable& table, const KBasicString& path, const SFileNames& names);
    void AddWord(WordTable& table, std::u16string_view word);
    static void ClearTable(WordTable& table);
    // The length of the longest word of the table at the position of an
    // upper-cased text, or 0.
    static int32_t MatchAt(const WordTable& table, std::u16string_view upper, size_t pos);
    static int Holds(const WordTable& table, std::u16string_view text);

    WordTable m_CreateWords;
    WordTable m_ChatWords;
    uint32_t m_nCreateWords = 0;
    uint32_t m_nChatWords = 0;
};

// a-z to A-Z; every other unit unchanged.
inline char16_t IgnoreWordUpper(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }
