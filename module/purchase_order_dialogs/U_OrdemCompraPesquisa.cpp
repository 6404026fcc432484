/*
 * Turns the filter entries into parameters of the list window's MainTable and reopens that query,
 * so the results appear in the list and not here. An entity code travels in two steps: leaving its
 * field, or picking from its search button, checks the code and stores the entity's key in
 * assessor or proprietario; the search later sends that key, provided the code field is not 0. The
 * exit handlers must therefore have run before SpeedButton1Click reads the keys. The two rancher
 * fields share one key, which is why a code in one locks the other.
 */
#include "module/purchase_order_dialogs/U_OrdemCompraPesquisa.h"

#include "module/core/U_KORVA.h"
#include "module/framework/C_PesquisaGlobal5.h"
#include "module/framework/CodigoPesquisa.h"
#include "module/framework/CriaConsulta.h"
#include "module/purchase_orders/U_OrdemCompra.h"
#include "platform/db/Field.h"
#include "platform/db/Value.h"
#include "platform/ui/Prompts.h"

QPointer<TF_OrdemCompraPesquisa> F_OrdemCompraPesquisa;

using korva::db::Query;

using framework::CriaConsulta;

namespace {

const QString kBase = QStringLiteral("Data_Base");

// DISTINCT keeps an entity with several relations of the same type down to one row in the picker.
const QString kEntidadesDoTipo = QStringLiteral(
    "SELECT DISTINCT E.CODIGO_ENTIDADE \"Entidade\", E.NOME \"Nome\", E.CPF_CNPJ\n"
    "  FROM KORVA_VEN.ENTIDADE E\n"
    "  JOIN KORVA_VEN.RELACIONAMENTO_ENTIDADE R ON R.ID_ENTIDADE = E.ID_ENTIDADE\n"
    " WHERE R.ID_TIPO_ENTIDADE = :ID_TIPO_ENTIDADE");

// Tests whether the entity has at least one relation of the given type. A null key on either side
// equals nothing in SQL, so it finds no row and the answer is false.
bool relacionada(const QVariant& entidade, const QVariant& tipo) {
  Query q(kBase);
  q.SQL().SetText(QStringLiteral("SELECT 1 FROM KORVA_VEN.RELACIONAMENTO_ENTIDADE R\n"
                                 " WHERE R.ID_ENTIDADE = :ID_ENTIDADE AND R.ID_TIPO_ENTIDADE = :ID_TIPO_ENTIDADE"));
  q.ParamByName(QStringLiteral("ID_ENTIDADE")).SetValue(entidade);
  q.ParamByName(QStringLiteral("ID_TIPO_ENTIDADE")).SetValue(tipo);
  q.Open();
  return !q.IsEmpty();
}

}  // namespace

TF_OrdemCompraPesquisa::TF_OrdemCompraPesquisa(TF_OrdemCompra* lista) : TCF_OrdemCompraPesquisa(lista), lista_(lista) {
  // Two scalar subqueries over DUAL give exactly one row with both keys; a type code that does not
  // exist leaves null in its column instead of losing the row. The quoted aliases are the names
  // tipoEntidade looks up.
  Q_Tipo_Entidade = CriaConsulta(tipoEntidade_, "Q_Tipo_Entidade", QStringLiteral(
          "SELECT (SELECT T.ID_TIPO_ENTIDADE FROM KORVA_VEN.TIPO_ENTIDADE T\n"
          "         WHERE T.CODIGO_TIPO_ENTIDADE = :CODIGO_TIPO_ASSESSOR) \"Assessor\",\n"
          "       (SELECT T.ID_TIPO_ENTIDADE FROM KORVA_VEN.TIPO_ENTIDADE T\n"
          "         WHERE T.CODIGO_TIPO_ENTIDADE = :CODIGO_TIPO_PECUARISTA) \"Pecuarista\"\n"
          "  FROM DUAL"));
  Q_Entidade = CriaConsulta(entidade_, "Q_Entidade", QStringLiteral(
          "SELECT E.ID_ENTIDADE, E.CODIGO_ENTIDADE, E.NOME FROM KORVA_VEN.ENTIDADE E\n"
          " WHERE E.CODIGO_ENTIDADE = :CODIGO_ENTIDADE"));
  // "<Todas>" sorts first: its key is 0.
  Q_EspecieGado = CriaConsulta(especieGado_, "Q_EspecieGado", QStringLiteral(
          "SELECT 0 ID_ESPECIE_GADO, '<Todas>' DESCRICAO FROM DUAL\n"
          "UNION ALL\n"
          "SELECT E.ID_ESPECIE_GADO, E.DESCRICAO FROM KORVA_PEC.ESPECIE_GADO E\n"
          " ORDER BY 1"));
  dsEspecieGado_ = std::make_unique<korva::db::DataSource>(Q_EspecieGado);
  DS_EspecieGado = dsEspecieGado_.get();
  DBLookupComboBox1->SetListSource(DS_EspecieGado);

  CheckBox7->OnClick = [this](QObject* s) { CheckBox7Click(s); };
  SpeedButton1->OnClick = [this](QObject* s) { SpeedButton1Click(s); };
  Localizar1->OnClick = [this](QObject* s) { SpeedButton1Click(s); };
  framework::LigaCodigoPesquisa(this, NumEdit4, SpeedButton2, &TF_OrdemCompraPesquisa::SpeedButton2Click,
                                &TF_OrdemCompraPesquisa::NumEdit4Exit);
  framework::LigaCodigoPesquisa(this, NumEdit5, SpeedButton3, &TF_OrdemCompraPesquisa::SpeedButton3Click,
                                &TF_OrdemCompraPesquisa::NumEdit5Exit);
  framework::LigaCodigoPesquisa(this, NumEdit1, SpeedButton4, &TF_OrdemCompraPesquisa::SpeedButton4Click,
                                &TF_OrdemCompraPesquisa::NumEdit1Exit);
}

