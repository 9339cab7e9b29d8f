// Every runtime class the game creates by name (from a window layout, a level
// file, a script or a table) is registered at start-up, found by its name and
// derives from the base it is listed under, so that ISA and IsKindOf answer
// as the layouts and readers expect.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/KObject.h"
#include "KObjectSystemScope.h"

namespace {

// Holds one row of a name table that a single test walks against the run-time class registry. Each
// row pairs a base name with the classes expected beneath it; the test looks every class up by
// name, asks ISA for its relation to the base, and counts it towards a fixed total. Rows are
// brace-initialised as aggregates, as in {u"KMenu", {u"KPopupMenu"}}, so the base must stay the
// first member and the list the second. The table holds nothing but names, so building it before
// main needs no class to be registered yet.
struct SClassFamily {
    // The ancestor's name, handed to ISA as its second argument and used nowhere else: the lookup
    // by name is made for the entries of 'classes', not for this one. The same base may open
    // several rows, as KObject, KWindowBase and KPropertyPageBase do; such rows are walked one by
    // one and never merged. It is a plain string, so a misspelt base still compiles and shows up
    // only when the test runs.
    const char16_t* base;
    // The vector owns its array of pointers but not the text, which is string literals that live
    // as long as the program. An entry must be a non-null, zero-terminated name, because the test
    // measures it by scanning for the terminator, and plain ASCII, because the trace narrows it
    // character by character. Order within the list has no effect. A repeated name is not rejected
    // here: it is checked again and adds one more to the total.
    std::vector<const char16_t*> classes;
};

// By the base each class is listed under (an ancestor, not always the direct
// base: KKeyPad derives from KKeyPadBase, listed under KDialogBase). The
// battlefield, building and participation pages are property pages and the
// lucky-bar page a plain window, as their own windows use them.
const SClassFamily kRegisteredClasses[] = {
    {u"KObject", {u"KWindowBase"}},
    {u"KAcceleratePicture", {u"KTutorialAcceleratePicture"}},
    {u"KButton",
     {
      u"KArrowButton", u"KCancelButton", u"KChannelTab", u"KGuildStorageSwitchButton2", u"KIBTabButton",
      u"KOKButton", u"KPackSwitchButton2", u"KPlusMinusButton", u"KStorageSwitchButton2", u"KTabButton"
     }},
    {u"KButtonBase", {u"KButton", u"KSimpleButton", u"KTextButton"}},
    {u"KDeityKeySubLine", {u"KDeityKeySetupLine"}},
    {u"KEdit", {u"KOrvanBattleGroundEdit", u"KOrvanEdit", u"KOrvanHotKeyEdit", u"KOrvanPopupEdit"}},
    {u"KGuildPage", {u"KGuildMemberPage", u"KGuildMemberPage_CN"}},
    {u"KHScrollBarBase", {u"KHScrollBar"}},
    {u"KLivingSkillDataBox", {u"KGatherSkillDataBox", u"KManufactSkillDataBox", u"KProduceSkillDataBox"}},
    {u"KLivingSkillPage", {u"KTutorialLivingSkillPage"}},
    {u"KMiscellaneousPage", {u"KTutorialMiscellaneousPage"}},
    {u"KMissionListBox", {u"KTutorialMissionListBox"}},
    {u"KMissionTypePage", {u"KTutorialMissionTypePage"}},
    {u"KOrvanBulletin", {u"KIBBulletin_CN"}},
    {u"KOrvanEdit", {u"KOrvanChannelEdit"}},
    {u"KOrvanShortcutPage", {u"KOrvanTutorialShortcutPage"}},
    {u"KPropertyPageBase",
     {
      u"KAttackCastlePage", u"KBlackPage", u"KDeityKeyDNAViewPage", u"KDeityKeyPage", u"KDescriptionPage",
      u"KExtraSkillPage", u"KFriendPage", u"KFriendSelectPage", u"KGuildBattleHistoryPage", u"KGuildCalendarPage",
      u"KGuildInfoPage", u"KGuildInfoPage_CN", u"KGuildLevUpPage_CN", u"KGuildPage", u"KGuildPresidentPage",
      u"KGuildPresidentPage_CN", u"KGuildSelectPage", u"KGuildSkillPage", u"KHusbandWifeSkillPage",
      u"KLivingSkilleExtendPage", u"KLivingSkillPage", u"KMailReceivePage", u"KMailReceivePage_NEW", u"KMailSendAndBackPage",
      u"KMailSendAndBackPage_NEW",
      u"KManageAuctionsPage", u"KManageBidsPage", u"KMiscellaneousPage", u"KMissionTypePage", u"KMultiCareer",
      u"KOrvanActivityPrizePage", u"KOrvanBattleGroundLobbyPage", u"KOrvanBattleGroundTeamPage",
      u"KOrvanCountryWarPage", u"KOrvanHusbandWifePage", u"KOrvanPetSkillListPage", u"KOrvanTodayActivitiesPage",
      u"KOrvanTodayGuildBattlePage", u"KPetInfoPage", u"KProducePage", u"KRecruitPage", u"KRolePage",
      u"KRoleTitlePage", u"KSkillTreePage", u"KStatePage", u"KViewAuctionsExtendPage", u"KViewAuctionsPage"
     }},
    {u"KRichEditor", {u"KLoginRichEditor", u"KOrvanPopupRichEditor", u"KOrvanRichEditor"}},
    {u"KRichEditorBase", {u"KRichEditor"}},
    {u"KRichEditorInput", {u"KOrvanRichEditorInput"}},
    {u"KRolePage", {u"KTutorialRolePage"}},
    {u"KScrollBarBase", {u"KScrollBar"}},
    {u"KSimpleLabel", {u"KLabel"}},
    {u"KSimplePicture",
     {
      u"KAcceleratePicture", u"KCirclePicture", u"KFlashPicture", u"KItemPicture", u"KSniperBallData",
      u"KSymbolPicture"
     }},
    {u"KSkillInfo", {u"KTutorialSkillInfo"}},
    {u"KSkillLvSelector", {u"KTutorialSkillLvSelector"}},
    {u"KSkillTreePage", {u"KTutorialSkillTreePage"}},
    {u"KStatePage", {u"KTutorialStatePage"}},
    {u"KSubBattleMessage", {u"KTutorialSubBattleMessage"}},
    {u"KSubEmotAnimat", {u"KTutorialSubEmotAnimat"}},
    {u"KSubEmotSymbol", {u"KTutorialSubEmotSymbol"}},
    {u"KSubGuildLine", {u"KSubGuildMemberLine", u"KSubGuildMemberLine_CN"}},
    {u"KSubItemBase", {u"KSubAllocate", u"KSubDiceAlloc", u"KSubNonPick"}},
    {u"KTextButton", {u"KCheckBox", u"KMissionButton", u"KRadioButton", u"KResponseButton"}},
    {u"KTextImageViewer", {u"KOrvanTextImageViewer", u"KTipContentViewer"}},
    {u"KTextImageViewerBase", {u"KTextImageEditor", u"KTextImageViewer"}},
    {u"KTreeCtrl", {u"KHelpTreeCtrl", u"KIBItemKindTreeCtrl", u"KIBItemKindTreeCtrl_CN", u"KMobCollectTreeCtrl"}},
    {u"KTriggerTipWindow", {u"KOrvanTriggerTipWindow"}},
    {u"KWindowBase",
     {
      u"KAccessRecordPage", u"KBattleGroundStatus", u"KButtonBase", u"KCalendar", u"KChatRoomMemberLine",
      u"KChatRoomSubWin", u"KComboBox", u"KDateGrid", u"KDeityKeySubLine", u"KDNAOrbSubWin", u"KEdit",
      u"KEquipDamageIconSet", u"KFindDifferentTimeBar", u"KFurnitureControllerMenu", u"KGridControl",
      u"KGuildLevInfo", u"KGuildLevInfo_CN", u"KGuildSkillDescription", u"KGuildSkillRequire", u"KHScrollBarBase",
      u"KIBCartListLine", u"KIBCartListPage", u"KIBCartListPage_CN", u"KIBCartTempPage", u"KIBFruitMachine",
      u"KIBFruitMachineItemBoard", u"KIBHistoryPage", u"KIBMyWalletPage_CN", u"KIBMyWalletPage_R5",
      u"KIBSpecialSaleLine_CN", u"KIBSpecialSalePage_CN", u"KIBStuffListLine", u"KIBStuffListLine_CN",
      u"KIBStuffListPage", u"KIBStuffListPage_CN", u"KJewelKingLeftArea", u"KKeyOfSoulWindow",
      u"KLessonSelectLine", u"KListCtrl", u"KLivingSkillDataBox", u"KMCBookMonsterDetail", u"KMemberEntry",
      u"KMemberList", u"KMiscDetailText", u"KMiscSubLine", u"KMissionDetail", u"KMissionListBox",
      u"KMissionRequire", u"KMissionReward", u"KMissionTip", u"KMissionTipControlPanel", u"KNPCTalkContent",
      u"KOneEveryDayActivityInfo", u"KOnMouseWheelWindow", u"KOptionBox", u"KOrvanAutoPutItem", u"KOrvanBulletin",
      u"KOrvanDeityKeyDiagram", u"KOrvanMCollectBookEntitleInfo", u"KOrvanMCollectBookEntitlePage",
      u"KOrvanMCollectBookMonsterInfo", u"KOrvanMCollectBookZonePage", u"KOrvanPetEvolutionList",
      u"KOrvanPetEvolutionList_CN", u"KOrvanPetEvolutionState", u"KOrvanPetEvolutionState_CN",
      u"KOrvanPetEvolutionStateType", u"KOrvanPetHatchRes", u"KOrvanPetMergeMasterList", u"KOrvanPetMergeState",
      u"KOrvanPetSupplementMpDlg", u"KOrvanPlayerMapPosDlg", u"KOrvanShortcutPage", u"KOrvanWeaponState",
      u"KPetAutoSetWin", u"KPetSkillSubLine", u"KPictureBase", u"KProducingPage", u"KProgressBar",
      u"KPropertyPageBase", u"KRaceHelpWindow", u"KRadioButtonBox", u"KRichEditorBase", u"KRichEditorInput",
      u"KRoleTitleSubLine", u"KRoleTitleSubWindow", u"KScrollBarBase", u"KSignArea", u"KSignSubLine",
      u"KSimpleLabel", u"KSimplePicture", u"KSkillInfo", u"KSkillLvSelector", u"KSlider", u"KSubActivityLine",
      u"KSubAfterEquipFrame", u"KSubAttribString", u"KSubBattleMessage", u"KSubBlackLine", u"KSubBuildingLine",
      u"KSubButtonEventTip", u"KSubEmotAnimat", u"KSubEmotSymbol", u"KSubExpBar", u"KSubFriendLine",
      u"KSubFriendSelectLine", u"KSubGuildLine", u"KSubGuildSelectLine", u"KSubItemBase", u"KSubMailListLine", u"KSubMailListLine_NEW",
      u"KSubNowEquipFrame", u"KSubNPCTradeLine", u"KSubProduceBuildingLine", u"KSubSellLine", u"KSubTeamMember",
      u"KTeamMember", u"KTextImageViewerBase", u"KTimeBar", u"KTreeCtrl", u"KTriggerTipWindow", u"KViewerLine",
      u"KWantAddGuildPlayerList", u"SPayInfoSubItemLine", u"SPayInfoSubLine"
     }},
    {u"KDialogBase",
     {
      u"KChannelBoard", u"KCharListDlg", u"KCharSettingDlg", u"KCountDownBox", u"KDragDrop", u"KIME", u"KKeyPad",
      u"KKeyPadBase", u"KMenu", u"KMessageBox", u"KOrvanActivityBoardDlg", u"KOrvanActivityPrizeDlg",
      u"KOrvanAddNewChatRoomDlg", u"KOrvanAttackCastleDlg", u"KOrvanAuctionBBCallDlg", u"KOrvanAuctionBidDlg",
      u"KOrvanAuctionHouseDlg", u"KOrvanAudioOptionDlg", u"KOrvanAutoFindItemListDlg", u"KOrvanBackpackMainDlg",
      u"KOrvanBackpackSubDlgBase", u"KOrvanBattleGroundFuncDlg", u"KOrvanBattleGroundScoreDlg", u"KOrvanBidDlg",
      u"KOrvanBillboardDlg", u"KOrvanBranchInstanceDlg", u"KOrvanBufferDlgBase", u"KOrvanBulletinDlg",
      u"KOrvanBulletinHistoryDlg", u"KOrvanBuyRightNowConfirmDlg", u"KOrvanCalculatorBase", u"KOrvanCenterInfoDlg",
      u"KOrvanChannelSetDlg", u"KOrvanCharStateDlg", u"KOrvanCharStateExtendDlg", u"KOrvanChatRoomDlg",
      u"KOrvanChatRoomExtendDlg", u"KOrvanChatRoomLobbyDlg", u"KOrvanChatRoomLobbyExtendDlg", u"KOrvanChosCharDlg",
      u"KOrvanChosPetDlg", u"KOrvanCoiffureDlg", u"KOrvanCommonMenuDlg", u"KOrvanCommonOptionDlg",
      u"KOrvanCountdownTimeDlg", u"KOrvanCreateBattleGroundDlg", u"KOrvanCreateCharDlg", u"KOrvanCrystalizeDlg",
      u"KOrvanDeityKeyFunctionDlg", u"KOrvanDeityKeyRepairDlg", u"KOrvanDeityKeyStateDlg",
      u"KOrvanDeityKeyStateExtendDlg", u"KOrvanDomesticAffairsBuildingInfoDlg", u"KOrvanDomesticAffairsDlg",
      u"KOrvanDressUpDlg", u"KOrvanElemAtkPotentialDlg", u"KOrvanEmotionDlg", u"KOrvanEquipDlg",
      u"KOrvanEquipIdentifyDlg", u"KOrvanEquipLowerLevDlg", u"KOrvanEquipLowerLevExtendDlg",
      u"KOrvanEventTipButtonDlg", u"KOrvanEventTipWindowDlg", u"KOrvanEveryDayActivityDlg", u"KOrvanExchangeDlg",
      u"KOrvanFacebookCancelDlg", u"KOrvanFacebookLinkPublishDlg", u"KOrvanFinanceDlg", u"KOrvanFindDifferentDlg",
      u"KOrvanFunctionDlg", u"KOrvanFurnitureController2Dlg", u"KOrvanFurnitureControllerDlg",
      u"KOrvanFurnitureListDlg", u"KOrvanFurnitureManufactDlg", u"KOrvanFurnitureStorageMainDlg",
      u"KOrvanGiftPackDlg", u"KOrvanGiveGiftMailDlg", u"KOrvanGiveGiftMailDlg_NEW", u"KOrvanGMBroadcastDlg", u"KOrvanGMHelpDlg",
      u"KOrvanGraphicOptionDlg", u"KOrvanGrowWeaponDlg", u"KOrvanGrowWeaponRestoreDlg", u"KOrvanGuardKeyDlg",
      u"KOrvanGuideSystemDlg", u"KOrvanGuideTipDlg", u"KOrvanGuildChampionshipDlg_Battle",
      u"KOrvanGuildChampionshipDlg_EighthFinals", u"KOrvanGuildChampionshipDlg_Elimination",
      u"KOrvanGuildChampionshipDlg_Join", u"KOrvanGuildListDlg", u"KOrvanGuildMemberStateDlg",
      u"KOrvanGuildNPCFuncDlg", u"KOrvanGuildSetupDlg", u"KOrvanGuildSetupDlg_CN",
      u"KOrvanGuildSkillLearnConfirmDlg", u"KOrvanGuildStorageMainDlg", u"KOrvanGuildStorageSubDlgBase",
      u"KOrvanHelpDlg", u"KOrvanHelpExtendDlg", u"KOrvanHotKeyOptionDlg", u"KOrvanHpMpPotentialDlg",
      u"KOrvanIBShopDlg", u"KOrvanIBShopDlg_CN", u"KOrvanInputItemBaseDlg", u"KOrvanInviteGuideListDlg",
      u"KOrvanInviteGuideWaitingDlg", u"KOrvanItemDismountDlg", u"KOrvanItemListDlg", u"KOrvanItemManufactDlg",
      u"KOrvanItemMergeDlg", u"KOrvanItemMergeDlgNew", u"KOrvanItemMergeExtendDlgNew", u"KOrvanItemMountDlg",
      u"KOrvanItemPunchHoleDlg", u"KOrvanItemPunchHoleExtendDlg", u"KOrvanJewelKingDlg", u"KOrvanJewelRoundDlg",
      u"KOrvanJewelSniperDlg", u"KOrvanLargeMapDlg", u"KOrvanLessonSelectDlg", u"KOrvanLnitialGiftDlg",
      u"KOrvanMailDlg", u"KOrvanMailDlg_NEW", u"KOrvanMailSavePathDlg", u"KOrvanManufactHelpDlg", u"KOrvanMapDlg",
      u"KOrvanMobControlDlg", u"KOrvanMonsterCollectBookDlg", u"KOrvanMonsterCollectBookInfoDlg",
      u"KOrvanMovieDlg", u"KOrvanNoticeDlg", u"KOrvanNPCDNAChangeKeyDlg", u"KOrvanNPCDNADlg",
      u"KOrvanNPCDNAViewDataDlg", u"KOrvanNpcMenuDlg", u"KOrvanNPCPayViewDataDlg", u"KOrvanNPCRecordDlg",
      u"KOrvanNPCTalkDlg", u"KOrvanNPCTradeDlg", u"KOrvanOnlineReward_SpecialIPDlg", u"KOrvanOnlineRewardDlg",
      u"KOrvanP2PTradeDlg", u"KOrvanPaletteDlg", u"KOrvanPassportDlg", u"KOrvanPaymentUnbindDlg",
      u"KOrvanPetBotDlg", u"KOrvanPetBotDlg2", u"KOrvanPetBotExLattice", u"KOrvanPetEvolutionDlg",
      u"KOrvanPetEvolutionDlg_CN", u"KOrvanPetEvolutionTypeDlg_CN", u"KOrvanPetHatchDlg", u"KOrvanPetInfoDlg",
      u"KOrvanPetMergeDlg", u"KOrvanPetPotentialDlg", u"KOrvanPetResultDlg_CN", u"KOrvanPetReviveDlg",
      u"KOrvanPetSkillDlg", u"KOrvanPetSkillInfoDlg", u"KOrvanPetSoulPactConfirmDlg", u"KOrvanPetSoulPactDlg",
      u"KOrvanPetTestDlg", u"KOrvanPoisonMakeDlg", u"KOrvanPopupInputDlg", u"KOrvanPopupRichInputDlg",
      u"KOrvanPortableTradeDlg", u"KOrvanProposDlg", u"KOrvanQuickQADlg", u"KOrvanRaidDlg", u"KOrvanRaidMapDlg",
      u"KOrvanRaidTeamInfoDlg", u"KOrvanReadMailDlg", u"KOrvanReadMailDlg_NEW", u"KOrvanRecordDlg", u"KOrvanRecruitListDlg",
      u"KOrvanRepairDlg", u"KOrvanRepairExtendDlg", u"KOrvanRingBarDlg", u"KOrvanSelectVWDlg",
      u"KOrvanSerialNumberHistoryDlg", u"KOrvanSerialNumberInputDlg", u"KOrvanSexTransformDlg",
      u"KOrvanShortcutDlg", u"KOrvanSiegeManufactDlg", u"KOrvanSignButtonDlg", u"KOrvanSignDlg",
      u"KOrvanSimpleBulletinDlg", u"KOrvanSingleLifeSkillForgetDlg", u"KOrvanSkillTreeDlg", u"KOrvanSocialDlg",
      u"KOrvanSocialMemberSelectDlg", u"KOrvanStallBuyDlg", u"KOrvanStallSellSetupDlg", u"KOrvanStateDlg",
      u"KOrvanStepHelpDlg", u"KOrvanStirPotentialDlg", u"KOrvanStorageMainDlg", u"KOrvanStorageSubDlgBase",
      u"KOrvanSummonMonsterDlg", u"KOrvanSystemDlg", u"KOrvanTargetBloodDlg", u"KOrvanTargetRingBarDlg",
      u"KOrvanTargetRolePageDlg", u"KOrvanTargetTurnEquipBarDlg", u"KOrvanTeamInfo", u"KOrvanTeamMemberDlg",
      u"KOrvanTeamSearchListDlg", u"KOrvanTeamSearchListDlg_NEW", u"KOrvanTeamSearchListExtendDlg_NEW",
      u"KOrvanTeamSearchRequireDlg", u"KOrvanTeamSearchRequireDlg_NEW", u"KOrvanTextImageDescriptionDlg",
      u"KOrvanTimeBarDlg", u"KOrvanTopPanel", u"KOrvanTurnEquipBarDlg", u"KOrvanUIOptionDlg", u"KOrvanVerIDDlg",
      u"KOrvanVerIDSubMenu", u"KOrvanWorldMapDlg", u"KOrvanWriteMailDlg", u"KOrvanWriteMailDlg_NEW", u"KTeamInfo", u"KTip", u"KTip2",
      u"KTipInfo", u"KTotalMissionTipControlPanel"
     }},
    {u"KKeyPad", {u"KKeyPad_TR"}},
    {u"KMenu", {u"KPopupMenu"}},
    {u"KOrvanBackpackMainDlg", {u"KOrvanTutorialBackpackMainDlg"}},
    {u"KOrvanBackpackSubDlgBase",
     {
      u"KOrvanBackpackSubDlg1", u"KOrvanBackpackSubDlg10", u"KOrvanBackpackSubDlg11", u"KOrvanBackpackSubDlg12",
      u"KOrvanBackpackSubDlg2", u"KOrvanBackpackSubDlg3", u"KOrvanBackpackSubDlg4", u"KOrvanBackpackSubDlg5",
      u"KOrvanBackpackSubDlg6", u"KOrvanBackpackSubDlg7", u"KOrvanBackpackSubDlg8", u"KOrvanBackpackSubDlg9",
      u"KOrvanTutorialBackpackSubDlgBase"
     }},
    {u"KOrvanBufferDlgBase", {u"KOrvanAllocateDlg", u"KOrvanDiceAllocateDlg", u"KOrvanNonPickDlg"}},
    {u"KOrvanCalculatorBase", {u"KOrvanCalculateDlg"}},
    {u"KOrvanCenterInfoDlg", {u"KOrvanTutorialCenterInfoDlg"}},
    {u"KOrvanChannelSetDlg", {u"KOrvanTutorialChannelSetDlg"}},
    {u"KOrvanCharStateDlg", {u"KOrvanTutorialCharStateDlg"}},
    {u"KOrvanEmotionDlg", {u"KOrvanTutorialEmotionDlg"}},
    {u"KOrvanFunctionDlg", {u"KOrvanTutorialFunctionDlg"}},
    {u"KOrvanGuildStorageSubDlgBase",
     {
      u"KOrvanGuildStorageSubDlg1", u"KOrvanGuildStorageSubDlg2", u"KOrvanGuildStorageSubDlg3",
      u"KOrvanGuildStorageSubDlg4"
     }},
    {u"KOrvanHelpDlg", {u"KOrvanTutorialHelpDlg"}},
    {u"KOrvanIBShopDlg", {u"KOrvanTutorialIBShopDlg"}},
    {u"KOrvanInputItemBaseDlg",
     {
      u"KOrvanAdmissionMarryDlg", u"KOrvanAuctionSetupDlg", u"KOrvanBuildingInputItemDlg",
      u"KOrvanDeityKeyFeedDlg", u"KOrvanGuildInputItemDlg", u"KOrvanLifeSkillInstanceInputDlg",
      u"KOrvanSurviveTicketSelectDlg"
     }},
    {u"KOrvanLargeMapDlg", {u"KOrvanTutorialLargeMapDlg"}},
    {u"KOrvanMapDlg", {u"KOrvanTutorialMapDlg"}},
    {u"KOrvanMovieDlg", {u"KOrvanTutorialMovieDlg"}},
    {u"KOrvanNPCTalkDlg", {u"KOrvanTutorialNPCTalkDlg"}},
    {u"KOrvanNPCTradeDlg", {u"KOrvanTutorialNPCTradeDlg"}},
    {u"KOrvanRecordDlg", {u"KOrvanTutorialRecordDlg"}},
    {u"KOrvanShortcutDlg", {u"KOrvanTutorialShortcutDlg"}},
    {u"KOrvanSkillTreeDlg", {u"KOrvanTutorialSkillTreeDlg"}},
    {u"KOrvanSocialDlg", {u"KOrvanTutorialSocialDlg"}},
    {u"KOrvanStateDlg", {u"KOrvanTutorialStateDlg"}},
    {u"KOrvanStorageSubDlgBase",
     {
      u"KOrvanStorageSubDlg1", u"KOrvanStorageSubDlg10", u"KOrvanStorageSubDlg2", u"KOrvanStorageSubDlg3",
      u"KOrvanStorageSubDlg4", u"KOrvanStorageSubDlg5", u"KOrvanStorageSubDlg6", u"KOrvanStorageSubDlg7",
      u"KOrvanStorageSubDlg8", u"KOrvanStorageSubDlg9"
     }},
    {u"KOrvanSystemDlg", {u"KOrvanTutorialSystemDlg"}},
    {u"KOrvanTopPanel", {u"KOrvanTutorialTopPanelDlg"}},
    {u"KOrvanTutorialBackpackSubDlgBase",
     {
      u"KOrvanTutorialBackpackSubDlg1", u"KOrvanTutorialBackpackSubDlg10", u"KOrvanTutorialBackpackSubDlg11",
      u"KOrvanTutorialBackpackSubDlg12", u"KOrvanTutorialBackpackSubDlg2", u"KOrvanTutorialBackpackSubDlg3",
      u"KOrvanTutorialBackpackSubDlg4", u"KOrvanTutorialBackpackSubDlg5", u"KOrvanTutorialBackpackSubDlg6",
      u"KOrvanTutorialBackpackSubDlg7", u"KOrvanTutorialBackpackSubDlg8", u"KOrvanTutorialBackpackSubDlg9"
     }},
    {u"KOrvanWorldMapDlg", {u"KOrvanTutorialWorldMapDlg"}},
    {u"KWindowBase", {u"KDialogBase"}},
    {u"KObject", {u"KActor"}},
    {u"KActor",
     {
      u"KAudioActor", u"KCarrierPointBase", u"KCrystal", u"KEmitterActor", u"KFurnitureActor",
      u"KInteractiveActor", u"KLight", u"KMeshActor", u"KProjector", u"KScenePath", u"KScenePathControlNode",
      u"KSkeletalMeshActor", u"KSkillEmitterBase", u"KTriggerActor", u"KViewportBase"
     }},
    {u"KAnimMeshActor", {u"KCloakMeshActor"}},
    {u"KAreaTriggerActor", {u"KTutorialAreaTriggerActor"}},
    {u"KBrowserSkelMeshActor", {u"KBrowserPlayer"}},
    {u"KCarrierPointBase", {u"KCarrierPoint", u"KDoorCarrierPoint"}},
    {u"KGhostNPC", {u"KGroupGhostNPC"}},
    {u"KLight", {u"KDynamicLight", u"KStaticLight", u"KSunLight"}},
    {u"KMeshActor", {u"KAnimMeshActor", u"KStaticMeshActor"}},
    {u"KNPCBase", {u"KMonsterMaster", u"KPet", u"KTutorialNPC"}},
    {u"KPawnBase", {u"KGhostNPC", u"KNPCBase", u"KPlayerBase"}},
    {u"KPlayerBase", {u"KTutorialPlayer"}},
    {u"KProjector", {u"KShadowMap"}},
    {u"KSkeletalMeshActor",
     {
      u"KBrowserSkelMeshActor", u"KFruitMachineMeshActor", u"KFurnitureSkeletalMeshActor", u"KPawnBase"
     }},
    {u"KSkillEmitter_TrackBall", {u"KSkillEmitter_TrackBall2"}},
    {u"KSkillEmitterBase",
     {
      u"KSkillEmitter_FixedTime", u"KSkillEmitter_Gush", u"KSkillEmitter_LightingBolt", u"KSkillEmitter_Plasma",
      u"KSkillEmitter_TrackBall", u"KSkillEmitter_TrackKey", u"KSkillEmitter_UnfoldEffect"
     }},
    {u"KStaticMeshActor", {u"KFurnitureStaticMeshActor", u"KMobileStaticMesh", u"KNPCPath"}},
    {u"KTriggerActor", {u"KAreaTriggerActor", u"KTimerTriggerActor"}},
    {u"KViewportBase", {u"KViewport"}},
    {u"KObject", {u"KResource"}},
    {u"KBitmapMaterial", {u"KTexture"}},
    {u"KEmitterBase",
     {
      u"KBeamEmitterProc", u"KMeshEmitterProc", u"KSparkEmitterProc", u"KSpriteEmitterProc", u"KTrackEmitterProc"
     }},
    {u"KMaterial",
     {
      u"KBitmapMaterial", u"KColorMap", u"KCombiner", u"KElasticity", u"KRhythm", u"KTextureAnim",
      u"KTextureFrame", u"KTextureMap"
     }},
    {u"KMesh", {u"KAnimMesh", u"KStaticMesh"}},
    {u"KResource",
     {
      u"KAudio", u"KEmitterBase", u"KMaterial", u"KMesh", u"KParticle", u"KSkeletalAnimation", u"KSkeletalMesh"
     }},
    {u"KTexture", {u"KCubeMap", u"KRenderTexture"}},
    {u"KObject", {u"KScriptCmd"}},
    {u"KScriptCmd",
     {
      u"KScriptAudio", u"KScriptAudioVolumn", u"KScriptBoard", u"KScriptCamera", u"KScriptCameraBlend",
      u"KScriptCameraShader", u"KScriptG_ByTimeSetSpeed", u"KScriptG_HappyTime", u"KScriptG_JumpToScript",
      u"KScriptG_MoveTo", u"KScriptG_SetCurrentSpeed", u"KScriptG_SetDefaultMotion",
      u"KScriptG_SetDefMotionAndRunRate", u"KScriptG_SetFollowWho", u"KScriptG_SetGravityState",
      u"KScriptG_SetMarkBit", u"KScriptG_SetScenePathCrtlActor", u"KScriptG_SetShowOrHide", u"KScriptG_TurnTo",
      u"KScriptG_UseStack", u"KScriptG_WaitEvent", u"KScriptGuideTip", u"KScriptHideAllPlayer",
      u"KScriptJumpByGuideTip", u"KScriptJumpToScript", u"KScriptMMByTimeSetSpeed", u"KScriptMMJumpToScript",
      u"KScriptMMRemovActor", u"KScriptMMSetActorCurrentSpeed", u"KScriptMMSetActorDefaultMotionAndRunRate",
      u"KScriptMMSetActorGravityState", u"KScriptMMSetActorMoveTo", u"KScriptMMSetActorSpeak",
      u"KScriptMMSetActorTurnTo", u"KScriptMMSpawnActor", u"KScriptMotionAudio", u"KScriptMoveTo",
      u"KScriptMoveToForLogin", u"KScriptMovieFunction", u"KScriptMovieMode", u"KScriptMovieSpeak",
      u"KScriptMovieTxt", u"KScriptMovieWait", u"KScriptPauseInput", u"KScriptPauseLoginMouse",
      u"KScriptPlayMotion", u"KScriptRestartScript", u"KScriptReturn", u"KScriptSetBoundingBoxForLogin",
      u"KScriptSpeak", u"KScriptTempScene", u"KScriptTimer", u"KScriptTurnTo", u"KScriptWaitEvent", u"KScriptZoom"
     }},
    {u"KObject", {u"KTransition"}},
    {u"KTransition", {u"KBlurTransition", u"KBoardTransition", u"KMovieTransition"}},
    {u"KObject",
     {
      u"KAIAttrSet", u"KAnimationEffect", u"KAreaMonster", u"KAxisShiftRate", u"KBonesAxisScale",
      u"KBrowserNPCMonster", u"KColorScale", u"KColorValue", u"KEffectAttachment", u"KEmitter",
      u"KFurnitureEditorPlane", u"KFurnitureLightAttr", u"KFurniturePropString", u"KGhostMemberData",
      u"KGroupSpawnInfo", u"KHitFrames", u"KItemAttr", u"KLensFlare", u"KLensFlareSpot", u"KLevelBase",
      u"KLightEffector", u"KMenuItemData", u"KMotionFrames", u"KMotionFramesEffect", u"KMotionName",
      u"KMotionRemainImage", u"KNPCAttr", u"KNPCInfo", u"KOptionalMaterialData", u"KParticleBeamScale",
      u"KParticleColorScale", u"KParticleInfo", u"KParticleRevolutionScale", u"KParticleRotationScale",
      u"KParticleVelocityScale", u"KPathActiveInfo", u"KPathNode", u"KPCAttr", u"KPCMotion", u"KPinPointInfo",
      u"KProperityBase", u"KRangeActiveInfo", u"KRangeSpawnInfo", u"KReleaseTimeInfo", u"KRemainImageData",
      u"KScriptController", u"KShakeViewport", u"KSingleMonster", u"KSkeletalMeshSection",
      u"KSkelMeshSectionColor", u"KSkyBox", u"KSkyBoxMaterialAttr", u"KSpawnTimeInfo", u"KStateBase",
      u"KSubdivisionScale", u"KTerrain", u"KTimerScriptData", u"KTimeScale", u"KTriggerActorData",
      u"KWaterPropData", u"KWeatherController", u"KWeatherEffect", u"KWeatherEffectType", u"KWeatherTimeSlot"
     }},
    {u"KEmitter", {u"KBeamEmitter", u"KMeshEmitter", u"KSparkEmitter", u"KSpriteEmitter", u"KTrackEmitter"}},
    {u"KLevelBase", {u"KLevel"}},
    {u"KMeshProperity", {u"KAnimMeshProperity", u"KStaticMeshProperity"}},
    {u"KProperityBase",
     {
      u"KAudioProperity", u"KMaterialProperity", u"KMeshProperity", u"KParticleProperity", u"KSkelAnimProperity",
      u"KSkelMaterialProperity", u"KSkelMeshProperity"
     }},
    {u"KWindowBase", {u"KIBFruitMachinePage"}},
    {u"KPropertyPageBase", {u"KBattlefieldPage"}},
    {u"KPropertyPageBase", {u"KBuildPage"}},
    {u"KPropertyPageBase", {u"KParticipationPage"}},
};

}  // namespace

