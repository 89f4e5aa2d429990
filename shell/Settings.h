#pragma once
// The settings of this computer (ini files in the program folder) and the
// company-wide switches kept in EMPRESAS.
//
// Nothing is cached: every read opens the file or runs the query again and
// every write reaches the file at once, so a value saved by the settings screen
// is seen by the next read anywhere in the program. The one exception is a
// LoteConfiguracoes (below): the writes of one operation wait in memory and
// reach each file once, at its end.
//
// The keys of configuracao.ini are those of the catalogue (shell/SettingsChaves.h).
#include <QString>
#include <QStringList>

#include "platform/db/Connection.h"

// ----- files of the program folder
QString ArquivoConfiguracao();            // configuracao.ini
QString ArquivoConfig();                  // config.ini
QString ArquivoImpressoras();             // impressoras.ini
QString ArquivoConfiguracaoImpressoras(); // ConfiguracaoImpressoras.ini

// ----- configuracao.ini [GERAL] as stored, without the key exceptions below: the
// one reader and writer of the section (the main form's LerBoolean ... and the
// generic readers and writers go through them)
bool LerGeralBoolean(const QString& sChave, bool bPadrao);
int LerGeralInteiro(const QString& sChave, int iPadrao);
double LerGeralDecimal(const QString& sChave, double dPadrao);
QString LerGeralTexto(const QString& sChave, const QString& sPadrao);
void GravarGeralBoolean(const QString& sChave, bool bValor);
void GravarGeralInteiro(const QString& sChave, int iValor);
void GravarGeralDecimal(const QString& sChave, double dValor);
void GravarGeralTexto(const QString& sChave, const QString& sValor);

// ----- generic readers of configuracao.ini [GERAL]; with bXML set the value comes
// from the older XML store sArquivoXML instead (row NOME = the key in upper case).
QString LerConfiguracaoTexto(const QString& sChave, const QString& sArquivoXML, const QString& sPadrao, bool bXML = false);
int LerConfiguracaoInteiro(const QString& sChave, const QString& sArquivoXML, int iPadrao, bool bXML = false);
double LerConfiguracaoDecimal(const QString& sChave, const QString& sArquivoXML, double dPadrao, bool bXML = false);
bool LerConfiguracaoBoolean(const QString& sChave, const QString& sArquivoXML, bool bPadrao, bool bXML = false);

// ----- generic writers of configuracao.ini [GERAL] (the XML file name is ignored)
void GravarConfiguracaoTexto(const QString& sChave, const QString& sValor, const QString& sArquivoXML = QString());
void GravarConfiguracaoInteiro(const QString& sChave, int iValor, const QString& sArquivoXML = QString());
void GravarConfiguracaoDecimal(const QString& sChave, double dValor, const QString& sArquivoXML = QString());
void GravarConfiguracaoBoolean(const QString& sChave, bool bValor, const QString& sArquivoXML = QString());

// ----- print choices, configuracao.ini [IMPRIMIR]
// Written only when the stored value differs (or is missing): the closings
// store the tick on every confirm and close.
void GravarOpcaoImprimir(const QString& sChave, bool bValor);

// ----- config.ini
QString LerServidorBanco();
QString LerNomeBanco();
bool LerTerminalServidor();
// [SISTEMA_TIPOPC] TIPOPC: 0 this computer hosts the database server (also when
// missing), 1 another terminal.
int LerTipoPC();
void GravarTipoPC(int iTipo);

// ----- secrets (platform/security/Segredos.h): stored ciphered under the
// installation key, older clear values read as they are; empty when a stored
// value does not decipher on this computer. Every reader of these settings
// (fiscal documents, the order channels, the companion program) reads them here.
QString LerSegredoConfiguracao(const QString& sChave);            // configuracao.ini [GERAL]
void GravarSegredoConfiguracao(const QString& sChave, const QString& sClaro);
// The secret columns of EMPRESAS: NFCE_SENHA, NFCE_TOKEN, IFOOD_LOGIN, IFOOD_SENHA,
// IFOOD_TOKEN, COMANDAWEB_TOKEN, and the iFood app linking's IFOOD_REFRESHTOKEN,
// IFOOD_AUTHORIZATIONCODE, IFOOD_AUTHORIZATIONCODEVERIFIER.
const QStringList& ColunasSegredoEmpresa();
// One of those columns of the company row (company 1 unless told); any other
// column name raises std::invalid_argument. Empty without a row.
QString LerSegredoEmpresa(db::Connection& conexao, const QString& sColuna, int iEmpresa = 1);
QString LerSegredoEmpresa(const QString& sColuna, int iEmpresa = 1);

