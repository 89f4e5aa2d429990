#include "stock/forms/TfrmDetalheNotaFiscalEntrada.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/forms/BotaoBusca.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmBuscaRegistro.h"
#include "shell/forms/TfrmModeloCadastroSimples.h"
#include "fiscal/emission/forms/ApoioNotaFiscal.h"
#include "fiscal/emission/CalculoNota.h"
#include "fiscal/emission/TotaisNota.h"

namespace {

// The header columns this editor writes (the access key and the XML belong to the import).
const QStringList kColunas = {
    "id_empresa", "id_fornecedor", "id_usuario", "id_situacao", "numero", "serie", "data_emissao", "data_entrada",
    "cfop", "valor_produtos", "valor_desconto", "valor_despesas", "valor_ipi", "valor_pis", "valor_cofins",
    "valor_base_icms", "valor_icms", "valor_base_icms_sub", "valor_icms_sub", "valor_icms_retido", "valor_frete",
    "valor_seguro", "valor_total", "info_complementar", "numero_fatura", "tipo_pagamento", "id_transportador",
    "transp_modalidade", "transp_numero_volumes", "transp_quantidade_volumes", "transp_especie", "transp_marca",
    "transp_peso_liquido", "transp_peso_bruto", "transp_placa_numero", "transp_placa_uf", "transp_rntc"};

// Required on saving, in this order, with the label the message names.
const std::pair<const char*, const char*> kObrigatorios[] = {
    {"id_empresa", "ID Empresa"}, {"id_fornecedor", "ID Fornecedor"}, {"id_usuario", "ID Usuário"},
    {"id_situacao", "Status"},    {"numero", "Número"},               {"data_emissao", "Data Emissão"},
    {"cfop", "CFOP"},             {"tipo_pagamento", "tipo_pagamento"}, {"transp_modalidade", "transp_modalidade"}};

const QStringList kUfPlaca = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                              "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO", "EX"};

// Street, number and city of a supplier joined by single spaces (100 characters).
const char* kEnderecoFornecedor =
    "substr(concat_ws(' ', nullif(trim(f.endereco_logradouro), ''), nullif(trim(f.endereco_numero), ''),"
    " nullif(trim(f.endereco_cidade), '')), 1, 100)";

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

