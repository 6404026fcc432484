// The list window's order report: its preview, its e-mail to the rancher as a PDF, the approval
// attachment stored for the workflow and the future-market acceptance document stored on the
// order. PDF files are written into a private folder made for each one and removed with it.
#include <QFile>
#include <QPointer>
#include <QScopeGuard>
#include <QTemporaryDir>

#include "module/core/U_Datamodule_Library.h"
#include "module/core/U_KORVA.h"
#include "module/framework/CriaConsulta.h"
#include "module/framework/RelatorioPincel.h"
#include "module/framework/U_AutenticaSenha.h"
#include "module/framework/U_Preview.h"
#include "module/framework/U_Relatorio_Default5.h"
#include "module/purchase_orders/U_OrdemCompra.h"
#include "module/purchase_orders/U_OrdemCompraSQL.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/mail/Seal.h"
#include "platform/mail/Smtp.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"
#include "platform/ui/Prompts.h"

using korva::db::Dataset;
using korva::db::Query;
using namespace korva::report;
using framework::carregaLogotipo;
using framework::Coluna;
using framework::colunas;
using framework::Pincel;
using framework::pincel;
using framework::subRelatorio;

namespace {

// Passed to the Query objects that the e-mail and the two document writers create for their own
// statements; the report queries are made through CriaConsulta instead.
const QString kBase = QStringLiteral("Data_Base");
const QString kNumero = QStringLiteral("#,##0.00");
const QString kData = QStringLiteral("dd/mm/yyyy");

// The workflow's kind of record for a purchase order.
constexpr int kTabelaBaseOrdemCompra = 8;

// Field names and captions here hold accented letters as plain char literals, so they are decoded
// as UTF-8 before they reach a label or a FieldByName lookup.
QString u(const char* s) { return QString::fromUtf8(s); }

// Gives one row per item, with the order, farm and company values repeated on each. Items, farm,
// rancher, company and parameters are inner joins, so an order without items returns no row and
// its callers see an empty query. The two sums are subqueries and not a GROUP BY, so any row
// carries the order's totals: items of 10 and 20 head both read 30 in Quantidade_Cabecas.
// Assessor, carrier, address, terms and price list are left joins and may come back null.
QString sqlRelatorio() {
  return QStringLiteral(
      "SELECT emp.RAZAO_SOCIAL fornecedor, emp.RAZAO_SOCIAL razao_social,\n"
      "       emp.ENDERECO || ', ' || emp.NUMERO \"EnderecoEmpresa\", emp.CIDADE \"cidadeEmpresa\",\n"
      "       emp.FONE || ' / ' || emp.FAX \"FoneFax\",\n"
      "       emp.HOST_SMTP host_smtp, emp.PORTA_SMTP porta_smtp, emp.POSSUI_CONEXAO_SEGURA_SSL possui_conexao_segura_ssl,\n"
      "       emp.HOST_SMTP host_pop3, emp.PORTA_POP3 porta_pop3, emp.PORTA_INTERNET porta_internet,\n"
      "       emp.E_MAIL_COMPRADOR e_mail_comprador, emp.UTILIZA_AUTENTICACAO_SERVIDOR utiliza_autenticacao_servidor,\n"
      "       emp.GRAVAR_SENHA_AUTENTICACAO gravar_senha_autenticacao, emp.SENHA_AUTENTICACAO senha_autenticacao,\n"
      "       TRIM(USER) usuario,\n"
      "       KORVA.FORMATA_CNPJ(emp.CGC) || ' / ' || emp.INSCRICAO_ESTADUAL \"CNPJ_INSCRICAO\",\n"
      "       oc.CODIGO_EMPRESA codigo_empresa,\n"
      "       oc.ID_ORDEM_COMPRA_GADO id_ordem_compra_gado, oc.DATA_EMISSAO data_emissao, oc.DATA_COMPRA data_compra,\n"
      "       oc.DATA_EMBARQUE data_embarque, oc.DATA_ABATE data_abate,\n"
      "       NVL(KORVA_PEC.PKG_PROPRIEDADE_RURAL_DISTANC.DISTANCIA_PROPRIEDADE_RURAL(oc.ID_PROPRIEDADE_RURAL, "
      "oc.CODIGO_EMPRESA, 'T'), 0) +\n"
      "       NVL(KORVA_PEC.PKG_PROPRIEDADE_RURAL_DISTANC.DISTANCIA_PROPRIEDADE_RURAL(oc.ID_PROPRIEDADE_RURAL, "
      "oc.CODIGO_EMPRESA, 'A'), 0) km_frete,\n"
      "       LPAD(oc.ID_ENTIDADE_ACESSOR, 8, '0') id_entidade_acessor, ac.NOME \"Nome_Assessor\",\n"
      "       LPAD(oc.ID_ENTIDADE_PROPRIETARIO, 8, '0') id_entidade_proprietario, ep.NOME \"Nome_pecuarista\",\n"
      "       ep.E_MAIL e_mail_pecuarista, ep.FONE fone, ep.FAX fax,\n"
      "       LPAD(pr.ID_PROPRIEDADE_RURAL, 8, '0') \"Id_Propriedade_Rural\", pr.DESCRICAO descricao_propriedade_rural,\n"
      "       pr.INSCRICAO_PRODUTOR inscricao_produtor, pr.ENDERECO || ', ' || pr.NUMERO endereco, ce.CEP cep,\n"
      "       ci.NOME descricao_cidade, ci.UF uf,\n"
      "       NVL(pr.CNPJ_PROPRIEDADE,\n"
      "           CASE WHEN ep.TIPO_ENTIDADE = 'F' AND pc.POSSUI_CNPJ = 1 THEN NVL(pc.CNPJ, NVL(pc.CPF_CNPJ, ep.CPF_CNPJ))\n"
      "                ELSE NVL(pc.CPF_CNPJ, ep.CPF_CNPJ) END) \"CPF_CNPJ\",\n"
      "       DECODE(oc.PESO_MORTO, 1, 'Morto', 'Vivo') \"TipoPeso\",\n"
      "       oc.OBSERVACAO observacao, oc.OBSERVACAO_RECEBIMENTO observacao_recebimento,\n"
      "       oc.QUANTIDADE_CAMINHAO quantidade_caminhao, oc.JUSTIFICATIVA_ACIMA_TABELA justificativa_acima_tabela,\n"
      "       LPAD(oc.CODIGO_TRANSPORTADORA, 8, '0') sequencial_transportadora, tr.RAZAO_SOCIAL razao_transportadora,\n"
      "       DECODE(oc.TIPO_FRETE, 'C', 'A Cargo do Comprador', 'A Cargo do Produtor') \"TipoFrete\",\n"
      "       esp.DESCRICAO descricao_especie, it.QUANTIDADE quantidade, it.PESO_MEDIO peso_medio,\n"
      "       it.VALOR_PAUTA valor_pauta, it.VALOR_ARROBA valor_arroba,\n"
      "       it.PESO_MEDIO * it.VALOR_ARROBA * it.QUANTIDADE \"ValorItem\",\n"
      "       (SELECT SUM(i.PESO_MEDIO * i.VALOR_ARROBA * i.QUANTIDADE) FROM KORVA_PEC.ITEM_ORDEM_COMPRA_GADO i\n"
      "         WHERE i.ID_ORDEM_COMPRA_GADO = oc.ID_ORDEM_COMPRA_GADO) valor_total,\n"
      "       (SELECT SUM(i.QUANTIDADE) FROM KORVA_PEC.ITEM_ORDEM_COMPRA_GADO i\n"
      "         WHERE i.ID_ORDEM_COMPRA_GADO = oc.ID_ORDEM_COMPRA_GADO) \"Quantidade_Cabecas\",\n"
      "       par.APROVACAO_ORDEM_COMPRA aprovacao_ordem_compra,\n"
      "       poi.VALOR_BASE valor_tabela_preco, poi.VALOR_MARGEM_NEGOCIACAO valor_tabela_tolerancia,\n"
      "       poc.TERMO_DE_ACEITE termo_de_aceite\n"
      "  FROM KORVA_PEC.ORDEM_COMPRA_GADO oc\n"
      "  JOIN KORVA_PEC.ITEM_ORDEM_COMPRA_GADO it ON it.ID_ORDEM_COMPRA_GADO = oc.ID_ORDEM_COMPRA_GADO\n"
      "  JOIN KORVA_PEC.ESPECIE_GADO esp ON esp.ID_ESPECIE_GADO = it.ID_ESPECIE_GADO\n"
      "  JOIN KORVA_PEC.PROPRIEDADE_RURAL pr ON pr.ID_PROPRIEDADE_RURAL = oc.ID_PROPRIEDADE_RURAL\n"
      "  JOIN KORVA_VEN.ENTIDADE ep ON ep.ID_ENTIDADE = oc.ID_ENTIDADE_PROPRIETARIO\n"
      "  JOIN KORVA_FIS.EMPRESA emp ON emp.CODIGO_EMPRESA = oc.CODIGO_EMPRESA\n"
      "  JOIN KORVA_PEC.PARAMETROS par ON par.CODIGO_EMPRESA = oc.CODIGO_EMPRESA\n"
      "  LEFT JOIN KORVA_VEN.ENTIDADE ac ON ac.ID_ENTIDADE = oc.ID_ENTIDADE_ACESSOR\n"
      "  LEFT JOIN KORVA_PEC.PECUARISTA pc ON pc.ID_ENTIDADE = oc.ID_ENTIDADE_PROPRIETARIO\n"
      "  LEFT JOIN KORVA_VEN.TRANSPORTADORA tr ON tr.CODIGO_TRANSPORTADORA = oc.CODIGO_TRANSPORTADORA\n"
      "  LEFT JOIN KORVA_FIN.CEP ce ON ce.ID_CEP = pr.ID_CEP\n"
      "  LEFT JOIN KORVA_FIN.CIDADE ci ON ci.ID_CIDADE = ce.ID_CIDADE\n"
      "  LEFT JOIN KORVA_PEC.PARAMETRO_ORDEM_COMPRA_GADO poc ON poc.CODIGO_EMPRESA = oc.CODIGO_EMPRESA\n"
      "  LEFT JOIN KORVA_PEC.PRECO_ORIGINACAO_ITEM poi ON poi.ID_PRECO_ORIGINACAO = oc.ID_PRECO_ORIGINACAO\n"
      "                                               AND poi.ID_ESPECIE_GADO = it.ID_ESPECIE_GADO\n"
      " WHERE oc.ID_ORDEM_COMPRA_GADO = :id_ordem_compra_gado\n"
      " ORDER BY oc.ID_ORDEM_COMPRA_GADO, it.ID_ITEM_ORDEM_COMPRA_GADO");
}

// The check digit is joined with a hyphen only where there is one: account 1234 with digit 5 reads
// 1234-5, and without a digit it stays 1234. The bank is a left join, so an advance without a
// known bank still prints and still counts in the total.
QString sqlAdiantamento() {
  return QStringLiteral(
      "SELECT /*PRG# 3362*/ a.DATA_PAGAMENTO data_pagamento, a.TIPO tipo, a.FAVORECIDO favorecido,\n"
      "       a.CODIGO_BANCO codigo_banco, b.NOME nome_banco,\n"
      "       a.AGENCIA || NVL2(a.DIGITO_AGENCIA, '-' || a.DIGITO_AGENCIA, '') agencia,\n"
      "       a.CONTA_CORRENTE || NVL2(a.DIGITO_CONTA_CORRENTE, '-' || a.DIGITO_CONTA_CORRENTE, '') conta_corrente,\n"
      "       a.VALOR valor, DECODE(a.DEDUZ_ACERTO_FINAL, 1, 'Sim', 'Não') deduz_acerto_final\n"
      "  FROM KORVA_PEC.ADIANTAMENTO_COMPRA_GADO a\n"
      "  LEFT JOIN KORVA_FIN.BANCO b ON b.CODIGO_BANCO = a.CODIGO_BANCO\n"
      " WHERE a.ID_ORDEM_COMPRA_GADO = :id_ordem_compra_gado\n"
      " ORDER BY a.DATA_PAGAMENTO");
}

// --- layout

// Page setup shared by both layouts.
void preparaPagina(Report& r, const QString& nome, Query* dados) {
  // Set before the bands are added, because rodape builds the names of its components from it.
  r.Name = nome;
  r.DocumentName = QStringLiteral("Ordem de Compra");
  r.PaperSize = QPageSize::A4;
  r.Orientation = QPageLayout::Portrait;
  r.MarginLeft = r.MarginTop = r.MarginRight = r.MarginBottom = 6.35;
  r.DataSet = dados;
  // An order without rows should give no page, which pdf then turns into an empty result that its
  // callers can test.
  r.PrintIfEmpty = false;
}

Image* logotipo(Band* b, const QString& nome) {
  // Only places the frame. The picture itself is loaded by carregaLogotipo in the report's
  // BeforePrint, so every caller has to keep the returned pointer and hook it up there.
  Image* img = pincel(b).poe<Image>(nome, 0, 0, 120, 56);
  return img;
}

// The order block both layouts print above the items: the rancher, the farm, the carrier and
// the two remarks boxes. Returns where the column titles go.
double blocoOrdem(Band* b, Dataset* ds, const QString& p) {
  Pincel c = pincel(b);
  // Puts a caption and its value side by side, and optionally a second value after the first. For
  // "Assessor" the caption takes 0 to 92, the code 92 to 152 and the name 152 to 552. The prefix p
  // goes into each component name, which keeps the two layouts from using the same ones.
  auto linha = [&](const char* nome, const char* titulo, double x, double y, double wt, const char* campo,
                   double wd, const char* campo2 = nullptr, double wd2 = 0) {
    c.rotulo(p + u(nome) + QStringLiteral("Rotulo"), u(titulo), x, y, wt);
    c.dado(p + u(nome), ds, u(campo), x + wt, y, wd);
    if (campo2) c.dado(p + u(nome) + QStringLiteral("Nome"), ds, u(campo2), x + wt + wd, y, wd2);
  };
  linha("Emissao", "Emissão:", 0, 0, 92, "data_emissao", 100);
  linha("Assessor", "Assessor:", 0, 16, 92, "id_entidade_acessor", 60, "Nome_Assessor", 400);
  linha("Pecuarista", "Pecuarista:", 0, 32, 92, "id_entidade_proprietario", 60, "Nome_pecuarista", 400);
  linha("Propriedade", "Propriedade:", 0, 48, 92, "Id_Propriedade_Rural", 60, "descricao_propriedade_rural", 400);
  linha("Endereco", "Endereço:", 0, 64, 92, "endereco", 368);
  // Shares the row at 64 with the address, whose value ends at 92 + 368 = 460. Widening the
  // address means moving this one too.
  linha("Cnpj", "CNPJ:", 470, 64, 40, "CPF_CNPJ", 230);
  linha("Ie", "I.E.:", 0, 80, 92, "inscricao_produtor", 150);
  linha("Cep", "Cep:", 240, 80, 30, "cep", 80);
  linha("Cidade", "Cidade:", 360, 80, 50, "descricao_cidade", 220, "uf", 30);
  linha("Fone", "Fone:", 0, 96, 92, "fone", 150);
  linha("Fax", "Fax:", 240, 96, 30, "fax", 150);
  linha("Transportadora", "Transportadora:", 0, 112, 92, "sequencial_transportadora", 60, "razao_transportadora", 400);
  linha("Veiculos", "Qtde. Veículos:", 0, 128, 92, "quantidade_caminhao", 48);
  // The row at 128 holds three pairs: the vehicles end at 140, the freight runs from 160 to 360
  // and the distance starts at 400.
  linha("Frete", "Frete:", 160, 128, 40, "TipoFrete", 160);
  linha("Km", "KM Total:", 400, 128, 60, "km_frete", 100);
  // Half the band less 4 leaves a gap of 8 between the boxes: on a band 740 wide each box is 366,
  // and the second runs from 374 to 740.
  const double w = b->Width() / 2 - 4;
  auto caixa = [&](const char* nome, const char* titulo, double x, const char* campo) {
    c.poe<Shape>(p + u(nome) + QStringLiteral("Caixa"), x, 148, w, 62, Shape::Rectangle);
    c.rotulo(p + u(nome) + QStringLiteral("Rotulo"), u(titulo), x + 4, 150, w - 8);
    DataText* m = c.dado(p + u(nome), ds, u(campo), x + 4, 166, w - 8);
    // The text starts at 166 and ends at 208, just inside the box, which runs from 148 to 210.
    // Longer remarks wrap within this height.
    m->Height = 42;
    m->WordWrap = true;
  };
  caixa("ObservacaoGeral", "Observações Gerais", 0, "observacao");
  caixa("ObservacaoRecebimento", "Observações Recebimento", w + 8, "observacao_recebimento");
  // The boxes end at 210, so this leaves 6 below them. Both group header heights depend on this
  // value; a taller block needs taller headers as well.
  return 216;
}

// Totals under the items.
void totais(Band* b, Dataset* ds, const QString& p, double xQuantidade, double xValor) {
  Pincel c = pincel(b);
  c.poe<Shape>(p + QStringLiteral("LinhaTotais"), 0, 0, b->Width(), 1, Shape::HorizontalLine);
  c.rotulo(p + QStringLiteral("Totais"), QStringLiteral("Totais"), 0, 3, 80);
  // Read straight from the current row, since the query repeats the order's totals on every item
  // row; nothing is accumulated while the items print.
  c.dado(p + QStringLiteral("TotalCabecas"), ds, QStringLiteral("Quantidade_Cabecas"), xQuantidade, 3, 76, kNumero,
         Alignment::Right)->Font = c.negrito;
  c.dado(p + QStringLiteral("TotalValor"), ds, QStringLiteral("valor_total"), xValor, 3, 96, kNumero, Alignment::Right)
      ->Font = c.negrito;
}

// Reopens the advances of the order the report prints and sums them.
bool reabreAdiantamentos(Query* q, const QVariant& ordem, double& total) {
  // Closed first so that the new order number takes effect and the rows are read again, even when
  // the same order is printed twice.
  q->Close();
  q->ParamByName(QStringLiteral("id_ordem_compra_gado")).SetValue(ordem);
  q->Open();
  // The variable belongs to the layout and outlives this call, so it has to start from zero or a
  // second printing would add to the first.
  total = 0;
  for (q->First(); !q->Eof(); q->Next()) total += q->FieldByName(QStringLiteral("valor")).AsFloat();
  // The sum leaves the cursor past the last row; the subreport needs it back on the first one to
  // print the advances.
  q->First();
  return !q->IsEmpty();
}

// The advances of the order below its totals: reopened before the band prints, shown only when
// there are any, with their total.
void adiantamentos(Band* b, const QString& nome, double topo, Query* ds, Query* relatorio) {
  // Held by both lambdas below, which run long after this function has returned: the band's
  // BeforePrint writes the sum and the total's OnGetText reads it. A plain local would be gone by
  // then.
  auto total = std::make_shared<double>(0);
  SubReport* s = subRelatorio(b, nome, topo, ds, QStringLiteral("Adiantamentos"),
                              {{"Data", "data_pagamento", 70, "dd/mm/yyyy", false},
                               {"Tipo", "tipo", 70, "", false},
                               {"Favorecido", "favorecido", 160, "", false},
                               {"Banco", "nome_banco", 130, "", false},
                               {"Agência", "agencia", 60, "", false},
                               {"Conta Corrente", "conta_corrente", 90, "", false},
                               {"Valor", "valor", 90, "#,##0.00", true}});
  // The total goes into the summary of the subreport and not into the order's footer, so it
  // disappears together with the subreport when there are no advances.
  Band* resumo = s->report().AddBand(BandKind::Summary, nome + QStringLiteral("Resumo"), 18);
  Pincel c = pincel(resumo);
  c.rotulo(nome + QStringLiteral("TotalRotulo"), QStringLiteral("Total Adiantamento"), 400, 2, 180);
  auto* t = c.poe<CalcText>(nome + QStringLiteral("Total"), 580, 2, 86, 14);
  t->Font = c.negrito;
  t->Align = Alignment::Right;
  // Formatted when the text is asked for, not when the layout is built, because the sum is known
  // only after the footer's BeforePrint has run.
  t->OnGetText = [total] { return korva::db::Field::formatFloat(kNumero, *total); };
  b->BeforePrint = [s, ds, relatorio, total](Band&, bool&) {
    // The order number comes from the report's own current row and not from the list window, so
    // the advances belong to the order being printed whichever method started the report. Every
    // printing of the footer runs this query again and leaves it open.
    s->Visible = reabreAdiantamentos(ds, relatorio->FieldByName(QStringLiteral("id_ordem_compra_gado")).AsVariant(), *total);
  };
}


void rodape(Report& r, const QString& produto, Query* ds) {
  // The component names start with the report's name, so both reports can use this function
  // without sharing names. Both r.Name and the page setup must therefore be in place before the
  // call.
  Band* b = r.AddBand(BandKind::PageFooter, r.Name + QStringLiteral("Rodape"), 20);
  Pincel c = pincel(b);
  c.poe<Shape>(r.Name + QStringLiteral("LinhaRodape"), 0, 0, b->Width(), 1, Shape::HorizontalLine);
  c.rotulo(r.Name + QStringLiteral("Produto"), produto, 0, 4, 160);
  auto* pagina = c.poe<SysData>(r.Name + QStringLiteral("Pagina"), 200, 4, 80, 14, SysData::PageNumber);
  pagina->Prefix = QStringLiteral("Página: ");
  pagina->Font = c.normal;
  auto* data = c.poe<SysData>(r.Name + QStringLiteral("DataHora"), 320, 4, 120, 14, SysData::DateTime);
  // Minutes are written nn because mm already stands for the month in this format.
  data->DisplayFormat = QStringLiteral("dd/mm/yyyy h:nn");
  data->Font = c.normal;
  c.rotulo(r.Name + QStringLiteral("EmissaoRotulo"), QStringLiteral("Emissão"), 460, 4, 50);
  // The database user that ran the query, taken from the report's rows like any other field.
  c.dado(r.Name + QStringLiteral("Usuario"), ds, QStringLiteral("usuario"), 510, 4, 150);
}

// Writes the laid-out pages to a PDF in a private folder of its own and returns its bytes; the
// folder goes with the file. Empty when there is no page.
QByteArray pdf(Report& r, const QString& nome) {
  const Document doc = r.Generate();
  // Leaves before a folder is made. The two methods that store a document test for the empty
  // result and keep what is already stored.
  if (doc.PageCount() == 0) return {};
  // Declared before the file object, so it is destroyed after it: the file is closed first and the
  // folder can then be removed with its content, also when an exception leaves the function.
  QTemporaryDir pasta;
  if (!pasta.isValid()) throw korva::Error(QStringLiteral("Não foi possível criar a pasta temporária do relatório."));
  // The name is joined to the folder as it is, so it has to be a plain file name without a path.
  const QString arquivo = pasta.filePath(nome);
  printToPdf(doc, arquivo);
  QFile f(arquivo);
  if (!f.open(QIODevice::ReadOnly))
    throw korva::Error(QStringLiteral("Não foi possível ler o arquivo %1").arg(nome));
  return f.readAll();
}

// Shortens the reading of the 0/1 columns, which callers compare with 1, so any other value counts
// as off.
int inteiro(Query* q, const char* campo) { return q->FieldByName(u(campo)).AsInteger(); }

}  // namespace

