/*
 * Edits an outgoing invoice: the header in qrNotaSaida, with the lists of items and referenced
 * documents read beside it. The constructor sets the queries, controls and events before abrirNota
 * opens the record. A save runs from btSalvarClick through gravarNota, whose transaction holds the
 * post: qrNotaSaidaBeforePost takes the number of a new invoice, and qrNotaSaidaAfterPost stores
 * the company's counter and shares freight and insurance over the items. verificado_ and insercao_
 * carry what one step found to the next. Adding or changing an item saves the header as well and
 * leaves it in edit mode.
 */
#include "fiscal/emission/forms/TfrmDetalheNotaSaida.h"

#include <QScopeGuard>

#include "fiscal/emission/TotaisNota.h"
#include "fiscal/emission/forms/ApoioNotaFiscal.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/forms/BotaoBusca.h"

namespace {

// The header columns this editor writes. The authorisation, cancellation and
// correction-letter columns belong to the sending and the events: never
// written back from here.
const QStringList kColunasInsert = TfrmDetalheNotaBase::colunasNota(
    QStringLiteral("id_cliente"), {"modelo_especie", "data_saida", "chave_nf_devolvida", "finalidade", "ind_pres", "ind_pag",
                                   "tipo_consumidor"});

// The CFOPs of returns and of similar operations that need the documents they refer to.
const QStringList kCfopExigeReferenciado = {"5201", "5202", "5410", "5411", "5412", "5413", "5555", "5556",
                                            "6201", "6202", "6410", "6412", "6413", "6555", "6556"};

// Why the CFOP does not fit the purpose; empty when it does. A return on
// entry (7) is an entry document and takes the entry codes (1, 2, 3); the
// exit purposes 0 and 3 take the exit codes (5, 6); 8 and 9 take any.
QString recusaCfopFinalidade(const QString& cfop, int finalidade) {
  // An empty CFOP gives a null character that matches no digit: it is refused for 7, 0 and 3 and
  // passes for 8 and 9.
  const QChar primeiro = cfop.isEmpty() ? QChar() : cfop.at(0);
  if (finalidade == 7) {
    if (primeiro == QLatin1Char('1') || primeiro == QLatin1Char('2') || primeiro == QLatin1Char('3')) return QString();
    return QStringLiteral("O CFOP informado não é de entrada!");
  }
  if ((finalidade == 0 || finalidade == 3) && primeiro != QLatin1Char('5') && primeiro != QLatin1Char('6'))
    return QStringLiteral("O CFOP informado não é de saída!");
  return QString();
}

}  // namespace

