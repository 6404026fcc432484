// The pages of the order's money and goods around the purchase: advances, receptions, the
// payee accounts of the settlement and the ICMS payment guides.
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "module/framework/AcaoPendente.h"
#include "module/purchase_orders/C_OrdemCompraDetalhe.h"
#include "platform/ui/Form.h"

using korva::db::DataSource;
using korva::db::Query;
using korva::db::UpdateSql;
using korva::ui::DbGrid;
using korva::ui::DbText;
using korva::ui::Label;
using korva::ui::Panel;
using korva::ui::PopupMenu;
using korva::ui::SpeedButton;

namespace {

// The database name given to Possui for each query below. The update objects are created without
// it, and a data source takes the query it serves instead.
const QString kBase = QStringLiteral("Data_Base");

// Creates one button and appends it to the bar's row, so the order of the calls is the order on
// screen from left to right. The object name is a plain ASCII identifier, so fromLatin1 is enough;
// caption and hint arrive as QString, which keeps accents such as the one in "Gera Título".
SpeedButton* botao(Panel* barra, QHBoxLayout* linha, const char* nome, const QString& texto, const QString& dica) {
  auto* b = new SpeedButton(barra, QString::fromLatin1(nome), texto);
  b->setToolTip(dica);
  linha->addWidget(b);
  return b;
}

// A bar of buttons above a page's grid.
QHBoxLayout* barraDe(Panel* barra) {
  // Passing barra to the constructor installs the layout on it. A Qt widget holds just one layout,
  // so this may run once per bar. The callers end the row with addStretch after the last button,
  // which packs the buttons to the left.
  auto* linha = new QHBoxLayout(barra);
  linha->setContentsMargins(2, 2, 2, 2);
  linha->setSpacing(2);
  return linha;
}

// Installs the vertical layout in which a page stacks its bar, grid and totals in the order they
// are added. It must run once per page: Qt refuses to install a second layout on a widget that
// already has one, and widgets added to that second one would not be arranged.
QVBoxLayout* paginaCom(QWidget* pagina) {
  auto* corpo = new QVBoxLayout(pagina);
  corpo->setContentsMargins(2, 2, 2, 2);
  corpo->setSpacing(2);
  return corpo;
}

}  // namespace

// Builds the four pages one after another. Each method creates its own queries before the grids
// that show them and uses nothing made by the other three, so their order is free. The tab pages
// must exist before this call, because layouts and controls take them as parents. The queries only
// receive their SQL here; none is opened or given a parameter value.
void TCF_OrdemCompraDetalhe::DescreveAdiantamentos() {
  DescrevePaginaAdiantamentos();
  DescrevePaginaRecebimento();
  DescrevePaginaContasBancarias();
  DescrevePaginaGuiaICMS();
}

