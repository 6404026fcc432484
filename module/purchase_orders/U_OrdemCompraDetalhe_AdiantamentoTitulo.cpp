// The advance's payable title ("Gera Título" / "Modifica Título") through the payable-title
// window and its editor.
#include <QScopeGuard>

#include "module/core/CampoAtual.h"
#include "module/core/U_KORVA.h"
#include "module/payables/U_Titulo_Pagar.h"
#include "module/payables/U_Titulo_Pagar_Detalhe.h"
#include "module/purchase_orders/U_OrdemCompra.h"
#include "module/purchase_orders/U_OrdemCompraDetalhe.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/Value.h"
#include "platform/ui/Prompts.h"

using korva::db::Dataset;
using korva::db::Query;

namespace {

const QString kBase = QStringLiteral("Data_Base");

// Null comes back both when no row matches and when the first column of the first row is null, so
// callers read either case as "not there".
QVariant primeiro(const QString& sql, const QList<std::pair<QString, QVariant>>& valores) {
  Query q(kBase);
  q.SQL().SetText(sql);
  for (const auto& [nome, v] : valores) q.ParamByName(nome).SetValue(v);
  q.Open();
  return q.IsEmpty() ? QVariant() : q.Fields()[0]->AsVariant();
}

// The payable-title window created for one action, released however the action ends.
struct JanelaTitulos {
  // F_Titulo_Pagar points at this window only for the life of the object; the destructor resets
  // it, so no later code finds a freed window.
  explicit JanelaTitulos(QWidget* dono) : lista(korva::ui::Form::Create<TF_Titulo_Pagar>(dono)) {
    F_Titulo_Pagar = lista;
  }
  ~JanelaTitulos() {
    lista->Free();
    F_Titulo_Pagar = nullptr;
  }
  // Copying is ruled out because two copies would free the same window twice.
  JanelaTitulos(const JanelaTitulos&) = delete;
  JanelaTitulos& operator=(const JanelaTitulos&) = delete;

  // The list opened on one key among the user's titles (key 1: the list of a new title).
  void abre(double chave, bool existente) {
    lista->Q_Empresa->Close();
    lista->Q_Empresa->Open();
    Query* q = lista->Q_TituloPagar;
    q->Close();
    q->ParamByName(QStringLiteral("chave")).SetAsFloat(chave);
    q->ParamByName(QStringLiteral("empresa")).SetAsFloat(0);
    q->ParamByName(QStringLiteral("Usuario")).SetAsString(UsuarioAtual());
    // The three status parameters are set only for an existing title; for a new one they keep what
    // the query already holds.
    if (existente)
      for (const char* p : {"aberto", "liquidado", "vencido"})
        q->ParamByName(QString::fromLatin1(p)).SetAsString(QStringLiteral("S"));
    q->Open();
  }

  TF_Titulo_Pagar* lista;
};

}  // namespace

