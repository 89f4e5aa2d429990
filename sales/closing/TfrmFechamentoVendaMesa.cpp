/*
 * Serves closing forms that keep one sale in the one-row table cdsVendaMesa: the accessors go
 * through a TRegistroVenda wrapper, and a confirm copies the record, the settings flags and the
 * form's callbacks into plain structures. fecharVenda hands these with the payments to
 * TFechamentoVenda and closes the form only when the sale came back closed. The settings have to
 * be read and the fiscal tick built before a confirm, since opcoesDoFechamento reads both.
 */
#include "sales/closing/TfrmFechamentoVendaMesa.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>

#include "platform/ui/CampoValor.h"
#include "sales/closing/RegistroVenda.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmBuscaRegistro.h"

namespace {

bool lerOpcao(const char* chave) {
  return LerConfiguracaoBoolean(QString::fromLatin1(chave), QString(), false);
}

}  // namespace

// ----------------------------------------------------------------- the record

double TfrmFechamentoVendaMesa::Valor(const QString& campo) const {
  // The wrapper takes a non-const table, since Definir writes through it, so the const is cast
  // away for the reading accessors.
  return TRegistroVenda(const_cast<db::MemTable&>(cdsVendaMesa)).Valor(campo);
}
int TfrmFechamentoVendaMesa::Inteiro(const QString& campo) const {
  return TRegistroVenda(const_cast<db::MemTable&>(cdsVendaMesa)).Inteiro(campo);
}
QString TfrmFechamentoVendaMesa::Texto(const QString& campo) const {
  return TRegistroVenda(const_cast<db::MemTable&>(cdsVendaMesa)).Texto(campo);
}
void TfrmFechamentoVendaMesa::Definir(const QString& campo, const QVariant& valor) {
  TRegistroVenda(cdsVendaMesa).Definir(campo, valor);
}

int TfrmFechamentoVendaMesa::AtualizaNumeroCupom(int id_venda) {
  // The leading :: picks the free function; without it the name would resolve to this method,
  // whose parameters do not fit. The number is also kept in the record, so later reads of
  // numero_cupom see it.
  const int numero = ::AtualizaNumeroCupom(ConexaoPrincipal(), Projeto.iEmp, id_venda);
  Definir(QStringLiteral("numero_cupom"), numero);
  return numero;
}

// ----------------------------------------------------------------- settings

void TfrmFechamentoVendaMesa::lerOpcoesComuns() {
  utiliza_gaveta = lerOpcao("CKUTILIZAGAVETA");
  nfce_contingencia = lerOpcao("CKNFCEEMITIREMCONTINGENCIA");
  sugerir_nfce_contingencia = lerOpcao("CKNFCESUGERIRCONTINGENCIA");
  emite_fiscal = lerOpcao("CKEMITEFISCALBALCAO");
  auto e = AbrirConsulta(QStringLiteral("select coalesce(b_utiliza_controle_cliente, false), "
                                        "coalesce(b_permite_troco_todas_formas, false) from empresas where emp_001 = :EMP"),
                         {Projeto.iEmp});
  // A company row that is not found leaves both flags false, because IsEmpty is tested before the
  // fields are read.
  b_utiliza_controle_cliente = !e->IsEmpty() && e->Fields(0).AsBoolean();
  b_permite_troco_todas_formas = !e->IsEmpty() && e->Fields(1).AsBoolean();
}

// ----------------------------------------------------------------- customer and payments

void TfrmFechamentoVendaMesa::montarMenuCliente() {
  pmCliente = new QMenu(this);
  Alterar1 = pmCliente->addAction(QStringLiteral("Alterar"));
  Remover1 = pmCliente->addAction(QStringLiteral("Remover"));
  connect(Alterar1, &QAction::triggered, this, [this] { executar([this] { Alterar1Click(); }); });
  connect(Remover1, &QAction::triggered, this, [this] { executar([this] { Remover1Click(); }); });
}

