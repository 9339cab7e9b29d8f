// The grow-weapon windows (807 upgrade, 812 restore) as a player meets
// them: the put-in refusals by level, experience and durability, the state
// panels' texts and layout, the alternating steps with their confirmations,
// the exact 46/45 records and the 46/44 answer that fills "after".
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameFolderTestSupport.h"
#include "ItemOperationTestSupport.h"
#include "ItemTestTables.h"
#include "KLogCapture.h"
#include "MessageReader.h"
#include "RecordingRenderInterface.h"
#include "SkillTableFill.h"
#include "base/SysFunctionManager.h"
#include "character/ItemFunctionManager.h"
#include "character/PlayerAttrManager.h"
#include "items/GrowWeaponManager.h"
#include "items/KOrvanGrowWeaponDlg.h"
#include "skills/KAcceleratePicture.h"
#include "skills/SkillManager.h"
#include "skills/TalentManager.h"
#include "ui/KButtonBase.h"
#include "ui/KItemPicture.h"
#include "ui/KRichEditor.h"
#include "ui/KWindowManager.h"

namespace {

int32_t GrowUIText(int32_t id, KBasicString* out) {
    switch (id) {
    case 6651: *out = u"need%s %d %s"; return 0;
    case 6657: *out = u"P%d-%d"; return 0;
    case 6658: *out = u"M%d-%d"; return 0;
    case 6661: *out = u"S%d"; return 0;
    case 29140: *out = u"up %d %s %s %d"; return 0;
    case 29141: *out = u"back %d %s %s %d"; return 0;
    default: break;
    }
    const std::string text = "u" + std::to_string(id);
    *out = KBasicString(std::u16string(text.begin(), text.end()).c_str());
    return 0;
}

std::vector<int> GrowTextIds() { return {13900, 13904, 13905, 13906, 13907, 13918, 13919, 13923}; }

class GrowWeaponDlgTest : public ItemOperationFixture {
protected:
    enum : uint32_t { kWeapon = 1004, kPlain = 11, kStone = 2001, kOil = 2002 };
    GrowWeaponDlgTest() : ItemOperationFixture("growweapon", GrowTextIds()) {
        Switches().Set(FO_ENABLEGROWWEAPON, 1);
        Item(kWeapon, 1).dwSystemFunctionFlag = CGrowWeaponManager::kGrowWeaponFlag;
        Item(kPlain, 1);
        Item(kStone, 300);
        Item(kOil, 300);
        // Upgrade rows of 1004 at levels 40 and 50, material 2001.
        Singletons().Fresh<CTalentManager>();
        SkillTableFill::AddTalent(7);
        auto row = [](int level) {
            return ItemTestTables::GrowGrowRow(int(kWeapon), level, 7, {{26, std::to_string(kStone)}});
        };
        Write(ItemTestTables::kGrowGrow, "# rows\n" + row(40) + row(50));
        Write(ItemTestTables::kGrowUpgrade, "# families\n1004\t1005\t1006\n");
        Write(ItemTestTables::kGrowAttr, ItemTestTables::GrowAttrRow(int(kWeapon), 1));
        Write(ItemTestTables::kGrowTurn, ItemTestTables::GrowTurnRow(int(kWeapon), 2));
        Write(ItemTestTables::kGrowUpRef, ItemTestTables::GrowUpRefRow(int(kWeapon)));
        Write(ItemTestTables::kGrowLevBonus, ItemTestTables::GrowLevBonusRow());
        EXPECT_EQ(Singletons().Fresh<CGrowWeaponManager>()->Init(), 0);
        EXPECT_EQ(CGrowWeaponManager::Instance()->GrowCount(), 2);
        Write("RiriData/Common1/ItemFunction.KDat", "# functions\n84\tstone\t2001\n85\toil\t2002\n");
        EXPECT_EQ(Singletons().Fresh<CItemFunctionManager>()->LoadItemFunctionData(), 0);
        Singletons().Fresh<CPlayerAttrManager>()->Init();  // the experience table is computed before the race files
    }
    void Write(const char* relative, const std::string& text) {
        ASSERT_TRUE(GameTreeWriter::WriteFileBytes(m_Tree.Path(relative), GameTreeWriter::Utf16TextFromUtf8(text, true)));
    }
    CCompItemData* PutWeapon(int32_t slot, uint8_t level, uint32_t exp, uint16_t durability = 50) {
        CCompItemData* item = Put(slot, kWeapon);
        SGROWWEAPONDATA* grow = item->EnsureGrowWeapon();
        grow->byLev = level;
        grow->unExp = exp;
        grow->arrbyGrowAttr[0] = 2;
        grow->wPhyAtk1 = 150;
        grow->wPhyAtk2 = 50;
        grow->wMagAtk1 = 80;
        grow->vecbyGrowValue.PushBack(3);
        grow->vecbyGrowValue.PushBack(4);
        grow->vecoGrowPair1.PushBack(SGROWPAIR{11, 7});
        item->SetEndurance(durability);
        if (!item->pEquipInfo) item->pEquipInfo = new SEQUIPINFODATA;
        item->pEquipInfo->vecAdditive.PushBack(SEQUIPADDITIVE{47, 100});
        return item;
    }
    static std::string Layout(const char* cls, std::vector<int> panels, int weaponIcon, std::vector<std::pair<int, int>> icons) {
        std::string t = std::string(R"(<Layout><Dialog Class=")") + cls + R"(" X="100" Y="40" Width="360" Height="600">)";
        for (int k = 0; k < 14; ++k) {
            std::string child;
            if (k == 1 || k == 2) {
                child = R"(<Child Kind="KButton" Title="b" X="10" Y="10" Width="60" Height="20"/>)";
            } else if (std::find(panels.begin(), panels.end(), k) != panels.end()) {
                child = R"(<Child Kind="KOrvanWeaponState" X="10" Y="100" Width="200" Height="120">)"
                        R"(<Child Kind="KRichEditor" X="0" Y="0" Width="180" Height="40"/>)"
                        R"(<Child Kind="KScrollBar" X="184" Y="0" Width="16" Height="120"/></Child>)";
            } else if (k == weaponIcon) {
                child = R"(<Child Kind="KItemPicture" ItemIndex="0" X="40" Y="40" Width="32" Height="32"/>)";
            } else {
                std::string kind = "KWindowBase", index;
                for (const auto& [at, sub] : icons)
                    if (at == k) kind = "KItemPicture", index = " ItemIndex=\"" + std::to_string(sub) + "\"";
                child = "<Child Kind=\"" + kind + "\"" + index + R"( X="80" Y="40" Width="32" Height="32"/>)";
            }
            t += child;
        }
        return t + "</Dialog></Layout>";
    }
    template <class T>
    T* Load(const char* cls, uint32_t function) {
        const std::string text = std::string(cls) == "KOrvanGrowWeaponDlg" ? Layout(cls, {11, 13}, 5, {{7, 1}, {9, 2}})
                                                                          : Layout(cls, {9, 11}, 7, {{5, 1}});
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), text);
        UI().Manager()->SetUIStringCallback(&GrowUIText);
        auto* dlg = made.size() == 1 ? dynamic_cast<T*>(made[0]) : nullptr;
        if (dlg) {
            dlg->InitWindow();
            dlg->SetTitle(function);
            dlg->ShowWindow(eShow_Show, 0);
        }
        return dlg;
    }
    std::vector<uint8_t> GrowAnswer(uint8_t operation, uint8_t result, bool changed, int32_t slot) {
        std::vector<uint8_t> a(36, 0);
        a[8] = operation;
        a[9] = result;
        a[10] = changed ? 1 : 0;
        for (int k = 0; k < 4; ++k) a[size_t(12 + k)] = uint8_t(kWeapon >> (8 * k));
        a[16] = uint8_t(slot);
        for (int k = 0; k < 4; ++k) a[size_t(20 + k)] = uint8_t(kWeapon >> (8 * k));
        return a;
    }
    int Answer(const std::vector<uint8_t>& bytes) {
        CMessageReader reader(bytes.data(), bytes.size());
        return m_Main.S2CGrowWeaponUpgradeResult(reader);
    }
    static std::u16string Editor(const KOrvanWeaponState& panel) {
        KBasicString text;
        if (panel.m_pEditor) panel.m_pEditor->DebugGetVecSeparateText(text);
        return std::u16string(text.View());
    }
};

