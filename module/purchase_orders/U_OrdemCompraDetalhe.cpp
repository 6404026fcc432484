/*
 * Runs the detail window of one cattle purchase order: it loads the datasets that depend on the
 * order, locks or frees controls by the order's situation code, and writes pending edits back.
 * FormShow does the main loading, and its order matters because AtivaBotoes and the later locks
 * read parameter and employee rows opened before them. Changing page saves pending lot prices and
 * reloads what the new page shows. The order row can come from this window's dataset or from the
 * list window, which also supplies the purchase parameters. FormShow raises a database session
 * flag that FormClose and FormDestroy lower, and a completed close reloads the list last.
 */
#include "module/purchase_orders/U_OrdemCompraDetalhe.h"

#include <algorithm>
#include <QHash>
#include <QIcon>
#include <QScopeGuard>

#include "module/core/CampoAtual.h"
#include "module/core/U_KORVA.h"
#include "module/framework/AcaoPendente.h"
#include "module/purchase_order_dialogs/U_OrdemCompraAdiantamento.h"
#include "module/purchase_orders/U_OrdemCompra.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/Value.h"
#include "platform/ui/Dispatcher.h"

// A QPointer turns null by itself once the window is destroyed, so a test of this global does not
// meet a dangling address.
QPointer<TF_OrdemCompraDetalhe> F_OrdemCompraDetalhe;

using framework::Habilita;
using korva::db::DataSetState;
using korva::db::Dataset;
using korva::db::Query;

namespace {

const QString kBase = QStringLiteral("Data_Base");

// The tests short-circuit in this order, so a null or closed dataset is not asked whether it is
// empty.
bool temLinha(const Dataset* d) { return d && d->Active() && !d->IsEmpty(); }

// The result may be null; the four readers below turn that into 0, 0.0, empty text or "is null",
// which lets callers read a column without checking the dataset first.
const korva::db::Field* campoDe(const Dataset* d, const char* nome) { return CampoAtual(d, nome); }

// A missing field and a stored 0 look the same here. Parameters compared with 1 therefore count as
// switched off when their row or column is absent.
int inteiro(const Dataset* d, const char* nome) {
  const korva::db::Field* f = campoDe(d, nome);
  return f ? f->AsInteger() : 0;
}

double real(const Dataset* d, const char* nome) {
  const korva::db::Field* f = campoDe(d, nome);
  return f ? f->AsFloat() : 0.0;
}

QString texto(const Dataset* d, const char* nome) {
  const korva::db::Field* f = campoDe(d, nome);
  return f ? f->AsString() : QString();
}

// A missing field counts as null, so a false result proves both that the field was found and that
// it holds a value.
bool nulo(const Dataset* d, const char* nome) {
  const korva::db::Field* f = campoDe(d, nome);
  return !f || f->IsNull();
}

// Binds each value by name after the text is set, because the parameters come from that text.
// Nothing is committed here; a block that needs a commit carries its own COMMIT, as the two in
// FormClose do.
void executa(const QString& sql, const QList<std::pair<QString, QVariant>>& valores = {}) {
  Query q(kBase);
  q.SQL().SetText(sql);
  for (const auto& [nome, valor] : valores) q.ParamByName(nome).SetValue(valor);
  q.ExecSQL();
}

// While a detail window is open its session generates the lot-price rows.
void geraRegistros(bool liga) {
  // A package variable can only be assigned inside a PL/SQL block and keeps its value for the
  // session, so whatever raises it must also lower it. The doubled colon keeps := from being taken
  // for a bound parameter.
  executa(liga ? QStringLiteral("Begin\nKORVA_PEC.PKG_LOTE_ABATE_PRECO.g_gerar_registros ::= 1;\nEnd;")
               : QStringLiteral("Begin\nKORVA_PEC.PKG_LOTE_ABATE_PRECO.g_gerar_registros ::= 0;\nEnd;"));
}

void posta(Dataset* d) {
  if (EmEdicao(d)) d->Post();
}

// Posts a sub-record dataset and writes it at once.
void postaEGrava(Dataset* d) {
  // Outside an edit nothing at all happens, so rows posted earlier but not yet applied are not
  // sent from here. Otherwise the order is fixed: Post puts the row among the cached updates,
  // ApplyUpdates sends them, and CommitUpdates clears the cache only if sending did not throw.
  if (!EmEdicao(d)) return;
  d->Post();
  d->ApplyUpdates();
  d->CommitUpdates();
}

void mostra(QWidget* w, bool visivel) {
  if (w) w->setVisible(visivel);
}

}  // namespace

TF_OrdemCompraDetalhe::TF_OrdemCompraDetalhe(QWidget* owner) : TCF_OrdemCompraDetalhe(owner) {
  SetCaption(QStringLiteral("Detalhe das Ordens de Compra de Matéria Prima"));
  // A buyer works on the order full screen.
  border_.sizeable = true;
  border_.centred = false;
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  setWindowState(windowState() | Qt::WindowMaximized);
  PageControl1->OnChange = [this](QObject* s) { PageControl1Change(s); };
  PageControl2->OnChange = [this](QObject* s) { PageControl2Change(s); };
  LigaSituacao();
  LigaCabecalho();
  LigaItens();
  LigaAdiantamentos();
  LigaLotes();
}

TF_OrdemCompraDetalhe::~TF_OrdemCompraDetalhe() = default;

// --- helpers of the frame

Dataset* TF_OrdemCompraDetalhe::ordemAtual() const {
  // The list window's dataset comes first here, whereas valorOrdem tries this window's own
  // MainTable first. The two can differ while an edit is pending, so choose between them with
  // care.
  if (F_OrdemCompra && F_OrdemCompra->MainTable) return F_OrdemCompra->MainTable;
  return MainTable;
}

QVariant TF_OrdemCompraDetalhe::valorOrdem(const char* campo) const {
  const korva::db::Field* f = campoDe(MainTable ? MainTable : ordemAtual(), campo);
  return f ? f->AsVariant() : QVariant();
}

double TF_OrdemCompraDetalhe::chaveOrdem() const { return valorOrdem("Número Ordem Compra").toDouble(); }

// These parameters live in a query of the list window. Without that window each one reads 0, so
// pages and panels that require the value 1 stay hidden.
int TF_OrdemCompraDetalhe::parametroCompra(const char* campo) const {
  return F_OrdemCompra ? inteiro(F_OrdemCompra->Q_Parametro_Compra, campo) : 0;
}

// Reopens a dataset of the order: the order's key, company, farm and price table go into the parameters
// that name them.
void TF_OrdemCompraDetalhe::reabre(Query* q, bool prepara) {
  if (!q) return;
  // The query must be closed before its parameters change, so that Open runs it again with the new
  // values.
  q->Close();
  if (prepara && !q->Prepared()) q->Prepare();
  // Matching on the upper-cased parameter name lets one routine serve queries with different
  // parameter sets. A parameter whose name is not in this chain keeps its previous value, so the
  // caller must have set it.
  for (int i = 0; i < q->ParamCount(); ++i) {
    korva::db::Param& p = q->Params().Items(i);
    const QString nome = p.Name().toUpper();
    if (nome == QLatin1String("ID_ORDEM_COMPRA_GADO") || nome == QLatin1String("ID_ORDEM_COMPRA"))
      p.SetAsFloat(chaveOrdem());
    else if (nome == QLatin1String("CODIGO_EMPRESA") || nome == QLatin1String("EMPRESA"))
      p.SetValue(valorOrdem("Empresa"));
    else if (nome == QLatin1String("ID_PROPRIEDADE_RURAL"))
      p.SetValue(valorOrdem("ID_PROPRIEDADE_RURAL"));
    else if (nome == QLatin1String("ID_PRECO_ORIGINACAO"))
      p.SetValue(valorOrdem("ID_PRECO_ORIGINACAO"));
  }
  q->Open();
}

