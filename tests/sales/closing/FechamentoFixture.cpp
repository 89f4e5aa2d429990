/*
 * Seeds a database with one open sale, drives a payment list over it and runs the closing
 * procedure on the result. SetUp writes the rows, fills the matching records in memory and answers
 * the modal dialogs from fixture fields; pagar and antecipar then fill the list, and fechar copies
 * its totals into the sale and executes. The text helpers read the tables back for comparison, and
 * the three NFC-e functions build scripted back-end answers. The dialog and list callbacks read
 * the fixture's fields when they are called, so a test may change those fields after SetUp, as
 * long as it does so before the step that uses them.
 */
#include "FechamentoFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <stdexcept>

#include "ServidorTlsLocal.h"
#include "platform/app/Clock.h"
#include "platform/security/Segredos.h"
#include "platform/text/Format.h"
#include "sales/closing/TfrmPDVFechamento.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/TfrmBuscaRegistro.h"

namespace kvtest {

namespace {
// Five seconds behind the application clock that SetUp installs (21:30:00 against 21:30:05), so a
// stored time shows which of the two clocks it came from.
const QDateTime kServidor(QDate(2026, 5, 10), QTime(21, 30, 0));
}

// Both controls are enabled first, so the line can be filled whatever state the form left it in.
// The method is found by the id kept as item data; an id that is not in the combo gives index -1,
// which leaves nothing selected.
void PagarLinhaPDV(TfrmPDVFechamento& f, int linha, int forma, double valor) {
  QComboBox* c = f.cbFormaPag(linha);
  c->setEnabled(true);
  f.edValorPag(linha)->setEnabled(true);
  c->setCurrentIndex(c->findData(forma));
  f.edValorPag(linha)->setText(txt::Format(QStringLiteral("%.2f"), {valor}));
  f.edValorPagChange(linha);
}

// Both events go straight to the amount field, so the release reaches it even if the press has
// already moved the focus. The checks inside are non-fatal: the focused widget is returned even
// when one of them fails.
QWidget* TeclaNoValorDePagamento(QWidget& form, QLineEdit& valor, int tecla, const QString& caractere) {
  form.show();
  form.activateWindow();
  QApplication::setActiveWindow(&form);
  valor.setFocus();
  // Lets the pending show, activation and focus events run; the key test means nothing until the
  // field really holds the focus.
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), &valor) << "the amount field has the focus";
  const QString antes = valor.text();
  QKeyEvent press(QEvent::KeyPress, tecla, Qt::NoModifier, caractere);
  QKeyEvent release(QEvent::KeyRelease, tecla, Qt::NoModifier, caractere);
  QApplication::sendEvent(&valor, &press);
  QApplication::sendEvent(&valor, &release);
  // Runs whatever the key handlers queued, so that a deferred focus change is visible in the value
  // returned.
  QApplication::processEvents();
  EXPECT_EQ(valor.text(), antes) << "the key typed nothing";
  return QApplication::focusWidget();
}

// The key is the same on each call and only the number varies. An id with no sale in company 1
// updates no row and raises nothing here.
void GravarDocumentoAutorizado(int idVenda, int numero) {
  auto q = NovaQuery();
  DefinirSQL(*q, QStringLiteral("update venda set ven_038 = '35260512345678000199650010000005551000005551', "
                                "numero_cupom = :NUM, tipofiscal = 'NFCE' where ven_001 = :VEN and emp_001 = 1"));
  q->ParamByName(QStringLiteral("NUM")).setAsInteger(numero);
  q->ParamByName(QStringLiteral("VEN")).setAsInteger(idVenda);
  q->ExecSQL();
}

