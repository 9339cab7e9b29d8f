/*
 * Lets a test see which calls an input command made on its targets, and in what order.
 * Constructing the object installs it in place of the current targets, and destroying it puts
 * those back. Actions pass through Note, which appends a line to m_Calls and answers m_bPresent.
 * Overrides that hand back a value answer from the public fields or a constant and add no line, so
 * a test checks them by what the command does next.
 */
#pragma once
// A KInputCommandTargets that records each call as a line ("TargetNearPawn 1")
// and answers as the test sets it; installed for its lifetime.
//
//     RecordingInputCommandTargets targets;
//     targets.m_strReplyTarget = u"Bob";
//     mapper.ProcessCommand(eICmd_ChannelPrivateReply);
//     EXPECT_EQ(targets.Calls(), (std::vector<std::string>{"ChatPrevReplyTarget", ...}));
#include <cstdint>
#include <string>
#include <vector>

#include "options/InputCommandTargets.h"

class RecordingInputCommandTargets : public KInputCommandTargets {
public:
    // Keeps what Install hands back so that the destructor can reinstall it. Nested recorders must
    // therefore end in the reverse order of their creation.
    RecordingInputCommandTargets() : m_pPrevious(KInputCommandTargets::Install(this)) {}
    ~RecordingInputCommandTargets() override { KInputCommandTargets::Install(m_pPrevious); }
    // A copy would run the restoring Install a second time from its own destructor.
    RecordingInputCommandTargets(const RecordingInputCommandTargets&) = delete;
    RecordingInputCommandTargets& operator=(const RecordingInputCommandTargets&) = delete;

    const std::vector<std::string>& Calls() const { return m_Calls; }
    // Drops the recorded lines only; the answers a test has set stay as they are.
    void Clear() { m_Calls.clear(); }

