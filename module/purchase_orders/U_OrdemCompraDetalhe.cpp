#include "module/purchase_orders/U_OrdemCompraDetalhe.h"

#include <QHash>
#include <QIcon>
#include <QScopeGuard>

#include "module/core/U_KORVA.h"
#include "module/framework/AcaoPendente.h"
#include "module/purchase_orders/U_OrdemCompra.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/Value.h"
#include "platform/ui/Dispatcher.h"

QPointer<TF_OrdemCompraDetalhe> F_OrdemCompraDetalhe;

using framework::Habilita;
using korva::db::DataSetState;
using korva::db::Dataset;
using korva::db::Query;

namespace {

const QString kBase = QStringLiteral("Data_Base");

bool emEdicao(const Dataset* d) {
  return d && (d->State() == DataSetState::Edit || d->State() == DataSetState::Insert);
}

bool temLinha(const Dataset* d) { return d && d->Active() && !d->IsEmpty(); }

const korva::db::Field* campoDe(const Dataset* d, const char* nome) {
  return temLinha(d) ? d->FindField(QString::fromUtf8(nome)) : nullptr;
}

int inteiro(const Dataset* d, const char* nome) {
  const korva::db::Field* f = campoDe(d, nome);
  return f ? f->AsInteger() : 0;
}

QString texto(const Dataset* d, const char* nome) {
  const korva::db::Field* f = campoDe(d, nome);
  return f ? f->AsString() : QString();
}

void executa(const QString& sql, const QList<std::pair<QString, QVariant>>& valores = {}) {
  Query q(kBase);
  q.SQL().SetText(sql);
  for (const auto& [nome, valor] : valores) q.ParamByName(nome).SetValue(valor);
  q.ExecSQL();
}

// While a detail window is open its session generates the lot-price rows.
void geraRegistros(bool liga) {
  executa(liga ? QStringLiteral("Begin\nKORVA_PEC.PKG_LOTE_ABATE_PRECO.g_gerar_registros ::= 1;\nEnd;")
               : QStringLiteral("Begin\nKORVA_PEC.PKG_LOTE_ABATE_PRECO.g_gerar_registros ::= 0;\nEnd;"));
}

}  // namespace

TF_OrdemCompraDetalhe::TF_OrdemCompraDetalhe(QWidget* owner) : TCF_OrdemCompraDetalhe(owner) {
  SetCaption(QStringLiteral("Detalhe das Ordens de Compra de Matéria Prima"));
  // A buyer works on the order full screen.
  border_.sizeable = true;
  border_.centred = false;
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  setWindowState(windowState() | Qt::WindowMaximized);
  // The situation actions come with the order's situation flow; until then the rules only
  // record their decision.
  for (QObject* b : {static_cast<QObject*>(SpeedButton25), static_cast<QObject*>(SpeedButton28),
                     static_cast<QObject*>(SpeedButton38), static_cast<QObject*>(btnModificar)})
    framework::AguardaAcao(b);
  PageControl1->OnChange = [this](QObject* s) { PageControl1Change(s); };
  PageControl2->OnChange = [this](QObject* s) { PageControl2Change(s); };
  LigaCabecalho();
  LigaItens();
  LigaAdiantamentos();
  LigaLotes();
}

TF_OrdemCompraDetalhe::~TF_OrdemCompraDetalhe() = default;

// --- helpers of the frame

Dataset* TF_OrdemCompraDetalhe::ordemAtual() const {
  if (F_OrdemCompra && F_OrdemCompra->MainTable) return F_OrdemCompra->MainTable;
  return MainTable;
}

QVariant TF_OrdemCompraDetalhe::valorOrdem(const char* campo) const {
  const korva::db::Field* f = campoDe(MainTable ? MainTable : ordemAtual(), campo);
  return f ? f->AsVariant() : QVariant();
}

double TF_OrdemCompraDetalhe::chaveOrdem() const { return valorOrdem("Número Ordem Compra").toDouble(); }

int TF_OrdemCompraDetalhe::parametroCompra(const char* campo) const {
  return F_OrdemCompra ? inteiro(F_OrdemCompra->Q_Parametro_Compra, campo) : 0;
}

