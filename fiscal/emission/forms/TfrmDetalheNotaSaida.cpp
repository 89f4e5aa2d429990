#include "fiscal/emission/forms/TfrmDetalheNotaSaida.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "shell/forms/BotaoBusca.h"
#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/Settings.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmBuscaRegistro.h"
#include "shell/forms/TfrmModeloCadastroSimples.h"
#include "fiscal/emission/forms/ApoioNotaFiscal.h"
#include "fiscal/emission/TotaisNota.h"

namespace {

// The header columns this editor writes. The authorisation, cancellation and
// correction-letter columns belong to the sending and the events: never
// written back from here.
const QStringList kColunasInsert = {
    "id_empresa", "id_cliente", "id_usuario", "id_situacao", "numero", "modelo_especie", "data_emissao", "data_saida",
    "cfop", "serie", "valor_icms", "valor_base_icms", "valor_icms_sub", "valor_base_icms_sub", "valor_ipi",
    "valor_despesas", "valor_desconto", "valor_produtos", "valor_pis", "valor_cofins", "valor_icms_retido",
    "valor_frete", "valor_seguro", "valor_total", "chave_nf_devolvida", "finalidade", "info_complementar",
    "numero_fatura", "tipo_pagamento", "id_transportador", "transp_numero_volumes", "transp_quantidade_volumes",
    "transp_especie", "transp_marca", "transp_peso_liquido", "transp_peso_bruto", "transp_modalidade",
    "transp_placa_numero", "transp_placa_uf", "transp_rntc", "ind_pres", "ind_pag", "tipo_consumidor"};

QString sqlUpdateNota() {
  QStringList s;
  for (const QString& c : kColunasInsert)
    if (c != QLatin1String("id_empresa") && c != QLatin1String("id_situacao")) s << c + QStringLiteral(" = :") + c;
  return QStringLiteral("update nota_saida set %1 where id_nota_saida = :OLD_id_nota_saida and id_empresa = :OLD_id_empresa")
      .arg(s.join(QStringLiteral(", ")));
}

// The CFOPs of returns and of similar operations that need the documents they refer to.
const QStringList kCfopExigeReferenciado = {"5201", "5202", "5410", "5411", "5412", "5413", "5555", "5556",
                                            "6201", "6202", "6410", "6412", "6413", "6555", "6556"};

// Why the CFOP does not fit the purpose; empty when it does. A return on
// entry (7) is an entry document and takes the entry codes (1, 2, 3); the
// exit purposes 0 and 3 take the exit codes (5, 6); 8 and 9 take any.
QString recusaCfop(const QString& cfop, int finalidade) {
  const QChar primeiro = cfop.isEmpty() ? QChar() : cfop.at(0);
  if (finalidade == 7) {
    if (primeiro == QLatin1Char('1') || primeiro == QLatin1Char('2') || primeiro == QLatin1Char('3')) return QString();
    return QStringLiteral("O CFOP informado não é de entrada!");
  }
  if ((finalidade == 0 || finalidade == 3) && primeiro != QLatin1Char('5') && primeiro != QLatin1Char('6'))
    return QStringLiteral("O CFOP informado não é de saída!");
  return QString();
}

const QStringList kUfPlaca = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                              "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO", "EX"};

QWidget* novaAba(QTabWidget* abas, const QString& titulo) {
  auto* w = new QWidget(abas);
  abas->addTab(w, titulo);
  return w;
}

template <typename C>
C* campo(QGridLayout* g, dbui::DataSource* ds, const QString& rotulo, const QString& nome, int linha, int coluna,
         int colunas = 1) {
  auto* c = new C();
  ColocarComRotulo(g, c, rotulo, linha, coluna, colunas);
  c->setDataField(nome);
  c->setDataSource(ds);
  return c;
}

dbui::DBEdit* leitura(dbui::DBEdit* e) {
  e->setReadOnly(true);
  e->setFocusPolicy(Qt::NoFocus);
  return e;
}

}  // namespace

