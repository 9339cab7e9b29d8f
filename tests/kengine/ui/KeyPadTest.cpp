// The key pads: their keys and pictures, the digit order from the servers
// (and orders that are not digits), the Turkish letters, back-space against
// the edit's lock, the typed flag, owners, and which pad the window manager
// makes in which region.
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "EngineScopes.h"
#include "EngineTestRenderer.h"
#include "PackageWriter.h"
#include "KLogCapture.h"
#include "WindowTestSupport.h"
#include "files/KSystemConfig.h"
#include "ui/KButton.h"
#include "ui/KEdit.h"
#include "ui/KKeyPad.h"
#include "ui/KSpellTileFun.h"

namespace {

// Drives the key pads through click commands and checks what comes back: a test gets a pad, gives
// it an edit as owner, clicks keys by index and type, and reads the edit's text or the names of
// the keys' pictures. SetUp puts the region at 0 and makes the dialog "D" that holds the edits, so
// a test starts with the plain pad unless it sets another region or names a class. The region and
// the renderer are declared before the window scope, so they outlive it on teardown.
class KeyPadTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Region.Set(0);
        m_ui.Layouts({{8, 0, 8}});
        m_pDialog = m_ui.Dialog(0x0200, 100, 100, 300, 100, 2, 0, {0}, "D");
        ASSERT_NE(m_pDialog, nullptr);
    }
    KKeyPadBase* Pad() {
        // InitKeyPad chooses the pad's class by the region at this moment, so a region must be set
        // before this is called.
        m_ui.Manager()->InitKeyPad();
        return static_cast<KKeyPadBase*>(m_ui.Manager()->GetDialog(KKeyPadBase::kKeyPadDialogKind));
    }
    KEdit* Edit() {
        auto* edit = static_cast<KEdit*>(m_pDialog->AddClientWindow(u"KEdit", 10, 10, 180, 20, 0, 1));
        return edit;
    }
    // Gives an empty name when the key has no tiles or no picture for the state, so a missing
    // picture fails a comparison instead of stopping the run. The key itself must not be null.
    static std::u16string PictureOf(KButton* key, int32_t state) {
        SCutPicData* pic = key->m_pSpellTile ? key->m_pSpellTile->AccessCutPic(state) : nullptr;
        return pic ? std::u16string(pic->m_strPicName.View()) : std::u16string();
    }
    static int Click(KKeyPadBase* pad, int32_t index, int32_t type) {
        // The index goes in the high 16 bits and the key type in the low 16, the form the keys
        // keep in m_nParam: letter 10 is (10 << 16) + 1 = 655361.
        return pad->OnCommand(eCmd_LClick, intptr_t((uint32_t(index) << 16) + uint32_t(type)));
    }
    static std::u16string Text(KEdit* edit) { return std::u16string(edit->GetWindowText().View()); }

    RegionScope m_Region;
    EngineTestRenderer m_Renderer;
    WindowTestScope m_ui;
    KTestDialog* m_pDialog = nullptr;
};

}  // namespace