// Reopens a dataset of the order: the order's key, company and farm go into the parameters
// that name them.
void TF_OrdemCompraDetalhe::reabre(Query* q, bool prepara) {
  if (!q) return;
  q->Close();
  if (prepara && !q->Prepared()) q->Prepare();
  for (int i = 0; i < q->ParamCount(); ++i) {
    korva::db::Param& p = q->Params().Items(i);
    const QString nome = p.Name().toUpper();
    if (nome == QLatin1String("ID_ORDEM_COMPRA_GADO") || nome == QLatin1String("ID_ORDEM_COMPRA"))
      p.SetAsFloat(chaveOrdem());
    else if (nome == QLatin1String("CODIGO_EMPRESA") || nome == QLatin1String("EMPRESA"))
      p.SetValue(valorOrdem("Empresa"));
    else if (nome == QLatin1String("ID_PROPRIEDADE_RURAL"))
      p.SetValue(valorOrdem("ID_PROPRIEDADE_RURAL"));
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
  if (permissao.isValid()) PageControl2->SetTabVisible(TabSheet12, permissao.toInt() == 1);
}

void TF_OrdemCompraDetalhe::glifo(korva::ui::SpeedButton* botao, const char* imagem, const char* dica) {
  const QString nome = QString::fromLatin1(imagem);
  if (F_OrdemCompra)
    if (auto* l = F_OrdemCompra->findChild<korva::ui::Label*>(nome)) botao->setIcon(QIcon(l->pixmap()));
  botao->setProperty("Glyph", nome);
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
  return situacao.trimmed().isEmpty() ? QStringLiteral("PE") : situacao;
}

void TF_OrdemCompraDetalhe::AtivaEntidade(double codigo_entidade) {
  Q_Entidade->Close();
  Q_Entidade->ParamByName(QStringLiteral("CODIGO_ENTIDADE")).SetAsFloat(codigo_entidade);
  Q_Entidade->Open();
}

bool TF_OrdemCompraDetalhe::habilitaBotaoInclui() {
  const QString situacao = texto(ordemAtual(), "Situação");
  if (situacao != QLatin1String("AP") && situacao != QLatin1String("RE")) return false;
  return parametroCompra("VALIDAR_COTA_OC") == 1 || inteiro(Q_Parametros, "VALIDAR_ESPECIE_NEGOCIADA_OC") == 1;
}

void TF_OrdemCompraDetalhe::AtivaQuery() {}

// --- enabling by situation

void TF_OrdemCompraDetalhe::AtivaBotoes(Dataset* M_Table) {
  if (!temLinha(M_Table)) return;

  enum Estado { Mantem, Liga, Desliga, Aprovacao, Cancelamento, Desconto, Inclusao };
  struct Botao {
    Estado estado;
    const char* imagem;
    const char* dica;
  };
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
  const bool semModificacao = !modificacao || modificacao->IsNull();
  const double idModifica = semModificacao ? 0.0 : modificacao->AsFloat();

  Linha l{};
  l.mantemTudo = true;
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
    const bool aprovacao = inteiro(Q_Parametros, "APROVACAO_ORDEM_COMPRA") == 1 && F_OrdemCompra &&
                           temLinha(F_OrdemCompra->Q_Permissao);
    const bool cancelamento = inteiro(Q_Funcionario, "CANCELAR_ORDEM_COMPRA_GADO") == 1;
    const bool desconto = inteiro(Q_Funcionario, "ALTERA_TAB_DESCONTO_GADO") == 1;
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
    for (const auto& [botao, b] : botoes) {
      aplica(botao, b->estado);
      glifo(botao, b->imagem, b->dica);
    }
    aplica(btnModificar, l.modifica);
  }

}

// --- lifecycle

void TF_OrdemCompraDetalhe::FormCreate(QObject* Sender) {
  TCF_OrdemCompraDetalhe::FormCreate(Sender);
  // The advance dialog and the monitoring-priority dialog live with this window once they
  // exist.
}

void TF_OrdemCompraDetalhe::FormDestroy(QObject* Sender) {
  // No session keeps generating lot-price rows once its detail window is gone, whatever a
  // close left behind.
  try {
    geraRegistros(false);
  } catch (...) {
    korva::ui::handleCurrentException();
  }
  TCF_OrdemCompraDetalhe::FormDestroy(Sender);
}

