/*
 * Signs users in and out and runs the cash commands around their dialogs. InstalarSessao publishes
 * these functions as menu hooks and session actions, and the cash buttons reach their forms
 * through those actions, so it has to run first. After a new login or a cash selection the cash
 * session is loaded again before the status bar is updated. The cash forms themselves are created
 * by class name and shown modally.
 */
#include "app/Sessao.h"

#include <functional>

#include "admin/forms/TfrmConfirmacaoSenha.h"
#include "finance/forms/TfrmSelecionaCaixa.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SessaoCaixa.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/forms/FormFactory.h"

namespace {

// A hook that nobody installed is skipped; calling an empty std::function would throw
// std::bad_function_call.
void executar(const std::function<void()>& acao) {
  if (acao) acao();
}

GanchosMenu& ganchos() { return frmmenu().ganchos(); }

// Goes through the installed action instead of calling AbrirCaixaAberturaFechamento directly; with
// no action installed, nothing opens.
void abrirFormCaixa(const QString& tipo) {
  if (const auto& abrir = acoesMenuSessao().AbrirCaixaAberturaFechamento) abrir(tipo);
}

// A cash form by class name, modally; a form that refuses (its message said
// why) shows nothing.
void exibirFormCaixa(const QString& classe, const QVariantList& argumentos) {
  std::unique_ptr<QDialog> f;
  try {
    // A form refuses by throwing from its creation, which leaves f null, so ExibirModal must not
    // be reached. Other exceptions go on to the caller.
    f = CriarFormulario(classe, acoesMenuSessao().dono, argumentos);
  } catch (const ui::AbortException&) {
    return;
  }
  ExibirModal(*f);
}

}  // namespace

void InstalarSessao(QWidget* dono) {
  // Changes a copy and stores it back, so actions not named here keep what was set before.
  AcoesMenuSessao a = acoesMenuSessao();
  a.dono = dono;
  a.SelecionarCaixa = [] { BtnSelecionarCaixaClick(); };
  a.AbrirCaixaAberturaFechamento = [](const QString& tipo) { AbrirCaixaAberturaFechamento(tipo); };
  a.AbrirCaixaLancaMovimento = [](const QString& tipo) { AbrirCaixaLancaMovimento(tipo); };
  setAcoesMenuSessao(a);
  ganchos().Logar = [] { return Logar(); };
  ganchos().carregaCaixaUsuario = [] { carregaCaixaUsuario(); };
}

// ----------------------------------------------------------------- sign-in

bool Logar() {
  // The company data is set before the dialog opens and stays set even when the login is
  // cancelled.
  Projeto.iEmp = 1;
  SincronizarRelogioServidor(frmmenu().Conexao());
  frmmenu().ReabrirEmpresa();
  Projeto.sEmp = frmmenu().qrEmpresa().FieldByName(QStringLiteral("emp_002")).AsString();
  Projeto.sSoftwareHouse = QStringLiteral("Kestrova");
  TfrmConfirmacaoSenha f(acoesMenuSessao().dono, TfrmConfirmacaoSenha::ModoLogin{});
  // Only the dialog result 1 counts as a sign-in; every other result returns false.
  return f.ShowModal() == 1;
}

void btLogOffClick() {
  if (!Logar()) {
    // Nobody is signed in any more: the program does not go on.
    frmmenu().Encerrar(0);
    return;
  }
  carregaCaixaUsuario();
  executar(ganchos().AtualizarBarraStatus);
  executar(ganchos().CarregarDadosUsuario);
}

void BtnSelecionarCaixaClick() {
  if (CaixaIndividual()) {
    TfrmSelecionaCaixa f(acoesMenuSessao().dono);
    f.ShowModal();
  } else {
    ui::Aviso(QStringLiteral("Opção liberada somente para uso de PDV individual."));
  }
  // Runs in both modes and whatever the selection dialog returned, so a cancelled selection also
  // ends with a fresh cash session.
  carregaCaixaUsuario();
  executar(ganchos().AtualizarBarraStatus);
}