TfrmDetalheNotaSaida::TfrmDetalheNotaSaida(QWidget* owner, int id_usuario, int id_nota_saida)
    : TfrmDetalheNotaBase(owner, QStringLiteral("nota_saida"), QStringLiteral("TfrmDetalheNotaSaida"), id_usuario) {
  setCaption(QStringLiteral("Nota Fiscal de Saída"));
  setTitulo(QStringLiteral("Detalhe Nota"));

  // The join on ", ns." prefixes the columns after the first, which takes its prefix from "ns.%1".
  // The left joins keep the invoice in the result even when its customer, CFOP or carrier is not
  // found.
  qrNotaSaida->SQL.setText(QStringLiteral(
      "select ns.id_nota_saida, ns.%1, ns.chave_autorizacao, ns.carta_correcao, ns.carta_correcao_sequencial,"
      " c.cli_002 as nome_cliente, c.cli_004 as cpf_cnpj_cliente, c.cli_005 as rg_ie_cliente,"
      " substr(coalesce(c.cep_004, '') || ' ' || coalesce(c.cli_008, '') || ' ' || coalesce(c.cidade_desc, ''), 1, 100)"
      "   as endereco_cliente,"
      " cf.cfop_descricao, f.nome_fantasia as nome_transportador, f.cnpj as cnpj_transportador,"
      " f.inscricao_estadual as ie_transportador"
      " from nota_saida ns"
      " left join clientes c on c.cli_001 = ns.id_cliente and c.emp_001 = ns.id_empresa"
      " left join cfop cf on cf.cfop_codigo = ns.cfop"
      " left join fornecedor f on f.id_fornecedor = ns.id_transportador and f.id_empresa = ns.id_empresa"
      " where ns.id_nota_saida = :id_nota_saida and ns.id_empresa = :id_empresa")
                               .arg(kColunasInsert.join(QStringLiteral(", ns."))));
  definirGravacao(kColunasInsert, {QStringLiteral("id_situacao")});

  qrItens->SQL.setText(QStringLiteral(
      "select nsi.item, m.mat_004, m.mat_003, nsi.cst, nsi.cfop, nsi.quantidade,"
      " nsi.peso_unitario_liquido * nsi.quantidade as peso, nsi.valor_unitario,"
      " nsi.valor_unitario * nsi.quantidade as subtotal, nsi.valor_desconto, nsi.valor_total, nsi.valor_icms,"
      " nsi.valor_ipi"
      " from nota_saida_item nsi"
      " left join materiais m on m.mat_001 = nsi.id_material and m.emp_001 = nsi.id_empresa"
      " where nsi.id_nota_saida = :id_nota_saida and nsi.id_empresa = :id_empresa order by nsi.item"));
  qrDocReferenciado->SQL.setText(QStringLiteral(
      "select item, tipo_doc, chave_nfe, numero_ecf, numero_cupom_ecf from nota_saida_doc_referenciado"
      " where id_nota_saida = :id_nota_saida and id_empresa = :id_empresa order by item"));

  // ----- layout
  edNumero = leitura(campo<dbui::DBEdit>(cab, QStringLiteral("Número"), QStringLiteral("numero"), 0, 0));
  lbModeloEspecie = new QLabel(QStringLiteral("NFE"));
  ColocarComRotulo(cab, lbModeloEspecie, QStringLiteral("Modelo/Espécie"), 0, 1);
  edSerie = campo<dbui::DBEdit>(cab, QStringLiteral("Série"), QStringLiteral("serie"), 0, 2);
  cbFinalidade = campo<dbui::DBComboBox>(cab, QStringLiteral("Finalidade"), QStringLiteral("finalidade"), 0, 3);
  cbFinalidade->setItems({QStringLiteral("Normal (Saída)"), QStringLiteral("Devolução (Saída)"),
                          QStringLiteral("Devolução (Entrada)"), QStringLiteral("Normal (Entrada)"),
                          QStringLiteral("Garantia (Saída)")},
                         {0, 3, 7, 8, 9});
  edDataEmissao = campo<dbui::DBEdit>(cab, QStringLiteral("Data Emissão"), QStringLiteral("data_emissao"), 0, 4);
  edDataSaida = campo<dbui::DBEdit>(cab, QStringLiteral("Data Saída"), QStringLiteral("data_saida"), 0, 5);
  // This combo and the next two are not bound to the data set: the end of the constructor fills
  // them and btSalvarClick writes them back.
  cbClienteFinal = new QComboBox();
  cbClienteFinal->addItems({QStringLiteral("SIM"), QStringLiteral("NÃO")});
  ColocarComRotulo(cab, cbClienteFinal, QStringLiteral("Cliente Final?"), 0, 6);
  cbIndPres = new QComboBox();
  cbIndPres->addItems({QStringLiteral("Operação Presencial"), QStringLiteral("Operação Não Presencial")});
  ColocarComRotulo(cab, cbIndPres, QStringLiteral("Tipo de Operação "), 0, 7);
  cbIndPag = new QComboBox();
  // The position in the list is the value stored in ind_pag, so an entry put in the middle would
  // change the meaning of invoices already saved; new ones go at the end. The same holds for
  // cbIndPres.
  cbIndPag->addItems({QStringLiteral("0 - Dinheiro"), QStringLiteral("1 - Cheque"), QStringLiteral("2 - Cartão de Crédito"),
                      QStringLiteral("3 - Cartão de Débito"), QStringLiteral("4 - Faturado"), QStringLiteral("5 - Outros"),
                      QStringLiteral("6 - Sem Pagamento"), QStringLiteral("7- Pagamento Instantâneo")});
  ColocarComRotulo(cab, cbIndPag, QStringLiteral("Forma de Pagamento"), 0, 8);
  edCFOP = campo<dbui::DBEdit>(cab, QStringLiteral("CFOP"), QStringLiteral("cfop"), 1, 0);
  edCFOPDescricao = leitura(campo<dbui::DBEdit>(cab, QString(), QStringLiteral("cfop_descricao"), 1, 1, 3));
  edChaveAutorizacao =
      leitura(campo<dbui::DBEdit>(cab, QStringLiteral("Chave de autorização"), QStringLiteral("chave_autorizacao"), 1, 4, 3));
  edChaveNFDevolvida =
      campo<dbui::DBEdit>(cab, QStringLiteral("Chave NF-e devolvida"), QStringLiteral("chave_nf_devolvida"), 1, 7, 2);
  // Customer.
  edCliente = campo<dbui::DBEdit>(cab, QStringLiteral("Cliente"), QStringLiteral("id_cliente"), 2, 0);
  edNomeCliente = leitura(campo<dbui::DBEdit>(cab, QString(), QStringLiteral("nome_cliente"), 2, 1, 3));
  edCpfCnpjCliente = leitura(campo<dbui::DBEdit>(cab, QStringLiteral("CPF/CNPJ:"), QStringLiteral("cpf_cnpj_cliente"), 2, 4));
  edRgIeCliente = leitura(campo<dbui::DBEdit>(cab, QStringLiteral("RG/IE:"), QStringLiteral("rg_ie_cliente"), 2, 5));
  edEnderecoCliente =
      leitura(campo<dbui::DBEdit>(cab, QStringLiteral("Endereço:"), QStringLiteral("endereco_cliente"), 2, 6, 3));
  colocarValores({"valor_base_icms", "valor_icms", "valor_base_icms_sub", "valor_icms_sub", "valor_produtos", "valor_ipi",
                  "valor_pis", "valor_cofins", "valor_despesas", "valor_desconto", "valor_icms_retido", "valor_total"},
                 3);

  montarAbas();
  tsCartaCorrecao = new QWidget(pcDetalhe);
  // montarAbas must come first: the new tab takes its place from the position of the carrier's
  // tab.
  pcDetalhe->insertTab(pcDetalhe->indexOf(tsTransportador), tsCartaCorrecao, QStringLiteral("Carta de Correção"));
  {
    auto* g = new QGridLayout(tsCartaCorrecao);
    edCartaCorrecaoSequencial =
        leitura(campo<dbui::DBEdit>(g, QStringLiteral("Sequência"), QStringLiteral("carta_correcao_sequencial"), 0, 0));
    mmCartaCorrecao = new dbui::DBMemo(tsCartaCorrecao);
    mmCartaCorrecao->setReadOnly(true);
    mmCartaCorrecao->setDataField(QStringLiteral("carta_correcao"));
    mmCartaCorrecao->setDataSource(dsNotaSaida);
    g->addWidget(mmCartaCorrecao, 1, 0, 1, 4);
  }
  btBuscaCliente = AdicionarBotaoBusca(edCliente, [this] { acBuscaClienteExecute(); });
  ligarBotoes(QStringLiteral("Salvar"));

  // ----- data events
  qrNotaSaida->BeforePost = [this](db::DataSet&) { qrNotaSaidaBeforePost(); };
  qrNotaSaida->AfterPost = [this](db::DataSet&) { qrNotaSaidaAfterPost(); };
  rotularItens({{"item", "Item"}, {"mat_004", "Código"}, {"mat_003", "Descrição"}, {"cst", "CST"}, {"cfop", "CFOP"},
                {"quantidade", "Qtde"}, {"peso", "Peso"}, {"valor_unitario", "Unitário"}, {"subtotal", "Subtotal"},
                {"valor_desconto", "Desconto"}, {"valor_total", "Total"}, {"valor_icms", "ICMS"}, {"valor_ipi", "IPI"}});

  {
    int regime = 0;
    // A company with a null regime code gets 0, and any value but 3 makes btSalvarClick add the
    // Simples notice to a new invoice.
    BuscarInteiro(regime, QStringLiteral("select coalesce(crt_codigo, 0) from empresas where emp_001 = :emp"),
                  QVariantList{Projeto.iEmp});
    regime_empresa = regime;
  }

  abrirNota(id_nota_saida, [](db::DataSet& q) {
    const int situacao = q.FieldByName(QStringLiteral("id_situacao")).AsInteger();
    return situacao != 2 && situacao != 11;
  });
  // The combos kept outside the data set show the stored indexes.
  if (!qrNotaSaida->IsEmpty() || qrNotaSaida->State() == db::DataSetState::Insert) {
    const int pres = qrNotaSaida->FieldByName(QStringLiteral("ind_pres")).AsInteger();
    const int pag = qrNotaSaida->FieldByName(QStringLiteral("ind_pag")).AsInteger();
    // A stored index outside the list falls back to the first entry: ind_pag 9, with eight
    // entries, shows "0 - Dinheiro".
    cbIndPres->setCurrentIndex(pres >= 0 && pres < cbIndPres->count() ? pres : 0);
    cbIndPag->setCurrentIndex(pag >= 0 && pag < cbIndPag->count() ? pag : 0);
    cbClienteFinal->setCurrentIndex(
        qrNotaSaida->FieldByName(QStringLiteral("tipo_consumidor")).AsString() == QLatin1String("SIM") ? 0 : 1);
  }
}

