#pragma once
// What the social suites share: a main player ("Hero") with a controller
// whose state a test sets, a scratch string table whose texts show their
// id ("<50401>", "<50401 Bob>" with an argument), a chat window that keeps
// the lines shown, and payload builders for the server messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "GameFolderTestSupport.h"
#include "GameTestFixture.h"
#include "GameTextTablesTestSupport.h"
#include "KLogCapture.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "base/StringInfoManager.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "files/KSystemConfig.h"
#include "pawn/KPlayerBase.h"
#include "pawn/KPlayerController.h"
#include "ui/KOrvansWindowManager.h"

inline std::u16string SocialU16(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// A payload built byte by byte at fixed offsets.
class SocialPayload {
public:
    explicit SocialPayload(size_t size = 0) : m_Bytes(size, 0) {}
    SocialPayload& U8(size_t at, uint8_t v) { return Put(at, &v, 1); }
    SocialPayload& U16(size_t at, uint16_t v) {
        const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
        return Put(at, b, 2);
    }
    SocialPayload& U32(size_t at, uint32_t v) {
        const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        return Put(at, b, 4);
    }
    SocialPayload& U64(size_t at, uint64_t v) {
        for (int i = 0; i < 8; ++i) U8(at + size_t(i), uint8_t(v >> (8 * i)));
        return *this;
    }
    // UTF-16 units of the text, no terminator (the bytes after stay as they are).
    SocialPayload& Text(size_t at, const std::u16string& text) {
        for (size_t i = 0; i < text.size(); ++i) U16(at + 2 * i, uint16_t(text[i]));
        return *this;
    }
    SocialPayload& Fill(size_t at, size_t n, uint8_t v) {
        for (size_t i = 0; i < n; ++i) U8(at + i, v);
        return *this;
    }
    SocialPayload& Resize(size_t n) {
        m_Bytes.resize(n, 0);
        return *this;
    }
    const std::vector<uint8_t>& Bytes() const { return m_Bytes; }

private:
    SocialPayload& Put(size_t at, const uint8_t* b, size_t n) {
        if (m_Bytes.size() < at + n) m_Bytes.resize(at + n, 0);
        for (size_t i = 0; i < n; ++i) m_Bytes[at + i] = b[i];
        return *this;
    }
    std::vector<uint8_t> m_Bytes;
};

class SocialTestPlayer : public KPlayerBase {
public:
    SocialTestPlayer() { m_bDestroyed = 0; }
    ~SocialTestPlayer() noexcept(false) override { m_bDestroyed = 1; }
};

// The configuration's language 0 while the fixture lasts, put back into the
// configuration there is at its end: a test may make the configuration
// afresh (a config tree of its own), so a scope on the first one's member
// would write into a freed block.
class SocialLanguageScope {
public:
    SocialLanguageScope() : m_nOld(KSystemConfig::Instance()->m_nNowLanguage) {
        KSystemConfig::Instance()->m_nNowLanguage = 0;
    }
    ~SocialLanguageScope() {
        if (KSystemConfig::Exists()) KSystemConfig::Instance()->m_nNowLanguage = m_nOld;
    }
    SocialLanguageScope(const SocialLanguageScope&) = delete;
    SocialLanguageScope& operator=(const SocialLanguageScope&) = delete;

private:
    int32_t m_nOld;
};

class SocialFixture : public GameTestFixture {
protected:
    static constexpr uint64_t kHeroId = 0x0101010101010101ull;

    // Ids whose texts the table holds; those in 'formats' take one text
    // argument ("<id %s>").
    SocialFixture(std::initializer_list<int> ids, std::initializer_list<int> formats)
        : m_Tree("socialtexts"),
          m_Chat(KOrvansWindowManager::s_pChannelSetDlg), m_MainPlayer(&m_Player) {
        Region().Set(0);
        std::vector<std::pair<int, bool>> rows;  // id, takes an argument (the table is in id order)
        for (int id : ids) rows.push_back({id, false});
        for (int id : formats) rows.push_back({id, true});
        std::sort(rows.begin(), rows.end());
        std::string base = "1\tx\t0\t0\n", home = "1\tone\n";
        for (const auto& [id, format] : rows) {
            base += std::to_string(id) + "\tx\t0\t0\n";
            home += std::to_string(id) + "\t<" + std::to_string(id) + (format ? " %s>\n" : ">\n");
        }
        m_Tables.Set(GameTextTables::kBase, base);
        m_Tables.Set(GameTextTables::kHome, home);
        m_Tables.Write(m_Tree);
        EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
        // Group 7 holds the mail windows up to the new gift mail (0x710).
        UI().Layouts({{8, 16, 24, 16, 16, 16, 40, 17, 48, 0}});
        KOrvansWindowManager::s_pChannelSetDlg = static_cast<KOrvanChannelSetDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanChannelSetDlg", 0, 0, 300, 200, 2, 1, 1));
        m_Player.m_strName = KBasicString(u"Hero");
        m_Player.m_bMainPlayer = 1;
        m_Player.m_nObjectID = int64_t(kHeroId);
        m_Controller.SetPawn(&m_Player);
        m_Player.SetController(&m_Controller);
        m_Controller.m_eCurPlayerState = EPS_Stand;
    }
    // Opens the bridge (after the test's switches are set: the routing
    // reads them when it opens), before anything sends.
    void OpenBridge() { BridgeScope(); }
    ~SocialFixture() noexcept override { m_Player.SetController(nullptr); }

    // A line of the chat window holds the text.
    bool InChat(const std::u16string& text) const {
        for (const auto& line : KOrvansWindowManager::s_pChannelSetDlg->Lines())
            if (std::u16string(line.m_strText.View()).find(text) != std::u16string::npos) return true;
        return false;
    }
    bool Shown(int id) const { return InChat(u"<" + SocialU16(std::to_string(id)) + u">"); }
    bool Shown(int id, const std::u16string& arg) const {
        return InChat(u"<" + SocialU16(std::to_string(id)) + u" " + arg + u">");
    }
    size_t ChatLines() const { return KOrvansWindowManager::s_pChannelSetDlg->Lines().size(); }
    int Send(uint8_t main, uint8_t sub, const SocialPayload& payload) {
        CMessageWriter w;
        w.WriteBytes(payload.Bytes().data(), payload.Bytes().size());
        return Dispatch(main, sub, w);
    }
    std::vector<SSentGameMessage> SentOf(uint8_t main) const {
        std::vector<SSentGameMessage> out;
        for (const SSentGameMessage& m : const_cast<SocialFixture*>(this)->Sent().Sent())
            if (m.mainType == main) out.push_back(m);
        return out;
    }
    template <class T>
    T* Make(const char16_t* className) {
        return static_cast<T*>(UI().Manager()->CreateKDialog(className, 0, 0, 400, 300, 2, 1, 1));
    }

    ScratchGameTree m_Tree;
    GameTextTables m_Tables;
    SocialLanguageScope m_Language;
    ValueScope<KOrvanChannelSetDlg*> m_Chat;
    SocialTestPlayer m_Player;
    KPlayerController m_Controller;
    MainPlayerScope m_MainPlayer;
};