// Builds the queries and both layouts once, without opening anything. It has to run before the
// print, e-mail and attachment methods, which use Q_Relatorio and the report pointers without
// testing them. The owned members hold the objects, and the plain pointers beside them only refer
// to them. The two reports share Q_Relatorio and the advances query, so they cannot be laid out at
// the same time for different orders.
void TF_OrdemCompra::DescreveRelatorios() {
  using framework::CriaConsulta;
  Q_Relatorio = CriaConsulta(ownedRelatorio_, "Q_Relatorio", sqlRelatorio());
  Q_RelatorioAdiantamento = CriaConsulta(ownedRelatorioAdiantamento_, "Q_RelatorioAdiantamento", sqlAdiantamento());
  QNegociacaoEspecie = CriaConsulta(ownedNegociacaoEspecie_, "QNegociacaoEspecie", OrdemCompraSQL::NegociacaoEspecie(true));
  Q_Forma_Pagamento = CriaConsulta(ownedFormaPagamento_, "Q_Forma_Pagamento", OrdemCompraSQL::FormaPagamento());
  // These three queries name the parameter alike, which is what lets reabreRelatorio serve more
  // than one of them. The type is fixed here, before the first open.
  for (Query* q : {Q_Relatorio, Q_RelatorioAdiantamento, QNegociacaoEspecie})
    q->ParamByName(QStringLiteral("id_ordem_compra_gado")).SetDataType(korva::db::FieldType::Float);
  Q_Forma_Pagamento->ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetDataType(korva::db::FieldType::Float);
  // gerarAnexoParaAprovacao leaves this parameter null, so its type cannot come from a value and
  // has to be declared.
  Q_Forma_Pagamento->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetDataType(korva::db::FieldType::Float);

  // --- the order report
  ownedReport1_ = std::make_unique<Report>();
  ppReport1 = ownedReport1_.get();
  preparaPagina(*ppReport1, QStringLiteral("ppReport1"), Q_Relatorio);
  {
    Band* h = ppReport1->AddBand(BandKind::PageHeader, QStringLiteral("ppHeaderBand1"), 112);
    Pincel c = pincel(h);
    Image* logo = logotipo(h, QStringLiteral("ppImage1"));
    // Starts at 130 to clear the logo, which is 120 wide; the company lines below keep the same
    // left edge.
    auto* razao = c.dado(QStringLiteral("ppDBText_RazaoSocial"), Q_Relatorio, QStringLiteral("razao_social"), 130, 0,
                         h->Width() - 130);
    razao->Font = c.negrito;
    razao->Font.setPointSizeF(11);
    razao->Height = 18;
    // Pairs of caption and query field. The loop prints them 14 apart from 20 on, so the fifth
    // stands at 76 and the next free position is 90, just above the title at 92. A sixth pair
    // would run into the title.
    const char* const rotulos[][2] = {{"Empresa:", "fornecedor"},
                                      {"Endereço:", "EnderecoEmpresa"},
                                      {"Município:", "cidadeEmpresa"},
                                      {"Fone/Fax:", "FoneFax"},
                                      {"CNPJ / I.E.", "CNPJ_INSCRICAO"}};
    double y = 20;
    int i = 0;
    for (const auto& r : rotulos) {
      c.rotulo(QStringLiteral("ppLabelEmpresa%1").arg(i), u(r[0]), 130, y, 70);
      c.dado(QStringLiteral("ppDBTextEmpresa%1").arg(i), Q_Relatorio, u(r[1]), 200, y, h->Width() - 200);
      y += 14;
      ++i;
    }
    Label* titulo = c.rotulo(QStringLiteral("ppLabelTitulo"), QStringLiteral("Ordem de Compra"), 0, 92, h->Width());
    titulo->Align = Alignment::Center;
    titulo->Font.setPointSizeF(12);
    titulo->Height = 18;
    // Loads the picture at the start of a printing, not when the window builds its layouts. The
    // pointer is captured by value because the local variable ends with this block.
    ppReport1->BeforePrint = [logo](Report&) { carregaLogotipo(logo); };
    // Replaces the caption with one that carries the number of the current order, each time the
    // page header prints.
    h->BeforePrint = [this, titulo](Band&, bool&) {
      titulo->Caption = QStringLiteral("Ordem de Compra ") + Q_Relatorio->FieldByName(u("id_ordem_compra_gado")).AsString();
    };

    // The header height of 236 is the 216 used by blocoOrdem plus 20 for the column titles. The
    // footer holds the totals and, below them, the advances.
    Group* g = ppReport1->AddGroup(QStringLiteral("ppGroup1"), QStringLiteral("id_ordem_compra_gado"), 236, 130);
    const double topo = blocoOrdem(g->Header, Q_Relatorio, QStringLiteral("pp1"));
    Band* detalhe = ppReport1->AddBand(BandKind::Detail, QStringLiteral("ppDetailBand1"), 15);
    // The titles go into the group header at topo and the values into the detail band, which
    // prints once per item row.
    colunas(g->Header, topo, detalhe, Q_Relatorio, QStringLiteral("ppItem"),
            {{"Espécie do Gado", "descricao_especie", 220, "", false},
             {"Quantidade", "quantidade", 80, "#,##0.00", true},
             {"Média de Peso", "peso_medio", 100, "#,##0.00", true},
             {"Valor Pauta", "valor_pauta", 110, "#,##0.00", true},
             {"Valor Arroba", "valor_arroba", 110, "#,##0.00", true},
             {"Valor Item", "ValorItem", 100, "#,##0.00", true}});
    // 220 is the width of the species column, and 620 is the sum of the five columns before "Valor
    // Item": 220 + 80 + 100 + 110 + 110. Changing a column width means changing these positions
    // too.
    totais(g->Footer, Q_Relatorio, QStringLiteral("pp1"), 220, 620);
    adiantamentos(g->Footer, QStringLiteral("ppSubReportAdiantamento"), 22, Q_RelatorioAdiantamento, Q_Relatorio);
    rodape(*ppReport1, QStringLiteral("MORVELAN Software"), Q_Relatorio);
    Band* resumo = ppReport1->AddBand(BandKind::Summary, QStringLiteral("ppSummaryBand1"), 40);
    // The acceptance terms may be longer than the memo's initial height, so the band is allowed to
    // grow. They appear only in this layout, which is also the one gravaPDFOrdemCompra stores; a
    // company without terms gets an empty memo.
    resumo->Stretch = true;
    DataText* termo = pincel(resumo).dado(QStringLiteral("ppDBMemoTermo"), Q_Relatorio, QStringLiteral("termo_de_aceite"),
                                          0, 8, resumo->Width());
    termo->WordWrap = true;
    termo->Height = 28;
  }

  // --- the approval attachment
  ownedReportAnexo_ = std::make_unique<Report>();
  ppReportAnexo = ownedReportAnexo_.get();
  preparaPagina(*ppReportAnexo, QStringLiteral("ppReportAnexo"), Q_Relatorio);
  {
    Band* h = ppReportAnexo->AddBand(BandKind::PageHeader, QStringLiteral("ppHeaderBandAnexo"), 64);
    Pincel c = pincel(h);
    Image* logo = logotipo(h, QStringLiteral("ppImageAnexo"));
    Label* titulo = c.rotulo(QStringLiteral("ppLabelTituloAnexo"), QStringLiteral("Ordem de Compra Nº"), 200, 20, 220);
    titulo->Font.setPointSizeF(12);
    titulo->Height = 18;
    DataText* numero = c.dado(QStringLiteral("ppDBTextOrdemAnexo"), Q_Relatorio, QStringLiteral("id_ordem_compra_gado"),
                              430, 20, 120);
    numero->Font = titulo->Font;
    numero->Height = 18;
    ppReportAnexo->BeforePrint = [logo](Report&) { carregaLogotipo(logo); };

    // 64 higher than in the order report, to make room for the justification box between the order
    // block and the column titles.
    Group* g = ppReportAnexo->AddGroup(QStringLiteral("ppGroupAnexo"), QStringLiteral("id_ordem_compra_gado"), 300, 190);
    double topo = blocoOrdem(g->Header, Q_Relatorio, QStringLiteral("ppAnexo"));
    Pincel j = pincel(g->Header);
    auto* caixa = j.poe<Shape>(QStringLiteral("ppShapeJustificativa"), 0, topo, g->Header->Width(), 62, Shape::Rectangle);
    auto* rotulo = j.rotulo(QStringLiteral("ppLabelJustificativa"),
                            QStringLiteral("Justificativa Negociação Acima da Tolerância da Tabela de Preços"), 4,
                            topo + 2, g->Header->Width() - 8);
    auto* memo = j.dado(QStringLiteral("ppDBMemoJustificativa"), Q_Relatorio, QStringLiteral("justificativa_acima_tabela"),
                        4, topo + 18, g->Header->Width() - 8);
    memo->WordWrap = true;
    memo->Height = 42;
    // The box ends 62 below the old position, so the column titles start 6 under it: 216 becomes
    // 284, which leaves 16 of the header's 300 for them.
    topo += 68;
    // Frame, caption and text are shown or hidden together, so an order without a justification
    // does not print an empty box. The column titles stay at their fixed position either way, and
    // the space is left blank.
    g->Header->BeforePrint = [this, caixa, rotulo, memo](Band&, bool&) {
      const bool ha = !Q_Relatorio->FieldByName(u("justificativa_acima_tabela")).IsNull();
      caixa->Visible = rotulo->Visible = memo->Visible = ha;
    };
    Band* detalhe = ppReportAnexo->AddBand(BandKind::Detail, QStringLiteral("ppDetailBandAnexo"), 15);
    // Unlike the order report, this one sets the list price and its tolerance beside the
    // negotiated price, so the approver can compare them. Both are blank when the order has no
    // price list or the list lacks the species.
    colunas(g->Header, topo, detalhe, Q_Relatorio, QStringLiteral("ppItemAnexo"),
            {{"Espécie do Gado", "descricao_especie", 180, "", false},
             {"Quantidade", "quantidade", 70, "#,##0.00", true},
             {"Média de Peso", "peso_medio", 85, "#,##0.00", true},
             {"Valor Unitário", "valor_arroba", 85, "#,##0.00", true},
             {"Valor Item", "ValorItem", 110, "#,##0.00", true},
             {"Valor Tabela", "valor_tabela_preco", 85, "#,##0.00", true},
             {"Tolerância", "valor_tabela_tolerancia", 80, "#,##0.00", true}});
    totais(g->Footer, Q_Relatorio, QStringLiteral("ppAnexo"), 180, 410);
    adiantamentos(g->Footer, QStringLiteral("ppSubReportAdiantamentoAnexo"), 22, Q_RelatorioAdiantamento, Q_Relatorio);
    // The title is passed empty because the heading is not fixed text: it comes from a field of
    // the query and is placed on the title band below.
    SubReport* negociados = subRelatorio(g->Footer, QStringLiteral("ppSubReportNegociacao"), 24, QNegociacaoEspecie, {},
                                         {{"Espécie", "id_especie_gado", 60, "", false},
                                          {"Descrição", "descricao", 220, "", false},
                                          {"Valor Tabela", "valor_tabela", 100, "#,##0.00", true},
                                          {"Valor Negociado", "valor_negociado", 100, "#,##0.00", true},
                                          {"Tolerância", "valor_margem_negociacao", 100, "#,##0.00", true}});
    Band* tituloNegociados = negociados->report().FindBand(BandKind::Title);
    pincel(tituloNegociados)
        .dado(QStringLiteral("ppDBTextLabelPrecos"), QNegociacaoEspecie, QStringLiteral("label_precos_negociados"), 0, 2,
              400)
        ->Font = pincel(tituloNegociados).negrito;
    // Fed by a query with its own parameter names, ID_ORDEM_COMPRA_GADO and CODIGO_EMPRESA, which
    // is why gerarAnexoParaAprovacao opens it by hand and not through reabreRelatorio.
    subRelatorio(g->Footer, QStringLiteral("ppSubReportFormaPagamento"), 26, Q_Forma_Pagamento,
                 QStringLiteral("Formas de Pagamento"),
                 {{"Código", "Código", 60, "", false},
                  {"Descrição", "Descrição", 200, "", false},
                  {"Espécie", "ESPECIE_TITULO", 80, "", false},
                  {"Vencimento Prev.", "Data", 100, "dd/mm/yyyy", false},
                  {"Valor Parcela", "VALOR_PARCELA", 100, "#,##0.00", true},
                  {"Percentual", "Percentual", 80, "0.00 %", true}});
    rodape(*ppReportAnexo, QStringLiteral("Morvelan SOFTWARE"), Q_Relatorio);
  }
}

