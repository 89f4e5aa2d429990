/*
 * Builds text blocks shared by printed receipts from the rows of a sale, its customer and its
 * payments. Blocks that read the database come in two overloads: one does the work on the
 * connection it is given, the other hands it the main connection. The customer block picks a
 * layout by receipt type, and its delivery layout tries the sale's extra address before the
 * customer's own. Stored names, districts and addresses are escaped before they are joined to the
 * printer tags. The two payment checks share one walk that moves the caller's data set.
 */
#include "printing/TextoCupom.h"

#include <QSet>

#include "platform/devices/PosPrinterTags.h"
#include "shell/SqlHelpers.h"
#include "shell/VendaRotinas.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString num(int v) { return QString::number(v); }

// The lines of phones and purchase count that close most customer blocks.
QString linhasTelefoneCompras(db::DataSet& cliente, int compras) {
  // The first phone is aligned to 30 columns before it is escaped, so the column is measured on
  // the raw text. The second phone follows one blank later and is not padded.
  return QStringLiteral("<n>TELEFONES.: </n>") + kCrLf +
         dev::EscaparTagsPos(AlinharTexto(cliente.FieldByName(QStringLiteral("CLI_012")).AsString(), QStringLiteral("E"), 30)) +
         QStringLiteral(" ") + dev::EscaparTagsPos(cliente.FieldByName(QStringLiteral("celular1")).AsString()) + kCrLf +
         QStringLiteral("N. Compras: ") + num(compras) + kCrLf;
}

QString enderecoCliente(db::DataSet& c) {
  // The address is wrapped first and escaped afterwards, so the 24-character lines are counted
  // without the escapes and no break can fall inside one.
  return dev::EscaparTagsPos(MontarEnderecoCupom(
      c.FieldByName(QStringLiteral("CEP_004")).AsString(), c.FieldByName(QStringLiteral("CLI_009")).AsString(),
      c.FieldByName(QStringLiteral("CLI_008")).AsString(), c.FieldByName(QStringLiteral("CLI_007")).AsString(),
      c.FieldByName(QStringLiteral("CIDADE_DESC")).AsString(), c.FieldByName(QStringLiteral("bai_002")).AsString()));
}

// The delivery block for a sale with an extra delivery address; false when the
// sale has none (or the address row is gone).
bool blocoEnderecoEntrega(db::Connection& conexao, int idVenda, db::DataSet& cliente, int compras, QString& texto) {
  // A null or zero address id means the sale has no extra address. Every return of false comes
  // before texto is touched, so the caller can go on to another layout with the same text.
  int idEndereco = 0;
  if (!BuscarInteiro(conexao, idEndereco,
                     QStringLiteral("select coalesce(cliente_endereco, 0) from venda where ven_001 = :VEN"),
                     ArrayDeVariant(idVenda)) ||
      idEndereco < 1)
    return false;
  // The left join keeps the address when its district row does not exist; an inner join would lose
  // the whole block in that case.
  auto q = NovaQuery(conexao);
  if (!AbrirSQL(*q,
                QStringLiteral("select e.*, b.bai_002 from clientes_enderecos e "
                               "left join bairro b on b.bai_001 = e.bairro where e.id = :ID"),
                ArrayDeVariant(idEndereco)))
    return false;
  const QString endereco = dev::EscaparTagsPos(MontarEnderecoCupom(
      q->FieldByName(QStringLiteral("ENDERECO")).AsString(), q->FieldByName(QStringLiteral("COMPLEMENTO")).AsString(),
      q->FieldByName(QStringLiteral("NUMERO")).AsString(), q->FieldByName(QStringLiteral("REFERENCIA")).AsString(),
      q->FieldByName(QStringLiteral("CIDADE")).AsString(), q->FieldByName(QStringLiteral("bai_002")).AsString()));
  // The district heads the block in bold, then come the customer's name and the delivery address.
  // Name, phones and purchase count still come from the customer row, since the address row
  // replaces only the address.
  texto += QStringLiteral("</zera>") + kCrLf + QStringLiteral("<n>") +
           dev::EscaparTagsPos(AlinharTexto(q->FieldByName(QStringLiteral("bai_002")).AsString(), QStringLiteral("E"), 40)) + kCrLf +
           QStringLiteral("</n>") + QStringLiteral("<n>CLIENTE: ") +
           dev::EscaparTagsPos(cliente.FieldByName(QStringLiteral("CLI_002")).AsString()) + QStringLiteral("</n>") + kCrLf +
           QStringLiteral("<n><e>") + endereco + QStringLiteral("</e></n> ") + kCrLf +
           linhasTelefoneCompras(cliente, compras);
  return true;
}

