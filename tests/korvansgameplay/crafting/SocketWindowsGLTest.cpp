// The stone mount window (800, the sample layout) on the OpenGL device
// (SDL_VIDEODRIVER=offscreen), read back as pixels: a weapon with sockets
// [empty, stone] and a limit of three shows "INLAY.INLAY005" (24 pixels in
// the middle of its place), the stone's icon (the whole 32-pixel place) and
// "INLAY.INLAY003" (24 pixels), and nothing in the other three places. Every
// picture the test tree lacks is drawn from one test picture whose top 24
// rows are green and the rest red: the window's background (cut from row 24
// on) is red, each socket place shows by its green which size of picture it
// holds, and the names are read from the pictures. A level-1 stone for socket 0
// shows 60 % and the cost 2000 in its digit colour, and after the answer
// the weapon stays in the window, its pictures drawn, while it still has an
// empty socket.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ItemOperationTestSupport.h"
#include "RendererTestSupport.h"
#include "StreamTestSupport.h"
#include "TestPaths.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameMessage.h"
#include "crafting/CraftingMessages.h"
#include "items/ItemMergeManager.h"
#include "items/ItemMountManager.h"
#include "items/ItemOperationCycle.h"
#include "items/KOrvanItemMountDlg.h"
#include "base/ItemRecords.h"
#include "ui/KItemPicture.h"
#include "ui/KLayoutReader.h"
#include "ui/KSpellTileFun.h"

namespace {

constexpr int32_t kSocketGLW = 1024, kSocketGLH = 768;
// The sample layout's window and its first socket place (window-relative).
constexpr int32_t kWindowX = 170, kWindowY = 100, kSocketX = 24, kSocketY = 160, kSocketStep = 36;

std::string MountWindowLayout() {
    std::ifstream file(KorvansSourceDir() / "data" / "RiriData" / "ClientSide2" / "WindowState.xml", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const size_t at = all.find("<Window Kind=\"KOrvanItemMountDlg\"");
    if (at == std::string::npos) return {};
    std::string window = all.substr(at, all.find("</Window>", at) - at);
    window.replace(0, std::string("<Window Kind=").size(), "<Dialog Class=");
    return "<Layout>" + window + "</Dialog></Layout>";
}

class SocketWindowsGLTest : public ItemOperationFixture {
protected:
    enum : uint32_t { kWeapon = 30, kStone = 2301 };
    SocketWindowsGLTest() : ItemOperationFixture("socketgl", {15902, 15908, 19308, 19309, 19310}, {{51817, "Chance "}}) {}
    void SetUp() override {
        m_pGL = std::make_unique<GLRendererFixture>(kSocketGLW, kSocketGLH, true);
        if (m_pGL->NoDevice()) GTEST_SKIP() << m_pGL->Why();
        ASSERT_TRUE(m_pGL->Ready()) << m_pGL->Why();
        // Rows 0-23 green (the socket pictures' 24-pixel cuts and the top of
        // a 32-pixel icon), the rest red (the window's background, cut from
        // row 24 on).
        std::vector<uint8_t> texels;
        for (int32_t y = 0; y < 128; ++y)
            for (int32_t x = 0; x < 128; ++x) {
                const bool top = y < 24;
                texels.insert(texels.end(), {0, uint8_t(top ? 255 : 0), uint8_t(top ? 0 : 255), 255});
            }
        m_pGreen = MakeTestTexture(128, 128, texels);
        m_pItems->m_arrpMountStoneData.resize(kItemIdSlots);
        Singletons().Fresh<CItemMountManager>();
        Singletons().Fresh<CItemMergeManager>();
        Item(kWeapon, 0, {}, 21).strIconName = KBasicString(u"ICON.WEAPON");
        m_pItems->m_arrpEquipmentAttr[kWeapon]->nMaxHole = 3;
        Item(kStone, 508, {1}).strIconName = KBasicString(u"ICON.STONE");
        auto row = std::make_unique<SMOUNTSTONEDATA>();
        row->unItemID = kStone;
        row->nEquipKind = CItemManager::GetMountStoneEquipKind(0);
        row->vecAddOn = AddOnList{{16, 5}};
        m_pItems->m_arrpMountStoneData[kStone] = std::move(row);
        m_Main.m_nGold = 100000;
        m_pBackpack->ShowWindow(eShow_Hide, 0);
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), MountWindowLayout());
        ASSERT_EQ(made.size(), 1u);
        m_pDlg = dynamic_cast<KOrvanItemMountDlg*>(made[0]);
        ASSERT_NE(m_pDlg, nullptr);
        m_pDlg->ShowWindow(eShow_Show, 0);
        m_pBackpack->ShowWindow(eShow_Hide, 0);
        m_pSprite = std::make_unique<SpriteFallbackScope>(m_pGreen, u"NWINDOW.UIBACK");
    }
    void TearDown() override {
        m_pSprite.reset();
        m_pGL.reset();
    }
    std::vector<uint32_t> Frame() {
        m_pDlg->OnDirtyNotify();
        return RenderDialogsFrame(*m_pGL, UI(), 0xFF000000u);
    }
    static std::string Name(const KItemPicture* picture) {
        const SCutPicData* cut = picture->m_pSpellTile ? picture->m_pSpellTile->AccessCutPic() : nullptr;
        std::string name;
        if (cut)
            for (char16_t c : cut->m_strPicName.View()) name += char(c);
        return name;
    }
    static uint32_t Rgb(const std::vector<uint32_t>& px, int32_t x, int32_t y) {
        return px.size() == size_t(kSocketGLW) * kSocketGLH ? px[size_t(y) * kSocketGLW + size_t(x)] & 0xFFFFFF : 0xDEAD;
    }
    // The pictures' marks in socket place k: its corner (only a 32-pixel
    // picture covers it) and its middle.
    static std::pair<bool, bool> Place(const std::vector<uint32_t>& px, int32_t k) {
        const int32_t x = kWindowX + kSocketX + kSocketStep * k, y = kWindowY + kSocketY;
        return {Rgb(px, x + 1, y + 1) == 0x00FF00, Rgb(px, x + 16, y + 16) == 0x00FF00};
    }
    static void Sockets(CCompItemData* item, std::initializer_list<uint16_t> entries) {
        if (!item->pvecwMountStone) item->pvecwMountStone = new KVector<uint16_t>;
        item->pvecwMountStone->Resize(0);
        for (uint16_t e : entries) item->pvecwMountStone->PushBack(e);
    }
    int Drop(uint32_t id, int slot) {
        SDragData drag;
        drag.m_wSourceKind = 1;
        drag.m_dwItemId = id;
        drag.m_wSlotIndex = uint16_t(slot);
        return m_pDlg->OnDrop(&drag);
    }