TfrmDetalheNotaSaida::TfrmDetalheNotaSaida(QWidget* owner, int id_usuario, int id_nota_saida)
    : TfrmModelo(owner), id_usuario_nota(id_usuario) {
  setCaption(QStringLiteral("Nota Fiscal de Saída"));
  setTitulo(QStringLiteral("Detalhe Nota"));
  resize(1300, 720);

  db::Connection* c = &frmmenu().Conexao();
  qrNotaSaida = std::make_shared<db::Query>(c);
  qrItens = std::make_shared<db::Query>(c);
  qrDocReferenciado = std::make_shared<db::Query>(c);
  qrDuplicata = std::make_shared<db::Query>(c);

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
  {
    QStringList cols, vals;
    for (const QString& col : kColunasInsert) {
      cols << col;
      vals << QLatin1Char(':') + col;
    }
    qrNotaSaida->InsertSQL = QStringLiteral("insert into nota_saida (%1) values (%2) returning id_nota_saida")
                                 .arg(cols.join(QStringLiteral(", ")), vals.join(QStringLiteral(", ")));
  }
  qrNotaSaida->ModifySQL = sqlUpdateNota();
  qrNotaSaida->DeleteSQL = QStringLiteral(
      "delete from nota_saida where id_nota_saida = :OLD_id_nota_saida and id_empresa = :OLD_id_empresa");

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
  qrDuplicata->SQL.setText(QStringLiteral(
      "select item, numero_duplicata, valor, data_vencimento from nota_saida_duplicata"
      " where id_nota_saida = :id_nota_saida and id_empresa = :id_empresa order by item"));

  dsNotaSaida = new dbui::DataSource(qrNotaSaida, this);
  dsNotaSaida->setAutoEdit(false);
  dsItens = new dbui::DataSource(qrItens, this);
  dsDocReferenciado = new dbui::DataSource(qrDocReferenciado, this);
  dsDuplicata = new dbui::DataSource(qrDuplicata, this);
  dsNotaSaida->OnStateChange = [this](dbui::DataSource&) { validaEstado(); };

  // ----- layout
  auto* raiz = new QVBoxLayout(PnlDados);
  raiz->setContentsMargins(8, 6, 8, 6);
  auto* cab = new QGridLayout();
  raiz->addLayout(cab);
  auto* ds = dsNotaSaida;
  edNumero = leitura(campo<dbui::DBEdit>(cab, ds, QStringLiteral("Número"), QStringLiteral("numero"), 0, 0));
  lbModeloEspecie = new QLabel(QStringLiteral("NFE"));
  ColocarComRotulo(cab, lbModeloEspecie, QStringLiteral("Modelo/Espécie"), 0, 1);
  edSerie = campo<dbui::DBEdit>(cab, ds, QStringLiteral("Série"), QStringLiteral("serie"), 0, 2);
  cbFinalidade = campo<dbui::DBComboBox>(cab, ds, QStringLiteral("Finalidade"), QStringLiteral("finalidade"), 0, 3);
  cbFinalidade->setItems({QStringLiteral("Normal (Saída)"), QStringLiteral("Devolução (Saída)"),
                          QStringLiteral("Devolução (Entrada)"), QStringLiteral("Normal (Entrada)"),
                          QStringLiteral("Garantia (Saída)")},
                         {0, 3, 7, 8, 9});
  edDataEmissao = campo<dbui::DBEdit>(cab, ds, QStringLiteral("Data Emissão"), QStringLiteral("data_emissao"), 0, 4);
  edDataSaida = campo<dbui::DBEdit>(cab, ds, QStringLiteral("Data Saída"), QStringLiteral("data_saida"), 0, 5);
  cbClienteFinal = new QComboBox();
  cbClienteFinal->addItems({QStringLiteral("SIM"), QStringLiteral("NÃO")});
  ColocarComRotulo(cab, cbClienteFinal, QStringLiteral("Cliente Final?"), 0, 6);
  cbIndPres = new QComboBox();
  cbIndPres->addItems({QStringLiteral("Operação Presencial"), QStringLiteral("Operação Não Presencial")});
  ColocarComRotulo(cab, cbIndPres, QStringLiteral("Tipo de Operação "), 0, 7);
  cbIndPag = new QComboBox();
  cbIndPag->addItems({QStringLiteral("0 - Dinheiro"), QStringLiteral("1 - Cheque"), QStringLiteral("2 - Cartão de Crédito"),
                      QStringLiteral("3 - Cartão de Débito"), QStringLiteral("4 - Faturado"), QStringLiteral("5 - Outros"),
                      QStringLiteral("6 - Sem Pagamento"), QStringLiteral("7- Pagamento Instantâneo")});
  ColocarComRotulo(cab, cbIndPag, QStringLiteral("Forma de Pagamento"), 0, 8);
  edCFOP = campo<dbui::DBEdit>(cab, ds, QStringLiteral("CFOP"), QStringLiteral("cfop"), 1, 0);
  edCFOPDescricao = leitura(campo<dbui::DBEdit>(cab, ds, QString(), QStringLiteral("cfop_descricao"), 1, 1, 3));
  edChaveAutorizacao =
      leitura(campo<dbui::DBEdit>(cab, ds, QStringLiteral("Chave de autorização"), QStringLiteral("chave_autorizacao"), 1, 4, 3));
  edChaveNFDevolvida =
      campo<dbui::DBEdit>(cab, ds, QStringLiteral("Chave NF-e devolvida"), QStringLiteral("chave_nf_devolvida"), 1, 7, 2);
  // Customer.
  edCliente = campo<dbui::DBEdit>(cab, ds, QStringLiteral("Cliente"), QStringLiteral("id_cliente"), 2, 0);
  edNomeCliente = leitura(campo<dbui::DBEdit>(cab, ds, QString(), QStringLiteral("nome_cliente"), 2, 1, 3));
  edCpfCnpjCliente = leitura(campo<dbui::DBEdit>(cab, ds, QStringLiteral("CPF/CNPJ:"), QStringLiteral("cpf_cnpj_cliente"), 2, 4));
  edRgIeCliente = leitura(campo<dbui::DBEdit>(cab, ds, QStringLiteral("RG/IE:"), QStringLiteral("rg_ie_cliente"), 2, 5));
  edEnderecoCliente =
      leitura(campo<dbui::DBEdit>(cab, ds, QStringLiteral("Endereço:"), QStringLiteral("endereco_cliente"), 2, 6, 3));
  // Values: only freight and insurance are typed.
  struct Valor {
    const char* rotulo;
    const char* campo;
  } valores[] = {{"Base ICMS", "valor_base_icms"},     {"Valor ICMS", "valor_icms"},
                 {"Base ICMS ST", "valor_base_icms_sub"}, {"Valor ICMS ST", "valor_icms_sub"},
                 {"Valor Produtos", "valor_produtos"}, {"Valor IPI", "valor_ipi"},
                 {"Valor PIS", "valor_pis"},           {"Valor COFINS", "valor_cofins"},
                 {"Despesas", "valor_despesas"},       {"Desconto", "valor_desconto"},
                 {"ICMS Retido", "valor_icms_retido"}, {"Valor Total", "valor_total"}};
  int k = 0;
  for (const Valor& v : valores) {
    leitura(campo<dbui::DBEdit>(cab, ds, QString::fromUtf8(v.rotulo), QLatin1String(v.campo), 3 + k / 7, k % 7));
    ++k;
  }
  edValorFrete = campo<dbui::DBEdit>(cab, ds, QStringLiteral("Valor Frete"), QStringLiteral("valor_frete"), 4, 5);
  edValorSeguro = campo<dbui::DBEdit>(cab, ds, QStringLiteral("Valor Seguro"), QStringLiteral("valor_seguro"), 4, 6);

  pcDetalhe = new QTabWidget(PnlDados);
  raiz->addWidget(pcDetalhe, 1);
  auto lista = [](QWidget* aba, dbui::DataSource* fonte, dbui::DBGrid*& grade, TBotaoPainel*& a, TBotaoPainel*& b,
                  TBotaoPainel*& r) {
    auto* v = new QVBoxLayout(aba);
    grade = new dbui::DBGrid(aba);
    grade->setDataSource(fonte);
    v->addWidget(grade, 1);
    auto* h = new QHBoxLayout();
    a = new TBotaoPainel(QStringLiteral("Adicionar"), aba);
    b = new TBotaoPainel(QStringLiteral("Alterar"), aba);
    r = new TBotaoPainel(QStringLiteral("Remover"), aba);
    h->addStretch(1);
    h->addWidget(a);
    h->addWidget(b);
    h->addWidget(r);
    v->addLayout(h);
    return v;
  };
  tsItens = novaAba(pcDetalhe, QStringLiteral("Itens"));
  lista(tsItens, dsItens, grdItens, btAdicionarItem, btAlterarItem, btRemoverItem);
  tsDocReferenciados = novaAba(pcDetalhe, QStringLiteral("Doc. Referenciados"));
  lista(tsDocReferenciados, dsDocReferenciado, grdDocReferenciado, btAdicionarDoc, btAlterarDoc, btRemoverDoc);
  tsFaturamento = novaAba(pcDetalhe, QStringLiteral("Faturamento"));
  {
    auto* v = lista(tsFaturamento, dsDuplicata, grdDuplicata, btAdicionarDuplicata, btAlterarDuplicata, btRemoverDuplicata);
    auto* g = new QGridLayout();
    v->insertLayout(0, g);
    cbTipoPagamento = campo<dbui::DBComboBox>(g, ds, QStringLiteral("Tipo de Pagamento"), QStringLiteral("tipo_pagamento"), 0, 0);
    cbTipoPagamento->setItems({QStringLiteral("A Vista"), QStringLiteral("A prazo")}, {0, 1});
    edNumeroFatura = campo<dbui::DBEdit>(g, ds, QStringLiteral("Numero da Fatura"), QStringLiteral("numero_fatura"), 0, 1);
  }
  tsInfoComplementar = novaAba(pcDetalhe, QStringLiteral("Informações Complementares"));
  {
    auto* v = new QVBoxLayout(tsInfoComplementar);
    mmInfoComplementar = new dbui::DBMemo(tsInfoComplementar);
    mmInfoComplementar->setDataField(QStringLiteral("info_complementar"));
    mmInfoComplementar->setDataSource(ds);
    v->addWidget(mmInfoComplementar);
  }
  tsCartaCorrecao = novaAba(pcDetalhe, QStringLiteral("Carta de Correção"));
  {
    auto* g = new QGridLayout(tsCartaCorrecao);
    edCartaCorrecaoSequencial =
        leitura(campo<dbui::DBEdit>(g, ds, QStringLiteral("Sequência"), QStringLiteral("carta_correcao_sequencial"), 0, 0));
    mmCartaCorrecao = new dbui::DBMemo(tsCartaCorrecao);
    mmCartaCorrecao->setReadOnly(true);
    mmCartaCorrecao->setDataField(QStringLiteral("carta_correcao"));
    mmCartaCorrecao->setDataSource(ds);
    g->addWidget(mmCartaCorrecao, 1, 0, 1, 4);
  }
  tsTransportador = novaAba(pcDetalhe, QStringLiteral("Transportador / Volumes"));
  {
    auto* g = new QGridLayout(tsTransportador);
    edTransportador = campo<dbui::DBEdit>(g, ds, QStringLiteral("Transportador"), QStringLiteral("id_transportador"), 0, 0);
    edNomeTransportador = leitura(campo<dbui::DBEdit>(g, ds, QString(), QStringLiteral("nome_transportador"), 0, 1, 2));
    edCnpjTransportador = leitura(campo<dbui::DBEdit>(g, ds, QStringLiteral("CNPJ:"), QStringLiteral("cnpj_transportador"), 0, 3));
    edIeTransportador = leitura(campo<dbui::DBEdit>(g, ds, QStringLiteral("IE:"), QStringLiteral("ie_transportador"), 0, 4));
    cbModalidadeFrete =
        campo<dbui::DBComboBox>(g, ds, QStringLiteral("Modalidade do frete"), QStringLiteral("transp_modalidade"), 1, 0, 2);
    cbModalidadeFrete->setItems({QStringLiteral("Por conta do emitente"), QStringLiteral("Por conta do destinatário/remetente"),
                                 QStringLiteral("Por conta de terceiros"), QStringLiteral("Sem frete")},
                                {0, 1, 2, 9});
    edPesoLiquido = campo<dbui::DBEdit>(g, ds, QStringLiteral("Peso líquido"), QStringLiteral("transp_peso_liquido"), 1, 2);
    edPesoBruto = campo<dbui::DBEdit>(g, ds, QStringLiteral("Peso bruto"), QStringLiteral("transp_peso_bruto"), 1, 3);
    campo<dbui::DBEdit>(g, ds, QStringLiteral("Valor Frete"), QStringLiteral("valor_frete"), 1, 4);
    campo<dbui::DBEdit>(g, ds, QStringLiteral("Quantidade de volumes"), QStringLiteral("transp_quantidade_volumes"), 2, 0);
    campo<dbui::DBEdit>(g, ds, QStringLiteral("Numeração dos volumes"), QStringLiteral("transp_numero_volumes"), 2, 1);
    campo<dbui::DBEdit>(g, ds, QStringLiteral("Espécie"), QStringLiteral("transp_especie"), 2, 2);
    campo<dbui::DBEdit>(g, ds, QStringLiteral("Marca"), QStringLiteral("transp_marca"), 2, 3);
    edPlacaNumero = campo<dbui::DBEdit>(g, ds, QStringLiteral("Placa"), QStringLiteral("transp_placa_numero"), 3, 0);
    edPlacaUF = campo<dbui::DBEdit>(g, ds, QStringLiteral("UF"), QStringLiteral("transp_placa_uf"), 3, 1);
    campo<dbui::DBEdit>(g, ds, QStringLiteral("RNTC (ANTT)"), QStringLiteral("transp_rntc"), 3, 2);
    g->setRowStretch(4, 1);
  }
  btBuscaCliente = AdicionarBotaoBusca(edCliente, [this] { acBuscaClienteExecute(); });
  btBuscaTransportador = AdicionarBotaoBusca(edTransportador, [this] { acBuscaTransportadorExecute(); });
  btBuscaCFOP = AdicionarBotaoBusca(edCFOP, [this] { acBuscaCFOPExecute(); });
  btSalvar = adicionarBotao(QStringLiteral("Salvar"), [this] { btSalvarClick(); });
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarClick(); });
  auto ligar = [](QPushButton* b, std::function<void()> h) { QObject::connect(b, &QPushButton::clicked, b, [h] { executar(h); }); };
  ligar(btAdicionarItem, [this] { btAdicionarItemClick(); });
  ligar(btAlterarItem, [this] { btAlterarItemClick(); });
  ligar(btRemoverItem, [this] { btRemoverItemClick(); });
  ligar(btAdicionarDoc, [this] { btAdicionarDocClick(); });
  ligar(btAlterarDoc, [this] { btAlterarDocClick(); });
  ligar(btRemoverDoc, [this] { btRemoverDocClick(); });
  ligar(btAdicionarDuplicata, [this] { btAdicionarDuplicataClick(); });
  ligar(btAlterarDuplicata, [this] { btAlterarDuplicataClick(); });
  ligar(btRemoverDuplicata, [this] { btRemoverDuplicataClick(); });

  // ----- data events
  qrNotaSaida->OnNewRecord = [this](db::DataSet&) { qrNotaSaidaNewRecord(); };
  qrNotaSaida->BeforePost = [this](db::DataSet&) { qrNotaSaidaBeforePost(); };
  qrNotaSaida->AfterPost = [this](db::DataSet&) { qrNotaSaidaAfterPost(); };
  qrNotaSaida->AfterOpen = [this](db::DataSet& q) {
    auto on = [&q](const char* nome, std::function<void()> h) {
      q.FieldByName(QLatin1String(nome)).OnChange = [h](db::Field&) { h(); };
    };
    on("id_cliente", [this] { clienteChange(); });
    on("id_transportador", [this] { transportadorChange(); });
    on("cfop", [this] { cfopChange(); });
    on("finalidade", [this] { finalidadeChange(); });
    on("valor_frete", [this] { AtualizaTotalNota(); });
    on("valor_seguro", [this] { AtualizaTotalNota(); });
    q.FieldByName(QStringLiteral("id_cliente")).DisplayLabel = QStringLiteral("Cliente");
    q.FieldByName(QStringLiteral("id_cliente")).Required = true;
    q.FieldByName(QStringLiteral("cfop")).DisplayLabel = QStringLiteral("CFOP");
    q.FieldByName(QStringLiteral("cfop")).Required = true;
    q.FieldByName(QStringLiteral("numero")).DisplayLabel = QStringLiteral("Número");
    q.FieldByName(QStringLiteral("numero")).Required = true;
    q.FieldByName(QStringLiteral("serie")).DisplayFormat = QStringLiteral("00");
    q.FieldByName(QStringLiteral("transp_peso_liquido")).DisplayFormat = QStringLiteral("0.000");
    q.FieldByName(QStringLiteral("transp_peso_bruto")).DisplayFormat = QStringLiteral("0.000");
  };

  // Captions of the three lists.
  auto rotulos = [](db::Query& q, std::initializer_list<std::pair<const char*, const char*>> r) {
    q.AfterOpen = [r = std::vector<std::pair<const char*, const char*>>(r)](db::DataSet& aberta) {
      for (const auto& [nome, rotulo] : r)
        if (db::Field* f = aberta.FindField(QLatin1String(nome))) f->DisplayLabel = QString::fromUtf8(rotulo);
    };
  };
  rotulos(*qrItens, {{"item", "Item"}, {"mat_004", "Código"}, {"mat_003", "Descrição"}, {"cst", "CST"},
                     {"cfop", "CFOP"}, {"quantidade", "Qtde"}, {"peso", "Peso"}, {"valor_unitario", "Unitário"},
                     {"subtotal", "Subtotal"}, {"valor_desconto", "Desconto"}, {"valor_total", "Total"},
                     {"valor_icms", "ICMS"}, {"valor_ipi", "IPI"}});
  rotulos(*qrDocReferenciado, {{"item", "Item"}, {"tipo_doc", "Tipo"}, {"chave_nfe", "Chave SAT / NFe / NFCe"},
                               {"numero_ecf", "Número do ECF"}, {"numero_cupom_ecf", "Número do Cupom (COO)"}});
  rotulos(*qrDuplicata, {{"item", "Item"}, {"numero_duplicata", "Número Duplicata"}, {"valor", "Valor"},
                         {"data_vencimento", "Vencimento"}});

  {
    int regime = 0;
    BuscarInteiro(regime, QStringLiteral("select coalesce(crt_codigo, 0) from empresas where emp_001 = :emp"),
                  QVariantList{Projeto.iEmp});
    regime_empresa = regime;
  }

  qrNotaSaida->ParamByName(QStringLiteral("id_nota_saida")).setAsInteger(id_nota_saida);
  qrNotaSaida->ParamByName(QStringLiteral("id_empresa")).setAsInteger(Projeto.iEmp);
  qrNotaSaida->Open();
  if (id_nota_saida == 0) {
    qrNotaSaida->Append();
  } else if (!qrNotaSaida->IsEmpty()) {
    const int situacao = qrNotaSaida->FieldByName(QStringLiteral("id_situacao")).AsInteger();
    if (situacao != 2 && situacao != 11) qrNotaSaida->Edit();
  }
  abrirFilhos();
  // The combos kept outside the data set show the stored indexes.
  if (!qrNotaSaida->IsEmpty() || qrNotaSaida->State() == db::DataSetState::Insert) {
    const int pres = qrNotaSaida->FieldByName(QStringLiteral("ind_pres")).AsInteger();
    const int pag = qrNotaSaida->FieldByName(QStringLiteral("ind_pag")).AsInteger();
    cbIndPres->setCurrentIndex(pres >= 0 && pres < cbIndPres->count() ? pres : 0);
    cbIndPag->setCurrentIndex(pag >= 0 && pag < cbIndPag->count() ? pag : 0);
    cbClienteFinal->setCurrentIndex(
        qrNotaSaida->FieldByName(QStringLiteral("tipo_consumidor")).AsString() == QLatin1String("SIM") ? 0 : 1);
  }
  pcDetalhe->setCurrentIndex(0);
  validaEstado();
}

