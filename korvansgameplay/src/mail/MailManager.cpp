// CMailManager: the mail lists, the mail protocol (main type 24) and the
// automatic return of mail from blocked senders.
#include "mail/MailManager.h"

#include "core/KException.h"

#include <cmath>
#include <cstring>

#include "base/MainPlayerHooks.h"
#include "base/NpcMenuHooks.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameMessage.h"
#include "base/SocialWire.h"
#include "base/StateWindowHooks.h"
#include "mail/KOrvanMailWindows.h"
#include "base/KPlayerFace.h"
#include "ui/KOrvansWindowManager.h"
#include "audio/SystemSoundManager.h"

REGISTER_KSINGLETON(CMailManager);

using namespace social_wire;

namespace {

constexpr uint8_t kMailMainType = 24;
constexpr int32_t kMailEntryOffset = 8;  // payload offset of the first list entry
constexpr uint32_t kAutoReturnBox = 3;

KBasicString EntryText(const std::array<uint8_t, SMailListData::kBytes>& bytes, size_t offset, size_t units) {
    CMessageReader reader(bytes.data(), bytes.size());
    return Text(reader, offset, units - 1);
}

}  // namespace

uint64_t SMailListData::Uid() const {
    K_GUARD_BEGIN
    uint64_t uid = 0;
    // The uid is the entry's first eight bytes, lowest first. Going from byte 7 down builds it
    // without depending on the machine's byte order: bytes 01 02 followed by zeros give 0x0201, or
    // 513.
    for (int i = 7; i >= 0; --i) uid = (uid << 8) | bytes[size_t(i)];
    return uid;
    K_GUARD_END(u"SMailListData::Uid")
}
// The text fields lie end to end: 12 to 174 is 162 bytes, or 81 units, and 174 to 208 is 34 bytes,
// or 17 units, each counted with its terminator. A changed width moves the offsets after it.
KBasicString SMailListData::Subject() const { K_GUARD_BEGIN return EntryText(bytes, 12, kSubjectUnits);  K_GUARD_END(u"SMailListData::Subject") }
KBasicString SMailListData::SenderName() const { K_GUARD_BEGIN return EntryText(bytes, 174, kNameUnits);  K_GUARD_END(u"SMailListData::SenderName") }
KBasicString SMailListData::SecondName() const { K_GUARD_BEGIN return EntryText(bytes, 208, kNameUnits);  K_GUARD_END(u"SMailListData::SecondName") }

// The detail is copied whatever entry is; false tells just that there was no list entry to take
// the second name from, and that name is then empty.
bool SUIMAILCONTENT::SetMailBDLData(const SUIMAILCONTENT& detail, const SMailListData* entry) {
    K_GUARD_BEGIN
    *this = detail;
    // The copy carries each attachment's item alone: the crafter's name and
    // the lowered level are the detail's, which the read window keeps in its
    // slots; the reply or the mail written again gets none of them.
    for (SMailAttachment& attachment : attachments) {
        attachment.forgeName = KBasicString();
        attachment.level = 0;
    }
    if (!entry) {
        strSecondName = KBasicString();
        Debug(u"Debug：SUIMAILCONTENT::SetMailBDLData() GetMailListData");
        return false;
    }
    strSecondName = entry->SecondName();
    return true;
    K_GUARD_END(u"SUIMAILCONTENT::SetMailBDLData")
}

namespace {

// A text of 'length' units at 'offset' whose terminator follows it: false
// when the length is past 'limit' or the unit after it is not zero.
bool ReadEndedText(const CMessageReader& bytes, size_t offset, size_t length, size_t limit, KBasicString& out) {
    // offset counts bytes and length counts units, hence the doubling: 3 units at 48 have their
    // terminator at 54. out is written when both tests pass and is otherwise left as it was.
    uint16_t end = 1;
    if (length > limit || !bytes.ReadAt(offset + 2 * length, end) || end != 0) return false;
    out = Text(bytes, offset, length);
    return true;
}

// 'units' UTF-16 units: the text cut to units - 1, then zeros.
void WriteTextField(KByteWriter& out, const KBasicString& text, int32_t units) {
    // Writes exactly 2 * units bytes whatever the text's length, so the fields behind keep their
    // offsets. With units 17, a text of 20 gives 16 units and a zero.
    for (int32_t i = 0; i < units; ++i) out.WriteU16(i < text.Length() && i < units - 1 ? uint16_t(text.c_str()[i]) : 0);
}

// Gives the length that WriteTextField keeps when its units are limit + 1, so that the length
// written ahead matches the cut text.
int32_t HeldLength(const KBasicString& text, int32_t limit) { return text.Length() < limit ? text.Length() : limit; }

}  // namespace