// Sets up the datasets first and the controls after them, since the grid and the totals are bound
// to data sources created at the top. The quoted aliases of Q_Adiantamento serve as result
// columns, as parameters of the update object and as grid column names, so renaming one means
// changing all three places.
void TCF_OrdemCompraDetalhe::DescrevePaginaAdiantamentos() {
  Q_Adiantamento = Possui<Query>(kBase);
  Q_Adiantamento->SetName(QStringLiteral("Q_Adiantamento"));
  // The left joins keep an advance on the list when its bank, EMPENHO or company code is null or
  // unknown; just the joined name comes back null. The payee's document, the check digits and the
  // Pix key are not shown in the grid, but they must stay in the SELECT because the update object
  // takes them as parameters.
  Q_Adiantamento->SQL().SetText(QStringLiteral(
      "SELECT /*PRG# 3362*/ A.DATA_PAGAMENTO \"Data Pagamento\", A.VALOR \"Valor\", A.TIPO \"Tipo\",\n"
      "       A.FAVORECIDO \"Favorecido\", A.CNPJ_CPF_FAVORECIDO, A.TIPO_PESSOA_FAVORECIDO,\n"
      "       A.CODIGO_BANCO \"Banco\", B.NOME \"Nome Banco\", A.AGENCIA \"Agência\", A.DIGITO_AGENCIA,\n"
      "       A.CONTA_CORRENTE \"Conta Corrente\", A.DIGITO_CONTA_CORRENTE, A.TIPO_CONTA, A.TIPO_CHAVE, A.CHAVE_PIX,\n"
      "       DECODE(A.DEDUZ_ACERTO_FINAL, 0, 'Não', 'Sim') \"Deduzir\", A.DEDUZ_ACERTO_FINAL,\n"
      "       A.ID_ADIANTAMENTO_COMPRA_GADO, A.ID_ORDEM_COMPRA_GADO, A.SEQUENCIAL_ESPECIE_TITULO,\n"
      "       A.CODIGO_EMPENHO, E.DESCRICAO DESCRICAO_EMPENHO, A.SEQUENCIAL_TITULO_PAGAR,\n"
      "       A.CODIGO_EMPRESA_LOCAL, EM.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA\n"
      "  FROM KORVA_PEC.ADIANTAMENTO_COMPRA_GADO A\n"
      "  LEFT JOIN KORVA_FIN.BANCO B ON B.CODIGO_BANCO = A.CODIGO_BANCO\n"
      "  LEFT JOIN KORVA_GER.EMPENHO E ON E.CODIGO_EMPENHO = A.CODIGO_EMPENHO\n"
      "  LEFT JOIN KORVA_FIS.EMPRESA EM ON EM.CODIGO_EMPRESA = A.CODIGO_EMPRESA_LOCAL\n"
      " WHERE A.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO\n"
      "/* Clausula ORDER BY */\n"
      " ORDER BY A.DATA_PAGAMENTO"));
  // Edits wait in the query's cache until they are applied, and are then written by the statements
  // of UpdAdiantamento. Those are spelled out because the SELECT joins four tables, of which just
  // ADIANTAMENTO_COMPRA_GADO is to be written.
  Q_Adiantamento->SetCachedUpdates(true);
  UpdAdiantamento = Possui<UpdateSql>();
  // "Deduzir" holds 1 or 0 when a row is posted; a new advance has no payable title yet.
  UpdAdiantamento->ModifySQL().SetText(QStringLiteral(
      "UPDATE /*PRG# 3362*/ KORVA_PEC.ADIANTAMENTO_COMPRA_GADO SET\n"
      "       DATA_PAGAMENTO = :\"Data Pagamento\", VALOR = :\"Valor\", TIPO = :\"Tipo\", FAVORECIDO = :\"Favorecido\",\n"
      "       CODIGO_BANCO = :\"Banco\", AGENCIA = :\"Agência\", DIGITO_AGENCIA = :DIGITO_AGENCIA,\n"
      "       CONTA_CORRENTE = :\"Conta Corrente\", DIGITO_CONTA_CORRENTE = :DIGITO_CONTA_CORRENTE,\n"
      "       DEDUZ_ACERTO_FINAL = :\"Deduzir\", SEQUENCIAL_ESPECIE_TITULO = :SEQUENCIAL_ESPECIE_TITULO,\n"
      "       CODIGO_EMPENHO = :CODIGO_EMPENHO, SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR,\n"
      "       CODIGO_EMPRESA_LOCAL = :CODIGO_EMPRESA_LOCAL, CNPJ_CPF_FAVORECIDO = :CNPJ_CPF_FAVORECIDO,\n"
      "       TIPO_PESSOA_FAVORECIDO = :TIPO_PESSOA_FAVORECIDO, TIPO_CONTA = :TIPO_CONTA, TIPO_CHAVE = :TIPO_CHAVE,\n"
      "       CHAVE_PIX = :CHAVE_PIX\n"
      " WHERE ID_ADIANTAMENTO_COMPRA_GADO = :OLD_ID_ADIANTAMENTO_COMPRA_GADO"));
  // A new row brings its own key and its order's id. The UPDATE above sets neither, so editing an
  // advance cannot move it to another order. Names and values pair up by position: the sixth
  // column, FAVORECIDO, takes the sixth value, :"Favorecido". A column added to one list must go
  // to the same place in the other.
  UpdAdiantamento->InsertSQL().SetText(QStringLiteral(
      "INSERT /*PRG# 3362*/ INTO KORVA_PEC.ADIANTAMENTO_COMPRA_GADO (ID_ADIANTAMENTO_COMPRA_GADO, ID_ORDEM_COMPRA_GADO,\n"
      "       DATA_PAGAMENTO, VALOR, TIPO, FAVORECIDO, CODIGO_BANCO, AGENCIA, DIGITO_AGENCIA, CONTA_CORRENTE,\n"
      "       DIGITO_CONTA_CORRENTE, DEDUZ_ACERTO_FINAL, SEQUENCIAL_ESPECIE_TITULO, CODIGO_EMPENHO, CODIGO_EMPRESA_LOCAL,\n"
      "       CNPJ_CPF_FAVORECIDO, TIPO_PESSOA_FAVORECIDO, TIPO_CONTA, TIPO_CHAVE, CHAVE_PIX)\n"
      "VALUES (:ID_ADIANTAMENTO_COMPRA_GADO, :ID_ORDEM_COMPRA_GADO,\n"
      "       :\"Data Pagamento\", :\"Valor\", :\"Tipo\", :\"Favorecido\", :\"Banco\", :\"Agência\", :DIGITO_AGENCIA,\n"
      "       :\"Conta Corrente\", :DIGITO_CONTA_CORRENTE, :DEDUZ_ACERTO_FINAL, :SEQUENCIAL_ESPECIE_TITULO,\n"
      "       :CODIGO_EMPENHO, :CODIGO_EMPRESA_LOCAL, :CNPJ_CPF_FAVORECIDO, :TIPO_PESSOA_FAVORECIDO, :TIPO_CONTA,\n"
      "       :TIPO_CHAVE, :CHAVE_PIX)"));
  UpdAdiantamento->DeleteSQL().SetText(QStringLiteral(
      "DELETE /*PRG# 3362*/ FROM KORVA_PEC.ADIANTAMENTO_COMPRA_GADO\n"
      " WHERE ID_ADIANTAMENTO_COMPRA_GADO = :OLD_ID_ADIANTAMENTO_COMPRA_GADO"));
  Q_Adiantamento->SetUpdateObject(UpdAdiantamento);
  DS_Adiantamento = Possui<DataSource>(Q_Adiantamento);

  Q_Total_Adiantamento = Possui<Query>(kBase);
  Q_Total_Adiantamento->SetName(QStringLiteral("Q_Total_Adiantamento"));
  // Sums the rows stored in the table, so an edit still waiting in Q_Adiantamento's cache is not
  // counted until it is written and this query runs again. The DECODE lets a value through only
  // when the flag is 1: advances of 1000 with flag 1 and 500 with flag 0 give "Valor Total" 1500
  // and "TOTAL SIM" 1000. With no advances both sums are null, not zero.
  Q_Total_Adiantamento->SQL().SetText(QStringLiteral(
      "SELECT /*PRG# 3362*/ SUM(VALOR) \"Valor Total\", SUM(DECODE(DEDUZ_ACERTO_FINAL, 1, VALOR, 0)) \"TOTAL SIM\"\n"
      "  FROM KORVA_PEC.ADIANTAMENTO_COMPRA_GADO\n"
      " WHERE ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO"));
  DS_Total_Adiantamento = Possui<DataSource>(Q_Total_Adiantamento);

  Q_Empresa = Possui<Query>(kBase);
  Q_Empresa->SetName(QStringLiteral("Q_Empresa"));
  // One company by its code. The aliases need care: "Filial" holds street and number, joined as
  // "Rua A, 10", while "Endereço" holds the city and postal code, as in "Cidade - CEP: 10000". In
  // Oracle a null part joins as empty text, so the separator stays even when the number or the CEP
  // is missing.
  Q_Empresa->SQL().SetText(QStringLiteral(
      "SELECT /*PRG# 3362*/ CODIGO_EMPRESA, RAZAO_SOCIAL, UF, ENDERECO || ', ' || NUMERO \"Filial\",\n"
      "       CIDADE || ' - CEP: ' || CEP \"Endereço\", CIDADE, FAX, CGC, INSCRICAO_ESTADUAL, ID_PAIS\n"
      "  FROM KORVA_FIS.EMPRESA\n"
      " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"));

  auto* corpo = paginaCom(TabSheet5);
  Panel_Adiantamento = new Panel(TabSheet5, QStringLiteral("Panel_Adiantamento"));
  auto* linha = barraDe(Panel_Adiantamento);
  SpeedButton18 = botao(Panel_Adiantamento, linha, "SpeedButton18", QStringLiteral("Inclui"),
                        QStringLiteral("Inclui Adiantamento na Ordem de Compra"));
  SpeedButton19 = botao(Panel_Adiantamento, linha, "SpeedButton19", QStringLiteral("Altera"),
                        QStringLiteral("Altera Adiantamento da Ordem de Compra"));
  SpeedButton20 = botao(Panel_Adiantamento, linha, "SpeedButton20", QStringLiteral("Exclui"),
                        QStringLiteral("Exclui Adiantamento da Ordem de Compra"));
  SpeedButton7 = botao(Panel_Adiantamento, linha, "SpeedButton7", QStringLiteral("Gera Título"),
                       QStringLiteral("Gera Título"));
  SpeedButton8 = botao(Panel_Adiantamento, linha, "SpeedButton8", QStringLiteral("Imprimir Recibo"),
                       QStringLiteral("Imprimir Recibo"));
  linha->addStretch(1);
  corpo->addWidget(Panel_Adiantamento);

  DBGrid15 = new DbGrid(TabSheet5, QStringLiteral("DBGrid15"));
  DBGrid15->SetDataSource(DS_Adiantamento);
  DBGrid15->AddColumn(QStringLiteral("Data Pagamento"), QStringLiteral("Data"), 80);
  DBGrid15->AddColumn(QStringLiteral("Tipo"), QStringLiteral("Tipo"), 90);
  DBGrid15->AddColumn(QStringLiteral("Favorecido"), QStringLiteral("Favorecido"), 240);
  DBGrid15->AddColumn(QStringLiteral("Banco"), QStringLiteral("Banco"), 50);
  DBGrid15->AddColumn(QStringLiteral("Agência"), QStringLiteral("Agência"), 60);
  DBGrid15->AddColumn(QStringLiteral("Conta Corrente"), QStringLiteral("Conta Corrente"), 100);
  DBGrid15->AddColumn(QStringLiteral("Valor"), QStringLiteral("Valor"), 100);
  DBGrid15->AddColumn(QStringLiteral("Deduzir"), QStringLiteral("Deduzir"), 50);
  // The number of the payable title, headed "Chave". The INSERT above does not fill it, so it
  // stays empty until an update of the row supplies SEQUENCIAL_TITULO_PAGAR.
  DBGrid15->AddColumn(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), QStringLiteral("Chave"), 70);
  DBGrid15->SetReadOnly(true);
  corpo->addWidget(DBGrid15, 1);
  // The menu offers the same three actions as the first three buttons of the bar, under other
  // captions. It is a child of the window, not of the page, and is attached to the grid below.
  PopupMenuAdiantamento = new PopupMenu(this, QStringLiteral("PopupMenuAdiantamento"));
  Adiciona2 = PopupMenuAdiantamento->AddItem(QStringLiteral("Adiciona2"), QStringLiteral("&Adiciona"));
  Modifica2 = PopupMenuAdiantamento->AddItem(QStringLiteral("Modifica2"), QStringLiteral("&Modifica"));
  Exclui2 = PopupMenuAdiantamento->AddItem(QStringLiteral("Exclui2"), QStringLiteral("&Exclui"));
  korva::ui::setPopupMenu(DBGrid15, PopupMenuAdiantamento);

  Panel_TotalAdiantamento = new Panel(TabSheet5, QStringLiteral("Panel_TotalAdiantamento"));
  auto* totais = new QHBoxLayout(Panel_TotalAdiantamento);
  totais->setContentsMargins(4, 2, 4, 2);
  lblTotalAdiantado =
      new Label(Panel_TotalAdiantamento, QStringLiteral("lblTotalAdiantado"), QStringLiteral("Total do Valor Adiantado:"));
  // Both totals read the single row of Q_Total_Adiantamento, so one refresh of that query updates
  // the two texts. The field names are its quoted aliases and must follow them exactly.
  DBTextValorTotal = new DbText(Panel_TotalAdiantamento, QStringLiteral("DBTextValorTotal"));
  DBTextValorTotal->SetDataSource(DS_Total_Adiantamento);
  DBTextValorTotal->SetDataField(QStringLiteral("Valor Total"));
  lblTotalDeduzir = new Label(Panel_TotalAdiantamento, QStringLiteral("lblTotalDeduzir"),
                              QStringLiteral("Total a Deduzir do Acerto Final:"));
  DBTextTotalSim = new DbText(Panel_TotalAdiantamento, QStringLiteral("DBTextTotalSim"));
  DBTextTotalSim->SetDataSource(DS_Total_Adiantamento);
  DBTextTotalSim->SetDataField(QStringLiteral("TOTAL SIM"));
  // The casts are required: a braced list in a range-based for needs elements of one type, and
  // Label* and DbText* would not deduce to a common one.
  for (QWidget* w : {static_cast<QWidget*>(lblTotalAdiantado), static_cast<QWidget*>(DBTextValorTotal),
                     static_cast<QWidget*>(lblTotalDeduzir), static_cast<QWidget*>(DBTextTotalSim)})
    totais->addWidget(w);
  totais->addStretch(1);
  corpo->addWidget(Panel_TotalAdiantamento);

}