TEST_F(KeyPadTest, ThePadsKeysStandWhereTheyBelongWithTheirPicturesAndIdentifiers) {
    KKeyPadBase* pad = Pad();
    ASSERT_NE(pad, nullptr);
    EXPECT_TRUE(pad->IsKindOf(KRUNTIME_CLASS(KKeyPad)));
    EXPECT_FALSE(pad->IsKindOf(KRUNTIME_CLASS(KKeyPad_TR)));
    EXPECT_TRUE(pad->IsHidden());
    EXPECT_EQ(pad->m_nWidth, 280);
    EXPECT_EQ(std::u16string(pad->m_pSpellTile->AccessCutPic(0)->m_strPicName.View()), u"NCREATE.CRE014");
    // Keys stand 25 pixels apart: digit 9 is at 20 + 9 x 25 = 245, and back-space at 182 + 25 =
    // 207, right after letter 25. The picture of digit 1 is CRE015 and that of 9 is CRE023, while
    // 0 comes after them as CRE024.
    struct Key {
        KButton* key;
        int32_t x, y, width;
        const char16_t* normal;
        const char16_t* pressed;
        int32_t identifier;
    } const keys[] = {
        {pad->m_apDigitKey[0], 20, 17, 24, u"NCREATE.CRE024", u"NCREATE.CRE024P", 0},
        {pad->m_apDigitKey[1], 45, 17, 24, u"NCREATE.CRE015", u"NCREATE.CRE015P", 1 << 16},
        {pad->m_apDigitKey[9], 245, 17, 24, u"NCREATE.CRE023", u"NCREATE.CRE023P", 9 << 16},
        {pad->m_apLetterKey[0], 20, 42, 24, u"NCREATE.CRE025", u"NCREATE.CRE025P", 1},
        {pad->m_apLetterKey[10], 32, 67, 24, u"NCREATE.CRE035", u"NCREATE.CRE035P", (10 << 16) + 1},
        {pad->m_apLetterKey[25], 182, 92, 24, u"NCREATE.CRE050", u"NCREATE.CRE050P", (25 << 16) + 1},
        {pad->m_pBackSpaceKey, 207, 92, 49, u"NCREATE.CRE051", u"NCREATE.CRE051P", 2},
    };
    for (const Key& k : keys) {
        ASSERT_NE(k.key, nullptr);
        SCOPED_TRACE(std::string(k.normal, k.normal + 14));
        EXPECT_EQ(k.key->m_nX, k.x);
        EXPECT_EQ(k.key->m_nY, k.y);
        EXPECT_EQ(k.key->m_nWidth, k.width);
        EXPECT_EQ(PictureOf(k.key, 0), k.normal);
        EXPECT_EQ(PictureOf(k.key, 1), k.pressed);
        EXPECT_EQ(PictureOf(k.key, 3), k.normal);
        EXPECT_EQ(k.key->m_nParam, k.identifier);
    }
    EXPECT_EQ(pad->m_aLetterRecord[25].m_nCharacter, u'M');
    // The plain pad fills 26 letter slots; the array is longer because the Turkish pad uses 32, so
    // loops must stop at LetterCount().
    EXPECT_EQ(pad->m_apLetterKey[26], nullptr);
}

TEST_F(KeyPadTest, AKeyTypesItsPositionWhateverDigitTheOrderShowsIt) {
    KKeyPadBase* pad = Pad();
    KEdit* edit = Edit();
    pad->SetOwnerWindow(edit);
    // Not a permutation: 1 comes twice and 0 is absent, and it is still accepted, since each entry
    // is a digit.
    const uint8_t order[10] = {3, 1, 4, 1, 5, 9, 2, 6, 8, 7};
    pad->SetRandomNumberSequence(order);
    EXPECT_EQ(pad->GetShownDigit(0), 3);
    // Digit 3 has picture 14 + 3 = 17.
    EXPECT_EQ(PictureOf(pad->m_apDigitKey[0], 0), u"NCREATE.CRE017");
    EXPECT_EQ(PictureOf(pad->m_apDigitKey[1], 0), PictureOf(pad->m_apDigitKey[3], 0));  // two keys show 1
    EXPECT_EQ(pad->m_apDigitKey[0]->m_nParam, 0);  // the key keeps its identifier
    Click(pad, 0, KKeyPadBase::eKey_Digit);
    Click(pad, 5, KKeyPadBase::eKey_Digit);
    EXPECT_EQ(Text(edit), u"05");
    // Only a left click counts; an index past the keys types nothing.
    EXPECT_EQ(pad->OnCommand(eCmd_RClick, 0), 0);
    // 10 and 26 are each one past the last key of their kind; the Q that follows shows that the
    // pad still types after them.
    Click(pad, 10, KKeyPadBase::eKey_Digit);
    Click(pad, 26, KKeyPadBase::eKey_Letter);
    Click(pad, 0, KKeyPadBase::eKey_Letter);
    EXPECT_EQ(Text(edit), u"05Q");
}

