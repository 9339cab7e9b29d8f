/*
 * Turns text descriptions of particle packages into emitter objects, and those into packages ready
 * to be written. ParticleSourcePackages finds the .txt files and has ReadParticleSource read each
 * of them once with version 0 to learn its list of versions, then once more for each version
 * listed. The reader goes line by line and keeps track of the object, emitter and key now open; a
 * name = value line is looked up in a static field table, whose entry parses the value straight
 * into the member. A ParticleSourceFile owns the emitters and keys through separate lists, while
 * records and emitters hold plain pointers to them, so it must stay alive as long as its records
 * are used. The three name functions near the end read the same tables, so what they list is what
 * the reader accepts.
 */
#include "ParticleSource.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <system_error>

#include "particles/KParticle.h"
#include "resources/KResource.h"

namespace fs = std::filesystem;

namespace PackageWriter {

namespace {

// A field line's value: the text after '=' (trimmed, "{version}" replaced)
// and its whitespace-separated words.
struct SourceValue {
    // Kept whole beside the words because string fields take the text with its inner blanks, while
    // numeric fields take the words.
    std::string text;
    std::vector<std::string> words;
};

// Demands an exact count, so surplus values are an error just like missing ones. The reason
// carries no field name: the reader puts it in front, giving for example "m_vAcceleration wants 3
// values, has 2".
bool SourceWords(const SourceValue& v, size_t count, std::string& why) {
    if (v.words.size() == count) return true;
    why = "wants " + std::to_string(count) + (count == 1 ? " value" : " values") + ", has " +
          std::to_string(v.words.size());
    return false;
}

// Reads through int64_t whatever T is, so that a value too large or too small for T is seen as a
// number and refused, not cut down. For a uint8_t, "300" parses to 300, exceeds 255 and is
// reported with the range 0 to 255.
template <class T>
bool SourceInteger(const std::string& word, T& out, std::string& why) {
    int64_t value = 0;
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, value);
    // ptr != end refuses words with something left over, such as "12x" or "1.5", where from_chars
    // succeeds but stops early. from_chars also takes no leading plus sign, so "+5" fails.
    if (ec != std::errc() || ptr != end || value < int64_t(std::numeric_limits<T>::min()) ||
        value > int64_t(std::numeric_limits<T>::max())) {
        why = "\"" + word + "\" is not a whole number from " + std::to_string(int64_t(std::numeric_limits<T>::min())) +
              " to " + std::to_string(int64_t(std::numeric_limits<T>::max()));
        return false;
    }
    out = T(value);
    return true;
}

// Leaves out untouched on failure, since the number is first read into a local. from_chars ignores
// the locale, so the decimal sign is a point on every machine.
template <class T>
bool SourceReal(const std::string& word, T& out, std::string& why) {
    T value = 0;
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, value);
    // The isfinite test is needed because from_chars accepts "inf" and "nan" as valid numbers. A
    // number too large for T, such as 1e50 for a float, is already refused through ec.
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) {
        why = "\"" + word + "\" is not a finite number";
        return false;
    }
    out = value;
    return true;
}

// Writes the numbers as it goes, so a bad third word leaves the first two stored in out. That does
// no harm in a read, because any failure there discards the whole file.
bool SourceFloats(const SourceValue& v, float* out, size_t count, std::string& why) {
    if (!SourceWords(v, count, why)) return false;
    for (size_t i = 0; i < count; ++i)
        if (!SourceReal(v.words[i], out[i], why)) return false;
    return true;
}

