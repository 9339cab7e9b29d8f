/*
 * Maps words for interface events to numbered slots and keeps the package and object name of the
 * sound assigned to each slot. GetSystemSoundTypeEnum gives the slot for a word,
 * SetSystemSoundData fills it from a dotted name, and GetSystemSoundData joins the parts again.
 * Slots start as null and are allocated when first set; the manager owns them and deletes them in
 * FreeSlots.
 */
#include "audio/CSystemSoundManager.h"

#include "core/KException.h"

namespace {

struct SSystemSoundWord {
    const char16_t* word;
    uint32_t slot;
};

// The numbers are explicit and have gaps, such as 14 followed by 21, so the order of the entries
// carries no meaning. A number must stay below kSlotCount to reach a slot, and a word is found
// only by the spelling given here.
const SSystemSoundWord kSystemSoundWords[] = {
    {u"CharacterUI", 1},        {u"InventoryUI", 2},          {u"SkillUI", 3},
    {u"MissionUI", 4},          {u"SocialUI", 5},             {u"EmotionUI", 6},
    {u"ZuShopUI", 7},           {u"SystemUI", 8},             {u"LargeMapUI", 9},
    {u"WorldMapUI", 10},        {u"RaidUI", 11},              {u"PlayerPickUI", 12},
    {u"LeaderAllocUI", 13},     {u"NPCTalkUI", 14},           {u"TargetPawn", 21},
    {u"LoseTargetPawn", 22},    {u"ScreenShot", 23},          {u"SkillReset", 24},
    {u"InviteTeam", 31},        {u"MapNotifySpot", 32},       {u"InvitePK", 41},
    {u"Whisper", 42},           {u"FriendOnline", 43},        {u"GuildMemberOnline", 44},
    {u"MsgBoxNormal", 51},      {u"MsgBoxError", 52},         {u"MsgBoxEmergency", 53},
    {u"ButtonOK", 54},          {u"ButtonCancel", 55},        {u"ButtonPlus", 56},
    {u"ButtonArrow", 57},       {u"TabPage", 58},             {u"TakeOffWeapon", 81},
    {u"TakeOffArmor", 82},      {u"PutOffLegProtector", 83},  {u"TakeOffGloves", 84},
    {u"PutOffShoes", 85},       {u"PutOffHeadDress", 86},     {u"PutOffProduction", 87},
    {u"PutOffNecklace", 88},    {u"TakeOffRing", 89},         {u"TakeOffShield", 90},
    {u"TakeOnWeapon", 91},      {u"TakeOnArmor", 92},         {u"PutOnLegProtector", 93},
    {u"TakeOnGloves", 94},      {u"PutOnShoes", 95},          {u"PutOnHeadDress", 96},
    {u"PutOnProduction", 97},   {u"PutOnNecklace", 98},       {u"TakeOnRing", 99},
    {u"TakeOnShield", 100},     {u"MissionAccepted", 101},    {u"MissionDecline", 102},
    {u"MissionGiveUp", 103},    {u"MissionCompletedReport", 104}, {u"MissionCompleted", 105},
    {u"BuyItem", 111},          {u"SellItem", 112},           {u"RepairItem", 113},
    {u"BattleQueueAdd", 121},   {u"BattleQueueCancel", 122},  {u"BattleLobbyDlg", 123},
    {u"BattleTeamDlg", 124},    {u"BattleCountDown", 125},    {u"BattleGoFight", 126},
    {u"BattleSeizeFlag", 127},  {u"BattleOccupyFlag", 128},   {u"BattleDefenseSucceed", 129},
    {u"BattleEnemySeizeFlag", 130}, {u"BattleEnemyOccupyFla", 131}, {u"BattleEnemyDefenseSucceed", 132},
};

}  // namespace

// An unknown word gives kSlotCount, one past the last slot, which the range tests in the get, set
// and play methods answer with -1.
uint32_t GetSystemSoundTypeEnum(const KBasicString& word) {
    for (const SSystemSoundWord& entry : kSystemSoundWords)
        if (word == entry.word) return entry.slot;
    return CSystemSoundManager::kSlotCount;
}

CSystemSoundManager::CSystemSoundManager() {
    for (uint32_t i = 0; i < kSlotCount; ++i) m_vecSlot.PushBack(nullptr);
}

CSystemSoundManager::~CSystemSoundManager() { FreeSlots(); }

// Emptying the list after the deletes lets the destructor call this again after Destroy without
// deleting a sound twice.
void CSystemSoundManager::FreeSlots() {
    for (SSound* sound : m_vecSlot) delete sound;
    m_vecSlot.Resize(0);
}

int CSystemSoundManager::Init() { return 0; }

void CSystemSoundManager::Destroy() {
    FreeSlots();
    DeleteSelf();
}

int CSystemSoundManager::GetSystemSoundData(uint32_t slot, KBasicString& name) {
    if (slot >= uint32_t(m_vecSlot.Count()) || !m_vecSlot[int32_t(slot)]) return -1;
    const SSound* sound = m_vecSlot[int32_t(slot)];
    name = sound->m_strPackage;
    name += u".";
    name += sound->m_strObject;
    return 0;
}

int CSystemSoundManager::SetSystemSoundData(uint32_t slot, const KBasicString& fullName) {
    if (slot >= uint32_t(m_vecSlot.Count())) return -1;
    // The reference is to the stored pointer, so a new SSound lands in the slot itself. A slot
    // already in use keeps its object and gets new names.
    SSound*& entry = m_vecSlot[int32_t(slot)];
    if (!entry) entry = new SSound();
    // "UI.Click" has length 8 and its dot at 2, so the package is Mid(0, 2), "UI", and the object
    // is Mid(3, 5), "Click". A name without a dot becomes the package, with an empty object.
    const int32_t dot = fullName.Find(u".");
    if (dot < 0) {
        entry->m_strPackage = fullName;
        entry->m_strObject.Empty();
    } else {
        entry->m_strPackage = fullName.Mid(0, dot);
        entry->m_strObject = fullName.Mid(dot + 1, fullName.Length() - dot - 1);
    }
    return 0;
}

int CSystemSoundManager::PlaySystemSound(uint32_t slot) {
    if (slot >= uint32_t(m_vecSlot.Count()) || !m_vecSlot[int32_t(slot)]) return -1;
    // PlaySystemSound: KAudioManager::Play2DSound(no owner, package, object,
    // volume class 1, volume 0, flag 0) joins here with the 2-D sounds.
    return 0;
}
