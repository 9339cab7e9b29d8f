// The pet page of the character window and the pet choice window: the
// list and its count, the labels placed by the text width, the attribute
// and element values, the star levels, the summon lock on an injected tick,
// the pet kept by its id while the list changes, the doll of the pet's NPC,
// the choice window's rules per function type and its requests, and short
// layouts or missing data doing nothing wrong.
#include <gtest/gtest.h>

#include "BackPictureTestSupport.h"

#include <memory>
#include <string>
#include <vector>

#include "RecordingSoundInterface.h"
#include "actors/KSkeletalMeshActor.h"
#include "actors/KSkeletalMeshSection.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "GameTestFixture.h"
#include "GameTextTablesTestSupport.h"
#include "EngineTestRenderer.h"
#include "KLogCapture.h"
#include "MessageWriter.h"
#include "RecordingRenderInterface.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "base/PopupCallbackData.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "files/KSystemConfig.h"
#include "character/KOrvanCharStateDlg.h"
#include "core/KColor.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "items/ItemAreaMain.h"
#include "items/RentManager.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "pawn/KOrvansController.h"
#include "pawn/KPlayerBase.h"
#include "pets/KOrvanChosPetDlg.h"
#include "pets/KOrvanPetBotDlg.h"
#include "pets/KOrvanPetHatchDlg.h"
#include "pets/KOrvanPetInfoDlg.h"
#include "pets/KOrvanPetReviveDlg.h"
#include "pets/KOrvanPetSkillDlg.h"
#include "pets/KOrvanPetSkillInfoDlg.h"
#include "pawn/KPet.h"
#include "pets/KPetInfoPage.h"
#include "base/PetAttrInfo.h"
#include "pets/PetManager.h"
#include "pets/PetMessages.h"
#include "pets/PlayerPetState.h"
#include "skills/KSkillInfo.h"
#include "skills/SkillManager.h"
#include "trade/KOrvanP2PTradeDlg.h"
#include "trade/TradeMessages.h"
#include "ui/KButtonBase.h"
#include "ui/KDragDrop.h"
#include "ui/KEdit.h"
#include "ui/KItemPicture.h"
#include "ui/KListCtrl.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KLayoutReader.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KTextButton.h"
#include "ui/KWindowManager.h"
#include "world/NPCManager.h"

namespace pet_page_test {

// Drives the pet windows from both ends: server messages are encoded to bytes and dispatched,
// window handlers are called as a click would, and the requests that leave are read back as bytes.
// The fixtures form a chain, page, choice window, skill window, skill information window, and each
// set-up runs its base first because it builds on the windows, tables and player made there.
// Windows are filled with child windows before their set-up call, since binding goes by child
// position. The list message replaces the player's pets, so a test that keeps a record pointer or
// adds fusion data must do so after the last such message. Switches, debug level and sent messages
// carry over between the steps of one test.
constexpr uint64_t kMainId = 0x64;
constexpr uint16_t kKind = 54;
// This index lies inside the NPC table but its entry is null, because the set-up pads the table up
// to and including 57 and fills only 54. Tests use it for the path where a pet's kind is in range
// and still has no model to show.
constexpr uint16_t kKindWithoutNpc = 57;
// The ids have a nonzero upper half, so a request or record that kept only 32 bits would show up
// in the byte comparisons. kFirst goes out as 01 00 00 00 05 00 00 00.
constexpr uint64_t kFirst = 0x0000000500000001ull, kSecond = 0x0000000500000002ull, kThird = 0x0000000500000003ull;

// Every text is 7 pixels a unit wide.
class WidthRenderer : public RecordingRenderInterface {
public:
    // A null text counts as width 0 rather than being read. The fixed width makes label positions
    // exact: "12345" is 5 times 7, so 35 pixels.
    float CalcTextWidth(const char16_t* text, int32_t, uint32_t) override {
        return text ? 7.0f * float(std::u16string_view(text).size()) : 0.0f;
    }
};

// Builds one pet as the server would describe it. State 0 is a pet that is out, 1 one that rests
// and 2 a dead one. Some current values lie above their maximum on purpose, HP 300 of 250, MP 20
// of 0 and familiarity 12345 of 10000, so tests see how texts and bars treat an excess. Change
// these defaults with care, as many expected numbers further down follow from them.
SPetBlock Block(uint64_t id, uint16_t kind, uint8_t state, std::u16string name) {
    SPetBlock b;
    b.qwPetID = id;
    b.wKindID = kind;
    b.byState = state;
    b.byLevel = 1;
    b.wHunger = 4000;
    b.wFamiliar = 12345;
    b.dwExp = 50;
    b.nCurHP = 300;
    b.nCurMP = 20;
    b.fQuality = 1.0f;
    b.byNameLen = uint8_t(name.size());
    // The copy stops at the end of the name or after 16 units, whichever comes first, while the
    // length byte is taken from the whole name. Tests that want a length that disagrees with the
    // stored text set the length byte afterwards.
    for (size_t i = 0; i < name.size() && i < 16; ++i) b.szName[i] = name[i];
    // The common value comes first and the two maximums overwrite it, so the order of these lines
    // matters. Every other attribute stays at 10, which is why attribute tips show 10.00 and the
    // debug line of the physical attack growth shows 10.000000.
    for (int32_t i = 0; i < 30; ++i) b.afAttr[i] = 10.0f;
    b.afAttr[8] = 250.0f;  // maximum HP
    b.afAttr[9] = 0.0f;    // maximum MP
    return b;
}

class PetPageTest : public GameTestFixture {
protected:
    // Prepares a player, an NPC table, a pet kind and the character window. The static pointers
    // are set before anything that works through them: the bridge before the actor is bound to it,
    // the main player before the window is created.
    void SetUp() override {
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        SetUIStrings({{21106, u"Put away"}, {21107, u"Summon"}, {21108, u"Revive"}, {21007, u"Learn pet skills"},
                           {21006, u"Choose a pet"}, {13746, u"Resting only"}});
        KOrvansController::s_pBridge = &Bridge();
        Switches().Set(FO_ENABLEPETSYS, 1);
        m_pMain = std::make_unique<KPlayerBase>();
        m_pMain->m_bDestroyed = 0;
        m_pMain->m_bMainPlayer = 1;
        m_pMain->m_nObjectID = int64_t(kMainId);
        // Replaces the global main player for the length of the test. The scope holds the earlier
        // value and puts it back when it is reset, so it must go before the player object is
        // freed.
        m_pMainScope = std::make_unique<ValueScope<KPlayerBase*>>(KPlayerBase::s_pMainPlayer, m_pMain.get());
        m_pListScope = std::make_unique<ValueScope<const IPetAttrList*>>(SPetAttrLists::s_pCurrent, nullptr);
        Bridge().BindKActor(uint32_t(kMainId), 0, m_pMain.get());
        // The loop below runs while the count is at most 57, so it ends with 58 entries and index
        // 57 is valid. The entries are null until the record for kind 54 is put in.
        CNPCManager* npcs = Singletons().Fresh<CNPCManager>();
        while (npcs->m_vecNPCData.Count() <= kKindWithoutNpc) npcs->m_vecNPCData.PushBack(nullptr);
        auto* record = new SNPCData;
        record->wNpcID = kKind;
        record->m_strName = KBasicString(u"Ember fox");
        record->m_strMeshName = KBasicString(u"NPCMESH.WOLF");
        npcs->m_vecNPCData[kKind] = record;
        m_pPets = Singletons().Fresh<CPetManager>();
        auto kind = std::make_unique<SPetKindData>();
        kind->wPetID = kKind;
        // Only level 1 is described. Its display values 2 and 3 become the doll's camera height 12
        // and camera distance value 80, which the doll test reads back; the pets built by Block
        // are level 1, so they find this entry.
        SPetLevelData level;
        level.byLevel = 1;
        level.afDisplay[2] = 12.0f;
        level.afDisplay[3] = 80.0f;
        kind->vecLevel.push_back(level);
        m_pPets->m_vecPetKind.push_back(std::move(kind));
        Singletons().Fresh<CStringInfoManager>();
        m_pWindow = static_cast<KOrvanCharStateDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanCharStateDlg", 0, 0, 440, 520, 2, 0, 0));
        ASSERT_NE(m_pWindow, nullptr);
    }
    // Undoes the set-up in an order that leaves no pointer to a dead object: the actor is unbound
    // while the bridge is still set, then the bridge and the global player are put back, and the
    // player is freed last. The destroyed flag cleared in the set-up is raised before the object
    // goes.
    void TearDown() override {
        Bridge().UnBind(uint32_t(kMainId), 0);
        KOrvansController::s_pBridge = nullptr;
        m_pMainScope.reset();
        m_pListScope.reset();
        m_pMain->m_bDestroyed = 1;
        m_pMain.reset();
    }
    // The page with the layout's first `children` children (all 89 by
    // default): labels, buttons, lines and the scroll bar where the page
    // binds them.
    KPetInfoPage* Page(int32_t children = KPetInfoPage::kChildren) {
        auto* page = static_cast<KPetInfoPage*>(m_pWindow->AddClientWindow(u"KPetInfoPage", 12, 40, 376, 436, 0, 0));
        for (int32_t i = 0; i < children; ++i) {
            const char16_t* kind = u"KLabel";
            // The kind must match what the page expects at that position: 1 to 4, 12 and 42 are
            // buttons, 7 to 10 the four pet lines, 11 the scroll bar, and the rest labels. A
            // change of the page's layout order has to be repeated here.
            if (i == 1 || i == 2 || i == 3 || i == 4 || i == 12 || i == 42) kind = u"KButton";
            if (i >= 7 && i <= 10) kind = u"KTextButton";
            if (i == 11) kind = u"KScrollBar";
            page->AddClientWindow(kind, 100 + i, 10, 60, 14, 0, 1);
        }
        page->InitWindow();
        // The character window reaches its pages through this table. Without the entry, code that
        // goes from the window to its pet page would not find the one built here.
        m_pWindow->m_apPage[KOrvanCharStateDlg::ePage_Pet] = page;
        return page;
    }
    // Sends the whole pet list as message 82/3: eight zero bytes, the pet count, the extra slots,
    // two zero bytes, then one block per pet. The list is replaced, not added to. The extra slots
    // come on top of the three a player has, so three pets with extra 2 make the count label read
    // "3 / 5".
    void Pets(const std::vector<SPetBlock>& blocks, uint8_t extra = 0) {
        CMessageWriter w;
        w.WriteZeros(8);
        w.WriteU8(uint8_t(blocks.size()));
        w.WriteU8(extra);
        w.WriteZeros(2);
        for (const SPetBlock& b : blocks)
            for (uint8_t byte : b.Bytes()) w.WriteU8(byte);
        // A result of 0 means the handler took the message. The assertion ends only this helper
        // and not the calling test, so a refused list also shows as failures further on.
        ASSERT_EQ(Dispatch(82, 3, w), 0);
    }
    // Gathers the sent pet requests (main type 82) in order, each as its sub command followed by
    // its payload. One comparison thus covers the command, every field, the padding and the number
    // of requests; messages of other main types are left out.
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
    // Writes an id as eight bytes, lowest first, by shifting 8 bits further for each byte. This is
    // the order the requests use, so 0x0000000500000002 gives 02 00 00 00 05 00 00 00.
    static std::vector<uint8_t> Id(uint64_t id) {
        std::vector<uint8_t> out;
        for (int i = 0; i < 8; ++i) out.push_back(uint8_t(id >> (8 * i)));
        return out;
    }
    // The first argument is taken by value, so the caller's vector is not changed. Calls can be
    // nested to build a request from command, id and trailing fields.
    static std::vector<uint8_t> Cat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    std::unique_ptr<KPlayerBase> m_pMain;
    // Declared after the player it points to, so that if the tear-down did not run, the members
    // would still be destroyed in reverse order and the scope would give up the pointer before the
    // player is freed.
    std::unique_ptr<ValueScope<KPlayerBase*>> m_pMainScope;
    std::unique_ptr<ValueScope<const IPetAttrList*>> m_pListScope;
    CPetManager* m_pPets = nullptr;
    KOrvanCharStateDlg* m_pWindow = nullptr;
};

TEST_F(PetPageTest, TheListShowsThreePetsTheCountAndTheSelectedLine) {
    KPetInfoPage* page = Page();
    Pets({Block(kFirst, kKind, 1, u"Ember"), Block(kSecond, kKind, 1, u"Blaze"), Block(kThird, kKind, 2, u"Ash")}, 2);
    // A line command carries the line's index, so 1 is the second pet. The choice is remembered by
    // id as well, which the later checks read from both the page and its window.
    page->OnCommand(KPetInfoPage::kLineCommand, 1);
    page->RefreshUI();
    EXPECT_EQ(page->m_pCountLabel->GetStaticText(0), KBasicString(u"3 / 5"));
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(page->m_apLine[i]->IsHidden());
        EXPECT_EQ(page->m_apLine[i]->m_nParam, i);
        // Exactly the chosen line is pressed. The refresh has to put the other lines back to
        // normal, otherwise a line chosen earlier would stay pressed next to the new one.
        EXPECT_EQ(page->m_apLine[i]->m_nButtonState, i == 1 ? eButtonState_Pressed : eButtonState_Normal);
    }
    // The page has four lines and the list three pets, so the last line has nothing to show and is
    // hidden rather than left with an old name.
    EXPECT_TRUE(page->m_apLine[3]->IsHidden());
    EXPECT_EQ(page->SelectedPetID(), kSecond);
    EXPECT_EQ(m_pWindow->m_qwChosenPetID, kSecond) << "the revive and the rename ask the window for it";
    // Without pets and slots: "0 / 3", nothing selected, no buttons.
    Pets({});
    // The chosen pet vanished with the list, so the refresh must drop the selection and disable
    // the summon button. The total falls back to 3 because the second message carries no extra
    // slots.
    page->RefreshUI();
    EXPECT_EQ(page->m_pCountLabel->GetStaticText(0), KBasicString(u"0 / 3"));
    EXPECT_EQ(page->SelectedPet(), nullptr);
    EXPECT_EQ(page->m_pSummonBtn->m_nButtonState, eButtonState_Disabled);
}

// The slash of a "value/maximum" label is meant to stand in a fixed column. The label is therefore
// moved left by the width of a number before the slash, and the fixed character width turns that
// into an exact coordinate.
TEST_F(PetPageTest, LabelsStartTheirSlashAtTheColumnByTheFirstNumbersWidth) {
    WidthRenderer renderer;
    KPetInfoPage* page = Page();
    Pets({Block(kFirst, kKind, 1, u"Ember")});
    page->OnCommand(KPetInfoPage::kLineCommand, 0);
    // HP 300 of a maximum 250 shows the maximum on both sides; the label
    // moves left by the width of "300" (21), familiarity by "12345" (35).
    EXPECT_EQ(page->m_pHPLabel->GetStaticText(0), KBasicString(u"250/250"));
    EXPECT_EQ(page->m_pHPLabel->m_nX, KPetInfoPage::kLeftColumnX - 21);
    EXPECT_EQ(page->m_pMPLabel->GetStaticText(0), KBasicString(u"0/0"));
    // The shift comes from the pet's real MP, "20" or 14 pixels, and not from the "0" that is
    // shown after the limit to the maximum. The HP check above behaves alike, though there "300"
    // and "250" are equally wide.
    EXPECT_EQ(page->m_pMPLabel->m_nX, KPetInfoPage::kLeftColumnX - 14);
    // Familiarity is not limited in the text, unlike HP and MP: 12345 stays as sent beside the
    // 10000. Its bar is limited, as the drawing test shows.
    EXPECT_EQ(page->m_pFamiliarLabel->GetStaticText(0), KBasicString(u"12345/10000"));
    EXPECT_EQ(page->m_pFamiliarLabel->m_nX, KPetInfoPage::kRightColumnX - 35);
    EXPECT_EQ(page->m_pStepLabel->GetStaticText(0), KBasicString(u"0/10"));
    EXPECT_EQ(page->m_pNameLabel->GetStaticText(0), KBasicString(u"Ember"));
    // A dead pet shows HP 0 in the text.
    Pets({Block(kFirst, kKind, 2, u"Ember")});
    // The block still says 300 HP, so the 0 comes from the dead state and not from the value. The
    // maximum is unaffected.
    page->RefreshUI();
    EXPECT_EQ(page->m_pHPLabel->GetStaticText(0), KBasicString(u"0/250"));
}

