#pragma once
// TF_OrdemCompraDetalhe: the purchase-order detail window, "Detalhe das Ordens de Compra de
// Matéria Prima". The list window creates it for every new, alter and delete action, passes
// its order dataset through the editor protocol and frees it afterwards. The window never
// loads the order row itself: the header is the list window's current row; the pages hold the
// order's children.
//
// Handlers are grouped by the area of the window that owns them; each area binds its own
// controls (Liga<area>) and keeps its handlers in U_OrdemCompraDetalhe_<area>.cpp.
#include <QDateTime>
#include <QPointer>
#include <functional>

#include "module/purchase_orders/C_OrdemCompraDetalhe.h"

class TF_OrdemCompraItens;

class TF_OrdemCompraDetalhe : public TCF_OrdemCompraDetalhe {
  Q_OBJECT
public:
  explicit TF_OrdemCompraDetalhe(QWidget* owner = nullptr);
  ~TF_OrdemCompraDetalhe() override;

  // ==== frame: state, show, close, enabling by situation ====================================
  // True after the order was opened for modification in this window.
  bool v_modifica = false;
  // True while this window writes the order row after a situation change: the list window's
  // header checks stand aside meanwhile.
  bool v_atualizando_situacao = false;
  // ID_MODIFICA_OC of the order when the window was shown or last reported as modified.
  double v_id_modifica_oc = 0;
  int vAssessorAnterior = 0;
  bool vLiberandoFaturamento = false;
  bool digita_comissao = false;
  int digita_funrural_ordem_compra = 0;
  int gera_faturamento_ordem_compra = 0;
  double v_aliquota_funrural = 0;
  double quantidade_inicial = 0;
  double quantidade_anterior = 0;
  QString GuardaEntradaUF;
  QString GuardaSaidaUF;
  bool liberado_faturamento = false;
  bool permite_alterar_precos_lote = false;
  bool login_alteracao_LoteAbatePreco = false;
  double id_lote_abate = 0;
  QDateTime data_abate;
  double nota_entrada = 0;
  // The range of carcass weighings (ID_CARCACA_PESAGEM) the last slaughter list counted.
  double primeira_cabeca = 0;
  double ultima_cabeca = 0;
  int cont = 0;
  double titulo_pagar = 0;
  QString situacao_titulo;
  QString situacao_ordem;
  double total_lote_abate_preco = 0;

  // Enabling, glyphs and hints of the situation buttons and the controls that follow the
  // order's situation.
  void AtivaBotoes(korva::db::Dataset* M_Table);
  // Reopens the order's items.
  void AtivaQuery();
  // Whether items may still be added to an approved or received order.
  bool habilitaBotaoInclui();
  void AtivaEntidade(double codigo_entidade);
  // The order's situation as stored ("PE" when blank).
  static QString situacao_ordem_compra(double v_id_ordem_comrpa);

  void B_NovoClick(QObject* Sender) override;
  void B_GravaClick(QObject* Sender) override;
  void B_SairClick(QObject* Sender) override;
  void PageControl1Change(QObject* Sender);
  void PageControl2Change(QObject* Sender);

protected:
  void FormCreate(QObject* Sender) override;
  void FormShow(QObject* Sender) override;
  void FormClose(QObject* Sender, korva::ui::CloseAction& Action) override;
  void FormDestroy(QObject* Sender) override;
  void FormKeyPress(QObject* Sender, QChar& Key) override;

private:
  korva::db::Dataset* ordemAtual() const;
  QVariant valorOrdem(const char* campo) const;
  double chaveOrdem() const;
  int parametroCompra(const char* campo) const;
  void reabre(korva::db::Query* q, bool prepara = false);
  QVariant permissaoOrdemCompra() const;
  void paginaLotesPelaPermissao();
  void glifo(korva::ui::SpeedButton* botao, const char* imagem, const char* dica);
  void somenteLeituraPorAcerto();
  void travaAprovacaoAoMostrar();
  void mostraBonus();
  void mostraFunrural();
  QList<QObject*> participantes() const;
  QList<QObject*> negociacao() const;
  QList<QObject*> itensEPrazos() const;
  korva::ui::GridColumn* colunaPrecoNegociado() const;
  void refrescaPrecosNegociados();
  korva::ui::GridColumn& precoLote(int coluna);
  // Pending edits of the current lot and of its prices posted and stored.
  void gravaLotesPendentes();

public:
  // ==== end of frame ========================================================================


