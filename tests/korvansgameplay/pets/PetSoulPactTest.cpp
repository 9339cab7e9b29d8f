// The soul-pact window and its contract game: the pact icons' names and
// scroll range, the bonus lines with their percent sign, the board from
// the twelve bytes, the start request and what stops it (the box without
// a lucky stone, a pet or an item gone), the server's start and the bad
// ones it drops, the pointer's steps on an injected tick (one and two
// rounds), the jumps over earlier stops, bombs, and the confirmation
// window's buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameTestFixture.h"
#include "EngineTestRenderer.h"
#include "GameTextTablesTestSupport.h"
#include "KLogCapture.h"
#include "MessageWriter.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "files/KSystemConfig.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/ItemMergeManager.h"
#include "items/ItemOperationCycle.h"
#include "base/ItemRecords.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "pawn/KOrvansController.h"
#include "pawn/KPlayerBase.h"
#include "pets/KOrvanChosPetDlg.h"
#include "pets/KOrvanPetSoulPactConfirmDlg.h"
#include "pets/KOrvanPetSoulPactDlg.h"
#include "base/PetAttrInfo.h"
#include "pets/PetManager.h"
#include "pets/PetMessages.h"
#include "pets/PlayerPetState.h"
#include "ui/KButtonBase.h"
#include "ui/KDragDrop.h"
#include "ui/KItemPicture.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