// Checks the static helpers directly, without a window. Every rule here is a pure function of its
// arguments, so the tables list the values on both sides of each limit.
TEST_F(PetPageTest, AttributeElementStarAndBarRules) {
    SPetAttrInfo pet;
    pet.byPotentialLev = 0;
    // All attributes share the value 10, so each expected text can be traced from the bonus alone.
    // Rates do not show this value at all, which the last two attribute cases make visible.
    for (float& v : pet.afAttrValue) v = 10.0f;
    const float caps[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    struct AttrCase {
        int32_t k, type, value;
        const char16_t* text;
        KColor colour;
    } const attrs[] = {
        {0, EAT_PHYATKVAL, 5, u"15.00", KColor{255, 0, 255, 0}},
        {1, EAT_PHYDEFVAL, -20, u"8.00", KColor{255, 255, 0, 0}},
        {2, EAT_PHYACC, 0, u"+0.00%", KColor{255, 255, 255, 255}},
        {7, EAT_MAGAVO, -15, u"-1.50%", KColor{255, 255, 0, 0}},
    };
    // The bonus unit depends on the attribute. Physical attack adds it whole, 10 + 5 = 15.00;
    // physical defence takes tenths, 10 - 20/10 = 8.00; the rates show only the bonus in tenths of
    // a percent, so -15 becomes -1.50%. The colour follows the sign: green above, red below and
    // white at zero.
    for (const AttrCase& c : attrs) {
        SCOPED_TRACE(c.k);
        // A new set for each case, because bonuses are added to a set and one left from the case
        // before could leak into the next text.
        SConstSet bonus;
        AddConstValue(bonus, c.type, c.value);
        const KPetInfoPage::SAttrText t = KPetInfoPage::AttributeText(c.k, pet, bonus, caps);
        EXPECT_EQ(std::u16string(t.strText.View()), std::u16string(c.text));
        EXPECT_EQ(t.colour, c.colour);
    }
    // Element totals in tenths: -15 shows -1 in red, 5 shows 0 in white.
    struct ElementCase {
        int32_t tenths;
        int32_t shown;
        KColor colour;
    } const elements[] = {{-15, -1, KColor{255, 255, 0, 0}}, {5, 0, KColor{255, 255, 255, 255}},
                          {25, 2, KColor{255, 0, 255, 0}}};
    // The division is a whole-number one and cuts toward zero. So 5 tenths become 0 and are white
    // although a small bonus exists, 25 become 2 and are green, and -15 become -1, not -2.
    for (const ElementCase& c : elements) EXPECT_EQ(KPetInfoPage::ElementColour(c.tenths / 10), c.colour) << c.tenths;
    // Star levels at the edges.
    struct StarCase {
        float growth;
        int32_t level;
    } const stars[] = {{0.63f, 0}, {0.64f, 5}, {0.72f, 10}, {0.80f, 10}, {0.81f, 15}, {1.36f, 45}, {1.3601f, 50}};
    // A level step begins just above its limit, apart from the first, which begins at 0.64 itself.
    // So 0.80 still gives 10 and 0.81 gives 15, and 1.36 gives 45 while 1.3601 gives 50. A change
    // from "above" to "at least" would be seen at these values.
    for (const StarCase& c : stars) EXPECT_EQ(KPetInfoPage::GetPetGrowStarLevel(c.growth), c.level) << c.growth;
    // The picture depends on both arguments: levels 10 and 5 take different pictures for the
    // second argument 0, and at level 10 a step of the second argument moves on to the next
    // picture.
    EXPECT_EQ(std::u16string(KPetInfoPage::StarPicture(10, 0)), u"NSTATE.CREA18");
    EXPECT_EQ(std::u16string(KPetInfoPage::StarPicture(5, 0)), u"NSTATE.CREA39");
    EXPECT_EQ(std::u16string(KPetInfoPage::StarPicture(10, 1)), u"NSTATE.CREA19");
    // HP bars: a maximum (with its bonus) of 0 or less draws empty.
    struct BarCase {
        int32_t value;
        float maximum;
        int32_t bonus, width;
    } const bars[] = {{100, 200.0f, 0, 90}, {250, 200.0f, 0, 180}, {50, 0.0f, 0, 0}, {50, 100.0f, -100, 0},
                      {50, 100.0f, -150, 0}, {0, 100.0f, 0, 0}};
    // A full bar is 180 wide here, so 100 of 200 gives 90 and 250 of 200 stops at 180. The bonus
    // is added to the maximum before the division; 100 with -100 is 0 and has to be caught, or the
    // share would be a division by zero.
    for (const BarCase& c : bars)
        EXPECT_EQ(KPetInfoPage::PoolBarWidth(c.value, c.maximum, c.bonus), c.width) << c.value << " " << c.bonus;
    // The talent tip's percent forms end with a percent sign.
    EXPECT_EQ(KPetInfoPage::FuseTalentLine(2, KBasicString(u"Attack"), 12), KBasicString(u"Attack: + 12"));
    // Type 44 is a percentage in whole units and keeps its 12. Together with the lines around it
    // this covers the three forms: plain number, whole percent and tenths of a percent.
    EXPECT_EQ(KPetInfoPage::FuseTalentLine(44, KBasicString(u"Speed"), 12), KBasicString(u"Speed: + 12%"));
    // Type 18 counts in tenths of a percent, so 15 is divided by ten and shown as 1.5%.
    EXPECT_EQ(KPetInfoPage::FuseTalentLine(18, KBasicString(u"Accuracy"), 15), KBasicString(u"Accuracy: + 1.5%"));
}

// Every named picture the page or window draws: where, in which colour.
class PictureRenderer : public WidthRenderer {
public:
    // One draw call reduced to what the tests compare. The name is copied into the record, so it
    // stays valid after the drawing code has released its own string.
    struct SDraw {
        std::u16string name;
        float x, y;
        KColor colour;
    };
    // Only named pictures are kept, in call order, as the order shows what lies over what. A draw
    // without a colour is recorded with the default colour instead of following the null pointer.
    void DrawTile(const KBasicString& name, float, float, float x, float y, float, float, float, float, int32_t,
                  const KColor* colour, int32_t, uint32_t, int32_t) override {
        m_vecDraws.push_back({std::u16string(name.View()), x, y, colour ? *colour : KColor{}});
    }
    // The draws of one picture, in order.
    std::vector<SDraw> Of(const std::u16string& name) const {
        std::vector<SDraw> out;
        for (const SDraw& d : m_vecDraws)
            if (d.name == name) out.push_back(d);
        return out;
    }
    // Gives -1 for a picture that was not drawn. As -1 is smaller than every index, a comparison
    // of two positions means something only after both pictures are known to have been drawn.
    int64_t FirstIndexOf(const std::u16string& name) const {
        for (size_t i = 0; i < m_vecDraws.size(); ++i)
            if (m_vecDraws[i].name == name) return int64_t(i);
        return -1;
    }
    std::vector<SDraw> m_vecDraws;
};

// Into the character window's cache the page draws its own picture first,
// then each bar in its own colour at the bar's place (the bar children are
// hidden, so no white bar lies over it), and the empty-slot picture for the
// slots the pet has room for but no skill in, never past the sixth cell, 10
// pixels into the cell.
TEST_F(PetPageTest, ThePageDrawsItsPictureItsColouredBarsAndItsEmptySkillSlots) {
    KPetInfoPage* page = Page();
    ASSERT_NE(page->m_pSpellTile, nullptr);
    // The children here are made by hand and have no picture names, so the test gives the page and
    // each bar a name of its own. Without names the draws could not be told apart in the record.
    ASSERT_NE(page->m_pSpellTile->CutPicSetName(0, KBasicString(u"PET.PAGE")), nullptr);
    // The order of this array, of the names below and of the bar numbers in the case table must
    // stay the same, since one index is used for all three.
    KWindowBase* const bars[] = {page->m_pHPBar, page->m_pMPBar, page->m_pExpBar, page->m_pFamiliarBar,
                                 page->m_pHungerBar};
    const char16_t* const barNames[] = {u"BAR.HP", u"BAR.MP", u"BAR.EXP", u"BAR.FAMILIAR", u"BAR.HUNGER"};
    for (int32_t b = 0; b < 5; ++b) {
        ASSERT_NE(bars[b], nullptr);
        ASSERT_NE(bars[b]->m_pSpellTile->CutPicSetName(0, KBasicString(barNames[b])), nullptr);
        EXPECT_TRUE(bars[b]->IsHidden()) << "drawn by the page";
    }
    SPetBlock b = Block(kFirst, kKind, 1, u"Ember");
    b.bySkillSlot = 8;
    b.bySkillCount = 4;
    for (int32_t i = 0; i < 4; ++i) b.adwSkillID[i] = uint32_t(500 + i);
    Pets({b});
    // The page is created hidden and a hidden window draws nothing, so the flag is cleared
    // directly before the page is drawn.
    page->m_bHidden = 0;
    page->SelectPet(0);
    // Created only now, after the set-up, so the record starts with the draws that are checked.
    // Nothing hands it to the page; its existence is what makes the page's drawing arrive here.
    PictureRenderer renderer;
    const KPoint origin{5, 7};
    // A child window is drawn at the origin it is given plus its own place. The page stands at
    // (12, 40), so with the origin (5, 7) its picture has to start at (17, 47).
    const KPoint at{origin.x + page->m_nX, origin.y + page->m_nY};
    page->RenderWindow(origin, 1);
    // The page's picture, at its place, before anything else of the page.
    ASSERT_FALSE(renderer.m_vecDraws.empty());
    EXPECT_EQ(renderer.m_vecDraws.front().name, u"PET.PAGE");
    EXPECT_EQ(renderer.m_vecDraws.front().x, float(at.x));
    EXPECT_EQ(renderer.m_vecDraws.front().y, float(at.y));
    // HP 300 of 250: full; MP 20 of 0: none; familiarity 12345: full;
    // hunger 4000: 40 of 100; experience 50 where the table asks none for
    // the level (the last level): full.
    struct BarCase {
        int32_t bar;
        int32_t width;
        KColor colour;
    } const cases[] = {{0, KPetInfoPage::kLongBar, KColor{255, 255, 55, 55}},
                       {1, 0, KColor{255, 26, 68, 255}},
                       {2, KPetInfoPage::kLongBar, KColor{255, 142, 49, 254}},
                       {3, KPetInfoPage::kShortBar, KColor{255, 255, 96, 170}},
                       {4, 40, KColor{255, 77, 163, 40}}};
    for (const BarCase& c : cases) {
        SCOPED_TRACE(c.bar);
        EXPECT_EQ(bars[c.bar]->m_nWidth, c.width);
        const auto draws = renderer.Of(barNames[c.bar]);
        // A bar of width 0 must not be drawn at all, and there is then no first draw whose place
        // could be checked. MP is this case, as its maximum is 0.
        if (c.width == 0) {
            EXPECT_TRUE(draws.empty());
            continue;
        }
        ASSERT_FALSE(draws.empty());
        // One bar may consist of several pieces, so the colour is checked on each draw, while the
        // place is checked on the first piece only.
        for (const auto& d : draws) EXPECT_EQ(d.colour, c.colour);
        EXPECT_EQ(draws.front().x, float(at.x + bars[c.bar]->m_nX));
        EXPECT_EQ(draws.front().y, float(at.y + bars[c.bar]->m_nY));
        EXPECT_LT(renderer.FirstIndexOf(u"PET.PAGE"), renderer.FirstIndexOf(barNames[c.bar]));
    }
    EXPECT_EQ(KPetInfoPage::BarColour(KPetInfoPage::eBar_Exp), (KColor{255, 142, 49, 254}));
    // Eight slots, four skills: cells 4 and 5 (six cells at most).
    const auto slots = renderer.Of(KPetInfoPage::kEmptySkillSlotPicture);
    // Six cells is the limit, so of the eight slots only cells 0 to 5 exist. The four skills fill
    // 0 to 3, which leaves two cells for the empty picture.
    ASSERT_EQ(slots.size(), 2u);
    for (size_t i = 0; i < slots.size(); ++i) {
        const KWindowBase* cell = page->m_apSkillCell[4 + i];
        EXPECT_EQ(slots[i].x, float(at.x + cell->m_nX + 10));
        EXPECT_EQ(slots[i].y, float(at.y + cell->m_nY + 10));
    }
    // Live (pass 0) the cached picture stands: nothing of this again.
    renderer.m_vecDraws.clear();
    page->RenderWindow(origin, 0);
    EXPECT_TRUE(renderer.Of(u"PET.PAGE").empty());
}

// The non-empty texts of a tip with their colours.
std::vector<std::pair<std::u16string, KColor>> TipTexts(const KFormattedTextData& tip) {
    // Reduces a tip to its visible words, so the expected lists need not name line breaks,
    // pictures or empty pieces. The blanks inside a text are kept and do count in the comparison.
    std::vector<std::pair<std::u16string, KColor>> out;
    for (const SFormattedTextItem* item : tip.m_vecItems)
        if (item && item->m_nType == SFormattedTextItem::eText && !item->m_strText.IsEmpty())
            out.emplace_back(std::u16string(item->m_strText.View()), item->m_Color);
    return out;
}

// The first number of a colour is its opacity, followed by red, green and blue, so green is 255,
// 0, 255, 0. The tips mark values, positive bonuses and debug lines by these three colours.
constexpr KColor kTipYellow{255, 220, 220, 0}, kTipGreen{255, 0, 255, 0}, kTipDebug{255, 130, 130, 140};

// An attribute tip after its captions: the value in yellow and the bonus by
// its sign (rates show 0 and the bonus in percent), the value alone only
// with the feed switch, which also adds the feed level over its cap; with
// debug texts the row's growth factor and the tip index.
TEST_F(PetPageTest, AttributeTipsShowTheValueTheBonusTheFeedLevelAndTheDebugLines) {
    KPetInfoPage* page = Page();
    using Texts = std::vector<std::pair<std::u16string, KColor>>;
    // Each case gives the pet's step, grade and feed level and the two switches. Step 5 adds a
    // tenth, so 10.00 gets +1.00 and a rate +10.00%. The feed cap grows with the grade, 100 at
    // grade 0 and 300 at grade 2; past grade 4 no cap is shown. The blanks before the feed level
    // come from padding it to four places, as in "  40" and "   0".
    struct Case {
        const char* why;
        int32_t k;
        uint8_t step, grade;
        uint16_t feed;
        bool feedSwitch, debug;
        Texts texts;
    } const cases[] = {
        {"no bonus", 0, 0, 0, 0, false, false, {}},
        {"a step bonus", 0, 5, 0, 0, false, false, {{u" 10.00", kTipYellow}, {u"+1.00", kTipGreen}}},
        {"a rate's step bonus", 2, 5, 0, 0, false, false, {{u" 0.00%", kTipYellow}, {u"+10.00%", kTipGreen}}},
        {"no bonus, feed shown", 0, 0, 0, 0, true, false, {{u" 10.00", kTipYellow}, {u"   0/100", kTipYellow}}},
        {"a rate fed at grade 2", 2, 0, 2, 40, true, false,
         {{u" 0.00%", kTipYellow}, {u"+1.00%", kTipGreen}, {u"  40/300", kTipYellow}}},
        {"a rate past grade 4", 6, 0, 5, 0, true, false, {{u" +0.00%", kTipYellow}, {u"   0", kTipYellow}}},
        {"debug texts", 3, 0, 0, 0, false, true,
         {{u"(Debug)fPhyAvoGrow = 1.250000", kTipDebug}, {u"(DEBUG)TIP Index=3", kTipDebug}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Both switches are set in every case, also to off, because they keep their value from one
        // case to the next.
        Switches().Set(FO_ENABLESHOWPETFEEDLEV, c.feedSwitch ? 1 : 0);
        DebugLevel().Show(c.debug);
        SPetBlock b = Block(kFirst, kKind, 1, u"Ember");
        b.byStep = c.step;
        b.byGrade = c.grade;
        // The same feed level goes to each entry, so a case need not know which entry belongs to
        // its attribute. At grade 2 a level of 40 gives the rate its +1.00%.
        for (uint16_t& f : b.awFeedLev) f = c.feed;
        b.afAttr[22] = 1.25f;  // the physical avoidance growth (growth order 2)
        Pets({b});
        // The tip is built from the selected pet, so the line is chosen again after the list was
        // replaced. The check below it separates a failed selection from a wrong tip.
        page->OnCommand(KPetInfoPage::kLineCommand, 0);
        ASSERT_NE(page->SelectedPet(), nullptr);
        KFormattedTextData* data = nullptr;
        // The tip index is the attribute's number. A result of 0 says that the tip data was set.
        ASSERT_EQ(page->QueryTipData(nullptr, &data, nullptr, nullptr, c.k), 0);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(TipTexts(*data), c.texts);
    }
}

TEST_F(PetPageTest, SummonLocksForFiveSecondsOfTicksAndActsOnTheKeptPet) {
    KPetInfoPage* page = Page();
    Pets({Block(kFirst, kKind, 1, u"Ember"), Block(kSecond, kKind, 1, u"Blaze")});
    // The second pet is chosen, so its position and its id point to different pets once the first
    // one leaves the list. That is what the later steps rely on.
    page->OnCommand(KPetInfoPage::kLineCommand, 1);
    Sent().Clear();
    page->OnBtnSummonPet();
    page->OnBtnSummonPet();  // within the lock: nothing
    // A state request is sub command 0, the pet's id and four bytes that begin with the operation:
    // 1 summons and 2 puts away. The second click adds no request, so exactly one is expected.
    const std::vector<uint8_t> summon = Cat(Cat({0}, Id(kSecond)), {1, 0, 0, 0});
    EXPECT_EQ(PetRequests(), (std::vector<std::vector<uint8_t>>{summon}));
    EXPECT_EQ(page->m_pSummonBtn->m_nButtonState, eButtonState_Disabled);
    // The lock counts the time handed to the tick and not a system clock, so no waiting is needed.
    // A half second has an exact binary form, so nine ticks make exactly 4.5 and the tenth makes
    // exactly 5.0 without rounding trouble at the limit.
    for (int32_t i = 0; i < 9; ++i) page->TickForbidSommonBtn(0.5);
    EXPECT_EQ(page->m_bForbidSummon, 1) << "4.5 s";
    page->TickForbidSommonBtn(0.5);
    EXPECT_EQ(page->m_bForbidSummon, 0) << "5.0 s";
    EXPECT_EQ(page->m_pSummonBtn->m_nButtonState, eButtonState_Normal);
    // The first pet released: the list moves up and the selection follows
    // the kept pet (index 0 now); the put-away after the server's state 0
    // goes for it.
    Pets({Block(kSecond, kKind, 0, u"Blaze")});
    // The lock has run out by the ticks above, so this click is free to act. The state in the new
    // list, 0, turns the same button from summoning to putting away.
    Sent().Clear();
    page->OnBtnSummonPet();
    EXPECT_EQ(page->m_nSelectedIndex, 0);
    EXPECT_EQ(PetRequests(), (std::vector<std::vector<uint8_t>>{Cat(Cat({0}, Id(kSecond)), {2, 0, 0, 0})}));
    // The kept pet gone: nothing is sent, a line says why.
    Pets({Block(kFirst, kKind, 1, u"Ember")});
    // The click before locked the button again. Clearing the flag makes sure that it is the lost
    // pet, and not the lock, that keeps the request back.
    page->m_bForbidSummon = 0;
    Sent().Clear();
    KLogCapture log;
    page->OnBtnSummonPet();
    EXPECT_TRUE(PetRequests().empty());
    EXPECT_TRUE(log.Contains(u"the selected pet is gone")) << log.Dump();
    // With one pet on duty and one summon at most, a second summon waits.
    Pets({Block(kFirst, kKind, 1, u"Ember"), Block(kSecond, kKind, 0, u"Blaze")});
    // Makes the second pet the one on duty, with a limit of one pet out. The first pet rests and
    // could be summoned otherwise, so the empty result shows the limit at work.
    m_pMain->PetState().m_qwSummonPetID = kSecond;
    Switches().Set(FO_MAXPETSUMMONNUM, 1);
    page->OnCommand(KPetInfoPage::kLineCommand, 0);
    page->m_bForbidSummon = 0;
    Sent().Clear();
    page->OnBtnSummonPet();
    EXPECT_TRUE(PetRequests().empty());
    // The pet on duty put away (resting, still named on duty): the summon goes.
    Pets({Block(kFirst, kKind, 1, u"Ember"), Block(kSecond, kKind, 1, u"Blaze")});
    // Only the list changed since the refused click; the id of the pet on duty is still set. The
    // request now goes, so the limit looks at whether that pet is really out and not merely at the
    // stored id.
    page->m_bForbidSummon = 0;
    page->OnBtnSummonPet();
    EXPECT_EQ(PetRequests(), (std::vector<std::vector<uint8_t>>{Cat(Cat({0}, Id(kFirst)), {1, 0, 0, 0})}));
}

// Putting away the pet that the pet-bot window holds redraws that window's
// shortcut pictures: with the food tips on, an empty shortcut slot shows
// its hint.
TEST_F(PetPageTest, PuttingAwayThePetBotsPetRedrawsItsShortcuts) {
    Switches().Set(FO_ENABLEPETHPMPFOODTIP, 1);
    KPetInfoPage* page = Page();
    auto* bot = static_cast<KOrvanPetBotDlg*>(UI().Manager()->CreateKDialog(u"KOrvanPetBotDlg", 0, 0, 300, 80, 2, 0, 1));
    ASSERT_NE(bot, nullptr);
    KWindowBase* hint = bot->AddClientWindow(u"KWindowBase", 0, 0, 10, 10, 0, 1);
    ASSERT_NE(hint, nullptr);
    hint->ShowWindow(eShow_Hide, 0);
    // Puts the hint and an empty icon into the first shortcut by hand, because the window was made
    // without a layout. The hint starts hidden so that its later showing can only come from the
    // redraw.
    bot->m_apHint[0] = hint;
    bot->m_apIcon[0] = nullptr;  // an empty shortcut slot
    // The redraw is tied to the pet the shortcut window holds. It has to be the same id as the pet
    // that is put away below.
    bot->m_qwShownPetID = kSecond;
    Pets({Block(kFirst, kKind, 1, u"Ember"), Block(kSecond, kKind, 0, u"Blaze")});
    m_pMain->PetState().m_qwSummonPetID = kSecond;
    page->m_bHidden = 0;
    page->OnCommand(KPetInfoPage::kLineCommand, 1);
    Sent().Clear();
    page->OnBtnSummonPet();
    EXPECT_EQ(PetRequests(), (std::vector<std::vector<uint8_t>>{Cat(Cat({0}, Id(kSecond)), {2, 0, 0, 0})}));
    EXPECT_FALSE(hint->IsHidden());
}

// Both requests name the pet by the id kept at selection. The list request is sub command 10 with
// the id, the function code 5 padded to four bytes, and a skill id of 0, as no single skill is
// meant.
TEST_F(PetPageTest, TheSkillListAndTheRenameGoForTheKeptPet) {
    KPetInfoPage* page = Page();
    Pets({Block(kFirst, kKind, 1, u"Ember")});
    page->OnCommand(KPetInfoPage::kLineCommand, 0);
    Sent().Clear();
    page->OnBtnSkillList();
    EXPECT_EQ(PetRequests(), (std::vector<std::vector<uint8_t>>{Cat(Cat({10}, Id(kFirst)), {5, 0, 0, 0, 0, 0, 0, 0})}));
    Sent().Clear();
    auto answer = std::make_unique<SPopupCallbackData>();
    answer->nResult = 1;
    answer->SetText(KBasicString(u"Rex"));
    // The input box reports through a plain callback that gets the page, the answer and the
    // answer's size, so the test can call it without opening a box.
    KPetInfoPage::InputPetName(page, answer.get(), int32_t(sizeof(SPopupCallbackData)));
    // The rename is sub command 7, the id, the length in units, a padding byte and then two bytes
    // per unit. "Rex" therefore has length 3 and six bytes of text, with no closing zero.
    const std::vector<uint8_t> rename = Cat(Cat({7}, Id(kFirst)), {3, 0, 'R', 0, 'e', 0, 'x', 0});
    EXPECT_EQ(PetRequests(), (std::vector<std::vector<uint8_t>>{rename}));
    // A name of 17 units, a cancelled box, a short answer: nothing sent.
    Sent().Clear();
    // Nine letters, an underscore and seven letters make 17 units, one more than the 16 a pet's
    // name can hold. The name is refused as a whole and not cut to fit.
    answer->SetText(KBasicString(u"Seventeen_letters"));
    KPetInfoPage::InputPetName(page, answer.get(), int32_t(sizeof(SPopupCallbackData)));
    answer->nResult = 0;
    KPetInfoPage::InputPetName(page, answer.get(), int32_t(sizeof(SPopupCallbackData)));
    // The size given is below that of the answer structure, so the callback must stop before it
    // reads any field from it.
    KPetInfoPage::InputPetName(page, answer.get(), 4);
    EXPECT_TRUE(PetRequests().empty());
}

// Follows the doll from the chosen pet through its kind to the NPC record with the model, and then
// through a kind that has none.
TEST_F(PetPageTest, TheDollLoadsThePetsNpcAndTurnsByTicks) {
    KPetInfoPage* page = Page();
    Pets({Block(kFirst, kKind, 1, u"Ember"), Block(kSecond, kKindWithoutNpc, 1, u"Ghost")});
    page->OnCommand(KPetInfoPage::kLineCommand, 0);
    EXPECT_TRUE(page->DollLoaded());
    EXPECT_FLOAT_EQ(page->m_Doll.m_fCameraHeight, 12.0f) << "the kind's third display value";
    EXPECT_FLOAT_EQ(page->m_Doll.m_fCameraX, 80.0f) << "the fourth";
    // Turning: 1024 units a tick, whatever the tick's length.
    page->m_Doll.m_byRotateMode = 1;
    // The three lengths differ by up to a hundred times, yet each tick turns by the same 1024,
    // giving 3072. The turning speed thus depends on the number of ticks and not on the time
    // between them.
    for (double dt : {0.01, 1.0, 0.2}) page->m_Doll.Tick(dt, nullptr, nullptr, KPoint{0, 0});
    EXPECT_EQ(page->m_Doll.m_nYaw, 3 * 1024);
    page->OnBtnStopTurn();
    EXPECT_EQ(page->m_Doll.m_byRotateMode, 0);
    // A kind without NPC data leaves the doll unloaded, with a line.
    KLogCapture log;
    page->OnCommand(KPetInfoPage::kLineCommand, 1);
    EXPECT_FALSE(page->DollLoaded());
    EXPECT_TRUE(log.Contains(u"no NPC data")) << log.Dump();
    // The camera by hand holds for the next load.
    page->SetDollCamera(3.0f, 40.0f);
    page->OnCommand(KPetInfoPage::kLineCommand, 0);
    EXPECT_TRUE(page->DollLoaded());
    EXPECT_FLOAT_EQ(page->m_Doll.m_fCameraHeight, 3.0f);
    EXPECT_FLOAT_EQ(page->m_Doll.m_fCameraX, 40.0f);
}

TEST_F(PetPageTest, AShortLayoutBindsWhatIsThereAndStillWorks) {
    // The counts stop at different places of the page: no child at all, after the first buttons,
    // after the scroll bar and in the middle of the labels. Each handler has to cope with the
    // controls that are not bound.
    for (int32_t children : {0, 5, 12, 40}) {
        SCOPED_TRACE(children);
        // Created before the page, because the line about the short layout is written during the
        // page's set-up.
        KLogCapture log;
        KPetInfoPage* page = Page(children);
        EXPECT_TRUE(log.Contains(u"the layout gives")) << log.Dump();
        Pets({Block(kFirst, kKind, 1, u"Ember")});
        page->OnCommand(KPetInfoPage::kLineCommand, 0);
        page->RefreshUI();
        page->m_bForbidSummon = 0;
        page->OnBtnSummonPet();
        page->OnMouseWheel(-1);
        page->RenderWindow(KPoint{0, 0}, 1);
        // The selection lives in the page and not in a control, so it works even with no children
        // at all.
        EXPECT_EQ(page->SelectedPetID(), kFirst);
    }
}

// No refresh is called here. The label changes only because the list message's handler updates the
// page, and the second message also shows that the extra slot is taken over: 2 of 3 + 1.
TEST_F(PetPageTest, ThePetMessagesRefreshThePage) {
    KPetInfoPage* page = Page();
    Pets({Block(kFirst, kKind, 1, u"Ember")});
    EXPECT_EQ(page->m_pCountLabel->GetStaticText(0), KBasicString(u"1 / 3"));
    Pets({Block(kFirst, kKind, 1, u"Ember"), Block(kSecond, kKind, 1, u"Blaze")}, 1);
    EXPECT_EQ(page->m_pCountLabel->GetStaticText(0), KBasicString(u"2 / 4"));
}

// ---------------------------------------------------------------- the revival window

TEST_F(PetPageTest, TheRevivalIsFreeUpToTheLevelElseNeedsAThousandGold) {
    auto* revive =
        static_cast<KOrvanPetReviveDlg*>(UI().Manager()->CreateKDialog(u"KOrvanPetReviveDlg", 0, 0, 260, 300, 2, 0, 0));
    ASSERT_NE(revive, nullptr);
    // Thirteen children in the order the window binds them: 1 and 2 are buttons, 5 to 8 the pet
    // lines, 9 the scroll bar and 12 the information box. The set-up call comes after them.
    for (const char16_t* kind : {u"KWindowBase", u"KButton", u"KButton", u"KWindowBase", u"KLabel", u"KTextButton",
                                 u"KTextButton", u"KTextButton", u"KTextButton", u"KScrollBar", u"KWindowBase",
                                 u"KWindowBase", u"KRichEditor"})
        revive->AddClientWindow(kind, 0, 0, 100, 20, 0, 1);
    revive->InitWindow();
    Pets({Block(kFirst, kKind, 1, u"Ember"), Block(kSecond, kKind, 2, u"Blaze")});
    // The pairs lie on the two sides of each limit: 999 and 1000 gold, and levels 30 and 41
    // against a free level of 40. The job level has a case of its own because it alone is enough
    // to end the free revival.
    struct Case {
        const char* name;
        int32_t freeLevel, level, jobLevel;
        int64_t gold;
        int32_t pet;
        bool enabled;
    } const cases[] = {
        {"free at level 30 of 40", 40, 30, 30, 0, 1, true},
        {"never free, 999 gold", 0, 30, 30, 999, 1, false},
        {"never free, 1000 gold", 0, 30, 30, 1000, 1, true},
        {"level 41 of 40 pays: 999", 40, 41, 30, 999, 1, false},
        {"level 41 of 40 pays: 1000", 40, 41, 30, 1000, 1, true},
        {"job level 41 of 40 pays", 40, 30, 41, 999, 1, false},
        {"a resting pet", 40, 30, 30, 5000, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Switches().Set(FO_PETFREEREVIVELEV, c.freeLevel);
        // Byte 6 of the base record is the player's level as this window reads it. The job level
        // goes through its own setter.
        m_pMain->m_abyBaseRecord[6] = uint8_t(c.level);
        m_pMain->SetPlayerJobLev(c.jobLevel);
        m_pMain->m_nGold = c.gold;
        // Hiding and showing again drops the choice of the case before, so each case starts with
        // nothing chosen and a disabled button.
        revive->ShowWindow(eShow_Hide, 0);
        revive->ShowWindow(eShow_Show, 0);
        EXPECT_EQ(revive->m_pReviveBtn->m_nButtonState, eButtonState_Disabled) << "nothing chosen";
        revive->OnCommand(KOrvanPetReviveDlg::kLineCommand, c.pet);
        EXPECT_EQ(revive->m_pReviveBtn->m_nButtonState, c.enabled ? eButtonState_Normal : eButtonState_Disabled);
        Sent().Clear();
        // The command is sent in the cases with a disabled button as well, so the handler itself
        // has to refuse. A valid revival is a state request with operation 4 and a second byte 3.
        revive->OnCommand(eCmd_LClick, KOrvanPetReviveDlg::kReviveParam);
        if (c.enabled)
            EXPECT_EQ(PetRequests(), (std::vector<std::vector<uint8_t>>{Cat(Cat({0}, Id(kSecond)), {4, 3, 0, 0})}));
        else
            EXPECT_TRUE(PetRequests().empty());
        // After the command the button is off even for a revival that went out. A second click
        // before the server's answer therefore sends nothing more.
        EXPECT_EQ(revive->m_pReviveBtn->m_nButtonState, eButtonState_Disabled) << "until the next refresh";
    }
    // The gold text keeps every digit of the amount and its colour follows it.
    struct GoldCase {
        // The amount is kept in 64 bits: five thousand million is above what 32 bits hold and must
        // keep all its digits. A negative amount and one below 1000 are white, 1000 is yellow and
        // the two large ones are orange.
        int64_t gold;
        const char16_t* text;
        KColor colour;
    } const golds[] = {{999, u"999", KColor{255, 255, 255, 255}},
                       {1000, u"1000", KColor{255, 255, 255, 0}},
                       {123456789, u"123456789", KColor{255, 255, 102, 0}},
                       {-5, u"-5", KColor{255, 255, 255, 255}},
                       {5000000000ll, u"5000000000", KColor{255, 255, 102, 0}}};
    for (const GoldCase& c : golds) {
        const KBasicString text = KOrvanPetReviveDlg::GoldText(c.gold);
        EXPECT_EQ(std::u16string(text.View()), std::u16string(c.text));
        EXPECT_EQ(GetMoneyAmountDifferColor(text), c.colour) << c.gold;
    }
}

// The revival window is a top-level window, drawn in pass 0 as the window
// manager draws it: its title at (65, 23), its gold ending at x = 273 at
// y = 246 and its information text (the box filled anew) go into its cache,
// in the window's own coordinates (the window stands at (30, 40)).
TEST_F(PetPageTest, TheRevivalWindowDrawsItsTitleGoldAndInformationAsATopLevelWindow) {
    // The window takes its texts from the string tables, so the test writes a small set of them to
    // a scratch directory and loads that. Language and region are fixed first, because they belong
    // to the choice of the tables that are read.
    ScratchGameTree tree("petrevive");
    ValueScope<int32_t> language(KSystemConfig::Instance()->m_nNowLanguage, 0);
    Region().Set(0);
    GameTextTables tables;
    const std::pair<int, std::string> rows[] = {{21006, "Choose a pet"},
                                                {21015, "Revive pet"},
                                                {21016, "Revival costs 1000 gold"},
                                                {21018, "Revival is free"}};
    tables.Set(GameTextTables::kBRX, "1\t21015\tnote\n");
    std::string base = "#id\tnote\ttype\tcentre\n", texts = "#id\ttext\n";
    // The base table and the text table are joined by the id, so each id is written to both. The
    // rows differ only in their last part: type and centre in one and the text itself in the
    // other.
    for (const auto& [id, text] : rows) {
        base += std::to_string(id) + "\tx\t0\t0\n";
        texts += std::to_string(id) + "\t" + text + "\n";
    }
    tables.Set(GameTextTables::kBase, base);
    tables.Set(GameTextTables::kHome, texts);
    tables.Write(tree);
    KLogCapture stringsLog;
    // A new manager is loaded after the files are written. The log is captured for this call only,
    // so a failed load prints its reason.
    ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0) << stringsLog.Dump();
    auto* revive = static_cast<KOrvanPetReviveDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanPetReviveDlg", 30, 40, 290, 300, 2, 0, 0));
    ASSERT_NE(revive, nullptr);
    for (const char16_t* kind : {u"KWindowBase", u"KButton", u"KButton", u"KWindowBase", u"KLabel", u"KTextButton",
                                 u"KTextButton", u"KTextButton", u"KTextButton", u"KScrollBar", u"KWindowBase",
                                 u"KWindowBase", u"KRichEditor"})
        revive->AddClientWindow(kind, 0, 0, 200, 40, 0, 1);
    revive->InitWindow();
    // Position 12 is the last child, the rich editor. The cast fails visibly if the child list
    // above is changed and another kind lands here.
    auto* box = dynamic_cast<KRichEditorBase*>(revive->m_vecChild[12]);
    ASSERT_NE(box, nullptr);
    Pets({Block(kFirst, kKind, 2, u"Ember")});
    m_pMain->m_abyBaseRecord[6] = 30;
    m_pMain->SetPlayerJobLev(30);
    m_pMain->m_nGold = 1234;
    // A pet index of -1 means that no line is clicked. The price text wins whenever payment is
    // due, and only a free revival asks for a pet first, so the text depends on the level rule and
    // then on the choice.
    struct Case {
        const char* name;
        int32_t freeLevel, pet;
        const char16_t* info;
    } const cases[] = {
        {"never free", 0, -1, u"Revival costs 1000 gold"},
        {"free, no pet chosen", 40, -1, u"Choose a pet"},
        {"free, a pet chosen", 40, 0, u"Revival is free"},
        {"level 30 above 20 pays", 20, 0, u"Revival costs 1000 gold"},
    };
    EngineTestRenderer renderer;
    renderer.m_fCharWidth = 7.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Switches().Set(FO_PETFREEREVIVELEV, c.freeLevel);
        revive->ShowWindow(eShow_Hide, 0);
        revive->ShowWindow(eShow_Show, 0);
        if (c.pet >= 0) revive->OnCommand(KOrvanPetReviveDlg::kLineCommand, c.pet);
        renderer.ClearCalls();
        revive->RenderWindow(KPoint{0, 0}, 0);
        std::vector<std::pair<std::u16string, std::pair<double, double>>> drawn;
        for (const auto& call : renderer.Calls("DrawText")) drawn.push_back({call.text, {call.args[0], call.args[1]}});
        // Looks up where a text was drawn first. A text that was not drawn gives (-1, -1), which
        // no expected place uses, so one comparison checks both that it was drawn and where.
        const auto at = [&drawn](const std::u16string& text) {
            for (const auto& d : drawn)
                if (d.first == text) return d.second;
            return std::pair<double, double>{-1, -1};
        };
        EXPECT_EQ(at(u"Revive pet"), (std::pair<double, double>{65, 23}));
        // The gold is aligned to the right: four digits of 7 pixels are 28, so the text has to
        // begin at 273 - 28 = 245.
        EXPECT_EQ(at(u"1234"), (std::pair<double, double>{KOrvanPetReviveDlg::kGoldRightX - 4 * 7, 246}));
        KBasicString content;
        box->GetTextContent(content);
        // The whole content is compared, with its paragraph end. If the window added to the box
        // instead of replacing its text, the paragraph of an earlier case would still be in front.
        EXPECT_EQ(std::u16string(content.View()), std::u16string(c.info) + u"\r\n") << "the box holds one paragraph";
        EXPECT_NE(at(c.info), (std::pair<double, double>{-1, -1})) << "the box draws it";
    }
}

// ---------------------------------------------------------------- the information window

TEST_F(PetPageTest, TwoReasonSevenBlocksOpenThenCloseTheInformationWindowOnItsOwnRecord) {
    WidthRenderer renderer;
    auto* info =
        static_cast<KOrvanPetInfoDlg*>(UI().Manager()->CreateKDialog(u"KOrvanPetInfoDlg", 0, 0, 400, 470, 2, 0, 0));
    ASSERT_NE(info, nullptr);
    // The children get only the kinds the window needs: buttons at 0, 3 and 4, skill pictures at
    // 35 to 40 and labels elsewhere. They share one place, since this test reads text and not
    // layout.
    for (int32_t i = 0; i < KOrvanPetInfoDlg::kChildren; ++i) {
        const char16_t* kind = u"KLabel";
        if (i == 0 || i == 3 || i == 4) kind = u"KButton";
        if (i >= 35 && i <= 40) kind = u"KAcceleratePicture";
        info->AddClientWindow(kind, 10, 10, 60, 14, 0, 1);
    }
    info->InitWindow();
    info->ShowWindow(eShow_Hide, 0);
    Pets({Block(kFirst, kKind, 1, u"Ember")});
    // Sends a single pet as message 82/2 with operation 1 and reason 7, the combination that shows
    // a pet in the information window. The block is taken by value, so the caller's copy stays as
    // it is for the next call.
    auto reasonSeven = [this](SPetBlock b) {
        b.byOperation = 1;
        b.byReason = 7;
        CMessageWriter w;
        for (uint8_t byte : b.Bytes()) w.WriteU8(byte);
        return Dispatch(82, 2, w);
    };
    SPetBlock stranger = Block(0x77, kKind, 0, u"Stranger");
    stranger.nCurHP = 999;
    // The count claims more skills than the block has room for. The window must stop at ten
    // instead of reading past the end of the list, and the size check below shows that it keeps
    // the ten that are there.
    stranger.bySkillCount = 12;  // past the ten a record holds
    for (int32_t i = 0; i < 10; ++i) stranger.adwSkillID[i] = uint32_t(500 + i);
    EXPECT_EQ(reasonSeven(stranger), 0);
    EXPECT_TRUE(info->IsVisible());
    ASSERT_NE(info->Pet(), nullptr);
    EXPECT_EQ(info->Pet()->qwPetID, 0x77u);
    // The block was sent with state 0, as a pet that is out. The window's own record is set to
    // resting whatever the sender's pet is doing.
    EXPECT_EQ(info->Pet()->nState, 1) << "the window's record rests";
    EXPECT_EQ(info->Pet()->vecSkill.size(), 10u);
    EXPECT_TRUE(info->DollLoaded());
    // No bonuses: the maximum is the attribute alone, "/" at 152.
    EXPECT_EQ(info->m_pHPLabel->GetStaticText(0), KBasicString(u"250/250"));
    // Here the shift is four characters, 28 pixels, where the page's label moves by the three
    // digits of the number alone. The two windows must not be given one common rule without
    // changing one of these results.
    EXPECT_EQ(info->m_pHPLabel->m_nX, KOrvanPetInfoDlg::kLeftColumnX - 7 * 4);
    EXPECT_EQ(info->m_apElementLabel[0]->GetStaticText(0), KBasicString(u"0/0"));
    EXPECT_EQ(m_pMain->PetState().m_PetList.Count(), 1) << "the player's list is left alone";
    // The same pet a second time closes the window, so the message works as a switch. A different
    // pet afterwards opens it again with the new record.
    EXPECT_EQ(reasonSeven(stranger), 0);
    EXPECT_FALSE(info->IsVisible());
    // A name of 17 units is refused; a kind without NPC data leaves no doll.
    SPetBlock odd = Block(0x78, kKindWithoutNpc, 0, u"Odd");
    // A length beyond 16 makes only the name invalid. The window still opens with the pet's other
    // data and leaves a line, so one bad field does not lose the whole message.
    odd.byNameLen = 17;
    KLogCapture log;
    EXPECT_EQ(reasonSeven(odd), 0);
    EXPECT_TRUE(info->IsVisible());
    EXPECT_TRUE(log.Contains(u"name length 17 refused")) << log.Dump();
    EXPECT_FALSE(info->DollLoaded());
    EXPECT_EQ(info->Pet()->qwPetID, 0x78u);
    // Drawing without a loaded doll has to work, as this window is visible and its pet's kind has
    // no model.
    info->RenderWindow(KPoint{0, 0}, 0);
    info->OnCancel();
    EXPECT_FALSE(info->IsVisible());
}

// The information window with a child at every layout position, each at
// its own place: labels, the text button at 12, the six skill slots, and
// (when asked) a button at position 3; set up.
KOrvanPetInfoDlg* PetInfoWindowSpread(WindowTestScope& ui, bool turnButton) {
    // Stands outside the fixtures and therefore gets the window scope as an argument. It returns
    // null if the window could not be made, and the callers check for that before they use it. The
    // spread places let a draw be matched to its child.
    auto* info =
        static_cast<KOrvanPetInfoDlg*>(ui.Manager()->CreateKDialog(u"KOrvanPetInfoDlg", 0, 0, 400, 470, 2, 0, 0));
    if (!info) return nullptr;
    for (int32_t i = 0; i < KOrvanPetInfoDlg::kChildren; ++i) {
        const char16_t* kind = u"KLabel";
        if (i == 12) kind = u"KTextButton";
        if (i == 3 && turnButton) kind = u"KButton";
        if (i >= 35 && i <= 40) kind = u"KAcceleratePicture";
        info->AddClientWindow(kind, 10 * i, 2 * i, 60, 14, 0, 1);
    }
    info->InitWindow();
    return info;
}

// The information window's experience bar is full once the experience
// reaches what the level needs, also at a level the table asks nothing for,
// and a share of 189 below it.
TEST_F(PetPageTest, TheInformationWindowsExperienceBarIsFullOnceTheNeedIsReached) {
    KOrvanPetInfoDlg* info = PetInfoWindowSpread(UI(), false);
    ASSERT_NE(info, nullptr);
    ASSERT_NE(info->m_pExpBar, nullptr);
    struct SCase {
        int32_t needed;  // -1: the level is past the table
        uint32_t exp;
        int32_t width;
    } const cases[] = {{-1, 50, KOrvanPetInfoDlg::kLongBar},
                       {-1, 0, KOrvanPetInfoDlg::kLongBar},
                       {200, 50, 47},
                       {200, 200, KOrvanPetInfoDlg::kLongBar}};
    for (const SCase& c : cases) {
        // The experience table is rebuilt for every case. Left empty, it has no entry for the
        // pet's level, and that counts as nothing needed, which gives a full bar even with 0
        // experience.
        m_pPets->m_vecExp.clear();
        if (c.needed >= 0) {
            auto exp = std::make_unique<SPetExpData>();
            // Sets the need for the level-1 pet. With 200 needed and 50 reached the bar is 189 *
            // 50 / 200 = 47.25, cut to 47.
            exp->anValue[1] = c.needed;
            m_pPets->m_vecExp.push_back(std::move(exp));
        }
        SPetBlock b = Block(0x77, kKind, 0, u"Stranger");
        b.dwExp = c.exp;
        info->RefreshUI(b);
        // The width is spoiled on purpose, so the number checked afterwards must have been written
        // by the drawing and cannot be left over from the refresh or an earlier case.
        info->m_pExpBar->m_nWidth = -1;
        info->RenderCachedContent();
        EXPECT_EQ(info->m_pExpBar->m_nWidth, c.width) << c.needed << " " << c.exp;
    }
}

// The wheel over the information window moves its hidden list's scroll bar
// one line at a time within its range and keeps the list's top index.
TEST_F(PetPageTest, TheInformationWindowsWheelMovesItsListScrollBar) {
    auto* info =
        static_cast<KOrvanPetInfoDlg*>(UI().Manager()->CreateKDialog(u"KOrvanPetInfoDlg", 0, 0, 400, 470, 2, 0, 0));
    ASSERT_NE(info, nullptr);
    for (int32_t i = 0; i < KOrvanPetInfoDlg::kChildren; ++i)
        if (i == 11)
            info->AddClientWindow(u"KScrollBar", 300, 10, 15, 80, 0, 1);
        else
            info->AddClientWindow(u"KLabel", 10, 10, 60, 14, 0, 1);
    info->InitWindow();
    ASSERT_NE(info->m_pScrollBar, nullptr);
    EXPECT_TRUE(info->m_pScrollBar->IsHidden());
    // A range of 2 allows the positions 0, 1 and 2. A wheel value of -120 goes one line down and
    // +120 one line up, so three steps each way are enough to run into both ends.
    info->m_pScrollBar->SetRange(2);
    EXPECT_EQ(info->OnMouseWheel(-120), 1);
    EXPECT_EQ(info->m_pScrollBar->GetPosition(), 1);
    // The list's top index has to follow the scroll bar at each step, also when the bar stays at
    // its end. If only one of them were limited, the list and its bar would drift apart.
    EXPECT_EQ(info->m_nTopIndex, 1);
    info->OnMouseWheel(-120);
    info->OnMouseWheel(-120);
    EXPECT_EQ(info->m_pScrollBar->GetPosition(), 2) << "not past the range";
    EXPECT_EQ(info->m_nTopIndex, 2);
    info->OnMouseWheel(120);
    info->OnMouseWheel(120);
    info->OnMouseWheel(120);
    EXPECT_EQ(info->m_pScrollBar->GetPosition(), 0) << "not above the first line";
    EXPECT_EQ(info->m_nTopIndex, 0);
}

// The pet windows draw their doll at its yaw (a new pet faces yaw 0, not
// the monster book's quarter turn on) and dress it in the model's first
// material only, a second material of the NPC left off.
TEST_F(PetPageTest, ThePetDollIsDrawnAtItsYawInItsFirstMaterial) {
    // The materials are set before any doll is loaded, because a doll takes them from the record
    // when it is dressed. A second one is given so that its absence from the doll can be checked.
    SNPCData* npc = CNPCManager::Instance()->m_vecNPCData[kKind];
    npc->m_strMaterialName = KBasicString(u"NPCTEX.WOLF");
    npc->m_strMaterialName2 = KBasicString(u"NPCTEX.WOLF2");
    KPetInfoPage* page = Page();
    page->m_bHidden = 0;
    KOrvanPetInfoDlg* info = PetInfoWindowSpread(UI(), true);
    ASSERT_NE(info, nullptr);
    Pets({Block(kFirst, kKind, 1, u"Ember")});
    page->OnCommand(KPetInfoPage::kLineCommand, 0);
    ASSERT_TRUE(page->DollLoaded());
    // The information window has been shown no pet here, so its doll is dressed directly with the
    // same model. Both windows can then be checked in one loop.
    info->m_Doll.Wear(KMCBookDoll::ModelOf(*npc), kKind, 1);
    RecordingRenderInterface renderer;
    for (KMCBookDoll* doll : {&page->m_Doll, &info->m_Doll}) {
        ASSERT_NE(doll->m_pDoll, nullptr);
        ASSERT_EQ(doll->m_pDoll->m_vecpMeshSection.Count(), 1);
        const KSkeletalMeshSection* section = doll->m_pDoll->m_vecpMeshSection[0];
        ASSERT_EQ(section->m_vecpSectionMaterialProp.Count(), 1);
        EXPECT_EQ(section->m_vecpSectionMaterialProp[0]->GetFullName(), KBasicString(u"NPCTEX.WOLF"));
        // The yaw is compared without any added angle, at zero, at a turned value and at a large
        // one. A fixed offset at drawing would show up already in the first case.
        for (int32_t yaw : {0, 3 * 1024, 65535}) {
            doll->m_nYaw = yaw;
            doll->Render(KPoint{0, 0}, 255);
            EXPECT_EQ(doll->m_pDoll->m_Rot.yaw, yaw);
        }
    }
}

// The pact's group talents give the pet that is out the same value of each
// talent that the fusion tip lists: the talent table's first value column,
// not its second. Kinds 2 and 3 count for the pet, kind 1 does not.
TEST_F(PetPageTest, ThePactGivesThePetTheFirstValueOfEachTalent) {
    Pets({Block(kFirst, kKind, 0, u"Ember")});
    SPetAttrInfo* pet = m_pMain->GetPetAttrInfo(kFirst);
    ASSERT_NE(pet, nullptr);
    auto talent = std::make_unique<SPetTalentData>();
    talent->byTalentID = 2;
    talent->vecBonus1 = {{2, 5}};  // flat physical attack: first value 5
    talent->vecBonus2 = {{2, 7}};  // second value 7
    // The plain pointer is taken before the owner moves into the map. Moving a unique pointer does
    // not move the object, so the groups below can refer to it for as long as the map holds the
    // talent.
    const SPetTalentData* attack = talent.get();
    m_pPets->m_mapPetTalent[2] = std::move(talent);
    // Three groups with the same talent and different kinds, numbered 41 to 43. As the talent is
    // the same, the total tells how many groups were counted.
    for (int32_t kind : {1, 2, 3}) {
        auto group = std::make_unique<SPetGroupTalentData>();
        group->nGroupID = 40 + kind;
        group->nGroupKind = kind;
        group->vecTalent = {attack};
        m_pPets->m_mapPetGroupTalent[uint32_t(40 + kind)] = std::move(group);
    }
    // The fusion data is optional and empty after the list message, so it has to be created first.
    // It belongs to this record and would be gone after another list message.
    pet->oFuse.emplace();
    pet->oFuse->byPactState = 1;
    pet->oFuse->vecStone.push_back({1, {41, 42}});  // kinds 1 and 2
    pet->oFuse->vecStone.push_back({2, {43}});      // kind 3
    auto owned = std::make_unique<KPet>();
    KPet& pawn = *owned;
    // The same actor id appears in three places: on the pawn, as the player's pet on duty and in
    // the link from the pet's id to its pawn. The link is what leads from the pawn back to the
    // record with the fusion data.
    pawn.m_nObjectID = 0x7001;
    m_pMain->PetState().m_qwOnDutyPetActorID = 0x7001;
    m_pMain->PetState().m_vecSummonedPet.PushBack(SPetPawnLink{kFirst, 0x7001});
    SConstSet bonus;
    KPetInfoPage::CollectPetBonus(bonus, &pawn);
    // The sum separates the possible errors: kind 1 counted as well would give 15, and the second
    // value column would give 14.
    EXPECT_EQ(bonus.GetValue(2), 10) << "kinds 2 and 3, 5 each";
    pet->oFuse->byPactState = 0;
    // The set from the call above is used again and ends at 0, so collecting starts by emptying
    // it. A caller can keep one set and need not clear it.
    KPetInfoPage::CollectPetBonus(bonus, &pawn);
    EXPECT_EQ(bonus.GetValue(2), 0) << "no pact in force";
}

// The pet page's doll and the information window's turn while a turn
// button is held down as a player holds it (the cursor on it, the left
// button pressed there), 1024 a tick from the tick after the one that
// finds the button held; the click that releases the button
// stops the turn, also a release with the cursor slid off the button.
TEST_F(PetPageTest, ATurnButtonsReleaseStopsTheDollInsideOrOutsideTheButton) {
    KPetInfoPage* page = Page();
    page->m_bHidden = 0;
    KOrvanPetInfoDlg* info = PetInfoWindowSpread(UI(), true);
    ASSERT_NE(info, nullptr);
    info->m_bHidden = 0;
    struct SWindow {
        const char* name;
        KWindowBase* window;
        KButtonBase* button;
        KMCBookDoll* doll;
    };
    const SWindow windows[] = {{"pet page", page, page->m_apTurnBtn[0], &page->m_Doll},
                               {"information window", info, info->m_apTurnBtn[0], &info->m_Doll}};
    // Both windows run through both ways of letting go. The yaw starts at 0 each time, so the
    // expected values are the same in all four runs.
    for (const SWindow& w : windows)
        for (bool releaseOutside : {false, true}) {
            SCOPED_TRACE(std::string(w.name) + (releaseOutside ? ", released outside" : ", released inside"));
            ASSERT_NE(w.button, nullptr);
            w.doll->m_nYaw = 0;
            const KPoint at = HoldButton(w.button);
            // The first tick only notices the held button and sets the direction; the doll's own
            // step in this tick has not turned it. The turn shows from the next tick, hence 0
            // first and 1024 after that.
            w.window->TickWindow(nullptr, 0.05);
            EXPECT_EQ(w.doll->m_byRotateMode, 1);
            EXPECT_EQ(w.doll->m_nYaw, 0) << "the tick that sees the button held sets the turn";
            w.window->TickWindow(nullptr, 0.05);
            EXPECT_EQ(w.doll->m_nYaw, 1024) << "the next tick turns";
            // Outside: just below the button.
            ReleaseButton(w.button, releaseOutside ? KPoint{at.x, at.y + w.button->m_nHeight} : at);
            EXPECT_EQ(w.doll->m_byRotateMode, 0);
            // One more tick after the release shows that the turning has really ended and that the
            // mode is not set again by a button still taken as held.
            w.window->TickWindow(nullptr, 0.05);
            EXPECT_EQ(w.doll->m_nYaw, 1024) << "the release stopped the turn";
        }
}

// The information window has no actions: its position-12 button takes the
// caption on every showing and stays disabled after every refresh; the
// slots the pet has room for beyond its skills draw the empty slot picture,
// six slots at most, and the bars take the record's widths, as the window
// draws itself; a hidden window ticks nothing.
TEST_F(PetPageTest, TheInformationWindowDrawsEmptySkillSlotsAndKeepsItsButtonDisabled) {
    class SlotRenderer : public WidthRenderer {
    public:
        void DrawTile(const KBasicString& name, float, float, float x, float y, float, float, float, float, int32_t,
                      const KColor*, int32_t, uint32_t, int32_t) override {
            // Keeps only the places of the empty-slot picture, so the result can be compared as a
            // whole list, including its order and its length.
            if (name == KBasicString(KOrvanPetInfoDlg::kEmptySkillSlotPicture)) m_vecSlots.push_back({x, y});
        }
        std::vector<std::pair<float, float>> m_vecSlots;
    } renderer;
    auto* info = PetInfoWindowSpread(UI(), false);
    ASSERT_NE(info, nullptr);
    ASSERT_NE(info->m_pSkillListBtn, nullptr);
    EXPECT_TRUE(info->m_pSkillListBtn->IsHidden()) << "hidden at set-up";
    // The empty slots run from the number of skills up to the number of slots, with six as the
    // limit. Seven slots with six skills leave none, eight with four leave 4 and 5, and more
    // skills than slots must give no negative count.
    struct Case {
        const char* why;
        uint8_t slots;
        uint8_t skills;
        std::vector<int32_t> empty;  // the slot positions drawn empty
    } const cases[] = {
        {"no room", 0, 0, {}},
        {"three slots, one skill", 3, 1, {1, 2}},
        {"full", 2, 2, {}},
        {"seven slots, six skills", 7, 6, {}},
        {"eight slots, four skills", 8, 4, {4, 5}},
        {"more skills than slots", 1, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SPetBlock b = Block(0x77, kKind, 0, u"Stranger");
        b.bySkillSlot = c.slots;
        b.bySkillCount = c.skills;
        for (int32_t i = 0; i < c.skills; ++i) b.adwSkillID[i] = uint32_t(500 + i);
        // The button is made usable before the window is shown and refreshed, so that the disabled
        // state checked afterwards must come from there and not from the case before.
        info->m_pSkillListBtn->ForceButtonState(eButtonState_Normal);
        info->ShowWindow(eShow_Hide, 0);
        info->ShowWindow(eShow_Show, 0);
        info->RefreshUI(b);
        EXPECT_EQ(info->m_pSkillListBtn->m_nButtonState, eButtonState_Disabled);
        KBasicString caption;
        info->m_pSkillListBtn->DebugGetVecSeparateText(caption);
        EXPECT_EQ(caption, KBasicString(u"Summon"));
        // The second refresh changes only the familiarity. The bar must then show 5000 of 10000,
        // half its length, which proves that a new record reaches the drawing.
        b.wFamiliar = 5000;
        info->RefreshUI(b);
        renderer.m_vecSlots.clear();
        // The window manager draws a top-level window in pass 0; the slots
        // and bars go into its cache, in the window's own coordinates.
        info->RenderWindow(KPoint{5, 7}, 0);
        // The expected places are the children's own coordinates, without the (5, 7) the window is
        // drawn at, since the slots are drawn into the window's cache.
        std::vector<std::pair<float, float>> expected;
        for (int32_t slot : c.empty) {
            const KWindowBase* w = info->m_apSkillSlot[slot];
            expected.push_back({float(w->m_nX), float(w->m_nY)});
        }
        EXPECT_EQ(renderer.m_vecSlots, expected);
        ASSERT_NE(info->m_pFamiliarBar, nullptr);
        EXPECT_EQ(info->m_pFamiliarBar->m_nWidth, KOrvanPetInfoDlg::kShortBar / 2) << "half of 10000";
    }
    // Hidden, the window ticks nothing: a turn button held down does not
    // turn the doll.
    info->ShowWindow(eShow_Hide, 0);
    // The direction is set by hand because no button is held. The yaw is compared with its value
    // before the tick, so the check does not depend on what the cases above left.
    const int32_t yaw = info->m_Doll.m_nYaw;
    info->m_Doll.m_byRotateMode = 1;
    info->TickWindow(nullptr, 0.5);
    EXPECT_EQ(info->m_Doll.m_nYaw, yaw);
}

// The information window draws the doll's quality text over its cached
// picture and under its children (a button's picture drawn live comes after
// it).
TEST_F(PetPageTest, TheInformationWindowDrawsTheQualityUnderItsChildren) {
    Switches().Set(FO_ENABLEPETRANK, 1);
    EngineTestRenderer renderer;
    auto* info = PetInfoWindowSpread(UI(), true);
    ASSERT_NE(info, nullptr);
    info->ShowWindow(eShow_Show, 0);
    // A hovered turn button draws its hover picture live, over the cache.
    auto* turn = dynamic_cast<KButtonBase*>(info->m_vecChild[3]);
    ASSERT_NE(turn, nullptr);
    ASSERT_NE(turn->m_pSpellTile, nullptr);
    ASSERT_NE(turn->m_pSpellTile->CutPicSetName(eButtonState_Hover, KBasicString(u"TURN.LEFT")), nullptr);
    turn->m_nDisplayState = eButtonState_Hover;
    // The quality belongs to a loaded doll. The flag and the text are set directly, so the test
    // needs no pet, model or quality table.
    info->m_bDollLoaded = 1;
    info->m_strQuality = u"Rare";
    info->m_nX = 20;
    info->m_nY = 30;
    renderer.ClearCalls();
    info->RenderWindow(KPoint{0, 0}, 0);
    // Both start at -1 and are checked before they are compared, so a draw that did not happen
    // cannot pass as an early one. The loop keeps the last match, which for the button is its live
    // draw and not one into the cache.
    int64_t quality = -1, child = -1;
    for (size_t i = 0; i < renderer.m_vecCalls.size(); ++i) {
        const auto& call = renderer.m_vecCalls[i];
        if (call.name == "DrawText" && call.text == u"Rare") quality = int64_t(i);
        if (call.name == "DrawTileName" && call.text == u"TURN.LEFT") child = int64_t(i);  // its last, live draw
    }
    ASSERT_GE(quality, 0);
    ASSERT_GE(child, 0);
    EXPECT_LT(quality, child);
    const auto texts = renderer.Calls("DrawText");
    for (const auto& call : texts)
        if (call.text == u"Rare") {
            // The text is drawn live and so in screen coordinates: the window's place (20, 30)
            // plus the fixed offset (33, 88).
            EXPECT_EQ(call.args[0], 20 + 33);
            EXPECT_EQ(call.args[1], 30 + 88);
        }
}

// The information window takes the back picture of its layout's form by
// the interface switch and draws its bars in the page's colours (the bar
// children hidden).
TEST_F(PetPageTest, TheInformationWindowTakesItsBackPictureByTheSwitchAndColoursItsBars) {
    for (bool ext : {false, true}) {
        SCOPED_TRACE(ext ? "extended interface" : "classic interface");
        // The switch is set before the window is made, as the back picture is chosen while it is
        // set up. Changing it afterwards would not be a test of that choice.
        Switches().Set(FO_ENABLEEXTNEWGAMEUI, ext ? 1 : 0);
        auto* info = PetInfoWindowSpread(UI(), false);
        ASSERT_NE(info, nullptr);
        const SCutPicData* back = info->m_pSpellTile ? info->m_pSpellTile->AccessCutPic(0) : nullptr;
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->m_strPicName, KBasicString(ext ? u"TK.PET030" : u"PET.PET030"));
        ASSERT_NE(info->m_pHPBar, nullptr);
        ASSERT_NE(info->m_pHungerBar, nullptr);
        EXPECT_TRUE(info->m_pHPBar->IsHidden());
        ASSERT_NE(info->m_pHPBar->m_pSpellTile->CutPicSetName(0, KBasicString(u"BAR.HP")), nullptr);
        ASSERT_NE(info->m_pHungerBar->m_pSpellTile->CutPicSetName(0, KBasicString(u"BAR.HUNGER")), nullptr);
        info->ShowWindow(eShow_Show, 0);
        info->RefreshUI(Block(0x77, kKind, 0, u"Stranger"));
        PictureRenderer renderer;
        info->RenderWindow(KPoint{5, 7}, 0);
        const auto hp = renderer.Of(u"BAR.HP");
        ASSERT_FALSE(hp.empty());
        for (const auto& d : hp) EXPECT_EQ(d.colour, (KColor{255, 255, 55, 55}));
        EXPECT_EQ(hp.front().x, float(info->m_pHPBar->m_nX)) << "in the window's own coordinates (its cache)";
        const auto hunger = renderer.Of(u"BAR.HUNGER");
        ASSERT_FALSE(hunger.empty());
        for (const auto& d : hunger) EXPECT_EQ(d.colour, (KColor{255, 77, 163, 40}));
        info->ShowWindow(eShow_Hide, 0);
        // The window is destroyed after each round, so the next one builds a new window under the
        // other switch value and does not meet the old one with its old picture.
        UI().Manager()->DestroyKDialog(info);
    }
}

// The information window's tips: an attribute's value only when its step
// and feed bonus is above 0 (no leading blank), texts 120-122, the debug
// lines; no record, no attribute tip.
TEST_F(PetPageTest, TheInformationWindowsTipsShowPositiveBonusesAndItsTexts) {
    // The text tips of this window start at index 120, which shows this string. Lower indexes are
    // attributes and need a pet's record.
    SetUIStrings({{21114, u"Hunger rule"}});
    auto* info =
        static_cast<KOrvanPetInfoDlg*>(UI().Manager()->CreateKDialog(u"KOrvanPetInfoDlg", 0, 0, 400, 470, 2, 0, 0));
    ASSERT_NE(info, nullptr);
    for (int32_t i = 0; i < KOrvanPetInfoDlg::kChildren; ++i)
        info->AddClientWindow(i >= 35 && i <= 40 ? u"KAcceleratePicture" : u"KLabel", 10, 10, 60, 14, 0, 1);
    info->InitWindow();
    KFormattedTextData* data = nullptr;
    // Asked before any record is set. The result 1 means no tip, and the window must give it
    // without reading the absent record.
    EXPECT_EQ(info->QueryTipData(nullptr, &data, nullptr, nullptr, 0), 1) << "no record";
    using Texts = std::vector<std::pair<std::u16string, KColor>>;
    struct Case {
        const char* why;
        int32_t index;
        uint8_t step;
        bool debug;
        Texts texts;
    } const cases[] = {
        {"no bonus", 0, 0, false, {}},
        {"a step bonus", 0, 5, false, {{u"10.00", kTipYellow}, {u"+1.00", kTipGreen}}},
        {"a rate's step bonus", 7, 5, false, {{u"0.00%", kTipYellow}, {u"+10.00%", kTipGreen}}},
        {"a text", 120, 0, false, {{u"Hunger rule", KColor{255, 255, 255, 255}}}},
        {"debug texts", 0, 0, true,
         {{u"(Debug)fPhyAtkGrow = 10.000000", kTipDebug}, {u"(DEBUG)TIP Index=0", kTipDebug}}},
        {"no tip", 15, 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        DebugLevel().Show(c.debug);
        SPetBlock b = Block(0x77, kKind, 0, u"Stranger");
        b.byStep = c.step;
        info->RefreshUI(b);
        // Cleared for each case, so a pointer from the tip before cannot be taken for a new one.
        data = nullptr;
        const int result = info->QueryTipData(nullptr, &data, nullptr, nullptr, c.index);
        // Index 15 lies between the attributes and the texts and names nothing. The result says
        // so, and there is no data to compare.
        if (c.index == 15) {
            EXPECT_EQ(result, 1);
            continue;
        }
        ASSERT_EQ(result, 0);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(TipTexts(*data), c.texts);
    }
}

// ---------------------------------------------------------------- the choice window

class PetChoiceTest : public PetPageTest {
protected:
    // Adds what the choice window works with: the message box for its questions, an item table,
    // and the backpack window that remembers which item is being used. The base set-up runs first,
    // since the player and the pets come from there.
    void SetUp() override {
        PetPageTest::SetUp();
        UI().Manager()->InitMessageBox(WindowTestLayouts());
        Singletons().Fresh<KOrvansWindowManager>();
        m_pItems = Singletons().Fresh<CItemManager>();
        // Items are looked up by using their id as an index, so ids in these tests have to stay
        // below 600. Unused places are null, and a higher id stands for an unknown item.
        m_pItems->m_arrpItemAttr.resize(600);
        m_pBackpack = static_cast<KOrvanBackpackMainDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanBackpackMainDlg", 0, 0, 200, 300, 2, 1, 1));
        m_pChoice =
            static_cast<KOrvanChosPetDlg*>(UI().Manager()->CreateKDialog(u"KOrvanChosPetDlg", 0, 0, 260, 260, 2, 0, 0));
        ASSERT_NE(m_pChoice, nullptr);
        m_pChoice->AddClientWindow(u"KWindowBase", 0, 0, 10, 10, 0, 1);
        m_pChoice->AddClientWindow(u"KButton", 0, 0, 10, 10, 0, 1);
        m_pChoice->AddClientWindow(u"KButton", 0, 0, 10, 10, 0, 1);
        m_pChoice->AddClientWindow(u"KWindowBase", 0, 0, 10, 10, 0, 1);
        m_pChoice->AddClientWindow(u"KLabel", 0, 0, 10, 10, 0, 1);
        // Positions 5 to 8 are the four pet lines and 9 the scroll bar. The lines are placed 20
        // apart, one below the other, as a player would see them.
        for (int32_t i = 0; i < 4; ++i) m_pChoice->AddClientWindow(u"KTextButton", 0, 20 * i, 100, 20, 0, 1);
        m_pChoice->AddClientWindow(u"KScrollBar", 0, 0, 15, 80, 0, 1);
        m_pChoice->InitWindow();
    }
    // Enters an item in the table and also makes it the one waiting for confirmation, in backpack
    // slot 84. The choice window reads the item from there, so this has to be called before its OK
    // or its confirmation runs.
    void Item(uint32_t id, uint8_t function, std::vector<int32_t> args = {}) {
        auto attr = std::make_unique<SITEMATTR>();
        attr->unItemID = id;
        attr->byFunction = function;
        attr->strItemName = KBasicString(u"Tonic");
        attr->pnArgument = args;
        m_pItems->m_arrpItemAttr[id] = std::move(attr);
        KOrvanBackpackMainDlg::SConfirmItemInfo info;
        info.dwUseItemID = id;
        info.byUseSlot = 84;
        m_pBackpack->SetConfirmItemInfo(info);
    }
    CItemManager* m_pItems = nullptr;
    KOrvanBackpackMainDlg* m_pBackpack = nullptr;
    KOrvanChosPetDlg* m_pChoice = nullptr;
};

TEST_F(PetChoiceTest, SkillLearningSendsCodeFourForTheChosenPet) {
    Pets({Block(kFirst, kKind, 1, u"Ember"), Block(kSecond, kKind, 2, u"Blaze")}, 3);
    // The type decides the title, the rules for OK and the request, so it is set before the window
    // is shown. The total of 6 is the three basic slots and the three extra ones.
    m_pChoice->SetFunctionType(KOrvanChosPetDlg::EPFT_PetTrade_SkillLearn);
    m_pChoice->ShowWindow(eShow_Show, 0);
    EXPECT_EQ(m_pChoice->m_pCountLabel->GetStaticText(0), KBasicString(u"2 / 6"));
    EXPECT_EQ(m_pChoice->m_strTitle, KBasicString(u"Learn pet skills"));
    EXPECT_EQ(m_pChoice->m_pOKBtn->m_nButtonState, eButtonState_Disabled) << "nothing chosen";
    m_pChoice->OnCommand(KOrvanChosPetDlg::kLineCommand, 0);
    EXPECT_EQ(m_pChoice->m_pOKBtn->m_nButtonState, eButtonState_Normal);
    Sent().Clear();
    m_pChoice->OnCommand(eCmd_LClick, KOrvanChosPetDlg::kOKParam);
    EXPECT_TRUE(m_pChoice->IsHidden());
    // Sub command 10 again, now with code 4 and skill id 0. It asks for the learn state only; the
    // skill window opens when the server's answer arrives.
    EXPECT_EQ(PetRequests(), (std::vector<std::vector<uint8_t>>{Cat(Cat({10}, Id(kFirst)), {4, 0, 0, 0, 0, 0, 0, 0})}));
    // A dead pet: nothing sent, the window comes back.
    m_pChoice->ShowWindow(eShow_Show, 0);
    m_pChoice->OnCommand(KOrvanChosPetDlg::kLineCommand, 1);
    Sent().Clear();
    // The handler is called directly and looks at the pet's state itself. A refused pet leaves the
    // window open, so that another one can be chosen.
    m_pChoice->OnOK();
    EXPECT_TRUE(PetRequests().empty());
    EXPECT_FALSE(m_pChoice->IsHidden());
    // Types past 11 are ignored.
    m_pChoice->SetFunctionType(12);
    EXPECT_EQ(m_pChoice->m_nFunctionType, KOrvanChosPetDlg::EPFT_PetTrade_SkillLearn);
}

// The choice window draws its title and information lines over its cached
// picture and under its children: a child drawn live (a hovered button's
// picture) lies over the texts.
TEST_F(PetChoiceTest, TheTitleAndTheLinesLieUnderTheChildren) {
    EngineTestRenderer renderer;
    m_pChoice->SetFunctionType(KOrvanChosPetDlg::EPFT_PetTrade_SkillLearn);
    m_pChoice->ShowWindow(eShow_Show, 0);
    auto* cancel = dynamic_cast<KButtonBase*>(m_pChoice->m_vecChild[1]);
    ASSERT_NE(cancel, nullptr);
    // The button gets a picture for its hover state, because that state is drawn over the cached
    // picture. A picture that went into the cache would say nothing about the order of the live
    // draws.
    ASSERT_NE(cancel->m_pSpellTile->CutPicSetName(eButtonState_Hover, KBasicString(u"CANCEL.HOVER")), nullptr);
    cancel->m_nDisplayState = eButtonState_Hover;
    m_pChoice->m_nX = 20;
    m_pChoice->m_nY = 30;
    renderer.ClearCalls();
    m_pChoice->RenderWindow(KPoint{0, 0}, 0);
    int64_t title = -1, child = -1;
    for (size_t i = 0; i < renderer.m_vecCalls.size(); ++i) {
        const auto& call = renderer.m_vecCalls[i];
        if (call.name == "DrawText" && call.text == u"Learn pet skills") {
            title = int64_t(i);
            // The title is drawn live, so its place contains the window's: 20 + 65 and 30 + 23.
            EXPECT_EQ(call.args[0], 20 + 65);
            EXPECT_EQ(call.args[1], 30 + 23);
        }
        if (call.name == "DrawTileName" && call.text == u"CANCEL.HOVER") child = int64_t(i);
    }
    ASSERT_GE(title, 0);
    ASSERT_GE(child, 0);
    EXPECT_LT(title, child);
}

TEST_F(PetChoiceTest, TheItemTypesCheckTheirItemAndThePet) {
    Switches().Set(FO_ENABLEPETFUSE, 1);
    SPetBlock resting = Block(kFirst, kKind, 1, u"Ember");
    resting.byLevel = 5;
    Pets({resting, Block(kSecond, kKind, 0, u"Blaze")});
    // Gives a pet new fusion data with one contract stone per entry; an entry's bytes are that
    // stone's contents and an empty entry is an empty stone. It has to run after the list message,
    // which brings records without this data.
    auto fuse = [this](uint64_t id, std::vector<std::vector<uint8_t>> stones) {
        SPetAttrInfo* pet = m_pMain->GetPetAttrInfo(id);
        pet->oFuse.emplace();
        for (auto& data : stones) pet->oFuse->vecStone.push_back({1, data});
    };
    fuse(kFirst, {{}, {}});
    struct Case {
        const char* name;
        int32_t type;
        int32_t pet;
        uint8_t function;
        std::vector<int32_t> args;
        // The two results are kept apart because the rules work at different moments. The level
        // items leave OK usable and are refused when it is pressed, while stones and fusion items
        // already disable it at the choice.
        bool okEnabled;
        std::vector<uint8_t> sent;  // sub command and payload, empty: nothing
    } const cases[] = {
        {"a level item above the level", KOrvanChosPetDlg::EPFT_LevelItem, 0, 73, {1, 6}, true,
         Cat(Cat({24}, Id(kFirst)), {0x2c, 0x01, 0, 0, 0, 0, 0, 0})},
        {"a level item at the level", KOrvanChosPetDlg::EPFT_LevelItem, 0, 73, {1, 5}, true, {}},
        {"a level item of another kind", KOrvanChosPetDlg::EPFT_LevelItem, 0, 72, {1, 6}, true, {}},
        {"a level item for pets above this one's level", KOrvanChosPetDlg::EPFT_LevelItem, 0, 73, {6, 7}, true, {}},
        {"a level item past the kind's top", KOrvanChosPetDlg::EPFT_LevelItem, 0, 73, {1, 11}, true, {}},
        {"a stone on empty stones", KOrvanChosPetDlg::EPFT_ContractStone, 0, 84, {3}, false, {}},
        {"a stone on a pet that is out", KOrvanChosPetDlg::EPFT_ContractStone, 1, 84, {3}, false, {}},
        {"a fusion item without a fuse record", KOrvanChosPetDlg::EPFT_FuseItem, 1, 86, {}, false, {}},
        {"a fusion item", KOrvanChosPetDlg::EPFT_FuseItem, 0, 86, {}, true,
         Cat(Cat({35}, Id(kFirst)), {0x2c, 0x01, 0, 0, 0, 0, 0, 0})},
    };
    // Limits the kind to levels 1 to 10 before the cases run. The case with level 11 depends on
    // it.
    m_pPets->m_vecPetKind.front()->nMinLevel = 1;
    m_pPets->m_vecPetKind.front()->nMaxLevel = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Item(300, c.function, c.args);
        m_pChoice->SetFunctionType(c.type);
        m_pChoice->ShowWindow(eShow_Show, 0);
        m_pChoice->OnCommand(KOrvanChosPetDlg::kLineCommand, c.pet);
        EXPECT_EQ(m_pChoice->m_pOKBtn->m_nButtonState, c.okEnabled ? eButtonState_Normal : eButtonState_Disabled);
        Sent().Clear();
        // Called in the cases with a disabled button too, so the refusal must also hold in the
        // handler and not just in the look of the button.
        m_pChoice->OnOK();
        const auto sent = PetRequests();
        if (c.sent.empty())
            EXPECT_TRUE(sent.empty());
        else
            EXPECT_EQ(sent, (std::vector<std::vector<uint8_t>>{c.sent}));
    }
    EXPECT_EQ(m_pChoice->m_strInfo2, KBasicString()) << "the last case enabled OK";
    // A stone whose first contract stone holds data goes out with the item's argument 0.
    fuse(kSecond, {{7}});
    Item(300, 84, {3});
    m_pChoice->SetFunctionType(KOrvanChosPetDlg::EPFT_ContractStone);
    m_pChoice->ShowWindow(eShow_Show, 0);
    m_pChoice->OnCommand(KOrvanChosPetDlg::kLineCommand, 1);
    Sent().Clear();
    m_pChoice->OnOK();
    EXPECT_EQ(PetRequests(), (std::vector<std::vector<uint8_t>>{Cat(Cat({34}, Id(kSecond)), {0x2c, 0x01, 0, 0, 3, 0, 0, 0})}));
}

TEST_F(PetChoiceTest, AnItemUseConfirmedLaterActsOnTheChosenPetOrNothing) {
    Pets({Block(kFirst, kKind, 1, u"Ember"), Block(kSecond, kKind, 1, u"Blaze")});
    Item(301, 66, {9});
    m_pChoice->SetFunctionType(KOrvanChosPetDlg::EPFT_ItemFunc66);
    m_pChoice->ShowWindow(eShow_Show, 0);
    m_pChoice->OnCommand(KOrvanChosPetDlg::kLineCommand, 1);
    // OK sends nothing for this type but opens a question. The request waits until the player has
    // answered, and by then the pet list may have changed.
    m_pChoice->OnOK();
    EXPECT_EQ(m_pMain->m_bConfirmBoxOpen, 1) << "the box asks";
    // The first pet goes before the answer: the second is index 0 now and
    // still the one the item goes to.
    Pets({Block(kSecond, kKind, 1, u"Blaze")});
    Sent().Clear();
    // Calls the answer handler as the box would: 8 is Yes and 57 names this question. The request
    // has the id kept at the choice, item 301 as 2D 01 00 00 and the item's argument 9.
    KPlayerBase::MessageDlgCallBack(m_pMain.get(), 8, 57, nullptr, 0);
    EXPECT_EQ(PetRequests(), (std::vector<std::vector<uint8_t>>{Cat(Cat({14}, Id(kSecond)), {0x2d, 0x01, 0, 0, 9, 0, 0, 0})}));
    EXPECT_TRUE(m_pChoice->IsHidden());
    // Item 67 sends the item's backpack slot; the chosen pet gone: nothing.
    Item(302, 67);
    m_pChoice->SetFunctionType(KOrvanChosPetDlg::EPFT_ItemFunc67);
    m_pChoice->ShowWindow(eShow_Show, 0);
    m_pChoice->OnCommand(KOrvanChosPetDlg::kLineCommand, 0);
    Sent().Clear();
    KPlayerBase::MessageDlgCallBack(m_pMain.get(), 8, 58, nullptr, 0);
    // In the same place where type 66 sends the item's argument, this type sends the backpack
    // slot, 84. The two must not be merged although their requests look alike.
    EXPECT_EQ(PetRequests(), (std::vector<std::vector<uint8_t>>{Cat(Cat({15}, Id(kSecond)), {0x2e, 0x01, 0, 0, 84, 0, 0, 0})}));
    Pets({Block(kFirst, kKind, 1, u"Ember")});
    Sent().Clear();
    KLogCapture log;
    KPlayerBase::MessageDlgCallBack(m_pMain.get(), 8, 58, nullptr, 0);
    EXPECT_TRUE(PetRequests().empty());
    EXPECT_TRUE(log.Contains(u"the chosen pet is gone")) << log.Dump();
    // A selection past a shrunk list picks nothing.
    m_pChoice->OnCommand(KOrvanChosPetDlg::kLineCommand, 3);
    // The list has one pet and the line asks for the fourth. The selection must become empty and
    // take the usable button with it, and not keep the pet chosen before.
    EXPECT_EQ(m_pChoice->SelectedPet(), nullptr);
    EXPECT_EQ(m_pChoice->m_pOKBtn->m_nButtonState, eButtonState_Disabled);
}

TEST_F(PetChoiceTest, AReleaseConfirmedLaterGoesForTheChosenPetUnlessItsPactHoldsIt) {
    Switches().Set(FO_ENABLEPETFUSE, 1);
    Pets({Block(kFirst, kKind, 1, u"Ember"), Block(kSecond, kKind, 1, u"Blaze")});
    m_pChoice->SetFunctionType(KOrvanChosPetDlg::EPFT_PetTrade_Release);
    m_pChoice->ShowWindow(eShow_Show, 0);
    m_pChoice->OnCommand(KOrvanChosPetDlg::kLineCommand, 1);
    // As with the item, OK opens a question first. The list is then exchanged while the question
    // is open, so the answer has to work with the kept id.
    m_pChoice->OnOK();
    Pets({Block(kThird, kKind, 1, u"Ash"), Block(kSecond, kKind, 1, u"Blaze")});  // reordered under the box
    Sent().Clear();
    KPlayerBase::MessageDlgCallBack(m_pMain.get(), 8, 62, nullptr, 0);
    // Releasing is a state request with operation 7. The first pet has been replaced by another
    // and must not be touched.
    EXPECT_EQ(PetRequests(), (std::vector<std::vector<uint8_t>>{Cat(Cat({0}, Id(kSecond)), {7, 0, 0, 0})}));
    // A pet in an active pact is kept; No sends nothing either.
    m_pMain->GetPetAttrInfo(kSecond)->oFuse.emplace();
    m_pMain->GetPetAttrInfo(kSecond)->oFuse->byPactState = 1;
    Sent().Clear();
    KPlayerBase::MessageDlgCallBack(m_pMain.get(), 8, 62, nullptr, 0);
    // 16 is the box's No. It is sent for the same question, so both calls together must leave the
    // record empty.
    KPlayerBase::MessageDlgCallBack(m_pMain.get(), 16, 62, nullptr, 0);
    EXPECT_TRUE(PetRequests().empty());
}

TEST_F(PetChoiceTest, APetIntoATradeOffersTheKeptPetUnlessItsPactHoldsIt) {
    Switches().Set(FO_ENABLEPETFUSE, 1);
    Pets({Block(kFirst, kKind, 1, u"Ember"), Block(kSecond, kKind, 1, u"Blaze")});
    // Collects the trade offers, message 41/10, and decodes them, because here the single fields
    // are of interest. The reading is checked with an expectation and not an assertion, since an
    // assertion cannot be used in a function that returns a value.
    auto offers = [this] {
        std::vector<SPCTOPCTRADESELECT> out;
        for (const SSentGameMessage& m : Sent().Sent()) {
            if (m.mainType != 41 || m.byCmdType != 10) continue;
            CMessageReader reader(m.payload.data(), m.payload.size());
            SPCTOPCTRADESELECT record;
            EXPECT_TRUE(record.Read(reader));
            out.push_back(record);
        }
        return out;
    };
    // The trade window's pet button opens the window on the trade function,
    // whatever function it had before.
    auto* trade = static_cast<KOrvanP2PTradeDlg*>(UI().Manager()->CreateKDialog(u"KOrvanP2PTradeDlg", 0, 0, 400, 400, 2, 1, 1));
    ASSERT_NE(trade, nullptr);
    // Thirteen children are attached directly: buttons at 2 to 6, 11 and 12, plain windows
    // elsewhere. One of the buttons becomes the pet button that the next lines need.
    for (int32_t i = 0; i < 13; ++i)
        trade->AttachClientWindow(static_cast<KWindowBase*>(
            KObject::CreateObject((i >= 2 && i <= 6) || i >= 11 ? u"KButtonBase" : u"KWindowBase")));
    trade->InitWindow();
    ASSERT_NE(trade->m_pPetButton, nullptr);
    // Another function is set first, so the check after the button shows that the trade window
    // changed it and did not find it already right.
    m_pChoice->SetFunctionType(KOrvanChosPetDlg::EPFT_PetTrade_Release);
    m_pChoice->ShowWindow(eShow_Hide, 0);
    trade->m_pPetButton->ForceButtonState(0);
    trade->OnPetSelect();
    EXPECT_EQ(m_pChoice->m_nFunctionType, KOrvanChosPetDlg::EPFT_P2PTrade);
    EXPECT_TRUE(m_pChoice->IsVisible());
    m_pChoice->OnCommand(KOrvanChosPetDlg::kLineCommand, 1);
    EXPECT_EQ(m_pChoice->m_pOKBtn->m_nButtonState, eButtonState_Normal);
    // The list changes before OK: the offer names the kept pet.
    Pets({Block(kSecond, kKind, 1, u"Blaze"), Block(kThird, kKind, 1, u"Ash")});
    Sent().Clear();
    // The chosen pet was second in the list and is now first. An offer made by position would name
    // the third pet; the kept id names the right one.
    m_pChoice->OnOK();
    auto sent = offers();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].byUpdateType, EPTU_PetAdd);
    EXPECT_EQ(sent[0].qwPetID, kSecond);
    // A pet offer uses the same record as an item offer, so the item id has to be 0 for the two to
    // stay apart.
    EXPECT_EQ(sent[0].unItemID, 0u);
    // A pet in an active pact stays; a pet gone offers nothing.
    m_pMain->GetPetAttrInfo(kSecond)->oFuse.emplace();
    m_pMain->GetPetAttrInfo(kSecond)->oFuse->byPactState = 1;
    Sent().Clear();
    m_pChoice->OnOK();
    Pets({Block(kThird, kKind, 1, u"Ash")});
    // The pet is no longer in the list, so there is nothing to offer. Both refusals share one
    // check, as nothing was cleared between them.
    m_pChoice->OnOK();
    EXPECT_TRUE(offers().empty());
}

