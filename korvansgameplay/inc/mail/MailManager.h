#pragma once
// CMailManager: the client's view of the player's mailbox and the mail
// protocol (main type 24, route 3, the game server).
//
// Two fixed lists keep every page that arrived: the received mail (7 a
// page, 70 kept, 10 pages) and the sent-and-returned mail (6 a page, 30
// kept, 5 pages). A slot keeps its entry until Destroy; the same position
// arriving again overwrites it. Unread mail from a blocked sender is sent
// back automatically and remembered by its id (the returned-mail marks),
// which the count queries subtract.
//
// The mail box window (1807) with its two pages and the read-mail window
// (1805) are refreshed when they exist.
//
// Main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"
#include "KByteOrder.h"
#include "MessageReader.h"

class KOrvanMailDlg;

enum eMailListType : uint8_t { EMLT_Receive = 0, EMLT_SendAndBack = 1, EMLT_Count = 2 };
// The results of 24/6 that have names (the others are plain numbers: each
// is one game message).
enum EMailResultType : uint8_t { EMRT_GetAttachFull = 6, EMRT_FatelError = 9, EMRT_OtherFail = 10 };

// One mail of a list page, 244 bytes kept as they arrived.
struct SMailListData {
    static constexpr int32_t kBytes = 244;
    static constexpr int32_t kSubjectUnits = 81;
    static constexpr int32_t kNameUnits = 17;
    std::array<uint8_t, kBytes> bytes{};

    uint64_t Uid() const;
    uint8_t Flags() const { return bytes[9]; }
    void SetRead() { bytes[9] |= 1u; }
    bool IsRead() const { return (bytes[9] & 1u) != 0; }
    KBasicString Subject() const;
    KBasicString SenderName() const;
    KBasicString SecondName() const;
};

// One attachment of a mail detail, as the read-mail window keeps it.
//
// Its record is 278 bytes: the crafter's name length (u8, at most 16), the
// lowered level (u8), the item length (u16, at most 240; 0 an empty
// record), the 240 bytes of the item's wire form and the crafter's name in
// 17 UTF-16 units, zero-ended.
struct SMailAttachment {
    static constexpr int32_t kItemBytes = 240;
    static constexpr int32_t kBytes = 278;
    static constexpr int32_t kNameUnits = 16;  // without the terminator
    uint8_t level = 0;         // how far the equipment's level was lowered
    uint16_t itemLength = 0;   // bytes of the item's wire form; 0 an empty record
    std::array<uint8_t, kItemBytes> item{};
    KBasicString forgeName;

    // The record at 'offset': false (nothing changed) when it does not fit,
    // its item length is past 240, or its name is longer than 16 units or
    // not zero-ended.
    bool Read(const CMessageReader& bytes, size_t offset);
    // Appends the 278 bytes; the name is cut to 16 units.
    void Write(KByteWriter& out) const;
};

// The mail the read-mail window shows.
struct SUIMAILCONTENT {
    static constexpr int32_t kAttachments = 6;
    static constexpr int32_t kMaxTextUnits = 512;
    static constexpr int32_t kMaxSubjectUnits = 80;
    static constexpr int32_t kMaxNameUnits = 16;
    static constexpr int32_t kFixedBytes = 1236;
    static constexpr int32_t kAttachmentBytes = 278;

    uint8_t byMailListType = 0;
    uint8_t byFlags = 0;
    uint8_t byRow = 0;
    uint8_t byAttachCount = 0;
    uint32_t dwValue = 0;
    uint16_t wContextStrLen = 0;
    KBasicString strSender;
    KBasicString strSecondName;  // from the list entry at the row
    KBasicString strSubject;
    KBasicString strText;
    SMailAttachment attachments[kAttachments];

    // The detail's fields without the attachments' crafter names and
    // lowered levels (each attachment keeps its item length and bytes); the
    // list entry at the detail's row adds the second name. False (a debug
    // line, the second name empty) when the entry is missing.
    bool SetMailBDLData(const SUIMAILCONTENT& detail, const SMailListData* entry);
};

// The detail of one mail in its fixed form of 2,904 bytes (little-endian,
// texts UTF-16 and zero-ended): list type, state flags, list index, the
// title's, the sender's and the attachment count (u8 each, at 0-5), two
// spare bytes, the attached money (u32 at 8), the text length (u16 at 12),
// the sender (17 units at 14), the title (81 units at 48), the text (513
// units at 210) and six attachment records from 1236. The 24/2 answer
// carries it up to the text's terminator and then its attachment records;
// the mail manager copies both into a zeroed record and reads that.
struct SMailDetail {
    static constexpr int32_t kBytes = 2904;
    static constexpr int32_t kAttachmentsOffset = 1236;

    uint8_t byMailListType = 0;
    uint8_t byFlags = 0;
    uint8_t byRow = 0;
    uint8_t byAttachCount = 0;
    uint32_t dwValue = 0;  // the attached money
    KBasicString strSender;
    KBasicString strSubject;
    KBasicString strText;
    SMailAttachment attachments[SUIMAILCONTENT::kAttachments];

    // The record from the first 2,904 bytes: false (nothing changed) when
    // they are fewer, a length is past its field (sender 16, title 80, text
    // 512, attachments 6), a text is not zero-ended at its length, or an
    // attachment record is refused.
    bool Read(const CMessageReader& bytes);
    // Appends the 2,904 bytes, field by field: texts cut to their fields,
    // the count held to six, the spare bytes zero.
    void Write(KByteWriter& out) const;
    // The window's copy: everything but the second name.
    void ToContent(SUIMAILCONTENT& content) const;
};

