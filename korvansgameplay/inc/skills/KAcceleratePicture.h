#pragma once
// KAcceleratePicture: the game's icon slot. One square picture that stands
// for a backpack or worn item, a skill, a skill state, an emotion, a macro,
// a mission or a mob-control command; its owner dialog fills it at run time
// (SetInitData / ClearData). Over the picture it draws what the content
// asks for: the cool-down sweep (the icon's "A" picture drawn with a rising
// alpha reference), the shine that follows a cool-down ("NALLIANCE.PICRTN"),
// counts, skill levels, remaining times and the hover frames. Mouse input
// becomes commands to the parent (word 1 = 0x7 << 16 | event, word 2 = sub
// id): 0x70001 left click, 0x70002 right click, 0x70003 double click,
// 0x70033 Shift click. Shift-click on an item also composes its link text
// "\I<id>[C<source>]\" and hands it to the key-focus edit (SendItemLink)
// while that holds no item link yet.
//
// Main thread only.
#include <cstdint>

#include "base/CoolDownData.h"
#include "core/KBasicString.h"
#include "core/KColor.h"
#include "ui/IconPictureDrawing.h"
#include "ui/KPictureBase.h"

class KTextureAnim;
class KMaterialProperity;
class KActor;

class KAcceleratePicture : public KSimplePicture {
    DECLARE_KRUNTIME_CLASS(KAcceleratePicture)
public:
    // The answer of a timer source whose timer runs.
    static constexpr int32_t kTimerRunning = 100;
    static constexpr uint8_t kNoSubId = 255;
    static constexpr const char16_t* kEmptyPicture = u"ACCELPIC.ERROR";
    static constexpr const char16_t* kShinePicture = u"NALLIANCE.PICRTN";
    static constexpr const char16_t* kUnbindPicture = u"UNLOCK.UNLOCK002";
    static constexpr int32_t kDefaultDialogKind = 2088;

    // Cool-down states.
    enum ECoolDownState : uint8_t { eCD_Idle = 0, eCD_Cooling = 2, eCD_Ended = 3, eCD_Shining = 4, eCD_Done = 5 };

    // The timer sources a slot asks: the shortcut bar (every content but
    // pet-bot items and the mob-control commands), the pet-bot window and
    // the mob-control bar. Each fills the record and answers 100 while the
    // key's timer runs. The game installs them; null answers nothing.
    using TimerLookup = int32_t (*)(int32_t key, SAccelCountDown& out);
    static TimerLookup s_pfnShortcutTimer;
    static TimerLookup s_pfnPetBotTimer;
    static TimerLookup s_pfnMobControlTimer;
    // The main player's item cool-downs (remaining seconds, 0 = none) for
    // items without a shared cool-down key.
    using ItemCoolDownLookup = float (*)(uint32_t itemId);
    static ItemCoolDownLookup s_pfnItemCoolDown;
    // A right click lists what the slot's item can give (a blue box);
    // null: nothing is listed.
    static inline void (*s_pfnShowCanObtainItemData)(KWindowBase* picture, uint32_t itemId) = nullptr;

