#include "app/Instalacao.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include "admin/forms/TfrmConfirmacaoSenha.h"
#include "admin/manutencao/Backup.h"
#include "admin/manutencao/TfAtualizadorAutomatico.h"
#include "app/RegistroFormularios.h"
#include "app/Sessao.h"
#include "common/IntegracaoEcommerce.h"
#include "fiscal/nfe/ConversaoNFe.h"
#include "platform/text/Format.h"
#include "printing/CancelamentoImpressao.h"
#include "printing/TicketProducao.h"
#include "sales/closing/TfrmCpfVenda.h"
#include "sales/closing/VendaPDV.h"
#include "sales/entry/TfrmPDV.h"
#include "sales/tables/TfrmCancelarItem.h"
#include "sales/tables/HospedeMesa.h"
#include "sales/tables/TMesaExecute.h"
#include "shell/Cancelamento.h"
#include "shell/forms/FormFactory.h"
#include "shell/MenuServices.h"
#include "shell/Permissoes.h"

namespace {

bool identificar(QWidget* dono, const QString& campo, int& idUsuario) {
  TfrmConfirmacaoSenha f(dono, campo);
  f.ShowModal();
  idUsuario = f.id_usuario_retorno;
  return f.Tag == 1;
}

bool dialogoCancelarItem(double qtde, double& qtdeConfirmada, QString& justificativa) {
  TfrmCancelarItem dialogo;
  dialogo.edtQtde->setText(txt::FloatToStr(qtde));
  ExibirModal(dialogo);
  if (!dialogo.FConfirmouProcedimento) return false;
  qtdeConfirmada = dialogo.FQtdeConfirmada;
  justificativa = dialogo.edtJustificativa->toPlainText();
  return true;
}

}  // namespace

void InstalarKestrova(QWidget* janela) {
  // The fiscal lane turns event codes into values through the converter each
  // document kind registers.
  vvnNFe::RegistrarTpEventoNFe();
  InstalarSessao(janela);
  DefinirDialogoIdentificacao(identificar);
  DefinirServicosCancelamento({
      .LiberarMesa = [](int idEmpresa, int idVenda) { TMesaExecute::LiberarMesaPeloIdVenda(idEmpresa, idVenda); },
      .DialogoCancelarItem = dialogoCancelarItem,
      .ImprimirTicketVenda =
          [](int idVenda, const QString& justificativa, const QString& impressora, double valor) {
            ImprimirTicketCancelamentoVenda(idVenda, justificativa, impressora, valor);
          },
      .ImprimirTicketItem =
          [](int idVenda, int iItem, int idMaterial, const QString& origem, const QString& descricao,
             const QString& justificativa, double valor, double qtde) {
            ImprimirTicketCancelamentoItem(idVenda, iItem, idMaterial, origem, descricao, justificativa, valor, qtde);
          },
      .AvisarLojaCancelamento =
          [](int idPedido) {
            TIntegracaoEcommerce loja;
            loja.StatusCancelado(idPedido);
          },
  });
  // The table screens print production tickets through the program.
  ServicosMapaMesas mapa = ServicosMapa();
  mapa.ImprimirProducao = [](int idVenda, bool reimpressao) { ImprimePedidoProducaoDiretaNovo(idVenda, reimpressao); };
  // The order entry signs the waiter off after a confirmation when MESAS_LOGOFF is on.
  mapa.LogOff = [] { btLogOffClick(); };
  DefinirServicosMapaMesas(mapa);
  // The checkout screen: the closing reads the sale open on it, and its F4 asks
  // for the consumer document with the closing's prompt.
  DefinirVendaTelaPDV([] { return TfrmPDV::VendaAbertaNaTela(); });
  DefinirPromptCpfVendaPDV([](QWidget* dono, QString& cpf, QString& nome) {
    TfrmCpfVenda prompt(dono);
    prompt.edtDocumento->setText(cpf);
    prompt.edtNome->setText(nome);
    ExibirModal(prompt);
    cpf = prompt.edtDocumento->text();
    nome = prompt.edtNome->text();
  });
  DefinirRegistroFormularios(RegistrarFormulariosKestrova);
  // The maintenance the main form starts: the backup and the program's update.
  GanchosMenu& g = frmmenu().ganchos();
  g.GerarBackupBanco = [](bool interativo) { ::GerarBackupBanco(interativo); };
  g.AtualizarVersao = [](bool emSegundoPlano) { TfAtualizadorAutomatico::AtualizarVersao(emSegundoPlano); };
  g.ExisteAtualizacao = [] { return TfAtualizadorAutomatico::ExisteAtualizacao(); };
}
