// What the two bulletin writing windows share (mail/BulletinWriting.h).
#include "mail/BulletinWriting.h"

#include <cstdio>
#include <cstring>

#include <algorithm>
#include <array>
#include <string>

#include "PlatformPath.h"
#include "base/GamePlaySettings.h"
#include "base/HyperLinkData.h"
#include "base/KPlayerFace.h"
#include "base/SocialChatHooks.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "base/TopPanelHooks.h"
#include "bridge/GameMessage.h"
#include "chat/ChatManager.h"
#include "core/LogManager.h"
#include "files/FileIO.h"
#include "items/CompItemData.h"
#include "mail/BulletinManager.h"
#include "ui/KButtonBase.h"
#include "ui/KOrvanRichEditorInput.h"
#include "ui/KTextCodes.h"
#include "ui/KWindowManager.h"

namespace bulletin_writing {

namespace {

constexpr int kBulletinLogCategory = 13;

void PutColour(CMessageWriter& w, const KColor& c) {
    w.WriteU8(c.a);
    w.WriteU8(c.r);
    w.WriteU8(c.g);
    w.WriteU8(c.b);
}

void PutCell(CMessageWriter& w, const SColorTextChar& cell) {
    w.WriteU8(cell.m_byBlink);
    w.WriteU8(0);
    w.WriteU16(uint16_t(cell.m_wChar));
    uint32_t width = 0;
    std::memcpy(&width, &cell.m_fWidth, 4);
    w.WriteU32(width);
    PutColour(w, cell.m_Color);
}

}  // namespace

uint32_t ColourOfEntry(int32_t entry) {
    static constexpr uint32_t kColours[] = {0xFFFFFFFFu, 0x0000FFFFu, 0x0080FFFFu, 0x00FFFFFFu,
                                            0x00FF00FFu, 0xFF0000FFu, 0xFF8000FFu, 0xFF00FFFFu};
    return entry >= 0 && entry < 8 ? kColours[entry] : 0xFFFFFFFFu;
}

KColor ToColour(uint32_t rgba) {
    return KColor(uint8_t(rgba), uint8_t(rgba >> 24), uint8_t(rgba >> 16), uint8_t(rgba >> 8));
}

int32_t BlinkOfEntry(int32_t entry) { return entry >= 0 && entry <= 2 ? entry : 0; }

int32_t EraseIgnoreWord(KVector<SColorTextChar>& cells) {
    std::u16string text;
    for (const SColorTextChar& c : cells) text.push_back(c.m_wChar);
    KBasicString masked;
    if (!SSocialChatHooks::MaskForbiddenChatWords(KBasicString(std::u16string_view(text)), masked)) return 0;
    for (int32_t i = 0; i < cells.Count() && i < masked.Length(); ++i) cells[i].m_wChar = masked.c_str()[i];
    return 1;
}

std::vector<uint8_t> SendMessage(uint8_t kind, uint8_t linkPosition, int32_t key, const KBasicString& linkText,
                                 const KVector<SColorTextChar>& cells) {
    CMessageWriter w;
    WriteProtoHeader(w, eDestServerType_Game, eMainFuncType_Bulletin, 2);
    w.WriteU8(kind);
    w.WriteU8(linkPosition);
    w.WriteU16(uint16_t(cells.Count()));
    w.WriteU32(uint32_t(key));
    for (size_t i = 0; i < kLinkTextUnits; ++i)
        w.WriteU16(linkPosition != kNoLink && int32_t(i) < linkText.Length() && i + 1 < kLinkTextUnits
                       ? uint16_t(linkText.c_str()[i])
                       : 0);
    for (const SColorTextChar& cell : cells) PutCell(w, cell);
    return std::vector<uint8_t>(w.Data(), w.Data() + w.Length());
}

int SendBulletin(uint8_t kind, int32_t key, const KVector<SColorTextChar>& cells, uint8_t linkPosition,
                 const KBasicString& linkText) {
    const std::vector<uint8_t> bytes = SendMessage(kind, linkPosition, key, linkText, cells);
    CMessageWriter w;
    w.WriteBytes(bytes.data(), bytes.size());
    return SendGameMessage(w, false);
}

int SendCancel(int32_t key) {
    CMessageWriter w;
    WriteProtoHeader(w, eDestServerType_Game, eMainFuncType_Bulletin, 4);
    w.WriteU32(uint32_t(key));
    return SendGameMessage(w, false);
}

bool ItemLinkText(const SHyperLinkData& link, KBasicString& out) {
    if (link.m_wKind != HyperLinkPackedItem) return false;
    // A chat text never carries a packing with a unit 0 (its split refuses
    // one), so a record holding one is no link.
    for (size_t i = 0; i < size_t(SHyperLinkData::kPackedBytes); i += 2)
        if (link.m_abyItemPack[i] == 0 && link.m_abyItemPack[i + 1] == 0) return false;
    // The link's item is what its packing unpacks to; the unpacking reads
    // the two zero bytes behind a whole packing, so it reads a copy with them.
    std::array<uint8_t, SHyperLinkData::kPackedBytes + 2> stored{};
    std::copy(link.m_abyItemPack.begin(), link.m_abyItemPack.end(), stored.begin());
    CCompItemData item;
    if (item.UnpackInChat_New3(stored.data(), SHyperLinkData::kPackedBytes) < 0 || item.GetItemID() == 0) return false;
    uint8_t packed[CCompItemData::kChatLinkSize + 2] = {};
    if (item.PackInChat_New(packed, CCompItemData::kChatLinkSize) < 0) return false;
    SChatItemPack pack;
    for (int32_t i = 0; i < SItemLinkSplitRecord::kPackedUnits; ++i)
        pack.m_awPackData[i] = char16_t(packed[2 * i] | (packed[2 * i + 1] << 8));
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEFORGENAME) && !link.m_strForgeName.IsEmpty()) {
        const std::u16string_view name =
            link.m_strForgeName.View().substr(0, SItemLinkSplitRecord::kMaxForgeNameUnits);
        std::copy(name.begin(), name.end(), pack.m_awForgeName);
        pack.m_nForgeNameLength = int32_t(name.size());
    }
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEEQUIPLOWERLEV) && link.m_nLowerLevel > 0)
        pack.m_nLowerLevel = link.m_nLowerLevel;
    // The chat's join puts the packing and the fields into "\T\".
    KBasicString text;
    if (CChatManager::Instance()->ComposeItemPackdata2String(KBasicString(u"\\T\\"), text, pack) !=
        KItemLinkText::kLinkDone)
        return false;
    out = text;
    return true;
}