// One parser per member type.
bool SourceParse(const SourceValue& v, uint8_t& out, std::string& why) {
    // The count is checked first, and && stops there, so words[0] is not touched when the value is
    // empty.
    return SourceWords(v, 1, why) && SourceInteger(v.words[0], out, why);
}
bool SourceParse(const SourceValue& v, uint16_t& out, std::string& why) {
    return SourceWords(v, 1, why) && SourceInteger(v.words[0], out, why);
}
bool SourceParse(const SourceValue& v, int32_t& out, std::string& why) {
    return SourceWords(v, 1, why) && SourceInteger(v.words[0], out, why);
}
bool SourceParse(const SourceValue& v, float& out, std::string& why) { return SourceFloats(v, &out, 1, why); }
// Read as a double from the start, not by way of SourceFloats, which would round the value to
// float precision.
bool SourceParse(const SourceValue& v, double& out, std::string& why) {
    return SourceWords(v, 1, why) && SourceReal(v.words[0], out, why);
}
bool SourceParse(const SourceValue& v, float (&out)[4], std::string& why) { return SourceFloats(v, out, 4, why); }
bool SourceParse(const SourceValue& v, KVector3& out, std::string& why) {
    float f[3];
    if (!SourceFloats(v, f, 3, why)) return false;
    // Assigned only once all three numbers have parsed, so a failure leaves the old vector whole.
    out = {f[0], f[1], f[2]};
    return true;
}
bool SourceParse(const SourceValue& v, KRange& out, std::string& why) {
    float f[2];
    if (!SourceFloats(v, f, 2, why)) return false;
    // The first number becomes the minimum and the second the maximum. Their order is not
    // compared, so "5 1" is stored as given.
    out = {f[0], f[1]};
    return true;
}
bool SourceParse(const SourceValue& v, KRangeVector& out, std::string& why) {
    float f[6];
    if (!SourceFloats(v, f, 6, why)) return false;
    // The six numbers are three minimum and maximum pairs, one range after another: "0 1 2 3 4 5"
    // gives the ranges 0 to 1, 2 to 3 and 4 to 5.
    out = {{f[0], f[1]}, {f[2], f[3]}, {f[4], f[5]}};
    return true;
}
bool SourceParse(const SourceValue& v, KRotation& out, std::string& why) {
    // The words stand in the order roll, pitch, yaw, and each must be a whole number that fits its
    // member.
    return SourceWords(v, 3, why) && SourceInteger(v.words[0], out.roll, why) &&
           SourceInteger(v.words[1], out.pitch, why) && SourceInteger(v.words[2], out.yaw, why);
}
bool SourceParse(const SourceValue& v, KColor& out, std::string& why) {
    // Alpha comes first: "255 10 20 30" is alpha 255, red 10, green 20, blue 30.
    return SourceWords(v, 4, why) && SourceInteger(v.words[0], out.a, why) && SourceInteger(v.words[1], out.r, why) &&
           SourceInteger(v.words[2], out.g, why) && SourceInteger(v.words[3], out.b, why);
}

// When ok comes back false the result holds only the characters before the bad byte, so callers
// must test ok before they use the text.
std::u16string SourceWide(const std::string& text, bool& ok) {
    // UTF-8 to UTF-16; resource names are plain ASCII in practice.
    std::u16string out;
    ok = true;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        uint32_t code = 0;
        size_t extra = 0;
        // The top bits of the lead byte tell how many bytes follow, and the remaining bits start
        // the code. A continuation byte in the lead place (0x80 to 0xBF) matches none of the
        // patterns and fails.
        if (c < 0x80) code = c;
        else if ((c & 0xE0) == 0xC0) code = c & 0x1F, extra = 1;
        else if ((c & 0xF0) == 0xE0) code = c & 0x0F, extra = 2;
        else if ((c & 0xF8) == 0xF0) code = c & 0x07, extra = 3;
        else return ok = false, out;
        for (size_t k = 1; k <= extra; ++k) {
            // Catches a sequence cut off by the end of the text before the next byte is read.
            if (i + k >= text.size()) return ok = false, out;
            const unsigned char n = static_cast<unsigned char>(text[i + k]);
            if ((n & 0xC0) != 0x80) return ok = false, out;
            // Each continuation byte adds six bits. For E2 82 AC the code goes from 0x2 to 0x82 to
            // 0x20AC.
            code = (code << 6) | (n & 0x3F);
        }
        i += extra + 1;
        // Codes above 0xFFFF do not fit one UTF-16 unit and become a surrogate pair. For 0x1F600
        // the rest is 0xF600, which gives 0xD83D and 0xDE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(char16_t(0xD800 + (code >> 10)));
            out.push_back(char16_t(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(char16_t(code));
        }
    }
    return out;
}

// Uses the whole text and not the words, so blanks inside a string are kept and an empty value
// gives an empty string.
bool SourceParse(const SourceValue& v, KBasicString& out, std::string& why) {
    std::string text = v.text;
    // One pair of outer quotes is dropped, which lets a value begin or end with blanks that
    // trimming would otherwise remove. The size test keeps a lone quote mark from counting as both
    // ends; quotes inside the text stay as they are.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    bool ok = false;
    const std::u16string wide = SourceWide(text, ok);
    if (!ok) {
        why = "the text is not UTF-8";
        return false;
    }
    // Counted in UTF-16 units after conversion, so a character stored as a surrogate pair counts
    // as two.
    if (wide.size() > 2047) {
        why = "the text is longer than 2047 units";
        return false;
    }
    out = KBasicString(std::u16string_view(wide));
    return true;
}

// A named field of an object of class Base (or of its kind C).
template <class Base>
struct SourceField {
    // The exact, case-sensitive word a source must write before the equals sign.
    std::string name;
    // Parses the value into the member of the given object. On failure it returns false and puts
    // the reason in the last argument.
    std::function<bool(Base&, const SourceValue&, std::string&)> set;
};

// Binds a member pointer to the SourceParse overload for its type. The overloads take non-const
// references, so the member's type must match one of them; a bool member, say, would not compile.
// C is deduced as the class that declares the member, which for an inherited member is the base
// class.
template <class Base, class C, class T>
SourceField<Base> SourceMember(const char* name, T C::*member) {
    return {name, [member](Base& object, const SourceValue& v, std::string& why) {
                // The cast to C is unchecked. It holds only because the reader picks the table by
                // the kind of the emitter, or by the list of the key, that it has just created.
                return SourceParse(v, static_cast<C&>(object).*member, why);
            }};
}

