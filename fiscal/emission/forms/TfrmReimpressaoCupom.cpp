/*
 * Lists sales and acts on the selected one. btPesquisarClick turns the filter widgets into SQL
 * text, and Abrir appends it to the fixed select, runs it and hands the new query to the grid's
 * data source. The grid and the action buttons therefore share qrVendas and its current row, and
 * the actions do nothing while the list is empty. Each search replaces qrVendas, so a value needed
 * after a reload must be read from the row beforehand, as Reabrir does.
 */
#include "fiscal/emission/forms/TfrmReimpressaoCupom.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QMetaObject>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "fiscal/emission/GeradoresFiscais.h"
#include "fiscal/emission/forms/TfrmConsVendaSAT.h"
#include "platform/ui/Dialogs.h"
#include "shell/Cancelamento.h"
#include "shell/DocumentoFiscalVenda.h"
#include "shell/MenuServices.h"
#include "shell/Permissoes.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/VendaRotinas.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmModeloCadastroSimples.h"

namespace {

// Returns void, which lets the checks below warn and leave in one statement with "return
// aviso(...)".
void aviso(const QString& t) { ui::Mensagem(t, QStringLiteral("Atenção"), ui::Ok, ui::Icon::Warning, ui::Ok); }

// One row per sale: the cash session and the closing are looked up, not
// joined, so a sale with several movements or closings stays one row.
const QString kBase = QStringLiteral(
    "select v.ven_001 as id_venda, v.emp_001 as id_empresa, e.enc_002 as data_emissao, e.enc_002 as hora_emissao, "
    "  v.numero_cupom, v.ven_009 as valor, (v.sit_001 = 2) as venda_cancelada, "
    "  cast(case v.ven_024 when 'M' then 'Mesa' when 'B' then 'Balcão' when 'C' then 'Comanda' "
    "    when 'D' then 'Delivery' when 'P' then 'PDV' else 'Outro' end as varchar(20)) as tipo_venda, "
    "  c.cli_002 as nome_cliente, v.ven_038 as chave_acesso, v.ven_034 as chave_cancelamento, v.ven_024, "
    "  cx.id_situacao as situacao_caixa, v.tipofiscal, "
    "  cast(case when v.ven_024 = 'M' then m.mes_002 when v.ven_024 = 'C' then 'COMANDA ' || coalesce(v.ven_026::text, '') "
    "    else '' end as varchar(40)) as descricao_mesa_comanda "
    "from venda v "
    "join lateral (select e0.enc_002 from encerravenda e0 where e0.ven_001 = v.ven_001 and e0.emp_001 = v.emp_001 "
    "    order by e0.enc_001 desc limit 1) e on true "
    "join caixa cx on cx.id_caixa = :id_caixa and cx.id_empresa = :id_empresa "
    "left join clientes c on c.cli_001 = v.cli_001 and c.emp_001 = v.emp_001 "
    "left join mesa m on m.emp_001 = v.emp_001 and m.mes_001 = v.ven_025 "
    "where (v.ven_038 is null or v.ven_038 = '') and v.emp_001 = :id_empresa "
    "  and exists (select 1 from caixaitem ci where ci.id_venda = v.ven_001 and ci.id_empresa = v.emp_001 "
    "    and ci.id_caixa = cx.id_caixa) ");

}  // namespace