void TF_OrdemCompraDetalhe::FormShow(QObject* Sender) {
  TCF_OrdemCompraDetalhe::FormShow(Sender);
  Dataset* ordem = MainTable ? MainTable : ordemAtual();
  if (!ordem) return;

  // The stored situation is written back and saved at once (a user who may not save keeps
  // the row as read).
  v_modifica = false;
  if (ordem->State() == DataSetState::Edit && MainTable && !SomenteLeitura()) {
    v_atualizando_situacao = true;
    auto fim = qScopeGuard([this] { v_atualizando_situacao = false; });
    ordem->FieldByName(QStringLiteral("Situação")).SetAsString(situacao_ordem_compra(chaveOrdem()));
    Grava();
    Altera();
  }

  quantidade_inicial = 0;
  v_aliquota_funrural = 0;
  vLiberandoFaturamento = false;
  v_id_modifica_oc = valorOrdem("ID_MODIFICA_OC").toDouble();

  Q_Parametros->Close();
  Q_Parametros->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(valorOrdem("Empresa"));
  Q_Parametros->Open();
  vAssessorAnterior = valorOrdem("Código Assessor").toInt();
  gera_faturamento_ordem_compra = LeValorConfig(QStringLiteral("GERA_FATURAMENTO_ORDEM_COMPRA")).toInt();

  if (F_OrdemCompra) {
    Query* pc = F_OrdemCompra->Q_Parametro_Compra;
    pc->Close();
    pc->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(valorOrdem("Empresa"));
    pc->Open();
  }
  const int pesoVivo = parametroCompra("VISUALIZA_NEGOCIACAO_PESO_VIVO");
  const int pesoVivoLote = parametroCompra("NEGOCIACAO_PESO_VIVO_LOTE");
  PageControl1->SetTabVisible(TabPesoVivo, pesoVivo == 1 && pesoVivoLote == 0);
  PageControl1->SetTabVisible(TabPesoVivoLote, pesoVivo == 1 && pesoVivoLote == 1);

  Q_Funcionario->Close();
  Q_Funcionario->ParamByName(QStringLiteral("USERNAME")).SetAsString(UsuarioAtual());
  Q_Funcionario->Open();
  paginaLotesPelaPermissao();

  Q_Tipo_Entidade->Close();
  Q_Tipo_Entidade->ParamByName(QStringLiteral("CODIGO_TIPO_ASSESSOR")).SetAsInteger(6);
  Q_Tipo_Entidade->ParamByName(QStringLiteral("CODIGO_TIPO_POPRIETARIO")).SetAsInteger(5);
  Q_Tipo_Entidade->Open();
  Visualizar1->SetShortCut(korva::ui::ShortCutFromText(texto(Q_Parametros, "FUNCAO")));

  AtivaBotoes(ordem);

  if (emEdicao(ordem)) {
    static const QHash<QString, QString> provisoria{
        {QStringLiteral("PE"), QStringLiteral("Pendente")},  {QStringLiteral("FE"), QStringLiteral("Fechado")},
        {QStringLiteral("CA"), QStringLiteral("Cancelado")}, {QStringLiteral("AC"), QStringLiteral("Calculado")},
        {QStringLiteral("AP"), QStringLiteral("Aprovado")}};
    const auto it = provisoria.constFind(ordem->FieldByName(QStringLiteral("Situação")).AsString());
    if (it != provisoria.constEnd()) ordem->FieldByName(QStringLiteral("Descrição Situação")).SetAsString(it.value());
  }

  geraRegistros(true);
  if (gera_faturamento_ordem_compra != 0) AtivaBotoes(ordem);
  digita_funrural_ordem_compra = inteiro(Q_Parametros, "DIGITA_FUNRURAL_ORDEM_COMPRA");

  {
    Query q(kBase);
    q.SQL().SetText(QStringLiteral(
        "SELECT T.METODO_CALCULO FROM KORVA_PEC.ASSESSOR_PECUARIO A\n"
        "  JOIN KORVA_PEC.TIPO_COMISSAO T ON T.ID_TIPO_COMISSAO = A.ID_TIPO_COMISSAO\n"
        " WHERE A.ID_ENTIDADE = :ID_ENTIDADE_ACESSOR"));
    q.ParamByName(QStringLiteral("ID_ENTIDADE_ACESSOR")).SetValue(valorOrdem("ID_ENTIDADE_ACESSOR"));
    q.Open();
    digita_comissao = texto(&q, "METODO_CALCULO") == QLatin1String("F");
  }

  PageControl2->SetTabVisible(tabContaBancaria, parametroCompra("CONTA_BANCARIA_FAVORECIDO") == 1);
  PageControl2->SetTabVisible(
      tabApiIntegracao, F_OrdemCompra && inteiro(F_OrdemCompra->Q_Empresa, "utiliza_integ_api_morvelan") == 1);
  pageControlItens->SetTabVisible(tabTabelaDesconto, parametroCompra("CONTROLE_DESCONTO") == 1);
  pageControlItens->setCurrentIndex(0);
  PageControl2->SetActivePage(TabSheet2);
  PageControl1->SetActivePage(TabGeral);
  PageControl2->SetTabVisible(TbS_GuiaRecolhimentoICMS, parametroCompra("INFORMAR_GUIA_RECOLHIMENTO") == 1);
  pageControlItens->SetTabVisible(TabSheetPrecosNegociados, parametroCompra("INFORMAR_PRECO_TABELA_OC") == 1);
  const int contrato = parametroCompra("UTILIZA_CONTRATO_MP");
  pgContratos->SetTabVisible(TabSheet1, contrato == 1 || contrato == 2);
}