  // ==== situations: close, cancel, approve, modify ========================================
  void LigaSituacao();

  // The operations run on the given order dataset (this window's order row, or the list
  // window's); true when carried out, false when the user declined. A refusal explains itself
  // and aborts silently.
  bool Fechar(korva::db::Dataset& M_Table);
  bool Cancelar(korva::db::Dataset& M_Table);
  // Approves or undoes the approval inside one transaction with the webhook post.
  bool Aprovar(korva::db::Dataset& M_Table);
  // Writes the stored situation into the list window's order row and reads the row back, the
  // order kept listed whatever the list's criteria (ReabreListaNaOrdem), its row current and
  // in edit. An order no longer stored raises an error: no other order's row is written.
  bool atualizarSituacao();
  // Whether the last situation change or re-read found the order no longer stored.
  bool v_ordem_fora_da_lista = false;
  // Posts the order to the webhook service when one is configured; a failure raises.
  void EnviaWebhookOrdemCompra(const QString& ordem, const QString& operacao);
  void HabilitaEntidadesOrdem(bool habilita);

  void SpeedButton25Click(QObject* Sender);  // close / undo closing
  void SpeedButton28Click(QObject* Sender);  // cancel / undo cancellation
  void SpeedButton38Click(QObject* Sender);  // approve / undo approval
  void btnModificarClick(QObject* Sender);
  void Visualizar1Click(QObject* Sender);

private:
  // The approve button's lock of items, payment terms, participants and dates.
  void travaPelaAprovacao();

public:
  // ==== end of situations ===================================================================


  // ==== header fields, general page, monitoring ============================================
  void LigaCabecalho();

  // Code controls: enter, exit and F3 (F3 clicks the control's search button).
  void DBEdit1Enter(QObject* Sender);
  void DBEdit1Exit(QObject* Sender);
  void DBEdit1KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
  void DBEdit2Exit(QObject* Sender);
  void DBEdit2KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
  void DBEdit3Enter(QObject* Sender);
  void DBEdit3Exit(QObject* Sender);
  void DBEdit3KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
  void DBEdit4Exit(QObject* Sender);
  void DBEdit4KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
  void DBEdit6Exit(QObject* Sender);
  void DBEdit6KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
  void DBEdit7Exit(QObject* Sender);
  void DBEdit7KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
  void DBEdt_ProcedenciaExit(QObject* Sender);
  void DBEdt_ProcedenciaKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
  void DBEDT_ResponsavelAbateExit(QObject* Sender);
  void edtPecuaristaRecebExit(QObject* Sender);
  void edtPecuaristaRecebKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
  void edtPropriedadeRecebExit(QObject* Sender);
  void edtPropriedadeRecebKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
  void DBEditOrdemRecebimentoExit(QObject* Sender);

  // Search buttons.
  void SpeedButton12Click(QObject* Sender);
  void SpeedButton9Click(QObject* Sender);
  void SpeedButton10Click(QObject* Sender);
  void SpeedButton14Click(QObject* Sender);
  void b_moedaClick(QObject* Sender);
  void b_transportadoraClick(QObject* Sender);
  void b_destino_abateClick(QObject* Sender);
  void BTN_ResponsavelAbateClick(QObject* Sender);
  void btnPecuaristaRecebClick(QObject* Sender);
  void btnPropriedadeRecebClick(QObject* Sender);
  void bPesquisaOrdemRecebimentoClick(QObject* Sender);

  // Radios and checks.
  void cxDBRadioGroup1Click(QObject* Sender);
  void cxDBRadioGroupNegociacaoClick(QObject* Sender);
  void AdrockDBRadioGroup1Click(QObject* Sender);
  void ckbNegociacaoMercadoFuturoClick(QObject* Sender);

  // Receiving order.
  void b_vincularOrdemRecebimentoClick(QObject* Sender);
  // False when the link is refused (a lot released for billing).
  bool AtualizaBotaoVinculoRecebimento(bool avisa);
  void VinculaOrdemRecebimento(double id_ordem_compra_gado, double id_ordem_recebimento);
  void VinculaOrdemRecebimento(const QVariant& id_ordem_compra_gado, const QVariant& id_ordem_recebimento);