TfrmDetalheNotaSaida::~TfrmDetalheNotaSaida() = default;

bool TfrmDetalheNotaSaida::emEdicao() const {
  const auto s = qrNotaSaida->State();
  return s == db::DataSetState::Edit || s == db::DataSetState::Insert;
}

int TfrmDetalheNotaSaida::idNota() const {
  return qrNotaSaida->Active() ? qrNotaSaida->FieldByName(QStringLiteral("id_nota_saida")).AsInteger() : 0;
}

void TfrmDetalheNotaSaida::validaEstado() {
  const bool editando = emEdicao();
  for (QWidget* w : std::initializer_list<QWidget*>{btSalvar, btBuscaCliente, btBuscaTransportador, btBuscaCFOP, btAdicionarItem, btAlterarItem, btRemoverItem, btAdicionarDoc,
                                                    btAlterarDoc, btRemoverDoc, btAdicionarDuplicata, btAlterarDuplicata,
                                                    btRemoverDuplicata})
    w->setEnabled(editando);
  if (editando) finalidadeChange();
}

void TfrmDetalheNotaSaida::abrirFilhos() {
  for (auto* q : {qrItens.get(), qrDocReferenciado.get(), qrDuplicata.get()}) {
    q->Close();
    q->ParamByName(QStringLiteral("id_nota_saida")).setAsInteger(idNota());
    q->ParamByName(QStringLiteral("id_empresa")).setAsInteger(Projeto.iEmp);
    q->Open();
  }
}