namespace soul_pact_test {

// The seal, the charm and the third item have catalogue ids below the 3000 entries SetUp makes
// room for, and they lie in backpack slots 71, 72 and 73. The two pet ids differ only in their low
// half and use both halves, so a request that dropped the upper four bytes would show up.
constexpr uint64_t kMainId = 0x64;
constexpr uint64_t kEmber = 0x0000000500000001ull, kBlaze = 0x0000000500000002ull;
constexpr uint32_t kSeal = 2631, kCharm = 2632, kOther = 2633;
constexpr int32_t kSealSlot = 71, kCharmSlot = 72;
// Cell 4 and cell 10 are bombs (255 and a group the table lacks); cell 11
// gives attributes without a name.
const std::vector<uint8_t> kBoard = {21, 22, 23, 21, 255, 22, 21, 23, 22, 21, 99, 25};

// A contract stone as the fuse record carries it. Empty data means the stone is still open; one
// byte or more, each a talent group id, means it is filled. The id is also the number of rounds
// its game takes: stone {2, {}} needs a start with two rounds and two step values.
struct Stone {
    uint8_t id;
    std::vector<uint8_t> data;
};

class SoulPactTest : public GameTestFixture {
protected:
    // The order matters here: text files are written before the string manager reads them, the
    // item catalogue is filled before the backpack gets its items, and every child is added before
    // InitWindow runs. The pets come before the fuse record, which names its pet by id. The record
    // leaves stone 0 filled and stone 1 open, so the tests expect requests for stone index 1.
    void SetUp() override {
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        SetUIStrings({{13812, u"Soul pact of %s"}, {13843, u"A bomb"}, {13846, u"An empty stone"},
                      {13851, u"No charm?"}, {13853, u"%s: fusion %d"}, {13854, u"Filled: %d"},
                      {13855, u"Open: %d"}, {13803, u"Seal"}, {13804, u"Needed"}, {13870, u"Charm"},
                      {13871, u"Guards"}});
        m_pTree = std::make_unique<ScratchGameTree>("soulpact");
        // The scope holds the language at 0 for the length of a test and puts the old value back
        // when the fixture is destroyed.
        m_pLanguage = std::make_unique<ValueScope<int32_t>>(KSystemConfig::Instance()->m_nNowLanguage, 0);
        Region().Set(0);
        const std::pair<int, std::string> rows[] = {{16801, "Mana"},          {16802, "Attack"},
                                                    {16815, "Critical rate"}, {16839, "Run speed"},
                                                    {82506, "Attack bonuses"}, {82507, "Defence bonuses"},
                                                    {82508, "No bonuses"}};
        std::string base = "#id\tnote\ttype\tcentre\n", texts = "#id\ttext\n";
        // Each text id needs a row in both tables, so one loop builds them together. For 16802 it
        // adds a base row with x, 0 and 0 behind the id, and a text row with Attack.
        for (const auto& [id, text] : rows) {
            base += std::to_string(id) + "\tx\t0\t0\n";
            texts += std::to_string(id) + "\t" + text + "\n";
        }
        m_Tables.Set(GameTextTables::kBRX, "1\t16801\tnote\n");
        m_Tables.Set(GameTextTables::kBase, base);
        m_Tables.Set(GameTextTables::kHome, texts);
        m_Tables.Write(*m_pTree);
        // Catches what the string manager logs while loading, so a failed Init shows its reason in
        // the assertion message.
        KLogCapture stringsLog;
        ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0) << stringsLog.Dump();
        Singletons().Fresh<CItemMergeManager>();
        KOrvansController::s_pBridge = &Bridge();
        Switches().Set(FO_ENABLEPETSYS, 1);
        Switches().Set(FO_ENABLEPETFUSE, 1);
        // The auto-put widget is off by default so that a dropped charm reaches its slot; the
        // tests about that widget switch it on themselves and then open the window.
        Switches().Set(FO_ENABLEAUTOPUTIBITEM, 0);
        m_pMain = std::make_unique<KPlayerBase>();
        m_pMain->m_bDestroyed = 0;
        m_pMain->m_bMainPlayer = 1;
        m_pMain->m_nObjectID = int64_t(kMainId);
        // The global main player points at the fixture's own object. TearDown resets this scope
        // before it deletes the player, so the global does not keep a dangling pointer.
        m_pMainScope = std::make_unique<ValueScope<KPlayerBase*>>(KPlayerBase::s_pMainPlayer, m_pMain.get());
        m_pListScope = std::make_unique<ValueScope<const IPetAttrList*>>(SPetAttrLists::s_pCurrent, nullptr);
        Bridge().BindKActor(uint32_t(kMainId), 0, m_pMain.get());
        UI().Manager()->InitMessageBox(WindowTestLayouts());
        Singletons().Fresh<KOrvansWindowManager>();
        m_pItems = Singletons().Fresh<CItemManager>();
        // Item() stores by id straight into this vector and does not grow it, so the size must
        // exceed the largest id used, 2633.
        m_pItems->m_arrpItemAttr.resize(3000);
        Item(kSeal, KOrvanPetSoulPactDlg::kRequirementClass);
        Item(kCharm, KOrvanPetSoulPactDlg::kLuckyStoneClass);
        Item(kOther, 200);
        m_pMain->InitItem();
        CItemAreaMain* area = m_pMain->GetItemAreaMain();
        // The area must reach past slot 73, the highest one filled below.
        area->SetMaxArea(80);
        area->PutItem(kSealSlot, kSeal, 1);
        area->PutItem(kCharmSlot, kCharm, 3);
        area->PutItem(73, kOther, 1);
        m_pBackpack = static_cast<KOrvanBackpackMainDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanBackpackMainDlg", 0, 0, 200, 300, 2, 1, 1));
        Tables();
        m_pPact = static_cast<KOrvanPetSoulPactDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanPetSoulPactDlg", 0, 0, 460, 500, 2, 0, 0));
        ASSERT_NE(m_pPact, nullptr);
        // Children are added in exactly this order, followed by the board cells and the auto-put
        // widget. Keep the sequence when changing a kind, since the window is given nothing but
        // the order and the class to tell its children apart.
        const char16_t* kinds[KOrvanPetSoulPactDlg::kChildren] = {
            u"KWindowBase", u"KWindowBase", u"KWindowBase", u"KButton", u"KButton", u"KButton", u"KButton",
            u"KRichEditor", u"KItemPicture", u"KItemPicture", u"KWindowBase", u"KScrollBar", u"KRichEditor",
            u"KWindowBase", u"KScrollBar"};
        // Editors wide enough for a line, scroll bars tall enough for a range.
        for (int32_t i = 0; i < 15; ++i) {
            const std::u16string_view kind(kinds[i]);
            const int32_t width = kind == u"KRichEditor" ? 400 : kind == u"KScrollBar" ? 15 : 32;
            const int32_t height = kind == u"KScrollBar" ? 120 : kind == u"KRichEditor" ? 112 : 32;
            m_pPact->AddClientWindow(kinds[i], 10 + 40 * (i % 8), 300, width, height, 0, 1);
        }
        // The cells lie four to a row, 40 pixels apart: cell 5 is in column 1 of row 1, at x 50
        // and y 50.
        for (int32_t i = 0; i < KOrvanPetSoulPactDlg::kCells; ++i)
            m_pPact->AddClientWindow(u"KItemPicture", 10 + 40 * (i % 4), 10 + 40 * (i / 4), 32, 32, 0, 1);
        m_pPact->AddClientWindow(u"KOrvanAutoPutItem", 300, 400, 100, 40, 0, 0);
        m_pPact->InitWindow();
        m_pPact->ShowWindow(eShow_Hide, 0);
        m_pConfirm = static_cast<KOrvanPetSoulPactConfirmDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanPetSoulPactConfirmDlg", 0, 0, 320, 260, 2, 0, 0));
        ASSERT_NE(m_pConfirm, nullptr);
        for (const char16_t* kind : {u"KButton", u"KButton", u"KButton", u"KScrollBar"})
            m_pConfirm->AddClientWindow(kind, 0, 0, 60, 20, 0, 1);
        auto* text = static_cast<KRichEditorBase*>(m_pConfirm->AddClientWindow(u"KRichEditor", 0, 30, 260, 48, 0, 1));
        // Three visible rows give the confirmation's scroll bar its range: a text of six lines
        // leaves three to scroll.
        text->m_byShowRows = 3;
        m_pConfirm->InitWindow();
        m_pConfirm->ShowWindow(eShow_Hide, 0);
        Pets();
        Fuse(kEmber, {{3, {23}}, {2, {}}});
    }
    // The bridge lets go of the player first, then the scopes restore the globals, and only then
    // is the player marked destroyed and deleted. Deleting it earlier would leave the bridge and
    // the global pointer aimed at freed memory.
    void TearDown() override {
        Bridge().UnBind(uint32_t(kMainId), 0);
        KOrvansController::s_pBridge = nullptr;
        m_pMainScope.reset();
        m_pListScope.reset();
        m_pMain->m_bDestroyed = 1;
        m_pMain.reset();
    }
    // Puts one catalogue entry in place. The class decides which slot of the pact window accepts
    // the item, and the stack limit of 5 leaves room for the three charms SetUp puts in one slot.
    void Item(uint32_t id, uint16_t classify) {
        auto attr = std::make_unique<SITEMATTR>();
        attr->unItemID = id;
        attr->wClassify = classify;
        attr->byMaxStack = 5;
        attr->strIconName = KBasicString(u"ITEM.S001");
        m_pItems->m_arrpItemAttr[id] = std::move(attr);
    }
    // Talents 1 (mana 5 in its first column), 2 (attack 8 in its second),
    // 20 (critical rate 25 tenths) and 44 (12 in its second), 30 and 7
    // (4 and 3 in their first: a type whose text is missing and one the
    // merge table lacks); groups 21 (2 and 20, kind 1), 22 (1, kind 2), 23
    // (2, kind 1), 24 (44, kind 3), 25 (30 and 7, kind 2).
    void Tables() {
        CPetManager* pets = Singletons().Fresh<CPetManager>();
        // A column given as 0 gets no entry at all, so talent(1, 5, 0) has one first-column bonus
        // and an empty second column. The bonus type equals the talent id. Talent 44 has 12 in
        // both columns, which suits its group of kind 3.
        auto talent = [pets](uint8_t id, int32_t first, int32_t second) {
            auto t = std::make_unique<SPetTalentData>();
            t->byTalentID = id;
            if (first > 0) t->vecBonus1.push_back({id, first});
            if (second > 0) t->vecBonus2.push_back({id, second});
            pets->m_mapPetTalent[id] = std::move(t);
        };
        talent(1, 5, 0);
        talent(2, 0, 8);
        talent(20, 0, 25);
        talent(44, 12, 12);
        talent(30, 4, 0);
        talent(7, 3, 0);
        // Groups hold plain pointers to talents the manager owns, so every talent has to exist
        // first: looking up an id not yet built would insert an empty entry and store a null
        // pointer in the group.
        auto group = [pets](int32_t id, std::vector<uint32_t> talents, int32_t kind, std::u16string icon) {
            auto g = std::make_unique<SPetGroupTalentData>();
            g->nGroupID = id;
            for (uint32_t t : talents) g->vecTalent.push_back(pets->m_mapPetTalent[t].get());
            g->nGroupKind = kind;
            g->strText = KBasicString(icon);
            pets->m_mapPetGroupTalent[uint32_t(id)] = std::move(g);
        };
        group(21, {2, 20}, 1, u"PETTRANS.PETSK01");
        group(22, {1}, 2, u"PETTRANS.PETSK02");
        // Group 23 has no icon of its own, which lets the board test see the picture used in its
        // place.
        group(23, {2}, 1, u"");
        group(24, {44}, 3, u"PETTRANS.PETSK04");
        group(25, {30, 7}, 2, u"PETTRANS.PETSK05");
    }
    void Pets() {
        CMessageWriter w;
        w.WriteZeros(8);
        w.WriteU8(2);
        w.WriteZeros(3);
        for (auto [id, name] : {std::pair{kEmber, std::u16string(u"Ember")}, std::pair{kBlaze, std::u16string(u"Blaze")}}) {
            SPetBlock b;
            b.qwPetID = id;
            b.wKindID = 54;
            b.byState = 1;
            b.byLevel = 3;
            // The name travels with its own length, so both have to be set: Ember gives 5 and
            // fills the first five characters.
            b.byNameLen = uint8_t(name.size());
            for (size_t i = 0; i < name.size(); ++i) b.szName[i] = name[i];
            for (uint8_t byte : b.Bytes()) w.WriteU8(byte);
        }
        ASSERT_EQ(Dispatch(82, 3, w), 0);
    }
    // The pet's fuse record through 82/31: the board and the stones.
    void Fuse(uint64_t pet, const std::vector<Stone>& stones, uint16_t value = 3,
              const std::vector<uint8_t>& board = kBoard) {
        // The head has two zero bytes, the board, a 16-bit value the summary prints as the fusion
        // number, the stone count, the pet id and eight zero bytes. The tests call this before
        // Open when they want their own board or stones shown.
        CMessageWriter w;
        w.WriteU8(0);
        w.WriteU8(0);
        for (uint8_t b : board) w.WriteU8(b);
        w.WriteU16(value);
        w.WriteU32(uint32_t(stones.size()));
        w.WriteU64(pet);
        w.WriteU32(0);
        w.WriteU32(0);
        // Every stone takes 17 bytes however much data it has: id, length and fifteen data bytes
        // padded with zeros. Stone {3, {23}} becomes 3, 1, 23 and fourteen zeros. Data beyond
        // fifteen bytes would be cut while the length byte still counted it.
        for (const Stone& s : stones) {
            w.WriteU8(s.id);
            w.WriteU8(uint8_t(s.data.size()));
            for (size_t i = 0; i < 15; ++i) w.WriteU8(i < s.data.size() ? s.data[i] : 0);
        }
        ASSERT_EQ(Dispatch(82, 31, w), 0);
    }
    // The pet is set before the window is shown, so the showing already works with the right fuse
    // record and name.
    void Open(uint64_t pet = kEmber) {
        m_pPact->SetPetID(pet);
        m_pPact->ShowWindow(eShow_Show, 0);
    }
    // The server's start: pet, protection, rounds, stone index, steps.
    static std::vector<uint8_t> StartBytes(uint64_t pet, int32_t protection, uint8_t rounds, uint8_t stone,
                                           const std::vector<uint16_t>& steps) {
        // The head is 20 bytes, low byte first: pet id at 0 to 7, zeros at 8 to 11, protection at
        // 12 to 15, rounds at 16, stone index at 17 and two zeros. Steps follow as 16-bit values,
        // so {3, 5} appends 3, 0, 5, 0 and makes 24 bytes. Rounds and steps are passed separately
        // so that a test can make them disagree.
        std::vector<uint8_t> p(20, 0);
        for (int i = 0; i < 8; ++i) p[size_t(i)] = uint8_t(pet >> (8 * i));
        for (int i = 0; i < 4; ++i) p[size_t(12 + i)] = uint8_t(uint32_t(protection) >> (8 * i));
        p[16] = rounds;
        p[17] = stone;
        for (uint16_t s : steps) {
            p.push_back(uint8_t(s));
            p.push_back(uint8_t(s >> 8));
        }
        return p;
    }
    // Gives the dispatcher's result, which is 0 even when the window takes no start. Tests that
    // need the window's own verdict call S2CUpdateMoveCountAndStart directly.
    int Start(const std::vector<uint8_t>& p) {
        CMessageWriter w;
        for (uint8_t b : p) w.WriteU8(b);
        return Dispatch(82, 27, w);
    }
    // Keeps the order of sending and puts the sub command in front of the payload, so a whole
    // request compares as one byte list. Messages of other main types are left out, and comparing
    // the full list also catches a request sent twice.
    std::vector<std::vector<uint8_t>> PetRequests() {
        std::vector<std::vector<uint8_t>> out;
        for (const SSentGameMessage& m : Sent().Sent())
            if (m.mainType == 82) {
                std::vector<uint8_t> bytes{m.byCmdType};
                bytes.insert(bytes.end(), m.payload.begin(), m.payload.end());
                out.push_back(bytes);
            }
        return out;
    }
    // 82/27 as this client sends it, from the pet id on (the sub command first).
    static std::vector<uint8_t> Contract(uint64_t pet, uint32_t a, uint32_t b, uint8_t stone, uint8_t operation) {
        // The result is 21 bytes: the sub command, the pet id, two 32-bit fields, then zero, stone
        // index, operation and zero. In a start (operation 11) the two fields are the seal and
        // charm ids. The tests also expect 13 for yes, and 12 or 14 for a bomb with or without
        // protection.
        std::vector<uint8_t> out{27};
        for (int i = 0; i < 8; ++i) out.push_back(uint8_t(pet >> (8 * i)));
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(a >> (8 * i)));
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(b >> (8 * i)));
        for (uint8_t v : {uint8_t(0), stone, operation, uint8_t(0)}) out.push_back(v);
        return out;
    }
    // A backpack item dropped on the window: whether a slot took it.
    bool Drop(uint32_t itemId, int32_t slot) {
        SDragData drag;
        drag.m_wDragType = 0;
        drag.m_wSourceKind = 1;
        drag.m_dwItemId = itemId;
        drag.m_wSlotIndex = uint16_t(slot);
        // OnDrop answers 1 whether or not a slot took the item, so the answer tells nothing about
        // success. That is why the helper looks into both slots afterwards.
        EXPECT_EQ(m_pPact->OnDrop(&drag), 1) << "a backpack drop is always taken in";
        // Id and backpack index must both match, so a slot that took the item but noted another
        // place counts as not filled.
        auto holds = [&](const KOrvanPetSoulPactDlg::SPactSlot& s) { return s.unItemID == itemId && s.nIndex == slot; };
        return holds(m_pPact->m_oRequirement) || holds(m_pPact->m_oLuckyStone);
    }
    // Ticks of one second: each makes exactly one move; gives the wait set
    // after it and the pointer's cell.
    struct Move {
        int32_t position;
        float wait;
    };
    // A second is longer than the longest wait, 0.6 s, so no tick passes without a move. The limit
    // ends the loop if a game does not finish; the longest game here needs far fewer than 400
    // moves.
    std::vector<Move> RunToEnd(int32_t limit = 400) {
        std::vector<Move> moves;
        while (m_pPact->Running() && limit-- > 0) {
            m_pPact->TickWindow(nullptr, 1.0);
            moves.push_back({m_pPact->m_nPosition, m_pPact->m_fStepTimer});
        }
        return moves;
    }
    // Copies the text of each laid-out line. The editors were made wide enough that a bonus line
    // is not broken in two, which would spoil the comparisons.
    static std::vector<std::u16string> Lines(KRichEditorBase* editor) {
        std::vector<std::u16string> out;
        for (const KRichEditorBase::SLine* line : editor->m_vecLines) out.push_back(std::u16string(line->m_strText.View()));
        return out;
    }

    std::unique_ptr<ScratchGameTree> m_pTree;
    std::unique_ptr<ValueScope<int32_t>> m_pLanguage;
    GameTextTables m_Tables;
    std::unique_ptr<KPlayerBase> m_pMain;
    std::unique_ptr<ValueScope<KPlayerBase*>> m_pMainScope;
    std::unique_ptr<ValueScope<const IPetAttrList*>> m_pListScope;
    // These plain pointers are not deleted by the fixture; it only creates the objects through
    // their managers and uses them.
    CItemManager* m_pItems = nullptr;
    KOrvanBackpackMainDlg* m_pBackpack = nullptr;
    KOrvanPetSoulPactDlg* m_pPact = nullptr;
    KOrvanPetSoulPactConfirmDlg* m_pConfirm = nullptr;
};