  void liberaDadosNegociacao(bool libera);
  void HabilitaNegociacaoMercadoFuturo(bool AHabilitar);
  void ConfiguraResponsavelAbate(const QString& tipo_abate);
  void HabilitaDespesaAcessoria(double id_ordem_compra_gado);

  // What the look-ups share: the entity-type keys, an entity code's key (through Q_Entidade),
  // a search dialog that writes its choice and runs the code's exit, the owner check of the
  // rancher and of the receiving owner, the farm's block history.
  QVariant TipoEntidade(const char* tipo);
  QVariant IdEntidadeDoCodigo(const korva::db::Field& codigo);
  void Pesquisa(korva::ui::DbEdit* codigo, const char* campo, const QString& sql, const QVariantMap& valores,
                void (TF_OrdemCompraDetalhe::*saida)(QObject*));
  bool ValidaProprietario(korva::ui::DbEdit* edit, const char* codigo, const char* id, const char* nome);
  // The owner's relationship alone (as showing an order checks the rancher): his name into
  // the name field, or the message with the name emptied.
  void ConfereRelacaoProprietario(korva::ui::DbEdit* edit, const char* id, const char* nome);
  bool PropriedadeBloqueada(const QVariant& propriedade);

  // Sales-contract links.
  void Q_ContratoVendaAfterOpen(korva::db::Dataset& DataSet);
  void Q_ContratoVendaAfterInsert(korva::db::Dataset& DataSet);
  QString Q_ContratoVendaVALORGetText(korva::db::Field& Sender, bool DisplayText);
  void b_exclui_contratoClick(QObject* Sender);

  // Monitoring and signature card.
  void ConfiguraMonitoramento();
  void AtualizaBotoesMonitoramento();
  bool ValidaNumeroMonitoramentoTAC();
  void AtualizaCartaoAssinatura();
  void VisualizaCartaoAssinatura();
  void btnIntegracaoNicePlanetClick(QObject* Sender);
  void btnAtualizaSolicitacaoClick(QObject* Sender);
  void bVisualizarCartaoAssinaturaClick(QObject* Sender);
  void Q_OrdemCompraMonitoramentoAfterInsert(korva::db::Dataset& DataSet);
  void Q_OrdemCompraMonitoramentoAfterPost(korva::db::Dataset& DataSet);
  void Q_OrdemCompraMonitoramentoAfterScroll(korva::db::Dataset& DataSet);
  // ==== end of header =======================================================================


  // ==== items, negotiated prices, payment terms, discount tables ===========================
  void LigaItens();

  // The agent's commission setting, shared with the item dialog.
  struct TComissaoEspecie {
    qint32 idEspecieComissao = 0;         // the agent's commission type
    qint32 utiliza = 0;                   // 1: a percentage per species
    qint32 permite_alterar_aliquota = 0;  // 1: the rate may be typed on the item
  };
  TComissaoEspecie ComissaoEspecie(const QString& codigoAssessor);
  double aliquotaComissaoEspecie(qint32 idTipoComissao, qint32 idEspecieGado);
  void CalculaTotais();
  void atualizaAliquotaFunrural();
  void DigitaValorComissao();
  void HabilitaValorComissao(bool habilita);
  bool validarLoteEncerradoComNegociacaoOC();
  // Last audit text built by the item buttons.
  QString LogKORVA;
  // The commission setting ComissaoEspecie read last: a blank agent keeps its type.
  TComissaoEspecie ultimaComissaoEspecie;

  void Q_Item_Ordem_Compra_GadoAfterInsert(korva::db::Dataset& DataSet);
  void Q_Item_Ordem_Compra_GadoAfterOpen(korva::db::Dataset& DataSet);
  void Q_Item_Ordem_Compra_GadoBeforePost(korva::db::Dataset& DataSet);
  void Q_Item_Ordem_Compra_GadoAfterPost(korva::db::Dataset& DataSet);
  void Q_Item_Ordem_Compra_GadoAfterDelete(korva::db::Dataset& DataSet);
  void Q_Item_Ordem_Compra_GadoBeforeDelete(korva::db::Dataset& DataSet);
  void SpeedButton6Click(QObject* Sender);
  void SpeedButton11Click(QObject* Sender);
  void SpeedButton13Click(QObject* Sender);
  void DBGrid13DrawColumnCell(QObject* Sender, int Row, korva::ui::GridColumn& Column, korva::ui::CellStyle& Style);
  void cxButtonAlteraPrecoNegociadoClick(QObject* Sender);
  void QNegociacaoEspecieAfterOpen(korva::db::Dataset& DataSet);
  void QNegociacaoEspecieBeforePost(korva::db::Dataset& DataSet);
  void QNegociacaoEspecieAfterPost(korva::db::Dataset& DataSet);
  void cxGridDBTableView1CustomDrawCell(QObject* Sender, int Row, korva::ui::GridColumn& Column,
                                        korva::ui::CellStyle& Style);

