#include "fiscal/sat/VUVeSAT.h"

#include <QRandomGenerator>
#include <QStringDecoder>
#include <cmath>

#include "fiscal/sat/SATDinamico.h"
#include "fiscal/sat/SATExtrato.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Format.h"

namespace vvnSAT {

TVUVeSAT::TVUVeSAT() : driver_(std::make_unique<TVUVeSATClass>(*this)) {}

TVUVeSAT::~TVUVeSAT() {
  if (extrato_) extrato_->ligarSAT(nullptr);
}

void TVUVeSAT::setExtrato(TVUVeSATExtratoClass* AValue) {
  if (AValue == extrato_) return;
  if (extrato_) extrato_->ligarSAT(nullptr);
  extrato_ = AValue;
  if (!AValue) return;
  // A receipt serves one component: its earlier one loses it.
  if (AValue->FVUVeSAT && AValue->FVUVeSAT != this) AValue->FVUVeSAT->extrato_ = nullptr;
  AValue->ligarSAT(this);
}

void TVUVeSAT::setNomeDLL(const QString& nome) {
  if (nome == nomeDLL_) return;
  QString n = nome.trimmed();
  if (n.isEmpty() || n.endsWith(QLatin1Char('\\')) || n.endsWith(QLatin1Char('/'))) n += QStringLiteral("SAT.DLL");
  nomeDLL_ = n;
}

void TVUVeSAT::setModelo(TVUVeSATModelo modelo) {
  if (modelo == modelo_) return;
  if (inicializado_) throw EVUVeSATErro(QStringLiteral("Não é possível mudar o Modelo com o SAT Inicializado"));
  if (modelo == mfe_Diviveviri_XML)
    throw EVUVeSATErro(QStringLiteral("Componente VUVeDiviveviri não atribuido a VUVeSAT"));
  if (modelo == satDinamico_cdecl)
    driver_ = std::make_unique<TVUVeSATDinamico_cdecl>(*this);
  else if (modelo == satDinamico_stdcall)
    driver_ = std::make_unique<TVUVeSATDinamico_stdcall>(*this);
  else
    driver_ = std::make_unique<TVUVeSATClass>(*this);
  modelo_ = modelo;
}

void TVUVeSAT::Inicializar() {
  if (inicializado_) return;
  if (modelo_ == satNenhum) throw EVUVeSATErro(QStringLiteral("Modelo de SAT não definido"));
  driver_->Inicializar();
  inicializado_ = true;
  aguardando_ = false;
  PrefixoCFe = QStringLiteral("CFe");
  if (Config.infCFe_versaoDadosEnt <= 0) Config.infCFe_versaoDadosEnt = VerificarVersaoSAT(0);
}

void TVUVeSAT::DesInicializar() {
  if (!inicializado_) return;
  driver_->DesInicializar();
  inicializado_ = false;
  Resposta.Clear();
}

QByteArray TVUVeSAT::codigoDeAtivacao() {
  QByteArray c;
  if (OnGetcodigoDeAtivacao) OnGetcodigoDeAtivacao(c);
  return c;
}

QByteArray TVUVeSAT::signAC() {
  QByteArray c;
  if (OnGetsignAC) OnGetsignAC(c);
  return c;
}

void TVUVeSAT::InicializaCFe() {
  CFe.Clear();
  CFe.ide.CNPJ = Config.ide_CNPJ;
  CFe.ide.tpAmb = Config.ide_tpAmb;
  CFe.ide.numeroCaixa = Config.ide_numeroCaixa;
  CFe.ide.signAC = QString::fromLatin1(signAC());
  CFe.ide.modelo = 59;
  CFe.Emit.CNPJ = Config.emit_CNPJ;
  CFe.Emit.IE = Config.emit_IE;
  CFe.Emit.IM = Config.emit_IM;
  CFe.Emit.cRegTrib = Config.emit_cRegTrib;
  CFe.Emit.cRegTribISSQN = Config.emit_cRegTribISSQN;
  CFe.Emit.indRatISSQN = Config.emit_indRatISSQN;
  CFe.infCFe.versaoDadosEnt = dfe::Currency::DeDouble(Config.infCFe_versaoDadosEnt);
}

template <class Comando>
QString TVUVeSAT::comando(Comando&& chamar) {
  if (!inicializado_) throw EVUVeSATErro(QStringLiteral("VUVeSAT não foi inicializado corretamente"));
  if (aguardando_)
    throw EVUVeSATErro(QStringLiteral("SAT ocupado!\r\nAguardando resposta da sessão %1").arg(numeroSessao_));
  numeroSessao_ = static_cast<int>(QRandomGenerator::global()->bounded(999999));
  if (OnGetNumeroSessao) OnGetNumeroSessao(numeroSessao_);
  RespostaComando.clear();
  aguardando_ = true;
  QByteArray bruta;
  try {
    bruta = chamar();
  } catch (...) {
    aguardando_ = false;
    Resposta.setRetornoStr(QString());
    throw;
  }
  aguardando_ = false;
  if (Config.EhUTF8()) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    RespostaComando = utf8(bruta);
  } else {
    RespostaComando = txt::FromCp1252(bruta);
  }
  Resposta.setRetornoStr(RespostaComando);
  return RespostaComando;
}

QString TVUVeSAT::ConsultarSAT() {
  return comando([this] { return driver_->ConsultarSAT(); });
}

QString TVUVeSAT::ConsultarStatusOperacional() {
  return comando([this] { return driver_->ConsultarStatusOperacional(); });
}

double TVUVeSAT::VerificarVersaoSAT(double versaoLayout) {
  ConsultarStatusOperacional();
  if (Resposta.codigoDeRetorno != 10000)
    throw EVUVeSATErro(QStringLiteral("VerificarVersaoSAT: Erro ao ConsultarStatusOperacional"));
  // The device writes the version with a point ("00.07").
  double versao = -1;
  if (Resposta.RetornoLst.size() <= 19 || !txt::TryStrToFloat(Resposta.RetornoLst[19], versao)) versao = -1;
  if (versao <= 0) throw EVUVeSATErro(QStringLiteral("VerificarVersaoSAT: Falha ao ler versão do SAT"));
  if (versaoLayout > 0 && versao < versaoLayout)
    throw EVUVeSATErro(
        QStringLiteral("VerificarVersaoSAT: SAT não suporta a versão [%1]").arg(txt::FormatFloat(QStringLiteral("0.00"), versaoLayout)));
  return versao;
}

}  // namespace vvnSAT