// The checks come before the first assignment, so a refused record leaves the attachment
// unchanged. The name field sits at 244, behind the item area that starts at 4. kNameUnits does
// not count the terminator here, while the one of SMailListData does.
bool SMailAttachment::Read(const CMessageReader& bytes, size_t offset) {
    K_GUARD_BEGIN
    if (bytes.Size() < offset + size_t(kBytes)) return false;
    const uint8_t nameLength = U8(bytes, offset);
    const uint16_t length = U16(bytes, offset + 2);
    KBasicString name;  // no name: its field is not looked at
    if (length > kItemBytes || (nameLength != 0 && !ReadEndedText(bytes, offset + 244, nameLength, kNameUnits, name)))
        return false;
    level = U8(bytes, offset + 1);
    itemLength = length;
    std::memcpy(item.data(), bytes.Data() + offset + 4, size_t(kItemBytes));
    forgeName = name;
    return true;
    K_GUARD_END(u"SMailAttachment::Read")
}

void SMailAttachment::Write(KByteWriter& out) const {
    K_GUARD_BEGIN
    out.WriteU8(uint8_t(HeldLength(forgeName, kNameUnits)));
    out.WriteU8(level);
    out.WriteU16(itemLength);
    out.WriteBytes(item.data(), item.size());
    WriteTextField(out, forgeName, kNameUnits + 1);
    K_GUARD_END(u"SMailAttachment::Write")
}

bool SMailDetail::Read(const CMessageReader& bytes) {
    K_GUARD_BEGIN
    if (bytes.Size() < size_t(kBytes)) return false;
    // Everything is parsed into a local record and assigned at the end, so a refusal part-way
    // leaves this object as it was.
    SMailDetail read;
    read.byMailListType = U8(bytes, 0);
    read.byFlags = U8(bytes, 1);
    read.byRow = U8(bytes, 2);
    read.byAttachCount = U8(bytes, 5);
    read.dwValue = U32(bytes, 8);
    // The subject's length is byte 3 and the sender's is byte 4, though the sender's text comes
    // first, at 14, and the subject's at 48. Swapping the two would look for each terminator in
    // the wrong place.
    if (read.byAttachCount > SUIMAILCONTENT::kAttachments ||
        !ReadEndedText(bytes, 14, U8(bytes, 4), SUIMAILCONTENT::kMaxNameUnits, read.strSender) ||
        !ReadEndedText(bytes, 48, U8(bytes, 3), SUIMAILCONTENT::kMaxSubjectUnits, read.strSubject) ||
        !ReadEndedText(bytes, 210, U16(bytes, 12), SUIMAILCONTENT::kMaxTextUnits, read.strText))
        return false;
    // Each of the fixed records is read, also those past byAttachCount. A record of zeros passes,
    // since both its lengths are 0.
    for (int32_t a = 0; a < SUIMAILCONTENT::kAttachments; ++a)
        if (!read.attachments[a].Read(bytes, size_t(kAttachmentsOffset + a * SMailAttachment::kBytes))) return false;
    *this = read;
    return true;
    K_GUARD_END(u"SMailDetail::Read")
}

// Mirrors Read field by field: the two zero bytes are 6 and 7, which Read does not look at, and
// they put dwValue at 8. The text lengths and the attachment count are capped to the limits that
// Read tests.
void SMailDetail::Write(KByteWriter& out) const {
    K_GUARD_BEGIN
    out.WriteU8(byMailListType);
    out.WriteU8(byFlags);
    out.WriteU8(byRow);
    out.WriteU8(uint8_t(HeldLength(strSubject, SUIMAILCONTENT::kMaxSubjectUnits)));
    out.WriteU8(uint8_t(HeldLength(strSender, SUIMAILCONTENT::kMaxNameUnits)));
    out.WriteU8(byAttachCount < SUIMAILCONTENT::kAttachments ? byAttachCount : uint8_t(SUIMAILCONTENT::kAttachments));
    out.WriteZeros(2);
    out.WriteU32(dwValue);
    out.WriteU16(uint16_t(HeldLength(strText, SUIMAILCONTENT::kMaxTextUnits)));
    WriteTextField(out, strSender, SUIMAILCONTENT::kMaxNameUnits + 1);
    WriteTextField(out, strSubject, SUIMAILCONTENT::kMaxSubjectUnits + 1);
    WriteTextField(out, strText, SUIMAILCONTENT::kMaxTextUnits + 1);
    for (const SMailAttachment& attachment : attachments) attachment.Write(out);
    K_GUARD_END(u"SMailDetail::Write")
}

// strSecondName is not set here: the detail record has no such field, and SetMailBDLData takes it
// from the list entry.
void SMailDetail::ToContent(SUIMAILCONTENT& content) const {
    K_GUARD_BEGIN
    content.byMailListType = byMailListType;
    content.byFlags = byFlags;
    content.byRow = byRow;
    content.byAttachCount = byAttachCount;
    content.dwValue = dwValue;
    content.wContextStrLen = uint16_t(strText.Length());
    content.strSender = strSender;
    content.strSubject = strSubject;
    content.strText = strText;
    for (int32_t a = 0; a < SUIMAILCONTENT::kAttachments; ++a) content.attachments[a] = attachments[a];
    K_GUARD_END(u"SMailDetail::ToContent")
}