TfrmReimpressaoCupom::TfrmReimpressaoCupom(QWidget* sender, const QString& modo) : TfrmModelo(sender), Modo(modo) {
  setCaption(QStringLiteral("Reimprimir Cupom / Cancelar Venda"));
  setTitulo(QStringLiteral("Reimprimir / Cancelar Venda"));
  resize(1000, 620);
  CbbSituacao = new QComboBox(PnlDados);
  // The positions matter: btPesquisarClick maps index 1 to sit_001 = 1 and index 2 to sit_001 = 2,
  // the value the select treats as cancelled.
  CbbSituacao->addItems({QStringLiteral("Todas"), QStringLiteral("Emitidas"), QStringLiteral("Canceladas")});
  cbbTipo = new QComboBox(PnlDados);
  cbbTipo->addItems({QStringLiteral("Todos"), QStringLiteral("Balcão"), QStringLiteral("Mesa"), QStringLiteral("Delivery"),
                     QStringLiteral("Pdv")});
  edtNroVenda = new QLineEdit(PnlDados);
  // Accepts digits or an empty text; empty means no filter by sale number.
  edtNroVenda->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtNroVenda));
  btPesquisar = new TBotaoPainel(QStringLiteral("Filtrar"), PnlDados);
  connect(btPesquisar, &QPushButton::clicked, this, [this] { executar([this] { btPesquisarClick(); }); });

  // This query has no SQL. It gives the data source a data set until Abrir, called at the end of
  // the constructor, puts a real one in its place.
  qrVendas = std::make_shared<db::Query>(&frmmenu().Conexao());
  dsVendas = new dbui::DataSource(qrVendas, this);
  cxGrid1DBTableView1 = new dbui::DBGrid(PnlDados);
  cxGrid1DBTableView1->setDataSource(dsVendas);
  {
    dbui::DBGridModel* m = cxGrid1DBTableView1->gridModel();
    m->addColumn(QStringLiteral("id_venda"), QStringLiteral("Cod. Venda"));
    m->addColumn(QStringLiteral("data_emissao"), QStringLiteral("Dt. Emissão")).DisplayFormat =
        QStringLiteral("dd/mm/yyyy hh:nn");
    m->addColumn(QStringLiteral("valor"), QStringLiteral("Valor")).DisplayFormat = QStringLiteral("R$ #,##0.00");
    m->addColumn(QStringLiteral("tipo_venda"), QStringLiteral("Tipo"));
    m->addColumn(QStringLiteral("descricao_mesa_comanda"), QStringLiteral("Descrição"));
    // Called once the columns and their formats are complete.
    m->columnsChanged();
  }
  cxGrid1DBTableView1->EmptyText.clear();
  auto* filtros = new QGridLayout;
  ColocarComRotulo(filtros, CbbSituacao, QStringLiteral("Situação"), 0, 0);
  ColocarComRotulo(filtros, cbbTipo, QStringLiteral("Tipo"), 0, 1);
  ColocarComRotulo(filtros, edtNroVenda, QStringLiteral("Nro. Venda"), 0, 2);
  filtros->addWidget(btPesquisar, 0, 3, Qt::AlignBottom);
  auto* v = new QVBoxLayout(PnlDados);
  v->addLayout(filtros);
  v->addWidget(cxGrid1DBTableView1, 1);

  btImprimir = adicionarBotao(QStringLiteral("Imprimir"), [this] { btImprimirClick(); });
  btCancelarVenda = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarVendaClick(); });
  btnEmitirNFCE = adicionarBotao(QStringLiteral("Emitir NFC-e"), [this] { btnEmitirNFCEClick(); });
  btSair = adicionarBotao(QStringLiteral("Sair"), [this] { btSairClick(); });

  // The first list has no filters. It needs dsVendas, so it cannot move above the creation of the
  // data source.
  Abrir(QString(), {});
}

// filtros is placed behind an existing where clause, so each condition in it must begin with " and
// ". extra may be filled only when that text contains :venda, and only its first value is used.
void TfrmReimpressaoCupom::Abrir(const QString& filtros, const QVariantList& extra) {
  auto q = std::make_shared<db::Query>(&frmmenu().Conexao());
  q->SQL.setText(kBase + filtros + QStringLiteral(" order by v.ven_001"));
  q->ParamByName(QStringLiteral("id_caixa")).setAsInteger(Projeto.iIDCaixa);
  q->ParamByName(QStringLiteral("id_empresa")).setAsInteger(Projeto.iEmp);
  if (!extra.isEmpty()) q->ParamByName(QStringLiteral("venda")).setValue(extra.first());
  // The query is opened while still local. If it fails, the exception leaves before qrVendas
  // changes and the grid keeps the previous list.
  q->Open();
  qrVendas = q;
  dsVendas->setDataSet(qrVendas);
}

void TfrmReimpressaoCupom::FormShow() {
  TfrmModelo::FormShow();
  btnEmitirNFCE->setVisible(LerUtilizaNFe());
}

void TfrmReimpressaoCupom::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmModelo::FormKeyDown(Key, Shift);
  if (Key == Qt::Key_Escape) {
    // Zero marks the key as handled. The base class has already seen it by then.
    Key = 0;
    Close();
  }
}

