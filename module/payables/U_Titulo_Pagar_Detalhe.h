#pragma once
// TF_Titulo_Pagar_Detalhe: the editor of one payable title, over the list window's current
// row (F_Titulo_Pagar->Q_TituloPagar). The list window creates it once and opens it through
// the record-editor protocol; each opening runs the rules of FormShow (the rule table in
// U_Titulo_Pagar_Detalhe_Regras) over the controls as the previous showing left them.
#include <QPointer>
#include <memory>
#include <vector>

#include "module/payables/C_Titulo_Pagar_Detalhe.h"
#include "platform/db/Database.h"
#include "platform/db/UpdateSql.h"

namespace korva::report {
class Report;
}

class TF_Titulo_Pagar_Detalhe : public TCF_Titulo_Pagar_Detalhe {
  Q_OBJECT
public:
  // DS_TituloPagar: the list window's data source of the title row.
  explicit TF_Titulo_Pagar_Detalhe(korva::db::DataSource* DS_TituloPagar, QWidget* owner = nullptr);
  ~TF_Titulo_Pagar_Detalhe() override;

  // True when the title may be changed in this showing; False when it is shown for viewing.
  bool AtivaOuDesativa = false;
  int plano_contas_unificado = 0;
  bool altera_distribuicao = false;
  int gerou_parcela = 0;
  bool nao_gravou = false;
  int oldOrigem = -1;
  QString sql_baixa;
  // Whether a supplier advance may be chosen as origin, or contracts registered here: never in
  // this system.
  bool AdiantamentoFornecedorDetalhe = false;
  static constexpr bool v_CadastroContrato = false;

  void AtivaDesativaControle();
  void HabilitaDataEmissao();
  void desabilita_origem_avulso();
  void habilita_origem_previsao();
  void SugereEmpresaLocal();

  // Saves: "&Grava" and "&Novo"; Gravar posts, applies and commits the cache inside the
  // caller's own transaction (none of its own) and leaves the row in edit.
  void B_GravaClick(QObject* Sender) override;
  void B_NovoClick(QObject* Sender) override;
  void Gravar(korva::db::Query* Tabela);
  // "G&erar Parcelas": the installment dialog on the saved title, then the list reopened on the
  // last installment made (on the title itself when none was).
  void b_parcelaClick(QObject* Sender);

  // Header and "Documento" fields: amounts, permissions, the re-read after occurrences.
  void Calcula_Valor_Liquido();
  void VerificaEmpresaPermitida(int Codigo, QWidget* Controle);
  void RecarregaTitulo();
  // The number field's characters as stored: accents and a few signs replaced.
  static QString TrocaCaracteresNumero(const QString& Texto);

  // Searches of the code fields: each writes its choice into the row and runs the field's exit.
  void b_EmpresaClick(QObject* Sender);
  void B_LocalClick(QObject* Sender);
  void B_EspecieClick(QObject* Sender);
  void b_FornecedorClick(QObject* Sender);
  void b_indiceClick(QObject* Sender);
  void b_BancoClick(QObject* Sender);
  void B_ContratoClick(QObject* Sender);
  void b_MatriculaClick(QObject* Sender);
  // The apportionment table of the cost page: its search, and F3 in "Tabela".
  void SpeedButton4Click(QObject* Sender);
  void Edit2KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
  // Exit rules of the header and document fields.
  void DBEdit20Exit(QObject* Sender);
  void DBEdit13Exit(QObject* Sender);
  void DBEdit15Exit(QObject* Sender);
  void DBEdit1Exit(QObject* Sender);
  void DBEdit2Exit(QObject* Sender);
  void DBEdit18Exit(QObject* Sender);
  void DBDateEdit2Exit(QObject* Sender);
  void DBDateEdit3Exit(QObject* Sender);
  void DBEdit8Exit(QObject* Sender);
  void DBEdit4Exit(QObject* Sender);
  void DBEdit10Exit(QObject* Sender);
  void DBEdit7Exit(QObject* Sender);
  void dbMultaPercExit(QObject* Sender);
  void dbMoraPercExit(QObject* Sender);
  void DBEdit9Exit(QObject* Sender);
  void DBEdit12Exit(QObject* Sender);
  void dbEdtTaxaBoletoExit(QObject* Sender);
  void AdrockDBCalcEdit4Exit(QObject* Sender);
  void DBComboBox1Exit(QObject* Sender);
  void DBEdit16Exit(QObject* Sender);
  // The origin group.
  void RG_OrigemEnter(QObject* Sender);
  void RG_OrigemClick(QObject* Sender);
  void RG_OrigemChange(QObject* Sender);
  void RG_OrigemExit(QObject* Sender);

  // The payee page and the sales order.
  void btnFavorecidoClick(QObject* Sender);
  void edtFavorecidoExit(QObject* Sender);
  void RotuloMascaraFavorecido(const QString& Tipo);
  void btnOrdemVendaClick(QObject* Sender);
  void edtOrdemExpExit(QObject* Sender);
  void PageControl1Change(QObject* Sender);