// ---- lifecycle -----------------------------------------------------------------------

int CMailManager::Init() {
    // With the switch off this returns before m_bLists is set, and both list updates then refuse
    // their data. After a good start the counts are 0, so GetMailListData refuses each index until
    // a list message arrives.
    K_GUARD_BEGIN
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLENEWMAILUI)) {
        Log(LOG_ERROR, u"CMailManager::Init Protocol_Mail #define MAXMAILTITLELEN != 32 error!\n");
        return -1;
    }
    for (auto& slot : m_apReceive) slot.reset();
    for (auto& slot : m_apSendAndBack) slot.reset();
    m_nReceiveShown = m_nReceiveReal = m_nSendCount = m_nBackCount = m_nBackReal = 0;
    m_bLists = true;
    return 0;
    K_GUARD_END(u"CMailManager::Init")
}

void CMailManager::Destroy() {
    K_GUARD_BEGIN
    for (auto& slot : m_apReceive) slot.reset();
    for (auto& slot : m_apSendAndBack) slot.reset();
    m_vecRescission.clear();
    m_bLists = false;
    DeleteSelf();
    K_GUARD_END(u"CMailManager::Destroy")
}

// ---- queries ------------------------------------------------------------------------

int CMailManager::GetMailListData(uint8_t listType, int32_t index, const SMailListData*& out) const {
    // out is null unless 0 is returned. The count is tested as well as the slot, because slots
    // past a shrunken count still hold old entries, and a slot is empty while its page has not
    // arrived. The entry stays owned by the manager, and the next message for that page overwrites
    // it in place.
    K_GUARD_BEGIN
    out = nullptr;
    if (listType == EMLT_Receive) {
        if (index < 0 || index >= m_nReceiveShown || index >= int32_t(m_apReceive.size()) || !m_apReceive[size_t(index)]) {
            Debug(u"Debug：GetMailListData() EMLT_Receive nIndex");
            return -1;
        }
        out = m_apReceive[size_t(index)].get();
        return 0;
    }
    if (listType == EMLT_SendAndBack) {
        if (index < 0 || index >= m_nBackCount || index >= int32_t(m_apSendAndBack.size()) ||
            !m_apSendAndBack[size_t(index)]) {
            Debug(u"Debug：GetMailListData() EMLT_SendAndBack nIndex");
            return -1;
        }
        out = m_apSendAndBack[size_t(index)].get();
        return 0;
    }
    Debug(u"Debug：GetMailListData() eMailListType");
    return -1;
    K_GUARD_END(u"CMailManager::GetMailListData")
}

SMailListData* CMailManager::GetMailListEntry(uint8_t listType, int32_t index) {
    K_GUARD_BEGIN
    const SMailListData* entry = nullptr;
    if (GetMailListData(listType, index, entry) != 0) return nullptr;
    // Casting const away is allowed because the entries are created as non-const objects.
    // S2CMailRecvDetail_NEW needs this to set the read mark.
    return const_cast<SMailListData*>(entry);
    K_GUARD_END(u"CMailManager::GetMailListEntry")
}

int32_t CMailManager::GetMailListCount(uint8_t listType) const {
    if (listType == EMLT_Receive) return m_nReceiveShown;
    if (listType == EMLT_SendAndBack) return m_nBackCount + m_nSendCount;
    return 0;
}

int32_t CMailManager::GetMailListRealCount(uint8_t listType) const {
    K_GUARD_BEGIN
    if (listType == EMLT_Receive) {
        // Unlike the shown count, this starts from the number the server gave without capping it,
        // then takes off the mails marked for return. With 3 received and 1 marked the result is
        // 2; more marks than mails give 0.
        const int32_t n = m_nReceiveReal - int32_t(m_vecRescission.size());
        return n > 0 ? n : 0;
    }
    if (listType == EMLT_SendAndBack) return GetMailCount_Send() + m_nBackReal;
    return 0;
    K_GUARD_END(u"CMailManager::GetMailListRealCount")
}

int32_t CMailManager::GetMailCount_Send() const {
    K_GUARD_BEGIN
    const int32_t n = m_nSendCount - int32_t(m_vecRescission.size());
    return n > 0 ? n : 0;
    K_GUARD_END(u"CMailManager::GetMailCount_Send")
}

void CMailManager::DebugCheckMailState(uint8_t flags) const {
    K_GUARD_BEGIN
    if ((flags & 14u) == 0) Debug(u"Debug：CMailManager::DebugCheckMailState() 1");
    if ((flags & 8u) && !(flags & 48u)) Debug(u"Debug：CMailManager::DebugCheckMailState() 2");
    K_GUARD_END(u"CMailManager::DebugCheckMailState")
}