// A new mail (24/0), as the write-mail, gift and marriage senders give it.
struct SMailSendRequest {
    KBasicString subject;
    KBasicString receiver;
    uint8_t kindFlags = 2;
    uint8_t source = 0;        // 0 a player's mail, 3 a marriage mail
    uint16_t wValue = 0;       // 57030 in a marriage mail
    uint32_t gold = 0;
    // Six 8-byte slots: u32 item value, u8, u8 backpack page, u8 slot, 1 byte.
    std::array<std::array<uint8_t, 8>, 6> slots{};
    KBasicString text;
};

class CMailManager : public CManagerBase, public KSingleton<CMailManager> {
    friend class KSingleton<CMailManager>;

public:
    struct SListSize {
        int32_t pageSize;
        int32_t maxMails;
        int32_t pages;
    };
    static constexpr SListSize kListSize[EMLT_Count] = {{7, 70, 10}, {6, 30, 5}};

    // -1 (logged) unless ENABLENEWMAILUI is on; then empty lists and 0.
    int Init() override;
    void Tick(double, int32_t) override {}
    void Destroy() override;

    // Applies a mail message (main type 24): 0 when applied, -1 when dropped.
    int ProcessMailCommand(uint8_t byCmdType, CMessageReader& message);

    // ---- queries ----
    // 0 and the entry within the shown count; -1 (debug line) otherwise,
    // also for a slot that never arrived.
    int GetMailListData(uint8_t listType, int32_t index, const SMailListData*& out) const;
    SMailListData* GetMailListEntry(uint8_t listType, int32_t index);
    int32_t GetMailListCount(uint8_t listType) const;
    int32_t GetMailListRealCount(uint8_t listType) const;
    int32_t GetMailCount_Back() const { return m_nBackCount; }
    int32_t GetMailCount_Send() const;
    int32_t GetShownReceiveCount() const { return m_nReceiveShown; }
    int32_t GetReceiveRealCount() const { return m_nReceiveReal; }
    int32_t GetBackRealCount() const { return m_nBackReal; }
    void DebugCheckMailState(uint8_t flags) const;
    static int32_t ComputePostage(int32_t gold, bool item);
    static int32_t ComputePostage(int32_t gold, const std::array<std::array<uint8_t, 8>, 6>& slots);

    // Returned-mail marks.
    void AddReceiveRescission_MailUID(uint64_t uid);
    bool FindReceiveRescission_MailUID(uint64_t uid) const;
    const std::vector<uint64_t>& ReceiveRescissions() const { return m_vecRescission; }

    // ---- requests: 0 when sent, -1 when refused ----
    int C2SSendMail(const SMailSendRequest& mail);
    int C2SGetMailList(uint8_t listType, uint8_t page);
    int C2SMailRecvDetail(uint8_t listType, uint64_t uid);
    int C2SDelMail(uint8_t listType, uint64_t uid);
    // The delete box's yes: the mail of that id is deleted, the read window
    // hides and the mail box shows again.
    int DeleteConfirmed(uint8_t listType, uint64_t uid);
    int C2SGetMailAttachItem(uint8_t listType, uint64_t uid);
    int C2SGetMailAttachGold(uint8_t listType, uint64_t uid);
    int AutoSend_ReceiveRescission();

    // ---- the saved mail file (MailManager_Save.cpp) ----
    // 0 when the file was written; -1 after game message 13062. The labels
    // are the old mail box's (1799) or the _NEW one's (1807).
    int SaveMailFile(const SUIMAILCONTENT* mail);
    int SaveMailFile_NEW(const SUIMAILCONTENT* mail);
    // The file name of a local time: "OrvansMail%04d%02d%02d_%02d%02d%02d.txt".
    static KBasicString MailFileName(uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t minute,
                                     uint16_t second);
    // The UTF-16 content of a mail (no byte-order mark; the terminating zero
    // unit included), with the kind captions given; false when the flags
    // carry no kind bit.
    static bool BuildMailFileText(const SUIMAILCONTENT& mail, const KBasicString (&captions)[3],
                                  std::u16string& out);

    int UpdateMailList_Receive(uint8_t page, uint8_t countA, const uint8_t* entries, int32_t n);
    int UpdateMailList_SendAndBack(uint8_t page, uint8_t countA, uint8_t countB, const uint8_t* entries, int32_t n);

private:
    CMailManager() = default;

    int S2CRecvMailList(CMessageReader& message);
    int S2CMailRecvDetail(CMessageReader& message);
    int S2CMailRecvDetail_NEW(const SUIMAILCONTENT& detail);
    int GS2CMailResult(CMessageReader& message);
    int SendUidRequest(uint8_t sub, uint8_t listType, uint64_t uid);
    void RefreshPage(uint8_t listType);
    void RefuseDetail();
    int SaveMailFileWith(const SUIMAILCONTENT* mail, KOrvanMailDlg* box, const char16_t* name);

    bool m_bLists = false;
    int32_t m_nReceiveShown = 0;
    int32_t m_nReceiveReal = 0;
    std::array<std::unique_ptr<SMailListData>, 70> m_apReceive;
    int32_t m_nSendCount = 0;
    int32_t m_nBackCount = 0;
    int32_t m_nBackReal = 0;
    std::array<std::unique_ptr<SMailListData>, 30> m_apSendAndBack;
    std::vector<uint64_t> m_vecRescission;
};