// Checks the user and the advance, fills a new title row from the order and the advance, and lets
// the user finish it in the editor. The link between the two is made by the editor's commit hook.
// Afterwards the database, not the editor's result, tells whether the title exists.
void TF_OrdemCompraDetalhe::geraTitulo() {
  Dataset& a = *Q_Adiantamento;
  auto daAdiantamento = [&a](const char* c) { return a.FieldByName(QString::fromUtf8(c)).AsVariant(); };
  // An entity with several supplier records gets the lowest code. Without any, fornecedor becomes
  // 0 and the title's supplier fields are left for the user.
  const QVariant fornecedorAchado = primeiro(
      QStringLiteral("SELECT CODIGO_FORNECEDOR FROM KORVA_MAT.FORNECEDOR WHERE ID_ENTIDADE = :ENTIDADE "
                     "ORDER BY CODIGO_FORNECEDOR"),
      {{QStringLiteral("ENTIDADE"), valorOrdem("ID_ENTIDADE_PROPRIETARIO")}});
  const double fornecedor = korva::db::isNull(fornecedorAchado) ? 0 : fornecedorAchado.toDouble();
  const QVariant especie = daAdiantamento("SEQUENCIAL_ESPECIE_TITULO");
  // The user name is compared trimmed and in upper case. An advance without a title kind is
  // refused here too, since a null never equals a stored kind.
  if (korva::db::isNull(primeiro(QStringLiteral("SELECT 1 FROM KORVA_FIN.ESPECIE_TITULO_USUARIO\n"
                                                " WHERE USUARIO = :USUARIO AND ID_ESPECIE_TITULO = :ESPECIE"),
                                 {{QStringLiteral("USUARIO"), UsuarioAtual().trimmed().toUpper()},
                                  {QStringLiteral("ESPECIE"), especie}}))) {
    korva::ui::MessageDlg(QStringLiteral("Espécie de Título não permitida para o usuário! Por favor, verifique!"),
                          korva::ui::MsgType::Warning, korva::ui::mbOK);
    return;
  }
  // The link post's own checks, before any title exists: a refusal here leaves nothing behind,
  // where refusing after the editor saved would leave one more unlinked title per try.
  VerificaAdiantamento(a);

  // Created only after all refusals above, and kept to the end of the method because both the
  // title query and the editor are reached through it.
  JanelaTitulos janela(this);
  janela.abre(1, false);
  TF_Titulo_Pagar* lista = janela.lista;
  Query* t = lista->Q_TituloPagar;
  lista->titulo = true;
  t->Insert();
  auto poe = [t](const char* c, const QVariant& v) { t->FieldByName(QString::fromUtf8(c)).SetValue(v); };
  poe("CODIGO_EMPRESA", valorOrdem("Empresa"));
  poe("CODIGO_EMPRESA_LOCAL", daAdiantamento("CODIGO_EMPRESA_LOCAL"));
  // The local company's name shows at once, as the field's exit would write it.
  poe("RAZAO_SOCIAL_LOCAL", BuscaValor(QStringLiteral("KORVA_FIS.EMPRESA"), QStringLiteral("RAZAO_SOCIAL"),
                                       QStringLiteral("CODIGO_EMPRESA"), QString(), daAdiantamento("CODIGO_EMPRESA_LOCAL")));
  auto razaoFornecedor = [fornecedor] {
    return BuscaValor(QStringLiteral("KORVA_MAT.Fornecedor"), QStringLiteral("Razao_Social"),
                      QStringLiteral("Codigo_Fornecedor"), QString(), fornecedor);
  };
  if (fornecedor != 0) {
    poe("CODIGO_FORNECEDOR", fornecedor);
    poe("RAZAO_SOCIAL_FORNECEDOR", razaoFornecedor());
  }
  poe("DATA_EMISSAO", DataHoraServidor().date().startOfDay());  // a day, as the title stores it
  poe("DATA_VENCIMENTO_ORIGINAL", daAdiantamento("Data Pagamento"));
  poe("DATA_VENCIMENTO", daAdiantamento("Data Pagamento"));
  poe("CODIGO_INDICE", 1);
  poe("ORIGEM", QStringLiteral("A"));
  poe("VALOR", daAdiantamento("Valor"));
  // The order key is a double; the cast drops the decimals, so key 1234.0 gives the title number
  // "1234".
  poe("NUMERO_TITULO", QString::number(static_cast<qint64>(chaveOrdem())));
  poe("NUMERO_TITULO_BANCO", QStringLiteral("."));
  poe("CODIGO_EMPENHO", daAdiantamento("CODIGO_EMPENHO"));
  poe("SEQUENCIAL_ESPECIE_TITULO", especie);
  // When APROVACAO_ORDEM_COMPRA is 1 the title starts with COMPRA_GADO_APROVADA at 0; any other
  // value starts it at 1.
  const int aprovacao = ValorAtual(F_OrdemCompra ? F_OrdemCompra->Q_Parametros : nullptr, "APROVACAO_ORDEM_COMPRA").toInt();
  poe("COMPRA_GADO_APROVADA", aprovacao != 1 ? 1 : 0);
  poe("DESCRICAO_ESPECIE_TITULO", BuscaValor(QStringLiteral("KORVA_FIN.ESPECIE_TITULO"), QStringLiteral("DESCRICAO"),
                                             QStringLiteral("SEQUENCIAL_ESPECIE_TITULO"), QString(), especie));
  poe("CODIGO_ESPECIE", BuscaValor(QStringLiteral("KORVA_FIN.ESPECIE_TITULO"), QStringLiteral("CODIGO_ESPECIE"),
                                   QStringLiteral("SEQUENCIAL_ESPECIE_TITULO"), QString(), especie));
  if (fornecedor != 0) poe("RAZAO_SOCIAL_FORNECEDOR", razaoFornecedor());
  // Nothing above writes this key, so it must be filled by the time the row is inserted. It is
  // read before the editor opens, because the commit hook and the check after closing both
  // identify the title by it.
  const QVariant chave = t->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).AsVariant();

  TF_Titulo_Pagar_Detalhe* editor = lista->Detalhe();
  editor->AtivaOuDesativa = true;
  editor->RG_Origem->SetReadOnly(true);
  editor->RG_Origem->setEnabled(false);
  editor->DBEdit2->setEnabled(false);
  editor->b_Fornecedor->setEnabled(false);
  editor->B_Novo->setEnabled(false);
  editor->Novo1->setEnabled(false);
  editor->DBEdit7->SetReadOnly(true);
  // The advance is linked inside the editor's save, in the transaction that inserts the title:
  // a failure anywhere leaves neither, so a second click never makes a second title.
  const QVariant adiantamento = daAdiantamento("ID_ADIANTAMENTO_COMPRA_GADO");
  // The handler already installed is kept, runs before the link, and is put back when the editor
  // closes.
  const std::function<void(int)> anterior = editor->OnCommit;
  editor->OnCommit = [this, anterior, &a, adiantamento, chave](int operacao) {
    if (anterior) anterior(operacao);
    if (operacao == 0) vinculaTitulo(a, adiantamento, chave);
  };
  {
    // Restores the handler even when ShowModal throws; otherwise a later save would try to link
    // this same advance again.
    auto devolve = qScopeGuard([editor, anterior] { editor->OnCommit = anterior; });
    editor->ShowModal();
  }

  // A title that is not stored means no link was kept either. The cached edit of the advance is
  // then dropped, along with the payee account its post may have queued.
  if (korva::db::isNull(primeiro(QStringLiteral("SELECT 1 FROM KORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :T"),
                                 {{QStringLiteral("T"), chave}}))) {
    // Closed without saving (or every save failed): the advance stays unlinked.
    if (a.UpdatesPending()) a.CancelUpdates();
    DescartaContasPendentes();
    return;
  }
  // The cached change is confirmed only now that the title is known to be stored. The questions
  // about payee accounts come next, outside the save, and the reload last.
  a.CommitUpdates();
  RegistraContasPendentes();
  Ativa_Adiantamento();
}