// ---------------------------------------------------------------- the hatch window

TEST_F(PetChoiceTest, AnEggHatchesAndIsTakenOutAfterItsEndAndAMinuteOfTheGameClock) {
    m_pMain->InitItem();
    auto item = [this](uint32_t id, uint16_t classify) {
        auto attr = std::make_unique<SITEMATTR>();
        attr->unItemID = id;
        attr->wClassify = classify;
        attr->byMaxStack = 1;
        attr->strIconName = KBasicString(u"ICON.EGG");
        m_pItems->m_arrpItemAttr[id] = std::move(attr);
    };
    item(400, KOrvanPetHatchDlg::kEggClass);
    item(401, 200);
    m_pMain->GetItemAreaMain()->PutItem(84, 400, 1);
    m_pMain->GetItemAreaMain()->PutItem(85, 401, 1);
    CRentManager* clock = Singletons().Fresh<CRentManager>();
    // The game clock is set by hand and counts minutes. The whole test runs on it, so no real time
    // has to pass.
    clock->SetNowPassedMinute(1000);
    auto* hatch = static_cast<KOrvanPetHatchDlg*>(UI().Manager()->CreateKDialog(u"KOrvanPetHatchDlg", 0, 0, 310, 450, 2, 0, 0));
    ASSERT_NE(hatch, nullptr);
    for (const char16_t* kind : {u"KWindowBase", u"KButton", u"KButton", u"KWindowBase", u"KWindowBase", u"KLabel",
                                 u"KWindowBase", u"KWindowBase", u"KWindowBase", u"KLabel", u"KWindowBase",
                                 u"KWindowBase"})
        hatch->AddClientWindow(kind, 0, 0, 60, 20, 0, 1);
    auto* result = static_cast<KOrvanPetHatchRes*>(hatch->AddClientWindow(u"KOrvanPetHatchRes", 0, 0, 200, 100, 0, 0));
    // The result window gets its own children and its own set-up before the hatch window is set
    // up, so it is complete when the outer window binds it at position 12. The egg picture follows
    // at 13.
    result->AddClientWindow(u"KRichEditor", 0, 0, 180, 100, 0, 1);
    result->AddClientWindow(u"KScrollBar", 180, 0, 15, 100, 0, 1);
    result->InitWindow();
    hatch->AddClientWindow(u"KItemPicture", 100, 60, 32, 32, 0, 1);
    hatch->InitWindow();
    hatch->ShowWindow(eShow_Hide, 0);
    hatch->ShowWindow(eShow_Show, 0);
    // 999 gold: the egg goes in, the button stays off; 1000 turns it on.
    m_pMain->m_nGold = 999;
    // The egg is accepted although the gold is short; only the button depends on the money. The
    // player can put the egg in first and get the gold later.
    EXPECT_TRUE(hatch->PutEgg(400, 84));
    EXPECT_EQ(hatch->m_pHatchBtn->m_nButtonState, eButtonState_Disabled);
    m_pMain->m_nGold = 1000;
    // The window does not watch the gold itself. The button changes with this refresh and not with
    // the assignment above it.
    hatch->RefreshUI();
    EXPECT_EQ(hatch->m_pHatchBtn->m_nButtonState, eButtonState_Normal);
    // Not an egg, a slot past what the request's byte carries: refused.
    EXPECT_FALSE(hatch->PutEgg(401, 85));
    KLogCapture log;
    // The request has one byte for the slot, so 255 is the highest it can carry. Slot 300 would be
    // cut to 44 and name a different item, so it is refused with a line.
    EXPECT_FALSE(hatch->PutEgg(400, 300));
    EXPECT_TRUE(log.Contains(u"does not fit the request")) << log.Dump();
    Sent().Clear();
    hatch->OnCommand(eCmd_LClick, KOrvanPetHatchDlg::kHatchParam);
    // Sub command 9 has the slot 84 padded to four bytes and then the item id 400, which is 0x190.
    EXPECT_EQ(PetRequests(), (std::vector<std::vector<uint8_t>>{{9, 84, 0, 0, 0, 0x90, 0x01, 0, 0}}));
    // The server's hatching record ends at minute 1005: the take-out waits
    // until the clock is past 1006.
    SPetAttrInfo hatching;
    hatching.wKindID = kKind;
    // The end is given in minutes of the game clock. A further minute is waited for, and the clock
    // must be greater than the sum: 1006 is still too early and 1007 is the first that works.
    hatching.nAddTime = 1005;
    m_pMain->PetState().m_HatchList.vecPet.push_back(hatching);
    struct Step {
        uint32_t now;
        bool enabled;
    } const steps[] = {{1005, false}, {1006, false}, {1007, true}};
    for (const Step& step : steps) {
        clock->SetNowPassedMinute(step.now);
        hatch->RefreshUI();
        EXPECT_EQ(hatch->m_pHatchBtn->m_nButtonState, step.enabled ? eButtonState_Normal : eButtonState_Disabled)
            << step.now;
    }
    EXPECT_FALSE(hatch->PutEgg(400, 84)) << "no egg while a pet hatches";
    Sent().Clear();
    hatch->OnPetHatch();
    // Taking the pet out is a state request with id 0 and operation 8. The id is empty because the
    // pet is not yet in the player's list.
    EXPECT_EQ(PetRequests(), (std::vector<std::vector<uint8_t>>{Cat(Cat({0}, Id(0)), {8, 0, 0, 0})}));
    // A kind without NPC data still lets the pet out, without its line.
    m_pMain->PetState().m_HatchList.vecPet.front().wKindID = kKindWithoutNpc;
    // The kind is exchanged for one without NPC data. The name is then not available, and that
    // must only cost the result line and not the button, or the pet could not be taken out.
    hatch->RefreshUI();
    EXPECT_EQ(hatch->m_pHatchBtn->m_nButtonState, eButtonState_Normal);
    EXPECT_TRUE(hatch->m_pResult->m_strLast.IsEmpty());
    // The end text in both forms.
    SGameTm tm;
    // The year counts from 1900 and the month from 0, so 110 and 2 are March 2010. The day, hour
    // and minute are taken as they are and padded to two places in the first form.
    tm.tm_year = 110;
    tm.tm_mon = 2;
    tm.tm_mday = 7;
    tm.tm_hour = 9;
    tm.tm_min = 5;
    EXPECT_EQ(std::u16string(KOrvanPetHatchDlg::EndTimeText(tm, true).View()), u" 2010/03/07 09:05:00");
    // The second form puts the same parts together without padding or separators: 2010, 3, 7, 9
    // and 5.
    EXPECT_EQ(std::u16string(KOrvanPetHatchDlg::EndTimeText(tm, false).View()), u" 20103795 ") << "its numbers not filled";
    // While debug texts are on the hatching pet's kind is written right of
    // the window.
    {
        EngineTestRenderer renderer;
        // Reads the renderer anew at each call and keeps only the texts about hatching. The window
        // draws other texts as well, and those do not matter here.
        const auto written = [&renderer] {
            std::vector<std::u16string> out;
            for (const auto& call : renderer.Calls("DrawText"))
                if (call.text.find(u"Hatching") != std::u16string::npos) out.push_back(call.text);
            return out;
        };
        hatch->RenderWindow(KPoint{0, 0}, 0);
        EXPECT_TRUE(written().empty());
        DebugLevel().Show(true);
        hatch->RenderWindow(KPoint{0, 0}, 0);
        EXPECT_EQ(written(), std::vector<std::u16string>{u"(Debug)Hatching wPetID()=57"});
        // Debug texts are still on, so the empty result now comes from the empty hatch list alone.
        m_pMain->PetState().m_HatchList.vecPet.clear();
        renderer.ClearCalls();
        hatch->RenderWindow(KPoint{0, 0}, 0);
        EXPECT_TRUE(written().empty()) << "nothing hatching";
    }
}

