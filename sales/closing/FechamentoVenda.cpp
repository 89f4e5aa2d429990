#include "sales/closing/FechamentoVenda.h"

#include <QElapsedTimer>
#include <QVariant>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <utility>

#include "platform/app/Clock.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "printing/MenuImpressao.h"
#include "sales/closing/GeradoresFiscais.h"
#include "sales/closing/TfrmVendaFiadoCrediario.h"
#include "sales/tables/TMesaExecute.h"
#include "shell/Caixa.h"
#include "shell/ContaCliente.h"
#include "shell/DailyLog.h"
#include "shell/DocumentoFiscalVenda.h"
#include "shell/Estoque.h"
#include "shell/MenuServices.h"
#include "shell/Permissoes.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/VendaRotinas.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmBuscaRegistro.h"

namespace {

// ----- statements with named parameters on the main connection

using Parametros = std::initializer_list<std::pair<const char*, QVariant>>;

std::unique_ptr<db::Query> preparar(const QString& sql, Parametros parametros) {
  auto q = NovaQuery();
  DefinirSQL(*q, sql);
  for (const auto& [nome, valor] : parametros) q->ParamByName(QString::fromLatin1(nome)).setValue(valor);
  return q;
}

std::unique_ptr<db::Query> abrir(const QString& sql, Parametros parametros) {
  auto q = preparar(sql, parametros);
  q->Open();
  return q;
}

long long rodar(const QString& sql, Parametros parametros) {
  auto q = preparar(sql, parametros);
  q->ExecSQL();
  return q->RowsAffected();
}

double centavos(double v) { return txt::ArredondarMoeda(v); }

const QString kFechandoEmOutroTerminal =
    QStringLiteral("Esta venda está sendo fechada em outro terminal. Aguarde e tente novamente.");

QString textoErro(const std::exception& e) { return MenuServices::TextoExcecao(e); }

void aviso(const QString& texto) { ui::Aviso(texto); }

enum class Fiscal { Nenhum, SAT, NFCe, Existente };

// A cash movement this closing linked instead of posting (an advance payment,
// or the one identical movement of a lone payment).
struct Vinculo {
  int idCaixa = 0;
  int item = 0;
};

// The values of the success step: from the confirm, or read back from the
// stored closing when a confirm is completed.
struct ValoresSucesso {
  double total = 0.0;
  double acrescimos = 0.0;
  double descontos = 0.0;
  double troco = 0.0;
  double valor_comissao = 0.0;
  double totalFiado = 0.0;
  int contaFiado = 0;
  int cliente = 0;
};

// The sale's closing lock: a session advisory lock held from transaction 1 to
// the end of the success step, so a second terminal cannot remove a closing
// whose fiscal document is still being issued.
class CadeadoFechamento {
 public:
  // `adiado`: not taken now; a closing that is one transaction takes it
  // inside it (TomarNaTransacao), and its commit or rollback frees it.
  CadeadoFechamento(db::Connection& c, int idEmpresa, int idVenda, bool adiado = false)
      : c_(c), chave_(QStringLiteral("fechamento_venda:%1").arg(idEmpresa)), venda_(idVenda) {
    if (adiado) {
      obtido_ = true;
      return;
    }
    sessao_ = true;
    obtido_ =
        c_.exec(QStringLiteral("select pg_try_advisory_lock(hashtext($1), $2)"), {QVariant(chave_), QVariant(venda_)})
            ->value(0, 0)
            .toBool();
  }
  // The same key for the open transaction only (session and transaction locks
  // of one key exclude each other, so the other terminals see it alike).
  static bool TomarNaTransacao(db::Connection& c, int idEmpresa, int idVenda) {
    return c.exec(QStringLiteral("select pg_try_advisory_xact_lock(hashtext($1), $2)"),
                  {QVariant(QStringLiteral("fechamento_venda:%1").arg(idEmpresa)), QVariant(idVenda)})
        ->value(0, 0)
        .toBool();
  }
  ~CadeadoFechamento() {
    if (!obtido_ || !sessao_) return;
    try {
      c_.exec(QStringLiteral("select pg_advisory_unlock(hashtext($1), $2)"), {QVariant(chave_), QVariant(venda_)});
    } catch (...) {
      // A dropped connection released it already.
    }
  }
  CadeadoFechamento(const CadeadoFechamento&) = delete;
  CadeadoFechamento& operator=(const CadeadoFechamento&) = delete;
  bool obtido() const { return obtido_; }

 private:
  db::Connection& c_;
  QString chave_;
  int venda_;
  bool obtido_ = false;
  bool sessao_ = false;  // a session lock, freed here
};

}  // namespace

ConteudoVenda LerConteudoVenda(db::Connection& conexao, int idEmpresa, int idVenda) {
  ConteudoVenda c;
  auto q = NovaQuery(conexao);
  DefinirSQL(*q, QStringLiteral(
                     "select coalesce(v.ven_009, 0), coalesce(v.desconto_total, 0), "
                     "  coalesce((select string_agg(i.ite_001 || ':' || coalesce(i.mat_001, 0) || ':' || "
                     "     coalesce(i.ite_002, 0) || ':' || coalesce(i.ite_003, 0) || ':' || coalesce(i.ite_005, 0) || "
                     "     ':' || coalesce(i.sit_001, 0), ' ' order by i.ite_001) "
                     "   from vendaitem i where i.ven_001 = v.ven_001 and i.emp_001 = v.emp_001 "
                     "   and coalesce(i.sit_001, 0) not in (0, 1, 2, 3)), '') "
                     "from venda v where v.ven_001 = :VEN and v.emp_001 = :EMP"));
  q->ParamByName(QStringLiteral("VEN")).setAsInteger(idVenda);
  q->ParamByName(QStringLiteral("EMP")).setAsInteger(idEmpresa);
  q->Open();
  if (q->IsEmpty()) return c;
  c.total = txt::ArredondarMoeda(q->Fields(0).AsFloat());
  c.desconto = txt::ArredondarMoeda(q->Fields(1).AsFloat());
  c.itens = q->Fields(2).AsString();
  return c;
}

QString ChaveOpcaoImprimir(VarianteFechamento variante) {
  if (variante == VarianteFechamento::Delivery) return QStringLiteral("DELIVERY");
  return variante == VarianteFechamento::PDV ? QStringLiteral("PDV") : QStringLiteral("MESA_BALCAO");
}

double BaixarSaldoDevolucao(db::Connection& conexao, int idEmpresa, int idCliente, double valor, int idCaixa) {
  valor = txt::ArredondarMoeda(valor);
  if (valor <= 0 || idCliente <= 0) return 0.0;
  db::TransactionScope tx(conexao);
  auto q = NovaQuery(conexao);
  DefinirSQL(*q, QStringLiteral("update clientes set saldo_devolucao = round(cast(coalesce(saldo_devolucao, 0) as "
                                "numeric) - cast(:VALOR as numeric), 2) where cli_001 = :CLI and emp_001 = :EMP"));
  q->ParamByName(QStringLiteral("VALOR")).setAsFloat(valor);
  q->ParamByName(QStringLiteral("CLI")).setAsInteger(idCliente);
  q->ParamByName(QStringLiteral("EMP")).setAsInteger(idEmpresa);
  q->ExecSQL();

  // Open payables only, oldest first, locked: a paid one never takes credit again.
  auto cp = NovaQuery(conexao);
  DefinirSQL(*cp, QStringLiteral("select id_cpagar, coalesce(valor_nota, 0) from cpagar "
                                 "where tipo_devolucao and id_conta = :CONTA and id_cliente = :CLI "
                                 "and id_empresa = :EMP and id_situacao = 4 "
                                 "order by data nulls first, id_cpagar for update"));
  cp->ParamByName(QStringLiteral("CONTA")).setAsInteger(BuscarContaDevolucao(conexao));
  cp->ParamByName(QStringLiteral("CLI")).setAsInteger(idCliente);
  cp->ParamByName(QStringLiteral("EMP")).setAsInteger(idEmpresa);
  cp->Open();
  double resta = valor;
  for (; !cp->Eof() && resta > 0.001; cp->Next()) {
    const int id = cp->Fields(0).AsInteger();
    const double nota = txt::ArredondarMoeda(cp->Fields(1).AsFloat());
    if (nota <= 0) continue;
    auto u = NovaQuery(conexao);
    if (nota <= resta + 0.001) {
      DefinirSQL(*u, QStringLiteral("update cpagar set id_situacao = 7, data_pagamento = :HOJE, valor_pago = :VALOR, "
                                    "id_caixa = :CAIXA where id_cpagar = :ID"));
      u->ParamByName(QStringLiteral("HOJE")).setAsDate(app::agora().date());
      u->ParamByName(QStringLiteral("VALOR")).setAsFloat(nota);
      u->ParamByName(QStringLiteral("CAIXA")).setValue(idOuNulo(idCaixa));
      u->ParamByName(QStringLiteral("ID")).setAsInteger(id);
      u->ExecSQL();
      resta = txt::ArredondarMoeda(resta - nota);
      continue;
    }
    DefinirSQL(*u, QStringLiteral("update cpagar set valor_nota = :NOVO, valor = :NOVO where id_cpagar = :ID"));
    u->ParamByName(QStringLiteral("NOVO")).setAsFloat(txt::ArredondarMoeda(nota - resta));
    u->ParamByName(QStringLiteral("ID")).setAsInteger(id);
    u->ExecSQL();
    LancarContaPagarDevolucao(conexao, idCliente, true, id, resta);
    resta = 0.0;
  }
  tx.commit();
  return resta > 0.001 ? resta : 0.0;
}

int InserirEncerraVenda(db::Connection& conexao, const EncerraVenda& e, const QVector<ItemEncerraVenda>& itens,
                        bool bloquear) {
  db::TransactionScope tx(conexao);
  // The lock in a statement of its own: the insert then reads the highest
  // number with a snapshot taken after the other closing committed.
  if (bloquear) BloquearTabelaChave(conexao, QStringLiteral("encerravenda"), e.idEmpresa);
  const QString encerramento = QStringLiteral(
      "insert into encerravenda (enc_001, emp_001, ven_001, cli_001, enc_002, enc_003, "
      "  for_001, sit_001, enc_006, enc_007, ven_cpfconsum) "
      "select coalesce(max(enc_001), 0) + 1, :EMP, :VEN, 0, localtimestamp, :TOTAL, :FORMA, 1, "
      "  :ACRESCIMOS, :DESCONTOS, :CPF from encerravenda where emp_001 = :EMP "
      "returning enc_001");
  db::Query q(&conexao);
  if (itens.isEmpty()) {
    q.SQL.setText(encerramento);
  } else {
    QStringList linhas;
    for (int i = 0; i < itens.size(); ++i)
      linhas << QStringLiteral("(%1, :VALOR%2, :FORMA%2, :TROCO%2)").arg(i + 1).arg(i);
    q.SQL.setText(QStringLiteral("with enc as (%1), itens as (insert into encerravendaitem (emp_001, enc_001, ite_001, "
                                 "  ite_002, ite_004, ite_003, ite_005, id_formapgto, troco_dinheiro) "
                                 "  select :EMP, enc.enc_001, v.n, localtimestamp, v.n, v.valor, 0, v.forma, v.troco "
                                 "    from enc, (values %2) v (n, valor, forma, troco)) "
                                 "select enc_001 from enc")
                      .arg(encerramento, linhas.join(QStringLiteral(", "))));
    for (int i = 0; i < itens.size(); ++i) {
      q.ParamByName(QStringLiteral("VALOR%1").arg(i)).setAsFloat(itens[i].valor);
      q.ParamByName(QStringLiteral("FORMA%1").arg(i)).setAsInteger(itens[i].idFormaPgto);
      q.ParamByName(QStringLiteral("TROCO%1").arg(i)).setAsFloat(itens[i].troco);
    }
  }
  q.ParamByName(QStringLiteral("EMP")).setAsInteger(e.idEmpresa);
  q.ParamByName(QStringLiteral("VEN")).setAsInteger(e.idVenda);
  q.ParamByName(QStringLiteral("TOTAL")).setAsFloat(e.total);
  q.ParamByName(QStringLiteral("FORMA")).setValue(idOuNulo(e.idFormaPgto));
  q.ParamByName(QStringLiteral("ACRESCIMOS")).setAsFloat(e.acrescimos);
  q.ParamByName(QStringLiteral("DESCONTOS")).setAsFloat(e.descontos);
  q.ParamByName(QStringLiteral("CPF")).setAsString(e.cpf);
  q.Open();
  const int id = q.Fields(0).AsInteger();
  tx.commit();
  return id;
}

