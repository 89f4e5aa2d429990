#pragma once
// TfrmConfiguracao ("Configurações "): the settings of this terminal
// (configuracao.ini [GERAL]), the company-wide switches of EMPRESAS, the role of
// this computer (config.ini) and the NFC-e series and number of this terminal
// (TERMINAL), edited, loaded and saved in one screen.
//
// The controls of the settings keys are built from the key catalogue
// (shell/SettingsChaves.h), each named after its key and found by it
// (Controle); the controls of the company row, the terminal and the rules are
// members of their own. Pages that are never shown keep their controls, so
// their keys are loaded and written back by every confirm.
//
// The confirm writes everything or nothing: the database writes (the company
// row through the company query and the explicit update of row 1, the terminal
// row, the service-fee statements) run in one transaction, the ini writes wait
// in one settings batch (reads inside the confirm see them) and reach each file
// once, after the database committed.
//
// Two callers: the main menu (password prompt first, shown modally) and the
// silent re-save of the schema upgrade (RegravarConfiguracoes), which sets
// FModoImpressora and FModoSalvarImp, runs FormShow and btConfirmarClick and
// never shows the screen.
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <memory>

#include "admin/forms/ControlesConfiguracao.h"
#include "admin/forms/TfrmPadrao.h"
#include "platform/db/Query.h"
#include "platform/ui/db/DBControls.h"
#include "shell/SettingsChaves.h"

class TBotaoPainel;
class TImagemFechar;

class TfrmConfiguracao : public TfrmPadrao {
  Q_OBJECT
 public:
  // tab_visivel: an index of the inner pages of "Módulos" (that page only is
  // shown and active) or -1 (nothing restricted). The database work runs on
  // `conexao` (the main connection when null).
  TfrmConfiguracao(QWidget* sender, int tab_visivel, db::Connection* conexao = nullptr);
  ~TfrmConfiguracao() override;

  // ----- modes of the silent re-save
  bool FModoImpressora = false;  // FormShow hides every page
  bool FModoSalvarImp = false;   // btConfirmarClick asks nothing and checks no couvert message

  // ----- layout
  QFrame* pnTitulo;
  QLabel* lbTitulo;  // "Configurações"
  TImagemFechar* imgFechar;
  QTabWidget* pcPrincipal;  // "Geral", "Módulos", "Fiscal", "Periféricos", "Integrações", "Backup"
  QTabWidget* pcModulos;
  QTabWidget* pcFiscal;
  QTabWidget* pcPerifericos;
  QFrame* pnBotoes;
  TBotaoPainel* btCancelar;
  TBotaoPainel* btConfirmar;
  TBotaoPainel* SpeedButton1;  // "Impressoras"
  TBotaoPainel* btManutencao;  // "Manutenção"
  TBotaoPainel* btMesa;        // "Mesa"

  // The control of a settings key (its own key or a named key of it); null when none.
  QWidget* Controle(const QString& chave) const;
  template <class W>
  W* ControleDe(const QString& chave) const {
    return qobject_cast<W*>(Controle(chave));
  }
  // The page (or inner page) of a catalogue path ("Módulos/Mesa"); null when none.
  QWidget* Pagina(const QString& caminho) const;
  QTabWidget* AbasDe(QWidget* pagina) const;

  // ----- controls the rules and loads reach
  QCheckBox* ckUtilizaNFE;
  QCheckBox* ckUtilizaSAT;
  QCheckBox* ckUtilizaGaveta;
  QCheckBox* ckUtilizaBalanca;
  QCheckBox* ckbFiscalViaTerminal;
  QCheckBox* ckImprimirDuasViasCupomBalcao;
  QCheckBox* ckImprimirVariasViasCupomBalcao;
  QCheckBox* ckbDesabilitarGridProdutos;
  QCheckBox* ckCouvertMesa;
  QCheckBox* ckCouvertComanda;
  QComboBox* cbTaxaAdicional;         // "Ativar" of "Taxa de serviço": "Sim" / "Não"
  QComboBox* cbTaxaAdicionalComanda;  // the same on the order-slip page
  QComboBox* cbBalancaBaud;
  QComboBox* cbBalancaDataBits;
  QComboBox* cbBalancaPortaSerial;
  QComboBox* cbPortaImpGaveta;
  QComboBox* cbSATRedeProxy;
  QComboBox* cbxGP;
  QComboBox* cbNFCeFormaEmissao;  // "Forma de Emissão" (disabled, not stored)
  QComboBox* cbTipoPC;            // "Tipo PC": "SERVIDOR" 0, "TERMINAL" 1
  QLineEdit* edMensagemTxServico;
  QLineEdit* edMensagemCouvertMesa;
  QLineEdit* edMensagemCouvertComanda;
  QLineEdit* edNFCeAguardar;
  QLineEdit* edNFCeTentativas;
  QLineEdit* edNFCeIntervalo;
  QLineEdit* edNFCeTimeOut;
  QLineEdit* edSATVersaoLayout;
  QLineEdit* edNFCeNumSerieCertificado;
  QLineEdit* edNFCeSenhaCertificado;
  QLineEdit* edNFCeCaminhoCertificado;
  QLineEdit* edNFCeIdToken;
  QLineEdit* edNFCeToken;
  QLineEdit* edContadorCPF;  // "CPF / CNPJ da Contabilidade" (CONTADOR_CPF and EMPRESAS.NFCE_CONTADOR_CNPJ)
  QCheckBox* ckDesabiltaAberturaAuto;
  QLineEdit* edMensagemBalcao;  // counter receipt message: shown, not stored
  QGroupBox* gbGaveta;          // "Configurações" of "Gaveta"
  QGroupBox* gbBalanca;         // "Configurações" of "Balança"
  QGroupBox* gbSAT;             // "SAT / MFE"
  QGroupBox* gbWiFi;
  QGroupBox* gbPPPoE;
  QGroupBox* gbIPFIX;