// The hatch window (standing at (30, 40)) draws its title from (65, 23) and
// the gold ending at x = 273 on y = 382 into its cache, in its own
// coordinates and under its children: a frame that finds the cache valid
// draws neither again. Its egg is dragged only from the egg picture (sub id
// 5), which the window gives that sub id.
TEST_F(PetChoiceTest, TheHatchWindowDrawsTitleAndGoldIntoItsCacheAndDragsTheEggFromItsPicture) {
    m_pMain->InitItem();
    auto attr = std::make_unique<SITEMATTR>();
    attr->unItemID = 400;
    attr->wClassify = KOrvanPetHatchDlg::kEggClass;
    attr->byMaxStack = 1;
    attr->strIconName = KBasicString(u"ICON.EGG");
    m_pItems->m_arrpItemAttr[400] = std::move(attr);
    m_pMain->GetItemAreaMain()->PutItem(84, 400, 1);
    Singletons().Fresh<CRentManager>()->SetNowPassedMinute(1000);
    auto* hatch = static_cast<KOrvanPetHatchDlg*>(UI().Manager()->CreateKDialog(u"KOrvanPetHatchDlg", 30, 40, 310, 450, 2, 0, 0));
    ASSERT_NE(hatch, nullptr);
    // Position 12 is a plain window here and no result window, so the egg picture still ends up at
    // 13. The window has to work without its result part.
    for (const char16_t* kind : {u"KWindowBase", u"KButton", u"KButton", u"KWindowBase", u"KWindowBase", u"KLabel",
                                 u"KWindowBase", u"KWindowBase", u"KWindowBase", u"KLabel", u"KWindowBase",
                                 u"KWindowBase", u"KWindowBase"})
        hatch->AddClientWindow(kind, 0, 0, 60, 20, 0, 1);
    hatch->AddClientWindow(u"KItemPicture", 100, 60, 32, 32, 0, 1);
    hatch->InitWindow();
    hatch->ShowWindow(eShow_Hide, 0);
    hatch->ShowWindow(eShow_Show, 0);
    m_pMain->m_nGold = 5000;
    hatch->RefreshUI();
    hatch->SetTitle(KBasicString(u"Hatch"));
    // Marks the cached picture as outdated. Title and gold are drawn only while the cache is
    // renewed, so the first frame after this call is the one that shows them.
    hatch->OnDirtyNotify();
    EngineTestRenderer renderer;
    renderer.m_fCharWidth = 7.0f;
    const auto at = [&renderer](const std::u16string& text) {
        for (const auto& call : renderer.Calls("DrawText"))
            if (call.text == text) return std::pair<double, double>{call.args[0], call.args[1]};
        return std::pair<double, double>{-1, -1};
    };
    hatch->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(at(u"Hatch"), (std::pair<double, double>{65, 23}));
    EXPECT_EQ(at(u"5000"), (std::pair<double, double>{273 - 4 * 7, 382})) << "the player's gold";
    renderer.ClearCalls();
    // Nothing changed since the first frame, so this one reuses the cache. If the texts were drawn
    // live, they would appear here a second time.
    hatch->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(at(u"Hatch"), (std::pair<double, double>{-1, -1})) << "kept in the cache";
    EXPECT_EQ(at(u"5000"), (std::pair<double, double>{-1, -1})) << "kept in the cache";
    // The egg leaves the window only from its picture.
    ASSERT_TRUE(hatch->PutEgg(400, 84));
    // The sub id links the picture to the drag request: the picture reports it and the window
    // compares it. The cases below use it, 0 and the value for no index, and only the first may
    // give drag data.
    EXPECT_EQ(hatch->m_pEggPicture->m_nIndex, KOrvanPetHatchDlg::kEggSubId);
    struct Drag {
        int32_t element;
        int expected;
    } const drags[] = {{KOrvanPetHatchDlg::kEggSubId, 1}, {0, 0}, {KItemPicture::kNoIndex, 0}};
    for (const Drag& drag : drags) {
        SDragData data;
        EXPECT_EQ(hatch->AskDragData(drag.element, &data), drag.expected) << drag.element;
    }
}

