#pragma once
// KOrvanTipReferenceData: the text builder behind the tips of the game's
// windows and of the pawns in the world. A window owns one, clears it, lets
// one generator append coloured runs and hands it to the tip manager:
//
//     m_TipData.ClearTipData();
//     if (m_TipData.GenerateItemTipData(head, &arg, nullptr) == 0) *data = &m_TipData;
//
// It adds no members to KFormattedTextData, so a window may build straight
// into a KFormattedTextData it already has (AsTipBuilder).
//
// Conventions of every generator: tips wrap at 290 pixels, indent in
// multiples of w (the truncated width of "一" at font size 14), look their
// texts up in the string table (an id without text adds nothing: no run,
// and in the new-line forms no line break either), and add grey diagnostic
// lines while debug output is on. Numbers and formats go through the
// engine's checked wide formatter. All generators share one scratch text,
// so a build never runs inside another. Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KColor.h"
#include "ui/KFormattedTextData.h"

class CCompItemData;
struct SHyperLinkData;
class KPawnBase;
class KPlayerBase;
class KNPCBase;
class KGhostNPC;
struct SITEMATTR;
struct SPLAYERITEM;
struct SEQUIPMENTATTR;
struct SConstSet;
struct SSkillAttr;
struct SStateData;
struct STalentData;
struct SFurnitureData;
struct SFurnitureInfo;
struct SGuildFurnitureEntry;

// The colour of a tip run given as the 32-bit little-endian word that holds
// its bytes alpha, red, green, blue (so the word reads 0xBBGGRRAA).
constexpr KColor TipColor(uint32_t word) {
    return KColor(uint8_t(word & 0xFF), uint8_t((word >> 8) & 0xFF), uint8_t((word >> 16) & 0xFF),
                  uint8_t((word >> 24) & 0xFF));
}
constexpr uint32_t TipColorWord(const KColor& colour) {
    return uint32_t(colour.a) | (uint32_t(colour.r) << 8) | (uint32_t(colour.g) << 16) | (uint32_t(colour.b) << 24);
}

namespace TipColors {
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kYellow = 0x00FFFFFF;
constexpr uint32_t kRed = 0x0000FFFF;
constexpr uint32_t kLightBlue = 0xFF9696FF;
constexpr uint32_t kPink = 0xFF8CFFFF;
constexpr uint32_t kAmber = 0x00B4FFFF;
constexpr uint32_t kGold = 0x0096DCFF;
constexpr uint32_t kGreen = 0x00FF00FF;
constexpr uint32_t kMagenta = 0xFF00FFFF;
constexpr uint32_t kDebugGrey = 0x8C8282FF;
// Pawn tips.
constexpr uint32_t kNpcGreen = 0x66FF00FF;
constexpr uint32_t kLevelRed = 0x0000FFFF;
constexpr uint32_t kLevelOrangeRed = 0x225BFFFF;
constexpr uint32_t kLevelOrange = 0x3387FFFF;
constexpr uint32_t kLevelLightOrange = 0x78AFFFFF;
constexpr uint32_t kLevelGrey = 0xA6A6A6FF;
constexpr uint32_t kPlayerYellow = 0x00F5FFFF;
constexpr uint32_t kDeadGrey = 0x666666FF;
constexpr uint32_t kCampPink = 0xFF99FFFF;
constexpr uint32_t kFriendBlue = 0xFFCC00FF;
}  // namespace TipColors

// The optional location-and-record argument of an item tip, made by the
// calling window on its stack.
struct SItemTipArgument {
    int32_t nOwnerType = 3;        // location code of the window; not read by the builder
    int32_t nAreaType = 6;         // 0 the main player's backpack, 1 worn equipment, 6 none
    uint8_t byAreaIndex = 0;       // slot in its area, 0xFF none
    uint32_t unTargetItemID = 0;
    uint32_t unOwnerID = 0;        // low word of the main player's id; not read by the builder
    const CCompItemData* pItem = nullptr;  // the full record whose extension the tip shows
    int32_t nDataSource = 19;      // maker and lowered-level list: 0, 1 the player's, 2 the guild's, else none
    KBasicString strForgeName;     // maker name when no maker record is found
    int32_t nForgeNameFlag = 0;    // > 0: strForgeName holds a name
    int32_t nLowerLev = 0;         // levels taken off the requirement when no lowered-level record is found
};