void TfrmDetalheNotaSaida::qrNotaSaidaNewRecord() {
  auto& q = *qrNotaSaida;
  q.FieldByName(QStringLiteral("id_empresa")).setAsInteger(Projeto.iEmp);
  q.FieldByName(QStringLiteral("modelo_especie")).setAsInteger(6);
  q.FieldByName(QStringLiteral("id_usuario")).setAsInteger(id_usuario_nota);
  q.FieldByName(QStringLiteral("data_emissao")).setAsDate(app::agora().date());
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
  // The table's column defaults, shown before the first save.
  q.FieldByName(QStringLiteral("id_situacao")).setAsInteger(0);
  for (const char* c : {"valor_icms", "valor_base_icms", "valor_icms_sub", "valor_base_icms_sub", "valor_ipi",
                        "valor_despesas", "valor_desconto", "valor_produtos", "valor_pis", "valor_cofins",
                        "valor_icms_retido", "valor_frete", "valor_seguro", "valor_total"})
    q.FieldByName(QLatin1String(c)).setAsFloat(0.0);
  q.FieldByName(QStringLiteral("tipo_pagamento")).setAsInteger(0);
  q.FieldByName(QStringLiteral("transp_quantidade_volumes")).setAsInteger(1);
  q.FieldByName(QStringLiteral("transp_modalidade")).setAsInteger(1);
}