TEST_F(KeyPadTest, AnOrderThatIsNotTenDigitsKeepsTheDefaultOrderAndIsLogged) {
    KKeyPadBase* pad = Pad();
    const uint8_t good[10] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    // 10 is the smallest value that is not a digit and stands last, so the whole order has to be
    // checked; 255 is the largest byte and stands first.
    const uint8_t withTen[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10};
    const uint8_t with255[10] = {255, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (const uint8_t* bad : {withTen, with255}) {
        // Set anew for each bad order: key 0 shows 9 before the refusal and 0 after it, so the
        // default order is put back, not the last good one kept.
        pad->SetRandomNumberSequence(good);
        KLogCapture log;
        pad->SetRandomNumberSequence(bad);
        EXPECT_EQ(log.Count(u"refused the order"), 1u) << log.Dump();
        for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(pad->GetShownDigit(i), i);
        EXPECT_EQ(PictureOf(pad->m_apDigitKey[0], 0), u"NCREATE.CRE024");
    }
    KLogCapture log;
    pad->SetRandomNumberSequence(nullptr);
    EXPECT_EQ(log.Count(u"refused a null order"), 1u);
}

TEST_F(KeyPadTest, TheTurkishPadTypesItsNationalLettersAndBackSpaceRespectsTheLock) {
    // Made by class name, since in region 0 the manager's own InitKeyPad gives the plain pad.
    auto* pad = static_cast<KKeyPadBase*>(
        m_ui.Manager()->CreateKDialog(u"KKeyPad_TR", 200, 200, 327, 125, 3, 1, 1));
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->LetterCount(), 32);
    EXPECT_EQ(std::u16string(pad->m_pSpellTile->AccessCutPic(0)->m_strPicName.View()), u"NCREATE.CRE014TK");
    EXPECT_EQ(PictureOf(pad->m_apLetterKey[31], 1), u"NCREATE.CRE057PTK");
    // The plain pad has CRE035 at index 10. Here it has moved to 12, and index 10 types a letter
    // of the Turkish alphabet instead, so an index can mean different keys on the two pads.
    EXPECT_EQ(PictureOf(pad->m_apLetterKey[12], 0), u"NCREATE.CRE035");
    EXPECT_EQ(pad->m_apLetterKey[11]->m_nX, 14 + 25 * 11);
    EXPECT_EQ(pad->m_apDigitKey[0]->m_nX, 39);
    EXPECT_EQ(pad->m_pBackSpaceKey->m_nX, 251);
    KEdit* edit = Edit();
    pad->SetOwnerWindow(edit);
    Click(pad, 31, KKeyPadBase::eKey_Letter);
    Click(pad, 10, KKeyPadBase::eKey_Letter);
    EXPECT_EQ(Text(edit), u"\u00C7\u011E");

    // The lock stops digits as well as back-space, and OnClear gives 0 under it; once it is off,
    // back-space takes the last letter only.
    edit->SetLockInput(1);
    Click(pad, 0, KKeyPadBase::eKey_BackSpace);
    Click(pad, 3, KKeyPadBase::eKey_Digit);
    EXPECT_EQ(Text(edit), u"\u00C7\u011E");
    EXPECT_EQ(pad->OnClear(), 0);
    edit->SetLockInput(0);
    Click(pad, 0, KKeyPadBase::eKey_BackSpace);
    EXPECT_EQ(Text(edit), u"\u00C7");
}

TEST_F(KeyPadTest, ShowingClearsTheTypedFlagAndOwnersTradeTheKeyPadCursor) {
    KKeyPadBase* pad = Pad();
    KEdit* a = Edit();
    KEdit* b = Edit();
    pad->SetOwnerWindow(nullptr);
    EXPECT_EQ(pad->GetOwnerWindow(), nullptr);
    pad->SetOwnerWindow(a);
    EXPECT_EQ(a->m_bKeyPadCursor, 1);
    // The old owner loses the key pad cursor as the new one gets it, so the two edits do not both
    // have it.
    pad->SetOwnerWindow(b);
    EXPECT_EQ(a->m_bKeyPadCursor, 0);
    EXPECT_EQ(b->m_bKeyPadCursor, 1);

    m_ui.Manager()->ShowDialog(eShow_Show, KKeyPadBase::kKeyPadDialogKind, 0);
    EXPECT_EQ(pad->m_bTyped, 0);
    Click(pad, 4, KKeyPadBase::eKey_Digit);
    EXPECT_EQ(pad->m_bTyped, 1);
    m_ui.Manager()->ShowDialog(eShow_Hide, KKeyPadBase::kKeyPadDialogKind, 0);
    EXPECT_EQ(b->m_bKeyPadCursor, 0);  // hidden: the cursor goes, the owner stays
    EXPECT_EQ(pad->GetOwnerWindow(), b);
    m_ui.Manager()->ShowDialog(eShow_Show, KKeyPadBase::kKeyPadDialogKind, 0);
    EXPECT_EQ(pad->m_bTyped, 0);

    // An owner that goes away is forgotten: keys then type nowhere.
    m_pDialog->DelClientWindow(b);  // destroys it
    EXPECT_EQ(pad->GetOwnerWindow(), nullptr);
    EXPECT_EQ(Click(pad, 1, KKeyPadBase::eKey_Digit), 1);
    EXPECT_EQ(pad->OnClear(), 0);
}

