#pragma once
// The coupon of a legacy fiscal printer (ECF) for a closed sale, its card
// payments through the card-payment client (TEF), and the cancellation of the
// printer's last coupon.
//
// GerarECF is created for one operation and freed after it, like the NFC-e
// and CF-e generators. Creating it connects the printer (TECF, configured from
// configuracao.ini [GERAL]): a printer that cannot be connected raises
// dev::ECFErro from the constructor and no generator exists (in this
// installation the default printer always refuses, "ECF não disponível nesta
// instalação."). No closing selects this generator today; the fiscal-document
// browser cancels through CancelarCupomECF, which turns that refusal into a
// message.
//
// The card client calls back into the generator while a card transaction runs
// (the Tef... handlers): the client closes the coupon and prints the vouchers
// through the printer. Each handler writes its log line into TTEF's lists,
// which stay in memory.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "platform/devices/ECF.h"

// The printer of this terminal, configured from the settings.
class TECF {
 public:
  // The generator's printer: every setting, connected at once (raises when it cannot).
  TECF();
  ~TECF();
  TECF(const TECF&) = delete;
  TECF& operator=(const TECF&) = delete;

  dev::ECF* operator->() const { return ecf_.get(); }
  dev::ECF& ecf() const { return *ecf_; }

  bool forma_pag_duas_casas = false;

  // The printer settings of configuracao.ini. The fiscal menu leaves the serial
  // line at the component's defaults and takes the mouse and keyboard lock
  // from its setting; the coupon reads the serial line and keeps the lock off.
  static dev::ConfiguracaoECF ConfiguracaoTerminal(bool paraMenuFiscal);

 private:
  std::unique_ptr<dev::ECF> ecf_;
};

// The card-payment client of this terminal, configured from the settings.
class TTEF {
 public:
  // paraMenuFiscal: the fiscal menu's client (no cash-back, discount or
  // identification settings).
  explicit TTEF(bool paraMenuFiscal = false);
  TTEF(const TTEF&) = delete;
  TTEF& operator=(const TTEF&) = delete;

  dev::TEF* operator->() const { return tef_.get(); }
  dev::TEF& tef() const { return *tef_; }

  // The card client settings of configuracao.ini (cbTEFGP is the client kind, `tipo`).
  static dev::ConfiguracaoTEF ConfiguracaoTerminal(bool paraMenuFiscal);

  int tipo_tef = dev::gpTefDial;
  bool b_cancelado = false;
  QString msg_status;
  QStringList log;
  QStringList log_operador;
  QStringList log_cliente;
  int numero_pagamento_atual = 0;

 private:
  std::unique_ptr<dev::TEF> tef_;
};

// The card client's printer commands and printer questions, shared by the
// coupon and the fiscal menu: they command `ecf` and log into `log`.
struct ComandosTEFNoECF {
  dev::ECF* ecf = nullptr;
  dev::TEF* tef = nullptr;
  QStringList* log = nullptr;
  QString observacaoSubtotaliza;  // the subtotal asked with a value by the client

  void ComandaECF(dev::OperacaoECF operacao, int& retorno);
  void ComandaECFSubtotaliza(double descontoAcrescimo, int& retorno);
  void ComandaECFPagamento(const QString& indiceECF, double valor, int& retorno);
  void ComandaECFAbreVinculado(const QString& coo, const QString& indiceECF, double valor, int& retorno);
  void ComandaECFImprimeVia(dev::TipoRelatorioTEF tipo, int via, const QStringList& linhas, int& retorno);
  void InfoECF(dev::InfoECF operacao, QString& resposta);
};

// The question the card client asks after a partial payment, answered No: the
// sale's other payments are already known.
QString PerguntaOutrasFormasTEF();
// The card client's box and question: opmOK is an information box, opmYesNo a
// Yes/No question (the one above answered No without asking). True when the
// operation was one of these two, with `resposta` set.
bool ResponderCaixaTEF(dev::OperacaoMensagem operacao, const QString& texto, int& resposta);
// The Portuguese text of a printer or card-client failure (any other error's own text).
QString TextoErroECF(const std::exception& e);

// The highlighted voucher message: shown at once, then after each 200 ms pause
// until 3 seconds have passed (counted by the pauses and by the clock, so a
// box left open does not stretch it); window messages are processed between.
void RepetirDestaqueVia(const std::function<void(int segundosRestantes)>& mostrar);

