/*
 * Every test built on this fixture starts with the tables written to a scratch tree, the string,
 * item, guild and formula managers made anew, and a main player of its own. Tests then shape that
 * state through Grade, AddFormula and Hold, and feed the guild manager raw 26/72 messages with
 * List, which goes through Receive and so through the manager's own ProcRecvGuildCommand.
 * FromSample supplies dialogs to act on, while SentOf and TipText turn the results into plain
 * values for comparison.
 */
#pragma once
// The furniture windows' fixture: the windows from the sample layout, the
// string and item tables, a guild with its house grade, furniture rows,
// formulas and lists, and a main player with a backpack.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GameFolderTestSupport.h"
#include "GameScopes.h"
#include "GameTestFixture.h"
#include "GameTextTablesTestSupport.h"
#include "ItemTestTables.h"
#include "TestPaths.h"
#include "ValueScope.h"
#include "base/SysFunctionManager.h"
#include "files/KSystemConfig.h"
#include "WindowTestSupport.h"
#include "base/StringInfoManager.h"
#include "bridge/GameMessage.h"
#include "furniture/FurnitureManufactureManager.h"
#include "guild/GuildManager.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "pawn/KPlayerBase.h"
#include "ui/KDialogBase.h"
#include "ui/KFormattedTextData.h"
#include "ui/KWindowManager.h"

class FurnitureWindowsPlayer : public KPlayerBase {
public:
    FurnitureWindowsPlayer() { m_bDestroyed = 0; }
    // The flag is set in the body, so it already reads 1 when the base class's destructor runs.
    ~FurnitureWindowsPlayer() noexcept(false) override { m_bDestroyed = 1; }
};

class FurnitureWindowsFixture : public GameTestFixture {
protected:
    // One piece of a furniture list (26/72's 12-byte entry).
    struct Piece {
        uint16_t id = 0, condition = 0;
        uint8_t stored = 1, slot = 0;
    };
    // Rows: id 101 wallpaper (kind 0), 201 floor cover (kind 1, maximum 0),
    // 301 floor piece (kind 2, maximum 10), 302 floor piece (kind 2), 401
    // top piece (kind 3), 501 the product of the formulas (kind 2).
    FurnitureWindowsFixture()
        : m_Tree("furniture-windows"), m_OpenVersion(KSystemConfig::Instance()->m_nOpenVersion, 1),
          m_MainScope(&m_Main) {
        Region().Set(0);
        Switches().Set(FO_RACEMASK, 1);
        std::map<int, std::string> texts;
        // A later text with the same id replaces an earlier one, so the fixture's own texts, added
        // after the item strings, win.
        auto text = [&](int id, const std::string& t) { texts[id] = t; };
        for (const auto& [id, t] : ItemTestTables::Strings()) text(id, t);
        text(2334, "Product");
        text(2336, "Made");
        text(2337, "Material ");
        text(17357, "Agree");
        text(18402, "Level ");
        for (int k = 0; k < 10; ++k) text(18403 + k, "Kind " + std::to_string(k));
        text(18425, "The piece stands in the house.");
        for (int k = 0; k < 3; ++k) text(18431 + k, "Control " + std::to_string(k));
        for (int k = 0; k < 7; ++k) text(18434 + k, "Camera " + std::to_string(k));
        text(18444, "Value: ");
        text(18459, "Choose a piece");
        text(18460, "from the storage");
        text(18461, "Next level needs %d");
        for (int k = 0; k < 3; ++k) text(18465 + k, "Room " + std::to_string(k + 1));
        GameTextTables strings;
        for (const auto& [id, t] : texts) {
            // Each id goes into both tables: the base row carries the id with filler columns, the
            // home row the id with its text. For 2336 the home row is "2336", a tab and "Made".
            strings.m_Files[GameTextTables::kBase] += std::to_string(id) + "\tx\t0\t0\n";
            strings.m_Files[GameTextTables::kHome] += std::to_string(id) + "\t" + t + "\n";
        }
        // Both sets of tables are written before the managers' Init calls below; moving an Init up
        // would run it before its tables are in the tree.
        strings.Write(m_Tree);
        m_Tables.Write(m_Tree.Root());
        Singletons().Fresh<CStringInfoManager>()->Init();
        m_nItemsLoaded = Singletons().Fresh<CItemManager>()->Init();
        m_pGuild = Singletons().Fresh<CGuildManager>();
        // The guild info has to exist before Grade, which writes through this pointer without a
        // check.
        m_pGuild->m_pGuildInfo = std::make_unique<CGuildInfo>();
        Grade(2);
        // Kind and category are equal in each row, so a test on these rows alone can't show that
        // the two were mixed up.
        const struct {
            uint16_t id;
            uint8_t kind, category;
            uint16_t maximum;
        } rows[] = {{101, 0, 0, 0}, {201, 1, 1, 0}, {301, 2, 2, 10}, {302, 2, 2, 0}, {401, 3, 3, 0}, {501, 2, 2, 0}};
        for (const auto& r : rows) {
            SFurnitureData row;
            row.wFurnitureID = r.id;
            row.byKind = r.kind;
            row.byCategory = r.category;
            row.wValue16 = r.maximum;
            row.dwEnabled = 1;
            row.strName = KBasicString(u"Piece");
            row.strIconName = KBasicString(u"FURNITURE.ICON");
            row.strDescription = KBasicString(u"A piece");
            m_pGuild->SetFurnitureData(row);
        }
        m_pFormulas = Singletons().Fresh<CFurnitureManufactureManager>();
        m_Main.m_bMainPlayer = 1;
        m_Main.m_qwObjectId = 0x0102030405060708ull;
        // Both id members get the same value, cast here to whatever type the second one has. Its
        // eight bytes all differ, so a swapped byte order would be visible.
        m_Main.m_nObjectID = decltype(m_Main.m_nObjectID)(0x0102030405060708ull);
        m_Main.GetItemAreaMain()->SetMaxArea(40);
        // Two layouts: the edit mode goes back to the one it left.
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}, {7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        Bridge();
    }
    // Spelled out as noexcept because m_Main's destructor is noexcept(false): the implicit
    // destructor would become potentially throwing as well, which is looser than GoogleTest's
    // virtual base destructor permits. An exception leaving it ends in std::terminate.
    ~FurnitureWindowsFixture() noexcept override = default;

