// The main player's forger and lowered-level records reach the toolkit's
// item links through the lookups the game installs at start-up (with the
// engine's forger and lowered-level switches on).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameScopes.h"
#include "pawn/KPlayerBase.h"
#include "ui/KItemLinkText.h"
#include "items/PlayerItemState.h"

TEST(PlayerItemLink, RecordsOfTheMainPlayerAreFoundAndNoPlayerMeansNoRecord) {
    FeatureSwitchScope switches;
    switches.Set(FO_ENABLEFORGENAME, 1);
    switches.Set(FO_ENABLEEQUIPLOWERLEV, 1);
    MainPlayerScope mainPlayer;
    KPlayerBase::InstallItemLinkLookups();

    std::vector<uint8_t> packed(232, 0x41);
    KBasicString link;
    ASSERT_EQ(KPlayerBase::s_pMainPlayer, nullptr);
    EXPECT_EQ(KItemLinkText::LookUpForgeName(5), nullptr);
    EXPECT_EQ(KItemLinkText::LookUpLowerLevel(5), -1);
    ASSERT_EQ(KItemLinkText::BuildLinkText(packed.data(), packed.size(), 5, 5, link), 0);
    EXPECT_EQ(link.Length(), 119);

    KPlayerBase player;
    SForgeNameData forge;
    std::u16string(u"Smith").copy(forge.m_szName, 5);
    // The record at index 5 of the list (the entries before it are holes).
    player.ItemState().m_vecForgeNameData.resize(5);
    player.ItemState().m_vecForgeNameData.push_back(std::make_unique<SForgeNameData>(forge));
    // The link's lowered-level index 5: the record at position 5 (the
    // positions before it are holes).
    CEquipLowerLevList& lowered = player.ItemState().m_vecEquipLowerLevData;
    for (int32_t i = 0; i < 5; ++i) lowered.Free(lowered.PushBack({}));
    lowered.PushBack(SEquipLowerLevData{0, 30, 0});
    EXPECT_EQ(player.GetForgeNameData(0, 6), nullptr);
    EXPECT_EQ(player.GetEquipLowerLevData(0, 6), nullptr);
    mainPlayer.Set(&player);
    ASSERT_EQ(KItemLinkText::BuildLinkText(packed.data(), packed.size(), 5, 5, link), 0);
    EXPECT_EQ(std::u16string(link.View()).substr(118), u"FSmithF;L30\\");
    ASSERT_EQ(KItemLinkText::BuildLinkText(packed.data(), packed.size(), 6, 6, link), 0);
    EXPECT_EQ(std::u16string(link.View()).substr(118), u"\\");

    KItemLinkText::SetPlayerLookups(nullptr, nullptr);
}