// Each begun 5000 above the first 5000 adds 5. For 12000 the quotient is 1.4, rounded up to 2, so
// the gold costs 20, and with an item 50. Zero or negative gold costs nothing by itself.
int32_t CMailManager::ComputePostage(int32_t gold, bool item) {
    K_GUARD_BEGIN
    int32_t postage = 0;
    if (gold > 0) {
        if (gold <= 5000) {
            postage = 10;
        } else {
            const float quotient = float(gold - 5000) / 5000.0f;
            postage = 10 + 5 * int32_t(std::ceil(quotient));
        }
    }
    return postage + (item ? 30 : 0);
    K_GUARD_END(u"CMailManager::ComputePostage")
}

int32_t CMailManager::ComputePostage(int32_t gold, const std::array<std::array<uint8_t, 8>, 6>& slots) {
    K_GUARD_BEGIN
    int32_t postage = ComputePostage(gold, false);
    // Here each filled slot is charged, where the bool version adds 30 once: 5000 gold and two
    // filled slots cost 10 + 60 = 70. A slot counts as filled when its last four bytes are not all
    // 0; KOrvanSendMailDlgBase::PutSlots writes count, page and place there.
    for (const auto& slot : slots) {
        uint32_t second = 0;
        std::memcpy(&second, slot.data() + 4, 4);
        if (second != 0) postage += 30;
    }
    return postage;
    K_GUARD_END(u"CMailManager::ComputePostage")
}

void CMailManager::AddReceiveRescission_MailUID(uint64_t uid) {
    // A uid is kept once, since the size of m_vecRescission is subtracted from the mail counts and
    // a duplicate would take off too much.
    K_GUARD_BEGIN
    if (!FindReceiveRescission_MailUID(uid)) m_vecRescission.push_back(uid);
    K_GUARD_END(u"CMailManager::AddReceiveRescission_MailUID")
}

bool CMailManager::FindReceiveRescission_MailUID(uint64_t uid) const {
    K_GUARD_BEGIN
    for (uint64_t marked : m_vecRescission)
        if (marked == uid) return true;
    return false;
    K_GUARD_END(u"CMailManager::FindReceiveRescission_MailUID")
}

// ---- requests -----------------------------------------------------------------------

int CMailManager::C2SSendMail(const SMailSendRequest& mail) {
    // Strings over their limit are cut without telling the caller. Subject and receiver go out in
    // fields of fixed width after both lengths, and each slot is written, filled or not. The text
    // comes last and takes textLength + 1 units, so a text of 5 takes 6. -1 means the send failed.
    K_GUARD_BEGIN
    const int32_t textLength = mail.text.Length() < SUIMAILCONTENT::kMaxTextUnits ? mail.text.Length()
                                                                                   : SUIMAILCONTENT::kMaxTextUnits;
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, kMailMainType, 0);
    message.WriteU16(uint16_t(mail.subject.Length() < 80 ? mail.subject.Length() : 80));
    message.WriteU16(uint16_t(mail.receiver.Length() < 16 ? mail.receiver.Length() : 16));
    WriteField(message, mail.subject, SMailListData::kSubjectUnits);
    WriteField(message, mail.receiver, SMailListData::kNameUnits);
    message.WriteU8(mail.kindFlags);
    message.WriteU8(mail.source);
    message.WriteU16(mail.wValue);
    message.WriteU32(mail.gold);
    for (const auto& slot : mail.slots) message.WriteBytes(slot.data(), slot.size());
    message.WriteU16(uint16_t(textLength));
    WriteField(message, mail.text, textLength + 1);
    return SendGameMessage(message, false) < 0 ? -1 : 0;
    K_GUARD_END(u"CMailManager::C2SSendMail")
}

int CMailManager::C2SGetMailList(uint8_t listType, uint8_t page) {
    K_GUARD_BEGIN
    if (listType >= EMLT_Count) {
        Debug(u"Debug：C2SGetMailList() eMailListType");
        return -1;
    }
    if (page >= kListSize[listType].pages) {
        Debug(u"Debug：C2SGetMailList() wPageNum");
        return -1;
    }
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, kMailMainType, 1);
    message.WriteU8(0);
    message.WriteU8(page);
    message.WriteU8(listType);
    // The zeros bring the payload to 12 bytes, the size SendUidRequest also sends. The list type
    // is the third byte here and the second there.
    message.WriteZeros(9);
    return SendGameMessage(message, false) < 0 ? -1 : 0;
    K_GUARD_END(u"CMailManager::C2SGetMailList")
}

// Shared form of the requests about one mail: sub names the action, 2 for the detail, 3 to delete,
// 4 for the items and 5 for the gold. GS2CMailResult tells the answers apart by the same numbers 3
// to 5.
int CMailManager::SendUidRequest(uint8_t sub, uint8_t listType, uint64_t uid) {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, kMailMainType, sub);
    message.WriteU8(0);
    message.WriteU8(listType);
    message.WriteZeros(2);
    message.WriteU64(uid);
    return SendGameMessage(message, false) < 0 ? -1 : 0;
    K_GUARD_END(u"CMailManager::SendUidRequest")
}