// The macros make the source name from the member's own spelling, so renaming a member also
// changes what source files must write.
#define SOURCE_EMITTER(Class, member) SourceMember<KEmitter>(#member, &Class::member)
#define SOURCE_KEY(Class, member) SourceMember<KObject>(#member, &Class::member)

const std::vector<SourceField<ParticleRecord>>& PackageSourceFields() {
    static const std::vector<SourceField<ParticleRecord>> fields = {
        SourceMember<ParticleRecord>("m_bAutoDestroy", &ParticleRecord::autoDestroy),
        SourceMember<ParticleRecord>("m_bAcceptLight", &ParticleRecord::acceptLight),
        SourceMember<ParticleRecord>("m_bKeepAttach", &ParticleRecord::keepAttach),
        SourceMember<ParticleRecord>("m_bDelayFollow", &ParticleRecord::delayFollow),
        SourceMember<ParticleRecord>("m_vEmitterSize", &ParticleRecord::emitterSize),
        {"m_EntireInitialDelayRange",
         [](ParticleRecord& r, const SourceValue& v, std::string& why) {
             // One line fills two separate members, so a local range is parsed first and both
             // delays are set only if it is good.
             KRange range;
             if (!SourceParse(v, range, why)) return false;
             r.delayFirst = range.m_fMin;
             r.delaySecond = range.m_fMax;
             return true;
         }},
    };
    return fields;
}