TfrmDetalheNotaSaida::~TfrmDetalheNotaSaida() = default;

void TfrmDetalheNotaSaida::notaAberta(db::DataSet& q) {
  q.FieldByName(QStringLiteral("id_cliente")).OnChange = [this](db::Field&) { clienteChange(); };
  q.FieldByName(QStringLiteral("finalidade")).OnChange = [this](db::Field&) { finalidadeChange(); };
  // The Required flags set here drive the loop in conferirCampos, and the labels are the names its
  // message shows.
  for (const auto& [nome, rotulo] : {std::pair{"id_cliente", "Cliente"}, {"cfop", "CFOP"}, {"numero", "Número"}}) {
    q.FieldByName(QLatin1String(nome)).DisplayLabel = QString::fromUtf8(rotulo);
    q.FieldByName(QLatin1String(nome)).Required = true;
  }
  q.FieldByName(QStringLiteral("serie")).DisplayFormat = QStringLiteral("00");
}

void TfrmDetalheNotaSaida::estadoMudou(bool editando) {
  btBuscaCliente->setEnabled(editando);
  // Entering edit mode need not change the purpose, so the lock on the returned invoice's key is
  // worked out here from the value already in the record.
  if (editando) finalidadeChange();
}

void TfrmDetalheNotaSaida::novaNota(db::DataSet& q) {
  q.FieldByName(QStringLiteral("modelo_especie")).setAsInteger(6);
  // The number is a proposal for the screen: with the counter at 120 it shows 121, and
  // qrNotaSaidaBeforePost reads the counter again on saving. coalesce covers a null counter or
  // series, the IsEmpty test a company with no row.
  auto e = AbrirConsulta(
      QStringLiteral("select coalesce(numero_nfe, 0) + 1 as numero, coalesce(serie_nfe, 1) as serie from empresas"
                     " where emp_001 = :emp"),
      {Projeto.iEmp});
  q.FieldByName(QStringLiteral("numero")).setAsInteger(e->IsEmpty() ? 1 : e->FieldByName(QStringLiteral("numero")).AsInteger());
  q.FieldByName(QStringLiteral("serie")).setAsInteger(e->IsEmpty() ? 1 : e->FieldByName(QStringLiteral("serie")).AsInteger());
  q.FieldByName(QStringLiteral("finalidade")).setAsInteger(0);
  q.FieldByName(QStringLiteral("cfop")).setAsString(LerConfiguracaoTexto(QStringLiteral("EDNFECFOPSAIDAPADRAO"), QString(), QString()));
  q.FieldByName(QStringLiteral("info_complementar"))
      .setAsString(LerConfiguracaoTexto(QStringLiteral("EDNFEINFOCOMPLEMENTARPADRAO"), QString(), QString()));
}