TfrmDetalheNotaFiscalEntrada::TfrmDetalheNotaFiscalEntrada(QWidget* owner, int id_usuario, int id_nota_entrada)
    : TfrmModelo(owner), id_usuario_nota(id_usuario > 0 ? id_usuario : Projeto.iUsuario) {
  setCaption(QStringLiteral("Nota Fiscal de Entrada"));
  setTitulo(QStringLiteral("Detalhe Nota Entrada"));
  resize(1300, 720);

  db::Connection* c = &frmmenu().Conexao();
  qrNotaEntrada = std::make_shared<db::Query>(c);
  qrItens = std::make_shared<db::Query>(c);
  qrDocReferenciado = std::make_shared<db::Query>(c);
  qrDuplicata = std::make_shared<db::Query>(c);

  qrNotaEntrada->SQL.setText(
      QStringLiteral("select ne.id_nota_entrada, ne.%1, ne.chave_autorizacao,"
                     " f.razao_social as nome_fornecedor, f.cnpj as cnpj_fornecedor, %2 as endereco_fornecedor,"
                     " cf.cfop_descricao, t.nome_fantasia as nome_transportador, t.cnpj as cnpj_transportador,"
                     " t.inscricao_estadual as ie_transportador"
                     " from nota_entrada ne"
                     " left join fornecedor f on f.id_fornecedor = ne.id_fornecedor and f.id_empresa = ne.id_empresa"
                     " left join cfop cf on cf.cfop_codigo = ne.cfop"
                     " left join fornecedor t on t.id_fornecedor = ne.id_transportador and t.id_empresa = ne.id_empresa"
                     " where ne.id_nota_entrada = :id_nota_entrada and ne.id_empresa = :id_empresa")
          .arg(kColunas.join(QStringLiteral(", ne.")), QLatin1String(kEnderecoFornecedor)));
  {
    QStringList vals, sets;
    for (const QString& col : kColunas) {
      vals << QLatin1Char(':') + col;
      if (col != QLatin1String("id_empresa")) sets << col + QStringLiteral(" = :") + col;
    }
    qrNotaEntrada->InsertSQL = QStringLiteral("insert into nota_entrada (%1) values (%2) returning id_nota_entrada")
                                   .arg(kColunas.join(QStringLiteral(", ")), vals.join(QStringLiteral(", ")));
    qrNotaEntrada->ModifySQL =
        QStringLiteral("update nota_entrada set %1 where id_nota_entrada = :OLD_id_nota_entrada and id_empresa = :OLD_id_empresa")
            .arg(sets.join(QStringLiteral(", ")));
  }
  qrNotaEntrada->DeleteSQL = QStringLiteral(
      "delete from nota_entrada where id_nota_entrada = :OLD_id_nota_entrada and id_empresa = :OLD_id_empresa");

  qrItens->SQL.setText(QStringLiteral(
      "select nei.item,"
      " substr(case when nei.tipo_item = 'M' then m.mat_004 else nei.id_composicao::text end, 1, 50) as codigo,"
      " substr(case when nei.tipo_item = 'M' then m.mat_003 else co.descricao end, 1, 60) as descricao,"
      " nei.cst, nei.cfop, nei.quantidade, nei.peso_unitario_liquido * nei.quantidade as peso, nei.valor_unitario,"
      " nei.valor_unitario * nei.quantidade as subtotal, nei.valor_desconto, nei.valor_total, nei.valor_icms,"
      " nei.valor_ipi, case when nei.tipo_item = 'M' then 'Produto' else 'M. Prima' end as tipo"
      " from nota_entrada_item nei"
      " left join materiais m on m.mat_001 = nei.id_material and m.emp_001 = nei.id_empresa"
      " left join composicao co on co.id_composicao = nei.id_composicao and co.id_empresa = nei.id_empresa"
      " where nei.id_nota_entrada = :id_nota_entrada and nei.id_empresa = :id_empresa order by nei.item"));
  qrDocReferenciado->SQL.setText(QStringLiteral(
      "select item, case tipo_doc when 'NFE' then 'SAT / NFe' when 'ECF' then 'Cupom fiscal (ECF)' else tipo_doc end"
      " as tipo_doc, chave_nfe, numero_ecf, numero_cupom_ecf from nota_entrada_doc_referenciado"
      " where id_nota_entrada = :id_nota_entrada and id_empresa = :id_empresa order by item"));
  qrDuplicata->SQL.setText(QStringLiteral(
      "select item, numero_duplicata, valor, data_vencimento from nota_entrada_duplicata"
      " where id_nota_entrada = :id_nota_entrada and id_empresa = :id_empresa order by item"));

  dsNotaEntrada = new dbui::DataSource(qrNotaEntrada, this);
  dsNotaEntrada->setAutoEdit(false);
  dsItens = new dbui::DataSource(qrItens, this);
  dsDocReferenciado = new dbui::DataSource(qrDocReferenciado, this);
  dsDuplicata = new dbui::DataSource(qrDuplicata, this);
  dsNotaEntrada->OnStateChange = [this](dbui::DataSource&) { validaEstado(); };

  // ----- layout
  auto* raiz = new QVBoxLayout(PnlDados);
  raiz->setContentsMargins(8, 6, 8, 6);
  auto* cab = new QGridLayout();
  raiz->addLayout(cab);
  auto* ds = dsNotaEntrada;
  edNumero = campo<dbui::DBEdit>(cab, ds, QStringLiteral("Número"), QStringLiteral("numero"), 0, 0);
  edChaveAutorizacao =
      leitura(campo<dbui::DBEdit>(cab, ds, QStringLiteral("Chave de acesso"), QStringLiteral("chave_autorizacao"), 0, 1, 3));
  edDataEmissao = campo<dbui::DBEdit>(cab, ds, QStringLiteral("Data Emissão"), QStringLiteral("data_emissao"), 0, 4);
  edDataEntrada = campo<dbui::DBEdit>(cab, ds, QStringLiteral("Data Entrada"), QStringLiteral("data_entrada"), 0, 5);
  edCFOP = campo<dbui::DBEdit>(cab, ds, QStringLiteral("CFOP"), QStringLiteral("cfop"), 0, 6);
  edCFOPDescricao = leitura(campo<dbui::DBEdit>(cab, ds, QString(), QStringLiteral("cfop_descricao"), 1, 6));
  edFornecedor = campo<dbui::DBEdit>(cab, ds, QStringLiteral("Fornecedor"), QStringLiteral("id_fornecedor"), 1, 0);
  edNomeFornecedor = leitura(campo<dbui::DBEdit>(cab, ds, QString(), QStringLiteral("nome_fornecedor"), 1, 1, 2));
  edCnpjFornecedor = leitura(campo<dbui::DBEdit>(cab, ds, QStringLiteral("CNPJ:"), QStringLiteral("cnpj_fornecedor"), 1, 3));
  edEnderecoFornecedor =
      leitura(campo<dbui::DBEdit>(cab, ds, QStringLiteral("Endereço:"), QStringLiteral("endereco_fornecedor"), 1, 4, 2));
  // Values: only freight and insurance are typed.
  struct Valor {
    const char* rotulo;
    const char* campo;
  } valores[] = {{"Base ICMS", "valor_base_icms"},       {"Valor ICMS", "valor_icms"},
                 {"Base ICMS ST", "valor_base_icms_sub"}, {"Valor ICMS ST", "valor_icms_sub"},
                 {"Valor Produtos", "valor_produtos"},   {"Despesas", "valor_despesas"},
                 {"Desconto", "valor_desconto"},         {"Valor IPI", "valor_ipi"},
                 {"Valor PIS", "valor_pis"},             {"Valor COFINS", "valor_cofins"},
                 {"ICMS Retido", "valor_icms_retido"},   {"Valor Total", "valor_total"}};
  int k = 0;
  for (const Valor& v : valores) {
    leitura(campo<dbui::DBEdit>(cab, ds, QString::fromUtf8(v.rotulo), QLatin1String(v.campo), 2 + k / 7, k % 7));
    ++k;
  }
  edValorFrete = campo<dbui::DBEdit>(cab, ds, QStringLiteral("Valor Frete"), QStringLiteral("valor_frete"), 3, 5);
  edValorSeguro = campo<dbui::DBEdit>(cab, ds, QStringLiteral("Valor Seguro"), QStringLiteral("valor_seguro"), 3, 6);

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
    campo<dbui::DBEdit>(g, ds, QStringLiteral("Peso líquido"), QStringLiteral("transp_peso_liquido"), 1, 2);
    campo<dbui::DBEdit>(g, ds, QStringLiteral("Peso bruto"), QStringLiteral("transp_peso_bruto"), 1, 3);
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
  btBuscaFornecedor = AdicionarBotaoBusca(edFornecedor, [this] { acBuscaFornecedorExecute(); });
  btBuscaTransportador = AdicionarBotaoBusca(edTransportador, [this] { acBuscaTransportadorExecute(); });
  btBuscaCFOP = AdicionarBotaoBusca(edCFOP, [this] { acBuscaCFOPExecute(); });
  btSalvar = adicionarBotao(QStringLiteral("Confirmar"), [this] { btSalvarClick(); });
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
  qrNotaEntrada->OnNewRecord = [this](db::DataSet&) { qrNotaEntradaNewRecord(); };
  qrNotaEntrada->AfterOpen = [this](db::DataSet& q) {
    auto on = [&q](const char* nome, std::function<void()> h) {
      q.FieldByName(QLatin1String(nome)).OnChange = [h](db::Field&) { h(); };
    };
    on("id_fornecedor", [this] { fornecedorChange(); });
    on("numero", [this] { numeroChange(); });
    on("id_transportador", [this] { transportadorChange(); });
    on("cfop", [this] { cfopChange(); });
    on("valor_frete", [this] { AtualizaTotalNota(); });
    on("valor_seguro", [this] { AtualizaTotalNota(); });
    for (const auto& [nome, rotulo] : kObrigatorios) q.FieldByName(QLatin1String(nome)).DisplayLabel = QString::fromUtf8(rotulo);
    q.FieldByName(QStringLiteral("transp_peso_liquido")).DisplayFormat = QStringLiteral("0.000");
    q.FieldByName(QStringLiteral("transp_peso_bruto")).DisplayFormat = QStringLiteral("0.000");
  };
  auto rotulos = [](db::Query& q, std::initializer_list<std::pair<const char*, const char*>> r) {
    q.AfterOpen = [r = std::vector<std::pair<const char*, const char*>>(r)](db::DataSet& aberta) {
      for (const auto& [nome, rotulo] : r)
        if (db::Field* f = aberta.FindField(QLatin1String(nome))) f->DisplayLabel = QString::fromUtf8(rotulo);
    };
  };
  rotulos(*qrItens, {{"item", "Item"}, {"codigo", "Código"}, {"descricao", "Descrição"}, {"cst", "CST"},
                     {"cfop", "CFOP"}, {"quantidade", "Qtde"}, {"peso", "Peso"}, {"valor_unitario", "Unitário"},
                     {"subtotal", "Subtotal"}, {"valor_desconto", "Desconto"}, {"valor_total", "Total"},
                     {"valor_icms", "ICMS"}, {"valor_ipi", "IPI"}, {"tipo", "Tipo"}});
  rotulos(*qrDocReferenciado, {{"item", "Item"}, {"tipo_doc", "Tipo"}, {"chave_nfe", "Chave SAT / NFe / NFCe"},
                               {"numero_ecf", "Número do ECF"}, {"numero_cupom_ecf", "Número do Cupom (COO)"}});
  rotulos(*qrDuplicata, {{"item", "Item"}, {"numero_duplicata", "Número Duplicata"}, {"valor", "Valor"},
                         {"data_vencimento", "Vencimento"}});

  qrNotaEntrada->ParamByName(QStringLiteral("id_nota_entrada")).setAsInteger(id_nota_entrada);
  qrNotaEntrada->ParamByName(QStringLiteral("id_empresa")).setAsInteger(Projeto.iEmp);
  qrNotaEntrada->Open();
  if (id_nota_entrada == 0)
    qrNotaEntrada->Append();
  else if (!qrNotaEntrada->IsEmpty())
    qrNotaEntrada->Edit();
  abrirFilhos();
  pcDetalhe->setCurrentIndex(0);
  validaEstado();
}