TEST_F(SoulPactTest, PactIconNamesAndTheirScrollRange) {
    // The id picks the colour and is also the digit in the name, and any data at all adds the L: a
    // filled stone 2 gives GREEN2L. Id 9 has no colour of its own and falls back to white but
    // keeps its digit.
    const struct {
        uint8_t id;
        bool filled;
        const char16_t* name;
    } icons[] = {{1, false, u"PETTRANS.WHITE1"}, {2, true, u"PETTRANS.GREEN2L"}, {3, false, u"PETTRANS.BLUE3"},
                 {4, false, u"PETTRANS.PINK4"},   {5, true, u"PETTRANS.RED5L"},    {6, false, u"PETTRANS.YELLOW6"},
                 {9, false, u"PETTRANS.WHITE9"}};
    for (const auto& icon : icons) {
        SPetContractStone stone{icon.id, icon.filled ? std::vector<uint8_t>{21} : std::vector<uint8_t>{}};
        EXPECT_EQ(std::u16string(KOrvanPetSoulPactDlg::PactIconName(stone).View()), icon.name) << int(icon.id);
    }
    // Whole rows past the five shown: 16 and 17 stones need one row more.
    const std::pair<int32_t, int32_t> ranges[] = {{0, 0}, {14, 0}, {15, 0}, {16, 1}, {17, 1}, {18, 1}, {19, 2}, {-3, 0}};
    for (const auto& [stones, range] : ranges) EXPECT_EQ(KOrvanPetSoulPactDlg::PactScrollRange(stones), range) << stones;
    // Seventeen stones: scrolled one row, icons show stones 3 to 16 (the last
    // two rows hold 14 of the 15 icons).
    std::vector<Stone> many;
    // Ids run from 1 to 6 and start again; only the last stone, index 16 with id 5, is filled.
    for (int i = 0; i < 17; ++i) many.push_back({uint8_t(1 + i % 6), i == 16 ? std::vector<uint8_t>{21} : std::vector<uint8_t>{}});
    Fuse(kEmber, many);
    Open();
    ASSERT_EQ(m_pPact->m_vecPactIcon.Count(), KOrvanPetSoulPactDlg::kPactIcons) << "made in the first refresh";
    EXPECT_EQ(m_pPact->m_pIconScroll->m_nRange, 1);
    m_pPact->m_pIconScroll->SetPosition(1);
    int32_t shown = 0;
    for (KItemPicture* icon : m_pPact->m_vecPactIcon) shown += icon->IsHidden() ? 0 : 1;
    EXPECT_EQ(shown, 14);
    // The index follows the icon's place, not the stone it shows: scrolled by one row, icon 13
    // shows stone 16 and still has base plus 13. Tip queries use the same numbers.
    EXPECT_EQ(m_pPact->m_vecPactIcon[13]->m_nIndex, KOrvanPetSoulPactDlg::kIconIndexBase + 13);
}