// A null id clears the shown customer columns; otherwise they are read again for the current
// company. The address uses the same expression and cut of 100 characters as the constructor's
// select, so it reads the same now and after reopening; change both together.
void TfrmDetalheNotaSaida::clienteChange() {
  auto& q = *qrNotaSaida;
  db::Field& id = q.FieldByName(QStringLiteral("id_cliente"));
  const QStringList campos = {"nome_cliente", "cpf_cnpj_cliente", "rg_ie_cliente", "endereco_cliente"};
  if (id.IsNull()) {
    for (const QString& c : campos) q.FieldByName(c).Clear();
    return;
  }
  auto c = notafiscal::BuscarRegistro(
      id,
      QStringLiteral("select cli_002 as nome, cli_004 as cpf_cnpj, cli_005 as rg_ie,"
                     " substr(coalesce(cep_004, '') || ' ' || coalesce(cli_008, '') || ' ' || coalesce(cidade_desc, ''), 1, 100)"
                     " as endereco from clientes where cli_001 = :id and emp_001 = :emp"),
      {id.AsInteger(), Projeto.iEmp}, QStringLiteral("Cliente não encontrado!"));
  if (!c) return;
  notafiscal::CopiarCampos(q, *c, {{"nome_cliente", "nome"}, {"cpf_cnpj_cliente", "cpf_cnpj"}, {"rg_ie_cliente", "rg_ie"},
                                   {"endereco_cliente", "endereco"}});
}