void TfrmDetalheNotaSaida::clienteChange() {
  auto& q = *qrNotaSaida;
  db::Field& id = q.FieldByName(QStringLiteral("id_cliente"));
  const QStringList campos = {"nome_cliente", "cpf_cnpj_cliente", "rg_ie_cliente", "endereco_cliente"};
  if (id.IsNull()) {
    for (const QString& c : campos) q.FieldByName(c).Clear();
    return;
  }
  auto c = AbrirConsulta(
      QStringLiteral("select cli_002 as nome, cli_004 as cpf_cnpj, cli_005 as rg_ie,"
                     " substr(coalesce(cep_004, '') || ' ' || coalesce(cli_008, '') || ' ' || coalesce(cidade_desc, ''), 1, 100)"
                     " as endereco from clientes where cli_001 = :id and emp_001 = :emp"),
      {id.AsInteger(), Projeto.iEmp});
  if (c->IsEmpty()) {
    ui::Informacao(QStringLiteral("Cliente não encontrado!"));
    id.Clear();
    return;
  }
  q.FieldByName(QStringLiteral("nome_cliente")).setValue(c->FieldByName(QStringLiteral("nome")).Value());
  q.FieldByName(QStringLiteral("cpf_cnpj_cliente")).setValue(c->FieldByName(QStringLiteral("cpf_cnpj")).Value());
  q.FieldByName(QStringLiteral("rg_ie_cliente")).setValue(c->FieldByName(QStringLiteral("rg_ie")).Value());
  q.FieldByName(QStringLiteral("endereco_cliente")).setValue(c->FieldByName(QStringLiteral("endereco")).Value());
}

