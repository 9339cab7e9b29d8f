/*
 * Plays positional sounds around a point in the level, choosing them by the hour of the game day.
 * Semicolon-separated name lists are split by UpdatepCollectionData into parallel package and
 * object lists, and Tick draws from those, never from the raw text. Tick runs a three-state cycle:
 * waiting for the player to come in range, playing while the channel is still owned, then pausing
 * for a randomised interval. Whatever changes the raw lists must run UpdatepCollectionData
 * afterwards, as the property callback and the loader do.
 */
#include "actors/KAudioActor.h"

#include <cstring>

#include "PlatformClock.h"
#include "audio/KAudioManager.h"
#include "core/ClassPropertiesRiri.h"
#include "core/EngineServices.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/Archive.h"
#include "resources/ResourceManager.h"
#include "scene/KLevel.h"

IMPLEMENT_KRUNTIME_CLASS(KAudioActor, KActor, 1)

int32_t AudioOwnerTag(const KActor* owner) { return owner ? owner->m_nSerialNumber : 0; }

// The six sound lists carry a callback because Tick reads their parsed form. The interval and
// audio-info fields need none: Tick reads them straight from the members, so an edit counts the
// next time they are used.
void KAudioActor::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY_CB(KAudioActor, m_strSoundsName[0], u"聲音物件名稱(0~3)", CLASSVAR_STRING, u"Sound", &PostCallBackFunction);
    K_PROPERTY_CB(KAudioActor, m_strSoundsName[1], u"聲音物件名稱(4~7)", CLASSVAR_STRING, u"Sound", &PostCallBackFunction);
    K_PROPERTY_CB(KAudioActor, m_strSoundsName[2], u"聲音物件名稱(8~11)", CLASSVAR_STRING, u"Sound",
                  &PostCallBackFunction);
    K_PROPERTY_CB(KAudioActor, m_strSoundsName[3], u"聲音物件名稱(12~15)", CLASSVAR_STRING, u"Sound",
                  &PostCallBackFunction);
    K_PROPERTY_CB(KAudioActor, m_strSoundsName[4], u"聲音物件名稱(16~19)", CLASSVAR_STRING, u"Sound",
                  &PostCallBackFunction);
    K_PROPERTY_CB(KAudioActor, m_strSoundsName[5], u"聲音物件名稱(20~23)", CLASSVAR_STRING, u"Sound",
                  &PostCallBackFunction);
    K_PROPERTY(KAudioActor, m_oAudioInfo.v3dVelocity, u"聲音物件移動方向與速率", CLASSVAR_VECTOR3, u"Source");
    K_PROPERTY(KAudioActor, m_oAudioInfo.fGain, u"GAIN", CLASSVAR_FLOAT, u"Source");
    K_PROPERTY(KAudioActor, m_oAudioInfo.fMaxDistance, u"最大半徑", CLASSVAR_FLOAT, u"Source");
    K_PROPERTY(KAudioActor, m_oAudioInfo.fMinDistance, u"最小半徑", CLASSVAR_FLOAT, u"Source");
    K_PROPERTY(KAudioActor, m_nIntervalTime, u"與下次撥放間隔時間(sec)", CLASSVAR_INT, u"Source");
    K_PROPERTY(KAudioActor, m_nIntervalTolerance, u"與下次撥放間隔時間誤差值(sec)", CLASSVAR_INT, u"Source");
    K_PROPERTY(KAudioActor, m_bLooping, u"是否重覆播放", CLASSVAR_BOOL, u"Source");
    K_PROPERTY(KAudioActor, m_duDuration, u"播放時間(秒)", CLASSVAR_DURATION, u"Source");
    K_GUARD_END(u"KAudioActor::class_PropertiesSetup")
}

void KAudioActor::InitProperties() { KActor::InitProperties(); }

void KAudioActor::SetupProperties() { KActor::SetupProperties(); }

int KAudioActor::Render(KViewport*, void*, int32_t) { return 0; }

void KAudioActor::PostCallBackFunction(KObject* object) {
    if (auto* actor = dynamic_cast<KAudioActor*>(object)) actor->UpdatepCollectionData();
}