// Links the advance to its new title and the title to its supplier advance, inside the open
// save; nothing to do when a previous save of the same title linked it already.
void TF_OrdemCompraDetalhe::vinculaTitulo(Dataset& a, const QVariant& adiantamento, const QVariant& chave) {
  // Keys are compared as numbers. Only this same title ends the method here; a null or a different
  // key goes on to be linked.
  const QVariant ligado =
      primeiro(QStringLiteral("SELECT SEQUENCIAL_TITULO_PAGAR FROM KORVA_PEC.ADIANTAMENTO_COMPRA_GADO\n"
                              " WHERE ID_ADIANTAMENTO_COMPRA_GADO = :A"),
               {{QStringLiteral("A"), adiantamento}});
  if (!korva::db::isNull(ligado) && ligado.toDouble() == chave.toDouble()) return;
  {
    // While this is set, Q_AdiantamentoBeforePost ignores the advance dialog, so the row keeps its
    // own title kind and deduction flag. Its checks still run.
    vinculandoTitulo_ = true;
    // A refused post leaves the row in edit state; cancelling it lets the next save try start
    // clean.
    auto fim = qScopeGuard([this, &a] {
      vinculandoTitulo_ = false;
      if (a.State() == korva::db::DataSetState::Edit) a.Cancel();
    });
    // The cursor is placed by key instead of trusting the row that was current when the editor
    // opened.
    if (!a.Locate(QStringLiteral("ID_ADIANTAMENTO_COMPRA_GADO"), adiantamento))
      throw korva::Error(QStringLiteral("Adiantamento não encontrado."));
    a.Edit();
    a.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).SetValue(chave);
    a.Post();
    // Sends the cached change inside the open save. CommitUpdates is left to geraTitulo, which
    // calls it once the title is found stored.
    a.ApplyUpdates();
  }
  // Looked up by the title's key; without such a supplier advance the title is left as it is.
  const QVariant adiantamentoFornecedor =
      primeiro(QStringLiteral("SELECT ID_ADIANTAMENTO_FORNECEDOR FROM KORVA_FIN.ADIANTAMENTO_FORNECEDOR\n"
                              " WHERE SEQUENCIAL_TITULO_PAGAR = :T"),
               {{QStringLiteral("T"), chave}});
  if (!korva::db::isNull(adiantamentoFornecedor)) {
    Query q(kBase);
    q.SQL().SetText(QStringLiteral("UPDATE KORVA_FIN.TITULO_PAGAR SET ID_ADIANTAMENTO_FORNECEDOR = :A\n"
                                   " WHERE SEQUENCIAL_TITULO_PAGAR = :T"));
    q.ParamByName(QStringLiteral("A")).SetValue(adiantamentoFornecedor);
    q.ParamByName(QStringLiteral("T")).SetValue(chave);
    q.ExecSQL();
  }
}

// Needs a current advance that has a title, which SpeedButton7Click checks first; that caller also
// reloads the advances afterwards.
void TF_OrdemCompraDetalhe::modificaTitulo() {
  JanelaTitulos janela(this);
  janela.abre(Q_Adiantamento->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).AsFloat(), true);
  TF_Titulo_Pagar* lista = janela.lista;
  // The list is opened by key and user together, so an empty result is taken as the user having no
  // right to this title.
  if (lista->Q_TituloPagar->IsEmpty()) {
    korva::ui::MessageDlg(QStringLiteral("Usuário não possui direitos para alterar este vencimento !"),
                          korva::ui::MsgType::Information, korva::ui::mbOK);
    return;
  }
  TF_Titulo_Pagar_Detalhe* editor = lista->Detalhe();
  // The controls for a new title are taken away, since this path is for changing the one title
  // found.
  editor->B_Novo->setVisible(false);
  editor->B_Novo->setText(QString());
  editor->Novo1->setVisible(false);
  editor->Novo1->setEnabled(false);
  editor->RG_Origem->SetReadOnly(true);
  // The change goes through the list's own button, so the editor has to be set up before this
  // click.
  lista->B_Altera->Click();
}
