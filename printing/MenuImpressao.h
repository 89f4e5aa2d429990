#pragma once
// The main form's printing services: the minimum-stock warning, the scale item
// files, the web front end's address, and the receipt of a sale (conference
// receipt and short kitchen copy) with the note lines of the production
// tickets. The printers themselves, the print session and the cash drawer are
// in ImpressoraPOS.h.
//
// The main window (Tfrmmenu) delegates to these routines; they run on the GUI
// thread.
#include <QString>
#include <functional>

#include "platform/db/DataSet.h"
#include "printing/ColunasCupom.h"
#include "printing/ImpressoraPOS.h"

// ----- minimum stock

// Warns when the product's stock in its stock sector minus qtd_mov is at or below
// its minimum (above 0) and the warning is on for the kind of sale.
void AvisaEsoqueMinimo(int id_material, const QString& tipo_venda, double qtd_mov);

// ----- scale item files

// "T": the Toledo MGV6 file ITENSMGV.txt; anything else the Filizola CADTXT.txt.
void ExportaArquivoBalanca(const QString& fabricante);
// One product line of each file, without the line break (the text as written,
// before the conversion to Windows-1252).
QString LinhaArquivoToledo(const QString& departamento, const QString& codigo, const QString& descricao,
                           double valorUnitario, const QString& diasValidade, const QString& unidade);
QString LinhaArquivoFilizola(const QString& codigo, const QString& descricao, double valorUnitario,
                             const QString& diasValidade, const QString& unidade);

// ----- web front end

// On the server computer: points xampp/htdocs/web/config.js at this computer's address.
void GravarConfigWeb();

// ----- receipt of a sale

// The receipt of one sale: the data sets the caller has open and the choices
// of the call. dsDadosCliente may be null; every other data set is required.
//   ImprimeCupomPOSCozinha({.dsVenda = &venda, .dsDadosCliente = &cliente, .dsVendaItem = &itens, ...,
//                           .variacao_relatorio = 1, .Pre_Fechamento = true}, "CAIXA", 1, false);
struct DadosCupomPOS {
  db::DataSet* dsVenda = nullptr;
  db::DataSet* dsDadosCliente = nullptr;
  db::DataSet* dsVendaItem = nullptr;
  db::DataSet* dsVendaItemOpcional = nullptr;
  db::DataSet* dsVendaItemFracionadoRep = nullptr;
  db::DataSet* dsVendaItemFracionadoOpcional = nullptr;
  db::DataSet* dsParcelasPagamentos = nullptr;
  db::DataSet* dsCreceberFiado = nullptr;
  int variacao_relatorio = 0;  // 1: value and quantity columns swapped
  QString mensagem_couvert{};
  QString mensagem_final{};
  QString mensagem_comanda{};
  bool suprimir_cabecalho_rodape_cupom = false;
  QString entregador_delivery{};
  bool Pre_Fechamento = false;
  VinculosCupomPOS vinculos{};
};

// What the receipt shows besides its data sets, read before it is composed:
// the column setting (configuracao.ini COLUNAS), the operator (the session
// user), the session company of the conference receipt's header, the opening
// and closing of the sale ("dd/mm/yy hh:nn") and the footer site.
struct ContextoCupomPOS {
  int colunas = 48;
  QString operador{};
  QString empresaFantasia{}, empresaCnpj{}, empresaEndereco{}, empresaNumero{}, empresaBairro{}, empresaFone{};
  QString abertura{};
  QString fechamento{};
  QString siteRodape{};
};
// Reads what the receipt of these data will show (only that: the company when
// the header is printed, the dates where the kind of sale shows them).
ContextoCupomPOS LerContextoCupomPOS(const DadosCupomPOS& dados);

// The receipt text in the printer tag language: the conference receipt for a
// column setting of 42, the short receipt for 48, nothing for any other value.
// With the context given, composing runs no query.
QString MontarCupomPOSCozinha(const DadosCupomPOS& dados, const ContextoCupomPOS& contexto);
QString MontarCupomPOSCozinha(const DadosCupomPOS& dados);

// Composes the receipt and prints it numero_vias times on the printer section
// `impressora`, or shows it in the text preview.
void ImprimeCupomPOSCozinha(const DadosCupomPOS& dados, const QString& impressora, int numero_vias,
                            bool pre_visualizar_relatorio);
// The same with the receipt's data as separate arguments.
void ImprimeCupomPOSCozinha(db::DataSet& dsVenda, db::DataSet* dsDadosCliente, db::DataSet& dsVendaItem,
                            db::DataSet& dsVendaItemOpcional, db::DataSet& dsVendaItemFracionadoRep,
                            db::DataSet& dsVendaItemFracionadoOpcional, db::DataSet& dsParcelasPagamentos,
                            db::DataSet& dsCreceberFiado, int variacao_relatorio, const QString& mensagem_couvert,
                            const QString& mensagem_final, const QString& mensagem_comanda,
                            bool suprimir_cabecalho_rodape_cupom, const QString& entregador_delivery,
                            const QString& impressora, int numero_vias, bool Pre_Fechamento,
                            bool pre_visualizar_relatorio, const VinculosCupomPOS& vinculos = VinculosCupomPOS());

// The second footer line of the conference receipt: configuracao.ini [GERAL]
// SITE_RODAPE_CUPOM (default "www.zandrifood.com.br").
QString SiteRodapeCupom();

// ----- note lines of the production tickets

// The observation queries (parameters VEN and EMP, ordered by item id):
// qrImpressaoCozinhaObs (ite_001, observacao, descricaoantiga, qtde, ord) and the
// older-add-on variant qrImpressaoCozinhaObsAntigo (ite_001, observacao, ord).
QString SqlImpressaoCozinhaObs();
QString SqlImpressaoCozinhaObsAntigo();

// The text of the current observation row in lines of at most 48 characters.
void DefineObs(db::DataSet& qrImpressaoCozinhaObs, bool pDescAntiga, QString& texto);
void DefineObsAntigo(db::DataSet& qrImpressaoCozinhaObsAntigo, QString& texto);
// The wrapping itself: pieces cut at the last blank within 48 characters (hard at
// 48 when there is none), joined by CR LF.
QString QuebrarObservacao(const QString& texto);