void TfrmDetalheNotaSaida::transportadorChange() { notafiscal::PreencherTransportador(*qrNotaSaida); }

void TfrmDetalheNotaSaida::cfopChange() {
  auto& q = *qrNotaSaida;
  db::Field& cfop = q.FieldByName(QStringLiteral("cfop"));
  if (cfop.AsString().isEmpty()) {
    q.FieldByName(QStringLiteral("cfop_descricao")).Clear();
    return;
  }
  QString descricao;
  if (!BuscarTexto(descricao, QStringLiteral("select cfop_descricao from cfop where cfop_codigo = :cfop"),
                   QVariantList{cfop.AsString()}, QStringLiteral("CFOP"), true)) {
    cfop.Clear();
    q.FieldByName(QStringLiteral("cfop_descricao")).Clear();
    return;
  }
  const int finalidade = q.FieldByName(QStringLiteral("finalidade")).AsInteger();
  if (const QString recusa = recusaCfop(cfop.AsString(), finalidade); !recusa.isEmpty()) {
    ui::Informacao(recusa);
    cfop.Clear();
    return;
  }
  q.FieldByName(QStringLiteral("cfop_descricao")).setAsString(descricao);
}

void TfrmDetalheNotaSaida::finalidadeChange() {
  const bool normal = qrNotaSaida->FieldByName(QStringLiteral("finalidade")).AsInteger() == 0;
  edChaveNFDevolvida->setReadOnly(normal);
  edChaveNFDevolvida->setStyleSheet(normal ? QStringLiteral("background-color: #d9d9d9;")
                                           : QStringLiteral("background-color: white;"));
}