TfrmDetalheNotaFiscalEntrada::~TfrmDetalheNotaFiscalEntrada() = default;

bool TfrmDetalheNotaFiscalEntrada::emEdicao() const {
  const auto s = qrNotaEntrada->State();
  return s == db::DataSetState::Edit || s == db::DataSetState::Insert;
}

bool TfrmDetalheNotaFiscalEntrada::notaLancada() const {
  return qrNotaEntrada->Active() && qrNotaEntrada->FieldByName(QStringLiteral("id_situacao")).AsInteger() == 1;
}

int TfrmDetalheNotaFiscalEntrada::idNota() const {
  return qrNotaEntrada->Active() ? qrNotaEntrada->FieldByName(QStringLiteral("id_nota_entrada")).AsInteger() : 0;
}

void TfrmDetalheNotaFiscalEntrada::validaEstado() {
  const bool editando = emEdicao();
  for (QWidget* w : std::initializer_list<QWidget*>{btSalvar, btBuscaFornecedor, btBuscaTransportador, btBuscaCFOP,
                                                    btAdicionarDoc, btAlterarDoc, btRemoverDoc, btAdicionarDuplicata,
                                                    btAlterarDuplicata, btRemoverDuplicata})
    w->setEnabled(editando);
  const bool itens = editando && !notaLancada();
  for (QWidget* w : std::initializer_list<QWidget*>{btAdicionarItem, btAlterarItem, btRemoverItem}) w->setEnabled(itens);
}