// The session user's PERMISSAO_ORDEM_COMPRA_GADO; Null without an employee row.
QVariant TF_OrdemCompraDetalhe::permissaoOrdemCompra() const {
  Query q(kBase);
  q.SQL().SetText(QStringLiteral(
      "SELECT F.PERMISSAO_ORDEM_COMPRA_GADO FROM KORVA_RH.FUNCIONARIO F WHERE F.USERNAME = :USERNAME"));
  q.ParamByName(QStringLiteral("USERNAME")).SetAsString(UsuarioAtual());
  q.Open();
  if (q.IsEmpty()) return {};
  return q.FieldByName(QStringLiteral("PERMISSAO_ORDEM_COMPRA_GADO")).AsInteger();
}

void TF_OrdemCompraDetalhe::paginaLotesPelaPermissao() {
  const QVariant permissao = permissaoOrdemCompra();
  // Without an employee row the page keeps its current visibility. With one, only the value 1
  // shows it: 0 or 2 hides it.
  if (permissao.isValid()) PageControl2->SetTabVisible(TabSheet12, permissao.toInt() == 1);
}

void TF_OrdemCompraDetalhe::glifo(korva::ui::SpeedButton* botao, const char* imagem, const char* dica) {
  const QString nome = QString::fromLatin1(imagem);
  // A picture the list window lacks clears the old one rather than leaving a wrong glyph behind.
  QIcon icone;
  // The pictures are held by labels of the list window and are found by object name, so without
  // that window the button ends up with no icon.
  if (F_OrdemCompra)
    if (auto* l = F_OrdemCompra->findChild<korva::ui::Label*>(nome)) icone = QIcon(l->pixmap());
  botao->setIcon(icone);
  // The glyph takes room beside the caption: the button grows so the caption stays whole.
  botao->resize(std::max(botao->width(), botao->sizeHint().width()), botao->height());
  // Keeps the picture's name on the button, since a QIcon cannot tell which picture it was made
  // from.
  botao->setProperty("Glyph", nome);
  // Hints such as "Desfazer aprovação" hold accented letters and are decoded as UTF-8; the picture
  // names are plain ASCII, for which Latin-1 is enough.
  botao->setToolTip(QString::fromUtf8(dica));
}

// --- services of the window

QString TF_OrdemCompraDetalhe::situacao_ordem_compra(double v_id_ordem_comrpa) {
  Query q(kBase);
  q.SQL().SetText(QStringLiteral(
      "SELECT SITUACAO FROM KORVA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO"));
  q.ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsFloat(v_id_ordem_comrpa);
  q.Open();
  const QString situacao = q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("SITUACAO")).AsString();
  // A missing row and a blank column both count as PE, so an order not yet stored is treated as
  // pending. Trimming serves only the test; a non-blank code is returned exactly as stored.
  return situacao.trimmed().isEmpty() ? QStringLiteral("PE") : situacao;
}

void TF_OrdemCompraDetalhe::AtivaEntidade(double codigo_entidade) {
  Q_Entidade->Close();
  Q_Entidade->ParamByName(QStringLiteral("CODIGO_ENTIDADE")).SetAsFloat(codigo_entidade);
  Q_Entidade->Open();
}

bool TF_OrdemCompraDetalhe::habilitaBotaoInclui() {
  const QString situacao = texto(ordemAtual(), "Situação");
  // The situation is tested first, so FE or PE gives false whatever the parameters say. For AP or
  // RE one of the two parameters is enough: VALIDAR_COTA_OC at 0 with VALIDAR_ESPECIE_NEGOCIADA_OC
  // at 1 gives true. They come from different queries, and both must be open for the company.
  if (situacao != QLatin1String("AP") && situacao != QLatin1String("RE")) return false;
  return parametroCompra("VALIDAR_COTA_OC") == 1 || inteiro(Q_Parametros, "VALIDAR_ESPECIE_NEGOCIADA_OC") == 1;
}

// Reloads the order's items under its current key. It runs on showing, on starting a new order and
// each time the items page is selected.
void TF_OrdemCompraDetalhe::AtivaQuery() {
  Q_Item_Ordem_Compra_Gado->Close();
  if (!Q_Item_Ordem_Compra_Gado->Prepared()) Q_Item_Ordem_Compra_Gado->Prepare();
  Q_Item_Ordem_Compra_Gado->ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsFloat(chaveOrdem());
  Q_Item_Ordem_Compra_Gado->Open();
}

// --- enabling by situation

