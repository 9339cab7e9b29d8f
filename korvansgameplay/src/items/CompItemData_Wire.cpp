// The item record's two wire forms: the tagged server form (Unpack_New3)
// and the 232-byte chat-link form with no 16-bit zero unit
// (PackInChat_New, UnpackInChat_New3). Both little-endian; every field is
// checked against the given length before it is read.
#include <cstdio>

#include "core/KException.h"

#include "KByteOrder.h"
#include "core/LogManager.h"
#include "items/CompItemData.h"

namespace {

constexpr int kItemLogCategory = 13;

// A cursor over [data, data + length): reads fail, and stay failed, past
// the end.
class SCursor {
public:
    SCursor(const uint8_t* data, int32_t length, int32_t at) : m_pData(data), m_nLength(length), m_nAt(at) {}
    // The subtraction keeps the test free of overflow, where m_nAt + n could wrap for a huge n. It
    // marks no failure itself, so a caller that gets false has to return or call Cut().
    bool Has(int32_t n) const { return !m_bFailed && n >= 0 && m_nAt <= m_nLength && n <= m_nLength - m_nAt; }
    bool Ok() const { return !m_bFailed; }
    int32_t At() const { return m_nAt; }
    // A field that does not fit: the reads stop here.
    void Cut() { m_bFailed = true; }
    template <class T>
    T Read() {
        // On a failed read the position stays where it was and the result is 0, so a caller asks
        // Ok() before it stores a value or acts on a count.
        if (!Has(int32_t(sizeof(T)))) {
            m_bFailed = true;
            return T{};
        }
        const T v = LoadLe<T>(m_pData + m_nAt);
        m_nAt += int32_t(sizeof(T));
        return v;
    }
    uint8_t U8() { return Read<uint8_t>(); }
    uint16_t U16() { return Read<uint16_t>(); }
    uint32_t U32() { return Read<uint32_t>(); }
    uint64_t U64() { return Read<uint64_t>(); }

private:
    const uint8_t* m_pData;
    int32_t m_nLength;
    int32_t m_nAt;
    bool m_bFailed = false;
};

// A writer into a fixed block; writes past its end fail and stay failed.
class SBlockWriter {
public:
    SBlockWriter(uint8_t* data, int32_t size, int32_t at) : m_pData(data), m_nSize(size), m_nAt(at) {}
    bool Ok() const { return !m_bFailed; }
    int32_t At() const { return m_nAt; }
    template <class T>
    void Write(T v) {
        // The position stays put after a failed write, and a later, smaller write is refused too,
        // so one Ok() at the end answers for the whole form.
        if (m_bFailed || m_nAt + int32_t(sizeof(T)) > m_nSize) {
            m_bFailed = true;
            return;
        }
        StoreLe<T>(m_pData + m_nAt, v);
        m_nAt += int32_t(sizeof(T));
    }
    // The narrowing lets callers pass a value plus 1 in 32 bits: 0xFFFF + 1 is stored as 0, and
    // the reader's minus 1 turns it back into 0xFFFF.
    void U8(uint32_t v) { Write<uint8_t>(uint8_t(v)); }
    void U16(uint32_t v) { Write<uint16_t>(uint16_t(v)); }
    void U32(uint32_t v) { Write<uint32_t>(v); }
    void U64(uint64_t v) { Write<uint64_t>(v); }

private:
    uint8_t* m_pData;
    int32_t m_nSize;
    int32_t m_nAt;
    bool m_bFailed = false;
};

// Replaces the list with up to count values, each lowered by minus. After a cut it keeps the
// values read before it; the caller learns of the cut from c.Ok().
void ReadU16List(SCursor& c, KVector<uint16_t>& out, int32_t count, int32_t minus) {
    out.Resize(0);
    for (int32_t i = 0; i < count && c.Ok(); ++i) {
        const uint16_t v = c.U16();
        if (c.Ok()) out.PushBack(uint16_t(v - minus));
    }
}

// A pair takes three bytes, the type and then a 16-bit value; one whose value is cut off is not
// added.
void ReadPairList(SCursor& c, KVector<SGROWPAIR>& out, int32_t count, int32_t minus) {
    out.Resize(0);
    for (int32_t i = 0; i < count && c.Ok(); ++i) {
        const uint8_t type = c.U8();
        const uint16_t value = c.U16();
        if (c.Ok()) out.PushBack(SGROWPAIR{uint8_t(type - minus), uint16_t(value - minus)});
    }
}

// The grow body of the server form (minus 0) or of the chat form (minus 1:
// every value there is sent plus 1, the counts after the grow attribute too,
// the experience plus 0x8000 with bit 31 set).
void ReadGrowBody(SCursor& c, SGROWWEAPONDATA& grow, int32_t minus) {
    grow.Reset();
    // This first byte counts the entries of vecwGrowValue2, which close the body. Both forms send
    // it as it is, so minus is not taken from it.
    const uint8_t g = c.U8();
    grow.byLev = uint8_t(c.U8() - minus);
    for (uint8_t& b : grow.arrbyGrowAttr) b = uint8_t(c.U8() - minus);
    const uint32_t exp = c.U32();
    // An experience of 100 arrives in the chat form as 0x80008064; less 0x8000 that is 0x80000064,
    // and the mask drops bit 31 to give 100 again.
    grow.unExp = minus ? ((exp - 0x8000u) & 0x7FFFFFFFu) : exp;
    grow.wGrowAttr = uint16_t(c.U16() - minus);
    KVector<uint16_t>* lists[4] = {&grow.vecwTalentID, &grow.vecwGrowValue1, &grow.vecoTalent_Rank,
                                   &grow.vecwGrowValue3};
    for (KVector<uint16_t>* list : lists) {
        // The chat form sends an empty list as 1, which gives 0 here. A failed read gives 0 - 1,
        // which the cast makes 255, so the count means nothing until Ok() is asked.
        const int32_t n = uint8_t(c.U8() - minus);
        if (!c.Ok()) return;
        ReadU16List(c, *list, n, minus);
    }
    // The two attack pairs are interleaved on the wire, wMagAtk2 second and wMagAtk1 last.
    // PackInChat_New writes the same order, so the two places have to change together.
    grow.wPhyAtk1 = uint16_t(c.U16() - minus);
    grow.wMagAtk2 = uint16_t(c.U16() - minus);
    grow.wBefPhyAtk = int16_t(c.U16() - minus);
    grow.wBefMagAtk = int16_t(c.U16() - minus);
    grow.wPhyAtk2 = uint16_t(c.U16() - minus);
    grow.wMagAtk1 = uint16_t(c.U16() - minus);
    for (KVector<SGROWPAIR>* pairs : {&grow.vecoGrowPair1, &grow.vecoGrowPair2}) {
        const int32_t n = uint8_t(c.U8() - minus);
        if (!c.Ok()) return;
        ReadPairList(c, *pairs, n, minus);
    }
    // No early return is needed here, as the loop and the last list both ask Ok(). The bytes are
    // appended without a Resize, so this list relies on the Reset at the top.
    const int32_t bytes = uint8_t(c.U8() - minus);
    for (int32_t i = 0; i < bytes && c.Ok(); ++i) {
        const uint8_t v = c.U8();
        if (c.Ok()) grow.vecbyGrowValue.PushBack(uint8_t(v - minus));
    }
    if (c.Ok()) ReadU16List(c, grow.vecwGrowValue2, g, minus);
}

void Log4(const char16_t* text) {
    if (CLogManager* log = CLogManager::Instance()) log->LogMessage(LOG_DEBUG, kItemLogCategory, text);
}

}  // namespace

