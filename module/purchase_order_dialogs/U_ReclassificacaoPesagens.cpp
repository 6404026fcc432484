/*
 * Corrects the species, typification and quality of a slaughter lot's weighings, and closes the
 * lot. Q_Pesagens loads the lot given by loteDosPrecos and the grid edits its rows in memory;
 * B_ConfirmaClick then finds each weight class, writes the rows and reprices the lot in one
 * transaction. btnEncerrarLoteClick closes the lot without writing the grid's corrections, first
 * asking for the dead heads where the parameters call for it. Each opening of Q_Pesagens runs
 * Q_PesagensAfterOpen, which sets the field handlers, and the lookup queries must be open for
 * typed codes to be accepted.
 */
#include "module/purchase_order_dialogs/U_ReclassificacaoPesagens.h"

#include <QResizeEvent>
#include <QScopeGuard>

#include "module/core/CampoAtual.h"
#include "module/core/U_KORVA.h"
#include "module/framework/C_EntryGrid5.h"
#include "module/framework/CriaConsulta.h"
#include "module/purchase_order_dialogs/U_LoteAbateQuantidadeMortos.h"
#include "module/purchase_orders/U_OrdemCompraDetalhe.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/db/Value.h"
#include "platform/ui/Prompts.h"

// A QPointer, so it turns null by itself when the form is destroyed.
QPointer<TF_ReclassificacaoPesagens> F_ReclassificacaoPesagens;

using korva::db::Dataset;
using korva::db::Query;
using korva::ui::GridColumn;

using framework::CriaConsulta;

namespace {

// The queries created in this code for writing and for the class search use this database name,
// while the transaction is taken from Q_Pesagens. Both must mean the same connection, or a
// rollback would not reach the writes.
const QString kBase = QStringLiteral("Data_Base");

// Text made only of spaces counts as empty, but a zero does not: it reads as "0" and goes on to
// the lookup check.
bool vazio(const QVariant& v) { return korva::db::isNull(v) || v.toString().trimmed().isEmpty(); }

// Each write runs in replication mode, switched off again whatever happens.
QString emReplicacao(const char* comando) {
  // comando is placed between two package calls, so it must consist of complete statements, each
  // ending in a semicolon. The handler raises the error again, so the caller still sees it once
  // the mode is off.
  return QStringLiteral("begin\n"
                        "  KORVA.pkg_rpl.enable_replication_mode;\n") +
         QString::fromUtf8(comando) +
         QStringLiteral(" KORVA.pkg_rpl.disable_replication_mode;\n"
                        "exception\n"
                        "  when others then\n"
                        "    KORVA.pkg_rpl.disable_replication_mode;\n"
                        "    raise;\n"
                        "end;");
}

}  // namespace