  // Rules of the payments and cost split pages.
  double CalculaValorAberto();
  void GeraCustoTituloPagar();
  void Verifica_Rateio();

  // The payments history, currency panels, conversions, entry notes and advance balance.
  double CotacaoIndice(const QVariant& CodigoIndice);
  QString CifraMoeda(const QVariant& CodigoIndice);
  void ConfiguraPaineisMoeda(bool Estrangeira);
  void VerificaFechamentoCambio();
  int QtdeTitulosCompensados();
  void Q_BaixaAfterOpen();
  void Q_CotacaoBeforeOpen();
  void Q_TotalAfterOpen();
  void DBGrid1DrawColumnCell(QObject* Sender, int Row, korva::ui::GridColumn& Column, korva::ui::CellStyle& Style);
  void dbg_OrigemDrawColumnCell(QObject* Sender, int Row, korva::ui::GridColumn& Column, korva::ui::CellStyle& Style);
  void dbg_DestinoDrawColumnCell(QObject* Sender, int Row, korva::ui::GridColumn& Column, korva::ui::CellStyle& Style);
  void SpeedButton6Click(QObject* Sender);
  void Vencimentos1Click(QObject* Sender);
  void b_imprimirClick(QObject* Sender);
  void RB_RelatorioBeforePrint();
  korva::report::Report* RB_Relatorio = nullptr;
  korva::db::DataSource* DS_Cotacao = nullptr;
  korva::ui::Panel* pLegenda = nullptr;
  korva::ui::Panel* pMoedaNacional = nullptr;
  korva::ui::Panel* pCotacao = nullptr;
  korva::ui::Panel* pMoedaEstrangeira = nullptr;
  korva::ui::DbText* DBText44 = nullptr;  // the title's rate
  korva::ui::DbText* DBText45 = nullptr;  // today's rate

  // The modality rows (U_Titulo_Pagar_Detalhe_Modalidade): their events, the payee check of
  // the posting rules, payments without a row, and both datasets reopened for the title.
  korva::db::UpdateSql* Upd_Titulo_Modalidade = nullptr;
  void Q_Titulo_ModalidadeAfterOpen(korva::db::Dataset& DataSet);
  void Q_Titulo_ModalidadeAfterInsert(korva::db::Dataset& DataSet);
  void Q_Titulo_ModalidadeBeforePost(korva::db::Dataset& DataSet);
  void ValidaFavorecidoModalidade();
  double TotalBaixasSemModalidade();
  void ReabreModalidades();
  // "Ad&iciona", "&Modifica", "Excl&ui": the modality window on the current row.
  void SpeedButton1Click(QObject* Sender);
  void SpeedButton2Click(QObject* Sender);
  void SpeedButton3Click(QObject* Sender);

  // The "Ocorrências" page: adding and deleting a title's occurrences, the rules of their rows,
  // and the remark viewer of the remark column.
  korva::db::UpdateSql* Upd_HistoricoOcorrencia = nullptr;
  korva::ui::PopupMenu* PopupMenu6 = nullptr;
  korva::ui::MenuItem* Adiciona2 = nullptr;  // Ins
  korva::ui::MenuItem* Exclui2 = nullptr;    // Ctrl+Del
  void b_add_ocorrenciaClick(QObject* Sender);
  void b_del_ocorrenciaClick(QObject* Sender);
  void Adiciona2Click(QObject* Sender);
  void Exclui2Click(QObject* Sender);
  void Q_HistoricoOcorrenciaAfterInsert(korva::db::Dataset& DataSet);
  void Q_HistoricoOcorrenciaBeforePost(korva::db::Dataset& DataSet);
  void Q_HistoricoOcorrenciaBeforeDelete(korva::db::Dataset& DataSet);
  void DBGrid4CellClick(int Coluna);

  // The "Anexos" page: the title's files, each row written with its contents, and a stored file
  // opened through the attachment connection; the entry note's files in their viewer.
  korva::db::UpdateSql* UPD_TituloPagarAnexos = nullptr;
  korva::ui::PopupMenu* PopupMenu7 = nullptr;
  korva::ui::MenuItem* Adiciona3 = nullptr;  // Ins
  korva::ui::MenuItem* Modifica3 = nullptr;  // Alt+Enter
  korva::ui::MenuItem* Exclui3 = nullptr;    // Ctrl+Del
  // Connected only while one stored file is read.
  korva::db::Database DB_Anexos{QStringLiteral("Data_Anexos")};
  void tabAnexosShow(QObject* Sender);
  void B_AdicionaAnexosClick(QObject* Sender);
  void B_ModificaAnexosClick(QObject* Sender);
  void B_ExcluiAnexosClick(QObject* Sender);
  void cxGridAnexosDBTVDblClick(QObject* Sender);
  void cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(QObject* Sender);
  void Q_TituloPagarAnexosAfterOpen(korva::db::Dataset& DataSet);
  void Q_TituloPagarAnexosAfterInsert(korva::db::Dataset& DataSet);
  void Q_TituloPagarAnexosBeforePost(korva::db::Dataset& DataSet);
  void Q_TituloPagarAnexosAfterPost(korva::db::Dataset& DataSet);
  void DB_AnexosAfterConnect(korva::db::Database& Sender);
  void B_AnexosNotaEntradaClick(QObject* Sender);
  void Q_NotaEntradaAfterScroll(korva::db::Dataset& DataSet);