namespace {

// The company's next receipt number, read under the lock "venda.numero_cupom".
const QString kProximoNumeroCupom =
    QStringLiteral("(select coalesce(max(numero_cupom), 0) + 1 from venda where emp_001 = :EMP)");

const QString kChaveNumeroCupom = QStringLiteral("venda.numero_cupom");

void BloquearNumeroCupom(db::Connection& conexao, int idEmpresa) {
  BloquearTabelaChave(conexao, kChaveNumeroCupom, idEmpresa);
}

}  // namespace

int AtualizaNumeroCupom(db::Connection& conexao, int idEmpresa, int idVenda) {
  db::TransactionScope tx(conexao);
  BloquearNumeroCupom(conexao, idEmpresa);
  db::Query q(&conexao);
  q.SQL.setText(QStringLiteral("update venda set numero_cupom = %1 where ven_001 = :VEN and emp_001 = :EMP "
                               "returning numero_cupom")
                    .arg(kProximoNumeroCupom));
  q.ParamByName(QStringLiteral("EMP")).setAsInteger(idEmpresa);
  q.ParamByName(QStringLiteral("VEN")).setAsInteger(idVenda);
  q.Open();
  const int numero = q.IsEmpty() ? 0 : q.Fields(0).AsInteger();
  tx.commit();
  return numero;
}

struct TFechamentoVenda::Estado {
  VarianteFechamento variante;
  VendaFechamento venda;
  QVector<ParcelaPagamento> parcelas;
  OpcoesFechamento opcoes;
  PassosFechamento passos;

  int emp = 0;
  bool b_imprimir_fechamento = false;
  int cliente = 0;
  int formaTroco = 0;
  int indiceTroco = -1;  // the payment row that gives the change back
  double totalFiado = 0.0;
  int contaFiado = 0;
  QVector<ParcelaFiado> parcelasFiado;
  Fiscal fiscal = Fiscal::Nenhum;
  int copias = 1;

  // What transaction 1 changed, for the undo.
  struct Cabecalho {
    QVariant cpf_cliente, cli_001, nome_cliente, id_caixa_abertura, ven_004, dat_001_1, data_fechamento_novo,
        valor_couvert_f, valor_couvert_m, vlr_comissao_vendedor;
  } anterior;
  int numeroCupomGravado = 0;  // the sale's receipt number when transaction 1 locked it
  bool haAnteriores = false;   // earlier closing attempts left rows (read with the row lock)
  std::optional<Cabecalho> cabecalhoPendente;  // written with the closing update
  bool fechandoEmOutro = false;  // another terminal holds the closing's lock
  bool cupomBloqueado = false;   // the receipt number's lock taken with the closing row's
  struct ItemLido {
    int ite_001;
    double ite_005;
  };
  struct VendaLida {
    double desconto_total = 0.0;
    QVector<ItemLido> itens;  // not cancelled, by number
  };
  // Read with the row lock; only while that transaction is open.
  std::optional<VendaLida> lidos;
  int idEncerraVenda = 0;
  QVector<int> receberGravados;
  QVector<Vinculo> vinculos;
  QString justificativaContingencia;

  ResultadoFechamento resultado;
  bool conteudoAlterado = false;  // transaction 1 found the sale changed since the form read it
  QElapsedTimer relogioCaixa;
  bool caixaBloqueado = false;

  bool mesa() const { return variante == VarianteFechamento::Mesa; }
  bool pdv() const { return variante == VarianteFechamento::PDV; }
  bool delivery() const { return variante == VarianteFechamento::Delivery; }
  bool lote() const { return variante == VarianteFechamento::DeliveryLote; }
  bool verificarLote();
  void gravarSucessoLote(const ValoresSucesso& v);
  // The receipt number is taken first in transaction 1 and kept by a retry.
  bool numeraPrimeiro() const { return pdv() || delivery(); }
  bool verificado = false;  // the checks ran (Verificar)
  // Delivery: the sale's cash movements transaction 1 replaced (JSON rows), put
  // back by the undo; and the amount each payment row stores and posts.
  QString movimentosRemovidos;
  QVector<double> valoresParcelas;
  double descontoIfood = 0.0;
  double valorParcela(int i) const;
  void prepararValoresDelivery();
  void lancarMovimentosDelivery();
  bool verificarDelivery();
  bool verificarTrocoDelivery();
  bool comDocumento() const { return fiscal != Fiscal::Nenhum; }
  db::Connection& conexao() { return frmmenu().Conexao(); }

  // ----- 1. checks and questions
  bool valoresAceitaveis();
  bool verificar();
  bool verificarTroco();
  bool verificarFiado();
  bool abrirCrediario();
  void perguntarCopias();

  // ----- 2. transaction 1
  bool travarVendaAberta();
  bool conteudoConfere();
  void removerFechamento(int idEncerraVenda);
  void removerFechamentosAnteriores();
  void escreverCabecalho(const Cabecalho& c);
  static void valoresCabecalho(db::Query& q, const Cabecalho& c);
  void gravarCabecalho();
  void inserirEncerraVenda();
  void gravarReceber();
  void lancarMovimentos();
  void marcarCaixa();

  // ----- 3. and 4. the fiscal document
  bool emitirDocumento();
  bool emitirNFCe();
  bool emitirCFe();
  void desfazer();

  // ----- 5. success
  ValoresSucesso valoresConfirmacao() const;
  ValoresSucesso valoresGravados();
  void gravarSucesso(const ValoresSucesso& v);
  void contadoresCaixa(const ValoresSucesso& v);
  void contarCompraCliente(const ValoresSucesso& v);
  void comissoesMesa(const ValoresSucesso& v);
  double percentualComissaoMesa(const ValoresSucesso& v) const;
  void ratearDesconto();
  void estoqueBalcao();

  // ----- 6. after the closing
  void depoisDoFechamento(const ValoresSucesso& v);
  void imprimir(const std::function<void()>& impressao, const QString& oque);

  bool iniciado = false;
  bool completarPendente = false;  // the sale holds its document and its closing
  void iniciar();
  bool caixaAberto();
  ResultadoFechamento recusada();
  ResultadoFechamento vendaFechada();
  bool transacao1(const ValoresSucesso& valores);
  bool completarGravado(ValoresSucesso& valores);
  ResultadoFechamento executar();
  ResultadoFechamento completar();
  ResultadoFechamento fim(SituacaoFechamento situacao);
};

// ================================================================ 1. checks

bool TFechamentoVenda::Estado::verificarTroco() {
  const double troco = venda.valor_troco;
  formaTroco = 0;
  indiceTroco = -1;
  if (troco <= 0) return true;
  int primeiroDinheiro = -1;
  for (int i = 0; i < parcelas.size() && primeiroDinheiro < 0; ++i)
    if (parcelas[i].dinheiro) primeiroDinheiro = i;
  // The change comes off one row of the change method: its first row taken at
  // this closing (an advance payment's movement is already posted), else its
  // first row; the movement posted for that row is the cash kept.
  auto linhaDaForma = [&](int idForma) {
    for (int i = 0; i < parcelas.size(); ++i)
      if (parcelas[i].id_formapgto == idForma && !parcelas[i].antecipado) return i;
    for (int i = 0; i < parcelas.size(); ++i)
      if (parcelas[i].id_formapgto == idForma) return i;
    return -1;
  };
  if (primeiroDinheiro >= 0) {
    // The checkout gives the change back on its last cash line.
    if (pdv()) {
      for (int i = 0; i < parcelas.size(); ++i)
        if (parcelas[i].dinheiro) indiceTroco = i;
    } else {
      indiceTroco = linhaDaForma(parcelas[primeiroDinheiro].id_formapgto);
    }
    formaTroco = parcelas[indiceTroco].id_formapgto;
  }
  // A method that gives no change takes no more than what is due, at the
  // table as at the counter, unless the company gives change by any method.
  const bool todasFormas = opcoes.b_permite_troco_todas_formas;
  if (primeiroDinheiro < 0) {
    if (!todasFormas) {
      aviso(QStringLiteral("O valor recebido é superior ao valor da venda!"));
      return false;
    }
  } else if (parcelas[indiceTroco].valor < troco) {
    formaTroco = 0;
    indiceTroco = -1;
    if (!todasFormas) {
      aviso(QStringLiteral("Não é possivel devolver troco pois o valor recebido em dinheiro é insuficiente!"));
      return false;
    }
  }
  if (formaTroco == 0) {
    for (int i = 0; i < parcelas.size() && indiceTroco < 0; ++i)
      if (parcelas[i].valor > troco) indiceTroco = i;
    if (indiceTroco < 0) {
      aviso(QStringLiteral("Não é possivel devolver troco em nenhuma forma de pagamento informada!"));
      return false;
    }
    formaTroco = parcelas[indiceTroco].id_formapgto;
  }
  return true;
}