// Sets up the queries, the grid and the hidden message panel; FormShow opens the data. In the
// weighings query SEQ falls back to the row's position by ID_CARCACA_PESAGEM when the slaughter
// record gives no sequence, and a null half counts as zero, so 120.5 and null total 120.5. The
// dead-head figures and "Pesadas" are totals of the whole lot repeated on each row, so whichever
// row is current can supply them.
TF_ReclassificacaoPesagens::TF_ReclassificacaoPesagens(QWidget* owner) : TF_Single_Form5(owner) {
  SetName(QStringLiteral("F_ReclassificacaoPesagens"));
  SetCaption(QString::fromUtf8("Reclassificação Pesagens"));
  resize(900, 520);

  B_Confirma = framework::BotaoBarra(ToolBar1, QStringLiteral("B_Confirma"), QString::fromUtf8("&Confirmar Alterações"),
                                     QString());
  B_Confirma->OnClick = [this](QObject* s) { B_ConfirmaClick(s); };
  btnEncerrarLote = framework::BotaoBarra(ToolBar1, QStringLiteral("btnEncerrarLote"), QStringLiteral("&Encerrar Lote"),
                                          QString());
  btnEncerrarLote->OnClick = [this](QObject* s) { btnEncerrarLoteClick(s); };
  framework::ArrangeToolBar({B_Confirma, btnEncerrarLote, B_Sair});

  // The lot's weighings in slaughter order, with the dead heads the company's typifications
  // count and those the pens record.
  Q_Pesagens = CriaConsulta(
          pesagens_, "Q_Pesagens",
          "SELECT X.* FROM (\n"
          "SELECT NVL(RA.SEQUENCIA_ABATE, ROW_NUMBER() OVER (ORDER BY CP.ID_CARCACA_PESAGEM)) SEQ,\n"
          "       CP.ID_CARCACA_PESAGEM, CP.ID_LOTE_ABATE, CP.ID_CLASSIFICACAO_PESAGEM CLASSIFICACAO,\n"
          "       CP.ID_ESPECIE_GADO ESPECIE_A, CP.ID_ESPECIE_GADO || '-' || E.DESCRICAO DESCRICAO_ESPECIE,\n"
          "       CP.ID_TIPIFICACAO_GADO TIPIFICACAO_A, CP.ID_QUALIDADE_CARCACA QUALIDADE_A, CP.PESO1 PESO_A,\n"
          "       TB.ID_TIPIFICACAO_GADO TIPIFICACAO_B, QB.ID_QUALIDADE_CARCACA QUALIDADE_B, CP.PESO2 PESO_B,\n"
          "       NVL(CP.PESO1, 0) + NVL(CP.PESO2, 0) PESO_TOTAL,\n"
          "       COUNT(1) OVER () \"Pesadas\",\n"
          "       (SELECT COUNT(1) FROM KORVA_PEC.CARCACA_PESAGEM M\n"
          "         WHERE M.ID_LOTE_ABATE = CP.ID_LOTE_ABATE AND M.ID_TIPIFICACAO_GADO = PA.TIPIFICACAO_MORTOS)\n"
          "         QUANTIDADE_MORTOS_VIAGEM,\n"
          "       (SELECT NVL(SUM(NVL(M.PESO1, 0) + NVL(M.PESO2, 0)), 0) FROM KORVA_PEC.CARCACA_PESAGEM M\n"
          "         WHERE M.ID_LOTE_ABATE = CP.ID_LOTE_ABATE AND M.ID_TIPIFICACAO_GADO = PA.TIPIFICACAO_MORTOS)\n"
          "         PESO_MORTOS_VIAGEM,\n"
          "       (SELECT COUNT(1) FROM KORVA_PEC.CARCACA_PESAGEM M\n"
          "         WHERE M.ID_LOTE_ABATE = CP.ID_LOTE_ABATE AND M.ID_TIPIFICACAO_GADO = PA.TIPIFICACAO_SEQUESTRO)\n"
          "         QUANTIDADE_MORTOS_SEQUESTRO,\n"
          "       (SELECT NVL(SUM(NVL(M.PESO1, 0) + NVL(M.PESO2, 0)), 0) FROM KORVA_PEC.CARCACA_PESAGEM M\n"
          "         WHERE M.ID_LOTE_ABATE = CP.ID_LOTE_ABATE AND M.ID_TIPIFICACAO_GADO = PA.TIPIFICACAO_SEQUESTRO)\n"
          "         PESO_MORTOS_SEQUESTRO,\n"
          "       (SELECT NVL(SUM(LC.QUANTIDADE_MORTO), 0) FROM KORVA_PEC.lote_abate_curral LC\n"
          "         WHERE LC.ID_LOTE_ABATE = CP.ID_LOTE_ABATE) quantidade_morto,\n"
          "       O.CODIGO_EMPRESA codigo_empresa, L.DATA_ENCERRAMENTO data_encerramento,\n"
          "       L.ID_ORDEM_COMPRA_GADO id_ordem_compra_gado\n"
          "  FROM KORVA_PEC.CARCACA_PESAGEM CP\n"
          "  JOIN KORVA_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = CP.ID_LOTE_ABATE\n"
          "  JOIN KORVA_PEC.ORDEM_COMPRA_GADO O ON O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO\n"
          "  LEFT JOIN KORVA_PEC.PARAMETROS PA ON PA.CODIGO_EMPRESA = O.CODIGO_EMPRESA\n"
          "  LEFT JOIN KORVA_PEC.REGISTRO_ABATE RA ON RA.ID_CARCACA_PESAGEM = CP.ID_CARCACA_PESAGEM\n"
          "  LEFT JOIN KORVA_PEC.ESPECIE_GADO E ON E.ID_ESPECIE_GADO = CP.ID_ESPECIE_GADO\n"
          "  LEFT JOIN KORVA_PEC.TIPIFICACAO_GADO TB ON TB.ID_TIPIFICACAO_GADO = CP.ID_TIPIFICACAO_GADO_B\n"
          "  LEFT JOIN KORVA_PEC.QUALIDADE_CARCACA QB ON QB.ID_QUALIDADE_CARCACA = CP.ID_QUALIDADE_CARCACA_B\n"
          " WHERE CP.ID_LOTE_ABATE = :ID_LOTE_ABATE\n"
          ") X\n"
          " ORDER BY X.SEQ, X.ID_CARCACA_PESAGEM");
  // Edited only in the grid: the corrections are written by the confirmation.
  updPesagens_ = std::make_unique<korva::db::UpdateSql>();
  framework::SoNoCache(*Q_Pesagens, *updPesagens_);
  // Attached before the first opening, so the opening in FormShow and each later reopening go
  // through it.
  Q_Pesagens->AfterOpen = [this](Dataset& d) { Q_PesagensAfterOpen(d); };
  fontePesagens_ = std::make_unique<korva::db::DataSource>(Q_Pesagens);
  DS_Pesagens = fontePesagens_.get();

  Q_Especie = CriaConsulta(especie_, "Q_Especie",
                           "SELECT ID_ESPECIE_GADO, DESCRICAO FROM KORVA_PEC.ESPECIE_GADO WHERE NVL(ATIVO, 1) = 1 "
                           "ORDER BY ID_ESPECIE_GADO");
  // The same list feeds two queries, one for each half. Locate moves a query's current row, and
  // separate queries keep a search for one half from moving the other's.
  const char* tipificacoes = "SELECT ID_TIPIFICACAO_GADO, DESCRICAO FROM KORVA_PEC.TIPIFICACAO_GADO "
                             "WHERE NVL(ATIVO, 1) = 1 ORDER BY ID_TIPIFICACAO_GADO";
  Q_Tipificacao = CriaConsulta(tipificacao_, "Q_Tipificacao", tipificacoes);
  Q_TipificacaoB = CriaConsulta(tipificacaoB_, "Q_TipificacaoB", tipificacoes);
  const char* qualidades = "SELECT ID_QUALIDADE_CARCACA, DESCRICAO FROM KORVA_PEC.QUALIDADE_CARCACA "
                           "ORDER BY ID_QUALIDADE_CARCACA";
  Q_Qualidade = CriaConsulta(qualidade_, "Q_Qualidade", qualidades);
  Q_QualidadeB = CriaConsulta(qualidadeB_, "Q_QualidadeB", qualidades);
  // Its company parameter stays unset here, because the company is known only once the weighings
  // are open.
  Q_Classificacao = CriaConsulta(classificacao_, "Q_Classificacao",
                                 "SELECT ID_CLASSIFICACAO_PESAGEM, DESCRICAO FROM KORVA_PEC.CLASSIFICACAO_PESAGEM\n"
                                 " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA AND ATIVO = 1 ORDER BY ID_CLASSIFICACAO_PESAGEM");

  CXG_Pesagens = new korva::ui::GridView(this, QStringLiteral("CXG_Pesagens"));
  CXG_Pesagens->SetDataSource(DS_Pesagens);
  // Returns the column's index, which is kept in a member because visibility, validation and the
  // focus rules address the columns by it.
  auto coluna = [this](const char* campo, const char* titulo, int largura, bool leitura) {
    const int c = CXG_Pesagens->AddColumn(QString::fromLatin1(campo), QString::fromUtf8(titulo), largura);
    CXG_Pesagens->Column(c).ReadOnly = leitura;
    return c;
  };
  colSeq = coluna("SEQ", "Seq.", 50, true);
  colEspecie = coluna("ESPECIE_A", "Espécie", 80, false);
  colTipificacao = coluna("TIPIFICACAO_A", "Tipificação", 80, false);
  colQualidade = coluna("QUALIDADE_A", "Qualidade", 80, false);
  colPesoA = coluna("PESO_A", "Peso Banda A", 90, true);
  colTipificacaoB = coluna("TIPIFICACAO_B", "Tipificação", 80, false);
  colQualidadeB = coluna("QUALIDADE_B", "Qualidade", 80, false);
  colPesoB = coluna("PESO_B", "Peso Banda B", 90, true);
  colPesoTotal = coluna("PESO_TOTAL", "Peso Total", 90, true);
  // Read-only because the class is not chosen by hand: the confirmation derives it from species
  // and total weight.
  colClassificacao = coluna("CLASSIFICACAO", "Classificação Pesagem", 130, true);
  CXG_Pesagens->RefreshColumns();

  // A lookup cell takes only a value of its list (an empty one is refused when leaving it);
  // a value taken posts the row at once.
  auto lista = [this](int c, Query* q, const char* chave) {
    CXG_Pesagens->Column(c).ImmediatePost = true;
    // q and chave are captured by value since this runs long after the constructor has ended;
    // chave points to a string literal, which stays valid.
    CXG_Pesagens->Column(c).OnValidate = [q, chave](QObject*, GridColumn&, QVariant& v) {
      if (vazio(v)) return;
      // A closed list refuses the value just as an unknown code does. Codes are compared as
      // numbers, so text that is not a number is searched as 0.
      if (!q->Active() || !q->Locate(QString::fromLatin1(chave), v.toDouble())) throw korva::Abort();
    };
  };
  lista(colEspecie, Q_Especie, "ID_ESPECIE_GADO");
  lista(colTipificacao, Q_Tipificacao, "ID_TIPIFICACAO_GADO");
  lista(colQualidade, Q_Qualidade, "ID_QUALIDADE_CARCACA");
  lista(colTipificacaoB, Q_TipificacaoB, "ID_TIPIFICACAO_GADO");
  lista(colQualidadeB, Q_QualidadeB, "ID_QUALIDADE_CARCACA");
  CXG_Pesagens->OnFocusedItemChanging = [this](QObject* s, int de, int para, bool& permite) {
    CXG_PesagensFocusedItemChanging(s, de, para, permite);
  };

  pnlmensagem = new korva::ui::Panel(this, QStringLiteral("pnlmensagem"));
  auto* aviso = new korva::ui::Label(pnlmensagem, QStringLiteral("Label1"),
                                     QStringLiteral("... Aguarde atualizando registros para precificação do lote"));
  aviso->setGeometry(10, 10, 460, 24);
  pnlmensagem->setVisible(false);
}

