#pragma once
// TF_Titulo_Pagar_Detalhe_Modalidade ("Modalidade de Pagamento"): one payment-modality row of
// the title open in the editor. The window owns no dataset: its controls edit the editor's
// current modality row; the modality bank in the header picks the one bank page shown, whose
// sub-pages hold the payee account, the slip, the tax guide or the PIX key.
#include <QColor>
#include <QPointer>
#include <QVariant>
#include <vector>

#include "module/framework/C_DetailGrid2.h"
#include "module/payment_modality/ModalidadeListas.h"
#include "module/payment_modality/U_Titulo_Pagar_Detalhe_Modalidade_Blocos.h"
#include "module/payment_modality/U_Titulo_Pagar_Detalhe_Modalidade_Familias.h"
#include "module/payment_modality/U_Titulo_Pagar_Detalhe_Modalidade_Formas.h"
#include "module/payment_modality/U_Titulo_Pagar_Detalhe_Modalidade_Regras.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataControls.h"

class TF_Titulo_Pagar_Detalhe_Modalidade : public TF_DetailGrid2 {
  Q_OBJECT
public:
  // DS_Titulo_Modalidade: the editor's data source of the modality rows; Titulo: the title row
  // of the list window (supplier, payee, entry note).
  TF_Titulo_Pagar_Detalhe_Modalidade(korva::db::DataSource* DS_Titulo_Modalidade, korva::db::DataSource* Titulo,
                                     QWidget* owner = nullptr);
  ~TF_Titulo_Pagar_Detalhe_Modalidade() override;

  // ---- header and toolbar
  korva::ui::Label* Label1;
  korva::ui::DbEdit* DBEdit2;  // CODIGO_BANCO_MODALIDADE
  korva::ui::SpeedButton* SpeedButton6;
  korva::ui::SpeedButton* SpeedButton7;
  korva::ui::DbText* DBText2;  // BANCO_MODALIDADE
  korva::ui::SpeedButton* B_AtualizaCadForn;
  korva::ui::SpeedButton* B_Leitor;
  korva::ui::PageControl* PageControl1;

  // ---- read by the posting rules of the modality rows
  QString leiaute_pagfor;
  double NovoCodBanco = 0;
  korva::ui::DbEdit* DBEdit1 = nullptr;          // old Bradesco value
  korva::ui::DbComboBox* DBComboBox1 = nullptr;  // old Bradesco payment form

  // A control of the form description by its name (nullptr when there is none).
  template <class T = QWidget>
  T* Controle(const QString& nome) const {
    return findChild<T*>(nome);
  }
  korva::ui::TabSheet* Pagina(const QString& nome) const { return Controle<korva::ui::TabSheet>(nome); }

  // ---- routines
  void MostraTabBanco();
  void ConfiguraFormaLancamentoBrasil();
  // "&Atualizar Fornecedor": the row's payee account (or PIX key) into the supplier's registry.
  void AtualizaContaFornecedor();
  struct ColunaFornecedor {
    const char* coluna;   // of KORVA_MAT.FORNECEDOR
    const char* legenda;  // as the box names it
    QVariant valor;       // the row's; empty: the row holds none
  };
  void AtualizaFornecedor(const std::vector<ColunaFornecedor>& colunas);
  void Grava() override;
  void B_GravaClick(QObject* Sender) override;

  // ---- the payment form lays the bank page out
  void ConfiguraTelaModalidade();
  // The local company's registration, name and person type (the Itaú payer).
  std::unique_ptr<korva::db::Query> Q_EmpresaLocal;
  // (end of the layout)

