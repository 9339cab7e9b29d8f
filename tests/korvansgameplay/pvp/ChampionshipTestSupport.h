/*
 * Builds the world a championship test runs in and feeds it server messages. The fixture's
 * constructor writes the string tables, loads them, sets up the player and makes the three
 * managers, then registers one activity whose name and description ids point into those tables.
 * Tests open windows through Make, which turns a piece of the sample's XML into a one-dialog
 * layout. They drive the contest manager through the Send helpers, which write a head and its
 * records into one payload and dispatch it as message 69 with sub type 1, 2 or 3.
 */
#pragma once
// A world for the guild championship's suites: the chat window and a string
// table whose contest messages show as "#<id>" with their arguments, the
// UI texts the manager and its windows format, an activity list (entry 0:
// activity 4, type 21 for levels 30-40, with an extra condition of 3 to 8
// members, 15 minutes before the fight, a schedule slot of 23:40-23:59),
// the main player in "Sample Guild", and the sample's own layouts of the
// five championship windows.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "../chat/ChatLinesSupport.h"
#include "TestPaths.h"
#include "activity/ActivityManager.h"
#include "guild/GuildManager.h"
#include "pvp/GuildContestManager.h"
#include "pvp/KOrvanCountdownTimeDlg.h"
#include "pvp/KOrvanGuildChampionshipDlg_Battle.h"
#include "pvp/KOrvanGuildChampionshipDlg_Elimination.h"
#include "pvp/KOrvanGuildChampionshipDlg_EighthFinals.h"
#include "pvp/KOrvanGuildChampionshipDlg_Join.h"