TEST_F(SoulPactTest, BonusLinesPrintTheirPercentSign) {
    // The type decides how a value prints: types 1 and 2 as plain numbers, type 20 in tenths of a
    // percent (25 gives 2.5%) and type 44 in whole percent (12 gives 12%). A type that cannot be
    // resolved or has no name gives an empty line here, unlike in the board's cells.
    const struct {
        int32_t type;
        int32_t value;
        const char16_t* line;
    } lines[] = {{1, 5, u"Mana: + 5"}, {2, 8, u"Attack: + 8"}, {20, 25, u"Critical rate: + 2.5%"},
                 {44, 12, u"Run speed: + 12%"}, {7, 3, u""} /* no such additive type */,
                 {30, 4, u""} /* a type without a name */};
    for (const auto& l : lines)
        EXPECT_EQ(std::u16string(KOrvanPetSoulPactDlg::BonusLine(l.type, l.value).View()), l.line) << l.type;
}

// A window laid out to cache its drawing ("BeCached") draws its title into
// the cache with the back picture: its static texts are drawn only there.
TEST_F(SoulPactTest, ACachedWindowDrawsItsTitleIntoTheCache) {
    EngineTestRenderer renderer;
    Open();
    m_pPact->m_bCached = 1;
    // Marks the cache as out of date, so the next drawing has to fill it again. Without this the
    // first count could depend on what was drawn earlier.
    m_pPact->OnDirtyNotify();
    renderer.ClearCalls();
    m_pPact->RenderWindow(KPoint{0, 0}, 0);
    size_t titles = 0;
    for (const auto& call : renderer.Calls("DrawText")) titles += call.text == u"Soul pact of Ember" ? 1 : 0;
    EXPECT_EQ(titles, 1u) << "the title, once, into the cache";
    // Calls are cleared between the drawings so that the second count holds only what the second
    // drawing did.
    renderer.ClearCalls();
    m_pPact->RenderWindow(KPoint{0, 0}, 0);
    titles = 0;
    for (const auto& call : renderer.Calls("DrawText")) titles += call.text == u"Soul pact of Ember" ? 1 : 0;
    EXPECT_EQ(titles, 0u) << "a valid cache is blitted, its texts not drawn again";
}