TEST_F(GrowWeaponDlgTest, TheUpgradeFunctionTakesWeaponsByLevelAndExperience) {
    const int64_t need40 = CPlayerAttrManager::Instance()->GetLevExp(40);
    ASSERT_GT(need40, 0);
    struct Case {
        int level;
        int64_t exp;
        uint32_t refusal;
    } cases[] = {{40, need40, 0},           {40, need40 - 1, 13907}, {35, need40, 13905},   {30, need40 * 10, 13905},
                 {105, 63339999, 13907},    {105, 63340000, 0},      {110, 63340000, 0},    {111, 99999999, 13905}};
    for (const Case& c : cases)
        EXPECT_EQ(KOrvanGrowWeaponDlg::LevelRefusal(c.level, uint32_t(c.exp), CPlayerAttrManager::Instance()->GetLevExp(c.level)),
                  c.refusal)
            << c.level << " " << c.exp;
    // In the window: one point short shows 13907, a worn weapon 13906, an
    // item without the grow flag 13923; durability 6 passes.
    auto* dlg = Load<KOrvanGrowWeaponDlg>("KOrvanGrowWeaponDlg", 55);
    ASSERT_NE(dlg, nullptr);
    PutWeapon(0, 40, uint32_t(need40 - 1));
    PutWeapon(1, 40, uint32_t(need40), 5);
    PutWeapon(2, 40, uint32_t(need40), 6);
    Put(3, kPlain);
    const size_t before = ChatLines().size();
    dlg->GWUpgradeByItemDlg(kWeapon, 0);
    dlg->GWUpgradeByItemDlg(kWeapon, 1);
    dlg->GWUpgradeByItemDlg(kPlain, 3);
    EXPECT_EQ(NewLines(before), (std::vector<std::u16string>{S(13907), S(13906), S(13923)}));
    EXPECT_TRUE(dlg->m_oWeapon.IsEmpty());
    dlg->GWUpgradeByItemDlg(kWeapon, 2);
    EXPECT_EQ(dlg->m_oWeapon.unItemID, kWeapon);
    EXPECT_EQ(dlg->m_oWeapon.byIndex, 2);
    EXPECT_EQ(m_pBackpack->GetDragCount(kWeapon, 2), 1);
}