// ---------------------------------------------------------------- server form

int32_t CCompItemData::Unpack_New3(int32_t withHead, const uint8_t* buffer, int32_t length) {
    // The extension part is cleared before the arguments are tested, so a refused call clears it
    // too. Fields go into the record as they are read: a failure part way returns -1 with the
    // earlier ones in place. Success returns the offset after the last field, which is 1 for a
    // single count byte of 0 without a head.
    K_GUARD_BEGIN
    ClearExtension();
    if (!buffer || length < 0) return -1;
    SCursor c(buffer, length, 0);
    // With a head, its 16 bytes are copied as they stand and the field count follows at offset 16;
    // without one, the record's head is not touched.
    if (withHead) {
        if (!c.Has(16)) return -1;
        std::memcpy(m_sHead.m_abyHead, buffer, 16);
        c = SCursor(buffer, length, 16);
    }
    const int32_t fields = c.U8();
    if (!c.Ok()) return -1;
    // The returned value is the same for any length; just the console line depends on it.
    auto fail = [length]() {
        if (length > 240) std::printf("[ERROR]CCompItemData::Unpack3 nNowOffset\n");
        return -1;
    };
    for (int32_t i = 0; i < fields; ++i) {
        const uint8_t tag = c.U8();
        if (!c.Ok()) return fail();
        switch (tag) {
            case 0: {
                // Read into a local first, so a field cut short leaves the member as it was.
                const uint64_t uid = c.U64();
                if (!c.Ok()) return fail();
                n64BindUID = uid;
                break;
            }
            case 1: {
                SITEMRENTDATA rent;
                rent.n64RenterUID = c.U64();
                rent.dwRentEnd = c.U32();
                if (!c.Ok()) return fail();
                SetRentData(rent);
                break;
            }
            case 2: {
                if (!c.Has(3)) return fail();
                // Separate declarators are evaluated from left to right, which fixes the order r,
                // g, b. Three U8() calls as arguments of SetDyeColor would leave that order open.
                const uint8_t r = c.U8(), g = c.U8(), b = c.U8();
                SetDyeColor(r, g, b);
                break;
            }
            case 3:
            case 4:
            case 7: {
                const uint16_t v = c.U16();
                if (!c.Ok()) return fail();
                (tag == 3 ? wMergeValue : tag == 4 ? wMaxEndurance : wItemStateUID) = v;
                break;
            }
            case 5: {
                // The count may name more sockets than an item has; the
                // form carries six entries at most then.
                int32_t n = c.U8();
                if (n > kMaxMountStone) {
                    if (CLogManager* log = CLogManager::Instance())
                        log->LogMessage(LOG_NOTICE, kItemLogCategory,
                                        u"CCompItemData::Unpack_New3() a socket list of %d entries; %d are read\n", n,
                                        kMaxMountStone);
                    n = kMaxMountStone;
                }
                // The whole list is tested before the first stone is added, so a cut list adds
                // none.
                if (!c.Has(2 * n)) return fail();
                for (int32_t k = 0; k < n; ++k) AddMountStone_StoneID(c.U16());
                break;
            }
            case 6: {
                int32_t n = c.U8();
                if (n > kMaxAdditive) n = kMaxAdditive;
                // Five 16-bit base values take 10 bytes and each additive entry 3, so two entries
                // need 16 bytes.
                if (!c.Has(10 + 3 * n)) return fail();
                for (int32_t k = 0; k < 5; ++k) SetEquipInfo_AdditiveValue(k, c.U16());
                for (int32_t k = 0; k < n; ++k) {
                    const uint8_t attr = c.U8();
                    const uint16_t value = c.U16();
                    AddEquipInfo_AdditiveData(SEQUIPADDITIVE{attr, value});
                }
                break;
            }
            case 8: {
                // The body is read straight into the record, so a cut one returns -1 with the grow
                // data partly filled.
                ReadGrowBody(c, *EnsureGrowWeapon(), 0);
                if (!c.Ok()) return fail();
                break;
            }
            case 9: {
                const int32_t n = c.U8();
                if (!c.Has(4 * n)) return fail();
                if (!pvecpExtMergeInfo) pvecpExtMergeInfo = new KVector<SEXTMERGEINFO*>;
                // Emptied before the refill, so a second field with this tag replaces the entries
                // instead of adding to them.
                FreeExtMergeEntries();
                for (int32_t k = 0; k < n; ++k) {
                    auto* entry = new SEXTMERGEINFO;
                    entry->wMergeID = c.U16();
                    entry->wMergeValue = c.U16();
                    pvecpExtMergeInfo->PushBack(entry);
                }
                break;
            }
            // Fields carry no length of their own, so an unknown one cannot be skipped and the
            // rest cannot be read.
            default:
                return -1;
        }
    }
    return c.At();
    K_GUARD_END(u"CCompItemData::Unpack_New3")
}

