/*
 * Shows the active items of one sale and, below them, the details of the item under the cursor.
 * AbrirItens opens the item query and copies all detail lines into an in-memory table; after that,
 * moving through the items merely filters this table again. FormShow drives the whole sequence, so
 * FPkVenda and the texts must be set before the dialog is shown. When no active item is found it
 * runs ZerarVendaSemItens before the footer and the labels are filled. An item counts as active
 * when its sit_001 is not 0, 1, 2 or 3, and the three queries on items repeat that condition.
 */
#include "sales/tables/TfrmItensMesas.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/db/Connection.h"
#include "platform/text/Format.h"
#include "sales/tables/HospedeMesa.h"
#include "shell/DailyLog.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/VendaRotinas.h"

TfrmItensMesas::TfrmItensMesas(QWidget* owner, THospedeMesa* hospede) : TfrmDialogoVenda(owner), Hospede(hospede) {
  setCaption(QStringLiteral("Itens da Mesa"));
  resize(900, 560);
  qrItens = std::make_shared<db::Query>(&frmmenu().Conexao());
  qrItens->ReadOnly = true;
  cdsDetalhes = std::make_shared<db::MemTable>();
  cdsDetalhes->addField(QStringLiteral("ite_001"), db::FieldType::Integer);
  cdsDetalhes->addField(QStringLiteral("descricao"), db::FieldType::String, 900);
  cdsDetalhes->addField(QStringLiteral("valor"), db::FieldType::Float);
  cdsDetalhes->CreateDataSet();
  // The details follow the current item.
  cdsDetalhes->OnFilterRecord = [this](db::DataSet& d) {
    return qrItens->Active() && !qrItens->IsEmpty() &&
           d.FieldByName(QStringLiteral("ite_001")).AsInteger() ==
               qrItens->FieldByName(QStringLiteral("ite_001")).AsInteger();
  };
  // The filter depends on another dataset's position, which the detail table cannot notice by
  // itself. Switching it off and on makes it test its rows again for the new item.
  qrItens->AfterScroll = [this](db::DataSet&) {
    cdsDetalhes->setFiltered(false);
    cdsDetalhes->setFiltered(true);
  };

  auto* dados = new QVBoxLayout(PnlDados);
  dados->setContentsMargins(8, 6, 8, 6);
  dsItens = new dbui::DataSource(qrItens, this);
  dsItens->setAutoEdit(false);
  cxGridItens = new dbui::DBGrid(PnlDados);
  cxGridItens->setObjectName(QStringLiteral("cxGridItens"));
  cxGridItens->setDataSource(dsItens);
  dbui::DBGridModel* m = cxGridItens->gridModel();
  m->addColumn(QStringLiteral("produto"), QStringLiteral("Produto"));
  m->addColumn(QStringLiteral("preco"), QStringLiteral("Preço")).DisplayFormat = QStringLiteral("#,##0.00");
  m->addColumn(QStringLiteral("quantidade"), QStringLiteral("Quantidade"));
  m->addColumn(QStringLiteral("total"), QStringLiteral("Total")).DisplayFormat = QStringLiteral("#,##0.00");
  m->addColumn(QStringLiteral("data_hora_lancamento"), QStringLiteral("Data / Hora")).DisplayFormat =
      QStringLiteral("dd/mm/yyyy hh:nn");
  m->addColumn(QStringLiteral("garcom"), QStringLiteral("Garçom"));
  m->addColumn(QStringLiteral("mesa_origem"), QStringLiteral("Mesa Origem"));
  m->columnsChanged();
  dados->addWidget(cxGridItens, 3);
  dsDetalhes = new dbui::DataSource(cdsDetalhes, this);
  dsDetalhes->setAutoEdit(false);
  cxGridDetalhes = new dbui::DBGrid(PnlDados);
  cxGridDetalhes->setObjectName(QStringLiteral("cxGridDetalhes"));
  cxGridDetalhes->setDataSource(dsDetalhes);
  dbui::DBGridModel* d = cxGridDetalhes->gridModel();
  d->addColumn(QStringLiteral("descricao"), QStringLiteral("Detalhes"));
  d->addColumn(QStringLiteral("valor"), QStringLiteral("Valor")).DisplayFormat = QStringLiteral("#,##0.00");
  d->columnsChanged();
  dados->addWidget(cxGridDetalhes, 1);
  auto* rodape = new QHBoxLayout;
  lbCliente = new QLabel(PnlDados);
  lbCpf = new QLabel(PnlDados);
  lbGuia = new QLabel(PnlDados);
  lbPreConta = new QLabel(PnlDados);
  lbRodape = new QLabel(PnlDados);
  lbRodape->setStyleSheet(QStringLiteral("font-weight: bold;"));
  // The four optional labels start hidden; FormShow shows those that turn out to have a value.
  for (QLabel* l : {lbCliente, lbCpf, lbGuia, lbPreConta}) {
    l->setVisible(false);
    rodape->addWidget(l);
  }
  rodape->addStretch(1);
  rodape->addWidget(lbRodape);
  dados->addLayout(rodape);
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelaClick(); });
}