// Works for any query whose order parameter has this name. Closing first makes each call read the
// database again, so changes saved since the last report are included.
void TF_OrdemCompra::reabreRelatorio(Query* q, double ordem) {
  q->Close();
  q->ParamByName(QStringLiteral("id_ordem_compra_gado")).SetAsFloat(ordem);
  q->Open();
}

// --- preview

void TF_OrdemCompra::B_PrintClick(QObject*) {
  if (!MainTable->Active() || MainTable->IsEmpty()) return;
  // Set up before the query is opened, so a failure while opening or laying out still closes both
  // queries. The advances are closed here too, although this method does not open them: the footer
  // band does so while printing.
  auto fecha = qScopeGuard([this] {
    if (F_Preview) F_Preview->Free();
    Q_Relatorio->Close();
    Q_RelatorioAdiantamento->Close();
  });
  reabreRelatorio(Q_Relatorio, MainTable->FieldByName(u("Número Ordem Compra")).AsFloat());
  F_Preview = new TF_Preview(this);
  // The guard frees the form and closes the data as soon as this returns, so the call has to last
  // as long as the preview is in use.
  F_Preview->Execute(*ppReport1);
}

// --- e-mail

void TF_OrdemCompra::b_enviarClick(QObject*) {
  using korva::ui::MsgType;
  if (!MainTable->Active() || MainTable->IsEmpty()) return;
  const double ordem = MainTable->FieldByName(u("Número Ordem Compra")).AsFloat();
  // Written with format 'f' and no decimals because the default for a double keeps six digits:
  // order 1234567 would read 1.23457e+06 in the subject and the question.
  const QString chave = QString::number(ordem, 'f', 0);
  if (korva::ui::MessageBox(QStringLiteral("Deseja enviar a Ordem de Compra ") + chave +
                                QStringLiteral(" por e-mail ao Fornecedor?"),
                            QStringLiteral("Atenção"), MsgType::Warning, korva::ui::mbYesNo) != korva::ui::mrYes)
    return;

  reabreRelatorio(Q_Relatorio, ordem);
  korva::mail::MailMessage mensagem;
  mensagem.subject = QStringLiteral("Referente à Ordem de Compra ") + chave;
  mensagem.body = QStringLiteral(
                      "Prezado Fornecedor \r\n\r\nSegue e-mail com o arquivo ORDEM_COMPRA.PDF anexado referente a "
                      "Ordem de Compra ") +
                  chave;
  // Reads the report's current row. The company and rancher values used below are the same on
  // every row of the order, so it does not matter which item is current.
  auto campo = [this](const char* nome) -> korva::db::Field& { return Q_Relatorio->FieldByName(u(nome)); };
  // The empty test comes first so that no field is read without a row. An order without items also
  // ends here, since the query then returns nothing.
  if (Q_Relatorio->IsEmpty() || campo("e_mail_comprador").IsNull()) {
    korva::ui::MessageDlg(QStringLiteral("É necessário configurar o mail do comprador."), MsgType::Error, korva::ui::mbOK);
    return;
  }
  mensagem.from = campo("e_mail_comprador").AsString();

  // The remembered password opens only under the key of the settings; without a key or when
  // it does not open, there is none.
  const QByteArray chaveSelo = korva::mail::sealKeyFromText(ConfiguracaoModulo("MAIL KEY"));
  bool lembrar = inteiro(Q_Relatorio, "gravar_senha_autenticacao") == 1;
  QString senha;
  if (!chaveSelo.isEmpty() && !campo("senha_autenticacao").IsNull())
    senha = korva::mail::unseal(campo("senha_autenticacao").AsString(), chaveSelo).value_or(QString());
  // Holds the variable by reference, so it wipes whatever password is there when the method ends,
  // be it the stored one or the typed one, on every return below and when pdf or the update
  // throws.
  auto apaga = qScopeGuard([&senha] { korva::mail::wipe(senha); });

  const bool autentica = inteiro(Q_Relatorio, "utiliza_autenticacao_servidor") == 1;
  if (autentica) {
    F_AutenticaSenha = korva::ui::Form::Create<TF_AutenticaSenha>();
    // Turns null if the form is destroyed while it is open, so neither the guard nor the test
    // after ShowModal touches a form that is gone. The guard ends with this block, which frees the
    // form before the message is built and sent.
    QPointer<TF_AutenticaSenha> pedido = F_AutenticaSenha;
    auto libera = qScopeGuard([&pedido] {
      if (pedido) pedido->Free();
    });
    pedido->edtEmail->SetText(mensagem.from);
    pedido->cbGravaSenha->SetChecked(lembrar);
    // The stored password is filled in only when the company is set to remember it; otherwise the
    // user types it again.
    if (lembrar) pedido->edtSenha->SetText(senha);
    // Cleared before the dialog opens, so that closing it without confirming is seen as a refusal
    // and nothing is sent.
    pedido->Autenticou = false;
    pedido->ShowModal();
    if (!pedido || !pedido->Autenticou) return;
    lembrar = pedido->cbGravaSenha->Checked();
    // The old password is wiped before the assignment, which would otherwise just let go of its
    // text.
    korva::mail::wipe(senha);
    senha = pedido->edtSenha->Text();
    // Asked to remember it where no key seals it: the user learns it is not kept.
    if (lembrar && chaveSelo.isEmpty())
      korva::ui::MessageDlg(QStringLiteral("A senha não pode ser lembrada nesta instalação: falta a chave que a "
                                           "guarda com segurança. O e-mail será enviado sem lembrá-la."),
                            MsgType::Information, korva::ui::mbOK);
  } else {
    // Without authentication there is no password to keep. After a successful send the update
    // below then writes 0 and null, which also clears one stored earlier.
    lembrar = false;
  }

  if (campo("e_mail_pecuarista").IsNull()) {
    korva::ui::MessageDlg(QStringLiteral("É necessário configurar o mail do fornecedor ") +
                              campo("Nome_pecuarista").AsString() + QLatin1Char('.'),
                          MsgType::Error, korva::ui::mbOK);
    return;
  }
  mensagem.to = campo("e_mail_pecuarista").AsString();
  mensagem.attachmentName = QStringLiteral("ORDEM_COMPRA.PDF");
  // Lays the report out again from the open query. This stands outside the try block, so a failure
  // to produce the PDF leaves the method as an exception and is not reported as a mail problem.
  mensagem.attachment = pdf(*ppReport1, mensagem.attachmentName);

  korva::mail::SmtpServer servidor;
  servidor.host = campo("host_smtp").AsString();
  // 25 is the standard SMTP port, used when the company has none configured.
  servidor.port = campo("porta_smtp").IsNull() ? 25 : campo("porta_smtp").AsInteger();
  servidor.secure = inteiro(Q_Relatorio, "possui_conexao_segura_ssl") == 1;
  servidor.authenticate = autentica;
  servidor.user = mensagem.from;
  servidor.password = senha;
  bool ok = false;
  // A setting that is missing, not a number, zero or negative leaves the default time limit of
  // SmtpServer: "30000" replaces it, "abc" and "0" do not.
  const int tempo = ConfiguracaoModulo("MAIL TIMEOUT").toInt(&ok);
  if (ok && tempo > 0) servidor.timeoutMs = tempo;
  korva::mail::SendResult enviado;
  AplicaConfiguracaoRede();  // the extra trusted CA, if the installation names one
  // A thrown error is turned into the same result as a refused send, so the code below has one
  // failure path and the wipe of the server's password is reached either way. An exception of
  // unknown type adds no reason to the message.
  try {
    enviado = korva::mail::send(servidor, mensagem);
  } catch (const std::exception& e) {
    enviado.sent = false;
    enviado.failure = QString::fromUtf8(e.what());
  } catch (...) {
    enviado.sent = false;
  }
  // This is a second copy that the guard above does not cover. The text in senha is still needed
  // to be sealed further down.
  korva::mail::wipe(servidor.password);
  if (!enviado.sent) {
    // The reason goes with the first message, so the user can tell a refused login from a server
    // that is down.
    QString texto = QStringLiteral("Problemas no envio do e-mail...");
    if (!enviado.failure.isEmpty()) texto += QStringLiteral("\nMotivo: ") + enviado.failure;
    korva::ui::MessageDlg(texto, MsgType::Error, korva::ui::mbOK);
    korva::ui::MessageDlg(QStringLiteral("Problemas no envio do e-mail do fornecedor ..."), MsgType::Error,
                          korva::ui::mbOK);
    // Leaves before the update, so a password the server has just refused does not replace the one
    // already stored.
    return;
  }

  // Remembered only sealed under the settings' key; without a key it is written as unchecked.
  const QString selado = lembrar ? korva::mail::seal(senha, chaveSelo) : QString();
  // Runs after every successful send, also when there is nothing to remember, so the stored values
  // follow the last choice made.
  Query grava(kBase);
  grava.SQL().SetText(QStringLiteral(
      "UPDATE KORVA_FIS.EMPRESA\n"
      "   SET GRAVAR_SENHA_AUTENTICACAO = :GRAVAR_SENHA_AUTENTICACAO, SENHA_AUTENTICACAO = :SENHA_AUTENTICACAO\n"
      " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"));
  // Taken from the sealed text and not from the check box, so flag and password agree: a sealed
  // text gives 1 and the text, while an unchecked box or a missing key gives 0 and null.
  grava.ParamByName(QStringLiteral("GRAVAR_SENHA_AUTENTICACAO")).SetAsInteger(selado.isEmpty() ? 0 : 1);
  auto& valor = grava.ParamByName(QStringLiteral("SENHA_AUTENTICACAO"));
  // The type is declared before the value because Clear leaves a null, which carries no type of
  // its own.
  valor.SetDataType(korva::db::FieldType::String);
  if (selado.isEmpty()) valor.Clear();
  else valor.SetAsString(selado);
  // The company of the order that was sent, since its row is the one the mail settings were read
  // from.
  grava.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetAsFloat(campo("codigo_empresa").AsFloat());
  grava.ExecSQL();
}