TEST_F(GrowWeaponDlgTest, PanelTextsAndLayoutFollowTheWeapon) {
    EXPECT_EQ(KOrvanWeaponState::TalentPoints(8), 48);
    EXPECT_EQ(KOrvanWeaponState::TalentPoints(1), 5);
    KVector<uint16_t> values;
    values.PushBack(3);
    values.PushBack(4);
    EXPECT_EQ(std::u16string(KOrvanWeaponState::TalentSum(values).View()), u"3+4=7");
    KVector<uint16_t> one;
    one.PushBack(5);
    EXPECT_EQ(std::u16string(KOrvanWeaponState::TalentSum(one).View()), u"5=5");
    // 200 pixels wide: 4 icons a row; 5 element skills add 23 + 2 x 38 + 5.
    EXPECT_EQ(KOrvanWeaponState::IconsPerRow(200), 4);
    EXPECT_EQ(KOrvanWeaponState::ContentHeight(0, 5, 0, false, 200) - KOrvanWeaponState::ContentHeight(0, 0, 0, false, 200),
              104);
    // A panel narrower than one icon cell still lays one icon a row.
    EXPECT_EQ(KOrvanWeaponState::IconsPerRow(40), 1);
    EXPECT_GT(KOrvanWeaponState::ContentHeight(0, 3, 0, false, 40), 3 * KOrvanWeaponState::kIconStep);

    auto* dlg = Load<KOrvanGrowWeaponDlg>("KOrvanGrowWeaponDlg", 55);
    ASSERT_NE(dlg, nullptr);
    ASSERT_NE(dlg->m_pBefore, nullptr);
    ASSERT_NE(dlg->m_pAfter, nullptr);
    PutWeapon(0, 100, 99999999);
    dlg->GWUpgradeByItemDlg(kWeapon, 0);
    const KOrvanWeaponState& panel = *dlg->m_pBefore;
    EXPECT_EQ(panel.m_byStar, 2);
    EXPECT_TRUE(dlg->m_pAfter->IsEmpty());
    // 200 with the spread 100 (thousandths): 180 to 220; magic 80 without one.
    EXPECT_EQ(panel.m_anValue[KOrvanWeaponState::ePhyMin], 180);
    EXPECT_EQ(panel.m_anValue[KOrvanWeaponState::ePhyMax], 220);
    EXPECT_EQ(panel.m_anValue[KOrvanWeaponState::eMagMin], 80);
    EXPECT_EQ(panel.m_anValue[KOrvanWeaponState::eMagMax], 80);
    const std::u16string text = Editor(panel);
    // Level 100: five marks, two lit.
    EXPECT_NE(text.find(u"u6653u6653u6652u6652u6652 u665410"), std::u16string::npos) << std::string(text.begin(), text.end());
    EXPECT_NE(text.find(u"u66553+4=7"), std::u16string::npos);
    EXPECT_NE(text.find(u"P180-220"), std::u16string::npos);
    EXPECT_NE(text.find(u"u6001+7"), std::u16string::npos);
}