uint8_t ComposeLink(const KOrvanRichEditorInput* input, int32_t cellCount, KBasicString& linkText) {
    linkText = KBasicString();
    if (!input || !input->HasItemLink() || !CBulletinManager::Exists()) return kNoLink;
    const int32_t cell = CBulletinManager::Instance()->GetHyperLinkIndex();
    if (cell < 0 || cell >= cellCount || cell >= int32_t(kNoLink)) return kNoLink;
    KBasicString text;
    // The link text with its terminator must fit the message's 154 units
    // and the preview's 153.
    if (!ItemLinkText(input->GetHyperLink(), text) || size_t(text.Length()) + 1 > kLinkTextUnits - 1) return kNoLink;
    linkText = text;
    return uint8_t(cell);
}

std::vector<uint8_t> PreviewRecord(const KVector<SColorTextChar>& cells, uint8_t linkPosition) {
    return PreviewRecord(cells, linkPosition, KBasicString());
}

std::vector<uint8_t> PreviewRecord(const KVector<SColorTextChar>& cells, uint8_t linkPosition,
                                   const KBasicString& linkText) {
    const KBasicString name = MainPlayerName();
    if (name.Length() < 1 || name.Length() > 16) return {};
    std::vector<uint8_t> record(348 + 12 * 513, 0);
    record[0] = uint8_t(cells.Count());
    record[1] = uint8_t(cells.Count() >> 8);
    record[2] = linkPosition;
    for (int32_t i = 0; i < name.Length(); ++i) {
        record[8 + 2 * size_t(i)] = uint8_t(name.c_str()[i]);
        record[9 + 2 * size_t(i)] = uint8_t(name.c_str()[i] >> 8);
    }
    if (linkPosition != kNoLink)
        for (int32_t i = 0; i < linkText.Length() && i < 152; ++i) {
            record[42 + 2 * size_t(i)] = uint8_t(linkText.c_str()[i]);
            record[43 + 2 * size_t(i)] = uint8_t(linkText.c_str()[i] >> 8);
        }
    // Every cell starts in alpha 255, black (the colour word is alpha, red,
    // green, blue).
    for (int32_t i = 0; i < 513; ++i) record[348 + 12 * size_t(i) + 8] = 255;
    for (int32_t i = 0; i < cells.Count() && i < 513; ++i) {
        CMessageWriter w;
        PutCell(w, cells[i]);
        std::memcpy(record.data() + 348 + 12 * size_t(i), w.Data(), 12);
    }
    return record;
}