void TfrmItensMesas::AbrirItens() {
  qrItens->Close();
  qrItens->SQL.setText(
      QStringLiteral("select vi.ite_001, m.mat_003 as produto, coalesce(vi.ite_003, 0) as preco,"
                     " coalesce(vi.ite_002, 0) as quantidade, coalesce(vi.ite_005, 0) as total, vi.data_hora_lancamento,"
                     " u.usu_002 as garcom, vi.mesa_transferencia as mesa_origem, vi.ite_006 as observacao"
                     " from vendaitem vi"
                     " left join materiais m on m.mat_001 = vi.mat_001 and m.emp_001 = vi.emp_001"
                     " left join usuarios u on u.usu_001 = vi.gar_001"
                     " where vi.ven_001 = :VEN and vi.emp_001 = :EMP and vi.sit_001 not in (0, 1, 2, 3)"
                     " order by vi.ite_001"));
  // The values go in the order in which the parameters appear in the text: the sale for :VEN, then
  // the company for :EMP.
  qrItens->setParams(ArrayDeVariant(FPkVenda, Projeto.iEmp));
  qrItens->Open();

  // The details: the observation first (value 0), then each add-on.
  cdsDetalhes->setFiltered(false);
  // Emptied before filling, or a second showing would add the same lines again.
  cdsDetalhes->EmptyDataSet();
  // All add-ons of the sale are read at once. The price is the first value that is not null: the
  // one recorded on the sale, then the product's, then the add-on's own, else 0. The last '' in
  // the description matters because 'Opc: ' joined to a null would make the whole text null. The
  // join with vendaitem leaves out add-ons of inactive items.
  auto opcionais = AbrirConsulta(
      QStringLiteral("select o.id_vendaitem, 'Opc: ' || coalesce(p.mat_003, op.descricao, '') as descricao,"
                     " coalesce(o.valor, p.mat_008, op.valor, 0) as valor"
                     " from vendaitemopcional o"
                     " join vendaitem vi on vi.ven_001 = o.id_venda and vi.emp_001 = o.id_empresa"
                     "  and vi.ite_001 = o.id_vendaitem and vi.sit_001 not in (0, 1, 2, 3)"
                     " left join materiais p on p.mat_001 = o.id_opcional and p.emp_001 = o.id_empresa"
                     " left join opcional op on op.id_opcional = o.id_opcional and op.id_empresa = o.id_empresa"
                     " where o.id_venda = :VEN and o.id_empresa = :EMP"
                     " order by o.id_vendaitem"),
      ArrayDeVariant(FPkVenda, Projeto.iEmp));
  auto linha = [this](int item, const QString& descricao, double valor) {
    cdsDetalhes->Append();
    cdsDetalhes->FieldByName(QStringLiteral("ite_001")).setAsInteger(item);
    cdsDetalhes->FieldByName(QStringLiteral("descricao")).setAsString(descricao);
    cdsDetalhes->FieldByName(QStringLiteral("valor")).setAsFloat(valor);
    cdsDetalhes->Post();
  };
  // For each item the add-on rows are walked again from the start and the matching ones copied. An
  // item with an observation and two add-ons gets three lines, the observation first.
  for (qrItens->First(); !qrItens->Eof(); qrItens->Next()) {
    const int item = qrItens->FieldByName(QStringLiteral("ite_001")).AsInteger();
    const QString obs = qrItens->FieldByName(QStringLiteral("observacao")).AsString().trimmed();
    if (!obs.isEmpty()) linha(item, obs, 0);
    for (opcionais->First(); !opcionais->Eof(); opcionais->Next())
      if (opcionais->FieldByName(QStringLiteral("id_vendaitem")).AsInteger() == item)
        linha(item, opcionais->FieldByName(QStringLiteral("descricao")).AsString(),
              opcionais->FieldByName(QStringLiteral("valor")).AsFloat());
  }
  // The loop ends past the last item. Going back to the first gives the grid its starting row and
  // the detail filter an item to match.
  qrItens->First();
  cdsDetalhes->setFiltered(true);
}