// Walks the payments from the first row until a payment method of the set.
bool percorrerPagamentos(db::Connection& conexao, db::DataSet& pagamentos, const QString& sqlFormas) {
  // The matching payment methods are read once into a set, so the walk needs no query per payment.
  // If that query gives nothing the set stays empty, the walk runs to the end and the result is
  // false.
  QSet<int> formas;
  auto q = NovaQuery(conexao);
  if (AbrirSQL(*q, sqlFormas)) {
    for (q->First(); !q->Eof(); q->Next()) formas.insert(q->Fields(0).AsInteger());
  }
  // The caller's cursor is moved and not restored: it rests on the matching payment after true and
  // at the end after false. A caller in the middle of its own loop over the same data set would
  // lose its place.
  for (pagamentos.First(); !pagamentos.Eof(); pagamentos.Next()) {
    if (formas.contains(pagamentos.FieldByName(QStringLiteral("ID_FORMAPGTO")).AsInteger())) return true;
  }
  return false;
}

}  // namespace

QString MontarEnderecoCupom(const QString& rua, const QString& complemento, const QString& numero,
                            const QString& referencia, const QString& cidade, const QString& bairro) {
  // Empty parts keep their separators, so an address without complement, city and reference ends
  // in blanks.
  QString resto = QStringLiteral("ENDEREÇO: ") + rua + QStringLiteral(",") + numero + QStringLiteral(" - ") + bairro +
                  QStringLiteral(" ") + complemento + QStringLiteral(" ") + cidade + QStringLiteral(" ") + referencia;
  QString r;
  while (!resto.isEmpty()) {
    // The last piece gets no CR LF; the callers add it after their closing tags.
    if (resto.size() <= 24) {
      r += resto;
      break;
    }
    const qsizetype branco = resto.left(24).lastIndexOf(QLatin1Char(' '));
    // The blank stays at the end of the line it closes, so the next one starts with a word.
    // "ENDEREÇO: RUA DAS FLORES,120 - CENTRO" has its last blank within 24 characters at index 17,
    // so 18 characters go out and the next line starts at "FLORES,120". Without a blank the text
    // is cut at 24; at least one character is removed each time, so the loop ends.
    const qsizetype tamanho = branco < 0 ? 24 : branco + 1;
    r += resto.left(tamanho) + kCrLf;
    resto.remove(0, tamanho);
  }
  return r;
}

QString MontarDadosClienteCupom(int idVenda, db::DataSet* qrVenda, const QString& tipoCupom) {
  return MontarDadosClienteCupom(ConexaoPrincipal(), idVenda, qrVenda, tipoCupom);
}