TEST_F(SoulPactTest, TheBoardAndTheSummaryFollowTheFuseRecord) {
    // One filled and one open stone give the counts Filled: 1 and Open: 1. Group 77 is in no table
    // and must pass without a line.
    Fuse(kEmber, {{3, {21, 24, 77}}, {2, {}}});
    Open();
    EXPECT_EQ(m_pPact->m_strTitle, KBasicString(u"Soul pact of Ember"));
    ASSERT_EQ(m_pPact->m_vecContrast.size(), size_t(KOrvanPetSoulPactDlg::kCells));
    // The kind picks the column: kind 1 reads the second, so cell 0 (group 21) shows attack 8 and
    // critical rate 2.5%; kind 2 reads the first, so cell 1 (group 22) shows mana 5. Cell 2's
    // group has no icon and gets PETSK30, the picture the bombs also show.
    const struct {
        int32_t cell;
        int32_t kind;
        std::vector<std::u16string> lines;
        const char16_t* picture;
    } cells[] = {{0, 1, {u"Attack: + 8", u"Critical rate: + 2.5%"}, u"PETTRANS.PETSK01"},
                 {1, 2, {u"Mana: + 5"}, u"PETTRANS.PETSK02"},
                 {2, 1, {u"Attack: + 8"}, u"PETTRANS.PETSK30"},
                 {4, 255, {u"A bomb"}, u"PETTRANS.PETSK30"},
                 {10, 255, {u"A bomb"}, u"PETTRANS.PETSK30"},
                 // Every value of a cell's list gives its line, a nameless
                 // one with an empty name.
                 {11, 2, {u": + 0.4%", u": + 0.3%"}, u"PETTRANS.PETSK05"}};
    for (const auto& c : cells) {
        const auto& entry = m_pPact->m_vecContrast[size_t(c.cell)];
        EXPECT_EQ(entry.nKind, c.kind) << c.cell;
        std::vector<std::u16string> lines;
        for (const KBasicString& line : entry.vecLine) lines.push_back(std::u16string(line.View()));
        EXPECT_EQ(lines, c.lines) << c.cell;
        // The flag must agree with the kind, and a group the table lacks counts as a bomb just as
        // 255 does: cell 10 holds 99 and is marked.
        EXPECT_EQ(m_pPact->m_abBombCell[c.cell], c.kind == 255 ? 1 : 0) << c.cell;
        EXPECT_EQ(m_pPact->m_apCell[c.cell]->m_pSpellTile->AccessCutPic()->m_strPicName, KBasicString(c.picture)) << c.cell;
    }
    // The summary: group 21 (kind 1) adds its second columns to the first
    // sums, group 24 (kind 3) both columns; the unknown group 77 nothing.
    const std::vector<std::u16string> info = Lines(m_pPact->m_pInfoText);
    // Looks for a whole line anywhere in the summary. Order, and the heading a bonus stands under,
    // are not checked this way.
    auto has = [&](const std::u16string& line) { return std::find(info.begin(), info.end(), line) != info.end(); };
    EXPECT_TRUE(has(u"Ember: fusion 3"));
    EXPECT_TRUE(has(u"Filled: 1"));
    EXPECT_TRUE(has(u"Open: 1"));
    EXPECT_TRUE(has(u"Attack bonuses"));
    EXPECT_TRUE(has(u"Attack: + 8"));
    EXPECT_TRUE(has(u"Critical rate: + 2.5%"));
    EXPECT_TRUE(has(u"Defence bonuses"));
    EXPECT_TRUE(has(u"Run speed: + 12%"));
    EXPECT_FALSE(has(u"No bonuses"));
    // A stone's tip: its group talents; an open stone names itself.
    KFormattedTextData* tip = nullptr;
    // A result of 0 means a tip was made and 1 means there is none. With two stones, icons 0 and 1
    // are visible and icon 5 is hidden.
    EXPECT_EQ(m_pPact->QueryTipData(nullptr, &tip, nullptr, nullptr, KOrvanPetSoulPactDlg::kIconIndexBase + 0), 0);
    EXPECT_EQ(m_pPact->QueryTipData(nullptr, &tip, nullptr, nullptr, KOrvanPetSoulPactDlg::kIconIndexBase + 1), 0);
    EXPECT_EQ(m_pPact->QueryTipData(nullptr, &tip, nullptr, nullptr, KOrvanPetSoulPactDlg::kIconIndexBase + 5), 1)
        << "a hidden icon has no tip";
}

TEST_F(SoulPactTest, StartAsksWithoutACharmAndSendsOperationElevenForTheFirstOpenStone) {
    Open();
    EXPECT_EQ(m_pPact->m_pStartBtn->m_nButtonState, eButtonState_Disabled) << "no seal yet";
    EXPECT_FALSE(Drop(kOther, 73)) << "another class is swallowed" ;
    EXPECT_TRUE(m_pPact->m_oRequirement.IsEmpty());
    EXPECT_TRUE(Drop(kSeal, kSealSlot));
    EXPECT_EQ(m_pPact->m_oRequirement.nIndex, kSealSlot);
    EXPECT_EQ(m_pPact->m_pStartBtn->m_nButtonState, eButtonState_Normal);
    Sent().Clear();
    // With the charm slot empty the button only opens the question; the request waits for its
    // answer.
    m_pPact->OnBtnStart();
    EXPECT_TRUE(PetRequests().empty()) << "the box asks first";
    // The box's callback is called by hand in place of a click. Answer 8 starts the game, and 9
    // stands for the other answers.
    KOrvanPetSoulPactDlg::ConfirmNoPreventBombMessage(m_pPact, 9, 0, nullptr, 0);
    EXPECT_TRUE(PetRequests().empty()) << "any other answer starts nothing";
    KOrvanPetSoulPactDlg::ConfirmNoPreventBombMessage(m_pPact, 8, 0, nullptr, 0);
    // The charm field is 0 because none was put in, and the stone index is 1 because stone 0 is
    // already filled.
    EXPECT_EQ(PetRequests(), (std::vector<std::vector<uint8_t>>{Contract(kEmber, kSeal, 0, 1, 11)}));
    EXPECT_EQ(m_pPact->m_pStartBtn->m_nButtonState, eButtonState_Disabled) << "waits for the server";
    // With the charm in its slot the start goes at once and names it.
    EXPECT_TRUE(Drop(kCharm, kCharmSlot));
    Sent().Clear();
    // No server reply arrives in this test, so the button disabled by the first request is set
    // back by hand before the second.
    m_pPact->m_pStartBtn->SetButtonDefaultState(eButtonState_Normal);
    m_pPact->OnBtnStart();
    EXPECT_EQ(PetRequests(), (std::vector<std::vector<uint8_t>>{Contract(kEmber, kSeal, kCharm, 1, 11)}));
    // The charm refused while the auto-put widget owns it.
    m_pPact->ShowWindow(eShow_Hide, 0);
    EXPECT_TRUE(m_pPact->m_oRequirement.IsEmpty()) << "hiding gives the items back";
    // Switched before the window opens again, so the whole opening already runs with the widget in
    // charge of the charm.
    Switches().Set(FO_ENABLEAUTOPUTIBITEM, 1);
    Open();
    Drop(kCharm, kCharmSlot);
    EXPECT_TRUE(m_pPact->m_oLuckyStone.IsEmpty());
}