// The common fields, in stored order.
const std::vector<SourceField<KEmitter>>& CommonSourceFields() {
    static const std::vector<SourceField<KEmitter>> fields = {
        SOURCE_EMITTER(KEmitter, m_bEnableCollision), SOURCE_EMITTER(KEmitter, m_bUseColorScale),
        SOURCE_EMITTER(KEmitter, m_bFadeOut), SOURCE_EMITTER(KEmitter, m_bFadeIn),
        SOURCE_EMITTER(KEmitter, m_bZWriteEnable), SOURCE_EMITTER(KEmitter, m_bRespawnDeadParticles),
        SOURCE_EMITTER(KEmitter, m_bAutoReset), SOURCE_EMITTER(KEmitter, m_bDisabled),
        SOURCE_EMITTER(KEmitter, m_bAlphaTest), SOURCE_EMITTER(KEmitter, m_bUseRevolution),
        SOURCE_EMITTER(KEmitter, m_bUseRevolutionScale), SOURCE_EMITTER(KEmitter, m_bSpinParticles),
        SOURCE_EMITTER(KEmitter, m_bUseSizeScale), SOURCE_EMITTER(KEmitter, m_bUseRegularSizeScale),
        SOURCE_EMITTER(KEmitter, m_bUniformSize), SOURCE_EMITTER(KEmitter, m_bAutomaticInitialSpawning),
        SOURCE_EMITTER(KEmitter, m_bUseSubdivisionScale), SOURCE_EMITTER(KEmitter, m_bUseRandomSubdivision),
        SOURCE_EMITTER(KEmitter, m_bUseVelocityScale), SOURCE_EMITTER(KEmitter, m_bDirectToOtherEmitter),
        SOURCE_EMITTER(KEmitter, m_vAcceleration), SOURCE_EMITTER(KEmitter, m_fColorScaleRepeats),
        SOURCE_EMITTER(KEmitter, m_ColorRandRange), SOURCE_EMITTER(KEmitter, m_FadeOutFactor),
        SOURCE_EMITTER(KEmitter, m_FadeInFactor), SOURCE_EMITTER(KEmitter, m_fFadeOutStartTime),
        SOURCE_EMITTER(KEmitter, m_fFadeInEndTime), SOURCE_EMITTER(KEmitter, m_nOrientationMode),
        SOURCE_EMITTER(KEmitter, m_nCoordinateSystem), SOURCE_EMITTER(KEmitter, m_nNumParticles),
        SOURCE_EMITTER(KEmitter, m_OrientationRange), SOURCE_EMITTER(KEmitter, m_AutoResetTimeRange),
        SOURCE_EMITTER(KEmitter, m_nStartLocationShape), SOURCE_EMITTER(KEmitter, m_nSphereType),
        SOURCE_EMITTER(KEmitter, m_nSpawnType), SOURCE_EMITTER(KEmitter, m_wSequenceInitRot),
        SOURCE_EMITTER(KEmitter, m_nAddLocationFromOtherEmitter), SOURCE_EMITTER(KEmitter, m_vStartLocationOffset),
        SOURCE_EMITTER(KEmitter, m_SphereRadiusRange), SOURCE_EMITTER(KEmitter, m_StartLocationPolarRange),
        SOURCE_EMITTER(KEmitter, m_StartLocationRange), SOURCE_EMITTER(KEmitter, m_bUseVectorScale),
        SOURCE_EMITTER(KEmitter, m_nAlphaRef), SOURCE_EMITTER(KEmitter, m_fRevolutionScaleRepeats),
        SOURCE_EMITTER(KEmitter, m_RevolutionCenterOffsetRange), SOURCE_EMITTER(KEmitter, m_RevolutionsPerSecondRange),
        SOURCE_EMITTER(KEmitter, m_StartSpinRange), SOURCE_EMITTER(KEmitter, m_nUseRotationFrom),
        SOURCE_EMITTER(KEmitter, m_vSpinCCWorCW), SOURCE_EMITTER(KEmitter, m_RotationOffset),
        SOURCE_EMITTER(KEmitter, m_SpinsPerSecondRange), SOURCE_EMITTER(KEmitter, m_bUseRotationScale),
        SOURCE_EMITTER(KEmitter, m_fRotationScaleRepeats), SOURCE_EMITTER(KEmitter, m_fSizeScaleRepeats),
        SOURCE_EMITTER(KEmitter, m_StartSizeRange), SOURCE_EMITTER(KEmitter, m_strSoundPkg),
        SOURCE_EMITTER(KEmitter, m_bEnableSound), SOURCE_EMITTER(KEmitter, m_nSoundMode),
        SOURCE_EMITTER(KEmitter, m_bLoop), SOURCE_EMITTER(KEmitter, m_fDelayTime),
        SOURCE_EMITTER(KEmitter, m_fSoundMaxRange), SOURCE_EMITTER(KEmitter, m_fSoundMinRange),
        SOURCE_EMITTER(KEmitter, m_fReserved), SOURCE_EMITTER(KEmitter, m_fInitialParticlesPerSecond),
        SOURCE_EMITTER(KEmitter, m_nDrawStyle), SOURCE_EMITTER(KEmitter, m_nTextureUSubdivisions),
        SOURCE_EMITTER(KEmitter, m_nTextureVSubdivisions), SOURCE_EMITTER(KEmitter, m_nSubdivisionStart),
        SOURCE_EMITTER(KEmitter, m_nSubdivisionEnd), SOURCE_EMITTER(KEmitter, m_strMaterialRes),
        SOURCE_EMITTER(KEmitter, m_bUseD3DBlendMode), SOURCE_EMITTER(KEmitter, m_nSourceBlendMode),
        SOURCE_EMITTER(KEmitter, m_nDestBlendMode), SOURCE_EMITTER(KEmitter, m_fSecondsBeforeInactive),
        SOURCE_EMITTER(KEmitter, m_InitialTimeRange), SOURCE_EMITTER(KEmitter, m_LifetimeRange),
        SOURCE_EMITTER(KEmitter, m_InitialDelayRange), SOURCE_EMITTER(KEmitter, m_nAddVelocityFromOtherEmitter),
        SOURCE_EMITTER(KEmitter, m_nVelocityDirection), SOURCE_EMITTER(KEmitter, m_fVelocityScaleRepeats),
        SOURCE_EMITTER(KEmitter, m_vMaxAbsVelocity), SOURCE_EMITTER(KEmitter, m_StartVelocityRadialRange),
        SOURCE_EMITTER(KEmitter, m_StartVelocityRange), SOURCE_EMITTER(KEmitter, m_VelocityLossRange),
        SOURCE_EMITTER(KEmitter, m_AddVelocityMultiplierRange), SOURCE_EMITTER(KEmitter, m_vMinAbsVelocity),
        SOURCE_EMITTER(KEmitter, m_fWarmupTicksPerSecond), SOURCE_EMITTER(KEmitter, m_fRelativeWarmupTime),
        SOURCE_EMITTER(KEmitter, m_bIndependentOverTime), SOURCE_EMITTER(KEmitter, m_fIndependentOverTimeRate),
    };
    return fields;
}