bool TFechamentoVenda::Estado::verificarFiado() {
  totalFiado = 0.0;
  contaFiado = 0;
  for (const ParcelaPagamento& p : parcelas) {
    if (!p.fiado) continue;
    totalFiado += p.valor;
    if (!pdv() || contaFiado == 0) contaFiado = p.id_conta;
  }
  totalFiado = centavos(totalFiado);
  // A checkout sale paid with return credit counts as on account: the
  // customer is asked for and checked, the credit dialog opens only for the
  // on-account lines beside it.
  const bool devolucao = pdv() && venda.saldo_devolucao > 0;
  if (totalFiado <= 0 && !devolucao) return true;

  if (cliente <= 0) {
    if (passos.Alterar1Click) cliente = passos.Alterar1Click();
    if (cliente <= 0) {
      // A sale on account needs a customer; the refusal says so.
      aviso(QStringLiteral("Não foi informado o cliente!"));
      return false;
    }
  }
  auto q = abrir(QStringLiteral("select coalesce(id_situacao_spc, 0), coalesce(cli_002, '') from clientes "
                                "where cli_001 = :CLI and emp_001 = :EMP"),
                 {{"CLI", cliente}, {"EMP", emp}});
  const int spc = q->IsEmpty() ? 0 : q->Fields(0).AsInteger();
  const QString nome = q->IsEmpty() ? QString() : q->Fields(1).AsString();
  static const char* const kSituacoes[] = {nullptr,        nullptr,       "está em observação",
                                           "está inativo", "está no SPC", "está Bloqueado"};
  static const char* const kSituacoesPDV[] = {nullptr,           nullptr,         "em observação",
                                              "está inativo",    "está no SPC",   "está no Bloqueado"};
  if (spc >= 2 && spc <= 5) {
    if (pdv())
      aviso(QStringLiteral("Não foi possível fazer a venda! Cadastro %1!").arg(QString::fromUtf8(kSituacoesPDV[spc])));
    else
      aviso(QStringLiteral("Não foi possível fazer a venda, cadastro do cliente %1!")
                .arg(QString::fromUtf8(kSituacoes[spc])));
    if (passos.FocarValor) passos.FocarValor();
    return false;
  }
  if (opcoes.b_utiliza_controle_cliente &&
      !abrir(QStringLiteral("select 1 from creceber where id_cliente = :CLI and id_empresa = :EMP and id_situacao = 4 "
                            "and data_vencimento < localtimestamp limit 1"),
             {{"CLI", cliente}, {"EMP", emp}})
           ->IsEmpty()) {
    const QString pergunta =
        delivery() ? QStringLiteral("Cliente possui contas em atraso. Deseja fazer a venda mesmo com as parcelas em atraso?")
                   : QStringLiteral("O cliente possui contas em atraso. Deseja fazer a venda mesmo com as parcelas em atraso?");
    const bool seguir = mesa() ? Pergunta(pergunta)
                               : ui::Mensagem(pergunta + QStringLiteral("   "), QStringLiteral("Atenção"),
                                              ui::Yes | ui::No, ui::Icon::None, ui::Yes) == ui::Yes;
    if (!seguir) return false;
    if (pdv() || delivery()) {
      int supervisor = 0;
      if (!IdentificarUsuario(QStringLiteral("b_libera_venda_conta_atraso"), supervisor)) return false;
    }
  }
  if (pdv()) {
    if (totalFiado <= 0) return true;  // return credit alone: no instalments
    return abrirCrediario();
  }
  double saldo = 0.0, limite = 0.0;
  if (!VerificaLimiteCreditoCliente(conexao(), saldo, limite, cliente, emp, totalFiado)) {
    aviso(txt::Format(QStringLiteral("O cliente %s não possui saldo suficente!\r\nSaldo: %m\r\nLimite: %m"),
                      {nome, saldo, limite}));
    return false;
  }
  if (opcoes.somente_verificar) return true;  // payments-only: no instalments yet
  return abrirCrediario();
}

bool TFechamentoVenda::Estado::abrirCrediario() {
  std::unique_ptr<QDialog> forma;
  try {
    forma =
        CriarFormulario(QStringLiteral("TfrmVendaFiadoCrediario"), passos.owner, {venda.id_venda, cliente, totalFiado});
  } catch (const ui::AbortException&) {
    return false;  // the dialog refused to serve and said why
  } catch (const std::runtime_error& e) {
    aviso(textoErro(e));
    return false;
  }
  auto* dialogo = dynamic_cast<TfrmVendaFiadoCrediario*>(forma.get());
  if (!dialogo) {
    aviso(QStringLiteral("Formulário TfrmVendaFiadoCrediario não disponível"));
    return false;
  }
  if (delivery()) {
    // The delivery closing takes the default plan without showing it.
    if (dialogo->edCodCliente) dialogo->edCodCliente->setEnabled(false);
    dialogo->FormShow();
    dialogo->btConfirmaClick();
  } else {
    if (lote() && dialogo->edCodCliente) dialogo->edCodCliente->setEnabled(false);
    ExibirModal(*dialogo);
  }
  if (dialogo->Tag != 1) return false;
  cliente = dialogo->id_cliente;
  parcelasFiado = LerParcelasFiado(*dialogo);
  return true;
}

void TFechamentoVenda::Estado::perguntarCopias() {
  copias = 1;
  if (pdv() && b_imprimir_fechamento && opcoes.imprime_duas_vias_cupom) {
    copias = 2;
    return;
  }
  if (!opcoes.imprime_varias_vias_cupom || !b_imprimir_fechamento) return;
  for (;;) {
    QString valor = QStringLiteral("2");
    if (!ui::InputQuery(QStringLiteral("Informe o número de vias a imprimir"), QStringLiteral("Número de vias:"),
                        valor))
      return;
    const int n = txt::StrToIntDef(valor.trimmed(), 0);
    if (n >= 1 && n <= 3) {
      copias = n;
      return;
    }
    aviso(QStringLiteral("Valor inválido! A quantidade de impressão deve ser de 1 até 3 vias!"));
  }
}

bool TFechamentoVenda::Estado::verificarTrocoDelivery() {
  formaTroco = 0;
  indiceTroco = -1;
  if (venda.valor_troco <= 0) return true;
  // The change comes off the first cash row, which must hold it.
  for (int i = 0; i < parcelas.size() && indiceTroco < 0; ++i)
    if (parcelas[i].dinheiro) indiceTroco = i;
  if (indiceTroco < 0) {
    aviso(QStringLiteral("O valor recebido é superior ao valor da venda!"));
    return false;
  }
  if (centavos(venda.valor_troco) > centavos(parcelas[indiceTroco].valor)) {
    indiceTroco = -1;
    aviso(QStringLiteral("Não é possivel devolver troco pois o valor recebido em dinheiro é insuficiente!"));
    return false;
  }
  formaTroco = parcelas[indiceTroco].id_formapgto;
  return true;
}

bool TFechamentoVenda::Estado::verificarDelivery() {
  // The amount received against the total, which is already net of the
  // order's discount. Only a scheduled order being paid in advance (the
  // payments-only confirm) may take a part of it; its closing asks for the rest.
  const bool sinalEncomenda = opcoes.somente_verificar && venda.modo_encomenda && venda.total_pago > 0;
  if (!sinalEncomenda && txt::Arredondar(venda.total_pago - venda.total, 2) < -0.001) {
    aviso(QStringLiteral("O valor recebido é inferior ao valor da venda!"));
    return false;
  }
  if (!verificarTrocoDelivery()) return false;
  if (passos.VerificarParcelas && !passos.VerificarParcelas()) return false;
  if (fiscal != Fiscal::Existente) {
    if (!opcoes.somente_verificar && opcoes.ckFiscal)
      fiscal = LerUtilizaSAT() ? Fiscal::SAT : Fiscal::NFCe;
    else
      fiscal = Fiscal::Nenhum;
  }
  const QString cpf = venda.cpf_cliente.trimmed();
  if (!cpf.isEmpty() && !CPFValido(cpf) && !CNPJValido(cpf)) {
    aviso(QStringLiteral("CPF/CNPJ inválido"));
    return false;
  }
  if (!verificarFiado()) return false;
  copias = 1;
  return true;
}

bool TFechamentoVenda::Estado::verificarLote() {
  fiscal = Fiscal::Nenhum;
  formaTroco = 0;
  indiceTroco = -1;
  copias = 1;
  // Each row as recorded; a cash row takes what the rows before it left of
  // the closing value (what it received beyond that was change, not stored).
  valoresParcelas.clear();
  double guardado = 0.0;
  for (const ParcelaPagamento& p : parcelas) {
    const double valor = p.dinheiro ? centavos(venda.total - guardado) : centavos(p.valor);
    if (valor < -0.001) {
      resultado.pagamentosExcedemValor = true;
      return false;
    }
    valoresParcelas << valor;
    guardado = centavos(guardado + valor);
  }
  // A last row on account bills its stored value through the credit dialog.
  totalFiado = 0.0;
  contaFiado = 0;
  if (parcelas.isEmpty() || !parcelas.back().fiado) return true;
  totalFiado = valoresParcelas.back();
  contaFiado = parcelas.back().id_conta;
  return abrirCrediario();
}

bool TFechamentoVenda::Estado::valoresAceitaveis() {
  // An amount past what the system takes, or paid far beyond what is due
  // (a mistyped 90.000,00 for 90,00), stops the closing before anything is
  // written, however the payments reached the list.
  QString motivo;
  double pago = 0.0, antecipado = 0.0;
  for (const ParcelaPagamento& p : parcelas) {
    if (!txt::ValorNaFaixa(p.valor)) {
      aviso(txt::MotivoValorForaDaFaixa(p.valor));
      return false;
    }
    pago += p.valor;
    if (p.antecipado) antecipado += p.valor;
  }
  for (const double v : {venda.total, venda.total_pago, venda.valor_troco, venda.acrescimos, venda.descontos}) {
    if (!txt::ValorNaFaixa(v)) {
      aviso(txt::MotivoValorForaDaFaixa(v));
      return false;
    }
  }
  // The recorded payments of a dispatched order are taken as they are.
  if (lote()) return true;
  if (!txt::PagamentoAceitavel(centavos(pago - antecipado), centavos(venda.total - antecipado), motivo)) {
    aviso(motivo);
    return false;
  }
  return true;
}

bool TFechamentoVenda::Estado::verificar() {
  if (!valoresAceitaveis()) return false;
  if (lote()) return verificarLote();
  if (delivery()) return verificarDelivery();
  // The amount received.
  const bool curto = txt::Arredondar(venda.total_pago - venda.total, 2) < -0.001;
  if (curto && (!mesa() || venda.valor_restante > 0)) {
    aviso(QStringLiteral("O valor recebido é inferior ao valor da venda!"));
    return false;
  }
  if (!verificarTroco()) return false;
  if (passos.VerificarParcelas && !passos.VerificarParcelas()) return false;

  if (fiscal != Fiscal::Existente) {
    if (pdv() || (opcoes.emite_fiscal && opcoes.ckFiscal))
      fiscal = LerUtilizaSAT() ? Fiscal::SAT : Fiscal::NFCe;
    else
      fiscal = Fiscal::Nenhum;
  }
  // A document number the tax authority would refuse stops here, before anything is written.
  const QString cpf = venda.cpf_cliente.trimmed();
  if ((fiscal == Fiscal::SAT || fiscal == Fiscal::NFCe) && !cpf.isEmpty() && !CPFValido(cpf) && !CNPJValido(cpf)) {
    aviso(QStringLiteral("CPF/CNPJ inválido"));
    return false;
  }
  if (!verificarFiado()) return false;
  perguntarCopias();
  return true;
}

// ================================================================ 2. transaction 1

bool TFechamentoVenda::Estado::travarVendaAberta() {
  auto q = abrir(QStringLiteral("select sit_001, cpf_cliente, cli_001, nome_cliente, id_caixa_abertura, ven_004, "
                                "dat_001_1, data_fechamento_novo, valor_couvert_f, valor_couvert_m, "
                                "vlr_comissao_vendedor, coalesce(numero_cupom, 0) as numero_cupom, "
                                "exists (select 1 from encerravenda e where e.ven_001 = venda.ven_001 "
                                "  and e.emp_001 = venda.emp_001) as anteriores, "
                                "coalesce(desconto_total, 0) as desconto_lido, "
                                "(select string_agg(vi.ite_001::text || ':' || coalesce(vi.ite_005, 0)::text, ',' "
                                "   order by vi.ite_001) from vendaitem vi where vi.ven_001 = venda.ven_001 "
                                "   and vi.emp_001 = venda.emp_001 and coalesce(vi.sit_001, 0) <> 2) as itens_lidos "
                                "from venda where ven_001 = :VEN and emp_001 = :EMP for update"),
                 {{"VEN", venda.id_venda}, {"EMP", emp}});
  const int situacao = q->IsEmpty() ? -1 : q->Fields(0).AsInteger();
  if (q->IsEmpty() || situacao == 1 || situacao == 2 || situacao == 3) return false;
  auto v = [&](const char* c) { return q->FieldByName(QString::fromLatin1(c)).Value(); };
  anterior = {v("cpf_cliente"),          v("cli_001"),         v("nome_cliente"),
              v("id_caixa_abertura"),    v("ven_004"),         v("dat_001_1"),
              v("data_fechamento_novo"), v("valor_couvert_f"), v("valor_couvert_m"),
              v("vlr_comissao_vendedor")};
  numeroCupomGravado = q->FieldByName(QStringLiteral("numero_cupom")).AsInteger();
  haAnteriores = q->FieldByName(QStringLiteral("anteriores")).AsBoolean();
  // What the success reads of the sale while this row lock holds it (the
  // same transaction): its discount and its items that are not cancelled.
  lidos = VendaLida{};
  lidos->desconto_total = q->FieldByName(QStringLiteral("desconto_lido")).AsFloat();
  for (const QString& par : q->FieldByName(QStringLiteral("itens_lidos")).AsString().split(u',', Qt::SkipEmptyParts))
    lidos->itens.push_back({par.section(u':', 0, 0).toInt(), par.section(u':', 1).toDouble()});
  return true;
}