    void Grade(uint8_t grade) { m_pGuild->m_pGuildInfo->m_byTerritoryLevel = grade; }

    // A formula of a level: product 501, the materials (item, count) and
    // the accepted pieces.
    int AddFormula(int level, const std::vector<std::pair<int, int>>& materials, const std::string& accepted = "0",
                   int product = 501) {
        // All 16 columns start as "0", so unused material columns stay "0". Materials take pairs
        // from column 5: the first fills 5 and 6, the fifth 13 and 14. Five is the limit, since
        // column 15 holds the accepted pieces and a sixth pair would run past the end.
        std::vector<KBasicString> c(16, KBasicString(u"0"));
        // Widens character by character, which is right for ASCII text only.
        auto set = [&](int k, const std::string& v) { c[size_t(k)] = KBasicString(std::u16string(v.begin(), v.end())); };
        set(0, std::to_string(level));
        set(3, std::to_string(product) + ":1000");
        set(4, std::to_string(materials.size()));
        for (size_t j = 0; j < materials.size(); ++j) {
            set(5 + 2 * int(j), std::to_string(materials[j].first));
            set(6 + 2 * int(j), std::to_string(materials[j].second));
        }
        set(15, accepted);
        return m_pFormulas->ProduceFurnitureManufactData(c.data(), 16);
    }