void TfrmDetalheNotaSaida::AtualizaTotalNota() {
  if (!emEdicao()) return;
  RateiaFreteSeguro();
  auto& q = *qrNotaSaida;
  const auto itens = notafiscal::LerItensNota(frmmenu().Conexao(), QStringLiteral("nota_saida"), idNota(), Projeto.iEmp);
  notafiscal::AplicarTotais(q, notafiscal::AtualizaTotalNota(q.FieldByName(QStringLiteral("valor_frete")).AsFloat(),
                                                           q.FieldByName(QStringLiteral("valor_seguro")).AsFloat(), itens));
}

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
    if (const QString recusa = recusaCfop(q.FieldByName(QStringLiteral("cfop")).AsString(), 7); !recusa.isEmpty()) {
      ui::Informacao(recusa);
      ui::Abort();
    }
  }
  const QString uf = q.FieldByName(QStringLiteral("transp_placa_uf")).AsString().trimmed().toUpper();
  if (!uf.isEmpty() && !kUfPlaca.contains(uf)) {
    ui::Informacao(QStringLiteral("UF da placa do veículo de transporte inválida!"));
    ui::Abort();
  }
}

void TfrmDetalheNotaSaida::qrNotaSaidaBeforePost() {
  if (!verificado_) conferirCampos();
  verificado_ = false;
  auto& q = *qrNotaSaida;
  insercao_ = q.State() == db::DataSetState::Insert;
  for (const char* c : {"transp_placa_uf", "transp_placa_numero"})
    if (!q.FieldByName(QLatin1String(c)).IsNull())
      q.FieldByName(QLatin1String(c)).setAsString(q.FieldByName(QLatin1String(c)).AsString().toUpper());
  if (insercao_) {
    // The number is taken here, under the numbering lock the caller's
    // transaction holds until the insert and the company's counter are written.
    db::Connection& c = frmmenu().Conexao();
    BloquearTabelaChave(c, QStringLiteral("nota_saida"), Projeto.iEmp);
    int numero = 1;
    BuscarInteiro(c, numero, QStringLiteral("select coalesce(numero_nfe, 0) + 1 from empresas where emp_001 = :emp"),
                  QVariantList{Projeto.iEmp});
    q.FieldByName(QStringLiteral("numero")).setAsInteger(numero);
  }
}

void TfrmDetalheNotaSaida::qrNotaSaidaAfterPost() {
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
  dsNotaSaida->UpdateRecord();
  conferirCampos();
  verificado_ = true;
  struct Limpa {
    bool& f;
    ~Limpa() { f = false; }
  } limpa{verificado_};
  db::TransactionScope tx(frmmenu().Conexao());
  qrNotaSaida->Post();
  tx.commit();
}

void TfrmDetalheNotaSaida::btSalvarClick() {
  if (!emEdicao()) return;
  dsNotaSaida->UpdateRecord();
  auto& q = *qrNotaSaida;
  const QString cfop = q.FieldByName(QStringLiteral("cfop")).AsString();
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
      QString texto = q.FieldByName(QStringLiteral("info_complementar")).AsString();
      const int pos = texto.lastIndexOf(QStringLiteral("\rDOCUMENTO EMITIDO POR ME OU EPP"));
      if (pos >= 0) q.FieldByName(QStringLiteral("info_complementar")).setAsString(texto.left(pos));
    }
    throw;
  }
  q.ParamByName(QStringLiteral("id_nota_saida")).setAsInteger(idNota());
  q.Refresh();
  Tag = 1;
  Close();
}

void TfrmDetalheNotaSaida::btCancelarClick() {
  qrNotaSaida->Cancel();
  if (qrNotaSaida->Active()) qrNotaSaida->Refresh();
  Close();
}

bool TfrmDetalheNotaSaida::salvarAntesDeFilho(bool itens) {
  auto& q = *qrNotaSaida;
  if (q.State() == db::DataSetState::Insert) {
    if (!Pergunta(QStringLiteral("A nota atual deve ser salva para poder inserir os itens, gostaria de salvar agora?")))
      return false;
    gravarNota();
    q.ParamByName(QStringLiteral("id_nota_saida")).setAsInteger(idNota());
    q.Refresh();
    q.Edit();
  } else if (itens && q.State() == db::DataSetState::Edit) {
    gravarNota();
    q.Edit();
  }
  return true;
}

void TfrmDetalheNotaSaida::abrirDialogo(const QString& classe, int item) {
  auto f = CriarFormulario(classe, this, {idNota(), item});
  ExibirModal(*f);
}

void TfrmDetalheNotaSaida::removerLinha(db::Query& lista, const QString& tabela) {
  if (!lista.Active() || lista.IsEmpty()) {
    ui::Informacao(QStringLiteral("Nenhum item selecionado!"));
    ui::Abort();
  }
  const int item = lista.FieldByName(QStringLiteral("item")).AsInteger();
  if (!Pergunta(QStringLiteral("Confirma a exclusão do item %1?").arg(item))) ui::Abort();
  {
    db::TransactionScope tx(frmmenu().Conexao());
    ExecutarSQLParametros(
        QStringLiteral("delete from %1 where id_nota_saida = :id and item = :item and id_empresa = :emp").arg(tabela),
        {idNota(), item, Projeto.iEmp});
    ReordenaItensNf(tabela);
    tx.commit();
  }
  ui::Informacao(QStringLiteral("Item excluído!"));
}

void TfrmDetalheNotaSaida::btAdicionarItemClick() {
  if (!emEdicao() || !salvarAntesDeFilho(true)) return;
  abrirDialogo(QStringLiteral("TfrmDetalheNotaSaidaItem"), 0);
  AtualizaTotalNota();
  gravarNota();
  qrNotaSaida->Refresh();
  qrItens->Refresh();
  qrNotaSaida->Edit();
}

