// Data-aware controls: showing the field, entering edit on typing, writing on exit and on
// post, refused values keeping the focus, read-only states, exact kinds.
#include <gtest/gtest.h>

#include "platform/db/Errors.h"
#include "platform/ui/ControlExtras.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Kind.h"
#include "platform/ui/Util.h"
#include "tests/platform/ui/MemDataset.h"
#include "tests/platform/ui/UiTestSupport.h"

using namespace korva::ui;
using korva::db::DataSetState;
using korva::db::FieldType;
using korva::ui::test::ErrorRecorder;
using korva::ui::test::MemDataset;
using korva::ui::test::pressKey;
using korva::ui::test::typeText;

namespace {

struct DataControlsTest : ::testing::Test {
  MemDataset ds{{{"NOME", FieldType::String, 40},
                 {"VALOR", FieldType::Float},
                 {"DATA", FieldType::DateTime},
                 {"ATIVO", FieldType::String, 1},
                 {"ID_BANCO", FieldType::Float},
                 {"OBS", FieldType::Memo}},
                {{"Ana", 10.5, QDateTime(QDate(2026, 1, 2), QTime()), "S", 237.0, "linha 1"},
                 {"Bia", QVariant(), QVariant(), "N", 1.0, QVariant()}}};
  MemDataset banks{{{"CODIGO", FieldType::Float}, {"NOME", FieldType::String, 30}},
                   {{1.0, "Banco do Brasil"}, {237.0, "Bradesco"}, {341.0, "Itaú"}}};
  korva::db::DataSource src{&ds};
  korva::db::DataSource bankSrc{&banks};
  ScriptedModalRunner runner;
  ScriptedPrompts prompts;
  Form form;
  DbEdit* nome = new DbEdit(&form, "EdNome");
  DbCalcEdit* valor = new DbCalcEdit(&form, "EdValor");
  DbDateEdit* data = new DbDateEdit(&form, "EdData");