// Receptions above, the cattle of one reception below. The two queries form a master and detail
// through ID_RECEBIMENTO_GADO, but this method only creates them: whoever moves through
// Q_Recebimento has to pass the id on to Q_GadoRecebido and reopen it. Neither query has an update
// object, so the page just displays.
void TCF_OrdemCompraDetalhe::DescrevePaginaRecebimento() {
  Q_Recebimento = Possui<Query>(kBase);
  Q_Recebimento->SetName(QStringLiteral("Q_Recebimento"));
  Q_Recebimento->SQL().SetText(QStringLiteral(
      "SELECT /*PRG# 3362*/ R.ID_RECEBIMENTO_GADO, R.ID_ORDEM_COMPRA_GADO, R.DATA_RECEBIMENTO\n"
      "  FROM KORVA_PEC.RECEBIMENTO_GADO R\n"
      " WHERE R.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO\n"
      " ORDER BY R.ID_RECEBIMENTO_GADO"));
  DS_Recebimento = Possui<DataSource>(Q_Recebimento);

  Q_GadoRecebido = Possui<Query>(kBase);
  Q_GadoRecebido->SetName(QStringLiteral("Q_GadoRecebido"));
  // One line per species: two items of 10 and 15 head of the same species show as a single 25.
  // E.DESCRICAO is in the GROUP BY because Oracle rejects a selected column that is neither
  // grouped nor aggregated. The lines are ordered by species id, not by the name shown.
  Q_GadoRecebido->SQL().SetText(QStringLiteral(
      "SELECT /*PRG# 3362*/ I.ID_RECEBIMENTO_GADO, I.ID_ESPECIE_GADO, E.DESCRICAO, SUM(I.QUANTIDADE) QUANTIDADE\n"
      "  FROM KORVA_PEC.ITEM_RECEBIMENTO_GADO I\n"
      "  JOIN KORVA_PEC.ESPECIE_GADO E ON E.ID_ESPECIE_GADO = I.ID_ESPECIE_GADO\n"
      " WHERE I.ID_RECEBIMENTO_GADO = :ID_RECEBIMENTO_GADO\n"
      " GROUP BY I.ID_RECEBIMENTO_GADO, I.ID_ESPECIE_GADO, E.DESCRICAO\n"
      " ORDER BY I.ID_ESPECIE_GADO"));
  DS_GadoRecebido = Possui<DataSource>(Q_GadoRecebido);

  auto* corpo = paginaCom(TabSheet9);
  DBGrid3 = new DbGrid(TabSheet9, QStringLiteral("DBGrid3"));
  DBGrid3->SetDataSource(DS_Recebimento);
  DBGrid3->AddColumn(QStringLiteral("ID_RECEBIMENTO_GADO"), QStringLiteral("Recebimento"), 100);
  DBGrid3->AddColumn(QStringLiteral("DATA_RECEBIMENTO"), QStringLiteral("Data Recebimento"), 120);
  DBGrid3->SetReadOnly(true);
  corpo->addWidget(DBGrid3, 1);
  DBGrid2 = new DbGrid(TabSheet9, QStringLiteral("DBGrid2"));
  DBGrid2->SetDataSource(DS_GadoRecebido);
  DBGrid2->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Espécie"), 200);
  DBGrid2->AddColumn(QStringLiteral("QUANTIDADE"), QStringLiteral("Quantidade"), 90);
  DBGrid2->SetReadOnly(true);
  corpo->addWidget(DBGrid2, 1);
  PopupMenuRecebimento = new PopupMenu(this, QStringLiteral("PopupMenuRecebimento"));
  Adiciona3 = PopupMenuRecebimento->AddItem(QStringLiteral("Adiciona3"), QStringLiteral("&Adiciona"));
  Modifica3 = PopupMenuRecebimento->AddItem(QStringLiteral("Modifica3"), QStringLiteral("&Modifica"));
  Exclui3 = PopupMenuRecebimento->AddItem(QStringLiteral("Exclui3"), QStringLiteral("&Exclui"));
  // The menu hangs on the lower grid, the one with the species, not on the list of receptions.
  korva::ui::setPopupMenu(DBGrid2, PopupMenuRecebimento);
  // As with the totals above, the braced list needs one common element type, here QObject*, which
  // is also what is handed to AguardaAcao.
  for (QObject* c : {static_cast<QObject*>(Adiciona3), static_cast<QObject*>(Modifica3),
                     static_cast<QObject*>(Exclui3)})
    framework::AguardaAcao(c);
}