// The sample's layout of one window (WindowState.xml), as layout text; a
// class name other than the window's own makes that class instead.
inline std::string SampleChampionshipLayout(const std::string& window, const std::string& asClass = std::string()) {
    std::ifstream in(KorvansSourceDir() / "data" / "RiriData" / "ClientSide2" / "WindowState.xml", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The closing quote is part of the search, so a window whose name merely begins with this one
    // is not matched. Kind has to be the first attribute, one space after the tag name.
    const std::string head = "<Window Kind=\"" + window + "\"";
    const size_t start = all.find(head);
    // A missing file reads as empty text and ends here as well, so both cases give an empty
    // layout.
    if (start == std::string::npos) return std::string();
    // The cut stops before the closing tag, because the return line closes the element as a Dialog
    // instead.
    const size_t end = all.find("</Window>", start);
    std::string text = all.substr(start, end - start);
    // Only the tag name and the Kind attribute are exchanged; the window's other attributes and
    // its children stay as the sample has them.
    text.replace(0, head.size(), "<Dialog Class=\"" + (asClass.empty() ? window : asClass) + "\"");
    return "<Layout>" + text + "</Dialog></Layout>";
}

// The setup sits in the constructor, where gtest's ASSERT macros can't be used, so a failed step
// is reported by EXPECT and the rest still runs.
class ChampionshipFixture : public ChatLinesFixture {
protected:
    // Both ids have bits set above the lower 32, so code that cut them to 32 bits would no longer
    // match them.
    static constexpr uint64_t kOwnGuild = 0x0000000100000777ull;
    static constexpr uint64_t kPlayerId = 0x0000000200000100ull;
    static constexpr uint16_t kActivityID = 4;

    ChampionshipFixture() {
        std::vector<std::pair<int, std::string>> rows;
        for (int id : {3421, 4050, 4051, 4052, 4053, 4054, 4055, 4056, 4057, 4058, 4059, 4060, 4061, 4062, 4068, 4069,
                       4073, 4074, 4086})
            rows.push_back({id, "#" + std::to_string(id)});
        // These texts end in %s, so the argument a message passes becomes visible in the chat
        // line.
        for (int id : {4078, 4081, 4082, 4085}) rows.push_back({id, "#" + std::to_string(id) + " %s"});
        rows.push_back({4076, "%s starts in"});
        rows.push_back({7131, "Guild cup"});
        rows.push_back({7132, "Rules of the cup"});
        rows.push_back({5014, ": "});  // the account-service table names it
        // Pairs sort by id first, which puts 5014 and 4076 in their places although they were
        // added late.
        std::sort(rows.begin(), rows.end());
        std::string base, texts;
        for (const auto& [id, text] : rows) {
            // Both tables get one row per id: 3421 gives the fields 3421, x, 0 and 4 here and the
            // fields 3421 and #3421 in the text table.
            base += std::to_string(id) + "\tx\t0\t" + (id == 4063 ? "2" : "4") + "\n";
            texts += std::to_string(id) + "\t" + text + "\n";
        }
        m_Tables.Set(GameTextTables::kBase, base);
        m_Tables.Set(GameTextTables::kHome, texts);
        m_Tables.Write(m_Tree);
        // The tables are written before the manager is made and initialised, so Init has these
        // rows to read.
        m_pStrings = Singletons().Fresh<CStringInfoManager>();
        EXPECT_EQ(m_pStrings->Init(), 0);
        SetUIStrings(UIRows());
        m_Player.m_nObjectID = int64_t(kPlayerId);
        m_Player.m_qwGuildID = kOwnGuild;
        m_pGuild = Singletons().Fresh<CGuildManager>();
        m_pContest = Singletons().Fresh<CGuildContestManager>();
        m_pActivities = Singletons().Fresh<CActivityManager>();
        SActivityData cup;
        // The same id goes into the condition below; it is what ties the two records together.
        cup.m_wActivityID = kActivityID;
        cup.m_dwNameStringID = 7131;
        cup.m_dwDescStringID = 7132;
        cup.m_nType = 21;
        cup.m_byMinLevel = 30;
        cup.m_byMaxLevel = 40;
        cup.m_bReleased = 1;
        cup.m_nRequireDonate = 500;
        cup.m_vecSchedule = {SActivityDay{1, {SActivityTime{23, 40, 23, 59}}}};
        EXPECT_EQ(m_pActivities->SetActivityData(cup), 0);
        SActivityExCondition condition;
        condition.m_nActivityID = kActivityID;
        condition.m_nValue2 = 3;
        condition.m_nMemberLimit = 8;
        condition.m_nGuildRank = 2;
        condition.m_nStartMinutes = 15;
        EXPECT_EQ(m_pActivities->AddActivityExCon(condition), 0);
        // The rebuild comes last so that it works on the activity and its condition together.
        EXPECT_EQ(m_pActivities->RebuildActivityInfo(), 0);
        // Whatever the setup sent is forgotten, so a test's first look at the sent list shows its
        // own requests.
        Sent().Clear();
    }

    // These ids are separate from the game table written by the constructor, except 7131, which is
    // in both with the same text.
    static std::vector<std::pair<int32_t, std::u16string>> UIRows() {
        return {{141, u"off"},          {143, u"on"},
                      {4063, u"Cup begins"},  {4064, u"%d/%d %s round %d"},
                      {4065, u"%d/%d %s: %s %s %s %s"}, {4066, u"%d/%d %s: %s %s %s"},
                      {4067, u"-"},           {4070, u"["},
                      {4071, u"]"},           {4072, u"+"},
                      {4077, u"%s won %s"},   {6135, u"Page"},
                      {6147, u"From"},        {6185, u"Donation"},
                      {6438, u"to"},          {6443, u"Items:"},
                      {6444, u"Fight"},       {6446, u"Wins"},
                      {6746, u"Donate:"},     {6747, u"%d of %d-%d"},
                      {7131, u"Guild cup"}};
    }

    // Makes one of the five windows from the sample's layout.
    template <class T>
    T* Make(const std::string& window, const std::string& asClass = std::string()) {
        const std::vector<KDialogBase*> made =
            LoadLayoutText(UI().Manager(), SampleChampionshipLayout(window, asClass), "WindowState.xml");
        // Null means that the layout did not give exactly one dialog, or that the dialog is not a
        // T. With asClass set, T has to fit that class and not the window's name.
        return made.size() == 1 ? dynamic_cast<T*>(made[0]) : nullptr;
    }

    // The level goes into byValue1 and byValue3 while byValue2 is fixed at 7, so a test can tell
    // byValue2 from the other two by choosing another level.
    static SGuildContestGuildRecord Guild(const std::u16string& name, uint64_t id, uint8_t level) {
        SGuildContestGuildRecord g;
        g.strName = name;
        g.qwGuildID = id;
        g.byValue1 = level;
        g.byValue2 = 7;
        g.byValue3 = level;
        return g;
    }
    static SGuildContestPlaceRecord Place(uint8_t state, uint64_t a, uint64_t b, uint64_t holder) {
        SGuildContestPlaceRecord p;
        p.byState = state;
        p.qwContenderA = a;
        p.qwContenderB = b;
        p.qwHolder = holder;
        return p;
    }
    int SendGuilds(const std::vector<SGuildContestGuildRecord>& guilds) {
        CMessageWriter w;
        // The count is one byte here, so a list may hold at most 255 guilds before the head stops
        // matching the records.
        SGuildContestGuildsHead{uint8_t(guilds.size())}.Write(w);
        for (const auto& g : guilds) g.Write(w);
        return Dispatch(69, 2, w);
    }
    // A count of 0 or more is announced in place of the real number: two places with count 5 give
    // a head that says 5 and a payload that carries 2.
    int SendStandings(uint8_t elimination, const std::vector<SGuildContestPlaceRecord>& places, int count = -1) {
        CMessageWriter w;
        SGuildContestStandingsHead{uint8_t(count < 0 ? int(places.size()) : count), elimination}.Write(w);
        for (const auto& p : places) p.Write(w);
        return Dispatch(69, 1, w);
    }
    int SendMembers(const std::vector<SGuildContestMemberRecord>& members) {
        CMessageWriter w;
        // The member count takes two bytes, unlike the one-byte counts of the guilds and the
        // standings.
        SGuildContestMembersHead{uint16_t(members.size())}.Write(w);
        for (const auto& m : members) m.Write(w);
        return Dispatch(69, 3, w);
    }

    // The fixture does not delete these pointers; it takes them from Singletons() anew for each
    // test.
    CGuildManager* m_pGuild = nullptr;
    CGuildContestManager* m_pContest = nullptr;
    CActivityManager* m_pActivities = nullptr;
};