// --- approval attachment and acceptance document

void TF_OrdemCompra::gerarAnexoParaAprovacao() {
  // Takes the order from the current row of the list without testing for one, so the caller has to
  // make sure that the list is open and on an order.
  const double ordem = MainTable->FieldByName(u("Número Ordem Compra")).AsFloat();
  reabreRelatorio(Q_Relatorio, ordem);
  Q_RelatorioAdiantamento->Close();
  Q_RelatorioAdiantamento->ParamByName(QStringLiteral("id_ordem_compra_gado")).SetAsFloat(ordem);
  Q_RelatorioAdiantamento->Open();
  reabreRelatorio(QNegociacaoEspecie, ordem);
  // Without a company the installments' day cash reads 0.
  Q_Forma_Pagamento->Close();
  Q_Forma_Pagamento->ParamByName(QStringLiteral("CODIGO_EMPRESA")).Clear();
  Q_Forma_Pagamento->ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsFloat(ordem);
  Q_Forma_Pagamento->Open();
  // Only companies whose parameters ask for order approval get an attachment. Leaving here, like
  // leaving on an empty PDF, keeps an earlier attachment as it was.
  if (Q_Relatorio->IsEmpty() || inteiro(Q_Relatorio, "aprovacao_ordem_compra") != 1) return;

  // Serves as the temporary file's name and as the attachment's name in the table; order 1234
  // gives OC_MATERIA_PRIMA1234, without an extension.
  const QString nome = QStringLiteral("OC_MATERIA_PRIMA") + QString::number(ordem, 'f', 0);
  const QByteArray anexo = pdf(*ppReportAnexo, nome);
  if (anexo.isEmpty()) return;

  // Deleting before inserting leaves one attachment per order, however often it is generated. The
  // PDF is ready by now, so a failure while producing it cannot cost the order its previous
  // attachment.
  Query q(kBase);
  q.SQL().SetText(QStringLiteral(
      "DELETE FROM KORVA_GER.WORKFLOW_ANEXO WHERE ID_TABELA_BASE = :ID_TABELA_BASE AND CHAVE = :CHAVE"));
  q.ParamByName(QStringLiteral("ID_TABELA_BASE")).SetAsInteger(kTabelaBaseOrdemCompra);
  q.ParamByName(QStringLiteral("CHAVE")).SetAsFloat(ordem);
  q.ExecSQL();
  // The same query object takes the new statement, and all its parameters are set again, including
  // the two that the delete also used.
  q.SQL().SetText(QStringLiteral(
      "INSERT INTO KORVA_GER.WORKFLOW_ANEXO\n"
      "  (ID_WORKFLOW_ANEXO, ID_TABELA_BASE, CHAVE, DATA_CRIACAO, USUARIO_CRIACAO, NOME_ANEXO, ANEXO)\n"
      "VALUES\n"
      "  (:ID_WORKFLOW_ANEXO, :ID_TABELA_BASE, :CHAVE, :DATA_CRIACAO, :USUARIO_CRIACAO, :NOME_ANEXO, :ANEXO)"));
  q.ParamByName(QStringLiteral("ID_WORKFLOW_ANEXO")).SetAsFloat(ProximoValorSequencia(QStringLiteral("KORVA_GER.SQ_WORKFLOW_ANEXO")));
  q.ParamByName(QStringLiteral("ID_TABELA_BASE")).SetAsInteger(kTabelaBaseOrdemCompra);
  q.ParamByName(QStringLiteral("CHAVE")).SetAsFloat(ordem);
  q.ParamByName(QStringLiteral("DATA_CRIACAO")).SetAsDateTime(DataHoraServidor());
  q.ParamByName(QStringLiteral("USUARIO_CRIACAO")).SetAsString(UsuarioAtual());
  q.ParamByName(QStringLiteral("NOME_ANEXO")).SetAsString(nome);
  auto& bytes = q.ParamByName(QStringLiteral("ANEXO"));
  // Marks the parameter as binary before it receives the bytes, so the PDF is not handled as text.
  bytes.SetDataType(korva::db::FieldType::Blob);
  bytes.SetValue(anexo);
  q.ExecSQL();
}