void TF_OrdemCompraDetalhe::AtivaBotoes(Dataset* M_Table) {
  // Stands before the row test, so monitoring is configured even when there is no order to read.
  ConfiguraMonitoramento();
  if (!temLinha(M_Table)) return;

  // Mantem leaves a control as it is, while Liga and Desliga are fixed. The last four are settled
  // only when applied, from the user's rights and the company's parameters.
  enum Estado { Mantem, Liga, Desliga, Aprovacao, Cancelamento, Desconto, Inclusao };
  struct Botao {
    Estado estado;
    const char* imagem;
    const char* dica;
  };
  // One row of the situation table: three buttons whose picture and hint change with the
  // situation, then the states of the modify button, the discount-table buttons and the futures
  // check. With mantemTudo set, the whole row is ignored.
  struct Linha {
    Botao fecha, cancela, aprova;
    Estado modifica, desconto, futuro;
    bool mantemTudo;
  };
  const char* fecha = "Fecha Ordem Compra";
  const char* cancela = "Cancela Aprovação";
  const char* aprova = "Aprova Ordem Compra";
  const QString situacao = M_Table->FieldByName(QStringLiteral("Situação")).AsString();
  const korva::db::Field* modificacao = M_Table->FindField(QStringLiteral("ID_MODIFICA_OC"));
  // A closed order has two rows in the table. Without a modification its closing can be undone;
  // with a modification id above 0 that button is off, but items and payment terms open again
  // further down.
  const bool semModificacao = !modificacao || modificacao->IsNull();
  const double idModifica = semModificacao ? 0.0 : modificacao->AsFloat();

  Linha l{};
  // This default holds for a code the chain does not recognise, and the block that applies the row
  // is then skipped. FE with a modification id of 0 also lands here, since it is neither null nor
  // above 0.
  l.mantemTudo = true;
  // Example for AP: the close button is off, cancelling follows the employee's right, and the
  // approve button takes the return picture and undoes the approval if the user may approve. In CA
  // it is the cancel button that becomes the undo.
  if (situacao == QLatin1String("PE"))
    l = {{Liga, "ImageFechar", fecha}, {Liga, "ImageCancelar", cancela}, {Desliga, "ImageAprovar", aprova},
         Mantem, Liga, Liga, false};
  else if (situacao == QLatin1String("FE") && semModificacao)
    l = {{Liga, "ImageRetorna", "Desfazer fechamento"}, {Cancelamento, "ImageCancelar", cancela},
         {Aprovacao, "ImageAprovar", aprova}, Desliga, Desconto, Desliga, false};
  else if (situacao == QLatin1String("FE") && idModifica > 0)
    l = {{Desliga, "ImageFechar", "Desfazer fechamento"}, {Cancelamento, "ImageCancelar", cancela},
         {Aprovacao, "ImageAprovar", aprova}, Desliga, Desconto, Desliga, false};
  else if (situacao == QLatin1String("AP"))
    l = {{Desliga, "ImageFechar", fecha}, {Cancelamento, "ImageCancelar", cancela},
         {Aprovacao, "ImageRetorna", "Desfazer aprovação"}, Liga, Desconto, Desliga, false};
  else if (situacao == QLatin1String("RE"))
    l = {{Desliga, "ImageFechar", fecha}, {Desliga, "ImageCancelar", cancela}, {Desliga, "ImageAprovar", aprova},
         Liga, Desconto, Desliga, false};
  else if (situacao == QLatin1String("AC"))
    l = {{Desliga, "ImageFechar", fecha}, {Desliga, "ImageCancelar", cancela}, {Desliga, "ImageAprovar", aprova},
         Desliga, Liga, Desliga, false};
  else if (situacao == QLatin1String("CA"))
    l = {{Desliga, "ImageFechar", fecha}, {Liga, "ImageRetorna", "Desfazer cancelamento"},
         {Desliga, "ImageAprovar", aprova}, Desliga, Liga, Desliga, false};

  if (!l.mantemTudo) {
    // Approving takes three things at once: the company works with approval, the list window
    // exists, and its permission query has a row.
    const bool aprovacao = inteiro(Q_Parametros, "APROVACAO_ORDEM_COMPRA") == 1 && F_OrdemCompra &&
                           temLinha(F_OrdemCompra->Q_Permissao);
    const bool cancelamento = inteiro(Q_Funcionario, "CANCELAR_ORDEM_COMPRA_GADO") == 1;
    const bool desconto = inteiro(Q_Funcionario, "ALTERA_TAB_DESCONTO_GADO") == 1;
    // Resolves a table state into a plain on or off. habilitaBotaoInclui is called only when
    // Inclusao is applied, which happens for received orders.
    auto aplica = [&](QObject* controle, Estado e) {
      switch (e) {
        case Mantem: break;
        case Liga: Habilita(controle, true); break;
        case Desliga: Habilita(controle, false); break;
        case Aprovacao: Habilita(controle, aprovacao); break;
        case Cancelamento: Habilita(controle, cancelamento); break;
        case Desconto: Habilita(controle, desconto); break;
        case Inclusao: Habilita(controle, habilitaBotaoInclui()); break;
      }
    };
    const std::pair<korva::ui::SpeedButton*, const Botao*> botoes[] = {
        {SpeedButton25, &l.fecha}, {SpeedButton28, &l.cancela}, {SpeedButton38, &l.aprova}};
    // State and picture are set together because the same button changes meaning: SpeedButton25
    // closes an order in PE and undoes the closing in FE.
    for (const auto& [botao, b] : botoes) {
      aplica(botao, b->estado);
      glifo(botao, b->imagem, b->dica);
    }
    // Comes after glifo, which may have widened the buttons to fit picture and caption.
    framework::ArrangeToolBar({SpeedButton25, SpeedButton28, SpeedButton38, btnModificar});
    aplica(btnModificar, l.modifica);
    aplica(btnIncluirTabelaDesconto, l.desconto);
    aplica(btnAlterarTabelaDesconto, l.desconto);
    aplica(ckbNegociacaoMercadoFuturo, l.futuro);

    korva::ui::GridColumn* precoNegociado = colunaPrecoNegociado();
    // PE and a closed order under modification both open the items and payment-term buttons, but
    // only PE also makes the payment grid writable here. For RE, including an item depends on
    // habilitaBotaoInclui, and the negotiated price is locked.
    if (situacao == QLatin1String("PE")) {
      for (QObject* c : itensEPrazos()) Habilita(c, true);
      Habilita(cxButtonAlteraPrecoNegociado, true);
      grd_FormaPagamento->SetReadOnly(false);
      if (precoNegociado) precoNegociado->ReadOnly = false;
    } else if (situacao == QLatin1String("FE") && idModifica > 0) {
      for (QObject* c : itensEPrazos()) Habilita(c, true);
      Habilita(cxButtonAlteraPrecoNegociado, true);
      if (precoNegociado) precoNegociado->ReadOnly = false;
    } else if (situacao == QLatin1String("RE")) {
      aplica(SpeedButton6, Inclusao);
      Habilita(SpeedButton11, true);
      Habilita(SpeedButton13, true);
      Habilita(cxButtonAlteraPrecoNegociado, false);
      if (precoNegociado) precoNegociado->ReadOnly = true;
    }
    // Changing ReadOnly on the column object is followed by a refresh of its grid, here and
    // wherever the price column is locked.
    refrescaPrecosNegociados();
  }

  // Approved-order lock.
  const QString atual = texto(ordemAtual(), "Situação");
  // Runs after the situation table and overrides it. A closed order under modification, for
  // instance, has just had SpeedButton11 and SpeedButton13 enabled, and under approval control
  // they go off again. The situation is read from ordemAtual, not from the dataset passed in.
  if (inteiro(Q_Parametros, "APROVACAO_ORDEM_COMPRA") == 1 &&
      (atual == QLatin1String("AP") || atual == QLatin1String("RE") || atual == QLatin1String("FE"))) {
    Habilita(SpeedButton6, habilitaBotaoInclui());
    if (korva::ui::GridColumn* c = colunaPrecoNegociado()) c->ReadOnly = true;
    refrescaPrecosNegociados();
    for (QObject* c : {static_cast<QObject*>(cxButtonAlteraPrecoNegociado), static_cast<QObject*>(SpeedButton11),
                       static_cast<QObject*>(SpeedButton13)})
      Habilita(c, false);
    for (QObject* c : participantes()) Habilita(c, false);
    if (atual == QLatin1String("RE") || atual == QLatin1String("AP")) {
      Habilita(SpeedButton15, false);
      Habilita(SpeedButton16, false);
    }
    Habilita(AdrockDBDateTimeEdit1, false);
    Habilita(AdrockDBDateTimeEdit2, false);
    grd_FormaPagamento->SetReadOnly(true);
    const bool bloqueia = inteiro(Q_Parametros, "BLOQ_NEGOCIACAO_OC_APROVADA") == 1;
    for (QObject* c : negociacao()) Habilita(c, !bloqueia);
    Habilita(SpeedButton15, !bloqueia);
    Habilita(SpeedButton16, !bloqueia);
    grd_FormaPagamento->SetReadOnly(bloqueia);
    Habilita(AdrockDBDateTimeEdit1, bloqueia);
    Habilita(AdrockDBDateTimeEdit2, bloqueia);
  }

  // A first lot released for billing keeps the discount tables as they are.
  reabre(Q_LoteAbate);
  // Overrides the discount right granted above. Only the row on which the freshly opened dataset
  // stands is examined, not the later lots.
  if (!Q_LoteAbate->IsEmpty() && !nulo(Q_LoteAbate, "DATA_LIBERACAO_FAT")) {
    Habilita(btnIncluirTabelaDesconto, false);
    Habilita(btnAlterarTabelaDesconto, false);
  }

  // Settlement: only once some lot price is complete, and for a calculated order only while
  // its settlement is closed with its note or still has none.
  if (gera_faturamento_ordem_compra == 1) {
    Q_LotePrecoCompleto->Close();
    Q_LotePrecoCompleto->ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsFloat(chaveOrdem());
    Q_LotePrecoCompleto->Open();
    // The aggregate is read through inteiro, so a query without a row counts as zero complete
    // prices and also turns the button off.
    if (inteiro(Q_LotePrecoCompleto, "QUANTIDADE") == 0) {
      Habilita(btnAcerto, false);
    } else {
      Q_AcertoNota->Close();
      Q_AcertoNota->ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsFloat(chaveOrdem());
      Q_AcertoNota->Open();
      if (Q_AcertoNota->IsEmpty()) {
        Habilita(btnAcerto, false);
      } else if (situacao == QLatin1String("AC")) {
        // This is the one place in the method that switches the button on. For a situation other
        // than AC the button is left as it was, provided a settlement row was found.
        const bool semNota = nulo(Q_AcertoNota, "SEQUENCIAL_NOTA_ENTRADA");
        if (semNota || inteiro(Q_AcertoNota, "ENCERRADO") == 1) Habilita(btnAcerto, true);
      }
    }
  }
}

// --- lifecycle

