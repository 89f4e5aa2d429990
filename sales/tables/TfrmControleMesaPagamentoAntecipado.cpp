/*
 * Takes and cancels payments received before a table's sale is closed, and builds the receipt for
 * them. The list dialog reads the active rows, keeps two running figures in memory and opens the
 * entry dialog modally; when that returns, it reads the rows and the sum again instead of relying
 * on a result. Each transaction checks and holds the cash session before it writes, and the
 * figures in memory change only after the commit. The movement number stored at entry is what the
 * deletion later uses to find the cash entry.
 */
#include "sales/tables/TfrmControleMesaPagamentoAntecipado.h"

#include <QFormLayout>
#include <QVBoxLayout>
#include <cmath>

#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/db/DataSource.h"
#include "reports/Saida.h"
#include "sales/tables/HospedeMesa.h"
#include "sales/tables/PreContaMesa.h"
#include "shell/Caixa.h"
#include "shell/DailyLog.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/FormFactory.h"

namespace {

QString reais(double v) { return txt::Format(QStringLiteral("R$ %.2f"), {v}); }

// The session's cash session is open; locks its row until the transaction ends,
// so it cannot be closed meanwhile.
bool caixaAberto(db::Connection& c, int idCaixa) {
  int achou = 0;
  // The answer is whether a row came back; achou only receives the constant 1. An id of zero or
  // less, such as the 0 btExcluirClick reads from a row without a cash session, is refused without
  // a query. The share lock lets several terminals record in the same session at once but makes an
  // update of that row wait. Call it inside a transaction, or the lock ends with the statement.
  return idCaixa > 0 &&
         BuscarInteiro(c, achou,
                       QStringLiteral("select 1 from caixa where id_caixa = :CAIXA and id_empresa = :EMP"
                                      " and id_situacao = 4 for share"),
                       ArrayDeVariant(idCaixa, Projeto.iEmp));
}

}  // namespace

// ================================================================== the receipt

rel::Relatorio ReciboPagamentoAntecipado(const CabecalhoPreConta& h, const QString& forma, double valor,
                                         const QDateTime& agora) {
  // The blocks follow the order in which they are added here, so moving a call moves its line on
  // the receipt.
  rel::Relatorio r(h.fantasia);
  r.cabecalho << h.endereco << h.bairro << h.cidade << QStringLiteral("Fone.:") + h.fone;
  r.emissao = agora;
  // Adds one text block for each call; only the lines passed with true come out bold.
  auto texto = [&](const QString& t, bool negrito = false) {
    auto& b = r.adicionar<rel::BlocoTexto>();
    b.texto = t;
    b.negrito = negrito;
  };
  texto(QStringLiteral("*** CUPOM PARA SIMPLES CONFERENCIA *** "), true);
  texto(h.descricao_mesa, true);
  auto& campos = r.adicionar<rel::BlocoCampos>();
  campos.porLinha = 1;
  campos.adicionar(QStringLiteral("Cliente:"), h.observacao);
  campos.adicionar(QStringLiteral("Abertura:"), h.abertura, rel::Formato::DataHora);
  // The closing time is the moment passed in for printing, the same as the issue time, not a value
  // read from the sale.
  campos.adicionar(QStringLiteral("Fechamento:"), agora, rel::Formato::DataHora);
  texto(QStringLiteral("*** RECIBO DE PAGAMENTO ***"), true);
  texto(forma);
  texto(QStringLiteral("R$: ") + txt::FormatFloat(QStringLiteral("#,##0.00"), valor), true);
  return r;
}

// ================================================================== the entry dialog