void TCF_OrdemCompraDetalhe::DescrevePaginaContasBancarias() {
  Q_AcertoContasBancarias = Possui<Query>(kBase);
  Q_AcertoContasBancarias->SetName(QStringLiteral("Q_AcertoContasBancarias"));
  // The inner joins list a link only if its order, account, bank and account holder are all found.
  // No column is taken from ordem_compra_gado; its join merely requires that the order exists. The
  // payee's name is that of the entity that owns the account, while the document comes from the
  // account. The DECODE turns 1 into 'Corrente' and any other value, null included, into
  // 'Poupança'.
  Q_AcertoContasBancarias->SQL().SetText(QStringLiteral(
      "SELECT /*PRG# 3362*/ a.id_acerto_conta_bancaria, a.id_ordem_compra_gado, a.id_conta_corrente_entidade,\n"
      "       c.codigo_banco, b.nome descricao, c.agencia, c.digito_agencia, c.conta, c.digito_conta,\n"
      "       DECODE(c.tipo_conta, 1, 'Corrente', 'Poupança') tipo_conta, c.tipo, c.tipo_pessoa_favorecido,\n"
      "       c.cnpj_cpf_favorecido, e.nome favorecido\n"
      "  FROM KORVA_PEC.acerto_conta_bancaria a\n"
      "  JOIN KORVA_PEC.ordem_compra_gado o ON o.id_ordem_compra_gado = a.id_ordem_compra_gado\n"
      "  JOIN KORVA_FIN.conta_corrente_entidade c ON c.id_conta_corrente_entidade = a.id_conta_corrente_entidade\n"
      "  JOIN KORVA_FIN.banco b ON b.codigo_banco = c.codigo_banco\n"
      "  JOIN KORVA_VEN.entidade e ON e.id_entidade = c.id_entidade\n"
      " WHERE a.id_ordem_compra_gado = :id_ordem_compra_gado\n"
      " ORDER BY a.id_acerto_conta_bancaria"));
  Q_AcertoContasBancarias->SetCachedUpdates(true);
  // The row only links the order to a registered account; the account holds the rest.
  UpdAcertoContasBancarias = Possui<UpdateSql>();
  // Writes the two ids and nothing else, because the bank, branch and payee in the grid belong to
  // joined tables. Pointing the row at another account therefore changes the shown details only
  // after the query is read again.
  UpdAcertoContasBancarias->ModifySQL().SetText(QStringLiteral(
      "UPDATE /*PRG# 3362*/ KORVA_PEC.ACERTO_CONTA_BANCARIA SET\n"
      "       ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO, ID_CONTA_CORRENTE_ENTIDADE = :ID_CONTA_CORRENTE_ENTIDADE\n"
      " WHERE ID_ACERTO_CONTA_BANCARIA = :OLD_ID_ACERTO_CONTA_BANCARIA"));
  UpdAcertoContasBancarias->InsertSQL().SetText(QStringLiteral(
      "INSERT /*PRG# 3362*/ INTO KORVA_PEC.ACERTO_CONTA_BANCARIA (ID_ACERTO_CONTA_BANCARIA, ID_ORDEM_COMPRA_GADO,\n"
      "       ID_CONTA_CORRENTE_ENTIDADE)\n"
      "VALUES (:ID_ACERTO_CONTA_BANCARIA, :ID_ORDEM_COMPRA_GADO, :ID_CONTA_CORRENTE_ENTIDADE)"));
  // Deletes the link between order and account; the account in CONTA_CORRENTE_ENTIDADE is
  // untouched.
  UpdAcertoContasBancarias->DeleteSQL().SetText(QStringLiteral(
      "DELETE /*PRG# 3362*/ FROM KORVA_PEC.ACERTO_CONTA_BANCARIA\n"
      " WHERE ID_ACERTO_CONTA_BANCARIA = :OLD_ID_ACERTO_CONTA_BANCARIA"));
  Q_AcertoContasBancarias->SetUpdateObject(UpdAcertoContasBancarias);
  DS_AcertoContasBancarias = Possui<DataSource>(Q_AcertoContasBancarias);

  auto* corpo = paginaCom(tabContaBancaria);
  Panel_ContaBancaria = new Panel(tabContaBancaria, QStringLiteral("Panel_ContaBancaria"));
  auto* linha = barraDe(Panel_ContaBancaria);
  btn_NovoContaBancaria = botao(Panel_ContaBancaria, linha, "btn_NovoContaBancaria", QStringLiteral("Inclui"),
                                QStringLiteral("Inclui Conta Bancária na Ordem de Compra"));
  btn_ExcluiContaBancaria = botao(Panel_ContaBancaria, linha, "btn_ExcluiContaBancaria", QStringLiteral("Exclui"),
                                  QStringLiteral("Exclui Conta Bancária da Ordem de Compra"));
  linha->addStretch(1);
  corpo->addWidget(Panel_ContaBancaria);

  cxGrid3 = new korva::ui::GridView(tabContaBancaria, QStringLiteral("cxGrid3"));
  cxGrid3->SetDataSource(DS_AcertoContasBancarias);
  cxGrid3->AddColumn(QStringLiteral("codigo_banco"), QStringLiteral("Banco"), 50);
  cxGrid3->AddColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"), 180);
  cxGrid3->AddColumn(QStringLiteral("agencia"), QStringLiteral("Agência"), 60);
  // Two columns share the heading "DV": this one is the check digit of the branch, the other that
  // of the account. Each must stay right after its number to be understood.
  cxGrid3->AddColumn(QStringLiteral("digito_agencia"), QStringLiteral("DV"), 30);
  cxGrid3->AddColumn(QStringLiteral("conta"), QStringLiteral("Conta"), 90);
  cxGrid3->AddColumn(QStringLiteral("digito_conta"), QStringLiteral("DV"), 30);
  cxGrid3->AddColumn(QStringLiteral("tipo_conta"), QStringLiteral("Tipo Conta"), 80);
  cxGrid3->AddColumn(QStringLiteral("favorecido"), QStringLiteral("Favorecido"), 220);
  cxGrid3->AddColumn(QStringLiteral("tipo_pessoa_favorecido"), QStringLiteral("Tipo Pessoa"), 70);
  cxGrid3->AddColumn(QStringLiteral("cnpj_cpf_favorecido"), QStringLiteral("CNPJ/CPF"), 130);
  cxGrid3->AddColumn(QStringLiteral("tipo"), QStringLiteral("Tipo"), 90);
  cxGrid3->SetReadOnly(true);
  corpo->addWidget(cxGrid3, 1);
}