  // Payment terms.
  // The current installment's percentage, taken at each focus change of its grid.
  double PercentualAnterior = 0;
  void AtualizaParcelas(bool AtualizaCaixa);
  void BloqueiaItensAlcada();
  void Q_Forma_PagamentoBeforeOpen(korva::db::Dataset& DataSet);
  void Q_Forma_PagamentoAfterOpen(korva::db::Dataset& DataSet);
  void Q_Forma_PagamentoBeforeInsert(korva::db::Dataset& DataSet);
  void Q_Forma_PagamentoAfterInsert(korva::db::Dataset& DataSet);
  void Q_Forma_PagamentoNewRecord(korva::db::Dataset& DataSet);
  void Q_Forma_PagamentoBeforePost(korva::db::Dataset& DataSet);
  void Q_Forma_PagamentoAfterPost(korva::db::Dataset& DataSet);
  void SpeedButton15Click(QObject* Sender);
  void SpeedButton16Click(QObject* Sender);
  void view_FormaPagamentoCodigoPropertiesButtonClick(QObject* Sender, korva::ui::GridColumn& Column);
  void view_FormaPagamentoCodigoPropertiesEditValueChanged(QObject* Sender, korva::ui::GridColumn& Column);
  void view_FormaPagamentoEspeciePropertiesButtonClick(QObject* Sender, korva::ui::GridColumn& Column);
  void view_FormaPagamentoEspeciePropertiesEditValueChanged(QObject* Sender, korva::ui::GridColumn& Column);
  void view_FormaPagamentoFocusedItemChanged(QObject* Sender, int fromColumn, int toColumn, bool& Allow);
  void view_FormaPagamentoCustomDrawCell(QObject* Sender, int Row, korva::ui::GridColumn& Column,
                                         korva::ui::CellStyle& Style);
  void pageControlItensChange(QObject* Sender);
  void DBEdit5Enter(QObject* Sender);
  void DBEdit5Exit(QObject* Sender);
  void btnDisponibilidadeCaixaClick(QObject* Sender);

  // Discount tables.
  void Q_TabelaDescontoAfterOpen(korva::db::Dataset& DataSet);
  void Q_TabelaDescontoAfterPost(korva::db::Dataset& DataSet);
  void btnIncluirTabelaDescontoClick(QObject* Sender);
  void btnAlterarTabelaDescontoClick(QObject* Sender);
  void tbvTabelaDescontoDblClick(QObject* Sender);

  // The authorisation to change a closed or approved order (items, modification): the
  // session user proves his login again and needs the right to alter negotiated values.
  bool AutorizaModificacao();

private:
  // Item dialog and negotiated prices.
  void gravaOrdemAntesDosItens(bool reabrePrazos);
  // Runs the item dialog; the operation answers false when it gave up before editing.
  void editaItem(const std::function<bool(TF_OrdemCompraItens&)>& operacao);
  void reabrePrecoOriginacao();

protected:
  // Runs when the window is shown and when the agent edit is left.
  void AtualizaComissaoItens();

private:
  // Price control of an item being posted: the day's quota, or the price table / negotiated prices.
  void ControlaCota(korva::db::Dataset& Item);
  void ControlaTabelaPreco(korva::db::Dataset& Item, bool negociado);
  void CalculaParcela();
  // Payment terms: the company's daily purchase limit, the company whose cash is read, a day's
  // cash, the negotiated minimum term when it applies (0 otherwise).
  bool alcadaAtiva() const;
  QVariant empresaDaLista() const;
  double caixaDisponivel(const QVariant& data);
  int prazoMinimoNegociado() const;
  // A payment form or title kind chosen for the current installment (by search or typed).
  void aplicaFormaPagamento(const QVariant& codigo);
  void aplicaEspecieTitulo(const QString& codigo);
  // A closed settlement on the order's first lot: its payment terms no longer change.
  bool ordemFaturada();
  void validaDiasMinimos(korva::db::Dataset& Parcela);
  void InsereTabelaDescontoEspecie(double idOrdemCompraGado, double idEspecieGado, double codigoEmpresa);
  void ExcluiTabelaDescontoEspecie(double idItemOrdemCompraGado, double idOrdemCompraGado, double idEspecieGado,
                                   double codigoEmpresa);
  // Reopens the order's discount table on the row it was on.
  void reabreTabelaDesconto();
  // Set once the row dialog's save wrote a discount row; a rollback that puts the row back in
  // edit clears it. The lots' after-post step runs only for a save that stands.
  bool vTabelaDescontoGravada = false;

public:
  // ==== end of items ========================================================================