    std::unique_ptr<GLRendererFixture> m_pGL;
    std::unique_ptr<SpriteFallbackScope> m_pSprite;
    KTexture* m_pGreen = nullptr;
    KOrvanItemMountDlg* m_pDlg = nullptr;
};

TEST_F(SocketWindowsGLTest, EachSocketShowsItsPictureInItsPlace) {
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_NE(m_pGreen, nullptr);
    CCompItemData* weapon = Put(2, kWeapon);
    Sockets(weapon, {0xFFFE, kStone});
    ASSERT_EQ(Drop(kWeapon, 2), 1);
    using P = std::pair<bool, bool>;
    const P none{false, false}, small{false, true}, whole{true, true};
    const std::vector<uint32_t> px = Frame();
    const P places[6] = {small, whole, small, none, none, none};
    for (int32_t k = 0; k < 6; ++k) EXPECT_EQ(Place(px, k), places[k]) << "socket " << k;
    EXPECT_EQ(Name(m_pDlg->m_apSocketPic[0]), "INLAY.INLAY005");
    EXPECT_EQ(Name(m_pDlg->m_apSocketPic[1]), "ICON.STONE");
    EXPECT_EQ(Name(m_pDlg->m_apSocketPic[2]), "INLAY.INLAY003");
    // A weapon with no sockets left to open shows its three and no more.
    Sockets(weapon, {kStone, 0xFFFE, kStone});
    m_pDlg->UpdateEquipHole();
    const std::vector<uint32_t> full = Frame();
    const P fullPlaces[6] = {whole, small, whole, none, none, none};
    for (int32_t k = 0; k < 6; ++k) EXPECT_EQ(Place(full, k), fullPlaces[k]) << "socket " << k;
}

TEST_F(SocketWindowsGLTest, ALevelOneStoneForSocketZeroShowsItsChanceAndCostAndTheWeaponStays) {
    if (IsSkipped() || HasFatalFailure()) return;
    Switches().Set(FO_ENABLESHOWSUCCESSRATE, 1);
    CCompItemData* weapon = Put(2, kWeapon);
    Sockets(weapon, {0xFFFE, 0xFFFE});
    Put(5, kStone, 2);
    Drop(kWeapon, 2);
    Drop(kStone, 5);
    EXPECT_EQ(m_pDlg->m_strRate, KBasicString(u"Chance 60%"));
    EXPECT_EQ(m_pDlg->m_strCost, KBasicString(u"2000"));
    // The cost's colour is that of a four-digit amount (the test tree has
    // no font, so the digits themselves are not drawn here).
    const KColor colour = CItemOperationCycle::MoneyColour(m_pDlg->m_strCost);
    const KColor fourDigits = GetMoneyAmountDifferColor(KBasicString(u"9999"));
    EXPECT_EQ((std::vector<int>{colour.r, colour.g, colour.b}), (std::vector<int>{fourDigits.r, fourDigits.g, fourDigits.b}));
    EXPECT_NE((std::vector<int>{colour.r, colour.g, colour.b}), (std::vector<int>{255, 255, 255}));

    // The answer: the stone went into socket 0; socket 1 is still empty, so
    // the weapon stays (marked again) and its pictures are drawn.
    Sockets(weapon, {kStone, 0xFFFE});
    CMessageWriter w;
    SItemMountResult{0x0102030405060708ull, 0, 0, 2, kWeapon}.Write(w);
    std::vector<uint8_t> bytes(w.Data(), w.Data() + w.Length());
    CMessageReader reader(bytes.data(), bytes.size());
    EXPECT_EQ(CItemMountManager::Instance()->S2CItemMountStone(reader), 0);
    EXPECT_EQ(m_pDlg->m_oOriginEquip.unItemID, kWeapon);
    EXPECT_EQ(m_pBackpack->GetDragCount(kWeapon, 2), 1);
    const std::vector<uint32_t> after = Frame();
    EXPECT_EQ(Place(after, 0), (std::pair<bool, bool>{true, true}));
}

}  // namespace