// The grid must let go of the data source before that is destroyed, and the source goes before the
// query it was built on. Reversing the steps would leave a pointer to a destroyed object.
TF_ReclassificacaoPesagens::~TF_ReclassificacaoPesagens() {
  CXG_Pesagens->SetDataSource(nullptr);
  fontePesagens_.reset();
}

void TF_ReclassificacaoPesagens::resizeEvent(QResizeEvent* e) {
  TF_Single_Form5::resizeEvent(e);
  const int w = e->size().width(), h = e->size().height();
  // QRect::bottom() is the last row inside the rectangle, hence the + 1: a bar 40 high at the top
  // has its bottom at 39 and the grid starts at 40.
  const int topo = Panel_ToolBar->geometry().bottom() + 1;
  CXG_Pesagens->setGeometry(0, topo, w, qMax(0, h - topo));
  // Centres the 480 by 44 panel: at 900 by 520 it stands at 210, 238. A window narrower than 480
  // would give a negative left edge, so that is held at 0.
  pnlmensagem->setGeometry(qMax(0, (w - 480) / 2), qMax(0, (h - 44) / 2), 480, 44);
}

// The lot whose prices the detail window shows (also while it has none).
QVariant TF_ReclassificacaoPesagens::loteDosPrecos() const {
  // Read afresh on each call, so loading, repricing and closing follow whatever lot the detail
  // window is on at that moment. Without that window the result is an invalid QVariant.
  if (!F_OrdemCompraDetalhe) return {};
  Query* precos = F_OrdemCompraDetalhe->Q_LoteAbatePreco;
  const QVariant lote = ValorAtual(precos, "ID_LOTE_ABATE");
  // With no lot in the current price row, the parameter still tells which lot the price query was
  // asked for.
  return korva::db::isNull(lote) ? precos->ParamByName(QStringLiteral("ID_LOTE_ABATE")).Value() : lote;
}