    KAcceleratePicture();
    void class_PropertiesSetup() override;
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int XMLSetProperties(TiXmlElement* element) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonUp(const KPoint& origin, const KPoint& cursor) override;
    int OnRButtonUp(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonClick(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonDBClick(const KPoint& origin, const KPoint& cursor) override;
    int OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) override;
    void OnLeaveWindow() override;
    void OnIntoWindow() override;
    int OnShowWindow(int32_t shown) override;

    // The pawn whose skills, states and cool-downs the slot shows, by dialog
    // kind; null for 807 and 812 and (with a debug line) unknown kinds.
    virtual KActor* QueryOwner();

    void ClearData();
    void SetInitData(uint16_t dragType, uint32_t realId, uint16_t sourceIndex, uint8_t index,
                     const KBasicString& picture);
    void SetRealID(uint32_t id);
    void SetDragType(uint16_t type);
    void SetItemPic(const KBasicString& picture, uint16_t showCount);
    void UpdateCDID();
    void SetSubID(uint8_t id) { m_bySubId = id; }
    void SetSourceIndex(uint16_t index) { m_wSourceIndex = index; }
    void SetShowCount(uint16_t count) { m_wShowCount = count; }
    void SetEquipPicShowType(int32_t type) { m_nEquipPicShowType = type; }
    void SetUseState(int32_t state) { m_nUseState = state; }
    void SetShowMouseHover(int32_t show) { m_bShowMouseHover = show; }
    void SetSelected(int32_t selected) { m_bSelected = selected; }
    void SetCountColor(const KColor& color) { m_CountColor = color; }
    void ResetAnimation();
    // The icon's refresh mask: which kinds of change refresh its state.
    void SetUpdateType(uint16_t type) { m_wUpdateType = type; }
    uint16_t GetUpdateType() const { return m_wUpdateType; }
    int32_t IsPetBotCoolDown() const;
    const KBasicString& GetPictureName() const;

    int32_t GetTextUpDbg_OffsetY() const { return (m_bySubId & 1) ? -80 : -32; }
    int32_t GetTextUpDbg2_OffsetY() const { return GetTextUpDbg_OffsetY() - 16; }
    int32_t GetTextUpDbg3_OffsetY() const { return GetTextUpDbg_OffsetY() - 32; }
    int32_t GetTextDownDbg_OffsetY() const { return m_nDebugLineBase + 16 + ((m_bySubId & 1) ? 48 : 0); }
    int32_t GetTextDownDbg2_OffsetY() const { return GetTextDownDbg_OffsetY() + 16; }
    int32_t GetTextDownDbg3_OffsetY() const { return GetTextDownDbg_OffsetY() + 32; }

    // The remaining-time text: seconds below 60, whole minutes + "m" below
    // 3600, whole hours + "h" below 86400, else whole days + "d"; empty for
    // 0 or fewer seconds.
    static KBasicString FormatRemainTime(int32_t seconds);
    // The icons' item link (SIconItemLink, ui/IconPictureDrawing.h).
    static KBasicString MakeItemLinkText(uint32_t itemId, uint16_t sourceIndex) {
        return SIconItemLink::MakeText(itemId, sourceIndex);
    }
    static int32_t SendItemLink(const KBasicString& link) { return SIconItemLink::Send(link); }
    static inline KBasicString& s_strLinkScratch = SIconItemLink::s_strScratch;

    // ---- members ----
    uint8_t m_bySubId = kNoSubId;
    uint16_t m_wDragType = 0;
    uint8_t m_byIndex = 255;
    uint32_t m_dwRealId = 0;
    uint16_t m_wSourceIndex = 0;
    uint16_t m_wShowCount = 255;
    uint16_t m_wUpdateType = 0;
    int32_t m_nCoolDownId = -1;
    int32_t m_nDialogKind = kDefaultDialogKind;
    KMaterialProperity* m_pShineProp = nullptr;  // owned: holds the shine animation
    KTextureAnim* m_pShineAnim = nullptr;        // the shine; each slot picks its frame by its own shine time
    uint8_t m_byCoolDownState = eCD_Idle;
    float m_fShineTime = 0.0f;
    float m_fAlphaStep = 0.0f;
    float m_fCoolDownAlpha = 0.0f;
    int32_t m_nEquipPicShowType = 0;
    int32_t m_nUseState = 1;
    int32_t m_bShowMouseHover = 0;
    int32_t m_bSelected = 0;
    KColor m_CountColor{255, 255, 255, 255};
    int32_t m_bPressed = 0;
    int32_t m_bShowRemainTime = 1;
    int32_t m_bPaymentUnbind = 0;
    float m_fStackScale = 1.0f;
    KWindowBase* m_pStatePic1 = nullptr;
    KWindowBase* m_pStatePic2 = nullptr;
    KWindowBase* m_pHoverFrame = nullptr;
    KWindowBase* m_pPressedFrame = nullptr;
    int32_t m_nFrameWidth = 32;
    int32_t m_nFrameHeight = 32;
    int32_t m_nNumberLine = 20;
    int32_t m_nDebugLineBase = 34;
    SIconAPicture m_APicture;  // the "A" form of the icon's picture

protected:
    // One debug line as a game message, while debug output is on.
    static void DebugLine(const char16_t* text);
    int32_t QueryTimer(SAccelCountDown& out, bool forTick) const;
    void TickSkillState();
    // The item-information mode's letters over an item's picture (drag
    // types 1 and 2).
    void DrawItemInfoLetters(float x, float y);
    void DrawNormalIcon(float x, float y);
    void DrawForbidden(float x, float y);
    void DrawCoolDownAlpha(float x, float y);
    void DrawIconState(float x, float y);
    void DrawShine(float x, float y);
    void DrawMouseOver(float x, float y);
    void DrawItemCount(float x, float y);
    void DrawSkillLevel(float x, float y);
    void RenderRemainTime(float x, float y, int32_t seconds);
    void RenderItemCoolDown(float x, float y);
    void RenderCoolDownDebugInfo(float x, float y);
    void DrawAPicture(float x, float y, int32_t alphaWrite, int32_t alphaRef);
    void SendCommand(uint32_t event);
};

// Whether a dialog kind is one of the backpack pages (775-787).
inline bool IsBackpackDialogKind(int32_t kind) { return kind >= 775 && kind <= 787; }
