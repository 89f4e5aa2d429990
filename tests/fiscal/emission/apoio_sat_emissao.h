#pragma once
// The SAT path of the installation against the test SAT library, for tests
// that issue or cancel a CF-e: the library with its activation code and the
// device clock, the SAT settings, the company's registration numbers, and the
// two receipts on capture doubles (report-layer jobs in `fila`, the cashier's
// POS printer "CAIXA" in `imprimir`, the Windows printer CAMIMPCAIXA
// "CAIXA-FRENTE"). `vender` has the device accept a one-item sale, which it
// then knows as its last one (the only one it cancels).
//
// A fixture derives from it besides its database fixture and calls
// IniciarSAT after the database is up and EncerrarSAT before it goes.
#include <QDateTime>
#include <QDir>
#include <memory>
#include <vector>

#include "fiscal/emission/Comunicador.h"
#include "fiscal/emission/ComunicadorServerSAT.h"
#include "fiscal/emission/extrato_cfe_teste.h"
#include "fiscal/sat/ConfiguracaoSAT.h"
#include "fiscal/sat/DocumentosSATPadrao.h"
#include "fiscal/sat/SATExtrato.h"
#include "fiscal/sat/sat_apoio.h"
#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "platform/devices/PosPrinter.h"
#include "platform/report/Saidas.h"
#include "printing/impressao_apoio.h"
#include "printing/impressoras_teste.h"
#include "shell/Settings.h"

namespace kvtest {

inline constexpr const char* kCodigoAtivacaoSAT = "COD-ATIV-9182";
inline constexpr const char* kAssinaturaSWHSAT = "SGR-SWH-assinatura-7731";

// A cancellation receipt as tag text on the POS printer it was given.
class ExtratoCancelamentoPOSTeste : public vvnSAT::TVUVeSATExtratoClass {
 public:
  explicit ExtratoCancelamentoPOSTeste(dev::PosPrinter& p) : p_(p) {}
  void ImprimirExtratoCancelamento(vvnCFe::TCFe* ACFe, vvnCFe::TCFeCanc* ACFeCanc) override {
    TVUVeSATExtratoClass::ImprimirExtratoCancelamento(ACFe, ACFeCanc);
    p_.Imprimir(QStringLiteral("<n>CANCELAMENTO</n> ") + CFeCanc->infCFe.ID + QStringLiteral(" VENDA ") +
                CFe->infCFe.ID + QStringLiteral("\r\n"));
  }

 private:
  dev::PosPrinter& p_;
};

class AmbienteSATTeste {
 public:
  struct Trabalho {
    QString titulo, fila;
  };
  struct Venda {
    bool ok = false;
    int sessao = 0, codigo = 0, numero = 0;
    QString mensagem, chave, serie, xml, tipo;
    QDateTime emissao;
  };

  AmbienteSATTeste() = default;
  AmbienteSATTeste(const AmbienteSATTeste&) = delete;
  AmbienteSATTeste& operator=(const AmbienteSATTeste&) = delete;

  // programDir: the test's program folder; agora: the computer's and the device's clock.
  void IniciarSAT(const QString& programDir, db::Connection& conexao, const QDateTime& agora) {
    vvnSAT::RegistrarDocumentosSATPadrao();
    sat = std::make_unique<BibliotecaSATTeste>(QStringLiteral(KV_SAT_TESTE));
    sat->Cenario("codigo_ativacao", kCodigoAtivacaoSAT);
    relogio(agora);
    auto& cfg = vvnSAT::ConfiguracaoSAT();
    cfg = vvnSAT::ConfiguracaoSATProcesso{};
    cfg.CaminhoSistema = programDir + QLatin1Char('/');
    cfg.SATCaminhoDLL = QStringLiteral(KV_SAT_TESTE);
    cfg.SATCodigoAtivacao = QString::fromUtf8(kCodigoAtivacaoSAT);
    cfg.SATAssinaturaSWH = QString::fromUtf8(kAssinaturaSWHSAT);
    cfg.SATCNPJSwHouse = QStringLiteral("16716114000172");
    cfg.SATVersaoLayout = QStringLiteral("0,08");
    cfg.PastaLogVuve = programDir + QStringLiteral("/Log/LogVuve/");
    QDir().mkpath(cfg.PastaLogVuve);
    conexao.execScript(QStringLiteral(
        "update empresas set emp_004 = '11222333000181', emp_005 = '111111111111', emp_006 = '123' where emp_001 = 1"));
    DefinirExtratosCFe([this] { return std::make_unique<ExtratoRelatorioTeste>(falharImpressao); },
                       [](dev::PosPrinter& p) { return std::make_unique<ExtratoCancelamentoPOSTeste>(p); });
    anterior_ = rpt::DefinirImpressaoRelatorio(
        [this](const rpt::TRLDocumento& d, const rpt::TRLTrabalhoImpressao& t) { fila.push_back({d.titulo, t.fila}); });
    imprimir = std::make_unique<imptest::ImpressoraDeTeste>();
    imptest::SecaoImpressora(QStringLiteral("CAIXA"), 48);
    GravarConfiguracaoTexto(QStringLiteral("CAMIMPCAIXA"), QStringLiteral("CAIXA-FRENTE"));
  }
  void EncerrarSAT() {
    imprimir.reset();
    rpt::DefinirImpressaoRelatorio(anterior_);
    DefinirExtratosCFe({}, {});
    vvnSAT::ConfiguracaoSAT() = vvnSAT::ConfiguracaoSATProcesso{};
    sat.reset();
  }

  // The computer's and the device's clock.
  void relogio(const QDateTime& agora) {
    app::setClock([agora] { return agora; });
    if (sat) sat->Cenario("data_hora", agora.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1());
  }

  static ProdutoCFe produto() {
    ProdutoCFe p;
    p.codigo = QStringLiteral("101");
    p.descricao = QStringLiteral("X-BURGER");
    p.NCM = QStringLiteral("21069090");
    p.CFOP = QStringLiteral("5102");
    p.unidade = QStringLiteral("UN");
    p.quantidade = dfe::Currency::DeDouble(2);
    p.unitario = dfe::Currency::DeDouble(7.75);
    p.arredTrunc = QStringLiteral("A");
    p.ICMS_Origem = QStringLiteral("0");
    p.ICMS_CSTCSOSN = QStringLiteral("102");
    p.PIS_CST = QStringLiteral("49");
    p.COFINS_CST = QStringLiteral("49");
    return p;
  }
  // A sale of two X-BURGER for 15,50 in cash.
  static void preencher(AutorizarCFe& v) {
    v.addGeral(1, QStringLiteral("H"), QString());
    v.addEmitente(QStringLiteral("11.222.333/0001-81"), QStringLiteral("111.111.111.111"), QString(), 1);
    v.addProduto(produto());
    v.addFormasPagto(1, dfe::Currency::DeDouble(15.5), 0);
    v.addTotais({}, {}, {}, dfe::Currency::DeDouble(15.5));
  }
  Venda vender(bool imprimirNota = true) {
    AutorizarCFe v;
    preencher(v);
    v.imprimirNota = imprimirNota;
    Venda r;
    r.ok = v.transmitir(r.sessao, r.codigo, r.mensagem, r.chave, r.serie, r.numero, r.emissao, r.xml, r.tipo);
    return r;
  }

  bool falharImpressao = false;
  std::vector<Trabalho> fila;
  std::unique_ptr<BibliotecaSATTeste> sat;
  std::unique_ptr<imptest::ImpressoraDeTeste> imprimir;

 private:
  rpt::ImpressaoRelatorio anterior_;
};

}  // namespace kvtest