TfrmControleMesaPagamentoAntecipadoNovo::TfrmControleMesaPagamentoAntecipadoNovo(QWidget* sender, int id_venda,
                                                                                 int id_usuario, double valor_maximo,
                                                                                 bool modo_touch, THospedeMesa* h)
    : TfrmDialogoVenda(sender),
      FIdVenda(id_venda),
      FIdUsuario(id_usuario),
      FValorMaximo(valor_maximo),
      FModoTouch(modo_touch),
      hospede(h) {
  setCaption(QStringLiteral("Controle de mesa - Pagamento antecipado"));
  setTitulo(QStringLiteral("Pagamento Antecipado"));
  resize(460, 300);
  auto* dados = new QFormLayout(PnlDados);
  dados->setContentsMargins(12, 8, 12, 8);
  lbDescricao = new QLabel(PnlDados);
  cbFormaPagamento = new QComboBox(PnlDados);
  cbFormaPagamento->setObjectName(QStringLiteral("cbFormaPagamento"));
  edValor = new TCampoValor(PnlDados, 0, txt::kMaiorValor);
  edValor->setObjectName(QStringLiteral("edValor"));
  edObservacao = new QLineEdit(PnlDados);
  edObservacao->setObjectName(QStringLiteral("edObservacao"));
  edObservacao->setMaxLength(1000);
  dados->addRow(lbDescricao);
  dados->addRow(QStringLiteral("Forma de pagamento"), cbFormaPagamento);
  dados->addRow(QStringLiteral("Valor"), edValor);
  dados->addRow(QStringLiteral("Observação"), edObservacao);
  btConfirmar = adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmaClick(); });
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelaClick(); });
  // textEdited fires for typing only, not for setText, so edValorChange can rewrite the field
  // without calling itself again.
  connect(edValor, &QLineEdit::textEdited, this, [this] { executar([this] { edValorChange(); }); });

  // Kept for the life of the dialog, because btConfirmaClick also puts it into the note of the
  // cash movement.
  sDescricaoVenda = DescricaoVendaMesa(ConexaoPrincipal(), FIdVenda, QStringLiteral("VENDA"));
  lbDescricao->setText(sDescricaoVenda);
  // Methods flagged b_fiado or b_devolucao are not offered; a null flag counts as not set. The id
  // travels as the item's data, so btConfirmaClick never has to look a method up by its name.
  auto q = AbrirConsulta(QStringLiteral("select for_001, for_002 from formapgto where emp_001 = :EMP and sit_001 = 4"
                                        " and coalesce(b_fiado, false) = false and coalesce(b_devolucao, false) = false"
                                        " order by for_002"),
                         ArrayDeVariant(Projeto.iEmp));
  for (q->First(); !q->Eof(); q->Next()) cbFormaPagamento->addItem(q->Fields(1).AsString(), q->Fields(0).AsInteger());
  edValor->setValue(0);
}

void TfrmControleMesaPagamentoAntecipadoNovo::FormShow() {
  TfrmDialogoVenda::FormShow();
  // The first method by name is preselected. With no method to offer the index is -1, which
  // btConfirmaClick refuses.
  cbFormaPagamento->setCurrentIndex(cbFormaPagamento->count() > 0 ? 0 : -1);
  edValor->setFocus();
  edValor->selectAll();
}

void TfrmControleMesaPagamentoAntecipadoNovo::edValorChange() {
  QString t = edValor->text();
  // The text is set again only when there is a minus sign to drop: setText moves the cursor to the
  // end and clears the undo history, which would disturb ordinary typing in the middle of the
  // amount.
  if (t.contains(QLatin1Char('-'))) edValor->setText(t.remove(QLatin1Char('-')));
}

