#pragma once
// The socket windows: punch (801, and 817 in English regions), mount (800)
// and dismount (803).
//
// The least form: the answer operations the socket results call. Each keeps
// the last result code, and with ENABLEAUTOPUTIBITEM the equipment slot and
// item id of the result, until the windows' feature fills them in.
//
// The rules every form shares live here as static operations, so the
// windows and their tests read one table: the socket pictures (the six
// pictures under the equipment), the punch rate and the mount chance, and
// each window's result messages.
//
// Main thread only.
#include <cstdint>

#include "base/OrvansDialogKinds_Crafting.h"
#include "crafting/ItemOperationCycle.h"
#include "ui/KDialogBase.h"

class CCompItemData;
class CMessageReader;
struct SItemDismountStoneRequest;
struct SItemMountStoneRequest;
struct SItemPunchHoleRequest;

// What one of the six socket pictures shows.
enum ESocketPicture : uint8_t {
    eSocketPicture_Hidden = 0,
    eSocketPicture_Empty = 1,      // an opened socket without a stone ("INLAY.INLAY005", 24 x 24)
    eSocketPicture_Stone = 2,      // a mounted stone: the stone's icon, 32 x 32
    eSocketPicture_Punchable = 3,  // a socket that can still be opened ("INLAY.INLAY003", 24 x 24)
};
struct SSocketPicture {
    uint8_t byKind = eSocketPicture_Hidden;
    uint16_t wStoneID = 0;  // the socket list's entry (0xFFFE for an empty socket)
};

class KOrvanItemSocketDlgBase : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanItemSocketDlgBase)
public:
    void class_PropertiesSetup() override;

    virtual void ShowResponseMessage(int32_t result) { m_nLastResult = result; }
    // Flag 1: with ENABLEAUTOPUTIBITEM the equipment slot takes the
    // result's equipment (id and index), then ClearStepData; flag 0: the
    // full ClearData. A result too short to read changes no slot.
    virtual void ClearData4Response(int32_t keep, const CMessageReader& payload);
    // A backpack item put in by a drop (byDrop) or a double click (the
    // backpack's routing): 0 while hidden or busy, else 1. Refusals show
    // their message; the unbind check of a double click comes only for
    // equipment, after the socket checks.
    virtual int32_t PutIn(uint32_t itemId, int32_t index, bool byDrop) {
        (void)itemId, (void)index, (void)byDrop;
        return 0;
    }
    // The reset after an answer (each window's own) and the full one: every
    // slot empty, the bar stopped.
    virtual void ClearStepData() { m_Cycle.StopTimeBar(); }
    virtual void ClearData();
    virtual void ShowSuccessEffect() { ++m_nSuccessEffects; }
    virtual void ShowFailureEffect() { ++m_nFailureEffects; }
    virtual void UpdateRenderString() { ++m_nRenderUpdates; }

    static constexpr int32_t kSocketPictures = 6;
    // The socket limit of an equipment: value 4 of its additive record with
    // EQUIPIDENTIFYNPC on, else its equipment record's maximum; -1 without
    // the records.
    static int32_t SocketLimit(const CCompItemData* equip);
    // The six pictures for an equipment (all hidden without it). The
    // sockets it has come first, then the ones it can still open, up to its
    // limit; nothing beyond six is shown, and a longer list leaves a log
    // line. A stone without a mount-stone row leaves a log line; with
    // stopAtUnknownStone (the mount window) the display ends there, else its
    // picture still shows the stone.
    static void PlanSockets(const CCompItemData* equip, bool stopAtUnknownStone,
                            SSocketPicture out[kSocketPictures]);
    // The tip of socket picture k: 19304 (not opened yet, below the limit),
    // 19305 (empty), 0 with *stoneId set for a stone that has a mount-stone
    // row, or 0 with *stoneId 0 for no tip.
    static uint32_t SocketTip(const CCompItemData* equip, int32_t k, uint16_t* stoneId);

    // The equipment and the lucky stone every form holds; the cycle's busy
    // state and bar.
    SItemOpSlot m_oOriginEquip;
    SItemOpSlot m_oLuckyStone;
    CItemOperationCycle m_Cycle;

    int32_t m_nLastResult = -1;
    int32_t m_nSuccessEffects = 0;
    int32_t m_nFailureEffects = 0;
    int32_t m_nRenderUpdates = 0;
    uint8_t m_byEquipIndex = 0;
    uint32_t m_unEquipID = 0;
};