TF_OrdemCompraPesquisa::~TF_OrdemCompraPesquisa() {
  // The data source and its query are members of this class and are destroyed right after this
  // body, while the inherited combo box still exists. Detaching it first keeps it from holding a
  // source that is gone.
  DBLookupComboBox1->SetListSource(nullptr);
}

// Reloads both lookups, then sets the dates to today, the species to its first row and the three
// entity codes to 0. The stored entity keys are not reset; the search ignores them while their
// code is 0.
void TF_OrdemCompraPesquisa::FormShow(QObject* Sender) {
  TCF_OrdemCompraPesquisa::FormShow(Sender);
  Q_Tipo_Entidade->Close();
  Q_Tipo_Entidade->ParamByName(QStringLiteral("CODIGO_TIPO_ASSESSOR")).SetAsInteger(6);
  Q_Tipo_Entidade->ParamByName(QStringLiteral("CODIGO_TIPO_PECUARISTA")).SetAsInteger(5);
  Q_Tipo_Entidade->Open();
  Q_EspecieGado->Close();
  Q_EspecieGado->Open();

  const QDate hoje = DataHoraLocal().date();
  AdrockDateTimeEdit1->SetDate(hoje);
  AdrockDateTimeEdit2->SetDate(hoje);
  // Index 0 is the "<Todas>" row, which exists only once Q_EspecieGado has been opened above.
  DBLookupComboBox1->setCurrentIndex(0);
  for (TNumEdit* e : {NumEdit4, NumEdit5, NumEdit1}) e->SetValue(0);
  for (korva::ui::Label* l : {Label6, Label7, Label8}) l->clear();
  // Both rancher codes are 0 again, so neither field stays locked out.
  bloqueia(NumEdit1, SpeedButton4, false);
  bloqueia(NumEdit5, SpeedButton3, false);
}

// Switches the period filter. Each click overwrites both dates, with today when ticked and with an
// invalid date when cleared, so dates typed before are lost; the search takes its fallback branch
// on invalid dates.
void TF_OrdemCompraPesquisa::CheckBox7Click(QObject*) {
  const bool data = CheckBox7->Checked();
  RadioGroup1->setEnabled(data);
  AdrockDateTimeEdit1->setEnabled(data);
  AdrockDateTimeEdit2->setEnabled(data);
  const QDate dia = data ? DataHoraLocal().date() : QDate();
  AdrockDateTimeEdit1->SetDate(dia);
  AdrockDateTimeEdit2->SetDate(dia);
}

// --- entity codes

QVariant TF_OrdemCompraPesquisa::tipoEntidade(const char* tipo) {
  // Opens the type keys on demand, so a code can be checked even while the query is closed. The
  // argument must be one of the two column aliases, "Assessor" or "Pecuarista".
  if (!Q_Tipo_Entidade->Active()) {
    Q_Tipo_Entidade->ParamByName(QStringLiteral("CODIGO_TIPO_ASSESSOR")).SetAsInteger(6);
    Q_Tipo_Entidade->ParamByName(QStringLiteral("CODIGO_TIPO_PECUARISTA")).SetAsInteger(5);
    Q_Tipo_Entidade->Open();
  }
  return Q_Tipo_Entidade->FieldByName(QString::fromLatin1(tipo)).AsVariant();
}