// A drop fills its class's slot from the slot it names; one that fills
// nothing says why, except the charm the auto-put widget owns.
TEST_F(SoulPactTest, ADropFillsItsSlotOrSaysWhyNot) {
    // A null line marks a case that must not log the class message. For the charm under the
    // auto-put widget that means the slot stays empty without this complaint.
    const struct {
        const char* what;
        uint32_t item;
        int32_t slot;
        int32_t autoPut;
        bool filled;
        const char16_t* line;
    } cases[] = {
        {"the seal from its slot", kSeal, kSealSlot, 0, true, nullptr},
        {"the charm from its slot", kCharm, kCharmSlot, 0, true, nullptr},
        {"another class", kOther, 73, 0, false, u"item 2633 of class 200 fits neither slot"},
        {"the seal named at a slot that holds another item", kSeal, 73, 0, false,
         u"backpack slot 73 does not hold item 2631"},
        {"the charm while the auto-put widget owns it", kCharm, kCharmSlot, 1, false, nullptr},
    };
    // Hiding the window at the end of each case empties its slots; otherwise a seal kept from the
    // first case would make the later failing drop look filled. The log capture is also new for
    // each case, so earlier lines cannot satisfy it.
    for (const auto& c : cases) {
        Switches().Set(FO_ENABLEAUTOPUTIBITEM, c.autoPut);
        Open();
        KLogCapture log;
        EXPECT_EQ(Drop(c.item, c.slot), c.filled) << c.what;
        if (c.line) EXPECT_TRUE(log.Contains(c.line)) << c.what << log.Dump();
        else EXPECT_FALSE(log.Contains(u"fits neither slot")) << c.what << log.Dump();
        m_pPact->ShowWindow(eShow_Hide, 0);
    }
}

TEST_F(SoulPactTest, AStartForAPetOrAnItemThatWentSendsNothing) {
    Open();
    ASSERT_TRUE(Drop(kSeal, kSealSlot));
    ASSERT_TRUE(Drop(kCharm, kCharmSlot));
    // Each case takes away one thing a start depends on, after the window has accepted it. The
    // charm is optional, but once chosen it must still be there: its loss stops the start and does
    // not turn it into one without protection.
    struct Case {
        const char* what;
        std::function<void()> spoil;
        const char16_t* line;
    } const cases[] = {
        {"the charm left its slot", [this] { m_pMain->GetItemAreaMain()->RemoveItem(kCharmSlot); }, u"the lucky stone"},
        {"the seal left its slot", [this] { m_pMain->GetItemAreaMain()->RemoveItem(kSealSlot); }, u"the required item"},
        {"the pet went",
         [this] {
             // Ember is first in the list because Pets() writes her first, so this removes the pet
             // the window is open for.
             std::vector<SPetAttrInfo>& pets = m_pMain->PetState().m_PetList.vecPet;
             pets.erase(pets.begin());
         },
         u"is gone"},
    };
    for (const Case& c : cases) {
        CItemAreaMain* area = m_pMain->GetItemAreaMain();
        // Everything an earlier case took away is put back, and both slots are set directly, so
        // each case fails for its own reason only. The pet list is sent again only when a pet is
        // gone, and the fuse record follows it.
        area->PutItem(kSealSlot, kSeal, 1);
        area->PutItem(kCharmSlot, kCharm, 3);
        if (m_pMain->PetState().m_PetList.Count() < 2) Pets();
        Fuse(kEmber, {{3, {23}}, {2, {}}});
        m_pPact->m_oRequirement = {kSealSlot, kSeal};
        m_pPact->m_oLuckyStone = {kCharmSlot, kCharm};
        c.spoil();
        KLogCapture log;
        Sent().Clear();
        // Called directly, so neither the button's state nor the question box plays a part in the
        // result.
        m_pPact->StartSeletSoulPace();
        EXPECT_TRUE(PetRequests().empty()) << c.what;
        EXPECT_TRUE(log.Contains(c.line)) << c.what << log.Dump();
    }
}

TEST_F(SoulPactTest, OneRoundOfStepZeroTakesThirtySixStepsAndSlowsDown) {
    Fuse(kEmber, {{1, {}}});
    Open();
    // Stone 0 has id 1, so one round is right. Step 0 with the fixed 36 steps, three laps of 12,
    // ends on the cell where the pointer began.
    ASSERT_EQ(Start(StartBytes(kEmber, 0, 1, 0, {0})), 0);
    ASSERT_TRUE(m_pPact->Running());
    EXPECT_FLOAT_EQ(m_pPact->m_fStepTimer, 0.2f);
    // Half of the first wait of 0.2 s: nothing may be selected yet.
    m_pPact->TickWindow(nullptr, 0.1);
    EXPECT_EQ(m_pPact->m_apCell[0]->m_bSelected, 0) << "0.2 s before the first drawing";
    const std::vector<Move> moves = RunToEnd();
    ASSERT_EQ(moves.size(), 37u) << "the drawing and 36 steps";
    EXPECT_EQ(moves[0].position, 0);
    EXPECT_FLOAT_EQ(moves[0].wait, 0.3f);
    EXPECT_EQ(m_pPact->m_apCell[0]->m_bSelected, 1);
    // The waits after steps 1-26, 27-31 and 32-35.
    for (size_t step = 1; step <= 35; ++step) {
        const float wait = step <= 26 ? 0.1f : step <= 31 ? 0.3f : 0.6f;
        EXPECT_FLOAT_EQ(moves[step].wait, wait) << step;
        EXPECT_EQ(moves[step].position, int32_t(step % 12)) << step;
    }
    EXPECT_EQ(moves.back().position, 0) << "three laps";
    EXPECT_EQ(m_pPact->m_vecStop, (std::vector<int32_t>{0}));
    EXPECT_FALSE(m_pConfirm->IsHidden()) << "the end shows the confirmation window";
}

