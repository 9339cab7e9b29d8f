#pragma once
// The dialog kinds of the game's windows. Every game window is found through
// its kind (KDialogBase's kind getter, KWindowManager::GetDialog and
// ShowDialog): group x 256 + index. Kinds 0 to 6 are the toolkit's own
// dialogs; 0xFF00 is what a window without a kind answers. A tutorial
// variant of a window answers the kind of the window it derives from, so the
// rest of the game finds whichever of the two the current layout holds.
//
// The kinds of the windows not listed here are added by their own areas as
// those windows are built.
#include <cstdint>

enum EOrvansDialogKinds : uint16_t {
    // The toolkit's dialogs.
    eDialog_Tip = 0x0000,
    eDialog_Tip2 = 0x0001,
    eDialog_MessageBox = 0x0002,
    eDialog_PopupMenu = 0x0003,
    eDialog_DragDrop = 0x0004,
    eDialog_IME = 0x0005,
    eDialog_KeyPad = 0x0006,

    // The login layout's windows.
    eDialog_VerIDDlg = 0x0007,
    eDialog_VerIDSubMenu = 0x0008,
    eDialog_SelectVWDlg = 0x0009,
    eDialog_ChosCharDlg = 0x000A,
    eDialog_CreateCharDlg = 0x000B,

    eDialog_CharStateDlg = 0x0100,
    eDialog_EmotionDlg = 0x0101,
    eDialog_StateDlg = 0x0102,
    eDialog_TargetBloodDlg = 0x0103,
    eDialog_SkillTreeDlg = 0x0104,
    eDialog_CommonOptionDlg = 0x0106,
    eDialog_PassportDlg = 0x010E,
    eDialog_LifeSkillInstanceInputDlg = 0x0110,
    eDialog_StirPotentialDlg = 0x0111,
    eDialog_ElemAtkPotentialDlg = 0x0113,
    eDialog_PetPotentialDlg = 0x0115,
    eDialog_HpMpPotentialDlg = 0x0116,
    eDialog_CharStateExtendDlg = 0x011E,

    eDialog_MovieDlg = 0x0200,
    eDialog_ChannelSetDlg = 0x0201,
    eDialog_FunctionDlg = 0x0202,
    eDialog_TopPanel = 0x0203,
    eDialog_TimeBarDlg = 0x0204,
    eDialog_PopupInputDlg = 0x0205,
    eDialog_CalculateDlg = 0x0206,
    eDialog_GuideTipDlg = 0x0207,
    eDialog_GMBroadcastDlg = 0x0208,
    eDialog_GraphicOptionDlg = 0x0209,
    eDialog_SystemDlg = 0x020A,
    eDialog_AudioOptionDlg = 0x020B,
    eDialog_PaletteDlg = 0x020C,
    eDialog_UIOptionDlg = 0x020D,
    eDialog_HotKeyOptionDlg = 0x020E,
    eDialog_ShortcutDlg = 0x020F,
    eDialog_GMHelpDlg = 0x0211,

    eDialog_IBShopDlg = 0x0300,
    // The backpack: its main window and twelve pages, page N at 775 + N.
    eDialog_BackpackMainDlg = 0x0307,
    eDialog_BackpackSubDlg1 = 0x0308,
    eDialog_BackpackSubDlg2 = 0x0309,
    eDialog_BackpackSubDlg3 = 0x030A,
    eDialog_BackpackSubDlg4 = 0x030B,
    eDialog_BackpackSubDlg5 = 0x030C,
    eDialog_BackpackSubDlg6 = 0x030D,
    eDialog_BackpackSubDlg7 = 0x030E,
    eDialog_BackpackSubDlg8 = 0x030F,
    eDialog_BackpackSubDlg9 = 0x0310,
    eDialog_BackpackSubDlg10 = 0x0311,
    eDialog_BackpackSubDlg11 = 0x0312,
    eDialog_BackpackSubDlg12 = 0x0313,

    eDialog_NPCTalkDlg = 0x0400,
    eDialog_NPCRecordDlg = 0x0401,
    eDialog_NpcMenuDlg = 0x0402,
    eDialog_RecordDlg = 0x0406,
    eDialog_PetBotDlg = 0x0410,

    eDialog_NPCTradeDlg = 0x0503,
    eDialog_ItemListDlg = 0x0509,

    eDialog_SocialDlg = 0x0600,
    eDialog_GuildMemberStateDlg = 0x0601,
    eDialog_GuildListDlg = 0x0604,
    eDialog_FacebookLinkPublishDlg = 0x0613,
    eDialog_AdmissionMarryDlg = 0x0623,

    eDialog_WorldMapDlg = 0x0700,
    eDialog_MapDlg = 0x0701,
    eDialog_LargeMapDlg = 0x0702,
    eDialog_RaidMapDlg = 0x0703,
    eDialog_BulletinDlg = 0x0708,
    eDialog_SimpleBulletinDlg = 0x0709,

    eDialog_PopupRichInputDlg = 0x0800,
    eDialog_CenterInfoDlg = 0x0801,
    eDialog_HelpDlg = 0x0807,
    eDialog_EventTipButtonDlg = 0x081E,
    eDialog_TextImageDescriptionDlg = 0x0820,
    eDialog_HelpExtendDlg = 0x0825,

    // What KDialogBase answers: the window has no kind (also the common base
    // of the backpack pages).
    eDialog_None = 0xFF00,
};

// The kind of backpack page `page` (1 to 12).
constexpr uint16_t BackpackSubDlgKind(int page) {
    return static_cast<uint16_t>(eDialog_BackpackMainDlg + page);
}