TEST_F(GrowWeaponDlgTest, StepsAlternateWithOneConfirmationEachAndExactRecords) {
    const int64_t need40 = CPlayerAttrManager::Instance()->GetLevExp(40);
    Put(10, kStone, 3);
    Put(11, kOil, 2);
    auto* dlg = Load<KOrvanGrowWeaponDlg>("KOrvanGrowWeaponDlg", 55);
    ASSERT_NE(dlg, nullptr);
    PutWeapon(4, 40, uint32_t(need40));
    dlg->GWUpgradeByItemDlg(kWeapon, 4);
    ASSERT_EQ(dlg->m_pAgreeButton->m_nButtonState, 0);
    EXPECT_EQ(dlg->m_pUpgradeIcon->m_dwItemId, kStone);
    EXPECT_EQ(dlg->m_pFollowUpIcon->m_dwItemId, kOil);
    EXPECT_EQ(std::u16string(dlg->m_strRequirement.View()), u"needu6649 1 Piece");
    Sent().Clear();
    dlg->OnAgree();
    // The first upgrade asks first; No sends nothing and frees the flag.
    EXPECT_EQ(m_Main.m_bConfirmBoxOpen, 1);
    EXPECT_TRUE(Sent().Sent().empty());
    KOrvanGrowWeaponBase::OnConfirmWeaponGrow(dlg, 16, 0, nullptr, 0);
    EXPECT_EQ(m_Main.m_bConfirmBoxOpen, 0);
    EXPECT_TRUE(Sent().Sent().empty());
    dlg->OnAgree();
    KOrvanGrowWeaponBase::OnConfirmWeaponGrow(dlg, 8, 0, nullptr, 0);
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].mainType, 46);
    EXPECT_EQ(Sent().Sent()[0].byCmdType, 45);
    const std::vector<uint8_t> upgrade{1, 0, 0, 0, 4, 0, 0, 0, 0xEC, 0x03, 0, 0, 0, 1, 0, 0, 0xD1, 0x07, 0, 0};
    EXPECT_EQ(Sent().Sent()[0].payload, upgrade);
    EXPECT_EQ(dlg->m_byStepMode, 0);
    // The answer (item changed, same place) keeps the step and fills "after".
    const size_t before = ChatLines().size();
    EXPECT_EQ(Answer(GrowAnswer(1, 1, true, 4)), 0);
    EXPECT_FALSE(dlg->m_pAfter->IsEmpty());
    EXPECT_EQ(NewLines(before), (std::vector<std::u16string>{S(13900)}));
    EXPECT_EQ(dlg->m_byStepMode, 0);
    EXPECT_EQ(std::u16string(dlg->m_pAgreeButton->GetStaticText(0).View()), u"u216");
    // The follow-up step asks 29141 once: the highest row below 40 is none,
    // so it names 40.
    Sent().Clear();
    dlg->OnAgree();
    EXPECT_EQ(m_Main.m_bConfirmBoxOpen, 1);
    KOrvanGrowWeaponBase::OnConfirmWeaponGrow(dlg, 8, 0, nullptr, 0);
    ASSERT_EQ(Sent().Sent().size(), 1u);
    std::vector<uint8_t> followUp = upgrade;
    followUp[0] = 0;
    followUp[16] = 0xD2;
    EXPECT_EQ(Sent().Sent()[0].payload, followUp);
    // The third request (an upgrade again) goes at once.
    dlg->RefreshUI();
    Sent().Clear();
    dlg->OnAgree();
    EXPECT_EQ(m_Main.m_bConfirmBoxOpen, 0);
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].payload[0], 1);
    // A short answer is dropped with a log line, nothing changes.
    EXPECT_EQ(Answer(std::vector<uint8_t>(5, 0)), -1);
    EXPECT_EQ(dlg->m_oWeapon.unItemID, kWeapon);
}