bool TFechamentoVenda::Estado::conteudoConfere() {
  if (!venda.conteudo) return true;
  if (!(LerConteudoVenda(conexao(), emp, venda.id_venda) == *venda.conteudo)) return false;
  if (!mesa()) return true;
  // The table form pays the sale's total less its discount plus the fee as
  // they were when it loaded; the fee as the fee rules give it now.
  double comissao = 0.0;
  DefineRestante(venda.id_venda, comissao);
  return txt::MesmoValor(centavos(venda.total), venda.conteudo->total) &&
         txt::MesmoValor(centavos(venda.descontos), venda.conteudo->desconto) &&
         txt::MesmoValor(centavos(comissao), centavos(venda.valor_comissao));
}

void TFechamentoVenda::Estado::removerFechamento(int enc) {
  // Only while the sessions that hold them are open (their guard, raising
  // otherwise): a movement a session closing counted stays as it is.
  auto sessoes = abrir(QStringLiteral("select distinct id_caixa from caixaitem where id_encerravenda = :ENC "
                                      "and id_empresa = :EMP order by id_caixa"),
                       {{"ENC", enc}, {"EMP", emp}});
  for (; !sessoes->Eof(); sessoes->Next()) VerificarCaixaAberto(conexao(), sessoes->Fields(0).AsInteger(), emp);
  // Its own movements go, the advance movements it linked are unlinked, then its rows.
  rodar(QStringLiteral("delete from caixaitem where id_encerravenda = :ENC and id_empresa = :EMP and id_venda = :VEN "
                       "and antecipado is not true"),
        {{"ENC", enc}, {"EMP", emp}, {"VEN", venda.id_venda}});
  rodar(QStringLiteral("update caixaitem set id_encerravenda = null, item_encerravenda = null "
                       "where id_encerravenda = :ENC and id_empresa = :EMP and antecipado"),
        {{"ENC", enc}, {"EMP", emp}});
  rodar(QStringLiteral("delete from encerravendaitem where enc_001 = :ENC and emp_001 = :EMP"),
        {{"ENC", enc}, {"EMP", emp}});
  rodar(QStringLiteral("delete from encerravenda where enc_001 = :ENC and emp_001 = :EMP"),
        {{"ENC", enc}, {"EMP", emp}});
}

void TFechamentoVenda::Estado::removerFechamentosAnteriores() {
  if (!haAnteriores) return;  // read with the sale's row lock
  auto q = abrir(QStringLiteral("select enc_001 from encerravenda where ven_001 = :VEN and emp_001 = :EMP"),
                 {{"VEN", venda.id_venda}, {"EMP", emp}});
  if (q->IsEmpty()) return;
  // Everything such a closing wrote, as an undo removes it.
  for (; !q->Eof(); q->Next()) removerFechamento(q->Fields(0).AsInteger());
  // Its receivables too, as long as nothing of them was paid.
  rodar(QStringLiteral("delete from creceber where id_venda = :VEN and id_empresa = :EMP and id_situacao = 4 "
                       "and coalesce(valor_pago, 0) = 0"),
        {{"VEN", venda.id_venda}, {"EMP", emp}});
}

namespace {
const QString kColunasCabecalho = QStringLiteral(
    "cpf_cliente = :CPF, cli_001 = :CLI, nome_cliente = :NOME, "
    "id_caixa_abertura = :CAIXA, ven_004 = :V4, dat_001_1 = :D1, data_fechamento_novo = :DF, "
    "valor_couvert_f = :CF, valor_couvert_m = :CM, vlr_comissao_vendedor = :COMV");
}  // namespace

void TFechamentoVenda::Estado::valoresCabecalho(db::Query& q, const Cabecalho& c) {
  const std::pair<const char*, QVariant> valores[] = {
      {"CPF", c.cpf_cliente}, {"CLI", c.cli_001},           {"NOME", c.nome_cliente},
      {"CAIXA", c.id_caixa_abertura}, {"V4", c.ven_004},    {"D1", c.dat_001_1},
      {"DF", c.data_fechamento_novo}, {"CF", c.valor_couvert_f}, {"CM", c.valor_couvert_m},
      {"COMV", c.vlr_comissao_vendedor}};
  for (const auto& [nome, valor] : valores) q.ParamByName(QLatin1String(nome)).setValue(valor);
}

void TFechamentoVenda::Estado::escreverCabecalho(const Cabecalho& c) {
  rodar(QStringLiteral("update venda set %1 where ven_001 = :VEN and emp_001 = :EMP").arg(kColunasCabecalho),
        {{"CPF", c.cpf_cliente},
         {"CLI", c.cli_001},
         {"NOME", c.nome_cliente},
         {"CAIXA", c.id_caixa_abertura},
         {"V4", c.ven_004},
         {"D1", c.dat_001_1},
         {"DF", c.data_fechamento_novo},
         {"CF", c.valor_couvert_f},
         {"CM", c.valor_couvert_m},
         {"COMV", c.vlr_comissao_vendedor},
         {"VEN", venda.id_venda},
         {"EMP", emp}});
}

void TFechamentoVenda::Estado::gravarCabecalho() {
  if (delivery() || lote()) return;  // the delivery order's header is the entry form's
  if (pdv()) {
    // The checkout writes the customer, the consumer document and the
    // seller's commission; the rest of the header stays as it is.
    const double comissao =
        venda.perc_comissao_vendedor > 0 ? centavos(venda.perc_comissao_vendedor * venda.total / 100.0) : 0.0;
    Cabecalho c = anterior;
    c.cpf_cliente = venda.cpf_cliente;
    c.cli_001 = idOuNulo(cliente);
    c.vlr_comissao_vendedor = comissao;
    escreverCabecalho(c);
    return;
  }
  const QVariant agora = app::agora();
  QString nome = venda.nome_cliente;
  if (!mesa()) {
    if (!venda.nome_painel.trimmed().isEmpty()) nome = venda.nome_painel;
    if (venda.nome_cliente.trimmed().toUpper() == QLatin1String("NAO IDENTIFICADO")) nome.clear();
  }
  const Cabecalho c{venda.cpf_cliente, idOuNulo(cliente), nome, Projeto.iIDCaixa, agora, agora, agora,
                    mesa() ? anterior.valor_couvert_f : QVariant(venda.valor_couvert_f),
                    mesa() ? anterior.valor_couvert_m : QVariant(venda.valor_couvert_m), anterior.vlr_comissao_vendedor};
  // Without a document the sale is closed in this same transaction: the
  // header goes with the closing update.
  if (!comDocumento()) {
    cabecalhoPendente = c;
    return;
  }
  escreverCabecalho(c);
}

void TFechamentoVenda::Estado::inserirEncerraVenda() {
  // The payment rows go with it, each net of the change it gave.
  QVector<ItemEncerraVenda> itens;
  for (int i = 0; i < parcelas.size(); ++i) {
    const double troco = i == indiceTroco ? venda.valor_troco : 0.0;
    itens.push_back({valorParcela(i), parcelas[i].id_formapgto, centavos(troco)});
  }
  // Without a document the receipt number is taken later in this same
  // transaction: its lock comes now, in one statement with this one's, and
  // before it, the order the checkout takes the two in (its number first).
  cupomBloqueado = !comDocumento() && !numeraPrimeiro() && !lote();
  if (cupomBloqueado)
    BloquearTabelasChaves(conexao(), {{kChaveNumeroCupom, emp}, {QStringLiteral("encerravenda"), emp}});
  idEncerraVenda = InserirEncerraVenda(
      conexao(),
      {emp, venda.id_venda, centavos(venda.total), parcelas.isEmpty() ? 0 : parcelas.first().id_formapgto,
       centavos(venda.acrescimos), centavos(venda.descontos), venda.cpf_cliente},
      itens, !cupomBloqueado);
  resultado.idEncerraVenda = idEncerraVenda;
}

void TFechamentoVenda::Estado::gravarReceber() {
  if (totalFiado <= 0 || VendaPossuiContasReceber(conexao(), venda.id_venda)) return;
  for (const ParcelaFiado& parcela : parcelasFiado) {
    if (parcela.parcela_saldo_cliente) continue;
    auto q = abrir(QStringLiteral("insert into creceber (id_empresa, data, id_cliente, id_conta, id_usuario, id_venda, "
                                  "  nota, descricao, valor_nota, valor, valor_pago, data_vencimento, id_situacao, "
                                  "  documento) "
                                  "values (:EMP, localtimestamp, :CLI, :CONTA, :USU, :VEN, :VEN, :DESCRICAO, :NOTA, "
                                  "  :VALOR, 0, :VENCIMENTO, 4, :DOCUMENTO) returning id_creceber"),
                   {{"EMP", emp},
                    {"CLI", cliente},
                    {"CONTA", idOuNulo(contaFiado)},
                    {"USU", Projeto.iUsuario},
                    {"VEN", venda.id_venda},
                    {"DESCRICAO", QStringLiteral("Venda %1").arg(venda.nro_venda)},
                    {"NOTA", totalFiado},
                    {"VALOR", centavos(parcela.valor)},
                    {"VENCIMENTO", parcela.vencimento},
                    {"DOCUMENTO", parcela.documento}});
    receberGravados << q->Fields(0).AsInteger();
  }
}

void TFechamentoVenda::Estado::marcarCaixa() {
  if (caixaBloqueado) return;
  caixaBloqueado = true;
  relogioCaixa.start();
}

double TFechamentoVenda::Estado::valorParcela(int i) const {
  if ((delivery() || lote()) && i < valoresParcelas.size()) return valoresParcelas[i];
  return centavos(parcelas[i].valor - (i == indiceTroco ? venda.valor_troco : 0.0));
}