// ---------------------------------------------------------------- the skill window

class PetSkillTest : public PetChoiceTest {
protected:
    // Four skills for four situations: one with two levels, one with a single level, a passive
    // one, and one the pet's kind names although no record of it exists.
    static constexpr uint32_t kBite = 700, kHowl = 701, kHide = 702, kNoRecord = 703;
    // Loads real string tables, fills the skill and item tables and builds the skill window. The
    // number of children comes from a member, so a derived fixture can ask for a shorter layout
    // before this runs.
    void SetUp() override {
        PetChoiceTest::SetUp();
        SetUIStrings({{162, u"Learn"}, {163, u"Raise"}, {170, u"Use the book"}, {6189, u"Level "},
                      {15175, u"Active skills"}});
        m_pTree = std::make_unique<ScratchGameTree>("petskill");
        m_pLanguage = std::make_unique<ValueScope<int32_t>>(KSystemConfig::Instance()->m_nNowLanguage, 0);
        Region().Set(0);
        const std::pair<int, std::string> rows[] = {
            {1123, "Next level"}, {1125, " HP"}, {1126, " MP"}, {1127, "Cool-down: "}, {1128, " h "},
            {1129, " min "}, {1130, " s"}, {1131, "No cool-down"}, {1132, "Cast:"}, {1133, "Instant cast"},
            {1134, "Range "}, {1139, " m"}, {18952, "Use %s?"}};
        m_Tables.Set(GameTextTables::kBRX, "1\t1123\tnote\n");
        std::string base = "#id\tnote\ttype\tcentre\n", texts = "#id\ttext\n";
        for (const auto& [id, text] : rows) {
            base += std::to_string(id) + "\tx\t0\t0\n";
            texts += std::to_string(id) + "\t" + text + "\n";
        }
        m_Tables.Set(GameTextTables::kBase, base);
        m_Tables.Set(GameTextTables::kHome, texts);
        m_Tables.Write(*m_pTree);
        KLogCapture stringsLog;
        // Replaces the empty string manager of the base set-up. It must happen after the tables
        // were written and before texts are asked for, as cool-down and level texts are put
        // together from these strings.
        ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0) << stringsLog.Dump();
        m_pSkills = Singletons().Fresh<CSkillManager>();
        Skill(kBite, 1, u"Bite", 0);
        Skill(kBite, 2, u"Bite", 0);
        Skill(kHowl, 1, u"Howl", 0);
        Skill(kHide, 1, u"Hide", 1);
        // The order in this list is the order in which the window shows the skills. The passive
        // one and the one without a record drop out, which leaves Bite and Howl.
        m_pPets->m_vecPetKind.front()->vecSkillID = {kBite, kHowl, kHide, kNoRecord};
        // Learning Howl needs two of item 310, one of 311 and one of 999. The last lies outside
        // the item table and so is an unknown item, whose picture stays hidden.
        Need(kHowl, 1, {{310, 2}, {311, 1}, {999, 1}});
        for (uint32_t id : {310u, 311u}) {
            auto attr = std::make_unique<SITEMATTR>();
            attr->unItemID = id;
            attr->strIconName = KBasicString(u"ITEM.ICON");
            m_pItems->m_arrpItemAttr[id] = std::move(attr);
        }
        CItemAreaMain* area = m_pMain->GetItemAreaMain();
        // The area is given its room before the items are put in. One of each is held, so 311 is
        // enough and 310 is one short.
        area->SetMaxArea(60);
        area->PutItem(3, 310, 1);
        area->PutItem(4, 311, 1);
        m_pSkillDlg = static_cast<KOrvanPetSkillDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanPetSkillDlg", 0, 0, 420, 420, 2, 0, 0));
        ASSERT_NE(m_pSkillDlg, nullptr);
        Children(m_pSkillDlg, m_nChildren);
        KLogCapture layoutLog;
        m_pSkillDlg->InitWindow();
        // Remembered here, because the capture ends with this function and a test for the short
        // layout could no longer read the line.
        m_bShortLayoutLogged = layoutLog.Contains(u"gives 6 of 17 children");
        m_pSkillDlg->ShowWindow(eShow_Hide, 0);
    }
    // The kinds are listed by position, and a smaller count simply stops earlier. The kinds have
    // to stay in the window's binding order.
    static void Children(KOrvanPetSkillDlg* window, int32_t count) {
        static const char16_t* const kKinds[17] = {
            u"KWindowBase", u"KWindowBase", u"KEdit",       u"KComboBox",   u"KListCtrl",   u"KSimplePicture",
            u"KRichEditor", u"KLabel",      u"KRichEditor", u"KRichEditor", u"KWindowBase", u"KItemPicture",
            u"KItemPicture", u"KItemPicture", u"KItemPicture", u"KItemPicture", u"KButton"};
        for (int32_t i = 0; i < count; ++i) {
            KWindowBase* child = window->AddClientWindow(kKinds[i], 0, 20 * i, 100, 18, 0, 1);
            // The learn button needs a text of its own before the set-up, because the window later
            // changes the first text between learning, raising and using a book. The tests read
            // that same text back.
            if (i == 16 && child) child->AddStaticText(KBasicString(u"?"), 5, 5, KColor{255, 255, 255, 255}, KColor{0, 0, 0, 255});
        }
    }
    // Enters one level of a skill. The MP cost is five times the level, so levels can be told
    // apart, and the distances are tenths of a metre. The record is handed to the map as a plain
    // pointer under its own key, so each level is a separate entry.
    void Skill(uint32_t id, uint8_t level, const char16_t* name, uint8_t passive, float cool = 3725.9f) {
        auto* s = new SSkillAttr;
        s->wSkillID = uint16_t(id);
        s->byLev = level;
        s->strName = KBasicString(name);
        s->strIconName = KBasicString(u"SKILL.ICON");
        s->strMemo = KBasicString(u"Teeth.");
        s->byActiveType = passive;
        s->wCostHP = 0;
        s->wCostMP = uint16_t(5 * level);
        s->fCoolDown = cool;
        s->fCastTime = 1.5f;
        s->wMinDistance = 10;
        s->wMaxDistance = 35;
        m_pSkills->m_mapSkill.InsertUniqueResize(s->GetKey(), s);
    }
    // Enters what a skill level costs in items, three at most. The list of owners keeps the row
    // and the map only points to it, under the id times 1000 plus the level: Howl at level 1 is
    // 701001.
    void Need(uint32_t skill, int32_t level, std::vector<std::pair<int32_t, int32_t>> items) {
        auto row = std::make_unique<SPetSkillData>();
        row->wSkillID = uint16_t(skill);
        row->nLevel = level;
        for (size_t i = 0; i < items.size() && i < 3; ++i) {
            row->anItemID[i] = items[i].first;
            row->anItemCount[i] = items[i].second;
        }
        // The pointer is put in the map before the row moves into the owning list. In the other
        // order the local owner would already be empty and the map would get a null.
        m_pPets->m_mapPetSkill[int64_t(skill) * 1000 + level] = row.get();
        m_pPets->m_vecPetSkill.push_back(std::move(row));
    }
    // The 82/11 payload (the learn state) of a pet with its skills.
    static std::vector<uint8_t> LearnBytes(uint64_t pet, uint8_t code, std::vector<std::pair<uint32_t, uint8_t>> skills,
                                           uint8_t count = 0xFF, std::u16string name = u"Ember") {
        std::vector<uint8_t> out = Id(pet);
        out.push_back(code);
        out.push_back(count == 0xFF ? uint8_t(skills.size()) : count);
        out.resize(out.size() + 6, 0);
        out.push_back(uint8_t(kKind));
        out.push_back(uint8_t(kKind >> 8));
        // Seventeen units, one more than the longest name, so a name of 16 still ends in a zero.
        for (size_t i = 0; i < 17; ++i) {
            const uint16_t unit = i < name.size() ? uint16_t(name[i]) : 0;
            out.push_back(uint8_t(unit));
            out.push_back(uint8_t(unit >> 8));
        }
        for (size_t i = 0; i < 10; ++i) {
            // All ten places are written, the unused ones with zeros, because the block has a
            // fixed length. A skill is a 32-bit id, a level byte and three padding bytes.
            const uint32_t id = i < skills.size() ? skills[i].first : 0;
            for (int b = 0; b < 4; ++b) out.push_back(uint8_t(id >> (8 * b)));
            out.push_back(i < skills.size() ? skills[i].second : 0);
            out.resize(out.size() + 3, 0);
        }
        return out;
    }
    int SendLearn(const std::vector<uint8_t>& bytes) {
        CMessageWriter w;
        for (uint8_t b : bytes) w.WriteU8(b);
        return Dispatch(82, 11, w);
    }
    // Reads one of the window's two level texts, 0 for the first block and 1 for the second.
    std::u16string EditorText(int32_t which) {
        KBasicString out;
        m_pSkillDlg->m_pLevelEdit[which]->GetTextContent(out);
        return std::u16string(out.View());
    }
    // Opens the window through the choice window and 82/11 code 4.
    void OpenAtNpc(std::vector<std::pair<uint32_t, uint8_t>> skills) {
        m_pChoice->SetFunctionType(KOrvanChosPetDlg::EPFT_PetTrade_SkillLearn);
        m_pChoice->ShowWindow(eShow_Show, 0);
        m_pChoice->OnCommand(KOrvanChosPetDlg::kLineCommand, 0);
        m_pChoice->OnOK();
        ASSERT_EQ(SendLearn(LearnBytes(kFirst, 4, skills)), 0);
    }
    int32_t m_nChildren = 17;
    bool m_bShortLayoutLogged = false;
    // Kept for the whole test so the written tables and the language setting last until the
    // windows are done with them.
    std::unique_ptr<ScratchGameTree> m_pTree;
    std::unique_ptr<ValueScope<int32_t>> m_pLanguage;
    GameTextTables m_Tables;
    CSkillManager* m_pSkills = nullptr;
    KOrvanPetSkillDlg* m_pSkillDlg = nullptr;
};