// ----- one operation's writes at once
//
// While a LoteConfiguracoes lives on this thread, every write of the routines
// above to configuracao.ini and config.ini waits in memory and every read of
// them sees the waiting value; Gravar writes each file that has waiting values
// with one write (other lines kept). Leaving the scope without Gravar drops the
// waiting writes: nothing was written. A batch opened inside another joins it
// (only the outer one writes). Other threads read the files as they are.
class LoteConfiguracoes {
 public:
  LoteConfiguracoes();
  ~LoteConfiguracoes();
  LoteConfiguracoes(const LoteConfiguracoes&) = delete;
  LoteConfiguracoes& operator=(const LoteConfiguracoes&) = delete;

  // Raises ini::IniError when a file cannot be written (files written before it stay written).
  void Gravar();

 private:
  bool externo_;
};
// With false, writes go to the files one by one even inside a batch (to
// measure the difference); true by default.
void DefinirLotesConfiguracao(bool ativos);

// ----- printers
int LerColunasImpressora(const QString& sImpressora);
bool LerImpressora58mm(const QString& sImpressora);
QString CaminhoImpressora(const QString& sImpressora);
QString LerNomeNovaImpressora(int iNumero);
QString NomeSetorImpressao(int iSetor);

// ----- company-wide switches (EMPRESAS), on the connection given or the main one
// (TAXAADICIONAL of the readers and writers above is TAXA_COMISSAO, read and
// written on the main connection)
bool LerTaxaComissaoEmpresa(db::Connection& conexao);
void GravarTaxaComissaoEmpresa(db::Connection& conexao, bool bValor);
bool IfoodAtivo(db::Connection& conexao);
bool ComandaWebAtivo(db::Connection& conexao);
bool PdvColetivo(db::Connection& conexao);
bool AbrirObsAutomatico(db::Connection& conexao);
bool HappyHourAtivo(db::Connection& conexao);
bool LerTaxaComissaoEmpresa();
void GravarTaxaComissaoEmpresa(bool bValor);
bool IfoodAtivo();
bool ComandaWebAtivo();
bool PdvColetivo();
bool AbrirObsAutomatico();
bool HappyHourAtivo();

// ----- one key each
bool LerImprimirCancelamentos();
bool LerMesasLogoff();
int LerTamanhoGradeMesas();
bool LerMesaCliente();
QString LerLogoPdv();
QString LerMesaTextoPadrao();
bool LerPerguntaImprimirProd();
bool LerMesaUltGarcom();
bool LerImprimirFechamentoMesaBalcao();
bool LerImprimirFechamentoDelivery();
bool LerImprimirFechamentoPdv();
bool LerImprimirDespacho();
bool LerImprimirProducaoAutomatico();
bool LerNfceAntecipado();
bool LerCaixaTotaisModulo();
bool LerCaixaQtdeModulo();
bool LerProducaoTicket();
bool LerImpMobileAtivo();
bool LerBalcaoClienteFechamento();
bool LerPainelAbrirAuto();
bool LerPainelZerarDia();
bool LerNfceConfigTerminal();
bool LerUtilizaSAT();
bool LerDeliveryEncomendas();
bool LerHabilitarGuiaMesa();
bool LerMesasLivres();
bool LerUtilizarVales();
bool LerMesasGuiaComissaoPerso();
double LerMesasGuiaPercentualComissaoPerso();
double LerMesasGuiaPercentualComissaoMostrar();
bool LerMesasFinalizarFechamento();
bool LerUtilizaNFe();
bool LerFlagComissaoPersonalizadaGarcom();
double LerComissaoPersonalizadaPercentualGarcom();
double LerComissaoPersonalizadaPercentualGarcomMostrar();
bool LerEnviarRelatorioCxWhats();
bool LerModoPacoteNovo();
bool LerImpressoraReplicarProducao();
bool LerCaixaImprimirFechamento();
bool LerUtilizaGaveta();
bool LerSuprimirCabecalhoRodapeDelivery();
bool LerIntegracaoAceitaAutomatico();
bool LerIntegracaoImpMotoboy();
bool LerImprimePedidosCozinha();  // CKIMPRIMEPEDIDOSCOZINHA: this computer prints the kitchen timer's tickets

// ----- the WhatsApp gateway of this installation: its base address, and the
// key and sending number used for a company that has none of its own (the key
// is a secret, stored through platform/security/Segredos.h)
QString LerUrlGatewayWhats();       // WHATS_URL_GATEWAY
QString LerChavePadraoWhats();      // WHATS_CHAVE_PADRAO
QString LerTelefonePadraoWhats();   // WHATS_TELEFONE_PADRAO

// ----- connection of this computer: config.ini [BANCO_DADOS] SERVER and NOMEBD, with
// PORTA (default 5432) and USUARIO (default postgres); the password comes from
// libpq's password file "pgpass" in the program folder (mode 0600), never from an ini file.
// With the installation's authority "ca_instalacao.crt" in the program folder the
// connection is TLS with sslmode=verify-full against it.
db::ConnectionSettings ConfiguracaoConexaoBanco();