void TfrmDetalheNotaFiscalEntrada::abrirFilhos() {
  for (auto* q : {qrItens.get(), qrDocReferenciado.get(), qrDuplicata.get()}) {
    q->Close();
    q->ParamByName(QStringLiteral("id_nota_entrada")).setAsInteger(idNota());
    q->ParamByName(QStringLiteral("id_empresa")).setAsInteger(Projeto.iEmp);
    q->Open();
  }
}

void TfrmDetalheNotaFiscalEntrada::qrNotaEntradaNewRecord() {
  auto& q = *qrNotaEntrada;
  q.FieldByName(QStringLiteral("id_empresa")).setAsInteger(Projeto.iEmp);
  q.FieldByName(QStringLiteral("id_usuario")).setAsInteger(id_usuario_nota);
  q.FieldByName(QStringLiteral("data_emissao")).setAsDate(app::agora().date());
  // The next number over the invoices of every company.
  int numero = 1;
  BuscarInteiro(numero, QStringLiteral("select coalesce(max(numero), 0) + 1 from nota_entrada"), QVariantList{});
  q.FieldByName(QStringLiteral("numero")).setAsInteger(numero);
  q.FieldByName(QStringLiteral("cfop")).setAsString(QStringLiteral("5201"));
  // The table's column defaults, shown before the first save.
  q.FieldByName(QStringLiteral("id_situacao")).setAsInteger(0);
  q.FieldByName(QStringLiteral("serie")).setAsInteger(1);
  for (const char* c : {"valor_produtos", "valor_desconto", "valor_despesas", "valor_ipi", "valor_pis", "valor_cofins",
                        "valor_base_icms", "valor_icms", "valor_base_icms_sub", "valor_icms_sub", "valor_icms_retido",
                        "valor_frete", "valor_seguro", "valor_total"})
    q.FieldByName(QLatin1String(c)).setAsFloat(0.0);
  q.FieldByName(QStringLiteral("tipo_pagamento")).setAsInteger(0);
  q.FieldByName(QStringLiteral("transp_quantidade_volumes")).setAsInteger(1);
  q.FieldByName(QStringLiteral("transp_modalidade")).setAsInteger(1);
}