int CMailManager::C2SMailRecvDetail(uint8_t listType, uint64_t uid) { K_GUARD_BEGIN return SendUidRequest(2, listType, uid);  K_GUARD_END(u"CMailManager::C2SMailRecvDetail") }
int CMailManager::C2SDelMail(uint8_t listType, uint64_t uid) { K_GUARD_BEGIN return SendUidRequest(3, listType, uid);  K_GUARD_END(u"CMailManager::C2SDelMail") }

// The windows change over at once, without waiting for the server and even when the send fails;
// the return value tells of the send alone. The text for a finished delete comes later, from
// GS2CMailResult.
int CMailManager::DeleteConfirmed(uint8_t listType, uint64_t uid) {
    K_GUARD_BEGIN
    const int sent = C2SDelMail(listType, uid);
    if (KOrvanReadMailDlg* read = KOrvanReadMailDlg::Current()) read->ShowWindow(eShow_Hide, 0);
    if (KOrvanMailDlg* box = KOrvanMailDlg::Current()) box->ShowWindow(eShow_Show, 0);
    return sent;
    K_GUARD_END(u"CMailManager::DeleteConfirmed")
}
int CMailManager::C2SGetMailAttachItem(uint8_t listType, uint64_t uid) { K_GUARD_BEGIN return SendUidRequest(4, listType, uid);  K_GUARD_END(u"CMailManager::C2SGetMailAttachItem") }
int CMailManager::C2SGetMailAttachGold(uint8_t listType, uint64_t uid) { K_GUARD_BEGIN return SendUidRequest(5, listType, uid);  K_GUARD_END(u"CMailManager::C2SGetMailAttachGold") }

// ---- receiving ------------------------------------------------------------------------

int CMailManager::ProcessMailCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    switch (byCmdType) {
    case 1: return S2CRecvMailList(message);
    case 2: return S2CMailRecvDetail(message);
    // Accepted without any action; left to the default it would be logged and answered with -1.
    case 3: return 0;
    case 6: return GS2CMailResult(message);
    default:
        Debug(u"Debug：ProcessMailCommand() byMailCommand");
        return -1;
    }
    K_GUARD_END(u"CMailManager::ProcessMailCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_Mail, CMailManager, ProcessMailCommand);

int CMailManager::S2CRecvMailList(CMessageReader& message) {
    K_GUARD_BEGIN
    if (message.Size() < 5)
        return GameMessageReceivers::DropShortPayload(u"CMailManager::ProcessMailCommand", 1, int32_t(message.Size()),
                                                      5);
    const uint8_t listType = U8(message, 0), page = U8(message, 1), countA = U8(message, 2), countB = U8(message, 3);
    const uint8_t n = U8(message, 4);
    // The test keeps the subtraction from wrapping, as sizes are unsigned. A payload of 5 to 8
    // bytes has room 0 and passes when it announces no entries, as for an empty list.
    const size_t room = message.Size() > size_t(kMailEntryOffset)
                            ? (message.Size() - kMailEntryOffset) / SMailListData::kBytes
                            : 0;
    if (n > room) {
        Log(LOG_ERROR, u"CMailManager::S2CRecvMailList() %d entries, %d in the payload\n", int32_t(n), int32_t(room));
        return -1;
    }
    const uint8_t* entries = message.Data() + kMailEntryOffset;
    if (listType == EMLT_Receive) {
        // Blocked senders are looked for after the new page is stored, and not when it was
        // refused. The message counts as handled either way.
        if (UpdateMailList_Receive(page, countA, entries, n) == 0) AutoSend_ReceiveRescission();
        return 0;
    }
    if (listType == EMLT_SendAndBack) {
        UpdateMailList_SendAndBack(page, countA, countB, entries, n);
        return 0;
    }
    Debug(u"Debug：S2CRecvMailList() byMailList");
    return -1;
    K_GUARD_END(u"CMailManager::S2CRecvMailList")
}

int CMailManager::UpdateMailList_Receive(uint8_t page, uint8_t countA, const uint8_t* entries, int32_t n) {
    K_GUARD_BEGIN
    const SListSize& size = kListSize[EMLT_Receive];
    if (!m_bLists) return Debug(u"Debug：UpdateMailList_Receive() m_pMailList_Receive"), -1;
    if (page >= size.pages) return Debug(u"Debug：UpdateMailList_Receive() byPageNo"), -1;
    if (n > size.pageSize) return Debug(u"Debug：UpdateMailList_Receive() byMailCount"), -1;
    if (countA > size.maxMails) Debug(u"Debug：UpdateMailList_Receive() Recv > MAX, Show since MAX");
    // Two counts are kept: the capped one bounds the indexes into the list, the other keeps the
    // server's number for GetMailListRealCount.
    m_nReceiveShown = countA > size.maxMails ? size.maxMails : countA;
    m_nReceiveReal = countA;
    for (int32_t i = 0; i < n; ++i) {
        // i counts within the page and slot within the whole list: were a page 8 mails long, entry
        // 3 of page 2 would go to slot 19. Slots of other pages keep what they hold.
        const int32_t slot = page * size.pageSize + i;
        if (slot < 0 || slot >= size.maxMails) {
            Debug(u"Debug：UpdateMailList_Receive() nLoad");
            return -1;
        }
        // A slot gets its object on first use and is then overwritten, so a pointer got from
        // GetMailListData stays valid until the lists are reset, but shows the new mail.
        if (!m_apReceive[size_t(slot)]) m_apReceive[size_t(slot)] = std::make_unique<SMailListData>();
        std::memcpy(m_apReceive[size_t(slot)]->bytes.data(), entries + size_t(i) * SMailListData::kBytes,
                    SMailListData::kBytes);
    }
    RefreshPage(EMLT_Receive);
    return 0;
    K_GUARD_END(u"CMailManager::UpdateMailList_Receive")
}

int CMailManager::UpdateMailList_SendAndBack(uint8_t page, uint8_t countA, uint8_t countB, const uint8_t* entries,
                                             int32_t n) {
    K_GUARD_BEGIN
    const SListSize& size = kListSize[EMLT_SendAndBack];
    if (!m_bLists) return Debug(u"Debug：UpdateMailList_SendAndBack() m_pMailList_SendAndBack"), -1;
    if (page >= size.pages) return Debug(u"Debug：UpdateMailList_SendAndBack() byPageNo"), -1;
    if (n > size.pageSize) return Debug(u"Debug：UpdateMailList_SendAndBack() byMailCount"), -1;
    if (countA > size.maxMails) Debug(u"Debug：UpdateMailList_SendAndBack() Count > MAX, Only Show Count");
    // countA feeds the capped and the real count as in the received list, while countB goes to
    // m_nSendCount as it is. GetMailListData bounds its index by the capped countA alone.
    m_nBackCount = countA > size.maxMails ? size.maxMails : countA;
    m_nBackReal = countA;
    m_nSendCount = countB;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t slot = page * size.pageSize + i;
        if (slot < 0 || slot >= size.maxMails) {
            Debug(u"Debug：UpdateMailList_SendAndBack() nLoad");
            return -1;
        }
        if (!m_apSendAndBack[size_t(slot)]) m_apSendAndBack[size_t(slot)] = std::make_unique<SMailListData>();
        std::memcpy(m_apSendAndBack[size_t(slot)]->bytes.data(), entries + size_t(i) * SMailListData::kBytes,
                    SMailListData::kBytes);
    }
    RefreshPage(EMLT_SendAndBack);
    return 0;
    K_GUARD_END(u"CMailManager::UpdateMailList_SendAndBack")
}