QString TfrmDetalheNotaSaida::recusaCfop(const QString& cfop) const {
  return recusaCfopFinalidade(cfop, qrNotaSaida->FieldByName(QStringLiteral("finalidade")).AsInteger());
}

void TfrmDetalheNotaSaida::finalidadeChange() {
  const bool normal = qrNotaSaida->FieldByName(QStringLiteral("finalidade")).AsInteger() == 0;
  edChaveNFDevolvida->setReadOnly(normal);
  edChaveNFDevolvida->setStyleSheet(normal ? QStringLiteral("background-color: #d9d9d9;")
                                           : QStringLiteral("background-color: white;"));
}

// Called after the post, so it works with the freight, insurance and product values just saved.
// The items are read, passed to the shared calculation and written back only when it answers true.
void TfrmDetalheNotaSaida::RateiaFreteSeguro() {
  const int id = idNota();
  if (id <= 0) return;
  auto& q = *qrNotaSaida;
  db::Connection& c = frmmenu().Conexao();
  auto itens = notafiscal::LerItensNota(c, QStringLiteral("nota_saida"), id, Projeto.iEmp);
  if (notafiscal::RateiaFreteSeguro(q.FieldByName(QStringLiteral("valor_frete")).AsFloat(),
                                   q.FieldByName(QStringLiteral("valor_seguro")).AsFloat(),
                                   q.FieldByName(QStringLiteral("valor_produtos")).AsFloat(), itens))
    notafiscal::GravarRateioItens(c, QStringLiteral("nota_saida"), id, Projeto.iEmp, itens);
}

