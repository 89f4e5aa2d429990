#pragma once
// What every production ticket is made of: the width of a production printer,
// the rule, the quantity column, the item, add-on, ingredient and note lines,
// the centred texts, the origin line, and the queries that read a sale's
// pending items with their details and mark them printed.
//
// The direct production print of a sale (TicketProducao.h) and the kitchen
// timer's tickets are both built from these pieces, so a change of a line
// here changes both. Lines end with CR LF; tags are the POS printer's tag
// language; data texts (names, notes, addresses) are escaped with
// dev::EscaparTagsPos by the readers below, so they print as written.
//
// The readers take the connection they run on: the GUI thread passes the main
// connection, a worker its own.
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVector>

namespace db {
class Connection;
}

// ----- width of a production printer

// A production printer set to 42 columns is laid out as a 32-column printer;
// every other count stays as it is. The one place of that mapping.
int ColunasLayoutProducao(int colunas);
// COLUNAS of the printer's impressoras.ini section (48 when missing), mapped.
int ColunasImpressoraProducao(const QString& impressora);

// How one ticket is laid out on its printer.
struct FormatoProducao {
  int colunas = 48;   // after the 42 -> 32 mapping
  int largura = 48;   // W, the width of the header and item lines: 24 expanded, else colunas
  QString abre{};     // X1: "<e>" expanded, else empty
  QString fecha{};    // X2: "</e>" expanded, else empty
  bool estreita() const { return colunas == 32; }
  // Rule R without its line break: the 32 hyphens on a 32-column printer, else "</linha_simples>".
  QString regra() const;
};
FormatoProducao FormatoProducaoColunas(int colunasImpressora, bool expandido);  // maps the columns
FormatoProducao FormatoImpressoraProducao(const QString& impressora, bool expandido);

// The 32 hyphens.
QString TracoProducao();

// ----- texts

// The text centred in `largura` (AlinharTexto "C"). A text longer than the
// width is never cut: when it starts or ends with tags and what lies between
// them fits, that visible part is centred and the tags are put around it
// ("<n><in>CANCELAMENTO ITEM</n></in>" on 32 columns keeps its closing tags);
// otherwise it is returned whole, so no order number or closing tag is lost.
QString CentralizarTexto(const QString& texto, int largura);
// Date and time of a ticket, "dd/mm/yy hh:nn".
QString DataHoraTicket(const QDateTime& quando);

// ----- quantity column (7 characters)

// The quantity text of an item read as a number: "1/2", "1/3" and "1/4" give
// 0.5, 0.333 and 0.25; a number with a decimal comma or point its value
// (",500" is 0.5); anything else 1.
double LerQuantidadeProducao(const QString& quantidade);
// "1/2 ", "1/3 " or "1/4 " for 0.5, 0.333 and 0.25; empty for any other value.
QString FracaoProducao(double q);
// True when q has a fractional part (to three decimals).
bool QuantidadeFracionada(double q);
// The column: with a fractional part the fraction text right-aligned in 7;
// else a blank and the whole number left-aligned in 7.
QString ColunaQuantidadeProducao(double q, const QString& fracao);
// The quantity as a plain number with a decimal comma ("0,5", "2").
QString NumeroSimplesProducao(double q);

// ----- lines (each with its CR LF)

// X1 + the product wrapped in W - 7 after the quantity column + X2.
QString LinhaItemProducao(const FormatoProducao& f, const QString& produto, const QString& colunaQuantidade);
// An add-on product: five blanks and the fraction text left-aligned in 7 as
// prefix, unit + " " + product wrapped in columns - 12; no expanded tags.
QString LinhaAdicionalProducao(const FormatoProducao& f, const QString& unidade, const QString& produto,
                               const QString& fracao);
struct IngredienteProducao {
  double quantidade = 0;
  QString descricao{};
  QString unidade{};
};
// "<n>" + five blanks + "INGREDIENTES", one line per ingredient (five blanks
// and the quantity "%.3f" left-aligned in 7, unit + " " + description wrapped
// in columns - 12), then "</n>". Empty without ingredients.
QString BlocoIngredientesProducao(const FormatoProducao& f, const QVector<IngredienteProducao>& ingredientes);
// X1 + "<n>" + text + "</n>" + X2: one note or add-on row (already wrapped).
QString LinhaObservacaoProducao(const FormatoProducao& f, const QString& texto);
// X1 + text + X2.
QString LinhaExpandidaProducao(const FormatoProducao& f, const QString& texto);

// ----- the sale, its customer and its items

struct VendaProducao {
  bool existe = false;
  int idVenda = 0;
  QString tipo{};           // ven_024
  QString ven023{};
  int cliente = 0;          // cli_001
  int clienteEndereco = 0;  // the CLIENTES_ENDERECOS row of the delivery, 0 or less for the customer's own
  QString nomeComanda{};    // escaped
  int canal = 0;
  QString pedidoIfood{};
  QString idIfoodNovo{};    // escaped
  QString terminalAbertura{};  // escaped
};

// The origin line of an online order: for a delivery sale of channel 1 or 2
// with PEDIDO_IFOOD filled, CR LF + X1 + "<n>--- IFOOD: id ---</n>" (32
// columns) or "<ce><n>--- IFOOD: id ---</n></ce>" + X2 + CR LF ("--- Zandri
// Web: id ---" for channel 2); empty otherwise.
QString LinhaOrigemProducao(const FormatoProducao& f, const VendaProducao& venda);