void TfrmDetalheNotaFiscalEntrada::fornecedorChange() {
  auto& q = *qrNotaEntrada;
  db::Field& id = q.FieldByName(QStringLiteral("id_fornecedor"));
  if (id.IsNull()) {
    for (const char* c : {"cnpj_fornecedor", "endereco_fornecedor", "nome_fornecedor"}) q.FieldByName(QLatin1String(c)).Clear();
  } else {
    auto f = AbrirConsulta(QStringLiteral("select f.razao_social, f.cnpj, %1 as endereco from fornecedor f"
                                          " where f.id_fornecedor = :id and f.id_empresa = :emp")
                               .arg(QLatin1String(kEnderecoFornecedor)),
                           {id.AsInteger(), Projeto.iEmp});
    if (f->IsEmpty()) {
      ui::Informacao(QStringLiteral("Cliente não encontrado!"));
      id.Clear();
      return;
    }
    q.FieldByName(QStringLiteral("cnpj_fornecedor")).setValue(f->FieldByName(QStringLiteral("cnpj")).Value());
    q.FieldByName(QStringLiteral("endereco_fornecedor")).setValue(f->FieldByName(QStringLiteral("endereco")).Value());
    q.FieldByName(QStringLiteral("nome_fornecedor")).setValue(f->FieldByName(QStringLiteral("razao_social")).Value());
  }
  numeroChange();
}

void TfrmDetalheNotaFiscalEntrada::numeroChange() {
  auto& q = *qrNotaEntrada;
  if (q.FieldByName(QStringLiteral("id_fornecedor")).IsNull() || q.FieldByName(QStringLiteral("numero")).IsNull()) return;
  int existe = 0;
  BuscarInteiro(existe,
                QStringLiteral("select count(*) from nota_entrada where id_fornecedor = :fornecedor and numero = :numero"
                               " and id_nota_entrada <> :id"
                               " and extract(year from data_emissao) = extract(year from cast(:emissao as date))"),
                QVariantList{q.FieldByName(QStringLiteral("id_fornecedor")).AsInteger(),
                             q.FieldByName(QStringLiteral("numero")).AsInteger(), idNota(),
                             q.FieldByName(QStringLiteral("data_emissao")).IsNull()
                                 ? QVariant(app::agora().date())
                                 : QVariant(q.FieldByName(QStringLiteral("data_emissao")).AsDate())});
  if (existe > 0) {
    ui::Aviso(QStringLiteral("Já existe uma nota com esse número para este fornecedor!"));
    edNumero->setFocus();
  }
}

