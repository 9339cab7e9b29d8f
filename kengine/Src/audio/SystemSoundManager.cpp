/*
 * Maps numbered system sound slots to package and object names and plays them as 2D sounds. Init
 * loads a text table into a vector indexed by slot, and GetSlot is the checked way into it for
 * both playing and name lookup. A separate fixed word list turns names such as "ButtonOK" into
 * slot numbers and does not depend on the table being loaded. A slot without a row stays null and
 * yields -1 rather than a sound.
 */
#include "audio/SystemSoundManager.h"

#include "audio/KAudioManager.h"
#include "core/KException.h"
#include "core/KWideChar.h"
#include "core/LogManager.h"
#include "files/FileIO.h"

namespace {

struct SSystemSoundWord {
    const char16_t* pszWord;
    int32_t nSlot;
};

// Found by word, not by position, so the gaps in the numbers (14 is followed by 21) do no harm. A
// slot listed here still needs its row in the table before it makes a sound.
constexpr SSystemSoundWord kSystemSoundWords[] = {
    {u"CharacterUI", 1},           {u"InventoryUI", 2},           {u"SkillUI", 3},
    {u"MissionUI", 4},             {u"SocialUI", 5},              {u"EmotionUI", 6},
    {u"ZuShopUI", 7},              {u"SystemUI", 8},              {u"LargeMapUI", 9},
    {u"WorldMapUI", 10},           {u"RaidUI", 11},               {u"PlayerPickUI", 12},
    {u"LeaderAllocUI", 13},        {u"NPCTalkUI", 14},            {u"TargetPawn", 21},
    {u"LoseTargetPawn", 22},       {u"ScreenShot", 23},           {u"SkillReset", 24},
    {u"InviteTeam", 31},           {u"MapNotifySpot", 32},        {u"InvitePK", 41},
    {u"Whisper", 42},              {u"FriendOnline", 43},         {u"GuildMemberOnline", 44},
    {u"MsgBoxNormal", 51},         {u"MsgBoxError", 52},          {u"MsgBoxEmergency", 53},
    {u"ButtonOK", 54},             {u"ButtonCancel", 55},         {u"ButtonPlus", 56},
    {u"ButtonArrow", 57},          {u"TabPage", 58},              {u"TakeOffWeapon", 81},
    {u"TakeOffArmor", 82},         {u"PutOffLegProtector", 83},   {u"TakeOffGloves", 84},
    {u"PutOffShoes", 85},          {u"PutOffHeadDress", 86},      {u"PutOffProduction", 87},
    {u"PutOffNecklace", 88},       {u"TakeOffRing", 89},          {u"TakeOffShield", 90},
    {u"TakeOnWeapon", 91},         {u"TakeOnArmor", 92},          {u"PutOnLegProtector", 93},
    {u"TakeOnGloves", 94},         {u"PutOnShoes", 95},           {u"PutOnHeadDress", 96},
    {u"PutOnProduction", 97},      {u"PutOnNecklace", 98},        {u"TakeOnRing", 99},
    {u"TakeOnShield", 100},        {u"MissionAccepted", 101},     {u"MissionDecline", 102},
    {u"MissionGiveUp", 103},       {u"MissionCompletedReport", 104}, {u"MissionCompleted", 105},
    {u"BuyItem", 111},             {u"SellItem", 112},            {u"RepairItem", 113},
    {u"BattleQueueAdd", 121},      {u"BattleQueueCancel", 122},   {u"BattleLobbyDlg", 123},
    {u"BattleTeamDlg", 124},       {u"BattleCountDown", 125},     {u"BattleGoFight", 126},
    {u"BattleSeizeFlag", 127},     {u"BattleOccupyFlag", 128},    {u"BattleDefenseSucceed", 129},
    {u"BattleEnemySeizeFlag", 130}, {u"BattleEnemyOccupyFla", 131}, {u"BattleEnemyDefenseSucceed", 132},
};

}  // namespace

// An unknown word gives kSlotCount, one past the last slot, which GetSlot refuses; passing the
// result straight to PlaySystemSound therefore returns -1.
int32_t GetSystemSoundTypeEnum(const KBasicString& word) {
    for (const SSystemSoundWord& w : kSystemSoundWords)
        if (word == w.pszWord) return w.nSlot;
    return CSystemSoundManager::kSlotCount;
}

int CSystemSoundManager::Init() { return LoadTable(KBasicString(kTablePath)); }