void TCF_OrdemCompraDetalhe::DescrevePaginaGuiaICMS() {
  Qr_OrdemComprasGuia = Possui<Query>(kBase);
  Qr_OrdemComprasGuia->SetName(QStringLiteral("Qr_OrdemComprasGuia"));
  // The note is mandatory, by inner join, while supplier and entity are optional, so a guide stays
  // listed even when the note's supplier leads to no entity. "Valor ICMS" is the note's tax,
  // whereas VALOR_PAGAMENTO is the guide's amount. TRUNC drops the decimals of the operation code
  // to obtain the CFOP: 1101.02 becomes 1101.
  Qr_OrdemComprasGuia->SQL().SetText(QStringLiteral(
      "SELECT /*PRG# 3362*/ N.CODIGO_EMPRESA, N.NOTA_ENTRADA, E.CODIGO_ENTIDADE \"Pecuarista\", TRIM(E.NOME) \"Nome\",\n"
      "       E.UF, TRUNC(N.CODIGO_NATUREZA_OPERACAO) CFOP, N.VALOR_ICMS \"Valor ICMS\", G.NUMERO_GUIA,\n"
      "       G.VALOR_PAGAMENTO, G.FRETE, G.ICMS_PAUTA, G.TAXA, G.APROVEITAMENTO,\n"
      "       G.ID_ORDEM_COMPRA_GUIA_REC_ICMS, G.ID_ORDEM_COMPRA_GADO, G.SEQUENCIAL_NOTA_ENTRADA\n"
      "  FROM KORVA_PEC.ORDEM_COMPRA_GUIA_REC_ICMS G\n"
      "  JOIN KORVA_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = G.SEQUENCIAL_NOTA_ENTRADA\n"
      "  LEFT JOIN KORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR\n"
      "  LEFT JOIN KORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = F.ID_ENTIDADE\n"
      " WHERE G.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO\n"
      " ORDER BY N.NOTA_ENTRADA"));
  DS_OrdemComprasGuia = Possui<DataSource>(Qr_OrdemComprasGuia);

  auto* corpo = paginaCom(TbS_GuiaRecolhimentoICMS);
  DBGridGuiaRecolhimentoICMS = new DbGrid(TbS_GuiaRecolhimentoICMS, QStringLiteral("DBGridGuiaRecolhimentoICMS"));
  DBGridGuiaRecolhimentoICMS->SetDataSource(DS_OrdemComprasGuia);
  // Field, heading and width of each column, in display order. A field named here must be a column
  // or alias of the SELECT above; the ids at the end of that SELECT are left out of the grid.
  const struct {
    const char* campo;
    const char* titulo;
    int largura;
  } colunas[] = {
      {"NOTA_ENTRADA", "Nota Entrada", 80},     {"Pecuarista", "Pecuarista", 70},
      {"Nome", "Nome", 220},                    {"UF", "UF", 30},
      {"CFOP", "CFOP", 50},                     {"Valor ICMS", "Valor ICMS", 90},
      {"NUMERO_GUIA", "Número Guia", 110},      {"VALOR_PAGAMENTO", "Valor Pagamento", 100},
      {"FRETE", "Frete", 80},                   {"ICMS_PAUTA", "ICMS Pauta", 90},
      {"TAXA", "Taxa", 80},                     {"APROVEITAMENTO", "Crédito", 90},
  };
  // The headings contain accents, as in "Número Guia" and "Crédito", so the char strings have to
  // be decoded as UTF-8.
  for (const auto& c : colunas)
    DBGridGuiaRecolhimentoICMS->AddColumn(QString::fromUtf8(c.campo), QString::fromUtf8(c.titulo), c.largura);
  DBGridGuiaRecolhimentoICMS->SetReadOnly(true);
  corpo->addWidget(DBGridGuiaRecolhimentoICMS, 1);
}

// The design's own dialogs behind these grids are not part of this window.
void TCF_OrdemCompraDetalhe::DBGrid7DblClick(QObject*) {}
void TCF_OrdemCompraDetalhe::DBGrid3DblClick(QObject*) {}
void TCF_OrdemCompraDetalhe::DBGrid2DblClick(QObject*) {}
void TCF_OrdemCompraDetalhe::DBGrid5DblClick(QObject*) {}
void TCF_OrdemCompraDetalhe::DBGrid8DblClick(QObject*) {}