// Records the texts drawn, with their places.
class GrowTextRenderer : public RecordingRenderInterface {
public:
    struct SText {
        int32_t x, y;
        std::u16string text;
    };
    int DrawText(int32_t x, int32_t y, const char16_t* text, const KColor*, uint32_t, int32_t, int32_t) override {
        return Keep(x, y, text);
    }
    int DrawText(int32_t x, int32_t y, const char16_t* text, const KColor*, int32_t, int32_t, int32_t) override {
        return Keep(x, y, text);
    }
    std::vector<SText> Drawn(const std::u16string& text) const {
        std::vector<SText> out;
        for (const SText& t : m_vecText)
            if (t.text == text) out.push_back(t);
        return out;
    }
    std::vector<SText> m_vecText;

private:
    int Keep(int32_t x, int32_t y, const char16_t* text) {
        m_vecText.push_back(SText{x, y, text ? std::u16string(text) : std::u16string()});
        return 0;
    }
};

TEST_F(GrowWeaponDlgTest, TheRequirementLineIsPartOfTheCachedPicture) {
    const int64_t need40 = CPlayerAttrManager::Instance()->GetLevExp(40);
    Put(10, kStone, 3);
    auto* dlg = Load<KOrvanGrowWeaponDlg>("KOrvanGrowWeaponDlg", 55);
    ASSERT_NE(dlg, nullptr);
    PutWeapon(4, 40, uint32_t(need40));
    dlg->GWUpgradeByItemDlg(kWeapon, 4);
    ASSERT_EQ(std::u16string(dlg->m_strRequirement.View()), u"needu6649 1 Piece");
    GrowTextRenderer renderer;
    dlg->OnDirtyNotify();
    // Two frames: the line goes into the cache once, at the window's own
    // (44, 575), and the second frame only shows the cache.
    dlg->RenderWindow(KPoint{100, 50}, 0);
    dlg->RenderWindow(KPoint{100, 50}, 0);
    const std::vector<GrowTextRenderer::SText> drawn = renderer.Drawn(u"needu6649 1 Piece");
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].x, 44);
    EXPECT_EQ(drawn[0].y, 575);
    // A change of the text marks the window: the next frame draws it anew.
    renderer.m_vecText.clear();
    dlg->RefreshUI();
    dlg->RenderWindow(KPoint{100, 50}, 0);
    EXPECT_EQ(renderer.Drawn(u"needu6649 1 Piece").size(), 1u);
}

TEST_F(GrowWeaponDlgTest, TheRestoreWindowSendsZeroStepAndNamesTheRowBelow) {
    Put(11, kOil, 2);
    auto* dlg = Load<KOrvanGrowWeaponRestoreDlg>("KOrvanGrowWeaponRestoreDlg", 56);
    ASSERT_NE(dlg, nullptr);
    CCompItemData* weapon = PutWeapon(6, 55, 0);
    const size_t before = ChatLines().size();
    dlg->GWDowngradeByItemDlg(kWeapon, 6);
    EXPECT_EQ(NewLines(before), (std::vector<std::u16string>{S(13904)}));
    weapon->pGrowWeapon->wBefPhyAtk = 120;
    weapon->pGrowWeapon->wBefMagAtk = 60;
    dlg->GWDowngradeByItemDlg(kWeapon, 6);
    ASSERT_EQ(dlg->m_oWeapon.unItemID, kWeapon);
    EXPECT_EQ(KOrvanGrowWeaponBase::RestoreLevel(kWeapon, 55), 50);
    EXPECT_EQ(KOrvanGrowWeaponBase::RestoreLevel(kWeapon, 40), 40);
    ASSERT_EQ(dlg->m_pAgreeButton->m_nButtonState, 0);
    Sent().Clear();
    dlg->OnAgree();
    KOrvanGrowWeaponBase::OnConfirmWeaponGrow(dlg, 8, 0, nullptr, 0);
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].payload,
              (std::vector<uint8_t>{0, 0, 0, 0, 6, 0, 0, 0, 0xEC, 0x03, 0, 0, 0, 0, 0, 0, 0xD2, 0x07, 0, 0}));
}