  // ==== advances, receptions, payee bank accounts, ICMS guides ==============================
  void LigaAdiantamentos();
  // Reopens the advances and their totals and enables the advance buttons by situation.
  void Ativa_Adiantamento();
  void Q_AdiantamentoAfterOpen(korva::db::Dataset& DataSet);
  void Q_AdiantamentoAfterInsert(korva::db::Dataset& DataSet);
  void Q_AdiantamentoBeforePost(korva::db::Dataset& DataSet);
  void Q_AdiantamentoAfterPost(korva::db::Dataset& DataSet);
  void Q_AdiantamentoBeforeDelete(korva::db::Dataset& DataSet);
  void Q_AdiantamentoAfterScroll(korva::db::Dataset& DataSet);
  void Q_Total_AdiantamentoAfterOpen(korva::db::Dataset& DataSet);
  // New, alter and delete advance (buttons, menu items and the grid's double click).
  void SpeedButton18Click(QObject* Sender);
  void DBGrid15TitleClick(QObject* Sender, korva::ui::GridColumn& Column);
  void SpeedButton7Click(QObject* Sender);  // "Gera Título" / "Modifica Título"
  void SpeedButton8Click(QObject* Sender);  // "Imprimir Recibo"
  void btn_NovoContaBancariaClick(QObject* Sender);
  void btn_ExcluiContaBancariaClick(QObject* Sender);
  void Q_AcertoContasBancariasAfterInsert(korva::db::Dataset& DataSet);
  void Q_AcertoContasBancariasBeforePost(korva::db::Dataset& DataSet);
  void Qr_OrdemComprasGuiaAfterOpen(korva::db::Dataset& DataSet);

  // Whether a payee account may be used: false when the owner entity has it registered as
  // inactive (by PIX key for a PIX account with a key, else by bank, branch and account).
  bool ValidaContaFavorecido(double CodEntidade, double Banco, const QString& Agencia, const QString& Conta,
                             qint32 P_Tipo_conta, const QString& P_Tipo_Chave, const QString& P_Chave_PIX);
  // The payee-account registrations that posts inside a save left waiting (no question while a
  // transaction is open): asked for now for each advance the save stored; or dropped.
  void RegistraContasPendentes();
  void DescartaContasPendentes();

private:
  // The advance's checks before it is posted: open settlement, ICMS payee, ledger account, bank
  // data and PIX key. A refusal explains itself and aborts silently.
  void VerificaAdiantamento(korva::db::Dataset& DataSet);
  // The question and registration of the advance's payee account for the order's owner.
  void RegistraContaFavorecido(const QVariantMap& adiantamento);
  void editaAdiantamento(QObject* Sender);
  // The payable-title window for an advance: a new title, or the advance's own.
  void geraTitulo();
  void modificaTitulo();
  void vinculaTitulo(korva::db::Dataset& a, const QVariant& adiantamento, const QVariant& chave);
  QList<QVariantMap> contasPendentes_;
  // True while "Gera Título" posts the title link: the kind and the deduction stay the row's.
  bool vinculandoTitulo_ = false;

public:
  // The cattle follow the current reception.
  void Q_RecebimentoAfterScroll(korva::db::Dataset& DataSet);
  // Title clicks of the design's grids: re-sort by the clicked column.
  void DBGrid16TitleClick(QObject* Sender, korva::ui::GridColumn& Column);
  void DBGrid17TitleClick(QObject* Sender, korva::ui::GridColumn& Column);
  void DBGrid18TitleClick(QObject* Sender, korva::ui::GridColumn& Column);
  void DBGrid19TitleClick(QObject* Sender, korva::ui::GridColumn& Column);
  void DBGrid20TitleClick(QObject* Sender, korva::ui::GridColumn& Column);
  void DBGrid21TitleClick(QObject* Sender, korva::ui::GridColumn& Column);
  void DBGrid23TitleClick(QObject* Sender, korva::ui::GridColumn& Column);
  // ==== end of advances =====================================================================