// What a skill-tree cell tells the talent tip: the level shown, the highest
// level the career may learn, at most three requirements (a count above 3
// ends the tip after its level line), whether the talent gives a skill, and
// the id of the skill or state it gives (0 none).
struct STalentTipRequirement {
    KBasicString strName;
    uint8_t byLevel = 0;
    int32_t bMet = 0;
};
struct STalentTipArgument {
    uint8_t byNowLev = 0;
    uint8_t byMaxLev = 0;
    uint8_t byRequireCount = 0;
    STalentTipRequirement arrRequire[3];
    int32_t bGiveSkill = 0;
    uint16_t wGiveID = 0;
};

class KOrvanTipReferenceData : public KFormattedTextData {
public:
    static constexpr int32_t kTipWidth = 290;

    KOrvanTipReferenceData() = default;

    // The builder view of a window's tip record (the builder has no state of
    // its own beyond its base).
    static KOrvanTipReferenceData& AsTipBuilder(KFormattedTextData& data) {
        return static_cast<KOrvanTipReferenceData&>(data);
    }

    void ClearTipData() { Clear(); }

    // ---- runs ----
    void AddTipString(const KBasicString& text, int32_t width, int32_t secondWidth, const KColor& colour, int32_t wrap,
                      int32_t align);
    void AddTipString(const KBasicString& text, const KColor& colour, int32_t wrap, int32_t align) {
        AddTipString(text, 0, 0, colour, wrap, align);
    }
    // The id forms: nothing at all when the id has no text. 1 when added.
    int32_t AddTipString(uint32_t stringId, int32_t width, int32_t secondWidth, const KColor& colour, int32_t wrap,
                         int32_t align);
    int32_t AddTipString(uint32_t stringId, const KColor& colour, int32_t wrap, int32_t align) {
        return AddTipString(stringId, 0, 0, colour, wrap, align);
    }
    void AddNewLineTipString(const KBasicString& text, int32_t width, int32_t secondWidth, const KColor& colour,
                             int32_t wrap, int32_t align);
    void AddNewLineTipString(const KBasicString& text, const KColor& colour, int32_t wrap, int32_t align) {
        AddNewLineTipString(text, 0, 0, colour, wrap, align);
    }
    int32_t AddNewLineTipString(uint32_t stringId, int32_t width, int32_t secondWidth, const KColor& colour,
                                int32_t wrap, int32_t align);
    int32_t AddNewLineTipString(uint32_t stringId, const KColor& colour, int32_t wrap, int32_t align) {
        return AddNewLineTipString(stringId, 0, 0, colour, wrap, align);
    }
    // Creates the tip manager when needed and clears its follow-cursor flag.
    static void InitTipArgument4Generate();

    // ---- number formats (append to a text being assembled) ----
    static void AppendSignNumber(KBasicString& out, int32_t value, int32_t bracketed);
    static void AppendSignNumber_HideZero(KBasicString& out, int32_t value, int32_t bracketed);
    static void AppendPercentNumber_HideZero(KBasicString& out, float value, int32_t bracketed);
    static void AppendThousandthsNumber_HideZero(KBasicString& out, float value, int32_t bracketed);
    static void AppendThousandthsNumber_AvoidZero(KBasicString& out, float value, int32_t bracketed);