  DataControlsTest() {
    ds.Open();
    banks.Open();
    int y = 0;
    for (DataControl* c : std::initializer_list<DataControl*>{nome, valor, data}) {
      c->SetDataSource(&src);
      dynamic_cast<QWidget*>(c)->setGeometry(0, y += 30, 120, 24);
    }
    nome->SetDataField("NOME");
    valor->SetDataField("VALOR");
    data->SetDataField("DATA");
    form.resize(300, 300);
  }
  // Runs body with the form shown modally (offscreen) and active.
  void shown(const std::function<void(Form&)>& body) {
    runner.then([&](Form& f) {
      body(f);
      f.SetModalResult(mrOk);
    });
    form.ShowModal();
  }
};

TEST_F(DataControlsTest, ShowTheCurrentRecordAndFollowTheCursor) {
  EXPECT_EQ(nome->text(), "Ana");
  EXPECT_EQ(data->text(), ds.FieldByName("DATA").DisplayText());
  ds.Next();
  EXPECT_EQ(nome->text(), "Bia");
  EXPECT_EQ(valor->text(), "");
  ds.Edit();
  ds.FieldByName("NOME").SetAsString("Bruna");  // written by code: the control shows it
  EXPECT_EQ(nome->text(), "Bruna");
}

// A field's new format reaches the controls showing that field; the others keep their text
// and are not set again (setting a line's text clears its undo history and selection).
TEST_F(DataControlsTest, AFormatChangeReachesOnlyTheControlsOfItsField) {
  nome->setSelection(0, 2);
  ds.FieldByName("VALOR").SetDisplayFormat(",0.00");
  EXPECT_EQ(valor->text(), "10,50");
  EXPECT_EQ(nome->selectedText(), "An");
  ds.FieldByName("VALOR").SetDisplayFormat(",0.00");  // the same format: nothing to show again
  EXPECT_EQ(valor->text(), "10,50");
  ds.Edit();  // the same values shown again leave the text as it is
  EXPECT_EQ(nome->selectedText(), "An");
  ds.FieldByName("NOME").SetAsString("Anabela");
  EXPECT_EQ(nome->text(), "Anabela");
}

TEST_F(DataControlsTest, TypingEntersEditAndLeavingWritesTheField) {
  shown([&](Form& f) {
    f.SetActiveControl(nome);
    nome->selectAll();
    typeText(&f, "Carla");
    EXPECT_EQ(ds.State(), DataSetState::Edit);
    EXPECT_EQ(ds.FieldByName("NOME").AsString(), "Ana");  // not yet written
    f.SetActiveControl(valor);
    EXPECT_EQ(ds.FieldByName("NOME").AsString(), "Carla");
  });
}

TEST_F(DataControlsTest, PostWritesTheTextStillBeingTyped) {
  shown([&](Form& f) {
    f.SetActiveControl(valor);
    valor->selectAll();
    typeText(&f, "1234,5");
    ds.Post();
    EXPECT_DOUBLE_EQ(ds.FieldByName("VALOR").AsFloat(), 1234.5);
  });
}

TEST_F(DataControlsTest, AValueTheFieldRefusesKeepsTheFocus) {
  ErrorRecorder errors;
  int nomeEnters = 0;
  nome->OnEnter = [&](QObject*) { ++nomeEnters; };
  shown([&](Form& f) {
    f.SetActiveControl(data);
    data->selectAll();
    typeText(&f, "31/02/2026");
    EXPECT_THROW(f.SetActiveControl(nome), korva::Error);
    EXPECT_EQ(f.ActiveControl(), data);
    pressKey(&f, Qt::Key_Tab);  // the user's own move: refused the same way, through the handler
    QApplication::processEvents();
    EXPECT_EQ(f.ActiveControl(), data);
    EXPECT_TRUE(data->hasFocus());
    EXPECT_EQ(nomeEnters, 0);  // the control the focus was going to never entered
    EXPECT_EQ(ds.FieldByName("DATA").AsDateTime().date(), QDate(2026, 1, 2));
    data->setText("");
    data->textEdited("");
    f.SetActiveControl(nome);  // an empty date is Null
    EXPECT_TRUE(ds.FieldByName("DATA").IsNull());
  });
  ASSERT_FALSE(errors.texts.isEmpty());
  EXPECT_TRUE(errors.texts.first().contains("31/02/2026"));
}

TEST_F(DataControlsTest, ReadOnlyControlsAndDatasetsRefuseTyping) {
  nome->SetReadOnly(true);
  EXPECT_TRUE(nome->isReadOnly());
  MemDataset fixed{{{"NOME", FieldType::String, 10}}, {{"Ana"}}};
  fixed.SetCachedUpdates(false);  // no cache, no update object: cannot be modified
  fixed.Open();
  korva::db::DataSource fixedSrc(&fixed);
  valor->SetDataSource(&fixedSrc);
  valor->SetDataField("NOME");
  EXPECT_TRUE(valor->isReadOnly());
  shown([&](Form& f) {
    f.SetActiveControl(nome);
    const int beeps = beepCount();
    nome->setReadOnly(false);  // even with the editor open, the control's own setting refuses the text
    nome->selectAll();
    typeText(&f, "zz");
    EXPECT_EQ(beepCount(), beeps + 1);  // the refused key; the editor is read-only again after it
    EXPECT_EQ(nome->text(), "Ana");
    EXPECT_EQ(ds.State(), DataSetState::Browse);
  });
}

TEST_F(DataControlsTest, ChoosingControlsWriteAtOnce) {
  auto* ativo = new DbCheckBox(&form, "CbAtivo", "Ativo");
  ativo->ValueChecked = "S";
  ativo->ValueUnchecked = "N";
  ativo->SetDataSource(&src);
  ativo->SetDataField("ATIVO");
  auto* radio = new DbRadioGroup(&form, "RgAtivo");
  radio->SetItems({"Sim", "Não"});
  radio->SetValues({"S", "N"});
  radio->SetDataSource(&src);
  radio->SetDataField("ATIVO");
  auto* banco = new DbLookupComboBox(&form, "LcBanco");
  banco->KeyField = "CODIGO";
  banco->ListField = "NOME";
  banco->SetListSource(&bankSrc);
  banco->SetDataSource(&src);
  banco->SetDataField("ID_BANCO");

  EXPECT_TRUE(ativo->isChecked());
  EXPECT_EQ(radio->ItemIndex(), 0);
  EXPECT_EQ(banco->currentText(), "Bradesco");
  ativo->click();
  EXPECT_EQ(ds.FieldByName("ATIVO").AsString(), "N");
  EXPECT_EQ(radio->ItemIndex(), 1);  // the other control of the field follows
  banco->setCurrentIndex(2);
  EXPECT_DOUBLE_EQ(ds.FieldByName("ID_BANCO").AsFloat(), 341.0);
  ds.Cancel();
  EXPECT_TRUE(ativo->isChecked());
  EXPECT_EQ(banco->currentText(), "Bradesco");
  ds.Next();
  EXPECT_FALSE(ativo->isChecked());
  EXPECT_EQ(banco->currentText(), "Banco do Brasil");
}

// A lookup without a field is a pick list: the choice stays and gives its key.
TEST_F(DataControlsTest, LookupWithoutAFieldKeepsThePick) {
  auto* banco = new DbLookupComboBox(&form, "LcEscolha");
  banco->KeyField = "CODIGO";
  banco->ListField = "NOME";
  banco->SetListSource(&bankSrc);
  int mudancas = 0;
  banco->OnChange = [&](QObject*) { ++mudancas; };
  EXPECT_EQ(banco->currentIndex(), -1);
  EXPECT_FALSE(banco->KeyValue().isValid());
  banco->setCurrentIndex(2);
  EXPECT_EQ(banco->currentIndex(), 2);
  EXPECT_DOUBLE_EQ(banco->KeyValue().toDouble(), 341.0);
  EXPECT_EQ(mudancas, 1);
  banco->RefreshList();  // a list read again starts without a pick
  EXPECT_EQ(banco->currentIndex(), -1);
  EXPECT_EQ(mudancas, 1);
}

// Following the list: a pick moves the list's cursor to its row, and the list's cursor moved
// elsewhere (a locate, a reopen) shows as the pick; the pick sends one change.
TEST_F(DataControlsTest, LookupWithoutAFieldCanMoveItsListsCursor) {
  auto* banco = new DbLookupComboBox(&form, "LcCursor");
  banco->KeyField = "CODIGO";
  banco->ListField = "NOME";
  banco->ListCursorFollows = true;
  banco->SetListSource(&bankSrc);
  int mudancas = 0;
  banco->OnChange = [&](QObject*) { ++mudancas; };
  EXPECT_EQ(banco->currentIndex(), 0);  // the list's current row
  banco->setCurrentIndex(2);
  EXPECT_DOUBLE_EQ(banks.FieldByName("CODIGO").AsFloat(), 341.0);
  EXPECT_EQ(mudancas, 1);
  ASSERT_TRUE(banks.Locate("CODIGO", 237.0));
  EXPECT_EQ(banco->currentIndex(), 1);
  EXPECT_EQ(banco->Text(), "Bradesco");
  EXPECT_EQ(mudancas, 1);  // a cursor moved by code is no pick
  banks.Close();
  banks.Open();
  EXPECT_EQ(banco->currentIndex(), 0);
  banks.Close();
  EXPECT_EQ(banco->currentIndex(), -1);
  EXPECT_FALSE(banco->KeyValue().isValid());
}

TEST_F(DataControlsTest, MemoAndSpinEditWriteOnPost) {
  auto* obs = new DbMemo(&form, "MmObs");
  obs->SetDataSource(&src);
  obs->SetDataField("OBS");
  auto* spin = new DbSpinEdit(&form, "SeBanco");
  spin->SetDataSource(&src);
  spin->SetDataField("ID_BANCO");
  EXPECT_EQ(obs->toPlainText(), "linha 1");
  EXPECT_EQ(spin->value(), 237);
  obs->setPlainText("linha 1\nlinha 2");
  spin->setValue(341);
  EXPECT_EQ(ds.State(), DataSetState::Edit);
  ds.Post();
  EXPECT_EQ(ds.FieldByName("OBS").AsString(), "linha 1\nlinha 2");
  EXPECT_DOUBLE_EQ(ds.FieldByName("ID_BANCO").AsFloat(), 341.0);
}

TEST_F(DataControlsTest, EachControlReportsItsExactKind) {
  struct Case {
    QWidget* w;
    const char* name;
  };
  const Case cases[] = {
      {nome, "TDBEdit"},
      {valor, "TcxDBCalcEdit"},
      {data, "TDBDateEdit"},
      {new DbSuiteDateEdit(&form, "a"), "TcxDBDateEdit"},
      {new DateEdit(&form, "b"), "TcxDateEdit"},
      {new DbMemo(&form, "c"), "TDBMemo"},
      {new DbRichMemo(&form, "d"), "TcxDBMemo"},
      {new DbCheckBox(&form, "e"), "TDBCheckBox"},
      {new DbRadioGroup(&form, "f"), "TDBRadioGroup"},
      {new DbComboBox(&form, "g"), "TDBComboBox"},
      {new DbLookupComboBox(&form, "h"), "TDBLookupComboBox"},
      {new DbSpinEdit(&form, "i"), "TcxDBSpinEdit"},
      {new DbText(&form, "j"), "TDBText"},
  };
  for (const Case& c : cases) EXPECT_EQ(className(c.w), c.name);
  EXPECT_EQ(kindOf(data), Kind::DbDateEdit);  // not the edit it is made from
  EXPECT_EQ(kindOf(valor), Kind::DbCalcEdit);
}

TEST_F(DataControlsTest, DbTextShowsTheDisplayTextAsPlainTextFollowingCursorAndEdits) {
  auto* text = new DbText(&form, "DBText1");
  ds.FieldByName("VALOR").SetDisplayFormat("#,##0.00");
  text->SetDataSource(&src);
  text->SetDataField("VALOR");
  EXPECT_EQ(text->Caption(), "10,50");
  ds.Next();
  EXPECT_EQ(text->Caption(), "");  // Null
  ds.Edit();
  ds.FieldByName("VALOR").SetAsFloat(1234.5);
  EXPECT_EQ(text->Caption(), "1.234,50");
  ds.FieldByName("NOME").SetAsString("x");  // another field: still its own
  EXPECT_EQ(text->Caption(), "1.234,50");
  ds.Cancel();
  EXPECT_EQ(text->Caption(), "");
  ds.First();
  text->SetDataField("NOME");
  ds.Edit();
  ds.FieldByName("NOME").SetAsString("<b>Ana</b> & Cia");
  EXPECT_EQ(text->text(), "<b>Ana</b> & Cia");
  EXPECT_EQ(text->textFormat(), Qt::PlainText);
  EXPECT_EQ(text->focusPolicy(), Qt::NoFocus);
  ds.Cancel();
  src.SetEnabled(false);
  EXPECT_EQ(text->Caption(), "");
  src.SetEnabled(true);
  EXPECT_EQ(text->Caption(), "Ana");
  ds.Close();
  EXPECT_EQ(text->Caption(), "");
}

TEST_F(DataControlsTest, DisabledEditorsShowTheButtonFace) {
  nome->SetColor(clMenu());
  EXPECT_EQ(nome->palette().color(QPalette::Active, QPalette::Base), clMenu());
  nome->setEnabled(false);
  EXPECT_EQ(nome->palette().color(QPalette::Disabled, QPalette::Base), clBtnFace());
  nome->setEnabled(true);
  nome->SetColor(clWhite());
  EXPECT_EQ(nome->palette().color(QPalette::Active, QPalette::Base), QColor(Qt::white));
}

// The field's edit mask shapes the text shown and the text typed; without saved literals only
// the typed characters reach the field.
TEST_F(DataControlsTest, AnEditShowsAndTakesItsValueThroughTheFieldsEditMask) {
  struct Case {
    const char* mask;
    const char* stored;   // the field's value before
    const char* shown;    // what the edit shows for it
    const char* typed;    // digits the user types over everything
    const char* written;  // what the field holds afterwards
  };
  const Case cases[] = {
      {"99.999.999/9999-99;0;_", "12345678000190", "12.345.678/0001-90", "98765432000110", "98765432000110"},
      {"999.999.999-99;0;_", "12345678901", "123.456.789-01", "10987654321", "10987654321"},
      {"99/99;1;_", "12/34", "12/34", "5678", "56/78"},
      {"!99/99/0000;0;", "25122026", "25/12/2026", "01022027", "01022027"},  // a date typed as digits
      {"", "12345", "12345", "678", "678"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    ds.Cancel();
    ds.First();
    ds.Edit();
    ds.FieldByName("NOME").SetAsString(c.stored);
    ds.FieldByName("NOME").SetEditMask(c.mask);
    nome->SetDataField("NOME");  // a mask set at run time shows once the control reads the field again
    EXPECT_EQ(nome->displayText(), c.shown);
    shown([&](Form& f) {
      f.SetActiveControl(nome);
      nome->selectAll();
      nome->del();
      nome->setCursorPosition(0);
      typeText(&f, c.typed);
      f.SetActiveControl(valor);
    });
    EXPECT_EQ(ds.FieldByName("NOME").AsString(), c.written);
  }
  ds.FieldByName("NOME").SetEditMask("99.999.999/9999-99;0;_");
  nome->SetDataField("NOME");
  shown([&](Form& f) {  // nothing typed in the mask's places: Null
    f.SetActiveControl(nome);
    nome->selectAll();
    nome->del();
    nome->textEdited(nome->text());
    f.SetActiveControl(valor);
  });
  EXPECT_TRUE(ds.FieldByName("NOME").IsNull());
}

// A memo's maximum length cuts what the user types or pastes beyond it; a longer value read
// from the field is shown whole and may only shrink.
TEST_F(DataControlsTest, AMemoKeepsTheUserWithinItsMaximumLength) {
  auto* obs = new DbMemo(&form, "MmObs");
  obs->SetDataSource(&src);
  obs->SetDataField("OBS");
  SetMemoMaxLength(obs, 10);
  shown([&](Form& f) {
    f.SetActiveControl(obs);
    obs->moveCursor(QTextCursor::End);
    const int beeps = beepCount();
    typeText(&f, "abcdef");  // "linha 1" holds 7: three more fit
    EXPECT_EQ(obs->toPlainText(), "linha 1abc");
    EXPECT_GT(beepCount(), beeps);
    obs->moveCursor(QTextCursor::Start);
    obs->insertPlainText("XY");  // a paste at the start: nothing of it fits
    EXPECT_EQ(obs->toPlainText(), "linha 1abc");
  });
  ds.Post();
  EXPECT_EQ(ds.FieldByName("OBS").AsString(), "linha 1abc");
  ds.Edit();
  ds.FieldByName("OBS").SetAsString("uma linha bem longa");
  EXPECT_EQ(obs->toPlainText(), "uma linha bem longa");
  shown([&](Form& f) {
    f.SetActiveControl(obs);
    obs->moveCursor(QTextCursor::End);
    typeText(&f, "z");
    EXPECT_EQ(obs->toPlainText(), "uma linha bem longa");
    pressKey(&f, Qt::Key_Backspace);
    EXPECT_EQ(obs->toPlainText(), "uma linha bem long");
  });
}

// A key-press handler may rewrite the memo's text and put the caret at the end: the key then
// lands after the new text, and the maximum length still holds.
TEST_F(DataControlsTest, AMemoKeyPressHandlerRewritesTheTextBeforeTheKeyLands) {
  auto* obs = new DbMemo(&form, "MmObs");
  obs->SetDataSource(&src);
  obs->SetDataField("OBS");
  SetMemoMaxLength(obs, 8);
  obs->OnKeyPress = [&](QObject*, QChar&) {
    const QString t = obs->toPlainText();
    if (t.size() == 1 && t[0].isDigit()) {
      obs->setPlainText("+55" + t);
      obs->moveCursor(QTextCursor::End);
    }
  };
  ds.Next();  // OBS is Null here
  shown([&](Form& f) {
    f.SetActiveControl(obs);
    typeText(&f, "51987");
    EXPECT_EQ(obs->toPlainText(), "+5551987");
    EXPECT_EQ(obs->textCursor().position(), 8);
    EXPECT_EQ(ds.State(), DataSetState::Edit);
    typeText(&f, "6");  // beyond the maximum
    EXPECT_EQ(obs->toPlainText(), "+5551987");
  });
  ds.Post();
  EXPECT_EQ(ds.FieldByName("OBS").AsString(), "+5551987");
}

// The time edit shows and takes "hh:nn"; the field keeps its date, a Null field gets the zero
// date; an empty text is Null; a text that is no time is refused and keeps the focus.
TEST_F(DataControlsTest, ATimeEditShowsAndTakesHoursAndMinutes) {
  ErrorRecorder errors;
  auto* hora = new DbTimeEdit(&form, "EdHora");
  hora->SetDataSource(&src);
  hora->SetDataField("DATA");
  hora->setGeometry(0, 150, 80, 24);
  EXPECT_EQ(className(hora), "TDBDateEdit");
  EXPECT_EQ(inheritedKindOf(hora), Kind::DbDateEdit);
  ds.Edit();
  ds.FieldByName("DATA").SetAsDateTime(QDateTime(QDate(2026, 1, 2), QTime(8, 5, 40)));
  EXPECT_EQ(hora->text(), "08:05");
  const struct {
    const char* typed;
    bool nullBefore;
    QVariant stored;  // Null: the field is cleared
  } cases[] = {
      {"14:30", false, QDateTime(QDate(2026, 1, 2), QTime(14, 30))},
      {"7:05", true, QDateTime(QDate(1899, 12, 30), QTime(7, 5))},
      {"2359", false, QDateTime(QDate(2026, 1, 2), QTime(23, 59))},
      {"", false, QVariant()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    if (c.nullBefore) ds.FieldByName("DATA").Clear();
    else ds.FieldByName("DATA").SetAsDateTime(QDateTime(QDate(2026, 1, 2), QTime(8, 5)));
    shown([&](Form& f) {
      f.SetActiveControl(hora);
      hora->selectAll();
      pressKey(&f, Qt::Key_Delete);
      typeText(&f, c.typed);
      f.SetActiveControl(nome);
    });
    if (c.stored.isNull()) EXPECT_TRUE(ds.FieldByName("DATA").IsNull());
    else EXPECT_EQ(ds.FieldByName("DATA").AsDateTime(), c.stored.toDateTime());
  }
  ds.FieldByName("DATA").SetAsDateTime(QDateTime(QDate(2026, 1, 2), QTime(8, 5)));
  shown([&](Form& f) {
    f.SetActiveControl(hora);
    hora->selectAll();
    typeText(&f, "ab");  // letters never get in
    EXPECT_EQ(hora->text(), "08:05");
    pressKey(&f, Qt::Key_Delete);
    typeText(&f, "25:00");
    EXPECT_THROW(f.SetActiveControl(nome), korva::Error);
    EXPECT_EQ(f.ActiveControl(), hora);
  });
  EXPECT_EQ(ds.FieldByName("DATA").AsDateTime().time(), QTime(8, 5));
}

// A fixed list whose key handlers discard every key changes only by the mouse: no key picks,
// steps or opens the list, and the row does not enter edit.
TEST_F(DataControlsTest, AListDiscardingItsKeysKeepsItsValue) {
  auto* tipo = new DbComboBox(&form, "DBComboBox1", false);
  tipo->SetItems({"S", "N", "T"});
  tipo->SetDataSource(&src);
  tipo->SetDataField("ATIVO");
  tipo->setGeometry(0, 150, 80, 24);
  const auto keys = [&](Form& f) {
    f.SetActiveControl(tipo);
    pressKey(&f, Qt::Key_Down);
    pressKey(&f, Qt::Key_End);
    pressKey(&f, Qt::Key_F4);
    pressKey(&f, Qt::Key_Down, Qt::AltModifier);
    pressKey(&f, Qt::Key_Space, {}, " ");
    typeText(&f, "t");
    QApplication::processEvents();
  };
  shown([&](Form& f) {  // without the handlers a key does move it: the check below means something
    f.SetActiveControl(tipo);
    pressKey(&f, Qt::Key_Down);
    EXPECT_EQ(tipo->Text(), "N");
  });
  ds.Cancel();
  EXPECT_EQ(tipo->Text(), "S");

  tipo->OnKeyDown = [](QObject*, int& key, Qt::KeyboardModifiers) { key = 0; };
  tipo->OnKeyPress = [](QObject*, QChar& key) { key = QChar(); };
  shown([&](Form& f) {
    keys(f);
    EXPECT_FALSE(tipo->view()->isVisible());
    EXPECT_EQ(tipo->Text(), "S");
  });
  EXPECT_EQ(ds.State(), DataSetState::Browse);
  EXPECT_EQ(ds.FieldByName("ATIVO").AsString(), "S");
}

// Radio items by position: a disabled item cannot be picked, the others still can, code may
// still choose it; a read-only group refuses every pick and keeps the field.
TEST_F(DataControlsTest, RadioItemsAreEnabledByPositionAndAGroupCanBeReadOnly) {
  auto* radio = new DbRadioGroup(&form, "RgAtivo");
  radio->SetItems({"Sim", "Não", "Talvez"});
  radio->SetValues({"S", "N", "T"});
  radio->SetDataSource(&src);
  radio->SetDataField("ATIVO");
  auto* plain = new RadioGroup(&form, "RgPlano");
  plain->SetItems({"Um", "Dois"});
  plain->SetItemIndex(0);
  SetRadioItemEnabled(radio, 1, false);
  SetRadioItemEnabled(plain, 1, false);
  radio->setEnabled(false);  // the group's own state hides no item's setting
  EXPECT_FALSE(RadioItemEnabled(radio, 1));
  EXPECT_TRUE(RadioItemEnabled(radio, 2));
  EXPECT_FALSE(RadioItemEnabled(radio, 7));
  radio->setEnabled(true);
  shown([&](Form&) {
    auto button = [](QWidget* g, int i) { return g->findChild<QAbstractButton*>(g->objectName() + "_" + QString::number(i)); };
    button(radio, 1)->click();
    button(plain, 1)->click();
    EXPECT_EQ(ds.FieldByName("ATIVO").AsString(), "S");
    EXPECT_EQ(plain->ItemIndex(), 0);
    button(radio, 2)->click();
    EXPECT_EQ(ds.FieldByName("ATIVO").AsString(), "T");
    radio->SetItemIndex(1);  // code chooses the disabled item
    EXPECT_EQ(ds.FieldByName("ATIVO").AsString(), "N");
    radio->SetReadOnly(true);
    button(radio, 0)->click();
    EXPECT_EQ(ds.FieldByName("ATIVO").AsString(), "N");
    EXPECT_EQ(radio->ItemIndex(), 1);
  });
}

// A radio group hears of every value it shows (the user's choice after its write, another row,
// a field written by code), and the focus entering or leaving it through its items runs its
// enter and exit rules once; moving between its own items is neither.
TEST_F(DataControlsTest, RadioGroupValueChangesAndFocusThroughItsItems) {
  auto* radio = new DbRadioGroup(&form, "RgAtivo");
  radio->SetItems({"Sim", "Não"});
  radio->SetValues({"S", "N"});
  QStringList vistos;
  int escolhas = 0, entradas = 0, saidas = 0;
  radio->OnValueChange = [&](QObject*) { vistos << QString::number(radio->ItemIndex()); };
  radio->OnChange = [&](QObject*) { ++escolhas; };
  radio->OnEnter = [&](QObject*) { ++entradas; };
  radio->OnExit = [&](QObject*) { ++saidas; };
  radio->SetDataSource(&src);
  radio->SetDataField("ATIVO");
  radio->setGeometry(0, 120, 200, 60);
  ds.Next();
  ds.Edit();
  ds.FieldByName("ATIVO").SetAsString("S");
  ds.FieldByName("NOME").SetAsString("Bea");  // another field: the value shown stays
  EXPECT_EQ(vistos, (QStringList{"0", "1", "0"}));
  EXPECT_EQ(escolhas, 0);
  shown([&](Form& f) {
    auto item = [&](int i) { return radio->findChild<QAbstractButton*>("RgAtivo_" + QString::number(i)); };
    f.SetActiveControl(nome);
    item(0)->setFocus(Qt::TabFocusReason);
    item(1)->setFocus(Qt::TabFocusReason);
    item(1)->click();
    EXPECT_EQ(entradas, 1);
    EXPECT_EQ(saidas, 0);
    f.SetActiveControl(valor);
    EXPECT_EQ(saidas, 1);
  });
  EXPECT_EQ(escolhas, 1);
  EXPECT_EQ(vistos.last(), "1");
  EXPECT_EQ(ds.FieldByName("ATIVO").AsString(), "N");
}

}  // namespace