// ---------------------------------------------------------------- chat-link form

int32_t CCompItemData::PackInChat_New(uint8_t* buffer, int32_t limit) const {
    K_GUARD_BEGIN
    if (limit > kChatLinkSize) {
        Log4(u"CCompItemData::PackInChat_New3 nBufferSize\n");
        return -1;
    }
    if (!buffer) return -1;
    // The two extra bytes stay 0 and form the closing 16-bit zero that UnpackInChat_New3 looks for
    // behind a whole block.
    uint8_t block[kChatLinkSize + 2] = {};
    // The marker and the merge id are changed on a copy, as the record itself is const here. A
    // merge id of 0 travels as 0xFFFF and is turned back on reading.
    SPLAYERITEM head = m_sHead;
    head.SetChatMarker(1);
    if (head.GetMergeID() == 0) head.SetMergeID(0xFFFF);
    std::memcpy(block, head.m_abyHead, 8);
    // Eight head bytes go out, not the 16 of the server form. Byte 8 is left for the field count,
    // which is known at the end, so the fields start at 9.
    SBlockWriter w(block, kChatLinkSize, 9);
    int32_t fields = 0;
    // The tags here are the server form's plus 1, which keeps the tag byte from being 0. Empty
    // fields are left out.
    if (n64BindUID) {
        w.U8(1);
        w.U64(n64BindUID);
        ++fields;
    }
    if (pRentData && !IsRentDataEmpty()) {
        // Both halves are tested on the value itself.
        const uint32_t value = pRentData->dwRentEnd;
        uint32_t end = value;
        // Bits 31 and 30 tell the reader which half was filled: 0x00050000 goes out as 0x80050001,
        // and 0x1234 as 0x40011234. Testing end instead of value would miss the second mark for 0,
        // since bit 31 is already set by then.
        if ((value & 0xFFFFu) == 0) end |= 0x80000001u;
        if ((value >> 16) == 0) end |= 0x40010000u;
        w.U8(2);
        w.U64(pRentData->n64RenterUID);
        w.U32(end);
        ++fields;
    }
    if (!IsDyeColorEmpty()) {
        w.U8(3);
        // A color byte of 0 is sent as 1 and the reader does not turn it back, so 0, 128, 255
        // arrive as 1, 128, 255.
        for (uint8_t b : arrbyColor) w.U8(b ? b : 1);
        ++fields;
    }
    if (wMergeValue) {
        w.U8(4);
        w.U16(wMergeValue);
        ++fields;
    }
    if (wMaxEndurance) {
        w.U8(5);
        w.U16(wMaxEndurance);
        ++fields;
    }
    if (pvecwMountStone && pvecwMountStone->Count() > 0) {
        const int32_t n = pvecwMountStone->Count() > kMaxMountStone ? kMaxMountStone : pvecwMountStone->Count();
        w.U8(6);
        w.U8(uint32_t(n));
        for (int32_t k = 0; k < n; ++k) w.U16((*pvecwMountStone)[k]);
        ++fields;
    }
    if (pEquipInfo && !IsEquipInfoEmpty()) {
        const int32_t n = pEquipInfo->vecAdditive.Count() > kMaxAdditive ? kMaxAdditive : pEquipInfo->vecAdditive.Count();
        w.U8(7);
        w.U8(uint32_t(n));
        // The base values and the attribute byte are sent plus 1, the additive value as it is; the
        // reader takes 1 off the same ones.
        for (uint16_t v : pEquipInfo->arrwBaseValue) w.U16(uint32_t(v) + 1);
        for (int32_t k = 0; k < n; ++k) {
            w.U8(pEquipInfo->vecAdditive[k].dwAttr + 1);
            w.U16(pEquipInfo->vecAdditive[k].dwValue);
        }
        ++fields;
    }
    if (wItemStateUID) {
        w.U8(8);
        w.U16(wItemStateUID);
        ++fields;
    }
    if (pGrowWeapon && pGrowWeapon->byLev != 0) {
        const SGROWWEAPONDATA& g = *pGrowWeapon;
        w.U8(9);
        w.U8(uint32_t(g.vecwGrowValue2.Count()));
        w.U8(uint32_t(g.byLev) + 1);
        for (uint8_t b : g.arrbyGrowAttr) w.U8(uint32_t(b) + 1);
        w.U32((g.unExp + 0x8000u) | 0x80000000u);
        w.U16(uint32_t(g.wGrowAttr) + 1);
        for (const KVector<uint16_t>* list : {&g.vecwTalentID, &g.vecwGrowValue1, &g.vecoTalent_Rank, &g.vecwGrowValue3}) {
            // The count is cut to a byte, but a list long enough to wrap it would overrun the
            // 232-byte block first, and w.Ok() then refuses the form.
            w.U8(uint32_t(list->Count()) + 1);
            for (int32_t k = 0; k < list->Count(); ++k) w.U16(uint32_t((*list)[k]) + 1);
        }
        // The signed values pass through uint16_t so that no sign bits spread: -2 becomes 0xFFFE,
        // is sent as 0xFFFF and is read back as -2.
        for (uint32_t v : {uint32_t(g.wPhyAtk1), uint32_t(g.wMagAtk2), uint32_t(uint16_t(g.wBefPhyAtk)),
                           uint32_t(uint16_t(g.wBefMagAtk)), uint32_t(g.wPhyAtk2), uint32_t(g.wMagAtk1)})
            w.U16(v + 1);
        const KVector<SGROWPAIR>* pairs[2] = {&g.vecoGrowPair1, &g.vecoGrowPair2};
        const int32_t caps[2] = {5, 6};
        for (int p = 0; p < 2; ++p) {
            // Pairs beyond the cap, 5 in the first list and 6 in the second, are dropped without
            // failing the call.
            const int32_t n = pairs[p]->Count() > caps[p] ? caps[p] : pairs[p]->Count();
            w.U8(uint32_t(n) + 1);
            for (int32_t k = 0; k < n; ++k) {
                w.U8((*pairs[p])[k].dwType + 1);
                w.U16((*pairs[p])[k].dwValue + 1);
            }
        }
        w.U8(uint32_t(g.vecbyGrowValue.Count()) + 1);
        for (int32_t k = 0; k < g.vecbyGrowValue.Count(); ++k) w.U8(uint32_t(g.vecbyGrowValue[k]) + 1);
        for (int32_t k = 0; k < g.vecwGrowValue2.Count(); ++k) w.U16(uint32_t(g.vecwGrowValue2[k]) + 1);
        ++fields;
    }
    // An empty list is still sent, with a count of 0. A null entry goes out as id 0 and value 0,
    // both sent as 1, so the entries behind it keep their places.
    if (pvecpExtMergeInfo) {
        w.U8(10);
        w.U8(uint32_t(pvecpExtMergeInfo->Count()));
        for (int32_t k = 0; k < pvecpExtMergeInfo->Count(); ++k) {
            const SEXTMERGEINFO* e = (*pvecpExtMergeInfo)[k];
            w.U16(uint32_t(e ? e->wMergeID : 0) + 1);
            w.U16(uint32_t(e ? e->wMergeValue : 0) + 1);
        }
        ++fields;
    }
    // A form longer than the block is not packed; the caller's buffer is
    // left as it was.
    if (!w.Ok()) return -1;
    // Sent plus 1 so that a form without fields has 1 here; the reader refuses 0.
    block[8] = uint8_t(fields + 1);
    const int32_t end = w.At();
    // The rest is filled with a byte other than 0, as zero padding would fail the scan below.
    std::memset(block + end, 0xEF, size_t(kChatLinkSize - end));
    for (int32_t unit = 0; unit < kChatLinkSize; unit += 2)
        if (block[unit] == 0 && block[unit + 1] == 0) return -1;
    // The limit is compared with the form's length without its padding, yet the copy below writes
    // all 234 bytes, so the buffer must have room for them.
    if (end > limit) return -1;
    std::memcpy(buffer, block, sizeof(block));
    return end;
    K_GUARD_END(u"CCompItemData::PackInChat_New")
}