  // ==== lots, lot prices, live weight, contract prices, settlement and prints ==============
  void LigaLotes();

  // Lots grid.
  void cxGrid2DBTableView1FocusedRecordChanged(QObject* Sender);
  void cxGrid2DBTableView1CellClick(QObject* Sender);
  void cxGrid2DBTableView1CustomDrawCell(QObject* Sender, int Row, korva::ui::GridColumn& Column,
                                         korva::ui::CellStyle& Style);
  void cxGrid2DBTableView1HABILITADO_UEPropertiesEditValueChanged(QObject* Sender, korva::ui::GridColumn& Column);
  void SpeedButton39Click(QObject* Sender);  // the slaughter schedule of the lots
  void SpeedButton1Click(QObject* Sender);
  void SpeedButton2Click(QObject* Sender);
  void SpeedButton4Click(QObject* Sender);
  void PageControlPrecosLoteChange(QObject* Sender);
  // Lot-price grid.
  void cxGrid1DBBandedTableView1CellClick(QObject* Sender);
  void cxGrid1DBBandedTableView1CustomDrawCell(QObject* Sender, int Row, korva::ui::GridColumn& Column,
                                               korva::ui::CellStyle& Style);
  void cxGrid1DBBandedTableView1CLASSIFICACAOPropertiesButtonClick(QObject* Sender, korva::ui::GridColumn& Column);
  void cxGrid1DBBandedTableView1TIPIFICACAOPropertiesButtonClick(QObject* Sender, korva::ui::GridColumn& Column);
  void cxGrid1DBBandedTableView1DESCRICAOPropertiesButtonClick(QObject* Sender, korva::ui::GridColumn& Column);
  void cxGrid1DBBandedTableView1QUANTIDADEPropertiesValidate(QObject* Sender, korva::ui::GridColumn& Column,
                                                             QVariant& Value);
  void cxGrid1DBBandedTableView1PESOPropertiesValidate(QObject* Sender, korva::ui::GridColumn& Column, QVariant& Value);
  void cxGrid1DBBandedTableView1QUANTIDADE_ACERTOPropertiesValidate(QObject* Sender, korva::ui::GridColumn& Column,
                                                                    QVariant& Value);
  void cxGrid1DBBandedTableView1DESCONTOEFETUADOPropertiesValidate(QObject* Sender, korva::ui::GridColumn& Column,
                                                                   QVariant& Value);
  void cxGrid1DBBandedTableView1VALOR_UNITARIOPropertiesValidate(QObject* Sender, korva::ui::GridColumn& Column,
                                                                 QVariant& Value);
  void cxGrid1DBBandedTableView1ESPECIEPESAGEMPropertiesValidate(QObject* Sender, korva::ui::GridColumn& Column,
                                                                 QVariant& Value);
  void cxGrid1DBBandedTableView1CLASSIFICACAOPropertiesValidate(QObject* Sender, korva::ui::GridColumn& Column,
                                                                QVariant& Value);
  void cxGrid1DBBandedTableView1TIPIFICACAOPropertiesValidate(QObject* Sender, korva::ui::GridColumn& Column,
                                                              QVariant& Value);
  void cxGrid1DBBandedTableView1DESCRICAOPropertiesValidate(QObject* Sender, korva::ui::GridColumn& Column,
                                                            QVariant& Value);
  // Lot and lot-price datasets.
  void Q_LoteAbatePrecoBeforeOpen(korva::db::Dataset& DataSet);
  void Q_LoteAbatePrecoAfterOpen(korva::db::Dataset& DataSet);
  void Q_LoteAbatePrecoBeforeInsert(korva::db::Dataset& DataSet);
  void Q_LoteAbatePrecoBeforePost(korva::db::Dataset& DataSet);
  void Q_LoteAbatePrecoAfterPost(korva::db::Dataset& DataSet);
  void Q_LoteAbatePrecoAfterScroll(korva::db::Dataset& DataSet);
  void Q_LoteAbateAfterPost(korva::db::Dataset& DataSet);  // also the discount tables' after post
  void Q_TotalLAPrecoAfterOpen(korva::db::Dataset& DataSet);
  // Live weight.
  void bNegociacaoPesoVivoLoteClick(QObject* Sender);
  void Q_LoteAbateNegociacaoAfterOpen(korva::db::Dataset& DataSet);
  void Q_LoteAbateNegociacaoBeforePost(korva::db::Dataset& DataSet);
  void Q_LoteAbateNegociacaoAfterPost(korva::db::Dataset& DataSet);
  void edtPesoOrigemExit(QObject* Sender);
  void edtRendimentoNegociadoExit(QObject* Sender);
  void edtLucroLoteExit(QObject* Sender);
  void edtReducaoCustoExit(QObject* Sender);
  // Billing release, settlement release, lot cancellation, settlement viewer.
  void b_LiberaFaturamentoClick(QObject* Sender);
  void btnLiberarAcertoClick(QObject* Sender);
  void btnCancelaLoteClick(QObject* Sender);
  void btnRetornaLoteClick(QObject* Sender);
  void btnAcertoClick(QObject* Sender);
  // Contract prices and hedge contracts.
  void pgContratosChange(QObject* Sender);
  void btnAddContratoClick(QObject* Sender);
  void btnExcluirContratoClick(QObject* Sender);
  void Q_ContratoHedgeAfterInsert(korva::db::Dataset& DataSet);
  void Q_ContratoHedgeAfterPost(korva::db::Dataset& DataSet);
  void Q_ContratoHedgeAfterOpen(korva::db::Dataset& DataSet);
  void Q_IndiceAfterOpen(korva::db::Dataset& DataSet);
  // Prints.
  void SpeedButton3Click(QObject* Sender);
  void SpeedButton5Click(QObject* Sender);
  void Q_PrincipalBeforeOpen(korva::db::Dataset& DataSet);
  void Q_RomaneioAbateAfterOpen(korva::db::Dataset& DataSet);
  void Q_LayoutMAfterOpen(korva::db::Dataset& DataSet);

