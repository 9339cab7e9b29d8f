#pragma once
// Support for the list control's suites: a list read from layout text into
// a dialog, the gallery's list filled with one row per cell kind, and a
// recorder of the list's callbacks in the order they came.
#include <string>
#include <vector>

#include "ui/KListCtrl.h"

class KDialogBase;

// A KListCtrl made in the parent from the element text (its children
// included), read and initialised as a layout reads it. Null when the text
// does not parse.
KListCtrl* MakeListFromLayout(KWindowBase* parent, const std::string& element);

// The first KListCtrl child of the dialogs, or null.
KListCtrl* FindListCtrl(const std::vector<KDialogBase*>& dialogs);

// Eight rows of minimum height 20, row n holding one content of type code
// n in column 0 (plus a label in column 1): a picture, a check box, a label,
// a text, an integer, a float, a nested row (label and integer) and a
// picture window.
void FillListWithEveryCellKind(KListCtrl* list);

// Records every callback of the list and of its rows' first contents as
// "ItemClick 2", "ItemDBClick 2", "Column 0", "Hover 1", "Key 200",
// "Content 2" (the row of the content), "Row 2", "RowDB 2".
class ListCallbackLog {
public:
    // Installs the list's callbacks (the key callback only when keys).
    void Attach(KListCtrl* list, bool keys = false);
    // Installs the content and row callbacks of every row.
    void AttachRows(KListCtrl* list);
    std::vector<std::string> m_vecEvents;
};