  // ---- the payment-form lists, their change rules and the tax payment codes
  void CarregaModalidadesBanco();
  // The clearing rules of the banks whose forms come from the database; the layout runs the
  // bank's rule right after its enabling rule. Nothing for a saved row.
  void LimpaCamposBanrisul();
  void LimpaCamposSafra();
  void LimpaCamposSofisa();
  void LimpaCamposSicoob();
  // The change rule of a fixed payment-form list, by the list's name.
  void MudaFormaLancamento(const QString& Lista);
  // A payment form picked in the lookup of a bank with database lists.
  void ModalidadeBancoChange(QObject* Sender);
  // A "Pagamento de FGTS" box clicked.
  void PagamentoFgtsChange(QObject* Sender);
  void rgpBanrisulCamaraCompensacaoClick(QObject* Sender);
  // The tax payment-code fields: the search, the exit check, F3; the Unibanco searches.
  void PesquisaCodigoPagamento(const modalidade_listas::CodigoPagamento& Membro);
  void SaidaCodigoPagamento(const modalidade_listas::CodigoPagamento& Membro);
  void PesquisaUnibanco(const modalidade_listas::PesquisaUnibanco& Membro);
  korva::db::Query Q_ModalidadePagFor{QStringLiteral("Data_Base")};
  korva::db::Query Q_FinalidadeDocPagto{QStringLiteral("Data_Base")};
  korva::db::Query Q_CompTipoServicoPagto{QStringLiteral("Data_Base")};
  korva::db::Query Q_FinalidadeTedPagto{QStringLiteral("Data_Base")};
  korva::db::DataSource DS_ModalidadePagFor{&Q_ModalidadePagFor};
  korva::db::DataSource DS_FinalidadeDocPagto{&Q_FinalidadeDocPagto};
  korva::db::DataSource DS_CompTipoServicoPagto{&Q_CompTipoServicoPagto};
  korva::db::DataSource DS_FinalidadeTedPagto{&Q_FinalidadeTedPagto};
  // (end of the lists)

  // ---- the serial bar-code reader
  // The port ("ComPortLeitor", a child of the window) opened with the workstation's settings.
  void AbreLeitorCodBar();
  // "&Leitor": the port's own settings dialog, then the port opened with what it left.
  void B_LeitorClick(QObject* Sender);
  // One line from the reader: into the bar-code field of the bank page on screen.
  void ComDataPacketLeitorPacket(QObject* Sender, const QString& Str);
  // A status lamp changed: the label beside it says whether the reader is on.
  void ComLedChange(QObject* Sender, bool AState);
  // The reader's row of KORVA_PCP.PARAMETRO_BALANCA for the company and the workstation.
  std::unique_ptr<korva::db::Query> Q_ParametroPerifericos;
  // (end of the reader)

  // ---- slip and bill codes
  int TipoCodBarPadrao(double Banco);
  void MontaGridCamposBoleto();
  void SetaValorCampoBoleto(bool Limpa);
  // The bill pages' entry by their layout choice; the slip-field grid closed (no slip fields).
  void ConfiguraLayoutContasTributos();
  void FechaGridCamposBoleto();
  // The bill page of the paying bank laid out for a layout ("B" bar code, else typed line).
  void ConfiguraLayoutContasTributos(const QString& Layout);
  // The exit rule of a slip page's bar-code type edit (the supplier-bank exits run it).
  void TipoCodBarExit(const QString& EditTipo);
  // The slip-field grid's rows (DESCRICAO_CAMPO, VALOR_CAMPO, NOME_CAMPO), held in memory only.
  korva::db::Query* Q_Grid = nullptr;
  korva::db::DataSource* DS_Grid = nullptr;
  // (end of the codes)

  // ---- handlers
  void DBEdit2Exit(QObject* Sender);
  void DBEdit2KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
  void SpeedButton6Click(QObject* Sender);
  void PageControl1Change(QObject* Sender);
  void TabBrasilShow(QObject* Sender);
  void TabRealShow(QObject* Sender);
  void TabCreditoCCBBShow(QObject* Sender);
  void B_AtualizaCadFornClick(QObject* Sender);
  void CadastraBancoClick(QObject* Sender);
  void DBEdit32Exit(QObject* Sender);
  void DBEdit4Exit(QObject* Sender);
  void DBEdit5Exit(QObject* Sender);
  void AdrockRadioGroup2Click(QObject* Sender);
  void AdrockRadioGroup2Exit(QObject* Sender);
  void AdrockRadioGroup3Exit(QObject* Sender);
  void AdrockDBDateTimeEdit4Exit(QObject* Sender);
  void cxDBRadioGroup10Exit(QObject* Sender);
  void SpeedButton9Click(QObject* Sender);
  void DBEdit11Exit(QObject* Sender);
  void psqFilialCitiBankClick(QObject* Sender);
  void dbeFilialCitiBankExit(QObject* Sender);

