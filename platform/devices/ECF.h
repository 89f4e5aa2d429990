#pragma once
// The legacy fiscal printer (ECF) and the card-payment client (TEF) behind a
// thin interface: what the fiscal coupon, its cancellation and the fiscal
// menu call on them, nothing more.
//
// The device protocols and the vendors' card clients do not run in this
// installation: the default objects refuse when the printer is connected or
// the card client is initialised, with a Portuguese message (ECFErro), so a
// caller reports it instead of failing deep inside a driver. Tests (and a
// future driver) install their own objects through DefinirFabricaECF and
// DefinirFabricaTEF.
//
// The card client calls back while a transaction or an administrative
// function runs (the On... members, on the caller's thread): it asks the
// printer's state and totals, commands the printer (subtotal, payment,
// linked voucher, closing) and shows messages through its owner.
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace dev {

// A printer or card-client failure, with its Portuguese text.
class ECFErro : public std::runtime_error {
 public:
  explicit ECFErro(const QString& mensagem) : std::runtime_error(mensagem.toStdString()), mensagem_(mensagem) {}
  const QString& mensagem() const { return mensagem_; }

 private:
  QString mensagem_;
};

QString MensagemECFIndisponivel();  // "ECF não disponível nesta instalação."
QString MensagemTEFIndisponivel();  // "TEF não disponível nesta instalação."

// ----- the fiscal printer

enum class EstadoECF {
  estNaoInicializada,
  estDesconhecido,
  estLivre,
  estVenda,
  estPagamento,
  estRelatorio,
  estBloqueada,
  estRequerZ,
  estRequerX,
  estNaoFiscal,
};
// The state's name as the component calls it ("estVenda" ...).
QString NomeEstadoECF(EstadoECF estado);

struct ConfiguracaoECF {
  QString porta;
  int modelo = 0;
  QString baud = QStringLiteral("9600");
  QString dataBits = QStringLiteral("8");
  int paridade = 0;
  int stopBits = 0;
  int handshake = 0;
  bool tentarNovamente = false;
  bool bloqueiaMouseTeclado = false;
  bool exibeMsgAguarde = false;
  bool arredondaPorQtd = false;
  bool arredondamentoItemMFD = false;
  int timeOut = 0;
  int intervaloAposComando = 0;
  int linhasBuffer = 0;
  int paginaCodigo = 0;
  QString msgTrabalhando;
  QString msgAguarde;
  bool operator==(const ConfiguracaoECF&) const = default;
};

struct AliquotaECF {
  QString indice;
  double aliquota = 0;
  QChar tipo = QLatin1Char('T');  // 'T' ICMS, 'S' ISS
};

struct FormaPagamentoECF {
  QString indice;
  QString descricao;
};

// The coupon's footer: the state programmes and the approximate taxes.
struct RodapeCupomECF {
  bool cupomMania = false;     // RJ
  bool minasLegal = false;     // MG
  bool paraibaLegal = false;   // PB
  bool notaLegalDF = false;    // DF
  double notaLegalDFIcms = 0;
  double notaLegalDFIss = 0;
  double tributosFederal = 0;
  double tributosEstadual = 0;
  double tributosMunicipal = 0;
  QString fonteTributos;
  bool modoCompacto = false;
  bool imprimeTextoNF = false;
  bool operator==(const RodapeCupomECF&) const = default;
};

class ECF {
 public:
  virtual ~ECF() = default;

  ConfiguracaoECF Configuracao;

  virtual void Ativar() = 0;  // connects; ECFErro when it cannot
  virtual void Desativar() = 0;
  virtual bool Ativo() const = 0;
  virtual EstadoECF Estado() = 0;

  virtual std::vector<AliquotaECF> Aliquotas() = 0;
  virtual std::vector<FormaPagamentoECF> FormasPagamento() = 0;
  virtual int NumCupom() = 0;  // the coupon counter (COO)
  virtual double Subtotal() = 0;
  virtual double TotalPago() = 0;
  virtual int LinhasEntreCupons() = 0;

  // ----- the fiscal coupon
  virtual void TestaPodeAbrirCupom() = 0;  // raises when a coupon cannot open now
  virtual void DefinirRodape(const RodapeCupomECF& rodape) = 0;
  virtual void AbreCupom(const QString& cpfCnpj, const QString& nome, const QString& endereco) = 0;
  // tipoDescontoAcrescimo "D" or "A"; tipoValor "$" (an amount) or "%".
  virtual void VendeItem(const QString& codigo, const QString& descricao, const QString& aliquota, double quantidade,
                         double valorUnitario, double valorDescontoAcrescimo, const QString& unidade,
                         const QString& tipoDescontoAcrescimo, const QString& tipoValor, int departamento) = 0;
  virtual void SubtotalizaCupom(double descontoAcrescimo, const QString& observacao) = 0;
  virtual void EfetuaPagamento(const QString& indice, double valor, const QString& observacao) = 0;
  virtual void FechaCupom(const QString& observacao) = 0;
  virtual void CancelaCupom() = 0;

  // ----- the non-fiscal voucher
  virtual void SubtotalizaNaoFiscal(double descontoAcrescimo, const QString& observacao) = 0;
  virtual void EfetuaPagamentoNaoFiscal(const QString& indice, double valor, const QString& observacao) = 0;
  virtual void FechaNaoFiscal(const QString& observacao) = 0;
  virtual void CancelaNaoFiscal() = 0;

  // ----- reports
  virtual void AbreRelatorioGerencial() = 0;
  virtual void LinhaRelatorioGerencial(const QString& linhas) = 0;
  virtual void AbreCupomVinculado(const QString& coo, const QString& indice, double valor) = 0;
  virtual void LinhaCupomVinculado(const QString& linhas) = 0;
  virtual void FechaRelatorio() = 0;
  virtual void PulaLinhas(int linhas) = 0;
  virtual void CortaPapel() = 0;
  virtual void CorrigeEstadoErro() = 0;

  // ----- readings and the daily reduction
  virtual void LeituraX() = 0;
  virtual void LeituraMemoriaFiscal(const QDate& inicial, const QDate& final_, bool simplificada) = 0;
  virtual void LeituraMemoriaFiscal(int cooInicial, int cooFinal, bool simplificada) = 0;
  virtual void ReducaoZ() = 0;
};

// ----- the card-payment client

// The card clients, in the order of the settings list (cbTEFGP is the index).
enum TipoTEF : int {
  gpNenhum = 0,
  gpTefDial = 1,
  gpTefDisc = 2,
  gpHiperTef = 3,
  gpCliSiTef = 4,
  gpTefGpu = 5,
  gpVeSPague = 6,
  gpBanese = 7,
  gpTefAuttar = 8,
  gpGoodCard = 9,
  gpFoxWin = 10,
  gpCliDTEF = 11,
  gpPetroCard = 12,
  gpCrediShop = 13,
  gpTicketCar = 14,
  gpConvCard = 15,
  gpCappta = 16,
  gpPayGo = 17,
};

struct ConfiguracaoTEF {
  int tipo = gpTefDial;
  bool multiplosCartoes = true;
  bool autoAtivarGP = true;
  bool chqEmGerencial = true;
  bool autoEfetuarPagamento = false;
  int esperaSleep = 250;
  int esperaSTS = 7;
  double valorMaxSaque = 0;
  bool suportaSaque = true;
  bool suportaDesconto = true;
  QString nomeAplicacao;
  QString razaoSocial;
  QString softwareHouse;
  QString versaoAplicacao;
  bool operator==(const ConfiguracaoTEF&) const = default;
};

// One answer of the card client.
struct RespostaTEF {
  QString header;
  int id = 0;
  QString rede;
  QString nsu;
  double valorTotal = 0;
  QString informacao11;
};

// One request about to go to the card client.
struct RequisicaoTEF {
  QString header;
  int id = 0;
};

enum class OperacaoECF {
  opeAbreGerencial,
  opePulaLinhas,
  opeSubTotalizaCupom,
  opeFechaCupom,
  opeCancelaCupom,
  opeFechaGerencial,
  opeFechaVinculado,
  opeImprimePagamentos,
};
QString NomeOperacaoECF(OperacaoECF operacao);

enum class InfoECF { ineSubTotal, ineEstadoECF, ineTotalAPagar };
enum class OperacaoMensagem {
  opmOK,
  opmYesNo,
  opmExibirMsgOperador,
  opmRemoverMsgOperador,
  opmExibirMsgCliente,
  opmRemoverMsgCliente,
  opmDestaqueVia,
};
enum class TipoRelatorioTEF { trGerencial, trVinculado };

class TEF {
 public:
  virtual ~TEF() = default;

  ConfiguracaoTEF Configuracao;

  virtual int GPAtual() const = 0;
  virtual bool Inicializado(int tipo) const = 0;
  virtual void Inicializar(int tipo) = 0;  // ECFErro when the client does not answer
  // A card transaction; true when approved.
  virtual bool CRT(double valor, const QString& indiceECF, int coo) = 0;
  // The client's administrative function.
  virtual bool ADM(int tipo) = 0;
  virtual void CancelarTransacoesPendentes() = 0;

  // Events (any may be empty). The int results are 1 done, 0 failed; OnExibeMsg
  // answers with a ui::Button.
  std::function<void(OperacaoECF operacao, RespostaTEF* resposta, int& retorno)> OnComandaECF;
  std::function<void(double descontoAcrescimo, int& retorno)> OnComandaECFSubtotaliza;
  std::function<void(const QString& indiceECF, double valor, int& retorno)> OnComandaECFPagamento;
  std::function<void(const QString& coo, const QString& indiceECF, double valor, int& retorno)> OnComandaECFAbreVinculado;
  std::function<void(TipoRelatorioTEF tipo, int via, const QStringList& linhas, int& retorno)> OnComandaECFImprimeVia;
  std::function<void(InfoECF operacao, QString& resposta)> OnInfoECF;
  std::function<void(OperacaoMensagem operacao, const QString& mensagem, int& resposta)> OnExibeMsg;
  std::function<void(const QString& arquivo, int segundos, bool& interromper)> OnAguardaResp;
  std::function<void(const RespostaTEF& resposta)> OnAntesCancelarTransacao;
  std::function<void(const RequisicaoTEF& requisicao)> OnAntesFinalizarRequisicao;
  std::function<void(const std::vector<RespostaTEF>& confirmadas)> OnDepoisConfirmarTransacoes;
  std::function<void(const QString& estado)> OnMudaEstadoReq;
  std::function<void(const QString& estado)> OnMudaEstadoResp;
  std::function<void(bool bloqueia, bool& tratado)> OnBloqueiaMouseTeclado;
  std::function<void(bool& tratado)> OnRestauraFocoAplicacao;

  // Mouse and keyboard locked by the client (OnAguardaResp unlocks them).
  virtual bool MouseTecladoBloqueados() const = 0;
  virtual void BloquearMouseTeclado(bool bloqueia) = 0;
};

// The objects of this installation (by default the refusing ones). A factory
// installed returns a new object per call; an empty one restores the default.
using FabricaECF = std::function<std::unique_ptr<ECF>()>;
using FabricaTEF = std::function<std::unique_ptr<TEF>()>;
FabricaECF DefinirFabricaECF(FabricaECF fabrica);
FabricaTEF DefinirFabricaTEF(FabricaTEF fabrica);
std::unique_ptr<ECF> CriarECF();
std::unique_ptr<TEF> CriarTEF();

}  // namespace dev