// ----------------------------------------------------------------- cash commands

void AbrirCaixaAberturaFechamento(const QString& tipoMovimento) {
  exibirFormCaixa(QStringLiteral("TfrmCaixaAberturaFechamento"), {tipoMovimento, 0});
}

void AbrirCaixaLancaMovimento(const QString& tipo) {
  exibirFormCaixa(QStringLiteral("TfrmCaixaLancaMovimento"), {tipo});
}

int ContarNFCeContingencia() {
  int n = 0;
  // Status 2 is the cancelled sale, the same value btFecharCaixaClick writes, so cancelled notes
  // are not counted.
  BuscarInteiro(n, QStringLiteral("select count(*) from venda where nfce_contingencia = true and sit_001 <> 2 and "
                                  "tipofiscal = 'NFCE'"));
  return n;
}

void btAbrirCaixaClick() {
  carregaCaixaUsuario();
  abrirFormCaixa(QStringLiteral("A"));
  executar(ganchos().AtualizarIndicadoresIntegracao);
}

void btFecharCaixaClick() {
  const int contingencia = ContarNFCeContingencia();
  // With a count of 0 nothing is asked. With 3, a "no" returns before any sale is changed and the
  // closing form stays shut.
  if (contingencia > 0 &&
      !Pergunta(QStringLiteral("Existem [%1] notas em CONTINGÊNCIA, é necessário realizar a transmissão desas notas "
                                   "para evitar PROBLEMAS FISCAIS. Deseja continuar com o fechamento de caixa?")
                        .arg(contingencia)))
    return;
  if (LerMesasFinalizarFechamento()) {
    auto q = NovaQuery();
    // Finds tables that still hold a sale whose item total is 0, over all companies; each row
    // therefore brings its own emp_001 for the updates.
    AbrirSQL(*q, QStringLiteral("select mes_001, emp_001, id_venda from mesa where id_venda is not null and "
                                "fn_total_itens_venda(id_venda, emp_001) = 0"));
    const int abertas = q->RecordCount();
    if (abertas > 0 && Pergunta(QStringLiteral("Existe %1 venda(s) em aberto. Deseja finalizar?").arg(abertas))) {
      // A sale cancelled and its table freed go together.
      db::TransactionScope tx(frmmenu().Conexao());
      for (q->First(); !q->Eof(); q->Next()) {
        const int mesa = q->FieldByName(QStringLiteral("mes_001")).AsInteger();
        const int empresa = q->FieldByName(QStringLiteral("emp_001")).AsInteger();
        const int venda = q->FieldByName(QStringLiteral("id_venda")).AsInteger();
        // For table 7 of company 1 with sale 120, sale 120 gets status 2 and table 7 loses its
        // id_venda. An exception in the loop skips commit() and the closing form.
        ExecutarSQLParametros(
            QStringLiteral("update venda set sit_001 = 2, ven_027 = :OBS where ven_001 = :VENDA and emp_001 = :EMP"),
            QVariantList{QVariant(QStringLiteral("CANCELAMENTO AUTOMATICO")), QVariant(venda), QVariant(empresa)});
        ExecutarSQLParametros(QStringLiteral("update mesa set id_venda = null where mes_001 = :MESA and emp_001 = :EMP"),
                              QVariantList{QVariant(mesa), QVariant(empresa)});
      }
      tx.commit();
    }
  }
  // Also reached when the empty sales were left open by a "no".
  abrirFormCaixa(QStringLiteral("F"));
  executar(ganchos().AtualizarIndicadoresIntegracao);
}

void btSangriaClick() {
  // Returns nothing that is used here, so it can stop the command only by throwing.
  VerificaCaixaSelecionadoAberto();
  if (const auto& abrir = acoesMenuSessao().AbrirCaixaLancaMovimento) abrir(QStringLiteral("S"));
}

void btSuprimentoClick() {
  VerificaCaixaSelecionadoAberto();
  if (const auto& abrir = acoesMenuSessao().AbrirCaixaLancaMovimento) abrir(QStringLiteral("E"));
}