// Units, products and IBPT rates are emptied first, so the fixed ids can be inserted again on a
// second call. Products 101 and 104 share one NCM, which is why three rate rows serve four
// products. The company's own default rates are set to null, leaving the IBPT rows as the rates
// given here.
void PrepararEmissorNFCe(db::Connection& c, const QString& csc) {
  c.execScript(QStringLiteral(
      "update empresas set emp_002 = 'RESTAURANTE BOM SABOR LTDA', emp_003 = 'BOM SABOR', emp_004 = '11222333000181',"
      "  emp_005 = '110042490114', emp_006 = '123', emp_007 = '100', emp_008 = 'LOJA 1', emp_013 = '1133334444',"
      "  cep_002 = '01001000', cep_003 = 'CENTRO', cep_004 = 'RUA DAS FLORES', cid_001 = 1, crt_codigo = 1,"
      "  numero_nfce = 100, serie_nfce = 1, aliqfednacionalpadrao = null, aliqestadualpadrao = null,"
      "  aliqmunicipalpadrao = null, mensagem_fiscal = null,"
      "  nfce_arquivopfx = '%1', nfce_senha = '%2', nfce_idtoken = '1', nfce_token = '%3';"
      "delete from unidades; delete from materiais; delete from ibpt;"
      "insert into unidades (uni_001, emp_001, uni_002, uni_003) values (1, 1, 'UNIDADE', 'UN'), (2, 1, 'LITRO', 'LT');"
      "insert into materiais (mat_001, emp_001, mat_003, uni_001, id_setor, ncm, cest, cfop_consumidor, orm_codigo,"
      "  cst_consumidor, cso_codigo, icms, pis_codigo_saida, pis, cof_codigo_saida, cofins, redbasecalcicms,"
      "  redbasecalcst, tipo_produto) values"
      "  (101, 1, 'X-BURGER', 1, 1, '21069090', '1710100', '5102', 0, 0, 102, 18, 1, 1.65, 1, 7.6, 0, 0, 0),"
      "  (102, 1, 'SUCO LARANJA', 2, 1, '20091200', null, '5102', 0, 20, 500, 12, 49, 0, 49, 0, 40, 0, 0),"
      "  (103, 1, 'AGUA MINERAL', 1, 1, '22011000', null, '5405', 2, 60, 101, 7, 4, 0.65, 4, 3, 0, 10, 0),"
      "  (104, 1, 'BACON EXTRA', 1, 1, '21069090', null, '5102', 0, 0, 102, 0, 49, 0, 49, 0, 0, 0, 2);"
      "insert into ibpt (ncm, aliqfednacional, aliqestadual, aliqmunicipal) values"
      "  ('21069090', 13.45, 18, 0), ('20091200', 8.1, 12, 0.5), ('22011000', 4.2, 18, 0);")
                   .arg(ServidorHttpsLocal::certificadoCliente().pfx,
                        seg::GuardarSegredo(QString::fromUtf8(ServidorHttpsLocal::senhaCliente())),
                        seg::GuardarSegredo(csc)));
}