// Checks run from the field outwards: amount, limit, method, then the cash session inside the
// transaction. Each refusal returns with bNovo still true, so the user can correct the entry and
// confirm again.
void TfrmControleMesaPagamentoAntecipadoNovo::btConfirmaClick() {
  // Once a payment is recorded, another confirmation in the same dialog does nothing, so one entry
  // cannot be recorded twice.
  if (!bNovo) return;
  double valor = edValor->ValorConfirmado();
  // This test must come before the comparisons below: NaN compares false with everything, so it
  // would pass "valor <= 0" and go on towards the database.
  if (std::isnan(valor)) {  // not an amount: the field said so
    edValor->setFocus();
    return;
  }
  // A negative amount is taken as positive, so -5 counts as 5 and the test below is left with zero
  // to refuse.
  valor = std::abs(valor);
  if (valor <= 0) {
    ui::Mensagem(QStringLiteral("Valor inválido!"), QStringLiteral("Atenção"), ui::Ok, ui::Icon::Warning, ui::Ok);
    edValor->setFocus();
    return;
  }
  // Far beyond what the table owes (a mistyped amount) is refused before anything is written.
  QString motivo;
  if (FValorMaximo > 0 && !txt::PagamentoAceitavel(valor, FValorMaximo, motivo)) {
    ui::Aviso(motivo);
    edValor->setFocus();
    return;
  }
  if (cbFormaPagamento->currentIndex() < 0) {
    ui::Aviso(QStringLiteral("Selecione uma forma de pagamento!"));
    return;
  }
  const int forma = cbFormaPagamento->currentData().toInt();
  {
    db::Connection& c = ConexaoPrincipal();
    db::TransactionScope tx(c);
    // Checked inside the transaction so that the session stays open until the commit. Returning
    // from here leaves the scope without a commit, before anything was written.
    if (!caixaAberto(c, Projeto.iIDCaixa)) {
      ui::Aviso(QStringLiteral("Não existe caixa aberto para o usuário ") + Projeto.sUsuario + QStringLiteral("!"));
      return;
    }
    // The returned number identifies this entry within the cash session. It has to be known before
    // the venda_pag_antecipado row is inserted, because that row stores it.
    const int movimento = LancarItemCaixa(c, {.idCaixa = Projeto.iIDCaixa,
                                              .idFormaPgto = forma,
                                              .sTipoMovimento = QStringLiteral("E"),
                                              .dValor = valor,
                                              .sObservacao = QStringLiteral("Pagamento antecipado ") + sDescricaoVenda +
                                                             edObservacao->text(),
                                              .idVenda = FIdVenda,
                                              .bAntecipado = true,
                                              .sClassificacao = QStringLiteral("V")});
    // The addition is done by the database on the current column value, so payments from two
    // terminals add up instead of overwriting each other. A null total counts as 0.
    ExecutarSQLParametros(c,
                          QStringLiteral("update venda set total_pgto_antecipado = coalesce(total_pgto_antecipado, 0)"
                                         " + :VALOR where ven_001 = :VEN and emp_001 = :EMP"),
                          ArrayDeVariant(valor, FIdVenda, Projeto.iEmp));
    // Session and movement number are stored together because btExcluirClick needs both to find
    // the cash entry. Without a movement number the payment could not be deleted later.
    ExecutarSQLParametros(c,
                          QStringLiteral("insert into venda_pag_antecipado (id_venda, id_empresa, id_formapgto, valor,"
                                         " observacao, id_caixa, id_caixaitem, id_usuario) values (:VEN, :EMP, :FORMA,"
                                         " :VALOR, :OBS, :CAIXA, :ITEM, :USU)"),
                          ArrayDeVariant(FIdVenda, Projeto.iEmp, forma, valor, edObservacao->text().left(1000),
                                         Projeto.iIDCaixa, movimento, FIdUsuario));
    tx.commit();
  }
  // Set right after the commit and before the question. If printing ends in an AbortException,
  // Close below is not reached and the dialog stays open, but confirming again no longer records
  // anything.
  bNovo = false;
  Tag = 1;
  // Recorded: the receipt is a question after the commit, and its failure undoes nothing.
  if (ui::Pergunta(QStringLiteral("Deseja imprimir o recibo do pagamento?"))) ImprimirRecibo(forma, valor);
  Close();
}

// Runs after the payment is committed, so ordinary errors stop here: they are logged and shown
// with a text saying that the payment stands. Letting them out would skip the Close in
// btConfirmaClick.
void TfrmControleMesaPagamentoAntecipadoNovo::ImprimirRecibo(int idFormaPgto, double valor) {
  try {
    CabecalhoPreConta cabecalho;
    // The host is optional (null by default); without one, a pre-bill is created just to read the
    // header.
    if (hospede) {
      cabecalho = hospede->PreConta().CabecalhoVenda(FIdVenda);
    } else {
      cabecalho = CriarPreConta(kPreContaRelatorios)->CabecalhoVenda(FIdVenda);
    }
    QString forma;
    BuscarTexto(forma, QStringLiteral("select for_002 from formapgto where for_001 = :FORMA and emp_001 = :EMP"),
                ArrayDeVariant(idFormaPgto, Projeto.iEmp));
    rel::Imprimir(ReciboPagamentoAntecipado(cabecalho, forma, valor, app::agora()),
                  frmmenu().LerString(QStringLiteral("CAMIMPCAIXA"), QString()));
  } catch (const ui::AbortException&) {
    // A quiet cancellation is passed on as it is. This handler stands before the general one so
    // that a cancellation is not logged and shown as a printing error.
    throw;
  } catch (const std::exception& e) {
    GravarLogDiario(QStringLiteral("Erro ao imprimir o recibo do pagamento antecipado: ") + QString::fromUtf8(e.what()),
                    1);
    ui::Erro(QStringLiteral("O pagamento foi registrado, mas o recibo não foi impresso: ") + QString::fromUtf8(e.what()));
  }
}

// ================================================================== the list