void KAudioActor::UpdatepCollectionData() {
    K_GUARD_BEGIN
    for (int slot = 0; slot < kSlotCount; ++slot) {
        // Both lists are emptied first, so that parsing again after an edit replaces the old
        // entries instead of adding to them.
        m_vecPackageName[slot].Resize(0);
        m_vecObjectName[slot].Resize(0);
        KBasicString names[kMaxSounds];
        const int count = KParseWideStringToToken(m_strSoundsName[slot].c_str(), names, u';', kMaxSounds);
        for (int i = 0; i < count; ++i) {
            const std::u16string_view full = names[i].View();
            // The split is at the first dot: "Amb.Wind;Amb.Rain" gives packages Amb, Amb and
            // objects Wind, Rain, while "A.B.C" gives package A and object "B.C".
            const size_t dot = full.find(u'.');
            if (dot == std::u16string_view::npos) {
                m_vecPackageName[slot].PushBack(KBasicString(full));
                // An entry without a dot still pushes an empty object name, which keeps the two
                // lists equal in length and index. Tick refuses a slot whose counts differ.
                m_vecObjectName[slot].PushBack(KBasicString());
            } else {
                m_vecPackageName[slot].PushBack(KBasicString(full.substr(0, dot)));
                m_vecObjectName[slot].PushBack(KBasicString(full.substr(dot + 1)));
            }
        }
    }
    K_GUARD_END(u"KAudioActor::UpdatepCollectionData")
}

void KAudioActor::Tick(double seconds) {
    K_GUARD_BEGIN
    if (!m_byEnabled) return;
    SEngineServices* engine = EngineServices();
    KActor* player = engine ? engine->GetMainPlayer() : nullptr;
    if (!player) return;
    const double dx = double(player->m_Pos.x) - m_Pos.x, dy = double(player->m_Pos.y) - m_Pos.y,
                 dz = double(player->m_Pos.z) - m_Pos.z;
    const double d2 = dx * dx + dy * dy + dz * dz;
    // The audible range is the maximum radius plus a margin of 50, compared as squares to spare a
    // root: a radius of 100 gives 150, so r2 is 22500.
    const double r = double(m_oAudioInfo.fMaxDistance) + 50.0;
    const double r2 = r * r;
    KAudioManager* audio = KAudioManager::Instance();
    // Ownership is asked before the switch and on each enabled tick with a player, but the playing
    // state alone acts on it.
    const int ownership = audio->CheckChannelOwner(this, m_nChannel);

    switch (m_nState) {
    case eWaiting: {
        // A break anywhere in this case leaves the state at waiting, so a failed attempt is simply
        // tried again on a later tick.
        if (!audio->m_abSoundSwitch[0] || !(d2 < r2)) break;
        const float hour = g_pActiveLevel && g_pActiveLevel->m_pWeatherController
                               ? g_pActiveLevel->m_pWeatherController->GetTime()
                               : 0.0f;
        // Four hours share a slot: 13.5 * 0.25 is 3.375, which truncates to slot 3, the 12~15
        // list. Without a level or weather controller the hour is 0 and slot 0 is used.
        int slot = int(hour * 0.25f);
        if (slot < 0 || slot >= kSlotCount) slot = slot < 0 ? 0 : kSlotCount - 1;
        const int32_t count = m_vecPackageName[slot].Count();
        // The count must be nonzero before the modulo below, and equal in both lists because one
        // index reads both.
        if (count == 0 || m_vecObjectName[slot].Count() != count) break;
        const int32_t index = Platform::Rand() % count;
        const KBasicString& package = m_vecPackageName[slot][index];
        const KBasicString& object = m_vecObjectName[slot][index];
        if (!CResourceManager::Exists()) break;
        CResourceManager* resources = CResourceManager::Instance();
        uint32_t id = 0;
        if (resources->RequestResource(package, object, eResKind_Sound, id) != 0) break;
        KResource* loaded = nullptr;
        if (resources->QueryResourceObject(id, eResKind_Sound, loaded) != RESOURCE_FOUND) break;
        m_duDuration = 0.0;
        const float position[3] = {m_Pos.x, m_Pos.y, m_Pos.z};
        // Playing starts only if the call returns 0 and also yields a channel; the playing state
        // needs a valid m_nChannel for its ownership check and for stopping.
        if (audio->Play3DSound(this, 0, position, package, object, m_oAudioInfo, 0, m_duDuration, &m_nChannel,
                               &m_nPlayID, 0) == 0 &&
            m_nChannel >= 0)
            m_nState = ePlaying;
        break;
    }
    case ePlaying:
        if (ownership == KAudioManager::kOwnedChannel) {
            if (d2 > r2) {
                // Walking out of range goes back to waiting without a pause, so the sound can
                // restart as soon as the player returns. The channel is forgotten only after
                // Stop3DSound has used it.
                m_nState = eWaiting;
                audio->Stop3DSound(m_nChannel, m_nPlayID);
                m_nChannel = -1;
            }
        } else {
            // The channel is no longer ours, so the pause is drawn once here and kept. An interval
            // of 10 with a tolerance of 4 gives 10 - 2 + (0 to 3), that is 8 to 11 seconds.
            m_nState = ePausing;
            m_dPauseElapsed = 0.0;
            // 64 bits: the interval and tolerance come from the level file.
            // A negative tolerance draws its random part too: rand() % -4
            // is 0 to 3, as for 4.
            int64_t pause = int64_t(m_nIntervalTime) - m_nIntervalTolerance / 2 +
                            (m_nIntervalTolerance != 0 ? Platform::Rand() % m_nIntervalTolerance : 0);
            if (pause < 0) pause = 0;
            m_dPauseLength = double(pause);
        }
        break;
    case ePausing:
        m_dPauseElapsed += seconds;
        if (m_dPauseElapsed > m_dPauseLength) m_nState = eWaiting;
        break;
    default:
        m_nState = eWaiting;
        break;
    }
    K_GUARD_END(u"KAudioActor::Tick")
}