// Each kind's own fields, in stored order.
const std::vector<SourceField<KEmitter>>& KindSourceFields(uint32_t kind) {
    // Indexed by emitter kind, so the five groups must stay in the order sprite, mesh, spark,
    // beam, track used by kSourceKindWords. Each group may name only members of its own emitter
    // class or that class's bases, as the setters cast without a check.
    static const std::vector<SourceField<KEmitter>> kinds[5] = {
        {SOURCE_EMITTER(KSpriteEmitter, m_bUseDepthBias), SOURCE_EMITTER(KSpriteEmitter, m_fDepthBias),
         SOURCE_EMITTER(KSpriteEmitter, m_nUseDirectionAs), SOURCE_EMITTER(KSpriteEmitter, m_vProjectionNormal),
         SOURCE_EMITTER(KSpriteEmitter, m_bShowAssignUVBlock), SOURCE_EMITTER(KSpriteEmitter, m_byUSubdivisions),
         SOURCE_EMITTER(KSpriteEmitter, m_strUBlockIndex), SOURCE_EMITTER(KSpriteEmitter, m_ReservedRange)},
        {SOURCE_EMITTER(KMeshEmitter, m_strStaticMeshResName), SOURCE_EMITTER(KMeshEmitter, m_bUseMeshMaterial),
         SOURCE_EMITTER(KMeshEmitter, m_MeshRot), SOURCE_EMITTER(KMeshEmitter, m_nUseDirectionAs)},
        {SOURCE_EMITTER(KSparkEmitter, m_LineSegmentsRange), SOURCE_EMITTER(KSparkEmitter, m_TimeBeforeVisibleRange),
         SOURCE_EMITTER(KSparkEmitter, m_TimeBetweenSegmentsRange)},
        {SOURCE_EMITTER(KBeamEmitter, m_bUseBranching), SOURCE_EMITTER(KBeamEmitter, m_bLinkupLifetime),
         SOURCE_EMITTER(KBeamEmitter, m_BranchProbability), SOURCE_EMITTER(KBeamEmitter, m_BranchHFPointsRange),
         SOURCE_EMITTER(KBeamEmitter, m_BranchSpawnAmountRange), SOURCE_EMITTER(KBeamEmitter, m_nLowFrequencyPoints),
         SOURCE_EMITTER(KBeamEmitter, m_nHighFrequencyPoints), SOURCE_EMITTER(KBeamEmitter, m_vLowFrequencyNoiseRange),
         SOURCE_EMITTER(KBeamEmitter, m_vHighFrequencyNoiseRange), SOURCE_EMITTER(KBeamEmitter, m_oBeamEndRange),
         SOURCE_EMITTER(KBeamEmitter, m_bUseEndPoint), SOURCE_EMITTER(KBeamEmitter, m_vEndPoint)},
        {SOURCE_EMITTER(KTrackEmitter, m_bySegmentNum), SOURCE_EMITTER(KTrackEmitter, m_fLineWidth),
         SOURCE_EMITTER(KTrackEmitter, m_fSampleDiffTime), SOURCE_EMITTER(KTrackEmitter, m_nFaceToType),
         SOURCE_EMITTER(KTrackEmitter, m_vFaceToDir)},
    };
    static const std::vector<SourceField<KEmitter>> none;
    // A kind outside the table gets an empty list, not a read past its end.
    return kind < 5 ? kinds[kind] : none;
}

// The seven key lists: the word a source names them by, the key's fields,
// and how a new key joins its definition's list.
struct SourceKeyList {
    // The word after "key" in a source line, also used in error messages.
    const char* word;
    std::vector<SourceField<KObject>> fields;
    // Creates a key, links it into the emitter and returns it. The caller must take ownership,
    // since the emitter's list is only a view of the key.
    std::function<KObject*(KEmitter&)> append;
};

// Ties the new key's class to the list's element type, so a key of the wrong class cannot end up
// in a list.
template <class T>
std::function<KObject*(KEmitter&)> SourceAppend(KVector<T*> KEmitter::*list) {
    return [list](KEmitter& e) {
        T* key = new T;
        (e.*list).PushBack(key);
        return static_cast<KObject*>(key);
    };
}

// The size and vector lists share the key class KTimeScale and its fields, and differ only in
// which emitter list the key joins. The table is static and does not change after it is built, so
// the reader can keep a pointer to an entry while it goes through the lines.
const std::vector<SourceKeyList>& SourceKeyLists() {
    static const std::vector<SourceKeyList> lists = {
        {"color",
         {SOURCE_KEY(KParticleColorScale, m_fRelativeTime), SOURCE_KEY(KParticleColorScale, m_Color)},
         SourceAppend(&KEmitter::m_vecpColorScale)},
        {"revolution",
         {SOURCE_KEY(KParticleRevolutionScale, m_fRelativeTime),
          SOURCE_KEY(KParticleRevolutionScale, m_vRelativeRevolution)},
         SourceAppend(&KEmitter::m_vecpRevolutionScale)},
        {"rotation",
         {SOURCE_KEY(KParticleRotationScale, m_fRelativeTime), SOURCE_KEY(KParticleRotationScale, m_vRelativeSpins)},
         SourceAppend(&KEmitter::m_vecpRotationScale)},
        {"size", {SOURCE_KEY(KTimeScale, m_fRelativeTime), SOURCE_KEY(KTimeScale, m_vRelativeSize)},
         SourceAppend(&KEmitter::m_vecpSizeScale)},
        {"vector", {SOURCE_KEY(KTimeScale, m_fRelativeTime), SOURCE_KEY(KTimeScale, m_vRelativeSize)},
         SourceAppend(&KEmitter::m_vecpVectorScale)},
        {"subdivision", {SOURCE_KEY(KSubdivisionScale, m_fSubdivision)},
         SourceAppend(&KEmitter::m_vecpSubdivisionScale)},
        {"velocity",
         {SOURCE_KEY(KParticleVelocityScale, m_fRelativeTime),
          SOURCE_KEY(KParticleVelocityScale, m_vRelativeVelocity)},
         SourceAppend(&KEmitter::m_vecpVelocityScale)},
    };
    return lists;
}

#undef SOURCE_EMITTER
#undef SOURCE_KEY