// Lets the user pick an entity of one type, then runs the field's own exit handler on the chosen
// code, so a picked code gets the same check, name, key and lock as a typed one.
void TF_OrdemCompraPesquisa::pesquisaEntidade(TNumEdit* codigo, const char* tipo, Saida saida) {
  SetActiveControl(codigo);
  const QVariant escolhido = F_PesquisaGlobal5->Open(kEntidadesDoTipo, 1, 2, 1, pgWordSearch, QString(),
                                                     {{QStringLiteral("ID_TIPO_ENTIDADE"), tipoEntidade(tipo)}});
  // Null means nothing was picked: the field, its label and the stored key stay as they were.
  if (korva::db::isNull(escolhido)) return;
  codigo->SetValue(escolhido.toDouble());
  (this->*saida)(codigo);
}

void TF_OrdemCompraPesquisa::SpeedButton2Click(QObject*) {
  pesquisaEntidade(NumEdit4, "Assessor", &TF_OrdemCompraPesquisa::NumEdit4Exit);
}
void TF_OrdemCompraPesquisa::SpeedButton3Click(QObject*) {
  pesquisaEntidade(NumEdit5, "Pecuarista", &TF_OrdemCompraPesquisa::NumEdit5Exit);
}
void TF_OrdemCompraPesquisa::SpeedButton4Click(QObject*) {
  pesquisaEntidade(NumEdit1, "Pecuarista", &TF_OrdemCompraPesquisa::NumEdit1Exit);
}

bool TF_OrdemCompraPesquisa::confereCodigo(TNumEdit* codigo, korva::ui::Label* nome, const char* tipo,
                                           const QString& recusa, double& entidade) {
  // Code 0 means no filter: it is accepted without a query, and entidade keeps its old value.
  if (codigo->Value() == 0) {
    nome->setText(QStringLiteral("<Todos>"));
    return true;
  }
  Q_Entidade->Close();
  Q_Entidade->ParamByName(QStringLiteral("CODIGO_ENTIDADE")).SetAsFloat(codigo->Value());
  Q_Entidade->Open();
  nome->setText(Q_Entidade->FieldByName(QStringLiteral("NOME")).AsString());
  // The key is stored before the type is checked, so a refused code leaves its key behind as well.
  // The code is then set to 0, and the search reads a key only beside a code other than 0.
  entidade = Q_Entidade->FieldByName(QStringLiteral("ID_ENTIDADE")).AsFloat();
  if (relacionada(Q_Entidade->FieldByName(QStringLiteral("ID_ENTIDADE")).AsVariant(), tipoEntidade(tipo))) return true;
  korva::ui::MessageDlg(recusa, korva::ui::MsgType::Information, korva::ui::mbOK);
  codigo->SetValue(0);
  nome->clear();
  return false;
}

// The button is locked together with its field, since the picker could otherwise still write a
// code into a locked field.
void TF_OrdemCompraPesquisa::bloqueia(TNumEdit* outro, korva::ui::SpeedButton* botao, bool bloqueado) {
  outro->setEnabled(!bloqueado);
  botao->setEnabled(!bloqueado);
  outro->SetColor(bloqueado ? korva::ui::clMenu() : korva::ui::clWindow());
}

// A refused code keeps the focus in its field (the silent abort after the box).
void TF_OrdemCompraPesquisa::NumEdit4Exit(QObject*) {
  if (!confereCodigo(NumEdit4, Label6, "Assessor", QStringLiteral("O Código selecionado não é um assessor válido! "),
                     assessor))
    throw korva::Abort();
}

// The lock follows the code as typed, so after a refused code the other field stays locked
// until this one is left with 0.
void TF_OrdemCompraPesquisa::NumEdit5Exit(QObject*) {
  // Must be read before confereCodigo, which sets a refused code to 0.
  const bool digitado = NumEdit5->Value() != 0;
  const bool aceito = confereCodigo(NumEdit5, Label7, "Pecuarista",
                                    QStringLiteral("O Código selecionado não é um pecuarista válido! "), proprietario);
  // Set before the abort below, which would otherwise skip it.
  bloqueia(NumEdit1, SpeedButton4, digitado);
  if (!aceito) throw korva::Abort();
}

