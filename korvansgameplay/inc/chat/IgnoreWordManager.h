#pragma once
// CIgnoreWordManager: the word filter.
//
// The least form: a manager of the game's start order whose Init loads
// nothing yet (0); its tables come with its feature. The checks the
// character creation uses are here: a text holds a forbidden chat word or a
// forbidden name word (case-sensitive substring), from word lists that are
// empty until the tables load (tests add words).
#include <cstdint>
#include <string>
#include <vector>

#include "core/KBasicString.h"

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class CIgnoreWordManager : public CManagerBase, public KSingleton<CIgnoreWordManager> {
    friend class KSingleton<CIgnoreWordManager>;

public:
    int Init() override { return 0; }
    void Tick(double, int32_t) override {}

    // ---- the name checks of character creation ----
    // 1 when the text holds a forbidden chat word, else 0.
    int CheckChatIgnoreWord(const KBasicString& text) const { return Holds(m_vecChatWords, text); }
    // 1 when the text holds a forbidden name word, else 0.
    int CheckCreateIgnoreWord(const KBasicString& text) const { return Holds(m_vecCreateWords, text); }
    void AddChatIgnoreWord(const std::u16string& word) { m_vecChatWords.push_back(word); }
    void AddCreateIgnoreWord(const std::u16string& word) { m_vecCreateWords.push_back(word); }

private:
    CIgnoreWordManager() = default;
    static int Holds(const std::vector<std::u16string>& words, const KBasicString& text) {
        const std::u16string_view view = text.View();
        for (const std::u16string& word : words)
            if (!word.empty() && view.find(word) != std::u16string_view::npos) return 1;
        return 0;
    }
    std::vector<std::u16string> m_vecChatWords;
    std::vector<std::u16string> m_vecCreateWords;
};