// The position of a word here is used as the emitter kind: it selects the class in
// NewSourceEmitter and the table in KindSourceFields. All three must agree, or a setter would cast
// an emitter to the wrong class.
const char* const kSourceKindWords[5] = {"sprite", "mesh", "spark", "beam", "track"};

// Returns null for a number that is no known kind. The reader passes only positions found in
// kSourceKindWords.
std::unique_ptr<KEmitter> NewSourceEmitter(uint32_t kind) {
    switch (kind) {
        case eEmitterType_Sprite: return std::make_unique<KSpriteEmitter>();
        case eEmitterType_Mesh: return std::make_unique<KMeshEmitter>();
        case eEmitterType_Spark: return std::make_unique<KSparkEmitter>();
        case eEmitterType_Beam: return std::make_unique<KBeamEmitter>();
        case eEmitterType_Track: return std::make_unique<KTrackEmitter>();
        default: return nullptr;
    }
}

// Returns a pointer into the given vector, or null if no name matches. It stays valid here because
// the tables searched are static.
template <class Base>
const SourceField<Base>* FindSourceField(const std::vector<SourceField<Base>>& fields, const std::string& name) {
    for (const SourceField<Base>& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}

// Newlines are not in the set because the reader has already cut the text at them. The carriage
// return is, so lines ending in CR LF read the same as lines ending in LF.
std::string SourceTrim(std::string_view s) {
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return {};
    const size_t e = s.find_last_not_of(" \t\r");
    return std::string(s.substr(b, e - b + 1));
}

std::vector<std::string> SourceSplit(const std::string& s) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        const size_t b = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
        // The test drops the empty word that trailing blanks would otherwise add.
        if (i > b) words.push_back(s.substr(b, i - b));
    }
    return words;
}

std::string SourceWithVersion(std::string text, int32_t version) {
    const std::string digits = std::to_string(version);
    // The search goes on behind the digits just inserted. 9 is the length of "{version}": with
    // version 5000, "fx_{version}_a" becomes "fx_5000_a".
    for (size_t at = text.find("{version}"); at != std::string::npos; at = text.find("{version}", at + digits.size()))
        text.replace(at, 9, digits);
    return text;
}

// Empties the list without deleting what it points to.
template <class T>
void ForgetSourceKeys(KVector<T*>& list) {
    list.Resize(0);  // the file owns the keys
}

}  // namespace

ParticleSourceFile::~ParticleSourceFile() { Clear(); }

// Clears first instead of leaving it to the member moves, which would destroy the old emitters
// with their key lists still filled. The self test keeps that Clear from wiping the very data to
// be moved. Moving the vectors does not move the emitters and keys themselves, so the pointers in
// the records stay good.
ParticleSourceFile& ParticleSourceFile::operator=(ParticleSourceFile&& other) noexcept {
    if (this != &other) {
        Clear();
        m_strPackage = std::move(other.m_strPackage);
        m_Versions = std::move(other.m_Versions);
        m_Objects = std::move(other.m_Objects);
        m_Emitters = std::move(other.m_Emitters);
        m_Keys = std::move(other.m_Keys);
    }
    return *this;
}

void ParticleSourceFile::Clear() noexcept {
    // The definitions only point to their keys; the file deletes both.
    for (auto& e : m_Emitters) {
        // The lists must be emptied before the emitters and keys are destroyed, so that no emitter
        // goes through its destructor holding pointers to keys that m_Keys owns.
        if (!e) continue;
        ForgetSourceKeys(e->m_vecpColorScale);
        ForgetSourceKeys(e->m_vecpRevolutionScale);
        ForgetSourceKeys(e->m_vecpRotationScale);
        ForgetSourceKeys(e->m_vecpSizeScale);
        ForgetSourceKeys(e->m_vecpVectorScale);
        ForgetSourceKeys(e->m_vecpSubdivisionScale);
        ForgetSourceKeys(e->m_vecpVelocityScale);
    }
    // The records go first, as they point to the emitters deleted on the next line.
    m_Objects.clear();
    m_Emitters.clear();
    m_Keys.clear();
    m_Versions.clear();
    m_strPackage.clear();
}

// Takes what follows the first point: "Smoke.puff" gives "puff". A name without a point is
// returned whole. This relies on the reader refusing points in both package and object names.
std::u16string ParticleSourceFile::ObjectName(const ParticleRecord& record) {
    const size_t point = record.fullName.find(u'.');
    return point == std::u16string::npos ? record.fullName : record.fullName.substr(point + 1);
}