void TfrmDetalheNotaFiscalEntrada::transportadorChange() { notafiscal::PreencherTransportador(*qrNotaEntrada); }

void TfrmDetalheNotaFiscalEntrada::cfopChange() {
  auto& q = *qrNotaEntrada;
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
  q.FieldByName(QStringLiteral("cfop_descricao")).setAsString(descricao);
}

void TfrmDetalheNotaFiscalEntrada::AtualizaTotalNota() {
  if (!emEdicao()) return;
  auto& q = *qrNotaEntrada;
  auto v = [&q](const char* c) { return q.FieldByName(QLatin1String(c)).AsFloat(); };
  std::vector<notafiscal::ItemNota> itens = notafiscal::LerItensNotaEntrada(frmmenu().Conexao(), idNota(), Projeto.iEmp);
  notafiscal::RateiaFreteSeguro(v("valor_frete"), v("valor_seguro"), v("valor_produtos"), itens);
  notafiscal::AplicarTotais(q, notafiscal::AtualizaTotalNota(v("valor_frete"), v("valor_seguro"), itens));
}

void TfrmDetalheNotaFiscalEntrada::conferirCampos() {
  auto& q = *qrNotaEntrada;
  for (const auto& [nome, rotulo] : kObrigatorios) {
    db::Field& f = q.FieldByName(QLatin1String(nome));
    if (f.IsNull() || f.AsString().trimmed().isEmpty()) {
      ui::Aviso(QStringLiteral("O campo obrigatório ") + QString::fromUtf8(rotulo) + QStringLiteral(" não foi preenchido!"));
      ui::Abort();
    }
  }
  const QString uf = q.FieldByName(QStringLiteral("transp_placa_uf")).AsString().trimmed().toUpper();
  if (!uf.isEmpty() && !kUfPlaca.contains(uf)) {
    ui::Aviso(QStringLiteral("UF da placa do veículo de transporte inválida!"));
    edPlacaUF->setFocus();
    ui::Abort();
  }
}

void TfrmDetalheNotaFiscalEntrada::gravarNota() {
  if (!emEdicao()) return;
  dsNotaEntrada->UpdateRecord();
  conferirCampos();
  auto& q = *qrNotaEntrada;
  if (q.State() == db::DataSetState::Insert && q.FieldByName(QStringLiteral("data_entrada")).IsNull())
    q.FieldByName(QStringLiteral("data_entrada")).setAsDate(app::agora().date());
  for (const char* c : {"transp_placa_uf", "transp_placa_numero"})
    if (!q.FieldByName(QLatin1String(c)).IsNull())
      q.FieldByName(QLatin1String(c)).setAsString(q.FieldByName(QLatin1String(c)).AsString().trimmed().toUpper());
  db::Connection& c = frmmenu().Conexao();
  db::TransactionScope tx(c);
  q.Post();
  // The items' shares follow the freight and insurance just stored.
  notafiscal::GravarTotaisNotaEntrada(c, idNota(), Projeto.iEmp);
  tx.commit();
}

void TfrmDetalheNotaFiscalEntrada::reabrirEmEdicao() {
  auto& q = *qrNotaEntrada;
  q.ParamByName(QStringLiteral("id_nota_entrada")).setAsInteger(idNota());
  q.Refresh();
  abrirFilhos();
  q.Edit();
}

void TfrmDetalheNotaFiscalEntrada::btSalvarClick() {
  if (!emEdicao()) return;
  gravarNota();
  qrNotaEntrada->ParamByName(QStringLiteral("id_nota_entrada")).setAsInteger(idNota());
  qrNotaEntrada->Refresh();
  abrirFilhos();
  Tag = 1;
  Close();
}

void TfrmDetalheNotaFiscalEntrada::btCancelarClick() {
  qrNotaEntrada->Cancel();
  if (qrNotaEntrada->Active() && idNota() > 0) qrNotaEntrada->Refresh();
  Close();
}

bool TfrmDetalheNotaFiscalEntrada::salvarAntesDeFilho(bool salvarEditado) {
  auto& q = *qrNotaEntrada;
  if (q.State() == db::DataSetState::Insert) {
    if (!Pergunta(QStringLiteral("A nota atual deve ser salva para poder inserir os itens, gostaria de salvar agora?")))
      return false;
    gravarNota();
    reabrirEmEdicao();
  } else if (salvarEditado && q.State() == db::DataSetState::Edit) {
    gravarNota();
    reabrirEmEdicao();
  }
  return true;
}

