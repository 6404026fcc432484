#pragma once
// The kind of a control. Most of the module's control routines treat controls by their exact
// class ("TDBEdit" but not a subclass of it): kindOf looks the kind up by the object's dynamic
// type and never inherits it, so a subclass reports its own kind only when it registers one.
// Where a routine means a class and its descendants, inheritedKindOf gives the kind of the
// nearest registered class along the object's ancestry (registered classes declare Q_OBJECT).
#include <QString>
#include <typeindex>
#include <typeinfo>

class QObject;
struct QMetaObject;

namespace korva::ui {

enum class Kind {
  Other,
  Form,
  Panel,
  Label,
  Bevel,
  Button,
  SpeedButton,
  ToolBar,
  PopupMenu,
  MenuItem,
  Edit,
  MaskEdit,
  Memo,
  CheckBox,
  RadioGroup,
  ComboBox,
  PageControl,
  TabSheet,
  // data-aware controls
  DbEdit,
  DbMemo,
  DbRichMemo,       // the grid suite's data-aware memo
  DbCheckBox,
  DbRadioGroup,
  DbComboBox,
  DbLookupComboBox,
  DbDateEdit,       // the data-aware date edit of the control library
  DateEdit,         // the grid suite's date editor
  DbSuiteDateEdit,  // the grid suite's data-aware date editor
  DbCalcEdit,
  DbSpinEdit,
  DbText,
  // grids
  DbGrid,
  GridView,
};

// Registers T's exact dynamic type under a kind and a class name.
void registerKind(const std::type_info& type, Kind kind, const char* className, const QMetaObject* meta = nullptr);
template <class T>
void registerKind(Kind kind, const char* className) {
  registerKind(typeid(T), kind, className, &T::staticMetaObject);
}

// Kind::Other for null, unregistered types and subclasses that registered nothing.
Kind kindOf(const QObject* o);
// The kind of o's class or, when it registered none, of its nearest registered ancestor
// (a subclass of an edit is an edit here); Kind::Other when no ancestor registered one.
Kind inheritedKindOf(const QObject* o);
// The registered class name ("TSpeedButton", "TMenuItem", "TDBGrid" ...); for an
// unregistered type, its Qt class name when it declares one, else its C++ type name.
QString className(const QObject* o);
// The class name of a kind ("TDBEdit" for Kind::DbEdit); empty for Kind::Other.
QString className(Kind kind);

// Generic integer tag of any object (0 when never set).
int tag(const QObject* o);
void setTag(QObject* o, int value);

}  // namespace korva::ui