// Reads one source for one version. Lines holding an equals sign set a field of the innermost open
// item, and other lines begin with a keyword that opens an item or sets file data. Returns true
// with out filled, or false with out empty and, if error is not null, a message with the line
// number.
bool ReadParticleSource(std::string_view text, int32_t version, ParticleSourceFile& out, std::string* error) {
    out = ParticleSourceFile();
    int line = 0;
    std::string why;
    // Each failure goes through here, so a caller never sees a half-read file. The reset also
    // deletes the emitters and keys made so far, so object, emitter and key must not be used after
    // it.
    const auto fail = [&](const std::string& reason) {
        if (error) *error = "line " + std::to_string(line) + ": " + reason;
        out = ParticleSourceFile();
        return false;
    };
    // These form the reading position: particle sets object and closes emitter and key, emitter
    // closes key, and key opens one inside the emitter. Nothing reopens an outer item, so an
    // object's own fields must come before its first emitter, and an emitter's before its first
    // key.
    ParticleRecord* object = nullptr;
    KEmitter* emitter = nullptr;
    uint32_t kind = eEmitterType_None;
    KObject* key = nullptr;
    const SourceKeyList* keyList = nullptr;
    bool versionsGiven = false;

    size_t pos = 0;
    // With <= the last line is read even without a newline at its end. For "a\nb", size 3, pos
    // goes 0, 2, 4 and the loop stops after two lines. Empty text gives one blank line and then
    // fails for want of a package name.
    while (pos <= text.size()) {
        const size_t end = std::min(text.find('\n', pos), text.size());
        const std::string raw = SourceTrim(text.substr(pos, end - pos));
        pos = end + 1;
        ++line;
        // A # starts a comment only at the head of a line; later in a line it is part of the
        // value. Skipped lines are still counted, which keeps the numbers in messages right.
        if (raw.empty() || raw[0] == '#') continue;

        const size_t equals = raw.find('=');
        // The first equals sign splits the line, so a value may itself contain more of them.
        if (equals != std::string::npos) {
            const std::string name = SourceTrim(std::string_view(raw).substr(0, equals));
            SourceValue value;
            // The version is put in before the split into words, so "{version}" works in numeric
            // fields as well as in strings.
            value.text = SourceWithVersion(SourceTrim(std::string_view(raw).substr(equals + 1)), version);
            value.words = SourceSplit(value.text);
            if (key) {
                const SourceField<KObject>* f = FindSourceField(keyList->fields, name);
                if (!f) return fail(std::string("a ") + keyList->word + " key has no field " + name);
                if (!f->set(*key, value, why)) return fail(name + " " + why);
            } else if (emitter) {
                // Common fields are searched first, so a kind's field with the same name as a
                // common one could never be reached.
                const SourceField<KEmitter>* f = FindSourceField(CommonSourceFields(), name);
                if (!f) f = FindSourceField(KindSourceFields(kind), name);
                if (!f)
                    return fail(std::string("a ") + kSourceKindWords[kind] + " definition has no field " + name);
                if (!f->set(*emitter, value, why)) return fail(name + " " + why);
            } else if (object) {
                const SourceField<ParticleRecord>* f = FindSourceField(PackageSourceFields(), name);
                if (!f) return fail("a particle object has no field " + name);
                if (!f->set(*object, value, why)) return fail(name + " " + why);
            } else {
                return fail("field " + name + " before any particle object");
            }
            continue;
        }

        const std::vector<std::string> words = SourceSplit(raw);
        // There is at least one word, because raw is neither empty nor starts with a blank.
        const std::string& word = words[0];
        if (word == "package") {
            if (words.size() != 2) return fail("package wants one name");
            if (!out.m_strPackage.empty()) return fail("a second package name");
            bool ok = false;
            out.m_strPackage = SourceWide(SourceWithVersion(words[1], version), ok);
            // A point is refused because it separates package from object in fullName, and
            // ObjectName cuts at the first one.
            if (!ok || out.m_strPackage.find(u'.') != std::u16string::npos)
                return fail("package name \"" + words[1] + "\" is not a plain name");
        } else if (word == "versions") {
            if (words.size() < 2 || versionsGiven) return fail("versions wants one line of archive versions");
            versionsGiven = true;
            for (size_t i = 1; i < words.size(); ++i) {
                int32_t v = 0;
                if (!SourceInteger(words[i], v, why) || v < 0) return fail("versions " + why);
                out.m_Versions.push_back(v);
            }
        } else if (word == "particle") {
            if (words.size() != 2) return fail("particle wants one object name");
            // The package name must be known by now, as it is built into each record's full name.
            if (out.m_strPackage.empty()) return fail("particle before the package name");
            bool ok = false;
            const std::u16string name = SourceWide(words[1], ok);
            // The limit of 11 counts UTF-16 units.
            if (!ok || name.empty() || name.size() > 11 || name.find(u'.') != std::u16string::npos)
                return fail("object name \"" + words[1] + "\" is not a plain name of at most 11 characters");
            // Names need to be unique only within one source, and they are compared exactly, so
            // "Puff" and "puff" are two objects.
            for (const ParticleRecord& r : out.m_Objects)
                if (ParticleSourceFile::ObjectName(r) == name) return fail("object " + words[1] + " given twice");
            ParticleRecord record;
            record.fullName = out.m_strPackage + u"." + name;
            out.m_Objects.push_back(std::move(record));
            // Taken anew after each push_back, since a growing vector may move its records and
            // leave older pointers dangling.
            object = &out.m_Objects.back();
            emitter = nullptr;
            key = nullptr;
        } else if (word == "emitter") {
            if (words.size() != 2) return fail("emitter wants one kind");
            if (!object) return fail("emitter before any particle object");
            const auto* found = std::find(std::begin(kSourceKindWords), std::end(kSourceKindWords), words[1]);
            if (found == std::end(kSourceKindWords))
                return fail("unknown emitter kind " + words[1] + " (sprite, mesh, spark, beam or track)");
            kind = uint32_t(found - std::begin(kSourceKindWords));
            out.m_Emitters.push_back(NewSourceEmitter(kind));
            emitter = out.m_Emitters.back().get();
            // The record gets a plain pointer. The emitter lives on the heap under m_Emitters, so
            // growth of that vector does not move it.
            object->emitters.push_back({emitter, {}});
            key = nullptr;
        } else if (word == "key") {
            if (words.size() != 2) return fail("key wants one list name");
            if (!emitter) return fail("key before any emitter");
            keyList = nullptr;
            for (const SourceKeyList& list : SourceKeyLists())
                if (words[1] == list.word) keyList = &list;
            if (!keyList) return fail("unknown key list " + words[1]);
            // The key is now in the emitter's list, and the next line hands ownership to m_Keys.
            // Keys keep the order of their lines in the source; they are not sorted by time.
            key = keyList->append(*emitter);
            out.m_Keys.emplace_back(key);
        } else {
            return fail("unknown word " + word);
        }
    }
    if (out.m_strPackage.empty()) return fail("no package name");
    // Done after the loop, so a versions line may stand anywhere in the file and this default
    // applies only if there was none.
    if (!versionsGiven) out.m_Versions = {5000};
    return true;
}

