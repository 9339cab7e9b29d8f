/*
 * Gives chat tests a world in which a handler's output can be read back as plain text. The
 * constructor writes a string table into a scratch game tree, loads it, then creates a chat window
 * and installs it as the window manager's global one. A test sends a message, built with Bytes
 * where the payload sits in a table of cases, and reads the result with TakeLines, which also
 * empties the window for the next case. Order matters in the constructor: language and version are
 * set before the table is loaded, and the table is loaded before the window exists.
 */
#pragma once
// A chat world whose string table names every chat text by its id, with a
// chat window: each game message a handler shows lands in the window's ring
// as "#<id>" and its arguments ("#5003 Bob"), the receiving texts read as
// short words (5014 ": ", 5012 " whispers", 5013 "To ", 5008 "[Team]"...),
// and sound 42 is counted.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ChatTestSupport.h"
#include "GameTextTablesTestSupport.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "base/StringInfoManager.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "files/KSystemConfig.h"
#include "ui/KOrvansWindowManager.h"

class ChatLinesFixture : public ChatWorldFixture {
protected:
    ChatLinesFixture()
        : m_Tree("chatlines"),
          m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0),
          m_OpenVersion(KSystemConfig::Instance()->m_nOpenVersion, 3),
          m_ChatWindow(KOrvansWindowManager::s_pChannelSetDlg) {
        Region().Set(0);
        std::vector<std::pair<int, std::string>> rows = {
            {5003, "#5003 %s"},   {5025, "#5025"},      {5028, "#5028"},          {5030, "#5030"},
            {5031, "#5031"},      {5057, "#5057 %d:%d:%d"}, {5058, "#5058"},      {4705, "#4705"}, {4704, "#4704"}, {4707, "#4707"}, {1063, "#1063"},
            {5014, ": "},         {5012, " whispers"},  {5013, "To "},            {5008, "[Team]"},
            {5009, "[Raid]"},     {5010, "[Trade]"},    {5011, "[Guild]"},        {84306, "[War]"},
            {84307, "[Command]"}, {1260, "[Notice]"},   {5015, "bad colour"}, {5016, "unknown code"},
            {5017, "Say"}, {5018, "Whisper"}, {5019, "Reply"}, {5020, "Map"}, {5021, "Team"}, {5022, "Raid"},
            {5023, "Guild"}, {5024, "Trade"}, {5029, "Help"}, {84304, "War"}, {84305, "Command"},   {50602, "#50602 %s"},     {50603, "#50603"},
            {50604, "#50604"},    {50605, "#50605 %s"}, {50606, "#50606"},        {50607, "#50607 %s"},
            {50608, "#50608 %d"}, {50609, "#50609"},    {50610, "#50610 %s"},     {50611, "#50611 %s"},
            {50612, "#50612 %s"}, {50613, "#50613"},    {50614, "#50614 %s"},     {50615, "#50615"},
            {4700, "#4700"},      {4702, "#4702"},      {4703, "#4703"},          {7000, "%s cheers"},
            {7100, "%s needs %s"}, {7101, "%s: %s"},    {7102, "%s %d"},          {5032, "pay"},
            {5053, "week pay"},   {5050, "found %s"},  {7103, "%s %s %d %d"}, {7104, "lv %d"},
            {14312, "#14312"}, {14313, "#14313"}, {14314, "#14314"}, {51004, "#51004"}, {51007, "#51007 %s"}, {51208, "#51208 %s"}, {51014, "#51014"}, {51020, "#51020"}, {51021, "#51021"}, {51022, "#51022"}, {51023, "#51023"}, {51024, "#51024"}, {51025, "#51025"}, {51030, "#51030"}, {51031, "#51031"}, {51032, "#51032"}, {51033, "#51033"}, {51034, "#51034"}, {51035, "#51035"}, {51036, "#51036"}, {51037, "#51037"}, {51038, "#51038"}, {9058, "#9058"}, {15958, "#15958"}, {7105, "%s and %s at %s"}, {7106, "%s opens"}, {7107, "the war"}, {7108, "the fair"}, {51026, "from %s"}, {51027, "as %s"}, {51028, "level %d%s"}, {51029, "take?"}, {14172, "Symbol %d, slot %d"},
        };
        // The rows above are grouped loosely and not by number (4705 stands before 4704), so a new
        // one may go anywhere; the sort puts them in order before they are written.
        std::sort(rows.begin(), rows.end());  // the table's ids rise
        std::string base, texts;
        // Each id gets a row in both tables: 5025 gives a base row of 5025, x, 0, 4 and a text row
        // of 5025, #5025, with tabs between the columns.
        for (const auto& [id, text] : rows) {
            base += std::to_string(id) + "\tx\t0\t4\n";
            texts += std::to_string(id) + "\t" + text + "\n";
        }
        m_Tables.Set(GameTextTables::kBase, base);
        m_Tables.Set(GameTextTables::kHome, texts);
        m_Tables.Set(GameTextTables::kBRX, "1\t5014\tnote\n");
        m_Tables.Write(m_Tree);
        m_pStrings = Singletons().Fresh<CStringInfoManager>();
        // EXPECT and not ASSERT, because GoogleTest's fatal assertions cannot be used in a
        // constructor; after a failed load the test still runs on, so look at this failure first.
        EXPECT_EQ(m_pStrings->Init(), 0);
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        m_pWindow = static_cast<KOrvanChannelSetDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanChannelSetDlg", 0, 0, 400, 200, 2, 0, 1));
        // Handlers reach the window through this global pointer. m_ChatWindow was set up over it
        // in the initializer list, before this line changes it.
        KOrvansWindowManager::s_pChannelSetDlg = m_pWindow;
    }

    // A payload built as bytes (the writer cannot be copied into tables).
    struct Bytes {
        std::vector<uint8_t> v;
        void WriteU8(uint8_t b) { v.push_back(b); }
        // Low byte first, as in WriteU64: 0x0203 is stored as 03 02.
        void WriteU16(uint16_t u) { v.insert(v.end(), {uint8_t(u), uint8_t(u >> 8)}); }
        void WriteU64(uint64_t u) {
            for (int i = 0; i < 8; ++i) v.push_back(uint8_t(u >> (8 * i)));
        }
    };
    // Copies the bytes one by one into a fresh writer, so one payload can be sent repeatedly.
    int DispatchBytes(uint8_t mainType, uint8_t sub, const std::vector<uint8_t>& bytes) {
        CMessageWriter w;
        for (uint8_t b : bytes) w.WriteU8(b);
        return Dispatch(mainType, sub, w);
    }

    // Every line of the window, oldest first, and then forgets them.
    std::vector<std::u16string> TakeLines() {
        std::vector<std::u16string> out;
        for (const auto& line : m_pWindow->Lines()) out.emplace_back(line.m_strText.View());
        // Emptied after the copy, so a second call returns just what was shown since the first.
        m_pWindow->ClearHoverBoardMessage();
        return out;
    }

    ScratchGameTree m_Tree;
    GameTextTables m_Tables;
    ValueScope<int32_t> m_Language;
    ValueScope<int32_t> m_OpenVersion;
    ValueScope<KOrvanChannelSetDlg*> m_ChatWindow;
    CStringInfoManager* m_pStrings = nullptr;
    KOrvanChannelSetDlg* m_pWindow = nullptr;
};