void CMailManager::RefreshPage(uint8_t listType) {
    K_GUARD_BEGIN
    if (KOrvanMailDlg* box = KOrvanMailDlg::Current())
        if (KMailListPage* page = box->GetPage(listType)) page->UpdateMemberData();
    K_GUARD_END(u"CMailManager::RefreshPage")
}

int CMailManager::AutoSend_ReceiveRescission() {
    K_GUARD_BEGIN
    if (m_nReceiveShown < 0 || m_nReceiveShown > kListSize[EMLT_Receive].maxMails) return -1;
    const int32_t n = m_nReceiveShown - int32_t(m_vecRescission.size());
    bool sent = false;
    for (int32_t i = 0; i < n; ++i) {
        const SMailListData* entry = m_apReceive[size_t(i)].get();
        // Only unread mail goes back. A slot may be empty here because its page has not been
        // received.
        if (!entry || entry->IsRead()) continue;
        if (!SMainPlayerHooks::IsBlackListedName(entry->SenderName())) continue;
        const uint64_t uid = entry->Uid();
        // Each accepted page of received mail runs this scan again, so the mark is what keeps a
        // mail from being returned twice.
        if (FindReceiveRescission_MailUID(uid)) continue;
        CMessageWriter message;
        WriteProtoHeader(message, eDestServerType_Game, kMailMainType, 7);
        message.WriteZeros(4);
        message.WriteU64(uid);
        SendGameMessage(message, false);
        AddReceiveRescission_MailUID(uid);
        sent = true;
    }
    const KPlayerFace main = KPlayerFace::MainPlayer();
    // One box covers the whole run however many mails went back, and none opens while the player
    // already has a message box engaged.
    if (sent && main && !main.IsMessageBoxEngaged()) {
        main.SetMessageBoxPending(1);
        KOrvansWindowManager::MessageBox(13075, nullptr, nullptr, 0, 2, main.Get(),
                                         &KPlayerFace::MessageDlgCallBack, 4, 4, 1,
                                         0, kAutoReturnBox, 0, nullptr, 0, 3.0f, 0, 0, 1);
    }
    // Going backwards means that erase shifts just elements already visited. k-- > 0 tests before
    // it decrements, so a size of 2 visits 1 and 0, and an empty list ends at once.
    for (size_t k = m_vecRescission.size(); k-- > 0;) {
        bool held = false;
        for (int32_t i = 0; i < n && i < int32_t(m_apReceive.size()); ++i)
            if (m_apReceive[size_t(i)] && m_apReceive[size_t(i)]->Uid() == m_vecRescission[k]) held = true;
        if (!held) {
            Debug(u"Debug：AutoSend_ReceiveRescission() Del");
            m_vecRescission.erase(m_vecRescission.begin() + std::ptrdiff_t(k));
        }
    }
    // UpdateMailList_Receive already refreshed the page, but before the marks changed.
    // GetMailListRealCount depends on them, so the refresh is repeated.
    RefreshPage(EMLT_Receive);
    return 0;
    K_GUARD_END(u"CMailManager::AutoSend_ReceiveRescission")
}