struct ClienteProducao {
  bool existe = false;
  QString nome{};         // cli_002
  bool entrega = false;   // the address is a CLIENTES_ENDERECOS row
  QString rua{};          // cep_004, or ENDERECO
  QString distrito{};     // cep_003 (empty for a delivery address)
  QString bairro{};       // BAIRRO.bai_002 of the customer's or the address's district
  QString complemento{};  // cli_009, or COMPLEMENTO
  QString referencia{};   // cli_007, or REFERENCIA
  // The district line, the neighbourhood once: BAI_002 of a delivery address;
  // else cep_003, with " - " + bairro only when the two differ (letter case
  // and accents aside), bairro alone when cep_003 is empty.
  QString linhaBairro() const;
};

// One row of qrImpressaoCozinha (or qrImpressaoCozinha2); texts escaped.
struct ItemProducao {
  QString mesaDelivery{};
  int nroVenda = 0;
  int item = 0;
  int codProduto = 0;
  QString produto{};
  QString garcom{};           // "" or "GARÇOM: " + name
  int itemFracionado = 0;
  QString quantidade{};       // "1/2", "1/3", "1/4" or the print quantity "FM999999D000" with a decimal comma
  QString tipoVenda{};
  QString nomeMesa{};         // ven_027
  bool bTaxaEntrega = false;
  QDate dataAgendamento{};
  QTime horaAgendamento{};
  int touchPai = 0;
  QString nomeTouchPai{};
  double qtde = 0;            // ite_002
  QString unidade{};
  int setor = 0;              // ite_013
  int tipoProdutoItem = 0;    // VENDAITEM.TIPO_PRODUTO (null as 0)
  int tipoProduto = 0;        // MATERIAIS.TIPO_PRODUTO: 2 an add-on product
};

// One pending item of a sale (the driver's selection).
struct PendenteProducao {
  int idVenda = 0;
  int cliente = 0;
  QString tipoVenda{};
  int setor = 0;
  int produto = 0;
  int item = 0;
  QString impressao2{};  // MATERIAIS.impressao2, trimmed
};

// ----- SQL texts (parameters bound by position of first appearance)

// The sale header: :VEN, :EMP.
QString SqlVendaProducao();
// Pending items, ordered by sale and item: :EMP, :VEN (0: every sale), :MARCA
// (ite_011: "D" the direct print, "S" the kitchen timer). Active items of
// sales with ven_023 = 'N' of type M, D, B or C with ite_008 = 'N', of every
// sector (the caller keeps the sectors above 0, or the rows with impressao2).
QString SqlPendentesProducao();
// qrImpressaoCozinha: the active, not yet printed items of one sale whose
// sector is in :SETORES (an integer array as text, "{2,3}"), ordered by item:
// :VEN, :EMP, :SETORES.
QString SqlImpressaoCozinha();
// qrImpressaoCozinha2: one item, whatever its marks, its quantity the item's
// quantity: :VEN, :EMP, :ITE.
QString SqlImpressaoCozinha2();
// qrImpressaoCozinhaIngr: the technical sheet of every product of the sale,
// rows only when :IMPRESSAO_INGR is true: :EMP, :IMPRESSAO_INGR, :VEN.
QString SqlImpressaoCozinhaIngr();
// qrImpressaoCozinhaCli: :CLI, :EMP.
QString SqlImpressaoCozinhaCli();
// The delivery address row: :EMP, :ID.
QString SqlEnderecoEntregaProducao();
// The marks of printed items: :VEN, :EMP, :ITENS (integer array as text).
QString SqlMarcarImpressosProducao();

// "{1,2,3}": an integer array parameter.
QString ArrayInteirosSql(const QVector<int>& valores);

// ----- readers

VendaProducao LerVendaProducao(db::Connection& conexao, int idEmpresa, int idVenda);
QVector<PendenteProducao> LerPendentesProducao(db::Connection& conexao, int idEmpresa, int idVenda, const QString& marca);
QVector<ItemProducao> LerItensProducao(db::Connection& conexao, int idEmpresa, int idVenda, const QVector<int>& setores);
bool LerItemSegundaImpressora(db::Connection& conexao, int idEmpresa, int idVenda, int item, ItemProducao& saida);
// The note and add-on lines of every item of the sale, by item number, each
// already wrapped: with antigo the older query through DefineObsAntigo; else
// qrImpressaoCozinhaObs through DefineObs, whose add-on rows of quantity 0 or
// less take the add-on's name alone.
QHash<int, QStringList> LerObservacoesProducao(db::Connection& conexao, int idEmpresa, int idVenda, bool antigo);
// Whether a sale of the type (ven_024) prints its technical sheets:
// CKIMPRIMIRINGREDIENTESCOZINHA MESA, DELIVERY, COMANDA or BALCAO.
bool ImprimeIngredientesProducao(const QString& tipoVenda);
// The ingredients of the sale's products, by product; empty when !imprimir.
QHash<int, QVector<IngredienteProducao>> LerIngredientesProducao(db::Connection& conexao, int idEmpresa, int idVenda,
                                                                 bool imprimir);
// The customer (cliente above 0), with the delivery address row when
// clienteEndereco is above 0. existe is false without a customer row.
ClienteProducao LerClienteProducao(db::Connection& conexao, int idEmpresa, int cliente, int clienteEndereco);
// ite_008 = 'S', ite_011 = 'N', quantidade_impressao = 0 for these items of the sale.
void MarcarItensImpressos(db::Connection& conexao, int idEmpresa, int idVenda, const QVector<int>& itens);
