/*
 * Builds the JSON document of one cattle purchase order from three queries and posts it through
 * TConexao, handing the outcome back as text. The constructor only sets the SQL. A post then
 * checks the registry, opens header, terms and items for the order's id, turns the rows into JSON
 * by column name and sends them in one request. The queries are members that a post opens and
 * closes again, so one post has to end before the next starts on the same object.
 */
#include "module/integrations/Webhooks.API.OrdemCompraAnimais.h"

#include <QStringList>
#include <exception>

#include "module/integrations/Webhooks.API.Conn.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"

using korva::db::FieldType;
using korva::db::Query;
using korva::net::Json;

QPointer<TOrdemCompraAnimais> OrdemCompraAnimais;

namespace {

const QString kDataBase = QStringLiteral("Data_Base");
// RecursoHabilitado accepts an API whose name merely contains this text, but RequestJson looks for
// the exact name apart from letter case, so the registry entry has to carry this full name for the
// post to go out.
const QString kApi = QStringLiteral("MorvelanWebhooks");
const QString kRecurso = QStringLiteral("OrdemCompraAnimais");

// The current row as a document object: members named after the columns in lower case, text as
// strings (null as ""), numbers as numbers (null as 0), dates as "yyyy-mm-dd hh:nn:ss" (null as null).
Json objetoDaLinha(const Query& q) {
  Json o = Json::object();
  for (const korva::db::Field* f : q.Fields()) {
    // The SQL aliases become the document's member names, so renaming an alias in the constructor
    // changes what the service receives: ID_RACA goes out as "id_raca".
    const std::string nome = f->FieldName().toLower().toStdString();
    switch (f->DataType()) {
      case FieldType::Float:
      case FieldType::Integer:
        o[nome] = korva::net::jsonNumber(f->IsNull() ? 0.0 : f->AsFloat());
        break;
      case FieldType::DateTime:
        // In Qt's format MM is the month and mm the minute; 5 March 2024 at 14:07 goes out as
        // "2024-03-05 14:07:00".
        o[nome] = f->IsNull() ? Json(nullptr)
                              : korva::net::jsonString(f->AsDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        break;
      default:
        o[nome] = korva::net::jsonString(f->AsString());
        break;
    }
  }
  return o;
}

Json arrayDasLinhas(Query& q) {
  Json a = Json::array();
  // objetoDaLinha reads the current row, so the cursor drives the loop; First makes it start at
  // the top wherever the cursor stood. An empty query gives an empty array.
  for (q.First(); !q.Eof(); q.Next()) a.push_back(objetoDaLinha(q));
  return a;
}

// Closes first so that the query runs again with the new id. All three queries name their
// parameter ID_ORDEM_COMPRA_GADO, which lets one routine open each of them.
void abre(Query& q, double id) {
  q.Close();
  q.ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsFloat(id);
  q.Open();
}

}  // namespace

// The outer joins keep an order that has no owner, destination or monitoring row; the missing
// values become "" or 0. The exists clause works the other way: an order whose company has no row
// in KORVA_PEC.parametros yields nothing, and the post reports it as not found.
TOrdemCompraAnimais::TOrdemCompraAnimais(QObject* owner)
    : QObject(owner),
      TDadosOrdemCompraAnimais(kDataBase),
      TFormaPagamentoOrdemCompraAnimais(kDataBase),
      TItemOrdemCompraAnimal(kDataBase) {
  // One row per order: the highest monitoring id stands for the order's monitoring rows.
  TDadosOrdemCompraAnimais.SQL().Assign(QStringList{
      QStringLiteral("select ocg.codigo_empresa codigo_empresa,"),
      QStringLiteral("       to_char(ocg.id_ordem_compra_gado) documento,"),
      QStringLiteral("       ent.cpf_cnpj cnpj,"),
      QStringLiteral("       ocg.id_propriedade_rural id_propriedade_rural,"),
      QStringLiteral("       ocg.data_emissao data_emissao,"),
      QStringLiteral("       ocg.data_embarque data_embarque,"),
      QStringLiteral("       ocg.data_abate data_abate,"),
      QStringLiteral("       ocg.tipo_abate tipo_abate,"),
      QStringLiteral("       nvl(ocg.rastreado, 0) rastreado,"),
      QStringLiteral("       nvl(da.id_destino_abate, 0) id_procedencia,"),
      QStringLiteral("       ocg.peso_morto peso_morto,"),
      QStringLiteral("       ocg.pesar_balanca pesar_balancao,"),
      QStringLiteral("       ocg.funrural_livre funrural_livre,"),
      QStringLiteral("       nvl(mon.id_monitoramento, 0) id_monitoramento"),
      QStringLiteral("  from KORVA_PEC.ordem_compra_gado ocg"),
      QStringLiteral("  left outer join KORVA_VEN.entidade ent on ent.id_entidade = ocg.id_entidade_proprietario"),
      QStringLiteral("  left outer join KORVA_PEC.destino_abate da on da.id_destino_abate = ocg.id_destino_abate"),
      QStringLiteral("  left outer join (select m.id_ordem_compra_gado, max(m.id_monitoramento) id_monitoramento"),
      QStringLiteral("                     from KORVA_PEC.ordem_compra_monitoramento m"),
      QStringLiteral("                    group by m.id_ordem_compra_gado) mon"),
      QStringLiteral("    on mon.id_ordem_compra_gado = ocg.id_ordem_compra_gado"),
      QStringLiteral(" where ocg.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO"),
      QStringLiteral("   and exists (select 1 from KORVA_PEC.parametros par"),
      QStringLiteral("                where par.codigo_empresa = ocg.codigo_empresa)")});
  TFormaPagamentoOrdemCompraAnimais.SQL().Assign(
      QStringList{QStringLiteral("select f.codigo_forma_pagamento codigo_forma_pagamento,"),
                  QStringLiteral("       f.sequencial_especie_titulo codigo_especie_titulo,"),
                  QStringLiteral("       f.data data_pagamento,"), QStringLiteral("       f.porcentagem porcentagem"),
                  QStringLiteral("  from KORVA_PEC.forma_pagamento_ordem_compra f"),
                  QStringLiteral(" where f.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO"),
                  QStringLiteral(" order by f.id_forma_pagamen_ordem_compra")});
  // The total is computed in the database and rounded to cents: 17.333 * 250.50 * 3 = 13025.7495
  // becomes 13025.75, and a null factor makes it 0. The inner join leaves out an item whose
  // id_especie_gado has no match.
  TItemOrdemCompraAnimal.SQL().Assign(
      QStringList{QStringLiteral("select i.id_raca id_raca,"),
                  QStringLiteral("       e.codigo_material_recebimento codigo_produto,"),
                  QStringLiteral("       i.quantidade quantidade,"), QStringLiteral("       i.peso_medio media_peso,"),
                  QStringLiteral("       i.valor_arroba valor_unitario,"),
                  QStringLiteral("       nvl(round(i.peso_medio * i.valor_arroba * i.quantidade, 2), 0) valor_total"),
                  QStringLiteral("  from KORVA_PEC.item_ordem_compra_gado i"),
                  QStringLiteral("  join KORVA_PEC.especie_gado e on e.id_especie_gado = i.id_especie_gado"),
                  QStringLiteral(" where i.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO"),
                  QStringLiteral(" order by i.id_item_ordem_compra_gado")});
  TItemOrdemCompraAnimal.AfterOpen = [this](korva::db::Dataset& d) { TItemOrdemCompraAnimalAfterOpen(d); };
}

// The handler captures this object, and the queries are destroyed only after this body, so it is
// cleared while the object is still whole.
TOrdemCompraAnimais::~TOrdemCompraAnimais() { TItemOrdemCompraAnimal.AfterOpen = nullptr; }

void TOrdemCompraAnimais::TItemOrdemCompraAnimalAfterOpen(korva::db::Dataset& DataSet) {
  // For display only: the document carries the values as read.
  DataSet.FieldByName(QStringLiteral("VALOR_UNITARIO")).SetDisplayFormat(QStringLiteral("###,##0.00"));
  DataSet.FieldByName(QStringLiteral("VALOR_TOTAL")).SetDisplayFormat(QStringLiteral("###,##0.00"));
}

QString TOrdemCompraAnimais::Post_OrdemCompraAnimais(const QString& AId_OrdemCompraAnimais, const QString& AOperacao,
                                                     const QString& AJsonRetorno) {
  TConexao conexao;  // a failure to open its connection reaches the caller
  // A caller can't tell this "OK" from an accepted post; that way an approval goes on where no
  // webhook is set up.
  if (!conexao.RecursoHabilitado(kApi, kRecurso)) return QStringLiteral("OK");

  // Nothing stays open once the post ends, however it ends.
  struct Fecha {
    // Declared outside the try, so it also closes the queries when one of the opens fails halfway.
    TOrdemCompraAnimais& m;
    ~Fecha() {
      m.TDadosOrdemCompraAnimais.Close();
      m.TFormaPagamentoOrdemCompraAnimais.Close();
      m.TItemOrdemCompraAnimal.Close();
    }
  } fecha{*this};
  try {
    bool numero = false;
    // Empty or non-numeric text becomes 0 and normally ends in the not-found error below. The
    // document's head and the request still get the text as it was passed in.
    double id = AId_OrdemCompraAnimais.trimmed().toDouble(&numero);
    if (!numero) id = 0;

    // Read through the shared database, inside the caller's transaction: the document shows the
    // approval not yet committed.
    Query& dados = TDadosOrdemCompraAnimais;
    Query& formas = TFormaPagamentoOrdemCompraAnimais;
    Query& itens = TItemOrdemCompraAnimal;
    // The header is read and checked before the other two, so an unknown order stops here with
    // nothing posted.
    abre(dados, id);
    if (dados.IsEmpty()) throw korva::Error(QStringLiteral("Ordem de Compra Animais não foi encontrada, Verifique."));
    abre(formas, id);
    abre(itens, id);

    const QString operacao = conexao.RetornaOperacao(AOperacao);
    const QString servico = conexao.RetornaNomeServico(kApi, kRecurso);

    Json head = conexao.RetornaHeadJson(kRecurso, operacao, AId_OrdemCompraAnimais);
    dados.First();
    Json corpo = objetoDaLinha(dados);
    // An order without terms or items goes without the member: never an empty array.
    if (!formas.IsEmpty()) corpo["forma_pagamento"] = arrayDasLinhas(formas);
    if (!itens.IsEmpty()) corpo["itens"] = arrayDasLinhas(itens);
    head["dados"] = std::move(corpo);

    // Always posted ("I"); the operation letter chooses the document's operacao and the log's word.
    int status = 0;
    // With AJsonRetorno "N" a reply of status "OK" comes back as "OK"; any other value returns the
    // reply itself, so a caller that compares with "OK" has to pass "N". The status code is not
    // handed on.
    return conexao.RequestJson(kApi, QStringLiteral("I"), servico, AId_OrdemCompraAnimais, head, status, AOperacao,
                               AJsonRetorno);
  } catch (const korva::Error& e) {
    // Failures turn into the return value, the not-found message above included, so the caller has
    // to test the text: no exception tells it that the post failed.
    return e.text();
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  }
}
