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
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <functional>
#include <memory>

#include "admin/forms/ControlesConfiguracao.h"
#include "shell/forms/TfrmPadrao.h"
#include "platform/db/Query.h"
#include "platform/ui/db/DBControls.h"
#include "shell/SettingsChaves.h"

class QPlainTextEdit;
class TBotaoPainel;
class TImagemFechar;
namespace dfe {
class TConfiguracaoSSL;
class TLojaCertificados;
}  // namespace dfe
namespace vvnSAT {
class TVUVeSAT;
}
namespace dev {
class Balanca;
}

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
  QFrame* pnTitulo = nullptr;
  QLabel* lbTitulo = nullptr;  // "Configurações"
  TImagemFechar* imgFechar = nullptr;
  QTabWidget* pcPrincipal = nullptr;  // "Geral", "Módulos", "Fiscal", "Periféricos", "Integrações", "Backup"
  QTabWidget* pcModulos = nullptr;
  QTabWidget* pcFiscal = nullptr;
  QTabWidget* pcPerifericos = nullptr;
  QFrame* pnBotoes = nullptr;
  TBotaoPainel* btCancelar = nullptr;
  TBotaoPainel* btConfirmar = nullptr;
  TBotaoPainel* SpeedButton1 = nullptr;  // "Impressoras"
  TBotaoPainel* btManutencao = nullptr;  // "Manutenção"
  TBotaoPainel* btMesa = nullptr;        // "Mesa"

  // The control of a settings key (its own key or a named key of it); null when none.
  QWidget* Controle(const QString& chave) const;
  template <class W>
  W* ControleDe(const QString& chave) const {
    return qobject_cast<W*>(Controle(chave));
  }
  // The page (or inner page) of a catalogue path ("Módulos/Mesa"); null when none.
  QWidget* Pagina(const QString& caminho) const;

  // ----- controls the rules and loads reach
  QCheckBox* ckUtilizaNFE = nullptr;
  QCheckBox* ckUtilizaSAT = nullptr;
  QCheckBox* ckUtilizaGaveta = nullptr;
  QCheckBox* ckUtilizaBalanca = nullptr;
  QCheckBox* ckbFiscalViaTerminal = nullptr;
  QCheckBox* ckImprimirDuasViasCupomBalcao = nullptr;
  QCheckBox* ckImprimirVariasViasCupomBalcao = nullptr;
  QCheckBox* ckbDesabilitarGridProdutos = nullptr;
  QCheckBox* ckCouvertMesa = nullptr;
  QCheckBox* ckCouvertComanda = nullptr;
  QComboBox* cbTaxaAdicional = nullptr;         // "Ativar" of "Taxa de serviço": "Sim" / "Não"
  QComboBox* cbTaxaAdicionalComanda = nullptr;  // the same on the order-slip page
  QComboBox* cbBalancaBaud = nullptr;
  QComboBox* cbBalancaDataBits = nullptr;
  QComboBox* cbBalancaPortaSerial = nullptr;
  QComboBox* cbPortaImpGaveta = nullptr;
  QComboBox* cbSATRedeProxy = nullptr;
  QComboBox* cbxGP = nullptr;
  QComboBox* cbNFCeFormaEmissao = nullptr;  // "Forma de Emissão" (disabled, not stored)
  QComboBox* cbTipoPC = nullptr;            // "Tipo PC": "SERVIDOR" 0, "TERMINAL" 1
  QLineEdit* edMensagemTxServico = nullptr;
  QLineEdit* edMensagemCouvertMesa = nullptr;
  QLineEdit* edMensagemCouvertComanda = nullptr;
  QLineEdit* edNFCeAguardar = nullptr;
  QLineEdit* edNFCeTentativas = nullptr;
  QLineEdit* edNFCeIntervalo = nullptr;
  QLineEdit* edNFCeTimeOut = nullptr;
  QLineEdit* edSATVersaoLayout = nullptr;
  QLineEdit* edNFCeNumSerieCertificado = nullptr;
  QLineEdit* edNFCeSenhaCertificado = nullptr;
  QLineEdit* edNFCeCaminhoCertificado = nullptr;
  QLineEdit* edNFCeIdToken = nullptr;
  QLineEdit* edNFCeToken = nullptr;
  QLineEdit* edContadorCPF = nullptr;  // "CPF / CNPJ da Contabilidade" (CONTADOR_CPF and EMPRESAS.NFCE_CONTADOR_CNPJ)
  QCheckBox* ckDesabiltaAberturaAuto = nullptr;
  QLineEdit* edMensagemBalcao = nullptr;  // counter receipt message: shown, not stored
  QGroupBox* gbGaveta = nullptr;          // "Configurações" of "Gaveta"
  QGroupBox* gbBalanca = nullptr;         // "Configurações" of "Balança"
  QGroupBox* gbSAT = nullptr;             // "SAT / MFE"
  QGroupBox* gbWiFi = nullptr;
  QGroupBox* gbPPPoE = nullptr;
  QGroupBox* gbIPFIX = nullptr;

  // ----- company row (qrEmpresa, data-aware)
  std::shared_ptr<db::Query> qrEmpresa;
  std::shared_ptr<db::Query> qrListaRegimeTributario;
  std::shared_ptr<db::Query> qrContaDevolucao;
  dbui::DataSource* dsEmpresa = nullptr;
  dbui::DataSource* dsContaDevolucao = nullptr;
  dbui::DBEdit* edNumeroNFCe = nullptr;  // "Última nota" (numero_nfce)
  dbui::DBEdit* edSerieNFCe = nullptr;   // "Série" (serie_nfce)
  dbui::DBComboBox* cbTipoCalculoJuros = nullptr;
  dbui::DBComboBox* cbTipoCalculoJurosFiscal = nullptr;
  dbui::DBEdit* edJurosMoraValor = nullptr;
  dbui::DBEdit* edJurosMoraValorFiscal = nullptr;
  dbui::DBEdit* edJurosMoraPercent = nullptr;
  dbui::DBEdit* edJurosMoraPercentFiscal = nullptr;
  QList<dbui::DBEdit*> editoresSemNegativo;  // interest and commission editors

  // ----- company row (explicit load and update of row 1)
  QCheckBox* tgComandaWebAtivo = nullptr;
  QLineEdit* edComandaWebToken = nullptr;
  QCheckBox* tgIfoodAtivo = nullptr;
  QLineEdit* edIfoodMerchantId = nullptr;  // "Perfil"
  QLineEdit* edIfoodLogin = nullptr;
  QLineEdit* edIfoodSenha = nullptr;
  QLineEdit* edIfoodToken = nullptr;     // "Token Atual" (read only)
  QLineEdit* edIfoodValidade = nullptr;  // "Validade Atual" (read only)
  QLineEdit* edEcommerceId[10] = {};
  QCheckBox* tgIntegracaoAtivo = nullptr;
  QCheckBox* tgIntegracaoMotoboyApp = nullptr;
  QLineEdit* edHorario1 = nullptr;
  QLineEdit* edHorario2 = nullptr;
  QLineEdit* edHorario3 = nullptr;
  QLineEdit* edRespTecCnpj = nullptr;
  QLineEdit* edRespTecEmail = nullptr;
  QLineEdit* edRespTecFone = nullptr;
  QLineEdit* edRespTecContato = nullptr;
  QLineEdit* edRespTecIdCsrt = nullptr;
  QLineEdit* edRespTecHashCsrt = nullptr;
  QLineEdit* edContaPadraoCPagar = nullptr;  // "Nota de Entrada: Conta padrão para lançamento de contas a pagar"
  QLabel* lbContaPadraoCPagar = nullptr;     // "Conta"
  QToolButton* btContaPadraoCPagar = nullptr;
  dbui::DBLookupComboBox* lcbContaDevolucao = nullptr;        // Módulos / Financeiro
  dbui::DBLookupComboBox* lcbContaDevolucaoFiscal = nullptr;  // Fiscal / Financeiro

  // ----- this terminal's NFC-e series and number (TERMINAL)
  QLineEdit* edSerieTerminal = nullptr;
  QLineEdit* edNumeroTerminal = nullptr;

  // ----- the screen's own buttons for the device tests and data tools
  TBotaoPainel* btVinculacaoAmbiente = nullptr;  // "Vinculação mesa e ambiente"
  TBotaoPainel* btTestarGaveta = nullptr;
  TBotaoPainel* btBalancaLerPeso = nullptr;
  TBotaoPainel* btNFCeSelecionarCertificado = nullptr;
  TBotaoPainel* btNFCeCNPJCertificado = nullptr;
  TBotaoPainel* btNFCeDataValidadeCertificado = nullptr;
  TBotaoPainel* btNFCeNumSerieCertificado = nullptr;
  TBotaoPainel* btNFCeSubjectNameCertificado = nullptr;
  TBotaoPainel* btNFCeSha256Certificado = nullptr;
  TBotaoPainel* btnInicializarSAT = nullptr;
  TBotaoPainel* btnConsultarSAT = nullptr;
  TBotaoPainel* btnExtrairLog = nullptr;
  TBotaoPainel* btnExportar = nullptr;
  TBotaoPainel* btExportarPacote = nullptr;
  TBotaoPainel* Button4 = nullptr;    // "Importação de Clientes"
  TBotaoPainel* cxButton4 = nullptr;  // "Log Cancelamento Venda"
  TBotaoPainel* cxButton5 = nullptr;  // "Log Cancelamento Item"
  TBotaoPainel* btImportacaoProdutos = nullptr;
  TBotaoPainel* Button2 = nullptr;  // "Ligações Pagamentos IFOOD"
  TBotaoPainel* btExecutarBackup = nullptr;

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

  // ----- device tests (values typed on the screen; nothing is stored)
  // The serial scale tried by "Testar Leitura de Peso", its weight, its raw
  // answer and the verdict.
  std::unique_ptr<dev::Balanca> VUVeBAL1;
  QLabel* lbBalancaPeso = nullptr;
  QLabel* lbBalancaResposta = nullptr;
  QPlainTextEdit* mmBalanca = nullptr;
  // The SSL settings of the screen's fiscal component and the serial number of
  // the certificate its information buttons read.
  std::unique_ptr<dfe::TConfiguracaoSSL> SSLNFe;
  QString NumeroSerieNFe;
  // The SAT component of "Inicializar" and "Consultar SAT".
  std::unique_ptr<vvnSAT::TVUVeSAT> VUVeSAT1;

  void VUVeBAL1LePeso(double peso, const QByteArray& resposta);
  void AtualizaCombosSSL();
  void ConfiguraSAT();
  void InformaCodigoAtivacaoSAT(QByteArray& chave) const;
  void InformaAssinaturaSAT(QByteArray& chave) const;
  // The certificate store the information buttons read: the certificate
  // folder of the installation opened with the password typed on the screen.
  std::unique_ptr<dfe::TLojaCertificados> LojaCertificados() const;

  // ----- data tools
  std::shared_ptr<db::Query> ConsultaProdutosExportacao();
  std::shared_ptr<db::Query> ConsultaPacotes();
  // Writes the file in the program's folder; false when the list is empty or
  // the user answered No (the previous file is then left as it was).
  bool ExportaProdutosCSV(db::Query& produtos);
  bool ExportaPacotesCSV(db::Query& pacotes);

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

  db::Connection* conexao_ = nullptr;
  bool FConfigComissao = false;
  QString FNumeroNfce;
  QHash<QString, QWidget*> controles_;  // key in upper case -> control
  QHash<QString, QWidget*> paginas_;    // catalogue path -> page
  QHash<QString, QGroupBox*> grupos_;   // path + "\n" + group -> group box
  QHash<QString, QWidget*> corposPaginas_;  // path -> the layout holder inside the page's scroll area
  // Columns of the company row as the explicit load found them.
  QStringList colunasEmpresa_;
  // Columns of qrEmpresa that its data-aware controls edit.
  QStringList camposEmpresa_;
  bool terminalComSerie_ = false;
  int tabVisivel_ = -1;
  void ativarPaginaModulos(const QString& caminho);
  void montarTestes();
  void lerCertificado(const std::function<void(const QString& numeroSerie)>& mostrar);
  bool exportarCSV(db::Query& lista, const QString& arquivo, const QString& cabecalho,
                   const std::function<QStringList(db::Query&)>& linha);
  void abrirFormulario(const QString& classe);
};