QString MontarDadosClienteCupom(db::Connection& conexao, int idVenda, db::DataSet* qrVenda, const QString& tipoCupom) {
  const int idCliente = BuscarClienteVenda(conexao, idVenda);
  // A sale without customer gives a wholly empty text, without even the closing tag that ends the
  // other results.
  if (idCliente == 0) return QString();
  QString texto;
  auto c = NovaQuery(conexao);
  const bool existe = AbrirSQL(*c,
                               QStringLiteral("select c.*, b.bai_002 from clientes c "
                                              "left join bairro b on b.bai_001 = c.bai_001 where c.cli_001 = :CLI"),
                               ArrayDeVariant(idCliente));
  // Without the customer's row or the caller's sale query the layouts are skipped and just the
  // closing line is added. The same happens for a tipoCupom other than "P", "D" or empty.
  if (existe && qrVenda) {
    const QString nome = dev::EscaparTagsPos(c->FieldByName(QStringLiteral("CLI_002")).AsString());
    const QString bairroVenda = dev::EscaparTagsPos(qrVenda->FieldByName(QStringLiteral("bairro")).AsString());
    const int compras = BuscarQuantidadeComprasCliente(conexao, idCliente);
    if (tipoCupom == QLatin1String("P")) {
      texto += QStringLiteral("</zera>") + kCrLf + QStringLiteral("<n>CLIENTE: ") + nome + QStringLiteral("</n>") +
               kCrLf + QStringLiteral("<n>") + enderecoCliente(*c) + QStringLiteral("</n> ") + kCrLf +
               linhasTelefoneCompras(*c, compras);
    } else if (tipoCupom.isEmpty()) {
      texto += QStringLiteral("</zera>") + kCrLf + QStringLiteral("<n>") +
               AlinharTexto(bairroVenda, QStringLiteral("E"), 40) + kCrLf + QStringLiteral("</n>") +
               QStringLiteral("<n><e>CLIENTE: ") + nome + QStringLiteral("</n></e>") + kCrLf +
               QStringLiteral("<n><e>") + enderecoCliente(*c) + QStringLiteral("</e></n> ") + kCrLf +
               linhasTelefoneCompras(*c, compras);
    } else if (tipoCupom == QLatin1String("D")) {
      // The test itself does the writing: when it returns true the block is already in texto. When
      // it returns false the delivery fee decides between the customer's own address and a counter
      // pickup, which prints no address.
      if (blocoEnderecoEntrega(conexao, idVenda, *c, compras, texto)) {
        // written with the delivery address
      } else if (VendaComTaxaEntrega(conexao, idVenda)) {
        texto += QStringLiteral("</zera>") + kCrLf + QStringLiteral("<ce><n><e>") + QStringLiteral("-") + bairroVenda +
                 QStringLiteral("-") + QStringLiteral("</e></n></ce>") + kCrLf + QStringLiteral("<n>CLIENTE: ") + nome +
                 QStringLiteral("</n>") + kCrLf + QStringLiteral("<n><e>") + enderecoCliente(*c) +
                 QStringLiteral("</e></n> ") + kCrLf + linhasTelefoneCompras(*c, compras);
      } else {
        texto += QStringLiteral("</zera><n>CLIENTE: ") + nome + QStringLiteral("</n>") + kCrLf +
                 QStringLiteral("N. Compras: ") + num(compras) + kCrLf + QStringLiteral("RETIRADA NO BALCAO") + kCrLf;
      }
    }
  }
  texto += QStringLiteral("</n>") + kCrLf;
  return texto;
}

void MontarGarconsAtendenteCupom(int idVenda, bool garcons, bool comSeparador, QString& texto) {
  MontarGarconsAtendenteCupom(ConexaoPrincipal(), idVenda, garcons, comSeparador, texto);
}

void MontarGarconsAtendenteCupom(db::Connection& conexao, int idVenda, bool garcons, bool comSeparador,
                                 QString& texto) {
  if (garcons) {
    auto q = NovaQuery(conexao);
    // The waiters' branch leaves texto as it was when the query gives no rows, and otherwise
    // appends to it. The attendant branch below assigns texto, so whatever the caller had
    // collected there is replaced.
    if (!AbrirSQL(*q,
                  QStringLiteral("select distinct u.usu_002 from vendaitem i join usuarios u on u.usu_001 = i.gar_001 "
                                 "where i.ven_001 = :VEN and i.gar_001 is not null order by 1"),
                  ArrayDeVariant(idVenda)))
      return;
    QStringList nomes;
    for (q->First(); !q->Eof(); q->Next()) nomes << q->Fields(0).AsString();
    texto += kCrLf + QStringLiteral("Garçom: ") + dev::EscaparTagsPos(nomes.join(QLatin1Char(','))) + kCrLf;
    return;
  }
  // The attendant line is written even when no name is found, with nothing after the label.
  QString nome;
  BuscarTexto(conexao, nome,
              QStringLiteral("select u.usu_002 from venda v join usuarios u on u.usu_001 = v.usu_001_1 "
                             "where v.ven_001 = :VEN"),
              ArrayDeVariant(idVenda));
  nome = dev::EscaparTagsPos(nome);
  if (comSeparador)
    texto = QStringLiteral("--------------------------------") + kCrLf + QStringLiteral("Atendente: ") + nome + kCrLf;
  else
    texto = kCrLf + QStringLiteral("Atendente: ") + nome + kCrLf;
}