TEST_F(SoulPactTest, TwoRoundsCountDownTogetherAndEndOnTheirStops) {
    const struct {
        uint16_t a, b;
        std::vector<int32_t> stops;
    } cases[] = {{3, 5, {3, 5}}, {1, 0, {0, 1}}, {3, 2, {2, 3}}, {0, 0, {0, 1}},
                 // Round 1 already past its count: it stops at its first step.
                 {20, 0, {8, 10}}};
    for (const auto& c : cases) {
        // Every cell holds group 21, so no bomb can end a case early and only the counting is
        // tested. Stone 1 has id 2, which calls for two rounds.
        Fuse(kEmber, {{3, {23}}, {2, {}}}, 3, std::vector<uint8_t>(12, 21));
        Open();
        ASSERT_EQ(Start(StartBytes(kEmber, 0, 2, 1, {c.a, c.b})), 0);
        // Each later round gets one more lap: steps {3, 5} give 3 + 36 = 39 and 5 + 48 = 53. The
        // round that ends first is at the back of the list.
        ASSERT_EQ(m_pPact->m_vecRound, (std::vector<int32_t>{c.b + 48, c.a + 36})) << "the last round first";
        m_pPact->TickWindow(nullptr, 1.0);  // the first drawing
        int32_t steps = 0;
        while (m_pPact->Running() && m_pPact->m_vecStop.empty()) {
            m_pPact->TickWindow(nullptr, 1.0);
            ++steps;
        }
        EXPECT_EQ(steps, c.a + 36) << c.a << " " << c.b;
        // For {3, 5} the first round stops after 39 steps, leaving 53 - 39 = 14, and the unseen
        // step off cell 3 makes it 13. From cell 4, thirteen more counts lead to cell 5. For {0,
        // 0} the count would end on cell 0, which is taken, so the second stop is cell 1.
        EXPECT_EQ(m_pPact->m_vecRound.front(), c.b - c.a + 12 - 1) << "the unseen step took one";
        RunToEnd();
        EXPECT_EQ(m_pPact->m_vecStop, c.stops) << c.a << " " << c.b;
        m_pConfirm->ShowWindow(eShow_Hide, 0);
        m_pPact->ShowWindow(eShow_Hide, 0);
    }
}

TEST_F(SoulPactTest, StepsJumpOverEarlierStopsAndReSortKeepsThemJumpable) {
    const struct {
        std::vector<int32_t> stops;
        int32_t from, to, cost;
    } moves[] = {{{}, 11, 0, 1}, {{11}, 10, 0, 2}, {{4, 5}, 3, 6, 3}, {{5, 4}, 3, 5, 2} /* unsorted: lands on 5 */,
                 {{0, 1}, 11, 2, 3}, {{7}, 3, 4, 1}};
    // State is set by hand and no game runs; the counts 100 and 50 are high enough that no round
    // ends. A jumped cell costs every round one count, like a normal step: from 3 over stops 4 and
    // 5 to 6 costs 3. From 11 over 0 and 1 the pointer wraps and lands on 2.
    for (const auto& m : moves) {
        m_pPact->m_vecStop = m.stops;
        m_pPact->m_vecRound = {100, 50};
        m_pPact->m_nPosition = m.from;
        m_pPact->CheckNowMovePos();
        EXPECT_EQ(m_pPact->m_nPosition, m.to) << m.from;
        EXPECT_EQ(m_pPact->m_vecRound, (std::vector<int32_t>{100 - m.cost, 50 - m.cost})) << m.from;
    }
    const struct {
        std::vector<int32_t> before, after;
    } sorts[] = {{{5, 4}, {4, 5}}, {{6, 5, 4}, {5, 6, 4}}, {{2, 7}, {2, 7}}, {{3}, {3}}, {{0, 11}, {0, 11}}};
    for (const auto& s : sorts) {
        m_pPact->m_vecStop = s.before;
        m_pPact->ReSortSelected();
        EXPECT_EQ(m_pPact->m_vecStop, s.after);
    }
}

TEST_F(SoulPactTest, ABombStopReportsOnceAndEndsWithoutTheConfirmation) {
    // A protection above zero is reported with operation 12 and its value in the first item field.
    // Zero and negative values both count as no protection: operation 14 and a zero field.
    const struct {
        int32_t protection;
        std::vector<uint8_t> report;
    } cases[] = {{0, Contract(kEmber, 0, 0, 0, 14)}, {7, Contract(kEmber, 7, 0, 0, 12)}, {-5, Contract(kEmber, 0, 0, 0, 14)}};
    for (const auto& c : cases) {
        // Three rounds; cell 0 is a bomb, so round 0 (step 0) ends the game.
        std::vector<uint8_t> board(12, 21);
        board[0] = 255;
        Fuse(kEmber, {{3, {}}}, 3, board);
        Open();
        // The seal is dropped again in each case because hiding the window empties its slots. It
        // also lets the button return to normal at the end.
        ASSERT_TRUE(Drop(kSeal, kSealSlot));
        // Round 0 takes 0 + 36 steps and stops on cell 0, the bomb. Rounds 1 and 2 still have
        // counts left and must not be played to their end.
        ASSERT_EQ(Start(StartBytes(kEmber, c.protection, 3, 0, {0, 4, 4})), 0);
        Sent().Clear();
        RunToEnd();
        // The list must hold exactly one request, so the two rounds cut off by the bomb may not
        // report again.
        EXPECT_EQ(PetRequests(), (std::vector<std::vector<uint8_t>>{c.report})) << c.protection;
        EXPECT_TRUE(m_pConfirm->IsHidden());
        EXPECT_TRUE(m_pPact->m_vecStop.empty());
        EXPECT_EQ(m_pPact->m_pStartBtn->m_nButtonState, eButtonState_Normal) << "the seal is still there";
        m_pPact->ShowWindow(eShow_Hide, 0);
    }
}

TEST_F(SoulPactTest, BadStartsAreDroppedWithALine) {
    // Stone 2 has id 21, so a start with 21 rounds agrees with its stone and fails on the limit of
    // twenty alone.
    Fuse(kEmber, {{3, {23}}, {2, {}}, {21, {}}});
    // Each start breaks one rule and is otherwise as correct as possible, so the logged line shows
    // which check caught it. The filled stone 0, for example, is asked for with the three rounds
    // its id demands. The last one has 12 bytes, fewer than the 20 of the head.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        const char16_t* line;
    } cases[] = {
        {"another pet", StartBytes(kBlaze, 0, 2, 1, {1, 2}), u"another pet"},
        {"a stone past the stones", StartBytes(kEmber, 0, 2, 3, {1, 2}), u"past the stones"},
        {"a filled stone", StartBytes(kEmber, 0, 3, 0, {1, 2, 3}), u"filled stone"},
        {"rounds not the stone id", StartBytes(kEmber, 0, 3, 1, {1, 2, 3}), u"not the stone id"},
        {"more than twenty rounds", StartBytes(kEmber, 0, 21, 2, std::vector<uint16_t>(21, 1)), u"more rounds"},
        {"fewer steps than rounds", StartBytes(kEmber, 0, 2, 1, {1}), u"fewer step values"},
        {"a short head", std::vector<uint8_t>(12, 0), u"shorter than its head"},
    };
    Open();
    for (const auto& c : cases) {
        KLogCapture log;
        // Called without the dispatcher, because only the window's own result shows the refusal as
        // -1.
        EXPECT_EQ(m_pPact->S2CUpdateMoveCountAndStart(c.bytes.data(), c.bytes.size()), -1) << c.what;
        EXPECT_FALSE(m_pPact->Running()) << c.what;
        EXPECT_TRUE(log.Contains(c.line)) << c.what << log.Dump();
    }
    // Hidden, the window takes no start at all; with the switch off neither.
    m_pPact->ShowWindow(eShow_Hide, 0);
    // The dispatcher still answers 0 for a start the window ignores, so only Running() shows that
    // nothing began. The same bytes are used three times and start the game at the end, which
    // proves that the refusals came from the hidden window and the switch.
    EXPECT_EQ(Start(StartBytes(kEmber, 0, 2, 1, {1, 2})), 0);
    EXPECT_FALSE(m_pPact->Running());
    Open();
    Switches().Set(FO_ENABLEPETFUSE, 0);
    EXPECT_EQ(Start(StartBytes(kEmber, 0, 2, 1, {1, 2})), 0);
    EXPECT_FALSE(m_pPact->Running());
    Switches().Set(FO_ENABLEPETFUSE, 1);
    EXPECT_EQ(Start(StartBytes(kEmber, 0, 2, 1, {1, 2})), 0);
    EXPECT_TRUE(m_pPact->Running());
    // No close while it runs.
    m_pPact->OnCancel();
    m_pPact->OnBtnClose();
    // A running game must survive both ways of closing, since hiding would cut it off before its
    // result.
    EXPECT_FALSE(m_pPact->IsHidden());
}

