#include "app/Instalacao.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <stdexcept>

#include "admin/forms/TfrmConfirmacaoSenha.h"
#include "admin/manutencao/Backup.h"
#include "admin/manutencao/TfAtualizadorAutomatico.h"
#include "app/RegistroFormularios.h"
#include "app/Sessao.h"
#include "app/Tfrmmenu.h"
#include "app/TimersMenu.h"
#include "common/IntegracaoEcommerce.h"
#include "delivery/VendaDelivery.h"
#include "finance/ConsultasCaixa.h"
#include "fiscal/emission/ComunicadorServerSAT.h"
#include "fiscal/layouts/SATExtratoESCPOS.h"
#include "fiscal/layouts/SATExtratoFortes.h"
#include "fiscal/nfe/ConversaoNFe.h"
#include "fiscal/nfe/NFeIni.h"
#include "fiscal/nfe/RegrasNegocioNFe.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "printing/CancelamentoImpressao.h"
#include "printing/MenuImpressao.h"
#include "printing/RelatorioRolo.h"
#include "printing/TicketProducao.h"
#include "reports/ConsultasRelatorioCaixa.h"
#include "reports/EmissaoNFCe.h"
#include "sales/closing/GeradoresFiscais.h"
#include "sales/closing/TfrmCpfVenda.h"
#include "sales/closing/VendaPDV.h"
#include "sales/entry/TfrmPDV.h"
#include "sales/tables/TfrmCancelarItem.h"
#include "sales/tables/HospedeMesa.h"
#include "sales/tables/TMesaExecute.h"
#include "shell/Cancelamento.h"
#include "shell/MenuServices.h"
#include "shell/forms/FormFactory.h"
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
  dialogo.edtQtde->setValue(qtde);
  ExibirModal(dialogo);
  if (!dialogo.FConfirmouProcedimento) return false;
  qtdeConfirmada = dialogo.FQtdeConfirmada;
  justificativa = dialogo.edtJustificativa->toPlainText();
  return true;
}

// The main window's menus in the hooks the start calls.
void instalarMenus(Tfrmmenu* janela) {
  GanchosMenu& g = frmmenu().ganchos();
  const QPointer<Tfrmmenu> w(janela);
  g.OcultarMenuItens = [w](bool ocultar) {
    if (w) w->OcultarMenuItens(w->Menu, ocultar);
  };
  g.CarregarDadosUsuario = [w] {
    if (w) w->CarregarDadosUsuario();
  };
  g.ConfigurarAtalhosPrincipais = [w] {
    if (w) w->ConfigurarAtalhosPrincipais();
  };
}

// The company data screen by its class name. Also called by the start's
// company check: a failure there is reported and the start goes on.
void abrirDadosEmpresa(int aba) {
  try {
    auto f = CriarFormulario(QStringLiteral("TfrmConfiguracaoEmpresa"), nullptr, {aba});
    ExibirModal(*f);
  } catch (const ui::AbortException&) {
  } catch (const std::exception& e) {
    frmmenu().ApplicationEvents1Exception(e);
  }
}

}  // namespace

void InstalarKestrova(QWidget* janela) {
  // The fiscal lane turns event codes into values through the converter each
  // document kind registers.
  vvnNFe::RegistrarTpEventoNFe();
  // An NF-e is checked against the authorities' rejection rules before it is sent.
  vvnNFe::InstalarRegrasNegocioNFe();
  // Integrations hand NF-e over as INI text (LoadFromIni / GerarIni).
  vvnNFe::InstalarFormularioIniNFe();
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
  DefinirRegistroFormularios(RegistrarFormulariosKestrova);
  DefinirEmissorNFCeVenda([](const PedidoNFCeVenda& p) {
    GerarNFCe gerador;
    gerador.imprimirNota = p.imprimirNota;
    gerador.Antecipado = p.Antecipado;
    return gerador.Autorizar(p.venda, p.empresa, false, false, p.empresaEmissao);
  });
  // The cash report keeps open sessions' stored totals with the closing's routine.
  DefinirAtualizadorTotaisCaixa(AtualizarTotaisCaixaAberto);
  // The CF-e receipts the SAT requests print: the sale's on the report layer
  // (a printer queue or a receipt-printer sector), the cancellation's as tag
  // text on the sector's POS printer.
  DefinirExtratosCFe([]() -> std::unique_ptr<vvnSAT::TVUVeSATExtratoClass> {
    return std::make_unique<vvnSAT::TVUVeSATExtratoFortes>();
  }, [](dev::PosPrinter& impressora) -> std::unique_ptr<vvnSAT::TVUVeSATExtratoClass> {
    auto extrato = std::make_unique<vvnSAT::TVUVeSATExtratoESCPOS>();
    extrato->setPosPrinter(&impressora);
    return extrato;
  });
  // Roll printouts (DANFC-e, CF-e receipt) on the receipt printers of impressoras.ini.
  InstalarImpressaoRelatorioRolo();

  if (auto* menu = qobject_cast<Tfrmmenu*>(janela)) instalarMenus(menu);
  GanchosMenu& g = frmmenu().ganchos();
  g.GravarConfigWeb = [] { GravarConfigWeb(); };
  g.AbrirDadosEmpresa = abrirDadosEmpresa;
  // The maintenance the main form starts: the backup and the program's update.
  g.GerarBackupBanco = [](bool interativo) { ::GerarBackupBanco(interativo); };
  g.AtualizarVersao = [](bool emSegundoPlano) { TfAtualizadorAutomatico::AtualizarVersao(emSegundoPlano); };
  g.ExisteAtualizacao = [] { return TfAtualizadorAutomatico::ExisteAtualizacao(); };
  // The courier's copy of an imported order: the delivery slip as a reprint.
  g.ImprimirViaEntregador = [](int idVenda) {
    TVendaDelivery venda(idVenda);
    venda.ImprimirRelatorio({.com_entregador = true, .numero_vias = 1, .pFlagReimpressao = true});
  };
  // The table screens print production tickets and run the guide report through the program.
  ServicosMapaMesas mapa = ServicosMapa();
  mapa.ImprimirProducao = [](int idVenda, bool reimpressao) { ImprimePedidoProducaoDiretaNovo(idVenda, reimpressao); };
  mapa.RelatorioVendasGuia = [] { RelatorioVendasGuia(); };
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
  // The main window's timers and background work (also the table map's print cycle).
  InstalarTimersMenu(janela);
}