void TF_OrdemCompraDetalhe::FormCreate(QObject* Sender) {
  TCF_OrdemCompraDetalhe::FormCreate(Sender);
  // The advance dialog and the monitoring-priority dialog live with this window once they
  // exist.
  F_OrdemCompraAdiantamento = korva::ui::Form::Create<TF_OrdemCompraAdiantamento>(this);
  Dataset* ordem = ordemAtual();
  // isHidden reads the panel's own flag. isVisible would be false at this point even for a panel
  // meant to be shown, because the window itself is not on screen yet.
  if (!Panel5->isHidden()) {
    // Only a row being inserted receives the session user as buyer; an existing order keeps the
    // buyer it has. A user without an employee row leaves both fields untouched.
    if (ordem && ordem->State() == DataSetState::Insert) {
      Query q(kBase);
      q.SQL().SetText(QStringLiteral(
          "SELECT F.CODIGO_FUNCIONARIO, F.NOME FROM KORVA_RH.FUNCIONARIO F WHERE F.USERNAME = :USERNAME"));
      q.ParamByName(QStringLiteral("USERNAME")).SetAsString(UsuarioAtual());
      q.Open();
      if (!q.IsEmpty()) {
        ordem->FieldByName(QStringLiteral("Código Funcionário"))
            .SetValue(q.FieldByName(QStringLiteral("CODIGO_FUNCIONARIO")).AsVariant());
        ordem->FieldByName(QStringLiteral("Comprador Ordem Compra"))
            .SetAsString(q.FieldByName(QStringLiteral("NOME")).AsString());
      }
    }
  } else {
    // When the buyer panel is hidden its height is added to the minimum height of these two, so
    // they take up the freed space.
    Panel25->setMinimumHeight(Panel25->minimumHeight() + Panel5->height());
    cxDBRoteiro->setMinimumHeight(cxDBRoteiro->minimumHeight() + Panel5->height());
  }
  FirstTabField = DBEdit1;
}

void TF_OrdemCompraDetalhe::FormDestroy(QObject* Sender) {
  // No session keeps generating lot-price rows once its detail window is gone, whatever a
  // close left behind.
  try {
    geraRegistros(false);
  } catch (...) {
    // The error is shown and then swallowed, so the base class's own destruction step still runs.
    korva::ui::handleCurrentException();
  }
  TCF_OrdemCompraDetalhe::FormDestroy(Sender);
}