void TfrmReimpressaoCupom::btPesquisarClick() {
  // With "Canceladas", "Mesa" and 120 the text becomes " and v.sit_001 = 2 and v.ven_024 = 'M' and
  // v.ven_001 = :venda", and extra holds 120.
  QString f;
  switch (CbbSituacao->currentIndex()) {
    case 1: f += QStringLiteral(" and v.sit_001 = 1"); break;
    case 2: f += QStringLiteral(" and v.sit_001 = 2"); break;
    default: break;
  }
  static const char* tipos[] = {"", "B", "M", "D", "P"};
  const int t = cbbTipo->currentIndex();
  // The letter comes from the fixed table and goes straight into the SQL, whereas the typed number
  // is bound as a parameter. Index 0 or no selection (-1) adds no condition.
  if (t > 0 && t < 5) f += QStringLiteral(" and v.ven_024 = '%1'").arg(QLatin1String(tipos[t]));
  bool ok = false;
  // ok becomes false for an empty text and for numbers above the int range (2147483647). In those
  // cases, and for 0, the list is not narrowed by number.
  const int numero = edtNroVenda->text().trimmed().toInt(&ok);
  QVariantList extra;
  if (ok && numero > 0) {
    f += QStringLiteral(" and v.ven_001 = :venda");
    extra << numero;
  }
  Abrir(f, extra);
  cxGrid1DBTableView1->setFocus();
}

void TfrmReimpressaoCupom::Reabrir() {
  // The sale is remembered before the search replaces qrVendas; 0 stands for an empty list.
  const int atual = qrVendas->IsEmpty() ? 0 : qrVendas->FieldByName(QStringLiteral("id_venda")).AsInteger();
  btPesquisarClick();
  // The sale may be gone from the new list, for example after cancelling it while "Emitidas" is
  // selected. Locate then has no row to find.
  if (atual > 0) qrVendas->Locate(QStringLiteral("id_venda"), atual);
}

void TfrmReimpressaoCupom::btSairClick() { Close(); }

void TfrmReimpressaoCupom::btImprimirClick() {
  if (!qrVendas->Active() || qrVendas->IsEmpty()) return;
  // The flag reflects the moment the list was loaded, not a fresh look at the database.
  if (qrVendas->FieldByName(QStringLiteral("venda_cancelada")).AsBoolean())
    return aviso(QStringLiteral("Não é possível reimprimir este cupom pois a venda foi cancelada!"));
  auto f = CriarFormulario(QStringLiteral("TfrmPDVFechamento"), this,
                           {qrVendas->FieldByName(QStringLiteral("id_venda")).AsInteger(), false, 0.0});
  // The closing form is created but not shown here. The method is found by name at run time, so it
  // must stay invokable and without parameters; renaming it would still compile. f keeps the form
  // alive during the call.
  QMetaObject::invokeMethod(f.get(), "ReimpressaoCupom");
}