    // ---- shared measures and colours ----
    // w: the truncated rendered width of "一" at size 14 (0 without a renderer).
    static int32_t CharWidth();
    // The truncated rendered width of a text at a font size.
    static int32_t TextWidth(const KBasicString& text, int32_t size);
    // The colour of a pawn level difference (pawn minus main player).
    static uint32_t GetLevelColor(int32_t difference);
    static int32_t IsItemInfoMode();
    // ---- pawn tips (PawnTipGenerate.cpp) ----
    // The lines of a pawn in the world by its actor kind: players, function
    // NPCs, monsters, pets and ghost NPCs; other kinds add nothing.
    void GeneratePawnTipData(KPawnBase* pawn);
    void Tip_AddPlayerInfo(KPlayerBase* pawn);
    void Tip_AddNPCInfo(KNPCBase* pawn);
    void Tip_AddGhostNPCInfo(KGhostNPC* pawn);
    // The monster form (petForm 0) and the pet form (1).
    void Tip_AddMonsterInfo(KNPCBase* pawn, int32_t petForm = 0);
    // The facts a player's tip colour is chosen by.
    struct SPlayerTipFacts {
        int32_t bMainPlayer = 0;     // a main player exists
        int32_t bDead = 0;           // the pawn's player state is EPS_Die
        int32_t bMainFightMode = 0;  // the main player's fight-id flag
        uint32_t nCampMask = 0;      // the pawn's camp mask
        int32_t bHostile = 0;        // the main player fights the pawn
        int32_t bTeam = 0;           // the pawn is in the main player's team or raid
        uint8_t byLevel = 0;
        uint8_t byMainLevel = 0;
    };
    static uint32_t GetPlayerTipColor(const SPlayerTipFacts& facts);
    // The string id of a monster kind's line: 15599 + kind for kinds 1-8,
    // else 0 (no line).
    static uint32_t GetMonsterKindStringID(int32_t kind);

    // ---- skill, state, talent and other tips (SkillTipGenerate.cpp; the
    // deity-key tips in deity/DeityKeyTipGenerate.cpp, the pet group-talent
    // list in pets/PetTipGenerate.cpp) ----
    // The skill tip reads the main player throughout (costs, weapons,
    // backpack, cool-down, cast time, range); without a main player it adds
    // nothing. Embedded: part of a talent tip (no name line, nothing red);
    // preview: drawn in debug grey.
    void GenerateSkillTipData(const SSkillAttr* skill, int32_t embedded, int32_t preview);
    // 0, or -1 for a null record, a tip text that cannot be parsed, or a
    // pet group-talent state without a pet whose pact is in force.
    int32_t GenerateSkillStateTipData(const SStateData* state, uint32_t seconds, int32_t unused, int32_t grey);
    void GenerateDNATeamBuffTipData(const SStateData* state, uint32_t seconds, int32_t unused, int32_t grey);
    void GenerateTalentTipData(const STalentData* talent, const STalentTipArgument& arg, int32_t showNextLevel);
    // An id without an emotion row adds nothing and logs.
    void GenerateEmotionTipData(uint32_t motionId);
    void GenerateDeityKeyTipData(int32_t keyId);
    void GenerateDeityKeyElfTipData(int32_t elfId);
    void GenerateDeityKeyComposeTipData(int32_t keyId);
    void GenerateDeityKeyFuncKeyTipData(int32_t keyId);
    void GenerateFurnitureTipData(const SGuildFurnitureEntry* entry);
    void GenerateFurnitureTipData(const SFurnitureData* row);
    // A piece the guild owns: its row's lines with the piece's own value.
    void GenerateFurnitureTipData(const SFurnitureInfo* piece);
    void GenerateGuildStockTipData(uint32_t itemId, int32_t count);
    // The time texts: the skill form (label, hours, minutes, always seconds;
    // the time cut to a whole 16-bit number of seconds) and the state form
    // (label 14242, days, hours, minutes, always seconds).
    static void AppendSkillTimeText(KBasicString& out, uint32_t labelId, float seconds);
    static void AppendStateTimeText(KBasicString& out, uint32_t seconds);