void TF_OrdemCompraDetalhe::FormShow(QObject* Sender) {
  TCF_OrdemCompraDetalhe::FormShow(Sender);
  // With no order dataset at all the method stops here: nothing is loaded and the session flag is
  // not raised.
  Dataset* ordem = MainTable ? MainTable : ordemAtual();
  if (!ordem) return;

  // The stored situation is written back and saved at once (a user who may not save keeps
  // the row as read).
  v_modifica = false;
  // All three conditions are needed: the row is already in edit, this window has its own dataset,
  // and the user may save. v_modifica has just been cleared, and FormClose tests it before
  // reprocessing the purchase limit.
  if (ordem->State() == DataSetState::Edit && MainTable && !SomenteLeitura()) {
    // Marks the save below as the window's own. The scope guard lowers the flag even when Grava or
    // Altera throws, so it cannot stay raised.
    v_atualizando_situacao = true;
    auto fim = qScopeGuard([this] { v_atualizando_situacao = false; });
    ordem->FieldByName(QStringLiteral("Situação")).SetAsString(situacao_ordem_compra(chaveOrdem()));
    Grava();
    Altera();
  }

  quantidade_inicial = 0;
  v_aliquota_funrural = 0;
  vLiberandoFaturamento = false;
  if (AdrockDBRadioGroup1->isEnabled()) AdrockDBRadioGroup1Click(AdrockDBRadioGroup1);
  // Remembers the modification id the order had on showing. FormClose compares against it to tell
  // whether a new modification appeared while the window was open.
  v_id_modifica_oc = valorOrdem("ID_MODIFICA_OC").toDouble();

  // Opened early because AtivaBotoes, the approval lock, the bonus and the Funrural steps below
  // read this company's row.
  Q_Parametros->Close();
  Q_Parametros->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(valorOrdem("Empresa"));
  Q_Parametros->Open();
  vAssessorAnterior = valorOrdem("Código Assessor").toInt();
  AtualizaComissaoItens();

  const bool validade = valorOrdem("UTILIZA_VALIDADE_OC").toInt() == 1;
  mostra(lblValidadeOc, validade);
  mostra(DBTextValidade, validade);
  pnlOrdemRecebimento->setVisible(LeValorConfig(QStringLiteral("UTILIZA_ORDEM_RECEBIMENTO")).toInt() == 1);
  AtualizaBotaoVinculoRecebimento(false);

  // Must be read before AtivaBotoes, which skips the settlement button unless it is 1.
  gera_faturamento_ordem_compra = LeValorConfig(QStringLiteral("GERA_FATURAMENTO_ORDEM_COMPRA")).toInt();
  DBCheckBox4->setVisible(false);
  Q_ValorNegociado->Prepare();
  Q_LoteAbatePrecoLiberado->Prepare();

  if (F_OrdemCompra) {
    // This query belongs to the list window and is reopened for the order's own company, so that
    // the parametroCompra calls below answer for that company.
    Query* pc = F_OrdemCompra->Q_Parametro_Compra;
    pc->Close();
    pc->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(valorOrdem("Empresa"));
    pc->Open();
  }
  const int pesoVivo = parametroCompra("VISUALIZA_NEGOCIACAO_PESO_VIVO");
  const int pesoVivoLote = parametroCompra("NEGOCIACAO_PESO_VIVO_LOTE");
  // At most one of the two live-weight pages shows. With both parameters at 1 only TabPesoVivoLote
  // appears; with 1 and 0 only TabPesoVivo; with the first at 0, neither.
  PageControl1->SetTabVisible(TabPesoVivo, pesoVivo == 1 && pesoVivoLote == 0);
  PageControl1->SetTabVisible(TabPesoVivoLote, pesoVivo == 1 && pesoVivoLote == 1);

  // AtivaBotoes takes the rights to cancel and to change discount tables from this row, so it has
  // to be open before that call.
  Q_Funcionario->Close();
  Q_Funcionario->ParamByName(QStringLiteral("USERNAME")).SetAsString(UsuarioAtual());
  Q_Funcionario->Open();
  DBCheckBox1->setVisible(parametroCompra("VISUALIZA_COMPRA_TRANSFERENCIA") == 1);
  paginaLotesPelaPermissao();

  Q_Tipo_Entidade->Close();
  Q_Tipo_Entidade->ParamByName(QStringLiteral("CODIGO_TIPO_ASSESSOR")).SetAsInteger(6);
  Q_Tipo_Entidade->ParamByName(QStringLiteral("CODIGO_TIPO_POPRIETARIO")).SetAsInteger(5);
  Q_Tipo_Entidade->Open();
  reabre(Q_Forma_Pagamento);
  AtivaQuery();
  reabre(Q_EspecieGado);
  reabre(Q_EspecieGadoPauta);

  // The shortcut is stored as text in the company's parameter row, so it can differ between
  // companies and needs Q_Parametros open.
  Visualizar1->SetShortCut(korva::ui::ShortCutFromText(texto(Q_Parametros, "FUNCAO")));
  reabre(Q_ContratoVenda);

  DBCheckBox4->setText(inteiro(Q_Parametros, "UTILIZA_ALIQUOTA_DESCONTO") == 1 ? QStringLiteral("Funrural Livre")
                                                                              : QStringLiteral("Desconto Livre"));
  DBCheckDesconsideraDespesaAcessoria->setVisible(inteiro(Q_Parametros, "IMPRIME_DESPESAS_ACESSORIAS_OC") != 0);

  // Depends on the parameter, employee and purchase-parameter queries opened above, and opens
  // Q_LoteAbate itself to look at the first lot.
  AtivaBotoes(ordem);
  reabre(Q_LoteAbate, true);

  if (EmEdicao(ordem)) {
    static const QHash<QString, QString> provisoria{
        {QStringLiteral("PE"), QStringLiteral("Pendente")},  {QStringLiteral("FE"), QStringLiteral("Fechado")},
        {QStringLiteral("CA"), QStringLiteral("Cancelado")}, {QStringLiteral("AC"), QStringLiteral("Calculado")},
        {QStringLiteral("AP"), QStringLiteral("Aprovado")}};
    // The description is set from the code so that the two agree on screen. A code without an
    // entry, such as RE, leaves the description as it was read.
    const auto it = provisoria.constFind(ordem->FieldByName(QStringLiteral("Situação")).AsString());
    if (it != provisoria.constEnd()) ordem->FieldByName(QStringLiteral("Descrição Situação")).SetAsString(it.value());
  }

  // Raised only now, so the save at the top of this method has already run by the time the flag
  // goes up.
  geraRegistros(true);

  if (gera_faturamento_ordem_compra != 0) {
    AtivaBotoes(ordem);
  } else if (ordem->State() == DataSetState::Edit) {
    // Once a slaughter schedule exists, the rancher, the farm and the slaughter-responsible fields
    // can no longer be changed. This check and the settlement check below apply only while
    // GERA_FATURAMENTO_ORDEM_COMPRA is 0 and the row is in edit.
    if (F_OrdemCompra && F_OrdemCompra->VerificaExisteEscalaAbate())
      for (QObject* c : {static_cast<QObject*>(DBEdit2), static_cast<QObject*>(SpeedButton9),
                         static_cast<QObject*>(DBEdit3), static_cast<QObject*>(SpeedButton10),
                         static_cast<QObject*>(DBEDT_ResponsavelAbate), static_cast<QObject*>(BTN_ResponsavelAbate)})
        Habilita(c, false);
    Q_Consulta_Acerto->Close();
    // Without a lot the parameter is bound as null, instead of reading a field from an empty
    // dataset.
    Q_Consulta_Acerto->ParamByName(QStringLiteral("ID_LOTE_ABATE")).SetValue(
        temLinha(Q_LoteAbate) ? Q_LoteAbate->FieldByName(QStringLiteral("ID_LOTE_ABATE")).AsVariant() : QVariant());
    Q_Consulta_Acerto->Open();
    if (!Q_Consulta_Acerto->IsEmpty()) somenteLeituraPorAcerto();
  }

  digita_funrural_ordem_compra = inteiro(Q_Parametros, "DIGITA_FUNRURAL_ORDEM_COMPRA");
  precoLote(cxGrid1DBBandedTableView1VALOR_DESCONTO_FUNRURAL).Visible = digita_funrural_ordem_compra != 0;
  cxGrid1DBBandedTableView1->RefreshColumns();
  Habilita(AdrockDBRadioGroup1, true);

  // Has to follow AtivaBotoes and the enabling of AdrockDBRadioGroup1 just above, because for a
  // locked order it turns that group off again.
  travaAprovacaoAoMostrar();
  mostraBonus();
  mostraFunrural();

  mostra(lblCar, true);
  mostra(DBTextCar, true);
  Panel5->setVisible(parametroCompra("INFORMAR_COMPRADOR_OC") == 1);
  // Focus goes only to a control that can take it: DBEdit7 first, then DBEdit1. If neither is
  // visible and enabled, the focus stays where it is.
  auto podeFocar = [](QWidget* w) { return w && w->isVisible() && w->isEnabled(); };
  if (podeFocar(DBEdit7))
    SetActiveControl(DBEdit7);
  else if (podeFocar(DBEdit1))
    SetActiveControl(DBEdit1);

  const QVariant pecuarista = valorOrdem("Código Pecuarista");
  // Only the relationship: an inactive rancher or a missing stock warehouse are refused when
  // the code is typed, not on showing, where a refusal would skip the steps below.
  if (!korva::db::isNull(pecuarista) && pecuarista.toDouble() != 0) {
    AtivaEntidade(pecuarista.toDouble());
    ConfereRelacaoProprietario(DBEdit2, "ID_ENTIDADE_PROPRIETARIO", "Pecuarista");
    Query q(kBase);
    q.SQL().SetText(QStringLiteral("SELECT P.DESTACA_FUNRURAL FROM KORVA_PEC.PECUARISTA P WHERE P.ID_ENTIDADE = :ID_ENTIDADE"));
    q.ParamByName(QStringLiteral("ID_ENTIDADE")).SetValue(valorOrdem("ID_ENTIDADE_PROPRIETARIO"));
    q.Open();
    // The check was hidden earlier in this method, so on showing it comes back only for a rancher
    // whose DESTACA_FUNRURAL is 1.
    DBCheckBox4->setVisible(inteiro(&q, "DESTACA_FUNRURAL") == 1);
  }

  const bool desconto = parametroCompra("CONTROLE_DESCONTO") == 1;
  pageControlItens->SetTabVisible(tabTabelaDesconto, desconto);
  // The dataset is opened only when its page is shown, which spares a query. The recolhimento
  // guides further down follow the same pattern.
  if (desconto) reabre(Q_TabelaDesconto);
  pageControlItens->setCurrentIndex(0);

  HabilitaDespesaAcessoria(chaveOrdem());
  {
    Query q(kBase);
    q.SQL().SetText(QStringLiteral(
        "SELECT T.METODO_CALCULO FROM KORVA_PEC.ASSESSOR_PECUARIO A\n"
        "  JOIN KORVA_PEC.TIPO_COMISSAO T ON T.ID_TIPO_COMISSAO = A.ID_TIPO_COMISSAO\n"
        " WHERE A.ID_ENTIDADE = :ID_ENTIDADE_ACESSOR"));
    q.ParamByName(QStringLiteral("ID_ENTIDADE_ACESSOR")).SetValue(valorOrdem("ID_ENTIDADE_ACESSOR"));
    q.Open();
    // Only the calculation method F sets this. An order without an agent, or an agent without a
    // commission type, finds no row in the join and leaves it false.
    digita_comissao = texto(&q, "METODO_CALCULO") == QLatin1String("F");
  }

  PageControl2->SetTabVisible(tabContaBancaria, parametroCompra("CONTA_BANCARIA_FAVORECIDO") == 1);
  reabre(Q_AcertoContasBancarias);
  Habilita(btn_NovoContaBancaria, true);
  Habilita(btn_ExcluiContaBancaria, true);

  reabre(Q_PropriedadeRural);
  AtualizaCartaoAssinatura();
  ConfiguraMonitoramento();

  PageControl2->SetTabVisible(
      tabApiIntegracao, F_OrdemCompra && inteiro(F_OrdemCompra->Q_Empresa, "utiliza_integ_api_morvelan") == 1);
  PageControl2->SetActivePage(TabSheet2);

  gbNegociacaoMercadoFuturo->setVisible(parametroCompra("ACEITE_NEGOCIACAO_FUTURA") == 1);
  HabilitaNegociacaoMercadoFuturo(valorOrdem("NEGOCIACAO_MERCADO_FUTURO").toInt() == 1);
  ConfiguraMonitoramento();
  AtualizaBotoesMonitoramento();

  // Both grids end up enabled whatever the locks above decided, so a step meant to disable them
  // would have to come after this.
  Habilita(cxGrid2DBTableView1, true);
  Habilita(cxGrid1DBBandedTableView1, true);
  DBCheckRastreado->SetReadOnly(true);
  // The slaughter type can be changed only while no slaughter exists. Without the list window
  // there is nothing to ask, and the panel stays enabled.
  Habilita(pnlTipoAbate, !(F_OrdemCompra && F_OrdemCompra->VerificaExisteAbate()));

  PageControl2->SetActivePage(TabSheet2);
  PageControl1->SetActivePage(TabGeral);
  // The live-weight prices page appears only when "Peso Morto" is 0; a null field converts to 0
  // and shows it as well.
  PageControlPrecosLote->SetTabVisible(TabSheetPesoVivo, valorOrdem("Peso Morto").toInt() == 0);
  PageControlPrecosLote->SetActivePage(TabSheetPesoMorto);
  if (PageControl1->TabVisible(TabPesoVivoLote)) reabre(Q_LoteAbateNegociacao);

  const bool guias = parametroCompra("INFORMAR_GUIA_RECOLHIMENTO") == 1;
  PageControl2->SetTabVisible(TbS_GuiaRecolhimentoICMS, guias);
  if (guias) reabre(Qr_OrdemComprasGuia);
  mostra(DBCheckImprimirEtiquetaCouro, inteiro(Q_Parametros, "IMPRIMIR_ETIQUETA_COURO_P1") == 1);

  BloqueiaItensAlcada();
  AtualizaBotoesCancelamentoLote();

  const bool tabela = parametroCompra("INFORMAR_PRECO_TABELA_OC") == 1;
  // The price-table queries are opened only for an order linked to a table. The page itself
  // follows the parameter alone, so it can show without any table loaded.
  if (tabela && valorOrdem("ID_PRECO_ORIGINACAO").toDouble() > 0) {
    reabre(QPrecoOriginacao);
    reabre(QNegociacaoEspecie);
    // Must follow the reopening of QPrecoOriginacao, whose row decides whether prices by payment
    // days are used.
    mostra(pnlPrecoNegociadoDiasPrazo, inteiro(QPrecoOriginacao, "UTILIZA_PRECO_DIAS_PRAZO") == 1);
  }
  pageControlItens->SetTabVisible(TabSheetPrecosNegociados, tabela);

  const int contrato = parametroCompra("UTILIZA_CONTRATO_MP");
  // The values 1 and 2 both show the contracts page; 0 or another value hides it.
  pgContratos->SetTabVisible(TabSheet1, contrato == 1 || contrato == 2);
  atualizaPrecosContratos();
  // The caption names what a click would do, so it shows the reverse of the order's current state.
  btnLiberarAcerto->setText(valorOrdem("LIBERADO_PARA_ACERTO").toInt() != 0 ? QStringLiteral("Desfazer Liberação Acerto")
                                                                              : QStringLiteral("Liberar Acerto"));
}

