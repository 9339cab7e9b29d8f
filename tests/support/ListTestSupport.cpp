/*
 * Builds list controls for tests, fills them with sample rows and turns their callbacks into
 * readable text events. A list comes either from layout text put into a parent window or from a
 * search through dialogs that already exist. The filler then gives it rows, and the log hooks the
 * list itself and, separately, the rows present at that moment. The installed callbacks write
 * straight into the log's vector, so the log must stay alive and in place for as long as they can
 * fire.
 */
#include "ListTestSupport.h"

#include <tinyxml.h>

#include "ui/KDialogBase.h"
#include "ui/KLayoutReader.h"

KListCtrl* MakeListFromLayout(KWindowBase* parent, const std::string& element) {
    if (!parent) return nullptr;
    TiXmlDocument document;
    // Parsing comes before the child is added, so text that does not parse leaves the parent
    // without a stray list.
    if (!LayoutParseText(document, element.c_str(), u"list")) return nullptr;
    auto* list = static_cast<KListCtrl*>(parent->AddClientWindow(u"KListCtrl", 0, 0, 8, 8, 0, 0));
    if (!list) return nullptr;
    // The properties are applied before InitWindow, so initialisation runs on the values from the
    // element and not on the 8 x 8 placeholder size given above.
    list->XMLSetProperties(document.RootElement());
    list->InitWindow();
    return list;
}

// Looks at direct children only, in dialog order and then child order; a list nested deeper is not
// found. Null dialogs and null children are skipped.
KListCtrl* FindListCtrl(const std::vector<KDialogBase*>& dialogs) {
    for (KDialogBase* d : dialogs)
        for (int32_t i = 0; d && i < d->m_vecChild.Count(); ++i)
            if (KWindowBase* c = d->m_vecChild[i]; c && c->IsKindOf(KRUNTIME_CLASS(KListCtrl)))
                return static_cast<KListCtrl*>(c);
    return nullptr;
}

void FillListWithEveryCellKind(KListCtrl* list) {
    if (!list) return;
    const char16_t* names[8] = {u"Image", u"Check", u"Label", u"Text", u"Integer", u"Float", u"Nested", u"Window"};
    for (int32_t type = 0; type < 8; ++type) {
        KListItem* row = list->AddItem(KBasicString(), KBasicString(), 0, 0, 20, 0);
        // The loop counter doubles as the content type code, so the casts in the switch hold only
        // while each case matches the class AddContent makes for that code. Row 4, for example, is
        // named "Integer" and gets -42.
        KListItemContent* content = row->AddContent(type, -1);
        auto* label = static_cast<KListItemLabel*>(row->AddContent(eListContent_Label, -1));
        label->SetLabel(KBasicString(names[type]));
        row->m_strTip = names[type];
        switch (type) {
            case eListContent_Image:
                static_cast<KListItemImage*>(content)->SetPic(KBasicString(u"NCOMPO.UIBUT"), 12, 12, 75, 101, 0, 0);
                break;
            case eListContent_CheckBox: {
                auto* box = static_cast<KListItemCheckBox*>(content);
                box->m_nWidth = box->m_nHeight = 12;
                box->m_strUncheckedPic = box->m_strShownPic = u"NCOMPO.UIBUT";
                box->m_strCheckedPic = u"NCOMPO.UIBUT";
                break;
            }
            case eListContent_Label: static_cast<KListItemLabel*>(content)->SetLabel(KBasicString(u"A label")); break;
            case eListContent_String: content->SetString(KBasicString(u"A text")); break;
            case eListContent_Integer: static_cast<KListItemInteger*>(content)->SetValue(-42); break;
            case eListContent_Float: static_cast<KListItemFloat*>(content)->SetValue(2.5f); break;
            case eListContent_Composite: {
                // Taken by reference, so the label and the integer go into the content's own row
                // and not into a copy.
                KListItem& nested = static_cast<KListItemCompositeContent*>(content)->m_Item;
                static_cast<KListItemLabel*>(nested.AddContent(eListContent_Label, -1))->SetLabel(KBasicString(u"In"));
                static_cast<KListItemInteger*>(nested.AddContent(eListContent_Integer, -1))->SetValue(7);
                break;
            }
            case eListContent_WinObject:
                static_cast<KListItemWinObject*>(content)->SetWinObject(u"KSimplePicture", 16, 16);
                break;
            default: break;
        }
    }
    list->Reposition();
}

void ListCallbackLog::Attach(KListCtrl* list, bool keys) {
    if (!list) return;
    // The callbacks capture the address of the vector, not the log; copying the log does not
    // redirect them to the copy.
    auto* events = &m_vecEvents;
    list->SetItemClickCallback(
        [events](KListCtrl*, int32_t row) { events->push_back("ItemClick " + std::to_string(row)); });
    list->SetItemDBClickCallback([events](KListCtrl*, int32_t row) {
        events->push_back("ItemDBClick " + std::to_string(row));
        return 0;
    });
    list->SetColumnClickCallback(
        [events](KListCtrl*, int32_t column) { events->push_back("Column " + std::to_string(column)); });
    list->SetColumnHoverCallback(
        [events](KListCtrl*, int32_t row) { events->push_back("Hover " + std::to_string(row)); });
    if (keys)
        list->SetKeyDownCallback([events](KListCtrl*, int32_t key) {
            events->push_back("Key " + std::to_string(key));
            return 1;
        });
}

void ListCallbackLog::AttachRows(KListCtrl* list) {
    if (!list) return;
    auto* events = &m_vecEvents;
    for (int32_t i = 0; i < list->GetItemCount(); ++i) {
        KListItem* row = list->m_vecItems[i];
        // The row number is fixed as text here. A row that later moves keeps reporting its old
        // number, and rows added afterwards report nothing until AttachRows runs again.
        const std::string n = std::to_string(i);
        // Every non-null content gets the hook, so two cells of row 2 both report "Content 2".
        for (int32_t c = 0; c < row->GetContentCount(); ++c)
            if (KListItemContent* content = row->m_vecContents[c])
                content->m_pfnClick = [events, n](KListItemContent*) {
                    events->push_back("Content " + n);
                    return 0;
                };
        row->SetClickCallback([events, n](KListItem*) {
            events->push_back("Row " + n);
            return 0;
        });
        row->SetDBClickCallback([events, n](KListItem*) {
            events->push_back("RowDB " + n);
            return 0;
        });
    }
}