void TfrmReimpressaoCupom::btCancelarVendaClick() {
  if (!qrVendas->Active() || qrVendas->IsEmpty()) return;
  try {
    db::DataSet& q = *qrVendas;
    const int venda = q.FieldByName(QStringLiteral("id_venda")).AsInteger();
    // Stays true when a check refuses the sale or the user is not identified, so the list is
    // reloaded in those cases too. Only a missing justification leaves it untouched.
    bool refrescar = true;
    // The steps sit in a lambda that is called at once, so each return ends the checks but still
    // reaches the refresh below.
    [&] {
      if (q.FieldByName(QStringLiteral("venda_cancelada")).AsBoolean())
        return aviso(QStringLiteral("Esta venda já foi cancelada!"));
      // 4 is the one cash session state in which a sale may be cancelled here.
      if (q.FieldByName(QStringLiteral("situacao_caixa")).AsInteger() != 4)
        return aviso(QStringLiteral("O caixa desta venda não encontra-se aberto!"));
      // The right depends on the sale type letter. An empty result ends with a warning; otherwise
      // the right is passed to IdentificarUsuario, which supplies the user recorded with the
      // cancellation.
      const QString direito = DireitoCancelamentoVenda(q.FieldByName(QStringLiteral("ven_024")).AsString());
      if (direito.isEmpty()) return aviso(QStringLiteral("Sem permissão para cancelar esse tipo de venda!"));
      int usuario = 0;
      if (!IdentificarUsuario(direito, usuario)) return;
      QString justificativa;
      SolicitarJustificativa(QStringLiteral("Justificativa para cancelamento de Venda"),
                             QStringLiteral("Cancelamento de venda"), QStringLiteral("Cancelamento de venda"), 0,
                             justificativa);
      // Trimming makes a justification of blanks count as missing.
      justificativa = justificativa.trimmed();
      if (justificativa.isEmpty()) {
        refrescar = false;
        return aviso(QStringLiteral("É necessário uma justificativa!"));
      }
      const QString tipo = q.FieldByName(QStringLiteral("tipofiscal")).AsString();
      CancelarVenda(venda, usuario, justificativa, true, true, true, false, 0);
      // Runs only after CancelarVenda has returned. If that throws, this step, the notice and the
      // reload are all skipped.
      AtualizarStatusIntegracaoVenda(venda, false);
      if (tipo == QLatin1String("ECF"))
        ui::Informacao(QStringLiteral(
            "Esta venda foi emitida por meio de ECF. O ECF permite apenas o cancelamento do último cupom emitido, se "
            "este for o caso, para cancelar o cupom, entre nas configurações do Sistema, na aba ECF e acione o botão "
            "\"Cancelar Cupom\""));
    }();
    if (refrescar) Reabrir();
  } catch (const ui::AbortException&) {
    // Stands before the general handler so that an abort passes on to the caller without being
    // announced as a cancellation error.
    throw;
  } catch (const std::exception& e) {
    aviso(QStringLiteral("Ocorreu um erro no cancelamento da venda, refaça o processo novamente. Detalhe: ") +
          QString::fromUtf8(e.what()));
  }
}

void TfrmReimpressaoCupom::btnEmitirNFCEClick() {
  if (!qrVendas->Active() || qrVendas->IsEmpty()) return;
  const int venda = qrVendas->FieldByName(QStringLiteral("id_venda")).AsInteger();
  GerarNFCe gerador;
  auto q = std::make_unique<db::Query>(&frmmenu().Conexao());
  q->SQL.setText(QStringLiteral("select cli_001, cpf_cliente, nome_cliente from venda where ven_001 = :id"));
  q->setParams({venda});
  q->Open();
  const int cliente = q->FieldByName(QStringLiteral("cli_001")).AsInteger();
  // A sale that already has a customer skips the dialog and goes straight to issuing.
  if (cliente == 0) {
    auto f = CriarFormulario(QStringLiteral("TfrmPDVCliente"), this,
                             {cliente, q->FieldByName(QStringLiteral("cpf_cliente")).AsString(),
                              q->FieldByName(QStringLiteral("nome_cliente")).AsString()});
    ExibirModal(*f);
    // The dialog's answers count only with Tag 1. Otherwise the sale stays as it is and the
    // issuing continues. The values are read as named properties because the form is created by
    // class name.
    if (f->property("Tag").toInt() == 1) {
      int id = f->property("id_cliente").toInt();
      // Without a registered customer the id becomes -1 and is stored as NULL below, so a typed
      // CPF or name can be saved alone. If id, CPF and name are all missing, no update runs.
      if (id == 0) id = -1;
      const QString cpf = f->property("cpf").toString();
      const QString nome = f->property("nome_cliente").toString();
      if (id > 0 || !cpf.isEmpty() || !nome.isEmpty())
        ExecutarSQLParametros(frmmenu().Conexao(),
                              QStringLiteral("UPDATE VENDA SET CLI_001 = :ID, CPF_CLIENTE = :CPF, NOME_CLIENTE = :NOME "
                                             "WHERE VEN_001 = :VDA"),
                              {id < 1 ? QVariant() : QVariant(id), cpf, nome, venda});
    }
  }
  // The answer has to be set before Autorizar runs.
  gerador.imprimirNota = Pergunta(QStringLiteral("Deseja Imprimir NFCe?"));
  // On success the search runs again. The select keeps only sales with an empty ven_038, so one
  // that has received its access key leaves the list.
  if (gerador.Autorizar(venda, Projeto.iEmp, false, false, EmpresaEmissoraVenda(venda)))
    btPesquisarClick();
  else
    aviso(QStringLiteral("Código erro NFCe: ") + QString::number(gerador.codigoRet) + QStringLiteral("\r\n") +
          gerador.mensagem);
}