  // ----- company row (qrEmpresa, data-aware)
  std::shared_ptr<db::Query> qrEmpresa;
  std::shared_ptr<db::Query> qrListaRegimeTributario;
  std::shared_ptr<db::Query> qrContaDevolucao;
  dbui::DataSource* dsEmpresa;
  dbui::DataSource* dsContaDevolucao;
  dbui::DBEdit* edNumeroNFCe;  // "Última nota" (numero_nfce)
  dbui::DBEdit* edSerieNFCe;   // "Série" (serie_nfce)
  dbui::DBComboBox* cbTipoCalculoJuros;
  dbui::DBComboBox* cbTipoCalculoJurosFiscal;
  dbui::DBEdit* edJurosMoraValor;
  dbui::DBEdit* edJurosMoraValorFiscal;
  dbui::DBEdit* edJurosMoraPercent;
  dbui::DBEdit* edJurosMoraPercentFiscal;
  QList<dbui::DBEdit*> editoresSemNegativo;  // interest and commission editors

  // ----- company row (explicit load and update of row 1)
  QCheckBox* tgComandaWebAtivo;
  QLineEdit* edComandaWebToken;
  QCheckBox* tgIfoodAtivo;
  QLineEdit* edIfoodMerchantId;  // "Perfil"
  QLineEdit* edIfoodLogin;
  QLineEdit* edIfoodSenha;
  QLineEdit* edIfoodToken;     // "Token Atual" (read only)
  QLineEdit* edIfoodValidade;  // "Validade Atual" (read only)
  QLineEdit* edEcommerceId[10];
  QCheckBox* tgIntegracaoAtivo;
  QCheckBox* tgIntegracaoMotoboyApp;
  QLineEdit* edHorario1;
  QLineEdit* edHorario2;
  QLineEdit* edHorario3;
  QLineEdit* edRespTecCnpj;
  QLineEdit* edRespTecEmail;
  QLineEdit* edRespTecFone;
  QLineEdit* edRespTecContato;
  QLineEdit* edRespTecIdCsrt;
  QLineEdit* edRespTecHashCsrt;
  QLineEdit* edContaPadraoCPagar;  // "Nota de Entrada: Conta padrão para lançamento de contas a pagar"
  QLabel* lbContaPadraoCPagar;     // "Conta"
  QToolButton* btContaPadraoCPagar;
  dbui::DBLookupComboBox* lcbContaDevolucao;        // Módulos / Financeiro
  dbui::DBLookupComboBox* lcbContaDevolucaoFiscal;  // Fiscal / Financeiro

  // ----- this terminal's NFC-e series and number (TERMINAL)
  QLineEdit* edSerieTerminal;
  QLineEdit* edNumeroTerminal;

  // ----- the screen's own buttons for the device tests and data tools
  TBotaoPainel* btVinculacaoAmbiente;  // "Vinculação mesa e ambiente"
  TBotaoPainel* btTestarGaveta;
  TBotaoPainel* btBalancaLerPeso;
  TBotaoPainel* btNFCeSelecionarCertificado;
  TBotaoPainel* btNFCeCNPJCertificado;
  TBotaoPainel* btNFCeDataValidadeCertificado;
  TBotaoPainel* btNFCeNumSerieCertificado;
  TBotaoPainel* btNFCeSubjectNameCertificado;
  TBotaoPainel* btNFCeSha256Certificado;
  TBotaoPainel* btnInicializarSAT;
  TBotaoPainel* btnConsultarSAT;
  TBotaoPainel* btnExtrairLog;
  TBotaoPainel* btnExportar;
  TBotaoPainel* btExportarPacote;
  TBotaoPainel* Button4;    // "Importação de Clientes"
  TBotaoPainel* cxButton4;  // "Log Cancelamento Venda"
  TBotaoPainel* cxButton5;  // "Log Cancelamento Item"
  TBotaoPainel* btImportacaoProdutos;
  TBotaoPainel* Button2;  // "Ligações Pagamentos IFOOD"
  TBotaoPainel* btExecutarBackup;