    // ---- item tips ----
    // 0 built, -1 no attribute record, a class without a tip, or a failed
    // section (the lines before stay).
    int32_t GenerateItemTipData(const SPLAYERITEM& head, const SItemTipArgument* arg, const void* setArg);
    int32_t GenerateItemTipData(uint32_t itemId);
    // The tip of an item link (its "T" code): the item unpacked from the
    // link's pack, with the argument of LinkItemTipArgument (the id-only tip
    // when the pack does not unpack to the linked item).
    int32_t GenerateLinkedItemTipData(const SHyperLinkData& link);
    // The argument of a link's tip: the item, the main player's id, the
    // maker's name and its length, the lowered level, the unpacked record
    // (null when the pack did not unpack).
    static SItemTipArgument LinkItemTipArgument(const SHyperLinkData& link, const CCompItemData* item);
    // The merge id of a link's item as unpacked; 0 when the pack does not
    // unpack to the linked item.
    static uint16_t LinkedItemMergeID(const SHyperLinkData& link);

    void Tip_AddItemNameLine(const SITEMATTR* attr);
    void Tip_AddItemHelpText(const SITEMATTR* attr);
    int32_t Tip_AddItemBind(const SPLAYERITEM& head, const SItemTipArgument* arg);
    void Tip_AddItemLock(const SPLAYERITEM& head);
    void Tip_AddItemForbid(const SITEMATTR* attr);
    void Tip_AddItemRequirement(const SITEMATTR* attr, const SItemTipArgument* arg);
    void Tip_AddItemRequirement_GW(const SITEMATTR* attr, const SItemTipArgument* arg);
    void Tip_AddItemCareerRequirement(const SITEMATTR* attr);
    // The exploit-rank line (use flag 0x04); 0 when the rank has no record,
    // which ends the requirement section.
    // The maximum level (the equipment's requirement byte), red above the
    // main player's level.
    void Tip_AddItemMaxLevelRequirement(const SITEMATTR* attr);
    int32_t Tip_AddItemExploitRankRequirement(const SITEMATTR* attr);
    // The guild-rank line (use flag 0x400).
    void Tip_AddItemGuildRankRequirement(const SITEMATTR* attr);
    void Tip_AddItemRareLevel(const SITEMATTR* attr);
    void Tip_AddItemInfoText(const SITEMATTR* attr);
    void Tip_AddItemRent(const SITEMATTR* attr);
    int32_t Tip_AddItemRent(const SPLAYERITEM& head, const SITEMATTR* attr, const SItemTipArgument* arg);
    int32_t Tip_AddItemPetColor(const SPLAYERITEM& head, const SITEMATTR* attr, const SItemTipArgument* arg);
    void Tip_AddItemPaymentUnbind(const SItemTipArgument* arg);
    void Tip_AddItemTimeLimitTicket(const SItemTipArgument* arg);
    void Tip_AddItemTimeLimitBattleTicket(const SItemTipArgument* arg);
    int32_t Tip_AddItemMountStone(const SPLAYERITEM& head, const SItemTipArgument* arg);
    void Tip_AddItemSellPrice(const SITEMATTR* attr, const SPLAYERITEM& head);
    int32_t Tip_AddDebugTail(const SPLAYERITEM& head, const SITEMATTR* attr, const SItemTipArgument* arg);

    // ---- equipment sections ----
    void Tip_AddEquipNameLine(const SITEMATTR* attr, const SPLAYERITEM& head);
    void Tip_AddEquipNameLine(const SITEMATTR* attr, const CCompItemData* item);
    void Tip_AddEquipName_Content(const SITEMATTR* attr, const SPLAYERITEM& head);
    void Tip_AddEquipName_Content(const SITEMATTR* attr, const CCompItemData* item);
    void Tip_AddWeaponAttack(const SITEMATTR* attr);
    void Tip_AddWeaponAttack(const SITEMATTR* attr, const CCompItemData* item);
    void Tip_AddEquipDefence(const SITEMATTR* attr);
    void Tip_AddEquipDefence(const SITEMATTR* attr, const CCompItemData* item);
    void Tip_AddEquipDamage(const SPLAYERITEM& head);
    void Tip_AddEquipDamage(const CCompItemData* item);
    void Tip_AddOtherDurability_SPLAYERITEM(const SPLAYERITEM& head);
    void Tip_AddOtherDurability(const CCompItemData* item);
    int32_t Tip_AddEquipMerge(const SPLAYERITEM& head, const SItemTipArgument* arg);
    void Tip_AddEquipInfo(const SITEMATTR* attr);
    void Tip_AddEquipInfo(const CCompItemData* item);
    // Item-info mode: one line per non-zero base value and per additive
    // entry of the record, with the number's label and key.
    void AddEquipValueDebugLines(const CCompItemData& item);

