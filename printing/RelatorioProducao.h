#pragma once
// The production report: the drawn form of a production ticket, for a printer
// that takes pages rather than the POS tag language.
//
// One page as wide as the paper roll (80 mm) and as long as the ticket: the
// title with the table (or "DELIVERY" ...) and the sale's note, "PEDIDO:" with
// the sale, "EMISSÃO:" with the date text and the waiter, the "QTDE" /
// "DESCRIÇÃO" header, one line per item (quantity text, product text) grouped
// by fraction group with a rule after each group, under each item its
// "INGREDIENTES" (quantity, unit, description) and its notes, the customer
// line "CLIENTE:" and the footer ".".
//
// Drawn with QPainter, so it runs on any thread (a worker's run included).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

#include "printing/LinhasProducao.h"

class QPagedPaintDevice;

struct ItemRelatorioProducao {
  QString quantidade{};  // the quantity text of the ticket ("1/2", "2,000")
  QString produto{};
  int grupo = 0;         // fraction group; 0 a plain item (a group of its own)
  QVector<IngredienteProducao> ingredientes{};
  QStringList observacoes{};
};

struct RelatorioProducao {
  QString mesaDelivery{};
  QString nomeMesa{};
  int idVenda = 0;
  QString sDataHora{};  // the report variable: the ticket's date text
  QString garcom{};     // the waiter text of the first item
  QVector<ItemRelatorioProducao> itens{};
  QString cliente{};    // empty: no customer line
};

// The report's lines, as drawn (tests and the PDF).
QStringList LinhasRelatorioProducao(const RelatorioProducao& relatorio);
// Draws the report on the device, one page; the page size is set here.
void DesenharRelatorioProducao(QPagedPaintDevice& dispositivo, const RelatorioProducao& relatorio);
// The report as a PDF.
QByteArray PdfRelatorioProducao(const RelatorioProducao& relatorio);

// Prints the report `copias` times on the printer queue of the printer section
// (CaminhoImpressora, else the section's name). Raises std::runtime_error when
// the queue cannot be used.
void ImprimirRelatorioProducao(const QString& impressora, const RelatorioProducao& relatorio, int copias);
// Replaces how the report reaches its queue (tests); empty restores the printer.
using SaidaRelatorioProducao = std::function<void(const QString& fila, const RelatorioProducao&, int copias)>;
void DefinirSaidaRelatorioProducao(SaidaRelatorioProducao saida);