void TfrmDetalheNotaFiscalEntrada::abrirDialogo(const QString& classe, int item) {
  auto f = CriarFormulario(classe, this, {idNota(), item});
  ExibirModal(*f);
}

bool TfrmDetalheNotaFiscalEntrada::removerLinha(db::Query& lista, const QString& tabela, bool itens) {
  if (!lista.Active() || lista.IsEmpty()) {
    ui::Informacao(QStringLiteral("Nenhum item selecionado!"));
    return false;
  }
  const int item = lista.FieldByName(QStringLiteral("item")).AsInteger();
  if (!Pergunta(QStringLiteral("Confirma a exclusão do item %1?").arg(item))) return false;
  db::Connection& c = frmmenu().Conexao();
  int situacao = 0;
  {
    db::TransactionScope tx(c);
    situacao = notafiscal::TravarNotaEntrada(c, idNota(), Projeto.iEmp);
    if (!itens || situacao == 0) {
      ExecutarSQLParametros(
          c, QStringLiteral("delete from %1 where id_nota_entrada = :id and item = :item and id_empresa = :emp").arg(tabela),
          {idNota(), item, Projeto.iEmp});
      notafiscal::ReordenaItensNf(c, tabela, idNota(), Projeto.iEmp);
      if (itens) notafiscal::GravarTotaisNotaEntrada(c, idNota(), Projeto.iEmp);
      tx.commit();
    }
  }
  if (itens && situacao != 0) {
    ui::Aviso(QStringLiteral("A nota já foi lançada, seus itens não podem ser alterados!"));
    return false;
  }
  ui::Informacao(QStringLiteral("Item excluído!"));
  return true;
}

void TfrmDetalheNotaFiscalEntrada::btAdicionarItemClick() {
  if (!emEdicao() || notaLancada() || !salvarAntesDeFilho(true)) return;
  abrirDialogo(QStringLiteral("TfrmDetalheNotaEntradaItem"), 0);
  // The item editor stored the item with the totals it moved: reread them.
  qrNotaEntrada->Cancel();
  qrNotaEntrada->Refresh();
  abrirFilhos();
  qrNotaEntrada->Edit();
}

void TfrmDetalheNotaFiscalEntrada::btAlterarItemClick() {
  if (!emEdicao() || notaLancada() || !qrItens->Active() || qrItens->IsEmpty()) return;
  const int item = qrItens->FieldByName(QStringLiteral("item")).AsInteger();
  if (!salvarAntesDeFilho(true)) return;
  abrirDialogo(QStringLiteral("TfrmDetalheNotaEntradaItem"), item);
  qrNotaEntrada->Cancel();
  qrNotaEntrada->Refresh();
  abrirFilhos();
  qrNotaEntrada->Edit();
}

void TfrmDetalheNotaFiscalEntrada::btRemoverItemClick() {
  if (!emEdicao() || notaLancada()) return;
  if (qrNotaEntrada->State() == db::DataSetState::Edit && qrItens->Active() && !qrItens->IsEmpty()) {
    // Pending header changes go first, so rereading the totals loses nothing;
    // the selected item stays selected.
    const int item = qrItens->FieldByName(QStringLiteral("item")).AsInteger();
    gravarNota();
    reabrirEmEdicao();
    qrItens->Locate(QStringLiteral("item"), item);
  }
  if (!removerLinha(*qrItens, QStringLiteral("nota_entrada_item"), true)) return;
  qrNotaEntrada->Cancel();
  qrNotaEntrada->Refresh();
  abrirFilhos();
  qrNotaEntrada->Edit();
}

void TfrmDetalheNotaFiscalEntrada::btAdicionarDocClick() {
  if (!emEdicao() || !salvarAntesDeFilho(false)) return;
  abrirDialogo(QStringLiteral("TfrmDetalheNotaEntradaDocReferenciado"), 0);
  qrDocReferenciado->Refresh();
}