void TfrmDetalheNotaSaida::ReordenaItensNf(const QString& tabela) {
  notafiscal::ReordenaItensNf(frmmenu().Conexao(), QStringLiteral("nota_saida"), tabela, idNota(), Projeto.iEmp);
}

// Stops at the first problem, with a message and ui::Abort. gravarNota calls it before opening its
// transaction, and qrNotaSaidaBeforePost calls it for a post that did not come that way.
void TfrmDetalheNotaSaida::conferirCampos() {
  auto& q = *qrNotaSaida;
  for (int i = 0; i < q.FieldCount(); ++i) {
    db::Field& f = q.Fields(i);
    if (!f.Required) continue;
    if (f.IsNull() || f.AsString().isEmpty()) {
      ui::Informacao(QStringLiteral("O campo obrigatório ") + f.displayLabel() + QStringLiteral(" não foi preenchido!"));
      ui::Abort();
    }
  }
  // A return on entry is an entry document: the CFOP typed before the purpose
  // was chosen must be an entry one too.
  if (q.FieldByName(QStringLiteral("finalidade")).AsInteger() == 7) {
    if (const QString recusa = recusaCfopFinalidade(q.FieldByName(QStringLiteral("cfop")).AsString(), 7); !recusa.isEmpty()) {
      ui::Informacao(recusa);
      ui::Abort();
    }
  }
  if (!ufPlacaValida()) {
    ui::Informacao(QStringLiteral("UF da placa do veículo de transporte inválida!"));
    ui::Abort();
  }
}

void TfrmDetalheNotaSaida::qrNotaSaidaBeforePost() {
  // When verificado_ is set, gravarNota has already checked the record and the checks are not run
  // twice. The flag is used up at once: the next post is checked again unless gravarNota sets it
  // anew.
  if (!verificado_) conferirCampos();
  verificado_ = false;
  auto& q = *qrNotaSaida;
  // Kept for qrNotaSaidaAfterPost, where the state is no longer Insert and a new invoice could not
  // be told from a changed one.
  insercao_ = q.State() == db::DataSetState::Insert;
  for (const char* c : {"transp_placa_uf", "transp_placa_numero"})
    if (!q.FieldByName(QLatin1String(c)).IsNull())
      q.FieldByName(QLatin1String(c)).setAsString(q.FieldByName(QLatin1String(c)).AsString().toUpper());
  if (insercao_) {
    // The number is taken here, under the numbering lock the caller's
    // transaction holds until the insert and the company's counter are written.
    db::Connection& c = frmmenu().Conexao();
    // The lock has to come before the counter is read: otherwise two stations could both find 120
    // and both save number 121. With it, the second waits for the first to finish, reads 121 and
    // takes 122, whatever number novaNota had proposed.
    BloquearTabelaChave(c, QStringLiteral("nota_saida"), Projeto.iEmp);
    int numero = 1;
    BuscarInteiro(c, numero, QStringLiteral("select coalesce(numero_nfe, 0) + 1 from empresas where emp_001 = :emp"),
                  QVariantList{Projeto.iEmp});
    q.FieldByName(QStringLiteral("numero")).setAsInteger(numero);
  }
}

void TfrmDetalheNotaSaida::qrNotaSaidaAfterPost() {
  // Only an insert writes the counter: a later change to invoice 121 must not put it back to 121
  // when it has reached 125.
  if (insercao_) {
    insercao_ = false;
    ExecutarSQLParametros(QStringLiteral("update empresas set numero_nfe = :numero where emp_001 = :emp"),
                          {qrNotaSaida->FieldByName(QStringLiteral("numero")).AsInteger(), Projeto.iEmp});
  }
  abrirFilhos();
  RateiaFreteSeguro();
}