    // 26/72 of a mode and window with the pieces (category list by row).
    int List(uint8_t mode, uint8_t window, const std::vector<Piece>& pieces, uint8_t capacity = 40,
             uint32_t serial = 1) {
        // A 16-byte header comes first, then 12 bytes for each piece, so two pieces make 40 bytes.
        // The count in p[2] is a single byte and matches the entries only up to 255 pieces.
        std::vector<uint8_t> p(16, 0);
        p[0] = mode;
        p[1] = window;
        p[2] = uint8_t(pieces.size());
        p[3] = capacity;
        p[4] = m_pGuild->TerritoryLevel();
        // The serial goes in low byte first: 0x1234 gives 0x34, 0x12, 0, 0 in bytes 8 to 11.
        for (int i = 0; i < 4; ++i) p[size_t(8 + i)] = uint8_t(serial >> (8 * i));
        for (const Piece& e : pieces) {
            const uint8_t bytes[12] = {uint8_t(e.id), uint8_t(e.id >> 8), uint8_t(e.condition), uint8_t(e.condition >> 8),
                                       1, e.stored, e.slot, 0, 0, 0, 0, 0};
            p.insert(p.end(), bytes, bytes + 12);
        }
        return Receive(72, p);
    }
    int Receive(uint8_t sub, const std::vector<uint8_t>& payload) {
        CMessageReader reader(payload.data(), payload.size());
        return m_pGuild->ProcRecvGuildCommand(sub, reader);
    }
    // n pieces of a furniture id in consecutive slots from 'first'.
    static std::vector<Piece> Pieces(int n, uint16_t id, uint8_t stored = 1, int first = 0) {
        std::vector<Piece> out;
        // Each piece gets condition 5. The slot is cut to a byte, so first + j has to stay below
        // 256 for the slots to remain distinct.
        for (int j = 0; j < n; ++j) out.push_back(Piece{id, 5, stored, uint8_t(first + j)});
        return out;
    }

    void Hold(uint32_t item, int count) {
        // Splits the count into stacks of at most 99: 250 becomes 99, 99 and 52 in slots 0, 1 and
        // 2. Zero or less puts nothing. Filling begins at slot 0 on every call, so a second call
        // addresses the same slots again.
        for (int slot = 0; count > 0; ++slot) {
            m_Main.GetItemAreaMain()->PutItem(slot, item, std::min(count, 99));
            count -= 99;
        }
    }

    // The sample tree's layout of a window class, as a dialog of its own.
    template <class T>
    T* FromSample(const char* className) {
        std::ifstream in(KorvansSourceDir() / "data" / "RiriData" / "ClientSide2" / "WindowState.xml", std::ios::binary);
        const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The closing quote is part of the search text, so a class whose name merely begins with
        // className doesn't match. A file that can't be opened leaves the text empty, and the
        // search then returns null.
        const std::string head = std::string(R"(<Window Kind=")") + className + "\"";
        const size_t start = all.find(head);
        if (start == std::string::npos) return nullptr;
        const size_t end = all.find("</Window>", start);
        if (end == std::string::npos) return nullptr;
        // The cut stops before the closing tag, which is why "</Dialog>" is added below;
        // attributes after Kind are kept. It ends at the first "</Window>", so the element must
        // not contain another Window.
        std::string window = all.substr(start, end - start);
        window.replace(0, head.size(), std::string(R"(<Dialog Class=")") + className + "\"");
        const std::vector<KDialogBase*> made =
            LoadLayoutText(UI().Manager(), "<Layout>" + window + "</Dialog></Layout>", "WindowState.xml");
        // Null also results when the layout makes no dialog or several, or when the one made is
        // not a T.
        return made.size() == 1 ? dynamic_cast<T*>(made[0]) : nullptr;
    }

    // The messages of main type 26 and a sub sent so far.
    std::vector<std::vector<uint8_t>> SentOf(uint8_t sub) {
        std::vector<std::vector<uint8_t>> out;
        for (const auto& sent : Sent().Sent())
            if (sent.mainType == 26 && sent.byCmdType == sub) out.push_back(sent.payload);
        return out;
    }

    // The texts of a tip, joined by "|".
    static std::u16string TipText(const KFormattedTextData& tip) {
        std::u16string out;
        for (int32_t i = 0; i < tip.m_vecItems.Count(); ++i) {
            const SFormattedTextItem* item = tip.m_vecItems[i];
            // Missing items and empty texts are skipped before the separator is added, so "A", ""
            // and "B" give "A|B".
            if (!item || item->m_strText.IsEmpty()) continue;
            if (!out.empty()) out += u"|";
            out += item->m_strText.c_str();
        }
        return out;
    }

    ScratchGameTree m_Tree;
    ValueScope<int32_t> m_OpenVersion;
    ItemTestTables m_Tables;
    // Init's result for the item tables, kept for tests to check; -1 until the constructor has
    // stored it.
    int m_nItemsLoaded = -1;
    CGuildManager* m_pGuild = nullptr;
    CFurnitureManufactureManager* m_pFormulas = nullptr;
    FurnitureWindowsPlayer m_Main;
    // Declared after m_Main, whose address it is given, so it is destroyed first and the player
    // outlives it.
    MainPlayerScope m_MainScope;
};
