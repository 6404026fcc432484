#pragma once
// What the detail window's tests share: the suite database with company 1 in session, the
// list window whose order row the detail window binds to, the detail window itself, and the
// helpers to write rows, read values, open the window's datasets and find its controls.
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <utility>

#include "module/korva/ModuloFixture.h"
#include "module/purchase_orders/U_OrdemCompra.h"
#include "module/purchase_orders/U_OrdemCompraDetalhe.h"
#include "platform/db/Query.h"

// What a new order of company 1 needs to pass the header checks: an individual rancher with
// his farm and its environmental registry, the buyer and the destination.
void preencheOrdemValida(korva::db::Dataset& ordem);

class OrdemCompraDetalheFixture : public ModuloTest {
protected:
  using Parametros = std::initializer_list<std::pair<const char*, QVariant>>;

  void SetUp() override;
  void TearDown() override;

  // The list window, made the global the detail window reads; shown (its list open) or only
  // created.
  template <class Lista = TF_OrdemCompra>
  Lista* abreLista(bool mostra = true) {
    auto* l = korva::ui::Form::Create<Lista>();
    lista = l;
    F_OrdemCompra = l;
    if (mostra) l->Show();
    return l;
  }
  // The detail window over the list window as it stands, created and not shown.
  TF_OrdemCompraDetalhe* criaJanela();
  // The list on the order's slaughter day with the order current.
  void listaSobreAbate(int ordem);
  // The same, and the detail window over it.
  TF_OrdemCompraDetalhe* janelaSobre(int ordem);

  void sql(const QString& texto, korva::db::ParamMap* p = nullptr);
  void sql(const char* texto) { sql(QString::fromUtf8(texto)); }
  QVariant banco(const QString& texto, korva::db::ParamMap p = {});
  QVariant banco(const char* texto) { return banco(QString::fromUtf8(texto)); }

  // Company 1's purchase parameters changed in the database; the list reads them again unless
  // it is not open yet.
  void parametros(const char* valores, bool rele = true);

  static void abre(korva::db::Query* q, Parametros parametros);
  static void abre(korva::db::Query* q, const char* parametro, const QVariant& valor) {
    abre(q, {{parametro, valor}});
  }
  static void reabre(korva::db::Query* q);
  static QString texto(korva::db::Query* q, const char* campo);
  static double numero(korva::db::Query* q, const char* campo);
  // The field's value on every row, first to last.
  static QList<QVariant> coluna(korva::db::Query* q, const char* campo);

  // A control of the window by its name (a failure when there is none).
  template <class T = QWidget>
  static T* controle(const QObject& janela, const char* nome) {
    T* c = janela.findChild<T*>(QString::fromLatin1(nome));
    EXPECT_NE(c, nullptr) << nome;
    return c;
  }
  template <class T = QWidget>
  T* controle(const char* nome) {
    return controle<T>(*janela, nome);
  }

  QPointer<TF_OrdemCompra> lista;
  QPointer<TF_OrdemCompraDetalhe> janela;
};
