/*
 * Builds the database session and the two windows that the order detail tests stand on, and gives
 * them short helpers for SQL and datasets. SetUp puts company 1 in session before a test creates a
 * window. janelaSobre then takes the list to an order's slaughter day, makes that order current
 * and creates the detail window over it. The sql and banco helpers go straight to the session, so
 * an open dataset shows their changes only after abre or reabre has closed and opened it again.
 */
#include "tests/module/purchase_orders/OrdemCompraDetalheFixture.h"

#include "platform/db/Field.h"

using korva::db::ParamMap;
using korva::db::Query;

void preencheOrdemValida(korva::db::Dataset& ordem) {
  auto poe = [&ordem](const char* campo, const QVariant& v) { ordem.FieldByName(QString::fromUtf8(campo)).SetAsVariant(v); };
  poe("Código Pecuarista", 2010);
  poe("Pecuarista", QStringLiteral("Antônio Carlos Ferreira"));
  poe("ID_ENTIDADE_PROPRIETARIO", 10);
  poe("ID_PECUARISTA", 10);
  poe("ID_PROPRIEDADE_RURAL", 1);
  poe("NUMERO_CAR", QStringLiteral("MT-5100000-10"));
  poe("Código Funcionário", 1);
  poe("ID_DESTINO_ABATE", 1);
  poe("SIGLA", QStringLiteral("MI"));
}

void OrdemCompraDetalheFixture::SetUp() {
  ModuloTest::SetUp();
  Sync();
  sql("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(1); END;");
}

void OrdemCompraDetalheFixture::TearDown() {
  // The detail window goes first because it is bound to the list's data. Both members are
  // QPointers, so a window that a test has already destroyed reads as null here and is skipped.
  if (janela) janela->Free();
  if (lista) lista->Free();
  ModuloTest::TearDown();
}

TF_OrdemCompraDetalhe* OrdemCompraDetalheFixture::criaJanela() {
  janela = korva::ui::Form::Create<TF_OrdemCompraDetalhe>();
  return janela;
}

void OrdemCompraDetalheFixture::listaSobreAbate(int ordem) {
  if (!lista) abreLista();
  const QDateTime abate =
      banco(QStringLiteral("SELECT DATA_ABATE FROM KORVA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :o"),
            {{QStringLiteral("o"), ordem}})
          .toDateTime();
  lista->cxDatePeriodo->SetDate(abate.date());
  lista->B_Localiza->Click();
  EXPECT_TRUE(lista->MainTable->Locate(QStringLiteral("Número Ordem Compra"), ordem)) << ordem;
}

TF_OrdemCompraDetalhe* OrdemCompraDetalheFixture::janelaSobre(int ordem) {
  listaSobreAbate(ordem);
  return criaJanela();
}

void OrdemCompraDetalheFixture::sql(const QString& texto, ParamMap* p) { db.session().execute(texto, p); }

QVariant OrdemCompraDetalheFixture::banco(const QString& texto, ParamMap p) { return db.session().scalar(texto, &p); }

void OrdemCompraDetalheFixture::parametros(const char* valores, bool rele) {
  sql(QStringLiteral("UPDATE KORVA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET %1 WHERE CODIGO_EMPRESA = 1")
          .arg(QLatin1String(valores)));
  // Rereading needs an existing list window; pass false while there is none.
  if (rele) reabre(lista->Q_Parametro_Compra);
}

void OrdemCompraDetalheFixture::abre(Query* q, Parametros parametros) {
  q->Close();
  // Parameters are set while the query is closed, so that Open runs with the new values.
  for (const auto& [nome, valor] : parametros) q->ParamByName(QString::fromLatin1(nome)).SetValue(valor);
  q->Open();
}

void OrdemCompraDetalheFixture::reabre(Query* q) {
  q->Close();
  q->Open();
}

QString OrdemCompraDetalheFixture::texto(Query* q, const char* campo) {
  return q->FieldByName(QString::fromUtf8(campo)).AsString();
}

double OrdemCompraDetalheFixture::numero(Query* q, const char* campo) {
  return q->FieldByName(QString::fromUtf8(campo)).AsFloat();
}

QList<QVariant> OrdemCompraDetalheFixture::coluna(Query* q, const char* campo) {
  QList<QVariant> l;
  for (q->First(); !q->Eof(); q->Next()) l << q->FieldByName(QString::fromUtf8(campo)).AsVariant();
  return l;
}
