/*
 * Builds the cancellation tickets of sales and items and sends them to a printer. The routines
 * that also record do so first, so an exception while recording prevents the ticket, whereas a
 * print error leaves the record standing. The print steps check the setting, choose the printer,
 * gather its width, the time and the user through Dados, and pass the composed text to Imprimir.
 * The functions that compose the texts take these values as arguments, so they need no printer.
 */
#include "printing/CancelamentoImpressao.h"

#include <cmath>

#include "platform/app/Clock.h"
#include "platform/devices/PosPrinterTags.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "printing/ImpressoraPOS.h"
#include "printing/LinhasProducao.h"
#include "shell/Cancelamento.h"
#include "shell/DailyLog.h"
#include "shell/LayoutTexto.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/VendaRotinas.h"

namespace {

const QString CRLF = QStringLiteral("\r\n");

// The user line: date and time, "Usuario: " and as much of the name as fits.
QString LinhaUsuario(const DadosCancelamento& d) {
  // At 48 columns the name keeps 24 characters. The floor of 0 matters because QString::left
  // returns the whole string for a negative count, which would print the full name on a printer
  // under 24 columns.
  return DataHoraTicket(d.agora) + QStringLiteral(" Usuario: ") + d.usuario.left(std::max(d.colunas - 24, 0));
}

// A centred line of data: centred first, then escaped, so the width counts what prints.
QString CentroDado(const QString& texto, int colunas) {
  return dev::EscaparTagsPos(CentralizarTexto(texto, colunas)) + CRLF;
}

DadosCancelamento Dados(const QString& impressora) {
  return DadosCancelamento{.colunas = LerColunasImpressora(impressora), .agora = app::agora(), .usuario = Projeto.sUsuario};
}

// Prints the ticket once on the printer; a print error is logged and shown.
void Imprimir(const QString& impressora, const QString& texto) {
  QString erro;
  {
    // The inner block destroys the session before the error is logged and shown, so the message
    // does not wait on screen with the session still alive.
    SessaoImpressao s(impressora);
    try {
      s.Imprimir(texto, 1);
    } catch (const dev::PosPrinterErro& e) {
      erro = e.message();
    } catch (const std::exception& e) {
      erro = QString::fromUtf8(e.what());
    }
  }
  if (erro.isEmpty()) return;
  const QString m = QStringLiteral("Não foi possível imprimir o cancelamento na impressora ") + impressora + CRLF +
                    QStringLiteral("Detalhes do erro: ") + erro;
  GravarLogDiario(m, 1);
  ui::Aviso(m);
}

}  // namespace

void ImprimeCancelamentoVenda(int idVenda, const QString& sJustificativa, const QString& sImpressora, double dValor) {
  RegistrarCancelamentoVenda(idVenda, sJustificativa, dValor);
  ImprimirTicketCancelamentoVenda(idVenda, sJustificativa, sImpressora, dValor);
}

void ImprimeCancelamentoItem(int idVenda, int iItem, int idMaterial, const QString& sOrigem, const QString& sDescricao,
                             const QString& sJustificativa, double dValor, double dQtde) {
  RegistrarCancelamentoItem(idVenda, iItem, idMaterial, dQtde, dValor, sJustificativa);
  ImprimirTicketCancelamentoItem(idVenda, iItem, idMaterial, sOrigem, sDescricao, sJustificativa, dValor, dQtde);
}

bool ImprimirTicketCancelamentoVenda(int idVenda, const QString& sJustificativa, const QString& sImpressora,
                                     double dValor) {
  if (!LerImprimirCancelamentos()) return false;
  Imprimir(sImpressora, MontarTicketCancelamentoVenda(Dados(sImpressora), idVenda, sJustificativa, dValor));
  // Also reached after a failed print, since Imprimir deals with the error itself; the result does
  // not tell whether paper came out.
  return true;
}