void TFechamentoVenda::Estado::prepararValoresDelivery() {
  const int ven = venda.id_venda;
  valoresParcelas.clear();
  for (int i = 0; i < parcelas.size(); ++i)
    valoresParcelas << centavos(parcelas[i].valor - (i == indiceTroco ? venda.valor_troco : 0.0));
  descontoIfood = centavos(BuscarDescontoIfood(conexao(), ven));
  if (venda.canal != 1) return;
  // An iFood order paid in cash alone posts no more than the channel pays us:
  // its items less the channel's discount and ours.
  GravarLogDiario(QStringLiteral("IFOOD Validar Valor CaixaItem: %1").arg(ven), 0);
  if (descontoIfood <= 0 || parcelas.size() != 1 || parcelas[0].id_formapgto != 1) return;
  const double desconto = BuscarDescontoVenda(ven);
  const double esperado = centavos(TotalItensVenda(conexao(), ven) - descontoIfood - desconto);
  GravarLogDiario(txt::Format(QStringLiteral("IFOOD: Total Venda R$ %.2f"), {esperado}), 0);
  GravarLogDiario(txt::Format(QStringLiteral("IFOOD: Total Desconto IFOOD R$ %.2f"), {descontoIfood}), 0);
  GravarLogDiario(txt::Format(QStringLiteral("IFOOD: Total Desconto (VEN_007) R$ %.2f"), {desconto}), 0);
  GravarLogDiario(
      txt::Format(QStringLiteral("IFOOD: Valor Pagamento que vai pro CAIXAITEM R$ %.2f"), {valoresParcelas[0]}), 0);
  if (esperado < valoresParcelas[0]) {
    GravarLogDiario(
        QStringLiteral("IFOOD: Valor Total é diferente do total para inserir na CaixaItem, vamos ajustar o valor!"), 0);
    valoresParcelas[0] = esperado;
  }
}

void TFechamentoVenda::Estado::lancarMovimentosDelivery() {
  const int ven = venda.id_venda;
  // The sale's movements of this company (an advance document's, a payment
  // posted elsewhere) give way to one new movement per payment row; they are
  // kept here and put back when the document fails. Only in open sessions.
  auto sessoes = abrir(QStringLiteral("select distinct id_caixa from caixaitem where id_venda = :VEN "
                                      "and id_empresa = :EMP order by id_caixa"),
                       {{"VEN", ven}, {"EMP", emp}});
  for (; !sessoes->Eof(); sessoes->Next()) VerificarCaixaAberto(conexao(), sessoes->Fields(0).AsInteger(), emp);
  auto removidos = abrir(QStringLiteral("with d as (delete from caixaitem where id_venda = :VEN and id_empresa = :EMP "
                                        "  returning *) "
                                        "select coalesce(json_agg(d), '[]'::json)::text, count(*) from d"),
                         {{"VEN", ven}, {"EMP", emp}});
  movimentosRemovidos = removidos->Fields(1).AsInteger() > 0 ? removidos->Fields(0).AsString() : QString();
  QVector<ItemCaixa> novos;
  for (int i = 0; i < parcelas.size(); ++i)
    novos.push_back({.idCaixa = Projeto.iIDCaixa,
                     .idFormaPgto = parcelas[i].id_formapgto,
                     .sTipoMovimento = QStringLiteral("E"),
                     .dValor = valorParcela(i),
                     .sObservacao = parcelas[i].nro_autorizacao,
                     .idVenda = ven,
                     .idEncerraVenda = idEncerraVenda,
                     .iItemEncerraVenda = i + 1,
                     .sClassificacao = QStringLiteral("V")});
  // What the iFood discount leaves unpaid is the channel's voucher.
  if (descontoIfood > 0)
    novos.push_back({.idCaixa = Projeto.iIDCaixa,
                     .idFormaPgto = BuscarFormaPagamentoVoucherIfood(),
                     .sTipoMovimento = QStringLiteral("E"),
                     .dValor = descontoIfood,
                     .sObservacao = QStringLiteral("DESCONTO IFOOD"),
                     .idVenda = ven,
                     .idEncerraVenda = idEncerraVenda,
                     .iItemEncerraVenda = lote() ? static_cast<int>(parcelas.size()) + 1 : 0,
                     .sClassificacao = QStringLiteral("V")});
  if (novos.isEmpty()) return;
  marcarCaixa();
  LancarItensCaixa(conexao(), novos);
}

void TFechamentoVenda::Estado::lancarMovimentos() {
  if (delivery() || lote()) {
    lancarMovimentosDelivery();
    return;
  }
  // The session the closing posts into, checked before anything is linked;
  // when nothing can be linked the postings' own statement takes the guard.
  bool vinculara = parcelas.size() <= 1;
  for (const ParcelaPagamento& p : parcelas) vinculara = vinculara || p.antecipado;
  if (vinculara) VerificarCaixaAberto(conexao(), Projeto.iIDCaixa, emp);
  QVector<ItemCaixa> novos;
  auto vincular = [&](int idCaixa, int item, int n) {
    rodar(QStringLiteral("update caixaitem set id_encerravenda = :ENC, item_encerravenda = :N "
                         "where id_caixa = :CAIXA and id_empresa = :EMP and item = :ITEM"),
          {{"ENC", idEncerraVenda}, {"N", n}, {"CAIXA", idCaixa}, {"EMP", emp}, {"ITEM", item}});
    vinculos << Vinculo{idCaixa, item};
  };
  for (int i = 0; i < parcelas.size(); ++i) {
    const ParcelaPagamento& p = parcelas[i];
    const int n = i + 1;
    const double valor = centavos(p.valor - (i == indiceTroco ? venda.valor_troco : 0.0));
    if (p.antecipado) {
      // The movement posted when the advance was taken, one per payment row.
      auto q =
          abrir(QStringLiteral("select item from caixaitem where id_caixa = :CAIXA and id_empresa = :EMP "
                               "and id_formapgto = :FORMA and id_venda = :VEN and id_encerravenda is null "
                               "and item_encerravenda is null "
                               "order by (antecipado is true) desc, (abs(coalesce(valor, 0) - :VALOR) < 0.005) desc, "
                               "item limit 1 for update"),
                {{"CAIXA", Projeto.iIDCaixa},
                 {"EMP", emp},
                 {"FORMA", p.id_formapgto},
                 {"VEN", venda.id_venda},
                 {"VALOR", p.valor}});
      if (!q->IsEmpty()) vincular(Projeto.iIDCaixa, q->Fields(0).AsInteger(), n);
      continue;
    }
    if (parcelas.size() == 1 && BloquearCaixaAberto(conexao(), venda.id_caixa, emp)) {
      // A lone payment whose movement is already in the cash session (posted by
      // another screen) is not posted twice: that movement becomes the closing's.
      // Only in a session still open: a closed one's movements never change.
      auto q = abrir(QStringLiteral("select item from caixaitem where abs(coalesce(valor, 0) - :VALOR) < 0.005 "
                                    "and id_venda = :VEN and id_formapgto = :FORMA and id_caixa = :CAIXA "
                                    "and id_empresa = :EMP order by (id_encerravenda is null) desc, item "
                                    "limit 1 for update"),
                     {{"VALOR", p.valor},
                      {"VEN", venda.id_venda},
                      {"FORMA", p.id_formapgto},
                      {"CAIXA", venda.id_caixa},
                      {"EMP", emp}});
      if (!q->IsEmpty()) {
        vincular(venda.id_caixa, q->Fields(0).AsInteger(), n);
        continue;
      }
    }
    novos.push_back({.idCaixa = Projeto.iIDCaixa,
                     .idFormaPgto = p.id_formapgto,
                     .sTipoMovimento = QStringLiteral("E"),
                     .dValor = valor,
                     .sObservacao = p.nro_autorizacao,
                     .idVenda = venda.id_venda,
                     .idEncerraVenda = idEncerraVenda,
                     .iItemEncerraVenda = n,
                     .sClassificacao = QStringLiteral("V")});
  }
  // The new movements in one statement, numbered in the order of the
  // payments, under the guard taken above.
  if (novos.isEmpty()) return;
  marcarCaixa();
  LancarItensCaixa(conexao(), novos, vinculara);
}

// ================================================================ 3. and 4. the fiscal document

bool EmitirCFeVenda(int idVenda, int idEmpresa, bool imprimirNota) {
  GerarCFe gerador;
  gerador.imprimirNota = imprimirNota;
  bool ok = false;
  try {
    ok = gerador.Autorizar(idVenda, idEmpresa);
  } catch (const std::exception& e) {
    ui::Mensagem(QStringLiteral("Problema ao comunicar-se com o SAT. Detalhes do erro:\r\n") + textoErro(e),
                 QStringLiteral("Atenção"), ui::Ok, ui::Icon::Error, ui::Ok);
    return false;
  }
  if (!ok) {
    frmmenu().MostrarMensagem(QStringLiteral("Erro na geração da venda MFe: \r\n\r\nCódigo: %1\r\n%2")
                                  .arg(gerador.codigoRet)
                                  .arg(TextoRetornoSAT(gerador.codigoRet)));
  }
  return ok;
}

bool TFechamentoVenda::Estado::emitirCFe() { return EmitirCFeVenda(venda.id_venda, emp, b_imprimir_fechamento); }

bool TFechamentoVenda::Estado::emitirNFCe() {
  const QString atencao = QStringLiteral("Atenção");
  const QString problema = QStringLiteral("Problema ao gerar NFCe. Detalhes do erro:\r\n");
  auto recusa = [](const GerarNFCe& g) {
    return QStringLiteral("Código erro NFCe: %1\r\n").arg(g.codigoRet) + g.mensagem;
  };
  QString falha;
  bool levantou = false;
  // The delivery closing asks whether to print the document.
  const bool imprimirNota = delivery() ? Pergunta(QStringLiteral("Deseja imprimir a NFCE?")) : b_imprimir_fechamento;
  {
    GerarNFCe gerador;
    gerador.imprimirNota = imprimirNota;
    try {
      if (gerador.Autorizar(venda.id_venda, emp, opcoes.nfce_contingencia,
                            delivery() || (!pdv() && !opcoes.FModoMesas),
                            delivery() ? venda.id_empresa_emissao : -1))
        return true;
      falha = recusa(gerador);
    } catch (const ExcecaoConfiguracaoNFCe& e) {
      // The set-up lacks something: its message says what and where; an
      // offline document could not be made either.
      ui::Mensagem(QString::fromUtf8(e.what()), atencao, ui::Ok, ui::Icon::Warning, ui::Ok);
      return false;
    } catch (const std::exception& e) {
      levantou = true;
      falha = textoErro(e);
    }
  }
  auto mostrarFalha = [&] {
    if (levantou)
      ui::Mensagem(problema + falha, atencao, ui::Ok, ui::Icon::Error, ui::Ok);
    else
      ui::Mensagem(falha, atencao, ui::Ok, ui::Icon::Warning, ui::Ok);
  };
  // The generator failed after the authority accepted the document (writing it
  // back, printing it): the sale has its document, no second one is offered.
  if (VendaPossuiChaveNFCe(venda.id_venda)) {
    mostrarFalha();
    return true;
  }
  if (opcoes.nfce_contingencia || !opcoes.sugerir_nfce_contingencia) {
    mostrarFalha();
    return false;
  }
  const QString pergunta =
      QStringLiteral(
          "Problema ao gerar NFCe. Gostaria de tentar emitir em contingência?\r\n\r\nSe emitida em "
          "contingência, a NFCe deve ser enviada a SEFAZ em até 24 horas, certifique se que este tipo de erro "
          "não ocorrerá no envio definitivo. Detalhes do erro:\r\n\r\n") +
      falha + QStringLiteral("\r\n\r\nEmitir em contingência?");
  if (ui::Mensagem(pergunta, atencao, ui::Yes | ui::No, ui::Icon::Question, ui::No) != ui::Yes) return false;
  GerarNFCe contingencia;
  contingencia.imprimirNota = imprimirNota;
  try {
    if (contingencia.Autorizar(venda.id_venda, emp, true, false, -1)) {
      justificativaContingencia = pergunta;
      return true;
    }
    ui::Mensagem(recusa(contingencia), atencao, ui::Ok, ui::Icon::Warning, ui::Ok);
  } catch (const std::exception& e) {
    ui::Mensagem(problema + textoErro(e), atencao, ui::Ok, ui::Icon::Error, ui::Ok);
  }
  return false;
}

