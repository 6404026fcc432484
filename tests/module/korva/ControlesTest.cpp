// The control routines: editable or read-only look by exact kind, containers, enabling,
// the toolbar layout, and the unsaved-changes test of a dataset.
#include <QPlainTextEdit>
#include <functional>

#include "ModuloFixture.h"
#include "module/core/U_KORVA.h"
#include "platform/db/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Kind.h"

using namespace korva::ui;

namespace {

// A subclass of a plain edit that registers no kind of its own.
class EditDerivado : public Edit {
public:
  using Edit::Edit;
};

// Asks the DataControl interface before the Qt classes, so a widget that is both answers with its
// own ReadOnly(). A widget that matches none of the three casts counts as not read-only.
bool readOnly(QWidget* w) {
  if (auto* dc = dynamic_cast<DataControl*>(w)) return dc->ReadOnly();
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->isReadOnly();
  if (auto* m = qobject_cast<QPlainTextEdit*>(w)) return m->isReadOnly();
  return false;
}
// A cross-cast that gives null for a widget that is no Control. estado() uses the result
// unchecked, so it may be called with Control widgets only.
Control* ctl(QWidget* w) { return dynamic_cast<Control*>(w); }

// The defaulted comparison covers the four fields, so one EXPECT_EQ catches both a wrong value and
// a field that should have been left alone.
struct Estado {
  bool enabled, readOnly, tabStop;
  QColor color;
  bool operator==(const Estado&) const = default;
};
Estado estado(QWidget* w) { return {w->isEnabled(), readOnly(w), ctl(w)->TabStop(), ctl(w)->Color()}; }

}  // namespace

// Takes each control through mode 0 and then mode 2 and compares its whole state after both.
// EditDerivado is an Edit to C++ but is expected to stay as it was, so matching kinds by
// inheritance would fail here.
TEST(ControlesTest, DefineEdicaoControleActsByExactKind) {
  QWidget parent;
  // The expected treatments. Edicao loses its tab stop when read-only and regains it, Memo_ keeps
  // the tab stop, MemoSuite changes just the read-only flag and the colour, and Nenhuma is left
  // untouched.
  enum Regra { Edicao, Memo_, MemoSuite, Nenhuma };
  struct Case {
    // A factory rather than a ready widget, so a control exists only during its own turn of the
    // loop.
    std::function<QWidget*()> make;
    Regra regra;
    const char* nome;
  } cases[] = {
      {[&] { return new Edit(&parent, QStringLiteral("e")); }, Edicao, "Edit"},
      {[&] { return new DbEdit(&parent, QStringLiteral("e")); }, Edicao, "DbEdit"},
      {[&] { return new DateEdit(&parent, QStringLiteral("e")); }, Edicao, "DateEdit"},
      {[&] { return new DbSuiteDateEdit(&parent, QStringLiteral("e")); }, Edicao, "DbSuiteDateEdit"},
      {[&] { return new DbCalcEdit(&parent, QStringLiteral("e")); }, Edicao, "DbCalcEdit"},
      {[&] { return new DbDateEdit(&parent, QStringLiteral("e")); }, Edicao, "DbDateEdit"},
      {[&] { return new DbLookupComboBox(&parent, QStringLiteral("e")); }, Edicao, "DbLookupComboBox"},
      {[&] { return new DbComboBox(&parent, QStringLiteral("e")); }, Edicao, "DbComboBox"},
      {[&] { return new Memo(&parent, QStringLiteral("e")); }, Memo_, "Memo"},
      {[&] { return new DbMemo(&parent, QStringLiteral("e")); }, Memo_, "DbMemo"},
      {[&] { return new DbRichMemo(&parent, QStringLiteral("e")); }, MemoSuite, "DbRichMemo"},
      {[&] { return new EditDerivado(&parent, QStringLiteral("e")); }, Nenhuma, "subclass of Edit"},
      {[&] { return new MaskEdit(&parent, QStringLiteral("e")); }, Nenhuma, "MaskEdit"},
  };
  const QColor branco = clWhite(), menu = clMenu();
  for (const auto& c : cases) {
    QWidget* w = c.make();
    // Read-only never touches the enabled state.
    w->setEnabled(false);
    // Taken after the widget was disabled, so for Nenhuma the later comparisons also prove that
    // the control was not enabled again.
    const Estado antes = estado(w);
    DefineEdicaoControle(w, 0);
    const Estado ro = estado(w);
    switch (c.regra) {
      case Edicao: EXPECT_EQ(ro, (Estado{false, true, false, menu})) << c.nome; break;
      case Memo_: EXPECT_EQ(ro, (Estado{false, true, true, menu})) << c.nome; break;
      case MemoSuite: EXPECT_EQ(ro, (Estado{false, true, antes.tabStop, menu})) << c.nome; break;
      case Nenhuma: EXPECT_EQ(ro, antes) << c.nome; break;
    }
    // Runs on the same widget without a reset, so it has to undo mode 0. A plain Edit goes from
    // disabled, read-only, no tab stop and menu colour to enabled, writable, tab stop and white.
    DefineEdicaoControle(w, 2);
    const Estado ed = estado(w);
    switch (c.regra) {
      case Edicao:
      case Memo_: EXPECT_EQ(ed, (Estado{true, false, true, branco})) << c.nome; break;
      // The enabled flag is still the false set by the test: mode 2 does not enable this kind,
      // unlike the two above.
      case MemoSuite: EXPECT_EQ(ed, (Estado{false, false, antes.tabStop, branco})) << c.nome; break;
      case Nenhuma: EXPECT_EQ(ed, antes) << c.nome; break;
    }
    // Deleting a child also takes it off its Qt parent, so the parent's destructor does not delete
    // it a second time.
    delete w;
  }
}