// After an answer that names a weapon without a table row, the upgrade
// window keeps its slot as it was; the restore window follows the weapon to
// the answer's slot and only leaves its panel empty.
TEST_F(GrowWeaponDlgTest, OnlyTheRestoreWindowFollowsAWeaponWithoutItsRow) {
    Put(10, kStone, 3);
    Put(11, kOil, 2);
    auto* grow = Load<KOrvanGrowWeaponDlg>("KOrvanGrowWeaponDlg", 55);
    auto* restore = Load<KOrvanGrowWeaponRestoreDlg>("KOrvanGrowWeaponRestoreDlg", 56);
    ASSERT_TRUE(grow && restore);
    CCompItemData* weapon = PutWeapon(4, 50, 0);
    weapon->pGrowWeapon->wBefPhyAtk = 120;
    weapon->pGrowWeapon->wBefMagAtk = 60;
    grow->m_eNpcFunction = 56;  // no level checks: the weapon is only held
    grow->GWUpgradeByItemDlg(kWeapon, 4);
    restore->GWDowngradeByItemDlg(kWeapon, 4);
    ASSERT_EQ(grow->m_oWeapon.byIndex, 4);
    ASSERT_EQ(restore->m_oWeapon.byIndex, 4);
    CCompItemData* moved = PutWeapon(6, 50, 0);
    m_pItems->m_arrpItemAttr[kWeapon].reset();
    const uint64_t uid = moved->GetUID();
    for (KOrvanGrowWeaponBase* window : {static_cast<KOrvanGrowWeaponBase*>(grow), static_cast<KOrvanGrowWeaponBase*>(restore)})
        window->UpdateWeaponStateItemChange(6, kWeapon, uint32_t(uid), uint32_t(uid >> 32), 0);
    EXPECT_EQ(grow->m_oWeapon.byIndex, 4);
    EXPECT_EQ(restore->m_oWeapon.byIndex, 6);
    EXPECT_TRUE(restore->m_pAfter->IsEmpty());
}

// Result 2 of an upgrade or a restore shows the weapon again in both grow
// windows, each only while it is shown; result 1 of an upgrade only in the
// upgrade window.
TEST_F(GrowWeaponDlgTest, ResultTwoRefreshesBothShownGrowWindows) {
    Put(10, kStone, 3);
    Put(11, kOil, 2);
    auto* grow = Load<KOrvanGrowWeaponDlg>("KOrvanGrowWeaponDlg", 55);
    auto* restore = Load<KOrvanGrowWeaponRestoreDlg>("KOrvanGrowWeaponRestoreDlg", 56);
    ASSERT_TRUE(grow && restore);
    CCompItemData* weapon = PutWeapon(4, 55, 0);
    weapon->pGrowWeapon->wBefPhyAtk = 120;
    weapon->pGrowWeapon->wBefMagAtk = 60;
    const struct {
        const char* name;
        uint8_t operation, result;
        bool restoreShown, growAfter, restoreAfter;
    } cases[] = {
        {"upgrade 2, both shown", 1, 2, true, true, true},
        {"restore 2, both shown", 0, 2, true, true, true},
        {"upgrade 2, restore hidden", 1, 2, false, true, false},
        {"upgrade 1: the upgrade window only", 1, 1, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (KOrvanGrowWeaponBase* window : {static_cast<KOrvanGrowWeaponBase*>(grow), static_cast<KOrvanGrowWeaponBase*>(restore)}) {
            window->ShowWindow(eShow_Show, 0);
            window->m_pBefore->ClearWeaponState();
            window->m_pAfter->ClearWeaponState();
        }
        grow->GWUpgradeByItemDlg(kWeapon, 4);
        restore->GWDowngradeByItemDlg(kWeapon, 4);
        grow->m_pAfter->ClearWeaponState();
        restore->m_pAfter->ClearWeaponState();
        if (!c.restoreShown) restore->ShowWindow(eShow_Hide, 0);
        EXPECT_EQ(Answer(GrowAnswer(c.operation, c.result, true, 4)), 0);
        EXPECT_EQ(!grow->m_pAfter->IsEmpty(), c.growAfter);
        EXPECT_EQ(!restore->m_pAfter->IsEmpty(), c.restoreAfter);
    }
}

TEST_F(GrowWeaponDlgTest, ADoubleClickKeepsTheWeaponAndAnUnknownTalentIsLogged) {
    auto* dlg = Load<KOrvanGrowWeaponDlg>("KOrvanGrowWeaponDlg", 55);
    ASSERT_NE(dlg, nullptr);
    CCompItemData* weapon = PutWeapon(0, 100, 99999999);
    weapon->pGrowWeapon->vecwTalentID.PushBack(999);
    KLogCapture log;
    dlg->GWUpgradeByItemDlg(kWeapon, 0);
    EXPECT_TRUE(log.Contains(u"names talent 999, not in the talent table"));
    EXPECT_TRUE(dlg->m_pBefore->m_vecElementSkill.Count() == 0);
    // A double click on the weapon icon (event 3 with its sub id) takes
    // nothing out.
    dlg->OnCommand((7u << 16) | eCmd_LDBClick, 0);
    EXPECT_EQ(dlg->m_oWeapon.unItemID, kWeapon);
    EXPECT_EQ(m_pBackpack->GetDragCount(kWeapon, 0), 1);
}

TEST_F(GrowWeaponDlgTest, NoMaterialShowsItsMessageOncePerOpening) {
    auto* dlg = Load<KOrvanGrowWeaponDlg>("KOrvanGrowWeaponDlg", 55);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->m_pUpgradeIcon->m_dwItemId, kStone);
    EXPECT_EQ(dlg->m_pUpgradeIcon->m_nIconState, 3);
    const size_t before = ChatLines().size();
    dlg->RefreshUI();
    dlg->RefreshUI();
    EXPECT_TRUE(NewLines(before).empty());
    dlg->ShowWindow(eShow_Hide, 0);
    dlg->ShowWindow(eShow_Show, 0);
    EXPECT_EQ(NewLines(before), (std::vector<std::u16string>{S(13918)}));
}

