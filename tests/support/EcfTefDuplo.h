#pragma once
// Test doubles of the fiscal printer and the card-payment client
// (platform/devices/ECF.h): they record every command as a line of text and
// play the states, rates, payment indices, coupon numbers and card answers a
// test scripts. Install them with InstalarDuplosEcfTef; the objects the code
// under test creates are then these, reachable through the installer.
#include <QStringList>
#include <deque>
#include <functional>
#include <map>
#include <optional>

#include "platform/devices/ECF.h"

namespace kvtest {

class EcfDuplo : public dev::ECF {
 public:
  // What the commands see and change; a test sets them before it starts.
  dev::EstadoECF estado = dev::EstadoECF::estLivre;
  std::vector<dev::AliquotaECF> aliquotas;
  std::vector<dev::FormaPagamentoECF> formas;
  int coo = 100;               // NumCupom (AbreCupom adds one)
  bool cooIlegivel = false;    // NumCupom raises
  bool recusaConexao = false;  // Ativar raises
  double subtotal = 0;
  double totalPago = 0;
  int linhasEntreCupons = 5;
  // A command (by name) that raises dev::ECFErro with this text.
  std::map<QString, QString> falhas;

  QStringList comandos;  // "AbreCupom(...)" ... in order
  QStringList* registro = nullptr;  // also written here (the installer's, outliving the object)
  bool ativo = false;
  dev::RodapeCupomECF rodape;

  void Ativar() override;
  void Desativar() override;
  bool Ativo() const override { return ativo; }
  dev::EstadoECF Estado() override;
  std::vector<dev::AliquotaECF> Aliquotas() override;
  std::vector<dev::FormaPagamentoECF> FormasPagamento() override;
  int NumCupom() override;
  double Subtotal() override;
  double TotalPago() override;
  int LinhasEntreCupons() override { return linhasEntreCupons; }
  void TestaPodeAbrirCupom() override;
  void DefinirRodape(const dev::RodapeCupomECF& r) override;
  void AbreCupom(const QString& cpfCnpj, const QString& nome, const QString& endereco) override;
  void VendeItem(const QString& codigo, const QString& descricao, const QString& aliquota, double quantidade,
                 double valorUnitario, double valorDescontoAcrescimo, const QString& unidade,
                 const QString& tipoDescontoAcrescimo, const QString& tipoValor, int departamento) override;
  void SubtotalizaCupom(double descontoAcrescimo, const QString& observacao) override;
  void EfetuaPagamento(const QString& indice, double valor, const QString& observacao) override;
  void FechaCupom(const QString& observacao) override;
  void CancelaCupom() override;
  void SubtotalizaNaoFiscal(double descontoAcrescimo, const QString& observacao) override;
  void EfetuaPagamentoNaoFiscal(const QString& indice, double valor, const QString& observacao) override;
  void FechaNaoFiscal(const QString& observacao) override;
  void CancelaNaoFiscal() override;
  void AbreRelatorioGerencial() override;
  void LinhaRelatorioGerencial(const QString& linhas) override;
  void AbreCupomVinculado(const QString& coo, const QString& indice, double valor) override;
  void LinhaCupomVinculado(const QString& linhas) override;
  void FechaRelatorio() override;
  void PulaLinhas(int linhas) override;
  void CortaPapel() override;
  void CorrigeEstadoErro() override;
  void LeituraX() override;
  void LeituraMemoriaFiscal(const QDate& inicial, const QDate& final_, bool simplificada) override;
  void LeituraMemoriaFiscal(int cooInicial, int cooFinal, bool simplificada) override;
  void ReducaoZ() override;

 private:
  void registrar(const QString& nome, const QString& args = QString());
};

class TefDuplo : public dev::TEF {
 public:
  // A card transaction's play: raises the client's events on `tef` and
  // returns whether it was approved. Without one left, CRT approves silently.
  using Transacao = std::function<bool(TefDuplo& tef, double valor, const QString& indice, int coo)>;
  std::deque<Transacao> transacoes;
  std::function<bool(TefDuplo& tef, int tipo)> adm;  // the administrative function's play
  int gpAtual = dev::gpNenhum;
  std::map<int, bool> inicializados;
  bool recusaInicializar = false;
  bool bloqueado = false;
  QStringList comandos;  // "Inicializar(4)", "CRT(10,00;1;101)", "CancelarTransacoesPendentes" ...
  QStringList* registro = nullptr;

  int GPAtual() const override { return gpAtual; }
  bool Inicializado(int tipo) const override;
  void Inicializar(int tipo) override;
  bool CRT(double valor, const QString& indiceECF, int coo) override;
  bool ADM(int tipo) override;
  void CancelarTransacoesPendentes() override;
  bool MouseTecladoBloqueados() const override { return bloqueado; }
  void BloquearMouseTeclado(bool b) override { bloqueado = b; }

  // The events as the client raises them (the result of those that give one).
  int ComandaECF(dev::OperacaoECF op);
  int Subtotaliza(double v);
  int Pagamento(const QString& indice, double v);
  int AbreVinculado(const QString& coo, const QString& indice, double v);
  int ImprimeVia(dev::TipoRelatorioTEF tipo, int via, const QStringList& linhas);
  QString Info(dev::InfoECF op);
  int ExibeMsg(dev::OperacaoMensagem op, const QString& texto);
};

// Installs factories that hand out the doubles and keeps the last ones made
// (the objects belong to the code that created them). Restores the default
// refusing objects when it goes.
class InstalarDuplosEcfTef {
 public:
  InstalarDuplosEcfTef();
  ~InstalarDuplosEcfTef();
  InstalarDuplosEcfTef(const InstalarDuplosEcfTef&) = delete;
  InstalarDuplosEcfTef& operator=(const InstalarDuplosEcfTef&) = delete;

  // Called on every new object, before the code under test uses it.
  std::function<void(EcfDuplo&)> prepararEcf;
  std::function<void(TefDuplo&)> prepararTef;
  EcfDuplo* ecf = nullptr;
  TefDuplo* tef = nullptr;
  int ecfsCriados = 0;
  int tefsCriados = 0;
  QStringList comandosEcf;  // every printer command of every double, in order
  QStringList comandosTef;

 private:
  dev::FabricaECF ecfAnterior_;
  dev::FabricaTEF tefAnterior_;
};

}  // namespace kvtest