class GerarECF {
 public:
  struct Produto {
    QString codigo, EAN, descricao, NCM, CFOP, CEST, unidade;
    double quantidade = 0, unitario = 0, descto = 0, outros = 0, total_item = 0, vTrib12741 = 0;
    QString ICMS_Origem, ICMS_CSTCSOSN;
    double ICMS_Perc = 0, ICMS_Valor = 0;
    QString PIS_CST;
    double PIS_Perc = 0;
    QString COFINS_CST;
    double COFINS_Perc = 0;
  };
  struct Pagamento {
    int formaPagto = 0;  // SFI_CODIGO
    double valor = 0;
    QString codigoECF;  // the payment index in the printer
    QString descricao;
    bool usa_tef = false;
    int numero_pagamento = 0;  // the payment row (ite_001)
  };
  struct TransacaoTEF {
    int npagto = 0;
    int indice_tef = 0;
  };

  // Connects the printer; raises dev::ECFErro when it cannot (no generator).
  GerarECF();
  ~GerarECF();
  GerarECF(const GerarECF&) = delete;
  GerarECF& operator=(const GerarECF&) = delete;

  bool Emitir(int id_venda, int id_empresa);
  bool Cancelar(int id_venda, int id_empresa);

  bool addProduto(const Produto& p);
  bool addFormasPagto(int formaPagto, double valor, const QString& codigoECF, const QString& descricao, bool usa_tef,
                      int numero_pag);
  bool VerificaAliquotasCadastradas(QString& mensagem);
  bool VerificaFormasPagamentoCadastradas(QString& mensagem);
  bool EmitirECF(int& codigoRetorno, QString& Mensagem);
  double TotalProdutos() const;

  // TEF event handlers (hooked to the client by the constructor).
  void TefComandaECF(dev::OperacaoECF operacao, dev::RespostaTEF* resposta, int& retorno);
  void TefComandaECFSubtotaliza(double descontoAcrescimo, int& retorno);
  void TefComandaECFPagamento(const QString& indiceECF, double valor, int& retorno);
  void TefComandaECFAbreVinculado(const QString& coo, const QString& indiceECF, double valor, int& retorno);
  void TefComandaECFImprimeVia(dev::TipoRelatorioTEF tipo, int via, const QStringList& linhas, int& retorno);
  void TefInfoECF(dev::InfoECF operacao, QString& resposta);
  void TefExibeMsg(dev::OperacaoMensagem operacao, const QString& texto, int& resposta);
  void TefAguardaResp(const QString& arquivo, int segundos, bool& interromper);
  void TefAntesCancelarTransacao(const dev::RespostaTEF& resposta);
  void TefAntesFinalizarRequisicao(const dev::RequisicaoTEF& requisicao);
  void TefDepoisConfirmarTransacoes(const std::vector<dev::RespostaTEF>& confirmadas);
  void TefMudaEstado(const QString& estado);

  int codigoRet = 0;
  QString mensagem;
  QString emit_uf, dest_CNPJCPF, dest_Nome, logradouro, numero, complemento, bairro, municipio, estado;
  int numeroCaixa = 0;
  QString infAdicCFe;

  int numero_cupom = 0;
  double totalNota = 0, totalTroco = 0;
  double lr_TotalEstadual = 0, lr_TotalMunicipal = 0, lr_TotalFederal = 0;
  double totalDesconto = 0, totalAcrescimo = 0;
  std::vector<TransacaoTEF> cds_transacoes_tef;
  std::vector<Produto> aProdutos;
  std::vector<Pagamento> aPagto;

  TECF& FVUVeECF() { return *ecf_; }
  TTEF& FVUVeTef() { return *tef_; }

 private:
  void LerVenda(int id_venda, int id_empresa);

  int id_venda_ = 0;
  int id_empresa_ = 0;
  std::unique_ptr<TECF> ecf_;
  std::unique_ptr<TTEF> tef_;
  ComandosTEFNoECF comandos_;
};

// The rate text of an item on the printer: "II", "NN", "FF" for the exempt,
// untaxed and substituted CST/CSOSN, else the rate with two decimals.
QString AliquotaItemECF(const QString& cstCsosn, double aliquota);

// The cancellation the fiscal-document browser asks for: creates the
// generator, cancels the sale's coupon when it is the printer's last and frees
// it. False with `mensagem` when the printer cannot be connected or refuses;
// nothing is cancelled then.
bool CancelarCupomECF(int id_venda, int id_empresa, QString& mensagem);