  // ----- handlers
  void FormShow() override;
  void btConfirmarClick();
  void btCancelarClick();
  void imgFecharClick();
  void SpeedButton1Click();  // "Impressoras"
  void btManutencaoClick();
  void btMesaClick();
  void btVinculacaoAmbienteClick();
  void btAlterarClick();
  void ckUtilizaNFEClick();
  void ckUtilizaGavetaClick();
  void ckUtilizaBalancaClick();
  void ckUtilizaSATClick();
  void ckbFiscalViaTerminalClick();
  void ckImprimirDuasViasCupomBalcaoClick();
  void ckImprimirVariasViasCupomBalcaoClick();
  void edContaPadraoCPagarButtonClick();
  void edNFCeNumSerieCertificadoChange();
  void cbSATRedeProxyChange();
  void rgSATRedeTipoInterClick();
  void rgSATRedeTipoLanClick();
  void qrEmpresaTipoCalculoJurosChange();

  // Device tests and data tools: their work is not part of this screen yet.
  void btTestarGavetaClick();
  void btBalancaLerPesoClick();
  void cbNFCeTipoEmissaoSSLLibChange();
  void btNFCeSelecionarCertificadoClick();
  void btNFCeCNPJCertificadoClick();
  void btNFCeDataValidadeCertificadoClick();
  void btNFCeNumSerieCertificadoClick();
  void btNFCeSubjectNameCertificadoClick();
  void btNFCeSha256CertificadoClick();
  void btnInicializarSATClick();
  void btnConsultarSATClick();
  void btnExtrairLogClick();
  void btnExportarClick();
  void btExportarPacoteClick();
  void Button4Click();
  void cxButton4Click();
  void cxButton5Click();
  void btImportacaoProdutosClick();
  void Button2Click();
  void btExecutarBackupClick();

  // ----- loads and saves
  void RecuperaValoresXML();
  void SalvaValoresXML();
  void CarregaContaDevolucao();
  void CarregaDadosEmpresa();
  void GravaDadosEmpresa();
  void CarregaTipoPC();
  void GravaTipoPC();
  void CarregaSerieTerminal();
  void GravaSerieTerminal();
  void AjustaSerieNumeroFiscal();
  void AplicaTaxaServicoComissao();
  // The backup-hours JSON of the three "HORARIO" edits, each slot active.
  QString MontaHorariosBackup() const;

  // State kept from the show (read by tests).
  bool ConfigComissao() const { return FConfigComissao; }
  const QString& NumeroNfce() const { return FNumeroNfce; }

 private:
  struct Pagina_ {
    QWidget* pagina = nullptr;
    QTabWidget* abas = nullptr;  // the tab control that holds it
  };
  void montarLayout(int tab_visivel);
  void montarPaginas();
  void montarControlesCatalogo();
  void montarControlesEmpresa();
  void montarBotoes();
  void ligarRegras();
  QWidget* criarControle(const cfg::ChaveConfiguracao& c);
  QGroupBox* grupo(const QString& pagina, const QString& titulo);
  void adicionar(const QString& pagina, const QString& grupo, const QString& legenda, QWidget* controle);
  void carregarNomeadas();
  void gravarNomeadas();
  void lerChave(const cfg::ChaveConfiguracao& c, QWidget* w);
  void gravarChave(const cfg::ChaveConfiguracao& c, QWidget* w);
  void aplicarRegras();
  void cortarTexto(QLineEdit* edit, int maximo);
  void confirmar();
  db::Connection& conexao() const { return *conexao_; }

  db::Connection* conexao_;
  bool FConfigComissao = false;
  QString FNumeroNfce;
  QHash<QString, QWidget*> controles_;  // key in upper case -> control
  QHash<QString, Pagina_> paginas_;     // catalogue path -> page
  QHash<QString, QGroupBox*> grupos_;   // path + "\n" + group -> group box
  QHash<QString, QWidget*> corposPaginas_;  // path -> the layout holder inside the page's scroll area
  // Columns of the company row as the explicit load found them.
  QStringList colunasEmpresa_;
  // Columns of qrEmpresa that its data-aware controls edit.
  QStringList camposEmpresa_;
  bool terminalComSerie_ = false;
  int tabVisivel_ = -1;
  void ativarPaginaModulos(const QString& caminho);
};