// The form holds just painel and is still walked, so the one-child rule that stops the walk at
// sozinho does not apply to the container passed in.
TEST(ControlesTest, DefineEdicaoContainerRecursesAndModeTwoLeavesButtonsDisabled) {
  QWidget form;
  auto* painel = new Panel(&form, QStringLiteral("painel"));
  auto* interno = new Panel(painel, QStringLiteral("interno"));
  auto* edit = new Edit(interno, QStringLiteral("edit"));
  // Also gives interno its second child. With the edit alone, interno would be passed over like
  // sozinho and the edit would keep its state.
  auto* botao = new Button(interno, QStringLiteral("botao"));
  auto* check = new CheckBox(painel, QStringLiteral("check"));
  auto* radio = new DbRadioGroup(painel, QStringLiteral("radio"));
  auto* sozinho = new Panel(painel, QStringLiteral("sozinho"));  // one child: not walked into
  auto* escondido = new Edit(sozinho, QStringLiteral("escondido"));

  DefineEdicaoContainer(&form, 0);
  EXPECT_TRUE(edit->ReadOnly());
  EXPECT_FALSE(botao->isEnabled());
  EXPECT_FALSE(check->isEnabled());
  EXPECT_TRUE(radio->ReadOnly());
  EXPECT_FALSE(escondido->ReadOnly());

  // Follows mode 0 directly, so the button and the check box are still disabled from that call.
  // Mode 2 makes the data entry controls writable again and leaves those two as they are.
  DefineEdicaoContainer(&form, 2);
  EXPECT_FALSE(edit->ReadOnly());
  EXPECT_EQ(edit->Color(), clWhite());
  EXPECT_FALSE(botao->isEnabled());
  EXPECT_FALSE(check->isEnabled());
  EXPECT_FALSE(radio->ReadOnly());

  // Mode 1 is the one that brings the button and the check box back.
  DefineEdicaoContainer(&form, 1);
  EXPECT_TRUE(botao->isEnabled());
  EXPECT_TRUE(check->isEnabled());
}

// Here kinds match by inheritance, the opposite of DefineEdicaoControle: the same EditDerivado
// that is ignored there becomes read-only here.
TEST(ControlesTest, HabilitaControlesMakesEditsReadOnlyAndDisablesTheRest) {
  QWidget form;
  auto* painel = new Panel(&form, QStringLiteral("painel"));
  auto* edit = new DbEdit(painel, QStringLiteral("edit"));
  auto* memo = new Memo(painel, QStringLiteral("memo"));
  auto* botao = new SpeedButton(&form, QStringLiteral("botao"));
  auto* combo = new ComboBox(painel, QStringLiteral("combo"));
  auto* calc = new DbCalcEdit(painel, QStringLiteral("calc"));
  // Subclasses count as their base kind.
  struct MemoDerivado : Memo {
    using Memo::Memo;
  };
  auto* derivado = new EditDerivado(painel, QStringLiteral("derivado"));
  auto* memoDerivado = new MemoDerivado(painel, QStringLiteral("memoDerivado"));

  HabilitaControles(&form, false);
  EXPECT_TRUE(derivado->ReadOnly());
  EXPECT_TRUE(derivado->isEnabled());
  // A memo is disabled outright, while an edit stays enabled and becomes read-only.
  EXPECT_FALSE(memoDerivado->isEnabled());
  EXPECT_TRUE(edit->ReadOnly());
  EXPECT_TRUE(edit->isEnabled());
  EXPECT_FALSE(memo->isEnabled());
  EXPECT_FALSE(botao->isEnabled());
  EXPECT_TRUE(combo->isEnabled());  // not among the kinds it handles
  EXPECT_TRUE(calc->isEnabled());

  HabilitaControles(&form, true);
  EXPECT_FALSE(derivado->ReadOnly());
  EXPECT_TRUE(memoDerivado->isEnabled());
  EXPECT_FALSE(edit->ReadOnly());
  EXPECT_TRUE(memo->isEnabled());
  EXPECT_TRUE(botao->isEnabled());
}

