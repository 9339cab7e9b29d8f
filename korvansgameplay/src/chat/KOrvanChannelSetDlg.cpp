#include "chat/KOrvanChannelSetDlg.h"

#include <algorithm>

#include "base/OrvansDialogKinds_Chat.h"
#include "audio/SystemSoundManager.h"
#include "base/StringInfoManager.h"
#include "chat/ChatManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "engine/KEngine.h"
#include "guild/GuildManager.h"
#include "ui/KOrvanChannelEdit.h"
#include "ui/KOrvanRichEditor.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanChannelSetDlg, KDialogBase, 0)

const uint16_t KOrvanChannelSetDlg::kKind = eDialog_ChannelSetDlg;

void KOrvanChannelSetDlg::class_PropertiesSetup() {}

void KOrvanChannelSetDlg::ShowChannelMessage(const KBasicString& text, uint8_t channel, int32_t color) {
    SChatLine* slot;
    if (m_nCount < kMaxLines) {
        slot = &m_aLines[(m_nFirst + m_nCount) % kMaxLines];
        ++m_nCount;
    } else {
        slot = &m_aLines[m_nFirst];
        m_nFirst = (m_nFirst + 1) % kMaxLines;
    }
    slot->m_strText = text;
    slot->m_byChannel = channel;
    slot->m_nColor = color;

    // With a viewer the line is laid out there: its codes and item links
    // become the names they stand for, drawn in their own colours.
    if (m_pViewer) {
        m_pViewer->AddParagraph(text, LineColor(color), 0, 0);
        OnDirtyNotify();
        return;
    }
    // The newest line takes the static text of the oldest shown one, which
    // moves to the end; the rows move up by one.
    const int32_t shown = GetStaticTextCount();
    if (shown < kShownLines) {
        AddStaticText(text, 4, 4 + shown * kLineHeight, KColor(255, 255, 255, 255), KColor(255, 0, 0, 0));
    } else {
        SStaticText** records = &m_vecStaticText[0];
        SStaticText* oldest = records[0];
        if (oldest) {
            oldest->m_strText = text;
            oldest->m_strOriginal = text;
        }
        std::rotate(records, records + 1, records + shown);
        for (int32_t i = 0; i < shown; ++i)
            if (records[i]) records[i]->m_nY = 4 + i * kLineHeight;
    }
    OnDirtyNotify();
}

const KOrvanChannelSetDlg::SChatTypeForm* KOrvanChannelSetDlg::ChatTypeForm(uint8_t chatType) {
    static constexpr SChatTypeForm kForms[] = {
        {0x10, 16, 255, 255, 255}, {0x20, 18, 255, 204, 255}, {0x30, 19, 255, 255, 0},   {0x40, 22, 255, 153, 0},
        {0x50, 17, 204, 102, 255}, {0x51, 17, 204, 102, 255}, {0x60, 0, 0, 255, 255},    {0x70, 20, 255, 128, 255},
        {0x80, 21, 0, 255, 0},     {0x90, 23, 255, 255, 255}, {0xB0, 0, 255, 0, 0},      {0xC0, 0, 255, 0, 0},
        {0xE0, 24, 255, 204, 255},
    };
    for (const SChatTypeForm& form : kForms)
        if (form.chatType == chatType) return &form;
    return nullptr;
}

bool KOrvanChannelSetDlg::IsChannelShownByDefault(int32_t channel, int32_t tab) {
    if (tab < 0 || tab > 3) return false;  // tab 4 is the bulletin board
    const bool system = (channel >= 1 && channel <= 8) || channel == 45 || channel == 46;
    if (system) return tab == 0 || tab == 3;
    if (channel == 23 || channel == 24) return true;
    if (channel >= 16 && channel <= 22) return tab == 0 || tab == 1;
    const bool combat = channel == 32 || channel == 33 || channel == 47 || (channel >= 34 && channel <= 39) ||
                        (channel >= 41 && channel <= 44);
    if (combat) return tab == 2;
    return false;
}

void KOrvanChannelSetDlg::ShowChannelMessage(const KBasicString& text, uint8_t chatType) {
    const SChatTypeForm* form = ChatTypeForm(chatType);
    if (!form) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13,
                                            u"KOrvanChannelSetDlg::ShowChannelMessage chat type %d unknown, line dropped\n",
                                            int32_t(chatType));
        return;
    }
    // One sound per whisper received, whatever the number of tabs that show
    // it; the echo of one's own whisper sounds through the chat manager.
    if (chatType == 0x50)
        for (int32_t tab = 0; tab < 5; ++tab)
            if (IsChannelShownByDefault(form->channel, tab)) {
                if (CSystemSoundManager::Exists()) CSystemSoundManager::Instance()->PlaySystemSound(kWhisperSound);
                break;
            }
    const int32_t colour = int32_t(uint32_t(form->r) << 16 | uint32_t(form->g) << 8 | form->b);
    ShowChannelMessage(text, form->channel, colour);
}

std::vector<KOrvanChannelSetDlg::SChatLine> KOrvanChannelSetDlg::Lines() const {
    std::vector<SChatLine> out;
    for (int32_t i = 0; i < m_nCount; ++i) out.push_back(LineAt(i));
    return out;
}

std::vector<KBasicString> KOrvanChannelSetDlg::LinesOfChannel(uint8_t channel) const {
    std::vector<KBasicString> out;
    for (int32_t i = 0; i < m_nCount; ++i)
        if (LineAt(i).m_byChannel == channel) out.push_back(LineAt(i).m_strText);
    return out;
}

// ---- the input bar ---------------------------------------------------------------