// The base class goes first because the script below needs its connection, and the QApplication
// must exist before a dialog is created.
void FechamentoTest::SetUp() {
  DbTest::SetUp();
  ensureQApplication();
  app::setClock([] { return QDateTime(QDate(2026, 5, 10), QTime(21, 30, 5)); });
  setRelogioServidor([](db::Connection&) { return kServidor; });
  // Tables are emptied with links and detail rows before the rows they point to: mesa lets go of
  // its sale, and vendaitem goes before venda. Customers with ids of 0 or less and user 1 are
  // kept. The item totals are 1 x 40, 1 x 30 and 2 x 10, which make the 90 in ven_009; change one
  // and the sale row, venda.total and FSubTotal must follow.
  conn().execScript(QStringLiteral(
      "update mesa set id_venda = null; delete from mesa; delete from vendaitem; delete from venda;"
      "delete from encerravendaitem; delete from encerravenda; delete from caixaitem; delete from caixa;"
      "delete from creceber; delete from movimentocontacliente; delete from trocogarcom; delete from vendadesconto;"
      "delete from venda_pag_antecipado; delete from historico_estoque; delete from vendaitemopcional;"
      "delete from clientes where cli_001 > 0; delete from formapgto; delete from usuarios where usu_001 > 1;"
      "insert into formapgto (for_001, emp_001, for_002, sfi_codigo, b_fiado, id_conta, sit_001, invisivel) values"
      "  (1, 1, 'DINHEIRO', 1, false, null, 4, false), (2, 1, 'CARTAO CREDITO', 3, false, null, 4, false),"
      "  (3, 1, 'CARTAO DEBITO', 4, false, null, 4, false), (4, 1, 'PIX', 17, false, null, 4, false),"
      "  (7, 1, 'FIADO', 10, true, 9, 4, false);"
      "insert into caixa (id_caixa, id_empresa, data_abertura, valor_inicial, id_usuario, id_situacao)"
      "  values (5, 1, '2026-05-10 08:00', 0, 1, 4);"
      "insert into venda (ven_001, emp_001, ven_024, sit_001, ven_029, ven_009, desconto_total, id_caixa_abertura,"
      "  ven_025, cpf_cliente, nome_cliente, dat_001_1, ven_004, status_integracao)"
      "  values (700, 1, 'M', 8, 31, 90, 0, 5, 3, '', 'MESA 3', '2026-05-10 19:00', '2026-05-10 19:00', 1);"
      "insert into vendaitem (ven_001, emp_001, ite_001, mat_001, ite_002, ite_003, ite_005, sit_001, ite_012) values"
      "  (700, 1, 1, 101, 1, 40, 40, 4, 'N'), (700, 1, 2, 102, 1, 30, 30, 4, 'N'), (700, 1, 3, 103, 2, 10, 20, 4, 'N');"
      "insert into mesa (mes_001, emp_001, mes_002, sit_001, id_venda) values (3, 1, 'MESA 3', 4, 700);"
      "insert into clientes (cli_001, emp_001, cli_002, cli_004, sit_001, saldo_atual, limite_credito, b_limite_fiado,"
      "  id_situacao_spc) values (10, 1, 'MARIA', '', 4, 0, 500, true, 1);"
      "insert into usuarios (usu_001, usu_002, sit_001, b_funcao_garcom) values (2, 'JOAO', 4, true);"
      "update empresas set taxa_comissao = false, b_utiliza_controle_cliente = false, des_aber_auto = false;"));
  Projeto.iIDCaixa = 5;
  Projeto.sUsuario = QStringLiteral("administrador");

  // The in-memory copy of row 700. The closing receives this record and not the row, so the two
  // have to agree on number, type, session and total.
  venda = VendaFechamento{};
  venda.id_venda = 700;
  venda.nro_venda = 31;
  venda.tipo_venda = QStringLiteral("M");
  venda.nome_cliente = QStringLiteral("MESA 3");
  venda.id_caixa = 5;
  venda.total = 90;
  opcoes = OpcoesFechamento{};
  opcoes.ckImprimirCupom = false;
  opcoes.FModoMesas = true;
  opcoes.FSubTotal = 90;
  passos = PassosFechamento{};
  variante = VarianteFechamento::Mesa;
  // Three instalments of 30 cover the total of 90, due every 30 days from the sale date of 10 May:
  // 9 June, 9 July and 8 August. The fourth row carries no amount and is flagged as the customer's
  // balance.
  plano = {{QStringLiteral("31-1"), QDate(2026, 6, 9), 30, false},
           {QStringLiteral("31-2"), QDate(2026, 7, 9), 30, false},
           {QStringLiteral("31-3"), QDate(2026, 8, 8), 30, false},
           {QStringLiteral("Saldo do cliente"), QDate(2026, 5, 10), 0, true}};
  confirmaCrediario = true;
  clienteCrediario = 10;
  garcomEscolhido = 0;

  lista = std::make_unique<TListaPagamentos>();
  // Both callbacks read through the fixture instead of holding a value, so a later change to
  // venda.total or to the amount set by pagar reaches the list. They are in place before the list
  // is first used.
  lista->ValorDevido = [this] { return venda.total; };
  lista->ValorCampo = [this] { return campo_; };
  lista->ContarFormasPagamento();
  lista->carregaPagamentosBotoes();

  // The creator that was registered before is kept for TearDown to put back. An argument absent
  // from the list reads as 0.
  crediarioAnterior_ = SubstituirFormulario(
      QStringLiteral("TfrmVendaFiadoCrediario"), [](QWidget* owner, const QVariantList& a) -> std::unique_ptr<QDialog> {
        return std::make_unique<CrediarioTeste>(owner, a.value(0).toInt(), a.value(1).toInt(), a.value(2).toDouble());
      });
  // One script serves every modal dialog of a closing and tells them apart by type. An unexpected
  // dialog fails the test and is answered with 0, so the run goes on instead of waiting for input.
  modal = std::make_unique<ModalScript>([this](QDialog& d) {
    if (auto* c = dynamic_cast<TfrmVendaFiadoCrediario*>(&d)) {
      // The double's FormShow does nothing, so the plan has to be put into the dataset here,
      // before the confirmation.
      for (const ParcelaFiado& p : plano) {
        c->cdsParcelasFiado.Append();
        c->cdsParcelasFiado.FieldByName(QStringLiteral("documento")).setAsString(p.documento);
        c->cdsParcelasFiado.FieldByName(QStringLiteral("vencimento")).setAsDate(p.vencimento);
        c->cdsParcelasFiado.FieldByName(QStringLiteral("valor")).setAsFloat(p.valor);
        c->cdsParcelasFiado.FieldByName(QStringLiteral("parcela_saldo_cliente")).setAsBoolean(p.parcela_saldo_cliente);
        c->cdsParcelasFiado.Post();
      }
      c->id_cliente = clienteCrediario;
      // The double's confirmation only sets Tag to 1; without it the dialog returns the Tag it
      // already had.
      if (confirmaCrediario) c->btConfirmaClick();
      return c->Tag;
    }
    if (auto* b = dynamic_cast<TfrmBuscaRegistro*>(&d)) {
      if (garcomEscolhido <= 0) return 0;
      b->valor_retorno = garcomEscolhido;
      b->Tag = 1;
      return 1;
    }
    ADD_FAILURE() << "janela inesperada: " << d.metaObject()->className();
    return 0;
  });
}