// Works from the table towards the registry, so a class that is registered but listed in no row
// goes unnoticed; a new class takes part only once its name is added. No object is created: the
// test asks the registry about names alone. Each row proves one link, and the rows together cover
// a chain: KCubeMap is checked under KTexture, KTexture under KBitmapMaterial, that under
// KMaterial, that under KResource, and that under KObject. A link shows an ancestor and not
// necessarily the direct parent, so a class slipped in between two listed ones leaves the test
// passing.
TEST(RegisteredClasses, EveryClassTheGameCreatesByNameIsRegisteredUnderItsBase) {
    // Declared first and given a name so that it lives from before the first lookup until the body
    // ends; an unnamed temporary would be destroyed at the end of this statement, ahead of every
    // query below. Being a local, it is also destroyed when the fatal assertion in the loop leaves
    // the body early, so that path needs no clean-up of its own.
    KObjectSystemScope objects;
    // Lives outside both loops because it totals the names over all rows. Without it, a table that
    // lost entries would still pass: a row with an empty list makes no checks, and a loop that
    // makes no checks reports no failure.
    size_t checked = 0;
    // Taken by reference because a copy of a row would also copy its vector. The order of the rows
    // does not matter, since each query stands alone: KAcceleratePicture serves as a base in the
    // second row and is itself looked up only later, in the row of KSimplePicture. Rows can
    // therefore be sorted, split or joined freely as long as every name keeps a base it derives
    // from.
    for (const SClassFamily& family : kRegisteredClasses) {
        // Copies just the pointer, which stays valid because it refers to a literal. For a row
        // with an empty list the body does not run at all, so its base name is not checked either;
        // only the total after the loops can reveal that.
        for (const char16_t* name : family.classes) {
            // Attaches the class name to any failure reported until the end of this pass, which
            // covers both checks below; without it a failure would give the same source line for
            // hundreds of possible names. The name is narrowed from char16_t to char one unit at a
            // time, which keeps ASCII text intact. The length leaves out the terminator: for KTip
            // it is 4, so the range copies exactly those four characters. The trace is dropped at
            // the end of the pass, so names do not pile up from one class to the next.
            SCOPED_TRACE(std::string(name, name + std::char_traits<char16_t>::length(name)));
            // Registration is tested before the base, so that a class missing from the registry is
            // reported as missing and not as having the wrong ancestor. The assertion is fatal: on
            // failure it returns from the test body, so the remaining names, the total and the
            // closing query are all skipped. With two classes missing, the first run names only
            // the earlier one in table order, and the second appears once the first is registered.
            // The lookup takes a KBasicString, hence the temporary, while ISA below is given the
            // raw pointer.
            ASSERT_NE(KRuntimeClass::FindKRuntimeClass(KBasicString(name)), nullptr);
            // The argument order matters: the class comes first and the supposed ancestor second,
            // and swapping them would ask whether the base derives from the class. The answer is
            // compared with kIsA and not used as a truth value, because ISA can also return -1,
            // which is non-zero and would count as true. This check is not fatal, so one run lists
            // every registered class that sits under a wrong base. For KKeyPad_TR, for instance,
            // the query is ISA(u"KKeyPad_TR", u"KKeyPad").
            EXPECT_EQ(KRuntimeClass::ISA(name, family.base), KRuntimeClass::kIsA);
            // Reached for each name that was found in the registry, even if the base check just
            // above failed. A wrong base therefore yields its own failure and does not also
            // disturb the total.
            ++checked;
        }
    }
    // Pins the number of names, not of rows, so names cannot drop out of the table unnoticed.
    // Adding one class means raising it by one, here to 768, and removing one means lowering it;
    // moving a name to another row, or splitting or joining rows, leaves it alone. A name entered
    // twice by mistake passes both checks in the loop and is caught only here, as one too many.
    // One name dropped and another repeated cancel out, so equal totals do not prove that the
    // lists are the same. The failure is not fatal, so the query below still runs.
    EXPECT_EQ(checked, 767u);
    // The counterpart to the loop, where every query expects a yes: here an ISA that accepted
    // anything would be found out. KObject is the base of several rows above, so the -1 has to
    // come from the unknown class name and not from an unknown base. The exact value is pinned,
    // which means a change to what ISA returns for an unregistered class has to be made here as
    // well. The name must stay unregistered, so no real class may ever be called KNoSuchClass.
    EXPECT_EQ(KRuntimeClass::ISA(u"KNoSuchClass", u"KObject"), -1);
}