TEST_F(SoulPactTest, TheConfirmationListsTheWinsAndItsButtonsAct) {
    Open();
    ASSERT_TRUE(Drop(kSeal, kSealSlot));
    // On the standard board cell 3 holds group 21 and cell 5 group 22. Cell 4 between them is a
    // bomb, but only a stop on it counts; passing over it does nothing.
    ASSERT_EQ(Start(StartBytes(kEmber, 0, 2, 1, {3, 5})), 0);
    RunToEnd();
    ASSERT_EQ(m_pPact->m_vecStop, (std::vector<int32_t>{3, 5}));
    ASSERT_FALSE(m_pConfirm->IsHidden());
    // Cell 3 gives the attack part and cell 5 the defence part, each under its heading, with a
    // line of one space between them.
    EXPECT_EQ(Lines(m_pConfirm->m_pText),
              (std::vector<std::u16string>{u"Attack bonuses", u"Attack: + 8", u"Critical rate: + 2.5%", u" ",
                                           u"Defence bonuses", u"Mana: + 5"}));
    EXPECT_EQ(m_pConfirm->m_pScrollBar->m_nRange, 3) << "six lines, three shown";
    // Escape sends nothing.
    Sent().Clear();
    m_pConfirm->OnCancel();
    EXPECT_TRUE(m_pConfirm->IsHidden());
    EXPECT_TRUE(PetRequests().empty());
    // Yes takes the result with operation 13. Again sends a new start with the seal still in its
    // slot, at once and without the charm question. Exit sends sub command 38 and the pet id, low
    // byte first: 0x0000000500000001 becomes 1, 0, 0, 0, 5, 0, 0, 0.
    const struct {
        void (KOrvanPetSoulPactConfirmDlg::*button)();
        std::vector<uint8_t> sent;
    } buttons[] = {{&KOrvanPetSoulPactConfirmDlg::OnYes, Contract(kEmber, 0, 0, 1, 13)},
                   {&KOrvanPetSoulPactConfirmDlg::OnAgain, Contract(kEmber, kSeal, 0, 1, 11)},
                   {&KOrvanPetSoulPactConfirmDlg::OnExit, {38, 1, 0, 0, 0, 5, 0, 0, 0}}};
    for (const auto& b : buttons) {
        // Every button hides the window, so it is shown again for each case; clearing the sent
        // messages keeps one button's request out of the next one's comparison.
        m_pConfirm->ShowWindow(eShow_ShowLock, 0);
        Sent().Clear();
        KOrvanPetSoulPactConfirmDlg* confirm = m_pConfirm;
        (confirm->*b.button)();
        EXPECT_EQ(PetRequests(), (std::vector<std::vector<uint8_t>>{b.sent}));
        EXPECT_TRUE(m_pConfirm->IsHidden());
    }
    // The world fills the stone (82/29): the window refreshes its icon.
    CMessageWriter w;
    w.WriteU64(kEmber);
    w.WriteU16(1);
    w.WriteU8(2);
    w.WriteU8(0);
    w.WriteU8(21);
    w.WriteU8(22);
    ASSERT_EQ(Dispatch(82, 29, w), 0);
    // Icon 1 shows the stone with id 2. It was open until this message gave it data, and the L in
    // its picture name shows the change without the window being opened again.
    EXPECT_EQ(m_pPact->m_vecPactIcon[1]->m_pSpellTile->AccessCutPic()->m_strPicName, KBasicString(u"PETTRANS.GREEN2L"));
    // The pet gone: yes and give-up send nothing.
    m_pMain->PetState().m_PetList.vecPet.clear();
    Sent().Clear();
    // Both handlers look up the pet when pressed, so they must cope with one that left after the
    // game ended.
    m_pConfirm->OnYes();
    m_pConfirm->OnExit();
    EXPECT_TRUE(PetRequests().empty());
}

TEST_F(SoulPactTest, TheChoiceWindowKeepsThePetInTheSoulPactWindow) {
    auto* choice =
        static_cast<KOrvanChosPetDlg*>(UI().Manager()->CreateKDialog(u"KOrvanChosPetDlg", 0, 0, 260, 260, 2, 0, 0));
    // As with the pact window, the children go in by order: five fixed ones, four line buttons,
    // then the scroll bar, all before InitWindow.
    for (const char16_t* kind : {u"KWindowBase", u"KButton", u"KButton", u"KWindowBase", u"KLabel"})
        choice->AddClientWindow(kind, 0, 0, 10, 10, 0, 1);
    for (int32_t i = 0; i < 4; ++i) choice->AddClientWindow(u"KTextButton", 0, 20 * i, 100, 20, 0, 1);
    choice->AddClientWindow(u"KScrollBar", 0, 0, 15, 80, 0, 1);
    choice->InitWindow();
    // The function type is set before the window is shown and decides which window OK leads to.
    choice->SetFunctionType(KOrvanChosPetDlg::EPFT_SoulPact);
    choice->ShowWindow(eShow_Show, 0);
    choice->OnCommand(KOrvanChosPetDlg::kLineCommand, 1);
    choice->OnCommand(KOrvanChosPetDlg::kLineCommand, 0);
    choice->OnOK();
    EXPECT_FALSE(m_pPact->IsHidden());
    // The test does not call SetPetID itself, so the id can only have come from the choice
    // window's OK.
    EXPECT_EQ(m_pPact->GetPetID(), kEmber);
}

}  // namespace soul_pact_test