// The column's visibility doubles as the record of the company's setting. FormShow switches both B
// columns together, so testing one is enough.
bool TF_ReclassificacaoPesagens::MeiaCarcacaBVisivel() const {
  return CXG_Pesagens->Column(colTipificacaoB).Visible;
}

// Opening runs Q_PesagensAfterOpen, so the handlers, the close button and the edit state are
// renewed along with the rows. What the grid shows is replaced by what the database holds.
void TF_ReclassificacaoPesagens::abrePesagens() {
  Q_Pesagens->Close();
  Q_Pesagens->ParamByName(QStringLiteral("ID_LOTE_ABATE")).SetValue(loteDosPrecos());
  Q_Pesagens->Open();
}

void TF_ReclassificacaoPesagens::FormShow(QObject* Sender) {
  TF_Single_Form5::FormShow(Sender);
  // Only the value 1 shows the B columns; a null setting converts to 0 and hides them.
  const bool meiaB = BuscaValor(QStringLiteral("KORVA_PEC.PARAMETROS"), QStringLiteral("UTILIZA_DESCLASSIFICACAO_BANDA"),
                                QStringLiteral("CODIGO_EMPRESA"), QString(), EmpresaAtual())
                         .toInt() == 1;
  CXG_Pesagens->Column(colTipificacaoB).Visible = meiaB;
  CXG_Pesagens->Column(colQualidadeB).Visible = meiaB;
  CXG_Pesagens->RefreshColumns();
  // Opened before the weighings, whose cells need these lists to turn codes into descriptions.
  // Closing first makes each showing of the form read the lists again.
  for (Query* q : {Q_Especie, Q_Tipificacao, Q_TipificacaoB, Q_Qualidade, Q_QualidadeB}) {
    q->Close();
    q->Open();
  }
  abrePesagens();
  // Comes after abrePesagens because the company is taken from the current weighing. Until this
  // list is open, the class cells fall back to the bare code.
  Q_Classificacao->Close();
  Q_Classificacao->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(ValorAtual(Q_Pesagens, "codigo_empresa"));
  Q_Classificacao->Open();
}