void TfrmDetalheNotaSaida::btAlterarItemClick() {
  if (!emEdicao() || !qrItens->Active() || qrItens->IsEmpty()) return;
  abrirDialogo(QStringLiteral("TfrmDetalheNotaSaidaItem"), qrItens->FieldByName(QStringLiteral("item")).AsInteger());
  gravarNota();
  qrNotaSaida->Edit();
  AtualizaTotalNota();
  qrItens->Refresh();
}

void TfrmDetalheNotaSaida::btRemoverItemClick() {
  if (!emEdicao()) return;
  removerLinha(*qrItens, QStringLiteral("nota_saida_item"));
  AtualizaTotalNota();
  qrItens->Refresh();
}

void TfrmDetalheNotaSaida::btAdicionarDocClick() {
  if (!emEdicao() || !salvarAntesDeFilho(false)) return;
  abrirDialogo(QStringLiteral("TfrmDetalheNotaSaidaDocReferenciado"), 0);
  qrDocReferenciado->Refresh();
}

void TfrmDetalheNotaSaida::btAlterarDocClick() {
  if (!emEdicao() || !qrDocReferenciado->Active() || qrDocReferenciado->IsEmpty()) return;
  abrirDialogo(QStringLiteral("TfrmDetalheNotaSaidaDocReferenciado"),
               qrDocReferenciado->FieldByName(QStringLiteral("item")).AsInteger());
  qrDocReferenciado->Refresh();
}

void TfrmDetalheNotaSaida::btRemoverDocClick() {
  if (!emEdicao()) return;
  removerLinha(*qrDocReferenciado, QStringLiteral("nota_saida_doc_referenciado"));
  qrDocReferenciado->Refresh();
}

void TfrmDetalheNotaSaida::btAdicionarDuplicataClick() {
  if (!emEdicao() || !salvarAntesDeFilho(false)) return;
  double soma = 0;
  BuscarDecimal(soma,
                QStringLiteral("select coalesce(sum(valor), 0.0) from nota_saida_duplicata where id_nota_saida = :id"
                               " and id_empresa = :emp"),
                QVariantList{idNota(), Projeto.iEmp});
  if (!(soma < qrNotaSaida->FieldByName(QStringLiteral("valor_total")).AsFloat())) {
    ui::Informacao(QStringLiteral("O valor das duplicatas já atingiu o valor total da nota!"));
    return;
  }
  abrirDialogo(QStringLiteral("TfrmDetalheNotaSaidaDuplicata"), 0);
  qrDuplicata->Refresh();
}

void TfrmDetalheNotaSaida::btAlterarDuplicataClick() {
  if (!emEdicao() || !qrDuplicata->Active() || qrDuplicata->IsEmpty()) return;
  abrirDialogo(QStringLiteral("TfrmDetalheNotaSaidaDuplicata"), qrDuplicata->FieldByName(QStringLiteral("item")).AsInteger());
  qrDuplicata->Refresh();
}

void TfrmDetalheNotaSaida::btRemoverDuplicataClick() {
  if (!emEdicao()) return;
  removerLinha(*qrDuplicata, QStringLiteral("nota_saida_duplicata"));
  qrDuplicata->Refresh();
}

void TfrmDetalheNotaSaida::acBuscaClienteExecute() {
  if (!emEdicao()) return;
  edCliente->setFocus();
  TfrmBuscaRegistro busca(this, QStringLiteral("select cli_001, cli_002, cli_012, cli_013, fn_situacoes(sit_001) from clientes "),
                          {0, 1, 2, 3, 4},
                          {QStringLiteral("Código"), QStringLiteral("Cliente"), QStringLiteral("Telefone 1"),
                           QStringLiteral("Telefone 2"), QStringLiteral("Status")},
                          0, 1, QStringLiteral(" sit_001=4 and emp_001=%1").arg(Projeto.iEmp), 800, 500);
  ExibirModal(busca);
  if (busca.Tag == 1 && emEdicao()) qrNotaSaida->FieldByName(QStringLiteral("id_cliente")).setValue(busca.valor_retorno);
}

void TfrmDetalheNotaSaida::acBuscaTransportadorExecute() {
  notafiscal::BuscarTransportador(this, edTransportador, *qrNotaSaida);
}

void TfrmDetalheNotaSaida::acBuscaCFOPExecute() {
  notafiscal::BuscarParaCampo(this, edCFOP, *qrNotaSaida, QStringLiteral("cfop"),
                              QStringLiteral("select cfop_codigo, cfop_descricao from cfop "), {0, 1},
                              {QStringLiteral("CFOP"), QStringLiteral("Descrição")}, 0, QString(), 0, 0);
}

void TfrmDetalheNotaSaida::FormShow() {
  TfrmModelo::FormShow();
  pcDetalhe->setCurrentIndex(0);
}

void TfrmDetalheNotaSaida::FormKeyPress(int& Key) {
  TfrmModelo::FormKeyPress(Key);
  if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && focusWidget() != mmInfoComplementar) {
    Key = 0;
    focusNextChild();
  }
}