bool ImprimirTicketCancelamentoItem(int idVenda, int iItem, int idMaterial, const QString& sOrigem,
                                    const QString& sDescricao, const QString& sJustificativa, double dValor,
                                    double dQtde) {
  (void)sJustificativa;  // the item ticket does not show it; the audit row keeps it
  (void)dValor;
  if (!LerImprimirCancelamentos()) return false;
  // Resolved once and used both for the column count and for printing, so the layout matches the
  // printer that receives it.
  const QString impressora = ImpressoraCancelamentoItem(idMaterial);
  Imprimir(impressora, MontarTicketCancelamentoItem(Dados(impressora), idVenda, iItem, sOrigem, sDescricao, dQtde));
  return true;
}

// ---------------------------------------------------------------- texts

QString ImpressoraCancelamentoItem(int idMaterial) {
  const QString impressora = ImpressoraDoSetor({.setor = BuscarMat021Produto(idMaterial)});
  return impressora.isEmpty() ? QStringLiteral("COZINHA") : impressora;
}

QString RegraCancelamento(int colunas) {
  // The rule can be narrower than the text area: at 42 columns the texts are centred in 42 but the
  // rule has 32 hyphens.
  return ColunasLayoutProducao(colunas) == 32 ? TracoProducao() : QString(48, QLatin1Char('-'));
}

QString MontarTicketCancelamentoVenda(const DadosCancelamento& d, int idVenda, const QString& sJustificativa,
                                      double dValor) {
  const QString r = RegraCancelamento(d.colunas) + CRLF;
  // Data such as the user line and the justification is escaped, while the literal tags must stay
  // raw to act as commands. The justification is not cut to the column count.
  return QStringLiteral("</zera>") + r + CentralizarTexto(QStringLiteral("CANCELAMENTO VENDA"), d.colunas) + CRLF + r +
         dev::EscaparTagsPos(LinhaUsuario(d)) + CRLF + QStringLiteral("Venda: ") + QString::number(idVenda) +
         QStringLiteral("   ") + txt::Format(QStringLiteral("Valor R$ %.2f"), {dValor}) + CRLF +
         QStringLiteral("Justificativa: ") + dev::EscaparTagsPos(sJustificativa) + CRLF + r + QStringLiteral("</corte>");
}

QString MontarTicketCancelamentoItem(const DadosCancelamento& d, int idVenda, int iItem, const QString& sOrigem,
                                     const QString& sDescricao, double dQtde) {
  const QString r = RegraCancelamento(d.colunas) + CRLF;
  QString s = QStringLiteral("</zera>") + r +
              CentralizarTexto(QStringLiteral("<n><in>CANCELAMENTO ITEM</n></in>"), d.colunas) + CRLF + r +
              CentroDado(LinhaUsuario(d), d.colunas) +
              CentroDado(QStringLiteral("Pedido: %1 Item: %2").arg(idVenda).arg(iItem), d.colunas);
  if (!sOrigem.isEmpty()) s += CentroDado(QStringLiteral("N. MESA: ") + sOrigem, d.colunas);
  s += r + QStringLiteral("QTDE   DESCRIÇÃO") + CRLF + r;
  // The description is cut, not wrapped, and cut before escaping so that the limit counts visible
  // characters and no escape is split. At 48 columns a whole quantity of 2 gives "   2 " plus up
  // to 43 characters, filling the line; a fraction such as 1.5 takes 6 columns with its blank and
  // leaves the description 39. llround keeps a value stored just under 3 from printing as 2.
  if (QuantidadeFracionada(dQtde))
    s += txt::Format(QStringLiteral("%5.2f"), {dQtde}) + QStringLiteral(" ") +
         dev::EscaparTagsPos(sDescricao.left(std::max(d.colunas - 9, 0)));
  else
    s += txt::Format(QStringLiteral("%4d"), {static_cast<int>(std::llround(dQtde))}) + QStringLiteral(" ") +
         dev::EscaparTagsPos(sDescricao.left(std::max(d.colunas - 5, 0)));
  return s + CRLF + r + QStringLiteral("</corte>");
}