class KOrvanItemMountDlg : public KOrvanItemSocketDlgBase {
    DECLARE_KRUNTIME_CLASS(KOrvanItemMountDlg)
public:
    static constexpr uint16_t kKind = eDialog_ItemMountDlg;
    static constexpr int32_t kStoneLevels = 13, kSockets = 6;
    // The chance table in tenths of a percent, by stone level (0-12) and
    // socket index (0-5); -1 outside.
    static int32_t ChanceEntry(int32_t stoneLevel, int32_t socket);
    // The success rate shown: luckyRaise (tenths of a percent, 0 for no
    // stone) / 10 + entry / 10 + prob, truncated toward zero, clamped to
    // 1-100. False outside the table.
    static bool MountRate(int32_t stoneLevel, int32_t socket, int32_t luckyRaise, int32_t prob, int32_t* rate);
    // The message of a result code (0 none).
    static uint32_t ResponseMessageId(int32_t code);

    KOrvanItemMountDlg() { m_Cycle.Bind(this, u"KOrvanItemMountDlg", nullptr, nullptr, nullptr, nullptr); }
    // Stones of class 508; lucky stones of type 1 (19330, none with
    // automatic placement); equipment with an empty socket (19347, 19348).
    // Other classes are ignored.
    int32_t PutIn(uint32_t itemId, int32_t index, bool byDrop) override;
    // Agree's checks in order: equipment, cost, stone level, match, same
    // attribute. -1 stops silently (an item gone from its index), else the
    // first code (0 to go on; 16 shows nothing).
    int32_t CheckAgree() const;
    void FillRequest(SItemMountStoneRequest* request) const;
    // The full bar; without the backpack window nothing is sent and the
    // window is idle again.
    int SendMergeBDL();
    // Names for codes 0 and 9: the stone's and the equipment's.
    void ShowResponseMessage(int32_t result) override;
    // After an answer: the equipment stays (marked again) while it is at its
    // index and still has an empty socket; the stones are emptied (the lucky
    // stone stays with automatic placement); the bar stops.
    void ClearStepData() override;
    void ClearData() override;

    SItemOpSlot m_oAntiDestroyStone;  // never filled by this window
    SItemOpSlot m_oMountStone;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
};

// The two punch forms share their base: the stone function type, the rate
// table and the result messages.
class KOrvanItemPunchHoleVirClass : public KOrvanItemSocketDlgBase {
    DECLARE_KRUNTIME_CLASS(KOrvanItemPunchHoleVirClass)
public:
    static constexpr int32_t kGrades = 8, kBands = 12, kSockets = 6;
    static constexpr int32_t kMaxToolCount = 255;
    void class_PropertiesSetup() override;
    // The function type a lucky or anti-destroy stone needs here.
    virtual int32_t GetStoneFuncType() const { return 1; }

    // The rate table in tenths of a percent, by tool grade (0-7), level
    // band ((MinLev - 1) / 10, 0-11) and current socket count (0-5); -1
    // outside.
    static int32_t RateEntry(int32_t grade, int32_t band, int32_t sockets);
    // The band of an equipment level, truncated toward zero (level 0 is 0).
    static int32_t LevelBand(int32_t minLev) { return (minLev - 1) / 10; }
    // The success rate shown: floor(luckyRaise / 10 + entry / 10 + 0.5) in
    // single precision, then prob added, clamped to 1-100. False outside
    // the table.
    static bool PunchRate(int32_t grade, int32_t minLev, int32_t sockets, int32_t luckyRaise, int32_t prob,
                          int32_t* rate);
    // The number on the tool icon: the tool's total backpack count, at most 255.
    static int32_t ToolCount(int64_t total) { return total < 0 ? 0 : total > kMaxToolCount ? kMaxToolCount : int32_t(total); }
    // The message of a result code (0 none).
    static uint32_t ResponseMessageId(int32_t code);