  // The bank-field families: one routine each, taking the member's row.
  void PesquisaBanco(const modalidade_familias::BancoFornecedor& Membro, QObject* Sender);
  void SaidaBanco(const modalidade_familias::BancoFornecedor& Membro, QObject* Sender);
  void LimpaEntrada(const modalidade_familias::LimpaEntrada& Botao);
  // The PIX key editors: the type change, the key press and the exit check of one editor.
  // Escolha: the user chose the type (the Itaú key is emptied); otherwise the row brought it.
  void TrocaTipoChave(const modalidade_regras::EditorChavePix& Editor, bool Escolha);
  void TeclaChave(const modalidade_regras::EditorChavePix& Editor, QChar& Key);
  void SaidaChave(const modalidade_regras::EditorChavePix& Editor);
  void DBM_chave_pixExit(QObject* Sender);
  void ckb_Banrisul_tipo_chave_pixClick(QObject* Sender);

  // The title's entry note is closed: the window shows the row and changes nothing.
  bool TravadoPelaNota() const { return travadoNota_; }

protected:
  void FormCreate(QObject* Sender) override;
  void FormShow(QObject* Sender) override;
  void FormClose(QObject* Sender, korva::ui::CloseAction& Action) override;
  void resizeEvent(QResizeEvent* e) override;

private:
  void DescreveCabecalho();
  void DescrevePaginas();
  // The controls and lookups each area adds to the form description.
  void DescreveLeiaute();
  // (layout)
  // One step of the layout (modalidade_leiaute::Passo) applied to the window.
  void AplicaPasso(int Ajuste, const QString& Alvo, const QVariant& Valor, int Item, const QString& ValorItem);
  // The payee and payer defaults after the layout, read from the widgets as it left them.
  void AplicaFavorecido();
  // The payee lock of a title with its own payee holds whatever a later layout enables.
  void MantemTravaFavorecido();

  void DescreveFormas();
  // (lists)
  void AplicaMudancaForma(const modalidade_regras::MudancaForma& m);
  void EscreveColuna(const modalidade_regras::Escrita& e);
  void PixDoFornecedor();
  void RestauraBancoFavorecido();
  bool LeBancoFavorecido(QVariant& banco);
  void LimpaCamposBanco(int banco);
  void RegraPorNome(const QString& handler);

  void DescreveLeitor();
  // (reader)

  void DescreveCodigos();
  // (codes)
  // The grid's dataset and the slip and bill pages' handlers.
  struct Codigos;
  std::shared_ptr<Codigos> codigos_;

  QWidget* DescrevePagina(const modalidade_regras::PaginaBanco& pagina);

  QVariant Pesquisa(QWidget* Edit, const QString& SQL, int ResultField, bool WordSearch);
  korva::db::Field& Campo(const char* nome) const;
  korva::db::Field& CampoTitulo(const char* nome) const;
  bool Insercao() const;
  bool EmEdicao() const;
  QString NomeBanco(const QVariant& codigo) const;
  void EscreveNomeBanco();
  void AplicaTabelaA();
  void AplicaTabelaB();
  void TravaFavorecido();
  void DestravaFavorecido();
  void TravaNotaEntrada(bool trava);
  int ItemDaLista(const QString& lista) const;
  int TipoChaveEscolhido(const modalidade_regras::EditorChavePix& Editor) const;

  korva::db::DataSource* ds_;
  korva::db::DataSource* titulo_;
  QWidget* corpo_ = nullptr;
  QWidget* rolagem_ = nullptr;  // holds corpo_
  QString SQL_TipoDocUnb, SQL_FilialCitiBank, SQL_Boleto;
  QString V_ModalidadePagamento;
  bool travadoNota_ = false;
  // The controls the payee lock changed, with what they were.
  struct EstadoTravado {
    QPointer<QWidget> controle;
    bool somenteLeitura;
    QColor cor;
  };
  std::vector<EstadoTravado> travados_;
};

extern QPointer<TF_Titulo_Pagar_Detalhe_Modalidade> F_Titulo_Pagar_Detalhe_Modalidade;