void TfrmDetalheNotaSaida::gravarNota() {
  if (!emEdicao()) return;
  // Takes what is still being typed in the focused control into the record, so the checks and the
  // post see it.
  dsNotaSaida->UpdateRecord();
  // The checks come before the transaction, so no numbering lock is held while a message waits for
  // the user.
  conferirCampos();
  verificado_ = true;
  // Should the save fail before qrNotaSaidaBeforePost clears the flag, the guard does it; left
  // set, it would let a later post skip the checks.
  const auto limpa = qScopeGuard([this] { verificado_ = false; });
  // One transaction covers the numbering lock, the header, the company's counter and the freight
  // shares, so they are stored together.
  db::TransactionScope tx(frmmenu().Conexao());
  qrNotaSaida->Post();
  tx.commit();
}

void TfrmDetalheNotaSaida::btSalvarClick() {
  if (!emEdicao()) return;
  dsNotaSaida->UpdateRecord();
  auto& q = *qrNotaSaida;
  const QString cfop = q.FieldByName(QStringLiteral("cfop")).AsString();
  // These CFOPs refuse the save while no referenced document is stored, as the count reads the
  // table. "5202" with none shows the message, brings up the documents' tab and returns with the
  // invoice still in edit mode.
  if (kCfopExigeReferenciado.contains(cfop)) {
    int docs = 0;
    BuscarInteiro(docs,
                  QStringLiteral("select count(*) from nota_saida_doc_referenciado where id_nota_saida = :id"
                                 " and id_empresa = :emp"),
                  QVariantList{idNota(), Projeto.iEmp});
    if (docs == 0) {
      ui::Informacao(QStringLiteral("O CFOP %1 exige que seja informadas as chaves dos documentos fiscais referenciados!")
                         .arg(cfop));
      pcDetalhe->setCurrentWidget(tsDocReferenciados);
      return;
    }
  }
  q.FieldByName(QStringLiteral("ind_pres")).setAsInteger(cbIndPres->currentIndex());
  q.FieldByName(QStringLiteral("ind_pag")).setAsInteger(cbIndPag->currentIndex());
  q.FieldByName(QStringLiteral("tipo_consumidor"))
      .setAsString(cbClienteFinal->currentIndex() == 0 ? QStringLiteral("SIM") : QStringLiteral("NAO"));
  // Read before the save, since the post ends the Insert state and the catch block needs the
  // answer too. Only an insert adds the notice, so saving a stored invoice again does not repeat
  // it.
  const bool nova = q.State() == db::DataSetState::Insert;
  if (nova && regime_empresa != 3) {
    const QString cr = QStringLiteral("\r");
    q.FieldByName(QStringLiteral("info_complementar"))
        .setAsString(q.FieldByName(QStringLiteral("info_complementar")).AsString() + cr +
                     QStringLiteral("DOCUMENTO EMITIDO POR ME OU EPP OPTANTE PELO SIMPLES") + cr +
                     QStringLiteral("NACIONAL, NÃO GERA DIREITO A CRÉDITO FISCAL DE ICMS,") + cr +
                     QStringLiteral("DE ISS E DE IPI"));
  }
  try {
    gravarNota();
  } catch (...) {
    // A refused save leaves the typed memo as it was.
    if (nova && regime_empresa != 3 && emEdicao()) {
      // The cut starts at the carriage return put before the notice, so "Entrega" comes back as
      // "Entrega"; taking the last occurrence spares an equal text typed earlier. Without the cut
      // a second try would add the notice twice.
      QString texto = q.FieldByName(QStringLiteral("info_complementar")).AsString();
      const int pos = texto.lastIndexOf(QStringLiteral("\rDOCUMENTO EMITIDO POR ME OU EPP"));
      if (pos >= 0) q.FieldByName(QStringLiteral("info_complementar")).setAsString(texto.left(pos));
    }
    throw;
  }
  // After an insert the query's parameter must name the id just saved, or Refresh would look for
  // another row.
  q.ParamByName(QStringLiteral("id_nota_saida")).setAsInteger(idNota());
  q.Refresh();
  Tag = 1;
  Close();
}