  // The cost split (U_Titulo_Pagar_Detalhe_Custo): the user's right, the page's buttons, the
  // dataset's events, the rows from an apportionment table, the totals reopened for the title.
  korva::db::UpdateSql* Upd_Custo_Titulo_Pagar = nullptr;
  bool VerificaPermissaoDistribuicao(int Operacao);
  void b_adicionaClick(QObject* Sender);
  void b_modificaClick(QObject* Sender);
  void b_excluiClick(QObject* Sender);
  void SpeedButton5Click(QObject* Sender);
  void Q_Custo_Titulo_PagarAfterOpen(korva::db::Dataset& DataSet);
  void Q_Custo_Titulo_PagarAfterInsert(korva::db::Dataset& DataSet);
  void Q_Custo_Titulo_PagarBeforePost(korva::db::Dataset& DataSet);
  void Q_Custo_Titulo_PagarAfterPost(korva::db::Dataset& DataSet);
  void Q_Custo_Titulo_PagarBeforeDelete(korva::db::Dataset& DataSet);
  void Q_Custo_Titulo_PagarAfterScroll(korva::db::Dataset& DataSet);
  void Q_Total_CustoAfterOpen(korva::db::Dataset& DataSet);
  void ReabreCusto();
  void ReabreTotalCusto();
  // The save runs the entry note's cost regeneration after the title is written, in its
  // transaction.
  void Grava() override;

protected:
  void FormCreate(QObject* Sender) override;
  void FormShow(QObject* Sender) override;
  void FormClose(QObject* Sender, korva::ui::CloseAction& Action) override;

private:
  // The history datasets' statements and events, the currency panels, the printout.
  void DescrevePagamentos();
  void DescrevePaineisMoeda();
  void CriaRelatorio();
  QVariant Chave() const;
  // Opening steps of the history datasets, each at its place in FormShow.
  void AbreTotalAdiantamento();
  void AbreBaixa();
  void AbreHistoricoPagamentos();
  void AbreNotasEntrada();
  void AbreConversao();
  void AbreHistoricoCancelamento();
  std::shared_ptr<korva::report::Report> relatorio_;
  class Contexto;
  friend class Contexto;
  void RegrasDoPasso(int passo);
  void LeDireitoDistribuicao();
  void PassoPaginaNotas();
  void PassoResumoMoedas();
  void ReabreDados();
  void MontaItensOrigem();
  void LigaOcorrencias();
  void ReabreOcorrencias();
  void GravaAntesDaOcorrencia();
  std::unique_ptr<korva::db::UpdateSql> updOcorrencia_;
  // The dialogs this editor made (the shared pointers name the latest editor's): they go with it.
  std::vector<QPointer<QObject>> dialogos_;
  void LigaAnexos();
  void ReabreAnexos();
  void HabilitaBotoesAnexos(bool TemAnexos);
  std::unique_ptr<korva::db::UpdateSql> updAnexos_;
  void LigaDocumento();
  void LigaFavorecido();
  // The row's field; the row put into edit when it is in neither edit nor insert.
  korva::db::Field& Campo(const char* nome) const;
  bool EmEdicao() const;
  void EditaLinha();
  // Writes a search's choice into the row and runs the field's exit rule.
  void Escolhido(const QVariant& valor, const char* campo, QWidget* controle,
                 void (TF_Titulo_Pagar_Detalhe::*saida)(QObject*));
  // The control takes the focus when it can.
  void Foca(QWidget* controle);
  void DataDescontoAposVencimento();
  bool PrazoMinimoRecusado();
  void RefazPesquisaDaLista();
  bool TemLinhas(const korva::db::Query* q) const;
  void DescreveModalidade();
  bool SomenteVisualizacao() const;
  std::unique_ptr<korva::db::UpdateSql> updModalidade_;
  void DescreveCusto();
  double ADistribuir() const;
  bool ValorAlterado() const;
  bool TravaNotaEntrada() const;
  void GeraCustoNotaEntrada();
  bool custoPendente_ = false;
  std::unique_ptr<korva::db::UpdateSql> updCusto_;
};

extern QPointer<TF_Titulo_Pagar_Detalhe> F_Titulo_Pagar_Detalhe;