KBasicString TextFilePath(const char16_t* name) {
    if (!SGamePlaySettings::s_pfnCharacterFolder) return KBasicString();
    const KBasicString folder = SGamePlaySettings::s_pfnCharacterFolder();
    if (folder.IsEmpty()) return KBasicString();
    KBasicString path = folder;
    path += KBasicString(u"\\");
    path += KBasicString(name);
    return path;
}

bool WriteWhole(const KBasicString& path, const std::vector<uint8_t>& bytes) {
    if (path.IsEmpty()) return false;
    KBasicString temporary = path;
    temporary += KBasicString(u".tmp");
    std::FILE* file = Platform::OpenGameFile(temporary.View(), "wb");
    if (!file) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kBulletinLogCategory, u"bulletin text: cannot write %s\n",
                                            temporary.c_str());
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed || !Platform::RenameGameFile(temporary.View(), path.View())) {
        Platform::RemoveGameFile(temporary.View());
        CLogManager::Instance()->LogMessage(LOG_ERROR, kBulletinLogCategory, u"bulletin text: cannot save %s\n",
                                            path.c_str());
        return false;
    }
    return true;
}

bool ReadLines(const KBasicString& path, int32_t maxUnits, std::vector<std::u16string>& lines) {
    lines.clear();
    if (path.IsEmpty()) return false;
    CU16TextFileIO file(CreateFileSource(EFileSource::Plain));
    if (file.Open(path.c_str(), u"rb") != 0) return false;
    std::vector<char16_t> buffer(size_t(maxUnits) + 1);
    for (;;) {
        int length = 0;
        const int rc = file.Read(buffer.data(), int(buffer.size() * 2), &length);
        if (rc == 1) break;
        if (rc != 0) {
            CLogManager::Instance()->LogMessage(LOG_WARNING, kBulletinLogCategory,
                                                u"bulletin text: a line of %s is longer than %d units; loading stops\n",
                                                path.c_str(), maxUnits);
            break;
        }
        lines.emplace_back(buffer.data());
    }
    file.Close();
    return true;
}

KBasicString MainPlayerName() {
    return KPlayerFace::MainPlayer().GetNickName();
}

bool TakeCells(KOrvanRichEditorInput* input, bool checkWords, KVector<SColorTextChar>& cells) {
    if (!input) return false;
    input->GetNoNewLineContent(cells);
    if (checkWords && EraseIgnoreWord(cells)) {
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(5027);
        return false;
    }
    return cells.Count() >= 1 && cells.Count() <= kMaxCells;
}

void ShowPreview(const std::vector<uint8_t>& record, int32_t& locked, double& time, KButtonBase* previewButton) {
    if (CBulletinManager::Exists()) CBulletinManager::Instance()->SetPreview(1);
    if (previewButton) previewButton->SetButtonDefaultState(eButtonState_Disabled);
    locked = 1;
    time = 0.0;
    STopPanelHooks::SetBulletinData(record.data(), record.size(), 1);
}

void TickPreview(double elapsed, int32_t& locked, double& time, KButtonBase* previewButton) {
    if (!locked) return;
    time += elapsed;
    if (time < kPreviewSeconds) return;
    if (CBulletinManager::Exists()) CBulletinManager::Instance()->SetPreview(0);
    if (previewButton) previewButton->SetButtonDefaultState(eButtonState_Normal);
    time = 0.0;
    locked = 0;
}

}  // namespace bulletin_writing