void TF_ReclassificacaoPesagens::Q_PesagensAfterOpen(Dataset& DataSet) {
  for (const char* c : {"PESO_A", "PESO_B", "PESO_TOTAL"})
    DataSet.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(QStringLiteral("##,###,##0.00"));
  // The lot can be closed only while it has no closing date. This reflects the moment of loading,
  // which is why btnEncerrarLoteClick asks the database again.
  btnEncerrarLote->setEnabled(korva::db::isNull(ValorAtual(&DataSet, "data_encerramento")));
  // Lookup cells show the description of their code; the code is what is typed.
  const struct {
    const char* campo;
    Query* lista;
    const char* chave;
  } listas[] = {{"ESPECIE_A", Q_Especie, "ID_ESPECIE_GADO"},         {"TIPIFICACAO_A", Q_Tipificacao, "ID_TIPIFICACAO_GADO"},
                {"QUALIDADE_A", Q_Qualidade, "ID_QUALIDADE_CARCACA"}, {"TIPIFICACAO_B", Q_TipificacaoB, "ID_TIPIFICACAO_GADO"},
                {"QUALIDADE_B", Q_QualidadeB, "ID_QUALIDADE_CARCACA"},
                {"CLASSIFICACAO", Q_Classificacao, "ID_CLASSIFICACAO_PESAGEM"}};
  for (const auto& l : listas) {
    // Copied into locals so that the handler can capture them by value; the table and the loop
    // variable are gone when a cell asks for its text.
    Query* lista = l.lista;
    const QString chave = QString::fromLatin1(l.chave);
    DataSet.FieldByName(QString::fromLatin1(l.campo)).OnGetText = [lista, chave](korva::db::Field& f, bool exibicao) {
      // The bare code is returned while editing, for a null, for a closed list and for a code not
      // in the list. Code 3 thus shows its description in the grid but appears as 3 when the cell
      // is edited. Locate comes last, so it is not tried on a closed list.
      if (!exibicao || f.IsNull() || !lista->Active() || !lista->Locate(chave, f.AsFloat())) return f.AsString();
      return lista->FieldByName(QStringLiteral("DESCRICAO")).AsString();
    };
  }
  // The species' description follows the species chosen.
  DataSet.FieldByName(QStringLiteral("ESPECIE_A")).OnChange = [this](korva::db::Field& f) {
    QString texto;
    // Builds the same form as the query's DESCRICAO_ESPECIE: species 3 gives "3-" and its
    // description. A null or unknown species leaves the text empty. B_ConfirmaClick quotes this
    // field when no class is found.
    if (!f.IsNull() && Q_Especie->Locate(QStringLiteral("ID_ESPECIE_GADO"), f.AsFloat()))
      texto = korva::db::Field::floatToText(f.AsFloat()) + QLatin1Char('-') +
              Q_Especie->FieldByName(QStringLiteral("DESCRICAO")).AsString();
    Q_Pesagens->FieldByName(QStringLiteral("DESCRICAO_ESPECIE")).SetAsString(texto);
  };
  // Edit needs a row, so an empty lot stays in browse state. For any other, the first row is ready
  // for typing, and B_ConfirmaClick has to post it before reading.
  if (!DataSet.IsEmpty()) {
    DataSet.First();
    DataSet.Edit();
  }
}

// Refuses to let the focus leave a required column whose value is empty. The column being left,
// de, selects the rule; the destination plays no part, and columns without a rule are left freely.
void TF_ReclassificacaoPesagens::CXG_PesagensFocusedItemChanging(QObject*, int de, int, bool& permite) {
  const struct {
    int coluna;
    const char* campo;
    const char* texto;
    bool soVisivel;
  } regras[] = {
      {colEspecie, "ESPECIE_A", "Espécie é um campo obrigatório. Por favor, verifique!", false},
      {colTipificacao, "TIPIFICACAO_A", "Tipificação é um campo obrigatório. Por favor, verifique!", false},
      {colQualidade, "QUALIDADE_A", "Qualidade é um campo obrigatório. Por favor, verifique!", false},
      {colTipificacaoB, "TIPIFICACAO_B", "Tipificação é campo obrigatório. Por favor, verifique!", true},
      {colQualidadeB, "QUALIDADE_B", "Qualidade é um campo obrigatório. Por favor, verifique!", true},
      {colClassificacao, "CLASSIFICACAO",
       "Classificação da Pesagem é um campo obrigatório. Por favor, verifique!", false},
  };
  if (!Q_Pesagens->Active() || Q_Pesagens->IsEmpty()) return;
  for (const auto& r : regras) {
    if (r.coluna != de) continue;
    // While the company does not use the B half its columns are hidden, and an empty value there
    // must not hold the user back.
    if (r.soVisivel && !MeiaCarcacaBVisivel()) return;
    if (!vazio(ValorAtual(Q_Pesagens, r.campo))) return;
    korva::ui::MessageDlg(QString::fromUtf8(r.texto), korva::ui::MsgType::Error, korva::ui::mbOK);
    // Clearing permite keeps the focus on the cell that has to be filled.
    permite = false;
    return;
  }
}