void TfrmItensMesas::ZerarVendaSemItens() {
  db::Connection& c = ConexaoPrincipal();
  db::TransactionScope tx(c);
  // The check for active items comes after the lock. Made before it, the answer could be out of
  // date by the time the update runs. Both early returns below leave before anything is written.
  BloquearTabelaChave(c, QStringLiteral("vendaitem"), FPkVenda);
  int ativo = 0;
  if (BuscarInteiro(c, ativo,
                    QStringLiteral("select 1 from vendaitem where ven_001 = :VEN and emp_001 = :EMP"
                                   " and sit_001 not in (0, 1, 2, 3) limit 1"),
                    ArrayDeVariant(FPkVenda, Projeto.iEmp)))
    return;
  double saldo = 0;
  // The balance is the total less the prepayments in situation 4: a total of 50.00 with 30.00
  // prepaid leaves 20.00 and the sale is zeroed, while 50.00 prepaid leaves 0 and it is not
  // touched. "for update" holds the sale's row until the transaction ends.
  BuscarDecimal(c, saldo,
                QStringLiteral("select coalesce(v.ven_009, 0) - coalesce((select sum(a.valor) from venda_pag_antecipado a"
                               "   where a.id_venda = v.ven_001 and a.id_empresa = v.emp_001 and a.id_situacao = 4), 0)"
                               " from venda v where v.ven_001 = :VEN and v.emp_001 = :EMP for update"),
                ArrayDeVariant(FPkVenda, Projeto.iEmp));
  // Rounded before the comparison, so a tiny remainder of the floating-point subtraction does not
  // pass for money.
  if (txt::ArredondarMoeda(saldo) <= 0) return;
  ExecutarSQLParametros(c, QStringLiteral("update venda set ven_007 = 0, ven_008 = 0, ven_009 = 0"
                                          " where ven_001 = :VEN and emp_001 = :EMP"),
                        ArrayDeVariant(FPkVenda, Projeto.iEmp));
  tx.commit();
  // Set after the commit, so FormShow does not refresh the map for a change that failed to be
  // stored.
  ZerouVenda = true;
}

void TfrmItensMesas::FormShow() {
  TfrmDialogoVenda::FormShow();
  setTitulo(Titulo.isEmpty() ? QStringLiteral("Itens da Mesa - ") + QString::number(Mesa) : Titulo);
  AbrirItens();
  if (qrItens->IsEmpty()) {
    ZerarVendaSemItens();
    // The host is optional, and the map is told only when the sale really changed.
    if (ZerouVenda && Hospede) Hospede->AtualizarMapa();
  }
  double total = 0;
  // Adds up the item totals by walking the query, which moves the cursor and with it the detail
  // filter; the First below brings both back to the first item.
  for (qrItens->First(); !qrItens->Eof(); qrItens->Next()) total += qrItens->FieldByName(QStringLiteral("total")).AsFloat();
  qrItens->First();
  lbRodape->setText(txt::Format(QStringLiteral("Itens: %d | Total R$ %.2f"), {qrItens->RecordCount(), total}));

  // A blank value hides its label, so a sale without a guide shows no lone "Guia: " in the footer.
  auto mostrar = [](QLabel* l, const QString& texto, const QString& valor) {
    l->setText(texto + valor);
    l->setVisible(!valor.trimmed().isEmpty());
  };
  mostrar(lbCliente, QStringLiteral("Cliente: "), NomeCliente);
  mostrar(lbCpf, QStringLiteral("CPF/CNPJ: "), CpfCliente);
  QString guia, conta;
  BuscarTexto(guia,
              QStringLiteral("select u.usu_002 from venda v join usuarios u on u.usu_001 = v.id_guia"
                             " where v.ven_001 = :VEN and v.emp_001 = :EMP"),
              ArrayDeVariant(FPkVenda, Projeto.iEmp));
  BuscarTexto(conta,
              QStringLiteral("select u.usu_003 from venda v join usuarios u on u.usu_001 = v.id_usuario_conta"
                             " where v.ven_001 = :VEN and v.emp_001 = :EMP"),
              ArrayDeVariant(FPkVenda, Projeto.iEmp));
  mostrar(lbGuia, QStringLiteral("Guia: "), guia);
  mostrar(lbPreConta, QStringLiteral("Pré-Conta: "), conta);
  GravarLogDiario(QStringLiteral("Entrou na tela ITENS DA MESA: Venda No. ") + QString::number(FPkVenda), 0);
}
