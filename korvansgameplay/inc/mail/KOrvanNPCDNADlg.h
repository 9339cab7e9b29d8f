#pragma once
// KOrvanNPCDNADlg (dialog 1027): the window an NPC opens for its DNA
// functions (22), its DNA instance (28), its bingo (47) and its marriage
// instance (79). It shows the NPC's description, buttons that open the DNA
// view window (1028) and the DNA key change window (1029), sends the
// one-byte requests 31/28, 37/22 and 86/6, lists up to two entry buttons
// (key change choices, instance entries) and writes an instance's
// information text.
//
// Show modes: 0 DNA main menu, 1 key change choice, 10 DNA instance menu,
// 11 instance entry list, 12 instance information, 20 bingo menu, 21
// marriage instance. OnCancel ends function 22 in modes 0 to 12, 47 in mode
// 20 and 79 in mode 21.
//
// Main thread only.
#include <cstdint>

#include "base/OrvansDialogKinds_Mail.h"
#include "core/KBasicString.h"
#include "npc/KOrvanNPCDNAViewDataDlg.h"  // the view its buttons open (1028)
#include "ui/KDialogBase.h"

class CMessageReader;
class KButtonBase;
class KPawnBase;
class KRichEditorBase;
class KTextButton;

class KOrvanNPCDNADlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanNPCDNADlg)
public:
    static constexpr uint16_t kKind = eDialog_NPCDNADlg;
    static constexpr int32_t kChildren = 17;  // 0 to 16; the two entries follow
    // The entries' event codes.
    static constexpr uint16_t kEventChangeKey = 34;
    static constexpr uint16_t kEventDNAInstance = 45;
    static constexpr uint16_t kEventMarriageInstance = 59;

    ~KOrvanNPCDNADlg() noexcept(false) override;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    void OnCancel() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;

    static KOrvanNPCDNADlg* Find();

    void SetNPCDescription(KPawnBase* npc);
    // The NPC's "DESCRIBETEXTID" text as the box's one paragraph (this
    // window and the view): false, the box left, without the key, a number
    // in it or a box.
    static bool FillDescription(KRichEditorBase* box, KPawnBase* npc);
    void UpdateNPCDNAShowUI(int32_t mode);
    void ClearMessage();
    void AddMessage(const KBasicString& text, const KColor& color);
    // 37/22 answers (payload offsets: the message's less its 4-byte header).
    void AddDNAInstanceInfo(const CMessageReader& payload);
    void AddDNAInstanceInfo2(const CMessageReader& payload);
    // 86/6 with result 0.
    void AddDNAInstanceInfo3(const CMessageReader& payload);

    void OnBtnGoBack() { UpdateNPCDNAShowUI(0); }
    void OnButtonChangeDNAKey();
    void OnButtonViewDNAData() { OpenView(0); }
    void OnButtonObtainDNAGuildBuff() { SendReward(1); }
    void OnButtonViewGuildDNAData() { OpenView(1); }
    void OnButtonCollectBingoReward() { SendReward(8); }
    void OnButtonCollectTeamBingoReward() { SendReward(9); }
    void OnButtonViewBingoData() { OpenView(2); }
    void OnButtonViewTeamBingoData() { OpenView(3); }
    void OnButtonViewBingoCount() { OpenView(4); }
    void OnButtonViewTeamBingoCount() { OpenView(5); }
    void OnButtonCreateDNAInstanceInfo() { SendInstanceRequest(1); }
    void OnButtonCreateDNAInstanceMainMenu() { SendInstanceRequest(0); }

    int32_t GetShowMode() const { return m_nShowMode; }
    // The NPC function OnCancel ends in the current mode, 0 for none.
    int32_t EndedFunction() const;

    KWindowBase* m_pChild[kChildren] = {};
    KTextButton* m_pEntry[2] = {};
    KRichEditorBase* m_pDescription = nullptr;
    KRichEditorBase* m_pInformation = nullptr;
    KBasicString m_strCaption;
    int32_t m_nShowMode = 0;

private:
    // The entry lists of the three kinds; 'format' makes the caption of
    // the text an entry's key names.
    struct SEntryList;
    void FillEntries(const SEntryList& list, const CMessageReader* payload);
    void OpenView(int32_t view);
    void SendReward(uint8_t code);
    void SendInstanceRequest(uint8_t code);
    void ShowChild(int32_t index, bool shown);
    void ShowEntries(bool shown);
};

// KOrvanNPCDNAChangeKeyDlg (dialog 1029): the DNA key change window of the
// DNA window's key change entries. So far its least form: which of the two
// key changes it offers (SetChangeKeyType 0 or 1); Escape hides it.
class KOrvanNPCDNAChangeKeyDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanNPCDNAChangeKeyDlg)
public:
    static constexpr uint16_t kKind = 1029;

    ~KOrvanNPCDNAChangeKeyDlg() noexcept(false) override;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void OnCancel() override;

    static KOrvanNPCDNAChangeKeyDlg* Find();
    // 0 or 1; another value is logged and leaves the type.
    void SetChangeKeyType(int32_t type);
    int32_t GetChangeKeyType() const { return m_nChangeKeyType; }

    int32_t m_nChangeKeyType = 0;
};