bool TFechamentoVenda::Estado::emitirDocumento() {
  if (conexao().InTransaction()) throw std::logic_error("fiscal document requested inside a transaction");
  const bool ok = fiscal == Fiscal::SAT ? emitirCFe() : emitirNFCe();
  // A generator that fails after the authority accepted the document (writing
  // it back, printing it) leaves the key on the sale: the sale has its document.
  return ok || VendaPossuiChaveNFCe(venda.id_venda);
}

void TFechamentoVenda::Estado::desfazer() {
  db::TransactionScope tx(conexao());
  // The movements this closing linked go back to how they were; the ones it
  // posted go; then its rows and its receivables; then the header.
  for (const Vinculo& v : vinculos) {
    VerificarCaixaAberto(conexao(), v.idCaixa, emp);
    rodar(QStringLiteral("update caixaitem set id_encerravenda = null, item_encerravenda = null "
                         "where id_caixa = :CAIXA and id_empresa = :EMP and item = :ITEM"),
          {{"CAIXA", v.idCaixa}, {"EMP", emp}, {"ITEM", v.item}});
  }
  removerFechamento(idEncerraVenda);
  // The movements the delivery closing replaced come back as they were.
  if (delivery() && !movimentosRemovidos.isEmpty())
    rodar(QStringLiteral("insert into caixaitem select * from json_populate_recordset(null::caixaitem, cast(:ROWS as json))"),
          {{"ROWS", movimentosRemovidos}});
  for (int id : receberGravados) rodar(QStringLiteral("delete from creceber where id_creceber = :ID"), {{"ID", id}});
  // The header as it was (the delivery sale's session and closing time
  // included); a receipt number given by transaction 1 stays.
  escreverCabecalho(anterior);
  tx.commit();
}

// ================================================================ 5. success

ValoresSucesso TFechamentoVenda::Estado::valoresConfirmacao() const {
  return {centavos(venda.total),
          centavos(venda.acrescimos),
          centavos(venda.descontos),
          centavos(venda.valor_troco),
          centavos(venda.valor_comissao),
          totalFiado,
          contaFiado,
          cliente};
}

ValoresSucesso TFechamentoVenda::Estado::valoresGravados() {
  ValoresSucesso v;
  auto enc =
      abrir(QStringLiteral("select enc_001, coalesce(enc_003, 0), coalesce(enc_006, 0), coalesce(enc_007, 0) "
                           "from encerravenda where ven_001 = :VEN and emp_001 = :EMP order by enc_001 desc limit 1"),
            {{"VEN", venda.id_venda}, {"EMP", emp}});
  idEncerraVenda = enc->Fields(0).AsInteger();
  resultado.idEncerraVenda = idEncerraVenda;
  v.total = enc->Fields(1).AsFloat();
  v.acrescimos = enc->Fields(2).AsFloat();
  v.descontos = enc->Fields(3).AsFloat();
  v.valor_comissao = mesa() ? v.acrescimos : 0.0;
  auto itens = abrir(QStringLiteral("select coalesce(i.troco_dinheiro, 0), coalesce(i.ite_003, 0), "
                                    "  coalesce(f.b_fiado, false), coalesce(f.id_conta, 0) "
                                    "from encerravendaitem i "
                                    "left join formapgto f on f.for_001 = i.id_formapgto and f.emp_001 = i.emp_001 "
                                    "where i.enc_001 = :ENC and i.emp_001 = :EMP order by i.ite_001"),
                     {{"ENC", idEncerraVenda}, {"EMP", emp}});
  for (bool primeira = true; !itens->Eof(); itens->Next(), primeira = false) {
    v.troco += itens->Fields(0).AsFloat();
    if (!itens->Fields(2).AsBoolean()) continue;
    if (primeira && pdv() && venda.saldo_devolucao > 0) continue;  // the return credit, no receivable
    v.totalFiado += itens->Fields(1).AsFloat();
    v.contaFiado = itens->Fields(3).AsInteger();
  }
  v.troco = centavos(v.troco);
  v.totalFiado = centavos(v.totalFiado);
  auto cli = abrir(QStringLiteral("select coalesce(cli_001, 0) from venda where ven_001 = :VEN and emp_001 = :EMP"),
                   {{"VEN", venda.id_venda}, {"EMP", emp}});
  v.cliente = cli->IsEmpty() ? 0 : cli->Fields(0).AsInteger();
  cliente = v.cliente;
  return v;
}

double TFechamentoVenda::Estado::percentualComissaoMesa(const ValoresSucesso& v) const {
  return opcoes.FSubTotal > 0 && v.valor_comissao > 0 ? txt::Arredondar(v.valor_comissao / opcoes.FSubTotal * 100.0, 3)
                                                      : 0.0;
}

void TFechamentoVenda::Estado::comissoesMesa(const ValoresSucesso& v) {
  // The sale's percentage, user and consumption flag went with its closing
  // update; every item is marked closed (ite_012 'S') in the same update that
  // gives the items that are not cancelled their commission.
  const double percentual = percentualComissaoMesa(v);
  QVector<ItemLido> itens;
  if (lidos) {
    itens = lidos->itens;
  } else {
    auto q = abrir(QStringLiteral("select ite_001, coalesce(ite_005, 0) from vendaitem "
                                  "where ven_001 = :VEN and emp_001 = :EMP and coalesce(sit_001, 0) <> 2 "
                                  "order by ite_001"),
                   {{"VEN", venda.id_venda}, {"EMP", emp}});
    for (; !q->Eof(); q->Next()) itens.push_back({q->Fields(0).AsInteger(), q->Fields(1).AsFloat()});
  }
  if (itens.isEmpty()) {
    rodar(QStringLiteral("update vendaitem set ite_012 = 'S' where ven_001 = :VEN and emp_001 = :EMP"),
          {{"VEN", venda.id_venda}, {"EMP", emp}});
    return;
  }
  // Each item's amount as before (in cents, from its stored total), all in one update.
  QStringList linhas;
  std::vector<std::pair<QString, QVariant>> valores{{"PERC", percentual}, {"VEN", venda.id_venda}, {"EMP", emp}};
  for (int i = 0; i < itens.size(); ++i) {
    const double total = itens[i].ite_005;
    double valor = txt::Arredondar(total * percentual / 100.0, 2);
    if (valor < 0) valor = txt::Arredondar(total * 10.0 / 100.0, 2);
    if (valor < 0) valor = std::fabs(txt::Arredondar(total * 10.0 / 100.0, 2));
    linhas << QStringLiteral("(:ITEM%1, :VALOR%1)").arg(i);
    valores.push_back({QStringLiteral("ITEM%1").arg(i), itens[i].ite_001});
    valores.push_back({QStringLiteral("VALOR%1").arg(i), valor});
  }
  auto q = NovaQuery(conexao());
  DefinirSQL(*q, QStringLiteral("update vendaitem vi set ite_012 = 'S', "
                                "  perc_comissao = case when c.item is null then vi.perc_comissao else :PERC end, "
                                "  valor_comissao = case when c.item is null then vi.valor_comissao else c.valor end "
                                "from (select t.ite_001 as numero, x.item, x.valor from vendaitem t "
                                "        left join (values ") +
                     linhas.join(QStringLiteral(", ")) +
                     QStringLiteral(") x (item, valor) on x.item = t.ite_001 "
                                    "       where t.ven_001 = :VEN and t.emp_001 = :EMP) c "
                                    "where vi.ven_001 = :VEN and vi.emp_001 = :EMP and vi.ite_001 = c.numero"));
  for (const auto& [nome, valor] : valores) q->ParamByName(nome).setValue(valor);
  q->ExecSQL();
}

void TFechamentoVenda::Estado::ratearDesconto() {
  // The table and checkout closings leave desconto_total as the row lock read it.
  double desconto = 0.0;
  if (lidos && (mesa() || pdv())) {
    desconto = lidos->desconto_total;
  } else {
    auto d =
        abrir(QStringLiteral("select coalesce(desconto_total, 0) from venda where ven_001 = :VEN and emp_001 = :EMP"),
              {{"VEN", venda.id_venda}, {"EMP", emp}});
    desconto = d->IsEmpty() ? 0.0 : d->Fields(0).AsFloat();
  }
  if (desconto <= 0) return;
  auto itens = abrir(QStringLiteral("select ite_001 from vendaitem where ven_001 = :VEN and emp_001 = :EMP "
                                    "and sit_001 not in (0, 1, 2, 3) order by ite_001"),
                     {{"VEN", venda.id_venda}, {"EMP", emp}});
  if (itens->IsEmpty()) return;
  const double parte = txt::Arredondar(desconto / itens->RecordCount(), 2);
  for (; !itens->Eof(); itens->Next())
    rodar(QStringLiteral("update vendaitem set desconto_rateio = :DES where ven_001 = :VDA and ite_001 = :ITE "
                         "and emp_001 = :EMP"),
          {{"DES", parte}, {"VDA", venda.id_venda}, {"ITE", itens->Fields(0).AsInteger()}, {"EMP", emp}});
}

void TFechamentoVenda::Estado::estoqueBalcao() {
  auto itens = abrir(QStringLiteral("select ite_001, coalesce(mat_001, 0), coalesce(ite_002, 0), coalesce(ite_005, 0) "
                                    "from vendaitem where ven_001 = :VEN and emp_001 = :EMP "
                                    "and sit_001 not in (0, 1, 2, 3) order by ite_001"),
                     {{"VEN", venda.id_venda}, {"EMP", emp}});
  for (; !itens->Eof(); itens->Next())
    RegistrarHistoricoEstoque(conexao(), QStringLiteral("SAIDA"), QStringLiteral("BALCAO"),
                              itens->Fields(1).AsInteger(), itens->Fields(2).AsFloat(), itens->Fields(3).AsFloat(), 0.0,
                              -1, venda.id_venda, itens->Fields(0).AsInteger(), QString());
  auto opcionais = abrir(QStringLiteral("select coalesce(id_vendaitem, 0), coalesce(id_opcional, 0), "
                                        "  coalesce(qtde, 0), coalesce(valor, 0) "
                                        "from vendaitemopcional where id_venda = :VEN and id_empresa = :EMP"),
                         {{"VEN", venda.id_venda}, {"EMP", emp}});
  for (; !opcionais->Eof(); opcionais->Next()) {
    const int produto = opcionais->Fields(1).AsInteger();
    if (BuscarTipoProduto(produto) != 0) continue;
    const int item = opcionais->Fields(0).AsInteger();
    const double quantidade = opcionais->Fields(2).AsFloat();
    // The touch counter takes an add-on's stock when it writes the item; an
    // add-on whose exit is already there is not taken a second time.
    const bool jaRetirado = abrir(QStringLiteral("select 1 from movimentoestoque where id_venda = :VEN "
                                                 "and id_vendaitem = :ITE and id_material = :MAT "
                                                 "and tipo_movimento = 'S' limit 1"),
                                  {{"VEN", venda.id_venda}, {"ITE", item}, {"MAT", produto}})
                                ->RecordCount() > 0;
    if (!jaRetirado)
      LancarMovimentoEstoque(conexao(), {.idMaterial = produto,
                                       .sTipoMovimento = QStringLiteral("S"),
                                       .dQuantidade = quantidade,
                                       .idVenda = venda.id_venda,
                                       .idVendaItem = item,
                                       .idSetor = BuscarSetorProduto(produto)});
    RegistrarHistoricoEstoque(conexao(), QStringLiteral("SAIDA"), QStringLiteral("BALCAO"), produto, quantidade,
                              opcionais->Fields(3).AsFloat(), 0.0, -1, venda.id_venda, item, QString());
  }
}