    KOrvanItemPunchHoleVirClass() { m_Cycle.Bind(this, u"KOrvanItemPunchHoleDlg", nullptr, nullptr, nullptr, nullptr); }
    // Equipment: socket checks (19341, 19357), the anti-destroy stone's
    // level (19332); lucky stones of type 1 (19330), anti-destroy stones of
    // type 1 (19331) protecting the equipment (19333); the tool is not
    // marked. With automatic placement only equipment is taken.
    int32_t PutIn(uint32_t itemId, int32_t index, bool byDrop) override;
    // Agree's checks: -1 stops silently (an item gone from its index),
    // else the first code of the equipment, the cost and the tool (0 to go
    // on). A code goes to ShowResponseMessage.
    int32_t CheckAgree() const;
    // The request from the slots as they are (the server checks them).
    void FillRequest(SItemPunchHoleRequest* request) const;
    // The full bar: sends the request; without the backpack window nothing
    // is sent and the window is idle again. The send's result.
    int SendMergeBDL();
    // The message of a local check or an answer, with the tool's and the
    // equipment's names and the socket count and limit (code 0).
    void ShowResponseMessage(int32_t result) override;
    // After an answer: every mark cleared, the equipment marked again while
    // it is still at its index, the stones emptied, and the tool slot takes
    // the highest backpack slot that still holds the tool (empty when none
    // is left); the bar stops.
    void ClearStepData() override;
    void ClearData() override;

    SItemOpSlot m_oAntiDestroyStone;
    SItemOpSlot m_oPunchHoleTool;
};

class KOrvanItemPunchHoleDlg : public KOrvanItemPunchHoleVirClass {
    DECLARE_KRUNTIME_CLASS(KOrvanItemPunchHoleDlg)
public:
    static constexpr uint16_t kKind = eDialog_ItemPunchHoleDlg;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
};

class KOrvanItemPunchHoleExtendDlg : public KOrvanItemPunchHoleVirClass {
    DECLARE_KRUNTIME_CLASS(KOrvanItemPunchHoleExtendDlg)
public:
    static constexpr uint16_t kKind = eDialog_ItemPunchHoleExtendDlg;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
};

// The dismount window has no failure effect.
class KOrvanItemDismountDlg : public KOrvanItemSocketDlgBase {
    DECLARE_KRUNTIME_CLASS(KOrvanItemDismountDlg)
public:
    static constexpr uint16_t kKind = eDialog_ItemDismountDlg;
    static constexpr uint32_t kPliersItemID = 100047;
    static constexpr int64_t kCost = 1000;
    // The message of a result code (0 none).
    static uint32_t ResponseMessageId(int32_t code);
    // The full bar's second look at the socket choice, which may have
    // changed while the bar ran: 0 when the socket still holds that stone
    // (CheckDismountEquipment), else its code (2: the socket is empty, 0 or
    // holds another stone), and nothing may be sent.
    static int32_t CheckChoiceAtSend(const CCompItemData* equip, uint16_t stoneId, int32_t socket);

    KOrvanItemDismountDlg() { m_Cycle.Bind(this, u"KOrvanItemDismountDlg", nullptr, nullptr, nullptr, nullptr); }
    // Takes the pliers: the stack in the highest backpack slot, whole
    // (marked with its count). None: 19377 and the slot emptied. True when
    // found.
    bool FindPliers();
    // Agree's checks: -1 stops silently (the equipment gone), else the first
    // code of the socket choice, the cost and the room for the stone (4).
    int32_t CheckAgree() const;
    void FillRequest(SItemDismountStoneRequest* request) const;
    // The full bar: the socket choice is checked again; a choice that no
    // longer holds its stone shows code 2's message and sends nothing. No
    // backpack window sends nothing. Either way the window is idle again.
    int SendDismountBDL();
    // The stone's name for code 0.
    void ShowResponseMessage(int32_t result) override;
    // After an answer: the equipment stays (marked again) while it is at
    // its index and still holds a stone; the pliers are taken again; the
    // stone choice is cleared (the socket index stays); the bar stops.
    void ClearStepData() override;
    void ClearData() override;

    SItemOpSlot m_oPliers;
    uint8_t m_byPliersCount = 0;
    int32_t m_nSocketIndex = -1;
    uint16_t m_wStoneID = 0;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
};