// The tag gives a button's place in the row, and x is the sum of the widths of the visible buttons
// placed before it. Tag 0 is 40 wide and starts at 0, tag 1 is 30 wide and starts at 40, so tag 3
// starts at 70.
TEST(ControlesTest, ReorganizaBotoesLaysVisibleButtonsOutByTag) {
  QWidget form;
  auto* bar = new ToolBar(&form, QStringLiteral("bar"));
  struct B {
    int tag, width;
    bool hidden;
  } specs[] = {{1, 30, false}, {0, 40, false}, {2, 50, true}, {3, 20, false}, {9, 25, false}, {0, 60, false}};
  // Indexed by creation order, not by tag: b[1] is the button with tag 0.
  QList<SpeedButton*> b;
  for (const auto& s : specs) {
    auto* x = new SpeedButton(bar, QStringLiteral("b%1").arg(b.size()));
    setTag(x, s.tag);
    x->resize(s.width, 22);
    // The form is not shown, so isVisible() is false for the whole bar. Just the explicit hidden
    // flag sets the third button apart.
    x->setHidden(s.hidden);
    b << x;
  }
  // The six widths add up to 225, so 500 and 400 are positions the layout could not produce by
  // itself.
  b[4]->move(500, b[4]->y());
  b[5]->move(400, b[5]->y());

  ReorganizaBotoes(bar);

  EXPECT_EQ(b[1]->x(), 0);    // tag 0, the first of its tag
  EXPECT_EQ(b[0]->x(), 40);   // tag 1
  EXPECT_EQ(b[3]->x(), 70);   // tag 3: the hidden tag 2 takes no room
  EXPECT_EQ(b[4]->x(), 500);  // tag beyond the count: not moved
  EXPECT_EQ(b[5]->x(), 400);  // a second tag 0: not moved
}

using RegistroAlteradoTest = ModuloTest;

// An edit counts as a change when a field's text differs from the stored one. An insert has no
// stored text to compare with, so a value in a field is enough.
TEST_F(RegistroAlteradoTest, EditComparesTextsInsertCountsAnyValue) {
  Sync();
  EXPECT_FALSE(RegistroAlterado(nullptr));
  korva::db::Query q(QStringLiteral("Data_Base"));
  q.SQL().Add(QStringLiteral("SELECT ID_ENTIDADE, NOME, E_MAIL FROM KORVA_VEN.ENTIDADE ORDER BY ID_ENTIDADE"));
  q.SetCachedUpdates(true);
  EXPECT_FALSE(RegistroAlterado(&q));  // closed
  q.Open();
  EXPECT_FALSE(RegistroAlterado(&q));  // browsing

  q.Edit();
  // Writes the value back unchanged. A test based on a modified flag would report a change here.
  q.FieldByName(QStringLiteral("NOME")).SetAsString(q.FieldByName(QStringLiteral("NOME")).AsString());
  q.FieldByName(QStringLiteral("ID_ENTIDADE")).SetAsFloat(1);
  EXPECT_FALSE(RegistroAlterado(&q));  // same texts
  q.FieldByName(QStringLiteral("E_MAIL")).SetAsString(QStringLiteral("a@b.c"));
  EXPECT_TRUE(RegistroAlterado(&q));
  q.Cancel();

  q.Insert();
  // A new record without values has nothing to lose yet.
  EXPECT_FALSE(RegistroAlterado(&q));
  q.FieldByName(QStringLiteral("ID_ENTIDADE")).SetAsFloat(99);  // a key written by the window
  EXPECT_TRUE(RegistroAlterado(&q));
  q.Cancel();

  // An open dataset with no rows is the last case that must answer false.
  korva::db::Query vazio(QStringLiteral("Data_Base"));
  vazio.SQL().Add(QStringLiteral("SELECT ID_ENTIDADE FROM KORVA_VEN.ENTIDADE WHERE 1 = 0"));
  vazio.Open();
  EXPECT_FALSE(RegistroAlterado(&vazio));
}