TEST_F(GrowWeaponDlgTest, TipsAndSkillIconsNameTheWindowTheyBelongTo) {
    CTipManager* tips = Singletons().Fresh<CTipManager>();
    PutWeapon(0, 100, 99999999);
    auto* grow = Load<KOrvanGrowWeaponDlg>("KOrvanGrowWeaponDlg", 55);
    ASSERT_NE(grow, nullptr);
    grow->GWUpgradeByItemDlg(kWeapon, 0);
    // A kind left by another window (the NPC talk window's, which turns
    // on the mission-bind line of item tips) is replaced by the window's.
    for (int32_t sub : {0, 1, 2, 7, -1}) {
        SCOPED_TRACE(sub);
        tips->m_nTipDialogKind = 0x400;
        KFormattedTextData* data = nullptr;
        int32_t mode = 0, direction = 0;
        grow->QueryTipData(grow->m_pWeaponIcon, &data, &mode, &direction, sub);
        EXPECT_EQ(tips->m_nTipDialogKind, uint32_t(KOrvanGrowWeaponDlg::kKind));
    }
    // The state panel names the dialog it sits in: to the tip manager, and
    // on its skill icons, which draw their level count as the dialog's.
    Singletons().Fresh<CSkillManager>();
    SkillTableFill::AddSkill(300, 2, 0, {});
    grow->m_pBefore->AddElementSkill(300, 2);
    grow->m_pBefore->AddGrowWeaponSkill(300, 2);
    ASSERT_EQ(grow->m_pBefore->m_vecElementSkill.Count(), 1);
    ASSERT_NE(grow->m_pBefore->m_vecGrowSkill[0].pIcon, nullptr);
    EXPECT_EQ(grow->m_pBefore->m_vecElementSkill[0].pIcon->m_nDialogKind, int32_t(KOrvanGrowWeaponDlg::kKind));
    EXPECT_EQ(grow->m_pBefore->m_vecGrowSkill[0].pIcon->m_nDialogKind, int32_t(KOrvanGrowWeaponDlg::kKind));
    tips->m_nTipDialogKind = 0x400;
    KFormattedTextData* data = nullptr;
    int32_t mode = 0, direction = 0;
    grow->m_pBefore->QueryTipData(grow->m_pBefore, &data, &mode, &direction, 0);
    EXPECT_EQ(tips->m_nTipDialogKind, uint32_t(KOrvanGrowWeaponDlg::kKind));
    grow->ShowWindow(eShow_Hide, 0);
    auto* restore = Load<KOrvanGrowWeaponRestoreDlg>("KOrvanGrowWeaponRestoreDlg", 56);
    ASSERT_NE(restore, nullptr);
    tips->m_nTipDialogKind = 0x400;
    restore->QueryTipData(restore->m_pWeaponIcon, &data, &mode, &direction, 1);
    EXPECT_EQ(tips->m_nTipDialogKind, uint32_t(KOrvanGrowWeaponRestoreDlg::kKind));
}

}  // namespace