TEST_F(PetSkillTest, TheLearnStateIsReadFieldByField) {
    const std::vector<uint8_t> w = LearnBytes(0x1122334455667788ull, 3, {{kBite, 2}, {0x12345, 7}}, 2, u"Sixteen units ok");
    // Ties the helper's layout to the size the reader expects. If a field changes on one side
    // only, this fails before the less clear comparisons below.
    ASSERT_EQ(w.size(), SPetLearnState::kBytes);
    SPetLearnState state;
    ASSERT_TRUE(state.Read(w.data(), w.size()));
    EXPECT_EQ(state.qwPetID, 0x1122334455667788ull);
    EXPECT_EQ(state.byFunctionCode, 3);
    EXPECT_EQ(state.wKindID, kKind);
    EXPECT_EQ(std::u16string(state.Name().View()), u"Sixteen units ok");
    EXPECT_EQ(state.LevelOf(kBite), 2);
    // The second skill's id needs more than 16 bits, so this shows that the learn state keeps it
    // whole. A skill not in the block gives level 0.
    EXPECT_EQ(state.LevelOf(0x12345), 7);
    EXPECT_EQ(state.LevelOf(kHowl), 0);
    // Twelve skills in a block: ten taken, with a line.
    std::vector<std::pair<uint32_t, uint8_t>> many;
    for (uint32_t i = 0; i < 10; ++i) many.push_back({800 + i, 1});
    // The block says twelve and holds ten. The count is lowered to ten and the last real entry,
    // 809, is still found.
    const std::vector<uint8_t> twelve = LearnBytes(1, 3, many, 12);
    KLogCapture log;
    ASSERT_TRUE(state.Read(twelve.data(), twelve.size()));
    EXPECT_EQ(state.byCount, 10);
    EXPECT_EQ(state.LevelOf(809), 1);
    EXPECT_TRUE(log.Contains(u"12 skills, ten taken")) << log.Dump();
    // A short buffer leaves the state as it was.
    EXPECT_FALSE(state.Read(twelve.data(), 131));
    EXPECT_EQ(state.qwPetID, 1u);
}

