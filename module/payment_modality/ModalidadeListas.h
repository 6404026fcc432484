#pragma once
// The payment-form lists of the bank pages as data, without a window: the database lists of
// Banrisul, Safra, Sofisa and Sicoob with the lookups that show them, the FGTS boxes, the
// clearing-chamber choices, and the tax payment-code fields with their search and check.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace modalidade_listas {

// A list of the modality bank read from the database: a query of the window on one view,
// by the bank's number.
struct ListaBanco {
  QString query;       // Q_ModalidadePagFor ...
  QString dataSource;  // DS_ModalidadePagFor ...
  QString chave;       // the column stored
  QString descricao;   // the column shown
  QString sql;         // with the parameter :codigo_banco
};
// In the order they are reopened: payment forms, DOC purposes, service-type complements, TED
// purposes.
const std::vector<ListaBanco>& ListasBanco();

// A lookup of a bank page on one of those lists.
struct LookupBanco {
  QString nome;
  int lista;         // index into ListasBanco()
  QString coluna;    // the row's column it stores
  QString pagina;    // the sub-page (or page) it sits on
};
const std::vector<LookupBanco>& LookupsBanco();
// The payment-form lookup of a bank with database lists; empty for another bank.
QString LookupFormaDoBanco(int banco);
// The banks whose forms come from the database.
bool FormasDoBanco(int banco);

// A "Pagamento de FGTS" box and where it sits.
struct CaixaFgts {
  QString nome;
  QString painel;    // where it goes, when the page has it
  QString pagina;    // else on this sub-page
};
const std::vector<CaixaFgts>& CaixasFgts();

// A clearing-chamber choice on CODIGO_COMPENSACAO.
struct GrupoCamara {
  QString nome;
  QString painel;
  QString pagina;
  QStringList itens, valores;
  bool clique;  // bound to the Banrisul click rule
};
const std::vector<GrupoCamara>& GruposCamara();

// ---- tax payment codes

// A payment-code field of a tax sub-page: the code edit on CODIGO_PARAMETRO_PAG_INSS, its
// search button, the description on DESCRICAO_PARAMETRO_PAG_INSS.
struct CodigoPagamento {
  QString pagina;
  QString painel;  // the panel that holds it, when the page has one
  QString rotulo;
  QString edit;
  QString botao;
  QString descricao;
};
const std::vector<CodigoPagamento>& CodigosPagamento();
const CodigoPagamento* CodigoPagamentoDoEdit(const QString& edit);

extern const QString kSqlPesquisaCodigo;   // the search dialog's query (by :WordSearch)
extern const QString kSqlConfereCodigo;    // the check by :CODIGO_PARAMETRO_PAG_INSS
extern const QString kCodigoNaoLocalizado;  // the error box's text

// Leaving a code field checks it against the table only when it holds a code other than 0.
bool ConfereCodigo(const QVariant& codigo);

// F3 in a code field clicks its search button, and only a button that is shown and enabled:
// a disabled button is not there to be clicked (also the Unibanco ones).
bool F3Pesquisa(int tecla, bool botaoVisivel, bool botaoHabilitado);

// The Unibanco searches on the social-security list: the column returned and the row's column
// it goes to.
struct PesquisaUnibanco {
  QString edit, botao, coluna;
  int resultado;
};
const std::vector<PesquisaUnibanco>& PesquisasUnibanco();

}  // namespace modalidade_listas
