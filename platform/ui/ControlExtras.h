#pragma once
// Settings of controls that change at run time: radio items enabled by position, a page's
// caption, a page shown alone, a memo's maximum length.
#include <QString>

class QGroupBox;

namespace korva::ui {

class DbEdit;
class DbMemo;
class PageControl;
class TabSheet;

// An item of a radio group (RadioGroup or DbRadioGroup) by its position: a disabled item
// cannot be picked by the user, code may still choose it. The item keeps its own setting
// while the whole group is disabled; items rebuilt from a new list start enabled. No such
// item: false, and setting it does nothing.
bool RadioItemEnabled(const QGroupBox* group, int item);
void SetRadioItemEnabled(QGroupBox* group, int item, bool on);

// The page control a page belongs to, and the page's caption (also while it is hidden).
PageControl* PagesOf(const TabSheet* page);
QString PageCaption(const TabSheet* page);
void SetPageCaption(TabSheet* page, const QString& caption);

// The most characters the user may type or paste into a data-aware memo (0: no limit); what
// goes beyond is cut with a beep. A longer value read from the field is shown whole and may
// only shrink.
// The page becomes the active page of its page control and the only one whose tab is visible
// (code's change: no OnChange runs).
void ShowPageAlone(TabSheet* page);

int MemoMaxLength(const DbMemo* memo);
void SetMemoMaxLength(DbMemo* memo, int length);

// A data-aware edit's typing: at most length characters (0: no limit; a change that goes beyond
// is refused with a beep), in upper case when asked (what the user changes leaves the whole
// text in upper case). A longer value read from the field is shown whole and may only shrink;
// a value read in lower case shows as read until the user types in it.
int EditMaxLength(const DbEdit* edit);
void SetEditMaxLength(DbEdit* edit, int length);
bool EditUpperCase(const DbEdit* edit);
void SetEditUpperCase(DbEdit* edit, bool on);

}  // namespace korva::ui