std::vector<std::string> ParticleSourcePackageFields() {
    std::vector<std::string> names;
    for (const auto& f : PackageSourceFields()) names.push_back(f.name);
    return names;
}

std::vector<std::string> ParticleSourceEmitterFields(uint32_t kind) {
    std::vector<std::string> names;
    // Returns before the common fields are added, so an unknown kind gives an empty list and not a
    // partly right one.
    if (kind >= 5) return names;
    for (const auto& f : CommonSourceFields()) names.push_back(f.name);
    for (const auto& f : KindSourceFields(kind)) names.push_back(f.name);
    return names;
}

// A word that names no key list gives an empty result.
std::vector<std::string> ParticleSourceKeyFields(std::string_view list) {
    std::vector<std::string> names;
    for (const SourceKeyList& l : SourceKeyLists())
        if (list == l.word)
            for (const auto& f : l.fields) names.push_back(f.name);
    return names;
}

fs::path ParticleSourceFolder(const fs::path& dataFolder) { return dataFolder / "Archives" / "Emitter"; }

// Adds one package per source file and version to out, without clearing it first. It stops at the
// first failure, and packages added before that stay in out.
bool ParticleSourcePackages(const fs::path& dataFolder, std::vector<SamplePackage>& out, std::string* error) {
    const fs::path folder = ParticleSourceFolder(dataFolder);
    std::error_code ec;
    std::vector<fs::path> files;
    // Looks only at the folder itself, not below it, and the extension must be exactly ".txt". A
    // missing folder or a failed step sets ec, which ends the loop and is reported together with
    // the case of no files.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".txt") files.push_back(it->path());
    if (ec || files.empty()) {
        if (error) *error = "no particle sources in " + folder.string();
        return false;
    }
    // The order in which a directory lists its entries is not specified, so sorting makes the
    // order of packages the same on each run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Reading through stream buffer iterators does not set the stream's state, so this catches
        // a file that failed to open: it has the fail bit set but not the end bit.
        if (!in.good() && !in.eof()) {
            if (error) *error = "cannot read " + file.string();
            return false;
        }
        std::string why;
        ParticleSourceFile first;
        // Version 0 stands in only to get at the version list. The whole file is parsed all the
        // same, so an error in any line shows up here, before a package from this file is added.
        if (!ReadParticleSource(text, 0, first, &why)) {
            if (error) *error = file.string() + ": " + why;
            return false;
        }
        for (int32_t version : first.Versions()) {
            // Parsed afresh for each version, because "{version}" may change the package name and
            // field values. With the versions 100 and 200, the name "fx{version}" gives the
            // packages fx100 and fx200.
            ParticleSourceFile source;
            if (!ReadParticleSource(text, version, source, &why)) {
                if (error) *error = file.string() + ": " + why;
                return false;
            }
            SamplePackage package;
            package.kind = eResKind_Emitter;
            package.name = source.Package();
            package.version = version;
            // The blocks must be made while source is alive, since the records point to emitters
            // that it deletes at the end of this pass.
            for (const ParticleRecord& record : source.Objects())
                package.objects.push_back({ParticleSourceFile::ObjectName(record), ParticleBlock(record)});
            out.push_back(std::move(package));
        }
    }
    return true;
}

}  // namespace PackageWriter