int32_t CCompItemData::UnpackInChat_New3(const uint8_t* buffer, int32_t length) {
    K_GUARD_BEGIN
    if (length > kChatLinkSize) {
        Log4(u"CCompItemData::UnpackInChat nBufferSize\n");
        return -1;
    }
    // A whole block carries its 16-bit zero at 232 (the 234 bytes its
    // callers hand over); a shorter length reads only that many bytes.
    if (!buffer || length < 0) return -1;
    if (length == kChatLinkSize && (buffer[kChatLinkSize] != 0 || buffer[kChatLinkSize + 1] != 0)) return -1;
    // From here on a refused form leaves the record with its own head and no extension part. The
    // fields are gathered in temp, which reaches the record once the loop has ended.
    ClearExtension();
    CCompItemData temp;
    SCursor c(buffer, length, 0);
    if (!c.Has(9)) return -1;
    std::memcpy(temp.m_sHead.m_abyHead, buffer, 8);
    temp.m_sHead.SetChatMarker(0);
    if (temp.m_sHead.GetMergeID() == 0xFFFF) temp.m_sHead.SetMergeID(0);
    c = SCursor(buffer, length, 8);
    const int32_t fieldByte = c.U8();
    if (fieldByte == 0) return -1;
    // A cut form does not return at once as in Unpack_New3: the loop ends, the record still takes
    // what was read, and the result is -1.
    bool cut = false;
    // The count byte is one more than the number of fields, so 4 gives three rounds and 1 gives
    // none.
    for (int32_t i = 0; i + 1 < fieldByte && !cut; ++i) {
        const uint8_t tag = c.U8();
        if (!c.Ok()) {
            cut = true;
            break;
        }
        switch (tag) {
            case 1: {
                const uint64_t uid = c.U64();
                if (c.Ok()) temp.n64BindUID = uid;
                break;
            }
            case 2: {
                SITEMRENTDATA rent;
                rent.n64RenterUID = c.U64();
                const uint32_t sent = c.U32();
                uint32_t end = sent;
                // Both marks are tested on the value as sent and undone apart from each other:
                // 0x80050001 gives 0x00050000 again.
                if (sent & 0x80000000u) end &= ~0x80000001u;
                if (sent & 0x40000000u) end &= ~0x40010000u;
                rent.dwRentEnd = end;
                if (c.Ok()) temp.SetRentData(rent);
                break;
            }
            case 3: {
                if (!c.Has(3)) {
                    // Has() marks no failure, so without Cut() the loop would take the bytes of
                    // the cut field for the next tag.
                    c.Cut();
                    break;
                }
                const uint8_t r = c.U8(), g = c.U8(), b = c.U8();
                temp.SetDyeColor(r, g, b);
                break;
            }
            case 4:
            case 5:
            case 8: {
                const uint16_t v = c.U16();
                if (c.Ok()) (tag == 4 ? temp.wMergeValue : tag == 5 ? temp.wMaxEndurance : temp.wItemStateUID) = v;
                break;
            }
            case 6: {
                const int32_t n = c.U8();
                if (!c.Has(2 * n)) {
                    c.Cut();
                    break;
                }
                for (int32_t k = 0; k < n; ++k) temp.AddMountStone_StoneID(c.U16());
                break;
            }
            case 7: {
                int32_t n = c.U8();
                if (n > kMaxAdditive) n = kMaxAdditive;
                if (!c.Has(10 + 3 * n)) {
                    c.Cut();
                    break;
                }
                for (int32_t k = 0; k < 5; ++k) temp.SetEquipInfo_AdditiveValue(k, uint16_t(c.U16() - 1));
                for (int32_t k = 0; k < n; ++k) {
                    const uint8_t attr = c.U8();
                    const uint16_t value = c.U16();
                    temp.AddEquipInfo_AdditiveData(SEQUIPADDITIVE{uint8_t(attr - 1), value});
                }
                break;
            }
            case 9:
                // A cut inside the body needs no Cut() here, since the failed read has already
                // marked the cursor; the test after the switch sees it.
                ReadGrowBody(c, *temp.EnsureGrowWeapon(), 1);
                break;
            case 10: {
                const int32_t n = c.U8();
                if (!c.Has(4 * n)) {
                    c.Cut();
                    break;
                }
                if (!temp.pvecpExtMergeInfo) temp.pvecpExtMergeInfo = new KVector<SEXTMERGEINFO*>;
                temp.FreeExtMergeEntries();
                for (int32_t k = 0; k < n; ++k) {
                    auto* entry = new SEXTMERGEINFO;
                    entry->wMergeID = uint16_t(c.U16() - 1);
                    entry->wMergeValue = uint16_t(c.U16() - 1);
                    temp.pvecpExtMergeInfo->PushBack(entry);
                }
                break;
            }
            default:
                // An unknown tag: the record keeps its head and its cleared
                // extension part.
                return -1;
        }
        if (!c.Ok()) cut = true;
    }
    const int32_t end = c.At();
    *this = temp;
    return cut ? -1 : end;
    K_GUARD_END(u"CCompItemData::UnpackInChat_New3")
}