TEST_F(PetSkillTest, CoolDownAndLevelBlockTexts) {
    // Fractions are dropped, so 3725.9 counts as 3725: one hour, two minutes and five seconds.
    // Anything below a second is no cool-down. Hours and minutes are left out when they are 0,
    // while the seconds are always written, as in "1 h 0 s".
    struct Case {
        float seconds;
        const char16_t* text;
    } const cases[] = {
        {3725.9f, u"Cool-down: 1 h 2 min 5 s"}, {0.5f, u"No cool-down"}, {0.0f, u"No cool-down"},
        {1.0f, u"Cool-down: 1 s"},              {3600.0f, u"Cool-down: 1 h 0 s"}, {61.0f, u"Cool-down: 1 min 1 s"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::u16string(KOrvanPetSkillDlg::CoolDownText(c.seconds).View()), c.text) << c.seconds;
    SSkillAttr skill;
    skill.wCostHP = 12;
    skill.wCostMP = 7;
    skill.fCoolDown = 0.5f;
    skill.fCastTime = 2.0f;
    skill.wMinDistance = 5;
    skill.wMaxDistance = 40;
    skill.strMemo = KBasicString(u"Teeth.");
    KBasicString lines[3];
    // The three lines are the costs with the cool-down, the cast time with the range, and the
    // description. The distances 5 and 40 are tenths and become 0.5 and 4.0.
    KOrvanPetSkillDlg::LevelBlock(skill, lines);
    EXPECT_EQ(std::u16string(lines[0].View()), u"12 HP\t7 MP\tNo cool-down");
    EXPECT_EQ(std::u16string(lines[1].View()), u"Cast: 2.0  s\t\tRange 0.5 - 4.0 m");
    EXPECT_EQ(std::u16string(lines[2].View()), u"Teeth.");
    skill.wCostHP = skill.wCostMP = 0;
    skill.fCastTime = 0.0f;
    skill.wMaxDistance = 0;
    // The same lines again with empty values: costs of 0 vanish with their tabs, a cast time of 0
    // has its own text, and a greatest distance of 0 leaves the range out but keeps the two tabs.
    KOrvanPetSkillDlg::LevelBlock(skill, lines);
    EXPECT_EQ(std::u16string(lines[0].View()), u"No cool-down");
    EXPECT_EQ(std::u16string(lines[1].View()), u"Instant cast\t\t");
}

TEST_F(PetSkillTest, CodeFourOpensTheWindowAndLearningSendsCodeZeroOrOne) {
    Pets({Block(kFirst, kKind, 1, u"Ember"), Block(kSecond, kKind, 1, u"Blaze")});
    OpenAtNpc({{kBite, 1}});
    ASSERT_TRUE(m_pSkillDlg->IsVisible());
    // The active skills with a level-1 record, the learned one green.
    EXPECT_EQ(m_pSkillDlg->ListedSkills(), (std::vector<uint32_t>{kBite, kHowl}));
    ASSERT_EQ(m_pSkillDlg->m_pSkillList->GetItemCount(), 2);
    // Gives the colour of a row's first cell, by which the window marks the skills a pet already
    // has. The cell is known to hold a string, so the cast is not checked.
    auto colour = [this](int32_t row) {
        auto* cell = static_cast<KListItemString*>(m_pSkillDlg->m_pSkillList->GetListItem(row)->GetContent(0));
        return cell->m_Color;
    };
    EXPECT_EQ(colour(0), (KColor{0xFF, 0x00, 0xC8, 0x00}));
    EXPECT_EQ(colour(1), (KColor{255, 255, 255, 255}));
    EXPECT_EQ(std::u16string(m_pSkillDlg->m_pNameEdit->GetWindowText().View()), u"Ember");
    // A skill the pet lacks: block 1 empty, the next level in the first
    // editor, the materials against the backpack.
    m_pSkillDlg->SetSelListIndex(1);
    EXPECT_EQ(m_pSkillDlg->SelectedLevel(), 0);
    EXPECT_EQ(m_pSkillDlg->m_pLevelLabel->GetStaticText(0), KBasicString(u"Level 0"));
    EXPECT_EQ(EditorText(0).rfind(u"Next level", 0), 0u);
    EXPECT_EQ(EditorText(1), u"");
    EXPECT_EQ(std::u16string(m_pSkillDlg->m_pLearnBtn->GetStaticText(0).View()), u"Learn");
    // Count is what the backpack holds and max is what the skill needs. Picture state 3 marks too
    // few, 1 of 2, and 0 marks enough. Missing items do not keep the request below from going out;
    // the window only shows them.
    struct Pic {
        uint16_t count, max;
        int32_t state;
        bool hidden;
    } const pics[] = {{1, 2, 3, false}, {1, 1, 0, false}, {0, 0, 0, true}};
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        KItemPicture* picture = m_pSkillDlg->m_apItemPic[i];
        EXPECT_EQ(picture->IsHidden(), pics[i].hidden);
        if (pics[i].hidden) continue;
        EXPECT_EQ(picture->m_wCount, pics[i].count);
        EXPECT_EQ(picture->m_wMax, pics[i].max);
        EXPECT_EQ(picture->m_nIconState, pics[i].state);
    }
    Sent().Clear();
    m_pSkillDlg->OnCommand(eCmd_LClick, KOrvanPetSkillDlg::kLearnParam);
    // Code 0 learns a new skill. The skill id 701 is 0x2BD and follows as BD 02 00 00.
    const std::vector<uint8_t> learn = Cat(Cat({10}, Id(kFirst)), {0, 0, 0, 0, 0xBD, 0x02, 0, 0});
    EXPECT_EQ(PetRequests(), (std::vector<std::vector<uint8_t>>{learn}));
    // A learned skill raises (code 1); the answer keeps the selection.
    m_pSkillDlg->SetSelListIndex(0);
    EXPECT_EQ(std::u16string(m_pSkillDlg->m_pLearnBtn->GetStaticText(0).View()), u"Raise");
    EXPECT_NE(EditorText(0).find(u"Cool-down: 1 h 2 min 5 s"), std::u16string::npos);
    EXPECT_EQ(EditorText(1).rfind(u"Next level", 0), 0u);
    Sent().Clear();
    m_pSkillDlg->OnBtnLearn();
    // Bite is known, so the same button now sends code 1, with 700 as BC 02 00 00.
    EXPECT_EQ(PetRequests(), (std::vector<std::vector<uint8_t>>{Cat(Cat({10}, Id(kFirst)), {1, 0, 0, 0, 0xBC, 0x02, 0, 0})}));
    // At its last level the button is disabled and sends nothing.
    ASSERT_EQ(SendLearn(LearnBytes(kFirst, 0, {{kBite, 2}})), 0);
    EXPECT_EQ(m_pSkillDlg->SelectedIndex(), 0);
    EXPECT_TRUE(m_pSkillDlg->NextLevelMissing());
    EXPECT_EQ(m_pSkillDlg->m_pLearnBtn->m_nButtonState, eButtonState_Disabled);
    EXPECT_EQ(m_pMain->GetPetAttrInfo(kFirst)->vecSkill, (std::vector<SPetSkillEntry>{{kBite, 2}}));
    Sent().Clear();
    // The button is disabled, but the handler is called all the same and has to see for itself
    // that no next level exists.
    m_pSkillDlg->OnBtnLearn();
    EXPECT_TRUE(PetRequests().empty());
    // Escape hides it; a selection past the list only hides the details.
    m_pSkillDlg->SetSelListIndex(5);
    EXPECT_TRUE(m_pSkillDlg->m_pLearnBtn->IsHidden());
    m_pSkillDlg->OnCancel();
    EXPECT_FALSE(m_pSkillDlg->IsVisible());
}

// The list keeps its skills while a choice window exists, whatever function
// type it holds now (a skill-book close resets it to 12), and a skill the
// learn state lists counts as the pet's at any level, level 0 too: it is
// green, and a skill book offers it.
TEST_F(PetSkillTest, TheSkillsAreListedWhileTheChoiceWindowExistsAndAListedSkillCountsAtLevelZero) {
    // The pet knows Bite at level 0. The level alone cannot tell this from a skill that is not
    // listed, so the window has to look for the entry itself.
    const std::vector<uint8_t> bytes = LearnBytes(kFirst, 0, {{kBite, 0}});
    SPetLearnState state;
    ASSERT_TRUE(state.Read(bytes.data(), bytes.size()));
    auto colour = [this](int32_t row) {
        auto* cell = static_cast<KListItemString*>(m_pSkillDlg->m_pSkillList->GetListItem(row)->GetContent(0));
        return cell->m_Color;
    };
    struct Case {
        int32_t type;
        std::vector<uint32_t> listed;
    } const cases[] = {{12, {kBite, kHowl}},
                       {KOrvanChosPetDlg::EPFT_PetTrade_SkillLearn, {kBite, kHowl}},
                       {KOrvanChosPetDlg::EPFT_SkillBook, {kBite}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        m_pChoice->SetFunctionType(c.type);
        // The list is built when the state arrives, so the function is set before this call. The
        // skill book shows only what the pet has; otherwise all active skills of the kind appear.
        m_pSkillDlg->UpdatePetLearnState(state);
        EXPECT_EQ(m_pSkillDlg->ListedSkills(), c.listed);
        ASSERT_GE(m_pSkillDlg->m_pSkillList->GetItemCount(), 1);
        EXPECT_EQ(colour(0), (KColor{0xFF, 0x00, 0xC8, 0x00})) << "listed by the learn state";
        m_pSkillDlg->SetSelListIndex(0);
        EXPECT_EQ(m_pSkillDlg->SelectedIndex(), 0);
        EXPECT_EQ(m_pSkillDlg->m_pLearnBtn->m_nButtonState, eButtonState_Normal);
    }
}

// Closing at an NPC the player no longer talks to, and learning without a
// pet function, leave a debug line in the chat only while debug output is
// on.
TEST_F(PetSkillTest, ClosingAwayFromTheNpcLeavesADebugLineOnlyWhileDebugOutputIsOn) {
    // The tables loaded by the set-up are replaced by an empty manager for this test, which looks
    // only at the raw debug line in the chat.
    Singletons().Fresh<CStringInfoManager>();
    // Holds the global chat window and restores it at the end. The scope is made before the
    // pointer is changed below, so that it keeps the earlier value.
    ValueScope<KOrvanChannelSetDlg*> chatScope(KOrvansWindowManager::s_pChannelSetDlg);
    auto* chat = static_cast<KOrvanChannelSetDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanChannelSetDlg", 0, 0, 300, 200, 2, 0, 1));
    ASSERT_NE(chat, nullptr);
    KOrvansWindowManager::s_pChannelSetDlg = chat;
    // Returns the chat lines and empties the chat in one step, so each call gives only what was
    // added since the last one. The call at the start of each round uses it to throw earlier lines
    // away.
    auto lines = [chat] {
        std::vector<std::u16string> out;
        for (const auto& line : chat->Lines()) out.emplace_back(line.m_strText.View());
        chat->ClearHoverBoardMessage();
        return out;
    };
    m_pChoice->SetFunctionType(KOrvanChosPetDlg::EPFT_PetTrade_SkillLearn);
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug);
        DebugLevel().Show(debug);
        lines();
        m_pSkillDlg->OnCancel();
        EXPECT_EQ(lines(), debug ? std::vector<std::u16string>{u"Debug: KOrvanPetSkillDlg::OnCancel() the player does not talk"}
                                 : std::vector<std::u16string>{});
    }
}

TEST_F(PetSkillTest, TheSkillBookAsksThenSendsItsSkillForTheKeptPet) {
    Pets({Block(kFirst, kKind, 1, u"Ember"), Block(kSecond, kKind, 1, u"Blaze")});
    // The skills are added to the record after the list message, as a list from the server brings
    // none here. The book's choice window builds its learn state from this record and not from a
    // server answer.
    m_pMain->GetPetAttrInfo(kSecond)->vecSkill = {{kBite, 1}, {kHowl, 1}};
    Item(320, 68);
    m_pChoice->SetFunctionType(KOrvanChosPetDlg::EPFT_SkillBook);
    m_pChoice->ShowWindow(eShow_Show, 0);
    m_pChoice->OnCommand(KOrvanChosPetDlg::kLineCommand, 1);
    m_pChoice->OnOK();
    ASSERT_TRUE(m_pSkillDlg->IsVisible());
    EXPECT_EQ(m_pSkillDlg->LearnState().qwPetID, kSecond);
    EXPECT_EQ(m_pSkillDlg->ListedSkills(), (std::vector<uint32_t>{kBite, kHowl})) << "only the learned skills";
    m_pSkillDlg->SetSelListIndex(1);
    EXPECT_EQ(std::u16string(m_pSkillDlg->m_pLearnBtn->GetStaticText(0).View()), u"Use the book");
    Sent().Clear();
    // The question hides the window and stores the skill, and the request is sent only by the
    // answer. The skill has to be kept because the selection can change while the box is open.
    m_pSkillDlg->OnBtnLearn();
    EXPECT_TRUE(PetRequests().empty()) << "the box asks first";
    EXPECT_EQ(m_pMain->m_bConfirmBoxOpen, 1);
    EXPECT_FALSE(m_pSkillDlg->IsVisible());
    EXPECT_EQ(m_pSkillDlg->BookSkillID(), kHowl);
    // A second ask while the box is pending does nothing.
    m_pSkillDlg->SetSelListIndex(0);
    // The open question already belongs to Howl. A second one must not replace the stored skill,
    // or the player's Yes would be used for a skill that was not asked about.
    m_pSkillDlg->OnBtnLearn();
    EXPECT_EQ(m_pSkillDlg->BookSkillID(), kHowl);
    // The first pet goes before the answer: the book still goes to the kept one.
    Pets({Block(kSecond, kKind, 1, u"Blaze")});
    KPlayerBase::MessageDlgCallBack(m_pMain.get(), 8, 59, nullptr, 0);
    // Sub command 16 has its own order: the item id 320 as 40 01 00 00, a zero byte, the slot 84,
    // the skill in two bytes, and the pet's id at the end. The skill has only 16 bits here, unlike
    // in the other skill requests.
    const std::vector<uint8_t> book = Cat({16, 0x40, 0x01, 0, 0, 0, 84, 0xBD, 0x02}, Id(kSecond));
    EXPECT_EQ(PetRequests(), (std::vector<std::vector<uint8_t>>{book}));
    // The kept pet gone: a line, nothing sent.
    m_pSkillDlg->ShowWindow(eShow_Show, 0);
    // The window works from the learn state it was opened with, so Howl can still be chosen. The
    // pet is taken out of the list only after the question was asked.
    m_pSkillDlg->SetSelListIndex(1);
    m_pSkillDlg->OnBtnLearn();
    Pets({Block(kFirst, kKind, 1, u"Ember")});
    Sent().Clear();
    KLogCapture log;
    KPlayerBase::MessageDlgCallBack(m_pMain.get(), 8, 59, nullptr, 0);
    EXPECT_TRUE(PetRequests().empty());
    EXPECT_TRUE(log.Contains(u"the pet is gone")) << log.Dump();
    // No pet function: the button only writes a debug line.
    m_pChoice->SetFunctionType(KOrvanChosPetDlg::EPFT_PetTrade_Release);
    Sent().Clear();
    m_pSkillDlg->OnBtnLearn();
    EXPECT_TRUE(PetRequests().empty());
}

TEST_F(PetSkillTest, ABookSkillPastSixteenBitsIsRefused) {
    Pets({Block(kFirst, kKind, 1, u"Ember")});
    // The lower 16 bits of this id are those of Howl, 701. Anything that cuts the id would
    // silently take one skill for the other.
    const uint32_t wide = 0x10000 + kHowl;
    m_pPets->m_vecPetKind.front()->vecSkillID = {kBite, wide};
    Item(320, 68);
    m_pChoice->SetFunctionType(KOrvanChosPetDlg::EPFT_SkillBook);
    m_pChoice->ShowWindow(eShow_Show, 0);
    m_pChoice->OnCommand(KOrvanChosPetDlg::kLineCommand, 0);
    m_pMain->GetPetAttrInfo(kFirst)->vecSkill = {{kBite, 1}, {wide, 1}};
    m_pChoice->OnOK();
    // The wide id has no record of its own (the table keys by 16 bits), so
    // it is not listed as the skill it would alias.
    EXPECT_EQ(m_pSkillDlg->ListedSkills(), (std::vector<uint32_t>{kBite}));
    // The full id is kept in the learn state and still has its level. Only the list leaves the
    // skill out.
    SPetLearnState state = m_pSkillDlg->LearnState();
    EXPECT_EQ(state.LevelOf(wide), 1);
}

// The window on a layout of six children.
class PetSkillShortTest : public PetSkillTest {
protected:
    // Runs before the set-up, which reads the number while it builds the window. Set in the test
    // itself, it would come too late.
    PetSkillShortTest() { m_nChildren = 6; }
};

TEST_F(PetSkillShortTest, AShortLayoutBindsWhatIsThereAndDoesNothingWrong) {
    EXPECT_TRUE(m_bShortLayoutLogged);
    EXPECT_EQ(m_pSkillDlg->m_pLearnBtn, nullptr);
    // Position 5 is the last child of this layout and the learn button would be at 16. So the icon
    // is the last control that is bound.
    EXPECT_NE(m_pSkillDlg->m_pSkillIcon, nullptr);
    Pets({Block(kFirst, kKind, 1, u"Ember")});
    OpenAtNpc({{kBite, 1}});
    EXPECT_TRUE(m_pSkillDlg->IsVisible());
    EXPECT_EQ(m_pSkillDlg->ListedSkills(), (std::vector<uint32_t>{kBite, kHowl}));
    m_pSkillDlg->SetSelListIndex(1);
    Sent().Clear();
    // The handler works from the window's selection and learn state, not from a control. The
    // request therefore goes out even though no button exists.
    m_pSkillDlg->OnBtnLearn();
    EXPECT_EQ(PetRequests().size(), 1u) << "the request needs no button";
    m_pSkillDlg->OnCancel();
    EXPECT_FALSE(m_pSkillDlg->IsVisible());
    // A short 82/11 is dropped by its length check and opens nothing.
    CMessageWriter shortMessage;
    shortMessage.WriteZeros(100);
    // The message has 100 bytes and the learn state needs 132. The handler reports it as refused,
    // and the window that was just closed stays closed.
    EXPECT_NE(Dispatch(82, 11, shortMessage), 0);
    EXPECT_FALSE(m_pSkillDlg->IsVisible());
}