// An order whose current lot is in a closed settlement is only looked at.
void TF_OrdemCompraDetalhe::somenteLeituraPorAcerto() {
  // Everything is switched off first and the exit button switched back on afterwards. In the
  // reverse order the user would be left without that button.
  HabilitaControles(this, false);
  Habilita(B_Sair, true);
  // These are looked up by component name at run time, so renaming one of them in the form means
  // changing this list too.
  for (const char* nome : {"Adiciona1", "Modifica1", "Exclui1", "Adiciona2", "Modifica2", "Exclui2", "Adiciona4",
                           "Modifica4", "Exclui4", "Adiciona5", "Exclui5", "Detalhe1", "Detalhe2", "MenuItem7",
                           "Detalhes1", "MenuItem12"})
    Habilita(FindComponent(QString::fromLatin1(nome)), false);
  for (QObject* c : {static_cast<QObject*>(DBCheckBox2), static_cast<QObject*>(cxDBRadioGroupNegociacao),
                     static_cast<QObject*>(DBCheckBox4), static_cast<QObject*>(SpeedButton3)})
    Habilita(c, false);
  grd_FormaPagamento->SetReadOnly(true);
}

// Under approval control a closed, approved, received or cancelled order keeps its
// participants; the negotiation follows BLOQ_NEGOCIACAO_OC_APROVADA.
void TF_OrdemCompraDetalhe::travaAprovacaoAoMostrar() {
  const QString atual = texto(ordemAtual(), "Situação");
  if (inteiro(Q_Parametros, "APROVACAO_ORDEM_COMPRA") != 1) return;
  // Other codes, such as PE and AC, keep what AtivaBotoes decided. CA is included here although
  // the lock in AtivaBotoes does not cover it.
  if (atual != QLatin1String("AP") && atual != QLatin1String("RE") && atual != QLatin1String("FE") &&
      atual != QLatin1String("CA"))
    return;
  // For FE and CA this gives false; for AP and RE it depends on the two validation parameters.
  Habilita(SpeedButton6, habilitaBotaoInclui());
  if (korva::ui::GridColumn* c = colunaPrecoNegociado()) c->ReadOnly = true;
  refrescaPrecosNegociados();
  for (QObject* c : {static_cast<QObject*>(cxButtonAlteraPrecoNegociado), static_cast<QObject*>(SpeedButton11),
                     static_cast<QObject*>(SpeedButton13), static_cast<QObject*>(AdrockDBRadioGroup1),
                     static_cast<QObject*>(b_transportadora)})
    Habilita(c, false);
  for (QObject* c : participantes()) Habilita(c, false);
  DBEdit6->SetReadOnly(true);
  // In a received order a settlement is what locks the payment-term buttons at this point. RE with
  // EXISTE_ACERTO at 0 keeps them as they are, unless the negotiation lock below applies.
  const bool acertoRecebida = inteiro(Q_LoteAbate, "EXISTE_ACERTO") == 1 && atual == QLatin1String("RE");
  if (acertoRecebida || atual == QLatin1String("AP")) {
    Habilita(SpeedButton15, false);
    Habilita(SpeedButton16, false);
    grd_FormaPagamento->SetReadOnly(true);
  }
  Habilita(AdrockDBDateTimeEdit1, false);
  Habilita(AdrockDBDateTimeEdit2, false);
  grd_FormaPagamento->SetReadOnly(true);
  const bool bloqueia = inteiro(Q_Parametros, "BLOQ_NEGOCIACAO_OC_APROVADA") == 1;
  for (QObject* c : negociacao()) Habilita(c, !bloqueia);
  if (bloqueia) {
    Habilita(SpeedButton15, false);
    Habilita(SpeedButton16, false);
    grd_FormaPagamento->SetReadOnly(true);
    Habilita(AdrockDBDateTimeEdit1, true);
    Habilita(AdrockDBDateTimeEdit2, true);
  }
}

// The bonus programme's check, lots column, panel and totals show only under the programme.
void TF_OrdemCompraDetalhe::mostraBonus() {
  const bool bonus = parametroCompra("PROGRAMA_BONUS") == 1;
  mostra(DBCheckBox5, bonus);
  cxGrid2DBTableView1->Column(cxGrid2DBTableView1HABILITADO_UE).Visible = bonus;
  // The species column gives up 100 of its 154 units when the bonus column is shown, and takes
  // them back when it is hidden.
  cxGrid2DBTableView1->Column(cxGrid2DBTableView1ESPECIE).Width = bonus ? 54 : 154;
  cxGrid2DBTableView1->RefreshColumns();
  for (QWidget* w : {static_cast<QWidget*>(Panel3), static_cast<QWidget*>(lblBonusFidelidade),
                     static_cast<QWidget*>(DBTextBonusFidelidade), static_cast<QWidget*>(lblBonusUE),
                     static_cast<QWidget*>(DBTextBonusUE), static_cast<QWidget*>(lblBonusQualidade),
                     static_cast<QWidget*>(DBTextBonusQualidade)})
    mostra(w, bonus);
  // The net value has two reasons to show, but the caption depends on the bonus alone. With no
  // bonus and IMPRIME_INSS at 1, the net value appears beside "Valor Total", not "Valor Bruto".
  const bool liquido = bonus || inteiro(Q_Parametros, "IMPRIME_INSS") == 1;
  mostra(lblValorLiquido, liquido);
  mostra(DBTextValorLiquido, liquido);
  lblValorBruto->setText(bonus ? QStringLiteral("Valor Bruto") : QStringLiteral("Valor Total"));
}