// Replaces the whole table. A bad slot number stops the load with -1, and the rows read before it
// stay in place; a table without rows still returns 0.
int CSystemSoundManager::LoadTable(const KBasicString& path) {
    K_GUARD_BEGIN
    m_vecpSound.clear();
    // Gives every valid slot a null entry up front, so rows can be stored by number and the
    // missing ones read as empty.
    m_vecpSound.resize(kSlotCount);
    CLogManager* log = CLogManager::Instance();
    CU16TableReader table(1024);
    if (table.Open(path.c_str()) != 0) {
        log->LogMessage(LOG_ERROR, kLogCategory, u"CSystemSoundManager::Init cannot open %s\n", path);
        return -1;
    }
    int32_t previous = 0;
    int32_t rows = 0;
    // An over-long line (logged by the reader) is passed over and the rows
    // after it are read (docs/audio.md "Tables").
    while (table.ReadLineSkippingLong(true) == 0) {
        KBasicString columns[3];
        // Rows with fewer than three columns are passed over and not counted. The second column is
        // split off but not used.
        if (table.Split(columns, 3) < 3) continue;
        const int32_t slot = KWtol(columns[0].c_str());
        // The unsigned comparison catches negative numbers too: -1 becomes 4294967295, far above
        // the slot count.
        if (uint32_t(slot) >= uint32_t(kSlotCount)) {
            log->LogMessage(LOG_ERROR, kLogCategory, u"CSystemSoundManager::Init %s line %d: slot %d is out of range\n",
                            path, table.LineNumber(), slot);
            return -1;
        }
        // Slots must rise strictly from row to row, which rules out duplicates. As previous begins
        // at 0, slot 0 is refused as well and the first usable slot is 1.
        if (previous >= slot) {
            // The table's own line is a debug line (level 4); the error line
            // after it names the table and the row. Init fails, which stops
            // start-up without a fatal error (docs/audio.md "Tables").
            log->LogMessage(LOG_DEBUG, kLogCategory, u"CSystemSoundManager::Init error nSoundNum=%d\n", slot);
            log->LogMessage(LOG_ERROR, kLogCategory, u"CSystemSoundManager::Init %s line %d: slot %d is not above %d\n",
                            path, table.LineNumber(), slot, previous);
            return -1;
        }
        auto sound = std::make_unique<SSystemSound>();
        const std::u16string_view full = columns[2].View();
        // Splits at the first dot, so "UI.Click.Cue" gives package "UI" and object "Click.Cue".
        // Without a dot the whole text is the package name and the object name stays empty.
        const size_t dot = full.find(u'.');
        sound->strPackageName = KBasicString(full.substr(0, dot));
        if (dot != std::u16string_view::npos) sound->strObjectName = KBasicString(full.substr(dot + 1));
        m_vecpSound[size_t(slot)] = std::move(sound);
        previous = slot;
        ++rows;
    }
    // Nothing wrong enough to stop the start, but every system sound is
    // silent: the line says which table gave nothing.
    if (rows == 0)
        log->LogMessage(LOG_WARNING, kLogCategory, u"CSystemSoundManager::Init %s has no rows: no system sound plays\n",
                        path);
    return 0;
    K_GUARD_END(u"CSystemSoundManager::Init")
}

// The table is emptied before DestroyInstance, because no member may be touched once the instance
// is gone.
void CSystemSoundManager::Destroy() {
    K_GUARD_BEGIN
    m_vecpSound.clear();
    DestroyInstance();
    K_GUARD_END(u"CSystemSoundManager::Destroy")
}

// Null means either an invalid number or a slot without a row. The size test covers calls made
// before LoadTable, when the vector is still empty. The pointer is good until the table is loaded
// again or destroyed.
const CSystemSoundManager::SSystemSound* CSystemSoundManager::GetSlot(int32_t slot) const {
    if (slot < 0 || slot >= kSlotCount || size_t(slot) >= m_vecpSound.size()) return nullptr;
    return m_vecpSound[size_t(slot)].get();
}

// Returns -1 for an empty slot, otherwise whatever Play2DSound returns. The channel and play ID
// are discarded, so a caller gets no handle to stop the sound with.
int CSystemSoundManager::PlaySystemSound(int32_t slot) {
    K_GUARD_BEGIN
    const SSystemSound* sound = GetSlot(slot);
    if (!sound) return -1;
    int32_t channel = -1, playID = 0;
    return KAudioManager::Instance()->Play2DSound(nullptr, sound->strPackageName, sound->strObjectName, 1, &channel,
                                                  &playID, 0.0, 0);
    K_GUARD_END(u"CSystemSoundManager::PlaySystemSound")
}

// Joins the two names again with a dot, undoing the split made in LoadTable. On -1 outName is left
// as it was.
int CSystemSoundManager::GetSystemSoundData(int32_t slot, KBasicString& outName) const {
    const SSystemSound* sound = GetSlot(slot);
    if (!sound) return -1;
    outName = sound->strPackageName;
    outName += u".";
    outName += sound->strObjectName;
    return 0;
}