// ---------------------------------------------------------------- the skill information window

// The window with its page and six rows; `rowChildren` children a row.
class PetSkillInfoTest : public PetSkillTest {
protected:
    // Adds two more item rows, for Bite at level 2 and for the skill without a record. The page
    // and its rows are filled from the inside out: a row is set up before its page and the page
    // before the window.
    void SetUp() override {
        PetSkillTest::SetUp();
        Need(kBite, 2, {{310, 1}});
        Need(kNoRecord, 1, {{311, 3}});
        m_pInfo = static_cast<KOrvanPetSkillInfoDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanPetSkillInfoDlg", 0, 0, 420, 300, 2, 0, 0));
        ASSERT_NE(m_pInfo, nullptr);
        const char16_t* const kinds[5] = {u"KWindowBase", u"KWindowBase", u"KButton", u"KWindowBase",
                                          u"KOrvanPetSkillListPage"};
        for (int32_t i = 0; i < m_nWindowChildren; ++i) {
            // Only the list page is created hidden, as the window's page manager shows it when the
            // window opens.
            KWindowBase* child = m_pInfo->AddClientWindow(kinds[i], 0, 0, 400, 260, 0, i == 4 ? 0 : 1);
            if (i == 4) FillPage(child);
        }
        KLogCapture log;
        m_pInfo->InitWindow();
        m_bWindowShortLogged = log.Contains(u"KOrvanPetSkillInfoDlg::InitWindow() the layout gives");
        m_pInfo->ShowWindow(eShow_Hide, 0);
        // Is null when the layout has no page. Tests that use it check this first, and the test
        // with two children expects it.
        m_pPage = m_pInfo->m_pListPage;
    }
    // Positions 0 to 2 are plain windows, 3 is the scroll bar and the rest are rows. Each row has
    // its frame, its skill cell and its pictures before it is set up, and the page follows when
    // all rows are ready.
    void FillPage(KWindowBase* page) {
        for (int32_t i = 0; i < m_nPageChildren; ++i) {
            const char16_t* kind = i < 3 ? u"KWindowBase" : i == 3 ? u"KScrollBar" : u"KPetSkillSubLine";
            KWindowBase* child = page->AddClientWindow(kind, 0, 40 * i, 380, 36, 0, i < 4 ? 1 : 0);
            if (i < 4) continue;
            child->AddClientWindow(u"KWindowBase", 0, 0, 380, 36, 0, 1);
            child->AddClientWindow(u"KSkillInfo", 0, 0, 36, 36, 0, 1);
            for (int32_t k = 0; k < m_nRowPictures; ++k) child->AddClientWindow(u"KItemPicture", 40 + 36 * k, 0, 32, 32, 0, 1);
            child->InitWindow();
        }
        page->InitWindow();
    }
    // Whether a row shows its frame and cell, and each picture's count/max
    // (0/0: hidden).
    struct RowLook {
        bool shown;
        std::vector<std::pair<uint16_t, uint16_t>> pictures;
        bool operator==(const RowLook&) const = default;
    };
    // Sums a row up in one value that can be compared. Hidden pictures and ones the layout lacks
    // both give 0/0, so the same expectations serve full and short layouts. Shown means that the
    // frame and the skill cell are both visible.
    static RowLook Look(const KPetSkillSubLine* row) {
        RowLook look{!row->m_pFrame->IsHidden() && !row->m_pSkillCell->IsHidden(), {}};
        for (int32_t i = 0; i < 3; ++i) {
            const KItemPicture* picture = row->GetItemPic(i);
            if (!picture || picture->IsHidden())
                look.pictures.push_back({0, 0});
            else
                look.pictures.push_back({picture->m_wCount, picture->m_wMax});
        }
        return look;
    }
    bool m_bWindowShortLogged = false;
    // The three counts are members so that derived fixtures can lower them in their constructors.
    // The defaults give a full window: five children, six rows on the page and five pictures in a
    // row.
    int32_t m_nWindowChildren = 5;
    int32_t m_nPageChildren = 10;
    int32_t m_nRowPictures = 5;
    KOrvanPetSkillInfoDlg* m_pInfo = nullptr;
    KOrvanPetSkillListPage* m_pPage = nullptr;
};

TEST_F(PetSkillInfoTest, TheRowsShowBothListsThreeAtATimeAndFollowTheScrollBar) {
    ASSERT_NE(m_pPage, nullptr);
    ASSERT_NE(m_pPage->m_apRowB[2], nullptr);
    // The rows bound in the order A0, B0, A1, B1, A2, B2.
    EXPECT_EQ(m_pPage->m_apRowA[1], m_pPage->m_vecChild[6]);
    EXPECT_EQ(m_pPage->m_apRowB[0], m_pPage->m_vecChild[5]);
    // List positions from 0 to 3 can be the first row.
    EXPECT_EQ(m_pPage->m_pScrollBar->m_nRange, 3);
    // Nothing fills the lists: the window opens with every row hidden.
    m_pInfo->ShowWindow(eShow_Show, 0);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Look(m_pPage->m_apRowA[i]), (RowLook{false, {{0, 0}, {0, 0}, {0, 0}}})) << i;
        EXPECT_EQ(Look(m_pPage->m_apRowB[i]), (RowLook{false, {{0, 0}, {0, 0}, {0, 0}}})) << i;
    }
    const RowLook hidden{false, {{0, 0}, {0, 0}, {0, 0}}};
    // Four entries for three rows, so one waits below until the page is scrolled. Each stands for
    // one situation: a full entry, a level without an item row, a skill without a record, and
    // another full one.
    m_pPage->m_vecListA = {{kHowl, 1}, {kBite, 1}, {kNoRecord, 1}, {kBite, 2}};
    m_pPage->m_vecListB = {{kBite, 2}};
    m_pPage->SetPetSkillInfo();
    struct Case {
        const char* what;
        const KPetSkillSubLine* row;
        RowLook look;
    } const cases[] = {
        // Held 1 of 2 shows 1/2, 1 of 1 shows 1/1, an unknown item stays hidden.
        {"a skill with its items", m_pPage->m_apRowA[0], {true, {{1, 2}, {1, 1}, {0, 0}}}},
        {"no pet-skill row", m_pPage->m_apRowA[1], hidden},
        {"no skill record: only its items", m_pPage->m_apRowA[2], {false, {{1, 3}, {0, 0}, {0, 0}}}},
        {"list B beside it", m_pPage->m_apRowB[0], {true, {{1, 1}, {0, 0}, {0, 0}}}},
        {"list B ended", m_pPage->m_apRowB[1], hidden},
    };
    for (const Case& c : cases) EXPECT_EQ(Look(c.row), c.look) << c.what;
    // The cell holds both the skill and the level of the list entry, so two rows with the same
    // skill at different levels are not mixed up.
    EXPECT_EQ(m_pPage->m_apRowA[0]->m_pSkillCell->GetLv(), 1);
    EXPECT_EQ(m_pPage->m_apRowA[0]->m_pSkillCell->m_wSkillID, kHowl);
    EXPECT_EQ(m_pPage->m_apRowB[0]->m_pSkillCell->GetLv(), 2);
    // The cells belong to the window: a hovered one opens the window's level
    // selector and hands out no tip.
    KSkillInfo* cell = m_pPage->m_apRowA[0]->m_pSkillCell;
    EXPECT_EQ(cell->m_pOwnerDlg, m_pInfo);
    KFormattedTextData* tip = nullptr;
    int32_t start = 0, direction = 0;
    // Asking a cell for its tip is what hovering does. The result 1 says that there is no tip, and
    // the level selector is shown instead as a side effect.
    EXPECT_EQ(cell->QueryTipData(cell, &tip, &start, &direction, 0), 1);
    ASSERT_NE(m_pInfo->m_pCellLvSelector, nullptr);
    EXPECT_FALSE(m_pInfo->m_pCellLvSelector->IsHidden());
    EXPECT_EQ(cell->GenerateTipData(1, true), nullptr);
    // Scrolling one row: rebuilt from the second entry; the end of the
    // range sets the at-end flag.
    m_pPage->m_bAtEnd = 0;
    // With the first row at 1, the three rows show the entries 1 to 3: Bite at level 1, which
    // stays hidden, the skill without a record, and Bite at level 2. List B moves along and has
    // run out.
    m_pPage->OnScrollBarNotify(1);
    EXPECT_EQ(m_pPage->m_nFirstRow, 1);
    EXPECT_EQ(m_pPage->m_bAtEnd, 0);
    EXPECT_EQ(Look(m_pPage->m_apRowA[0]), hidden);
    EXPECT_EQ(Look(m_pPage->m_apRowA[2]), (RowLook{true, {{1, 1}, {0, 0}, {0, 0}}}));
    EXPECT_EQ(Look(m_pPage->m_apRowB[0]), hidden);
    m_pPage->OnScrollBarNotify(3);
    EXPECT_EQ(m_pPage->m_bAtEnd, 1);
    // Now the top row shows entry 3, the last one. A scroll position always names the entry in the
    // first row.
    EXPECT_EQ(Look(m_pPage->m_apRowA[0]), (RowLook{true, {{1, 1}, {0, 0}, {0, 0}}}));
    // Hiding the window: the first row and the scroll position back to 0,
    // every row hidden; the lists stay.
    m_pInfo->ShowWindow(eShow_Hide, 0);
    EXPECT_EQ(m_pPage->m_nFirstRow, 0);
    EXPECT_EQ(m_pPage->m_pScrollBar->GetPosition(), 0);
    EXPECT_EQ(Look(m_pPage->m_apRowA[0]), hidden);
    EXPECT_EQ(m_pPage->m_vecListA.size(), 4u);
    m_pPage->ClearLearnSkillList();
    EXPECT_TRUE(m_pPage->m_vecListA.empty());
    EXPECT_TRUE(m_pPage->m_vecListB.empty());
    // A skill id past 16 bits has no record of its own: its row stays hidden.
    Need(0x10000 + kHowl, 1, {});
    m_pPage->m_vecListA = {{0x10000 + kHowl, 1}};
    m_pPage->SetPetSkillInfo();
    EXPECT_EQ(Look(m_pPage->m_apRowA[0]), hidden);
}

TEST_F(PetSkillInfoTest, TheSwitchButtonShowsThePageAndCancelHides) {
    m_pInfo->ShowWindow(eShow_Show, 0);
    EXPECT_TRUE(m_pInfo->IsVisible());
    EXPECT_EQ(m_pInfo->m_PageManager.GetCurrentPage(), m_pPage);
    EXPECT_TRUE(m_pPage->IsVisible());
    EXPECT_EQ(m_pInfo->m_pSwitchBtn->m_nButtonState, eButtonState_Pressed);
    // Another page shown: the button is let go.
    m_pInfo->m_PageManager.HideAllPage();
    m_pInfo->RefreshSwitchButtonState();
    EXPECT_EQ(m_pInfo->m_pSwitchBtn->m_nButtonState, eButtonState_Normal);
    // A disabled button ignores its click; an enabled one shows the page.
    m_pInfo->m_pSwitchBtn->SetButtonDefaultState(eButtonState_Disabled);
    // The handler looks at the button's state before it acts, so even a direct call does nothing
    // while the button is disabled.
    m_pInfo->OnSwitchPage1();
    EXPECT_EQ(m_pInfo->m_PageManager.GetCurrentPage(), nullptr);
    m_pInfo->m_pSwitchBtn->SetButtonDefaultState(eButtonState_Normal);
    // Calls the handler that the set-up tied to the button, which shows that the connection exists
    // and not only that the function works.
    m_pInfo->m_pSwitchBtn->m_pfnClickHandler(KPoint{0, 0}, KPoint{0, 0}, 0);
    EXPECT_EQ(m_pInfo->m_PageManager.GetCurrentPage(), m_pPage);
    EXPECT_EQ(m_pInfo->m_pSwitchBtn->m_nButtonState, eButtonState_Pressed);
    m_pInfo->RenderWindow(KPoint{0, 0}, 0);
    // Closing plays the close sound (system sound 55).
    SoundRequestRecorder sounds;
    // Gives the sound a name, so that the request can be recognised. The recorder is made first
    // and only the closing falls into it.
    SoundRequestRecorder::NameSystemSounds({55});
    m_pInfo->OnCancel();
    EXPECT_FALSE(m_pInfo->IsVisible());
    EXPECT_EQ(sounds.Requests(), (std::vector<std::string>{"SYSSOUND.S55"}));
}

TEST_F(PetSkillInfoTest, ThePageAndARowDrawTheirOwnPictureAtTheirPlaceIntoTheCache) {
    // Each named picture is drawn once in the cache pass (mode 1) at the
    // window's place in its parent, at no other pass, and not while hidden.
    ASSERT_NE(m_pPage, nullptr);
    KPetSkillSubLine* row = m_pPage->m_apRowA[1];
    ASSERT_NE(row, nullptr);
    for (KWindowBase* window : {static_cast<KWindowBase*>(m_pPage), static_cast<KWindowBase*>(row)}) {
        // Windows built by hand may have no picture holder. It is made here only where it is
        // absent, so an existing one is not lost.
        if (!window->m_pSpellTile) window->m_pSpellTile = new KSpellTileFun(window);
    }
    m_pPage->m_pSpellTile->CutPicSetName(0, KBasicString(u"PETSKILL.PAGE"));
    // A size is needed besides the name, because the picture is cut to fit the window and would
    // have nothing to draw at size 0.
    m_pPage->m_pSpellTile->CutPicWidth(0, 380.0f);
    m_pPage->m_pSpellTile->CutPicHeight(0, 240.0f);
    row->m_pSpellTile->CutPicSetName(0, KBasicString(u"PETSKILL.ROW"));
    row->m_pSpellTile->CutPicWidth(0, 380.0f);
    row->m_pSpellTile->CutPicHeight(0, 36.0f);
    m_pPage->m_nX = 12;
    m_pPage->m_nY = 14;
    m_pInfo->ShowWindow(eShow_Show, 0);
    // Showing the window hides all rows, since its lists are empty. The row must therefore be
    // shown after the window and not before.
    row->ShowWindow(eShow_Show, 0);
    EngineTestRenderer renderer;
    // Gives the places at which a picture was drawn, in order. For this call the third and fourth
    // argument are the coordinates.
    auto drawnAt = [&](const std::u16string& name) {
        std::vector<std::pair<double, double>> at;
        for (const auto& call : renderer.Calls("DrawTileName"))
            if (call.text == name) at.emplace_back(call.args[2], call.args[3]);
        return at;
    };
    using Point = std::pair<double, double>;
    // A picture's first piece starts at the window's top left.
    m_pPage->RenderWindow(KPoint{100, 50}, 1);
    ASSERT_FALSE(drawnAt(u"PETSKILL.PAGE").empty());
    // The origin (100, 50) and the page's place (12, 14) add up to (112, 64). The row is a child
    // of the page, so its own place is added to that once more.
    EXPECT_EQ(drawnAt(u"PETSKILL.PAGE").front(), (Point{112.0, 64.0}));
    ASSERT_FALSE(drawnAt(u"PETSKILL.ROW").empty());
    EXPECT_EQ(drawnAt(u"PETSKILL.ROW").front(), (Point{112.0 + row->m_nX, 64.0 + row->m_nY}));
    renderer.ClearCalls();
    m_pPage->RenderWindow(KPoint{100, 50}, 0);
    EXPECT_TRUE(drawnAt(u"PETSKILL.PAGE").empty());
    EXPECT_TRUE(drawnAt(u"PETSKILL.ROW").empty());
    renderer.ClearCalls();
    row->ShowWindow(eShow_Hide, 0);
    // The page is drawn again, this time with the row hidden. The page's picture has to appear as
    // before, which shows that the hidden row is what makes the difference.
    m_pPage->RenderWindow(KPoint{100, 50}, 1);
    EXPECT_FALSE(drawnAt(u"PETSKILL.PAGE").empty());
    EXPECT_TRUE(drawnAt(u"PETSKILL.ROW").empty());
}

TEST_F(PetSkillInfoTest, ItemPicturesGiveTheirItemsTips) {
    // The skill window's pictures and a row's: ids 0-4 name the picture,
    // -1, a hidden picture and one past the five give none.
    for (uint32_t id : {310u, 311u}) m_pItems->m_arrpItemAttr[id]->wClassify = 300;
    // Opens the skill window on Howl, so that its pictures hold the same items as the row prepared
    // below. Both owners can then be asked the same questions.
    Pets({Block(kFirst, kKind, 1, u"Ember")});
    OpenAtNpc({{kBite, 1}});
    m_pSkillDlg->SetSelListIndex(1);
    m_pPage->m_vecListA = {{kHowl, 1}};
    m_pPage->SetPetSkillInfo();
    KWindowBase* const owners[] = {m_pSkillDlg, m_pPage->m_apRowA[0]};
    struct Case {
        int32_t index;
        bool tip;
    } const cases[] = {{0, true}, {1, true}, {2, false}, {-1, false}, {5, false}};
    for (KWindowBase* owner : owners)
        for (const Case& c : cases) {
            SCOPED_TRACE(c.index);
            KFormattedTextData* data = nullptr;
            // Starts with values that are no valid answer, so the check shows that both numbers
            // are set. They are set even when there is no tip.
            int32_t mode = -5, direction = -5;
            const int result = owner->QueryTipData(owner, &data, &mode, &direction, c.index);
            EXPECT_EQ(result == 0, c.tip);
            EXPECT_EQ(data != nullptr, c.tip);
            EXPECT_EQ(mode, 3);
            EXPECT_EQ(direction, 0);
        }
}

// A page of six children (rows A0 and B0) and rows of one picture.
class PetSkillInfoShortTest : public PetSkillInfoTest {
protected:
    // The page keeps two rows, at positions 4 and 5, and each row has a single picture. The window
    // itself has all five children.
    PetSkillInfoShortTest() {
        m_nWindowChildren = 5;
        m_nPageChildren = 6;
        m_nRowPictures = 1;
    }
};

TEST_F(PetSkillInfoShortTest, ShortLayoutsBindWhatIsThereAndDoNothingWrong) {
    ASSERT_NE(m_pPage, nullptr);
    EXPECT_EQ(m_pPage->m_apRowA[1], nullptr);
    EXPECT_EQ(m_pPage->m_apRowB[0], m_pPage->m_vecChild[5]);
    EXPECT_EQ(m_pPage->m_apRowB[0]->GetItemPic(1), nullptr);
    m_pPage->m_vecListA = {{kHowl, 1}, {kHowl, 1}, {kHowl, 1}};
    m_pPage->m_vecListB = {{kHowl, 1}, {kHowl, 1}};
    // Showing the window comes first and the rows are filled afterwards. Rows beyond the first are
    // not bound, although both lists have entries for them.
    m_pInfo->ShowWindow(eShow_Show, 0);
    m_pPage->SetPetSkillInfo();
    // Howl needs three items, but there is only one picture. The first item is shown with 1 of 2,
    // and the others have no place to go.
    EXPECT_EQ(Look(m_pPage->m_apRowA[0]), (RowLook{true, {{1, 2}, {0, 0}, {0, 0}}}));
    m_pPage->OnScrollBarNotify(1);
    m_pInfo->ShowWindow(eShow_Hide, 0);
    // The window's own layout is complete, so it writes no line. Only its page and rows are short.
    EXPECT_FALSE(m_bWindowShortLogged);
}

// A window of two children: no switch button, no page.
class PetSkillInfoBareTest : public PetSkillInfoTest {
protected:
    // Without a third child there is no switch button and without a fifth no page. The handlers
    // below have to check both before they use them.
    PetSkillInfoBareTest() { m_nWindowChildren = 2; }
};

TEST_F(PetSkillInfoBareTest, AWindowWithoutItsPageOpensAndClosesWithALine) {
    EXPECT_TRUE(m_bWindowShortLogged);
    EXPECT_EQ(m_pPage, nullptr);
    EXPECT_EQ(m_pInfo->m_pSwitchBtn, nullptr);
    // Called with neither a button nor a page. It has to return without doing anything, as do the
    // showing, drawing and closing that follow.
    m_pInfo->OnSwitchPage1();
    m_pInfo->ShowWindow(eShow_Show, 0);
    EXPECT_TRUE(m_pInfo->IsVisible());
    m_pInfo->RenderWindow(KPoint{0, 0}, 0);
    m_pInfo->OnCancel();
    EXPECT_FALSE(m_pInfo->IsVisible());
}

}  // namespace pet_page_test