void MontarLinhaOrigemPedido(int idVenda, bool& bIfood, bool& bSite, QString& texto) {
  MontarLinhaOrigemPedido(ConexaoPrincipal(), idVenda, bIfood, bSite, texto);
}

void MontarLinhaOrigemPedido(db::Connection& conexao, int idVenda, bool& bIfood, bool& bSite, QString& texto) {
  // The outputs are reset before the query, so a sale that cannot be read leaves both flags false
  // and the text empty, whatever the caller passed in.
  bIfood = false;
  bSite = false;
  texto.clear();
  auto q = NovaQuery(conexao);
  if (!AbrirSQL(*q, QStringLiteral("select pedido_ifood, id_ifood_novo, canal from venda where ven_001 = :VEN"),
                ArrayDeVariant(idVenda)))
    return;
  const int canal = q->FieldByName(QStringLiteral("canal")).AsInteger();
  // One field decides whether there is an order number and another supplies the number printed:
  // pedido_ifood is just tested for being empty, id_ifood_novo goes on paper. The channel flag is
  // set even when no line is written.
  const bool temPedido = !q->FieldByName(QStringLiteral("pedido_ifood")).AsString().isEmpty();
  const QString id = dev::EscaparTagsPos(q->FieldByName(QStringLiteral("id_ifood_novo")).AsString());
  if (canal == 1) {
    bIfood = true;
    if (temPedido) texto = QStringLiteral("Pedido IFOOD - ") + id + kCrLf;
  } else if (canal == 2) {
    bSite = true;
    if (temPedido) texto = QStringLiteral("Pedido SITE - ") + id + kCrLf;
  }
}

QString MontarLinhaSegundaVia(bool reimpressao, int largura) {
  if (!reimpressao) return QString();
  return AlinharTexto(QStringLiteral("** 2a. VIA"), QStringLiteral("C"), largura) + kCrLf;
}

bool PossuiPagamentoDinheiro(db::Connection& conexao, db::DataSet& pagamentos) {
  return percorrerPagamentos(conexao, pagamentos, QStringLiteral("select for_001 from formapgto where sfi_codigo = 1"));
}
bool PossuiPagamentoDinheiro(db::DataSet& pagamentos) {
  return PossuiPagamentoDinheiro(ConexaoPrincipal(), pagamentos);
}

bool ImprimeMaquinetaPagamento(db::Connection& conexao, db::DataSet& pagamentos) {
  return percorrerPagamentos(conexao, pagamentos,
                             QStringLiteral("select for_001 from formapgto where imprimir_maquineta"));
}
bool ImprimeMaquinetaPagamento(db::DataSet& pagamentos) {
  return ImprimeMaquinetaPagamento(ConexaoPrincipal(), pagamentos);
}

bool VendaComTaxaEntrega(db::Connection& conexao, int idVenda) {
  // Stays false when the sale has no row, so an unknown sale counts as one without delivery fee.
  bool valor = false;
  BuscarPermissao(conexao, valor,
                  QStringLiteral("select coalesce(b_taxa_entrega, false) from venda where ven_001 = :VEN"),
                  ArrayDeVariant(idVenda));
  return valor;
}
bool VendaComTaxaEntrega(int idVenda) { return VendaComTaxaEntrega(ConexaoPrincipal(), idVenda); }

// The customer's orders, each once (this one included): the sales made for
// the customer that were not cancelled. The stored counter of CLIENTES starts
// at 1 for a new customer and was raised by more than one step of an order.
int BuscarQuantidadeComprasCliente(db::Connection& conexao, int idCliente) {
  if (idCliente <= 0) return 0;
  int valor = 0;
  // The coalesce makes a sale with a null status count as not cancelled; a bare comparison with
  // null would drop it from the count.
  BuscarInteiro(conexao, valor,
                QStringLiteral("select count(*) from venda where cli_001 = :CLI and coalesce(sit_001, 0) <> 2"),
                ArrayDeVariant(idCliente));
  return valor;
}
int BuscarQuantidadeComprasCliente(int idCliente) {
  return BuscarQuantidadeComprasCliente(ConexaoPrincipal(), idCliente);
}