void TFechamentoVenda::Estado::gravarSucessoLote(const ValoresSucesso& v) {
  const int ven = venda.id_venda;
  rodar(QStringLiteral("update venda set numero_cupom = -1, data_entrega = :ENTREGA, sit_001 = 1 "
                       "where ven_001 = :VEN and emp_001 = :EMP"),
        {{"ENTREGA", app::agora()}, {"VEN", ven}, {"EMP", emp}});
  if (venda.canal == 2) {
    auto q = abrir(QStringLiteral("select coalesce(pedido_ifood, '') from venda where ven_001 = :VEN and emp_001 = :EMP"),
                   {{"VEN", ven}, {"EMP", emp}});
    RegistrarEventoComandaWeb(conexao(), QStringLiteral("F"), q->IsEmpty() ? QString() : q->Fields(0).AsString());
  }
  if (v.totalFiado > 0 && v.cliente > 0)
    LancarMovimentoContaCliente(conexao(), emp, v.cliente, Projeto.iUsuario, v.totalFiado, QStringLiteral("S"),
                                QString(), app::agora(), QVariant(ven), false, v.contaFiado, false, false);
  AtualizarStatusIntegracaoVenda(conexao(), ven, false);
}

void TFechamentoVenda::Estado::gravarSucesso(const ValoresSucesso& v) {
  if (lote()) {
    gravarSucessoLote(v);
    return;
  }
  const int ven = venda.id_venda;
  if (!justificativaContingencia.isEmpty()) GravarJustificativaContingencia(justificativaContingencia, ven);
  // Without a document the receipt number is taken here, under its lock, and
  // written by the closing update (the checkout always has a document).
  const bool numerar = !comDocumento() && !numeraPrimeiro();
  if (!comDocumento() && pdv()) resultado.numero_cupom = AtualizaNumeroCupom(conexao(), emp, ven);
  if (numerar && !cupomBloqueado) BloquearNumeroCupom(conexao(), emp);
  if (!mesa() && !pdv() && !delivery() && LerPainelZerarDia()) {
    rodar(QStringLiteral("update venda set painel_numero_chamada = :NUM where ven_001 = :VDA and emp_001 = :EMP"),
          {{"NUM", AvancarNumeroChamadaPainel()}, {"VDA", ven}, {"EMP", emp}});
  }
  if (v.totalFiado > 0 && v.cliente > 0)
    LancarMovimentoContaCliente(conexao(), emp, v.cliente, Projeto.iUsuario, v.totalFiado, QStringLiteral("S"),
                                QString(), app::agora(), QVariant(ven), false, v.contaFiado, false, false);
  if (!mesa())  // the table's items are marked with their commissions
    rodar(QStringLiteral("update vendaitem set ite_012 = 'S' where ven_001 = :VEN and emp_001 = :EMP"),
          {{"VEN", ven}, {"EMP", emp}});
  if (delivery()) {
    // A scheduled desk order stays scheduled, marked finalised.
    const bool encomendaBalcao = venda.modo_encomenda && venda.canal == 0;
    rodar(QStringLiteral("update venda set %1ven_009 = :TOTAL, ven_008 = :ACRESCIMOS, ven_007 = :DESCONTOS, "
                         "desconto_total = :DESCONTOS, modo_salvar = false%2 where ven_001 = :VEN and emp_001 = :EMP")
              .arg(encomendaBalcao ? QString() : QStringLiteral("sit_001 = 1, "),
                   encomendaBalcao ? QStringLiteral(", finalizou_encomenda = true") : QString()),
          {{"TOTAL", v.total}, {"ACRESCIMOS", v.acrescimos}, {"DESCONTOS", v.descontos}, {"VEN", ven}, {"EMP", emp}});
    ratearDesconto();
    return;
  }
  contarCompraCliente(v);
  if (pdv()) {
    rodar(QStringLiteral("update venda set sit_001 = 1, ven_009 = :TOTAL, ven_008 = :ACRESCIMOS, ven_007 = :DESCONTOS, "
                         "troco_novo = :TROCO where ven_001 = :VEN and emp_001 = :EMP"),
          {{"TOTAL", v.total},
           {"ACRESCIMOS", v.acrescimos},
           {"DESCONTOS", v.descontos},
           {"TROCO", v.troco},
           {"VEN", ven},
           {"EMP", emp}});
    ratearDesconto();
    if (venda.id_orcamento > 0)
      rodar(QStringLiteral("update orcamento set id_situacao = 1 where id_orcamento = :ORC and id_empresa = :EMP"),
            {{"ORC", venda.id_orcamento}, {"EMP", emp}});
    if (venda.saldo_devolucao > 0)
      BaixarSaldoDevolucao(conexao(), emp, v.cliente, venda.saldo_devolucao, Projeto.iIDCaixa);
    return;
  }
  {
    QString colunas = mesa() ? QStringLiteral("sit_001 = 1, ven_009 = :TOTAL, valor_comissao = :COMISSAO, "
                                              "ven_015 = :LIBERACAO, ven_008 = :ACRESCIMOS, ven_007 = :DESCONTOS, "
                                              "troco_novo = :TROCO, perc_comissao = :PERC, usu_001_1 = :USU, "
                                              "flag_consumo = :CONSUMO")
                             : QStringLiteral("sit_001 = 1, ven_009 = :TOTAL, ven_015 = :LIBERACAO, "
                                              "ven_008 = :ACRESCIMOS, ven_007 = :DESCONTOS, troco_novo = :TROCO, "
                                              "desconto_total = :DESCONTOS");
    if (cabecalhoPendente) colunas += QStringLiteral(", ") + kColunasCabecalho;
    if (numerar) colunas += QStringLiteral(", numero_cupom = ") + kProximoNumeroCupom;
    auto q = preparar(QStringLiteral("update venda set %1 where ven_001 = :VEN and emp_001 = :EMP%2")
                          .arg(colunas, numerar ? QStringLiteral(" returning numero_cupom") : QString()),
                      {{"TOTAL", v.total},
                       {"LIBERACAO", opcoes.b_aguarda_liberacao ? 1 : 0},
                       {"ACRESCIMOS", v.acrescimos},
                       {"DESCONTOS", v.descontos},
                       {"TROCO", v.troco},
                       {"VEN", ven},
                       {"EMP", emp}});
    if (mesa()) {
      q->ParamByName(QStringLiteral("COMISSAO")).setValue(v.valor_comissao);
      q->ParamByName(QStringLiteral("PERC")).setValue(percentualComissaoMesa(v));
      q->ParamByName(QStringLiteral("USU")).setAsInteger(Projeto.iUsuario);
      q->ParamByName(QStringLiteral("CONSUMO")).setValue(opcoes.CkbConsumo);
    }
    if (cabecalhoPendente) valoresCabecalho(*q, *cabecalhoPendente);
    cabecalhoPendente.reset();
    if (numerar) {
      q->Open();
      resultado.numero_cupom = q->IsEmpty() ? 0 : q->Fields(0).AsInteger();
    } else {
      q->ExecSQL();
    }
  }
  if (mesa()) comissoesMesa(v);
  ratearDesconto();
  if (!mesa()) estoqueBalcao();
  if (!mesa()) {
    AtualizarStatusIntegracaoVenda(ven, false);
    return;
  }
  // The table freed, the sale marked for upload and its discount rows
  // dropped, in one statement.
  const PartesStatusIntegracaoVenda integracao = SqlStatusIntegracaoVenda(false);
  rodar(QStringLiteral("with mesa_livre as (%1), descontos as (delete from vendadesconto where id_venda = :venda), %2 %3")
            .arg(TMesaExecute::SqlLiberarMesaPeloIdVenda(), integracao.venda, integracao.itens),
        {{"ID_EMPRESA", emp}, {"ID_VENDA", ven}, {"venda", ven}, {"empresa", Projeto.iEmp}, {"agora", app::agora()}});
}

void TFechamentoVenda::Estado::contarCompraCliente(const ValoresSucesso& v) {
  // The table and counter forms' customer pick counts no purchase: the
  // customer the sale is closed with gets one, once, with the closing. A
  // delivery order was counted when it was taken (or imported).
  if (!pdv() && !delivery() && !lote() && v.cliente > 0) IncrementarComprasCliente(v.cliente);
}

void TFechamentoVenda::Estado::contadoresCaixa(const ValoresSucesso& v) {
  if (delivery() || lote()) return;  // a delivery closing counts in no session counter
  marcarCaixa();
  // The session that received the closing's money, which now holds the sale.
  // The update is its own guard: it changes only an open session (waiting for
  // a closing that holds the row), and finding none raises before anything else.
  const int caixa = Projeto.iIDCaixa;
  QString colunas;
  if (pdv())
    colunas = QStringLiteral("qtde_vendas_pdv = coalesce(qtde_vendas_pdv, 0) + 1, "
                             "total_pdv = round(cast(coalesce(total_pdv, 0) as numeric) + cast(:TOTAL as numeric), 2)");
  else if (opcoes.FModoMesas)
    colunas = QStringLiteral("qtde_vendas_mesas = coalesce(qtde_vendas_mesas, 0) + 1, "
                             "total_mesas = round(cast(coalesce(total_mesas, 0) as numeric) + cast(:TOTAL as numeric), 2)");
  else
    colunas = QStringLiteral("qtde_vendas_balcao = coalesce(qtde_vendas_balcao, 0) + 1, "
                             "total_balcao = round(cast(coalesce(total_balcao, 0) as numeric) + cast(:TOTAL as numeric), 2)");
  auto q = NovaQuery(conexao());
  DefinirSQL(*q, QStringLiteral("update caixa set qtde_vendas = coalesce(qtde_vendas, 0) + 1, %1 "
                                "where id_caixa = :CAIXA and id_empresa = :EMP and id_situacao = 4")
                     .arg(colunas));
  q->ParamByName(QStringLiteral("TOTAL")).setValue(v.total);
  q->ParamByName(QStringLiteral("CAIXA")).setAsInteger(caixa);
  q->ParamByName(QStringLiteral("EMP")).setAsInteger(emp);
  q->ExecSQL();
  if (q->RowsAffected() == 0) throw CaixaFechadoErro(caixa);
}

// ================================================================ 6. after the closing

void TFechamentoVenda::Estado::imprimir(const std::function<void()>& impressao, const QString& oque) {
  try {
    if (!impressao) throw std::runtime_error("impressão não disponível nesta versão.");
    impressao();
  } catch (const ui::AbortException&) {
  } catch (const std::exception& e) {
    ui::Mensagem(QStringLiteral("Não foi possível imprimir %1. Detalhes do erro:\r\n").arg(oque) + textoErro(e),
                 QStringLiteral("Atenção"), ui::Ok, ui::Icon::Warning, ui::Ok);
  }
}