// The company's Funrural rate and description, unless the order is free of Funrural.
void TF_OrdemCompraDetalhe::mostraFunrural() {
  const bool inss = inteiro(Q_Parametros, "IMPRIME_INSS") == 1;
  if (inss && valorOrdem("Funrural").toInt() != 0) {
    // The texts are reset as well as hidden, so anything that reads the label gets 0 and not a
    // rate left from an earlier showing.
    lblFunrural->setText(QStringLiteral("0"));
    Label27->setText(QString());
    mostra(lblFunrural, false);
    mostra(Label27, false);
  } else {
    // With IMPRIME_INSS off the labels are only hidden and their texts stay as they were.
    mostra(lblFunrural, inss);
    mostra(Label27, inss);
    if (inss) {
      lblFunrural->setText(texto(Q_Parametros, "FUNRURAL_PESSOA_FISICA"));
      Label27->setText(texto(Q_Parametros, "DESCRICAO_FUNRURAL"));
    }
  }
  atualizaAliquotaFunrural();
}

korva::ui::GridColumn& TF_OrdemCompraDetalhe::precoLote(int coluna) {
  // Returns the grid's own column by reference, so changes take hold on the grid. Callers follow
  // them with RefreshColumns.
  return cxGrid1DBBandedTableView1->Column(coluna);
}

// The agent, rancher and farm codes with their searches, and the slaughter-responsible code
// with its search.
QList<QObject*> TF_OrdemCompraDetalhe::participantes() const {
  // AtivaBotoes and travaAprovacaoAoMostrar both lock this list, so a control added here is locked
  // by both.
  return {DBEdit1, SpeedButton12, DBEdit2, SpeedButton9, DBEdit3, SpeedButton10, DBEDT_ResponsavelAbate,
          BTN_ResponsavelAbate};
}

// The negotiation terms locked on an approved order: slaughter type, "Pesar no Balanção", the
// negotiation radio, the currency code and its search.
QList<QObject*> TF_OrdemCompraDetalhe::negociacao() const {
  // Shared by the same two locks, which enable or disable these together according to
  // BLOQ_NEGOCIACAO_OC_APROVADA.
  return {cxDBRadioGroup1, DBCheckBox2, cxDBRadioGroupNegociacao, DBEdit4, b_moeda};
}

// Items' include, alter and delete, payment terms' include and delete.
QList<QObject*> TF_OrdemCompraDetalhe::itensEPrazos() const {
  return {SpeedButton6, SpeedButton11, SpeedButton13, SpeedButton15, SpeedButton16};
}

korva::ui::GridColumn* TF_OrdemCompraDetalhe::colunaPrecoNegociado() const {
  // The pointer refers to a column owned by the grid: it must not be deleted or kept beyond the
  // grid's life.
  return &cxGridDBTableView1->Column(cxGridDBTableView1VALOR_NEGOCIADO);
}

void TF_OrdemCompraDetalhe::refrescaPrecosNegociados() {
  if (cxGridDBTableView1) cxGridDBTableView1->RefreshColumns();
}

// --- close

void TF_OrdemCompraDetalhe::FormClose(QObject* Sender, korva::ui::CloseAction& Action) {
  // Moving the focus makes the control being edited lose it, so its exit handling runs before the
  // base class looks for unsaved changes.
  if (DBEdit1->isEnabled() && EmEdicao(MainTable)) SetActiveControl(DBEdit1);

  // Cancel to the unsaved-changes question, or a save that failed, keeps the window as it
  // is: nothing below may post, write or reload what the user is still editing.
  TCF_OrdemCompraDetalhe::FormClose(Sender, Action);
  if (Action == korva::ui::caNone) return;

  // Placed after the test of Action, so a window that stays open keeps generating rows.
  geraRegistros(false);

  const double ordem = chaveOrdem();
  // An order without a key has no lots to compare, so the weight check is skipped.
  if (ordem > 0) {
    Q_PesoDivergente->Close();
    Q_PesoDivergente->ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsFloat(ordem);
    Q_PesoDivergente->Open();
    if (!Q_PesoDivergente->IsEmpty() &&
        korva::ui::MessageDlg(QStringLiteral("Existe(m) peso(s) divergente(s) na Pesagem e Nota Fiscal de Entrada. "
                                             "Deseja Atualizar?"),
                              korva::ui::MsgType::Confirmation, korva::ui::mbYesNo) == korva::ui::mrYes) {
      // Only the lot on which the query stands is passed on, and only after the user answers yes.
      Q_Atualiza_Pesos->ParamByName(QStringLiteral("ID_LOTE_ABATE"))
          .SetValue(Q_PesoDivergente->FieldByName(QStringLiteral("ID_LOTE_ABATE")).AsVariant());
      Q_Atualiza_Pesos->ExecSQL();
    }
  }

  // A payment row still without its code is left unposted. For the two lot price datasets only a
  // row in Edit is posted, not one being inserted.
  if (EmEdicao(Q_Forma_Pagamento) && !nulo(Q_Forma_Pagamento, "Código")) Q_Forma_Pagamento->Post();
  if (Q_LoteAbatePreco->State() == DataSetState::Edit) Q_LoteAbatePreco->Post();
  posta(Q_LoteAbate);
  if (Q_LoteAbateNegociacao->State() == DataSetState::Edit) Q_LoteAbateNegociacao->Post();

  // Read after the posts. If the window opened with no modification and the id is now 57, the
  // approval is generated; if it opened with 57 and still has 57, the step is skipped.
  const double modificacao = valorOrdem("ID_MODIFICA_OC").toDouble();
  if (modificacao > 0 && modificacao != v_id_modifica_oc) {
    executa(QStringLiteral("BEGIN\n"
                           "  korva_pec.pkg_ordem_compra_gado.gera_aprov_modificacao_oc(:id_ordem_compra_gado);\n"
                           "  COMMIT;\n"
                           "END;"),
            {{QStringLiteral("id_ordem_compra_gado"), ordem}});
    // Brings the remembered id up to date, so closing again does not generate the same approval
    // twice.
    v_id_modifica_oc = modificacao;
  }

  // Needs the limit control on, a change made in this window and a modification id. Unlike the
  // step above, the id need not be new. It runs second, after the approval has been committed.
  if (inteiro(Q_Parametros, "ATIVA_ALCADA_COMPRA") == 1 && v_modifica && modificacao > 0)
    executa(QStringLiteral("BEGIN\n"
                           "  korva_pec.pkg_alcada_compra_diaria.reprocessa_saldo_pela_oc(:codigo_empresa, "
                           ":id_ordem_compra_gado);\n"
                           "  COMMIT;\n"
                           "END;"),
            {{QStringLiteral("codigo_empresa"), valorOrdem("Empresa")}, {QStringLiteral("id_ordem_compra_gado"), ordem}});

  if (F_OrdemCompra && F_OrdemCompra->MainTable) {
    // The list stands on this order again when it is still listed (its reload does so).
    Query* lista = F_OrdemCompra->MainTable;
    // Comes last on purpose: valorOrdem may fall back on this dataset, so every read of the order
    // has to be done before it is closed. Reopening then shows what the steps above committed.
    lista->Close();
    lista->Open();
  }
}

// --- keys, pages and toolbar

void TF_OrdemCompraDetalhe::FormKeyPress(QObject* Sender, QChar& Key) {
  // The payment-terms grid keeps Enter for itself.
  QWidget* ativo = ActiveControl();
  // While a cell is edited the focus can sit on an editor inside the grid, so descendants are
  // tested as well as the grid itself.
  if (ativo && (ativo == grd_FormaPagamento || grd_FormaPagamento->isAncestorOf(ativo))) {
    // Calls the general form handler directly, passing over TCF_OrdemCompraDetalhe's own, which
    // handles the key everywhere else in the window.
    korva::ui::Form::FormKeyPress(Sender, Key);
    return;
  }
  TCF_OrdemCompraDetalhe::FormKeyPress(Sender, Key);
}