// Mirrors NumEdit5Exit for the other rancher field. Both fill proprietario, so the search tells
// the two apart by which field holds a code.
void TF_OrdemCompraPesquisa::NumEdit1Exit(QObject*) {
  const bool digitado = NumEdit1->Value() != 0;
  const bool aceito = confereCodigo(NumEdit1, Label8, "Pecuarista",
                                    QStringLiteral("O Código selecionado não é um pecuarista válido! "), proprietario);
  bloqueia(NumEdit5, SpeedButton3, digitado);
  if (!aceito) throw korva::Abort();
}

// --- the search

void TF_OrdemCompraPesquisa::SpeedButton1Click(QObject*) {
  // lista_ is a QPointer and turns null when the list window is destroyed.
  if (!lista_) return;
  Query* t = lista_->MainTable;
  auto param = [t](const char* nome) -> korva::db::Param& { return t->ParamByName(QString::fromLatin1(nome)); };
  t->Close();
  t->Prepare();
  // Company and production line come from the list window's current selection, not from an entry
  // in this dialog.
  param("EMPRESA").SetValue(lista_->Q_Empresa->FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsVariant());
  param("ID_LINHA_PRODUCAO").SetValue(lista_->Q_Empresa->FieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).AsVariant());
  param("ASSESSOR").SetAsFloat(NumEdit4->Value() != 0 ? assessor : 0);
  // Starts from 0 and 0. A code in NumEdit5 sends the key with PROPRIETARIO_NOTA 0; a code in
  // NumEdit1 sends the key with PROPRIETARIO_NOTA 1, and would win if both fields were filled.
  param("PROPRIETARIO").SetAsFloat(0);
  param("PROPRIETARIO_NOTA").SetAsInteger(0);
  if (NumEdit5->Value() != 0) param("PROPRIETARIO").SetAsFloat(proprietario);
  if (NumEdit1->Value() != 0) {
    param("PROPRIETARIO").SetAsFloat(proprietario);
    param("PROPRIETARIO_NOTA").SetAsInteger(1);
  }
  const QVariant especie = DBLookupComboBox1->KeyValue();
  // An empty combo box sends 0, the same value as the "<Todas>" row.
  param("ID_ESPECIE_GADO").SetAsFloat(!DBLookupComboBox1->Text().isEmpty() ? especie.toDouble() : 0);
  param("ID_ORDEM_COMPRA_GADO").SetAsFloat(NumEdit6->Value());
  param("ID_ORDEM_EM_USO").SetAsFloat(0);

  // The final day counts whole: a closing stamped on it with its time of day is inside.
  const QDate inicio = AdrockDateTimeEdit1->Date();
  const QDate fim = AdrockDateTimeEdit2->Date();
  // Both dates are needed for a period. From the 10th to the 12th it runs from the 10th at
  // 00:00:00 to the 12th at 23:59:59; with either date missing, both bounds become midnight of the
  // server's current day.
  if (inicio.isValid() && fim.isValid()) {
    param("DATA_INICIO").SetAsDateTime(inicio.startOfDay());
    param("DATA_FIM").SetAsDateTime(QDateTime(fim, QTime(23, 59, 59)));
  } else {
    const QDateTime hoje = DataHoraServidor().date().startOfDay();
    param("DATA_INICIO").SetAsDateTime(hoje);
    param("DATA_FIM").SetAsDateTime(hoje);
  }
  // The array must keep the order of the radio items. Item 2 sets FECHAMENTO to 1 and the other
  // three to 0; with the box cleared, -1 matches no index and all four are 0.
  const int data = CheckBox7->Checked() ? RadioGroup1->ItemIndex() : -1;
  const char* chaves[] = {"ORDEM_COMPRA", "ABATE", "FECHAMENTO", "EMISSAO"};
  for (int i = 0; i < 4; ++i) param(chaves[i]).SetAsInteger(i == data ? 1 : 0);

  const std::pair<korva::ui::CheckBox*, const char*> situacoes[] = {
      {CheckBox1, "PE"}, {CheckBox2, "FE"}, {CheckBox3, "RE"}, {CheckBox4, "AC"}, {CheckBox5, "AP"}, {CheckBox6, "CA"}};
  // Each check box owns one numbered parameter: with only CheckBox2 ticked, SITUACAO2 is "FE" and
  // the other five get an empty string.
  for (int i = 0; i < 6; ++i)
    t->ParamByName(QStringLiteral("SITUACAO%1").arg(i + 1))
        .SetAsString(situacoes[i].first->Checked() ? QString::fromLatin1(situacoes[i].second) : QString());
  t->Open();
}