// The script goes first because it captures the fixture, and the base class last, once the list is
// gone and the form creator and server clock are restored.
void FechamentoTest::TearDown() {
  modal.reset();
  SubstituirFormulario(QStringLiteral("TfrmVendaFiadoCrediario"), crediarioAnterior_);
  lista.reset();
  setRelogioServidor({});
  DbTest::TearDown();
}

// Changes the row, the record and the variant together, since fechar works from the last two while
// the database holds the first. Call it before fechar; the items and the total of 90 stay.
void FechamentoTest::usarBalcao() {
  conn().execScript(
      QStringLiteral("update venda set ven_024 = 'B', sit_001 = 0, ven_025 = null where ven_001 = 700;"
                     "update mesa set id_venda = null, sit_001 = 4;"));
  venda.tipo_venda = QStringLiteral("B");
  variante = VarianteFechamento::Balcao;
  opcoes.FModoMesas = false;
}

void FechamentoTest::pagar(int forma, double valor) {
  // Must be set before the list is touched, because ValorCampo hands this field over as the typed
  // amount.
  campo_ = valor;
  lista->carregaPagamentosBotoes();
  lista->btonclick(forma);
}

// Both statements use the same parameter names, so one loop binds them. The movement number is the
// session's highest plus one; with no movements the aggregate still yields a row, and coalesce
// makes the first number 1.
void FechamentoTest::antecipar(int forma, double valor) {
  for (const QString& sql :
       {QStringLiteral("insert into venda_pag_antecipado (id_venda, id_empresa, id_formapgto, valor, id_caixa, "
                       "id_situacao) values (700, 1, :FORMA, :VALOR, 5, 4)"),
        QStringLiteral(
            "insert into caixaitem (id_caixa, id_empresa, item, tipo_movimento, valor, id_formapgto, id_venda,"
            "  classificacao, antecipado) select 5, 1, coalesce(max(item), 0) + 1, 'E', :VALOR, :FORMA, 700,"
            "  'V', true from caixaitem where id_caixa = 5 and id_empresa = 1")}) {
    auto q = NovaQuery();
    DefinirSQL(*q, sql);
    q->ParamByName(QStringLiteral("FORMA")).setAsInteger(forma);
    q->ParamByName(QStringLiteral("VALOR")).setAsFloat(valor);
    q->ExecSQL();
  }
  // Drops the rows already in the list before loading the advances from the database, so advances
  // come before any call to pagar whose payment should remain.
  lista->cdsParcelasPagamentos.EmptyDataSet();
  lista->CarregarPagamentosAntecipados(700);
}