    // ---- grow weapons (nothing without the record's grow block) ----
    // The stage marks and stage values, the experience line, the base
    // attribute bonuses (in the order 11, 12, 13, 15, 14) and the talents.
    void Tip_AddGrowWeapon_Stage(const CCompItemData* item);
    void Tip_AddGrowWeapon_ExpLine(const CCompItemData* item);
    void Tip_AddGrowWeapon_Attr(const CCompItemData* item);
    void Tip_AddGrowWeapon_Talent(const CCompItemData* item);
    void Tip_AddWeaponAttack_Grow(const SITEMATTR* attr, const CCompItemData* item);
    void Tip_AddEquipDefence_Grow(const SITEMATTR* attr, const CCompItemData* item);
    void Tip_AddEquipDamage_Grow(const CCompItemData* item);
    void Tip_AddGrowWeaponInfo(const CCompItemData* item);
    // The grown range: the full range value r in thousandths with the
    // single-precision factor 0.001, cut toward zero.
    static void CalcGrowDamageRange(int32_t base, int32_t range, int32_t& minimum, int32_t& maximum);

    // ---- add-ons and sets ----
    void Tip_AddEquipAddon4OnlyID(const SITEMATTR* attr);
    void Tip_AddEquipAddon4FullData(const SITEMATTR* attr, const CCompItemData* item);
    // The non-zero attributes of a set in display order; an attribute
    // without a unit ends the listing.
    void Tip_AddEquipAddonAll4OnlyID(const SConstSet& set, const KColor& colour, int32_t newLine);
    void Tip_AddEquipAddonAll4IdentifiedEquip(uint32_t itemId, const SConstSet& table, const SConstSet& own,
                                              int32_t identify, const KColor& colour, int32_t newLine);
    // The set argument is a player pawn (KPlayerBase) or null for the main player.
    void Tip_AddEquipPackage(const SITEMATTR* attr, const void* setArg);
    void Tip_AddEquipPackageAddon(int32_t pieces, const SConstSet& set, const KColor& colour);

    // The attack range of a base value b with a range value r in thousandths,
    // cut toward zero.
    static void CalcDamageRange(int32_t base, int32_t range, int32_t& minimum, int32_t& maximum);

private:
    // The text of a string id, empty when it has none (the parts of a
    // composed run).
    static KBasicString TipText(uint32_t stringId);
    // A whole number in decimal.
    static KBasicString TipNumber(int64_t value);
    // The tip text shared by all generators (builds never nest).
    static KBasicString& Scratch();
    void AddDebugLine(const KBasicString& text);
    static void DebugChat(const char16_t* text);
    // A blank line: a new line holding the empty text in white.
    void AddBlankLine();
    // The duration text of minutes after its label.
    static void AppendDuration(KBasicString& out, uint32_t minutes);
    // The date text of a calendar time; 0, or -1 when it cannot be made.
    static int32_t AppendDate(KBasicString& out, uint32_t value, int32_t byHours);
    // The pet group-talent list of a kind-41 state: 0, or -1 without a pet
    // whose pact is in force.
    int32_t Tip_AddPetGroupTalentList(const KColor& base);
    // The furniture lines after the row is found; value is the number shown
    // after label 18413.
    void Tip_AddFurnitureLines(const SFurnitureData& row, uint32_t value);
    // The lines of a time-limit ticket (both kinds).
    void Tip_AddTicketLines(const SItemTipArgument* arg, const SITEMATTR* target);
};