void CMailManager::RefuseDetail() {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    // The mail function view closes through the NPC menu; without it there
    // is no view to close.
    if (main && SNpcMenuHooks::HasNpcMenu()) main.ToggleNpcFuncView(3, 112, 0);
    Show(13063);
    K_GUARD_END(u"CMailManager::RefuseDetail")
}

int CMailManager::S2CMailRecvDetail(CMessageReader& message) {
    K_GUARD_BEGIN
    // A detail is shown only in the read-mail window beside the mail box:
    // while either is missing nothing happens, not even the refusal of a
    // bad detail (no 13063, the mail function view left as it is).
    if (!KOrvanReadMailDlg::Current() || !KOrvanMailDlg::Current()) return 0;
    // Everything is checked before anything is copied: the lengths against
    // their fields, the terminators in place, the attachment count against
    // the six records and the whole against the payload.
    const size_t size = message.Size();
    if (size < 14) {
        Log(LOG_ERROR, u"CMailManager::S2CMailRecvDetail() payload of %d bytes\n", int32_t(size));
        RefuseDetail();
        return -1;
    }
    SUIMAILCONTENT detail;
    detail.byMailListType = U8(message, 0);
    detail.byFlags = U8(message, 1);
    detail.byRow = U8(message, 2);
    const uint8_t subjectLen = U8(message, 3), senderLen = U8(message, 4), attachCount = U8(message, 5);
    detail.dwValue = U32(message, 8);
    detail.wContextStrLen = U16(message, 12);
    // The text starts at 14 + 196 = 210, after 34 bytes of sender and 162 of subject. A text of 10
    // units ends at 232, terminator included, and the attachment records follow there directly.
    const size_t textEnd = 14 + 196 + 2 * size_t(detail.wContextStrLen) + 2;  // through the terminator
    auto fail = [&](const char16_t* line) {
        Debug(line);
        Log(LOG_ERROR, u"CMailManager::S2CMailRecvDetail() refused: %s\n", line);
        RefuseDetail();
        return -1;
    };
    if (attachCount > SUIMAILCONTENT::kAttachments) return fail(u"Debug：S2CMailRecvDetail() byAttachCount");
    if (detail.wContextStrLen > SUIMAILCONTENT::kMaxTextUnits || size < textEnd + 0)
        return fail(u"Debug：S2CMailRecvDetail() wContextStrLen");
    // The order matters: the count and the text length are bounded above, and once the size is
    // known to cover the records, the loop below reads inside the payload.
    if (size < textEnd + size_t(attachCount) * SUIMAILCONTENT::kAttachmentBytes)
        return fail(u"Debug：S2CMailRecvDetail() byAttachCount");
    for (uint8_t a = 0; a < attachCount; ++a) {
        const size_t at = textEnd + size_t(a) * SUIMAILCONTENT::kAttachmentBytes;
        if (U16(message, at + 2) > SMailAttachment::kItemBytes) return fail(u"Debug：S2CMailRecvDetail() nItemLen");
        const uint8_t forgeLen = U8(message, at);
        if (forgeLen != 0 && (forgeLen > SUIMAILCONTENT::kMaxNameUnits || U16(message, at + 244 + 2 * forgeLen) != 0))
            return fail(u"Debug：S2CMailRecvDetail() byForgeNameLen");
    }
    // The sender and subject fields both end before 210, which the size test has already covered,
    // so their terminators need no further length test.
    if (senderLen > SUIMAILCONTENT::kMaxNameUnits || U16(message, 14 + 2 * size_t(senderLen)) != 0)
        return fail(u"Debug：S2CMailRecvDetail() bySenderNameLen");
    if (subjectLen > SUIMAILCONTENT::kMaxSubjectUnits || U16(message, 48 + 2 * size_t(subjectLen)) != 0)
        return fail(u"Debug：S2CMailRecvDetail() bySubjectLen");
    if (U16(message, 210 + 2 * size_t(detail.wContextStrLen)) != 0)
        return fail(u"Debug：S2CMailRecvDetail() wContextStrLen");
    // The head and text, then the attachment records, into a zeroed record
    // of the fixed form, read field by field.
    std::vector<uint8_t> fixed(size_t(SMailDetail::kBytes), 0);
    // Up to the text's end both forms have the same offsets. After it the message packs the
    // records tightly, while the fixed form keeps the full width of the text field, so they are
    // copied separately to kAttachmentsOffset.
    std::memcpy(fixed.data(), message.Data(), textEnd);
    std::memcpy(fixed.data() + SMailDetail::kAttachmentsOffset, message.Data() + textEnd,
                size_t(attachCount) * SUIMAILCONTENT::kAttachmentBytes);
    SMailDetail record;
    if (!record.Read(CMessageReader(fixed.data(), fixed.size())))
        return fail(u"Debug：S2CMailRecvDetail() record");
    record.ToContent(detail);
    return S2CMailRecvDetail_NEW(detail);
    K_GUARD_END(u"CMailManager::S2CMailRecvDetail")
}