TfrmControleMesaPagamentoAntecipado::TfrmControleMesaPagamentoAntecipado(QWidget* sender, int id_venda,
                                                                         bool modo_touch, double VlrTotalVenda,
                                                                         THospedeMesa* h)
    : TfrmDialogoVenda(sender), FIdVenda(id_venda), FModoTouch(modo_touch), FValorTotalVenda(VlrTotalVenda), hospede(h) {
  setCaption(QStringLiteral("Controle Mesa - Pagamento Antecipado"));
  resize(620, 420);
  // The grid's data source shares this query, so the query's current row is the one btExcluirClick
  // reads.
  qrPagamentos = std::make_shared<db::Query>(&ConexaoPrincipal());
  auto* dados = new QVBoxLayout(PnlDados);
  dados->setContentsMargins(12, 8, 12, 8);
  lbMesa = new QLabel(PnlDados);
  lbMesa->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px;"));
  lbValor = new QLabel(PnlDados);
  lbAntecipado = new QLabel(PnlDados);
  dados->addWidget(lbMesa);
  grdPagamentos = new dbui::DBGrid(PnlDados);
  grdPagamentos->setDataSource(new dbui::DataSource(qrPagamentos, grdPagamentos));
  auto* m = grdPagamentos->gridModel();
  m->addColumn(QStringLiteral("for_002"), QStringLiteral("Forma de pagamento"));
  m->addColumn(QStringLiteral("valor"), QStringLiteral("Valor")).DisplayFormat = QStringLiteral("###,##0.00");
  m->addColumn(QStringLiteral("data_hora"), QStringLiteral("Data/Hora"));
  m->addColumn(QStringLiteral("usu_002"), QStringLiteral("Responsável"));
  m->columnsChanged();
  dados->addWidget(grdPagamentos, 1);
  dados->addWidget(lbValor);
  dados->addWidget(lbAntecipado);
  btNovo = adicionarBotao(QStringLiteral("Novo Pagamento"), [this] { btNovoClick(); });
  btExcluir = adicionarBotao(QStringLiteral("Excluir"), [this] { btExcluirClick(); });
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelaClick(); });
  lbMesa->setText(DescricaoVendaMesa(ConexaoPrincipal(), FIdVenda, QString()));
}

// The constructor stored the sale's whole value; the first AtualizaSoma(true) turns it into what
// is left. With 100.00 and prepayments of 30.00, the labels show 70.00 and 30.00.
void TfrmControleMesaPagamentoAntecipado::FormShow() {
  TfrmDialogoVenda::FormShow();
  AbrirPagamentos();
  AtualizaSoma(true);
}

void TfrmControleMesaPagamentoAntecipado::AbrirPagamentos() {
  qrPagamentos->Close();
  // The left joins keep a payment in the list even when its method or user is no longer found;
  // those columns are then empty. The id is selected for btExcluirClick, though the grid has no
  // column for it.
  qrPagamentos->SQL.setText(QStringLiteral(
      "select p.id_venda_pag_antecipado, p.id_formapgto, f.for_002, p.valor, p.data_hora, u.usu_002,"
      " p.id_caixa, p.id_caixaitem from venda_pag_antecipado p"
      " left join formapgto f on f.for_001 = p.id_formapgto and f.emp_001 = p.id_empresa"
      " left join usuarios u on u.usu_001 = p.id_usuario"
      " where p.id_venda = :VEN and p.id_empresa = :EMP and p.id_situacao = 4 order by p.id_venda_pag_antecipado"));
  qrPagamentos->setParams(ArrayDeVariant(FIdVenda, Projeto.iEmp));
  qrPagamentos->Open();
}

void TfrmControleMesaPagamentoAntecipado::mostrarValores() {
  lbValor->setText(QStringLiteral("Valor: ") + reais(FValorTotalVenda));
  lbAntecipado->setText(QStringLiteral("Antecipado: ") + reais(FValorAntecipado));
}

// Reads the prepaid sum from the database; no rows give 0. With pNovoPgto the sum is also taken
// off FValorTotalVenda, so the caller must make sure that field holds the whole value at that
// moment. Calling it twice with true would subtract the same payments twice.
void TfrmControleMesaPagamentoAntecipado::AtualizaSoma(bool pNovoPgto) {
  double soma = 0;
  BuscarDecimal(soma,
                QStringLiteral("select coalesce(sum(valor), 0) from venda_pag_antecipado where id_venda = :VEN"
                               " and id_empresa = :EMP and id_situacao = 4"),
                ArrayDeVariant(FIdVenda, Projeto.iEmp));
  FValorAntecipado = soma;
  if (pNovoPgto) FValorTotalVenda -= soma;
  mostrarValores();
}

void TfrmControleMesaPagamentoAntecipado::btNovoClick() {
  // The limit handed over is what is left after the prepayments, not the sale's whole value.
  TfrmControleMesaPagamentoAntecipadoNovo f(this, FIdVenda, Projeto.iUsuario, FValorTotalVenda, FModoTouch, hospede);
  ExibirModal(f);
  AbrirPagamentos();
  // "Valor: " is what is left after the prepayments: back to the whole before taking them again.
  FValorTotalVenda += FValorAntecipado;
  AtualizaSoma(true);
}