void TF_OrdemCompraDetalhe::PageControl1Change(QObject*) {
  if (PageControl1->ActivePage() == TabPesoVivoLote) reabre(Q_LoteAbateNegociacao);
}

void TF_OrdemCompraDetalhe::PageControl2Change(QObject*) {
  // Saves pending lot prices on every change of page, before the lots branch below closes and
  // reopens that same dataset.
  postaEGrava(Q_LoteAbatePreco);
  korva::ui::TabSheet* pagina = PageControl2->ActivePage();
  if (pagina == TabSheet2) {
    AtivaQuery();
  } else if (pagina == TabSheet9) {
    reabre(Q_Recebimento, true);
    Q_GadoRecebido->Close();
    // The received cattle hang on the reception row just loaded. Without a reception the parameter
    // is bound as null.
    Q_GadoRecebido->ParamByName(QStringLiteral("ID_RECEBIMENTO_GADO"))
        .SetValue(temLinha(Q_Recebimento) ? Q_Recebimento->FieldByName(QStringLiteral("ID_RECEBIMENTO_GADO")).AsVariant()
                                          : QVariant());
    Q_GadoRecebido->Open();
    if (Q_GadoRecebido->IsEmpty())
      for (QObject* c : {static_cast<QObject*>(Adiciona3), static_cast<QObject*>(Modifica3),
                         static_cast<QObject*>(Exclui3)})
        Habilita(c, false);
  } else if (pagina == TabSheet5) {
    Ativa_Adiantamento();
  } else if (pagina == TabSheet12) {
    Query acertos(kBase);
    // NVL makes a null CANCELADO count as not cancelled, so such a settlement is included in the
    // count.
    acertos.SQL().SetText(QStringLiteral("SELECT COUNT(*) QUANTIDADE FROM KORVA_PEC.ACERTO A\n"
                                         " WHERE A.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO\n"
                                         "   AND NVL(A.CANCELADO, 0) = 0"));
    acertos.ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsFloat(chaveOrdem());
    acertos.Open();
    // The order is saved before the lots are reloaded, so they are read against its stored values.
    // Once an uncancelled settlement exists, opening the page no longer writes the order.
    if (inteiro(&acertos, "QUANTIDADE") == 0 && MainTable && MainTable->State() == DataSetState::Edit &&
        !SomenteLeitura()) {
      Grava();
      Altera();
    }
    reabre(Q_LoteAbate, true);
    precoLote(cxGrid1DBBandedTableView1DESC_IDADE).Visible = AgruparPorIdade();
    cxGrid1DBBandedTableView1->RefreshColumns();
    // Lot prices are reloaded here only when a lot exists and "Peso Morto" is 0; otherwise the
    // price dataset is left as it was.
    if (!Q_LoteAbate->IsEmpty() && valorOrdem("Peso Morto").toInt() == 0) {
      const QVariant lote = Q_LoteAbate->FieldByName(QStringLiteral("ID_LOTE_ABATE")).AsVariant();
      Q_AdiantamentoAcerto->Close();
      Q_AdiantamentoAcerto->ParamByName(QStringLiteral("ID_LOTE_ABATE")).SetValue(lote);
      Q_AdiantamentoAcerto->Open();
      Q_LoteAbatePreco->Close();
      // The advance is itself a parameter of the price query, so its own query has to run first.
      // No row there gives 0.
      Q_LoteAbatePreco->ParamByName(QStringLiteral("ADIANTAMENTO")).SetAsFloat(real(Q_AdiantamentoAcerto, "ADIANTAMENTO"));
      Q_LoteAbatePreco->ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsFloat(chaveOrdem());
      Q_LoteAbatePreco->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(valorOrdem("Empresa"));
      Q_LoteAbatePreco->ParamByName(QStringLiteral("ID_LOTE_ABATE")).SetValue(lote);
      Q_LoteAbatePreco->Open();
      // Remembers the settled quantity as it was loaded, before the user edits it.
      quantidade_anterior = real(Q_LoteAbatePreco, "QUANTIDADE_ACERTO");
    }
    DigitaValorComissao();
    // These columns are locked on each entry to the page, even if an earlier visit had opened
    // them.
    for (const int i : {cxGrid1DBBandedTableView1VALOR_UNITARIO, cxGrid1DBBandedTableView1PESO,
                        cxGrid1DBBandedTableView1CLASSIFICACAO, cxGrid1DBBandedTableView1TIPIFICACAO,
                        cxGrid1DBBandedTableView1DESCRICAO, cxGrid1DBBandedTableView1QUANTIDADE}) {
      precoLote(i).ReadOnly = true;
      precoLote(i).Focusable = false;
    }
    cxGrid1DBBandedTableView1->RefreshColumns();
    // Both flags return to false on each entry too, so what was allowed on an earlier visit does
    // not carry over.
    login_alteracao_LoteAbatePreco = false;
    permite_alterar_precos_lote = false;
  }
  Habilita(pnlTipoAbate, !(F_OrdemCompra && F_OrdemCompra->VerificaExisteAbate()));
}

void TF_OrdemCompraDetalhe::B_NovoClick(QObject* Sender) {
  TCF_OrdemCompraDetalhe::B_NovoClick(Sender);
  paginaLotesPelaPermissao();
  liberaDadosNegociacao(true);
  PageControl2->SetActivePage(TabSheet2);
  // Everything is enabled first and AtivaBotoes then narrows it by the new order's situation;
  // swapped, the general enabling would undo those locks.
  HabilitaControles(this, true);
  AtivaBotoes(MainTable);
  for (QObject* c : {static_cast<QObject*>(DBEdit7), static_cast<QObject*>(DBEdit1), static_cast<QObject*>(DBEdit2),
                     static_cast<QObject*>(DBEDT_ResponsavelAbate), static_cast<QObject*>(DBEdit3)})
    Habilita(c, true);
  if (DBEdit1->isVisible() && DBEdit1->isEnabled()) SetActiveControl(DBEdit1);
  if (AdrockDBRadioGroup1->isEnabled()) AdrockDBRadioGroup1Click(AdrockDBRadioGroup1);
  Q_Tipo_Entidade->Close();
  // Reopened with the parameter values FormShow gave it, so that method must have run before.
  Q_Tipo_Entidade->Open();
  reabre(Q_Forma_Pagamento);
  reabre(Q_EspecieGado);
  reabre(Q_EspecieGadoPauta);
  Q_Parametros->Close();
  // The company comes from the new row, so the parameters follow the new order and not the one
  // shown before.
  Q_Parametros->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(valorOrdem("Empresa"));
  Q_Parametros->Open();
  reabre(Q_ContratoVenda);
  AtivaQuery();
  grd_FormaPagamento->SetReadOnly(false);
}

void TF_OrdemCompraDetalhe::B_GravaClick(QObject* Sender) {
  // The order itself is saved first, then the rows that depend on it. Each of those is written
  // only if it is being edited.
  TCF_OrdemCompraDetalhe::B_GravaClick(Sender);
  postaEGrava(Q_Forma_Pagamento);
  postaEGrava(Q_LoteAbate);
  postaEGrava(Q_LoteAbatePreco);
}

void TF_OrdemCompraDetalhe::B_SairClick(QObject* Sender) {
  // Takes the focus to the lots grid, so an editor open elsewhere on that page is left before the
  // base class closes the window.
  if (PageControl2->ActivePage() == TabSheet12 && cxGrid2DBTableView1->isVisible() && cxGrid2DBTableView1->isEnabled())
    SetActiveControl(cxGrid2DBTableView1);
  TCF_OrdemCompraDetalhe::B_SairClick(Sender);
}