void TfrmDetalheNotaSaida::btCancelarClick() {
  // Drops what was typed since the last gravarNota. Items added or removed meanwhile are already
  // committed and stay so.
  qrNotaSaida->Cancel();
  if (qrNotaSaida->Active()) qrNotaSaida->Refresh();
  Close();
}

// The post ends edit mode, so the record is put back into it here. After an insert the query must
// first be pointed at the new id.
void TfrmDetalheNotaSaida::reabrirAposGravar(bool nova) {
  if (nova) {
    qrNotaSaida->ParamByName(QStringLiteral("id_nota_saida")).setAsInteger(idNota());
    qrNotaSaida->Refresh();
  }
  qrNotaSaida->Edit();
}

bool TfrmDetalheNotaSaida::removerLinha(db::Query& lista, const QString& tabela, bool) {
  int item = 0;
  // With no line chosen, ui::Abort leaves the calling button's method too, so btRemoverItemClick
  // does not go on to the totals.
  if (!linhaEscolhida(lista, item)) ui::Abort();
  {
    // The delete and ReordenaItensNf are committed together, so the table is not left with one
    // done and the other not. The block ends the transaction before the message opens and waits
    // for the user.
    db::TransactionScope tx(frmmenu().Conexao());
    ExecutarSQLParametros(
        QStringLiteral("delete from %1 where id_nota_saida = :id and item = :item and id_empresa = :emp").arg(tabela),
        {idNota(), item, Projeto.iEmp});
    ReordenaItensNf(tabela);
    tx.commit();
  }
  ui::Informacao(QStringLiteral("Item excluído!"));
  return true;
}

void TfrmDetalheNotaSaida::btAdicionarItemClick() {
  // An item's key needs the invoice id, so the header is saved before the dialog opens; the 0
  // passed to it asks for a new line.
  if (!emEdicao() || !salvarAntesDeFilho(true)) return;
  abrirDialogo(QStringLiteral("TfrmDetalheNotaSaidaItem"), 0);
  // The new line changes the totals, so they are brought up to date before gravarNota posts the
  // header. The post may rewrite the items' freight shares, hence the refresh of both queries
  // after it; Edit then lets the user go on.
  AtualizaTotalNota();
  gravarNota();
  qrNotaSaida->Refresh();
  qrItens->Refresh();
  qrNotaSaida->Edit();
}

void TfrmDetalheNotaSaida::btAlterarItemClick() {
  if (!emEdicao() || !qrItens->Active() || qrItens->IsEmpty()) return;
  abrirDialogo(QStringLiteral("TfrmDetalheNotaSaidaItem"), qrItens->FieldByName(QStringLiteral("item")).AsInteger());
  // gravarNota ends edit mode when it posts, so Edit has to follow before the totals are brought
  // up to date. The list is refreshed last, to show the changed line.
  gravarNota();
  qrNotaSaida->Edit();
  AtualizaTotalNota();
  qrItens->Refresh();
}

void TfrmDetalheNotaSaida::btRemoverItemClick() {
  if (!emEdicao()) return;
  removerLinha(*qrItens, QStringLiteral("nota_saida_item"), true);
  AtualizaTotalNota();
  qrItens->Refresh();
}

void TfrmDetalheNotaSaida::acBuscaClienteExecute() {
  // Lists the current company's customers in situation 4 only. The positions 0 to 4 and the five
  // titles follow the select's columns in order, so a new column has to go into all three.
  notafiscal::BuscarParaCampo(this, edCliente, *qrNotaSaida, QStringLiteral("id_cliente"),
                              QStringLiteral("select cli_001, cli_002, cli_012, cli_013, fn_situacoes(sit_001) from clientes "),
                              {0, 1, 2, 3, 4},
                              {QStringLiteral("Código"), QStringLiteral("Cliente"), QStringLiteral("Telefone 1"),
                               QStringLiteral("Telefone 2"), QStringLiteral("Status")},
                              1, QStringLiteral(" sit_001=4 and emp_001=%1").arg(Projeto.iEmp), 800, 500);
}