// Works from the number it is given and not from the list's current row, so it can store the
// document of an order that is not selected. It uses the order report and not the attachment
// layout, because that one prints the acceptance terms.
void TF_OrdemCompra::gravaPDFOrdemCompra(double AIdOrdemCompraGado) {
  auto fecha = qScopeGuard([this] { Q_Relatorio->Close(); });
  reabreRelatorio(Q_Relatorio, AIdOrdemCompraGado);
  // The file name matters only inside the temporary folder; the order's column receives the bytes
  // alone.
  const QByteArray documento =
      pdf(*ppReport1, QStringLiteral("OrdemCompraGado_") + QString::number(AIdOrdemCompraGado, 'f', 0) +
                          QStringLiteral(".pdf"));
  // Without a page the update is skipped, so a document already stored on the order is not
  // overwritten with nothing.
  if (documento.isEmpty()) return;
  Query q(kBase);
  q.SQL().SetText(QStringLiteral(
      "UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET PDF_ACEITE_NEGOCIACAO_M_FUTURO = :PDF\n"
      " WHERE ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO"));
  auto& bytes = q.ParamByName(QStringLiteral("PDF"));
  bytes.SetDataType(korva::db::FieldType::Blob);
  bytes.SetValue(documento);
  q.ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsFloat(AIdOrdemCompraGado);
  q.ExecSQL();
}