void KOrvanChannelSetDlg::InitWindow() {
    KDialogBase::InitWindow();
    m_pInputEdit = nullptr;
    m_pViewer = nullptr;
    for (int32_t i = 0; i < m_vecChild.Count(); ++i) {
        KWindowBase* child = m_vecChild[i];
        if (!child) continue;
        if (!m_pInputEdit && child->IsKindOf(KRUNTIME_CLASS(KOrvanChannelEdit)))
            m_pInputEdit = static_cast<KOrvanChannelEdit*>(child);
        else if (!m_pViewer && child->IsKindOf(KRUNTIME_CLASS(KOrvanRichEditor)))
            m_pViewer = static_cast<KOrvanRichEditor*>(child);
    }
}

KColor KOrvanChannelSetDlg::LineColor(int32_t color) {
    if (color == -1) return KColor{255, 255, 255, 255};
    const uint32_t word = uint32_t(color);
    return KColor{255, uint8_t(word >> 16), uint8_t(word >> 8), uint8_t(word)};
}

bool KOrvanChannelSetDlg::IsChatType(int32_t chatType) {
    switch (chatType) {
    case 16: case 32: case 48: case 64: case 80: case 112: case 128: case 144: case 208: case 224:
        return true;
    default:
        return false;
    }
}

void KOrvanChannelSetDlg::SetNowChatType(int32_t chatType) {
    if (!IsChatType(chatType)) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13,
                                            u"KOrvanChannelSetDlg::SetNowChatType chat type %d unknown, range chat used\n",
                                            chatType);
        chatType = 16;
    }
    m_nNowChatType = chatType;
}

void KOrvanChannelSetDlg::GetPrevReplyTarget(KBasicString& out) {
    out.Empty();
    const int32_t count = int32_t(m_vecWhisperPartners.size());
    if (count == 0) return;
    m_nReplyTargetIndex = m_nReplyTargetIndex <= 0 ? count - 1 : std::min(m_nReplyTargetIndex, count) - 1;
    out = m_vecWhisperPartners[size_t(m_nReplyTargetIndex)];
}

void KOrvanChannelSetDlg::AddWhisperPartner(const KBasicString& name) {
    std::erase_if(m_vecWhisperPartners, [&](const KBasicString& kept) { return kept == name; });
    m_vecWhisperPartners.push_back(name);
}

void KOrvanChannelSetDlg::ClearHoverBoardMessage() {
    m_nFirst = 0;
    m_nCount = 0;
    for (SChatLine& line : m_aLines) line.m_strText.Empty();
    if (m_pViewer) m_pViewer->ClearData(1);
    for (int32_t i = 0; i < GetStaticTextCount(); ++i)
        if (m_vecStaticText[i]) {
            m_vecStaticText[i]->m_strText.Empty();
            m_vecStaticText[i]->m_strOriginal.Empty();
        }
    OnDirtyNotify();
}

void KOrvanChannelSetDlg::SetFocusMessageInputBar() {
    if (!m_pInputEdit) return;
    m_pInputEdit->UpdateChatInfo();
    if (KWindowManager::Exists()) KWindowManager::Instance()->SetFocus(m_pInputEdit);
}

void KOrvanChannelSetDlg::OnEditNotify(int32_t code, KWindowBase* sender) {
    K_GUARD_BEGIN
    if (code != 1 || !m_pInputEdit || sender != m_pInputEdit) return;
    KBasicString line = m_pInputEdit->GetWindowText();
    line.TrimChar(u' ');
    if (line.IsEmpty()) {
        m_pInputEdit->ReleaseFocus();
        return;
    }
    const char16_t first = line.c_str()[0];
    if (first == u'!') {
        // A command the engine does not take goes out as chat.
        if (g_pKEngine && g_pKEngine->Command(line)) {
            m_pInputEdit->SetWindowText(KBasicString(), 0);
            return;
        }
    } else if (first == u'/') {
        // The command words of the emotions, friends, black list and guild
        // join this road with their features; the engine's console last.
        if (g_pKEngine && g_pKEngine->Command(line)) {
            m_pInputEdit->SetWindowText(KBasicString(), 0);
            m_pInputEdit->ReleaseFocus();
            return;
        }
    }
    SendInputLine(line);
    K_GUARD_END(u"KOrvanChannelSetDlg::OnEditNotify")
}

void KOrvanChannelSetDlg::SendInputLine(const KBasicString& line) {
    CChatManager* chat = CChatManager::Exists() ? CChatManager::Instance() : nullptr;
    if (!chat || !m_pInputEdit) return;
    if (chat->CheckOverFrequency()) {
        m_pInputEdit->ReleaseFocus();  // the text stays for a later Enter
        return;
    }
    const uint8_t type = uint8_t(m_nNowChatType);
    switch (m_nNowChatType) {
    case 0x10: case 0x20: case 0x30: case 0x40: case 0x70: case 0x90: case 0xB0: case 0xC0: case 0xD0: case 0xE0:
        chat->C2SProcessChat(line, type, KBasicString());
        break;
    case 0x50: {
        KBasicString target = m_strWhisperTarget;
        CChatManager::RemoveBrackets(target);
        chat->C2SProcessChat(line, type, target);
        break;
    }
    case 0x80:
        if (CGuildManager::Exists() && CGuildManager::Instance()->CheckAuthority(kGuildChatAuthority)) {
            chat->C2SProcessChat(line, type, KBasicString());
        } else if (CStringInfoManager::Exists()) {
            CStringInfoManager::Instance()->ShowGameMessage(kGuildChatRefusedString);
        }
        break;
    default: break;
    }
    // Whether the line keeps the key focus is the edit's business (its
    // Enter key).
    m_pInputEdit->SetWindowText(KBasicString(), 0);
}