ResultadoFechamento FechamentoTest::fechar() {
  // The totals must be recalculated before they are copied: the closing gets them through venda,
  // which does not follow the list by itself.
  lista->CalculaValorPago(true);
  venda.total_pago = lista->total_pago;
  venda.valor_restante = lista->valor_restante;
  venda.valor_troco = lista->valor_troco;
  TFechamentoVenda fechamento(variante, venda, lista->Parcelas(), opcoes, passos);
  return fechamento.Executar();
}

// Gives the first column of the first row. No row, a null and an empty text all come back as an
// empty string, so a test cannot tell them apart here.
QString FechamentoTest::texto(const QString& sql) {
  auto r = conn().exec(sql);
  return r->rows() == 0 || r->isNull(0, 0) ? QString() : r->value(0, 0).toString();
}

// Rows are sorted by their own text, so two snapshots are equal whenever the contents are, even if
// an update moved rows in storage. An empty table leaves just its heading. Changes to a table
// outside this list go unnoticed.
QString FechamentoTest::retrato() {
  QStringList partes;
  for (const char* tabela : {"venda", "vendaitem", "caixa", "caixaitem", "encerravenda", "encerravendaitem", "creceber",
                             "movimentocontacliente", "clientes", "mesa", "trocogarcom", "vendadesconto",
                             "venda_pag_antecipado", "historico_estoque", "empresas"})
    partes << QString::fromLatin1(tabela) + QStringLiteral(":\n") +
                  texto(QStringLiteral("select string_agg(t::text, E'\\n' order by t::text) from %1 t")
                            .arg(QString::fromLatin1(tabela)));
  return partes.join(QLatin1Char('\n'));
}

// Reads the whole table with no filter by sale, relying on SetUp having emptied it. A null in any
// of the four columns makes the joined text null, and string_agg then skips that row.
QString FechamentoTest::itens() {
  return texto(
      QStringLiteral("select string_agg(ite_001 || ':' || ite_003 || ':' || troco_dinheiro || ':' || "
                     "id_formapgto, ' ' order by ite_001) from encerravendaitem"));
}

// The two coalesce calls keep a movement with no payment row or no advance flag in the text, shown
// as "-"; otherwise the null would remove it. A movement from antecipar ends in ":true".
QString FechamentoTest::movimentos() {
  return texto(
      QStringLiteral("select string_agg(item || ':' || id_formapgto || ':' || valor || ':' || "
                     "coalesce(item_encerravenda::text, '-') || ':' || coalesce(antecipado::text, '-'), ' ' "
                     "order by item) from caixaitem"));
}

// Stores the key and number 555 in the sale before answering true, so a caller that reads the sale
// afterwards finds the document there. Code and message are left as they came.
std::function<bool(const PedidoNFCe&, int&, QString&)> FechamentoTest::autorizaNFCe() {
  return [](const PedidoNFCe& p, int&, QString&) {
    GravarDocumentoAutorizado(p.pk_venda, 555);
    return true;
  };
}

// Code and text are captured by value because the returned function outlives this call. Nothing is
// written to the sale.
std::function<bool(const PedidoNFCe&, int&, QString&)> FechamentoTest::recusaNFCe(int codigo, const QString& texto) {
  return [codigo, texto](const PedidoNFCe&, int& c, QString& m) {
    c = codigo;
    m = texto;
    return false;
  };
}

std::function<bool(const PedidoNFCe&, int&, QString&)> FechamentoTest::levantaNFCe(const QString& texto) {
  // The return type is spelled out because a body that only throws would be deduced as void, which
  // does not convert to a function returning bool.
  return [texto](const PedidoNFCe&, int&, QString&) -> bool { throw std::runtime_error(texto.toStdString()); };
}

}  // namespace kvtest