  // Routines the show, page-change and close steps and other windows call.
  bool AgruparPorIdade();
  double ValorFunruralPreco();
  void RecalculaNegociacaoPesoVivo();
  void AtualizaBotoesCancelamentoLote();
  void AtualizaPesoLiquido();
  bool LancarLoteAbatePreco(double v_idOrdemCompraGado);
  void atualizaPrecosContratos();
  double pesoAbateArroba();
  // The contract columns of the price grid: shown with a contract, the bonus without one.
  void ExibeColunasContrato();

private:
  // What the lot-price rules share: the lot's prices and totals, the release rule, the price
  // columns the edit mode opens, a row's total.
  void abrePrecosDoLote();
  void reabreTotaisLote();
  void reabreTotalLoteAbatePreco();
  void regraLiberacao(bool negociacao);
  void regrasColunasPreco(bool entrando);
  void regraSegmentacaoVivo();
  void editavel(int coluna, bool on);
  void totalizaLinhaPreco();
  double totalDaLinha();
  void trocaPesoOuDesconto(const char* campo, const QVariant& valor);
  // Set by a price row's checks before post: its store marks the order's items awaiting release.
  bool v_marca_itens_aguardando = false;
  bool ExisteCurralNaoAlocado(double IdOrdemCompra, double Empresa, const QVariant& DataAbate);
  bool LoteEncerrado(double IdLoteAbate);
  void ValidaLiberacaoPrecos();
  void AtualizaSituacaoItens(const QString& Situacao);
  void BloqueiaGradePrecos();
  // What the lot and settlement actions share: the day's purchase allowance reprocessed, the
  // contract in force reopened, the undo of the billing release, a lot's cancellation or
  // return, the settlement release's flag read back into the order row.
  void reprocessaAlcadaDiaria();
  korva::db::Query* reabreContratoVigente();
  void desfazLiberacaoFaturamento(const QVariant& lote);
  void mudaSituacaoLote(QObject* botao, const char* situacao, const char* pergunta);
  void leLiberacaoAcerto();

public:
  // ==== end of lots =========================================================================
};

// The open detail window; clears itself when that window dies.
extern QPointer<TF_OrdemCompraDetalhe> F_OrdemCompraDetalhe;