std::optional<int> TfrmFechamentoVendaMesa::escolherCliente() {
  TfrmBuscaRegistro busca(this, QStringLiteral(" select cli_001, cli_002 from clientes "), QVector<int>{0, 1},
                          QStringList{QStringLiteral("Código"), QStringLiteral("Cliente")}, 0, 1,
                          QStringLiteral(" cli_002 <> '' and sit_001=4 and emp_001=%1").arg(Projeto.iEmp), 800, 500,
                          false, QString(), true);
  ExibirModal(busca);
  // Leaving the search without a pick gives an empty optional, which a caller can tell apart from
  // customer 0.
  if (busca.Tag != 1) return std::nullopt;
  return busca.valor_retorno.toInt();
}

bool TfrmFechamentoVendaMesa::excluirParcela(int linha) {
  // An out-of-range row, such as the -1 of a list widget with no current row, answers false before
  // the payment list is touched.
  if (linha < 0 || linha >= lista.cdsParcelasPagamentos.RecordCount()) return false;
  // Record numbers start at 1, so row 2 is record 3. ExcluirParcela is given no row, so the record
  // has to be current before the call.
  lista.cdsParcelasPagamentos.setRecNo(linha + 1);
  return lista.ExcluirParcela();
}

// ----------------------------------------------------------------- confirm

VendaFechamento TfrmFechamentoVendaMesa::vendaDoRegistro(int id_venda) const {
  VendaFechamento v;
  v.id_venda = id_venda;
  v.nro_venda = Inteiro(QStringLiteral("nro_venda"));
  v.tipo_venda = Texto(QStringLiteral("tipo_venda"));
  v.cli_001 = Inteiro(QStringLiteral("cli_001"));
  v.nome_cliente = Texto(QStringLiteral("nome_cliente"));
  v.cpf_cliente = Texto(QStringLiteral("cpf_cliente"));
  v.id_caixa = Inteiro(QStringLiteral("id_caixa"));
  return v;
}

OpcoesFechamento TfrmFechamentoVendaMesa::opcoesDoFechamento() const {
  OpcoesFechamento o;
  o.emite_fiscal = emite_fiscal;
  o.nfce_contingencia = nfce_contingencia;
  o.sugerir_nfce_contingencia = sugerir_nfce_contingencia;
  o.imprime_varias_vias_cupom = imprime_varias_vias_cupom;
  o.cede_troco_garcom = cede_troco_garcom;
  o.utiliza_gaveta = utiliza_gaveta;
  o.b_utiliza_controle_cliente = b_utiliza_controle_cliente;
  o.b_permite_troco_todas_formas = b_permite_troco_todas_formas;
  o.ckFiscal = ckFiscal->isChecked();
  return o;
}

PassosFechamento TfrmFechamentoVendaMesa::passosDoFechamento() {
  PassosFechamento passos;
  passos.owner = this;
  passos.Alterar1Click = [this] { return Alterar1Click(); };
  passos.FocarValor = [this] { campoValor_->setFocus(); };
  return passos;
}

bool TfrmFechamentoVendaMesa::teclaConfirma(int tecla, QCheckBox* imprimir) {
  if (teclaUsada_) return false;
  teclaUsada_ = true;
  if (tecla == Qt::Key_F6) imprimir->setChecked(true);
  if (tecla == Qt::Key_F7) imprimir->setChecked(false);
  // F4 leaves the print tick as it is and drops only the fiscal one; opcoesDoFechamento reads that
  // tick, so it has to be called after this method.
  if (tecla == Qt::Key_F4) {
    ckFiscal->setChecked(false);
    controle = true;
  }
  return true;
}

void TfrmFechamentoVendaMesa::fecharVenda(VarianteFechamento variante, const VendaFechamento& venda,
                                          const OpcoesFechamento& opcoes, const PassosFechamento& passos) {
  TFechamentoVenda fechamento(variante, venda, lista.Parcelas(), opcoes, passos);
  const ResultadoFechamento r = fechamento.Executar();
  // The receipt number is stored before the outcome is tested, so a number given out in a closing
  // that did not finish still reaches the record; without a positive number the field stays as it
  // was.
  if (r.numero_cupom > 0) Definir(QStringLiteral("numero_cupom"), r.numero_cupom);
  if (r.situacao != SituacaoFechamento::Fechada) return;
  // Tag is set before Close, so the caller finds 1 when the form is gone from the screen.
  Tag = 1;
  Close();
}