void TFechamentoVenda::Estado::depoisDoFechamento(const ValoresSucesso& v) {
  if (lote()) return;  // the batch prints nothing and hands no change over
  if (delivery()) {
    // The slip when there is no document to go with the order, or a payment on account.
    if (opcoes.imprime_cupom_fechamento && (!comDocumento() || v.totalFiado > 0)) {
      std::function<void()> cupom;
      if (passos.ImprimeCupom) cupom = [&] { passos.ImprimeCupom(1); };
      imprimir(cupom, QStringLiteral("o cupom"));
    }
    if (opcoes.cede_troco_entregador && v.troco > 0 && venda.id_entregador > 0 &&
        ui::Mensagem(txt::Format(QStringLiteral("Deseja ceder o troco de RS %.2f ao entregador %s?"),
                                 {v.troco, venda.nome_entregador}),
                     QStringLiteral("Atenção"), ui::Yes | ui::No, ui::Icon::Question, ui::Yes) == ui::Yes)
      // The session that took the order's money hands the change over.
      rodar(QStringLiteral("insert into trocogarcom (id_caixa, id_empresa, id_usuario, id_venda, valor) "
                           "values (:CAIXA, :EMP, :USU, :VEN, :VALOR)"),
            {{"CAIXA", Projeto.iIDCaixa}, {"EMP", emp}, {"USU", venda.id_entregador}, {"VEN", venda.id_venda},
             {"VALOR", v.troco}});
    if (opcoes.utiliza_gaveta) {
      try {
        AbrirGaveta(false);
      } catch (const ui::AbortException&) {
      }
    }
    return;
  }
  if (pdv()) {
    // The receipt (the fiscal document printed its own copy; return credit
    // counts as on account), the call-panel slip, the drawer.
    const bool aConta = v.totalFiado > 0 || venda.saldo_devolucao > 0;
    if (b_imprimir_fechamento && (copias > 1 || aConta)) {
      const int vias = aConta && copias == 1 ? 1 : copias - 1;
      std::function<void()> cupom;
      if (passos.ImprimeCupom) cupom = [&] { passos.ImprimeCupom(vias); };
      imprimir(cupom, QStringLiteral("o cupom"));
    }
    if (opcoes.utiliza_painel_senha) imprimir(passos.ImprimePainelSenha, QStringLiteral("a senha do painel"));
    if (opcoes.utiliza_gaveta && !Projeto.bDesAberAuto) {
      try {
        AbrirGaveta(false);
      } catch (const ui::AbortException&) {
      }
    }
    return;
  }
  if (!mesa() && opcoes.utiliza_painel_senha && venda.tipo_venda == QLatin1String("B"))
    imprimir(passos.ImprimePainelSenha, QStringLiteral("a senha do painel"));

  if (b_imprimir_fechamento && (!comDocumento() || copias > 1 || v.totalFiado > 0)) {
    int vias = copias;
    if (comDocumento()) vias = v.totalFiado > 0 && copias == 1 ? 1 : copias - 1;
    std::function<void()> cupom;
    if (passos.ImprimeCupom) cupom = [&] { passos.ImprimeCupom(vias); };
    imprimir(cupom, QStringLiteral("o cupom"));
  }

  if (opcoes.cede_troco_garcom && v.troco > 0 &&
      ui::Mensagem(txt::Format(QStringLiteral("Deseja ceder o troco de RS %.2f ao garçom?"), {v.troco}),
                   QStringLiteral("Atenção"), ui::Yes | ui::No, ui::Icon::Question, ui::Yes) == ui::Yes) {
    TfrmBuscaRegistro busca(passos.owner, QStringLiteral(" select usu_001, usu_002 from usuarios "), QVector<int>{1},
                            QStringList{QStringLiteral("Garçom")}, 0, 1,
                            QStringLiteral(" sit_001=4 and b_funcao_garcom"), 600, 550, opcoes.modo_touch);
    ExibirModal(busca);
    if (busca.Tag == 1)
      rodar(QStringLiteral("insert into trocogarcom (id_caixa, id_empresa, id_usuario, id_venda, valor) "
                           "values (:CAIXA, :EMP, :USU, :VEN, :VALOR)"),
            {{"CAIXA", venda.id_caixa},
             {"EMP", emp},
             {"USU", busca.valor_retorno.toInt()},
             {"VEN", venda.id_venda},
             {"VALOR", v.troco}});
  }

  if (opcoes.utiliza_gaveta && (!mesa() || !Projeto.bDesAberAuto)) {
    try {
      AbrirGaveta(false);
    } catch (const ui::AbortException&) {
    }
  }
}

// ================================================================ the procedure

bool TFechamentoVenda::Estado::caixaAberto() {
  if (Projeto.iIDCaixa > 0) return true;
  aviso(QStringLiteral("Não existe caixa aberto para o usuário ") + Projeto.sUsuario + QStringLiteral("!"));
  return false;
}

void TFechamentoVenda::Estado::iniciar() {
  if (iniciado) return;
  if (conexao().InTransaction())
    throw std::logic_error("the closing of a sale runs with no transaction open on the main connection");
  iniciado = true;
  emp = Projeto.iEmp;
  b_imprimir_fechamento = opcoes.ckImprimirCupom;
  cliente = venda.cli_001;
  resultado = ResultadoFechamento();
  if (!lote() && VendaPossuiChaveNFCe(venda.id_venda)) {
    // The sale has its document already: a confirm whose last step did not
    // finish is completed from what it stored; otherwise it closes without
    // asking for a second document.
    if (!abrir(QStringLiteral("select 1 from encerravenda where ven_001 = :VEN and emp_001 = :EMP limit 1"),
               {{"VEN", venda.id_venda}, {"EMP", emp}})
             ->IsEmpty())
      completarPendente = true;
    else
      fiscal = Fiscal::Existente;
  }
}

ResultadoFechamento TFechamentoVenda::Estado::fim(SituacaoFechamento situacao) {
  resultado.situacao = situacao;
  resultado.cli_001 = cliente;
  resultado.documentoFiscal = comDocumento();
  if (situacao != SituacaoFechamento::Recusada && !lote())
    GravarOpcaoImprimir(ChaveOpcaoImprimir(variante), b_imprimir_fechamento);
  return resultado;
}

ResultadoFechamento TFechamentoVenda::Estado::recusada() { return fim(SituacaoFechamento::Recusada); }

// Shown once the transaction that found it is gone: no dialog while a row is locked.
ResultadoFechamento TFechamentoVenda::Estado::vendaFechada() {
  resultado.vendaNaoAberta = true;
  aviso(QStringLiteral("A venda %1 não está mais em aberto (já foi fechada ou cancelada)!").arg(venda.nro_venda));
  return recusada();
}

bool TFechamentoVenda::Estado::transacao1(const ValoresSucesso& valores) {
  QElapsedTimer relogio;
  relogio.start();
  db::TransactionScope tx(conexao());
  if (!comDocumento() && !CadeadoFechamento::TomarNaTransacao(conexao(), emp, venda.id_venda)) {
    fechandoEmOutro = true;
    return false;
  }
  if (!travarVendaAberta()) return false;
  if (!conteudoConfere()) {
    conteudoAlterado = true;
    return false;
  }
  // The checkout numbers its receipt first; a retry after a failed document
  // keeps the number the sale got.
  if (numeraPrimeiro())
    resultado.numero_cupom =
        numeroCupomGravado > 0 ? numeroCupomGravado : AtualizaNumeroCupom(conexao(), emp, venda.id_venda);
  if (lote()) descontoIfood = centavos(BuscarDescontoIfood(conexao(), venda.id_venda));
  if (delivery()) {
    rodar(QStringLiteral("update venda set data_fechamento_novo = :DATA where ven_001 = :VEN and emp_001 = :EMP"),
          {{"DATA", app::agora()}, {"VEN", venda.id_venda}, {"EMP", emp}});
    prepararValoresDelivery();
  }
  removerFechamentosAnteriores();
  gravarCabecalho();
  inserirEncerraVenda();  // with its payment rows
  gravarReceber();
  // Without a document the success joins this transaction. The cash-session
  // rows come last: other terminals posting into the session wait only for the
  // commit that follows them.
  if (!comDocumento()) gravarSucesso(valores);
  lancarMovimentos();
  if (!comDocumento()) contadoresCaixa(valores);
  tx.commit();
  lidos.reset();  // a later transaction reads the sale again
  resultado.usTransacao1 = relogio.nsecsElapsed() / 1000;
  resultado.usCadeadoCaixa = caixaBloqueado ? relogioCaixa.nsecsElapsed() / 1000 : 0;
  return true;
}

bool TFechamentoVenda::Estado::completarGravado(ValoresSucesso& valores) {
  db::TransactionScope tx(conexao());
  if (!travarVendaAberta()) return false;
  valores = valoresGravados();
  gravarSucesso(valores);
  contadoresCaixa(valores);
  tx.commit();
  lidos.reset();
  return true;
}

ResultadoFechamento TFechamentoVenda::Estado::executar() {
  if (!verificado) {
    if (!caixaAberto() || !verificar()) return recusada();
  }
  db::Connection& c = conexao();
  // Without a document the closing is one transaction: its lock is taken in
  // it and goes with its commit; with one it spans the fiscal step.
  CadeadoFechamento cadeado(c, emp, venda.id_venda, !comDocumento());
  if (!cadeado.obtido()) {
    aviso(kFechandoEmOutroTerminal);
    return recusada();
  }

  const ValoresSucesso valores = valoresConfirmacao();
  if (!transacao1(valores)) {
    if (fechandoEmOutro) {
      aviso(kFechandoEmOutroTerminal);
      return recusada();
    }
    if (!conteudoAlterado) return vendaFechada();
    resultado.conteudoAlterado = true;
    aviso(QStringLiteral("A venda %1 foi alterada em outro terminal depois que o fechamento foi aberto (itens, total, "
                         "desconto ou taxa de serviço). Nada foi gravado: feche esta tela e abra o fechamento "
                         "novamente para conferir os valores.")
              .arg(venda.nro_venda));
    return recusada();
  }
  if (comDocumento()) {
    if (fiscal != Fiscal::Existente && !emitirDocumento()) {
      desfazer();
      return fim(SituacaoFechamento::FalhaFiscal);
    }
    db::TransactionScope tx(c);
    gravarSucesso(valores);
    contadoresCaixa(valores);
    tx.commit();
  }
  depoisDoFechamento(valores);
  return fim(SituacaoFechamento::Fechada);
}

ResultadoFechamento TFechamentoVenda::Estado::completar() {
  fiscal = Fiscal::Existente;
  perguntarCopias();
  db::Connection& c = conexao();
  CadeadoFechamento cadeado(c, emp, venda.id_venda);
  if (!cadeado.obtido()) {
    aviso(kFechandoEmOutroTerminal);
    return recusada();
  }
  ValoresSucesso valores;
  if (!completarGravado(valores)) return vendaFechada();
  depoisDoFechamento(valores);
  return fim(SituacaoFechamento::Fechada);
}

TFechamentoVenda::TFechamentoVenda(VarianteFechamento variante, const VendaFechamento& venda,
                                   const QVector<ParcelaPagamento>& parcelas, const OpcoesFechamento& opcoes,
                                   const PassosFechamento& passos)
    : e_(std::make_unique<Estado>()) {
  e_->variante = variante;
  e_->venda = venda;
  e_->parcelas = parcelas;
  e_->opcoes = opcoes;
  e_->passos = passos;
}

TFechamentoVenda::~TFechamentoVenda() = default;

ResultadoFechamento TFechamentoVenda::Executar() {
  Estado& e = *e_;
  e.iniciar();
  if (e.completarPendente) return e.completar();
  return e.executar();
}

bool TFechamentoVenda::Verificar() {
  Estado& e = *e_;
  e.iniciar();
  if (e.completarPendente) return true;
  e.verificado = e.caixaAberto() && e.verificar();
  return e.verificado;
}

bool TFechamentoVenda::ComDocumento() const { return e_->comDocumento(); }