// The grid row only supplies the id and the amount for the question. What is really taken back
// comes from the row read again under lock, and the cash entry, the payment row and the sale's
// total go in one commit.
void TfrmControleMesaPagamentoAntecipado::btExcluirClick() {
  if (!qrPagamentos->Active() || qrPagamentos->IsEmpty()) {
    ui::Aviso(QStringLiteral("Não existe pagamento a excluir!"));
    return;
  }
  const int id = qrPagamentos->FieldByName(QStringLiteral("id_venda_pag_antecipado")).AsInteger();
  const double valor = qrPagamentos->FieldByName(QStringLiteral("valor")).AsFloat();
  if (ui::Pergunta(txt::Format(QStringLiteral("Confirma a exclusão do pagamento de valor R$ %.2f?"), {valor}))) {
    // The reason is collected here and shown after the block, so no lock is held while the user
    // reads the message. An empty text means the deletion was committed.
    QString recusa;
    {
      db::Connection& c = ConexaoPrincipal();
      db::TransactionScope tx(c);
      // The row as it is now (another terminal may have deleted it), held until the end.
      auto linha = AbrirConsulta(c,
                                 QStringLiteral("select coalesce(id_caixa, 0), coalesce(id_caixaitem, 0), valor"
                                                " from venda_pag_antecipado where id_venda_pag_antecipado = :ID"
                                                " and id_empresa = :EMP and id_situacao = 4 for update"),
                                 ArrayDeVariant(id, Projeto.iEmp));
      // The query also filters on id_situacao 4, so a payment that is no longer active is treated
      // like a missing one.
      if (linha->IsEmpty()) {
        recusa = QStringLiteral("Este pagamento já não existe.");
      } else {
        const int caixa = linha->Fields(0).AsInteger();
        const int movimento = linha->Fields(1).AsInteger();
        const double registrado = linha->Fields(2).AsFloat();
        // A null movement number was read as 0 and is refused here, because deleting the payment
        // alone would leave its money in the cash session.
        if (movimento <= 0) {
          recusa = QStringLiteral("Não foi possível identificar o movimento de caixa deste pagamento, a exclusão não foi "
                                  "feita.");
        } else if (!caixaAberto(c, caixa)) {
          recusa = QStringLiteral("Este pagamento foi lançado em um caixa que já está fechado e não pode ser excluído.");
        } else {
          // The item number alone is not enough: the entry must also belong to this sale and be
          // marked as an advance, so a wrong number in the row cannot remove some other cash
          // entry.
          auto del = NovaQuery(c);
          DefinirSQL(*del, QStringLiteral("delete from caixaitem where id_caixa = :CAIXA and id_empresa = :EMP"
                                          " and item = :ITEM and id_venda = :VEN and coalesce(antecipado, false)"));
          del->setParams(ArrayDeVariant(caixa, Projeto.iEmp, movimento, FIdVenda));
          del->ExecSQL();
          // Anything but one deleted row is a refusal; the scope then ends without a commit, and a
          // deletion already made is undone.
          if (del->RowsAffected() != 1) {
            recusa = QStringLiteral("O movimento de caixa deste pagamento não foi encontrado, a exclusão não foi feita.");
          } else {
            ExecutarSQLParametros(c, QStringLiteral("delete from venda_pag_antecipado where id_venda_pag_antecipado = :ID"),
                                  ArrayDeVariant(id));
            // Subtracts the amount stored in the locked row, again on the current column value, so
            // other payments counted meanwhile are kept.
            ExecutarSQLParametros(c,
                                  QStringLiteral("update venda set total_pgto_antecipado ="
                                                 " coalesce(total_pgto_antecipado, 0) - :VALOR"
                                                 " where ven_001 = :VEN and emp_001 = :EMP"),
                                  ArrayDeVariant(registrado, FIdVenda, Projeto.iEmp));
            tx.commit();
            // Done only after the commit, so an exception leaves both figures as they were.
            // Deleting 20.00 with 50.00 left and 50.00 prepaid gives 70.00 and 30.00.
            FValorTotalVenda += registrado;
            FValorAntecipado -= registrado;
          }
        }
      }
    }
    if (!recusa.isEmpty()) ui::Aviso(recusa);
  }
  // Runs after a refusal or a "no" as well, so the list shows what other terminals did meanwhile.
  AbrirPagamentos();
  // False, because a deletion has already raised the amount left; true would take the remaining
  // prepayments off it once more.
  AtualizaSoma(false);
}