// --- close

void TF_OrdemCompraDetalhe::FormClose(QObject* Sender, korva::ui::CloseAction& Action) {
  // Cancel to the unsaved-changes question, or a save that failed, keeps the window as it
  // is: nothing below may post, write or reload what the user is still editing.
  TCF_OrdemCompraDetalhe::FormClose(Sender, Action);
  if (Action == korva::ui::caNone) return;

  geraRegistros(false);

  const double ordem = chaveOrdem();
  const double modificacao = valorOrdem("ID_MODIFICA_OC").toDouble();
  if (modificacao > 0 && modificacao != v_id_modifica_oc) {
    executa(QStringLiteral("BEGIN\n"
                           "  korva_pec.pkg_ordem_compra_gado.gera_aprov_modificacao_oc(:id_ordem_compra_gado);\n"
                           "  COMMIT;\n"
                           "END;"),
            {{QStringLiteral("id_ordem_compra_gado"), ordem}});
    v_id_modifica_oc = modificacao;
  }

  if (inteiro(Q_Parametros, "ATIVA_ALCADA_COMPRA") == 1 && v_modifica && modificacao > 0)
    executa(QStringLiteral("BEGIN\n"
                           "  korva_pec.pkg_alcada_compra_diaria.reprocessa_saldo_pela_oc(:codigo_empresa, "
                           ":id_ordem_compra_gado);\n"
                           "  COMMIT;\n"
                           "END;"),
            {{QStringLiteral("codigo_empresa"), valorOrdem("Empresa")}, {QStringLiteral("id_ordem_compra_gado"), ordem}});

  if (F_OrdemCompra && F_OrdemCompra->MainTable) {
    Query* lista = F_OrdemCompra->MainTable;
    const korva::db::Bookmark marca = lista->GetBookmark();
    lista->Close();
    lista->Open();
    if (!lista->IsEmpty() && lista->BookmarkValid(marca)) lista->GotoBookmark(marca);
  }
}

// --- keys, pages and toolbar

void TF_OrdemCompraDetalhe::FormKeyPress(QObject* Sender, QChar& Key) { TCF_OrdemCompraDetalhe::FormKeyPress(Sender, Key); }

void TF_OrdemCompraDetalhe::PageControl1Change(QObject*) {}

void TF_OrdemCompraDetalhe::PageControl2Change(QObject*) {}

void TF_OrdemCompraDetalhe::B_NovoClick(QObject* Sender) {
  TCF_OrdemCompraDetalhe::B_NovoClick(Sender);
  paginaLotesPelaPermissao();
  PageControl2->SetActivePage(TabSheet2);
  HabilitaControles(this, true);
  AtivaBotoes(MainTable);
  Q_Tipo_Entidade->Close();
  Q_Tipo_Entidade->Open();
  Q_Parametros->Close();
  Q_Parametros->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(valorOrdem("Empresa"));
  Q_Parametros->Open();
  AtivaQuery();
}

void TF_OrdemCompraDetalhe::B_GravaClick(QObject* Sender) { TCF_OrdemCompraDetalhe::B_GravaClick(Sender); }

void TF_OrdemCompraDetalhe::B_SairClick(QObject* Sender) { TCF_OrdemCompraDetalhe::B_SairClick(Sender); }