void TF_ReclassificacaoPesagens::FormCloseQuery(QObject* Sender, bool& CanClose) {
  TF_Single_Form5::FormCloseQuery(Sender, CanClose);
  // Without changed rows the base form's decision stands; with them, the user's answer replaces
  // it.
  if (!RegistroAlterado(Q_Pesagens)) return;
  CanClose = korva::ui::MessageDlg(QString::fromUtf8("As alterações realizadas não serão salvas. Deseja realmente sair?"),
                                   korva::ui::MsgType::Confirmation, korva::ui::mbYesNo) == korva::ui::mrYes;
}

// Uses a new query for each call and neither starts nor ends a transaction, so a block without its
// own COMMIT belongs to the one the caller opened. A name used several times in the text, such as
// p_id_lote_abate, is listed once.
void TF_ReclassificacaoPesagens::executaBloco(const QString& sql,
                                              std::initializer_list<std::pair<const char*, QVariant>> valores) {
  Query q(kBase);
  q.SQL().SetText(sql);
  for (const auto& [nome, valor] : valores) q.ParamByName(QString::fromLatin1(nome)).SetValue(valor);
  q.ExecSQL();
}

// Every weighing is written with its class for the new species and total, then the lot is
// repriced; all of it or nothing.
void TF_ReclassificacaoPesagens::B_ConfirmaClick(QObject*) {
  // The row may still be in edit state, and the loop below must read its corrected values.
  if (framework::EmEdicao(*Q_Pesagens)) Q_Pesagens->Post();
  Q_Pesagens->DisableControls();
  // Runs on each way out, after the commit or rollback, since it is declared outside the try. The
  // reload therefore shows what was really stored, and the grid is switched on again only once the
  // rows are back.
  auto sempre = qScopeGuard([this] {
    abrePesagens();
    Q_Pesagens->EnableControls();
    pnlmensagem->setVisible(false);
  });
  Q_Pesagens->First();
  korva::db::Database& banco = Q_Pesagens->database();
  // An already open transaction is joined, and the Commit or Rollback below then ends that earlier
  // work too.
  if (!banco.InTransaction()) banco.StartTransaction();
  try {
    const bool meiaB = MeiaCarcacaBVisivel();
    Query classe(kBase);
    // Both limits are included, so a total can match two classes: with ranges 180 to 210 and 210
    // to 240, a weight of 210 fits both. The ordering makes the lowest ID win, as only the first
    // row is read.
    classe.SQL().SetText(QStringLiteral("SELECT ID_CLASSIFICACAO_PESAGEM\n"
                                        "  FROM KORVA_PEC.CLASSIFICACAO_PESAGEM\n"
                                        " WHERE :PESO_TOTAL BETWEEN PESO_INICIAL AND PESO_FINAL\n"
                                        "   AND ATIVO = 1\n"
                                        "   AND ID_ESPECIE_GADO = :ID_ESPECIE_GADO\n"
                                        "   AND CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
                                        " ORDER BY ID_CLASSIFICACAO_PESAGEM"));
    // Declared outside the loop because repricing needs it afterwards. All rows belong to one lot
    // and so to one order, so the last row's company is the lot's.
    QVariant empresa;
    for (Q_Pesagens->First(); !Q_Pesagens->Eof(); Q_Pesagens->Next()) {
      empresa = ValorAtual(Q_Pesagens, "codigo_empresa");
      // The same query serves each weighing; it is closed so that the next opening searches with
      // the new parameters.
      classe.Close();
      classe.ParamByName(QStringLiteral("PESO_TOTAL")).SetValue(ValorAtual(Q_Pesagens, "PESO_TOTAL"));
      classe.ParamByName(QStringLiteral("ID_ESPECIE_GADO")).SetValue(ValorAtual(Q_Pesagens, "ESPECIE_A"));
      classe.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(empresa);
      classe.Open();
      // One weighing without a class stops the whole confirmation: if the third row fails, the
      // updates of the first two are rolled back.
      if (classe.IsEmpty())
        throw korva::Error(QString::fromUtf8("Atenção! Classificação Pesagem não localizada! Espécie: ") +
                           Q_Pesagens->FieldByName(QStringLiteral("DESCRICAO_ESPECIE")).AsString() +
                           QStringLiteral(" Peso: ") + Q_Pesagens->FieldByName(QStringLiteral("PESO_TOTAL")).AsString() +
                           QStringLiteral(" Empresa: ") + Q_Pesagens->FieldByName(QStringLiteral("codigo_empresa")).AsString());
      const QVariant idClasse = classe.FieldByName(QStringLiteral("ID_CLASSIFICACAO_PESAGEM")).AsVariant();
      // With the B columns hidden, null goes into both tables for this half, clearing whatever
      // they held.
      const QVariant tipificacaoB = meiaB ? ValorAtual(Q_Pesagens, "TIPIFICACAO_B") : QVariant();
      const QVariant qualidadeB = meiaB ? ValorAtual(Q_Pesagens, "QUALIDADE_B") : QVariant();
      const QVariant pesagem = ValorAtual(Q_Pesagens, "ID_CARCACA_PESAGEM");
      // Corrected or not, each weighing is written and gets MODIFICADO = 1. The weights are not
      // touched here; only the codes change.
      executaBloco(emReplicacao("  update KORVA_PEC.CARCACA_PESAGEM\n"
                                "     set ID_CLASSIFICACAO_PESAGEM = :ID_CLASSIFICACAO_PESAGEM,\n"
                                "         ID_QUALIDADE_CARCACA = :ID_QUALIDADE_CARCACA,\n"
                                "         ID_TIPIFICACAO_GADO = :ID_TIPIFICACAO_GADO,\n"
                                "         ID_ESPECIE_GADO = :ID_ESPECIE_GADO,\n"
                                "         ID_TIPIFICACAO_GADO_B = :ID_TIPIFICACAO_GADO_B,\n"
                                "         ID_QUALIDADE_CARCACA_B = :ID_QUALIDADE_CARCACA_B,\n"
                                "         MODIFICADO = 1\n"
                                "   where ID_CARCACA_PESAGEM = :ID_CARCACA_PESAGEM;\n"),
                   {{"ID_CLASSIFICACAO_PESAGEM", idClasse},
                    {"ID_QUALIDADE_CARCACA", ValorAtual(Q_Pesagens, "QUALIDADE_A")},
                    {"ID_TIPIFICACAO_GADO", ValorAtual(Q_Pesagens, "TIPIFICACAO_A")},
                    {"ID_ESPECIE_GADO", ValorAtual(Q_Pesagens, "ESPECIE_A")},
                    {"ID_TIPIFICACAO_GADO_B", tipificacaoB},
                    {"ID_QUALIDADE_CARCACA_B", qualidadeB},
                    {"ID_CARCACA_PESAGEM", pesagem}});
      // Keeps the slaughter record's codes equal to the weighing's. A weighing without such a
      // record matches no row, which is not an error in SQL.
      executaBloco(emReplicacao("  update KORVA_PEC.registro_abate\n"
                                "     set id_especie = :id_especie,\n"
                                "         id_qualidade = :id_qualidade,\n"
                                "         id_qualidade_b = :id_qualidade_b,\n"
                                "         id_tipificacao = :id_tipificacao,\n"
                                "         id_tipificacao_b = :id_tipificacao_b\n"
                                "   where ID_CARCACA_PESAGEM = :ID_CARCACA_PESAGEM;\n"),
                   {{"id_especie", ValorAtual(Q_Pesagens, "ESPECIE_A")},
                    {"id_qualidade", ValorAtual(Q_Pesagens, "QUALIDADE_A")},
                    {"id_qualidade_b", qualidadeB},
                    {"id_tipificacao", ValorAtual(Q_Pesagens, "TIPIFICACAO_A")},
                    {"id_tipificacao_b", tipificacaoB},
                    {"ID_CARCACA_PESAGEM", pesagem}});
    }
    pnlmensagem->setVisible(true);
    // Carries no COMMIT, unlike the block in btnEncerrarLoteClick, so the Commit below ends the
    // row updates and the repricing together. An error in one of the procedures leads to the
    // rollback.
    executaBloco(QStringLiteral("begin\n"
                                "  KORVA_PEC.pkg_carcaca_pesagem.atualiza_bonus_tipificacao(:p_id_lote_abate, :p_codigo_empresa);\n"
                                "  KORVA_PEC.pkg_lote_abate.liberar_pesagem(:p_id_lote_abate, :p_codigo_empresa);\n"
                                "  KORVA_PEC.pkg_lote_abate.encerrar_pesagem(:p_id_lote_abate, :p_codigo_empresa);\n"
                                "end;"),
                 {{"p_id_lote_abate", loteDosPrecos()}, {"p_codigo_empresa", empresa}});
    banco.Commit();
  } catch (...) {
    // The error may have ended the transaction already, so its state is checked before rolling
    // back. The exception then goes on to the caller.
    if (banco.InTransaction()) banco.Rollback();
    throw;
  }
  // Hidden here as well because the guard runs only after the message box is closed, and the
  // waiting text would stay behind it until then.
  pnlmensagem->setVisible(false);
  korva::ui::MessageDlg(QString::fromUtf8("Carcaças Abatidas atualizadas com Sucesso!"), korva::ui::MsgType::Information,
                        korva::ui::mbOK);
}