int CMailManager::S2CMailRecvDetail_NEW(const SUIMAILCONTENT& detail) {
    K_GUARD_BEGIN
    KOrvanReadMailDlg* read = KOrvanReadMailDlg::Current();
    KOrvanMailDlg* box = KOrvanMailDlg::Current();
    if (!read || !box) return 0;
    // The list type is checked before GetPage and GetMailListEntry use it; a bad one gives -1
    // without going through RefuseDetail.
    if (detail.byMailListType >= EMLT_Count) {
        Debug(u"Debug：S2CMailRecvDetail() byMailListType");
        return -1;
    }
    KMailListPage* page = box->GetPage(detail.byMailListType);
    // The player may have picked another row since asking, so the read mark is set when the
    // answered row is still the selected one. The mail is shown in either case.
    if (page && page->GetSelectRow() == detail.byRow) {
        if (SMailListData* entry = GetMailListEntry(detail.byMailListType, detail.byRow)) {
            entry->SetRead();
            page->UpdateMemberData();
        }
    }
    // The window gets its data before it is shown, so it does not appear with the previous mail.
    read->UpdateData(detail);
    box->ShowWindow(eShow_Hide, 0);
    read->ShowWindow(eShow_Show, 0);
    return 0;
    K_GUARD_END(u"CMailManager::S2CMailRecvDetail_NEW")
}

int CMailManager::GS2CMailResult(CMessageReader& message) {
    K_GUARD_BEGIN
    if (message.Size() < 2)
        return GameMessageReceivers::DropShortPayload(u"CMailManager::ProcessMailCommand", 6, int32_t(message.Size()),
                                                      2);
    const uint8_t command = U8(message, 0), result = U8(message, 1);
    // A take of items or gold keeps them shown until this answer.
    if (command == 4 || command == 5)
        if (KOrvanReadMailDlg* read = KOrvanReadMailDlg::Current()) read->OnAttachResult(command, result);
    // Result 0 is success, and its text depends on the command; for most other results the text is
    // the same whatever was asked. A command without a case under 0, such as 2, succeeds without a
    // text.
    switch (result) {
    case 0:
        switch (command) {
        case 0: Show(13050); break;
        case 3: Show(13051); break;
        case 4: Show(13052); break;
        case 5: Show(13053); break;
        case 9: Show(13036); break;
        default: break;
        }
        break;
    case 1: Show(13054); break;
    case 2: Show(13055); break;
    case 3: Show(13056); break;
    case 4: Show(13057); break;
    case 5: Show(13058); break;
    case EMRT_GetAttachFull:
        if (command == 4)
            Show(13059);
        else if (command == 5)
            Show(13060);
        else
            Debug(u"Debug: GS2CMailResult() EMRT_GetAttachFull EMAIL_COMMAND");
        // The change back to the mail box happens for any command, also when neither text applies.
        if (KOrvanReadMailDlg* read = KOrvanReadMailDlg::Current()) read->ShowWindow(eShow_Hide, 0);
        if (KOrvanMailDlg* box = KOrvanMailDlg::Current()) box->ShowWindow(eShow_Show, 0);
        break;
    case 7: Show(50060); break;
    case 8: Show(50045); break;
    case EMRT_FatelError: {
        Show(13063);
        Debug(FormatNumberLine(u"Debug: GS2CMailResult() EMRT_FatelError byCommand=", command).c_str());
        break;
    }
    case EMRT_OtherFail: Debug(FormatNumberLine(u"Debug: GS2CMailResult() EMRT_OtherFail byCommand=", command).c_str()); break;
    case 11:
        SStateWindowHooks::SetNewMailTip(1);
        Show(13068);
        break;
    case 12: Show(13069); break;
    case 13: Show(13070); break;
    case 14: Show(13071); break;
    default: Debug(u"Debug: GS2CMailResult() byResult"); break;
    }
    // Tested after the switch, so that results 11 to 14 share one sound while each keeps its own
    // text.
    if (result >= 11 && result <= 14) PlaySound(32);
    return 0;
    K_GUARD_END(u"CMailManager::GS2CMailResult")
}