// The write order is the record format: LoadActorProperties reads the same fields in the same
// order and widths, so a change here needs its twin there.
int KAudioActor::SaveActorProperties(CKArchive* archive) {
    K_GUARD_BEGIN
    if (!archive || KActor::SaveActorProperties(archive) != 0) return -1;
    for (const KBasicString& list : m_strSoundsName) archive->KWStringSave(list);
    archive->SaveI32(m_bLooping);
    archive->SerializeSave(&m_duDuration, 8);
    archive->SaveU8(m_byEnabled);
    archive->SaveI32(m_nIntervalTime);
    archive->SaveI32(m_nIntervalTolerance);
    archive->SaveU32(m_oAudioInfo.m_dwReserved);
    for (float v : m_oAudioInfo.v3dVelocity) archive->SaveF32(v);
    archive->SaveF32(m_oAudioInfo.fGain);
    archive->SaveF32(m_oAudioInfo.fMaxDistance);
    archive->SaveF32(m_oAudioInfo.fMinDistance);
    return 0;
    K_GUARD_END(u"KAudioActor::SaveActorProperties")
}

int KAudioActor::LoadActorProperties(CKArchive* archive) {
    K_GUARD_BEGIN
    if (!archive || KActor::LoadActorProperties(archive) != 0) return -1;
    bool ok = true;
    // After the first failure the && stops further reads, here and in the chain below, whose
    // left-to-right order is the order of the record.
    for (KBasicString& list : m_strSoundsName) ok = ok && archive->KWStringLoadChecked(list) == 0;
    int32_t looping = 0, interval = 0, tolerance = 0;
    uint8_t enabled = 1;
    uint8_t duration[8] = {};
    SAudioInfo info;
    ok = ok && archive->LoadI32(looping) && archive->SerializeLoad(duration, 8) == 8 && archive->LoadU8(enabled) &&
         archive->LoadI32(interval) && archive->LoadI32(tolerance) && archive->LoadU32(info.m_dwReserved) &&
         archive->LoadF32(info.v3dVelocity[0]) && archive->LoadF32(info.v3dVelocity[1]) &&
         archive->LoadF32(info.v3dVelocity[2]) && archive->LoadF32(info.fGain) && archive->LoadF32(info.fMaxDistance) &&
         archive->LoadF32(info.fMinDistance);
    if (!ok) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"KAudioActor::LoadActorProperties %s: the record is cut short\n", m_ActorName);
        return -1;
    }
    // The numeric fields were read into locals and are copied only now, so a record that ends
    // early leaves these members as they were.
    m_bLooping = looping;
    std::memcpy(&m_duDuration, duration, 8);
    m_byEnabled = enabled;
    m_nIntervalTime = interval;
    m_nIntervalTolerance = tolerance;
    m_oAudioInfo = info;
    // Tick would otherwise go on choosing from the names parsed before the load.
    UpdatepCollectionData();
    return 0;
    K_GUARD_END(u"KAudioActor::LoadActorProperties")
}