void TF_ReclassificacaoPesagens::btnEncerrarLoteClick(QObject*) {
  if (korva::ui::MessageDlg(QStringLiteral("Deseja Encerrar o Lote?"), korva::ui::MsgType::Confirmation,
                            korva::ui::mbYesNo) != korva::ui::mrYes)
    return;
  const QVariant lote = loteDosPrecos();
  // Asked from the database again, since the lot may have been closed elsewhere after the
  // weighings were loaded.
  const QVariant encerrado = BuscaValor(QStringLiteral("KORVA_PEC.LOTE_ABATE"), QStringLiteral("DATA_ENCERRAMENTO"),
                                        QStringLiteral("ID_LOTE_ABATE"), QString(), lote);
  if (!korva::db::isNull(encerrado)) {
    korva::ui::MessageBox(QString::fromUtf8("Atenção!\rEste Lote já foi encerrado."), QString::fromUtf8("Atenção"),
                          korva::ui::MsgType::Warning, korva::ui::mbOK);
    throw korva::Abort();
  }
  const QVariant empresa = ValorAtual(Q_Pesagens, "codigo_empresa");
  const bool informaMortos =
      F_OrdemCompraDetalhe && ValorAtual(F_OrdemCompraDetalhe->Q_Parametros, "informar_animais_mortos").toInt() == 1;
  if (informaMortos) {
    F_LoteAbateQuantidadeMortos = korva::ui::Form::Create<TF_LoteAbateQuantidadeMortos>();
    TF_LoteAbateQuantidadeMortos* mortos = F_LoteAbateQuantidadeMortos;
    // Releases the dialog on each way out, including the return on a refused dialog and an
    // exception. Its table t goes with it and must not be used beyond this block.
    auto libera = qScopeGuard([mortos] { mortos->Free(); });
    Query* t = mortos->MainTable;
    t->Close();
    t->ParamByName(QStringLiteral("ID_LOTE_ABATE")).SetValue(lote);
    t->Open();
    t->Edit();
    auto poe = [t](const char* nome, double v) { t->FieldByName(QString::fromLatin1(nome)).SetAsFloat(v); };
    // A null reads as 0, so the sums below still work.
    auto valor = [this](const char* nome) { return ValorAtual(Q_Pesagens, nome).toDouble(); };
    // The travel count comes from what the pens recorded, while the travel weight further down is
    // summed from weighings with the company's TIPIFICACAO_MORTOS. With 2 heads from the pens and
    // 1 from the sequestro typification, total_mortos is 3.
    poe("qtde_mortos_viagem", valor("QUANTIDADE_MORTO"));
    poe("qtde_mortos_sequestro", valor("QUANTIDADE_MORTOS_SEQUESTRO"));
    poe("total_mortos", valor("QUANTIDADE_MORTO") + valor("QUANTIDADE_MORTOS_SEQUESTRO"));
    poe("PESO_MORTOS_VIAGEM", valor("PESO_MORTOS_VIAGEM"));
    poe("PESO_MORTOS_SEQUESTRO", valor("PESO_MORTOS_SEQUESTRO"));
    poe("PESO_TOTAL_MORTOS", valor("PESO_MORTOS_VIAGEM") + valor("PESO_MORTOS_SEQUESTRO"));
    poe("CODIGO_EMPRESA", empresa.toDouble());
    poe("QTDE_PESADAS", valor("Pesadas"));
    mortos->AlteraRegistro(t);
    // An unconfirmed dialog ends here with the lot still open, as the closing block has not run.
    if (!mortos->vConfirmado) return;
  }
  // The block commits by itself because no transaction is started in this method. Corrections
  // still in the grid are not part of it.
  executaBloco(QStringLiteral("begin\n"
                              "  KORVA_PEC.pkg_carcaca_pesagem.atualiza_bonus_tipificacao(:p_id_lote_abate, :p_codigo_empresa);\n"
                              "  KORVA_PEC.pkg_lote_abate.encerrar_pesagem(:p_id_lote_abate, :p_codigo_empresa);\n"
                              "   COMMIT; \n"
                              "end;"),
               {{"p_id_lote_abate", lote}, {"p_codigo_empresa", empresa}});
  // Reached only when the block succeeded; an exception leaves the window open.
  Close();
}