    bool ShortcutUseIcon(int32_t bar, int32_t icon) override { return Note("ShortcutUseIcon", bar, icon); }
    bool ShortcutTurnPage(int32_t direction) override { return Note("ShortcutTurnPage", direction); }
    bool ShortcutGotoPage(int32_t page) override { return Note("ShortcutGotoPage", page); }
    bool TargetNearPawn(int32_t enemy) override { return Note("TargetNearPawn", enemy); }
    bool TargetTarget() override { return Note("TargetTarget"); }
    bool TargetAction(int32_t tutorial) override { return Note("TargetAction", tutorial); }
    // The actor is left out of the line, so a test sees that a click happened but not on whom.
    bool ClickPlayer(KActor*) override { return Note("ClickPlayer"); }
    bool SetPressKeyBoardCamera(int32_t movement, int32_t pressed) override {
        return Note("SetPressKeyBoardCamera", movement, pressed);
    }
    bool RecoverDirection() override { return Note("RecoverDirection"); }
    bool TutorialControllerExists() override { return m_bTutorialController; }
    bool IsCountryWarMap() override { return m_bCountryWar; }
    bool ChatFocusInputBar() override { return Note("ChatFocusInputBar"); }
    bool ChatSetNowChatType(int32_t type) override { return Note("ChatSetNowChatType", type); }
    bool ChatHasWhisperTarget(bool& has) override {
        // Written even when m_bPresent is false, so the two answers can be set apart.
        has = m_bHasWhisperTarget;
        return m_bPresent;
    }
    bool ChatSetInputText(const KBasicString&) override { return Note("ChatSetInputText"); }
    bool ChatPrevReplyTarget(KBasicString& name) override {
        name = KBasicString(m_strReplyTarget.c_str());
        return m_bPresent;
    }
    bool ChatSetWhisperTarget(const KBasicString&) override { return Note("ChatSetWhisperTarget"); }
    bool ChatClearHoverBoardMessage() override { return Note("ChatClearHoverBoardMessage"); }
    bool AudioOptionsRefreshUI() override { return Note("AudioOptionsRefreshUI"); }
    bool FunctionBarAllowsHidePlayers(const SMapData*) override { return m_bHideAllowed; }
    bool FunctionBarSetHidePlayerPicture(const KBasicString& picture) override {
        // Built by hand because Note turns its values into text with std::to_string, which takes
        // numbers only.
        m_Calls.push_back("FunctionBarSetHidePlayerPicture " + Narrow(picture));
        return m_bPresent;
    }
    bool MobControlHotKey(int32_t index) override { return Note("MobControlHotKey", index); }
    bool PetBotHotKey(int32_t group, int32_t index) override { return Note("PetBotHotKey", group, index); }
    bool TeamSignRegister(int32_t sign) override { return Note("TeamSignRegister", sign); }
    bool RotateSelectFurniture(int32_t direction) override { return Note("RotateSelectFurniture", direction); }
    bool GuildSetNotifyState() override { return Note("GuildSetNotifyState"); }
    bool InGuild() override { return m_bInGuild; }
    bool BattleInfoRequest() override { return Note("BattleInfoRequest"); }
    bool SubBranchWarp() override { return Note("SubBranchWarp"); }
    bool TakeIBShopReady(int32_t newMall) override {
        // The flag is used up by the reading: after a test sets it, the first call answers true
        // and later ones false until it is set again.
        const bool ready = m_bIBShopReady;
        m_bIBShopReady = false;
        return ready;
    }
    void IBShopValues(uint32_t& first, uint32_t& second) override {
        first = m_adwIBShopValues[0];
        second = m_adwIBShopValues[1];
    }
    bool IBShopUpdateLuckyBarCart() override { return Note("IBShopUpdateLuckyBarCart"); }
    bool IBShopNewSession() override { return Note("IBShopNewSession"); }
    // The bar is added to a fixed base so that each bar's sum differs: bar 2 gives 0x01020302.
    uint32_t LuckyBarCheckSum(int32_t bar) override { return 0x01020300u + uint32_t(bar); }
    bool MonsterBookActivated() override { return m_bMonsterBookActivated; }
    void MonsterBookZonePage(int32_t& zone, int32_t& page) override {
        zone = m_nBookZone;
        page = m_nBookPage;
    }
    void MonsterBookSelectFirstNode() override { Note("MonsterBookSelectFirstNode"); }
    int32_t MonsterBookMaxZone() override { return 5; }

    // Answers.
    bool m_bPresent = true;
    bool m_bTutorialController = true;
    bool m_bCountryWar = false;
    bool m_bHasWhisperTarget = false;
    std::u16string m_strReplyTarget;
    bool m_bHideAllowed = true;
    bool m_bInGuild = false;
    bool m_bIBShopReady = false;
    uint32_t m_adwIBShopValues[2] = {0, 0};
    bool m_bMonsterBookActivated = false;
    int32_t m_nBookZone = -1;
    int32_t m_nBookPage = -1;

private:
    // Overload resolution prefers this plain function for a bare name, so such a line has no
    // values after it.
    bool Note(const char* name) {
        m_Calls.push_back(name);
        return m_bPresent;
    }
    template <class... A>
    bool Note(const char* name, A... values) {
        // Each value is appended after a space, in argument order: Note("ShortcutUseIcon", 1, 4)
        // records "ShortcutUseIcon 1 4".
        std::string line = name;
        ((line += " " + std::to_string(values)), ...);
        m_Calls.push_back(line);
        return m_bPresent;
    }
    static std::string Narrow(const KBasicString& text) {
        std::string out;
        // Keeps the low byte of each UTF-16 unit, which leaves ASCII text unchanged.
        for (char16_t c : text.View()) out += char(c);
        return out;
    }

    // Borrowed: it is reinstalled by the destructor, not deleted, and must outlive this object.
    KInputCommandTargets* m_pPrevious;
    std::vector<std::string> m_Calls;
};