void TfrmDetalheNotaFiscalEntrada::btAlterarDocClick() {
  if (!emEdicao() || !qrDocReferenciado->Active() || qrDocReferenciado->IsEmpty()) return;
  abrirDialogo(QStringLiteral("TfrmDetalheNotaEntradaDocReferenciado"),
               qrDocReferenciado->FieldByName(QStringLiteral("item")).AsInteger());
  qrDocReferenciado->Refresh();
}

void TfrmDetalheNotaFiscalEntrada::btRemoverDocClick() {
  if (!emEdicao()) return;
  removerLinha(*qrDocReferenciado, QStringLiteral("nota_entrada_doc_referenciado"), false);
  qrDocReferenciado->Refresh();
}

void TfrmDetalheNotaFiscalEntrada::btAdicionarDuplicataClick() {
  if (!emEdicao() || !salvarAntesDeFilho(false)) return;
  double soma = 0;
  BuscarDecimal(soma,
                QStringLiteral("select coalesce(sum(valor), 0.0) from nota_entrada_duplicata where id_nota_entrada = :id"
                               " and id_empresa = :emp"),
                QVariantList{idNota(), Projeto.iEmp});
  if (!(soma < qrNotaEntrada->FieldByName(QStringLiteral("valor_total")).AsFloat())) {
    ui::Informacao(QStringLiteral("O valor das duplicatas já atingiu o valor total da nota!"));
    qrDuplicata->Refresh();
    return;
  }
  abrirDialogo(QStringLiteral("TfrmDetalheNotaEntradaDuplicata"), 0);
  qrDuplicata->Refresh();
}

void TfrmDetalheNotaFiscalEntrada::btAlterarDuplicataClick() {
  if (!emEdicao() || !qrDuplicata->Active() || qrDuplicata->IsEmpty()) return;
  abrirDialogo(QStringLiteral("TfrmDetalheNotaEntradaDuplicata"), qrDuplicata->FieldByName(QStringLiteral("item")).AsInteger());
  qrDuplicata->Refresh();
}

void TfrmDetalheNotaFiscalEntrada::btRemoverDuplicataClick() {
  if (!emEdicao()) return;
  removerLinha(*qrDuplicata, QStringLiteral("nota_entrada_duplicata"), false);
  qrDuplicata->Refresh();
}

void TfrmDetalheNotaFiscalEntrada::acBuscaFornecedorExecute() {
  if (!emEdicao()) return;
  edFornecedor->setFocus();
  TfrmBuscaRegistro busca(this,
                          QStringLiteral("select id_fornecedor, nome_fantasia, razao_social, cnpj, fn_situacoes(id_situacao)"
                                         " from fornecedor "),
                          {0, 1, 2, 3, 4},
                          {QStringLiteral("Código"), QStringLiteral("Nome Fantasia"), QStringLiteral("Razão social"),
                           QStringLiteral("CNPJ"), QStringLiteral("Status")},
                          0, 1, QStringLiteral(" id_situacao=4 and id_empresa=%1").arg(Projeto.iEmp), 800, 500);
  ExibirModal(busca);
  if (busca.Tag == 1 && emEdicao()) qrNotaEntrada->FieldByName(QStringLiteral("id_fornecedor")).setValue(busca.valor_retorno);
}

void TfrmDetalheNotaFiscalEntrada::acBuscaTransportadorExecute() {
  notafiscal::BuscarTransportador(this, edTransportador, *qrNotaEntrada);
}

void TfrmDetalheNotaFiscalEntrada::acBuscaCFOPExecute() {
  notafiscal::BuscarParaCampo(this, edCFOP, *qrNotaEntrada, QStringLiteral("cfop"),
                              QStringLiteral("select cfop_codigo, cfop_descricao from cfop "), {0, 1},
                              {QStringLiteral("CFOP"), QStringLiteral("Descrição")}, 0, QString(), 0, 0);
}

void TfrmDetalheNotaFiscalEntrada::FormShow() {
  TfrmModelo::FormShow();
  pcDetalhe->setCurrentIndex(0);
}

void TfrmDetalheNotaFiscalEntrada::FormKeyPress(int& Key) {
  TfrmModelo::FormKeyPress(Key);
  if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && focusWidget() != mmInfoComplementar) {
    Key = 0;
    focusNextChild();
  }
}