TEST_F(KeyPadTest, TheWindowManagerMakesTheTurkishPadInRegionSix) {
    struct Case {
        int32_t region;
        bool turkish;
        int32_t width;
    } const cases[] = {{0, false, 280}, {3, false, 280}, {6, true, 327}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region);
        m_Region.Set(c.region);
        m_ui.Manager()->InitKeyPad();
        KDialogBase* pad = m_ui.Manager()->m_pKeyPad;
        ASSERT_NE(pad, nullptr);
        EXPECT_EQ(pad->IsKindOf(KRUNTIME_CLASS(KKeyPad_TR)), c.turkish);
        EXPECT_EQ(pad->GetDialogKind(), KKeyPadBase::kKeyPadDialogKind);
        EXPECT_EQ(pad->m_nWidth, c.width);
        // Destroyed in each round so that the next region does not find this pad.
        m_ui.Manager()->DestroyKDialog(pad);
    }
}

TEST_F(KeyPadTest, EveryPictureBothPadsNameIsInTheSampleTree) {
    std::set<std::u16string> names;
    for (const PackageWriter::SamplePackage& p : PackageWriter::SamplePackages())
        if (p.name == u"NCREATE")
            for (const auto& object : p.objects) names.insert(u"NCREATE." + object.name);
    for (const char16_t* cls : {u"KKeyPad", u"KKeyPad_TR"}) {
        auto* pad = static_cast<KKeyPadBase*>(m_ui.Manager()->CreateKDialog(cls, 0, 0, 327, 125, 3, 1, 1));
        ASSERT_NE(pad, nullptr);
        std::vector<KButton*> keys(std::begin(pad->m_apDigitKey), std::end(pad->m_apDigitKey));
        // Slots past LetterCount() are null on the plain pad, and PictureOf reads through the key.
        keys.insert(keys.end(), std::begin(pad->m_apLetterKey), std::begin(pad->m_apLetterKey) + pad->LetterCount());
        keys.push_back(pad->m_pBackSpaceKey);
        for (KButton* key : keys)
            for (int32_t state : {0, 1}) {
                const std::u16string name = PictureOf(key, state);
                EXPECT_EQ(names.count(name), 1u) << std::string(name.begin(), name.end());
            }
        EXPECT_EQ(names.count(std::u16string(pad->m_pSpellTile->AccessCutPic(0)->m_strPicName.View())), 1u);
        m_ui.Manager()->DestroyKDialog(pad);
    }
}

// The shown pad holds the key focus: Enter and the keypad's Enter go on to
// the dialog its edit types into (which confirms as its OK does); other
// keys, and the keys of a pad without an owner, reach no other dialog.
TEST_F(KeyPadTest, EnterOnThePadGoesToTheDialogOfItsEdit) {
    KKeyPadBase* pad = Pad();
    KEdit* edit = Edit();
    struct Case {
        const char* what;
        uint8_t key;
        bool owned;
        std::vector<std::string> events;
    } const cases[] = {
        {"Enter", 0x1C, true, {"D.Key"}},
        {"the keypad's Enter", 0x9C, true, {"D.Key"}},
        {"a letter", 0x10, true, {}},
        {"Enter without an owner", 0x1C, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.owned) pad->SetOwnerWindow(edit);
        else pad->ForgetWindow(edit);
        m_ui.Manager()->ShowDialog(eShow_Show, KKeyPadBase::kKeyPadDialogKind, 0);
        // Cleared after showing the pad, so that only what the key causes is compared.
        m_ui.ClearEvents();
        pad->OnKey(c.key);
        std::vector<std::string> dialog;
        for (const std::string& e : m_ui.Events())
            if (e.rfind("D.", 0) == 0) dialog.push_back(e);
        EXPECT_EQ(dialog, c.events);
        EXPECT_FALSE(pad->IsHidden());
    }
}
