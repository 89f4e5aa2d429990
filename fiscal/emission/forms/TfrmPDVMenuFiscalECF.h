#pragma once
// "Menu Fiscal": the small menu a terminal with a legacy fiscal printer needs
// beside its sales: the X reading, the Z reduction, the complete and
// simplified fiscal-memory readings by dates or by coupon counters, and the
// card client's administrative functions.
//
// Its printer and card client are its own, configured from configuracao.ini
// [GERAL] when the form is created. Every printer button connects the printer,
// runs its command and disconnects it again, also after an error, which is
// shown as "Erro ao completar o procedimento:" and its text. In this
// installation the printer refuses to connect ("ECF não disponível nesta
// instalação."), so each button shows that. The checkout opens it by class
// name without arguments.
#include <QDateEdit>
#include <QGroupBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QStringList>
#include <functional>
#include <memory>

#include "fiscal/emission/GeradorECF.h"
#include "platform/devices/ECF.h"
#include "shell/forms/TfrmModelo.h"

class TfrmPDVMenuFiscalECF : public TfrmModelo {
  Q_OBJECT
 public:
  explicit TfrmPDVMenuFiscalECF(QWidget* owner = nullptr);
  ~TfrmPDVMenuFiscalECF() override;

  std::unique_ptr<dev::ECF> VUVeECF1;
  std::unique_ptr<dev::TEF> VUVeTEFD1;
  int tipo_tef = dev::gpTefDial;
  QStringList log_tef;

  TBotaoPainel* btLeituraX;
  TBotaoPainel* btLeituraMF;
  TBotaoPainel* btReducaoZ;
  TBotaoPainel* btLeituraMFS;
  TBotaoPainel* btTransacoesADMTEF;
  TBotaoPainel* btCancelar;
  QGroupBox* gbIntervalo;  // "Intervalo para leitura de Memória Fiscal"
  QRadioButton* rbIntervaloData;
  QRadioButton* rbIntervaloCOO;
  QDateEdit* edtDtInicial;
  QDateEdit* edtDtFinal;
  QSpinBox* edtCOOInicial;
  QSpinBox* edtCOOFinal;

  void FormCreate();
  void btLeituraXClick();
  void btLeituraMFClick();
  void btLeituraMFSClick();
  void btReducaoZClick();
  void btTransacoesADMTEFClick();
  void btCancelarClick();

  void VUVeTEFD1ComandaECF(dev::OperacaoECF operacao, dev::RespostaTEF* resposta, int& retorno);
  void VUVeTEFD1ComandaECFSubtotaliza(double descontoAcrescimo, int& retorno);
  void VUVeTEFD1ComandaECFAbreVinculado(const QString& coo, const QString& indiceECF, double valor, int& retorno);
  void VUVeTEFD1ComandaECFImprimeVia(dev::TipoRelatorioTEF tipo, int via, const QStringList& linhas, int& retorno);
  void VUVeTEFD1InfoECF(dev::InfoECF operacao, QString& resposta);
  void VUVeTEFD1ExibeMsg(dev::OperacaoMensagem operacao, const QString& texto, int& resposta);

 private:
  // Connects the printer, runs the command, disconnects it however it ends.
  void ComandoECF(const std::function<void()>& comando);
  void LeituraMemoriaFiscal(bool simplificada);
  ComandosTEFNoECF comandos_;
};
